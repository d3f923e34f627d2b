/*
 * Shows the account totals page by page, and feeds the same lines to the file output.
 * BuildPageList cuts the key list into pages, MakePageData turns the current page into ValueList,
 * and DrawDetail, CanOpen and the click handler then read that list by grid row. The check box and
 * the panel height go into both the page list and the page rows, so the two must be made from the
 * same state. A click either switches a tree mark, after which the pages are rebuilt, or opens the
 * drill-down list for the hot cell. File output computes its lines with the heading and looks them
 * up key by key.
 */
#include "reports/ledger/Report01.h"

#include <QFrame>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "platform/DrawGrid.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report01File.h"
#include "reports/ledger/OptionBar.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

// The low three bytes run blue, green, red: 0x020000FF is pure red, and 0x02000080 a half-bright
// red.
constexpr TColor kSilver01 = 0x02C0C0C0;
constexpr TColor kMaroon01 = 0x02000080;
constexpr TColor kTeal = 0x02808000;       // RGB 0, 128, 128
constexpr TColor kRed01 = 0x020000FF;        // RGB 255, 0, 0
constexpr TColor kHoverFill01 = 0x02F0FFF0;  // RGB 240, 255, 240
constexpr int kOwnLineHeight = 12;         // an 'M' line uses the upper 12 pixels of its row

// The line starts at y 2 and is 4 pixels shorter than the panel, which leaves 2 free at both ends.
// The parent owns the frame, so the caller may drop the pointer.
QFrame* Bevel01(QWidget* parent, int x) {
  auto* b = new QFrame(parent);
  b->setFrameShape(QFrame::VLine);
  b->setFrameShadow(QFrame::Sunken);
  b->setGeometry(x, 2, 2, kReportBtnPanelHeight - 4);
  return b;
}

// Empty when the currency list is not loaded or does not hold the key.
QString CurrencyField(const QString& MType, int Field) {
  if (MTypeList == nullptr) return {};
  const int i = MTypeList->IndexOfKey(MType);
  return i < 0 ? QString() : GetTabField((*MTypeList)[i], Field);
}

// The limit comes before the narrowing: -1 cast straight to uint8_t would be 255 decimals.
uint8_t Dec01(int d) { return uint8_t(d < 0 ? 0 : d > 4 ? 4 : d); }

}  // namespace

TReport01Form::TReport01Form(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : TReportForm(Request, Work, parent) {
  setObjectName(QStringLiteral("Report01Form"));
  PlaceLedgerBevel1(Bevel1);
  ShowCheckBox = AddOptionCheckBox(QStringLiteral("金額があるアカウントのみ"), 149, kLedgerOptionX);
  ShowCheckBox->setObjectName(QStringLiteral("ShowCheckBox"));
  // Keeps the separator's distance from the right edge of the box: x is 378 for a box 149 wide and
  // 409 for one 180 wide.
  Bevel01(BtnPanel, 378 + ShowCheckBox->width() - 149);
  // setChecked does not emit clicked, so this first state does not start a rebuild of the pages.
  ShowCheckBox->setChecked(Request.Order2 == 0);
  connect(ShowCheckBox, &QCheckBox::clicked, this, [this] { ShowCheckBoxClick(); });

  // Functions are passed instead of values because the row count and the cells that open change
  // whenever ValueList is refilled.
  TrackHotCells([this] { return int(ValueList.size()); }, [this](int Col, int Row) { return CanOpen(Col, Row); },
                [this](int X, int Y) { DetailGridClick(X, Y); });
}

// Reads the box as it stands now; Request.Order2 gives just its first state.
bool TReport01Form::AmountsOnly() const { return ShowCheckBox->isChecked(); }
bool TReport01Form::ValuationShown() const { return ReportLayout.LayoutID != u"REPORT01B"; }

// An entry is the KeyList index of the page's first line. MakePageData must use the same filter
// and height, or a page would end elsewhere than the next one begins.
void TReport01Form::BuildPageList() { PageList = BuildAccPageList(Work.KeyList, AmountsOnly(), DetailPanel->height()); }

// For a change of the filter. A switched branch goes through RebuildPages instead, which keeps the
// reader near the current page.
void TReport01Form::ResetPages() {
  BuildPageList();
  FirstOfNewPages();
}

QString TReport01Form::GetTypeCaption() {
  if (PageIndex < 0 || PageIndex >= PageList.size()) return {};
  const int first = PageList[PageIndex].toInt();
  return first < Work.KeyList.size() ? AccGroupCaption(GetTabField(Work.KeyList[first], 1)) : QString();
}

// The titles depend on the class of the page, so MakePageData must have set PageKeyType for this
// page first.
QString TReport01Form::GetTitleText(int Index) {
  const int last = ValuationShown() ? 7 : 6;
  return Index >= 3 && Index <= last ? GetFieldName(Index, PageKeyType) : QString();
}

bool TReport01Form::TitleRightAligned(int Index) const { return Index >= 3 && Index <= (ValuationShown() ? 7 : 6); }

bool TReport01Form::FileOutUsesFont() const { return false; }

// For a grid other than DetailGrid the hover state stays as it is, but ValueList and PageKeyType
// are replaced all the same, since DrawDetail reads them for whichever grid it paints.
void TReport01Form::MakePageData(TDrawGrid* Grid) {
  if (Grid == DetailGrid) {
    GridCol = GridRow = -1;
    GridBtnOn = false;
  }
  // Cleared first, so a page index outside the list gives an empty page and not the rows of the
  // previous one.
  ValueList.clear();
  if (PageIndex >= 0 && PageIndex < PageList.size())
    ValueList = MakeAccPageRows(Work.KeyList, PageList[PageIndex].toInt(), AmountsOnly(), DetailPanel->height());
  PageKeyType = ValueList.empty() ? QChar(u'0') : LineChar(ValueList.front().Code, 2);
  // An empty page still has one row, which DrawDetail finds beyond ValueList and fills with white.
  Grid->SetRowCount(std::max<int>(1, int(ValueList.size())));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kAccRowHeight);
}

