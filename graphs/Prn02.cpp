/*
 * Prints the composition-ratio trend graphs on the page layout inherited from TPrn01Form, with its
 * own page loop and legend. Each page is gathered by the source window, then header, legend and
 * graph are drawn between BeginDoc and EndDoc. Showing, printing and restoring the window are left
 * to PrintGraphPages, and the headless graphs use the same PrevReport.
 */
#include "graphs/Prn02.h"

#include <QImage>

#include "graphs/GCommon.h"
#include "graphs/Graph02.h"
#include "graphs/Graph04.h"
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

// The same window is stored twice: the base keeps its private pointer, and the FSource here hides
// it with the derived type.
TPrn02Form::TPrn02Form(TGraph02Form* Source) : TPrn01Form(Source), FSource(Source) {}

// Rows are placed as in the base legend, but every graph of the page gets one, with no limit of
// five.
void TPrn02Form::DrawLegend(TCanvas& Canvas) {
  const int pitch = ColorLabel2->y() - ColorLabel->y();
  for (int i = 0; i < FSource->GraphCount; ++i) {
    TRect r = TRect::FromQRect(ColorLabel->geometry());
    r.Top += i * pitch;
    r.Bottom += i * pitch;
    Canvas.Pen.Width = ScreenToPrinterX(1);
    // The row index selects the fill, so legend rows must keep the order of the page's series.
    FillPrintedSwatch(Canvas, PrinterRect(r, GraphBand, 0), i);
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsClear;
    Canvas.Font.Assign(NameLabel->font());
    Canvas.Font.Color = clBlack;
    TRect name = TRect::FromQRect(NameLabel->geometry());
    name.Top += i * pitch;
    name.Bottom += i * pitch;
    TRect page = PrinterRect(name, GraphBand, 0);
    Canvas.DrawText(KeyList.value(FSource->StartIndex + i).section(u'\t', 1, 1), page,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
}

// Hides the base method, which is not virtual: a call through a TPrn01Form pointer would run the
// base loop with its five-graph limit. Callers therefore hold the layout as TPrn02Form.
bool TPrn02Form::PrevReport(TPreviewForm& Preview) {
  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  const int left = NameLabel->x() + NameLabel->width() + 8;
  GraphPaintBox->setGeometry(left, 8, GraphBand->width() - left - 8, GraphBand->height() - 16);
  Preview.setWindowTitle(FSource->windowTitle());
  ReportTitleLabel->SetCaption(FSource->ReportTitleLabel->Caption());
  PeriodLabel->SetCaption(FSource->PeriodLabel->Caption());
  // Set here and not by the printing function, so pages written without a window carry the group
  // selection too. An empty caption hides the label.
  if (auto* g4 = qobject_cast<TGraph04Form*>(FSource)) {
    SelectGroupLabel->SetCaption(g4->SelectGroupLabel->Caption());
    SelectGroupLabel->setVisible(!g4->SelectGroupLabel->Caption().isEmpty());
  }
  SysDateLabel->SetCaption(QStringLiteral("作成日:") + nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()));
  SysDateLabel->move(HeaderBand->width() - 110, SysDateLabel->y());
  SysPageLabel->move(HeaderBand->width() - 110, SysPageLabel->y());
  bool ok = true;
  int written = 0;
  for (int p = 0; p < FSource->PageCount && ok; ++p) {
    FSource->PageIndex = p;
    // kAllOnOnePage takes the place of the window's GraphSize, so a group is not split over pages.
    FSource->StartIndex = PageKeyRange(p, FSource->GraphCount, kAllOnOnePage);
    FSource->MakePageData(GraphPaintBox);
    TCanvas& canvas = Preview.BeginDoc();
    // A page whose drawing fails is still ended, so the pages keep their numbers.
    try {
      SysPageLabel->SetCaption(QStringLiteral("ページ: %1").arg(p + 1));
      QString caption;
      KeyGroupCaption(RowKey(FSource->StartIndex), caption);
      TypeLabel->SetCaption(caption);
      DrawBandControls(canvas, HeaderBand, 0);
      DrawLineRect(canvas, clBlack, ScreenToPrinterX(3), PrinterRectOf(0, 0, GraphBand->width(), 0, GraphBand, 0));
      // DrawLegend sets the pen's width but no colour, so black is chosen before it runs.
      canvas.Pen.Color = clBlack;
      canvas.Pen.Width = ScreenToPrinterX(1);
      DrawLegend(canvas);
      FSource->DrawPaintBox(GraphPaintBox, canvas, GraphPaintBox);
    } catch (...) {
    }
    // The first page that fails to save stops the loop; ToPage is then cut to the pages written.
    ok = Preview.EndDoc(p + 1);
    if (ok) ++written;
  }
  Preview.PageCount = written;
  Preview.FromPage = FSource->FromPage;
  Preview.ToPage = std::min(FSource->ToPage, written);
  return ok;
}

namespace {

void PrintShareTrend(TGraph02Form* Form, bool Preview) {
  PrintGraphPages(Form, Preview, [Form](TPreviewForm& preview) {
    // A fresh layout serves each job and is destroyed before the window is restored.
    TPrn02Form layout(Form);
    return layout.PrevReport(preview);
  });
}

// Registered as the program starts: this unit is linked with the windows that call it.
const bool kRegistered = [] {
  // The layout type given here decides which PrevReport the template calls, so it must be
  // TPrn02Form.
  SetHeadlessGraph(kAccShareTrend, HeadlessGraphOf<TGraph02Form, TPrn02Form>());
  SetHeadlessGraph(kCatShareTrend, HeadlessGraphOf<TGraph04Form, TPrn02Form>());
  return true;
}();

}  // namespace

namespace Prn02 {
void PrintGraph(bool Preview) { PrintShareTrend(Graph02Form, Preview); }
}  // namespace Prn02
namespace Prn04 {
void PrintGraph(bool Preview) { PrintShareTrend(Graph04Form, Preview); }
}  // namespace Prn04

}  // namespace nkgrf
