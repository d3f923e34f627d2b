/*
 * Cuts pages of the account detail report out of ReportTable2 and turns their rows into cell
 * texts. Report02RowIndex::Build has to scan the table first; MakeReport02Page then seeks to the
 * page's first row through it, reads record after record with ReadReport02Row and merges the
 * totals row into the closing row. Each TReport02Row holds raw figures and the journal line, which
 * Report02EntryCells or Report02TotalCells format afterwards. The table's cursor is shared state:
 * Build, Seek and the page loop move it.
 */
#include "reports/ledger/Report02Rows.h"

#include <QStringList>

#include <algorithm>

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/Gdi.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTables.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

namespace {

// First character of a code, null when empty.
QChar ClassOf(const QString& Code) { return Code.isEmpty() ? QChar() : Code.at(0); }

const QString kHeading02Rows = QStringLiteral("SYSLINE0");
const QString kClosing02Rows = QStringLiteral("TOTLINE0");
const QString kTotals02Rows = QStringLiteral("TOTLINE1");

bool IsSystemRow(const QString& ActNo) { return ActNo.startsWith(u"SYSLINE"); }
bool IsCarryRow(const QString& ActNo) { return ActNo == u"SYSLINE1" || ActNo == u"SYSLINE2"; }

QString Amount02Rows(Currency Value, int Decimals) {
  return FormatValueZero(QString(), uint8_t(Decimals), uint8_t(Decimals), Value.ToExtended(), QStringLiteral("n"),
                         QString());
}
// A balance or total, shown negated where asked: one standing at the range's end passed it, and
// its true figure is not known here, so it shows the marks.
QString Balance02Rows(Currency Value, bool Negated, int Decimals) {
  if (nk::AtRangeEnd(Value)) return nk::AmountOverflowText();
  return Amount02Rows(Negated ? nk::SaturatedNeg(Value) : Value, Decimals);
}
QString Quantity(double Value) {
  return FormatValueZero(QString(), 0, 6, static_cast<long double>(Value), QStringLiteral("n"), QString());
}
int AmountDecimals(const ReportCall& Request, const QString& Code) {
  int amount = 0, count = 0;
  QString mtype;
  GetAccDecimal(Request, Code, amount, count, mtype);
  return amount;
}

struct PageEntry {
  int key = 0, skip = 0;
};
// Reads K and S of an entry and ignores the rest: "3;40;25" gives key 3 and skip 40. A negative
// skip becomes 0, while a negative key passes through and makes MakeReport02Page return no rows.
PageEntry ParseEntry(const QString& Entry) {
  const QStringList parts = Entry.split(u';');
  return {ParseInt(parts.value(0)), std::max(0, ParseInt(parts.value(1)))};
}

}  // namespace

// ---- the index -----------------------------------------------------------------------------

void Report02RowIndex::Build(TReportTable2& Table) {
  accounts_.clear();
  Account* current = nullptr;
  QString code, previousKey;
  int dup = 0;
  for (Table.First(); !Table.Eof(); Table.Next()) {
    const QString key = Table.Key();
    // Counts the rows directly before this one with the same key, since a key alone cannot tell
    // such rows apart: three equal keys in a row get 0, 1 and 2.
    dup = key == previousKey ? dup + 1 : 0;
    previousKey = key;
    const QString rowCode = key.left(8);
    if (current == nullptr || rowCode != code) {
      if (current != nullptr) {
        // The next account's first row is where the previous one ends, so Seek can go there
        // directly. This has to be stored before accounts_[code] inserts below, because an
        // insertion may move the hash's values and leave current dangling.
        current->after = {key, dup};
        current->afterEnd = false;
      }
      code = rowCode;
      current = &accounts_[code];  // the table is in key order: an account is one block
      current->heading = Table.ActNo() == kHeading02Rows;
    }
    // rows does not yet include the current record, so it is the record's zero-based position:
    // marks fall on 0, 64, 128, and totals gets a position that compares directly with Seek's.
    if (current->rows % kStep == 0) current->marks.push_back({key, dup});
    if (Table.ActNo() == kTotals02Rows) current->totals = current->rows;
    ++current->rows;
  }
}

