// The graph window's rules of the periods, the laid-out plot's axes it keeps, and the page on the
// screen: the page image, the hover line and the pointer's period.
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "controls/AmountFit.h"
#include "platform/AmountFit.h"
#include "data/Periods.h"
#include "graphs/GraphForm.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/PeriodAxis.h"
#include "graphs/SeriesTable.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

QString TGraphForm::ValueText(Currency v) const {
  const uint8_t d = static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 6));
  return FormatValueZero(QString(), d, d, v.ToExtended(), QStringLiteral("n"), QString());
}

QString TGraphForm::ValueText(const nk::WideSum& v) const {
  return v.Beyond() ? nk::AmountOverflowText() : ValueText(v.Within());
}

QString TGraphForm::TipTitle(int N) const {
  if (FCategoryOptions && TotalCheckBox->isChecked()) return RangeTipText(PeriodType(), N, StartDate);
  QString text;
  PeriodTipText(PeriodType(), N, text, StartDate);
  return text;
}

int TGraphForm::TipTitleWidth() const {
  if (!FCategoryOptions || !TotalCheckBox->isChecked()) return 0;
  return QFontMetrics(TipFont()).horizontalAdvance(RangeTipSample(PeriodType()));
}

TDateTime TGraphForm::PeriodStartOf(const QString& Text) const { return PeriodStartOf(ParseDate(Text)); }

TDateTime TGraphForm::PeriodStartOf(TDateTime d) const {
  switch (PeriodType()) {
    case ptMonth: return GetPeriodDate(duMonthly, 0, d);
    case ptYear: return GetPeriodDate(duYearly, 0, d);
    default: return d;
  }
}

int TGraphForm::PeriodIndexOf(TDateTime Date) const {
  switch (PeriodType()) {
    case ptMonth: return nk::YearOf(Date) * 12 + nk::MonthOf(Date);
    case ptYear: return nk::YearOf(Date);
    default: return static_cast<int>(std::lround(Date));
  }
}

void TGraphForm::TakePeriodAxis(const TPeriodAxis& Axis) {
  PeriodTitleSize = Axis.PeriodTitleSize;
  PeriodInterval = Axis.PeriodInterval;
  DDGroup = Axis.DDGroup;
  MMGroup = Axis.MMGroup;
}

void TGraphForm::TakeAxes(const TRect& Rect, Currency Max, Currency Min, Currency Step, int ValueTitle) {
  MaxValue = Max;
  MinValue = Min;
  ValueInterval = Step;
  ValueTitleSize = ValueTitle;
  GraphRect = Rect;
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
}

// ---- the page on the screen and the hover display ------------------------------------------

void TGraphForm::RenderPage() {
  const QSize size = GraphPaintBox->size();
  if (size.isEmpty()) {
    FPageImage = QImage();
    return;
  }
  FPageImage = QImage(size, QImage::Format_RGB32);
  TCanvas canvas(&FPageImage);
  DrawPaintBox(GraphPaintBox, canvas, nullptr);
}

void TGraphForm::GraphPaintBoxPaint() {
  TCanvas* c = GraphPaintBox->Canvas();
  if (c == nullptr || !FDispEnabled) return;
  if (FPageImage.size() != GraphPaintBox->size()) RenderPage();
  c->Draw(0, 0, FPageImage);
  if (GraphIndex1 < 0) return;
  DrawGraphBar(GraphIndex1, GraphIndex2, nullptr, *c, true);
  DrawHoverLine(*c);
  DrawTip(*c, FHoverX + 10, FHoverY - FTipHeight - 2);
}

void TGraphForm::DrawHoverLine(TCanvas& Canvas) {
  TCrystalBmp lineBmp;
  lineBmp.SetSize(1, std::max(1, GraphHeight));
  lineBmp.Image().fill(nk::ToQColor(kHoverLine));
  lineBmp.Init(clWhite, SRCAND);
  Canvas.Draw(FHoverX, GraphRect.Top, lineBmp.Compose(FPageImage.copy(FHoverX, GraphRect.Top, 1, lineBmp.Height())));
}

void TGraphForm::GraphPaintBoxMouseMove(int X, int Y) {
  if (!FDispEnabled || !FTipEnabled) return;
  int p = -1, g = -1;
  HitTest(X, Y, p, g);
  if (p < 0) {
    GraphPaintBoxMouseLeave();
    return;
  }
  GraphIndex1 = p;
  GraphIndex2 = g;
  FHoverX = X;
  FHoverY = Y;
  GraphPaintBox->update();
}

void TGraphForm::GraphPaintBoxMouseLeave() {
  if (GraphIndex1 < 0) return;
  GraphIndex1 = GraphIndex2 = -1;
  FTipRect = QRect();
  GraphPaintBox->update();
}

// ---- the hover tip ---------------------------------------------------------------------------

namespace {
constexpr unsigned kTipFlags = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
}

QFont TGraphForm::TipFont() const {
  QFont f = LegendGrid->font();
  f.setFamily(QStringLiteral("ＭＳ ゴシック"));
  f.setBold(true);
  return f;
}

