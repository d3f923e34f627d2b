// The register's line buttons ("削除", "更新"/"追加", "ﾛｰﾝ 明細", "取引内訳"), the mouse on the
// grid (buttons, line dragging, the pop-up menus) and the dialogs of transfers, trades and loans.
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "controls/DropLine.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/Moving.h"
#include "platform/Color.h"
#include "platform/MessageDlg.h"
#include "store/BTree2.h"
#include "store/IndexRepair.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"

namespace {

constexpr TColor kButtonFace = RGBColor(0xE0, 0xE0, 0xE0);
constexpr TColor kButtonLight = RGBColor(0xE8, 0xE8, 0xE8);
constexpr TColor kButtonDark = RGBColor(0x80, 0x80, 0x80);
constexpr int kDragEdge = 4;              // width of the drop frame's edges
constexpr int kDragScrollInterval = 200;  // ms between scroll steps while dragging

// Read whole: a grouped amount with its decimals runs past the twenty characters ParseFloat reads.
Currency AmountOf(const QString& text) { return Currency::FromDouble(ParseShownAmount(text)); }

// The account list's row of a code; empty when the list has none.
QString RowOf(const QString& code) {
  // A missing account list and an unknown code both give an empty string, so callers test the row
  // for emptiness instead of handling an index of -1.
  if (AccountList == nullptr) return {};
  const int i = AccountList->IndexOfKey(code);
  return i >= 0 ? (*AccountList)[i] : QString();
}

// The type stands before the semicolon in column 0 of a line's second row ("type;payment date");
// FixActType turns that part into the type the loan and trade tests take. Top must be a line's
// first row, as Top + 1 is read unchecked.
QString LineType(TFileGrid* Grid, int Top) {
  QString t;
  FixActType(Grid->Cells(0, Top + 1).section(u';', 0, 0), t);
  return t;
}

// The olive frame that marks where a dragged line will land, combined with the lines beneath.
QWidget* NewDropFrame(QWidget* parent) {
  // The frame belongs to its parent and is kept in no field: DragLineBegin, DragLineShow and
  // DragLineHide find it by this object name, so the name must stay the same in all of them.
  auto* frame = new TDropLine(parent);
  frame->setObjectName(QStringLiteral("DropFrame"));
  frame->SetFrameEdge(kDragEdge);
  return frame;
}

}  // namespace

using nk::WithIndexRepair;

// Every line of the grid is looked at: a line moved away from its date's lines still belongs to
// its trade.
void TActualFrame::RemoveLinesOf(const QStringList& Numbers) {
  // The walk goes from the last line up, because DropLine moves the later lines up by two rows;
  // the tops still to be visited stay valid. With 7 rows the tops are 5, 3 and 1, row 0 being the
  // title.
  for (int top = Grid->RowCount() - 2; top >= 1; top -= 2)
    if (Numbers.contains(Grid->Cells(0, top).left(8))) DropLine(top);
  // With just the title row left, an empty line is added, so callers that go on to select a row
  // find one.
  if (Grid->RowCount() <= 1) {
    ActGridAddLine(Grid, ActObjRec);
    GridCarryCalc(-1);
  }
}

// --- the button cell ---------------------------------------------------------------------------

TActualFrame::TBtnKind TActualFrame::ButtonKindAt(int X) {
  // Tells what a press means from the line's state; PaintButtonCell draws by the same rules, so
  // the two must change together. System lines and rows outside the grid give bkElse. A loan or
  // trade line has one button over the whole cell, so X matters for ordinary lines alone.
  const int top = CurrentRow;
  if (top <= 0 || top + 1 >= Grid->RowCount() || IsSysLine(Grid->Cells(0, top), 0)) return bkElse;
  const QString type = LineType(Grid, top);
  if (IsLoanAct(type)) return bkLoan;
  if (IsTradeAct(type, false)) return bkTrad;
  const TRect r = Grid->CellRect(6, top + 1);
  // PaintButtonCell insets the cell by one pixel on both sides, which leaves the middle where it
  // is: a cell from 100 to 180 is split at 140 in both places.
  if (X < (r.Left + r.Right) / 2) return bkDel;
  // The pending change is tested before the number: a changed line is stored by this button
  // whether it is new or not, and an unchanged stored line leads on to the empty last line. An
  // unchanged new line has nothing to do here.
  if (ActLineModified) return bkRep;
  if (!IsZeroText(Grid->Cells(0, top))) return bkAdd;
  return bkElse;
}

