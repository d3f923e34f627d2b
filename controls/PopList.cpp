#include "controls/PopList.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

#include "controls/EditEs.h"
#include "controls/HeldKey.h"
#include "controls/FileGrid.h"
#include "controls/OutsideClick.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

int PickListCentredTop(int middleY, int height, const TRect& workArea) {
  int top = std::max(middleY - height / 2, workArea.Top);
  // The margin counts from the screen's top. A panel at the screen's top or a monitor below the
  // primary one puts it out of reach, and the work area's top bounds the list; on a monitor above
  // the primary one it lies past the work area and would push the list away from its field.
  if (workArea.Top <= kPickTopMargin && kPickTopMargin < workArea.Bottom) top = std::max(top, kPickTopMargin);
  if (top + height > workArea.Bottom) top = workArea.Bottom - height;
  return top;
}

// The left limit is the work area's left edge (the screen's left on a single monitor), so that
// a list on a monitor right of the primary one is judged against its own monitor.
PickListX PickListPlaceX(int width, const TPoint& lt, const TPoint& rb, const TRect& workArea, bool leftAdjust) {
  PickListX x{rb.X, 0};
  const int rightLimit = workArea.Right - kPickRightMargin;
  if (x.Left + width <= rightLimit) return x;
  const int roomLeft = lt.X - workArea.Left;
  if (roomLeft - width < 0) {
    if (leftAdjust && rightLimit - rb.X < roomLeft) x.Shrink = width - roomLeft;
    else x.Shrink = rb.X + width - rightLimit;
    width -= x.Shrink;
  }
  if (leftAdjust && x.Left + width > rightLimit) x.Left = lt.X - width;
  return x;
}

TPoint PickListLTPoint(QWidget* field) {
  const QPoint p = field ? field->mapToGlobal(QPoint(0, 0)) : QPoint();
  return TPoint{p.x(), p.y()};
}

TPoint PickListRBPoint(QWidget* field, QWidget* rbControl) {
  QWidget* w = rbControl ? rbControl : field;
  if (!w) return TPoint{};
  const QPoint p = w->mapToGlobal(QPoint(w->width(), w->height() / 2));
  return TPoint{p.x(), p.y()};
}

bool IsPopListHeader(const QString& text) {
  return text == QStringLiteral("【出金データとの対応付け】") || text == QStringLiteral("【入金データとの対応付け】");
}

}  // namespace nk

namespace {

constexpr int kBarTop = 8;

}  // namespace

namespace nk {

PickListWindow::PickListWindow(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_NoMouseReplay);  // the press outside is passed on by mousePressEvent
  setFont(MakeFont(QStringLiteral("ＭＳ ゴシック"), 10));
  SetWindowColor(this, kPickBackColor);
  // Any pick list open when the program loses the user closes without a choice.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) ApplicationOnDeactivate();
  });
}

void PickListWindow::paintEvent(QPaintEvent*) {
  TCanvas c(this);
  const int w = width();
  const int h = height();
  DrawLine(c, clWhite, 1, 0, h - 1, 0, 0);
  DrawLine(c, clWhite, 1, 0, 0, w - 1, 0);
  DrawLine(c, clGray, 1, w - 1, 0, w - 1, h - 1);
  DrawLine(c, clGray, 1, w - 1, h - 1, 0, h - 1);
}

// A press outside the list: the list closes, as it does when it loses the focus, and the click
// works on the control under the pointer. Qt swallows the press that closes a pop-up on this
// platform; PassOnOutsidePress gives it again, with its release.
void PickListWindow::mousePressEvent(QMouseEvent* event) {
  if (rect().contains(event->position().toPoint())) {
    QWidget::mousePressEvent(event);
    return;
  }
  FormClose(true);
  QWidget* target = QApplication::widgetAt(event->globalPosition().toPoint());
  QWidget* modal = QApplication::activeModalWidget();
  if (target != nullptr && modal != nullptr && target->window() != modal && !modal->isAncestorOf(target))
    target = nullptr;  // blocked there
  PassOnOutsidePress(target, *event, this);
}

void PickListWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!FClosing) FormClose();
}

void PickListWindow::FormDeactivate() {
  if (isVisible()) FormClose();
}

void PickListWindow::ApplicationOnDeactivate() {
  if (isVisible()) FormClose();
}

void PickListWindow::FormClose(bool keep) {
  if (FClosing) return;
  FClosing = true;
  hide();
  disconnect(qApp, nullptr, this, nullptr);
  if (!keep) deleteLater();
}

