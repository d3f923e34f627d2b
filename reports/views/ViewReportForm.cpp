/*
 * Lays out a report grid whose columns may need several pages side by side, and turns the user's
 * option choices and splitter drags back into layout values. BuildPageList cuts the columns into
 * SPageList and has the row pages made in PageList; PageIndex runs through both, the column pages
 * of one row page first. MakePageData stores the boundaries of the shown page in SplitPosition,
 * and DragSplitter and SplitterDropped measure against these. The widths all build on the
 * character size and page geometry set by ApplyLayout, so that has to run before the pages are
 * built.
 */
#include "reports/views/ViewReportForm.h"

#include <QComboBox>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/CompoEsControls.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kGothicViewForm = QStringLiteral("ＭＳ ゴシック");

QLabel* OptionLabel(QWidget* parent, const QString& text, int x) {
  auto* l = new QLabel(text, parent);
  // The label is sized first because the centring below uses its height.
  l->adjustSize();
  l->move(x, (kReportBtnPanelHeight - l->height()) / 2);
  return l;
}

}  // namespace

// ---- Pure rules --------------------------------------------------------------------------------

TTypeMarkBox TypeMarkBox(int Widths, int ChrWidth, int FontSize) {
  // Four characters of 6 pixels at size 9 give a box 24 wide with font 8; four of 8 pixels at size
  // 12 give 4 * 7 = 28 with font 10.
  const bool small = FontSize < 10;
  return {Widths * (small ? ChrWidth : ChrWidth - 1), std::max(1, small ? FontSize - 1 : FontSize - 2)};
}

const QStringList& ViewFontSizeItems() {
  // ViewFontSizeOfItem parses these texts: the number must be followed by a blank, and one that is
  // no multiple of ten would lose its last digit.
  static const QStringList items = {QStringLiteral("60 %"),  QStringLiteral("70 %"),  QStringLiteral("80 %"),
                                    QStringLiteral("90 %"),  QStringLiteral("100 %"), QStringLiteral("110 %"),
                                    QStringLiteral("120 %"), QStringLiteral("140 %"), QStringLiteral("180 %")};
  return items;
}

int ViewFontSizeOfItem(const QString& Item) {
  // An unknown text gives 0, which GFontSizeComboSelected refuses; "140 %" gives 14.
  if (!ViewFontSizeItems().contains(Item)) return 0;
  return Item.section(QLatin1Char(' '), 0, 0).toInt() / 10;
}

int ViewFontSizeIndex(int Size) {
  const QStringList& items = ViewFontSizeItems();
  int best = 0;
  for (int i = 1; i < items.size(); ++i)
    if (std::abs(ViewFontSizeOfItem(items[i]) - Size) < std::abs(ViewFontSizeOfItem(items[best]) - Size)) best = i;
  return best;
}

// Greedy split into "first;end" entries with end exclusive. Widths 50, 60, 40 in a room of 100: 50
// + 60 is too wide, so "0;1" is closed; 60 + 40 just fits, and "1;3" follows.
QStringList MakeColumnPages(const std::vector<int>& Widths, int Room) {
  QStringList pages;
  const int n = static_cast<int>(Widths.size());
  int first = 0;
  long long used = 0;
  for (int u = 0; u < n; ++u) {
    // The test u > first lets a column wider than the room stand alone on its page instead of
    // producing an empty page before it.
    if (u > first && used + Widths[u] > Room) {
      pages << QStringLiteral("%1;%2").arg(first).arg(u);
      first = u;
      used = 0;
    }
    used += Widths[u];
  }
  // Closes the last open page. Without columns the list stays empty, which makes the page count 0.
  if (n > 0) pages << QStringLiteral("%1;%2").arg(first).arg(n);
  return pages;
}

void ColumnPageRange(const QString& Entry, int& First, int& End) {
  bool ok1 = false;
  bool ok2 = false;
  First = Entry.section(QLatin1Char(';'), 0, 0).toInt(&ok1);
  End = Entry.section(QLatin1Char(';'), 1, 1).toInt(&ok2);
  // Malformed, negative or reversed entries become the empty range 0 to 0, so callers need no
  // check of their own.
  if (!ok1 || !ok2 || First < 0 || End < First) First = End = 0;
}