void TActualFrame::PaintButtonCell(TCanvas* cv, int Top, const TRect& Rect) {
  const QString key = Grid->Cells(0, Top);
  if (IsSysLine(key, 0)) return;
  const QString type = LineType(Grid, Top);
  // Row Top + 1 of column 6 is the button cell. The button is drawn sunken while the left press
  // that GridMouseDown recorded there is still held.
  const bool pressedCell = DownCol == 6 && DownRow == Top + 1;
  auto button = [&](const TRect& r, const QString& caption, bool down, bool grey) {
    cv->Brush.Color = kButtonFace;
    cv->FillRect(r);
    // Two nested outlines make an edge two pixels wide, light at the left and top and dark at the
    // right and bottom; a pressed button swaps the two colours.
    for (int i = 0; i < 2; ++i) {
      cv->Pen.Color = down ? kButtonDark : kButtonLight;
      cv->MoveTo(r.Left + i, r.Bottom - 1 - i);
      cv->LineTo(r.Left + i, r.Top + i);
      cv->LineTo(r.Right - 1 - i, r.Top + i);
      cv->Pen.Color = down ? kButtonLight : kButtonDark;
      cv->LineTo(r.Right - 1 - i, r.Bottom - 1 - i);
      cv->LineTo(r.Left + i, r.Bottom - 1 - i);
    }
    cv->Font.Color = grey ? RGBColor(0x80, 0x80, 0x80) : clBlack;
    cv->Font.Size = std::max(1, (FontSize > 0 ? FontSize : 9) - 1);
    // The caption is drawn with a clear brush so that it leaves the button face as it is; the
    // solid style is put back afterwards for the next fill.
    cv->Brush.Style = bsClear;
    TRect t = r;
    cv->DrawText(caption, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    cv->Brush.Style = bsSolid;
  };
  const TRect r{Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 2};
  if (IsLoanAct(type)) {
    button(r, QStringLiteral("ﾛｰﾝ 明細"), pressedCell && BtnKind == bkLoan, false);
    return;
  }
  if (IsTradeAct(type, false)) {
    button(r, QStringLiteral("取引内訳"), pressedCell && BtnKind == bkTrad, false);
    return;
  }
  // Loan and trade buttons show on all their lines, but the delete and store buttons on the
  // current line alone, since GridMouseDown asks for a button kind only there.
  if (Top != CurrentRow) return;
  const bool isNew = IsZeroText(key);
  bool incomplete = false;
  // A new line counts as incomplete while it lacks a date, a category, an account (not asked of
  // budget lines) or an amount on both sides. This greys the delete caption and nothing else;
  // ButtonKindAt does not look at it.
  if (isNew) {
    TActData line;
    ActGridToActData(line, *Grid, Top);
    incomplete = line.JDate.isEmpty() || IsZeroText(line.CatNo) || line.CatNo.isEmpty() ||
                 (!Budget() && (IsZeroText(line.AccNo) || line.AccNo.isEmpty())) ||
                 (line.AValue.IsZero() && line.CValue.IsZero());
  }
  const int mid = (r.Left + r.Right) / 2;
  button(TRect{r.Left, r.Top, mid, r.Bottom}, QStringLiteral("削除"), pressedCell && BtnKind == bkDel && !isNew,
         isNew && incomplete);
  const bool stored = !isNew;
  // A new line shows the store caption even before it is changed, but grey, which matches the
  // bkElse that ButtonKindAt gives for it. The add caption appears on a stored line without a
  // pending change.
  const QString caption = ActLineModified || isNew ? QStringLiteral("更新") : QStringLiteral("追加");
  const bool down = pressedCell && (BtnKind == bkAdd || BtnKind == bkRep) && (ActLineModified || stored);
  button(TRect{mid, r.Top, r.Right, r.Bottom}, caption, down, isNew && !ActLineModified);
}

// --- the mouse on the grid ---------------------------------------------------------------------

void TActualFrame::GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Q_UNUSED(Shift);
  if (!Active()) return;
  int c = -1, r = -1;
  Grid->MouseToCell(X, Y, c, r);
  // A right press at the height of the title row offers the column width reset, also beside the
  // last column, where MouseToCell finds no row and r stays negative.
  if (Button == mbRight && (r == 0 || (r < 0 && Y < Grid->RowHeights(0)))) {
    QMenu size(this);
    size.setObjectName(QStringLiteral("SizePopupMenu"));
    QAction* reset = size.addAction(QStringLiteral("列幅を規定値に戻す"));
    reset->setObjectName(QStringLiteral("ActLenPopMenu"));
    connect(reset, &QAction::triggered, this, [this] { ActLenPopMenuClick(); });
    size.exec(Grid->viewport()->mapToGlobal(QPoint(X, Y)));
    return;
  }
  if (r <= 0 || r >= Grid->RowCount()) {
    BtnKind = bkElse;
    return;
  }
  const int top = GetLineTopRow(r);
  // Column 0 (the grid's fixed column) and the source cell below the date stand for the whole
  // line: a press there makes the line current and rests on its button column, with no editor.
  if (c == 0 || (c == 1 && r == top + 1)) {
    // A press on the source cell went through the grid's own selection first: when that line
    // change was refused, the failing cell keeps the selection.
    if (Button == mbLeft && c == 1 && top != CurrentRow) return;
    // SelectLineOf may take an emptied line out above this one and then lowers row by two: a press
    // on row 7 can become row 5. From here on row counts, not r, for the selection, the drag start
    // and the menu.
    int row = r;
    if (!SelectLineOf(row)) return;
    const int line = GetLineTopRow(row);
    HideEditor();
    Grid->MoveTo(6, row);
    if (Button == mbLeft) {
      DownCol = c;  // column 0 may start a line drag
      DownRow = row;
    }
    BtnKind = bkElse;
    if (Button == mbRight && !IsSysLine(Grid->Cells(0, line), 0))
      ActPopupMenuPopup(Grid->viewport()->mapToGlobal(QPoint(X, Y)));
    return;
  }
  if (Button != mbLeft) {  // the other cells offer no menu
    BtnKind = bkElse;
    return;
  }
  DownCol = c;
  DownRow = r;
  if (c == 6 && r == top + 1 && top == CurrentRow) {
    // The kind is settled at the press and carried out at the release. GridMouseUp compares cells
    // and not halves, so the button pressed is the one that runs.
    BtnKind = ButtonKindAt(X);
    Grid->InvalidateCell(6, r);
    return;
  }
  BtnKind = bkElse;
}

