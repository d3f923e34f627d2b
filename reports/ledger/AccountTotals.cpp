/*
 * Turns the flat, tab-separated lines of the account totals report into pages and rows.
 * BuildAccPageList walks the whole list and notes the line on which each page starts;
 * MakeAccPageRows repeats that walk from one such start and cuts the fields into TAccRow values.
 * Both rely on AccLineShown, AccNextLine and the same fit test, so they must be given the same
 * AmountsOnly and DetailHeight and a list that has not changed in between. The other functions
 * derive texts and column numbers from a line's code and never alter the list.
 */
#include "reports/ledger/AccountTotals.h"

#include <cmath>

#include "controls/TStringListEs.h"
#include "data/CatalogueNames.h"
#include "reports/frame/RCommon.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

Currency AmountTotals(const QString& Line, int Field) {
  return ReportLineAmount(Line, Field);
}
// Rows a line takes with its 'M' line.
int RowsWithOwnLine(const QStringList& List, int Index) {
  // The 'M' line is counted before its own turn, so an account never stands at a page's foot
  // without it. With a DetailHeight of 100 and 80 already used, a plain account still fits, while
  // one followed by an 'M' line would need 120 and goes to the next page.
  return Index + 1 < List.size() && List[Index + 1].startsWith(u'M') ? 2 : 1;
}

}  // namespace

bool IsAccClassLine(const QString& Line) {
  const QChar kind = LineChar(Line, 0);
  return (kind == u'+' || kind == u'-') && LineChar(Line, 1) == u'1';
}

bool IsAccGrandTotal(const QString& Line) { return LineChar(Line, 0) == u'T' && LineChar(Line, 1) == u'1' && LineChar(Line, 2) == u'4'; }

bool AccLineShown(const QStringList& List, int Index, bool AmountsOnly) {
  const QString& line = List[Index];
  if (IsAccClassLine(line) || IsAccGrandTotal(line)) return false;
  return !(AmountsOnly && GetTabField(line, 5) == u"00000");
}

int AccNextLine(const QStringList& List, int Index) {
  const QString& line = List[Index];
  // Only a '+' line skips its contents; after an open '-' line each line it holds is judged in its
  // turn.
  if (LineChar(line, 0) == u'+') return ReportGroupEnd(List, LineChar(line, 1), Index + 1, true);
  return Index + 1;
}

QStringList BuildAccPageList(const QStringList& List, bool AmountsOnly, int DetailHeight) {
  QStringList pages;
  int used = DetailHeight;  // the first row opens a page
  QChar group = u'0';
  for (int i = 0; i < List.size();) {
    if (!AccLineShown(List, i, AmountsOnly)) {
      ++i;
      continue;
    }
    const QChar cls = LineChar(List[i], 2);
    // Class '9' lines open a page only when they do not fit, so the net-asset block continues
    // below the last class. The group is left alone for them, even when they do overflow onto a
    // new page.
    if (used + kAccRowHeight * RowsWithOwnLine(List, i) > DetailHeight || (cls != group && cls != u'9')) {
      pages << QString::number(i);
      used = 0;
      if (cls != u'9') group = cls;
    }
    used += kAccRowHeight;
    i = AccNextLine(List, i);
  }
  return pages;
}

