/*
 * Renders a trend graph window's pages through a never-shown page of widgets into a preview, then
 * shows or prints them. PrevReport moves the source window from page to page, has it gather each
 * page for GraphPaintBox, and draws header, legend and graph on the canvas between BeginDoc and
 * EndDoc. The window's own page state is overwritten on the way, so PrintGraphPages restores it
 * straight after rendering, before it prints or opens the preview. The same layout also serves the
 * windowless graphs registered at the end.
 */
#include "graphs/Prn01.h"

#include <QApplication>

#include "graphs/GCommon.h"
#include "graphs/Graph01.h"
#include "graphs/Graph03.h"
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
// The page width less both margins: 1123 - 2 * 38 = 1047. A change to either constant has to be
// carried over here by hand.
constexpr int kBandWidth = 1047;
constexpr int kHeaderHeight = 84;
constexpr int kGraphBandHeight = 635;

// Sizes are in pixels, not points, so the text keeps its proportion to the pixel geometry of the
// bands whatever the screen's resolution.
QFont PixelFont(const QString& name, int pixels, bool bold) {
  QFont f(name);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// The band becomes the label's parent and so deletes it; the caller keeps only a plain pointer.
TLabel* MakeLabel(QWidget* band, int x, int y, int w, int h, const QFont& font, TColor colour = clBlack) {
  auto* l = new TLabel(band);
  l->setGeometry(x, y, w, h);
  l->setFont(font);
  l->FontColor = colour;
  l->Transparent = true;
  return l;
}

}  // namespace

// Builds the widgets with their fixed places; captions that depend on the window or the page wait
// for PrevReport. Source is kept as a plain pointer and must outlive the layout.
TPrn01Form::TPrn01Form(TGraph01Form* Source) : FSource(Source) {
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
  SelectGroupLabel = MakeLabel(HeaderBand, 8, 19, 400, 14, PixelFont(pg, 12, true));
  SelectGroupLabel->hide();
  TypeLabel = MakeLabel(HeaderBand, 8, 64, 400, 18, PixelFont(pg, 15, true), clMaroon);
  ReportTitleLabel = MakeLabel(HeaderBand, 0, 27, kBandWidth, 24, PixelFont(pg, 19, true), clBlue);
  ReportTitleLabel->Alignment = taCenter;
  SysDateLabel = MakeLabel(HeaderBand, kBandWidth - 110, 4, 110, 14, font());
  SysPageLabel = MakeLabel(HeaderBand, kBandWidth - 110, 24, 110, 14, font());
  GraphBand = new TReportBand(PreviewReport1);
  GraphBand->BandType = btDetail;
  GraphBand->setGeometry(kMargin, kMargin + kHeaderHeight, kBandWidth, kGraphBandHeight);
  ColorLabel = MakeLabel(GraphBand, 16, 14, 32, 8, font());
  NameLabel = MakeLabel(GraphBand, 56, 12, 208, 12, PixelFont(pg, 12, false));
  ColorLabel2 = MakeLabel(GraphBand, 16, 30, 32, 8, font());
  // These three are patterns, not output: DrawLegend takes the swatch's place, the name's place
  // and font, and the row pitch from them.
  for (TLabel* l : {ColorLabel, NameLabel, ColorLabel2}) l->hide();
  // It has no geometry of its own yet; PrevReport sets it before the first page is gathered.
  GraphPaintBox = new QWidget(GraphBand);
  GraphPaintBox->setFont(font());
}

