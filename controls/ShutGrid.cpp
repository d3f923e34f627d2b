/*
 * Shows a tree of tab-separated lines as a grid with foldable groups, check marks and lines that
 * can be dragged. IndexList ties rows to lines: ResetRows fills it with the list index of each
 * shown line, so it must be rebuilt whenever the list or a group's state changes. Mouse and key
 * handlers keep the press in DownCell and the selection in SelectCell, then go through
 * CheckMarkChange, ToggleGroup or SelectAt, which change the state, ask for a repaint and call the
 * owner's handlers. The owner sets list, columns and options first and then calls FrameInit.
 */
#include "controls/ShutGrid.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <functional>
#include <utility>

#include "controls/DropLine.h"
#include "controls/TreeRows.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

// These four colours are shared by all frames of the process; SetShutGridColor replaces them
// together.
TColor g_moveCellColor = 0x0280FFFF;
TColor g_gridColor = 0x02C5D7DD;
TColor g_levelMarkColor = clSilver;
TColor g_selectRowColor = 0x02FFFFE0;

constexpr TColor kCheckColumnColor = 0xF4FEFF;  // RGB 255, 254, 244
constexpr TColor kLevel1RowColor = 0x02E0E0E0;
constexpr TColor kDisabledRowColor = 0x02F8F8F8;
constexpr TColor kDisabledTextColor = 0x02606060;
constexpr int kDropLineWidth = 4;

int Indent(QChar level) { return LevelIndent(level, nk::kShutIndentUnit, 0); }

// Levels are single characters compared by code, so '9' has to be followed by 'A': plain counting
// would give ':'. '1' gives '2', 'A' gives 'B'.
QChar NextLevel(QChar level) { return level == u'9' ? QChar(u'A') : QChar(level.unicode() + 1); }

// Milliseconds since the first call, which itself returns about 0. The 32-bit count wraps after
// some 49 days, so callers compare times by unsigned difference and not by size.
uint32_t SteadyTicks() {
  static QElapsedTimer timer;
  if (!timer.isValid()) timer.start();
  return static_cast<uint32_t>(timer.elapsed());
}

}  // namespace

// Repaints nothing by itself. The grid colour is read when a frame is built, so a frame that
// already stands keeps its old one; the other three are read at each painting.
void SetShutGridColor(TColor AMoveCellColor, TColor AGridColor, TColor ALevelMarkColor, TColor ASelectRowColor) {
  g_moveCellColor = AMoveCellColor;
  g_gridColor = AGridColor;
  g_levelMarkColor = ALevelMarkColor;
  g_selectRowColor = ASelectRowColor;
}

namespace nk {

// The states are 0 unchecked, 1 checked, 2 checked as part of a fully checked group, and 3 a group
// checked in part. A partly checked group becomes fully checked at the first click; a line checked
// through its group becomes unchecked.
uint8_t ToggledCheckState(uint8_t state) {
  switch (state) {
    case 0:
    case 3: return 1;
    case 1:
    case 2: return 0;
    default: return state;
  }
}

// Call it after the line at index has its new state. It first hands that state down to the whole
// subtree, then works out each enclosing group from its direct members. Example: group 1 with
// members 2 and 2, the second just set to 0: the first member turns from 2 to 1 and the group
// becomes 3. Checking the second again gives group 1 and members 2, 2.
void PropagateCheck(const QStringList& list, std::vector<uint8_t>& states, int index) {
  // The state list may be shorter than the line list; neither is read past the shorter one.
  const int count = static_cast<int>(std::min<size_t>(static_cast<size_t>(list.size()), states.size()));
  if (index < 0 || index >= count) return;
  const uint8_t now = states[static_cast<size_t>(index)];
  const int end = std::min(TreeSubtreeEnd(list, index), count);
  if (now == 0 || now == 1)
    for (int i = index + 1; i < end; ++i) states[static_cast<size_t>(i)] = now == 0 ? 0 : 2;

  // Walking backwards, a line encloses the changed one only if its level is lower than that of the
  // last one taken, which skips siblings and their subtrees. Going from the inside out matters,
  // since an outer group reads the state its inner group has just been given.
  QChar lowest = TreeLevel(list.at(index));
  for (int g = index - 1; g >= 0; --g) {
    const QChar level = TreeLevel(list.at(g));
    if (level >= lowest) continue;
    lowest = level;
    // Only lines exactly one level down count as members; deeper ones already speak through the
    // state of their own group.
    const QChar direct = NextLevel(level);
    const int groupEnd = std::min(TreeSubtreeEnd(list, g), count);
    std::vector<size_t> members;
    for (int m = g + 1; m < groupEnd; ++m)
      if (TreeLevel(list.at(m)) == direct) members.push_back(static_cast<size_t>(m));
    const bool partly = std::any_of(members.begin(), members.end(), [&](size_t m) { return states[m] == 0 || states[m] == 3; });
    uint8_t& group = states[static_cast<size_t>(g)];
    // A member that is unchecked or itself partly checked keeps the group from being full. The
    // other members then lose state 2 for 1, as they are now checked in their own right; this
    // comes before the test for 3, which looks for 1 and 3.
    if (partly) {
      group = 0;
      for (size_t m : members)
        if (states[m] == 2) states[m] = 1;
      if (std::any_of(members.begin(), members.end(), [&](size_t m) { return states[m] == 1 || states[m] == 3; })) group = 3;
    } else {
      // With no unchecked or partly checked member the group carries the check and its members
      // show theirs as coming from it.
      group = 1;
      for (size_t m : members) states[m] = 2;
    }
  }
}

// Looks through all nested levels, so a group that holds nothing but further groups gives false.
bool SubtreeHasLeaf(const QStringList& list, int index) {
  const int end = TreeSubtreeEnd(list, index);
  for (int i = index + 1; i < end; ++i)
    if (!IsTreeGroup(list.at(i))) return true;
  return false;
}

// Picks the number of a CheckMarkImage picture, or -1 for a state outside 0 to 3, where nothing is
// drawn. A partly checked group shows the grey tick only while closed ('+'); once open it looks
// unchecked, as its members show their own marks.
int CheckMarkPicture(uint8_t state, QChar groupState, bool enabled, bool nonCheckShow) {
  const int unchecked = nonCheckShow ? (enabled ? 8 : 9) : 0;
  switch (state) {
    case 0: return unchecked;
    case 1: return enabled ? 1 : 3;
    case 2: return enabled ? 2 : 4;
    case 3: return groupState == u'+' ? 3 : unchecked;
    default: return -1;
  }
}

// The number must keep its meaning between here, CheckMarkPicture and the index into FPictures.
// Numbers without a case, 5 and 6 among them, give a fully transparent picture.
QImage CheckMarkImage(int which) {
  QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const QColor green(0, 128, 0), grey(128, 128, 128);
  const auto tick = [&p](const QColor& c) {
    p.setPen(QPen(c, 2));
    p.drawPolyline(QPolygon({QPoint(4, 7), QPoint(7, 10), QPoint(12, 4)}));
  };
  const auto arrow = [&p](const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(4, 6, 4, 3);
    p.drawPolygon(QPolygon({QPoint(8, 3), QPoint(12, 7), QPoint(8, 11)}));
  };
  const auto dotted = [&p](const QColor& c) {
    for (int i = 2; i <= 13; i += 2) {
      for (const QPoint& pt : {QPoint(i, 2), QPoint(i, 13), QPoint(2, i), QPoint(13, i)}) {
        p.setPen(c);
        p.drawPoint(pt);
      }
    }
  };
  // The marks stand bare in the check column: no box around them, and none for an unchecked
  // line unless the dotted square is asked for.
  switch (which) {
    case 1:
      // The shadow goes down first, one pixel right and below, so that the green tick covers it;
      // the shift must be undone in between or both would land on the same spot.
      p.translate(1, 1);
      tick(Qt::black);  // the tick's shadow
      p.translate(-1, -1);
      tick(green);
      break;
    case 2: arrow(green); break;
    case 3: tick(grey); break;
    case 4: arrow(grey); break;
    case 7: p.setPen(QPen(grey, 2)); p.drawLine(5, 8, 10, 8); break;
    case 8: p.fillRect(2, 2, 12, 12, Qt::white); dotted(Qt::black); break;
    case 9: dotted(grey); break;
    default: break;  // 0: empty
  }
  return img;
}

}  // namespace nk

