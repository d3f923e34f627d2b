#include "graphs/GraphPage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "graphs/GCommon.h"
#include "graphs/GraphForm.h"
#include "graphs/LoanPlot.h"
#include "graphs/PiePlot.h"
#include "graphs/SeriesTable.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfPage.h"
#include "graphs/GrfPreview.h"
#include "platform/DateTime.h"
#include "platform/Fonts.h"
#include "platform/WideSum.h"
#include "print/EditLabel.h"
#include "print/Hatching.h"
#include "print/LineRect.h"
#include "print/Printer.h"
#include "print/PagePanels.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

// The page of the design: the window's paper (landscape A4 unless the printer set-up chose
// another) in screen pixels, with margins of 38 on every side; the graph band reaches one pixel
// into the bottom margin.
constexpr int kMargin = 38;
constexpr int kHeaderHeight = 84;

const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

TLabel* MakeLabel(QWidget* band, int x, int y, int w, int h, const QFont& font, TColor colour = clBlack) {
  auto* l = new TLabel(band);
  l->setGeometry(x, y, w, h);
  l->setFont(font);
  l->FontColor = colour;
  l->Transparent = true;
  return l;
}

// A hidden label of the loan's legend, 12 pixels high.
TLabel* LoanLabel(QWidget* band, int x, int y, int w, bool bold) {
  TLabel* l = MakeLabel(band, x, y, w, 12, nk::PixelFont(bold ? kPlotFont : kPGothic, 12, bold));
  l->hide();
  return l;
}

uint8_t BaseDecimals() { return static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 6)); }
QString Amount(const nk::WideSum& v) { return PieAmountText(v, BaseDecimals()); }
TRect Down(TRect r, int dy) { return TRect(r.Left, r.Top + dy, r.Right, r.Bottom + dy); }

}  // namespace

TGraphPage::TGraphPage(TGraphForm* Source) : FSource(Source), FKind(Source->Plot()) {
  const bool bars = FKind == PlotKind::Bars;
  setAttribute(Qt::WA_DontShowOnScreen);
  setFont(nk::PixelFont(kPGothic, 12, false));
  const QSize paper = nk::PaperScreenSize(Source->PrintPaper);
  const int bandWidth = paper.width() - 2 * kMargin;
  const int graphBandHeight = paper.height() - 2 * kMargin - kHeaderHeight + 1;
  resize(paper);
  PreviewReport1 = new TPreviewReport(this);
  PreviewReport1->setGeometry(0, 0, paper.width(), paper.height());
  PreviewReport1->RepoPage.PaperSize = Source->PrintPaper.PaperSize;
  PreviewReport1->RepoPage.Orientation = Source->PrintPaper.Orientation;
  PreviewReport1->RepoPage.LeftMargin = PreviewReport1->RepoPage.TopMargin = kMargin;
  PreviewReport1->RepoPage.RightMargin = PreviewReport1->RepoPage.BottomMargin = kMargin;
  HeaderBand = new TReportBand(PreviewReport1);
  HeaderBand->BandType = btHeader;
  HeaderBand->setGeometry(kMargin, kMargin, bandWidth, kHeaderHeight);
  PeriodLabel = MakeLabel(HeaderBand, 8, 4, 400, 14, nk::PixelFont(kPGothic, 12, true));
  // The bar graphs that show the group filter show it in the period's place.
  SelectGroupLabel = MakeLabel(HeaderBand, 8, bars ? 3 : 19, 400, 14, nk::PixelFont(kPGothic, 12, true));
  SelectGroupLabel->hide();
  TypeLabel = MakeLabel(HeaderBand, 8, 64, bars ? 600 : 400, 18, nk::PixelFont(kPGothic, 15, true), clMaroon);
  ReportTitleLabel = MakeLabel(HeaderBand, 0, 27, bandWidth, 24, nk::PixelFont(kPGothic, 19, true), clBlue);
  ReportTitleLabel->Alignment = taCenter;
  SysDateLabel = MakeLabel(HeaderBand, bandWidth - 110, 4, 110, 14, font());
  SysPageLabel = MakeLabel(HeaderBand, bandWidth - 110, 24, 110, 14, font());
  GraphBand = new TReportBand(PreviewReport1);
  GraphBand->BandType = btDetail;
  GraphBand->setGeometry(kMargin, kMargin + kHeaderHeight, bandWidth, graphBandHeight);
  // The legend is drawn from these labels' places, never as band labels.
  ColorLabel1 = MakeLabel(GraphBand, 16, 14, 32, 8, font());
  NameLabel1 = MakeLabel(GraphBand, 56, 12, bars ? 40 : 208, 12, nk::PixelFont(kPGothic, 12, false));
  ColorLabel2 = MakeLabel(GraphBand, bars ? 104 : 16, bars ? 14 : 30, 32, 8, font());
  for (TLabel* l : {ColorLabel1, NameLabel1, ColorLabel2}) l->hide();
  if (bars) {
    NameLabel2 = MakeLabel(GraphBand, 144, 12, 40, 12, nk::PixelFont(kPGothic, 12, false));
    NameLabel2->hide();
  }
  GraphPaintBox = new QWidget(GraphBand);
  GraphPaintBox->setFont(font());
  if (FKind == PlotKind::Pie) {
    ColorLabel2->move(16, 46);
    TotalLabel = MakeLabel(GraphBand, 912, 12, 116, 12, nk::PixelFont(kPlotFont, 12, true));
    TotalLabel->Alignment = taRightJustify;
    TotalLabel->hide();
  }
  if (bars) PlaceBarLegend();
}

