/*
 * Pages through categories ranked by amount within their group and opens the journal entries
 * behind an amount. BuildPageList re-sorts Work.KeyList in place and yields the index of each
 * page's first line; from that index GetTypeCaption sets the caption and PageValue, and
 * MakePageData fills ValueList. DrawDetail and MakeObjRec then read ValueList by grid row. The
 * group totals are computed once in the constructor, which is enough because ranking changes the
 * order and the rank field but no amount or group number.
 */
#include "reports/ledger/Report08.h"

#include "reports/frame/DrillDownList.h"

#include <QEvent>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailDrawing.h"
#include "reports/ledger/Report05Rows.h"
#include "reports/ledger/Report08File.h"
#include "reports/ledger/Report08Rows.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {
namespace {

constexpr TColor kHotColor08 = 0x02F0FFF0;
constexpr unsigned kLine08 = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

}  // namespace

TReport08Form::TReport08Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report08Form"));
  OrderGroup = new TRadioGroupEs(BtnPanel);
  OrderGroup->setObjectName(QStringLiteral("OrderGroup"));
  QFont ui(QStringLiteral("MS UI Gothic"));
  ui.setPointSize(9);
  OrderGroup->setFont(ui);
  OrderGroup->SetCaption(QStringLiteral(" "));
  OrderGroup->SetColumns(2);
  OrderGroup->SetItems({QStringLiteral("降順"), QStringLiteral("昇順")});
  OrderGroup->setGeometry(kLedgerOptionX, -1, 121, 31);
  OrderGroup->setFocusPolicy(Qt::NoFocus);
  // An Order1 of 1 selects item 1, ascending; other values select item 0, descending.
  OrderGroup->SetItemIndex(Request.Order1 == 1 ? 1 : 0);
  // The handler is attached after the initial choice, so making that choice cannot start a re-page
  // while the form is still being built.
  OrderGroup->OnClick = [this](QObject*) { OrderGroupClick(); };
  PlaceLedgerBevel1(Bevel1);
  ShowBevel2After(OrderGroup, 7);

  SelectGroupLabel = MakeSelectGroupLabel(18);
  LayoutSelectGroupLabel(SelectGroupLabel, Request.SelectGroup);
  // The rank and name columns hold no tree marks.
  DetailGrid->OnMouseDown = [this](QObject*, TMouseButton Button, TShiftState, int x, int y) {
    GridPressDown(Button, x, y, 0);
    // Column 2 holds the amount, and DrawDetail highlights the row equal to GridIndex, so the cell
    // is repainted on press and again on release.
    RedrawCell(2, GridIndex);
  };
  DetailGrid->OnMouseMove = [this](QObject*, TShiftState, int x, int y) {
    SplitterHide();
    int c = -1, r = -1;
    DetailGrid->MouseToCell(x, y, c, r);
    // Only the amount column over a filled row counts as hot; elsewhere -1 is passed, which
    // matches no row.
    const int hot = c == 2 && r >= 0 && r < static_cast<int>(ValueList.size()) ? r : -1;
    SetHotRow(2, hot);
  };
  DetailGrid->OnMouseUp = [this](QObject*, TMouseButton Button, TShiftState, int, int) {
    const bool left = GridPressUp(Button);
    RedrawCell(2, GridIndex);
    // A left click on an amount lists the journal entries behind it.
    if (left && GridIndex >= 0)
      ViewPopShowAtCell(this, DetailGrid, 2, GridIndex, amActual, MakeObjRec(GridIndex));
  };
  DetailGrid->setMouseTracking(true);
  // Qt delivers mouse events of a scroll area to its viewport, and without tracking there, moves
  // arrive only while a button is held.
  DetailGrid->viewport()->setMouseTracking(true);
  TotalValue = AbcGroupTotals(Work.KeyList);
}

void TReport08Form::BuildPageList() {
  // RankLines reorders Work.KeyList and rewrites the ranks, so an index into the list kept from
  // before this call is stale. A null OrderGroup counts as descending.
  PageList = RankLines(Work.KeyList, OrderGroup != nullptr && OrderGroup->ItemIndex() == 1, DetailPanel->height());
}

void TReport08Form::OrderGroupClick() {
  if (!DispEnabled) return;
  RepageFromFirst();
}

// Besides returning the caption, this sets PageValue, the divisor of the share column. With a page
// index out of range it returns early and PageValue keeps its former value.
QString TReport08Form::GetTypeCaption() {
  if (PageIndex < 0 || PageIndex >= PageList.size()) return QString();
  const int i = ParseInt(PageList[PageIndex]);
  if (i < 0 || i >= Work.KeyList.size()) return QString();
  PageValue = TotalValue.value(ParseInt(GetTabField(Work.KeyList[i], 4)));
  return AbcTypeCaption(GetTabField(Work.KeyList[i], 1), PageValue);
}