// Replaces the clock that times double clicks, for all frames at once; while it is empty
// SteadyTicks is used. It has to count milliseconds, like the limit it is compared with.
std::function<uint32_t()> TShutGridFrame::TickSource;

namespace {

// Runs `entered` when the watched widget takes the focus from the keyboard's Tab or Shift+Tab.
// A dialog that opens tells its first control "Tab" before that control holds the focus: that
// is no Tab of the user's, and the control is left as it was.
class FocusByTab : public QObject {
 public:
  // The parent owns the filter, so it goes with the widget it watches when that widget is given as
  // parent.
  FocusByTab(QObject* parent, std::function<void()> entered) : QObject(parent), entered_(std::move(entered)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      auto* widget = qobject_cast<QWidget*>(watched);
      if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && widget && widget->hasFocus())
        entered_();
    }
    // False in each case: the filter only listens, and the widget still gets its focus event.
    return false;
  }

 private:
  std::function<void()> entered_;
};

}  // namespace

TShutGridFrame::TShutGridFrame(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName(QStringLiteral("ShutGridFrame"));
  resize(442, 232);
  // The position in FPictures is the picture number itself, so the loop has to run from 0 without
  // gaps up to the highest number in use, 9.
  for (int i = 0; i <= 9; ++i) FPictures.push_back(nk::CheckMarkImage(i));

  Grid = new TGridEs(this);
  Grid->setGeometry(2, 0, 409, 217);
  Grid->SetColCount(2);
  Grid->SetRowCount(20);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetDefaultRowHeight(nk::kShutRowHeight);
  Grid->SetOptions(0);
  Grid->SetGridLineWidth(0);  // no line options: rows follow each other without grid lines
  // The grid paints no cell contents of its own; GridDrawCell fills the background and draws text,
  // lines and marks.
  Grid->SetDefaultDrawing(false);
  // Scrolling is left to Bar, which stands beside the grid and counts in rows.
  Grid->SetScrollBars(ssNone);
  nk::SetTileEdge(Grid);
  Grid->SetColor(g_gridColor);
  Grid->SetFixedColor(0xF0CAA6);  // clSkyBlue
  Grid->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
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
  Grid->OnMouseLeave = [this](QObject*) {
    // Leaving the grid takes the drop lines away but does not end the drag: with vmHide it goes
    // on, and the next move over a fitting row shows them again.
    if (DownCell.VisibleMode() == vmShow) {
      HideMoveLines();
      DownCell.SetVisibleMode(vmHide);
    }
  };

  // Reached by Tab or Shift+Tab with nothing selected, the list selects its first shown line, so
  // that it shows where the focus stands and the arrows and Space work at once.
  Grid->installEventFilter(new FocusByTab(Grid, [this] {
    // A selection that exists is kept, and an empty list, whose blank row stands for no line, gets
    // none.
    if (SelectCell.Grid() || !isEnabled() || LineOfRow(Grid->TopRow()) < 0) return;
    SelectAt(0, Grid->TopRow());
    Grid->InvalidateGrid();
  }));

  // A move of the bar scrolls the grid through BarChange; code that sets the bar from the grid's
  // position blocks this signal first.
  Bar = new TRowScrollBar(this);
  connect(Bar, &QScrollBar::valueChanged, this, [this] { BarChange(); });

  // The drop lines of a row move: olive strips combined with the grid beneath while a drag runs.
  MovLine1 = new TDropLine(Grid->viewport());
  // Both lines are children of the viewport, so their positions are in the same coordinates as
  // CellRect and the mouse.
  MovLine2 = new TDropLine(Grid->viewport());
  MovLine1->setObjectName(QStringLiteral("MovLine1"));
  MovLine2->setObjectName(QStringLiteral("MovLine2"));
  DownCell.Clear();
  SelectCell.Clear();
}