void TGraphPage::PlaceBarLegend() {
  const BarPrintLegend legend = FSource->SeriesLegend->Print;
  if (legend.GroupFilter) {
    PeriodLabel->hide();
    SelectGroupLabel->show();
  }
  NameLabel1->resize(legend.NameWidth1, NameLabel1->height());
  ColorLabel2->move(legend.Swatch2X, ColorLabel2->y());
  NameLabel2->setGeometry(legend.Name2X, NameLabel2->y(), legend.NameWidth2, NameLabel2->height());
  if (FSource->PageLoan() == nullptr) return;
  ColorLabel3 = LoanLabel(GraphBand, 240, 16, 32, false);
  ColorLabel3->resize(32, 3);
  NameLabel3 = LoanLabel(GraphBand, 280, 12, 60, false);
  NameLabel4 = LoanLabel(GraphBand, 368, 12, 140, true);
  NameLabel5 = LoanLabel(GraphBand, 512, 12, 220, true);
  NameLabel4S = LoanLabel(GraphBand, 363, 25, 150, false);
  NameLabel5S = LoanLabel(GraphBand, 520, 25, 220, false);
}

bool TGraphPage::PrevReport(TPreviewForm& Preview) {
  if (FKind != PlotKind::Bars) return RenderPages(Preview);
  // Paper pages hold 14 categories each: the window's paging is swapped for the print paging,
  // and given back however the pages end.
  struct WindowPaging {
    TGraphForm* form;
    int size = form->GraphSize, pages = form->PageCount, from = form->FromPage, to = form->ToPage,
        index = form->PageIndex;
    ~WindowPaging() {
      form->GraphSize = size;
      form->PageCount = pages;
      form->FromPage = from;
      form->ToPage = to;
      form->PageIndex = index;
    }
  } const kept{FSource};
  TGraphForm* form = FSource;
  if (form->PrintRows() > 0) {
    form->GraphSize = form->PrintRows();
    form->PageCount = GroupPageCount(FSource->Request().Kind, FSource->Work().KeyList, form->GraphSize);
    form->FromPage = 1;
    form->ToPage = form->PageCount;
  }
  return RenderPages(Preview);
}

