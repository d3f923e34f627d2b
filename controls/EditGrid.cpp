#include "controls/EditGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include "controls/AmountFit.h"
#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "platform/MessageDlg.h"
#include "platform/UserPresses.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

// Sees the Tab keys of the editor before the window moves the focus with them.
class TabKeys : public QObject {
 public:
  TabKeys(QObject* parent, std::function<bool(bool next)> move) : QObject(parent), move_(std::move(move)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier)))
      return move_(false);
    if (key->key() == Qt::Key_Tab) return move_(true);
    return false;
  }

 private:
  std::function<bool(bool next)> move_;
};

// A press on the grid chooses its cell only: moves with the button held do not carry the cell
// cursor along (a column being sized still follows the pointer).
class PressOnly : public QObject {
 public:
  explicit PressOnly(TFileGrid* grid) : QObject(grid), grid_(grid) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseMove) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return (mouse->buttons() & Qt::LeftButton) && grid_->SizingCol() < 0;
  }

 private:
  TFileGrid* grid_;
};

// A press on another control moves the focus before the press itself reaches that control. When
// leaving the editor then shows a refusal, the box takes the release, and the press, delivered
// after the box closed, would leave the control drawn pressed (a button) with no release to
// come. This drops that one stale press; it goes with the event loop's next turn otherwise.
class StalePress : public QObject {
 public:
  StalePress() {
    qApp->installEventFilter(this);
    QTimer::singleShot(0, this, [this] { deleteLater(); });
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    qApp->removeEventFilter(this);
    deleteLater();
    return true;
  }
};

TColor g_cellColor = clWhite;
TColor g_selCellColor = nk::kEditGridSelColor;

constexpr int kRecordSize = 511;

// The button's picture: a teal triangle pointing down with a black outline.
QIcon DropIcon() {
  QPixmap pm(12, 12);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(QColor(0, 128, 128));
  p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(10, 3), QPoint(5, 9)}));
  return QIcon(pm);
}

void SetPanelColor(QWidget* w, TColor color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, nk::ToQColor(color));
  pal.setColor(QPalette::Base, nk::ToQColor(color));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}

}  // namespace

void SetEditGridColor(TColor ACellColor, TColor ASelCellColor) {
  g_cellColor = ACellColor;
  g_selCellColor = ASelCellColor;
}

