#include "controls/LPopList.h"

#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QPolygon>

#include <algorithm>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/TreeRows.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

TColor MarkColor = clSilver;
TColor GroupTextColor = clWhite;

void SetLPopListColor(TColor AMarkColor, TColor AGroupTextColor) {
  MarkColor = AMarkColor;
  GroupTextColor = AGroupTextColor;
}

namespace nk {

namespace {

const QString kTransfer = QStringLiteral("口座間の資金移動．．．");
const QString kTrade = QStringLiteral("銘柄の運用取引．．．");
constexpr int kRightTextMax = 99;  // characters of the right-aligned part of a command line

}  // namespace

LPopCommand LPopCommandOf(const QString& text) {
  if (text == QStringLiteral("新しいアカウントを作る．．．") || text == QStringLiteral("新しい投資アカウントを作る．．．"))
    return LPopCommand::NewAccount;
  if (text == QStringLiteral("新しい収入カテゴリーを作る．．．") || text == QStringLiteral("新しい支出カテゴリーを作る．．．"))
    return LPopCommand::NewOther;
  if (text.startsWith(kTransfer)) return LPopCommand::Transfer;
  if (text.startsWith(kTrade)) return LPopCommand::Trade;
  return LPopCommand::None;
}

QChar LPopDrawLevel(const QString& line) {
  const QChar level = TreeLevel(line);
  if (level == u'1' && LPopCommandOf(GetTabField(line, 2)) == LPopCommand::NewAccount) return u'2';
  return level;
}

void SplitLPopText(const QString& text, QString& left, QString& right) {
  left = text;
  right.clear();
  for (const QString& head : {kTransfer, kTrade}) {
    if (text.size() > head.size() && text.startsWith(head)) {
      left = head;
      right = text.mid(head.size(), kRightTextMax);
      return;
    }
  }
}

QImage PopupMark(int which) {
  QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(Qt::NoPen);
  if (which == 1) {
    p.setBrush(QColor(0, 0, 255));
    p.drawRect(1, 3, 9, 3);
    p.drawPolygon(QPolygon({QPoint(10, 1), QPoint(15, 4), QPoint(10, 8)}));
    p.setBrush(QColor(255, 0, 0));
    p.drawRect(6, 10, 9, 3);
    p.drawPolygon(QPolygon({QPoint(6, 7), QPoint(0, 11), QPoint(6, 15)}));
  } else if (which == 2) {
    p.setPen(QColor(128, 128, 0));
    p.setBrush(QColor(255, 255, 0));
    for (const QRect& r : {QRect(1, 10, 8, 4), QRect(7, 10, 8, 4), QRect(4, 6, 8, 4), QRect(4, 2, 8, 4)})
      p.drawEllipse(r);
  } else {
    p.setBrush(QColor(128, 128, 0));
    p.drawRect(2, 7, 12, 8);
    p.setBrush(QColor(0, 128, 0));
    p.drawRect(4, 9, 8, 4);
    p.setBrush(QColor(0, 0, 128));
    p.drawPolygon(QPolygon({QPoint(1, 6), QPoint(7, 1), QPoint(9, 2), QPoint(3, 7)}));
    p.drawPolygon(QPolygon({QPoint(15, 6), QPoint(10, 2), QPoint(8, 3), QPoint(13, 7)}));
  }
  return img;
}

}  // namespace nk

namespace {

int Indent(QChar level) { return LevelIndent(level, nk::kLPopIndentUnit, 0); }

}  // namespace

