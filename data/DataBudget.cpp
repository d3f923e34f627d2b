// Budget lines: numbering, storing one line (from a register line or a proposal), moving a line
// within its month, deleting by category or months, the first month of a category, and the
// proposal of a year's budget from past journal lines.
//
// BKey (19 characters): 1-7 month "yyyy/mm", 8-11 order within the month, 12-19 budget number.
// Index 1 runs over month and order, index 2 over the number. A number is never reused while its
// line exists; "00000000" stands for a line not stored yet.
#include <QFileInfo>
#include <QStringList>

#include <cmath>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/LineRecords.h"
#include "store/BudgetMonths.h"
#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "data/Periods.h"
#include "data/MasterListLinks.h"
#include "data/RegisterRows.h"
#include "platform/WideSum.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

const QString kNoBudget = QStringLiteral("00000000");

QString KeyMonthBudget(const QString& key) { return key.left(7); }
QString KeyOrderBudget(const QString& key) { return key.mid(7, 4); }
QString KeyNumberBudget(const QString& key) { return key.mid(11, 8); }

// The code a budget line's memo is filed under.
QString MemoCode(const QString& CatNo) {
  QString code;
  CodeOrZero(CatNo, code);
  return code;
}

// Sum / Years to the nearest ten-thousandth, ties to the even one (exact, no floating step). The
// sum is worked in 128 bits: three years of lines may add up past what an amount holds while
// their yearly average still fits, and that average is the proposal. An average beyond the range
// stops at its end.
Currency DivideToEven(const nk::WideSum& Sum, int Years) {
  const __int128 q = Sum.raw / Years, rest = Sum.raw % Years;  // rest takes the sum's sign
  const __int128 twice = 2 * (rest < 0 ? -rest : rest);
  nk::WideSum average;
  average.raw = q;
  if (twice > Years || (twice == Years && q % 2 != 0)) average.raw += Sum.raw < 0 ? -1 : 1;
  bool stopped = false;
  return average.Within(stopped);
}

int MonthIndex(TDateTime date) {
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(date, y, m, d);
  return y * 12 + m;
}

// The order of the last line of Month (index 1; the cursor moves).
int LastBOrder(TBudgetTable& b, const QString& Month) {
  // Past every order of the month (":" follows the digits), so that a line of order 9999 counts.
  b.Find(Month + u':');
  if (!b.Prior() || KeyMonthBudget(b.BKey()) != Month) return 0;
  return KeyOrderBudget(b.BKey()).toInt();
}

// The keys of the lines of Month in their order (index 1; the cursor moves).
QStringList MonthKeys(TBudgetTable& b, const QString& Month) {
  QStringList keys;
  for (b.Find(Month); !b.Eof() && KeyMonthBudget(b.BKey()) == Month; b.Next()) keys << b.BKey();
  return keys;
}

// True when storing the budget line Key in Month takes no new order of a full month: a stored
// line that keeps its month keeps its order; a month whose last order is taken takes a line while
// it holds fewer lines than it can (GetNewBOrder numbers it again).
bool MonthTakesLine(TDataForm& f, const QString& Key, const QString& Month) {
  TBudgetTable& b = *f.BudgetTable;
  nk::OpenedTable budget(b, 2);
  if (!IsZeroText(Key) && f.BudgetExist(Key) && KeyMonthBudget(b.BKey()) == Month) return true;
  b.SetKeyIndex(1);
  // Below 9998 the month holds fewer than 9,999 lines even when the reorder numbered it from "0000".
  const bool room =
      LastBOrder(b, Month) < nk::kLinesPerOrderSpan - 1 || MonthKeys(b, Month).size() < nk::kLinesPerOrderSpan;
  b.SetKeyIndex(2);
  return room;
}

// A message box while the progress window may be up: the window steps aside for it.
void ShowMessage(bool ProgBarShowing, const QString& text) {
  if (ProgBarShowing) ProgBarHide();
  ShowInfoMessage(text, ProgramTitle);
  if (ProgBarShowing) ProgBarShow();
}

const bool kBudgetWired = [] {
  nk::CatalogueServices().BudgetCatFirstMonth = [](const QString& CatNo) {
    return DataForm ? DataForm->GetBudgetCatFirstMonth(CatNo) : QString();
  };
  nk::Journal().BudgetExist = [](const QString& Key) { return DataForm && DataForm->BudgetExist(Key); };
  nk::MasterLinks().BudgetFirstMonth = [] { return DataForm ? DataForm->GetBudgetCatFirstMonth(QString()) : QString(); };
  return true;
}();

}  // namespace

