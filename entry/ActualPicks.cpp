// The register's pickers: the pick list, calendar or calculator that the editor's button, its
// double click or the Down key opens for the cell under it, and what a choice does to the line:
// a category or account code (with the rows that create a new one), a date, an amount, a memo or
// a group. Page Up and Page Down move the editor by a page of lines.
#include <QApplication>
#include <QScrollBar>

#include <algorithm>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/ActualLineRules.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace {

const QString kZero8 = QStringLiteral("00000000");
const QString kUndoName = QStringLiteral("ActGridEditChange");

// Read whole: a grouped amount with its decimals runs past the twenty characters ParseFloat reads.
Currency AmountOf(const QString& text) { return Currency::FromDouble(ParseShownAmount(text)); }

// Index of the row whose code is Code in pick-list rows; -1 when none.
int RowOfCode(const QStringList& rows, const QString& code) {
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].mid(2, 8) == code) return i;
  return -1;
}

// A pick-list row that stands for a command rather than a code: a new account or category
// ("?N......"), a transfer ("M") or a trade ("I").
bool IsNewRowCode(const QString& code) { return code.size() >= 2 && code[1] == u'N'; }

}  // namespace

// --- the lists ---------------------------------------------------------------------------------

void TActualFrame::RebuildCatList() {
  nk::ActualCalls& calls = nk::ActualServices();
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  MakeCatPickList(list, Budget() ? 1 : 0, u'9');
  // Rows whose dialog is not wired into the program are left out.
  for (int i = list.Count() - 1; i >= 0; --i) {
    const QString code = list[i].mid(2, 8);
    if ((code.startsWith(u'I') && !calls.ExecuteTrading) || (IsNewRowCode(code) && !calls.ExecuteCategoryAdd))
      list.Delete(i);
  }
  CatList = list.Lines();
  CatListChanged = false;
}

void TActualFrame::RebuildAccList() {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  MakeAccPickList(list, 0, QString());
  if (!nk::ActualServices().ExecuteAccountAdd)
    for (int i = list.Count() - 1; i >= 0; --i)
      if (IsNewRowCode(list[i].mid(2, 8))) list.Delete(i);
  AccList = list.Lines();
  AccListChanged = false;
}

// --- opening a picker --------------------------------------------------------------------------

void TActualFrame::BtnClick() {
  if (!Panel->isVisible() || EditRow <= 0 || EditRow >= Grid->RowCount()) return;
  const int top = GetLineTopRow(EditRow);
  const bool row2 = EditRow != top;
  const int col = EditCol;
  if (CellEditType(col, EditRow) == etNone) return;
  TActData line;
  ActGridToActData(line, *Grid, top);
  if (!row2 && col == 1) {
    if (Budget()) {
      if (MonthPopup != nullptr)
        MonthPopup->Execute(window(), Edit, [this](QObject*, TDateTime v) { CalSelected(v); });
    } else if (CalendarPopup != nullptr) {
      CalendarPopup->Execute(window(), Edit, [this](QObject*, TDateTime v) { CalSelected(v); });
    }
    return;
  }
  if (!row2 && col == 2) {
    if (CatListChanged || CatList.isEmpty()) RebuildCatList();
    const QString cat = line.CatNo;
    if (!cat.isEmpty() && (cat[0] == u'6' || cat[0] == u'7' || cat[0] == u'9')) {
      TStringListEs list;
      list.KeyPos = 3;
      list.KeyLen = 8;
      list.Assign(CatList);
      OpenCatSection(list, cat[0]);
      CatList = list.Lines();
    }
    ExecuteLPopList(Edit, &CatList, RowOfCode(CatList, cat), [this](QObject*, int i) { LPopupSelected(i); }, nullptr,
                    Budget() ? u'1' : u'9');
    return;
  }
  if (!row2 && col == 3) {
    if (AccListChanged || AccList.isEmpty()) RebuildAccList();
    ExecuteLPopList(Edit, &AccList, RowOfCode(AccList, line.AccNo), [this](QObject*, int i) { LPopupSelected(i); },
                    nullptr, u'9');
    return;
  }
  if (!row2 && (col == 4 || col == 5)) {
    if (CalcPopup != nullptr) CalcPopup->Execute(window(), Edit, [this](QObject*, long double v) { Calcurated(v); });
    return;
  }
  if (!row2 && col != 2 && col != 3) return;
  if (DataForm == nullptr) return;
  int current = 0;
  if (col == 2) {  // memo: the memos of the category the line is totalled under
    QString cat;
    GetActCatNo(line, cat);
    if (cat.isEmpty() || IsZeroText(cat)) return;
    DataForm->NotesRead(NotesList, cat);
    current = std::max<int>(0, NotesList.indexOf(Edit->text()));
  } else {  // group: the memos kept under no category
    DataForm->NotesRead(NotesList, kZero8);
    QString text = Edit->text();
    if (text.isEmpty() && top > 2) text = nk::TextAfterNumber(Grid->Cells(3, top - 1));
    current = std::max<int>(0, NotesList.indexOf(text));
  }
  if (NotesList.isEmpty()) return;
  ExecutePopList(Edit, NotesList, current, [this](QObject*, int i) { PopupSelected(i); }, nullptr, false);
}

// --- choices -----------------------------------------------------------------------------------

void TActualFrame::CalSelected(TDateTime V) {
  if (!Panel->isVisible()) return;
  Edit->SetAsDateTime(V);
  Edit->setFocus();
  GridNextCell(Qt::Key_Return);
}