// The reverse of ColumnWidth: 45 pixels with padding 5 and characters of 8 give 5. A column
// narrower than its padding gives 0, not a negative length.
int ViewColumnChars(int Pixels, int Padding, int CharWidth) {
  if (CharWidth <= 0) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  const double chars = std::nearbyint(static_cast<double>(Pixels - Padding) / CharWidth);
  return std::max(0, static_cast<int>(chars));
}

// ---- The window --------------------------------------------------------------------------------

TViewReportForm::TViewReportForm(const ReportCall& Request, QWidget* parent) : TReportForm(Request, parent) {
  // A program font size that is not positive falls back to 9; ShowViewOptions below may still move
  // it to the nearest item.
  GFontSize = ::FontSize > 0 ? ::FontSize : 9;
  InnerSplitterColor = kSplitterMarginColor;  // every splitter of the title strip is silver
  // The common window's period, key caption and header rule are not part of these reports.
  PeriodLabel->hide();
  TypeLabel->hide();
  HeaderBottomLabel->hide();

  // x runs from left to right: each control is placed after the measured width of the one before,
  // so the order of these blocks is the order on the panel.
  int x = kOptionLeft;
  GFontSizeLabel = OptionLabel(BtnPanel, QStringLiteral("文字ｻｲｽﾞ："), x);
  x += GFontSizeLabel->width() + 2;
  GFontSizeCombo = new QComboBox(BtnPanel);
  GFontSizeCombo->addItems(ViewFontSizeItems());
  GFontSizeCombo->setGeometry(x, 6, 70, 21);
  // Without a focus policy, neither a click nor the Tab key takes the keyboard focus to the
  // option. The other options do the same.
  GFontSizeCombo->setFocusPolicy(Qt::NoFocus);
  x += 70 + 10;
  GOrientationLabel = OptionLabel(BtnPanel, QStringLiteral("用紙の向き："), x);
  x += GOrientationLabel->width() + 2;
  GOrientationCombo = new QComboBox(BtnPanel);
  GOrientationCombo->addItems({QStringLiteral("縦"), QStringLiteral("横")});
  GOrientationCombo->setGeometry(x, 6, 48, 21);
  GOrientationCombo->setFocusPolicy(Qt::NoFocus);
  x += 48 + 12;
  ViewVLineCheckBox = new TCheckBoxEs(BtnPanel);
  ViewVLineCheckBox->setText(QStringLiteral("縦罫線"));
  ViewVLineCheckBox->adjustSize();
  ViewVLineCheckBox->move(x, (kReportBtnPanelHeight - ViewVLineCheckBox->height()) / 2);
  ViewVLineCheckBox->setFocusPolicy(Qt::NoFocus);
  x += ViewVLineCheckBox->width() + 6;
  ViewHLineCheckBox = new TCheckBoxEs(BtnPanel);
  ViewHLineCheckBox->setText(QStringLiteral("横罫線"));
  ViewHLineCheckBox->adjustSize();
  ViewHLineCheckBox->move(x, (kReportBtnPanelHeight - ViewHLineCheckBox->height()) / 2);
  ViewHLineCheckBox->setFocusPolicy(Qt::NoFocus);
  x += ViewHLineCheckBox->width() + 6;
  Bevel2->move(x, Bevel2->y());
  Bevel2->show();

  // "表示設定" stands first among the right-hand buttons, which move right to make room.
  for (QToolButton* b : {LayoutBtn, PrinterBtn, FileOutBtn, CloseBtn}) b->move(b->x() + kViewSetBtnWidth + 2, b->y());
  ViewSetBtn = new TSpeedButtonEs(SBtnPanel);
  ViewSetBtn->setGeometry(0, 4, kViewSetBtnWidth, 25);
  ViewSetBtn->SetSCaption(QStringLiteral("表示設定"));
  ViewSetBtn->setAutoRaise(true);
  ViewSetBtn->setFocusPolicy(Qt::NoFocus);
  // In a narrow window the right-hand buttons stay above the options.
  SBtnPanel->raise();

  SizePageToOrientation();
  ShowViewOptions();

  // activated and clicked are emitted for user actions, not when code sets the index or the check,
  // so ShowViewOptions does not trigger these handlers.
  connect(GFontSizeCombo, qOverload<int>(&QComboBox::activated), this, [this](int i) { GFontSizeComboSelected(i); });
  connect(GOrientationCombo, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { GOrientationComboSelected(i); });
  connect(ViewVLineCheckBox, &QCheckBox::clicked, this, [this] { ViewLineCheckBoxClick(); });
  connect(ViewHLineCheckBox, &QCheckBox::clicked, this, [this] { ViewLineCheckBoxClick(); });
  connect(ViewSetBtn, &QToolButton::clicked, this, [this] { ViewSetBtnClick(); });
}