void TGraphForm::DrawTipName(TCanvas& c, const QString& Text, TRect R) {
  c.DrawText(Text, R, kTipFlags | DT_END_ELLIPSIS);
}

void TGraphForm::DrawTipFigure(TCanvas& c, const QString& Text, TRect R) {
  // The padding that lines figures up is the first to go; a figure still too wide shows "#".
  const QString shown = c.TextWidth(Text) <= R.Width() ? Text : nk::AmountTextInWidth(Text.trimmed(), c, R.Width());
  c.DrawText(shown, R, kTipFlags);
}

void TGraphForm::DrawTipBox(TCanvas& Canvas, int X, int Y, const std::function<void(TCanvas& c)>& Lines) {
  // A tip wider than the whole paint box narrows its name column first (the names end in "…"),
  // then its figure column (the figures turn to "#"), so no figure is cut at the box's edge.
  const int keyWidth = GraphKeyWidth, valueWidth = GraphValueWidth, tipWidth = FTipWidth;
  const int room = std::max(GraphPaintBox->width(), 1);
  if (FTipWidth > room) {
    int excess = FTipWidth - room;
    // The name column keeps the room of its swatch, so a figure never runs over the swatch.
    const int key = std::clamp(GraphKeyWidth - 12, 0, excess);
    GraphKeyWidth -= key;
    excess -= key;
    GraphValueWidth -= std::min(excess, GraphValueWidth);
    FTipWidth = room;
  }
  TCrystalBmp tip;
  tip.SetSize(FTipWidth, FTipHeight);
  tip.Image().fill(Qt::white);
  {
    TCanvas c(&tip.Image());
    c.Font.Assign(TipFont());
    c.Brush.Style = bsClear;
    Lines(c);
  }
  tip.Init(kTipMask, SRCCOPY);
  if (GraphPaintBox->width() < X + FTipWidth) X = X - FTipWidth - 12;
  // A tip wider than the room left of the pointer stays inside the box: past its left edge it
  // would lose the start of its title and names. Near the top it stays inside too (also where the
  // tip does not drop below the pointer): cut off at the edge it would lose its title, the period
  // or the month its figures belong to, and its first line with it.
  X = std::max(X, 0);
  // The series legend's labels are widgets of their own over the box's top, drawn over whatever
  // the box paints: the tip stays below them, or they would hide its title.
  int top = 0;
  if (SeriesLegend != nullptr) top = std::max(0, SeriesLegend->NameLabel1->geometry().bottom() + 1 - GraphPaintBox->y());
  Y = std::max(Y, top);
  FTipRect = QRect(X, Y, FTipWidth, FTipHeight);
  Canvas.Draw(X, Y, tip.Compose(QImage()));
  GraphKeyWidth = keyWidth;
  GraphValueWidth = valueWidth;
  FTipWidth = tipWidth;
}

QStringList TGraphForm::PeriodTipLines(const PeriodTipColumns& Columns) const {
  if (GraphIndex1 < 0 || GraphIndex1 >= Columns.Periods) return {};
  QStringList lines{TipTitle(GraphIndex1)};
  for (int i = 0; i < GraphCount; ++i) {
    QString line = QStringLiteral("   ") + Work().Series.Name(StartIndex + i) + u'\t' +
                   ValueText(Columns.Value(i)).rightJustified(GraphValueChars, u' ');
    if (Columns.Rate) line += u'\t' + Columns.Rate(i);
    lines << line;
  }
  return lines;
}

void TGraphForm::DrawPeriodTip(TCanvas& Canvas, int X, int Y, const PeriodTipColumns& Columns) {
  const QStringList lines = PeriodTipLines(Columns);
  if (lines.isEmpty()) return;
  DrawTipBox(Canvas, X, Y, [&](TCanvas& c) {
    DrawTipName(c, lines[0], TRect(8, 8, FTipWidth - 8, 23));
    for (int i = 0; i < GraphCount; ++i) {
      const QString& line = lines[i + 1];
      const int t = 23 + 15 * i;
      DrawTipName(c, line.section(u'\t', 0, 0), TRect(8, t, GraphKeyWidth + 8, t + 15));
      // The figure's box ends where the rate's begins, or at the tip's right margin.
      const int valueRight = Columns.Rate ? GraphKeyWidth + GraphValueWidth + 16 : FTipWidth - 8;
      DrawTipFigure(c, line.section(u'\t', 1, 1), TRect(GraphKeyWidth + 16, t, valueRight, t + 15));
      if (Columns.Rate)
        DrawTipFigure(c, line.section(u'\t', 2, 2), TRect(GraphKeyWidth + GraphValueWidth + 24, t, FTipWidth - 8, t + 15));
      c.Brush.Color = GraphColors[i % 8];
      c.Brush.Style = bsSolid;
      c.FillRect(TRect(10, t + 4, 20, t + 8));
      c.Brush.Style = bsClear;
    }
  });
}

}  // namespace nkgrf
