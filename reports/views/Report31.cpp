/*
 * Draws the budget report on screen and paper, turns clicks into tree toggles or drill-down lists,
 * and writes the report to a file. BuildPageList derives Cols, the column pages and the row pages
 * from the current settings; MakePageRows then puts one page's rows in ValueList. Drawing and
 * mouse code reach a list row through ValueList and a logical column by adding StartCol, so pages
 * must be rebuilt after the tree, mode or periods change. A null Control means the screen. File
 * output bypasses this page state and builds a TBudSheet from the same data.
 */
#include "reports/views/Report31.h"

#include <QEvent>

#include <algorithm>
#include <memory>

#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTrees.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/BudViewSet.h"
#include "reports/views/Report31Cells.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

constexpr TColor kSilver = 0x02C0C0C0;
constexpr TColor kWhite = 0x02FFFFFF;
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an '&' in a
// category name from being taken as an underline mark.
constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// Past the end of the text the result is a null character, so an empty or short row matches no
// level, class or kind and needs no length check by the caller. The index must not be negative.
QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }
bool BigRow(const QString& l) { return At(l, 1) == u'0' || At(l, 1) == u'1'; }

// The colour of the rules inside a row of this level.
TColor RowLineColor(const QString& l) {
  // The rule has to stand out from the fill DrawDetail gives the row: level 0 is filled silver,
  // level 1 with kBudLevel1Color, so neither can use its own fill colour here.
  if (At(l, 1) == u'0') return kBudLevel1Color;
  if (At(l, 1) == u'1') return kWhite;
  return kSilver;
}

// A type mark drawn grey: open income and expense folders, open cash-flow rows, calculation rows.
bool GreyTypeMark(const QString& l) {
  // Character 0 is the state, 1 the level, and the code starts at 2. A row beginning "-26F" is
  // open, class 6, kind F, and gets a grey mark; the same row closed, "+26F", does not. Class 9
  // with kind A is grey in either state.
  const QChar cls = At(l, 2), kind = At(l, 3);
  const bool open = l.startsWith(u'-');
  return (open && (cls == u'6' || cls == u'7') && kind == u'F') || (open && cls == u'9' && kind == u'S') ||
         (cls == u'9' && kind == u'A');
}

}  // namespace

// D is moved into Data, so the body must read Data and never D.
TReport31Form::TReport31Form(const ReportCall& Request, TBudReportData D, QWidget* parent)
    : TViewReportForm(Request, parent), Data(std::move(D)) {
  setObjectName(QStringLiteral("Report31Form"));
  BudActMode = Data.BudActMode;
  ViewLineMode = Data.ViewLineMode;
  PopupList = BudPeriodLabels(Data.DispUnit, Data.DateL);
  PeriodIndex1 = 0;
  // The range is 0-based and covers every label at first: 12 labels give 0 to 11. Without labels
  // the last index is -1, an empty range.
  PeriodIndex2 = int(PopupList.size()) - 1;
  ViewKeyStr = InitialBudViewKeyStr();
  ViewKeyNoStr = InitialBudViewKeyNoStr(Data.BaseBudList);
  // Read last, once the window is set up, as the viewer leaves it.
  GridSOpened = Data.GridSOpened;
  ShowViewOptions();

  DetailGrid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseDown(b, x, y); };
  DetailGrid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { DetailGridMouseMove(x, y); };
  DetailGrid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseUp(b, x, y); };
  // Without tracking, Qt reports moves only while a button is held, and the hot cell would not
  // follow the pointer.
  DetailGrid->setMouseTracking(true);
  DetailGrid->viewport()->setMouseTracking(true);
  // The Leave event goes to the viewport, so eventFilter has to watch it to clear the hot cell.
  DetailGrid->viewport()->installEventFilter(this);
}

// ---- Columns and pages -------------------------------------------------------------------------

int TReport31Form::LogicalColumnCount() const { return Cols.Count(); }

// The numbers match the places of the name, amount and ratio widths in FieldLength, which
// BuildPageList reads as f[1], f[2] and f[3].
int TReport31Form::ColumnField(int u) const {
  if (u <= 0) return 1;
  return Cols.Kind(u) == nk::bkRate ? 3 : 2;
}

