/*
 * Shows diary days as wrapped text lines on numbered pages and lets a title be clicked to read its
 * whole day. Everything rests on one measure, DiaryWidth: BuildDiaryPages counts each day's lines
 * at it, MakePageData reads the days again at it to fill ValueList, and the file output passes it
 * on. The page list holds only day and line numbers, so it has to be rebuilt whenever the width or
 * the titles-only option changes. Mouse handling acts only with titles only, where the hot row
 * GridIndex points into ValueList.
 */
#include "reports/ledger/Report11.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/DiaryKeys.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report11File.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "viewers/DataDiary.h"
#include "viewers/DiaryPreview.h"

namespace nk::repo {
namespace {

constexpr int kTitleCheckWidth = 70;
constexpr unsigned kLine11 = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

QStringList DiaryPageList(const QList<int>& Lines, int LinePerPage) {
  const int per = std::max(1, LinePerPage);
  QStringList pages;
  int used = per;  // the first day opens a page
  for (int i = 0; i < Lines.size(); ++i) {
    const int n = Lines[i];
    while (used + n > per) {
      // The earlier page holds per - used of this day's lines (none when it was full).
      pages << JoinSemicolonFields(QString::number(i), QString::number(std::max(0, per - used)));
      // The value may fall below zero: -1 means that one line of this day already stands on an
      // earlier page, so the next entry for the day would start at line per + 1.
      used -= per;
    }
    used += n;
  }
  return pages;
}

TReport11Form::TReport11Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report11Form"));
  TypeLabel->hide();
  HeaderPanel->resize(HeaderPanel->width(), kDiaryHeaderHeight);
  ReportTitleLabel->move(ReportTitleLabel->x(), kDiaryTitleTop);
  // Only the WindowText role is changed on this copy, so the box's other colours stay as they
  // were.
  QPalette silver = TitlePaintBox->palette();
  silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
  TitlePaintBox->setPalette(silver);

  TitleCheckBox = AddOptionCheckBox(QStringLiteral("表題のみ"), kTitleCheckWidth, kLedgerOptionX);
  TitleCheckBox->setObjectName(QStringLiteral("TitleCheckBox"));
  TitleCheckBox->setChecked(false);
  TitleCheckBox->setFocusPolicy(Qt::NoFocus);
  connect(TitleCheckBox, &QCheckBox::clicked, this, [this] { TitleCheckBoxClick(); });
  PlaceLedgerBevel1(Bevel1);
  ShowBevel2After(TitleCheckBox, 4);

  DetailGrid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseDown(b, x, y); };
  DetailGrid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { DetailGridMouseMove(x, y); };
  DetailGrid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int, int) { DetailGridMouseUp(b); };
  DetailGrid->setMouseTracking(true);
  // Qt reports moves without a pressed button only to widgets that track the mouse; without this a
  // title would not light up under the pointer.
  DetailGrid->viewport()->setMouseTracking(true);
}

QString TReport11Form::GetTypeCaption() { return QString(); }

bool TReport11Form::TitlesOnly() const { return TitleCheckBox->isChecked(); }

int TReport11Form::DiaryWidth() const {
  // Fewer than five splitters means the text column has no bounds yet, and the width is 0.
  if (Splitter.size() < 5) return 0;
  return std::max(0, Splitter[4]->x() - Splitter[3]->x() - 2);
}

void TReport11Form::BuildPageList() { BuildDiaryPages(); }

void TReport11Form::BuildDiaryPages() {
  const int w = DiaryWidth();
  const bool titles = TitlesOnly();
  // Held over the whole loop, so the diary tables are not opened again for each day.
  const DiaryTableScope open;
  QList<int> counts;
  counts.reserve(Work.KeyList.size());
  for (const QString& day : Work.KeyList) {
    // Counts come from the same reader, width and option that MakePageData uses; a difference
    // between the two would make the line numbers in the page list point at other lines.
    ReportDiaryRead(day, DiaryList, w, titles);
    counts << static_cast<int>(DiaryList.size());
  }
  PageList = DiaryPageList(counts, LinePerPage);
}

void TReport11Form::TitleCheckBoxClick() { RepageFromFirst(); }