bool TGraphPage::RenderPages(TPreviewForm& Preview) {
  const bool bars = FKind == PlotKind::Bars;
  Preview.SetPaperInfo(PreviewReport1->RepoPage.PaperSize, PreviewReport1->RepoPage.Orientation);
  const int right = NameLabel1->x() + NameLabel1->width();
  switch (FKind) {
    case PlotKind::Trend:
    case PlotKind::Share:
      GraphPaintBox->setGeometry(right + 8, 8, GraphBand->width() - right - 16, GraphBand->height() - 16);
      break;
    case PlotKind::Pie:
      GraphPaintBox->setGeometry(right + 8, 32, GraphBand->width() - right - 16, GraphBand->height() - 16);
      break;
    case PlotKind::Bars: {
      GraphPaintBox->setGeometry(16, 32, GraphBand->width() - 24, GraphBand->height() - 40);
      // A series name wider than its place (a period in a wider font) takes the room it needs.
      for (int series = 0; series < 2; ++series) {
        TLabel* name = series == 0 ? NameLabel1 : NameLabel2;
        const int need = QFontMetrics(name->font()).horizontalAdvance(FSource->SeriesLegend->SeriesName(series)) + 2;
        if (need > name->width()) name->resize(need, name->height());
      }
      break;
    }
  }
  Preview.setWindowTitle(FSource->windowTitle());
  ReportTitleLabel->SetCaption(FSource->ReportTitleLabel->Caption());
  PeriodLabel->SetCaption(FSource->PeriodLabel->Caption());
  const TEditLabelEs* group = FSource->GroupFilterLabel();
  if (bars) {
    SelectGroupLabel->SetCaption(group != nullptr && group->isVisibleTo(FSource) ? group->Caption() : QString());
  } else if (group != nullptr) {
    SelectGroupLabel->SetCaption(group->Caption());
    SelectGroupLabel->setVisible(!group->Caption().isEmpty());
  }
  SysDateLabel->SetCaption(QStringLiteral("作成日:") + nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()));
  SysDateLabel->move(HeaderBand->width() - 110, SysDateLabel->y());
  SysPageLabel->move(HeaderBand->width() - 110, SysPageLabel->y());
  if (TotalLabel != nullptr) TotalLabel->move(GraphBand->width() - TotalLabel->width() - 24, TotalLabel->y());
  bool ok = true;
  int written = 0;
  for (int p = 0; p < FSource->PageCount && ok; ++p) {
    FSource->PageIndex = p;
    FSource->TurnToPrintedPage(p);
    FSource->MakePageData(GraphPaintBox);
    TCanvas& canvas = Preview.BeginDoc();
    // A page whose drawing fails is still ended, then the failure goes on to the print's caller.
    try {
      SysPageLabel->SetCaption(QStringLiteral("ページ: %1").arg(p + 1));
      TypeLabel->SetCaption(PageCaption());
      DrawBandControls(canvas, HeaderBand, 0);
      DrawLineRect(canvas, clBlack, ScreenToPrinterX(3), PrinterRectOf(0, 0, GraphBand->width(), 0, GraphBand, 0));
      DrawLegend(canvas, p);
      FSource->DrawPaintBox(GraphPaintBox, canvas, GraphPaintBox);
      if (FKind == PlotKind::Pie) {
        canvas.Font.Assign(NameLabel1->font());
        DrawSectorLabels(canvas);
      }
    } catch (...) {
      Preview.EndDoc(p + 1);
      throw;
    }
    ok = Preview.EndDoc(p + 1);
    if (ok) ++written;
  }
  Preview.PageCount = written;
  Preview.FromPage = bars ? std::min(FSource->FromPage, written) : FSource->FromPage;
  Preview.ToPage = std::min(FSource->ToPage, written);
  return ok;
}

QString TGraphPage::PageCaption() const { return FSource->PageTypeText(); }

void TGraphPage::DrawLegend(TCanvas& Canvas, int Page) {
  if (FKind == PlotKind::Trend) {
    DrawTrendLegend(Canvas);
    return;
  }
  Canvas.Pen.Color = clBlack;
  Canvas.Pen.Width = ScreenToPrinterX(1);
  switch (FKind) {
    case PlotKind::Share:
      DrawShareLegend(Canvas);
      break;
    case PlotKind::Bars:
      Canvas.Pen.Style = psSolid;
      DrawBarLegend(Canvas);
      break;
    case PlotKind::Pie:
      DrawPieLegend(Canvas, Page);
      break;
    case PlotKind::Trend:
      break;
  }
}

void TGraphPage::DrawTrendLegend(TCanvas& Canvas) {
  const int pitch = ColorLabel2->y() - ColorLabel1->y();
  const bool line = FSource->GraphType() == gtLine;
  for (int i = 0; i < FSource->GraphCount; ++i) {
    TRect r = Down(TRect::FromQRect(ColorLabel1->geometry()), i * pitch);
    Canvas.Pen.Color = clBlack;
    Canvas.Pen.Width = ScreenToPrinterX(1);
    Canvas.Pen.Style = psSolid;
    Canvas.Brush.Style = bsSolid;
    if (line) {
      const int m = (r.Top + r.Bottom) / 2;
      TColor colour = GraphColors[i % 8];
      int top = m - 2;
      if (nk::PrinterType == 0) {
        static constexpr TColor kColours[8] = {clBlack, clSilver, clBlack, clSilver, clGray, clGray, clGray, clGray};
        colour = kColours[i % 8];
        if (i % 8 < 2) top = m - 1;
      }
      r = TRect(r.Left, top, r.Right, m + 1);
      Canvas.Pen.Color = colour;
      Canvas.Brush.Color = colour;
    } else if (nk::PrinterType != 0) {
      Canvas.Brush.Color = GraphColors[i % 8];
    } else {
      Canvas.Brush.Color = clGray;
      Canvas.Brush.Style = nk::HatchStyles[i % 10];
    }
    Canvas.Rectangle(PrinterRect(r, GraphBand, 0));
    DrawKeyName(Canvas, i, i * pitch);
  }
}

void TGraphPage::DrawShareLegend(TCanvas& Canvas) {
  const int pitch = ColorLabel2->y() - ColorLabel1->y();
  for (int i = 0; i < FSource->GraphCount; ++i) {
    Canvas.Pen.Width = ScreenToPrinterX(1);
    FillPrintedSwatch(Canvas, PrinterRect(Down(TRect::FromQRect(ColorLabel1->geometry()), i * pitch), GraphBand, 0), i);
    DrawKeyName(Canvas, i, i * pitch);
  }
}