int Report02RowIndex::RowCount(const QString& Code) const { return accounts_.value(Code).rows; }
bool Report02RowIndex::HasHeading(const QString& Code) const { return accounts_.value(Code).heading; }
int Report02RowIndex::TotalsPosition(const QString& Code) const {
  const auto it = accounts_.constFind(Code);
  return it == accounts_.cend() ? -1 : it->totals;
}

// Jumps to the nearest mark at or before Position and steps the rest: position 130 uses mark 2,
// which is row 128, and then moves 2 rows. A negative position ends on the first row. For an
// account without rows the cursor goes where Table.Find(Code) puts it, so callers must still
// compare the key.
void Report02RowIndex::Seek(TReportTable2& Table, const QString& Code, int Position) const {
  const auto it = accounts_.constFind(Code);
  if (it == accounts_.cend() || it->rows == 0) {
    Table.Find(Code);
    return;
  }
  const auto go = [&Table](const Mark& mark) {
    Table.Find(mark.key);
    for (int i = 0; i < mark.dup && !Table.Eof(); ++i) Table.Next();
  };
  if (Position >= it->rows) {
    if (it->afterEnd) {
      Table.Last();
      Table.Next();
    } else {
      go(it->after);
    }
    return;
  }
  const int mark = std::max(0, Position) / kStep;
  go(it->marks[size_t(mark)]);
  for (int i = mark * kStep; i < Position && !Table.Eof(); ++i) Table.Next();
}

// ---- rows ----------------------------------------------------------------------------------

void SwapToReportedSide(TActData& Line, const QString& Keys) {
  const bool transfer = IsAccNo(Line.CatNo) || (IsBrandCode(Line.CatNo) && Line.TRType == ttMove);
  if (!transfer) return;
  const bool own = !Line.AccNo.isEmpty() && Keys.contains(Line.AccNo);
  const bool counter = !Line.CatNo.isEmpty() && Keys.contains(Line.CatNo);
  if (!counter) return;
  if (own && AccountList != nullptr && AccountList->IndexOfKey(Line.CatNo) >= AccountList->IndexOfKey(Line.AccNo))
    return;
  SwapActData(Line);
}

// Copies the record's fields first and then corrects them by row type. The heading is tested
// before IsSystemRow, which would match it too and also fill CatNo. For a journal number without a
// matching record, ActData keeps just the date.
void ReadReport02Row(TDataForm& Form, const TReportTable2& Table, const QString& Code, const QString& Keys,
                     TReport02Row& Row) {
  const QString key = Table.Key();
  Row.KeyNo = Code;
  Row.Members = false;
  for (QStringView member : QStringView(Keys).split(u';'))
    if (!member.isEmpty() && member != Code) Row.Members = true;
  Row.ActNo = Table.ActNo();
  Row.PName = Table.PName();
  Row.Value1 = Table.PValue();
  Row.Value2 = {};
  Row.Carry = Table.Carry();
  Row.BCount1 = Table.BCount();
  Row.BCount2 = 0;
  Row.SCount = Table.SCount();
  ActDataClear(Row.ActData);
  Row.ActData.JDate = key.mid(8, 10);
  const QString& actNo = Row.ActNo;
  if (actNo == kHeading02Rows || actNo == kClosing02Rows) {
    Row.ActData.AccNo = Code;
  } else if (actNo == kTotals02Rows) {
    Row.ActData.AccNo = Code;
    // A totals row stores its out figures in the balance fields Carry and SCount. They are moved
    // to Value2 and BCount2 and the balances zeroed, so that a total is not taken for a balance.
    Row.Value2 = Row.Carry;
    Row.Carry = {};
    Row.BCount2 = Row.SCount;
    Row.SCount = 0;
  } else if (IsSystemRow(actNo)) {
    Row.ActData.AccNo = Code;
    Row.ActData.CatNo = Code;
  } else {
    TActualTable& a = *Form.ActualTable;
    // Find's result alone is not relied on: the number inside the key, 12 characters from offset
    // 14, must match before the line is read.
    if (a.Find(actNo) && !a.Eof() && a.JKey().mid(14, 12) == actNo) {
      Form.ActDataGet(Row.ActData, true, true);
      SwapToReportedSide(Row.ActData, Keys);
    }
  }
}