int TReport31Form::ColumnPadding(int u) const { return u <= 0 ? 0 : 6; }

void TReport31Form::BuildPageList() {
  // Cols comes first: the column cut below and ColumnField, LogicalColumnCount and the drawing all
  // read it.
  Cols = MakeBudColumns(BudActMode, GridSOpened, PeriodIndex1, PeriodIndex2);
  const TRepoPage& m = ReportPagePanel->RepoPage;
  const auto& f = ReportLayout.FieldLength;
  // What is left for columns after both margins and the f[0] + f[4] characters set aside. With a
  // panel 1000 wide, margins of 50 each, ChrWidth 8 and 5 characters set aside, 1000 - 100 - 40
  // leaves 860 pixels.
  const int room = ReportPagePanel->width() - m.LeftMargin - m.RightMargin - ChrWidth * (f[0] + f[4]);
  SPageList.clear();
  for (const TColumnPage& p : MakeBudColumnPages(Cols, MakeBudWidths(f[1], f[2], f[3], ChrWidth), room))
    SPageList << QStringLiteral("%1;%2").arg(p.First).arg(p.End);
  SPageCount = int(SPageList.size());
  // Cleared here because MakeRowPages only appends; without this a rebuild would list the old
  // pages as well.
  PageList.clear();
  MakeRowPages(DetailPanel->height());
}

// RowPages holds positions in Shown, while PageList holds the list rows found there. With Shown
// {0, 1, 4, 7, 9} and RowPages {0, 3}, PageList becomes "0", "7".
void TReport31Form::MakeRowPages(int Height) {
  Shown = ShownBudRows(Data.BaseBudList, ViewKeyNoStr);
  RowPages = MakeBudRowPages(Data.BaseBudList, Shown, Height, FldHeight);
  for (int p : RowPages) PageList << QString::number(Shown[size_t(p)]);
}

// Replaces ValueList whichever grid is passed, so a grid's cells must be drawn after the call made
// for that grid and page. A page number out of range leaves no rows.
void TReport31Form::MakePageRows(TDrawGrid* Grid, int RowPage) {
  ValueList.clear();
  if (RowPage >= 0 && size_t(RowPage) < RowPages.size()) {
    const size_t first = size_t(RowPages[size_t(RowPage)]);
    // A page ends where the next begins, and the last one at the end of Shown. With Shown {0, 1,
    // 4, 7, 9} and RowPages {0, 3}, page 0 gets rows 0, 1, 4 and page 1 gets 7, 9.
    const size_t end = size_t(RowPage) + 1 < RowPages.size() ? size_t(RowPages[size_t(RowPage) + 1]) : Shown.size();
    ValueList.assign(Shown.begin() + long(first), Shown.begin() + long(end));
  }
  // The row count is set before the heights, so that each height meets an existing row.
  Grid->SetRowCount(int(ValueList.size()));
  for (int r = 0; r < int(ValueList.size()); ++r)
    Grid->SetRowHeights(r, BudRowHeight(At(Data.BaseBudList[ValueList[size_t(r)]], 1), FldHeight));
  // The hot cell's row counts within the page just replaced; kept, it would point at another row
  // or past the end of ValueList, which DetailGridMouseUp indexes without a check of its own.
  if (Grid == DetailGrid) {
    GridCol = GridRow = -1;
    GridBtnOn = false;
  }
}

bool TReport31Form::ExecuteViewSettings() {
  // Only a result of 1 counts as accepted settings. BuildPageList and Sheet read the range, mode
  // and keys afresh.
  return ExecuteBudViewSet(PopupList, PeriodIndex1, PeriodIndex2, BudActMode, Data.BaseBudList, ViewKeyStr,
                           ViewKeyNoStr) == 1;
}

// ---- Drawing -----------------------------------------------------------------------------------

int TReport31Form::Boundary(int i, const QWidget* Control) const {
  // The inner max keeps the upper bound at 0 when SplitCount is 0; std::clamp is undefined if the
  // upper bound lies below the lower.
  i = std::clamp(i, 0, std::max(0, SplitCount - 1));
  if (Control != nullptr) return SplitPosition[size_t(i)] - HeaderPanel->x();
  // On the screen the titles follow the splitters while one is dragged.
  if (size_t(i) < Splitter.size() && Splitter[size_t(i)] != nullptr) return Splitter[size_t(i)]->x() + 3;
  return SplitPosition[size_t(i)];
}