void TDataForm::BudDataGet(TBudData& Line, bool WithNotes) {
  TBudgetTable& b = *BudgetTable;
  Line = TBudData{};
  Line.BDate = KeyMonthBudget(b.BKey());
  Line.CatNo = b.BCatNo();
  Line.Value = b.BValue();
  if (!WithNotes) return;
  Line.NotNo = b.BNotNo();
  Line.Notes = GetNotes(MemoCode(Line.CatNo), Line.NotNo);
}

bool TDataForm::BudgetExist(const QString& BActNo) {
  TBudgetTable& b = *BudgetTable;
  return b.Find(BActNo) && !b.Eof() && KeyNumberBudget(b.BKey()) == BActNo;
}

bool TDataForm::BudgetExist(const QString& BDate1, const QString& BDate2) {
  TBudgetTable& b = *BudgetTable;
  nk::OpenedTable open(b, 1);
  b.Find(BDate1);
  return !b.Eof() && KeyMonthBudget(b.BKey()) >= BDate1 && KeyMonthBudget(b.BKey()) < BDate2;
}

QString TDataForm::GetNewBActNo() {
  TBudgetTable& b = *BudgetTable;
  return nk::FormatNumber(b.Last() ? KeyNumberBudget(b.BKey()).toLongLong() + 1 : 1, 8);
}

QString TDataForm::GetNewBOrder(const QString& PDate) {
  TBudgetTable& b = *BudgetTable;
  const int last = LastBOrder(b, PDate);
  // Below 9998 the month holds fewer than 9,999 lines even when the reorder numbered it from "0000".
  if (last < nk::kLinesPerOrderSpan - 1) return nk::FormatNumber(last + 1, 4);
  const QStringList keys = MonthKeys(b, PDate);
  if (keys.size() >= nk::kLinesPerOrderSpan) return nk::FormatNumber(keys.size() + 1, 4);
  if (last < nk::kLinesPerOrderSpan) return nk::FormatNumber(last + 1, 4);
  // The end of the month is taken: a month holding fewer lines than it can is numbered again
  // "0001".. in its order (every reference to a line goes by its number, which stays), and the new
  // line follows. From "0001", not "0000" as the reorder does: the orders then count the lines.
  // Collected on index 1, rewritten through the numbers on index 2: rewriting keys of the index
  // being walked would move the cursor.
  b.SetKeyIndex(2);
  for (qsizetype i = 0; i < keys.size(); ++i) {
    const QString key = PDate + nk::FormatNumber(i + 1, 4) + KeyNumberBudget(keys[i]);
    if (key == keys[i] || !BudgetExist(KeyNumberBudget(keys[i]))) continue;
    b.Edit();
    b.SetBKey(key);
    b.Post();
    DataChanged = true;
  }
  b.SetKeyIndex(1);
  return nk::FormatNumber(keys.size() + 1, 4);
}

void TDataForm::BudDataWrite(QString& Key, TBudData& Line, bool& OrderChanged, bool& Changed) {
  Changed = false;
  OrderChanged = false;
  TBudgetTable& b = *BudgetTable;
  {
    nk::OpenedTable openBudget(b, 2);
    nk::OpenedTable openNotes(*NotesTable, 2);
    bool stored = false;
    TBudData old;
    QString order;
    if (IsZeroText(Key)) {
      Key = GetNewBActNo();
    } else if (BudgetExist(Key)) {
      BudDataGet(old, true);
      order = KeyOrderBudget(b.BKey());
      stored = true;
    }

    if (!Line.BDate.isEmpty() && !Line.CatNo.isEmpty() && Line.Value != Currency()) {
      if (!stored || old.BDate != Line.BDate) {
        b.SetKeyIndex(1);
        order = GetNewBOrder(Line.BDate);
        b.SetKeyIndex(2);
        if (order.size() != 4) throw Exception(nk::MonthFullMessage(Line.BDate));
        if (stored) BudgetExist(Key);
        OrderChanged = true;
      }
      if (!stored || old.CatNo != Line.CatNo || old.Notes != Line.Notes || !Line.Notes.isEmpty())
        Line.NotNo = PutNotes(MemoCode(Line.CatNo), Line.Notes, Line.NotNo, -1);
      else
        Line.NotNo = old.NotNo;

      const bool differs = !stored || old.BDate != Line.BDate || old.CatNo != Line.CatNo || old.Value != Line.Value ||
                           old.NotNo != Line.NotNo;
      if (differs) {
        if (stored) b.Edit();
        else b.Append();
        b.SetBKey(Line.BDate + order + Key);
        b.SetBCatNo(Line.CatNo);
        b.SetBNotNo(Line.NotNo);
        b.SetBValue(Line.Value);
        b.Post();
        BudDateChanged(Line.BDate, Changed);
        DataChanged = true;
      }
    } else {
      if (stored) {
        b.Delete();
        DataChanged = true;
      }
      // A line that was never stored has no number either.
      Key = kNoBudget;
    }
  }
  ViewRecalcNeeded = true;
}

