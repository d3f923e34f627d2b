/*
 * Shows one investment table on screen and on printed pages, grouped by account or by brand, and
 * writes it to a file. The form reads the request's settings and lines once, and Work.KeyList then
 * holds the lines for every later step. BuildPageList cuts them into pages by the detail panel's
 * height, MakePageData puts the line indexes of the current page into ValueList, and DrawDetail
 * reaches its line through that index. Toggling a group changes the line in the list itself, so
 * the pages must be cut again afterwards. WriteReportFile takes the same settings and lines
 * straight from a request, without the form.
 */
#include "reports/views/Report35.h"

#include <QLabel>

#include <algorithm>
#include <memory>

#include "controls/CompoEsControls.h"
#include "data/CatalogueAccess.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report35File.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {
namespace {

constexpr TColor kSilver = 0x02C0C0C0;
constexpr TColor kLevel1Ground = 0x02E0E0E0;
constexpr TColor kLevel2Ground = 0x02F0F0F0;
constexpr TColor kTradeBlue = 0x02FF0000;
// DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX keeps an "&" in a name
// from being drawn as an underline.
constexpr unsigned kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// The request's analysis: its keys and the [INVEST] rows into the key list.
struct InvestRequest {
  TDateTime date = 0;
  TInvKind kind = ikAccount;
  bool asBase = false;
};
// Returns the settings and fills Lines on the way: the form hands in Work.KeyList, the file writer
// a list of its own.
InvestRequest ReadInvestRequest(const ReportCall& Request, QStringList& Lines) {
  InvestRequest r;
  const nk::MemIniFile& ini = Request.Sections();
  const QString report = nk::kReportSection;
  r.date = ParseDate(ini.ReadString(report, nk::kInvestDateKey, QString()));
  // Only the value 1 selects brands; a missing key or any other number means accounts.
  r.kind = ini.ReadInteger(report, nk::kInvKindKey, 0) == 1 ? ikBrand : ikAccount;
  r.asBase = ini.ReadInteger(report, nk::kAsBaseMTypeKey, 0) != 0;
  ReadIniList(ini, QStringLiteral("INVEST"), Lines, 0);
  return r;
}

InvestFileContext ContextOf(InvestTable Table, const InvestRequest& R, const QString& Title) {
  InvestFileContext c;
  c.Table = Table;
  c.ByBrand = R.kind == ikBrand;
  c.AsBase = R.asBase;
  c.Title = Title;
  // The caption depends on the grouping too, so ByBrand has to be set before this.
  c.TypeCaption = InvestTypeCaption(Table, c.ByBrand);
  c.InvestDate = R.date;
  return c;
}

}  // namespace

TReport35Form::TReport35Form(const ReportCall& Request, QWidget* parent) : TReportForm(Request, parent) {
  setObjectName(QStringLiteral("Report35Form"));
  InnerSplitterColor = kSplitterMarginColor;  // every splitter of the title strip is silver
  // Table and InvKind must be set before GetTypeCaption is called below, since the caption is
  // worked from both.
  Table = InvestTableOf(Request.InvType);
  const InvestRequest r = ReadInvestRequest(Request, Work.KeyList);
  InvestDate = r.date;
  InvKind = r.kind;
  AsBaseMType = r.asBase;
  PeriodLabel->setHidden(true);
  TypeLabel->move(8, 58);
  // The table's kind names the report from creation, also over an empty table.
  TypeLabel->setText(GetTypeCaption());
  TypeLabel->adjustSize();
  InvestDateLabel = new QLabel(HeaderPanel);
  InvestDateLabel->setObjectName(QStringLiteral("InvestDateLabel"));
  InvestDateLabel->setFont(nk::MakeFont(kGothic, 9, fsBold));
  // A date of 0 leaves the caption with nothing after its colon.
  InvestDateLabel->setText(QStringLiteral("評価日:") + (InvestDate == 0 ? QString() : FormatDateText(InvestDate)));
  InvestDateLabel->move(8, 4);
  InvestDateLabel->adjustSize();
  DetailGrid->OnMouseDown = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseDown(b, x, y); };
  DetailGrid->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) { DetailGridMouseUp(b, x, y); };
}

QString TReport35Form::GetTypeCaption() { return InvestTypeCaption(Table, InvKind == ikBrand); }
bool TReport35Form::TypeCaptionByPage() const { return false; }