void TGraphPage::DrawKeyName(TCanvas& Canvas, int Graph, int Top) {
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsClear;
  Canvas.Font.Assign(NameLabel1->font());
  Canvas.Font.Color = clBlack;
  // A name longer than its room is cut between whole characters, as the bar legend's are.
  PageDrawText(Canvas, FSource->Work().Series.Name(FSource->StartIndex + Graph),
               Down(TRect::FromQRect(NameLabel1->geometry()), Top), DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX,
               GraphBand);
}

void TGraphPage::DrawBarLegend(TCanvas& Canvas) {
  const TSeriesLegend& series = *FSource->SeriesLegend;
  DrawLegendSwatch(Canvas, ColorLabel1, NameLabel1, 1, series.SeriesName(0), GraphBand);
  DrawLegendSwatch(Canvas, ColorLabel2, NameLabel2, 0, series.SeriesName(1), GraphBand);
  const TLoanPlot* loan = FSource->PageLoan();
  if (loan == nullptr) return;
  DrawLegendSwatch(Canvas, ColorLabel3, NameLabel3, -1, kLoanBalanceName, GraphBand);
  // The loan's date and amount; when the account starts later, its start and opening balance
  // in bold and the loan's in brackets below.
  const bool plain = loan->LabelsPlain();
  NameLabel4->move(NameLabel4->x(), plain ? 12 : 6);
  NameLabel5->move(NameLabel5->x(), plain ? 12 : 6);
  NameLabel4S->move(NameLabel4S->x(), 20);
  NameLabel5S->move(NameLabel5S->x(), 20);
  const std::pair<TLabel*, int> labels[] = {{NameLabel4, 4}, {NameLabel5, 5}, {NameLabel4S, 40}, {NameLabel5S, 50}};
  for (const auto& [label, which] : labels) DrawLegendHeading(Canvas, label, loan->Label(which), GraphBand);
}

int LegendRowTop(int I, int Count, int Pitch) {
  return I < Count ? I * Pitch : Count * Pitch + (I - Count) * (Pitch - 4);
}

int LegendRowMiddle(int I, int Count, int Pitch) {
  return LegendRowTop(I, Count, Pitch) + (I < Count ? Pitch / 2 : (Pitch - 4) / 2);
}

void TGraphPage::DrawPieLegend(TCanvas& Canvas, int Page) {
  const int d = ColorLabel2->y() - ColorLabel1->y();
  const int c = FSource->GraphCount;
  const int start = FSource->StartIndex;
  const GraphWork& work = FSource->Work();
  const nk::WideSum t = work.LineSum(start - 1);
  nk::WideSum rest(t);  // what the lines from here on hold; exact, as lines of both signs come off
  int count = 0;
  const int last = Page == FSource->PageCount - 1
                       ? static_cast<int>(work.KeyList.size()) - 1
                       : PageKeyRange(FSource->Request().Kind, work.KeyList, Page + 1, count, kAllOnOnePage) - 2;
  const int n = last - start + 1;
  FLegendBottom = 0;
  for (int i = 0; i < n; ++i) {
    const int line = start + i;
    const nk::WideSum v = FSource->Work().LineSum(line);
    const bool overflow = i < n - 1 && LegendRowTop(i + 1, c, d) + NameLabel1->y() > GraphBand->height();
    const int top = LegendRowTop(i, c, d);
    if (i < c) {
      Canvas.Pen.Width = ScreenToPrinterX(1);
      FillPrintedSwatch(Canvas, PrinterRect(Down(TRect::FromQRect(ColorLabel1->geometry()), top), GraphBand, 0),
                        PieSectorSeries(i, c, nk::PrinterType == 0));
    }
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsClear;
    Canvas.Font.Assign(NameLabel1->font());
    Canvas.Font.Color = i >= c ? kDarkGrey : clBlack;
    const QString name = overflow ? QStringLiteral("    他%1件").arg(n - i) : FSource->Work().Series.Name(line);
    PageDrawText(Canvas, name, Down(TRect::FromQRect(NameLabel1->geometry()), top),
                 DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, GraphBand);
    // A summary row stands for the lines from here on: their amount is what is left of T.
    const nk::WideSum a = overflow ? rest : v;
    if (!FSource->Work().Series.IsGathered(line)) rest -= v;
    QString text = t.raw != 0 && a.raw > 0
                       ? (FormatValueZero(QStringLiteral("0.00"), 2, 2, PieRatio(a, t) * 100, QStringLiteral("n"), QString()) + u'%')
                             .rightJustified(8)
                       : QStringLiteral("   ---  ");
    const QString figure = a.raw > 0 ? Amount(a) : u'(' + Amount(a) + u')';
    text = PieLegendShareAndAmount(text, figure);
    if (i >= c) {
      text = QStringLiteral("   ") + text;
      Canvas.Font.Size -= 1;
    }
    Canvas.Font.Name = kPlotFont;
    const TRect row = Down(TRect::FromQRect(NameLabel1->geometry()), LegendRowMiddle(i, c, d));
    const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX;
    // An amount past the range is marks as many as fit beside its share, which stays readable.
    if (a.Beyond()) PageDrawCaptionedAmount(Canvas, text.chopped(figure.size()), figure, QString(), row, flags, GraphBand);
    else PageDrawAmount(Canvas, text, row, flags, GraphBand);
    FLegendBottom = NameLabel1->y() + LegendRowMiddle(i, c, d) + NameLabel1->height();
    if (overflow) break;
  }
  // The total takes the width its figure needs, as the window's label does, from the same right
  // edge; never left of the pie's box.
  const QString total = QStringLiteral("総額：") + Amount(t);
  const int right = TotalLabel->x() + TotalLabel->width();
  const int need = QFontMetrics(TotalLabel->font()).horizontalAdvance(total) + 2;
  const int width = std::max(TotalLabel->width(), std::min(need, right - GraphPaintBox->x()));
  TotalLabel->setGeometry(right - width, TotalLabel->y(), width, TotalLabel->height());
  DrawLegendHeading(Canvas, TotalLabel, total, GraphBand);
}

