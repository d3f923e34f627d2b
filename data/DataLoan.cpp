// Loan schedules: the LOAN rows of a loan account, the journal lines made from them (a borrowing
// line, then a principal and an interest line per repayment), and the loan calculation's rows in
// the scratch table LCALC.
//
// Loan grid: row 1 stays empty, schedule row n is grid row n + 1. Columns: 0 count ("0000"),
// "B000" bonus or "E000" extra repayment; 1 date; 2 rate; 3 principal; 4 interest; 7 repayment
// account or "払込済" (paid); 8 memo number ";" text; 9 group number ";" text.
// LType: 0 repayment, 1 bonus, 6 / 7 the same already paid, 9 extra repayment.
#include <QDate>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/DayRoom.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/LineRecords.h"
#include "data/Notes.h"
#include "data/RegisterRows.h"
#include "platform/Exception.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace {

const QString kPaid = QStringLiteral("払込済");

bool IsValidDateText(const QString& text) {
  if (text.size() != 10) return false;
  const QDate d = QDate::fromString(text, QStringLiteral("yyyy/MM/dd"));
  return d.isValid();
}

// ActType of a generated line: kind digit first; the 5th flag tells a transfer between two
// accounts of the same ("1") or different ("2") currencies.
QString LoanActType(QChar kind, const QString& accNo, const QString& catNo) {
  QString type = QString(kind) + QStringLiteral("000000");
  if (IsAccNo(accNo) && IsAccNo(catNo)) type[4] = GetAccMType(accNo) == GetAccMType(catNo) ? u'1' : u'2';
  return type;
}

TActData LoanLine(const QString& date, const QString& acc, const QString& cat, Currency value, QChar kind,
                  const QString& notNo, const QString& grpNo) {
  TActData l;
  ActDataClear(l);
  l.JDate = date;
  l.AccNo = acc;
  l.CatNo = cat;
  l.AValue = -value;
  l.ActType = LoanActType(kind, acc, cat);
  l.NotNo = notNo;
  l.GrpNo = grpNo;
  return l;
}

QString TypeCell(Integer type, Integer count) {
  switch (type) {
    case 0: case 6: return nk::FormatNumber(count, 4);
    case 1: case 7: return QStringLiteral("B000");
    default: return QStringLiteral("E000");
  }
}

void EmptyRow(TFileGrid& g, int row) {
  for (int c = 0; c < g.ColCount(); ++c) g.SetCells(c, row, QString());
}

// The borrowing line of a loan (number "0000"): only for a borrowed amount, a borrow date not
// before the account's start date, and money that went to an account or a category.
bool BorrowingLine(const QString& loanAcc, const QString& startDate, const QString& LoanData, TActData& line) {
  const QString borrowDate = GetTabField(LoanData, 1);
  const Currency borrowed = Currency::FromDouble(ParseFloat(GetTabField(LoanData, 2)));
  const QString valueType = GetTabField(LoanData, 4);
  if (borrowed == Currency() || borrowDate < startDate || (valueType != u"0" && valueType != u"1")) return false;
  line = LoanLine(borrowDate, loanAcc, GetTabField(LoanData, 5), borrowed, u'1', QString(), QString());
  return true;
}

// The principal and the interest line of one repayment, each only for an amount that is not 0,
// and neither before the account's start date.
std::vector<TActData> RepaymentLines(const QString& date, const QString& startDate, const QString& account,
                                     const QString& loanAcc, const QString& interestCat, Currency principal,
                                     Currency interest, const QString& notNo, const QString& grpNo) {
  std::vector<TActData> lines;
  if (date < startDate) return lines;
  if (principal != Currency()) lines.push_back(LoanLine(date, account, loanAcc, principal, u'2', notNo, grpNo));
  if (interest != Currency()) lines.push_back(LoanLine(date, account, interestCat, interest, u'3', notNo, grpNo));
  return lines;
}

