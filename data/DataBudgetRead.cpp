// Reading budget lines into grids: a budget register or drill-down list for one viewer cell, the
// lines a search finds, and the lines of some months listed again for other months (budget copy).
#include <QCoreApplication>
#include <QWidget>

#include <optional>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "platform/WideSum.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace {

using nk::CurrencyText;

// Goes into the account column of the rtAct rows only, as a budget line carries a category but no
// account.
const QString kNoAccount = QStringLiteral("00000000");

// The key opens with the month as "yyyy/mm"; at this fixed width comparing months as text also
// orders them by time.
QString KeyMonthBudgetRead(const QString& key) { return key.left(7); }
QString KeyNumberBudgetRead(const QString& key) { return key.mid(11, 8); }
QString CalendarMonth(TDateTime d) { return nk::DateToText(d).left(7); }

// Month "yyyy/mm" as year x 12 + month - 1; -1 when the text is no month.
int MonthNumber(const QString& month) {
  if (month.size() != 7 || month.at(4) != u'/') return -1;
  bool okYear = false, okMonth = false;
  const int y = month.left(4).toInt(&okYear), m = month.mid(5, 2).toInt(&okMonth);
  if (!okYear || !okMonth || m < 1 || m > 12) return -1;
  return y * 12 + m - 1;
}

// Undoes MonthNumber, so months can be added across a year's end: "2023/12" is 24287, and 24288
// gives 2024 and remainder 0, hence "2024/01".
QString MonthOfNumber(int n) {
  return nk::FormatNumber(n / 12, 4) + u'/' + nk::FormatNumber(n % 12 + 1, 2);
}

// Lets the application breathe now and then during a long read.
void Poll(unsigned& polled) {
  // Runs on each 256th call; the caller holds the counter, so every read starts its own count.
  if ((++polled & 0xFF) == 0) QCoreApplication::processEvents();
}

// The progress window, closed on every way out.
struct ProgressClose {
  // False when no window was opened, so a read without one does not close a window it does not
  // own.
  bool open = true;
  ~ProgressClose() {
    if (open) ProgBarClose();
  }
};

}  // namespace

// Walks the budget from the first month and returns the grid rows filled, not the lines found:
// three matching lines give 6 for rtAct, which uses two rows a line, and 3 otherwise.
Integer TDataForm::BudgetRead(QWidget* CalledForm, TReadType ReadType, TFileGrid* Grid, const TObjRec& ObjRec,
                              Integer NotesMode) {
  // Keeps the calling form disabled while events are processed during the read, and enables it
  // again on every way out.
  nk::RegisterReadingScope reading(CalledForm);

  const QString first = GetMonthName(ObjRec.Date1);
  const QString end = GetMonthName(ObjRec.Date2);
  Grid->SetFixedRows(0);
  Grid->SetRowCount(1);
  int row = 1, lines = 0;
  // Worked wide: lines past the range's end and back leave every later total exact; a total
  // beyond the range shows at its end.
  nk::WideSum total;
  bool stopped = false;
  {
    // A positive NotesMode leaves the notes table closed, so BudDataGet must be told not to fetch
    // notes.
    const bool withNotes = NotesMode <= 0;
    nk::OpenedTable budget(*BudgetTable, 1);
    std::optional<nk::OpenedTable> notes;
    if (withNotes) notes.emplace(*NotesTable, 2);
    ProgressClose progress{ReadType == rtAct};
    if (progress.open)
      ProgBarOpenDate(CalledForm, QStringLiteral("該当するデータを抽出しています。　　しばらくお待ちください。"), 360,
                      ObjRec.Date1, ObjRec.Date2, false);

    TBudgetTable& b = *BudgetTable;
    unsigned polled = 0;
    for (b.Find(first); !b.Eof(); b.Next()) {
      const QString key = b.BKey();
      // The end month is itself left out, unlike in BudgetSearchRead; keys come in month order, so
      // the first one past the range ends the walk.
      if (!(KeyMonthBudgetRead(key) < end)) break;
      TBudData line;
      BudDataGet(line, withNotes);
      if (progress.open) ProgBarStep(line.BDate + QStringLiteral("/01"), 1, false);
      Currency value;
      // The value set here feeds the running total, while the amount column shows the line's own
      // value.
      if (GetObjRecKeyValue(ObjRec, line.CatNo, value, line.Value)) {
        total += value;
        ++lines;
        const QString valueItem = JoinSemicolonFields(CurrencyText(value), CurrencyText(total.Within(stopped)));
        if (ReadType == rtAct) {
          // ActualFileOut reads such a grid back in steps of two: number, month, category and
          // amount from columns 0, 1, 2 and 4, the memo from column 2 of the row below.
          ActGridSetLine(Grid, row, KeyNumberBudgetRead(key), line.BDate, line.CatNo, kNoAccount, CurrencyText(line.Value), {},
                         valueItem, {}, {}, JoinSemicolonFields(line.NotNo, line.Notes), {}, {}, {},
                         QString::number(lines));
          row += 2;
        } else {
          ActGridSetRow(Grid, row, KeyNumberBudgetRead(key), line.BDate, line.CatNo, {}, CurrencyText(line.Value), valueItem,
                        line.Notes);
          row += 1;
        }
      }
      // Outside the match test, so a long run of lines that do not match still lets events
      // through.
      Poll(polled);
    }
  }
  if (Grid->RowCount() > 1) Grid->SetFixedRows(1);
  QCoreApplication::processEvents();
  return row - 1;
}

