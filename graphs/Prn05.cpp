/*
 * Lays out a landscape page off screen and prints a bar graph window onto it, one preview page for
 * each page of the window. RenderBarPages puts the print paging into the window, runs PrevReport
 * and restores the window's values. PrevReport steers the window itself: it sets the page fields,
 * has MakePageData build the page, then draws header, legend and plot on the preview's canvas. The
 * labels supply places, fonts and captions for that drawing; derived layouts adjust them in their
 * constructors or override DrawLegend.
 */
#include "graphs/Prn05.h"

#include <QApplication>
#include <QFontMetrics>

#include "graphs/GCommon.h"
#include "graphs/Graph05.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfHeadless.h"
#include "graphs/GrfPage.h"
#include "graphs/GrfPreview.h"
#include "platform/DateTime.h"
#include "print/EditLabel.h"
#include "print/LineRect.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

// The page of the design: landscape A4 in screen pixels with margins of 38 on every side.
constexpr int kPageWidth = 1123;
constexpr int kPageHeight = 794;
constexpr int kMargin = 38;
// The page width less both margins: 1123 - 2 * 38 = 1047.
constexpr int kBandWidth = 1047;
constexpr int kHeaderHeight = 84;
constexpr int kGraphBandHeight = 635;

QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

TLabel* MakeLabel(QWidget* band, int x, int y, int w, int h, const QFont& font, TColor colour = clBlack) {
  auto* l = new TLabel(band);
  l->setGeometry(x, y, w, h);
  l->setFont(font);
  l->FontColor = colour;
  l->Transparent = true;
  return l;
}

}  // namespace

// The controls are created with parents, so Qt deletes them with this form. Source is only pointed
// to and must outlive the layout.
TPrn05Form::TPrn05Form(TGraph05Form* Source) : FSource(Source) {
  setAttribute(Qt::WA_DontShowOnScreen);
  const QString pg = QStringLiteral("ＭＳ Ｐゴシック");
  setFont(PixelFont(pg, 12, false));
  resize(kPageWidth, kPageHeight);
  PreviewReport1 = new TPreviewReport(this);
  PreviewReport1->setGeometry(0, 0, kPageWidth, kPageHeight);
  PreviewReport1->RepoPage.PaperSize = kPaperA4;
  PreviewReport1->RepoPage.Orientation = poLandscape;
  PreviewReport1->RepoPage.LeftMargin = PreviewReport1->RepoPage.TopMargin = kMargin;
  PreviewReport1->RepoPage.RightMargin = PreviewReport1->RepoPage.BottomMargin = kMargin;
  HeaderBand = new TReportBand(PreviewReport1);
  HeaderBand->BandType = btHeader;
  HeaderBand->setGeometry(kMargin, kMargin, kBandWidth, kHeaderHeight);
  PeriodLabel = MakeLabel(HeaderBand, 8, 4, 400, 14, PixelFont(pg, 12, true));
  SelectGroupLabel = MakeLabel(HeaderBand, 8, 3, 400, 14, PixelFont(pg, 12, true));
  // Shares the top left corner with PeriodLabel, so just one of the two may show; UseGroupLabel
  // swaps them.
  SelectGroupLabel->hide();
  TypeLabel = MakeLabel(HeaderBand, 8, 64, 600, 18, PixelFont(pg, 15, true), clMaroon);
  ReportTitleLabel = MakeLabel(HeaderBand, 0, 27, kBandWidth, 24, PixelFont(pg, 19, true), clBlue);
  ReportTitleLabel->Alignment = taCenter;
  SysDateLabel = MakeLabel(HeaderBand, kBandWidth - 110, 4, 110, 14, font());
  SysPageLabel = MakeLabel(HeaderBand, kBandWidth - 110, 24, 110, 14, font());
  GraphBand = new TReportBand(PreviewReport1);
  GraphBand->BandType = btDetail;
  GraphBand->setGeometry(kMargin, kMargin + kHeaderHeight, kBandWidth, kGraphBandHeight);
  ColorLabel1 = MakeLabel(GraphBand, 16, 14, 32, 8, font());
  NameLabel1 = MakeLabel(GraphBand, 56, 12, 40, 12, PixelFont(pg, 12, false));
  ColorLabel2 = MakeLabel(GraphBand, 104, 14, 32, 8, font());
  NameLabel2 = MakeLabel(GraphBand, 144, 12, 40, 12, PixelFont(pg, 12, false));
  // The legend is drawn by DrawLegendSwatch, not as band labels.
  for (TLabel* l : {ColorLabel1, NameLabel1, ColorLabel2, NameLabel2}) l->hide();
  GraphPaintBox = new QWidget(GraphBand);
  GraphPaintBox->setFont(font());
}

// The first swatch at 16 and the first name at 56 stay fixed, so Swatch2X has to lie beyond 56 +
// NameWidth for the second pair to clear the first.
void TPrn05Form::PlaceLegend(int NameWidth, int Swatch2X, int Name2X) {
  NameLabel1->resize(NameWidth, NameLabel1->height());
  ColorLabel2->move(Swatch2X, ColorLabel2->y());
  NameLabel2->setGeometry(Name2X, NameLabel2->y(), NameWidth, NameLabel2->height());
}

void TPrn05Form::UseGroupLabel() {
  PeriodLabel->hide();
  SelectGroupLabel->show();
}