// Fills the whole band white, the grid's part grey, then centres one label over each period group.
// Boundary q + 1 is the left edge of grid column q.
void TReport31Form::DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  const int h = PaintBox->height();
  PCanvas.Brush.Style = bsSolid;
  PCanvas.Brush.Color = clWhite;
  PCanvas.FillRect(PageRectOf(0, 0, PaintBox->width(), h, Control));
  // With fewer than four boundaries, last would fall below 1, left of the first grid column.
  if (SplitCount < 4) return;
  const int last = SplitCount - 3;  // the right edge of the last grid column
  PCanvas.Brush.Color = kBudLevel1Color;
  PCanvas.FillRect(PageRectOf(Boundary(1, Control), 0, Boundary(last, Control), h, Control));
  PCanvas.Brush.Style = bsClear;
  const bool vRules = (ViewLineMode & 2) != 0;
  int firstGroup = -1;
  int lastRight = -1;
  for (int q = 0; StartCol + q < EndCol; ++q) {
    const int u = StartCol + q;
    // Only the first column of a period group gets a heading; the name column, the totals and the
    // inner columns of a group pass without one.
    if (u < 1 || Cols.IsTotal(u) || !Cols.GroupStart(u)) continue;
    // PeriodOf counts from 1, PeriodIndex2 and the dates from 0.
    const int period = Cols.PeriodOf(u) - 1;
    if (period > PeriodIndex2) break;
    // The page's first period group carries the year, on a later column page too (its second
    // grid column may stand inside a group, which has no heading of its own).
    if (firstGroup < 0) firstGroup = q;
    const int left = Boundary(q + 1, Control);
    // A group is ColSizeS columns wide: for q = 1 and ColSizeS = 3 it runs from boundary 2 to
    // boundary 5. The min keeps it from passing the last grid column.
    const int right = Boundary(std::min(q + 1 + Cols.ColSizeS, last), Control);
    lastRight = right;
    const TBudHeading heading = BudScreenHeading(Data.DispUnit, Data.DateL, period, q == firstGroup);
    PCanvas.Font.Assign(PaintBox->font());
    PCanvas.Font.Name = kGothic;
    PCanvas.Font.Size = GFontSize;
    PCanvas.Font.Style = fsBold;
    PCanvas.Font.Color = clBlack;
    const int top = (h - ChrHeight) / 2 + 2;
    PageDrawText(PCanvas, heading.Label, TRect{left, top, right, top + ChrHeight}, kLine | DT_CENTER, Control);
    if (!heading.Year.isEmpty()) {
      // DispUnit 3 is the monthly view, whose year text gets a narrower box, set left: at ChrWidth
      // 8 it is 36 pixels wide, against 54 in the other views.
      const int box = Data.DispUnit == 3 ? 4 * ChrWidth + 4 : 6 * ChrWidth + 6;
      PCanvas.Font.Size = std::max(1, GFontSize - 1);
      PCanvas.Font.Style = 0;
      PageDrawText(PCanvas, heading.Year, TRect{left + 2, 2, left + 2 + box, 2 + ChrHeight},
                   kLine | (Data.DispUnit == 3 ? DT_LEFT : DT_CENTER), Control);
    }
    if (vRules) PageLine(PCanvas, kWhite, 1, left - 1, 0, left - 1, h, Control);
  }
  // Each group draws only its left rule, so the last one still needs its right edge closed.
  if (vRules && lastRight >= 0) PageLine(PCanvas, kWhite, 1, lastRight - 1, 0, lastRight - 1, h, Control);
  if (vRules) {
    PageLine(PCanvas, kSilver, 1, Boundary(1, Control), 0, Boundary(1, Control), h, Control);
    PageLine(PCanvas, kSilver, 1, Boundary(last, Control) - 1, 0, Boundary(last, Control) - 1, h, Control);
  }
  if ((ViewLineMode & 1) != 0)
    PageLine(PCanvas, kSilver, 1, Boundary(1, Control), 0, Boundary(last, Control), 0, Control);
}