TEditGridFrame::TEditGridFrame(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName(QStringLiteral("EditGridFrame"));
  nk::WatchUserPresses();
  resize(474, 302);

  Grid = new TFileGrid(this);
  Grid->SetRecordSize(kRecordSize);
  Grid->setGeometry(0, 0, 449, 297);
  Grid->SetDefaultRowHeight(nk::kEditGridRowHeight);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetOptions(goThumbTracking);
  Grid->SetGridLineWidth(0);  // no line options: cells draw their own frames
  Grid->SetScrollBars(ssHorizontal);
  Grid->SetColor(clSilver);
  nk::SetTileEdge(Grid);
  Grid->SetDefaultDrawing(false);
  Grid->OnDrawCell = [this](QObject* s, int c, int r, const TRect& rect, TGridDrawState st) {
    GridDrawCell(s, c, r, rect, st);
  };
  Grid->OnClick = [this](QObject* s) { GridClick(s); };
  Grid->OnEnter = [this](QObject* s) { GridEnter(s); };
  Grid->OnExit = [this](QObject* s) { GridExit(s); };
  Grid->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { GridKeyDown(s, k, sh); };
  Grid->OnKeyPress = [this](QObject* s, QChar& k) { GridKeyPress(s, k); };
  Grid->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) { GridMouseUp(s, b, sh, x, y); };
  Grid->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& h) {
    if (Bar->value() < Bar->maximum()) Bar->setValue(Bar->value() + 1);
    h = true;
  };
  Grid->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& h) {
    if (Bar->value() > Bar->minimum()) Bar->setValue(Bar->value() - 1);
    h = true;
  };
  Grid->OnTopLeftChanged = [this](QObject* s) { GridTopLeftChanged(s); };
  Grid->viewport()->installEventFilter(new PressOnly(Grid));
  nk::OnTypedCharacter(Grid, [this](QKeyEvent* key) { return TypeIntoEditor(key); });
  // While the user sizes a column the editor is away; the release places it over its cell again.
  Grid->OnColSized = [this](QObject*) {
    if (!EditorShown() || !HideEditor()) return;
    FPlaceAfterSizing = true;
  };

  Panel = new TPanelEs(Grid->viewport());
  Panel->setFrameShape(QFrame::NoFrame);
  Panel->hide();
  Edit = new TEditEs(Panel);
  Edit->setFrame(false);
  Edit->move(2, 4);
  Edit->SetEditType(etNone);
  Edit->SetEnterKeyNextFocus(false);
  Edit->SetKeepUnreadableDate(true);  // refused by StoreEdit, not emptied on the way
  Edit->OnChange = [this](QObject*) { EditChange(); };
  Edit->OnExit = [this](QObject*) { EditExit(); };
  Edit->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  Edit->OnDblClickEs = [this](QObject*) { BtnClick(); };
  Btn = new QToolButton(Panel);
  Btn->setAutoRaise(true);
  Btn->setIcon(DropIcon());
  Btn->setIconSize(QSize(12, 12));
  Btn->setFocusPolicy(Qt::NoFocus);
  // A press on the button leaves the keys with the editor: a button that takes no focus would
  // otherwise hand the press's focus on to the grid under it, and the editor would be left.
  Btn->setFocusProxy(Edit);
  Btn->resize(nk::kEditGridButtonWidth, 20);
  Btn->hide();
  connect(Btn, &QToolButton::clicked, this, [this] { BtnClick(); });

  Bar = new TRowScrollBar(this);
  connect(Bar, &QScrollBar::valueChanged, this, [this] { BarChange(); });

  // Tab and Shift+Tab in the editor: what was typed is stored, and the focus goes on from the
  // grid to the window's next (previous) control, as from the grid itself; the frame's own keys
  // are the arrows and Enter.
  auto* tabs = new TabKeys(this, [this](bool next) {
    if (!EditorShown()) return false;
    FLeaving = true;
    Grid->setFocus();
    FLeaving = false;
    if (StoreEdit()) return true;  // refused: the editor stays on its cell
    HideEditor();
    focusNextPrevChild(next);
    return true;
  });
  Edit->installEventFilter(tabs);
  FrameResize();
}

TEditGridFrame::~TEditGridFrame() = default;

// --- Set-up and rows ---------------------------------------------------------------------------

void TEditGridFrame::FrameInit(const std::vector<TEditType>& PEditTypes, const std::vector<int>& PNextCol,
                               const QStringList& PClearText) {
  const int cols = Grid->ColCount();
  EditTypes.assign(static_cast<size_t>(cols), etNone);
  NextCol.assign(static_cast<size_t>(cols), 0);
  ClearText.clear();
  for (int c = 0; c < cols; ++c) {
    if (c < static_cast<int>(PEditTypes.size())) EditTypes[static_cast<size_t>(c)] = PEditTypes[static_cast<size_t>(c)];
    if (c < static_cast<int>(PNextCol.size())) NextCol[static_cast<size_t>(c)] = PNextCol[static_cast<size_t>(c)];
    ClearText << (c < PClearText.size() ? PClearText.at(c) : QString());
  }
  ColMaxCount = cols;
  while (ColMaxCount > 0 && Grid->ColWidths(ColMaxCount - 1) <= 0) --ColMaxCount;
  Edit->setFont(Grid->font());
  const int h = QFontMetrics(Grid->font()).height();
  Edit->resize(Edit->width(), h);
  Edit->move(Edit->x(), (Grid->DefaultRowHeight() - h) / 2);
  Edit->ClearTickCount();
  Bar->setMinimum(1);
  SetBarSize();
  Bar->setValue(Bar->minimum());
  SetPanelColor(Panel, clSelColor);
  SetPanelColor(Edit, clSelColor);
}