// Walks whole months, the last one included, and returns the number of lines found rather than of
// rows.
Integer TDataForm::BudgetSearchRead(TFileGrid* ActGrid, const TSearchInfo& SearchInfo) {
  const QString first = CalendarMonth(SearchInfo.Date1);
  const QString last = CalendarMonth(SearchInfo.Date2);
  int row = 1, lines = 0;
  nk::WideSum total;  // as the budget read's
  bool stopped = false;
  {
    nk::OpenedTable budget(*BudgetTable, 1);
    nk::OpenedTable notes(*NotesTable, 2);
    ProgBarOpenDate(nullptr, QStringLiteral("該当するデータを検索しています。　　しばらくお待ちください。"), 1,
                    SearchInfo.Date1, SearchInfo.Date2, false);
    ProgressClose progress;
    TBudgetTable& b = *BudgetTable;
    unsigned polled = 0;
    for (b.Find(first); !b.Eof(); b.Next()) {
      const QString key = b.BKey();
      if (KeyMonthBudgetRead(key) > last) break;
      TBudData line;
      BudDataGet(line, true);
      ProgBarStep(line.BDate + QStringLiteral("/01"), 1, false);
      if (IsBudSearchMatch(line, SearchInfo)) {
        total += line.Value;
        ++lines;
        ActGridSetLine(ActGrid, row, KeyNumberBudgetRead(key), line.BDate, line.CatNo, {}, CurrencyText(line.Value), {},
                       JoinSemicolonFields(CurrencyText(line.Value), CurrencyText(total.Within(stopped))), {}, {},
                       JoinSemicolonFields(line.NotNo, line.Notes), {}, {}, {}, QStringLiteral("0"));
        row += 2;
      }
      Poll(polled);
    }
  }
  // The next free row equals the row count with the heading: two matches leave 5, none leaves 1.
  ActGrid->SetRowCount(row);
  if (ActGrid->RowCount() > 1) ActGrid->SetFixedRows(1);
  return lines;
}

// Fills the grid only and stores nothing. Each line keeps its distance from the first month:
// copying 3 months from "2024/11" to "2025/02", a line of "2025/01" has offset 2 and is listed
// under "2025/04".
Integer TDataForm::BudgetDataCopy(TFileGrid* BudGrid, const QString& BDate1, const QString& BDate2, Integer Count,
                                  const QString& CatSelStr) {
  TFileGrid& g = *BudGrid;
  if (g.ColCount() < 6) g.SetColCount(6);
  // Done before the arguments are tested, so a refused call still leaves just the heading row.
  g.SetRowCount(1);
  const int from = MonthNumber(BDate1), to = MonthNumber(BDate2);
  if (Count <= 0 || from < 0 || to < 0) return 0;
  int rows = 0;
  nk::OpenedTable budget(*BudgetTable, 1);
  nk::OpenedTable notes(*NotesTable, 2);
  TBudgetTable& b = *BudgetTable;
  for (b.Find(BDate1); !b.Eof(); b.Next()) {
    TBudData line;
    BudDataGet(line, true);
    const int offset = MonthNumber(line.BDate) - from;
    if (offset < 0) continue;  // a damaged key sorting among the months
    if (offset >= Count) break;
    // The empty test is needed because contains() is true for an empty text, which would let lines
    // without a category through.
    if (line.CatNo.isEmpty() || !CatSelStr.contains(line.CatNo)) continue;
    ++rows;
    g.SetRowCount(rows + 1);
    const QString cells[] = {QString::number(rows), MonthOfNumber(to + offset), line.CatNo, CurrencyText(line.Value),
                             QString(), JoinSemicolonFields(line.NotNo, line.Notes)};
    // Six matches both the cells array and the least column count set at the start; change all
    // three together.
    for (int c = 0; c < 6; ++c) g.SetCells(c, rows, cells[c]);
  }
  return rows;
}