// A null Control means the screen, any other a page. The choice decides where the column
// boundaries come from; the hot title and the layout's field names appear on the screen only.
void TReport35Form::DrawHeader(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  const bool screen = Control == nullptr;
  const int h = PaintBox->height();
  PCanvas.Brush.Style = bsSolid;
  PCanvas.Brush.Color = clWhite;
  PCanvas.FillRect(PageRectOf(0, 0, PaintBox->width(), h, Control));
  const int n = InvestColumnCount(Table);
  // The code below reads boundaries 1 to n + 1. Until enough splitters exist the strip stays plain
  // white, and no index runs past Splitter.
  if (SplitCount < n + 3 || static_cast<int>(Splitter.size()) < SplitCount) return;
  // On a page the strip starts at the header band, not at the page's edge: every boundary is
  // taken from the band's left, as the title rectangles are.
  const int dx = screen ? 0 : HeaderPanel->x();
  // On the screen a splitter at x 97 gives boundary 100; on a page a SplitPosition of 120 with the
  // header panel at 20 gives 100 as well.
  const auto boundary = [&](int i) { return (screen ? Splitter[i]->x() + 3 : SplitPosition[i]) - dx; };
  const int left = boundary(1), right = boundary(n + 1);
  PCanvas.Brush.Color = kLevel1Ground;
  PCanvas.FillRect(PageRectOf(left, 0, right, h, Control));
  PCanvas.Font.Assign(PaintBox->font());
  const int fixed = ReportLayout.TitleStart;
  const bool adjusting = SplittersShown();
  for (int i = 1; i <= n; ++i) {
    QString text = GetTitleText(i);
    // While the splitters are shown, the fixed titles carry the layout's field names. Titles count
    // from 1 and the names from 0, so the kLayoutFields test is made on i - 1.
    if (screen && i <= fixed && adjusting && i - 1 < kLayoutFields) text = ReportLayout.DefFieldName[i - 1];
    const bool hot = screen && i == TitleIndex && i > fixed;
    const TRect r = GetTitleRect(PaintBox, i, !screen, text);
    if (r.Left >= r.Right) continue;
    PCanvas.Brush.Style = bsSolid;
    PCanvas.Brush.Color = hot ? kTitleHotColor : kLevel1Ground;
    PCanvas.FillRect(PageRect(r, Control));
    // GetTitleText has no text for titles 1 to 4, so white is seen only on the field names put in
    // above.
    PCanvas.Font.Color = i <= 4 ? clWhite : clBlack;
    PCanvas.Brush.Style = bsClear;
    PageDrawText(PCanvas, text, TRect(r.Left + 2, r.Top, r.Right - 2, r.Bottom), kLine | DT_CENTER, Control);
    PCanvas.Brush.Style = bsSolid;
    if (hot) DrawHotTitleFrame(PCanvas, PaintBox, r, Control);
  }
  // The rules come after the title grounds, which would paint over them. The extra one at boundary
  // 5 makes the double rule that DrawDetail continues at the right of column 4.
  for (int i = 1; i <= n; ++i) PageLine(PCanvas, clWhite, 1, boundary(i) - 1, 0, boundary(i) - 1, h, Control);
  PageLine(PCanvas, clWhite, 1, boundary(5) - 3, 0, boundary(5) - 3, h, Control);
  PageLine(PCanvas, kSilver, 1, left, 0, left, h, Control);
  PageLine(PCanvas, kSilver, 1, right - 1, 0, right - 1, h, Control);
  PageLine(PCanvas, kSilver, 1, left, 0, right, 0, Control);
}

QString TReport35Form::GetTitleText(int Index) { return Index >= 5 ? GetFieldName(Index, u'0') : QString(); }

bool TReport35Form::TitleRightAligned(int Index) const { return Index >= 5; }

void TReport35Form::BuildPageList() {
  // The height of this cut is kept so that MakePageData can tell when the pages no longer fit the
  // panel.
  PagedHeight_ = DetailPanel->height();
  PageList = BuildInvestPages(Work.KeyList, PagedHeight_);
}

// The order matters: the list has to be new before its pages are counted and shown.
void TReport35Form::RePage() {
  BuildPageList();
  PagesCounted();
  ReportDisp();
}

void TReport35Form::MakePageData(TDrawGrid* Grid) {
  // Margins changed in the layout dialog change the rows a page holds: the pages are cut again
  // (else lines would fall between two pages).
  if (Grid == DetailGrid && DetailPanel->height() != PagedHeight_) {
    BuildPageList();
    PageCount = static_cast<int>(PageList.size());
    ToPage = PageCount;
    // A new cut may hold fewer pages: index 7 with 5 pages left becomes 4. The inner max keeps the
    // upper limit at 0 when there is no page, as clamp needs its limits in order.
    PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
    UpdatePageButtons();
  }
  // With no line there is no page: an empty page is shown.
  const int start = PageIndex >= 0 && PageIndex < PageList.size() ? ParseInt(PageList[PageIndex]) : -1;
  // An entry of PageList is the KeyList index, as text, at which that page starts. ValueList turns
  // grid rows into KeyList indexes, so a grid row must never be used on KeyList directly.
  ValueList = start >= 0 ? InvestPageRows(Work.KeyList, start, DetailPanel->height()) : std::vector<int>();
  Grid->SetRowCount(static_cast<int>(ValueList.size()));
  for (int r = 0; r < Grid->RowCount(); ++r) Grid->SetRowHeights(r, kInvestRowHeight);
}