void TEditGridFrame::FrameShow() {
  DiscardEditor();
  CurrentRow = -1;
}

bool TEditGridFrame::Editable() const { return Addable && (!EditMode || EditMode->isChecked()); }

void TEditGridFrame::BlankRow(int Row) {
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, Row, c < ClearText.size() ? ClearText.at(c) : QString());
  if (GridName == u"Loan") {
    int largest = 0;
    for (int r = Grid->FixedRows(); r < Row; ++r) largest = std::max(largest, static_cast<int>(ParseInt(Grid->Cells(0, r))));
    Grid->SetCells(0, Row, QString::number(largest + 1));
  }
}

void TEditGridFrame::MarkChanged(int Row) {
  if (ModCol >= 0 && Row >= Grid->FixedRows() && Row < Grid->RowCount()) Grid->SetCells(ModCol, Row, QStringLiteral("T"));
  if (Btn1) Btn1->setEnabled(true);
  if (Btn2) Btn2->setEnabled(true);
  if (EditMode) EditMode->setEnabled(false);
}

void TEditGridFrame::GridRowAdd() {
  const int last = Grid->RowCount() - 1;
  int target = last;
  if (!(KeyCol >= 0 && last >= Grid->FixedRows() && Grid->Cells(KeyCol, last).isEmpty())) {
    if (!HideEditor()) DiscardEditor();
    target = last + 1;
    Grid->SetRowCount(target + 1);
    BlankRow(target);
    SetBarSize();
  }
  Grid->MoveTo(0, target);
  Grid->setFocus();
  RequestPlacement();
}

void TEditGridFrame::GridRowDel(int Row) {
  const int fixed = Grid->FixedRows();
  if (Row < fixed || Row >= Grid->RowCount()) return;
  if (!HideEditor()) DiscardEditor();
  if (Grid->RowCount() - fixed > 1) {
    for (int r = Row; r < Grid->RowCount() - 1; ++r)
      for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, r, Grid->Cells(c, r + 1));
    Grid->SetRowCount(Grid->RowCount() - 1);
  } else {
    BlankRow(Row);
  }
  SetBarSize();
  if (Btn1) Btn1->setEnabled(true);
  if (Btn2) Btn2->setEnabled(true);
  if (EditMode) EditMode->setEnabled(false);
  Grid->InvalidateGrid();
  Grid->setFocus();
}

// The two rows trade places in memory; the cell file needs no spare record for it.
void TEditGridFrame::GridRowExchange(int Row1, int Row2) {
  const int fixed = Grid->FixedRows();
  if (Row1 < fixed || Row1 >= Grid->RowCount() || Row2 < fixed || Row2 >= Grid->RowCount()) return;
  if (!HideEditor()) DiscardEditor();
  QStringList a, b;
  for (int c = 0; c < Grid->ColCount(); ++c) {
    a << Grid->Cells(c, Row1);
    b << Grid->Cells(c, Row2);
  }
  for (int c = 0; c < Grid->ColCount(); ++c) {
    Grid->SetCells(c, Row1, b.at(c));
    Grid->SetCells(c, Row2, a.at(c));
  }
  Grid->SetRow(Row2);
  MarkChanged(Row1);
  MarkChanged(Row2);
  Grid->InvalidateGrid();
}

void TEditGridFrame::SetBarSize() {
  const QSignalBlocker block(Bar);
  const int visible = (Grid->ClientHeight() - Grid->RowHeights(0)) / Grid->DefaultRowHeight();
  Bar->SetRows(Grid->RowCount() - Grid->FixedRows(), visible, true);
  Bar->setValue(Grid->TopRow() - Grid->FixedRows() + 1);
}

void TEditGridFrame::NextColSet(int Col, int NxCol) {
  if (Col >= 0 && Col < static_cast<int>(NextCol.size())) NextCol[static_cast<size_t>(Col)] = NxCol;
}

// --- The cell cursor ---------------------------------------------------------------------------

