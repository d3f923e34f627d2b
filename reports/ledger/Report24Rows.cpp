/*
 * Turns KeyList and InvestList into the row sequence of each group, cuts that sequence into pages
 * and formats the texts of the rows. GroupBody decides which rows a group has, and
 * Report24GroupRows adds the separating blank row. MakeGroupPageList counts those rows into page
 * entries, from which MakeReport24Page later collects the rows again. Both must therefore get the
 * same lists and options, or the entries point at the wrong rows.
 */
#include "reports/ledger/Report24Rows.h"

#include <cmath>

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "invest/PieWedges.h"
#include "reports/frame/InvestListStep.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo {
namespace {

const QString kN = QStringLiteral("n");

// Clamps before narrowing: -1 becomes 0 and not 255, and the least number of decimals cannot
// exceed the 6 used as the maximum.
uint8_t Dec8(int Dec) { return static_cast<uint8_t>(std::clamp(Dec, 0, 6)); }

// The trade line counts as a row of the group.
bool TradeShown(const QString& Line, const TReport24Options& Options) {
  // The second character must be 3 for a line to count; the size test keeps the index valid on
  // short lines.
  if (Line.size() < 2 || Line[1] != u'3') return false;
  // Dates are compared as text, which is right only while both sides are year first and zero
  // padded. A trade on Date1 itself is included.
  if (GetTabField(Line, 2) < Options.Date1) return false;
  return !Options.SalesOnly || IsInvestSaleCode(GetTabField(Line, 3));
}

// The group's rows before its blank row.
std::vector<TReport24Row> GroupBody(const QStringList& Keys, const TStringListEs& List, int Index,
                                    const TReport24Options& Options) {
  std::vector<TReport24Row> rows;
  const QString& keyLine = Keys[Index];
  // With sales only, a 0 in field 8 drops the whole group, even when EveryGroup is set.
  if (Options.SalesOnly && ParseInt(GetTabField(keyLine, 8)) == 0) return rows;
  const QString group = InvestGroupKey(keyLine, Options.Order);
  const int start = InvestGroupStart(List, group);
  if (start < 0) return rows;
  const QString key = GetTabField(keyLine, 1);
  if (!Options.PageBreak) rows.push_back({key, kBrandHeadingRow, QString()});
  // Remembers the size after the heading, so that a heading alone does not count as content: with
  // one row before and one after, the group is dropped unless EveryGroup is set.
  const size_t before = rows.size();
  if (ShowsCarryRow(keyLine, Options.SalesOnly)) rows.push_back({key, kBrandCarryRow, keyLine});
  // Stops at the first line of another key, so the lines of a group must stand together in the
  // list.
  for (int i = start; i < List.Count() && List.Key(i) == group; ++i)
    if (TradeShown(List[i], Options)) rows.push_back({key, kBrandTradeRow, List[i]});
  if (rows.size() == before && !Options.EveryGroup) return {};
  rows.push_back({key, kBrandTotalRow, keyLine});
  return rows;
}

}  // namespace

// The absolute value lets a negative holding count as well: -100 shows the row, 0.5 does not.
bool ShowsCarryRow(const QString& KeyLine, bool SalesOnly) {
  // A carried quantity below 1 counts as none; one past what a 32-bit whole number holds is carried
  // all the same.
  return !SalesOnly && std::fabs(ParseFloat(GetTabField(KeyLine, 3))) >= 1;
}

std::vector<TReport24Row> Report24GroupRows(const QStringList& Keys, const TStringListEs& List, int Index,
                                            const TReport24Options& Options) {
  if (Index < 0 || Index >= Keys.size()) return {};
  std::vector<TReport24Row> rows = GroupBody(Keys, List, Index, Options);
  if (rows.empty() || Options.PageBreak) return rows;
  // The blank row separates it from the next group that shows rows.
  for (int j = Index + 1; j < Keys.size(); ++j) {
    // Asks GroupBody, not this function, which would search the later groups again for each one.
    // Groups showing nothing are passed over, so the last visible group gets no blank row.
    if (!GroupBody(Keys, List, j, Options).empty()) {
      rows.push_back({});
      break;
    }
  }
  return rows;
}

QStringList MakeGroupPageList(const QStringList& Keys, const TStringListEs& List, const TReport24Options& Options) {
  QStringList pages;
  // At least one line per page is needed, as the loop below would never end with a step of 0.
  const int lpp = std::max(1, Options.LinePerPage);
  // Starting as if a page were full makes the first group with rows open page one.
  int used = lpp;
  for (int i = 0; i < Keys.size(); ++i) {
    const std::vector<TReport24Row> rows = Report24GroupRows(Keys, List, i, Options);
    int n = static_cast<int>(rows.size());
    if (n == 0) continue;
    if (Options.PageBreak) used = lpp;
    // A group whose own rows end at a page's bottom puts its blank row at the top of the next
    // page, with the next group below it; on pages of one row it would stand alone there, a page
    // with nothing to read on it, and is left out.
    if (rows.back().Kind.isEmpty() && lpp == 1) --n;
    // start is the group's first row relative to the current page; it turns negative once rows lie
    // on earlier pages, and lpp - start then counts those rows.
    int start = used;
    while (start + n > lpp) {
      pages << JoinSemicolonFields(QString::number(i), QString::number(lpp - start), QString::number(start + n - lpp));
      start -= lpp;
    }
    used = start + n;
  }
  return pages;
}