// Fills the page account by account until it is full, the class changes, the key lines run out or,
// with a page per account, the first account is done. An entry with a bad key index, or a
// LinePerPage of 0 or less, returns no rows and leaves PageKeyType unchanged.
std::vector<TReport02Row> MakeReport02Page(TDataForm& Form, const Report02RowIndex& Index, const QStringList& KeyLines,
                                           const QString& Entry, int LinePerPage, bool PageBreak, QChar& PageKeyType) {
  std::vector<TReport02Row> rows;
  const PageEntry entry = ParseEntry(Entry);
  if (entry.key < 0 || entry.key >= KeyLines.size() || LinePerPage <= 0) return rows;
  PageKeyType = ClassOf(GetTabField(KeyLines.at(entry.key), 1));
  nk::OpenedTable actual(*Form.ActualTable, 2);
  nk::OpenedTable notes(*Form.NotesTable, 2);
  nk::OpenedTable trades(*Form.TradeTable, 2);
  TReportTable2& t = *Form.ReportTable2;
  const int lines = static_cast<int>(std::min<qsizetype>(LinePerPage, 100000));
  int skip = entry.skip;
  for (int k = entry.key; k < KeyLines.size() && int(rows.size()) < lines; ++k, skip = 0) {
    const QString& line = KeyLines.at(k);
    const QString code = GetTabField(line, 1);
    if (ClassOf(code) != PageKeyType) break;
    const QString keys = GetTabField(line, 3);
    // The rows shown on earlier pages: a heading left out with a page per account is not
    // counted, nor the totals row merged into the closing row before it.
    int position = skip > 0 ? skip + (PageBreak && Index.HasHeading(code) ? 1 : 0) : 0;
    // Example without a page per account: heading, one system line, three journal lines, TOTLINE0
    // and TOTLINE1 are 7 records but 6 shown rows. When all 6 stood on earlier pages, position 6
    // is TOTLINE1, so it moves to 7 and Seek lands behind the account instead of showing the
    // totals as a row of their own.
    if (skip > 0 && position == Index.TotalsPosition(code)) ++position;
    Index.Seek(t, code, position);
    const int placedBefore = int(rows.size());
    int count = 0;
    while (!t.Eof() && int(rows.size()) < lines) {
      const QString key = t.Key();
      if (!key.startsWith(code)) break;
      const QString actNo = t.ActNo();
      if (PageBreak && actNo == kHeading02Rows) {
        t.Next();
        continue;
      }
      TReport02Row row;
      ReadReport02Row(Form, t, code, keys, row);
      row.Cnt = count;
      t.Next();
      // The cursor already stands on the following record. Taking the totals along in the same
      // pass keeps the pair on one page; Carry and SCount stay those of the closing row, which are
      // the closing balances.
      if (actNo == kClosing02Rows && !t.Eof() && t.Key().startsWith(code) && t.ActNo() == kTotals02Rows) {
        row.Value1 = t.PValue();
        row.Value2 = t.Carry();
        row.BCount1 = t.BCount();
        row.BCount2 = t.SCount();
        t.Next();
      }
      if (actNo != kHeading02Rows) ++count;
      rows.push_back(std::move(row));
    }
    if (PageBreak) break;
    const bool ended = t.Eof() || !t.Key().startsWith(code);
    // The blank row after an account whose last rows stood on this page, unless it is the last
    // key line: where MakePageList counted it (the table may end with another account when the
    // tree lists them out of code order). An account whose rows filled the previous page puts it
    // first on this one: its entry skips all of its rows.
    if (ended && k + 1 < KeyLines.size() && (int(rows.size()) > placedBefore || skip > 0) && int(rows.size()) < lines)
      rows.push_back(TReport02Row());
  }
  return rows;
}