int TReport11Form::SplitterCharacters(int Left, int PriorLeft) const {
  // The diary's own cell: a tenth of a pixel wider than the report's character.
  const double w = std::nearbyint((Left - PriorLeft - 2) / (ReportCharWidth + 0.1));
  return std::max(0, static_cast<int>(w));
}

void TReport11Form::ColumnsChanged() {
  // The pages follow the new text width; the page shown stays unless the report got shorter.
  // They are cut after the layout placed the splitters, at the width the rows are wrapped at: cut
  // at the dropped splitters (before their widths are rounded to whole characters), a day could
  // wrap to another number of lines on the page than in the page list and repeat or lose a line.
  const QStringList before = PageList;
  BuildDiaryPages();
  if (PageList == before) return;
  PagesCounted();
  // PageCount is read after PagesCounted has run on the new list. With PageIndex 7 and 5 pages
  // left the page becomes index 4; with no pages it becomes 0.
  if (PageIndex > PageCount - 1) PageIndex = std::max(0, PageCount - 1);
}

// Fills the page from its entry "i;j": day i from line j, then the following days from their first
// line, until the page is full or the days run out. A PageIndex outside the list leaves an empty
// grid.
void TReport11Form::MakePageData(TDrawGrid* Grid) {
  ValueList.clear();
  const int per = std::max(1, LinePerPage);
  if (PageIndex >= 0 && PageIndex < PageList.size()) {
    const QString& entry = PageList[PageIndex];
    int i = ParseInt(GetSemicolonField(entry, 1));
    int j = ParseInt(GetSemicolonField(entry, 2));
    const int w = DiaryWidth();
    const bool titles = TitlesOnly();
    const DiaryTableScope open;
    while (ValueList.size() < per && i >= 0 && i < Work.KeyList.size()) {
      ReportDiaryRead(Work.KeyList[i], DiaryList, w, titles);
      for (int k = std::max(0, j); k < DiaryList.size() && ValueList.size() < per; ++k) ValueList << DiaryList[k];
      // The starting line belongs to the first day of the page alone; keeping it would cut the
      // beginning off the days after it.
      j = 0;
      ++i;
    }
  }
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kDiaryRowHeight);
  // The hot row and the press state refer to the rows just replaced, so they are dropped, but only
  // when the window's own grid was filled.
  if (Grid == DetailGrid) {
    GridIndex = -1;
    GridBtnOn = false;
  }
}

void TReport11Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  PCanvas.Font.Assign(Grid->font());
  PCanvas.Font.Color = clBlack;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.Brush.Color = Grid->Color();
  PCanvas.FillRect(PageRect(PRect, Control));
  PCanvas.Brush.Style = bsClear;
  if (ARow < 0 || ARow >= ValueList.size()) return;
  const QString& line = ValueList[ARow];
  const QString date = GetTabField(line, 1);
  // A day's first line (other than the page's first row) opens with a silver rule.
  if (!TitlesOnly() && ARow > 0 && !date.isEmpty())
    PageLine(PCanvas, kDiaryRuleColor, 1, PRect.Left, PRect.Top, PRect.Right, PRect.Top, Control);
  // Column 0 holds the date, empty on continuation lines; column 1 is a gap that gets only its
  // background, and column 2 holds the text.
  if (ACol == 0) {
    if (!date.isEmpty())
      PageDrawText(PCanvas, FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(date)), PRect,
                   kLine11 | DT_CENTER, Control);
    return;
  }
  if (ACol != 2) return;
  // A null Control stands for drawing on the screen; the highlight is left out elsewhere.
  const bool hot = Control == nullptr && ARow == GridIndex;
  if (hot) {
    PCanvas.Brush.Style = bsSolid;
    PCanvas.Brush.Color = kDiaryHotColor;
    PCanvas.FillRect(PRect);
    PCanvas.Brush.Style = bsClear;
  }
  PageDrawWrappedLine(PCanvas, DiaryShownText(line), TRect{PRect.Left + 2, PRect.Top, PRect.Right, PRect.Bottom},
                      kLine11, Control);
  if (hot) DrawHotFrame(PCanvas, PRect);
}

TRect TReport11Form::TitleRectOf(int Index, const QString& Text) const {
  return GetTitleRect(TitlePaintBox, Index, false, Text);
}