QString TReport35Form::GetRowCurrency(const InvestLine& Line, int& Decimals) const {
  return InvestRowCurrency(Line, InvKind == ikBrand, AsBaseMType, Decimals);
}

void TReport35Form::DrawDetail(TDrawGrid* Grid, TCanvas& PCanvas, int ACol, int ARow, const TRect& PRect,
                               const QWidget* Control) {
  // A grid row with no line behind it is left undrawn, which also covers an empty page.
  if (ARow < 0 || ARow >= static_cast<int>(ValueList.size())) return;
  const InvestLine l = SplitInvestLine(Work.KeyList.value(ValueList[static_cast<size_t>(ARow)]));
  const QChar level = l.Level();
  const int col = ACol + 1;  // table columns are 1-based
  // The font is set afresh for each cell because the branches below change its name, size, style
  // and colour.
  PCanvas.Font.Assign(Grid->font());
  PCanvas.Brush.Style = bsSolid;
  // A level 0 line is a blank white band, without rules or text.
  if (level == u'0') {
    PCanvas.Brush.Color = clWhite;
    PCanvas.FillRect(PageRect(PRect, Control));
    return;
  }
  const bool topGroup = level == u'1' && l.IsGroup();
  PCanvas.Brush.Color = topGroup ? kSilver : level == u'1' ? kLevel1Ground : level == u'2' ? kLevel2Ground : clWhite;
  PCanvas.FillRect(PageRect(PRect, Control));
  // Rules: a double rule between the text and the number columns.
  const int n = InvestColumnCount(Table);
  // On the silver ground of a top group a silver rule would not show, so its inner rules are
  // white; the last column keeps silver as the table's outer edge.
  const TColor edge = topGroup && col != n ? clWhite : kSilver;
  PageLine(PCanvas, edge, 1, PRect.Right - 1, PRect.Top, PRect.Right - 1, PRect.Bottom, Control);
  if (col == 1) PageLine(PCanvas, kSilver, 1, PRect.Left, PRect.Top, PRect.Left, PRect.Bottom, Control);
  if (col == 4) PageLine(PCanvas, edge, 1, PRect.Right - 3, PRect.Top, PRect.Right - 3, PRect.Bottom, Control);
  // At level 1 the state picks the foot rule: "." black, "+" silver, and "-" none, as it meets
  // neither test. Deeper levels have silver whatever their state.
  if (level == u'1' && l.State() == u'.') {
    PageLine(PCanvas, clBlack, 1, PRect.Left, PRect.Bottom - 1, PRect.Right, PRect.Bottom - 1, Control);
  } else if ((level == u'1' && l.State() == u'+') || level > u'1') {
    PageLine(PCanvas, kSilver, 1, PRect.Left, PRect.Bottom - 1, PRect.Right, PRect.Bottom - 1, Control);
  }
  int decimals = 0;
  const QString currency = GetRowCurrency(l, decimals);
  PCanvas.Brush.Style = bsClear;
  const TRect inner(PRect.Left + 2, PRect.Top, PRect.Right - 2, PRect.Bottom);
  if (col == 1) {
    const int indent = InvestNameIndent(level);
    PCanvas.Font.Style = fsBold;
    PCanvas.Font.Color = clBlack;
    PageDrawText(PCanvas, l.Field(2), TRect(PRect.Left + indent, PRect.Top, PRect.Right, PRect.Bottom), kLine | DT_LEFT, Control);
    if (PRect.Bottom > PRect.Top) {
      QChar mark = l.State();
      // While the button is held on this row's marker, "+" and "-" are swapped for their pressed
      // forms; a printed page never shows these.
      if (Control == nullptr && ARow == BtnDownRow && BtnDownX <= indent) mark = mark == u'+' ? u'*' : mark == u'-' ? u'/' : mark;
      DrawMarker(PCanvas, PRect.Left + indent, (PRect.Top + PRect.Bottom) / 2, mark, kSilver, Control);
    }
    return;
  }
  if (col <= 4) {
    QString text;
    PCanvas.Font.Color = clBlack;
    if (col == 2 && level == u'2') text = InvestKindText(InvestBrandKey(l));
    if (col == 3) {
      text = InvestCurrencyText(l, InvKind == ikBrand, AsBaseMType);
      if (text == QStringLiteral("円換算")) PCanvas.Font.Size = PCanvas.Font.Size - 1;
    }
    if (col == 4) {
      text = InvestTradeText(l);
      if (InvestTradeEmphasised(InvestTradeType(l))) {
        PCanvas.Font.Color = kTradeBlue;
        PCanvas.Font.Style = fsBold;
      }
    }
    PageDrawText(PCanvas, text, inner, kLine | DT_CENTER, Control);
    return;
  }
  if (InvestCellBlank(Table, l, col)) return;
  PCanvas.Font.Name = kGothic;
  PCanvas.Font.Color = IsBaseMType(currency) ? clBlack : kInvestForeignColor;
  // The sign is taken from field 17, not from the text drawn. A negative value replaces the
  // foreign currency's colour too, but only while MinusColor is red.
  if (col == 12 && MinusColor == clRed && ParseFloat(l.Field(17)) < 0) PCanvas.Font.Color = MinusColor;
  PageDrawAmount(PCanvas, InvestCellText(Table, l, col, decimals, true), inner, kLine | DT_RIGHT, Control);
}