void TEditGridFrame::GridNextCell(int Key, bool Editable) {
  if (!HideEditor()) return;  // refused: the editor stays on its cell
  const int c = Grid->Col();
  const int r = Grid->Row();
  const int fixed = Grid->FixedRows();
  const int last = Grid->RowCount() - 1;
  const int lastCol = std::max(0, ColMaxCount - 1);
  const bool keyFilled = KeyCol >= 0 && KeyCol < Grid->ColCount() && !Grid->Cells(KeyCol, last).isEmpty();
  const bool mayPass = r < last || (keyFilled && Editable);
  const int next = c < static_cast<int>(NextCol.size()) ? NextCol[static_cast<size_t>(c)] : 0;
  int nc = c;
  int nr = r;
  bool forward = true;
  switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (next > c) {
        nc = next;
      } else if (mayPass) {
        nc = next;
        nr = r + 1;
        Grid->SetLeftCol(Grid->FixedCols());
      }
      break;
    case Qt::Key_Left:
      forward = false;
      if (c > 0) nc = c - 1;
      else if (r - 1 >= fixed) {
        nc = lastCol;
        nr = r - 1;
      }
      break;
    case Qt::Key_Up:
      forward = false;
      if (r - 1 >= fixed) nr = r - 1;
      break;
    case Qt::Key_Right:
      if (c < lastCol) nc = c + 1;
      else if (mayPass) {
        nc = 0;
        nr = r + 1;
      }
      break;
    case Qt::Key_Down:
      if (mayPass) nr = r + 1;
      break;
    default: return;
  }
  if (nr > last) {
    Grid->SetRowCount(nr + 1);
    BlankRow(nr);
    SetBarSize();
  }
  Grid->setFocus();
  if (nc == c && nr == r) {
    focusNextPrevChild(forward);
    return;
  }
  Grid->MoveTo(nc, nr);
  RequestPlacement();
}

void TEditGridFrame::GridKeyDown(QObject*, int& Key, TShiftState) {
  switch (Key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      const int key = Key;
      Key = 0;
      GridNextCell(key, Editable());
      break;
    }
    default: break;
  }
}

void TEditGridFrame::GridKeyPress(QObject*, QChar& Key) { Key = QChar(); }

// --- The editor --------------------------------------------------------------------------------

TEditType TEditGridFrame::CellEditType(int ACol, int ARow) const {
  if (OnGetEditType) return OnGetEditType(const_cast<TEditGridFrame*>(this), ACol, ARow, EditTypes);
  return ACol >= 0 && ACol < static_cast<int>(EditTypes.size()) ? EditTypes[static_cast<size_t>(ACol)] : etNone;
}

bool TEditGridFrame::EditorShown() const { return Panel->isVisibleTo(Grid->viewport()); }

bool TEditGridFrame::HideEditor() {
  if (!EditorShown()) return true;
  // A pending change is stored into the editor's own cell before the editor goes; a value the
  // owner refuses keeps the editor open on its cell (one message, from StoreEdit).
  if (EditModified && StoreEdit()) return false;
  if (Edit->hasFocus()) {
    FLeaving = true;  // stored above: the exit handler has nothing left to do
    Grid->setFocus();
    FLeaving = false;
  }
  Panel->hide();
  FEditCol = -1;
  FEditRow = -1;
  EditModified = false;
  FRefused = false;
  return true;
}

void TEditGridFrame::DiscardEditor() {
  EditModified = false;
  FRefused = false;
  HideEditor();
}

void TEditGridFrame::RequestPlacement() {
  if (FPlacementQueued) return;
  FPlacementQueued = true;
  QTimer::singleShot(0, this, [this] {
    FPlacementQueued = false;
    PlaceEditor();
  });
}

// After Enter or a choice the grid has the keys until the editor's placement, queued for the
// event loop, has run: a character typed in between (a fast typist's next value) places the
// editor now and goes into it, as it would a moment later.
bool TEditGridFrame::TypeIntoEditor(QKeyEvent* Key) {
  if (!FPlacementQueued || EditorShown()) return false;
  PlaceEditor();
  if (!EditorShown() || FEditCol != Grid->Col() || FEditRow != Grid->Row()) return false;
  QApplication::sendEvent(Edit, Key);
  return true;
}