// Bit 2 of ViewLineMode turns on the vertical rules and bit 1 the horizontal ones. The page's top
// and bottom edges are drawn whatever the bits say, and last, so that they cover the inner rules.
void TReport31Form::RuleCell(TDrawGrid* Grid, TCanvas& PCanvas, const QString& Line, int ACol, int ARow,
                             const TRect& PRect, const QWidget* Control) {
  const int u = StartCol + ACol;
  const TColor lineColor = RowLineColor(Line);
  const bool lastCol = ACol == Grid->ColCount() - 1;
  const bool lastRow = ARow == Grid->RowCount() - 1;
  if ((ViewLineMode & 2) != 0) {
    // A left rule stands at the page's edge, at the first value column and at the first total
    // column. With 12 periods of 3 columns, columns 1 to 36 are periods and 37 starts the totals.
    if (ACol == 0 || u == 1 || u == Cols.ColSizeG * Cols.ColSizeS + 1)
      PageLine(PCanvas, kSilver, 1, PRect.Left, PRect.Top, PRect.Left, PRect.Bottom, Control);
    // Only level 0 and 1 rows inside the page use their own colour; the last column closes in
    // silver on every row.
    const TColor right = lastCol || !BigRow(Line) ? kSilver : lineColor;
    PageLine(PCanvas, right, 1, PRect.Right - 1, PRect.Top, PRect.Right - 1, PRect.Bottom, Control);
  }
  if ((ViewLineMode & 1) != 0 && At(Line, 1) != u'0')
    PageLine(PCanvas, lineColor, 1, PRect.Left, PRect.Bottom - 1, PRect.Right, PRect.Bottom - 1, Control);
  if (ARow == 0) PageLine(PCanvas, kSilver, 1, PRect.Left, PRect.Top, PRect.Right, PRect.Top, Control);
  if (lastRow) PageLine(PCanvas, clBlack, 1, PRect.Left, PRect.Bottom - 1, PRect.Right, PRect.Bottom - 1, Control);
}

void TReport31Form::DrawNameCell(TCanvas& PCanvas, const QString& Line, const TRect& PRect, int ARow,
                                 const QWidget* Control) {
  const QChar level = At(Line, 1);
  const int indent = LevelIndent(level, ChrWidth, 0);
  const int markX = PRect.Left + indent;
  const int midY = (PRect.Top + PRect.Bottom) / 2;
  // The title row ('0') has no indent: its mark would cover the title's first character and could
  // not be pressed (its place lies left of the cell), so it has none.
  if (level != u'0') {
    // While the mark is held down on the screen it shows pressed.
    const QChar mark = Control == nullptr ? PressedMark(At(Line, 0), ARow, markX) : At(Line, 0);
    DrawMarker(PCanvas, markX, midY, mark, kSilver, Control);
  }
  const int w = ChrWidth;
  int nameRight = PRect.Right;
  if (AccSTypeMode != 0) {
    const QString typeMark = GetCatTypeMark(Line.mid(2, 8));
    // The space is kept on rows without a type mark too, so that all names are cut at the same
    // place.
    nameRight = PRect.Right - 12 * w;
    if (!typeMark.isEmpty()) {
      const TTypeMarkBox box = TypeMarkBox(14, ChrWidth, GFontSize);
      PCanvas.Font.Size = box.FontSize;
      PCanvas.Font.Style = 0;
      PCanvas.Font.Color = GreyTypeMark(Line) ? clGrayText : clBlack;
      PageDrawText(PCanvas, typeMark, TRect{PRect.Right - box.Width, PRect.Top, PRect.Right, PRect.Bottom},
                   kLine | DT_CENTER, Control);
    }
  }
  PCanvas.Font.Size = GFontSize;
  PCanvas.Font.Style = BigRow(Line) ? static_cast<unsigned>(fsBold) : 0u;
  // Every name is black, calculation headings too: they stand on the light grey of level 1.
  PCanvas.Font.Color = clBlack;
  PageDrawText(PCanvas, GetTabField(Line, 2), TRect{markX + 4, PRect.Top, nameRight, PRect.Bottom}, kLine, Control);
}