void TActualFrame::GridMouseMove(TShiftState Shift, int X, int Y) {
  Q_UNUSED(X);
  if (!(Shift & ssLeft)) return;
  if (DragState == vmNone) {
    // A drag begins only from a press in column 0 on a line that is not a system line, and while
    // the pointer is still in that column. Once it runs, the pointer may leave the column.
    if (DownCol != 0 || DownRow <= 0 || DownRow >= Grid->RowCount()) return;
    if (IsSysLine(Grid->Cells(0, GetLineTopRow(DownRow)), 0)) return;
    int c = -1, r = -1;
    Grid->MouseToCell(X, Y, c, r);
    if (c != 0) return;
    DragLineBegin();
  }
  const int rh = RowHeight > 0 ? RowHeight : 18;
  const int titleH = Grid->RowHeights(0);
  // The title row scrolls up and the last row height of the view scrolls down: with a view 400
  // high and rows of 18, any Y above 382 scrolls down.
  if (Y < titleH) DragScroll = -1;
  else if (Y > Grid->viewport()->height() - rh) DragScroll = 1;
  else DragScroll = 0;
  // A running timer is left alone, since starting it again at each mouse move would put off its
  // next tick for as long as the pointer keeps moving.
  if (DragScroll != 0 && !DragTimer->isActive()) DragTimer->start();
  if (DragScroll == 0) DragTimer->stop();
  const TRect first = Grid->CellRect(0, Grid->TopRow());
  int c = -1, r = -1;
  // The row is looked up inside column 0 whatever the pointer's X, and Y is held at or below the
  // title, so a pointer above the lines means the topmost visible one.
  Grid->MouseToCell(first.Left + 1, std::max(Y, titleH), c, r);
  if (r < 0) r = Grid->RowCount() - 2;  // below the last row: the last line
  if (r <= 0) return;
  const int top = GetLineTopRow(r);
  if (IsSysLine(Grid->Cells(0, top), 0)) return;  // the frame keeps its last slot
  DragLineShow(top);
}