TViewReportForm::~TViewReportForm() = default;

// Pixels that ApplyLayout adds to the height of the title strip, on top of its three text lines.
int TViewReportForm::TitleStripExtra() const { return 0; }
QString TViewReportForm::GetTypeCaption() { return QString(); }

void TViewReportForm::resizeEvent(QResizeEvent* event) {
  TReportForm::resizeEvent(event);
  // Done after the base handler so that this position is the one that remains.
  SBtnPanel->setGeometry(width() - kViewSBtnPanelWidth, 2, kViewSBtnPanelWidth, kReportBtnPanelHeight - 4);
}

void TViewReportForm::SizePageToOrientation() {
  // ApplyLayout and BuildPageList read the panel's size, so a change of orientation has to pass
  // through here before the layout is redone.
  ReportPagePanel->resize(PaperScreenSize({ReportPagePanel->RepoPage.PaperSize, ReportLayout.Orientation}));
}

void TViewReportForm::ShowViewOptions() {
  // The blockers hold back the controls' signals until the function ends, so showing the current
  // values does not count as a change.
  const QSignalBlocker b1(GFontSizeCombo);
  const QSignalBlocker b2(GOrientationCombo);
  const QSignalBlocker b3(ViewVLineCheckBox);
  const QSignalBlocker b4(ViewHLineCheckBox);
  const int index = ViewFontSizeIndex(GFontSize);
  GFontSizeCombo->setCurrentIndex(index);
  // A size with no item of its own is shown and used as its nearest item.
  GFontSize = ViewFontSizeOfItem(ViewFontSizeItems()[index]);
  GOrientationCombo->setCurrentIndex(ReportLayout.Orientation == poLandscape ? 1 : 0);
  // ViewLineMode is a bit mask: 1 horizontal lines, 2 vertical lines, 3 both, 0 none.
  // ViewLineCheckBoxClick puts it together the same way.
  ViewHLineCheckBox->setChecked((ViewLineMode & 1) != 0);
  ViewVLineCheckBox->setChecked((ViewLineMode & 2) != 0);
}

int TViewReportForm::ColumnWidth(int u) const {
  const int field = ColumnField(u);
  // A column without a valid layout field has no characters and is just its padding wide.
  // Otherwise 10 characters of 7 pixels with padding 4 give 74.
  const int chars = field >= 0 && field < kLayoutFields ? ReportLayout.FieldLength[field] : 0;
  return chars * ChrWidth + ColumnPadding(u);
}

// With 3 column pages, page index 7 is row page 7 / 3 = 2 and column page 7 % 3 = 1. The guard
// covers a report without columns.
int TViewReportForm::RowPageIndex() const { return SPageCount > 0 ? PageIndex / SPageCount : 0; }
int TViewReportForm::ColumnPageIndex() const { return SPageCount > 0 ? PageIndex % SPageCount : 0; }

// ---- Layout and pages --------------------------------------------------------------------------