std::vector<TAccRow> MakeAccPageRows(const QStringList& List, int First, bool AmountsOnly, int DetailHeight) {
  std::vector<TAccRow> rows;
  if (First < 0 || First >= List.size()) return rows;
  const QChar pageClass = LineChar(List[First], 2);
  int used = 0;
  for (int i = First; i < List.size();) {
    const QString& line = List[i];
    // Hidden lines are passed over before the fit test, as the page list does: a hidden account
    // with its own-currency line at a page's end must not end the page early.
    if (!AccLineShown(List, i, AmountsOnly)) {
      ++i;
      continue;
    }
    if (used + kAccRowHeight * RowsWithOwnLine(List, i) > DetailHeight) break;
    const QChar cls = LineChar(line, 2);
    // This must match the class test of BuildAccPageList; otherwise rows would be repeated on two
    // pages or lost between them.
    if (cls != pageClass && cls != u'9') break;
    TAccRow r;
    r.Code = GetTabField(line, 1);
    r.AName = GetTabField(line, 2);
    r.KeyNoStr = GetTabField(line, 3);
    r.MType = GetTabField(line, 4);
    const QString flags = GetTabField(line, 5);
    for (int k = 0; k < 5; ++k) {
      r.ActExist[std::size_t(k)] = LineChar(flags, k) == u'1';
      // Flag k and field 6 + k describe the same amount: k = 3 pairs the fourth flag with field 9,
      // the valuation.
      r.Value[std::size_t(k)] = AmountTotals(line, 6 + k);
    }
    r.Index = i;
    rows.push_back(r);
    used += kAccRowHeight;
    i = AccNextLine(List, i);
  }
  return rows;
}

QString AccGroupCaption(const QString& Code) {
  switch (LineChar(Code, 2).unicode()) {
    case u'1': return QStringLiteral("資　産");
    case u'2': return QStringLiteral("負　債");
    case u'4': return QStringLiteral("計算アカウント");
    default: return {};
  }
}

QString AccTypeText(const QString& Code, bool Regrouped) {
  const QChar cls = LineChar(Code, 2), kind = LineChar(Code, 3), sub = LineChar(Code, 4);
  if (cls != u'1' && cls != u'2') return {};
  if (kind != u'A' && kind != u'F' && kind != u'I' && kind != u'S') return {};
  if (Regrouped && LineChar(Code, 1) >= u'3') return {};
  // The first two characters are kind and level, so the account key starts at the third. Without
  // AccountList the type stays empty.
  const QString code8 = Code.mid(2, 8);
  const QString type = AccountList != nullptr ? AccountList->FieldOfKey(code8, 4) : QString();
  if (kind == u'F' || kind == u'I') {
    // The type folders of the list regrouped by type are no accounts: their caption names the
    // type, and there is no type name to put in brackets.
    const QString name = GetTypeName(type, true, QStringLiteral("1"));
    return name.isEmpty() ? QString() : u'[' + name + u']';
  }
  if (sub == u'4') return {};
  if (sub == u'5') {
    const QString brand = AccountList != nullptr ? AccountList->FieldOfKey(code8, 3) : QString();
    const QString k = brand.left(1);
    // Types 16 and 17 are settled before the brand's first character picks a fixed word; an empty
    // or unlisted character ends at the last return.
    if (type == u"16" || type == u"17") return u':' + GetTypeName(type, true, k);
    if (k == u"2") return QStringLiteral("投信");
    if (k == u"3") return QStringLiteral("債券");
    if (k == u"4") return QStringLiteral("その他");
    return QStringLiteral("株式");
  }
  return GetTypeName(type, true, QStringLiteral("1"));
}

bool ShowOwnValuation(const QString& Code, Currency Valuation) {
  // Only a zero valuation can be hidden, and only if the code's fifth character is '0' and the
  // type is in the list below. An account whose type is not found is shown.
  if (LineChar(Code, 4) != u'0' || Valuation.raw != 0) return true;
  const QString type = AccountList != nullptr ? AccountList->FieldOfKey(Code.mid(2, 8), 4) : QString();
  static const QStringList cash = {"11", "12", "19", "21", "22", "29"};
  return !cash.contains(type);
}

int AccAmountSlot(int Col, bool ValuationShown) {
  if (Col < 2) return -1;
  if (ValuationShown) return Col <= 6 ? Col - 2 : -1;
  // Without the valuation column slot 3 has no column: columns 2 to 4 give slots 0 to 2, and
  // column 5 jumps to slot 4.
  if (Col <= 4) return Col - 2;
  return Col == 5 ? 4 : -1;
}

int AccDrillColumnKind(int Col, bool ValuationShown) {
  switch (Col) {
    case 3: return 0;
    case 4: return 1;
    case 5: return ValuationShown ? 2 : 3;
    case 6: return ValuationShown ? 3 : -1;
    default: return -1;
  }
}

}  // namespace nk::repo
