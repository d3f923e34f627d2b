/*
 * Shows a category tree page by page, with names and expand boxes in column 0 and amounts to the
 * right. Work.KeyList holds the lines and their open or closed marks; BuildPages turns it into
 * PageList, MakePageData cuts one page of that into ValueList, and painting, hover tests and
 * clicks all read ValueList. A change of the marks or of the amounts-only box therefore needs
 * PageList rebuilt first and the page data made after it. The option controls do this through
 * ResetPages and ReportDisp, an expand box through RebuildPages, which stays on the current page.
 */
#include "reports/ledger/CatTreeForm.h"

#include <QFrame>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

constexpr TColor kSilverTreeForm = 0x02C0C0C0;
constexpr TColor kGreyTreeForm = 0x02808080;
// The lowest byte is red and the highest of the three colour bytes is blue, so 0x000080 is a dark
// red.
constexpr TColor kMaroonTreeForm = 0x02000080;
constexpr TColor kHoverFillTreeForm = 0x02F0FFF0;  // RGB 240, 255, 240

// The parent widget owns the frame, so nothing here has to delete it.
QFrame* BevelTreeForm(QWidget* parent, int x) {
  auto* b = new QFrame(parent);
  b->setFrameShape(QFrame::VLine);
  b->setFrameShadow(QFrame::Sunken);
  b->setGeometry(x, 2, 2, kReportBtnPanelHeight - 4);
  return b;
}

}  // namespace

TCatTreeForm::TCatTreeForm(const ReportCall& Request, const ReportWork& Work, QWidget* parent, const QString& Absent,
                           int CheckBoxX, int Bevel3X)
    : TReportForm(Request, Work, parent), FAbsent(Absent) {
  CatLevelGroup = new TRadioGroupEs(BtnPanel);
  CatLevelGroup->setObjectName(QStringLiteral("CatLevelGroup"));
  CatLevelGroup->SetCaption(QStringLiteral(" "));
  CatLevelGroup->SetColumns(4);
  CatLevelGroup->SetItems({QStringLiteral("１階層"), QStringLiteral("２階層"), QStringLiteral("３階層"), QStringLiteral("全階層")});
  CatLevelGroup->setFont(nk::MakeFont(QStringLiteral("MS UI Gothic"), 9));
  // The design's width, or what the four captions need in the installed font; the controls to
  // its right move along.
  const int groupWidth = std::max(256, CatLevelGroup->sizeHint().width());
  // If the captions need 280 pixels, shift is 24: the bevel at 488 moves to 512, and the check box
  // and Bevel3 move by the same 24.
  const int shift = groupWidth - 256;
  PlaceLedgerBevel1(Bevel1);
  CatLevelGroup->setGeometry(225, 1, groupWidth, 31);
  BevelTreeForm(BtnPanel, 488 + shift);
  ShowCheckBox = AddOptionCheckBox(QStringLiteral("金額があるカテゴリーのみ"), 150, CheckBoxX + shift);
  ShowCheckBox->setObjectName(QStringLiteral("ShowCheckBox"));
  // Bevel3 also follows the check box's real width: a box 170 wide pushes it another 20 pixels to
  // the right.
  Bevel3 = BevelTreeForm(BtnPanel, Bevel3X + shift + ShowCheckBox->width() - 150);

  TrackHotCells([this] { return int(ValueList.size()); },
                [this](int Col, int Row) {
                  // The row is checked before ValueList is indexed, because an empty page still
                  // has one grid row. Column 0 holds the names and is never hot.
                  return Col >= 1 && Row >= 0 && Row < int(ValueList.size()) &&
                         HoverCell(Col, ValueList[std::size_t(Row)]);
                },
                [this](int X, int Y) { DetailGridClick(X, Y); });

  // The amounts-only box starts checked to learn whether any line has an amount; with none it is
  // disabled. Then the request decides.
  ShowCheckBox->setChecked(true);
  BuildPages();
  if (PageList.isEmpty()) ShowCheckBox->setEnabled(false);
  ShowCheckBox->setChecked(Request.Order1 == 0 && ShowCheckBox->isEnabled());
  // The clicked signal is not sent by setChecked, so setting the box from code does not start a
  // rebuild; only the user's click does.
  connect(ShowCheckBox, &QCheckBox::clicked, this, [this] { ShowCheckBoxClick(); });
  // A requested level outside 0 to 3 falls back to 3, all levels. The choice is set before OnClick
  // is assigned, so it cannot reach the handler here.
  CatLevelGroup->SetItemIndex(Request.CatLevel < 0 || Request.CatLevel > 3 ? 3 : Request.CatLevel);
  CatLevelGroup->OnClick = [this](QObject*) { CatLevelGroupClick(); };
}