// The progress window for one run, closed on every way out.
class Progress {
 public:
  Progress(const QString& caption, int total) { ProgBarOpen(nullptr, caption, total, 1, false); }
  ~Progress() { ProgBarClose(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
};

// Amount text of a grid cell or a rebuild row as Currency.
Currency AmountOf(const QString& text) { return Currency::FromDouble(ParseFloat(text)); }

}  // namespace

void TDataForm::LoanRead(TFileGrid* LoanGrid, const QString& SAccNo) {
  TFileGrid& g = *LoanGrid;
  g.SetRowCount(2);
  EmptyRow(g, 1);
  if (IsZeroText(SAccNo)) return;
  TLoanTable& l = *LoanTable;
  nk::OpenedTable open(l, 1);
  nk::OpenedTable notes(*NotesTable, 2);
  int last = 1;
  for (l.Find(SAccNo); !l.Eof() && l.LKey().left(8) == SAccNo; l.Next()) {
    const int row = l.LKey().mid(8, 4).toInt() + 1;
    if (row < 2) continue;
    if (row >= g.RowCount()) g.SetRowCount(row + 1);
    for (int skipped = last + 1; skipped < row; ++skipped) EmptyRow(g, skipped);
    const Integer type = l.LType();
    g.SetCells(0, row, TypeCell(type, l.LCount()));
    g.SetCells(1, row, l.LDate());
    g.SetCells(2, row, nk::QuantityText(l.LRate()));
    g.SetCells(3, row, nk::CurrencyText(l.PayValue()));
    g.SetCells(4, row, nk::CurrencyText(l.Interest()));
    g.SetCells(7, row, type == 6 || type == 7 ? kPaid : l.LAccNo());
    g.SetCells(8, row, l.LNotNo() + u';' + GetNotes(nk::kLoanNotesCode, l.LNotNo()));
    g.SetCells(9, row, l.LGrpNo() + u';' + GetNotes(nk::kGroupCode, l.LGrpNo()));
    last = row;
  }
  g.SetRowCount(last + 1);
}

void TDataForm::LoanActualWrite(const QString& Number, const TActData& Line) {
  TActualTable& a = *ActualTable;
  QString type = Line.ActType;
  QString order;
  const bool stored = ActualExist(Number);
  if (stored) {
    const QString key = a.JKey();
    const QString oldType = a.JActType();
    if (oldType.size() > 1 && oldType[1] != u'0') type[1] = oldType[1];  // the check mark stays
    if (nk::KeyDate(key) == Line.JDate) order = nk::KeyOrder(key);
  }
  if (order.isEmpty()) {
    a.SetKeyIndex(1);
    order = GetNewJOrder(Line.JDate);
    a.SetKeyIndex(2);
    if (order.size() != 4) throw Exception(nk::DayFullMessage(Line.JDate));
    if (stored) ActualExist(Number);
  }
  if (stored) a.Edit();
  else a.Append();
  a.SetJKey(Line.JDate + order + Number);
  a.SetJAccNo(Line.AccNo);
  a.SetJCatNo(Line.CatNo);
  a.SetJActType(type);
  a.SetJPayDate(QString());
  a.SetJNotNo(Line.NotNo);
  a.SetJGrpNo(Line.GrpNo);
  a.SetJAValue(Line.AValue);
  a.SetJCValue(Line.CValue);
  a.Post();
}

QString TDataForm::LoanFullDay(TFileGrid* LoanGrid, const QString& AccData, const QString& LoanData) {
  TFileGrid& g = *LoanGrid;
  const QString loanAcc = GetTabField(AccData, 1).mid(2, 8);
  const QString startDate = GetTabField(AccData, 6);
  const QString loanNo = GetTabField(LoanData, 3);
  // The lines the schedule writes, counted by date as LoanWrite makes them.
  std::map<QString, int> taken;
  TActData borrowing;
  if (BorrowingLine(loanAcc, startDate, LoanData, borrowing)) ++taken[borrowing.JDate];
  for (int row = 2; row < g.RowCount(); ++row) {
    const QString date = g.Cells(1, row);
    if (!IsValidDateText(date)) continue;
    const auto lines = RepaymentLines(date, startDate, QString(), loanAcc, QString(), AmountOf(g.Cells(3, row)),
                                      AmountOf(g.Cells(4, row)), QString(), QString());
    if (!lines.empty()) taken[date] += static_cast<int>(lines.size());
  }
  if (taken.empty()) return QString();
  // The loan's own lines go before the schedule is written: they leave their room to it.
  // A table a caller holds open keeps its index.
  TActualTable& a = *ActualTable;
  std::optional<nk::OpenedTable> open;
  const int oldIndex = a.Active() ? a.KeyIndex() : -1;
  if (oldIndex >= 0) a.SetKeyIndex(1);
  else open.emplace(a, 1);
  QString full;
  for (const auto& [date, count] : taken) {
    if (!nk::JournalDayTakes(*this, date, count, IsZeroText(loanNo) ? QString() : loanNo)) {
      full = date;
      break;
    }
  }
  if (oldIndex >= 0) a.SetKeyIndex(oldIndex);
  return full;
}

void TDataForm::LoanWrite(TFileGrid* LoanGrid, const QString& AccData, const QString& LoanData, bool& AccChanged) {
  AccChanged = false;
  // A schedule a day has no room for is refused before anything is written.
  if (const QString full = LoanFullDay(LoanGrid, AccData, LoanData); !full.isEmpty())
    throw Exception(nk::DayFullMessage(full));
  TFileGrid& g = *LoanGrid;
  const QString loanAcc = GetTabField(AccData, 1).mid(2, 8);
  const QString startDate = GetTabField(AccData, 6);
  const QString loanNo = GetTabField(LoanData, 3);
  const QString interestCat = GetTabField(LoanData, 7);
  nk::OpenedTable viewer(*ViewerTable, 1);
  nk::OpenedTable actual(*ActualTable, 2);
  nk::OpenedTable notes(*NotesTable, 2);
  nk::OpenedTable loan(*LoanTable, 1);

  int sub = 0;
  auto writeLine = [&](const TActData& line, int number) {
    LoanActualWrite(loanNo + nk::FormatNumber(number, 4), line);
    bool changed = false;
    AccDateChanged(line.JDate, line.AccNo, line.CatNo, changed);
    AccChanged = AccChanged || changed;
    ActualViewerUpdate(emAdd, line);
    CheckRateMsg(line.AccNo);
    DataChanged = true;
  };

  TActData borrowing;
  if (BorrowingLine(loanAcc, startDate, LoanData, borrowing)) writeLine(borrowing, 0);

  TLoanTable& l = *LoanTable;
  Progress progress(QStringLiteral("ローンデータを書き込んでいます。"), g.RowCount() - 1);
  for (int row = 2; row < g.RowCount(); ++row) {
    const QString date = g.Cells(1, row);
    ProgBarStep(date, 1, false);
    if (!IsValidDateText(date)) continue;
    const QString memo = g.Cells(8, row), group = g.Cells(9, row);
    const QString notNo = PutNotes(nk::kLoanNotesCode, nk::TextAfterNumber(memo), GetSemicolonField(memo, 1), -1);
    const QString grpNo = PutNotes(nk::kGroupCode, nk::TextAfterNumber(group), GetSemicolonField(group, 1), -1);
    const bool paid = g.Cells(7, row) == kPaid;
    const QString account = paid ? GetTabField(LoanData, 6) : g.Cells(7, row);
    const QString first = g.Cells(0, row);
    Integer type = 0, count = 0;
    if (first.startsWith(u'E')) type = 9;
    else if (first.startsWith(u'B')) type = paid ? 7 : 1;
    else {
      type = paid ? 6 : 0;
      count = ParseInt(first);
    }
    const Currency principal = AmountOf(g.Cells(3, row));
    const Currency interest = AmountOf(g.Cells(4, row));
    l.Append();
    l.SetLKey(loanAcc + nk::FormatNumber(row - 1, 4));
    l.SetLDate(date);
    l.SetLAccNo(account);
    l.SetLNotNo(notNo);
    l.SetLGrpNo(grpNo);
    l.SetLType(type);
    l.SetLCount(count);
    l.SetLRate(static_cast<double>(ParseFloat(g.Cells(2, row))));
    l.SetPayValue(principal);
    l.SetInterest(interest);
    l.Post();
    DataChanged = true;
    for (const TActData& line :
         RepaymentLines(date, startDate, account, loanAcc, interestCat, principal, interest, notNo, grpNo))
      writeLine(line, ++sub);
  }
  ViewRecalcNeeded = true;
}

QString TDataForm::LoanActualRemake(const QStringList& Rows, const QString& AccData, const QString& LoanData) {
  const QString loanAcc = GetTabField(AccData, 1).mid(2, 8);
  const QString startDate = GetTabField(AccData, 6);
  const QString loanNo = GetTabField(LoanData, 3);
  const QString interestCat = GetTabField(LoanData, 7);
  if (IsZeroText(loanNo)) return QString();

  // The lines first, by number, then the room: a line already on its date keeps its order, any
  // other takes a new one. A day without room leaves the loan's lines as they are (written in
  // part, a line's number could land on another line and take its place).
  struct Planned {
    QString number;
    TActData line;
    int row;  // index in Rows; -1 for the borrowing line
  };
  std::vector<Planned> lines;
  TActData borrowing;
  const bool borrowed = BorrowingLine(loanAcc, startDate, LoanData, borrowing);
  if (borrowed) lines.push_back({loanNo + QStringLiteral("0000"), borrowing, -1});
  int sub = 0;
  for (int r = 0; r < Rows.size(); ++r) {
    const QString& row = Rows[r];
    const QString date = GetTabField(row, 1);
    if (!IsValidDateText(date)) continue;
    for (const TActData& line : RepaymentLines(date, startDate, GetTabField(row, 2), loanAcc, interestCat,
                                               AmountOf(GetTabField(row, 7)), AmountOf(GetTabField(row, 8)),
                                               QString(), QString()))
      lines.push_back({loanNo + nk::FormatNumber(++sub, 4), line, r});
  }
  TActualTable& a = *ActualTable;
  std::map<QString, int> taken;
  for (const Planned& p : lines)
    if (!(ActualExist(p.number) && nk::KeyDate(a.JKey()) == p.line.JDate)) ++taken[p.line.JDate];
  for (const auto& [date, count] : taken) {
    a.SetKeyIndex(1);
    const bool room = nk::JournalDayTakes(*this, date, count);
    a.SetKeyIndex(2);
    if (!room) return date;
  }
  size_t next = 0;
  if (borrowed) {
    LoanActualWrite(lines[next].number, lines[next].line);
    ++next;
  }
  for (int r = 0; r < Rows.size(); ++r) {
    const QString& row = Rows[r];
    if (!IsValidDateText(GetTabField(row, 1))) continue;
    const QString notNo = PutNotes(nk::kLoanNotesCode, GetTabField(row, 3), GetTabField(row, 5), -1);
    const QString grpNo = PutNotes(nk::kGroupCode, GetTabField(row, 4), GetTabField(row, 6), -1);
    for (; next < lines.size() && lines[next].row == r; ++next) {
      lines[next].line.NotNo = notNo;
      lines[next].line.GrpNo = grpNo;
      LoanActualWrite(lines[next].number, lines[next].line);
    }
  }

  // What was not written again does not belong to the loan any more: repayments past the last
  // one, and a borrowing line the settings no longer make.
  a.Find(loanNo);
  while (!a.Eof() && nk::KeyMainNo(a.JKey()) == loanNo) {
    const int n = nk::KeyActNo(a.JKey()).mid(8, 4).toInt();
    if (n > sub || (n == 0 && !borrowed)) {
      a.Delete();
      DataChanged = true;
    } else {
      a.Next();
    }
  }
  return QString();
}

void TDataForm::LoanDelete(const QString& SAccNo, bool IsDel, Integer /*Index*/) {
  if (IsZeroText(SAccNo)) return;
  {
    TLoanTable& l = *LoanTable;
    nk::OpenedTable open(l, 1);
    for (;;) {
      l.Find(SAccNo);
      if (l.Eof() || l.LKey().left(8) != SAccNo) break;
      l.Delete();
      DataChanged = true;
    }
  }
  const QString loanNo = GetTabField(GetAccInfo(SAccNo), 3);
  if (IsZeroText(loanNo)) return;
  TActualTable& a = *ActualTable;
  nk::OpenedTable viewer(*ViewerTable, 1);
  nk::OpenedTable actual(a, 2);
  QStringList numbers;
  for (a.Find(loanNo); !a.Eof() && nk::KeyMainNo(a.JKey()) == loanNo; a.Next()) numbers << nk::KeyActNo(a.JKey());
  if (numbers.isEmpty()) return;
  Progress progress(IsDel ? QStringLiteral("ローンデータを削除しています。")
                          : QStringLiteral("変更前のローンデータを削除しています。"),
                    static_cast<int>(numbers.size()));
  for (const QString& number : numbers) {
    ProgBarStep(QString(), 1, false);
    if (!ActualExist(number)) continue;
    TActData line;
    ActualDataGet(line, false, false);
    ActualViewerUpdate(emDel, line);
    a.Delete();
    DataChanged = true;
  }
  ViewRecalcNeeded = true;
}

void TDataForm::LCalcRead(TFileGrid* LoanGrid, Integer Index, const QString& PayAccNo) {
  TFileGrid& g = *LoanGrid;
  int n = 0;
  for (int row = 1; row < Index && row < g.RowCount(); ++row) {
    const int v = ParseInt(g.Cells(0, row));
    if (v > 0) n = v;
  }
  TLCalcTable& c = *LCalcTable;
  int row = Index;
  {
    nk::OpenedTable open(c, 1);
    for (bool ok = c.First(); ok && !c.Eof(); ok = c.Next(), ++row) {
      const QString key = c.Key();
      if (row >= g.RowCount()) g.SetRowCount(row + 1);
      g.SetCells(0, row, key.mid(10, 1) == u"0" ? nk::FormatNumber(++n, 4) : QStringLiteral("B000"));
      g.SetCells(1, row, key.left(10));
      g.SetCells(2, row, nk::QuantityText(c.Rate()));
      g.SetCells(3, row, nk::CurrencyText(c.PayValue()));
      g.SetCells(4, row, nk::CurrencyText(c.Interest()));
      g.SetCells(7, row, PayAccNo);
      g.SetCells(8, row, QString());
      g.SetCells(9, row, QString());
    }
  }
  if (row > 1) {
    g.SetRowCount(row);
  } else {
    g.SetRowCount(2);
    EmptyRow(g, 1);
  }
}

void TDataForm::LCalcWrite(TDateTime LDate, Integer LType, double PayRate, Currency PayValue, Currency Interest) {
  TLCalcTable& c = *LCalcTable;
  c.Append();
  c.SetKey(nk::DateToText(LDate) + (LType == 0 ? u'0' : u'1'));
  c.SetRate(PayRate);
  c.SetPayValue(PayValue);
  c.SetInterest(Interest);
  c.Post();
}