// The order matters: fill, hot fill, rules, text, hot frame. A fill drawn later would cover the
// rules.
void TReport31Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  PCanvas.Font.Assign(Grid->font());
  PCanvas.Font.Color = clBlack;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.Brush.Color = clWhite;
  if (ARow < 0 || ARow >= int(ValueList.size())) {
    PCanvas.FillRect(PageRect(PRect, Control));
    return;
  }
  const int row = ValueList[size_t(ARow)];
  const QString& line = Data.BaseBudList[row];
  const int u = StartCol + ACol;
  const bool value = u >= 1;
  // The row's level decides before the column does, so title and level 1 rows keep one colour
  // across; the off colour for totals and periods before the start reaches only lower levels.
  if (At(line, 1) == u'0') PCanvas.Brush.Color = kSilver;
  else if (At(line, 1) == u'1') PCanvas.Brush.Color = kBudLevel1Color;
  else if (value && (Cols.IsTotal(u) || BudBeforeStart(Data, Cols, u, SystemStartDate))) PCanvas.Brush.Color = kBudOffColor;
  PCanvas.FillRect(PageRect(PRect, Control));
  // The hot cell exists on the screen only; a page drawn through Control never shows it.
  const bool hot = Control == nullptr && ACol == GridCol && ARow == GridRow;
  if (hot) {
    PCanvas.Brush.Color = kBudHotColor;
    PCanvas.FillRect(TRect{PRect.Left, PRect.Top + 1, PRect.Right, PRect.Bottom});
  }
  PCanvas.Brush.Style = bsClear;
  RuleCell(Grid, PCanvas, line, ACol, ARow, PRect, Control);
  if (!value) {
    DrawNameCell(PCanvas, line, PRect, ARow, Control);
    return;
  }
  const TRect textRect{PRect.Left, PRect.Top, PRect.Right - 4, PRect.Bottom};
  // A header row carries the column titles instead of amounts, so it returns before BudCellValue
  // is asked.
  if (IsBudHeaderRow(line)) {
    PCanvas.Font.Size = std::max(1, GFontSize - 1);
    PageDrawText(PCanvas, BudKindTitle(Cols.Kind(u), Cols.IsTotal(u), Cols.Mode), PRect, kLine | DT_CENTER, Control);
    return;
  }
  const TBudCell cell = BudCellValue(Data, Cols, row, u, SystemStartDate, nk::Today());
  if (!cell.Text.isEmpty()) {
    const auto& f = ReportLayout.FieldLength;
    PCanvas.Font.Color = cell.Color;
    PageDrawAmount(PCanvas, BudFitText(cell.Text, Cols.Kind(u), f[2], f[3]), textRect, kLine | DT_RIGHT, Control);
  }
  if (hot) DrawHotFrame(PCanvas, TRect(PRect.Left, PRect.Top + 1, PRect.Right, PRect.Bottom));
}

// ---- Tree marks and drill-down -----------------------------------------------------------------

bool TReport31Form::Drillable(int ACol, int ARow) const {
  // Checked first, because a point outside the cells gives indexes that must not reach ValueList
  // or Cols.
  if (ARow < 0 || ARow >= int(ValueList.size()) || ACol < 0 || ACol >= DetailGrid->ColCount()) return false;
  const int u = StartCol + ACol;
  if (u < 1 || u >= Cols.Count()) return false;
  const nk::TBudColKind kind = Cols.Kind(u);
  // DetailGridMouseUp treats every kind other than budget as actual, so this test is what keeps a
  // difference or ratio cell from opening the actual lines.
  return kind == nk::bkBudget || kind == nk::bkActual;
}

void TReport31Form::DetailGridMouseDown(TMouseButton Button, int X, int Y) {
  // The names (and their tree marks) are in the first grid column only while it shows column 0.
  GridPressDown(Button, X, Y, StartCol == 0 ? int(ValueList.size()) : 0);
}

void TReport31Form::DetailGridMouseMove(int X, int Y) {
  SplitterHide();
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  // Clearing both indexes removes the highlight, so a hot cell can always be drilled into.
  if (!Drillable(c, r)) c = r = -1;
  SetHotCell(c, r);
}

void TReport31Form::DetailGridMouseLeave() {
  GridCol = GridRow = -1;
  DetailGrid->InvalidateGrid();
}