void SpreadPieLabels(std::vector<TRect>& Boxes, const std::vector<bool>& RightSide, const TRect& Bounds, int Gap,
                     int SideGap) {
  const auto shift = [](TRect& r, int dx, int dy) { r = TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); };
  // Each side of the pie as a column, in the boxes' order from the top: pushed down just far
  // enough that each box clears the one above, then up from the bottom edge of Bounds.
  for (const bool right : {false, true}) {
    std::vector<std::size_t> column;
    for (std::size_t i = 0; i < Boxes.size(); ++i)
      if (RightSide[i] == right) column.push_back(i);
    std::stable_sort(column.begin(), column.end(), [&](std::size_t a, std::size_t b) {
      return Boxes[a].Top + Boxes[a].Bottom < Boxes[b].Top + Boxes[b].Bottom;
    });
    int floor = Bounds.Top;
    for (std::size_t i : column) {
      if (Boxes[i].Top < floor) shift(Boxes[i], 0, floor - Boxes[i].Top);
      floor = Boxes[i].Bottom + Gap;
    }
    int ceiling = Bounds.Bottom;
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
      TRect& r = Boxes[*it];
      if (r.Bottom > ceiling) shift(r, 0, ceiling - r.Bottom);
      ceiling = r.Top - Gap;
    }
  }
  // Near twelve and six o'clock the two columns meet: a right box that still reaches a left one
  // at its height moves right, clear of it.
  for (std::size_t i = 0; i < Boxes.size(); ++i) {
    if (!RightSide[i]) continue;
    int least = Boxes[i].Left;
    for (std::size_t j = 0; j < Boxes.size(); ++j)
      if (!RightSide[j] && Boxes[j].Top < Boxes[i].Bottom + Gap && Boxes[i].Top < Boxes[j].Bottom + Gap)
        least = std::max(least, Boxes[j].Right + SideGap);
    shift(Boxes[i], least - Boxes[i].Left, 0);
  }
}

namespace {

int NameWidth(const QString& Name) {
  int w = 0, h = 0;
  MeasureText(kPGothic, 9, 0, w, h, Name);
  return w;
}

// A label past Bounds' edge on its side of the pie, or a left one into Legend at its height (a
// long name beside a sector near three or nine o'clock would run off the page, or over the
// legend, its share with it): the name gives up its last whole characters for "…" so that the box
// ends at the edge, the box's edge at its sector staying; with no room even for the share, the
// box moves inward.
void FitPieLabel(TPieLabel& Label, bool RightSide, TRect Bounds, const TRect& Legend) {
  TRect& box = Label.Box;
  if (!Legend.IsEmpty() && box.Top < Legend.Bottom && Legend.Top < box.Bottom)
    Bounds.Left = std::max(Bounds.Left, Legend.Right + kPieLabelSideGap);
  const int room = RightSide ? Bounds.Right - box.Left : box.Right - Bounds.Left;
  if (box.Width() > room) {
    const int fixed = Label.ShareWidth + kPieLabelTextGap;
    QString name = Label.Name;
    while (!name.isEmpty() && fixed + NameWidth(name + QChar(0x2026)) > room)
      name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    Label.Name = name.isEmpty() ? QString() : name + QChar(0x2026);
    const int width = fixed + (Label.Name.isEmpty() ? 0 : NameWidth(Label.Name));
    if (RightSide) box.Right = box.Left + width;
    else box.Left = box.Right - width;
  }
  const int dx = box.Right > Bounds.Right ? Bounds.Right - box.Right : box.Left < Bounds.Left ? Bounds.Left - box.Left : 0;
  box = TRect(box.Left + dx, box.Top, box.Right + dx, box.Bottom);
}

}  // namespace