void TViewReportForm::ApplyLayout() {
  GetDigitSize(GFontSize, ChrWidth, ChrHeight);
  // At least one pixel each, because column widths are multiples of ChrWidth and a dropped
  // splitter is divided by it.
  ChrWidth = std::max(1, ChrWidth);
  ChrHeight = std::max(1, ChrHeight);
  FldHeight = ChrHeight + 6;
  ActHeight = ChrHeight + 4;
  DetailGrid->setFont(nk::MakeFont(kGothicViewForm, GFontSize));
  TitlePaintBox->setFont(nk::MakeFont(kGothicViewForm, GFontSize, fsBold));

  // Called before the margins in RepoPage are used for the panels below.
  ApplyMargins(ReportPagePanel);
  const TRepoPage& m = ReportPagePanel->RepoPage;
  const int pageW = ReportPagePanel->width();
  const int pageH = ReportPagePanel->height();
  const int headerW = std::max(0, pageW - m.LeftMargin - m.RightMargin);
  const int stripH = 3 * ChrHeight + 2 + TitleStripExtra();
  // The strip keeps its place below the top margin: at a fixed page height a larger top margin
  // would slide the header's title and date labels over it.
  TitlePanel->setGeometry(0, m.TopMargin + kViewTitleStripTop, pageW - 1, stripH);
  TitlePaintBox->setGeometry(TitlePanel->rect());
  // Measured from the top margin to the strip's lower edge, so the header panel ends where the
  // strip ends and the details begin right below.
  const int headerH = TitlePanel->y() + stripH - m.TopMargin;
  HeaderPanel->setGeometry(m.LeftMargin, m.TopMargin, headerW, headerH);
  DetailPanel->setGeometry(m.LeftMargin, m.TopMargin + headerH, headerW,
                           std::max(0, pageH - m.TopMargin - m.BottomMargin - headerH));

  // The request's own title is set first so that DefaultWidth is taken from it; then the title of
  // the layout replaces it and is centred by its own width.
  ReportTitleLabel->SetCaption(Request.Title);
  ReportTitleLabel->DefaultWidth = ReportTitleLabel->width();
  ReportTitleLabel->SetCaption(ReportLayout.ReportTitle);
  ReportTitleLabel->move((headerW - ReportTitleLabel->width()) / 2, ReportTitleLabel->y());
  SysDateLabel->setText(QStringLiteral("作成日:") + FormatDateText(nk::Today()));
  SysDateLabel->move(headerW - kReportSysLabelWidth, SysDateLabel->y());
  SysPageLabel->setText(QStringLiteral("ページ: "));
  SysPageLabel->move(headerW - kReportSysLabelWidth, SysPageLabel->y());
  for (TPaintBoxEs* s : Splitter) s->resize(kReportSplitterWidth, stripH);
}

void TViewReportForm::BuildPageList() {
  const TRepoPage& m = ReportPagePanel->RepoPage;
  // What the name column (field 0) and the blank at the right (field 4) leave for the table, as
  // both appear on each column page. A page of 800 with margins of 40, characters of 7 and lengths
  // 10 and 2 leaves 800 - 80 - 84 = 636.
  const int room = ReportPagePanel->width() - m.LeftMargin - m.RightMargin -
                   ChrWidth * (ReportLayout.FieldLength[0] + ReportLayout.FieldLength[4]);
  // A negative column count is raised to 0 before the cast, which would otherwise ask for a huge
  // vector.
  std::vector<int> widths(static_cast<std::size_t>(std::max(0, LogicalColumnCount())));
  for (std::size_t u = 0; u < widths.size(); ++u) widths[u] = ColumnWidth(static_cast<int>(u));
  SPageList = MakeColumnPages(widths, room);
  SPageCount = static_cast<int>(SPageList.size());
  // Emptied before MakeRowPages runs, so no row page of an earlier layout is counted. The height
  // passed on is the one ApplyLayout gave the detail panel.
  PageList.clear();
  MakeRowPages(DetailPanel->height());
}

// Each row page is repeated for each column page: 3 row pages and 2 column pages make 6.
int TViewReportForm::CountPages() const { return static_cast<int>(PageList.size()) * SPageCount; }

