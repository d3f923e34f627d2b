#pragma once
// The investment analysis' tables as the report shows them: the rows the main program hands over
// in the request's [INVEST] section (one TAB line each) and what each cell of a row shows in the
// holdings list (layout REPORT35), the forecast (REPORT36) and the actual performance (REPORT37).
//
// Field 1 of a line, by character (1-based):
//   1        state: '+' closed group, '-' open group, '.' single line
//   2        level: '0' spacer, '1' top line (an account's, by account), '2' brand, '3' trade,
//            '4' deeper
//   3..8     index of the line's account in AccountList (six digits)
//   9        position kind ('5' .. '8' margin and financial-product positions)
//   10..13   index of the brand in BrandList (four digits)
// Field 2 the name, field 3 the 2-digit trade code of trade lines, fields 4..18 numbers as text.
// The lines under a closed group are not shown, printed or written.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/Gdi.h"
#include "store/TypeDef.h"

namespace nk::repo {

constexpr int kInvestRowHeight = 20;
constexpr TColor kInvestForeignColor = 0x808000;  // teal: numbers of another currency

// The table a request asks for (InvType 0, 1, 2).
enum class InvestTable { Holder, Expect, Really };
InvestTable InvestTableOf(int InvType);
// Columns of the table (12 for the holdings list, 13 otherwise).
int InvestColumnCount(InvestTable Table);

// One line, split.
struct InvestLine {
  QStringList Fields;  // index 0 = field 1
  QChar State() const;
  QChar Level() const;
  QChar PositionKind() const;
  int AccountIndex() const;  // -1 when not a number
  int BrandIndex() const;
  QString Field(int F) const;  // 1-based; empty when absent
  bool IsGroup() const { return State() == u'+' || State() == u'-'; }
};
InvestLine SplitInvestLine(const QString& Line);

// Trade type of a trade line (field 3); ttNone on other lines.
TTRType InvestTradeType(const InvestLine& Line);
// Column Col (5 .. count) of the line is left empty by the table's rules.
bool InvestCellBlank(InvestTable Table, const InvestLine& Line, int Col);
// The number a number column shows (field, alternative field, negation); false for a blank cell.
bool InvestCellValue(InvestTable Table, const InvestLine& Line, int Col, long double& Value);
// The text of a number column with Decimals of the row currency (page: ratios with "%", and in
// the actual performance "---" for gains of top and brand lines without sales).
QString InvestCellText(InvestTable Table, const InvestLine& Line, int Col, int Decimals, bool Page);
// Trade types whose short names show blue and bold.
bool InvestTradeEmphasised(TTRType Type);
// Indent of the name by level (pixels).
int InvestNameIndent(QChar Level);
// "株式", "投信", "債券", "他" by the brand key's first character; empty otherwise.
QString InvestKindText(const QString& BrandKey);
// The type caption: "保有銘柄のリスト：アカウント別" ...
QString InvestTypeCaption(InvestTable Table, bool ByBrand);

// The brand key of a brand or trade line (BrandList's first five characters); empty otherwise.
QString InvestBrandKey(const InvestLine& Line);
// Row currency of a line and its decimals: the base currency, the brand's on brand and trade
// lines, the investment account's on group lines of a table by account; the base currency's
// decimals when everything is converted (AsBase).
QString InvestRowCurrency(const InvestLine& Line, bool ByBrand, bool AsBase, int& Decimals);
// The currency column: "円換算" for a converted foreign row, the currency's symbol otherwise;
// only on top and brand lines.
QString InvestCurrencyText(const InvestLine& Line, bool ByBrand, bool AsBase);
// The trade column: the short trade-type name on trade lines.
QString InvestTradeText(const InvestLine& Line);

// Index after line I and the lines it hides (a closed group's members).
int NextShownInvestLine(const QStringList& Lines, int I);
// First line of each page for pages of PanelHeight pixels of 20-pixel rows.
QStringList BuildInvestPages(const QStringList& Lines, int PanelHeight);
// The line indexes of the page starting at Start (at most PanelHeight / 20).
std::vector<int> InvestPageRows(const QStringList& Lines, int Start, int PanelHeight);

}  // namespace nk::repo