void TReport08Form::MakePageData(TDrawGrid* Grid) {
  ValueList.clear();
  // The returned caption is dropped here; the call must come before the drawing that divides by
  // PageValue.
  GetTypeCaption();  // PageValue of the page
  const int entry = PageIndex >= 0 && PageIndex < PageList.size() ? ParseInt(PageList[PageIndex]) : -1;
  if (entry >= 0 && entry < Work.KeyList.size()) {
    const QString code = GetTabField(Work.KeyList[entry], 1);
    PageKeyType = code.isEmpty() ? QChar(u'0') : code[0];
    PageKeyMode = code.size() > 2 ? code[2] : QChar(u'0');
    const QString group = GetTabField(Work.KeyList[entry], 4);
    int used = 0;
    // Rows are added while one more fits: with rows 20 high and a panel of 70, used runs 0, 20, 40
    // and the loop stops at 60 with three rows. RankLines breaks pages by the same rule with its
    // own row height of 20, so the two heights must agree or lines would be skipped or repeated
    // between pages.
    for (int i = entry; i < Work.KeyList.size() && used + kDetailRowHeight <= DetailPanel->height(); ++i) {
      const QString& line = Work.KeyList[i];
      if (GetTabField(line, 4) != group) break;
      ValueList.push_back({GetTabField(line, 1), GetTabField(line, 2), GetTabField(line, 3),
                           ReportLineWide(line, 5), ParseInt(GetTabField(line, 6))});
      used += kDetailRowHeight;
    }
  }
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kDetailRowHeight);
  // Filling another grid leaves the window's pressed row as it is.
  if (Grid == DetailGrid) {
    GridIndex = -1;
    GridBtnOn = false;
  }
}

void TReport08Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  DetailCellGround(Grid, PCanvas, PRect, false, Control);
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const TReport08Row& row = ValueList[static_cast<size_t>(ARow)];
  const QString gothic = QStringLiteral("ＭＳ ゴシック");
  switch (ACol) {
    case 0:
      PCanvas.Font.Name = gothic;
      PageDrawText(PCanvas, QString::number(row.Order), PRect, DT_CENTER | kLine08, Control);
      break;
    case 1: DrawCellText(PCanvas, PRect, row.CName, false, Control); break;
    case 2: {
      // The highlight is drawn only when Control is null, so a drawing made for a control shows
      // the same row plain.
      const bool hot = Control == nullptr && ARow == GridIndex;
      if (hot) {
        PCanvas.Brush.Style = bsSolid;
        PCanvas.Brush.Color = kHotColor08;
        // Starting one pixel lower leaves the top pixel row of the cell unfilled.
        PCanvas.FillRect(TRect{PRect.Left, PRect.Top + 1, PRect.Right, PRect.Bottom});
        PCanvas.Brush.Style = bsClear;
      }
      // The text uses the narrowed amount, while the colour is chosen by the sign of the exact
      // one.
      DrawAmountText(PCanvas, PRect, CashFlowAmountText(row.Value.Within()), AbcAmountColor(PageKeyType, PageKeyMode, row.Value),
                     Control);
      if (hot) DrawHotFrame(PCanvas, PRect);
      break;
    }
    case 3: DrawAmountText(PCanvas, PRect, AbcShareText(row.Value, PageValue), clBlack, Control); break;
    default: break;
  }
}

// Title indexes run one above the grid columns: titles 3 and 4 belong to the amount and share
// drawn in columns 2 and 3.
bool TReport08Form::TitleRightAligned(int Index) const { return Index == 3 || Index == 4; }

TObjRec TReport08Form::MakeObjRec(int Row) const {
  TObjRec rec;
  if (Row < 0 || Row >= static_cast<int>(ValueList.size())) return rec;
  const TReport08Row& row = ValueList[static_cast<size_t>(Row)];
  // Without a CategoryList the code stays at its default, and the rest of the record is still
  // filled.
  if (CategoryList != nullptr) rec.Code = CategoryList->FieldOfKey(row.KeyNo, 1);
  rec.Date1 = ParseDate(Request.Date1);
  // The end is moved one day on, so a request ending on the 31st gives the 1st of the following
  // month.
  rec.Date2 = ParseDate(Request.Date2) + 1;
  rec.KeyNoStr = row.KeyNoStr;
  rec.DispUnit = duAllYear;
  return rec;
}

bool TReport08Form::eventFilter(QObject* watched, QEvent* event) {
  // No move event comes once the pointer has left the grid, so the hot row has to be cleared here.
  // The event still goes on to the base class.
  if (watched == DetailGrid->viewport() && event->type() == QEvent::Leave) ClearHotRow();
  return TReportForm::eventFilter(watched, event);
}

bool TReport08Form::FileOutScanTexts() {
  return report08::ScanUnicodeTexts(Work.KeyList, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

void TReport08Form::FileOutHeading() {
  report08::WriteHeadingRows(Request, ReportTitleLabel->Caption(), SelectGroupLabel->Caption());
}

void TReport08Form::FileOutKey(int KeyIndex) {
  // The whole list is passed, not one line, because WriteLineRows looks at the line before to see
  // whether a group begins.
  if (KeyIndex >= 0 && KeyIndex < Work.KeyList.size()) report08::WriteLineRows(Work.KeyList, KeyIndex, TotalValue);
}

bool TReport08Form::FileOutUsesFont() const { return false; }

void ShowReport08(const ReportCall& Request, const ReportWork& Work) {
  nk::repo::ShowReport<TReport08Form>(Request, Work);
}

}  // namespace nk::repo