bool TCatTreeForm::AmountsOnly() const { return ShowCheckBox->isChecked(); }

TCatAmount TCatTreeForm::CellText(int ACol, const TCatRow& Row) const {
  // An open branch shows no amount on its own line; a closed branch, a leaf or a total does.
  if (ACol != 1 || Row.Code.startsWith(u'-')) return {};
  return CatAmountText(PageKeyType, Row.Code, Row.Value, BaseMTypeDecimals);
}

QStringList TCatTreeForm::PageTexts() const {
  // The amount columns 1 to 4, empty where a report has fewer.
  QStringList lines;
  for (const TCatRow& row : ValueList) {
    QStringList cells{row.CName};
    for (int col = 1; col <= 4; ++col) cells << CellText(col, row).Text;
    lines << cells.join(u'\t');
  }
  return lines;
}

// The common show (also after the layout dialog's reset and back from the preview) rebuilds the
// pages here: the branches return to the level choice, and the report's own labels are laid out
// with the other header labels.
void TCatTreeForm::BuildPageList() {
  // The level must be applied before BuildPages, since the open and closed marks decide which
  // lines take up rows.
  ApplyCategoryLevel(Work.KeyList, CatLevelGroup->ItemIndex());
  LayoutOwnLabels();
  BuildPages();
}

void TCatTreeForm::BuildPages() {
  PageList = BuildCatPageList(Work.KeyList, AmountsOnly(), DetailPanel->height(), FAbsent);
}

void TCatTreeForm::ResetPages() {
  BuildPages();
  FirstOfNewPages();
}

QString TCatTreeForm::GetTypeCaption() {
  if (PageIndex < 0 || PageIndex >= PageList.size()) return {};
  const int first = PageList[PageIndex].toInt();
  // A PageList entry is the index of the page's first line written as text, so that line's code
  // gives the caption for the whole page.
  return first < Work.KeyList.size() ? CatGroupCaption(GetTabField(Work.KeyList[first], 1)) : QString();
}

void TCatTreeForm::MakePageData(TDrawGrid* Grid) {
  if (Grid == DetailGrid) {
    // The hovered cell belongs to the rows being replaced. Were it kept, a click could open the
    // list for a different line that now stands in the same place. Filling another grid leaves the
    // hover state alone.
    GridCol = GridRow = -1;
    GridBtnOn = false;
  }
  ValueList.clear();
  if (PageIndex >= 0 && PageIndex < PageList.size())
    ValueList =
        MakeCatPageRows(Work.KeyList, PageList[PageIndex].toInt(), AmountsOnly(), DetailPanel->height(), FAbsent);
  // The class of the first row decides how CatAmountText treats the amounts of the whole page; an
  // empty page gets '0'.
  PageKeyType = ValueList.empty() ? QChar(u'0') : LineChar(ValueList.front().Code, 2);
  // The grid keeps at least one row. On an empty page DrawDetail finds no entry for it in
  // ValueList and leaves it blank.
  Grid->SetRowCount(std::max<int>(1, int(ValueList.size())));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kCatRowHeight);
}

