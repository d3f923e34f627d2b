#include "graphs/Graph08.h"

#include <algorithm>
#include <cmath>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "data/Periods.h"
#include "graphs/GrfData.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph08Form* Graph08Form = nullptr;

namespace {

constexpr int kMonths = 12;

QString FiscalYear(int year) { return QString::number(year) + QStringLiteral("年度"); }

}  // namespace

TGraph08Form::TGraph08Form(const GraphRequest& ARequest, QWidget* parent) : TGraph05Form(ARequest, parent) {
  UseGroupLabel();
  ParamPanel->show();
  for (QWidget* w : {static_cast<QWidget*>(PeriodTypeGroup), static_cast<QWidget*>(GraphTypeGroup),
                     static_cast<QWidget*>(CountTypeLabel), static_cast<QWidget*>(CountTypeCombo)})
    w->hide();
  AddTotalCheckBox(QRect(10, 13, 60, 20));
  NameLabel1->setText(FiscalYear(Request().Year - 1));
  NameLabel2->setText(FiscalYear(Request().Year));
  PlaceLegend(16, 56, 57, 128, 168, 57);
  PeriodSize = kMonths;
}

void TGraph08Form::PlaceGraphArea() { PlaceBelowOptions(); }

QString TGraph08Form::PageTypeText() const {
  return TGraph05Form::PageTypeText() + u'：' + GetTabField(KeyList.value(StartIndex), 2);
}

QString TGraph08Form::MonthText(int q) const { return nk::FormatDateTime(u"m\"月\"", nk::IncMonth(StartDate, q)); }

void TGraph08Form::MakePageData(const QWidget* GraphArea) {
  StartDate = GetPeriodDate(duMonthly, 0, ParseDate(Request().Date1));
  PeriodSize = kMonths;
  ValueList.assign(kMonths, TValueArray{});
  QString rest = GetTabField(KeyList.value(StartIndex), 4), text;
  for (int m = 0; m < kMonths; ++m)
    for (int s = 0; s < 2; ++s) {
      CutSemicolonField(rest, text);
      ValueList[m][s] = FieldAmount(text);
    }
  MaxValue = Currency::FromInt(10000);
  MinValue = Currency();
  const bool total = TotalCheckBox->isChecked();
  for (int s = 0; s < 2; ++s)
    for (int m = 0; m < kMonths; ++m) {
      if (total && m > 0) ValueList[m][s] += ValueList[m - 1][s];
      MaxValue = std::max(MaxValue, ValueList[m][s]);
      MinValue = std::min(MinValue, ValueList[m][s]);
    }
  ValueInterval = ValueAxisStep(MaxValue, MinValue);
  ValueTitleSize = std::max(PlotLabelWidth(ValueText(MaxValue)), PlotLabelWidth(ValueText(MinValue))) + 6;
  GraphRect = TRect(ValueTitleSize, 36, GraphArea->width() - 24, GraphArea->height() - 16);
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
}

int TGraph08Form::ValueY(Currency v) const {
  const double span = static_cast<double>(MaxValue.raw - MinValue.raw);
  if (span <= 0) return GraphRect.Bottom;
  return GraphRect.Bottom - RoundPixel(GraphHeight / span * static_cast<double>(v.raw - MinValue.raw));
}

int TGraph08Form::SlotX(int q) const { return GraphRect.Left + RoundPixel(static_cast<double>(GraphWidth) / kMonths * q); }

TRect TGraph08Form::BarRect(int Index, int Series, int) const {
  int width = 0, margin = 0, gap = 0;
  BarLayout(GraphWidth, kMonths, 2, width, margin, gap);
  const int left = SlotX(Index) + margin + Series * (width + gap);
  const Currency v = Index >= 0 && Index < static_cast<int>(ValueList.size()) ? ValueList[Index][Series] : Currency();
  return TRect(left, ValueY(Currency()), left + width, ValueY(v));
}

void TGraph08Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  ClearPlot(C, PaintBox, Control);
  if (MinValue >= MaxValue) return;
  const TRect& g = GraphRect;
  StartPlot(C, MinValue < Currency(), TRect(g.Left, ValueY(Currency()), g.Right, g.Bottom), Control);
  if (ValueInterval > Currency()) {
    for (Currency v = MinValue; v <= MaxValue; v += ValueInterval) {
      const int y = ValueY(v);
      PageDrawText(C, ValueText(v), TRect(0, y - 6, g.Left - 2, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   Control);
      DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
  for (int q = 0; q < kMonths; ++q) {
    DottedPageLine(C, clGray, SlotX(q + 1), g.Top, SlotX(q + 1), g.Bottom, Control);
    PageDrawText(C, MonthText(q), TRect(SlotX(q), g.Bottom + 2, SlotX(q + 1), g.Bottom + 15),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  for (int s = 0; s < 2; ++s)
    for (int q = 0; q < kMonths; ++q) DrawGraphBar(q, s, Control, C, false);
}

void TGraph08Form::HitTest(int X, int Y, int& Index, int& Series) const {
  Index = -1;
  Series = -1;
  const TRect& g = GraphRect;
  if (GraphWidth <= 0 || X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
  Index = std::min(kMonths - 1, static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / GraphWidth * kMonths)));
  for (int s = 0; s < 2; ++s) {
    const TRect r = BarRect(Index, s);
    if (r.Left <= X && X <= r.Right) {
      Series = s;
      return;
    }
  }
}

void TGraph08Form::DrawHoverLine(TCanvas& Canvas) {
  TCrystalBmp line;
  line.SetSize(1, std::max(1, GraphHeight));
  line.Image().fill(nk::ToQColor(kHoverLine));
  line.Init(clWhite, SRCAND);
  Canvas.Draw(FHoverX, GraphRect.Top, line.Compose(FPageImage.copy(FHoverX, GraphRect.Top, 1, line.Height())));
}

QString TGraph08Form::TipHeading() const {
  if (GraphIndex1 < 0) return {};
  const QString month = MonthText(GraphIndex1);
  return TotalCheckBox->isChecked() ? MonthText(0) + u'～' + month : month;
}

QString TGraph08Form::TipCaption(int Line) const {
  switch (Line) {
    case 0: return QStringLiteral("   ") + FiscalYear(Request().Year - 1);
    case 1: return QStringLiteral("   ") + FiscalYear(Request().Year);
    default: return QString(6, u' ') + u'差';
  }
}

}  // namespace nkgrf