void TActualFrame::DragTimerTick() {
  // A button let go without a release reaching the grid would leave the timer scrolling, so each
  // tick asks for the real button state.
  if (DragState == vmNone || !(QApplication::mouseButtons() & Qt::LeftButton)) {
    DragTimer->stop();
    return;
  }
  const int top = Grid->TopRow();
  int slot = -1;  // the line the pointer now rests over at the scrolled edge
  // Scrolling goes by two rows, a whole line, and stops at row 1, below the title.
  if (DragScroll < 0 && top > 1) {
    Grid->SetTopRow(std::max(1, top - 2));
    slot = Grid->TopRow();
  } else if (DragScroll > 0 && top + Grid->VisibleRowCount() < Grid->RowCount()) {
    Grid->SetTopRow(top + 2);
    // The slot is the last line in view after the scroll: with top row 3, 10 visible rows and 21
    // rows in all, the view then covers rows 5 to 14 and the slot is 13. Near the end the last
    // line's first row limits it.
    slot = GetLineTopRow(std::min(Grid->RowCount() - 2, top + Grid->VisibleRowCount()));
  } else {
    DragTimer->stop();
    return;
  }
  if (DragRow <= 0) return;
  // Over a system line (the opening line at the top) the frame keeps its last slot, which moved
  // with the scroll.
  DragLineShow(IsSysLine(Grid->Cells(0, GetLineTopRow(slot)), 0) ? DragRow : slot);
}

void TActualFrame::DragLineBegin() {
  // The timer and the frame are made at the first drag and used again by later ones. The state
  // starts as vmHide: a drag is running, but no slot has been marked.
  if (DragTimer == nullptr) {
    DragTimer = new QTimer(this);
    DragTimer->setInterval(kDragScrollInterval);
    connect(DragTimer, &QTimer::timeout, this, [this] { DragTimerTick(); });
  }
  if (findChild<QWidget*>(QStringLiteral("DropFrame")) == nullptr) NewDropFrame(Grid->viewport());
  DragState = vmHide;
  DragRow = -1;
}

void TActualFrame::DragLineShow(int Row) {
  if (Row <= 0 || Row + 1 >= Grid->RowCount()) return;
  auto* frame = findChild<QWidget*>(QStringLiteral("DropFrame"));
  if (frame == nullptr) return;
  const TRect a = Grid->CellRect(0, Row), b = Grid->CellRect(6, Row + 1);
  // The slot is noted before the visibility test, so a line scrolled out of sight still counts as
  // the target although its frame is hidden.
  DragRow = Row;
  if (a.Bottom <= a.Top) {  // the slot is scrolled out of sight
    frame->hide();
    return;
  }
  // The frame runs from column 0 of the first row to column 6 of the second. The larger edge is
  // taken each time, so a second row or last column out of view does not give a negative size.
  frame->setGeometry(a.Left, a.Top, std::max(b.Right, a.Right) - a.Left, std::max(b.Bottom, a.Bottom) - a.Top);
  frame->show();
  frame->raise();
  Grid->viewport()->setCursor(Qt::SizeVerCursor);
  DragState = vmShow;
}

void TActualFrame::DragLineHide() {
  if (auto* frame = findChild<QWidget*>(QStringLiteral("DropFrame"))) frame->hide();
  Grid->viewport()->unsetCursor();
  // A hidden frame means a drag still running, so vmNone must stay as it is here; otherwise hiding
  // the frame would start a drag.
  if (DragState != vmNone) DragState = vmHide;
}