namespace {

// Segment A-B meets rectangle R (Liang-Barsky clipping).
bool SegmentMeetsRect(TPoint A, TPoint B, const TRect& R) {
  if (R.IsEmpty()) return false;
  double t0 = 0, t1 = 1;
  const double dx = B.X - A.X, dy = B.Y - A.Y;
  const auto clip = [&](double p, double q) {
    if (p == 0) return q >= 0;
    const double r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  return clip(-dx, A.X - R.Left) && clip(dx, R.Right - A.X) && clip(-dy, A.Y - R.Top) && clip(dy, R.Bottom - A.Y) &&
         t0 <= t1;
}

// Segments A-B and C-D cross.
bool SegmentsCross(TPoint A, TPoint B, TPoint C, TPoint D) {
  const auto side = [](TPoint P, TPoint Q, TPoint R) {
    const long long v = static_cast<long long>(Q.X - P.X) * (R.Y - P.Y) - static_cast<long long>(Q.Y - P.Y) * (R.X - P.X);
    return (v > 0) - (v < 0);
  };
  return side(A, B, C) * side(A, B, D) < 0 && side(C, D, A) * side(C, D, B) < 0;
}

TRect Inset(const TRect& R, int D) { return TRect(R.Left + D, R.Top + D, R.Right - D, R.Bottom - D); }

// Two placed labels stand clear of each other: neither box covers the other's text (white
// margins may meet), no leader runs under or through the other's box, and the leaders do not
// cross, so that each sector can be followed to its own label.
bool LabelsClear(const TPieLabel& A, const TPieLabel& B) {
  const int dx = std::min(A.Box.Right, B.Box.Right) - std::max(A.Box.Left, B.Box.Left);
  const int dy = std::min(A.Box.Bottom, B.Box.Bottom) - std::max(A.Box.Top, B.Box.Top);
  if (dx > -kPieLabelSideGap && dy > -kPieLabelGap) return false;
  // A leader may graze a box's corner by a pixel of its white margin.
  if (SegmentMeetsRect(A.Rim, A.End, Inset(B.Box, 1)) || SegmentMeetsRect(B.Rim, B.End, Inset(A.Box, 1))) return false;
  return !SegmentsCross(A.Rim, A.End, B.Rim, B.End);
}

}  // namespace

std::vector<TPieLabel> PieLabels(const TSeriesTable& Series, const TPiePlot& pie, int FirstLine, const TRect& Bounds,
                                 const TRect& Legend) {
  struct Sector {
    TPieLabel label;
    int w = 0, h = 0;
    double x = 0, y = 0;
    bool right = false;
    nk::WideSum value;
  };
  std::vector<Sector> sectors;
  const nk::WideSum t = pie.Total;
  const TPoint c = pie.Center();
  for (int i = 0; i < pie.Count(); ++i) {
    if (pie.Positions()[std::size_t(i) + 1].X < -999) continue;
    const int line = FirstLine + i;
    Sector s;
    TPieLabel& l = s.label;
    l.Name = Series.IsGathered(line) ? QStringLiteral("その他") : Series.Name(line);
    l.Share = FormatValue(2, 2, QStringLiteral("n"), PieRatio(pie.Values[i], t) * 100, QString()) + QStringLiteral(" %");
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    MeasureText(kPGothic, 9, 0, w1, h1, l.Name);
    MeasureText(kPlotFont, 9, 0, w2, h2, l.Share);
    l.ShareWidth = w2;
    s.w = w1 + w2 + kPieLabelTextGap;
    s.h = std::max(h1, h2) + 8;
    s.x = pie.MiddleX(i);
    s.y = pie.MiddleY(i);
    s.right = s.x >= 0;
    s.value = pie.Values[i];
    l.Rim = {c.X + static_cast<int>(std::lrint(s.x * pie.RadiusX())), c.Y - static_cast<int>(std::lrint(s.y * pie.RadiusY()))};
    sectors.push_back(s);
  }
  const int n = static_cast<int>(sectors.size());
  // The label of sector S, Extra pixels further out along its middle radius than 32 beyond the
  // rim. Centred, it is the box of the printed page's rule: centred on the leader's end, half its
  // size beyond the rim's 32 pixels. Anchored, the box's edge towards the pie's upright middle
  // stands at the leader's end and the box reaches away from it, so that it stays clear of the
  // leaders of its neighbours nearer that middle. Either way fitted to Bounds and Legend.
  const auto place = [&](const Sector& s, bool anchored, int extra) {
    TPieLabel l = s.label;
    const int w = s.w, h = s.h;
    const int qy = static_cast<int>(std::lrint(c.Y - (h / 2 + pie.RadiusY() + 32 + extra) * s.y));
    if (anchored) {
      const int qx = static_cast<int>(std::lrint(c.X + (pie.RadiusX() + 32 + extra) * s.x));
      // The box reaches a few pixels past the leader's end, so that the line meets it under the
      // text's end rather than at the side of its last character.
      l.Box = s.right ? TRect(qx - kPieLabelLeaderCover, qy - h / 2, qx - kPieLabelLeaderCover + w, qy + h / 2)
                      : TRect(qx + kPieLabelLeaderCover - w, qy - h / 2, qx + kPieLabelLeaderCover, qy + h / 2);
    } else {
      const int qx = static_cast<int>(std::lrint((w / 2 + pie.RadiusX() + 32 + extra) * s.x + c.X));
      l.Box = TRect(qx - w / 2, qy - h / 2, qx + w / 2, qy + h / 2);
    }
    FitPieLabel(l, s.right, Bounds, Legend);
    const int middle = (l.Box.Top + l.Box.Bottom) / 2;
    l.End = anchored ? TPoint{s.right ? l.Box.Left + kPieLabelLeaderCover : l.Box.Right - kPieLabelLeaderCover, middle}
                     : TPoint{(l.Box.Left + l.Box.Right) / 2, middle};
    return l;
  };
  const auto inside = [&](const TPieLabel& l) { return l.Box.Top >= Bounds.Top && l.Box.Bottom <= Bounds.Bottom; };

  // Where every label can stand at its rule's place, clear of the others, each does.
  std::vector<TPieLabel> ruled(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ruled[std::size_t(i)] = place(sectors[std::size_t(i)], false, 0);
  std::vector<bool> crowded(static_cast<std::size_t>(n), false);
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (!LabelsClear(ruled[std::size_t(i)], ruled[std::size_t(j)])) crowded[std::size_t(i)] = crowded[std::size_t(j)] = true;

  // Otherwise the labels clear of all others keep their places, and each crowded one is anchored
  // at its leader's end and moved out along its radius, as little as it takes to stand clear of
  // every label already placed. The crowded ones go from the pie's sides towards its upright
  // middle: a label nearer that middle then stands further out than its neighbours, its leader
  // passing beside their boxes, which reach away from it (so beside twelve o'clock the small
  // sectors, drawn last, are lifted above the larger ones before them). Where that leaves one
  // without a place, every label is anchored and placed so.
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[std::size_t(i)] = i;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Sector &p = sectors[std::size_t(a)], &q = sectors[std::size_t(b)];
    if (std::abs(p.x) != std::abs(q.x)) return std::abs(p.x) > std::abs(q.x);
    return q.value < p.value;
  });
  const int farthest = std::max(Bounds.Height(), Bounds.Width());
  for (const bool allAnchored : {false, true}) {
    std::vector<TPieLabel> placed(static_cast<std::size_t>(n));
    std::vector<int> done;
    const auto clear = [&](const TPieLabel& l) {
      if (!inside(l)) return false;
      for (int j : done)
        if (!LabelsClear(l, placed[std::size_t(j)])) return false;
      return true;
    };
    if (!allAnchored)
      for (int i = 0; i < n; ++i)
        if (!crowded[std::size_t(i)] && inside(ruled[std::size_t(i)])) {
          placed[std::size_t(i)] = ruled[std::size_t(i)];
          done.push_back(i);
        }
    bool all = true;
    for (int i : order) {
      if (std::find(done.begin(), done.end(), i) != done.end()) continue;
      bool found = false;
      for (int extra = 0; !found && extra <= farthest; extra += 2) {
        const TPieLabel l = place(sectors[std::size_t(i)], true, extra);
        if (clear(l)) {
          placed[std::size_t(i)] = l;
          found = true;
        }
      }
      if (!found) {
        all = false;
        break;
      }
      done.push_back(i);
    }
    if (all) return placed;
  }