// Reads only the first two entry fields, group and rows to skip, and fills up from the following
// groups until the page is full.
std::vector<TReport24Row> MakeReport24Page(const QStringList& Keys, const TStringListEs& List, const QString& Entry,
                                           const TReport24Options& Options) {
  std::vector<TReport24Row> page;
  const int lpp = std::max(1, Options.LinePerPage);
  int i = ParseInt(GetSemicolonField(Entry, 1));
  int skip = ParseInt(GetSemicolonField(Entry, 2));
  for (; i >= 0 && i < Keys.size() && static_cast<int>(page.size()) < lpp; ++i) {
    const std::vector<TReport24Row> rows = Report24GroupRows(Keys, List, i, Options);
    for (size_t r = static_cast<size_t>(std::max(0, skip)); r < rows.size() && static_cast<int>(page.size()) < lpp; ++r)
      page.push_back(rows[r]);
    // The skip belongs to the entry's first group; later groups on the page start at their first
    // row.
    skip = 0;
    // With a page per brand the page ends after the first group that has rows, even if lines are
    // left.
    if (Options.PageBreak && !rows.empty()) break;
  }
  return page;
}

QString BrandQuantityText(long double X) { return FormatValueZero(QString(), 0, 6, X, kN, QString()); }

QString BrandPriceText(long double X, int Dec) { return FormatValueZero(QString(), Dec8(Dec), 6, X, kN, QString()); }

QString BrandAmountText(const QString& Field, int Dec) { return nk::PFolioFigureText(Field, Dec8(Dec)); }

int BrandDecimals(const QString& Key, int Order) { return GetMTypeDecimals(KeyBrandMType(Key, Order)); }

QString BrandGroupCaption(const QString& Key, int Order) {
  QString caption = BrandCaption(Key, true, Order);
  if (Order == 0) {
    QString inv;
    GetInvestAccNo(Key, inv);
    caption = GetAccName(inv, 3) + u':' + caption;
  }
  return caption;
}

QString BrandTotalCaption(const QString& Key, int Order) {
  return BrandCaption(Key, false, Order) + QStringLiteral("の合計");
}

// Kinds 5 to 8 index the tables from 0: kind 6 gives 信買金額 for column 9 and 信買単価 for column 10.
// Without a page per brand one page can hold groups of several kinds, so the ordinary titles
// apply.
QString Report24TitleText(int Index, QChar TradeKind, bool PageBreak) {
  static const QString kAmount[4] = {QStringLiteral("信売金額"), QStringLiteral("信買金額"), QStringLiteral("金融売金額"),
                                     QStringLiteral("金融買金額")};
  static const QString kPrice[4] = {QStringLiteral("信売単価"), QStringLiteral("信買単価"), QStringLiteral("金融売単価"),
                                    QStringLiteral("金融買単価")};
  if (PageBreak && TradeKind >= u'5' && TradeKind <= u'8') {
    const int k = TradeKind.unicode() - u'5';
    if (Index == 9) return kAmount[k];
    if (Index == 10) return kPrice[k];
  }
  return GetFieldName(Index, u'0');
}

// Characters 3 to 8 of field 1 are a position in AccountList, so 000012 means entry 12. Without
// the list the name is empty.
QString TradeAccountName(const QString& TradeLine) {
  const int index = GetTabField(TradeLine, 1).mid(2, 6).toInt();
  return AccountList != nullptr ? GetAccName(AccountList->Key(index), 0) : QString();
}

// By account the kind is looked up in the account's data, first character of field 3; by brand it
// is the key's second character.
QString TradeTypeName(const QString& Key, const QString& TradeLine, int Order) {
  QString kind;
  if (Order == 0) kind = GetTabField(AccountList != nullptr ? AccountList->DataOfKey(Key) : QString(), 3).left(1);
  else kind = Key.mid(1, 1);
  return GetTRTypeName(CodeToTRType(GetTabField(TradeLine, 3)), kind, true);
}

QStringList TradeNumberTexts(const QString& TradeLine, int Dec) {
  const QStringList f = TradeLine.split(u'\t');
  // x and a take field numbers from 1, and a field the line lacks reads as 0 or as empty text.
  const auto x = [&f](int n) { return n <= f.size() ? ParseFloat(f[n - 1]) : 0.0L; };
  const auto a = [&f](int n) { return f.value(n - 1); };
  QStringList out{BrandQuantityText(x(4)),   BrandPriceText(x(5), Dec),  BrandAmountText(a(6), Dec),
                  BrandAmountText(a(7), Dec), BrandQuantityText(x(8)),    BrandAmountText(a(10), Dec),
                  BrandPriceText(x(11), Dec)};
  // value() counts from 0, so this is field 3, the trade code.
  out << (IsInvestSaleCode(f.value(2)) ? BrandAmountText(a(17), Dec) : QString());
  return out;
}

// The order matches entries 4 to 6 of TradeNumberTexts, which lets the writers put both under the
// same titles.
QStringList CarryNumberTexts(const QString& KeyLine, int Dec) {
  return {BrandQuantityText(ParseFloat(GetTabField(KeyLine, 3))), BrandAmountText(GetTabField(KeyLine, 4), Dec),
          BrandPriceText(ParseFloat(GetTabField(KeyLine, 5)), Dec)};
}

// The sum is read from the KeyList line and not added up from the rows shown.
QString GainSumText(const QString& KeyLine, int Dec) { return BrandAmountText(GetTabField(KeyLine, 6), Dec); }

}  // namespace nk::repo