TLPopListForm::TLPopListForm(QWidget* parent) : nk::PickListWindow(parent) {
  setObjectName(QStringLiteral("LPopListForm"));
  setAttribute(Qt::WA_InputMethodEnabled, false);  // the input method stays closed here
  Bitmap1 = nk::PopupMark(1);
  Bitmap2 = nk::PopupMark(2);
  Bitmap9 = nk::PopupMark(9);

  Grid = new TDrawGrid(this);
  Grid->SetColCount(1);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetDefaultRowHeight(nk::kPickRowHeight);
  Grid->SetGridLineWidth(0);
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->SetScrollBars(ssNone);
  Grid->SetDefaultDrawing(false);
  Grid->SetOptions(0);
  Grid->SetColor(nk::kPickBackColor);
  Grid->setFont(font());
  Grid->setFocusPolicy(Qt::ClickFocus);
  Grid->setAttribute(Qt::WA_InputMethodEnabled, false);
  Grid->setMouseTracking(true);
  Grid->viewport()->setMouseTracking(true);
  Grid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    GridDrawCell(s, c, r, rect, st);
  };
  Grid->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { GridKeyDown(s, k, sh); };
  Grid->OnKeyPress = [this](QObject* s, QChar& k) { GridKeyPress(s, k); };
  Grid->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) { GridMouseDown(s, b, sh, x, y); };
  Grid->OnMouseMove = [this](QObject* s, TShiftState sh, int x, int y) { GridMouseMove(s, sh, x, y); };
  Grid->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) { GridMouseUp(s, b, sh, x, y); };
  Grid->OnMouseWheelDown = [this](QObject* s, TShiftState sh, int x, int y, bool& h) {
    GridMouseWheelDown(s, sh, x, y, h);
  };
  Grid->OnMouseWheelUp = [this](QObject* s, TShiftState sh, int x, int y, bool& h) { GridMouseWheelUp(s, sh, x, y, h); };
  Grid->OnTopLeftChanged = [this](QObject* s) { GridTopLeftChanged(s); };

  for (TPaintBoxEs** box : {&PaintBox1, &PaintBox2}) {
    *box = new TPaintBoxEs(this);
    TPaintBoxEs* b = *box;
    b->OnPaint = [this](QObject* s) { PaintBoxPaint(s); };
    b->OnMouseDown = [this](QObject* s, TMouseButton bt, TShiftState sh, int x, int y) {
      PaintBoxMouseDown(s, bt, sh, x, y);
    };
    b->OnMouseUp = [this](QObject* s, TMouseButton bt, TShiftState sh, int x, int y) { PaintBoxMouseUp(s, bt, sh, x, y); };
    b->OnMouseEnter = [this, b](QObject*) { PaintBoxMouseEnter(b); };
    b->OnMouseLeave = [this, b](QObject*) { PaintBoxMouseLeave(b); };
    b->hide();
  }
  FScrollTimer.setInterval(nk::kLPopScrollInterval);
  connect(&FScrollTimer, &QTimer::timeout, this, [this] {
    if (!StripScrollStep()) FScrollTimer.stop();
  });
}

TLPopListForm::~TLPopListForm() = default;

QString TLPopListForm::LineOfRow(int row) const {
  if (!BaseList || row < 0 || row >= RowCount()) return QString();
  const int i = IndexList[static_cast<size_t>(row)];
  return i >= 0 && i < BaseList->size() ? BaseList->at(i) : QString();
}

void TLPopListForm::FormShow() {
  const QStringList& lines = *BaseList;
  const QFont f = Grid->font();
  int wAll = 0;
  int wAcc = 0;
  for (const QString& line : lines) {
    const int w = Indent(nk::LPopDrawLevel(line)) + TextWidthOfFont(GetTabField(line, 2), f);
    wAll = std::max(wAll, w);
    const QChar c3 = line.size() > 2 ? line[2] : QChar();
    const QChar c4 = line.size() > 3 ? line[3] : QChar();
    if (line.size() >= 10 && GetTabField(line, 4) == u"1" && (c3 == u'1' || c3 == u'2') && (c4 == u'A' || c4 == u'S'))
      wAcc = std::max(wAcc, w);
  }
  if (wAcc > 0 && wAll < wAcc + nk::kLPopAccountExtra) wAll = wAcc + nk::kLPopAccountExtra;
  int colWidth = wAll + nk::kPickColumnPad;

  TRect wa;
  GetWorkArea(wa);
  const int fit = nk::LPopListFitRows(wa.Height());
  const int count = static_cast<int>(lines.size());
  int width = colWidth + 4;
  int height = 0;
  int top = 0;
  const bool strips = !(fit > count);
  if (!strips) {
    height = count * nk::kPickRowHeight + nk::kPickFrameHeight;
    top = nk::PickListCentredTop(RBPoint.Y, height, wa);
  } else {
    height = (fit + 2) * nk::kPickRowHeight + 4;
    top = wa.Top;
  }
  // The strips take the grid's width before the list is narrowed to fit beside the field.
  const int stripWidth = colWidth;
  const nk::PickListX x = nk::PickListPlaceX(width, LTPoint, RBPoint, wa, true);
  colWidth -= x.Shrink;
  width -= x.Shrink;
  Grid->SetColWidths(0, colWidth);
  if (!strips) {
    PaintBox1->hide();
    PaintBox2->hide();
    Grid->setGeometry(nk::kPickGridLeft, nk::kPickGridTop, colWidth, count * nk::kPickRowHeight);
  } else {
    const int h = nk::kPickRowHeight;
    PaintBox1->setGeometry(nk::kPickGridLeft, 2, stripWidth, h);
    Grid->setGeometry(nk::kPickGridLeft, 2 + h, colWidth, fit * h);
    PaintBox2->setGeometry(nk::kPickGridLeft, 2 + h + fit * h, stripWidth, h);
    PaintBox1->show();
    PaintBox2->show();
  }
  setGeometry(x.Left, top, width, height);

  MouseDownRow = -1;
  const int wanted = CurrentRow;
  if (wanted >= 0) nk::OpenEnclosingGroups(*BaseList, wanted);
  ResetRows();
  Grid->SetTopRow(0);
  const auto it = std::find(IndexList.begin(), IndexList.end(), wanted);
  CurrentRow = it == IndexList.end() ? wanted : static_cast<int>(it - IndexList.begin());
  if (CurrentRow < 0 || CurrentRow >= RowCount()) CurrentRow = 0;
  Grid->SetRow(CurrentRow);
  Grid->setFocus();
}