// Stops at the first page that EndDoc cannot save. What is the same on all pages is set before the
// loop, the page number and group text inside it. The window is left on the last page made, which
// is why RenderBarPages puts PageIndex back.
bool TPrn05Form::PrevReport(TPreviewForm& Preview) {
  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  // In the constructed band of 1047 by 635 this gives 1023 by 595, leaving 8 pixels free at the
  // right and at the bottom.
  GraphPaintBox->setGeometry(16, 32, GraphBand->width() - 24, GraphBand->height() - 40);
  // A series name wider than its place (a period in a wider font) takes the room it needs.
  for (int series = 0; series < 2; ++series) {
    TLabel* name = series == 0 ? NameLabel1 : NameLabel2;
    const int need = QFontMetrics(name->font()).horizontalAdvance(FSource->SeriesName(series)) + 2;
    if (need > name->width()) name->resize(need, name->height());
  }
  Preview.setWindowTitle(FSource->windowTitle());
  ReportTitleLabel->SetCaption(FSource->ReportTitleLabel->Caption());
  PeriodLabel->SetCaption(FSource->PeriodLabel->Caption());
  const TEditLabelEs* group = FSource->SelectGroupLabel;
  // isVisibleTo asks whether the label would show if the window did, so it also answers for a
  // window that is never shown.
  SelectGroupLabel->SetCaption(group != nullptr && group->isVisibleTo(FSource) ? group->Caption() : QString());
  SysDateLabel->SetCaption(QStringLiteral("作成日:") + nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()));
  SysDateLabel->move(HeaderBand->width() - 110, SysDateLabel->y());
  SysPageLabel->move(HeaderBand->width() - 110, SysPageLabel->y());
  bool ok = true;
  int written = 0;
  for (int p = 0; p < FSource->PageCount && ok; ++p) {
    // MakePageData takes no page argument: the page's range must be in the window's fields before
    // it runs, and PageTypeText and DrawPaintBox are called only after it.
    FSource->PageIndex = p;
    FSource->StartIndex = PageKeyRange(p, FSource->GraphCount, FSource->GraphSize);
    FSource->MakePageData(GraphPaintBox);
    TCanvas& canvas = Preview.BeginDoc();
    // A page whose drawing fails is still ended, so the pages keep their numbers.
    try {
      SysPageLabel->SetCaption(QStringLiteral("ページ: %1").arg(p + 1));
      TypeLabel->SetCaption(FSource->PageTypeText());
      DrawBandControls(canvas, HeaderBand, 0);
      DrawLineRect(canvas, clBlack, ScreenToPrinterX(3), PrinterRectOf(0, 0, GraphBand->width(), 0, GraphBand, 0));
      canvas.Pen.Color = clBlack;
      canvas.Pen.Width = ScreenToPrinterX(1);
      canvas.Pen.Style = psSolid;
      DrawLegend(canvas);
      FSource->DrawPaintBox(GraphPaintBox, canvas, GraphPaintBox);
    } catch (...) {
    }
    ok = Preview.EndDoc(p + 1);
    if (ok) ++written;
  }
  // Only saved pages count. If page 3 of 5 fails, written is 2 and a range of 2 to 5 becomes 2 to
  // 2.
  Preview.PageCount = written;
  Preview.FromPage = std::min(FSource->FromPage, written);
  Preview.ToPage = std::min(FSource->ToPage, written);
  return ok;
}

// The first series takes colour 1 and the second colour 0, the same crossing as in the window's
// TSeriesLegend; swapping them would make paper and screen disagree.
void TPrn05Form::DrawLegend(TCanvas& Canvas) {
  DrawLegendSwatch(Canvas, ColorLabel1, NameLabel1, 1, FSource->SeriesName(0), GraphBand);
  DrawLegendSwatch(Canvas, ColorLabel2, NameLabel2, 0, FSource->SeriesName(1), GraphBand);
}

// PrevReport reads the paging from Form, so the print values must be in place before the call. It
// has copied the page range into Preview by the time the window's values return. With PrintRows at
// 0 or less the window's own paging is printed.
bool RenderBarPages(TGraph05Form* Form, TPrn05Form& Layout, TPreviewForm& Preview) {
  // Paper pages hold 14 categories each: the window's paging is swapped for the print paging.
  const int size = Form->GraphSize, pages = Form->PageCount, from = Form->FromPage, to = Form->ToPage,
            index = Form->PageIndex;
  if (Form->PrintRows() > 0) {
    Form->GraphSize = Form->PrintRows();
    // Computed from the GraphSize just set, so the order matters. The page range is replaced as
    // well, because the window's numbers count screen pages.
    Form->PageCount = GroupPageCount(Form->GraphSize);
    Form->FromPage = 1;
    Form->ToPage = Form->PageCount;
  }
  const bool ok = Layout.PrevReport(Preview);
  Form->GraphSize = size;
  Form->PageCount = pages;
  Form->FromPage = from;
  Form->ToPage = to;
  Form->PageIndex = index;
  return ok;
}

namespace {

// Runs during static initialisation, before main. It only stores the drawing functions; the forms
// are built when those are called, since widgets need a running QApplication.
const bool kRegistered = [] {
  SetHeadlessGraph(kBudget, HeadlessBars<TGraph05Form, TPrn05Form>());
  return true;
}();

}  // namespace

namespace Prn05 {
void PrintGraph(bool Preview) { PrintBarGraph<TPrn05Form>(Graph05Form, Preview); }
}  // namespace Prn05

}  // namespace nkgrf
