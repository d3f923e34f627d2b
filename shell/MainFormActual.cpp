// The register in the main window: the frame in the ActualFrame slot and the calls that reach it
// from the main window (closing, keys, wheel, font changes) and from the viewers (opening).
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>

#include "controls/CompoEsControls.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "invest/Rate.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "viewers/BaseView.h"
#include "viewers/BudView.h"

void TMainForm::BuildActualFrame() {
  auto* frame = new TActualFrame(FramePanel);
  frame->setObjectName(QStringLiteral("ActualFrame"));
  FramePanel->addWidget(frame);
  ActualFrame = frame;

  nk::ActualCalls& actual = nk::ActualServices();
  actual.FrameTypeChange = [this](TFrameType FT, TViewType VT) { FrameTypeChange(FT, VT); };
  actual.ExecuteRateMsg = [] { return ExecuteRateMsg(); };
  // The view the register returns to rebuilds itself or refills its figures, as its stores asked.
  // Then its grid takes the keys again: the money viewer's grid holding the selection (a period
  // or a summary grid), else its active side's period grid; the budget viewer's grid holding the
  // selection, else its budget grid.
  // A span unit (quarter, half-year, all years) whose years changed (a line stored in a later
  // year) is chosen again, so the columns cover the new years; then the next-date button is
  // evaluated again, as the data may now reach past the last column.
  actual.RefreshView = [this](TViewType view, bool reshow, bool recalc) {
    nk::MainFormCalls& calls = nk::MainFormServices();
    if (view == vtBase) {
      if (BaseView && BaseView->ColSizeOutdated()) {
        BaseView->DispUnitComboSelected(false, DispUnit - 1);
        if (calls.FrameReshow) calls.FrameReshow();
      } else if (reshow && calls.FrameReshow) {
        calls.FrameReshow();
      } else if (recalc && calls.BaseViewDisp) {
        calls.BaseViewDisp();
      }
      if (BaseView) {
        BaseView->NextDateRecheck();
        BaseView->FocusSelectedGrid();
      }
    } else if (view == vtBud) {
      if (BudView && BudView->ColSizeOutdated()) {
        BudView->DispUnitComboSelected(BudView->DispUnit - 3, false);
        if (calls.BudViewFrameReshow) calls.BudViewFrameReshow();
      } else if ((reshow || recalc) && calls.BudViewFrameReshow) {
        calls.BudViewFrameReshow();
      }
      if (BudView) BudView->UpdateDateButtons();
      if (BudView) {
        TDrawGrid* selected = BudView->SelectCell.Grid();
        if (selected || BudView->BudGrid) (selected ? selected : BudView->BudGrid)->setFocus();
      }
    }
  };

  // Members already filled (a test watching the main window) are kept.
  nk::MainFormCalls calls;
  QPointer<TActualFrame> p(frame);
  calls.OpenRegister = [p](const TObjRec& objRec, const QString& title, const QString& selectKey) {
    if (p) p->FrameShow(objRec, title, selectKey);
  };
  calls.ActualClosed = [p] { return p ? p->Closed() : true; };
  calls.ActualReportOut = [p] {
    if (p) p->ReportBtnClick();
  };
  calls.ActualFrameReshow = [p] {
    if (p) p->FrameReshow();
  };
  calls.ActualGridNextCell = [p](int key) {
    if (p) p->GridNextCell(key);
  };
  calls.ActualScrollState = [p] {
    nk::RegisterScrollState s;
    if (!p) return s;
    s.position = p->Bar->value();
    s.minimum = p->Bar->minimum();
    s.maximum = p->Bar->maximum();
    s.topRow = p->Grid->TopRow();
    s.visibleRows = p->Grid->VisibleRowCount();
    s.rowCount = p->Grid->RowCount();
    return s;
  };
  calls.SetActualScrollPos = [p](int position) {
    if (p) p->Bar->setValue(position);
  };
  calls.ActualColWidthReset = [p] {
    if (p) p->ActLenPopMenuClick();
  };
  calls.ActualFontSizeChange = [p] {
    if (p) p->FontSizeChange();
  };
  calls.ActualEndCellEdit = [p] {
    if (p) p->EndCellEdit();
  };
  nk::MainFormCalls& table = nk::MainFormServices();
  if (!table.OpenRegister) table.OpenRegister = calls.OpenRegister;
  if (!table.ActualClosed) table.ActualClosed = calls.ActualClosed;
  if (!table.ActualReportOut) table.ActualReportOut = calls.ActualReportOut;
  if (!table.ActualFrameReshow) table.ActualFrameReshow = calls.ActualFrameReshow;
  if (!table.ActualGridNextCell) table.ActualGridNextCell = calls.ActualGridNextCell;
  if (!table.ActualScrollState) table.ActualScrollState = calls.ActualScrollState;
  if (!table.SetActualScrollPos) table.SetActualScrollPos = calls.SetActualScrollPos;
  if (!table.ActualColWidthReset) table.ActualColWidthReset = calls.ActualColWidthReset;
  if (!table.ActualFontSizeChange) table.ActualFontSizeChange = calls.ActualFontSizeChange;
  if (!table.ActualEndCellEdit) table.ActualEndCellEdit = calls.ActualEndCellEdit;
  WireRegisterLines();
}