void TEditGridFrame::PlaceEditor() {
  const int col = Grid->Col();
  const int row = Grid->Row();
  const TEditType type = CellEditType(col, row);
  if (type == etNone) {
    HideEditor();
    return;
  }
  QWidget* focus = QApplication::focusWidget();
  const bool focused = focus && (focus == Grid || focus == Edit || focus == this || isAncestorOf(focus));
  if (!focused || (EditMode && !EditMode->isChecked()) || CurrentRow < 0) return;
  if (!isEnabled() || !window()->isEnabled()) return;
  if (Grid->SizingCol() >= 0) return;  // a column is being sized: the release decides
  if (EditorShown() && FEditCol == col && FEditRow == row) return;
  const TRect rect = Grid->CellRect(col, row);
  if (rect.IsEmpty() || rect.Width() < Grid->ColWidths(col) || rect.Height() < Grid->RowHeights(row)) {
    HideEditor();
    return;
  }
  const bool wasHidden = !EditorShown();
  FEditCol = col;
  FEditRow = row;
  FEditTopRow = Grid->TopRow();
  FEditLeftCol = Grid->LeftCol();
  if (OnShowGridEdit) OnShowGridEdit(this, col, row, rect, type);
  if (wasHidden) {
    EditModified = false;
    FRefused = false;
  }
  Panel->show();
  Panel->raise();
  Edit->setFocus();
}

void TEditGridFrame::F_ShowGridEdit(const TRect& Rect, TEditType EditType, const QString& Text, int MaxLen, int NumDec,
                                    const QString& DisplayFormat, int BtnType, TImeMode ImeMode) {
  int width = Rect.Width() - 1;
  if (BtnType == 2) width += nk::kEditGridButtonWidth - 1;
  Panel->setGeometry(Rect.Left + 1, Rect.Top + 1, width, Rect.Height() - 1);
  const int btn = BtnType > 0 ? nk::kEditGridButtonWidth : 0;
  Btn->setVisible(BtnType > 0);
  Btn->setGeometry(Panel->width() - nk::kEditGridButtonWidth, 0, nk::kEditGridButtonWidth, Panel->height());
  Edit->setGeometry(Edit->x(), Edit->y(), std::max(0, Panel->width() - 2 - btn), Edit->height());
  FSettingUp = true;
  Edit->SetEditType(EditType);
  Edit->setMaxLength(MaxLen > 0 ? MaxLen : 32767);
  Edit->SetDecimal(static_cast<uint8_t>(NumDec / 100));
  Edit->SetLargeDecimal(static_cast<uint8_t>(NumDec % 100));
  Edit->SetDisplayFormat(DisplayFormat);
  Edit->SetAsString(Text);
  Edit->setAttribute(Qt::WA_InputMethodEnabled, ImeMode != imDisable && ImeMode != imClose);
  Edit->setReadOnly(false);
  Edit->ClearTickCount();
  FSettingUp = false;
  SetPanelColor(Edit, nk::FromQColor(Panel->palette().color(QPalette::Window)));
}

QString TEditGridFrame::EditValue() {
  if (!OnGetGridEditText) return Edit->text();
  return OnGetGridEditText(this, FEditCol, FEditRow);
}

void TEditGridFrame::EditChange() {
  if (FSettingUp || FEditRow < 0) return;
  SameKeyNameChange = true;
  const QString value = EditValue();
  // Entering and leaving the field rewrite its text in normal form: that is no new value.
  if (!Edit->Normalizing()) FRefused = false;
  if (value == Grid->Cells(FEditCol, FEditRow)) return;
  MarkChanged(FEditRow);
  EditModified = true;
}