bool TDataForm::BudGridWrite(TFileGrid* ActGrid, Integer Row, bool ProgBarShowing) {
  Integer col = 0, row = 0;
  return BudGridWrite(ActGrid, Row, col, row, ProgBarShowing);
}

bool TDataForm::BudGridWrite(TFileGrid* ActGrid, Integer Row, Integer& PCol, Integer& PRow, bool ProgBarShowing) {
  bool& modified = nk::ActLineModifiedFlag();
  if (!modified || Row <= 0) return true;
  TFileGrid& g = *ActGrid;
  const Integer r = GetLineTopRow(Row);
  const QString key = g.Cells(0, r);
  if (IsSysLine(key, 2)) return true;

  TBudData line;
  line.BDate = g.Cells(1, r);
  line.CatNo = g.Cells(2, r);
  line.Value = Currency::FromDouble(ParseFloat(g.Cells(4, r)));
  const QString memo = g.Cells(2, r + 1);
  line.NotNo = GetSemicolonField(memo, 1);
  line.Notes = nk::LeftWhole(nk::TextAfterNumber(memo), 120);

  const bool stored = !IsZeroText(key);
  if (line.Value == Currency() && !stored) {
    PCol = PRow = -1;
    return false;
  }
  if (line.Value != Currency() || !stored) {
    const QString outside = nk::BudgetMonthRefusal(line.BDate);
    struct Check {
      bool failed;
      QString message;
      Integer col;
    } checks[] = {
        // A month no calendar has ("2026/13") is no month: stored, it would count in none.
        {IsZeroText(line.BDate) || nk::TextToDate(line.BDate.left(7) + QStringLiteral("/01")) == 0,
         QStringLiteral("日付を入力してください。"), 1},
        {!outside.isEmpty(), outside, 1},
        {IsZeroText(line.CatNo), QStringLiteral("カテゴリー(分類)を指定してください。"), 2},
        // The line stays in the register for the user to give another month.
        {line.Value != Currency() && !MonthTakesLine(*this, key, line.BDate), nk::MonthFullMessage(line.BDate), 1},
    };
    for (const Check& c : checks) {
      if (!c.failed) continue;
      ShowMessage(ProgBarShowing, c.message);
      PCol = c.col;
      PRow = r;
      return false;
    }
  }

  // Cleared only on the way to the store: a refused line keeps its edit and is checked again the
  // next time it is left.
  modified = false;
  QString number = key;
  bool orderChanged = false, changed = false;
  BudDataWrite(number, line, orderChanged, changed);
  g.SetCells(0, r, number);
  g.SetCells(2, r + 1, line.NotNo + u';' + line.Notes);

  if (orderChanged) {
    // Keep the line where the register shows it: above the next stored line of its month.
    for (Integer next = r + 2; next <= g.RowCount() - 2; next += 2) {
      const QString nextKey = g.Cells(0, next);
      if (g.Cells(1, next) != line.BDate || IsZeroText(nextKey)) continue;
      BOrderChange(line.BDate, number, nextKey);
      break;
    }
  }
  if (changed) ViewReshowNeeded = true;
  return true;
}

bool TDataForm::BudgetMonthFits(const QString& Month) {
  if (Month.size() != 7 || Month.at(4) != u'/') return false;
  for (int i : {0, 1, 2, 3, 5, 6})
    if (Month.at(i) < u'0' || Month.at(i) > u'9') return false;
  const int m = Month.mid(5, 2).toInt();
  return m >= 1 && m <= 12;
}