// ---- captions and titles --------------------------------------------------------------------

QString Report02AccountCaption(const QString& Code) {
  QString caption = GetAccName(Code, 2);
  const QString mtype = GetAccMType(Code);
  if (!IsBaseMType(mtype) && MTypeList != nullptr)
    caption += QStringLiteral(" <") + MTypeList->FieldOfKey(mtype, 2) + QStringLiteral(">");
  return caption;
}

QString Report02TypeCaption(bool PageBreak, const QString& Code) {
  if (PageBreak) return Code.isEmpty() ? QString() : Report02AccountCaption(Code);
  switch (ClassOf(Code).unicode()) {
    case u'1': return QStringLiteral("資　産");
    case u'2': return QStringLiteral("負　債");
    case u'4': return QStringLiteral("計算アカウント");
    default: return QString();
  }
}

bool Report02QuantityTitles(const ReportCall& Request, int Index, const QString& Code, bool PageBreak) {
  return Report02HoldingTitles(Index, Code, PageBreak) && Request.Order1 == 0;
}

bool Report02HoldingTitles(int Index, const QString& Code, bool PageBreak) {
  // On a brand holding's own page the three value titles are the holding's, in quantities or
  // (another ORDER1) in amounts alike: none of them is edited there.
  return Index >= 5 && Index <= 7 && PageBreak && IsBrandCode(Code);
}

// kTitles starts at column 5, so column 6 takes element 1. Report02QuantityTitles holds for
// columns 5 to 7 alone, which keeps the subscript in range.
QString Report02TitleText(const ReportCall& Request, int Index, const QString& Code, bool PageBreak) {
  if (Report02QuantityTitles(Request, Index, Code, PageBreak)) {
    static const QString kTitles[] = {QStringLiteral("増加数量"), QStringLiteral("減少数量"), QStringLiteral("保有数量")};
    return kTitles[Index - 5];
  }
  return GetFieldName(Index, ClassOf(Code));
}

// For a calculated account the third character decides: a code beginning "402" counts as a
// liability, "401" does not.
bool Report02IsLiability(const QString& Code) {
  const QChar c = ClassOf(Code);
  return c == u'2' || (c == u'4' && Code.size() >= 3 && Code.at(2) == u'2');
}

bool Report02ShowsQuantities(const ReportCall& Request, const QString& Code) {
  return IsBrandCode(Code) && Request.Order1 == 0;
}

// ---- cells ---------------------------------------------------------------------------------

