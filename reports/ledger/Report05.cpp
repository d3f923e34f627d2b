/*
 * Shows the cash-flow report in a window and feeds its lines to the file output. The lines live in
 * Work.KeyList; BuildPageList turns them into a list of starting indexes, and MakePageData reads
 * the page at PageIndex into ValueList. Drawing and the mouse handlers work on ValueList by grid
 * row, and a row's Index leads back to its line in Work.KeyList. After a header is switched the
 * page list has to be built again before anything is shown, because a collapsed group changes
 * which lines count. The FileOut methods walk the same lines by index and keep their place in
 * FileSkipTo_.
 */
#include "reports/ledger/Report05.h"

#include "reports/frame/DrillDownList.h"

#include <QEvent>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/ReportKind.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailDrawing.h"
#include "reports/ledger/Report05File.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {
namespace {

constexpr TColor kMaroon05 = 0x02000080;
constexpr TColor kHotColor05 = 0x02F0FFF0;   // RGB 240, 255, 240
constexpr TColor kMarkColor = 0x02C0C0C0;  // silver
constexpr TColor kRed05 = 0x020000FF;
constexpr unsigned kLine05 = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

bool IsHeader05(const QString& Code) { return LineChar(Code, 0) == u'+' || LineChar(Code, 0) == u'-'; }

}  // namespace

TReport05Form::TReport05Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report05Form"));
  Detailed_ = Request.Kind == ReportKind::CashFlowDetail;
  SelectGroupLabel = MakeSelectGroupLabel(18);
  LayoutSelectGroupLabel(SelectGroupLabel, Request.SelectGroup);
  Bevel1->hide();  // no options, no separators
  DetailGrid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseDown(b, x, y); };
  DetailGrid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { DetailGridMouseMove(x, y); };
  DetailGrid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseUp(b, x, y); };
  // Qt sends move events without a pressed button only to widgets with tracking on, and the hot
  // amount cell depends on such moves.
  DetailGrid->setMouseTracking(true);
  DetailGrid->viewport()->setMouseTracking(true);
  // The parameter Work hides the member, so this-> is needed. From here on the member's KeyList
  // holds the summary lines, and every index used by pages, rows and file output counts in that
  // list.
  if (!Detailed_) this->Work.KeyList = BuildSummaryLines(this->Work.KeyList);
}

// The amount column's title stands at its right, over the amounts.
bool TReport05Form::TitleRightAligned(int Index) const { return Index == 2; }

QString TReport05Form::GetTypeCaption() {
  if (!Detailed_ || PageIndex < 0 || PageIndex >= PageList.size()) return QString();
  // A page entry is the index of the page's first line, written as a number, so that line tells
  // which side the page shows.
  const int i = ParseInt(PageList[PageIndex]);
  return i >= 0 && i < Work.KeyList.size() ? CashFlowTypeCaption(Work.KeyList[i]) : QString();
}

// The panel height passed here must be the one MakePageData passes on: with another height the
// rows read would overlap the next page's start or stop short of it.
void TReport05Form::BuildPageList() { PageList = BuildCashFlowPages(Work.KeyList, Detailed_, DetailPanel->height()); }

void TReport05Form::RebuildPages() {
  // PageList comes first, since the counting, the buttons and the display that follow have to see
  // the new pages.
  BuildPageList();
  PagesCounted();
  UpdatePageButtons();
  ReportDisp();
}

void TReport05Form::MakePageData(TDrawGrid* Grid) {
  // An index outside the page list becomes -1, for which the detailed report reads no rows; the
  // plain report has one page and ignores the entry.
  const int entry = PageIndex >= 0 && PageIndex < PageList.size() ? ParseInt(PageList[PageIndex]) : -1;
  ValueList = ReadReport05Page(Work.KeyList, Detailed_, entry, DetailPanel->height(), PageKeyMode);
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kDetailRowHeight);
  if (Grid == DetailGrid) {
    // GridIndex is a row of the page shown before, so it is dropped with the pressed state;
    // filling another grid leaves the mouse state of the window alone.
    GridIndex = -1;
    GridBtnOn = false;
  }
}