// Stores a changed value into the editor's own cell; true when validation failed and the
// editor stays open on it. The owner's check reads the value from the cell; a refused value then
// leaves the cell again (the cell keeps its last accepted value, so nothing that reads the grid
// takes it), and stays in the editor, still pending. The message shows once for each of the
// user's presses that meets the refused value: one press often reaches here more than once (a
// click on the owner's button moves the focus out of the editor and then clicks the button, whose
// handler commits the editor again), and a wheel turn or a held trough, which press nothing, sends
// a burst of scrolls that would each bring the box up again over the one just answered. A new
// press (a click, Enter, Tab, a mnemonic) asks again.
bool TEditGridFrame::StoreEdit() {
  if (!EditModified || FEditRow < 0) return false;
  const int col = FEditCol;
  const int row = FEditRow;
  SameKeyNameChange = false;
  const QString value = EditValue();
  if (FRefused && (FAsking || FRefusedAt == nk::UserPresses())) {
    KeepRefusedEditor(col, row);
    return true;
  }
  if (RefuseUnreadableDate(col, row)) return true;
  const QString before = Grid->Cells(col, row);
  if (value != before) Grid->SetCells(col, row, value);
  if (OnResetGridCell) OnResetGridCell(this, col, row, value);
  EditModified = false;
  Grid->InvalidateCell(col, row);
  QString message;
  if (OnCheckGridCell && OnCheckGridCell(this, col, row, message)) {
    if (Grid->Cells(col, row) != before) Grid->SetCells(col, row, before);
    FRefused = true;
    KeepRefusedEditor(col, row);
    // While the box is up, the editor losing the keys to it (or a click queued behind the
    // press) asks nothing more; presses that answered the box are its own, so the press that
    // brought it up is still the latest one the grid has met.
    FAsking = true;
    MessageDlg(message, mtError, mbOK);
    FAsking = false;
    FRefusedAt = nk::UserPresses();
    return true;
  }
  FRefused = false;
  return false;
}

// A date the editor cannot read (kept as typed, see the constructor) is refused with a word: as
// no date it would empty the cell, and what was typed would be dropped.
bool TEditGridFrame::RefuseUnreadableDate(int col, int row) {
  const QString typed = Edit->text().trimmed();
  TDateTime date = 0;
  if (Edit->EditType() != etDate || typed.isEmpty() || TryParseDate(typed, date, Edit->DisplayFormat())) return false;
  FRefused = true;
  KeepRefusedEditor(col, row);
  FAsking = true;
  MessageDlg(QStringLiteral("「") + typed + QStringLiteral("」は正しい日付ではありません。"), mtError, mbOK);
  FAsking = false;
  FRefusedAt = nk::UserPresses();
  return true;
}

void TEditGridFrame::KeepRefusedEditor(int col, int row) {
  FEditCol = col;
  FEditRow = row;
  Panel->show();
  Edit->setFocus();
  EditModified = true;
}

void TEditGridFrame::EditExit() {
  if (FLeaving) return;
  const bool pressing = QGuiApplication::mouseButtons() != Qt::NoButton;
  if (StoreEdit()) {
    if (pressing && QGuiApplication::mouseButtons() == Qt::NoButton) new StalePress;
    return;
  }
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != Edit && focus != Grid && !Edit->isAncestorOf(focus)) {
    HideEditor();
    if (CurrentRow >= 0) {
      const int old = CurrentRow;
      if (OnRowChanged) OnRowChanged(this, old, -1);
      CurrentRow = -1;
      RepaintRow(old);
    }
  }
}

bool TEditGridFrame::CommitEditor() {
  if (EditorShown() && EditModified) EditExit();
  return !(EditorShown() && EditModified);
}

// Leaving by a key: the grid takes the focus without the exit handler running, so that the
// store and its validation happen here exactly once.
void TEditGridFrame::LeaveEditor(int Key) {
  const bool modified = EditModified;
  FLeaving = true;
  Grid->setFocus();
  FLeaving = false;
  if (modified) {
    // Stored: the editor comes back on the same cell, so that keys typed next are not lost
    // under a grid that takes no characters; a second Enter moves on.
    if (!StoreEdit() && HideEditor()) RequestPlacement();
    return;
  }
  HideEditor();
  GridNextCell(Key, Editable());
}

