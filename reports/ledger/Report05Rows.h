#pragma once
// The cash-flow report's lines: the plain report's summary built from the lines the data step
// left (one line per kind, the two sides' totals and the net), the pages of both reports, the
// rows of one page and the texts the window, its printed pages and its files show for them.
//
// A line is the TAB record "key, caption, codes, amount"; its key is the kind character ("-"
// expanded header, "+" collapsed header, "." kind or detail line, "T" total, "N" blank), the
// level character and the code, whose third character is "6" on the inflow side and "7" on the
// outflow side. A collapsed header hides its group down to and including its total.
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/Currency.h"

namespace nk::repo {

// The key of the net line (inflows less outflows).
inline constexpr char16_t kCashFlowNetKey[] = u"T09H700000";

// One row of a page.
struct TReport05Row {
  QString Code;      // field 1, the line key
  QString CName;     // field 2
  QString KeyNoStr;  // field 3, the codes the line covers
  Currency Value;    // field 4
  int Index = -1;    // the line's index in the list
};

// Copies the first line of Lines whose key matches Key from its third character on into Out,
// with Key, Caption and Codes as its first three fields (its amount kept); nothing when no line
// matches.
void CopyCashFlowLine(const QStringList& Lines, const QString& Key, const QString& Caption, const QString& Codes,
                      QStringList& Out);
// The plain report's lines (at most 14) from the data step's lines.
QStringList BuildSummaryLines(const QStringList& Lines);

// "入　金" for an inflow line, "出　金" for an outflow line, else empty.
QString CashFlowTypeCaption(const QString& Line);

// The amount of a line (field 4).
Currency CashFlowLineValue(const QString& Line);
// The next line after the one at I: past the group of a collapsed header, else I + 1.
int NextShownLine(const QStringList& Lines, int I);

// The page list: the plain report one page ("0"); the detailed report pages of at most
// PanelHeight div 20 rows, inflows and outflows never on one page, level-1 headers not shown.
QStringList BuildCashFlowPages(const QStringList& Lines, bool Detailed, int PanelHeight);
// The rows of the page starting at line Entry; PageKeyMode receives its side character.
std::vector<TReport05Row> ReadReport05Page(const QStringList& Lines, bool Detailed, int Entry, int PanelHeight,
                                           QChar& PageKeyMode);

// Whether a row's amount cell can be opened: not a blank line, an expanded header or the net.
bool CashFlowRowOpens(const QString& Code);

// The amount text of screen and files: thousands separators, the base currency's decimals,
// "0" for zero.
QString CashFlowAmountText(Currency Value);

}  // namespace nk::repo
