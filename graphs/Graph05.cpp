// The budget-against-actual window: its layout and paging, the page's amounts from the key list,
// the horizontal bars, the hover line and tip, the legend grid.
#include "graphs/Graph05.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "graphs/GrfData.h"
#include "print/EditLabel.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph05Form* Graph05Form = nullptr;

namespace {

constexpr int kTipHeight = 76;
// Rows of a screen page: the paint box's first 32 pixels, then 40 a row.
constexpr int kRowsTop = 32;
constexpr int kRowPitch = 40;

QLabel* Swatch(QWidget* parent, TColor colour) {
  auto* l = new QLabel(parent);
  l->setAutoFillBackground(true);
  QPalette pal = l->palette();
  pal.setColor(QPalette::Window, nk::ToQColor(colour));
  l->setPalette(pal);
  l->setFrameShape(QFrame::Box);
  l->resize(32, 8);
  return l;
}

QLabel* LegendName(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  l->setFont(f);
  l->resize(40, 14);
  return l;
}

// The two periods of the period comparison graph.
QString FirstPeriod(const GraphRequest& R) { return QStringLiteral("%1 ～ %2").arg(R.Date1, R.Date2); }
QString SecondPeriod(const GraphRequest& R) { return QStringLiteral("%1 ～ %2").arg(R.SDate1, R.SDate2); }

}  // namespace

int BarRowsPerPage(int PaintBoxHeight) {
  const int rows = (PaintBoxHeight - kRowsTop) / kRowPitch;
  return rows > 0 ? rows : 1;
}

Currency TGraph05Form::FieldAmount(const QString& Text) {
  return Currency::FromDouble(ParseFloat(Text));
}

TGraph05Form::TGraph05Form(const GraphRequest& ARequest, QWidget* parent) : TGraphForm(ARequest, parent) {
  ParamPanel->hide();
  LegendGrid->SetColCount(1);
  LegendGrid->setFixedWidth(kBarLegendGridWidth);
  LegendGrid->SetColWidths(0, kBarLegendGridWidth);
  ColorLabel1 = Swatch(GraphPanel, GraphColors[1]);
  NameLabel1 = LegendName(GraphPanel, QStringLiteral("予算"));
  ColorLabel2 = Swatch(GraphPanel, GraphColors[0]);
  NameLabel2 = LegendName(GraphPanel, QStringLiteral("実績"));
  GraphSize = 1;
  GraphCount = 1;
  LegendGrid->OnDrawCell = [this](QObject*, int, int r, const TRect& rect, TGridDrawState) {
    if (LegendGrid->Canvas() != nullptr) LegendDrawCell(*LegendGrid->Canvas(), r, rect);
  };
  if (GraphIs({Kind::PeriodCompareGraph})) {
    FPeriodCompare = true;
    UseGroupLabel();
    NameLabel1->setText(FirstPeriod(Request()));
    NameLabel2->setText(SecondPeriod(Request()));
    // The names are as wide as "yyyy/mm/dd ～ yyyy/mm/dd"; the second pair stands further right.
    PlaceLegend(16, 56, 161, 248, 288, 161);
  }
}

BarPrintLegend TGraph05Form::PrintLegend() const {
  if (FPeriodCompare) return {161, 248, 288, 161, true};
  return {};
}

void TGraph05Form::UseGroupLabel() {
  PeriodLabel->hide();
  AddGroupFilterLabel(QStringLiteral("ＭＳ Ｐゴシック"), 2);
}

void TGraph05Form::PlaceLegend(int SwatchX1, int NameX1, int NameWidth1, int SwatchX2, int NameX2, int NameWidth2) {
  FLegendX[0] = SwatchX1;
  FLegendX[1] = NameX1;
  FLegendX[2] = NameWidth1;
  FLegendX[3] = SwatchX2;
  FLegendX[4] = NameX2;
  FLegendX[5] = NameWidth2;
}

// ---- paging and layout ------------------------------------------------------------------