// The row's code steers the painting: character 0 is the kind of line ('M' own currency, 'N'
// blank, '+' or '-' a branch), character 1 the level, and character 5 the line within the net
// assets. Tree marks and the hover colour appear only when Control is null.
void TReport01Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  if (ARow < 0 || ARow >= int(ValueList.size())) {
    PCanvas.Brush.Color = clWhite;
    PCanvas.Brush.Style = bsSolid;
    PCanvas.FillRect(PageRect(PRect, Control));
    return;
  }
  const TAccRow& row = ValueList[std::size_t(ARow)];
  const QString& code = row.Code;
  const QChar kind = LineChar(code, 0), level = LineChar(code, 1), line = LineChar(code, 5);
  const int lastCol = Grid->ColCount() - 1;
  // A net-asset row: its caption spans every column but the last.
  TRect cellRect = PRect;
  if (level == u'0' && ACol < lastCol) {
    // The middle cells must leave without painting, as their white fill would wipe out the caption
    // that column 0 draws across them.
    if (ACol > 0) return;
    for (int c = 1; c < lastCol; ++c) cellRect.Right += Grid->ColWidths(c);
  }
  // The font is assigned afresh for each cell, so the size steps, colours and styles set below do
  // not add up from one cell to the next.
  PCanvas.Font.Assign(Grid->font());
  PCanvas.Brush.Color = clWhite;
  PCanvas.Brush.Style = bsSolid;
  PCanvas.FillRect(PageRect(cellRect, Control));
  PCanvas.Brush.Style = bsClear;
  PCanvas.Font.Color = clBlack;
  if (kind == u'N') return;

  const int l = cellRect.Left, r = cellRect.Right, t = cellRect.Top, b = cellRect.Bottom;
  const auto doubleRule = [&](int y1, int y2) {
    PageLine(PCanvas, clBlack, 1, l, y1, r, y1, Control);
    PageLine(PCanvas, clBlack, 1, l, y2, r, y2, Control);
  };
  const bool lastRow = ARow == int(ValueList.size()) - 1;
  // Looks ahead in KeyList because the grand total is not among this page's rows. The bounds test
  // comes first, since this row may be the last line of the list.
  if (lastRow && kind == u'.' && LineChar(code, 2) == u'4' && row.Index + 1 < Work.KeyList.size() &&
      IsAccGrandTotal(Work.KeyList[row.Index + 1]))
    doubleRule(b - 1, b - 2);
  // An 'M' line belongs to the account above it, so no rule is drawn between the two.
  if (ARow > 0 && level == u'2' && kind != u'M') PageLine(PCanvas, kSilver01, 1, l, t, r, t, Control);
  if (level == u'0' && line == u'1') doubleRule(b - 1, b - 2);
  if (level == u'0' && line == u'4') doubleRule(t, t + 1);
  if (code.startsWith(QLatin1String("T1"))) doubleRule(t, t + 1);

  const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if (ACol == 0) {
    QString text = kind == u'M' ? QString() : row.AName;
    if (level == u'0') {
      if (line == u'1' || line == u'4') {
        PCanvas.Font.Size += 1;
        PCanvas.Font.Color = kMaroon01;
        PCanvas.Font.Style = fsBold;
      } else if (line == u'2' || line == u'3') {
        PCanvas.Font.Style = fsBold;
      }
    } else if (kind != u'M' && level == u'1') {
      PCanvas.Font.Size += 1;
      PCanvas.Font.Color = kMaroon01;
      PCanvas.Font.Style = fsBold;
    } else if (kind != u'M' && level == u'2') {
      PCanvas.Font.Style = fsBold;
    }
    // DetailGridClick calls LevelIndent with the same arguments to recognise a click on the mark,
    // so both places must change together.
    const int x = cellRect.Left + LevelIndent(level, ReportCharWidth, 0);
    PageDrawText(PCanvas, text, TRect(x + 2, t, r, b), DT_LEFT | flags, Control);
    if (Control == nullptr && (kind == u'+' || kind == u'-') && b > t)
      DrawMarker(PCanvas, x, (t + b) / 2, PressedMark(kind, ARow, x), kSilver01, nullptr);
    return;
  }
  if (ACol == 1) {
    if (level < u'2') return;
    PCanvas.Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    PCanvas.Font.Size -= 1;
    if (kind == u'M') {
      // The currency's mark in the fixed-pitch Gothic: the proportional one installed in place of
      // the layout's draws "$" as an "S" with two dots at these sizes.
      PCanvas.Font.Name = QStringLiteral("ＭＳ ゴシック");
      PCanvas.Font.Color = kTeal;
      PageDrawText(PCanvas, u'(' + CurrencyField(row.MType, 3) + u')', TRect(l, t, r, t + kOwnLineHeight), DT_CENTER | flags,
                   Control);
    } else {
      if (level == u'2') PCanvas.Font.Style = fsBold;
      PageDrawText(PCanvas, AccTypeText(code, Request.Order1 == 1), cellRect, DT_CENTER | flags, Control);
    }
    return;
  }
  // Amounts.
  const bool valuation = ValuationShown();
  Currency amount;
  // A net-asset row has a single figure, Value[4], in the last column; its line '1' is a heading
  // without an amount.
  if (level == u'0') {
    if (ACol != lastCol || line <= u'1') return;
    amount = row.Value[4];
  } else {
    const int slot = AccAmountSlot(ACol, valuation);
    if (slot < 0) return;
    amount = row.Value[std::size_t(slot)];
  }
  const bool hot = Control == nullptr && ACol == GridCol && ARow == GridRow;
  // Starting at t + 1 keeps the hover fill off the rule drawn along the top edge; an 'M' line uses
  // its own 12 pixels instead.
  const TRect area = kind == u'M' ? TRect(l, t, r, t + kOwnLineHeight) : TRect(l, t + 1, r, b);
  if (hot) {
    PCanvas.Brush.Style = bsSolid;
    PCanvas.Brush.Color = kHoverFill01;
    PCanvas.FillRect(area);
    PCanvas.Brush.Style = bsClear;
  }
  QString text;
  if (kind == u'M') {
    const int dec = GetMTypeDecimals(row.MType);
    const bool blank = valuation && ACol == 5 && !ShowOwnValuation(code, amount);
    if (!blank)
      text = u'(' + FormatValueZero(QString(), Dec01(dec), Dec01(dec), amount.ToExtended(), QStringLiteral("n"), QString()) + u')';
    PCanvas.Font.Color = kTeal;
  } else {
    text = FormatValueZero(QString(), Dec01(BaseMTypeDecimals), Dec01(BaseMTypeDecimals), amount.ToExtended(), QStringLiteral("n"),
                           QString());
    // Negative amounts turn red in the base currency alone; an own-currency amount stays teal and
    // shows its sign.
    if (amount.raw < 0) PCanvas.Font.Color = kRed01;
  }
  PCanvas.Font.Name = GridFontName;
  const TRect textRect = kind == u'M' ? TRect(l, t, r - 4, t + kOwnLineHeight) : TRect(l, t, r - 4, b);
  PageDrawAmount(PCanvas, text, textRect, DT_RIGHT | flags, Control);
  if (hot) DrawHotFrame(PCanvas, area);
}

