#include "reports/frame/ReportPrint.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <memory>

#include "controls/CompoEsControls.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PageDrawFailure.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportForm.h"

namespace nk::repo {

namespace {

// The layout's design in screen pixels: an A4 portrait page with 10 mm margins (turned for a
// landscape window), a header band of 99 and the labels' fixed tops.
constexpr int kDesignMargin = 38;
constexpr int kDesignBandWidth = 718;
constexpr int kDesignHeaderHeight = 99;
constexpr int kSysLabelWidth = 110;
constexpr int kPeriodTop = 4;
constexpr int kPeriodLeft = 6;
constexpr int kGroupLeft = 6;  // the printed group label's left; its top is the window's
constexpr int kDateTop = 4;
constexpr int kPageTop = 24;
constexpr int kTitleTop = 43;
constexpr int kTypeLeft = 8;
constexpr int kTypeTop = 61;
constexpr int kRuleHeight = 3;
constexpr int kSmallLabelHeight = 14;

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

QFont PixelFont(int pixels, bool bold) {
  QFont f = nk::MakeFont(kGothic, 9, bold ? TFontStyles{fsBold} : TFontStyles{0});
  f.setPixelSize(pixels);
  return f;
}

TLabel* MakeLabel(QWidget* band, const QFont& font, TColor colour, bool autoSize) {
  auto* l = new TLabel(band);
  l->setFont(font);
  l->FontColor = colour;
  l->Transparent = true;
  l->SetAutoSize(autoSize);
  // One line of its font high: the caption is centred in the label's height on the page.
  l->resize(l->width(), QFontMetrics(font).height());
  return l;
}

TColor ColorOf(const QColor& c) { return RGBColor(c.red(), c.green(), c.blue()); }

TAlignment AlignmentOf(Qt::Alignment a) {
  if (a & Qt::AlignRight) return taRightJustify;
  if (a & Qt::AlignHCenter) return taCenter;
  return taLeftJustify;
}

}  // namespace

TPrnForm::TPrnForm(TReportForm& Window) : TReportPrintLayout(Window) {
  setAttribute(Qt::WA_DontShowOnScreen);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  PreviewReport1 = new TPreviewReport(this);
  PreviewReport1->setGeometry(0, 0, 794, 1123);
  HeaderBand = new TReportBand(PreviewReport1);
  HeaderBand->BandType = btHeader;
  HeaderBand->setGeometry(kDesignMargin, kDesignMargin, kDesignBandWidth, kDesignHeaderHeight);
  const QFont gothic9 = nk::MakeFont(kGothic, 9);
  ReportTitleLabel = MakeLabel(HeaderBand, PixelFont(19, true), clBlue, true);
  ReportTitleLabel->Alignment = taCenter;
  ReportTitleLabel->move(244, kTitleTop);
  PeriodLabel = MakeLabel(HeaderBand, nk::MakeFont(kGothic, 9, fsBold), clBlack, true);
  PeriodLabel->move(kPeriodLeft, kPeriodTop);
  SysDateLabel = MakeLabel(HeaderBand, gothic9, clBlack, false);
  SysDateLabel->setGeometry(608, kDateTop, kSysLabelWidth, kSmallLabelHeight);
  SysPageLabel = MakeLabel(HeaderBand, gothic9, clBlack, false);
  SysPageLabel->setGeometry(608, kPageTop, kSysLabelWidth, kSmallLabelHeight);
  TypeLabel = MakeLabel(HeaderBand, PixelFont(15, true), clMaroon, true);
  TypeLabel->move(kTypeLeft, kTypeTop);
  TitlePaintBox = new TPaintBoxEs(HeaderBand);
  TitlePaintBox->setFont(nk::MakeFont(kGothic, 9, fsBold));
  HeaderBottomLabel = new TLabel(HeaderBand);
  HeaderBottomLabel->Color = clBlack;
  HeaderBottomLabel->Transparent = false;
  DetailBand = new TReportBand(PreviewReport1);
  DetailBand->BandType = btDetail;
  DetailGrid = new TGridEs(DetailBand);
  DetailGrid->setFrameShape(QFrame::NoFrame);
  DetailGrid->SetFixedCols(0);
  DetailGrid->SetFixedRows(0);
  DetailGrid->SetGridLineWidth(0);
  DetailGrid->SetOptions(0);
  DetailGrid->SetDefaultDrawing(false);
  DetailGrid->SetDefaultRowHeight(FWindow.DetailGrid->DefaultRowHeight());
  DetailGrid->SetScrollBars(ssNone);
  DetailGrid->SetColor(clWhite);
  DetailGrid->setFont(FWindow.DetailGrid->font());
}

void TPrnForm::CopyWindowLayout() {
  // The page as the window shows it: its paper turned as the window's, its margins, bands and
  // columns as the user set them there.
  const QSize paper = FWindow.ReportPagePanel->size();
  resize(paper);
  PreviewReport1->setGeometry(0, 0, paper.width(), paper.height());
  PreviewReport1->RepoPage.PaperSize = FWindow.ReportPagePanel->RepoPage.PaperSize;
  PreviewReport1->RepoPage.Orientation = paper.width() > paper.height() ? poLandscape : poPortrait;
  CopyPageMargins(PreviewReport1, FWindow.ReportPagePanel);
  HeaderBand->setGeometry(FWindow.HeaderPanel->geometry());
  DetailBand->setGeometry(FWindow.DetailPanel->geometry());
  SysDateLabel->move(FWindow.SysDateLabel->x(), SysDateLabel->y());
  SysPageLabel->move(FWindow.SysPageLabel->x(), SysPageLabel->y());
  TypeLabel->move(FWindow.TypeLabel->pos());
  TitlePaintBox->setGeometry(0, FWindow.TitlePanel->y() - FWindow.HeaderPanel->y(), FWindow.HeaderPanel->width(),
                             FWindow.TitlePanel->height());
  HeaderBottomLabel->setGeometry(FWindow.HeaderBottomLabel->x(), HeaderBand->height() - kRuleHeight,
                                 FWindow.HeaderBottomLabel->width(), kRuleHeight);
  HeaderBottomLabel->setVisible(!FWindow.HeaderBottomLabel->isHidden());
  DetailGrid->setGeometry(FWindow.DetailGrid->geometry());
  DetailGrid->SetColCount(FWindow.DetailGrid->ColCount());
  for (int c = 0; c < DetailGrid->ColCount(); ++c) DetailGrid->SetColWidths(c, FWindow.DetailGrid->ColWidths(c));

  ReportTitleLabel->SetCaption(FWindow.ReportTitleLabel->Caption());
  ReportTitleLabel->move((HeaderBand->width() - ReportTitleLabel->width()) / 2, kTitleTop);
  // An in-place edited period prints as edited; a window without a period prints none.
  PeriodLabel->SetCaption(FWindow.PeriodLabel->Caption());
  PeriodLabel->setVisible(!FWindow.PeriodLabel->isHidden());
  // A window of one fixed page shows no page number and no rule under its header; its pages
  // print neither.
  SysPageLabel->setVisible(!FWindow.SysPageLabel->isHidden());
  HeaderBottomLabel->setVisible(!FWindow.HeaderBottomLabel->isHidden());
  SysDateLabel->SetCaption(FWindow.SysDateLabel->text());
  CopyOwnLabels();
}

void TPrnForm::CopyOwnLabels() {
  // Labels the report window adds to its header (its group label, its comment) print where the
  // window shows them (the group label at the layout's left), with their captions as they stand.
  const QList<QWidget*> standard = {FWindow.SysPageLabel, FWindow.PeriodLabel, FWindow.ReportTitleLabel,
                                    FWindow.TypeLabel, FWindow.SysDateLabel};
  for (QObject* child : FWindow.HeaderPanel->children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (widget == nullptr || widget->isHidden() || standard.contains(widget)) continue;
    TLabel* copy = nullptr;
    if (auto* edit = qobject_cast<TEditLabelEs*>(widget)) {
      copy = MakeLabel(HeaderBand, edit->font(), edit->FontColor, edit->AutoSize());
      copy->Alignment = edit->Alignment();
      copy->SetCaption(edit->Caption());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
      copy = MakeLabel(HeaderBand, label->font(), ColorOf(label->palette().color(QPalette::WindowText)), false);
      copy->Alignment = AlignmentOf(label->alignment());
      copy->SetCaption(label->text());
    }
    if (copy == nullptr) continue;
    copy->setGeometry(widget->geometry());
    // The group label prints at the print layout's own left, as the period label does.
    if (widget->objectName() == QLatin1String("SelectGroupLabel")) copy->move(kGroupLeft, widget->y());
  }
}

void TPrnForm::RenderPage(TCanvas& Canvas, int Page) {
  const bool titleRow = !FWindow.TitlePanel->isHidden();
  SysPageLabel->SetCaption(QStringLiteral("ページ: ") + QString::number(Page + 1));
  TypeLabel->SetCaption(titleRow ? FWindow.GetTypeCaption() : QString());
  DrawBandControls(Canvas, HeaderBand, 0, 0);
  FWindow.MakePageData(DetailGrid);
  if (titleRow) FWindow.DrawHeader(TitlePaintBox, Canvas, TitlePaintBox);
  // Cells laid out as the grid lays them (no grid lines): rows down from the top, columns across.
  int top = 0;
  for (int r = 0; r < DetailGrid->RowCount(); ++r) {
    int left = 0;
    const int height = DetailGrid->RowHeights(r);
    for (int c = 0; c < DetailGrid->ColCount(); ++c) {
      const int width = DetailGrid->ColWidths(c);
      FWindow.DrawDetail(DetailGrid, Canvas, c, r, TRect(left, top, left + width, top + height), DetailGrid);
      left += width;
    }
    top += height;
  }
}

void TPrnForm::Prepare(TPreviewForm& Preview) {
  CopyWindowLayout();
  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  Preview.setWindowTitle(FWindow.windowTitle());
  Preview.PageCount = FWindow.PageCount;
  Preview.FromPage = std::clamp(FWindow.FromPage, 1, std::max(1, FWindow.PageCount));
  Preview.ToPage = std::min(FWindow.ToPage, FWindow.PageCount);
}

bool TPrnForm::RecordPage(TPreviewForm& Preview, int Page) {
  const int keep = FWindow.PageIndex;
  FWindow.PageIndex = Page - 1;
  TCanvas& canvas = Preview.BeginDoc();
  // A page whose drawing fails is still saved, so the pages keep their numbers; the user is told.
  const bool drawn = nk::DrawPageOrTell(Page, [&] { RenderPage(canvas, Page - 1); });
  FWindow.PageIndex = keep;
  // The window stays visible beneath the preview: its grid is given its own page's rows again,
  // which drawing another page for the preview replaced.
  if (Page - 1 != keep && keep >= 0 && keep < FWindow.PageCount) {
    FWindow.MakePageData(FWindow.DetailGrid);
    FWindow.DetailGrid->viewport()->update();
    FWindow.TitlePaintBox->update();
  }
  return Preview.EndDoc(Page) && drawn;
}

bool TReportPrintLayout::PrevReport(TPreviewForm& Preview) {
  Prepare(Preview);
  int written = 0;
  while (written < FWindow.PageCount && RecordPage(Preview, written + 1)) ++written;
  Preview.PageCount = written;
  Preview.FromPage = std::clamp(Preview.FromPage, 1, std::max(1, written));
  Preview.ToPage = std::min(Preview.ToPage, written);
  return written == FWindow.PageCount;
}

void PrintReport(TReportForm& Window, bool Preview) {
  const int keep = Window.PageIndex;
  auto preview = std::make_unique<TPreviewForm>(Window.Request, &Window);
  preview->FileOut = [&Window] { Window.FileOut(); };
  std::unique_ptr<TReportPrintLayout> own = Window.MakePrintLayout();
  if (!own) own = std::make_unique<TPrnForm>(Window);
  TReportPrintLayout& layout = *own;
  if (!Preview) {
    // Every page is rendered, then the chosen range printed.
    const bool rendered = layout.PrevReport(*preview);
    Window.PageIndex = keep;
    Window.ReportDisp();
    if (rendered) preview->Print(Window.FromPage, Window.ToPage);
    return;
  }
  // The first page before the preview shows; the others as they are shown or printed, and one
  // by one while the preview waits: rendering a long report whole first kept the user waiting
  // seconds for a window that shows one page.
  layout.Prepare(*preview);
  preview->PageSource = [&layout, p = preview.get()](int page) { return layout.RecordPage(*p, page); };
  const bool first = preview->EnsurePages(1, 1);
  Window.PageIndex = keep;
  Window.ReportDisp();
  if (!first) return;
  // The preview takes the window's place; the window stays open beneath it (hiding a modal
  // window would end its loop).
  SaveFormBounds(&Window);
  RestoreFormBounds(preview.get());
  QApplication::processEvents();
  const int result = preview->exec();
  preview.reset();
  if (result != mrRetry) {
    Window.close();
    return;
  }
  // Back where the preview was, with the layout and pages built again as on showing.
  RestoreFormBounds(&Window);
  Window.FormShow();
  Window.PageIndex = keep;
  Window.ReportDisp();
}

void RegisterReportPrinting() {
  ReportPrint().Print = [](TReportForm& Window) { PrintReport(Window, false); };
  ReportPrint().Preview = [](TReportForm& Window) { PrintReport(Window, true); };
}

}  // namespace nk::repo