// A tree mark is tried first and ends the click; otherwise the hot cell set by the last move, not
// the cell under this point, opens its lines.
void TReport31Form::DetailGridMouseUp(TMouseButton Button, int X, int Y) {
  if (!GridPressUp(Button)) return;
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  // A tree mark swaps only where it is drawn: in the name column, which stands on the first
  // column page alone. On a later column page the first grid column holds amounts without marks
  // or names, and a click at its left edge is a click on an amount: it opens the amount's lines
  // as on any other column, rather than opening or closing a group the user cannot see there.
  if (c == 0 && StartCol == 0 && r >= 0 && r < int(ValueList.size())) {
    const int row = ValueList[size_t(r)];
    const QString& line = Data.BaseBudList[row];
    const TRect cell = DetailGrid->CellRect(0, r);
    // Leaf rows ('.') have nothing to swap, and the title row's indent is 0, so no point inside
    // its cell passes. With an indent of 24, the cell's first 24 pixels swap the group.
    if ((line.startsWith(u'+') || line.startsWith(u'-')) && X < cell.Left + LevelIndent(At(line, 1), ChrWidth, 0)) {
      // Only the state character changes; level, code and the other fields stay. What shows
      // depends on it, so the pages are cut again, which replaces ValueList: r and row must not be
      // used after that.
      Data.BaseBudList.Put(row, (line[0] == u'+' ? QStringLiteral("-") : QStringLiteral("+")) + line.mid(1));
      RebuildPages();
      return;
    }
  }
  // The hot cell has passed Drillable and is reset with each new page, so GridRow is a valid index
  // into ValueList here.
  if (GridCol < 0 || GridRow < 0 || ViewPopForm == nullptr) return;
  const int row = ValueList[size_t(GridRow)];
  if (At(Data.BaseBudList[row], 1) == u'0') return;
  const int u = StartCol + GridCol;
  const TActualMode mode = Cols.Kind(u) == nk::bkBudget ? amBudget : amActual;
  // The list opens beside the hovered cell's whole rectangle, level with its top, as in the
  // money-viewer report.
  const TRect cell = DetailGrid->CellRect(GridCol, GridRow);
  TRect screen;
  ClientRectToScreen(DetailGrid->viewport(), cell, screen);
  ViewPopForm->ViewPopShow(this, mode, FillObjRec(row, u),
                           QRect(screen.Left, screen.Top, screen.Right - screen.Left, screen.Bottom - screen.Top),
                           ::FontSize);
  DetailGrid->InvalidateGrid();
}

TObjRec TReport31Form::FillObjRec(int Row, int a) const {
  TObjRec rec;
  const QString& line = Data.BaseBudList[Row];
  rec.Code = GetTabField(line, 1);
  rec.KeyNoStr = GetCalcMembers(Data.BaseBudList, line.mid(2, 8));
  // An index outside DateL gives a default date rather than reading past the end.
  auto date = [&](int k) { return k >= 0 && size_t(k) < Data.DateL.size() ? Data.DateL[size_t(k)] : TDateTime(); };
  // A total cell asks for the whole data set, from DateL[0] to DateL[ColSize], not just the
  // periods chosen in the settings.
  if (Cols.IsTotal(a)) {
    rec.Date1 = date(0);
    rec.Date2 = date(Data.ColSize);
    rec.DispUnit = Data.DispUnit == 3 ? duYearly : duAllYear;
    return rec;
  }
  // PeriodOf counts from 1: for period 3 the dates are DateL[2], its own start, and DateL[3],
  // where the next period starts.
  const int p = Cols.PeriodOf(a);
  rec.Date1 = date(p - 1);
  rec.Date2 = date(p);
  switch (Data.DispUnit) {
    case 3: rec.DispUnit = duMonthly; break;
    case 4: rec.DispUnit = duQuarter; break;
    case 5: rec.DispUnit = duHalfYear; break;
    default: rec.DispUnit = duYearly; break;
  }
  return rec;
}

bool TReport31Form::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DetailGrid->viewport() && event->type() == QEvent::Leave) DetailGridMouseLeave();
  // The event is only observed; passing it on lets the base class and the viewport still handle
  // it.
  return TViewReportForm::eventFilter(watched, event);
}

// ---- File output -------------------------------------------------------------------------------