// ---- Options, expand boxes and drill-down --------------------------------------------------------

void TReport01Form::ShowCheckBoxClick() {
  // The filter changes which lines are listed, so the pages must be cut again before the report is
  // displayed.
  ResetPages();
  ReportDisp();
}

// Row is checked before it indexes ValueList. Net-asset and blank rows never open, and any other
// amount needs both a drill-down kind for its column and the ActExist flag of its slot.
bool TReport01Form::CanOpen(int Col, int Row) const {
  if (Row < 0 || Row >= int(ValueList.size())) return false;
  const TAccRow& row = ValueList[std::size_t(Row)];
  if (LineChar(row.Code, 1) == u'0' || LineChar(row.Code, 0) == u'N') return false;
  if (AccDrillColumnKind(Col, ValuationShown()) < 0) return false;
  // The closing balance tests its own flag under REPORT01B too.
  const int slot = AccAmountSlot(Col, ValuationShown());
  return slot >= 0 && row.ActExist[std::size_t(slot)];
}

void TReport01Form::DetailGridClick(int X, int Y) {
  int col = -1, row = -1;
  DetailGrid->MouseToCell(X, Y, col, row);
  if (col == 0 && row >= 0 && row < int(ValueList.size())) {
    const TRect cell = DetailGrid->CellRect(0, row);
    if (X < cell.Left + LevelIndent(LineChar(ValueList[std::size_t(row)].Code, 1), ReportCharWidth, 0) &&
        SwapTreeMark(ValueList[std::size_t(row)].Index)) {
      // The click must end here: RebuildPages has refilled ValueList and reset the hot cell, so
      // the row found above no longer describes the grid.
      RebuildPages();
      return;
    }
  }
  // Works from the hot cell, not from the cell computed above. With no hot cell both values are -1
  // and the range test turns the click away.
  if (GridCol < 3 || GridCol > 6 || GridRow < 0 || ViewPopForm == nullptr) return;
  TObjRec obj;
  MakeObjRec(GridCol, GridRow, obj);
  ViewPopShowAtCell(this, DetailGrid, GridCol, GridRow, amActual, obj);
}