// The plain report moves its lines in by one step: level 2 takes the indent of level 3, and the
// other levels that of level 2. The detailed report uses the line's own level.
int TReport05Form::CaptionIndent(const QString& Code) const {
  const QChar level = LineChar(Code, 1);
  if (!Detailed_) {
    if (level == u'2') return LevelIndent(u'3', ReportCharWidth, 0);
    return LevelIndent(u'2', ReportCharWidth, 0);
  }
  return LevelIndent(level == u'3' ? QChar(u'3') : level, ReportCharWidth, 0);
}

void TReport05Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  // The ground is painted before the early returns, so blank lines and grid rows past the end of
  // ValueList are still covered.
  DetailCellGround(Grid, PCanvas, PRect, false, Control);
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const TReport05Row& row = ValueList[static_cast<size_t>(ARow)];
  const QString& key = row.Code;
  const QChar kind = LineChar(key, 0);
  const QChar level = LineChar(key, 1);
  if (kind == u'N') return;
  // Rules.
  if (!Detailed_) {
    if (IsHeader05(key) && level == u'1') DetailRule(PCanvas, PRect, PRect.Bottom - 1, clBlack, Control);
    if (kind == u'T' && level == u'1') DetailRule(PCanvas, PRect, PRect.Top, clBlack, Control);
    // The net line, key "T09H700000", has kind T and level 0 and gets a double rule, at Top and
    // Top + 1. A side total such as "T19S600000" gets the single one above.
    if (kind == u'T' && level == u'0') {
      DetailRule(PCanvas, PRect, PRect.Top, clBlack, Control);
      DetailRule(PCanvas, PRect, PRect.Top + 1, clBlack, Control);
    }
  } else {
    if (kind == u'T') DetailRule(PCanvas, PRect, PRect.Top, clBlack, Control);
    if (kind == u'+') DetailRule(PCanvas, PRect, PRect.Bottom - 1, clBlack, Control);
  }
  // The sizes below are set from this saved value, as steps of 1 or 2 over the size the canvas
  // came with.
  const int size = PCanvas.Font.Size;
  if (ACol == 0) {
    if (!Detailed_) {
      if (IsHeader05(key) && level == u'1') {
        PCanvas.Font.Size = size + 2;
        PCanvas.Font.Color = kMaroon05;
        PCanvas.Font.Style = fsBold;
      } else if (kind == u'T') {
        PCanvas.Font.Size = size + 1;
        PCanvas.Font.Color = kMaroon05;
        PCanvas.Font.Style = fsBold;
      } else if (level == u'2') {
        PCanvas.Font.Style = fsBold;
      }
    } else if (level == u'0' || level == u'1') {
      PCanvas.Font.Size = size + 1;
      PCanvas.Font.Color = kMaroon05;
      PCanvas.Font.Style = fsBold;
    } else if (level == u'2') {
      PCanvas.Font.Style = fsBold;
    }
    const int x = PRect.Left + CaptionIndent(key);
    PageDrawText(PCanvas, row.CName, TRect{x + kDetailTextInset, PRect.Top, PRect.Right, PRect.Bottom}, kLine05, Control);
    // Fold marks are drawn only when Control is null, as is the hot cell below. The mark is
    // centred on x, and the caption starts kDetailTextInset to its right.
    if (Control == nullptr && IsHeader05(key))
      DrawMarker(PCanvas, x, (PRect.Top + PRect.Bottom) / 2, PressedMark(kind, ARow, x), kMarkColor, Control);
    return;
  }
  // An expanded header shows no amount, because its group's total follows below. A collapsed one
  // hides that total and so shows the amount itself.
  if (ACol != 1 || kind == u'-') return;
  const bool hot = Control == nullptr && ARow == GridIndex;
  if (hot) {
    PCanvas.Brush.Style = bsSolid;
    PCanvas.Brush.Color = kHotColor05;
    // The fill starts one pixel below the top so that it does not paint over the rule a total row
    // has drawn there.
    PCanvas.FillRect(TRect{PRect.Left, PRect.Top + 1, PRect.Right, PRect.Bottom});
    PCanvas.Brush.Style = bsClear;
  }
  DrawAmountText(PCanvas, PRect, CashFlowAmountText(row.Value), row.Value < Currency() ? kRed05 : clBlack, Control);
  if (hot) DrawHotFrame(PCanvas, PRect);
}

