/*
 * Lays out a hidden copy of the window's page and records it as the one page of a preview. Prepare
 * takes sizes, margins and texts from the window and calls CopyGraphLayout, so it has to run
 * before RecordPage, which draws the header, the rule, the graph band and then the derived
 * report's DrawBody. The widgets serve as templates whose geometry is mapped to the printer.
 * DrawInLabel lets one template label serve many legend lines by moving its rectangle down.
 */
#include "reports/views/GraphReportPrn.h"

#include <QFontMetrics>
#include <QLabel>

#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/LineFit.h"
#include "print/LineRect.h"
#include "print/PagePanels.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/PreviewForm.h"
#include "reports/views/GraphReportForm.h"

namespace nk::repo {

namespace {

constexpr int kRuleWidth = 3;  // the black rule at the top of the graph band
constexpr int kTitleTop = 38;  // as the window's title label
const QString kGothicGraphPrn = QStringLiteral("ＭＳ ゴシック");

QFont PixelFontGraphPrn(int pixels, bool bold) {
  QFont f = nk::MakeFont(kGothicGraphPrn, 9, bold ? TFontStyles{fsBold} : TFontStyles{0});
  // The pixel size replaces the 9 points given to MakeFont, so the height no longer depends on the
  // screen's resolution.
  f.setPixelSize(pixels);
  return f;
}

}  // namespace

TGraphPrnForm::TGraphPrnForm(TGraphReportForm& Window) : TReportPrintLayout(Window), FGraphWindow(Window) {
  setAttribute(Qt::WA_DontShowOnScreen);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  PreviewReport1 = new TPreviewReport(this);
  PreviewReport1->move(0, 0);
  HeaderBand = new TReportBand(PreviewReport1);
  HeaderBand->BandType = btHeader;
  ReportTitleLabel = BandLabel(HeaderBand, PixelFontGraphPrn(19, true), clBlue, taCenter);
  ReportTitleLabel->SetAutoSize(true);
  SysDateLabel = BandLabel(HeaderBand, nk::MakeFont(kGothicGraphPrn, 9), clBlack, taLeftJustify);
  TypeLabel = BandLabel(HeaderBand, PixelFontGraphPrn(15, true), clMaroon, taLeftJustify);
  TypeLabel->SetAutoSize(true);
  InvestDateLabel = BandLabel(HeaderBand, nk::MakeFont(kGothicGraphPrn, 9, fsBold), clBlack, taLeftJustify);
  GraphBand = new TReportBand(PreviewReport1);
  GraphBand->BandType = btDetail;
}

TLabel* TGraphPrnForm::BandLabel(QWidget* Band, const QFont& Font, TColor Colour, TAlignment Alignment) {
  auto* l = new TLabel(Band);
  l->setFont(Font);
  l->FontColor = Colour;
  l->Transparent = true;
  l->Alignment = Alignment;
  l->resize(l->width(), QFontMetrics(Font).height());
  return l;
}

void TGraphPrnForm::Prepare(TPreviewForm& Preview) {
  TGraphReportForm& w = FGraphWindow;
  const QSize paper = w.ReportPagePanel->size();
  resize(paper);
  PreviewReport1->setGeometry(0, 0, paper.width(), paper.height());
  PreviewReport1->RepoPage.PaperSize = w.ReportPagePanel->RepoPage.PaperSize;
  // Orientation follows the window's page size: 1000 by 700 gives landscape, while equal sides
  // count as portrait.
  PreviewReport1->RepoPage.Orientation = paper.width() > paper.height() ? poLandscape : poPortrait;
  CopyPageMargins(PreviewReport1, w.ReportPagePanel);
  HeaderBand->setGeometry(w.HeaderPanel->geometry());
  GraphBand->setGeometry(w.GraphPanel->geometry());

  ReportTitleLabel->SetCaption(w.ReportTitleLabel->Caption());
  // The caption is set first because the auto-sized label's width depends on it; a label 200 wide
  // in a band of 700 starts at 250.
  ReportTitleLabel->move((HeaderBand->width() - ReportTitleLabel->width()) / 2, kTitleTop);
  SysDateLabel->setGeometry(w.SysDateLabel->geometry());
  SysDateLabel->SetCaption(w.SysDateLabel->text());
  InvestDateLabel->setGeometry(w.InvestDateLabel->geometry());
  InvestDateLabel->SetCaption(w.InvestDateLabel->text());
  TypeLabel->move(w.TypeLabel->pos());
  TypeLabel->SetCaption(w.GetTypeCaption());
  CopyGraphLayout();

  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  Preview.setWindowTitle(w.windowTitle());
  Preview.PageCount = 1;
  Preview.FromPage = 1;
  Preview.ToPage = 1;
}

bool TGraphPrnForm::RecordPage(TPreviewForm& Preview, int Page) {
  TCanvas& canvas = Preview.BeginDoc();
  // A page whose drawing fails is still saved.
  bool drawn = true;
  try {
    DrawBandControls(canvas, HeaderBand, 0, 0);
    // The rectangle has no height, so it stands for a line along the band's top; its width of 3
    // screen pixels is scaled to the printer.
    DrawLineRect(canvas, clBlack, ScreenToPrinterX(kRuleWidth),
                 PrinterRectOf(0, 0, GraphBand->width(), 0, GraphBand, 0, 0));
    DrawBandControls(canvas, GraphBand, 0, 0);
    DrawBody(canvas);
  } catch (...) {
    drawn = false;
  }
  // EndDoc stands first so that it runs even when the drawing failed; the other way round, &&
  // would skip it and the page would not be saved. The result is true only when both succeeded.
  return Preview.EndDoc(Page) && drawn;
}

void DrawInLabel(TCanvas& Canvas, const TLabel* Label, const QString& Text, int DY, unsigned Format, TColor Colour,
                 const QString& FontName) {
  const QRect g = Label->geometry().translated(0, DY);
  Canvas.Font.Assign(Label->font());
  if (!FontName.isEmpty()) Canvas.Font.Name = FontName;
  Canvas.Font.Color = Colour;
  Canvas.Brush.Style = bsClear;
  // A right-aligned text is a legend's amount: a figure the window shows whole is printed whole,
  // one wider than the label shows the "#" marks that fit (PageDrawAmount).
  if ((Format & DT_RIGHT) != 0) {
    PageDrawAmount(Canvas, Text, TRect::FromQRect(g), Format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, Label->parentWidget());
    return;
  }
  // Right and bottom are built from left plus width and top plus height because QRect's right()
  // and bottom() lie one pixel short: left 16 and width 89 give 105, not 104.
  TRect r = PrinterRectOf(g.left(), g.top(), g.left() + g.width(), g.top() + g.height(), Label->parentWidget(), 0, 0);
  Canvas.DrawText(Text, r, Format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP);
}

}  // namespace nk::repo