bool TDataForm::BudgetGridWrite(TFileGrid* BudGrid, Integer Row) {
  TFileGrid& g = *BudGrid;
  TBudData line;
  line.BDate = g.Cells(1, Row);
  // Any month is stored as it stands, before 1980 or from 2100 on alike; only a text the key's
  // seven month characters cannot hold is refused, since it would spoil the order and number
  // that follow it in the key. Callers check their rows first (BudgetMonthFits).
  if (!BudgetMonthFits(line.BDate)) return false;
  line.CatNo = g.Cells(2, Row);
  line.Value = Currency::FromDouble(ParseFloat(g.Cells(3, Row)));
  const QString memo = g.Cells(5, Row);
  line.NotNo = GetSemicolonField(memo, 1);
  line.Notes = nk::LeftWhole(nk::TextAfterNumber(memo), 120);
  QString key = kNoBudget;
  if (!MonthTakesLine(*this, key, line.BDate)) return false;
  bool orderChanged = false, changed = false;
  BudDataWrite(key, line, orderChanged, changed);
  if (changed) ViewReshowNeeded = true;
  return true;
}

void TDataForm::BOrderChange(const QString& SDate, const QString& ActNo1, const QString& ActNo2) {
  if (ActNo1.isEmpty() || ActNo2.isEmpty()) return;
  TBudgetTable& b = *BudgetTable;
  nk::OpenedTable open(b, 1);
  struct Item {
    int order;
    QString number;
  };
  std::vector<Item> month;
  for (b.Find(SDate); !b.Eof() && KeyMonthBudget(b.BKey()) == SDate; b.Next())
    month.push_back({KeyOrderBudget(b.BKey()).toInt(), KeyNumberBudget(b.BKey())});
  int o1 = -1, o2 = -1;
  for (const Item& i : month) {
    if (i.number == ActNo1) o1 = i.order;
    if (i.number == ActNo2) o2 = i.order;
  }
  if (o1 < 0 || o2 < 0) return;
  b.SetKeyIndex(2);
  for (const Item& i : month) {
    if (i.order < std::min(o1, o2) || i.order > std::max(o1, o2)) continue;
    const int order = i.number == ActNo1 ? o2 : o1 < o2 ? i.order - 1 : o1 > o2 ? i.order + 1 : i.order;
    if (!BudgetExist(i.number)) continue;
    b.Edit();
    b.SetBKey(SDate + nk::FormatNumber(order, 4) + i.number);
    b.Post();
    DataChanged = true;
  }
}

void TDataForm::BudgetReorder() {
  ShowWaitMessage(QStringLiteral("Wait a moment.."), nk::LifecycleLinks().MainWindow);
  struct Hide {
    ~Hide() { HideWaitMessage(); }
  } hide;
  TBudgetTable& b = *BudgetTable;
  nk::OpenedTable open(b, 1);
  QStringList work;  // month + new order + number
  QString month;
  int count = 0;
  for (bool ok = b.First(); ok && !b.Eof(); ok = b.Next()) {
    const QString key = b.BKey();
    if (KeyMonthBudget(key) != month) {
      month = KeyMonthBudget(key);
      count = 0;
    }
    const QString order = nk::FormatNumber(count++, 4);
    if (KeyOrderBudget(key) != order) work << month + order + KeyNumberBudget(key);
  }
  b.SetKeyIndex(2);
  for (const QString& entry : work) {
    if (!BudgetExist(KeyNumberBudget(entry))) {
      WriteCheckLog(QStringLiteral("Order Reset : BActNo Error : ") + entry);
      ShowInfoMessage(QStringLiteral("Order Reset : BActNo Error"));
      continue;
    }
    b.Edit();
    b.SetBKey(entry);
    b.Post();
    DataChanged = true;
  }
}