void TActualFrame::Calcurated(long double V) {
  if (!Panel->isVisible()) return;
  Edit->SetAsFloat(V);
  Edit->setFocus();
  GridNextCell(Qt::Key_Return);
}

void TActualFrame::PopupSelected(int Index) {
  if (!Panel->isVisible() || Index < 0 || Index >= NotesList.size()) return;
  if (NotesList[Index] != Edit->text()) {
    Edit->SetAsString(NotesList[Index]);
    ActLineModified = LineEntered = true;
  }
  Edit->setFocus();
  GridNextCell(Qt::Key_Return);
}

// A choice moves on to the next cell as Enter does, in both registers: the amount editor stands
// open after it, so the next key typed lands there and a Tab leaves it like any other cell.
void TActualFrame::LPopupSelected(int Index) {
  if (!Panel->isVisible() || EditRow <= 0 || EditRow >= Grid->RowCount()) return;
  const int top = GetLineTopRow(EditRow);
  if (EditRow != top) return;
  nk::ActualCalls& calls = nk::ActualServices();
  if (EditCol == 2) {
    if (Index < 0 || Index >= CatList.size()) return;
    QString code = CatList[Index].mid(2, 8);
    if (IsNewRowCode(code)) {
      const QChar cls = code[0];
      const int index = CategoryList != nullptr ? CategoryList->IndexOfKey(QString(cls) + QStringLiteral("N900000")) : -1;
      QString row = QStringLiteral(".2") + cls + QStringLiteral("A000000");
      if (!calls.ExecuteCategoryAdd || calls.ExecuteCategoryAdd(QStringLiteral("Actual"), index, row) != mrOk) {
        Edit->setFocus();
        return;
      }
      code = row.mid(2, 8);
      ViewReshowNeeded = true;
      CatListChanged = true;
    } else if (code.startsWith(u'M')) {
      OpenMovingOfLine();
      return;
    } else if (code.startsWith(u'I')) {
      NewTradeOfLine();
      return;
    }
    SetLineCategory(top, code);
    Edit->setFocus();
    GridNextCell(Qt::Key_Return);
    return;
  }
  if (EditCol == 3) {
    if (Index < 0 || Index >= AccList.size()) return;
    QString code = AccList[Index].mid(2, 8);
    bool created = false;
    if (IsNewRowCode(code)) {
      QString row;
      if (!calls.ExecuteAccountAdd || calls.ExecuteAccountAdd(QStringLiteral("Actual"), row) != mrOk) {
        Edit->setFocus();
        return;
      }
      code = row.mid(2, 8);
      ViewReshowNeeded = true;
      AccListChanged = true;
      created = true;
    }
    if (created || code != Grid->Cells(3, top)) SetLineAccount(top, code);
    Edit->setFocus();
    GridNextCell(Qt::Key_Return);
  }
}

void TActualFrame::SetLineCategory(int Top, const QString& Code) {
  const QString old = Grid->Cells(2, Top);
  if (Code == old) return;
  SetUndoInfo(kUndoName, old, 2, Top);
  const QString type0 = Grid->Cells(0, Top + 1);
  const QStringList pair = Grid->Cells(4, Top).split(u';');
  const nk::CategoryChange change =
      nk::ApplyCategoryChange(old, Code, type0.section(u';', 0, 0), AmountOf(pair.value(0)));
  if (change.actType != type0.section(u';', 0, 0)) {
    QStringList parts = type0.split(u';');
    parts[0] = change.actType;
    Grid->SetCells(0, Top + 1, parts.join(u';'));
  }
  Grid->SetCells(4, Top, Budget() ? nk::CurrencyText(change.aValue) : nk::CurrencyPairText(change.aValue, Currency()));
  Edit->SetAsString(GetCatName(Code, QStringLiteral("/")));
  Grid->SetCells(2, Top, Code);
  LineEntered = true;
  QString dir;
  GetActDirection(QStringLiteral("0"), Code, dir, change.aValue);
  Grid->SetCells(5, Top + 1, dir);
  ActLineModified = true;
  CachedRow = -1;
  GridCarryCalc(Top);
  RepaintGridRow(Top);
}

void TActualFrame::SetLineAccount(int Top, const QString& Code) {
  SetUndoInfo(kUndoName, Grid->Cells(3, Top), 3, Top);
  Edit->SetAsString(GetAccName(Code, 0));
  Grid->SetCells(3, Top, Code);
  ActLineModified = LineEntered = true;
  CachedRow = -1;
  GridCarryCalc(Top);
  RepaintGridRow(Top);
}

// --- a page up or down ---------------------------------------------------------------------------

void TActualFrame::PageMove(int Key) {
  const int rows = Grid->RowCount();
  if (rows < 3) return;
  const int large = std::max(1, BarPageSize - 1);
  const int c = std::max(1, Panel->isVisible() && EditCol >= 0 ? EditCol : Grid->Col());
  const int r0 = Panel->isVisible() && EditRow > 0 ? EditRow : Grid->Row();
  HideEditor();
  const bool down = Key == Qt::Key_PageDown;
  int r = down ? std::min(r0 + 2 * large, rows - 2) : std::max(r0 - 2 * large, 1);
  // The page counts from where the bar stood: the line change may scroll the grid first.
  const int position = std::clamp(Bar->value() + (down ? large : -large), Bar->minimum(), Bar->maximum());
  if (GetLineTopRow(r) != CurrentRow && !SelectLineOf(r)) return;
  BarLock = true;
  Bar->setValue(position);
  Grid->SetTopRow(std::clamp(2 * Bar->value() - 1, 1, std::max(1, rows - 1)));
  BarLock = false;
  CheckPaintBox->update();
  EditGet(c, r);
}