TBudSheet TReport31Form::Sheet() const {
  // Columns and rows are worked out anew instead of taken from Cols and Shown, so the sheet does
  // not depend on the page on display. It holds a pointer to Data and must not outlive the window.
  TBudSheet s;
  s.Data = &Data;
  s.Cols = MakeBudColumns(BudActMode, GridSOpened, PeriodIndex1, PeriodIndex2);
  s.Rows = ShownBudRows(Data.BaseBudList, ViewKeyNoStr);
  s.Title = ReportTitleLabel->Caption();
  s.StartDate = SystemStartDate;
  s.Today = nk::Today();
  return s;
}

// The progress total; it has to agree with the number of rows BudRowsVisited returns, which
// FileOutRows steps through.
int TReport31Form::FileOutRowCount() const { return BudRowsOutsideClosed(Data.BaseBudList); }

bool TReport31Form::FileOutScanTexts() { return BudSheetNeedsUnicode(Sheet()); }

void TReport31Form::FileOutHeading() { WriteBudSheetHeading(Sheet()); }

bool TReport31Form::FileOutRows() {
  // One progress step per row visited (every row outside closed groups, as the total counts),
  // whether the settings show it or not; the shown ones are written.
  const TBudSheet sheet = Sheet();
  const std::vector<int> visited = BudRowsVisited(Data.BaseBudList);
  size_t next = 0, stepped = 0;
  // Steps through all visited rows up to list row last, and returns true to stop. With visited {0,
  // 1, 2, 5, 6} and written rows {1, 5}, the first call steps 0 and 1, the second 2 and 5. Both
  // lists must be in ascending order.
  const auto stepTo = [&](int last) {
    for (; stepped < visited.size() && visited[stepped] <= last; ++stepped)
      if (ProgBarStep(GetTabField(Data.BaseBudList[visited[stepped]], 2), 1, false) || ProgBarCancelled()) return true;
    return false;
  };
  // The callback takes the next sheet row at each call, so it may run at most once per row. The
  // closing stepTo counts the visited rows after the last written one, row 6 in the example, and
  // is skipped when writing fails.
  return WriteBudSheetRows(sheet, [&] { return stepTo(sheet.Rows[next++]); }) &&
         !stepTo(Data.BaseBudList.Count() - 1);
}

namespace Report31 {

// The data is read before any window is made, so a failed read leaves nothing to close.
void ShowReport(const ReportCall& Request) {
  TBudReportData data;
  QString error;
  if (!ReadBudReportData(Request.Sections(), nk::WorkSettingsFile(), nk::RepoDataPath(), data, error)) {
    ShowInfoMessage(error);
    return;
  }
  // The form is owned here and destroyed as soon as RunReportForm returns.
  std::unique_ptr<TReport31Form> form(new TReport31Form(Request, std::move(data), ReportParentWindow()));
  RunReportForm(*form);
}

// Needs no window: it uses the viewer's own mode, every period and the initial keys, which are
// also the settings a new window starts with.
bool WriteReportFile(const ReportCall& Request, const QString& OutPath, QString& Error) {
  TBudReportData data;
  if (!ReadBudReportData(Request.Sections(), nk::WorkSettingsFile(), nk::RepoDataPath(), data, Error)) return false;
  TBudSheet sheet;
  // The sheet only points at data, which stays alive because the writing below ends before this
  // function returns.
  sheet.Data = &data;
  // Periods count from 0, so ColSize periods end at ColSize - 1: 12 of them run from 0 to 11.
  sheet.Cols = MakeBudColumns(data.BudActMode, data.GridSOpened, 0, data.ColSize - 1);
  sheet.Rows = ShownBudRows(data.BaseBudList, InitialBudViewKeyNoStr(data.BaseBudList));
  sheet.Title = ReportLayout.ReportTitle;
  sheet.StartDate = SystemStartDate;
  sheet.Today = nk::Today();
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&](const QString& work) {
    // A failed work file is closed and reported as not written; it never reaches OutPath.
    return WriteReportWorkFile(
        work, [&] { BudSheetNeedsUnicode(sheet); }, [&] { WriteBudSheet(sheet, {}); });
  });
}

}  // namespace Report31

}  // namespace nk::repo