// Draws one row a graph, each a pitch below the last. With the swatch patterns at 14 and 30 the
// pitch is 16, so the third row's swatch begins at 14 + 2 * 16 = 46.
void TPrn01Form::DrawLegend(TCanvas& Canvas, int Graphs) {
  const int pitch = ColorLabel2->y() - ColorLabel->y();
  const bool line = FSource->GraphType() == gtLine;
  for (int i = 0; i < Graphs; ++i) {
    TRect r = TRect::FromQRect(ColorLabel->geometry());
    r.Top += i * pitch;
    r.Bottom += i * pitch;
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = ScreenToPrinterX(1);
    Canvas.Pen.Style = psSolid;
    Canvas.Brush.Style = bsSolid;
    if (line) {
      const int m = (r.Top + r.Bottom) / 2;
      TColor colour = GraphColors[i % 8];
      int top = m - 2;
      if (PrinterType == 0) {
        // Graphs 0 and 2 share black and 1 and 3 share silver, so thickness tells them apart: the
        // first two get a bar from m - 1 to m + 1, the others one that starts a pixel higher.
        static constexpr TColor kColours[8] = {clBlack, clSilver, clBlack, clSilver, clGray, clGray, clGray, clGray};
        colour = kColours[i % 8];
        if (i % 8 < 2) top = m - 1;
      }
      r = TRect(r.Left, top, r.Right, m + 1);
      Canvas.Pen.Color = colour;
      Canvas.Brush.Color = colour;
    } else if (PrinterType != 0) {
      Canvas.Brush.Color = GraphColors[i % 8];
    } else {
      Canvas.Brush.Color = clGray;
      Canvas.Brush.Style = HatchStyles[i % 10];
    }
    Canvas.Rectangle(PrinterRect(r, GraphBand, 0));
    // The swatch's brush is cleared before the name is written, so that no fill is left behind the
    // text.
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsClear;
    Canvas.Font.Assign(NameLabel->font());
    Canvas.Font.Color = clBlack;
    TRect name = TRect::FromQRect(NameLabel->geometry());
    name.Top += i * pitch;
    name.Bottom += i * pitch;
    TRect page = PrinterRect(name, GraphBand, 0);
    // The name is the second tab-separated field of the key line: "a", tab, "b" gives "b".
    // DT_NOPREFIX keeps an ampersand in a name as a character instead of an underline mark.
    Canvas.DrawText(KeyList.value(FSource->StartIndex + i).section(u'\t', 1, 1), page,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  }
}

bool TPrn01Form::PrevReport(TPreviewForm& Preview) {
  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  const int left = NameLabel->x() + NameLabel->width() + 8;
  // The graph takes what the legend leaves: left is 56 + 208 + 8 = 272, the width 1047 - 272 - 8 =
  // 767 and the height 635 - 16 = 619.
  GraphPaintBox->setGeometry(left, 8, GraphBand->width() - left - 8, GraphBand->height() - 16);
  Preview.setWindowTitle(FSource->windowTitle());
  ReportTitleLabel->SetCaption(FSource->ReportTitleLabel->Caption());
  PeriodLabel->SetCaption(FSource->PeriodLabel->Caption());
  SysDateLabel->SetCaption(QStringLiteral("作成日:") + nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()));
  SysDateLabel->move(HeaderBand->width() - 110, SysDateLabel->y());
  SysPageLabel->move(HeaderBand->width() - 110, SysPageLabel->y());
  bool ok = true;
  int written = 0;
  for (int p = 0; p < FSource->PageCount && ok; ++p) {
    // PageIndex, StartIndex and GraphCount are the window's own fields and stay at the last
    // rendered page; the caller has to put the window back.
    FSource->PageIndex = p;
    FSource->StartIndex = PageKeyRange(p, FSource->GraphCount, FSource->GraphSize);
    // Limits both the gathered data and the legend to five graphs, so it must come before
    // MakePageData.
    FSource->GraphCount = std::min(FSource->GraphCount, 5);
    FSource->MakePageData(GraphPaintBox);
    TCanvas& canvas = Preview.BeginDoc();
    // A page whose drawing fails is still ended, so the pages keep their numbers.
    try {
      SysPageLabel->SetCaption(QStringLiteral("ページ: %1").arg(p + 1));
      QString caption;
      // The first row's key stands for the whole page: its group is the caption in the header.
      KeyGroupCaption(RowKey(FSource->StartIndex), caption);
      TypeLabel->SetCaption(caption);
      DrawBandControls(canvas, HeaderBand, 0);
      DrawLineRect(canvas, clBlack, ScreenToPrinterX(3), PrinterRectOf(0, 0, GraphBand->width(), 0, GraphBand, 0));
      DrawLegend(canvas, FSource->GraphCount);
      // The paint box passed as the last argument selects drawing for the page; the headless image
      // passes null there.
      FSource->DrawPaintBox(GraphPaintBox, canvas, GraphPaintBox);
    } catch (...) {
    }
    // A page that cannot be saved ends the loop, and only the saved ones count towards the
    // preview's PageCount and ToPage.
    ok = Preview.EndDoc(p + 1);
    if (ok) ++written;
  }
  Preview.PageCount = written;
  Preview.FromPage = FSource->FromPage;
  Preview.ToPage = std::min(FSource->ToPage, written);
  return ok;
}