void TReport05Form::DetailGridMouseDown(TMouseButton Button, int X, int Y) {
  GridPressDown(Button, X, Y, static_cast<int>(ValueList.size()));
  RedrawCell(1, GridIndex);
}

void TReport05Form::DetailGridMouseMove(int X, int Y) {
  SplitterHide();
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  int hot = -1;
  // Only an amount cell whose row can be opened becomes hot; anywhere else -1 goes to SetHotRow,
  // so no hot row is left for the release to act on.
  if (c == 1 && r >= 0 && r < static_cast<int>(ValueList.size()) && CashFlowRowOpens(ValueList[static_cast<size_t>(r)].Code))
    hot = r;
  SetHotRow(1, hot);
}

void TReport05Form::DetailGridMouseUp(TMouseButton Button, int X, int Y) {
  const bool left = GridPressUp(Button);
  RedrawCell(1, GridIndex);
  if (!left) return;
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  if (c == 0 && r >= 0 && r < static_cast<int>(ValueList.size())) {
    // The row number counts shown rows on this page, while Index counts lines of Work.KeyList,
    // which is what SwapTreeMark needs.
    const int index = ValueList[static_cast<size_t>(r)].Index;
    if (X < LevelIndent(LineChar(Work.KeyList[index], 1), ReportCharWidth, 0) && SwapTreeMark(index)) {
      // The header's mark decides which lines NextShownLine passes over, so the pages are made
      // anew. The return keeps the same click from also opening the journal lines.
      RebuildPages();
      return;
    }
  }
  // A click on an amount that can be opened lists the journal entries behind it.
  if (GridIndex >= 0) ViewPopShowAtCell(this, DetailGrid, 1, GridIndex, amActual, MakeObjRec(GridIndex));
}

// A row outside ValueList gives a default record. The category is looked up by the key without its
// kind and level: "T19S600000" gives "9S600000". Date2 is set one day past the request's second
// date.
TObjRec TReport05Form::MakeObjRec(int Row) const {
  TObjRec rec;
  if (Row < 0 || Row >= static_cast<int>(ValueList.size())) return rec;
  const TReport05Row& row = ValueList[static_cast<size_t>(Row)];
  if (CategoryList != nullptr) rec.Code = CategoryList->FieldOfKey(row.Code.mid(2, 8), 1);
  rec.Date1 = ParseDate(Request.Date1);
  rec.Date2 = ParseDate(Request.Date2) + 1;
  rec.KeyNoStr = row.KeyNoStr;
  rec.DispUnit = duAllYear;
  return rec;
}

bool TReport05Form::eventFilter(QObject* watched, QEvent* event) {
  // No move event arrives once the pointer has left the viewport, so the hot row is cleared here.
  // The event still goes on to the base class, whose answer is returned.
  if (watched == DetailGrid->viewport() && event->type() == QEvent::Leave) ClearHotRow();
  return TReportForm::eventFilter(watched, event);
}

bool TReport05Form::FileOutScanTexts() {
  return report05::ScanUnicodeTexts(Work.KeyList, Detailed_, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

void TReport05Form::FileOutHeading() {
  // Starting again from 0 lets a second output write from the first line; a value left by an
  // earlier walk would suppress rows.
  FileSkipTo_ = 0;
  report05::WriteHeadingRows(Request, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
  // The plain report gets its one block here, while the detailed report's blocks come from
  // WriteLineRows at the side headers.
  if (!Detailed_) report05::WriteGroupRows(QString());
}

bool TReport05Form::FileOutWritesKey(int KeyIndex) const {
  // The walk goes on after a collapsed group: its lines get neither a progress step nor rows.
  return KeyIndex >= FileSkipTo_ && KeyIndex < Work.KeyList.size();
}

void TReport05Form::FileOutKey(int KeyIndex) {
  if (!FileOutWritesKey(KeyIndex)) return;
  report05::WriteLineRows(Work.KeyList, KeyIndex, Detailed_);
  FileSkipTo_ = NextShownLine(Work.KeyList, KeyIndex);
}

bool TReport05Form::FileOutUsesFont() const { return false; }

void ShowReport05(const ReportCall& Request, const ReportWork& Work) {
  nk::repo::ShowReport<TReport05Form>(Request, Work);
}

}  // namespace nk::repo
