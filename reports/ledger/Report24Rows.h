#pragma once
// The rows of the brand reports (trade detail by brand, capital gains by brand) as their window,
// pages and files show them, from KeyList (one summary line per group, reports/frame/
// InvestListStep.h) and InvestList (the group's trade lines).
//
// A group shows, in this order: its heading (not with a page per brand), the carried-in row
// ("繰越", not with sales only, when a quantity was carried in), its trades of the period (with
// sales only just the sales), its total row and, without a page per brand, one blank row when a
// later group shows rows. On the pages a group with no trade and no carried-in row shows nothing;
// the files write its heading and total all the same (EveryGroup). The page list and the page
// rows both count from this one sequence, so they always agree.
//
// The carried quantity is read as a whole number: below one unit (0.5) no carried-in row shows.
#include <QString>
#include <QStringList>

#include <vector>

class TStringListEs;

namespace nk::repo {

// Kinds of the rows.
inline const QString kBrandHeadingRow = QStringLiteral("SYSLINE0");
inline const QString kBrandCarryRow = QStringLiteral("SYSLINE1");
inline const QString kBrandTradeRow = QStringLiteral("DETAILLINE");
inline const QString kBrandTotalRow = QStringLiteral("TOTLINE0");

// One row: the group's key (KeyList field 1), the kind (empty for a blank row) and its source
// line (the group's KeyList line for the carried-in and total rows, the trade line for a trade).
struct TReport24Row {
  QString Key;
  QString Kind;
  QString Line;
};

struct TReport24Options {
  bool SalesOnly = false;  // "売却取引のみ"
  bool PageBreak = true;   // "銘柄別に改ページ"
  int LinePerPage = 30;
  int Order = 1;           // ORDER1: 0 by brand-holding account, 1 by brand
  QString Date1;           // the request's period start
  bool EveryGroup = false; // a group with lines but no row of the period still shows its total
};

// The group of KeyList line KeyLine shows its carried-in row.
bool ShowsCarryRow(const QString& KeyLine, bool SalesOnly);
// The rows of group Index of Keys.
std::vector<TReport24Row> Report24GroupRows(const QStringList& Keys, const TStringListEs& List, int Index,
                                            const TReport24Options& Options);
// The page list: "group;rows of it on earlier pages;its rows from this page on" per page.
QStringList MakeGroupPageList(const QStringList& Keys, const TStringListEs& List, const TReport24Options& Options);
// The rows of the page whose page-list entry is Entry.
std::vector<TReport24Row> MakeReport24Page(const QStringList& Keys, const TStringListEs& List, const QString& Entry,
                                           const TReport24Options& Options);

// Number texts with thousands separators: a quantity with up to 6 decimals, a unit price with
// Dec to 6 decimals, an amount field of the list with exactly Dec decimals. Zero shows as "0"
// (amounts "0.00"). An amount past what an amount holds (the list writes it with all its digits)
// or stopped at its end shows "#" marks, as the analysis window shows it.
QString BrandQuantityText(long double X);
QString BrandPriceText(long double X, int Dec);
QString BrandAmountText(const QString& Field, int Dec);

// Decimal places of the currency of the group Key's brand (Order: the request's ORDER1, by which
// the keys are made).
int BrandDecimals(const QString& Key, int Order);
// The group's caption: BrandCaption (with currency), by account after the investment account's
// name and ":".
QString BrandGroupCaption(const QString& Key, int Order);
// "<BrandCaption without currency>の合計".
QString BrandTotalCaption(const QString& Key, int Order);
// Title of column Index (1-based) for a group of trade kind TradeKind: the margin and financial
// titles of columns 9 and 10 with a page per brand, else the layout's ordinary title.
QString Report24TitleText(int Index, QChar TradeKind, bool PageBreak);
// The comment of the header band.
inline const QString kBrandComment = QStringLiteral("（※移動平均単価は小数点以下第６位までの精度で計算しています。）");

// Texts of a trade line: the account name of the trade, the trade's type name for the group Key.
QString TradeAccountName(const QString& TradeLine);
QString TradeTypeName(const QString& Key, const QString& TradeLine, int Order);
// Texts of the eight number columns (4..11) of a trade line for decimals Dec; the last is the
// gain, empty when the trade is no sale.
QStringList TradeNumberTexts(const QString& TradeLine, int Dec);
// Quantity, book value and unit price of a carried-in row (KeyList fields 3, 4, 5).
QStringList CarryNumberTexts(const QString& KeyLine, int Dec);
// The group's gain sum (KeyList field 6).
QString GainSumText(const QString& KeyLine, int Dec);

}  // namespace nk::repo