QString Report02ValueText(const ReportCall& Request, const TReport02Row& Row, int InOut, TColor& Color) {
  TFont font;
  font.Color = clBlack;
  QString text, mtype;
  const uint8_t side = uint8_t(InOut);
  if (IsCarryRow(Row.ActNo)) {
    Color = clBlack;
    return QString();
  }
  if (IsSystemRow(Row.ActNo)) {
    GetSysLineValueText(Request, side, Row.KeyNo, Row.ActNo, text, &font, mtype, Row.Value1);
  } else if (Row.Members) {
    // Deviation: the register's cell of one account shows a line of a key holding several (a
    // sale's cash inside an investment account, shares moved, a member's own currency) with an
    // amount other than the balance's step; the row shows what the line moved the key by.
    const Currency value = side == 0 ? Row.Value1 : nk::SaturatedNeg(Row.Value1);
    if (value.raw > 0) text = Amount02Rows(value, AmountDecimals(Request, Row.KeyNo));
  } else if (IsBrandCode(Row.KeyNo) && IsBrandCode(Row.ActData.CatNo)) {
    GetBrandReportValueText(Request, side, Row.KeyNo, Row.ActData, text, &font, mtype);
  } else if (Row.KeyNo.mid(1, 2) == u"S4") {
    GetCreditValueText(Request, side, Row.KeyNo, Row.ActData, text, &font, mtype);
  } else {
    GetActValueText(Request, side, Row.KeyNo, Row.ActData, text, &font, mtype);
    if (InOut == 1 && Row.KeyNo.mid(3, 2) == u"A4" && Row.ActData.TRType == ttReDis &&
        IsBrandCode(Row.ActData.CatNo) && !Row.ActData.CatNo.startsWith(u'7')) {
      text = u'(' + text + u')';
      font.Color = clGray;
    }
  }
  // A converted amount or quantity, shown grey by the routines, is left out.
  if (font.Color == clGray) {
    text.clear();
    font.Color = clBlack;
  }
  Color = font.Color;
  return text;
}

TReport02Cells Report02EntryCells(const ReportCall& Request, const TReport02Row& Row, const QString& PreviousDate) {
  TReport02Cells c;
  if (Row.ActNo.isEmpty()) return c;
  const QString& date = Row.ActData.JDate;
  if (date != PreviousDate) c.date = FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(date));
  const TActData& a = Row.ActData;
  if (IsSystemRow(Row.ActNo)) {
    c.category = GetActCatText(Row.ActNo, Row.PName, a.ActType, a.TRType, a.Brand, Row.Value1);
    c.systemCategory = true;
    c.centredCategory = Row.ActNo != u"SYSLINE3" && Row.ActNo != u"SYSLINE4";
  } else {
    c.category = GetActCatText(Row.ActNo, a.CatNo, a.ActType, a.TRType, a.Brand, a.AValue);
  }
  c.memo = a.Notes;
  c.group = a.Group;
  c.in = Report02ValueText(Request, Row, 0, c.inColor);
  c.out = Report02ValueText(Request, Row, 1, c.outColor);
  const bool liability = Report02IsLiability(Row.KeyNo);
  const bool carry = IsCarryRow(Row.ActNo);
  if (Report02ShowsQuantities(Request, Row.KeyNo)) {
    // A row that moves nothing shows dashes instead of repeating the balance. A carry row shows
    // its balance even with a zero amount, because its in and out cells are blank and the balance
    // is its point.
    c.balance = Row.BCount1 == 0 && !carry ? QStringLiteral("--- ") : Quantity(liability ? -Row.SCount : Row.SCount);
  } else {
    c.balance = Row.Value1.IsZero() && !carry
                    ? QStringLiteral("--- ")
                    : Balance02Rows(Row.Carry, liability, AmountDecimals(Request, Row.KeyNo));
  }
  return c;
}

// Expects the row merged by MakeReport02Page, where Value2 and BCount2 hold the out totals. Those
// are negated for display, so a stored -300 shows as 300, while the balance is negated just for
// liabilities.
TReport02Cells Report02TotalCells(const ReportCall& Request, const TReport02Row& Row) {
  TReport02Cells c;
  const bool liability = Report02IsLiability(Row.KeyNo);
  if (Report02ShowsQuantities(Request, Row.KeyNo)) {
    c.in = Quantity(Row.BCount1);
    c.out = Quantity(-Row.BCount2);
    c.balance = Quantity(liability ? -Row.SCount : Row.SCount);
  } else {
    const int d = AmountDecimals(Request, Row.KeyNo);
    c.in = Balance02Rows(Row.Value1, false, d);
    c.out = Balance02Rows(Row.Value2, true, d);
    c.balance = Balance02Rows(Row.Carry, liability, d);
  }
  return c;
}

}  // namespace nk::repo