void TDataForm::BudgetDelete(const QString& CatNo) {
  if (CatNo.isEmpty()) return;
  QStringList codes{CatNo};
  const int index = CategoryList->IndexOfKey(CatNo);
  if (index >= 0) {
    const QChar level = CategoryList->Strings(index).at(1);
    for (int i = index + 1; i < CategoryList->Count() && CategoryList->Strings(i).at(1) > level; ++i)
      codes << CategoryList->Strings(i).mid(2, 8);
  }
  TBudgetTable& b = *BudgetTable;
  nk::OpenedTable open(b, 2);
  ProgBarOpen(nk::LifecycleLinks().MainWindow, QStringLiteral("該当するカテゴリーの予算データを削除しています。"),
              b.RecordCount(), 1, false);
  struct Close {
    ~Close() { ProgBarClose(); }
  } close;
  QStringList doomed;
  for (bool ok = b.First(); ok && !b.Eof(); ok = b.Next()) {
    if (codes.contains(b.BCatNo())) doomed << KeyNumberBudget(b.BKey());
    ProgBarStep(QString(), 1, false);
  }
  for (const QString& number : doomed) {
    if (!BudgetExist(number)) continue;
    b.Delete();
    DataChanged = true;
  }
}

void TDataForm::BudgetDelete(const QString& BDate1, const QString& BDate2) {
  TBudgetTable& b = *BudgetTable;
  nk::OpenedTable open(b, 1);
  QStringList doomed;
  for (b.Find(BDate1); !b.Eof() && KeyMonthBudget(b.BKey()) < BDate2; b.Next()) doomed << KeyNumberBudget(b.BKey());
  b.SetKeyIndex(2);
  for (const QString& number : doomed) {
    if (!BudgetExist(number)) continue;
    b.Delete();
    DataChanged = true;
  }
}

QString TDataForm::GetBudgetCatFirstMonth(const QString& CatNo) {
  TBudgetTable& b = *BudgetTable;
  // A data set opened without a budget table has no budget: the table check creates it empty
  // after the lists are read, and nothing may open it before that.
  if (!b.Active() && !QFileInfo::exists(b.TableName() + QStringLiteral(".BTF"))) return QString();
  nk::OpenedTable open(b, 1);
  if (IsZeroText(CatNo)) return b.First() ? KeyMonthBudget(b.BKey()) : QString();
  const QStringList members = GetCalcMembers(*CategoryList, CatNo).split(u';', Qt::SkipEmptyParts);
  for (bool ok = b.First(); ok && !b.Eof(); ok = b.Next())
    if (members.contains(b.BCatNo())) return KeyMonthBudget(b.BKey());
  return QString();
}

Integer TDataForm::BudgetDataMake(const TStringListEs& CatList, TDateTime BDate, const QString& CatSelStr,
                                  std::vector<Currency>& BudMakeValue) {
  BudMakeValue.assign(static_cast<size_t>(CatList.Count()) * 12, Currency());
  std::vector<nk::WideSum> sums(BudMakeValue.size());
  const TDateTime from = GetPeriodDate(duYearly, -3, BDate);
  const TDateTime to = GetPeriodDate(duYearly, 0, BDate);
  const int base = MonthIndex(from);
  Integer counted = 0;
  {
    TActualTable& a = *ActualTable;
    nk::OpenedTable open(a, 1);
    const QString end = nk::DateToText(to);
    for (a.Find(nk::DateToText(from)); !a.Eof() && nk::KeyDate(a.JKey()) < end; a.Next()) {
      TActData line;
      ActualDataGet(line, false, false);
      if (IsZeroText(line.CatNo) || !CatSelStr.contains(line.CatNo)) continue;
      int row = CatList.IndexOfKey(line.CatNo);
      if (row < 0) continue;
      ++counted;
      const int month = ((MonthIndex(GetPeriodDate(duMonthly, 0, nk::TextToDate(line.JDate))) - base) % 12 + 12) % 12;
      sums[static_cast<size_t>(row) * 12 + month] += line.AValue;
      while (GetParentIndex(CatList, u'2', row)) sums[static_cast<size_t>(row) * 12 + month] += line.AValue;
    }
  }
  // Months before the data set began hold fewer years of data: divide by the years there are.
  const int first = MonthIndex(SystemStartDate);
  for (int i = 0; i < 12; ++i) {
    const int years = base + i >= first ? 3 : base + i + 12 >= first ? 2 : 1;
    for (int row = 0; row < CatList.Count(); ++row) {
      const size_t at = static_cast<size_t>(row) * 12 + i;
      BudMakeValue[at] = DivideToEven(sums[at], years);
    }
  }
  return counted;
}