// Gives the x at which DrawDetail places the row's marker, so that clicks and painting agree; both
// must use the same indent. Row must be a valid index of ValueList.
int TCatTreeForm::MarkerX(int Row) const {
  const TRect cell = DetailGrid->CellRect(0, Row);
  return cell.Left + LevelIndent(LineChar(ValueList[std::size_t(Row)].Code, 1), ReportCharWidth, 0);
}

void TCatTreeForm::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                              const QWidget* Control) {
  // The font is taken afresh from the grid for every cell, because the code below changes its
  // size, style, colour and name and does not restore them.
  PCanvas.Font.Assign(Grid->font());
  PCanvas.Brush.Color = clWhite;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.FillRect(PageRect(PRect, Control));
  PCanvas.Brush.Style = bsClear;
  PCanvas.Font.Color = clBlack;
  if (ARow < 0 || ARow >= int(ValueList.size())) return;
  const TCatRow& row = ValueList[std::size_t(ARow)];
  const QString& code = row.Code;
  const QChar kind = LineChar(code, 0), level = LineChar(code, 1);

  if (kind == u'T') {
    const int l = PRect.Left, r = PRect.Right, t = PRect.Top, b = PRect.Bottom;
    // The rules of a total grow heavier towards the top of the tree: silver and grey from level 3
    // down, silver and black at level 2, and a double black line along the top edge for the rest.
    if (level >= u'3') {
      PageLine(PCanvas, kSilverTreeForm, 1, l, t, r, t, Control);
      PageLine(PCanvas, kGreyTreeForm, 1, l, b - 1, r, b - 1, Control);
    } else if (level == u'2') {
      PageLine(PCanvas, kSilverTreeForm, 1, l, t, r, t, Control);
      PageLine(PCanvas, clBlack, 1, l, b - 1, r, b - 1, Control);
    } else {
      PageLine(PCanvas, clBlack, 1, l, t, r, t, Control);
      PageLine(PCanvas, clBlack, 1, l, t + 1, r, t + 1, Control);
    }
  }

  // Amount cells leave here, after the background and the rules of a total but before the bold and
  // maroon styles, which are for names only.
  if (ACol != 0) {
    DrawAmounts(PCanvas, ACol, ARow, row, PRect, Control);
    return;
  }
  if (level == u'1') {
    PCanvas.Font.Size += 1;
    PCanvas.Font.Color = kMaroonTreeForm;
    PCanvas.Font.Style = fsBold;
  } else if (level == u'2') {
    if (LineChar(code, 2) == u'9') PCanvas.Font.Color = kMaroonTreeForm;
    PCanvas.Font.Style = fsBold;
  }
  const int x = PRect.Left + LevelIndent(level, ReportCharWidth, 0);
  PageDrawText(PCanvas, row.CName, TRect(x + 2, PRect.Top, PRect.Right, PRect.Bottom),
               DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, Control);
  // The expand box is drawn only without a Control, and not in a row of zero height.
  if (Control == nullptr && (kind == u'+' || kind == u'-') && PRect.Bottom > PRect.Top)
    DrawMarker(PCanvas, x, (PRect.Top + PRect.Bottom) / 2, PressedMark(kind, ARow, x), kSilverTreeForm, nullptr);
}

void TCatTreeForm::DrawAmountCell(TCanvas& PCanvas, int ACol, int ARow, const TCatRow& Row, nk::WideSum Value,
                                  bool ShowText, const TRect& PRect, const QWidget* Control, TColor Colour) {
  // A cell without text never lights up, and neither does one drawn for a Control.
  const bool hot = Control == nullptr && ARow == GridRow && ACol == GridCol && ShowText;
  // The area starts one pixel down so that the hover fill does not cover the rule along the cell's
  // top edge. The fill comes before the text and the frame after it.
  const TRect area(PRect.Left, PRect.Top + 1, PRect.Right, PRect.Bottom);
  if (hot) {
    PCanvas.Brush.Style = bsSolid;
    PCanvas.Brush.Color = kHoverFillTreeForm;
    PCanvas.FillRect(area);
    PCanvas.Brush.Style = bsClear;
  }
  if (ShowText) {
    const TCatAmount amount = CatAmountText(PageKeyType, Row.Code, Value, BaseMTypeDecimals);
    // Passing clDefault leaves the colour to CatAmountText; another colour overrides it.
    DrawTextCell(PCanvas, amount.Text, Colour == clDefault ? amount.Color : Colour, PRect, Control);
  }
  if (hot) DrawHotFrame(PCanvas, area);
}