TShutGridFrame::~TShutGridFrame() = default;

// Gives -1 for a title row, the blank row of an empty list, a row past the end, or an index the
// list no longer has. A result of 0 or more also means List is set, so callers may use List->at
// with it directly.
int TShutGridFrame::LineOfRow(int row) const {
  if (!List || row < 0 || row >= static_cast<int>(IndexList.size())) return -1;
  const int i = IndexList[static_cast<size_t>(row)];
  return i >= 0 && i < List->size() ? i : -1;
}

// A line inside a closed group has no row and gives -1. The search is linear, so avoid calling it
// once per line in a loop.
int TShutGridFrame::RowOfLine(int index) const {
  for (size_t r = 0; r < IndexList.size(); ++r)
    if (IndexList[r] == index && static_cast<int>(r) < Grid->RowCount()) return static_cast<int>(r);
  return -1;
}

// The part of field 1 after its first two characters. GridMouseUp finds a moved line again by the
// whole key; GridMouseMove compares the first MoveKeyLen characters to tell where a line may go.
QString TShutGridFrame::KeyOf(int index) const {
  if (!List || index < 0 || index >= List->size()) return QString();
  return GetTabField(List->at(index), 1).mid(2);
}

// Puts the frame into its starting state: sized to its columns, nothing selected or pressed,
// scrolled to the top. Column count, widths and row height have to be set before, since the
// frame's size is computed from them. With GridRows of 0 or less the row count comes from the
// present height.
void TShutGridFrame::FrameInit(int GridRows) {
  // The grid's row height: a window may set its own before this.
  const int rowHeight = Grid->DefaultRowHeight();
  if (GridRows <= 0) GridRows = nk::ShutGridFitRows(height(), rowHeight);
  int widths = 0;
  for (int c = 0; c < Grid->ColCount(); ++c) widths += Grid->ColWidths(c);
  resize(widths + nk::kShutBarWidth + 2, GridRows * rowHeight + 2);
  // Called directly because resize need not bring a resize event at once: there is none for an
  // unchanged size, and a hidden widget gets it later.
  FrameResize();
  MouseUpTime = 0;
  // A place far outside the grid, so that the first click cannot pass as the second half of a
  // double click.
  MouseUpPos = TPoint{-1000, -1000};
  DownCell.Clear();
  SelectCell.Clear();
  Bar->setMinimum(1);
  // Clickable checks are always shown; SelectShow alone shows them without letting the user change
  // them. BtnCellLeft, the width kept for them, is what the painting and the mouse tests both
  // measure from.
  if (Selectable) SelectShow = true;
  BtnCellLeft = SelectShow ? nk::kShutCheckColumn : 0;
  // A format list shorter than the column count is replaced as a whole by zeros (left-aligned),
  // not filled up.
  if (static_cast<int>(FormatList.size()) < Grid->ColCount()) FormatList.assign(static_cast<size_t>(Grid->ColCount()), 0);
  ResetRows();
  Grid->SetTopRow(Grid->FixedRows());
  Grid->InvalidateGrid();
}

// To be called after the list's lines or their group states were changed from outside. The
// selection stays on its row number and does not follow its line.
void TShutGridFrame::FrameReshow() {
  ResetRows();
  Grid->InvalidateGrid();
}

void TShutGridFrame::SetEnabled(bool PEnabled) {
  setEnabled(PEnabled);
  // Enabling the frame must not enable a bar with nothing to scroll; SetRows leaves such a bar
  // with maximum equal to minimum and a page step of 1.
  Bar->setEnabled(PEnabled && (Bar->maximum() != Bar->minimum() || Bar->pageStep() > 1));
  Grid->InvalidateGrid();
}

// A grid always keeps its title row, so an empty list leaves one blank data row that draws
// nothing.
void TShutGridFrame::ResetRows() {
  const int fixed = Grid->FixedRows();
  IndexList.assign(static_cast<size_t>(fixed), -1);
  if (List)
    for (int i : nk::VisibleTreeRows(*List)) IndexList.push_back(i);
  Grid->SetRowCount(std::max(fixed + 1, static_cast<int>(IndexList.size())));
  SizeBar();
}

// Setting the bar here must not scroll the grid, hence the blocked signals. A row cut off at the
// bottom does not count as visible. With one title row, 25 lines and room for 10 the bar runs from
// 1 to 16, and position 16 puts row 16 on top, which brings row 25 into sight.
void TShutGridFrame::SizeBar() {
  const QSignalBlocker block(Bar);
  const int title = Grid->FixedRows() > 0 ? Grid->RowHeights(0) : 0;  // a list without titles has no title row
  const int visible = (Grid->ClientHeight() - title) / Grid->DefaultRowHeight();
  const int dataRows = static_cast<int>(IndexList.size()) - Grid->FixedRows();
  Bar->SetRows(dataRows, visible, isEnabled());
  Bar->setValue(Grid->TopRow() - Grid->FixedRows() + 1);
}

void TShutGridFrame::FrameResize() {
  Grid->setGeometry(0, 0, width() - nk::kShutBarWidth, height());
  Bar->setGeometry(width() - nk::kShutBarWidth - 1, 1, nk::kShutBarWidth, height() - 2);
  // While the frame is hidden only the geometry follows; the rows and the bar's range wait for the
  // next FrameInit, FrameReshow or visible resize.
  if (isVisible()) ResetRows();
}

void TShutGridFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