void TActualFrame::DragLineEnd() {
  DragLineHide();
  if (DragTimer != nullptr) DragTimer->stop();
  // This comes after DragLineHide, which sets a running drag to vmHide.
  DragState = vmNone;
}

void TActualFrame::GridMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  Q_UNUSED(Shift);
  if (ColumnsResized()) return;  // a dragged column border: the release does nothing else
  if (DragState != vmNone) {
    const int from = DownRow > 0 ? GetLineTopRow(DownRow) : -1;
    const int to = DragRow;
    // The target is judged before DragLineEnd resets the state. A drop on the line's own slot, or
    // with no slot shown, moves nothing and so stores nothing.
    const bool showing = DragState == vmShow && to > 0 && to != from;
    DragLineEnd();
    DownCol = DownRow = -1;
    int line = from;
    // Storing can delete a line above and shift the moving line, so the slot shifts by the same
    // distance: from 9 to slot 15, with the line now at 7, the target becomes 13.
    if (showing && from > 0 && StoreMovingLine(line)) MoveGridLine(line, to + (line - from));
    Grid->InvalidateGrid();
    CheckPaintBox->update();
    return;
  }
  // The press is copied and cleared before any action runs, because the dialogs opened below must
  // not find an old press, and the cell repainted below must show its button released.
  const TBtnKind kind = BtnKind;
  const int downCol = DownCol, downRow = DownRow;
  BtnKind = bkNone;
  DownCol = DownRow = -1;
  int c = -1, r = -1;
  Grid->MouseToCell(X, Y, c, r);
  const bool onButton = Button == mbLeft && c == downCol && r == downRow && c == 6 && CurrentRow > 0 &&
                        r == CurrentRow + 1;
  if (downRow > 0 && downRow < Grid->RowCount()) Grid->InvalidateCell(downCol < 0 ? 0 : downCol, downRow);
  // The group cell spans columns 3 to 5 of a line's second row: a release on its right part
  // selects it.
  if ((c == 4 || c == 5) && r > 0 && r % 2 == 0 && Grid->Row() == r && (Grid->Col() == 4 || Grid->Col() == 5)) {
    EditGet(3, r);
    return;
  }
  if (!onButton) return;
  HideEditor();
  const int top = CurrentRow;
  switch (kind) {
    case bkLoan: OpenLoanOfLine(); break;
    case bkTrad: OpenTradeOfLine(); break;
    case bkAdd: GoToEmptyLastLine(); break;
    case bkRep: {
      // This is read before StoreLine, which clears the number of a line it deletes. A line that
      // had a number and now has none was therefore deleted, and RemoveEmptyLine is told so.
      const bool wasStored = IsStoredLine(top);
      if (!StoreLine(top)) break;
      ActLineModified = false;
      const int rows = Grid->RowCount();
      RemoveEmptyLine(top, wasStored && IsZeroText(Grid->Cells(0, top)));
      ClearUndoInfo();
      const bool removed = Grid->RowCount() < rows;
      // When the line left the grid, the following one has moved up to its place; otherwise the
      // next line is two rows on. From top 5 that is row 5 or row 7. Past the end, an empty line
      // is appended and taken.
      int next = removed ? top : top + 2;
      if (next + 1 >= Grid->RowCount()) {
        ActGridAddLine(Grid, ActObjRec);
        GridCarryCalc(-1);
        FrameResize();
        next = Grid->RowCount() - 2;
      }
      // The line is already stored, so no line is current when SelectLine goes to the next one.
      CurrentRow = -1;
      SelectLine(next, false);
      GridTopRowSet(1, next);
      break;
    }
    case bkDel:
      GridLineCut(top);
      // After the cut the following line stands at top; when the last line was cut, the new last
      // line is taken.
      if (top + 1 < Grid->RowCount()) EditGet(1, std::min(top, Grid->RowCount() - 2));
      CheckPaintBox->update();
      break;
    default: break;
  }
  if (Grid->RowCount() > 1) Grid->InvalidateCol(6);
  if (Panel->isVisible()) Edit->setFocus();
}

// --- transfers ---------------------------------------------------------------------------------