  // No such places (very many small sectors on a small page): the rule's boxes moved apart
  // upright, each leader to its box's middle.
  std::vector<TPieLabel> spread;
  std::vector<TRect> boxes;
  std::vector<bool> right;
  for (const Sector& s : sectors) {
    const int qx = static_cast<int>(std::lrint((s.w / 2 + pie.RadiusX() + 32) * s.x + c.X));
    const int qy = static_cast<int>(std::lrint(c.Y - (s.h / 2 + pie.RadiusY() + 32) * s.y));
    spread.push_back(s.label);
    boxes.push_back(TRect(qx - s.w / 2, qy - s.h / 2, qx + s.w / 2, qy + s.h / 2));
    right.push_back(s.right);
  }
  SpreadPieLabels(boxes, right, Bounds, kPieLabelGap);
  for (std::size_t i = 0; i < spread.size(); ++i) {
    TPieLabel& l = spread[i];
    l.Box = boxes[i];
    FitPieLabel(l, right[i], Bounds, Legend);
    l.End = {(l.Box.Left + l.Box.Right) / 2, (l.Box.Top + l.Box.Bottom) / 2};
  }
  return spread;
}

void TGraphPage::DrawSectorLabels(TCanvas& Canvas) {
  const TPiePlot* pie = FSource->PagePie();
  if (pie == nullptr) return;
  // Spread over the pie's box from top to bottom; sideways from the band's left edge to the box's right
  // edge, clear of the legend's lines beside the box (in the box's coordinates).
  const int x = GraphPaintBox->x(), y = GraphPaintBox->y();
  const TRect bounds(-x, 0, GraphPaintBox->width(), GraphPaintBox->height());
  const TRect legend(-x, -y, NameLabel1->x() + NameLabel1->width() - x, FLegendBottom - y);
  const std::vector<TPieLabel> labels = PieLabels(FSource->Work().Series, *pie, FSource->StartIndex, bounds, legend);
  // Every leader line before any label: placed clear of each other, no leader meets another's box;
  // where so many small sectors crowd a small page that the labels had to be moved apart upright,
  // a leader that passes another's label runs under its white box instead of through its text.
  for (const TPieLabel& l : labels)
    DrawLineRect(Canvas, clGray, ScreenToPrinterX(1), PrinterRectOf(l.Rim.X, l.Rim.Y, l.End.X, l.End.Y, GraphPaintBox, 0));
  for (const TPieLabel& l : labels) {
    const TRect box = PrinterRect(l.Box, GraphPaintBox, 0);
    Canvas.Brush.Color = clWhite;
    Canvas.Brush.Style = bsSolid;
    Canvas.FillRect(box);
    Canvas.Brush.Style = bsClear;
    // The name and the share each in its own part of the box, so that a printer's font a little
    // wider than the screen's never runs one over the other.
    const int split = l.Box.Right - l.ShareWidth - kPieLabelTextGap / 2;
    Canvas.Font.Name = kPGothic;
    PageDrawText(Canvas, l.Name, TRect(l.Box.Left, l.Box.Top, split, l.Box.Bottom),
                 DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX, GraphPaintBox);
    Canvas.Font.Name = kPlotFont;
    PageDrawAmount(Canvas, l.Share, TRect(split, l.Box.Top, l.Box.Right, l.Box.Bottom),
                   DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX, GraphPaintBox);
  }
}