// The handler may free the field, or open another list whose showing deactivates this one: the
// closing flag keeps that from closing twice, and the event fires exactly once.
void PickListWindow::Deliver(const std::function<void()>& fire) {
  if (FClosing) return;
  FClosing = true;
  hide();
  if (fire) fire();
  FClosing = false;
  FormClose();
}

void PickListWindow::CancelToField() {
  DropRepeatsOf(Qt::Key_Escape);
  if (PopupEdit && PopupEdit->isEnabled()) {
    PopupEdit->activateWindow();
    PopupEdit->setFocus();
  }
  FormClose();
}

void PlacePickList(PickListWindow* form, TEditEs* field, QWidget* rbControl) {
  form->LTPoint = PickListLTPoint(field);
  SelectMonitor(form->LTPoint.X, form->LTPoint.Y);
  form->RBPoint = PickListRBPoint(field, rbControl);
}

void ShowPickList(PickListWindow* form, QWidget* focus) {
  form->show();
  form->raise();
  if (focus) focus->setFocus();
}

}  // namespace nk

TPopListForm::TPopListForm(QWidget* parent) : nk::PickListWindow(parent) {
  setObjectName(QStringLiteral("PopListForm"));

  Grid = new TFileGrid(this);
  Grid->SetColCount(1);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetDefaultRowHeight(nk::kPickRowHeight);
  Grid->SetGridLineWidth(0);
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->SetScrollBars(ssNone);
  Grid->SetDefaultDrawing(false);
  Grid->setFocusPolicy(Qt::ClickFocus);
  Grid->SetColor(nk::kPickBackColor);
  Grid->setFont(font());
  Grid->SetOptions(0);
  Grid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    GridDrawCell(s, c, r, rect, st);
  };
  Grid->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { GridKeyDown(s, k, sh); };
  Grid->OnKeyPress = [this](QObject* s, QChar& k) { GridKeyPress(s, k); };
  Grid->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) { GridMouseMove(s, sh, x, y); };
  Grid->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) { GridMouseUp(s, b, sh, x, y); };
  Grid->OnMouseWheelDown = [this](QObject* s, TShiftState sh, int x, int y, bool& h) {
    GridMouseWheelDown(s, sh, x, y, h);
  };
  Grid->OnMouseWheelUp = [this](QObject* s, TShiftState sh, int x, int y, bool& h) { GridMouseWheelUp(s, sh, x, y, h); };
  Grid->OnTopLeftChanged = [this](QObject* s) { GridTopLeftChanged(s); };
  Grid->setMouseTracking(true);
  Grid->viewport()->setMouseTracking(true);

  Bar = new QScrollBar(Qt::Vertical, this);
  Bar->setFocusPolicy(Qt::NoFocus);
  Bar->hide();

}

TPopListForm::~TPopListForm() = default;

void TPopListForm::FormShow() {
  const int rows = static_cast<int>(BaseList.size());
  Grid->SetRowCount(std::max(1, rows));
  int widest = 0;
  for (int i = 0; i < rows; ++i) {
    const QString text = GetTabField(BaseList.at(i), 1);
    Grid->SetCells(0, i, text);
    widest = std::max(widest, TextWidthOfFont(text, Grid->font()));
  }
  int colWidth = widest + nk::kPickColumnPad;
  Grid->SetColWidths(0, colWidth);

  TRect wa;
  GetWorkArea(wa);
  const int fit = nk::PopListFitRows(wa.Height());
  int gridHeight = 0;
  int width = 0;
  int height = 0;
  int top = 0;
  disconnect(Bar, &QScrollBar::valueChanged, this, nullptr);
  if (fit < rows) {
    gridHeight = std::max(0, fit) * nk::kPickRowHeight;
    Bar->setRange(0, rows - fit);
    Bar->setPageStep(std::max(1, fit - 1));
    Bar->setSingleStep(1);
    Bar->setValue(0);
    Bar->show();
    connect(Bar, &QScrollBar::valueChanged, this, [this] { BarChange(); });
    width = colWidth + nk::kPickBarWidth + 4;
    height = gridHeight + nk::kPickFrameHeight;
    top = wa.Top;
  } else {
    gridHeight = rows * nk::kPickRowHeight;
    Bar->hide();
    width = colWidth + 4;
    height = gridHeight + nk::kPickFrameHeight;
    top = nk::PickListCentredTop(RBPoint.Y, height, wa);
  }
  const nk::PickListX x = nk::PickListPlaceX(width, LTPoint, RBPoint, wa, IsLeftAdjust);
  colWidth -= x.Shrink;
  width -= x.Shrink;
  Grid->SetColWidths(0, colWidth);
  Grid->setGeometry(nk::kPickGridLeft, nk::kPickGridTop, colWidth, gridHeight);
  Bar->setGeometry(colWidth + 1, kBarTop, nk::kPickBarWidth, gridHeight);
  setGeometry(x.Left, top, width, height);

  Grid->SetTopRow(0);
  if (CurrentRow < 0 || CurrentRow >= rows) CurrentRow = 0;
  Grid->SetRow(CurrentRow);
  Grid->setFocus();
}