// The way back from grid to bar. Without the blocker the bar would call BarChange and set the top
// row again while the grid is still reporting its change.
void TShutGridFrame::GridTopLeftChanged(QObject*) {
  const QSignalBlocker block(Bar);
  Bar->setValue(Grid->TopRow() - Grid->FixedRows() + 1);
}

// The bar's last position is the top row that shows the last row.
void TShutGridFrame::BarChange() { Grid->SetTopRow(Bar->value() + Grid->FixedRows() - 1); }

void TShutGridFrame::GridMouseWheelDown(QObject*, TShiftState, int, int, bool& Handled) {
  // The wheel moves the bar, and the bar's signal moves the grid, so both stop at the same ends.
  // The event counts as handled at the end of the range too.
  if (Bar->value() < Bar->maximum()) Bar->setValue(Bar->value() + 1);
  Handled = true;
}

void TShutGridFrame::GridMouseWheelUp(QObject*, TShiftState, int, int, bool& Handled) {
  if (Bar->value() > Bar->minimum()) Bar->setValue(Bar->value() - 1);
  Handled = true;
}

// --- Painting ------------------------------------------------------------------------------

TColor TShutGridFrame::RowBackground(int index, int row) const {
  // The order decides: a line of level 1 or lower keeps its grey even when disabled or selected,
  // and a disabled frame shows no selection colour.
  if (nk::TreeLevel(List->at(index)) <= u'1') return kLevel1RowColor;
  if (!isEnabled()) return kDisabledRowColor;
  if (SelectCell.Grid() && SelectCell.Row() == row) return g_selectRowColor;
  return clWhite;
}