void TViewReportForm::MakePageData(TDrawGrid* Grid) {
  if (SPageCount <= 0 || PageList.isEmpty()) {
    Grid->SetRowCount(0);
    return;
  }
  // StartCol and EndCol stay set after this call; SplitterDropped needs StartCol to find the
  // column behind a splitter.
  ColumnPageRange(SPageList.value(ColumnPageIndex()), StartCol, EndCol);
  const int columns = EndCol - StartCol;
  const TRepoPage& m = ReportPagePanel->RepoPage;
  // Four boundaries besides the columns' right edges. With 3 columns there are 7: 0 the left
  // margin, 1 the end of the name column, 2 to 4 the column edges, 5 the start of the right-hand
  // blank, 6 the right margin.
  SplitCount = columns + 4;
  SplitPosition.assign(static_cast<std::size_t>(SplitCount), 0);
  SplitPosition[0] = m.LeftMargin;
  SplitPosition[1] = SplitPosition[0] + ChrWidth * ReportLayout.FieldLength[0];
  for (int k = 0; k < columns; ++k) SplitPosition[k + 2] = SplitPosition[k + 1] + ColumnWidth(StartCol + k);
  // The last two are laid from the right edge inwards, the others from the left; what is left over
  // lies between the last column and the blank.
  SplitPosition[SplitCount - 1] = ReportPagePanel->width() - m.RightMargin;
  SplitPosition[SplitCount - 2] = SplitPosition[SplitCount - 1] - ChrWidth * ReportLayout.FieldLength[4];

  Grid->SetColCount(std::max(1, columns));
  for (int k = 0; k < columns; ++k) Grid->SetColWidths(k, SplitPosition[k + 2] - SplitPosition[k + 1]);
  // The grid's position is relative to the detail panel, which itself starts at the left margin,
  // hence the subtraction.
  Grid->setGeometry(SplitPosition[1] - SplitPosition[0], 0,
                    std::max(0, SplitPosition[SplitCount - 2] - SplitPosition[1]), DetailPanel->height());
  // The splitters belong to the window's own grid; filling another grid leaves them where they
  // are.
  if (Grid == DetailGrid) {
    EnsureSplitters(SplitCount);
    // A splitter stands 3 pixels left of its boundary. The x + 3 in SplitterDropped and the - 3 in
    // ViewSplitterLefts rely on the same offset.
    for (int i = 0; i < SplitCount; ++i) Splitter[i]->move(SplitPosition[i] - 3, 0);
    ShowSplitters(false);
  }
  MakePageRows(Grid, RowPageIndex());
}

void TViewReportForm::RebuildPages() {
  BuildPageList();
  PageCount = CountPages();
  // A new page count resets the page range to the whole report.
  FromPage = 1;
  ToPage = PageCount;
  // The page shown stays, but never past the new last page.
  PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
  ReportDisp();
}

void TViewReportForm::LayoutEdited() {
  FormShow();
  FormResize();
}

// Left edges of the splitters while one is dragged; nothing is stored. For positions 40, 110, 180,
// 250, 600, 700, dragging index 2 by 20 moves 180 and 250 to 200 and 270, so lefts 197 and 267. By
// -100 it stops at its neighbour 110, and 250 follows by the same -70 to 180.
std::vector<int> ViewSplitterLefts(const std::vector<int>& Position, int Index, int Delta, int Lo, int Hi) {
  const int n = static_cast<int>(Position.size());
  std::vector<int> lefts(Position.size());
  for (int j = 0; j < n; ++j) lefts[j] = Position[j] - 3;
  if (Index < 0 || Index >= n) return lefts;
  const int at = Position[Index];
  const int blank = n >= 2 ? Position[n - 2] : at;
  // The bounds of each role: the left margin not left of Lo (its right is the blank's start, where
  // every boundary it takes along stops); a boundary of the table between its left neighbour and
  // the blank's start; the blank's start not right of the right margin; the right margin not
  // right of Hi. The drop lays every boundary out afresh.
  constexpr int kOpen = 1 << 24;
  // A side without a bound of its own keeps kOpen, far outside any screen position.
  int low = -kOpen, high = kOpen;
  if (Index == 0) low = Lo, high = blank;
  else if (Index <= n - 3) low = Position[Index - 1], high = blank;
  else if (Index == n - 2) high = Position[n - 1];
  else high = Hi;
  // A column wider than the room stands alone on its page and may reach past the blank's start:
  // where a boundary stands is always within its bounds, so it never jumps.
  const int d = std::clamp(at + Delta, std::min(at, low), std::max(at, high)) - at;
  // The table's last edge, the blank's start and the right margin move alone. A boundary further
  // left takes along those up to the last edge, so the columns after it keep their widths.
  if (Index >= n - 3) {
    lefts[Index] = at + d - 3;
    return lefts;
  }
  // To the right, a boundary stops at the blank's start: 590 moved by 20 with the blank at 600
  // ends at 600. One already beyond the blank stays put.
  for (int j = Index; j <= n - 3; ++j)
    lefts[j] = (d > 0 ? std::min(Position[j] + d, std::max(blank, Position[j])) : Position[j] + d) - 3;
  return lefts;
}

