/*
 * Decides which lines of a key list become rows, cuts them into pages, and formats their amounts
 * for screen and file. Paging, page filling and file output walk the list with the same pair of
 * steps: judge a line, then move on from a shown one, past its contents if it is closed. Page
 * starts and page rows agree only when both are made with the same list, AmountsOnly, DetailHeight
 * and Absent. The sign rules rest on single characters of the line code, so a code must keep its
 * fixed positions.
 */
#include "reports/ledger/CategoryTree.h"

#include <cmath>

#include "platform/CurrencyChecked.h"
#include "reports/frame/RCommon.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

QString CodeOf(const QString& Line) { return GetTabField(Line, 1); }
// Clamps the decimals to 0 to 4 before the narrowing cast; without it -1 would become 255.
uint8_t DecTree(int d) { return uint8_t(d < 0 ? 0 : d > 4 ? 4 : d); }

}  // namespace

bool IsCatGroupLine(const QString& Line) {
  const QChar kind = LineChar(Line, 0);
  return (kind == u'+' || kind == u'-') && LineChar(Line, 1) == u'1';
}

bool IsCatGrandTotal(const QString& Line) { return LineChar(Line, 0) == u'T' && LineChar(Line, 1) == u'1' && LineChar(Line, 2) == u'9'; }

nk::WideSum CatFieldValue(const QString& Line, int Field) { return ReportLineWide(Line, Field); }

bool CatLineShown(const QStringList& List, int Index, bool AmountsOnly, QStringView Absent) {
  const QString& line = List[Index];
  if (IsCatGroupLine(line) || IsCatGrandTotal(line)) return false;
  // The whole field is compared, so Absent must be as long as the report's presence field: "00"
  // does not match "0", and such a line would stay visible.
  return !(AmountsOnly && GetTabField(line, 4) == Absent);
}

int CatNextLine(const QStringList& List, int Index) {
  const QString& line = List[Index];
  if (LineChar(line, 0) == u'+') return ReportGroupEnd(List, LineChar(line, 1), Index + 1, false);
  return Index + 1;
}

QStringList BuildCatPageList(const QStringList& List, bool AmountsOnly, int DetailHeight, QStringView Absent) {
  QStringList pages;
  // Counting the page as full makes the first shown row open page one through the ordinary test
  // below, whatever its group.
  int used = DetailHeight;  // the first row opens a page
  QChar group = u'0';
  for (int i = 0; i < List.size();) {
    if (!CatLineShown(List, i, AmountsOnly, Absent)) {
      // A hidden line advances by one only, so lines under a hidden closed branch are still judged
      // one by one.
      ++i;
      continue;
    }
    // With DetailHeight 50 two rows use 40 pixels; a third would need 60 and opens the next page.
    // This must stay the counterpart of the loop condition in MakeCatPageRows, or rows would be
    // repeated or lost between pages.
    if (used + kCatRowHeight > DetailHeight || LineChar(List[i], 2) != group) {
      pages << QString::number(i);
      used = 0;
      group = LineChar(List[i], 2);
    }
    used += kCatRowHeight;
    i = CatNextLine(List, i);
  }
  return pages;
}

std::vector<int> CatFileLines(const QStringList& List, bool AmountsOnly, QStringView Absent) {
  std::vector<int> out;
  for (int i = 0; i < List.size();) {
    const QString& line = List[i];
    if (IsCatGroupLine(line) || IsCatGrandTotal(line) || CatLineShown(List, i, AmountsOnly, Absent)) {
      out.push_back(i);
      i = CatNextLine(List, i);
    } else {
      ++i;
    }
  }
  return out;
}