void TCatTreeForm::DrawTextCell(TCanvas& PCanvas, const QString& Text, TColor Colour, const TRect& PRect,
                                const QWidget* Control) {
  PCanvas.Font.Color = Colour;
  PCanvas.Font.Name = GridFontName;
  PageDrawAmount(PCanvas, Text, TRect(PRect.Left, PRect.Top, PRect.Right - 4, PRect.Bottom),
                 DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, Control);
}

// ---- Options -----------------------------------------------------------------------------------

void TCatTreeForm::CatLevelGroupClick() {
  // Called for a changed choice only (the group tells no click on the level already chosen), so
  // the branches opened or closed by hand stay until another level is chosen.
  if (!DispEnabled) return;
  // Applying the level rewrites the marks in KeyList, so the pages have to be built again after it
  // and before the display.
  ApplyCategoryLevel(Work.KeyList, CatLevelGroup->ItemIndex());
  ResetPages();
  ReportDisp();
}

void TCatTreeForm::ShowCheckBoxClick() {
  // The level is not applied again here, so branches opened or closed by hand keep their state
  // while the filter changes.
  ResetPages();
  ReportDisp();
}

// ---- Expand boxes and drill-down -----------------------------------------------------------------

void TCatTreeForm::DetailGridClick(int X, int Y) {
  int col = -1, row = -1;
  DetailGrid->MouseToCell(X, Y, col, row);
  // The whole strip left of the marker position switches the branch, not just the box itself.
  // SwapTreeMark comes last in the condition because it changes the mark. If it returns false, the
  // click goes on to the drill-down test.
  if (col == 0 && row >= 0 && row < int(ValueList.size()) && X < MarkerX(row) &&
      SwapTreeMark(ValueList[std::size_t(row)].Index)) {
    RebuildPages();
    return;
  }
  // The drill-down takes the hovered cell, not the clicked coordinates, so nothing opens while no
  // amount cell is hot.
  if (GridRow < 0 || GridCol < 1) return;
  TObjRec obj;
  MakeObjRec(GridCol, GridRow, obj);
  ViewPopShowAtCell(this, DetailGrid, GridCol, GridRow, DrillMode(GridCol), obj);
}

// The column plays no part here: every amount opens its list in amActual mode.
TActualMode TCatTreeForm::DrillMode(int) const { return amActual; }

void TCatTreeForm::RebuildPages() {
  BuildPages();
  PagesCounted();
  UpdatePageButtons();
  // The lines before the switched one are unchanged: the page still begins where it began.
  PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
  // This follows the clamp because it reads PageIndex. If closing a branch cuts four pages to
  // three while the last is shown, the index drops from 3 to 2 first.
  MakePageData(DetailGrid);
  DetailGrid->viewport()->update();
}

void TCatTreeForm::MakeObjRec(int, int Row, TObjRec& ObjRec) const {
  const TCatRow& row = ValueList[std::size_t(Row)];
  // The category is looked up by the eight characters after kind and level; without CategoryList
  // the code stays empty.
  ObjRec.Code = CategoryList != nullptr ? CategoryList->FieldOfKey(row.Code.mid(2, 8), 1) : QString();
  ObjRec.Date1 = ParseDate(Request.Date1);
  ObjRec.Date2 = ParseDate(Request.Date2) + 1;
  ObjRec.KeyNoStr = row.KeyNoStr;
  ObjRec.DispUnit = duAllYear;
}

}  // namespace nk::repo