// The name column's end stays over the end of the blank before the table (not the other way
// round): a name column dragged to nothing could not be widened again from the strip.
int TViewReportForm::FrontSplitter() const { return SplitCount >= 4 ? SplitCount - 3 : -1; }

void TViewReportForm::DragSplitter(int Index, int Delta, int Lo, int Hi) {
  // Worked out from the stored SplitPosition, not from where the splitters are now, so Delta is
  // the whole distance since the drag began and repeated calls do not add up.
  const std::vector<int> lefts = ViewSplitterLefts(
      std::vector<int>(SplitPosition.begin(), SplitPosition.begin() + SplitCount), Index, Delta, Lo, Hi);
  for (int j = 0; j < SplitCount; ++j)
    if (Splitter[j]->x() != lefts[j]) Splitter[j]->move(lefts[j], 0);
}

// Writes the dropped position into ReportLayout and returns whether a layout value was set. It
// does not lay the page out again itself.
bool TViewReportForm::SplitterDropped(int Index) {
  if (Index < 0 || Index >= SplitCount) return false;
  const int x = Splitter[Index]->x();
  if (x + 3 == SplitPosition[Index]) return false;
  if (Index == 0) {
    ReportLayout.LeftMargin = ScreenToMillimeters(x + 3);
    return true;
  }
  if (Index == SplitCount - 1) {
    ReportLayout.RightMargin = ScreenToMillimeters(ReportPagePanel->width() - x - 3);
    return true;
  }
  int field = 0;
  int chars = 0;
  if (Index == 1) {
    // The name column has no padding, and its width is the distance between the two splitters as
    // they now stand.
    chars = ViewColumnChars(x - Splitter[0]->x(), 0, ChrWidth);
  } else if (Index == SplitCount - 2) {
    field = 4;
    chars = ViewColumnChars(Splitter[Index + 1]->x() - x, 0, ChrWidth);
  } else {
    // Splitter 2 ends the page's first column. With StartCol 4, splitter 3 belongs to column 5.
    const int u = StartCol + Index - 2;
    field = ColumnField(u);
    chars = ViewColumnChars(x - Splitter[Index - 1]->x(), ColumnPadding(u), ChrWidth);
  }
  // Widths are kept in whole characters, so a short drag can round to the old length; that returns
  // false although the splitter has moved.
  if (field < 0 || field >= kLayoutFields || chars == ReportLayout.FieldLength[field]) return false;
  ReportLayout.FieldLength[field] = chars;
  return true;
}

// ---- Options -----------------------------------------------------------------------------------

void TViewReportForm::GFontSizeComboSelected(int Index) {
  EndLabelEdit();
  const int size = ViewFontSizeOfItem(GFontSizeCombo->itemText(Index));
  // Sizes outside the items' range of 6 to 18, including the 0 of an unknown text, and the size
  // already in use change nothing.
  if (size < 6 || size > 18 || size == GFontSize) return;
  GFontSize = size;
  FormShow();
  FormResize();
}

void TViewReportForm::GOrientationComboSelected(int Index) {
  EndLabelEdit();
  ReportLayout.Orientation = Index == 1 ? poLandscape : poPortrait;
  // The page must have its new size before FormShow and FormResize, because the layout is worked
  // out from the panel's width and height.
  SizePageToOrientation();
  FormShow();
  FormResize();
}

void TViewReportForm::ViewLineCheckBoxClick() {
  ViewLineMode = (ViewHLineCheckBox->isChecked() ? 1 : 0) + (ViewVLineCheckBox->isChecked() ? 2 : 0);
  // The lines take no part in the column widths or page split here, so showing the page again is
  // enough.
  ReportDisp();
}

void TViewReportForm::ViewSetBtnClick() {
  EndLabelEdit();
  // If the settings return false, the current layout and page stay as they are.
  if (!ExecuteViewSettings()) return;
  FormShow();
  FormResize();
}

}  // namespace nk::repo