void TActualFrame::OpenMovingOfLine() {
  const int top = CurrentRow;
  if (top <= 0 || top + 1 >= Grid->RowCount() || Budget()) return;
  // This cell holds "type;payment date". The dialog may change the type, so the date is set aside
  // and joined to the new type when the cell is written back.
  const QString type0 = Grid->Cells(0, top + 1);
  QString type;
  FixActType(type0.section(u';', 0, 0), type);
  const QString payDate = type0.section(u';', 1, 1);
  const QStringList pair = Grid->Cells(4, top).split(u';');
  QString acc1, acc2;
  Currency v1, v2;
  HideEditor();
  const int result = ExecuteMovingForLine(QStringLiteral("Actual"), Grid->Cells(3, top), Grid->Cells(2, top),
                                          AmountOf(pair.value(0)), AmountOf(pair.value(1)), type, acc1, acc2, v1, v2);
  // An accepted transfer is written into the grid cells only; ActLineModified leaves the storing
  // to the next line change. The cached line is dropped before the totals and the repaint, which
  // would otherwise show the old cells.
  if (result == mrOk) {
    ClearUndoInfo();
    Grid->SetCells(3, top, acc1);
    Grid->SetCells(2, top, acc2);
    Grid->SetCells(4, top, nk::CurrencyPairText(v1, v2));
    Grid->SetCells(0, top + 1, type + u';' + payDate);
    QString dir;
    GetActDirection(QStringLiteral("0"), acc2, dir, v1);
    Grid->SetCells(5, top + 1, dir);
    ActLineModified = true;
    ViewReshowNeeded = true;
    CachedRow = -1;
    GridCarryCalc(top);
    RepaintGridRow(top);
    HideEditor();
    EditGet(2, top + 1);
  } else if (result == mrNo) {
    ClearUndoInfo();
    Edit->clear();
    GridLineCut(top);
    if (Grid->RowCount() > 2) EditGet(1, std::min(top, Grid->RowCount() - 2));
    CheckPaintBox->update();
  } else {
    HideEditor();
    RepaintGridRow(top);
    if (Panel->isVisible()) Edit->setFocus();
  }
}

// --- trades ------------------------------------------------------------------------------------

void TActualFrame::NewTradeOfLine() {
  const int top = CurrentRow;
  nk::ActualCalls& calls = nk::ActualServices();
  if (top <= 0 || top + 1 >= Grid->RowCount() || Budget() || !calls.ExecuteTrading || DataForm == nullptr) return;
  HideEditor();
  TTradeData trade;
  TradeDataClear(trade);
  trade.RDate = Grid->Cells(1, top);
  QString acc = Grid->Cells(3, top);
  // A line without an account takes the register's own code, which starts after the first two
  // characters of ActObjRec.Code. The lookup below falls back to the same code when the list does
  // not hold the line's account.
  if (acc.isEmpty() || IsZeroText(acc)) acc = ActObjRec.Code.mid(2, 8);
  GetAccBrand(acc, QString(), trade.Brand);
  QString row = AccountList != nullptr ? RowOf(acc) : QString();
  if (row.isEmpty() && AccountList != nullptr) row = RowOf(ActObjRec.Code.mid(2, 8));
  const QString code = row.mid(2, 8);
  const QChar state = nk::CharAtIndex(row, 0);
  const bool investment = nk::CharAtIndex(code, 0) == u'1' && nk::CharAtIndex(code, 1) == u'A' && (state == u'+' || state == u'-');
  // Trade type and account are worked out beforehand for accounts that pass these code tests; for
  // others the dialog starts with the values TradeDataClear gave.
  if (investment || nk::CharAtIndex(code, 1) == u'I' || nk::CharAtIndex(code, 2) == u'4' || nk::CharAtIndex(code, 2) == u'5')
    GetTradeAccNo(code, trade.Brand, trade.TRType, trade.AccNo);
  if (calls.ExecuteTrading(QStringLiteral("000000000000"), trade) != mrOk) {
    RepaintGridRow(top);
    return;
  }
  if (trade.BBRate > 0) DataForm->PutBRate(trade.Brand, trade.RDate, trade.BBRate);
  // A trade's number is its main number followed by "0000"; its lines share the first eight
  // characters, by which RemoveLinesOf finds them.
  const QString number = DataForm->GetNewMActNo(false) + QStringLiteral("0000");
  bool changed = false;
  DataForm->TradeWrite(number, trade, changed);
  if (changed) ViewReshowNeeded = true;
  // The trade's lines take the rows of the new line at the end. A stored line stays current
  // with its pending change, which the move to the trade's lines below stores.
  if (!IsStoredLine(top)) {
    CurrentRow = -1;
    ActLineModified = false;
  }
  DataForm->ActualTradeRead(ActObjRec, Grid, number);
  CachedRow = -1;
  GridCarryCalc(-1);
  FrameResize();
  GridTopRowSet(1, Grid->RowCount() - 2);
}