void TEditGridFrame::EditKeyDown(QObject*, int& Key, TShiftState Shift) {
  const int len = static_cast<int>(Edit->text().size());
  const int selStart = Edit->hasSelectedText() ? Edit->selectionStart() : Edit->cursorPosition();
  const int selLength = static_cast<int>(Edit->selectedText().size());
  switch (Key) {
    case Qt::Key_Down:
      if (!(Shift & (ssCtrl | ssShift)) && Btn->isVisibleTo(Panel)) {
        Key = 0;
        BtnClick();
        return;
      }
      break;
    case Qt::Key_Left:
      if (selStart + selLength > 0) return;
      break;
    case Qt::Key_Right:
      if (selStart < len) return;
      break;
    case Qt::Key_Up:
    case Qt::Key_Return:
    case Qt::Key_Enter: break;
    default: return;
  }
  const int key = Key;
  Key = 0;
  LeaveEditor(key);
}

void TEditGridFrame::BtnClick() {
  if (OnShowSubForms) OnShowSubForms(this, Grid->Col(), Grid->Row());
}

// --- Grid events -------------------------------------------------------------------------------

void TEditGridFrame::RepaintRow(int Row) {
  if (Row >= 0 && Row < Grid->RowCount()) Grid->InvalidateRow(Row);
}

void TEditGridFrame::GridEnter(QObject*) {
  if (Grid->Row() != CurrentRow) {
    CurrentRow = Grid->Row();
    RepaintRow(CurrentRow);
  }
  RequestPlacement();
}

void TEditGridFrame::GridClick(QObject*) {
  const int row = Grid->Row();
  if (FEditRow >= 0 && (FEditCol != Grid->Col() || FEditRow != row)) {
    // A refused value keeps the cursor and the editor on its cell.
    if (!HideEditor()) {
      Grid->MoveTo(FEditCol, FEditRow);
      return;
    }
  }
  if (row != CurrentRow) {
    const int old = CurrentRow;
    if (OnRowChanged) OnRowChanged(this, old, row);
    CurrentRow = row;
    RepaintRow(old);
    RepaintRow(row);
  }
  RequestPlacement();
}

void TEditGridFrame::GridExit(QObject*) {
  QWidget* focus = QApplication::focusWidget();
  if (focus == Edit || (focus && Panel->isAncestorOf(focus))) return;
  if (CurrentRow < 0) return;
  const int old = CurrentRow;
  if (OnRowChanged) OnRowChanged(this, old, -1);
  CurrentRow = -1;
  RepaintRow(old);
}

void TEditGridFrame::GridMouseUp(QObject*, TMouseButton, TShiftState, int X, int Y) {
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  RepaintRow(Grid->Row());
  RepaintRow(r);
  if (EditorShown()) Edit->setFocus();
  if (FPlaceAfterSizing) {
    FPlaceAfterSizing = false;
    RequestPlacement();
  }
}

void TEditGridFrame::GridTopLeftChanged(QObject*) {
  if (FScrollingBack) return;
  if (!HideEditor()) {
    // Refused (wheel, scroll bar, any scroll): the grid goes back to where the editor stands
    // over its cell, and the editor stays.
    FScrollingBack = true;
    Grid->SetLeftCol(FEditLeftCol);
    Grid->SetTopRow(FEditTopRow);
    FScrollingBack = false;
    const QSignalBlocker block(Bar);
    Bar->setValue(Grid->TopRow() - Grid->FixedRows() + 1);
    return;
  }
  {
    const QSignalBlocker block(Bar);
    Bar->setValue(Grid->TopRow() - Grid->FixedRows() + 1);
  }
  if (OnGridTLChanged) OnGridTLChanged(this);
  RequestPlacement();
}

// The bar's last position is the top row that shows the last row.
void TEditGridFrame::BarChange() { Grid->SetTopRow(Bar->value() + Grid->FixedRows() - 1); }

void TEditGridFrame::FrameResize() {
  Grid->setGeometry(0, 0, width() - nk::kEditGridBarWidth, height());
  Bar->setGeometry(width() - nk::kEditGridBarWidth - 1, 1, nk::kEditGridBarWidth, height() - 2);
  if (isVisible()) SetBarSize();
}

void TEditGridFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

// --- Painting ----------------------------------------------------------------------------------

void TEditGridFrame::F_ShowGridCell(int Row, const QString& Text, const TRect& Rect, int Format, TColor PColor) {
  TCanvas* c = Grid->Canvas();
  if (!c) return;
  TColor color = PColor;
  if (Row == CurrentRow) {
    if (color == clCellColor) color = clSelColor;
    else if (color == g_cellColor) color = g_selCellColor;
  }
  c->Brush.Style = bsSolid;
  c->Brush.Color = color;
  c->FillRect(Rect);
  TRect r = Rect;
  unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (Format == 1) {
    flags |= DT_CENTER;
  } else if (Format == 2) {
    flags |= DT_RIGHT;
    r.Right -= 3;
  } else {
    // A name wider than its column ends in "…" instead of being cut off mid-character.
    flags |= DT_END_ELLIPSIS;
    r.Left += 2;
    r.Right -= 1;
  }
  c->Brush.Style = bsClear;
  // A right-aligned figure wider than its column shows "#" marks, never cut at its left.
  c->DrawText(Format == 2 ? nk::AmountTextInWidth(Text, *c, r.Width()) : Text, r, flags);
  c->Brush.Style = bsSolid;
}

void TEditGridFrame::GridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
  TCanvas* cp = Grid->Canvas();
  if (!cp) return;
  TCanvas& c = *cp;
  c.Font.Assign(Grid->font());
  if (ARow >= Grid->FixedRows()) {
    // A data cell starts in black: the title row's text colour must not carry over into it.
    c.Font.Color = clBlack;
    if (OnShowGridCell) OnShowGridCell(this, ACol, ARow, Rect);
    DrawLine(c, clCellColor, 1, Rect.Left, Rect.Bottom - 1, Rect.Left, Rect.Top);
    DrawLine(c, clCellColor, 1, Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top);
    DrawLine(c, clSilver, 1, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom - 1);
    DrawLine(c, clSilver, 1, Rect.Right - 1, Rect.Bottom - 1, Rect.Left - 1, Rect.Bottom - 1);
    if ((State & gdFocused) && Grid->hasFocus() && CellEditType(ACol, ARow) == etNone) {
      c.Painter().setBrush(Qt::NoBrush);
      c.Painter().setPen(QPen(Qt::black, 1, Qt::DotLine));
      c.Painter().drawRect(QRect(Rect.Left + 1, Rect.Top + 1, Rect.Width() - 3, Rect.Height() - 3));
    }
    return;
  }
  c.Font.Size -= 2;
  c.Font.Color = FFixedFontColor;
  c.Brush.Style = bsSolid;
  c.Brush.Color = Grid->FixedColor();
  c.FillRect(Rect);
  TRect r = Rect;
  c.Brush.Style = bsClear;
  c.DrawText(Grid->Cells(ACol, ARow), r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  const TColor fixed = Grid->FixedColor();
  const auto frame3d = [&c](const TRect& b, TColor tl, TColor br) {
    DrawLine(c, tl, 1, b.Left, b.Bottom - 1, b.Left, b.Top);
    DrawLine(c, tl, 1, b.Left, b.Top, b.Right - 1, b.Top);
    DrawLine(c, br, 1, b.Right - 1, b.Top, b.Right - 1, b.Bottom - 1);
    DrawLine(c, br, 1, b.Right - 1, b.Bottom - 1, b.Left - 1, b.Bottom - 1);
  };
  if (FFixedRowIs3D) {
    frame3d(Rect, fixed, clBlack);
    // The inner frame: the rectangle inside the outer one, moved up and left by one pixel.
    frame3d(TRect(Rect.Left, Rect.Top, Rect.Right - 2, Rect.Bottom - 2), clWhite, clGray);
  } else {
    frame3d(Rect, fixed, clWhite);
    if (ACol == ColMaxCount - 1) DrawLine(c, clSilver, 1, Rect.Right, Rect.Top - 1, Rect.Right, Rect.Bottom + 1);
  }
}