std::vector<TCatRow> MakeCatPageRows(const QStringList& List, int First, bool AmountsOnly, int DetailHeight,
                                     QStringView Absent) {
  std::vector<TCatRow> rows;
  // A start outside the list, as with an empty list, gives a page without rows.
  if (First < 0 || First >= List.size()) return rows;
  const QChar group = LineChar(List[First], 2);
  int used = 0;
  for (int i = First; i < List.size() && used + kCatRowHeight <= DetailHeight;) {
    const QString& line = List[i];
    if (!CatLineShown(List, i, AmountsOnly, Absent)) {
      ++i;
      continue;
    }
    // The group is tested only on shown lines, as in paging, so hidden lines of the next group are
    // passed over before the page ends.
    if (LineChar(line, 2) != group) break;
    TCatRow r;
    r.Code = CodeOf(line);
    r.CName = GetTabField(line, 2);
    r.KeyNoStr = GetTabField(line, 3);
    r.Presence = GetTabField(line, 4);
    // Only the first character counts: "01" leaves ActExist false although the line is not absent.
    r.ActExist = r.Presence.startsWith(u'1');
    r.Value = CatFieldValue(line, 5);
    r.Value6 = CatFieldValue(line, 6);
    r.Value7 = CatFieldValue(line, 7);
    r.Index = i;
    rows.push_back(r);
    used += kCatRowHeight;
    i = CatNextLine(List, i);
  }
  return rows;
}

QString CatGroupCaption(const QString& Code) {
  switch (LineChar(Code, 2).unicode()) {
    case u'6': return QStringLiteral("収　入");
    case u'7': return QStringLiteral("支　出");
    case u'9': return QStringLiteral("計算カテゴリー");
    default: return {};
  }
}

bool CatExpenseLine(const QString& Code) {
  const QChar group = LineChar(Code, 2);
  return group == u'7' || (group == u'9' && LineChar(Code, 4) == u'7');
}

bool CatExpenseOnPage(QChar PageKeyType, const QString& Code) {
  return PageKeyType == u'7' || (PageKeyType == u'9' && LineChar(Code, 4) == u'7');
}

TCatAmount CatAmountText(QChar PageKeyType, const QString& Code, nk::WideSum Value, int Decimals) {
  TCatAmount a;
  // The magnitude is formatted alone and a sign is added below only when the amount runs against
  // its kind. An expense of -500 shows 500 in black and one of 500 shows +500 in blue; an income
  // of -500 shows -500 in red.
  const Currency shown = (Value.raw < 0 ? -Value : Value).Within();
  a.Text = FormatValueZero(QString(), DecTree(Decimals), DecTree(Decimals), shown.ToExtended(), QStringLiteral("n"), QString());
  const bool expense = CatExpenseOnPage(PageKeyType, Code);
  if (expense && Value.raw > 0) {
    a.Color = clBlue;
    a.Text.prepend(u'+');
  } else if (!expense && Value.raw < 0) {
    a.Color = clRed;
    a.Text.prepend(u'-');
  }
  return a;
}

// An expense of -500 becomes 500 in style M28, and one of 500 stays 500 in style M30, so the style
// alone marks the surplus. ExportAmountText has no style to carry that and writes the second as
// -500.
void ExportAmountCell(const QString& Code, nk::WideSum Amount, QString& Style, QString& Text) {
  Style = QStringLiteral("M28");
  if (CatExpenseLine(Code)) {
    if (Amount.raw > 0) Style = QStringLiteral("M30");
    else Amount = -Amount;
  }
  Text = FormatValueZero(QString(), DecTree(BaseMTypeDecimals), DecTree(BaseMTypeDecimals), Amount.Within().ToExtended(),
                         QStringLiteral("n"), QString());
}

QString ExportAmountText(const QString& Code, nk::WideSum Amount) {
  if (CatExpenseLine(Code)) Amount = -Amount;
  return FormatValueZero(QString(), DecTree(BaseMTypeDecimals), DecTree(BaseMTypeDecimals), Amount.Within().ToExtended(),
                         QStringLiteral("n"), QString());
}

QString IndentedCatName(const QString& Code, const QString& Name) {
  const int level = LineChar(Code, 1).digitValue();
  // Level 4 gets two spaces. A character that is no digit yields -1 and leaves the name as it is.
  return level > 2 ? QString(level - 2, QChar(0x3000)) + Name : Name;
}

}  // namespace nk::repo