bool TActualFrame::TradeDeleteSafe(const QString& IActNo) {
  if (DataForm == nullptr) return false;
  // The deletion runs inside WithIndexRepair on the trade table. The result says only whether
  // there was a data form to work with.
  WithIndexRepair(DataForm->TradeTable, [&] { DataForm->TradeDelete(IActNo); });
  return true;
}

void TActualFrame::OpenTradeOfLine() {
  const int top = CurrentRow;
  nk::ActualCalls& calls = nk::ActualServices();
  if (top <= 0 || top + 1 >= Grid->RowCount() || !calls.ExecuteTrading || DataForm == nullptr) return;
  HideEditor();
  const QString main = Grid->Cells(0, top).left(8);
  const QString number = main + QStringLiteral("0000");
  TTradeData trade;
  TradeDataClear(trade);
  DataForm->TradeRead(number, trade);
  // The dialog works on trade itself, so the stored state is copied first; deleting a credit trade
  // below needs the brand and type it had before.
  const TTradeData before = trade;
  const int result = calls.ExecuteTrading(number, trade);
  if (result == mrOk) {
    if (trade.BBRate > 0) DataForm->PutBRate(trade.Brand, trade.RDate, trade.BBRate);
    bool changed = false;
    DataForm->TradeWrite(number, trade, changed);
    if (changed) ViewReshowNeeded = true;
    // The trade has been rewritten as a whole, so the current line is given up without storing; a
    // pending change stored later would go to rows that ActualTradeRead replaces.
    CurrentRow = -1;
    ActLineModified = false;
    DataForm->ActualTradeRead(ActObjRec, Grid, number);
  } else if (result == mrNo) {
    TradeDeleteSafe(number);
    QStringList numbers{main};
    if (before.TRType == ttCreSell || before.TRType == ttCreBuy) {
      QString closing;
      DataForm->TradeCreditDelete(number, before.Brand, before.TRType, closing);
      // TradeCreditDelete hands back the numbers of further trades joined by semicolons. Their
      // first eight characters join the list, so the lines of those trades leave the grid together
      // with this one's.
      for (const QString& n : closing.split(u';', Qt::SkipEmptyParts)) numbers << n.left(8);
    }
    CurrentRow = -1;
    ActLineModified = false;
    RemoveLinesOf(numbers);
    CachedRow = -1;
    FrameResize();
    // The same place is selected again, or the last line when the grid has become shorter: top 9
    // in a grid now 7 rows long gives row 5.
    const int row = std::min(top, Grid->RowCount() - 2);
    if (row > 0) SelectLine(row, false);
    CheckPaintBox->update();
    return;
  } else {
    RepaintGridRow(top);
    return;
  }
  CachedRow = -1;
  GridCarryCalc(-1);
  FrameResize();
  const int row = std::min(top, Grid->RowCount() - 2);
  if (row > 0) SelectLine(row, false);
  CheckPaintBox->update();
}

// --- loans -------------------------------------------------------------------------------------

bool FindLoanAccount(const QString& LoanNo, int& Index, QString& Code, QString& Row, QString& Info) {
  if (AccountList == nullptr) return false;
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString row = (*AccountList)[i];
    // A loan's account is the first row with "22" in field 4 whose account information names the
    // loan in field 3. The outputs are set only when one is found, and Index stays valid only
    // while the list keeps its order.
    if (GetTabField(row, 4) != u"22") continue;
    const QString info = GetAccInfo(row.mid(2, 8));
    if (GetTabField(info, 3) != LoanNo) continue;
    Index = i;
    Code = row.mid(2, 8);
    Row = row;
    Info = info;
    return true;
  }
  return false;
}