void TShutGridFrame::GridDrawCell(QObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  TCanvas* cp = Grid->Canvas();
  // With no list or an empty one nothing is painted, the titles included.
  if (!cp || !List || List->isEmpty()) return;
  TCanvas& c = *cp;
  // The font is set anew for each cell, as the bold, size and colour changes made below would
  // otherwise carry over into the next one.
  c.Font.Assign(Grid->font());
  c.Font.Color = isEnabled() ? clBlack : kDisabledTextColor;
  c.Brush.Style = bsSolid;
  if (ARow < Grid->FixedRows()) {
    c.Font.Size -= 1;
    c.Brush.Color = Grid->FixedColor();
    c.FillRect(Rect);
    TRect r = Rect;
    c.Brush.Style = bsClear;
    c.DrawText(ACol < TitleList.size() ? TitleList.at(ACol) : QString(), r,
               DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (ACol < Grid->ColCount() - 1) DrawLine(c, clWhite, 1, Rect.Right - 1, Rect.Top - 1, Rect.Right - 1, Rect.Bottom + 1);
    return;
  }
  const int index = LineOfRow(ARow);
  if (index < 0) return;
  if (ACol == 0) {
    DrawColumn0(c, index, ARow, Rect);
    return;
  }
  const QString& line = List->at(index);
  const bool selected = isEnabled() && SelectCell.Grid() && SelectCell.Row() == ARow && SelectCell.Col() == ACol;
  c.Brush.Color = RowBackground(index, ARow);
  c.FillRect(Rect);
  if (nk::TreeLevel(line) <= u'1') c.Font.Style |= fsBold;
  TRect r = Rect;
  const int format = ACol < static_cast<int>(FormatList.size()) ? FormatList[static_cast<size_t>(ACol)] : 0;
  unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (format == 2) {
    r.Right -= 2;
    flags |= DT_RIGHT;
  } else if (format == 1) {
    flags |= DT_CENTER;
  } else {
    r.Left += 2;
  }
  c.Brush.Style = bsClear;
  // Field 1 is the line's code and field 2 the text of column 0, so column 1 shows field 3, column
  // 2 field 4 and so on.
  c.DrawText(GetTabField(line, ACol + 2), r, flags);
  DrawLine(c, c.Brush.Color, 1, Rect.Left, Rect.Bottom - 1, Rect.Left, Rect.Top);
  // The background-coloured lines come first and the silver ones last, so the right and bottom
  // borders stay unbroken where they meet.
  DrawLine(c, RowBackground(index, ARow), 1, Rect.Left, Rect.Top, Rect.Right - 1, Rect.Top);
  DrawLine(c, clSilver, 1, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom - 1);
  DrawLine(c, clSilver, 1, Rect.Right - 1, Rect.Bottom - 1, Rect.Left, Rect.Bottom - 1);
  // drawRect covers one pixel more than the given width. In a cell 100 wide the frame runs from
  // pixel 1 to 98, just inside the silver line at 99.
  if (selected) c.Painter().drawRect(QRect(Rect.Left + 1, Rect.Top + 1, Rect.Width() - 3, Rect.Height() - 3));
}

// Paints from back to front: check column, background, border lines, text, type mark, check
// picture, tree mark and last the selection frame. The tree part begins at start, and level
// decides how far the text is moved in from there.
void TShutGridFrame::DrawColumn0(TCanvas& c, int index, int row, const TRect& Rect) {
  const QString& line = List->at(index);
  const QChar state = nk::TreeState(line);
  const QChar level = nk::TreeLevel(line);
  const bool group = nk::IsTreeGroup(line);
  const int indent = Indent(level);
  int start = Rect.Left;
  if (SelectShow) {
    c.Brush.Color = kCheckColumnColor;
    c.FillRect(TRect(Rect.Left, Rect.Top, Rect.Left + BtnCellLeft, Rect.Bottom));
    start += BtnCellLeft - 2;
  }
  const TRect rest(start, Rect.Top, Rect.Right, Rect.Bottom);
  if (level <= u'0') {
    c.Brush.Color = clGray;
    c.FillRect(rest);
  } else if (level == u'1') {
    c.Brush.Color = clSilver;
    c.FillRect(rest);
  } else {
    c.Brush.Color = Grid->Color();
    c.FillRect(rest);
    // Later choices override earlier ones: the usual row colour, then the group grey in a list
    // whose lines can be moved, then the colour of the line being dragged. The last applies once
    // the drag has begun, not at the mere press.
    TColor back = RowBackground(index, row);
    if (CellMovable && group) back = kLevel1RowColor;
    if (CellMovable && DownCell.Grid() && DownCell.Row() == row && DownCell.VisibleMode() != vmNone) back = g_moveCellColor;
    c.Brush.Color = back;
    c.FillRect(TRect(start + indent, Rect.Top, Rect.Right, Rect.Bottom));
    // No line is drawn under the last line or before one of level 1 or lower, whose own background
    // sets it apart.
    if (index + 1 < List->size() && nk::TreeLevel(List->at(index + 1)) > u'1')
      DrawLine(c, clSilver, 1, start + indent, Rect.Bottom - 1, Rect.Right, Rect.Bottom - 1);
  }
  DrawLine(c, clSilver, 1, Rect.Right - 1, Rect.Top, Rect.Right - 1, Rect.Bottom);
  if (Grid->ColCount() > 1) DrawLine(c, clGray, 1, Rect.Right, Rect.Top, Rect.Right, Rect.Bottom);

  // The type mark of an account line sits at the cell's right end (see below).
  const QString code = GetTabField(line, 1);
  const QChar c4 = code.size() >= 4 ? code[3] : QChar();
  // The fourth character of the code decides: 'A' and 'S' show the mark in any state, 'F' and 'I'
  // only while the line's state is not '-'. Shorter codes have none.
  const bool typeShown =
      STypeShow && code.size() >= 4 && (c4 == u'A' || c4 == u'S' || ((c4 == u'F' || c4 == u'I') && state != u'-'));
  // This test must match the one that shrinks the font below, because the box is needed before the
  // font changes. Size 10 gives 9, then 8, with a box of 48; size 9 gives 8 and stays there, with
  // a box of 56.
  const int typeBoxWidth = c.Font.Size - 1 > 8 ? 48 : 56;
  const TRect box(Rect.Right - 2 - typeBoxWidth, Rect.Top, Rect.Right - 2, Rect.Bottom);

  TRect textRect(start + indent, Rect.Top, Rect.Right, Rect.Bottom);
  // A long name stops before the type mark instead of running under it (text over text).
  if (typeShown) textRect.Right = std::max(textRect.Left, box.Left - 2);
  if (level <= u'1') c.Font.Style |= fsBold;
  const int format = FormatList.empty() ? 0 : FormatList[0];
  unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (format == 2) {
    textRect.Right -= 6;
    flags |= DT_RIGHT;
  } else if (format == 1) {
    flags |= DT_CENTER;
  } else {
    textRect.Left += 6;
  }
  c.Brush.Style = bsClear;
  c.DrawText(GetTabField(line, 2), textRect, flags);
  // Ends the bold of the top levels, so that the type mark is drawn plain.
  c.Font.Style = 0;

  if (typeShown) {
    const TFont keep = c.Font;
    c.Font.Size -= 1;
    if (c.Font.Size > 8) c.Font.Size -= 1;  // and the box is 48 pixels wide
    c.Font.Color = clGrayText;
    TRect typeBox = box;
    c.DrawText(GetTabField(line, 3), typeBox, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    c.Font = keep;
  }

  // Lines past the end of SelectList have no state and get no picture.
  if (SelectShow && index < static_cast<int>(SelectList.size())) {
    int picture = nk::CheckMarkPicture(SelectList[static_cast<size_t>(index)], state, isEnabled(), NonCheckShow);
    // In this one list a group without a single leaf beneath it shows the grey dash whatever its
    // state is.
    if (GridName == u"Notes" && group && !nk::SubtreeHasLeaf(*List, index)) picture = 7;
    if (picture >= 0) c.Draw(Rect.Left + 2, Rect.Top, FPictures[static_cast<size_t>(picture)]);
  }

  QChar mark = state;
  // A '+' group with no deeper line following has nothing to open and is drawn as '-'. Only the
  // drawing changes; the state in the list stays '+'.
  if (state == u'+' && (index + 1 >= List->size() || nk::TreeLevel(List->at(index + 1)) <= level)) mark = u'-';
  // While the button is held on the mark it is drawn in its pressed form, '*' for '+' and '/' for
  // '-'. GridMouseUp clears the flag and redraws the cell.
  if (FPressOnMark && DownCell.Grid() && DownCell.Row() == row) {
    if (mark == u'+') mark = u'*';
    else if (mark == u'-') mark = u'/';
  }
  DrawTreeMark(c, start + indent - 2, (Rect.Top + Rect.Bottom) / 2, mark, g_levelMarkColor, clBtnShadow);

  if (isEnabled() && SelectCell.Grid() && SelectCell.Row() == row && SelectCell.Col() == 0) {
    c.Pen.Color = clBlack;
    c.Pen.Style = psDot;
    c.Painter().setBrush(Qt::NoBrush);
    c.Painter().setPen(QPen(Qt::black, 1, Qt::DotLine));
    c.Painter().drawRect(QRect(Rect.Left + BtnCellLeft + indent - 2, Rect.Top + 1,
                               Rect.Right - (Rect.Left + BtnCellLeft + indent - 2) - 2, Rect.Height() - 3));
    c.Pen.Style = psSolid;
  }
}

// Cells outside the grid are ignored, so a row remembered from before the rows changed may be
// passed.
void TShutGridFrame::RedrawCell(int ACol, int ARow) {
  if (ACol >= 0 && ACol < Grid->ColCount() && ARow >= 0 && ARow < Grid->RowCount()) Grid->InvalidateCell(ACol, ARow);
}

// --- Checks and groups -----------------------------------------------------------------------

void TShutGridFrame::CheckMarkChange(int Index) {
  if (!List || Index < 0 || Index >= static_cast<int>(SelectList.size()) || Index >= List->size()) return;
  uint8_t& state = SelectList[static_cast<size_t>(Index)];
  // The state is toggled before OnCheckMarkCheck is asked, so the handler sees the new one. An
  // answer other than 0 ends the change here: the line keeps the state it then has, groups and
  // members are left alone and OnCheckMarkChanged is not called.
  state = nk::ToggledCheckState(state);
  if (OnCheckMarkCheck && OnCheckMarkCheck(this, Index) != 0) {
    Grid->InvalidateGrid();
    return;
  }
  nk::PropagateCheck(*List, SelectList, Index);
  Grid->InvalidateGrid();
  if (OnCheckMarkChanged) OnCheckMarkChanged(this, Index);
}

void TShutGridFrame::ToggleGroup(int row) {
  const int index = LineOfRow(row);
  if (index < 0 || !nk::IsTreeGroup(List->at(index))) return;
  const bool opening = nk::TreeState(List->at(index)) == u'+';
  // Number of slide steps, counted before the group is toggled and capped so that a large group
  // does not take long to open.
  const int slides = std::min(nk::GroupShownLines(*List, index), nk::kMaxGroupSlides);
  // Remembered as a line and not as a row: the rows below the group shift, while the selection
  // should stay with its line.
  const int selectedLine = SelectCell.Grid() ? LineOfRow(SelectCell.Row()) : -1;
  nk::ToggleTreeGroup(*List, index);
  const TRect cell = Grid->CellRect(0, row);
  // The slide runs before ResetRows, while the grid still shows the old rows. A group row scrolled
  // out of sight has an empty rectangle and changes without it.
  if (!cell.IsEmpty() && Grid->isVisible()) {
    const TRect below(0, cell.Bottom, Grid->viewport()->width(), cell.Bottom + Grid->DefaultRowHeight());
    for (int i = 0; i < slides; ++i) AnimateRowScroll(Grid->viewport(), below, 2, opening, BtnCellLeft, Grid->Color());
  }
  ResetRows();
  if (selectedLine >= 0) {
    const int now = RowOfLine(selectedLine);
    // If closing the group hid the selected line, the selection goes to the group itself, whose
    // row has not moved.
    const int target = now >= 0 ? now : row;
    SelectCell.SetCell(Grid, SelectCell.Col(), target, GetTabField(List->at(LineOfRow(target)), 1));
    Grid->SetRow(target);
  }
  Grid->InvalidateGrid();
  // Sent after each toggle, also when nothing is selected or the selection stayed on its line.
  FireCellChange();
}

void TShutGridFrame::FireCellChange() {
  if (OnCellChange) OnCellChange(this);
}

void TShutGridFrame::ClearSelection() {
  if (!SelectCell.Grid()) return;
  // Column and row are kept aside for the repaint, as Clear forgets them. The handler runs after
  // that and already finds no selection.
  const int col = SelectCell.Col();
  const int row = SelectCell.Row();
  SelectCell.Clear();
  FireCellChange();
  Grid->InvalidateRow(row);
  RedrawCell(col, row);
}

// Does nothing for a title row or the blank row, so callers need not check the row they pass.
// OnCellChange comes last, when both SelectCell and the grid's own cell stand at the new place.
void TShutGridFrame::SelectAt(int col, int row) {
  const int index = LineOfRow(row);
  if (index < 0) return;
  // The old row has to be marked for repaint before SetCell overwrites its number, or it would
  // keep the selection colour.
  if (SelectCell.Grid()) Grid->InvalidateRow(SelectCell.Row());
  SelectCell.SetCell(Grid, col, row, GetTabField(List->at(index), 1));
  Grid->MoveTo(col, row);
  Grid->InvalidateRow(row);
  FireCellChange();
}

// --- Drop lines ------------------------------------------------------------------------------

void TShutGridFrame::ShowMoveLines(int y, int x) {
  // The first argument is the height of the horizontal line, the second the left edge of the
  // vertical one. FDropY keeps the height, from which GridMouseUp finds the target row.
  MovLine1->setGeometry(0, y, Grid->viewport()->width(), kDropLineWidth);
  MovLine2->setGeometry(x, 0, kDropLineWidth, Grid->viewport()->height());
  MovLine1->show();
  MovLine2->show();
  MovLine1->raise();
  MovLine2->raise();
  FDropY = y;
  DownCell.SetVisibleMode(vmShow);
  Grid->viewport()->setCursor(Qt::SizeAllCursor);
}

void TShutGridFrame::HideMoveLines() {
  MovLine1->hide();
  MovLine2->hide();
  // -1 stands for no valid place to drop. The mode in DownCell is left to the caller: vmHide lets
  // the drag go on, vmNone ends it.
  FDropY = -1;
  Grid->viewport()->unsetCursor();
}

void TShutGridFrame::ResetMoveLine() {
  if (DownCell.VisibleMode() != vmNone) HideMoveLines();
  DownCell.SetVisibleMode(vmNone);
  FDropStartY = -1;
}

// --- Mouse -------------------------------------------------------------------------------------

void TShutGridFrame::GridMouseDown(QObject*, TMouseButton, TShiftState, int X, int Y) {
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  const int index = LineOfRow(r);
  // A press outside column 0 or on no line also wipes an earlier one, so neither a drag nor a
  // pressed mark can come of it.
  if (c != 0 || r < Grid->FixedRows() || index < 0) {
    DownCell.Clear();
    FPressOnMark = false;
    return;
  }
  const QString& line = List->at(index);
  // Measured from the cell's left edge, the column has three zones: checks below BtnCellLeft, then
  // the tree mark as wide as the indent, then the name. GridMouseMove and GridMouseUp divide it in
  // the same way.
  const int x = X - Grid->CellRect(0, r).Left;
  const int indent = Indent(nk::TreeLevel(line));
  DownCell.SetCell(Grid, 0, r, GetTabField(line, 1), X, Y);
  FPressOnMark = x >= BtnCellLeft && x < BtnCellLeft + indent;
  if (!nk::IsTreeGroup(line) && x > BtnCellLeft + indent)
    DownCell.SetMoveCell(Grid, r, nk::TreeLevel(line), nk::kShutIndentUnit, BtnCellLeft);
  // The check changes at the press; the later release in this zone changes nothing more.
  if (Selectable && x < BtnCellLeft) CheckMarkChange(index);
  RedrawCell(0, r);
}

void TShutGridFrame::GridMouseMove(QObject*, TShiftState Shift, int X, int Y) {
  // Only a left-button drag moves a line: a right release ends a press without a move.
  if (!DownCell.Grid() || !(Shift & ssLeft) || !CellMovable) return;
  // Once another program is in front the moves no longer belong to this drag.
  if (QGuiApplication::applicationState() != Qt::ApplicationActive) return;
  const int pressed = LineOfRow(DownCell.Row());
  if (pressed < 0) return;
  const QString& line = List->at(pressed);
  const int indent = Indent(nk::TreeLevel(line));
  // First move after the press: the drag begins if the press was on the name, not on the check or
  // the tree mark. It starts in vmHide, since no drop place is known yet.
  if (DownCell.VisibleMode() == vmNone) {
    const int pressX = DownCell.X() - Grid->CellRect(0, DownCell.Row()).Left;
    if (pressX <= BtnCellLeft + indent) return;
    DownCell.SetVisibleMode(vmHide);
    // The drag starts at the pressed line's own row, also for a group line, whose own row shows
    // no drop line: a drop straight below its members is a move, not a return to the start.
    FDropStartY = Grid->CellRect(0, DownCell.Row()).Top;
  }
  // Outside the grid the drag stays alive without drop lines, and a release there moves nothing.
  if (X < 0 || Y < 0 || X >= Grid->ClientWidth() || Y >= Grid->ClientHeight()) {
    HideMoveLines();
    DownCell.SetVisibleMode(vmHide);
    return;
  }
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);
  const int lastVisible = std::min(Grid->RowCount() - 1, Grid->TopRow() + Grid->VisibleRowCount() - 1);
  int target = r;
  int y = 0;
  // Over the titles the drop lines stay as they were.
  if (r < Grid->FixedRows() && r >= 0) return;
  // Below the last row the line is drawn just inside that row's bottom edge. This height is no
  // row's top, by which GridMouseUp knows the drop is at the end.
  if (r < 0) {
    target = lastVisible + 1;
    const TRect last = Grid->CellRect(0, lastVisible);
    y = last.Bottom - kDropLineWidth;
  } else {
    y = Grid->CellRect(0, r).Top;
  }
  // A line may go only among lines whose keys begin with the same MoveKeyLen characters.
  const QString key = KeyOf(pressed).left(MoveKeyLen);
  const auto decides = [&](int row) {
    const int i = LineOfRow(row);
    return i >= 0 && KeyOf(i).left(MoveKeyLen) == key ? i : -1;
  };
  int decided = decides(target);
  // The row above decides when the one under the pointer does not fit, so that a line can be
  // dropped behind the last of its kind. With fitting lines in rows 4 to 6, a pointer on row 7 is
  // accepted through row 6 and the line shows at the top of row 7.
  if (decided < 0) decided = decides(target - 1);
  if (decided < 0 || nk::IsTreeGroup(List->at(decided))) {
    HideMoveLines();
    DownCell.SetVisibleMode(vmHide);
    return;
  }
  // The lines are placed again only when the height changes, not at each move of the mouse.
  if (y != FDropY || DownCell.VisibleMode() != vmShow) ShowMoveLines(y, BtnCellLeft + indent);
}

void TShutGridFrame::GridMouseUp(QObject*, TMouseButton Button, TShiftState, int X, int Y) {
  // Row, mode and drop height are read out first, because the press is cleared before they are
  // used.
  const int pressedRow = DownCell.Grid() ? DownCell.Row() : -1;
  const TVisibleMode mode = DownCell.VisibleMode();
  const int dropY = FDropY;
  // A move needs visible drop lines at another height than the pressed line's own; otherwise the
  // release counts as a click.
  const bool moved = mode == vmShow && dropY >= 0 && dropY != FDropStartY;
  DownCell.Clear();
  FPressOnMark = false;
  if (pressedRow >= 0) RedrawCell(0, pressedRow);
  if (Button == mbRight) {
    ResetMoveLine();
    return;
  }
  int c = -1;
  int r = -1;
  Grid->MouseToCell(X, Y, c, r);

  if (moved) {
    ResetMoveLine();
    const int pressedIndex = LineOfRow(pressedRow);
    int targetRow = -1;
    for (int row = Grid->TopRow(); row < Grid->RowCount(); ++row) {
      const TRect cell = Grid->CellRect(0, row);
      if (cell.IsEmpty()) break;
      if (cell.Top == dropY) targetRow = row;
    }
    // With no row starting at the drop height the target is the list's size, the place behind the
    // last line.
    const int targetIndex = targetRow >= 0 ? LineOfRow(targetRow) : static_cast<int>(List->size());
    // The moved line is found again by its key: the move reorders the list under its old index.
    const QString movedKey = KeyOf(pressedIndex);
    // Dropping a line at its own top or at the top of the next row leaves it where it is: for row
    // 5 these are rows 5 and 6. The reordering itself is the handler's work; it gets the old index
    // and the index of the line at the drop place.
    if (targetRow != pressedRow && targetRow != pressedRow + 1 && OnPosChange && pressedIndex >= 0)
      OnPosChange(this, pressedIndex, targetIndex);
    // Cleared before the rows are rebuilt, as the selection still names a row of the old order.
    ClearSelection();
    ResetRows();
    for (int i = 0; i < List->size(); ++i) {
      if (KeyOf(i) != movedKey) continue;
      const int row = RowOfLine(i);
      if (row >= 0) {
        // A release outside the cells gives column -1, which becomes column 0.
        SelectCell.SetCell(Grid, std::max(0, c), row, GetTabField(List->at(i), 1));
        Grid->MoveTo(std::max(0, c), row);
      }
      break;
    }
    FireCellChange();
    // A drop must not count as the first click of a double click.
    MouseUpTime = 0;
    Grid->InvalidateGrid();
    return;
  }
  ResetMoveLine();

  if (c < 0 || r < 0) {
    ClearSelection();
  } else if (c == 0 && r >= Grid->FixedRows() && LineOfRow(r) >= 0) {
    const int index = LineOfRow(r);
    const QString& line = List->at(index);
    const bool group = nk::IsTreeGroup(line);
    const int x = X - Grid->CellRect(0, r).Left;
    const int indent = Indent(nk::TreeLevel(line));
    // A click too far from the last one forgets that one's time and starts afresh.
    if (std::abs(X - MouseUpPos.X) > nk::kShutClickSlop || std::abs(Y - MouseUpPos.Y) > nk::kShutClickSlop) MouseUpTime = 0;
    bool onMark = x >= BtnCellLeft && x < BtnCellLeft + indent;
    if (DblClickEnabled && group && x >= BtnCellLeft + indent) {
      const uint32_t now = TickSource ? TickSource() : SteadyTicks();
      // The unsigned difference stays right when the clock wraps: a click at 4294967290 and one at
      // 10 are 16 ms apart.
      if (MouseUpTime != 0 && now - MouseUpTime < static_cast<uint32_t>(nk::kShutDoubleClickMs)) {
        // A double click on a group's name is treated as a click on its mark. The time is cleared,
        // so a third click starts a new pair.
        onMark = true;
        MouseUpTime = 0;
      } else {
        // 0 means no click is waiting, so a click at tick 0 is stored as 1.
        MouseUpTime = now == 0 ? 1 : now;
      }
    }
    if (onMark) {
      if (group) ToggleGroup(r);
    } else if (x >= BtnCellLeft + indent) {
      // OnCellClick answers a click on a leaf line that was selected before. It has to be tested
      // ahead of ClearSelection, which would remove what the test looks at.
      if (!group && SelectCell.Grid() && SelectCell.Row() == r && SelectCell.Col() == 0 && OnCellClick) OnCellClick(this);
      // OnCellChange therefore comes twice when something was selected: once with no selection and
      // once with the new one.
      ClearSelection();
      SelectAt(0, r);
    }
  }
  MouseUpPos = TPoint{X, Y};
  Grid->InvalidateGrid();
}

// --- Keyboard ----------------------------------------------------------------------------------

void TShutGridFrame::GridKeyDown(QObject*, int& Key, TShiftState Shift) {
  const int key = Key;
  // These keys are left untouched, so that the menu and the closing of the window still work.
  if (key == Qt::Key_Alt || (key == Qt::Key_F4 && (Shift & ssAlt))) return;
  // Esc is the dialog's before the list's: it cancels the dialog the list stands in.
  if (key == Qt::Key_Escape && qobject_cast<QDialog*>(window()) != nullptr) return;
  // From here on the key is taken, whether or not anything below acts on it.
  Key = 0;
  const bool plain = !(Shift & (ssShift | ssCtrl | ssAlt));
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (arrow && plain && SelectCell.Grid()) {
    int col = SelectCell.Col();
    int row = SelectCell.Row();
    const int index = LineOfRow(row);
    // In column 0 Left closes an open group and Right opens a closed one; otherwise they move one
    // line up or down like the Up and Down arrows. The arrows thus do not leave column 0, while
    // from any other column Left and Right change the column.
    if (col == 0 && index >= 0) {
      const QChar state = nk::TreeState(List->at(index));
      if ((key == Qt::Key_Left && state == u'-') || (key == Qt::Key_Right && state == u'+')) {
        ToggleGroup(row);
        return;
      }
      if (key == Qt::Key_Left || key == Qt::Key_Up) row = std::max(Grid->FixedRows(), row - 1);
      else row = std::min(Grid->RowCount() - 1, row + 1);
    } else {
      if (key == Qt::Key_Left) col = std::max(0, col - 1);
      else if (key == Qt::Key_Right) col = std::min(Grid->ColCount() - 1, col + 1);
      else if (key == Qt::Key_Up) row = std::max(Grid->FixedRows(), row - 1);
      else row = std::min(Grid->RowCount() - 1, row + 1);
    }
    SelectAt(col, row);
    Grid->InvalidateGrid();
    return;
  }
  // Reached only in a window that is no dialog: gives up the press and a running drag, and the
  // list stays as it was.
  if (key == Qt::Key_Escape) {
    DownCell.Clear();
    ResetMoveLine();
  } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // With CellButton set, Enter works like a click on the selected name and does nothing without
    // a selection in column 0; otherwise it passes the focus on.
    if (CellButton) {
      if (SelectCell.Grid() && SelectCell.Col() == 0 && OnCellClick) OnCellClick(this);
    } else {
      focusNextChild();
    }
  }
}

void TShutGridFrame::GridKeyPress(QObject*, QChar& Key) {
  const QChar k = Key;
  // The character is taken in each case, also when nothing is selected.
  Key = QChar();
  if (!SelectCell.Grid()) return;
  const int row = SelectCell.Row();
  const int index = LineOfRow(row);
  if (index < 0) return;
  const QChar state = nk::TreeState(List->at(index));
  // Space needs clickable checks and a selection in column 0. '+' acts on a closed group and '-'
  // on an open one, so repeating the same key does not toggle back and forth.
  if (k == u' ' && Selectable && SelectCell.Col() == 0) CheckMarkChange(index);
  else if ((k == u'+' && state == u'+') || (k == u'-' && state == u'-')) ToggleGroup(row);
}