void PrintTrendGraph(TGraph01Form* Form, bool Preview) {
  // The layout lives only inside this callback, so it is gone before the window is restored and
  // the preview opens.
  PrintGraphPages(Form, Preview, [Form](TPreviewForm& preview) {
    TPrn01Form layout(Form);
    if (auto* g3 = qobject_cast<TGraph03Form*>(Form)) {
      layout.SelectGroupLabel->SetCaption(g3->SelectGroupLabel->Caption());
      layout.SelectGroupLabel->setVisible(!g3->SelectGroupLabel->Caption().isEmpty());
    }
    return layout.PrevReport(preview);
  });
}

void PrintGraphPages(TGraph01Form* Form, bool Preview, const std::function<bool(TPreviewForm&)>& Render) {
  if (Form == nullptr) return;
  const int p0 = Form->PageIndex;
  // The page index is copied before rendering changes it. The range goes as pointers because it is
  // read only after GraphDisp has run.
  PrintGraphPages(
      Form, Preview, Render,
      [Form, p0] {
        Form->PageIndex = p0;
        Form->GraphDisp();
      },
      &Form->FromPage, &Form->ToPage);
}

// Narrows the range in place. Over 3 pages, 2 .. 9 becomes 2 .. 3 and is printed, while 5 .. 9
// becomes 5 .. 3 and gives false; with no pages the result is false for any range.
bool ClampPrintRange(int Pages, int& From, int& To) {
  From = std::max(From, 1);
  To = std::min(To, Pages);
  return From <= To;
}

void PrintGraphPages(QWidget* Form, bool Preview, const std::function<bool(TPreviewForm&)>& Render,
                     const std::function<void()>& Restore, const int* FromPage, const int* ToPage) {
  if (Form == nullptr) return;
  auto* preview = new TPreviewForm(Form);
  PreviewForm = preview;
  const bool written = Render(*preview);
  Restore();
  if (!Preview) {
    // Clamping works on copies, so the range set in the window stays as the user left it.
    int from = *FromPage, to = *ToPage;
    if (written) {
      if (ClampPrintRange(preview->PageCount, from, to))
        preview->Print(from, to);
      else
        ShowInfoMessage(QStringLiteral("印刷範囲のページはありません。\r（印刷できるページは %1 ページまでです。）")
                            .arg(preview->PageCount));
    }
    PreviewForm = nullptr;
    delete preview;
    return;
  }
  // The preview takes the window's place; the window stays open beneath it (hiding a dialog
  // would end its modal loop).
  SaveFormBounds(Form);
  RestoreFormBounds(preview);
  QApplication::processEvents();
  const int result = preview->exec();
  PreviewForm = nullptr;
  delete preview;
  // mrRetry is the back button's result; any other closes the graph window as well.
  if (result != mrRetry) {
    Form->close();
    return;
  }
  RestoreFormBounds(Form);
  Restore();
}

namespace {

// Registered as the program starts: this unit is linked with the windows that call it.
const bool kRegistered = [] {
  // Only functions are stored here. The forms are built when one is called, as widgets need a
  // QApplication and static initialisation normally runs before there is one.
  SetHeadlessGraph(kAccTrend, HeadlessGraphOf<TGraph01Form, TPrn01Form>());
  SetHeadlessGraph(kCatTrend, HeadlessGraphOf<TGraph03Form, TPrn01Form>());
  return true;
}();

}  // namespace

namespace Prn01 {
// A null window is harmless here: PrintGraphPages returns before it renders anything.
void PrintGraph(bool Preview) { PrintTrendGraph(Graph01Form, Preview); }
}  // namespace Prn01
namespace Prn03 {
void PrintGraph(bool Preview) { PrintTrendGraph(Graph03Form, Preview); }
}  // namespace Prn03

}  // namespace nkgrf