bool RenderGraphPages(TGraphForm* Form, TPreviewForm& Preview) {
  TGraphPage page(Form);
  return page.PrevReport(Preview);
}

void PrintGraphWindow(TGraphForm* Form, bool Preview) {
  if (Form == nullptr) return;
  const int p0 = Form->PageIndex;
  PrintGraphPages(
      Form, Form->Request().BoundsRect(), Form->Request().Title, Preview,
      [Form](TPreviewForm& preview) { return RenderGraphPages(Form, preview); },
      [Form, p0] {
        Form->PageIndex = p0;
        Form->GraphDisp();
      },
      &Form->FromPage, &Form->ToPage);
}

bool ClampPrintRange(int Pages, int& From, int& To) {
  From = std::max(From, 1);
  To = std::min(To, Pages);
  return From <= To;
}

void PrintGraphPages(QWidget* Form, const QRect& Bounds, const QString& Title, bool Preview,
                     const std::function<bool(TPreviewForm&)>& Render, const std::function<void()>& Restore,
                     const int* FromPage, const int* ToPage) {
  if (Form == nullptr) return;
  auto* preview = new TPreviewForm(Form, Bounds, Title);
  PreviewForm = preview;
  bool written = false;
  try {
    written = Render(*preview);
  } catch (...) {
    // Nothing is printed or previewed from pages that could not all be drawn.
    Restore();
    PreviewForm = nullptr;
    delete preview;
    ShowGraphError(QStringLiteral("グラフを印刷できませんでした。"));
    return;
  }
  Restore();
  if (!Preview) {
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
  if (result != mrRetry) {
    Form->close();
    return;
  }
  RestoreFormBounds(Form);
  Restore();
}

}  // namespace nkgrf