void TGraph05Form::FormShow() {
  FormBtn->setToolTip(QStringLiteral("レイアウト編集"));
  PreviewBtn->setToolTip(QStringLiteral("印刷プレビュー"));
  GraphSize = ScreenRows(GraphPaintBox->height());
  PageCount = GroupPageCount(GraphSize);
  FromPage = 1;
  ToPage = PrintPageCount();
  PageIndex = 0;
}

int TGraph05Form::PrintPageCount() const { return PrintRows() > 0 ? GroupPageCount(PrintRows()) : PageCount; }

void TGraph05Form::PlaceGraphArea() {
  const int w = width();
  LegendGrid->setGeometry(8, 14, kBarLegendGridWidth, 8 * kLegendRowHeight);
  GraphPaintBox->setGeometry(kBarLegendGridWidth + 16, 14, std::max(0, w - kBarLegendGridWidth - 24),
                             std::max(0, GraphPanel->height() - 22));
}

void TGraph05Form::FormResize() {
  // The pattern lays out the bars, the header and the status line; the page is drawn once, below.
  const bool enabled = FDispEnabled;
  FDispEnabled = false;
  TGraphForm::FormResize();
  FDispEnabled = enabled;
  PlaceGraphArea();
  const QRect pb = GraphPaintBox->geometry();
  ColorLabel1->setGeometry(pb.x() + FLegendX[0], pb.y() + 14, 32, 8);
  // A name wider than its place (a period in a wider font) takes the room its text needs.
  const auto nameWidth = [](const QLabel* l, int w) {
    return std::max(w, l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100), Qt::TextExpandTabs, l->text()).width());
  };
  NameLabel1->setGeometry(pb.x() + FLegendX[1], pb.y() + 11, nameWidth(NameLabel1, FLegendX[2]), 14);
  ColorLabel2->setGeometry(pb.x() + FLegendX[3], pb.y() + 14, 32, 8);
  NameLabel2->setGeometry(pb.x() + FLegendX[4], pb.y() + 11, nameWidth(NameLabel2, FLegendX[5]), 14);
  for (QWidget* l : {ColorLabel1, NameLabel1, ColorLabel2, NameLabel2}) l->raise();
  if (FShown) {
    const int rows = ScreenRows(GraphPaintBox->height());
    if (rows != GraphSize) {
      GraphSize = rows;
      PageCount = GroupPageCount(GraphSize);
      FromPage = 1;
      ToPage = PrintPageCount();
    }
  }
  // A page past the last one would show the key list's first row, another group's: the last page
  // is shown instead.
  PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
  LegendGrid->setGeometry(LegendGrid->x(), LegendGrid->y(), LegendGrid->width(),
                          std::max(0, GraphPaintBox->geometry().bottom() + 1 - LegendGrid->y()));
  GraphDisp();
}

QString TGraph05Form::PageTypeText() const {
  QString caption;
  KeyGroupCaption(RowKey(StartIndex), caption);
  return caption;
}

void TGraph05Form::GraphDisp() {
  if (!FDispEnabled) return;
  StartIndex = PageKeyRange(PageIndex, GraphCount, GraphSize);
  UpdatePageButtons();
  SysPageLabel->setText(QStringLiteral("ページ: %1").arg(PageIndex + 1));
  MakePageData(GraphPaintBox);
  PrepareTip();
  TypeLabel->setText(PageTypeText());
  LegendGrid->SetRowCount(KeyList.size());
  LegendGrid->SetColWidths(0, std::max(0, LegendGrid->ClientWidth()));
  if (!KeyList.isEmpty()) {
    LegendGrid->MoveTo(0, std::min<int>(StartIndex + GraphCount - 1, KeyList.size() - 1));
    const bool headerAbove = StartIndex > 0 && RowKey(StartIndex - 1).mid(1, 1) == u"H";
    LegendGrid->MoveTo(0, headerAbove ? StartIndex - 1 : StartIndex);
  }
  GraphIndex1 = GraphIndex2 = -1;
  RenderPage();
  LegendGrid->InvalidateGrid();
  GraphPaintBox->update();
}