void TReport01Form::RebuildPages() {
  BuildPageList();
  PagesCounted();
  UpdatePageButtons();
  // Closing a branch can leave fewer pages: index 4 becomes 2 when 3 pages remain. The inner max
  // keeps the upper bound at 0 when there are none, since clamp requires ordered bounds.
  PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
  MakePageData(DetailGrid);
  DetailGrid->viewport()->update();
}

// Row must be a valid index of ValueList; nothing is checked here.
void TReport01Form::MakeObjRec(int Col, int Row, TObjRec& ObjRec) const {
  const TAccRow& row = ValueList[std::size_t(Row)];
  const QString code8 = row.Code.mid(2, 8);
  // In this mode the first character gives way to '-', whatever it was: ".2AF01" is passed as
  // "-2AF01". Other rows pass field 1 of their entry in AccountList, or an empty code when that
  // list is not loaded.
  if (Request.Order1 == 1 && LineChar(row.Code, 3) == u'F') ObjRec.Code = u'-' + row.Code.mid(1);
  else ObjRec.Code = AccountList != nullptr ? AccountList->FieldOfKey(code8, 1) : QString();
  ObjRec.Date1 = ParseDate(Request.Date1);
  // The end goes over as the day after Date2: a period up to 31 March gives 1 April.
  ObjRec.Date2 = ParseDate(Request.Date2) + 1;
  ObjRec.KeyNoStr = row.KeyNoStr;
  ObjRec.DispUnit = duAllYear;
  DrillColumnKind = AccDrillColumnKind(Col, ValuationShown());
  DrillIsMLine = row.Code.startsWith(u'M');
}

// ---- File output -------------------------------------------------------------------------------

bool TReport01Form::FileOutScanTexts() {
  return ScanReport01Texts(Request, ReportTitleLabel->Caption(), Work.KeyList, AmountsOnly());
}

void TReport01Form::FileOutHeading() {
  // Must run before the first key is asked for: until then fileLines_ is empty, or still holds the
  // lines of an earlier output, and FileOutWritesKey would answer from that.
  fileLines_ = Report01FileLines(Work.KeyList, AmountsOnly());
  WriteReport01Heading(Request, ReportTitleLabel->Caption(), ValuationShown());
}

bool TReport01Form::FileOutWritesKey(int KeyIndex) const {
  // The binary search relies on ascending indexes, which Report01FileLines yields by walking the
  // list forward.
  return std::binary_search(fileLines_.begin(), fileLines_.end(), KeyIndex);
}

void TReport01Form::FileOutKey(int KeyIndex) {
  if (FileOutWritesKey(KeyIndex)) WriteReport01Line(Request, Work.KeyList[KeyIndex], ValuationShown());
}

void ShowReport01(const ReportCall& Request, const ReportWork& Work) { ShowReport<TReport01Form>(Request, Work); }

}  // namespace nk::repo