void TLPopListForm::ResetRows() {
  IndexList = nk::VisibleTreeRows(*BaseList);
  Grid->SetRowCount(std::max(1, RowCount()));
  Grid->InvalidateGrid();
}

bool TLPopListForm::StripsShown() const { return PaintBox1->isVisibleTo(this); }
bool TLPopListForm::CanScrollUp() const { return Grid->TopRow() > 0; }
bool TLPopListForm::CanScrollDown() const { return Grid->TopRow() + Grid->VisibleRowCount() < RowCount(); }

void TLPopListForm::RepaintStrips() {
  if (!StripsShown()) return;
  PaintBox1->update();
  PaintBox2->update();
}

void TLPopListForm::GridDrawCell(QObject*, int, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* c = Grid->Canvas();
  if (!c) return;
  const QString line = LineOfRow(ARow);
  const QChar state = nk::TreeState(line);
  const QChar level = nk::LPopDrawLevel(line);
  QString text;
  QString right;
  nk::SplitLPopText(GetTabField(line, 2), text, right);
  const nk::LPopCommand command = nk::LPopCommandOf(text);
  const bool group = nk::IsTreeGroup(line);

  c->Font.Assign(Grid->font());
  c->Font.Style = 0;
  c->Font.Color = clBlack;
  c->Brush.Color = nk::kPickBackColor;
  if (level <= u'1' && command != nk::LPopCommand::Transfer && command != nk::LPopCommand::Trade) {
    c->Font.Style = fsBold;
    c->Font.Color = clWhite;
    c->Brush.Color = nk::kPickHeaderColor;
  } else if (group) {
    c->Font.Style = fsBold;
    if (level <= NotSelectLevel) c->Font.Color = GroupTextColor;
  }
  if (ARow == CurrentRow) {
    c->Font.Color = clWhite;
    c->Brush.Color = clHighlight;
  }
  c->Brush.Style = bsSolid;
  c->FillRect(Rect);
  const int indent = Indent(level);
  TRect r = Rect;
  r.Left += indent;
  c->Brush.Style = bsClear;
  c->DrawText(text, r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (!right.isEmpty()) {
    const TFont keep = c->Font;
    c->Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    TRect rr = Rect;
    c->DrawText(right + u' ', rr, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    c->Font = keep;
  }
  if (Rect.Height() <= 0) return;
  const int x = Rect.Left + indent - 2;
  const QImage* picture = nullptr;
  switch (command) {
    case nk::LPopCommand::Transfer: picture = &Bitmap1; break;
    case nk::LPopCommand::Trade: picture = &Bitmap2; break;
    case nk::LPopCommand::NewAccount:
    case nk::LPopCommand::NewOther: picture = &Bitmap9; break;
    default: break;
  }
  if (picture) {
    c->Draw(x - 16, Rect.Top + 2, *picture);
    return;
  }
  QChar mark = state;
  if (ARow == MouseDownRow) {
    if (mark == u'+') mark = u'*';
    else if (mark == u'-') mark = u'/';
  }
  DrawTreeMark(*c, x, (Rect.Top + Rect.Bottom) / 2, mark, MarkColor, clBtnShadow);
}

void TLPopListForm::ToggleRow(int row) {
  if (FToggling) return;
  const QString line = LineOfRow(row);
  if (!nk::IsTreeGroup(line)) return;
  const int index = IndexList[static_cast<size_t>(row)];
  const bool opening = nk::TreeState(line) == u'+';
  const int slides = std::min(nk::GroupShownLines(*BaseList, index), nk::kMaxGroupSlides);
  nk::ToggleTreeGroup(*BaseList, index);
  const TRect cell = Grid->CellRect(0, row);
  if (!cell.IsEmpty() && isVisible()) {
    // The slide waits between its steps and lets events run: input meanwhile is ignored, and a
    // list that closed meanwhile (the program lost the focus) is left alone.
    const QPointer<TLPopListForm> self(this);
    FToggling = true;
    const TRect below(0, cell.Bottom, Grid->viewport()->width(), cell.Bottom + nk::kPickRowHeight);
    for (int i = 0; i < slides; ++i) {
      AnimateRowScroll(Grid->viewport(), below, 2, opening, 0, Grid->Color());
      if (!self || IsClosing()) return;
    }
    FToggling = false;
  }
  ResetRows();
  RepaintStrips();
}

void TLPopListForm::MoveHighlight(int row) {
  if (row == CurrentRow) return;
  const int old = CurrentRow;
  CurrentRow = row;
  if (old >= 0 && old < RowCount()) Grid->InvalidateRow(old);
  if (row >= 0 && row < RowCount()) {
    Grid->SetRow(row);
    Grid->InvalidateRow(row);
  }
  RepaintStrips();
}

void TLPopListForm::Choose(int row) {
  const TLPopupSelectEvent handler = OnLPopupSelected;
  QObject* sender = PopupEdit.data();
  const int index = IndexList[static_cast<size_t>(row)];
  Deliver([&] {
    if (handler) handler(sender, index);
  });
}

// Up and Down move the highlight and go on to the grid, whose own move keeps its current row
// (one ahead of the highlight) in view; Left and Right that open or close nothing do the same.
void TLPopListForm::GridKeyDown(QObject*, int& Key, TShiftState Shift) {
  if (FToggling) {
    Key = 0;
    return;
  }
  const bool valid = CurrentRow >= 0 && CurrentRow < RowCount();
  if ((Key == Qt::Key_Left || Key == Qt::Key_Right) && !(Shift & (ssShift | ssCtrl | ssAlt)) && valid) {
    const QChar state = nk::TreeState(LineOfRow(CurrentRow));
    if ((Key == Qt::Key_Left && state == u'-') || (Key == Qt::Key_Right && state == u'+')) {
      ToggleRow(CurrentRow);
      Key = 0;
      return;
    }
    Key = Key == Qt::Key_Left ? Qt::Key_Up : Qt::Key_Down;
  }
  switch (Key) {
    case Qt::Key_Up:
      if (CurrentRow > 0) MoveHighlight(CurrentRow - 1);
      break;
    case Qt::Key_Down:
      if (CurrentRow < RowCount() - 1) MoveHighlight(CurrentRow + 1);
      break;
    case Qt::Key_Escape:
      Key = 0;
      CancelToField();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      if (!valid) break;
      Key = 0;
      const QString line = LineOfRow(CurrentRow);
      if (nk::IsTreeGroup(line) && nk::TreeLevel(line) <= NotSelectLevel) ToggleRow(CurrentRow);
      else Choose(CurrentRow);
      break;
    }
    default: break;
  }
}

void TLPopListForm::GridKeyPress(QObject*, QChar& Key) {
  const bool valid = CurrentRow >= 0 && CurrentRow < RowCount();
  const QChar k = Key;
  if (k == u'\r' || k == QChar(0x1B)) {
    Key = QChar();
    return;
  }
  if (k != u' ' && k != u'+' && k != u'-') return;
  Key = QChar();
  if (!valid) return;
  const QChar state = nk::TreeState(LineOfRow(CurrentRow));
  if ((k == u' ' && (state == u'+' || state == u'-')) || (k == u'+' && state == u'+') || (k == u'-' && state == u'-'))
    ToggleRow(CurrentRow);
}

void TLPopListForm::GridMouseDown(QObject*, TMouseButton, TShiftState, int X, int Y) {
  if (FToggling) return;
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  if (c != 0 || r < 0 || r >= RowCount()) return;
  const QString line = LineOfRow(r);
  const TRect cell = Grid->CellRect(0, r);
  if (nk::IsTreeGroup(line) && X - cell.Left < Indent(nk::LPopDrawLevel(line))) {
    MouseDownRow = r;
    Grid->InvalidateRow(r);
  }
}

void TLPopListForm::GridMouseMove(QObject*, TShiftState, int X, int Y) {
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  if (c < 0 || r < 0 || r >= RowCount()) return;
  MoveHighlight(r);
}

void TLPopListForm::GridMouseUp(QObject*, TMouseButton, TShiftState, int X, int Y) {
  if (FToggling) return;
  const int pressed = MouseDownRow;
  MouseDownRow = -1;
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  if (c >= 0 && r >= 0 && r < RowCount()) {
    const QString line = LineOfRow(r);
    const bool group = nk::IsTreeGroup(line);
    if (group && (nk::TreeLevel(line) <= NotSelectLevel || pressed == r)) {
      ToggleRow(r);
    } else {
      Choose(r);
      return;
    }
  }
  Grid->InvalidateGrid();
  RepaintStrips();
}

void TLPopListForm::GridMouseWheelDown(QObject*, TShiftState, int, int, bool& Handled) {
  if (CanScrollDown()) Grid->SetTopRow(Grid->TopRow() + 1);
  Handled = true;
}

void TLPopListForm::GridMouseWheelUp(QObject*, TShiftState, int, int, bool& Handled) {
  if (CanScrollUp()) Grid->SetTopRow(Grid->TopRow() - 1);
  Handled = true;
}

void TLPopListForm::GridTopLeftChanged(QObject*) { RepaintStrips(); }

void TLPopListForm::PaintBoxPaint(QObject* Sender) {
  auto* box = static_cast<TPaintBoxEs*>(Sender);
  TCanvas* c = box->Canvas();
  if (!c) return;
  const int w = box->width();
  const QPoint local = box->mapFromGlobal(QPoint(CurrentPos.X, CurrentPos.Y));
  const bool hot = box->rect().contains(local) && !(CurrentRow >= 0 && CurrentRow < RowCount());
  c->Brush.Style = bsSolid;
  c->Brush.Color = hot ? clHighlight : Grid->Color();
  c->FillRect(TRect(0, 0, w, box->height()));
  const TColor arrow = hot ? clLime : clNavy;
  c->Brush.Color = arrow;
  c->Pen.Color = arrow;
  const int m = w / 2;
  if (box == PaintBox1 && CanScrollUp()) c->Polygon({{m, 5}, {m - 3, 9}, {m + 3, 9}});
  if (box == PaintBox2 && CanScrollDown()) c->Polygon({{m, 9}, {m - 3, 5}, {m + 3, 5}});
}

void TLPopListForm::PaintBoxMouseEnter(QObject* Sender) {
  const int old = CurrentRow;
  CurrentRow = Sender == PaintBox1 ? -1 : RowCount();
  if (old >= 0 && old < RowCount()) Grid->InvalidateRow(old);
  const QPoint p = QCursor::pos();
  CurrentPos = TPoint{p.x(), p.y()};
  static_cast<QWidget*>(Sender)->update();
}

void TLPopListForm::PaintBoxMouseLeave(QObject* Sender) {
  const QPoint p = QCursor::pos();
  CurrentPos = TPoint{p.x(), p.y()};
  static_cast<QWidget*>(Sender)->update();
}

// A held strip scrolls one row every kLPopScrollInterval milliseconds from a timer, instead of
// a private message loop, until the button is released or the list ends.
void TLPopListForm::PaintBoxMouseDown(QObject* Sender, TMouseButton Button, TShiftState, int, int) {
  PaintBoxMouseEnter(Sender);
  // Only the left button scrolls: no release of another button would end the scrolling.
  if (Button != mbLeft) return;
  FScrollDir = Sender == PaintBox1 ? -1 : 1;
  if (StripScrollStep()) FScrollTimer.start();
}

void TLPopListForm::PaintBoxMouseUp(QObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button != mbLeft) return;
  FScrollTimer.stop();
  FScrollDir = 0;
  RepaintStrips();
}

bool TLPopListForm::StripScrollStep() {
  if (FScrollDir < 0 && CanScrollUp()) Grid->SetTopRow(Grid->TopRow() - 1);
  else if (FScrollDir > 0 && CanScrollDown()) Grid->SetTopRow(Grid->TopRow() + 1);
  else return false;
  RepaintStrips();
  return true;
}

int ExecuteLPopList(TEditEs* PopupEdit, QStringList* BaseList, int CurrentRow, TLPopupSelectEvent OnLPopupSelected,
                    QWidget* RBControl, QChar NotSelectLevel) {
  if (!BaseList || BaseList->isEmpty()) return 2;
  auto* form = new TLPopListForm(PopupEdit);
  form->PopupEdit = PopupEdit;
  form->BaseList = BaseList;
  form->CurrentRow = CurrentRow;
  form->NotSelectLevel = NotSelectLevel;
  form->OnLPopupSelected = std::move(OnLPopupSelected);
  nk::PlacePickList(form, PopupEdit, RBControl);
  form->FormShow();
  nk::ShowPickList(form, form->Grid);
  return 2;
}