// ---- the page's amounts and the plot --------------------------------------------------------

void TGraph05Form::MakePageData(const QWidget* GraphArea) {
  ValueList.assign(GraphCount, TValueArray{});
  for (int i = 0; i < GraphCount; ++i) {
    const QString row = KeyList.value(StartIndex + i);
    for (int s = 0; s < 2; ++s) ValueList[i][s] = FieldAmount(GetTabField(row, FieldOfSeries(s)));
  }
  MaxValue = Currency::FromInt(10000);
  MinValue = Currency();
  for (int s = 0; s < 2; ++s)
    for (const TValueArray& v : ValueList) {
      MaxValue = std::max(MaxValue, v[s]);
      MinValue = std::min(MinValue, v[s]);
    }
  ValueInterval = ValueAxisStep(MaxValue, MinValue);
  CatTitleSize = 0;
  for (int i = 0; i < GraphCount; ++i)
    CatTitleSize = std::max(CatTitleSize, PlotLabelWidth(GetTabField(KeyList.value(StartIndex + i), 2)));
  CatTitleSize += 6;
  ValueTitleSize = std::max(PlotLabelWidth(ValueText(MaxValue)), PlotLabelWidth(ValueText(MinValue))) + 6;
  // The value labels stand centred under their grid lines: the plot keeps half a label's width
  // of room beside each end of the axis, so the first and the last label are not cut by the
  // paint box's edges.
  const int halfLabel = ValueTitleSize / 2 + 1;
  GraphRect = TRect(std::max(CatTitleSize, halfLabel), 36, GraphArea->width() - std::max(24, halfLabel),
                    GraphArea->height() - 16);
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
}

int TGraph05Form::ValueX(Currency v, int Reduce) const {
  const double span = static_cast<double>(MaxValue.raw - MinValue.raw);
  if (span <= 0) return GraphRect.Left;
  return GraphRect.Left + RoundPixel((GraphWidth - Reduce) / span * static_cast<double>(v.raw - MinValue.raw));
}

int TGraph05Form::RowY(int p) const {
  return GraphRect.Top + RoundPixel(static_cast<double>(GraphHeight) / std::max(1, GraphSize) * p);
}

TRect TGraph05Form::BarRect(int Index, int Series, int Reduce) const {
  int thickness = 0, margin = 0, gap = 0;
  BarLayout(GraphHeight, std::max(1, GraphSize), 2, thickness, margin, gap);
  const int top = RowY(Index) + margin + Series * (thickness + gap);
  const Currency v = Index >= 0 && Index < static_cast<int>(ValueList.size()) ? ValueList[Index][Series] : Currency();
  return TRect(ValueX(Currency(), Reduce), top, ValueX(v, Reduce), top + thickness);
}