void WriteAccInfoLine(const QString& Code, const QString& Info) { nk::WriteAccInfo(Code, Info); }

void PostLoanOpening(TEditMode EditMode, const QString& Code, const QString& Row) {
  Q_UNUSED(Code);
  if (DataForm == nullptr) return;
  // The local object spans both calls, so the viewer table is held open once for the value and the
  // carry. OpenLoanOfLine calls this with emDel for the old row and with emAdd for the new one.
  nk::OpenedTable viewer(*DataForm->ViewerTable, 1);
  DataForm->PutViewerAccValue(EditMode, Row);
  DataForm->PutViewerAccCarry(EditMode, Row);
}

void TActualFrame::OpenLoanOfLine() {
  const int top = CurrentRow;
  nk::ActualCalls& calls = nk::ActualServices();
  if (top <= 0 || top + 1 >= Grid->RowCount() || !calls.ExecuteLoan || DataForm == nullptr) return;
  HideEditor();
  const QString loanNo = Grid->Cells(0, top).left(8);
  const TDateTime date = nk::TextToDate(Grid->Cells(1, top));
  Currency amount = AmountOf(Grid->Cells(4, top).section(u';', 0, 0));
  // The dialog gets the amount without its sign, whichever side of the register the line stands
  // on.
  if (amount.raw < 0) amount = -amount;
  int index = -1;
  QString code, row, info;
  if (!FindLoanAccount(loanNo, index, code, row, info)) return;
  // The release runs on each way out from here on, the refusals included. It must come after
  // LoanWrite, which still reads loanGrid, and so it is tied to the end of the method.
  struct Release {
    ~Release() {
      if (nk::ActualServices().ReleaseLoan) nk::ActualServices().ReleaseLoan();
    }
  } release;
  // The dialog changes row, but the opening values taken out below must be those of the account as
  // it was.
  const QString oldRow = row;
  TFileGrid* loanGrid = nullptr;
  if (calls.ExecuteLoan(QStringLiteral("Actual"), emRep, row, loanGrid, info, amount, date) != mrOk) {
    RepaintGridRow(top);
    return;
  }
  // A day without room for the schedule's lines refuses it before the old lines go.
  if (const QString full = loanGrid != nullptr ? DataForm->LoanFullDay(loanGrid, row, info) : QString();
      !full.isEmpty()) {
    ShowInfoMessage(nk::DayFullMessage(full), ProgramTitle);
    RepaintGridRow(top);
    return;
  }
  // The old schedule and its opening values go while the account list still holds the old row; the
  // list, the account information and the account file follow, and then the new schedule is
  // written.
  WithIndexRepair(DataForm->LoanTable, [&] { DataForm->LoanDelete(code, false, index); });
  PostLoanOpening(emDel, code, oldRow);
  // The current line may be one of the loan's own, about to be dropped, so it is given up without
  // storing before the rows go.
  CurrentRow = -1;
  ActLineModified = false;
  RemoveLinesOf({loanNo});
  // The regenerated lines are appended; the empty line RemoveLinesOf may have added goes first.
  if (Grid->RowCount() == 3 && IsZeroText(Grid->Cells(0, 1))) Grid->SetRowCount(1);
  AccountList->Put(index, row);
  WriteAccInfoLine(code, info);
  DataForm->AccountWrite();
  bool changed = false;
  if (loanGrid != nullptr) DataForm->LoanWrite(loanGrid, row, info, changed);
  PostLoanOpening(emAdd, code, row);
  if (changed) ViewReshowNeeded = true;
  // The grid is filled from the store once the new schedule is written; the totals and layout
  // follow, and the last line comes into view.
  DataForm->ActualLoanRead(Grid, ActObjRec, loanNo);
  CachedRow = -1;
  GridCarryCalc(-1);
  FrameResize();
  GridTopRowSet(1, Grid->RowCount() - 2);
}