void TPopListForm::GridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* c = Grid->Canvas();
  if (!c) return;
  const QString text = Grid->Cells(ACol, ARow);
  c->Font.Assign(Grid->font());
  c->Font.Style = 0;
  c->Font.Color = clBlack;
  c->Brush.Color = nk::kPickBackColor;
  if (nk::IsPopListHeader(text)) {
    c->Font.Style = fsBold;
    c->Font.Color = clWhite;
    c->Brush.Color = nk::kPickHeaderColor;
  }
  if (ARow == CurrentRow) {
    c->Font.Color = clWhite;
    c->Brush.Color = clHighlight;
  }
  c->Brush.Style = bsSolid;
  c->FillRect(Rect);
  TRect r = Rect;
  r.Left += nk::kPickTextIndent;
  c->Brush.Style = bsClear;
  c->DrawText(text, r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TPopListForm::SetCurrentRow(int row) {
  if (row == CurrentRow) return;
  if (CurrentRow >= 0) Grid->InvalidateRow(CurrentRow);
  CurrentRow = row;
  if (row >= 0) {
    Grid->SetRow(row);
    Grid->InvalidateRow(row);
  }
}

// Up and Down move the highlight and go on to the grid, whose own move keeps its current row
// (one ahead of the highlight) in view: a long list scrolls as the highlight nears its edge.
void TPopListForm::GridKeyDown(QObject*, int& Key, TShiftState) {
  const int rows = static_cast<int>(BaseList.size());
  switch (Key) {
    case Qt::Key_Up:
      if (CurrentRow > 0) SetCurrentRow(CurrentRow - 1);
      break;
    case Qt::Key_Down:
      if (CurrentRow < rows - 1) SetCurrentRow(CurrentRow + 1);
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (CurrentRow >= 0 && CurrentRow < rows) {
        Key = 0;
        Choose(CurrentRow);
      }
      break;
    case Qt::Key_Escape:
      Key = 0;
      CancelToField();
      break;
    default: break;
  }
}

void TPopListForm::GridKeyPress(QObject*, QChar& Key) {
  if (Key == QChar(u'\r') || Key == QChar(0x1B)) Key = QChar();
}

void TPopListForm::GridMouseMove(QObject*, TShiftState, int X, int Y) {
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  if (r >= static_cast<int>(BaseList.size())) r = -1;
  SetCurrentRow(r);
}

void TPopListForm::GridMouseUp(QObject*, TMouseButton, TShiftState, int X, int Y) {
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  if (c < 0 || r < 0 || r >= static_cast<int>(BaseList.size())) return;
  Choose(r);
}

void TPopListForm::Choose(int row) {
  const TPopupSelectEvent handler = OnPopupSelected;
  QObject* sender = PopupEdit.data();
  Deliver([&] {
    if (handler) handler(sender, row);
  });
}

void TPopListForm::GridMouseWheelDown(QObject*, TShiftState, int, int, bool& Handled) {
  if (Bar->isVisible() && Bar->value() < Bar->maximum()) Bar->setValue(Bar->value() + 1);
  Handled = true;
}

void TPopListForm::GridMouseWheelUp(QObject*, TShiftState, int, int, bool& Handled) {
  if (Bar->isVisible() && Bar->value() > Bar->minimum()) Bar->setValue(Bar->value() - 1);
  Handled = true;
}

void TPopListForm::GridTopLeftChanged(QObject*) {
  if (Bar->value() != Grid->TopRow()) Bar->setValue(Grid->TopRow());
}

void TPopListForm::BarChange() {
  if (Grid->TopRow() != Bar->value()) Grid->SetTopRow(Bar->value());
}

int ExecutePopList(TEditEs* PopupEdit, const QStringList& BaseList, int CurrentRow,
                   TPopupSelectEvent OnPopupSelected, QWidget* RBControl, bool IsLeftAdjust) {
  if (BaseList.isEmpty()) return 2;
  auto* form = new TPopListForm(PopupEdit);
  form->PopupEdit = PopupEdit;
  form->BaseList = BaseList;
  form->CurrentRow = CurrentRow;
  form->IsLeftAdjust = IsLeftAdjust;
  nk::PlacePickList(form, PopupEdit, RBControl);
  form->OnPopupSelected = std::move(OnPopupSelected);
  form->FormShow();
  nk::ShowPickList(form, form->Grid);
  return 2;
}