void TGraph05Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  ClearPlot(C, PaintBox, Control);
  if (MinValue >= MaxValue) return;
  const TRect& g = GraphRect;
  const int reduce = Control != nullptr ? ValueTitleSize + 16 : 0;
  const auto x = [&](Currency v) { return ValueX(v, reduce); };
  StartPlot(C, MinValue < Currency(), TRect(g.Left, g.Top, x(Currency()), g.Bottom), Control);
  PageLine(C, clGray, 1, g.Left, g.Top, g.Right, g.Top, Control);
  for (int p = 0; p < GraphCount; ++p) {
    const int y0 = RowY(p), y1 = RowY(p + 1);
    DottedPageLine(C, clGray, g.Left, y1, g.Right, y1, Control);
    PageDrawText(C, GetTabField(KeyList.value(StartIndex + p), 2), TRect(0, y0, g.Left - 2, y1),
                 DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  if (ValueInterval > Currency()) {
    for (Currency v = MinValue; v <= MaxValue; v += ValueInterval) {
      const int xv = x(v);
      PageDrawText(C, ValueText(v), TRect(xv - ValueTitleSize / 2, g.Bottom + 2, xv + ValueTitleSize / 2, g.Bottom + 15),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
      DottedPageLine(C, clSilver, xv, g.Top, xv, g.Bottom, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Right, g.Top, g.Right, g.Bottom, Control);
  for (int s = 0; s < 2; ++s)
    for (int p = 0; p < GraphCount; ++p) DrawGraphBar(p, s, Control, C, false);
}

void TGraph05Form::DrawGraphBar(int Index, int Series, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (!FDispEnabled || Series < 0 || Index < 0 || Index >= static_cast<int>(ValueList.size())) return;
  const int colour = Series == 0 ? 1 : 0;
  C.Pen.Style = psSolid;
  if (Control == nullptr) {
    C.Pen.Width = 1;
    DrawGradientShape(C, BarShape(), GraphRect, BarRect(Index, Series, 0), colour, Lighten, nullptr);
    return;
  }
  const TRect r = BarRect(Index, Series, ValueTitleSize + 16);
  C.Pen.Width = ScreenToPrinterX(1);
  DrawGradientShape(C, BarShape(), GraphRect, r, colour, false, Control);
  if (BarShape() != gsHorizontalBar) return;
  // The amount beside the bar's end; a negative bar's stands right of the zero line.
  const int e = r.Right >= r.Left ? r.Right : r.Left;
  C.Brush.Color = clWhite;
  C.Brush.Style = bsSolid;
  C.Font.Name = kPlotFont;
  C.Font.Size = kPlotLabelPoints;
  C.Font.Style = 0;
  C.Font.Color = clBlack;
  PageDrawText(C, ValueText(ValueList[Index][Series]), TRect(e + 8, r.Top + 1, e + 8 + ValueTitleSize, r.Bottom),
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  C.Brush.Style = bsClear;
}

// ---- the page on the screen and the hover display ------------------------------------------

void TGraph05Form::DrawHoverLine(TCanvas& Canvas) {
  TCrystalBmp line;
  line.SetSize(std::max(1, GraphWidth), 1);
  line.Image().fill(nk::ToQColor(kHoverLine));
  line.Init(clWhite, SRCAND);
  Canvas.Draw(GraphRect.Left, FHoverY, line.Compose(FPageImage.copy(GraphRect.Left, FHoverY, line.Width(), 1)));
}

void TGraph05Form::HitTest(int X, int Y, int& Index, int& Series) const {
  Index = -1;
  Series = -1;
  const TRect& g = GraphRect;
  if (GraphHeight <= 0 || X < g.Left || X >= g.Right || Y < g.Top || Y >= g.Bottom) return;
  const int i = static_cast<int>(std::trunc(static_cast<double>(Y - g.Top) / GraphHeight * GraphSize));
  if (i >= GraphCount) return;
  Index = i;
  for (int s = 0; s < 2; ++s) {
    const TRect r = BarRect(i, s, 0);
    if (r.Top <= Y && Y <= r.Bottom) {
      Series = s;
      return;
    }
  }
}

QString TGraph05Form::TipCaption(int Line) const {
  if (FPeriodCompare) {
    switch (Line) {
      case 0: return QStringLiteral("   ") + FirstPeriod(Request());
      case 1: return QStringLiteral("   ") + SecondPeriod(Request());
      default: return QString(14, u' ') + u'差';
    }
  }
  static const QString kCaptions[3] = {QStringLiteral("   予算"), QStringLiteral("   実績"), QStringLiteral("    差")};
  return kCaptions[std::clamp(Line, 0, 2)];
}

QString TGraph05Form::TipHeading() const {
  if (GraphIndex1 < 0) return {};
  return GetTabField(KeyList.value(StartIndex + GraphIndex1), 2);
}

QString TGraph05Form::TipLine(int Line) const {
  if (GraphIndex1 < 0 || GraphIndex1 >= static_cast<int>(ValueList.size())) return {};
  const TValueArray& v = ValueList[GraphIndex1];
  const Currency amount = Line == 0 ? v[0] : Line == 1 ? v[1] : v[1] - v[0];
  return TipCaption(Line) + u'\t' + ValueText(amount).rightJustified(GraphValueChars, u' ');
}

void TGraph05Form::PrepareTip() {
  const QFontMetrics fm(TipFont());
  GraphKeyWidth = fm.horizontalAdvance(TipKeySample());
  GraphValueChars = static_cast<int>(std::max(ValueText(MaxValue).size(), ValueText(MinValue).size())) + 1;
  GraphValueWidth = fm.horizontalAdvance(QString(GraphValueChars, u'9'));
  if (TipFitsNames())
    for (int i = 0; i < GraphCount; ++i) {
      const int name = fm.horizontalAdvance(GetTabField(KeyList.value(StartIndex + i), 2));
      if (GraphKeyWidth + GraphValueWidth + 8 < name) GraphKeyWidth = name - GraphValueWidth - 8;
    }
  FTipWidth = GraphKeyWidth + GraphValueWidth + 24;
  FTipHeight = kTipHeight;
}

void TGraph05Form::DrawTip(TCanvas& Canvas, int X, int Y) {
  if (GraphIndex1 < 0 || GraphIndex1 >= static_cast<int>(ValueList.size())) return;
  if (TipDropsBelow() && Y < 0) Y += FTipHeight + 12;
  DrawTipBox(Canvas, X, Y, [&](TCanvas& c) {
    const unsigned flags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
    TRect heading(8, 8, FTipWidth - 8, 23);
    c.DrawText(TipHeading(), heading, flags);
    for (int i = 0; i < 3; ++i) {
      const int t = 23 + 15 * i;
      const QString line = TipLine(i);
      TRect caption(8, t, GraphKeyWidth + 8, t + 15);
      c.DrawText(line.section(u'\t', 0, 0), caption, flags);
      TRect value(GraphKeyWidth + 16, t, FTipWidth - 8, t + 15);
      c.DrawText(line.section(u'\t', 1), value, flags);
      TRect swatch;
      TColor colour = clBlack;
      if (!TipSwatch(i, t, swatch, colour)) continue;
      c.Brush.Color = colour;
      c.Brush.Style = bsSolid;
      c.FillRect(swatch);
      c.Brush.Style = bsClear;
    }
  });
}

bool TGraph05Form::TipSwatch(int Line, int t, TRect& R, TColor& Colour) const {
  if (Line > 1) return false;
  R = TRect(10, t + 4, 20, t + 8);
  Colour = GraphColors[Line == 0 ? 1 : 0];
  return true;
}

void TGraph05Form::PlaceBelowOptions() {
  const int w = width();
  ParamPanel->setGeometry(8, 6, kBarLegendGridWidth, kParamPanelHeight);
  LegendGrid->setGeometry(8, kParamPanelHeight + 20, kBarLegendGridWidth, 8 * kLegendRowHeight);
  GraphPaintBox->setGeometry(kBarLegendGridWidth + 16, 14, std::max(0, w - kBarLegendGridWidth - 24),
                             std::max(0, GraphPanel->height() - 22));
}

// ---- legend ----------------------------------------------------------------------------------

void TGraph05Form::LegendDrawCell(TCanvas& Canvas, int ARow, const TRect& Rect) {
  if (ARow < 0 || ARow >= KeyList.size()) return;
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsSolid;
  Canvas.FillRect(Rect);
  Canvas.Brush.Style = bsClear;
  const QString key = RowKey(ARow);
  const QString name = GetTabField(KeyList[ARow], 2);
  Canvas.Font.Assign(LegendGrid->font());
  TRect r(Rect.Left + 4, Rect.Top, Rect.Right, Rect.Bottom);
  if (key.mid(1, 1) == u"H") {
    Canvas.Font.Style = fsBold;
    Canvas.Font.Size += 2;
    Canvas.Font.Color = KeyGroup(key) == KeyGroup(RowKey(StartIndex)) ? clMaroon : clGray;
    r.Right = Rect.Left + kBarLegendGridWidth;
  } else {
    Canvas.Font.Color = ARow >= StartIndex && ARow < StartIndex + GraphCount ? clBlack : clSilver;
  }
  Canvas.DrawText(name, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
}

}  // namespace nkgrf