void TReport11Form::DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  // On paper the diary has no column titles.
  if (Control != nullptr) return;
  PCanvas.Brush.Color = clWhite;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.FillRect(TRect{0, 0, PaintBox->width(), PaintBox->height()});
  // The date and text columns are named only while their widths are adjusted.
  if (!SplittersShown()) return;
  PCanvas.Font.Assign(PaintBox->font());
  PCanvas.Font.Color = kTitleFixedColor;
  PCanvas.Brush.Style = bsClear;
  // Title numbers count from 1 while DefFieldName counts from 0; title 2 is the blank column.
  for (int i : {1, 3}) {
    const QString text = ReportLayout.DefFieldName[static_cast<size_t>(i - 1)];
    const TRect r = TitleRectOf(i, text);
    if (r.Left >= r.Right) continue;
    PageDrawText(PCanvas, text, TRect{r.Left + 2, r.Top, r.Right - 2, r.Bottom}, kLine11 | DT_CENTER, nullptr);
  }
}

void TReport11Form::DetailGridMouseMove(int X, int Y) {
  SplitterHide();
  if (!TitlesOnly()) return;
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  // Outside the text column or below the last line the hot row becomes -1, which also puts out the
  // title lit before.
  const int hot = c == 2 && r >= 0 && r < ValueList.size() ? r : -1;
  SetHotRow(2, hot);
}

void TReport11Form::DetailGridMouseLeave() {
  if (TitlesOnly()) ClearHotRow();
}

// The diary's columns hold no tree marks: a press only sinks the hot title.
void TReport11Form::DetailGridMouseDown(TMouseButton Button, int X, int Y) {
  if (!TitlesOnly()) return;
  GridPressDown(Button, X, Y, 0);
  RedrawCell(2, GridIndex);
}

void TReport11Form::DetailGridMouseUp(TMouseButton Button) {
  if (!TitlesOnly()) return;
  const bool left = GridPressUp(Button);
  RedrawCell(2, GridIndex);
  // The row is checked again because no title may be hot when the button comes up. With titles
  // only a row carries its day's date in field 1, and that date selects the day to show.
  if (left && GridIndex >= 0 && GridIndex < ValueList.size())
    ShowDiaryPopup(GetTabField(ValueList[GridIndex], 1));
}

// Reads the whole day into DiaryList, which is only a working list: the rows on the page live in
// ValueList and stay untouched.
void TReport11Form::ShowDiaryPopup(const QString& DDate) {
  if (DDate.isEmpty()) return;
  DiaryTextRead(DDate, DiaryList);
  WrapTextLines(DiaryList, DiaryWidth());
  // Added after the wrapping, so the date heading stays one line whatever the column's width.
  DiaryList.prepend(QStringLiteral("【") + nk::DiaryDayText(ParseDate(DDate)) + QStringLiteral("】"));
  // Any key, a button released or the wheel ends it (its answer does not matter here).
  nk::DiaryPreviewPopup popup(this, DiaryList, nullptr);
  popup.Run(QCursor::pos());
}

bool TReport11Form::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the grid sends no further move event to it, so the hot title has to be cleared here.
  // The event still goes on to the base class.
  if (watched == DetailGrid->viewport() && event->type() == QEvent::Leave) DetailGridMouseLeave();
  return TReportForm::eventFilter(watched, event);
}

// Scans with the width and option that FileOutKey writes with, so the lines checked are the lines
// written.
bool TReport11Form::FileOutScanTexts() { return report11::ScanUnicodeTexts(Work, DiaryWidth(), TitlesOnly()); }

void TReport11Form::FileOutHeading() {
  report11::WriteDiaryHeadingRows(Request, ReportTitleLabel->Caption());
  report11::WriteRuleRow();
}

void TReport11Form::FileOutKey(int KeyIndex) {
  if (KeyIndex >= 0 && KeyIndex < Work.KeyList.size())
    report11::WriteDayRows(Work.KeyList[KeyIndex], DiaryWidth(), TitlesOnly());
}

bool TReport11Form::FileOutUsesFont() const { return false; }

void ShowReport11(const ReportCall& Request, const ReportWork& Work) {
  nk::repo::ShowReport<TReport11Form>(Request, Work);
}

}  // namespace nk::repo