void TReport35Form::DetailGridMouseDown(TMouseButton Button, int X, int Y) {
  GridPressDown(Button, X, Y, static_cast<int>(ValueList.size()));
}

void TReport35Form::DetailGridMouseUp(TMouseButton Button, int X, int Y) {
  if (!GridPressUp(Button)) return;
  int c = -1, r = -1;
  DetailGrid->MouseToCell(X, Y, c, r);
  // Markers stand in the first column only, and the row must have a line behind it before
  // ValueList is indexed.
  if (c != 0 || r < 0 || r >= static_cast<int>(ValueList.size())) return;
  QString& line = Work.KeyList[ValueList[static_cast<size_t>(r)]];
  const InvestLine l = SplitInvestLine(line);
  const TRect cell = DetailGrid->CellRect(c, r);
  // With an indent of 20, a release 19 pixels into the cell toggles the group and one at 20, where
  // the name begins, does not.
  if (!l.IsGroup() || X - cell.Left >= InvestNameIndent(l.Level())) return;
  // The state is the line's first character. As line refers into Work.KeyList, the change lasts,
  // and paging and file output both work from it.
  line[0] = line[0] == u'+' ? QChar(u'-') : QChar(u'+');
  RePage();
}

bool TReport35Form::FileOutScanTexts() {
  InvestRequest r{InvestDate, InvKind, AsBaseMType};
  return CheckExportTexts(ContextOf(Table, r, ReportTitleLabel->Caption()), Work.KeyList);
}

void TReport35Form::FileOutHeading() {
  // Each file starts from the first line again; a threshold left from an earlier output would drop
  // lines at the top.
  FileSkipTo_ = 0;
  InvestRequest r{InvestDate, InvKind, AsBaseMType};
  const InvestFileContext c = ContextOf(Table, r, ReportTitleLabel->Caption());
  WriteFileHeader(c);
  WriteColumnTitles(c);
}

// The shown lines only: a line inside a closed group gets neither a progress step nor a row, and
// the progress counts the shown lines.
bool TReport35Form::FileOutWritesKey(int KeyIndex) const { return KeyIndex >= FileSkipTo_; }

// The progress window names no line while the table is written.
QString TReport35Form::FileOutStepText(int) const { return QString(); }

int TReport35Form::FileOutRowCount() const {
  int shown = 0;
  // Leaps from one shown line to the next, the same steps FileOutKey takes, so the count agrees
  // with the rows written.
  for (int i = 0; i < Work.KeyList.size(); i = NextShownInvestLine(Work.KeyList, i)) ++shown;
  return shown;
}

void TReport35Form::FileOutKey(int KeyIndex) {
  if (!FileOutWritesKey(KeyIndex)) return;
  InvestRequest r{InvestDate, InvKind, AsBaseMType};
  WriteFileRow(ContextOf(Table, r, ReportTitleLabel->Caption()), Work.KeyList, KeyIndex);
  FileSkipTo_ = NextShownInvestLine(Work.KeyList, KeyIndex);
}

bool TReport35Form::FileOutUsesFont() const { return false; }

namespace Report35 {

void ShowReport(const ReportCall& Request) { nk::repo::ShowReport<TReport35Form>(Request); }

bool WriteReportFile(const ReportCall& Request, const QString& OutPath, QString& Error) {
  QStringList lines;
  const InvestRequest r = ReadInvestRequest(Request, lines);
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&](const QString& work) {
    // The title comes from ReportLayout, as there is no title label here, and is read only when
    // the callback runs.
    const InvestFileContext c = ContextOf(InvestTableOf(Request.InvType), r, ReportLayout.ReportTitle);
    return WriteReportWorkFile(
        work, [&] { CheckExportTexts(c, lines); }, [&] { WriteInvestFile(c, lines); });
  });
}

}  // namespace Report35
}  // namespace nk::repo
