#include "graphs/Graph09.h"

#include <QFile>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <memory>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/Periods.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

namespace nkgrf {

TGraph09Form* Graph09Form = nullptr;

namespace {

constexpr int kTipHeight = 76;
constexpr int kMonthsAndYearsWidth = kBarLegendGridWidth - 72;  // the period type's radio group

QLabel* PlainLabel(QWidget* parent, bool bold) {
  auto* l = new QLabel(parent);
  QFont f(bold ? kPlotFont : QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  f.setBold(bold);
  l->setFont(f);
  return l;
}

const QString kTipCaptions[3] = {QStringLiteral("   　利　息　"), QStringLiteral("   元金返済額"),
                                 QStringLiteral("   　残　高　")};

}  // namespace

bool LoanMonthsAllowed(TDateTime D1, TDateTime D2) {
  return GetPeriodDate(duYearly, 0, D2) < GetPeriodDate(duYearly, 5, D1);
}

LoanAxes LoanAxisScale(Currency Max1, Currency Min1, Currency Max2) {
  LoanAxes a;
  a.Max1 = Max1;
  a.Min1 = Min1;
  a.Step1 = ValueAxisStep(a.Max1, a.Min1);
  a.Max2 = Max2;
  a.Min2 = Min1;
  ValueAxisStep(a.Max2, a.Min2);
  const int64_t b = a.Max1.raw > 0 ? std::max<int64_t>(1, (a.Max2.raw + a.Max1.raw - 1) / a.Max1.raw) : 1;
  a.Max2 = a.Max1 * b;
  a.Min2 = a.Min1 * b;
  a.Step2 = a.Step1 * b;
  return a;
}

TGraph09Form::TGraph09Form(const GraphRequest& ARequest, QWidget* parent) : TGraphForm(ARequest, parent) {
  UseNameLegend();
  AddSeriesLegend(QStringLiteral("利　息"), QStringLiteral("元金返済額"));
  ParamPanel->show();
  for (QWidget* w : {static_cast<QWidget*>(GraphTypeGroup), static_cast<QWidget*>(CountTypeLabel),
                     static_cast<QWidget*>(CountTypeCombo)})
    w->hide();
  AddTotalCheckBox(QRect(10, 13, 60, 20));
  PeriodTypeGroup->SetColumns(2);
  PeriodTypeGroup->SetItems({QStringLiteral("月別"), QStringLiteral("年別")});
  PeriodTypeGroup->setGeometry(72, 0, kMonthsAndYearsWidth, 38);
  PeriodTypeGroup->OnClick = [this](QObject*) {
    if (FSuspendTypeClick) return;
    EndLabelEdit();
    GraphDisp();
  };
  ColorLabel3 = new QLabel(GraphPanel);
  ColorLabel3->setAutoFillBackground(true);
  QPalette pal = ColorLabel3->palette();
  pal.setColor(QPalette::Window, Qt::black);
  ColorLabel3->setPalette(pal);
  NameLabel3 = PlainLabel(GraphPanel, false);
  NameLabel3->setText(QStringLiteral("残　高"));
  NameLabel4 = PlainLabel(GraphPanel, true);
  NameLabel5 = PlainLabel(GraphPanel, true);
  NameLabel4S = PlainLabel(GraphPanel, false);
  NameLabel5S = PlainLabel(GraphPanel, false);
  SeriesLegend->Place(16, 56, 56, 112, 152, 80);
  SeriesLegend->Print = {48, 112, 152, 80, false};
  MaxValue1 = MaxValue2 = Currency::FromInt(10000);
  PeriodSize = 1;
}

int TGraph09Form::LoanPeriodType() const { return PeriodTypeGroup->ItemIndex() == 1 ? ptYear : ptMonth; }

void TGraph09Form::UpdatePeriodTypes() {
  FSuspendTypeClick = true;
  const bool months = LoanMonthsAllowed(ParseDate(Request().Date1), ParseDate(Request().Date2));
  PeriodTypeGroup->Buttons(0)->setEnabled(months);
  PeriodTypeGroup->Buttons(1)->setEnabled(true);
  if (!months) PeriodTypeGroup->SetItemIndex(1);
  FSuspendTypeClick = false;
}

void TGraph09Form::FormShow() {
  FormBtn->setToolTip(QStringLiteral("レイアウト編集"));
  PreviewBtn->setToolTip(QStringLiteral("印刷プレビュー"));
  FSuspendTypeClick = true;
  PeriodTypeGroup->SetItemIndex(0);
  FSuspendTypeClick = false;
  UpdatePeriodTypes();
  GraphSize = 1;
  PageCount = GroupPageCount(1);
  FromPage = 1;
  ToPage = PageCount;
  PageIndex = 0;
}

void TGraph09Form::PlaceLoanLabels() {
  const QRect pb = GraphPaintBox->geometry();
  ColorLabel3->setGeometry(pb.x() + 240, pb.y() + 16, 32, 3);
  NameLabel3->setGeometry(pb.x() + 280, pb.y() + 11, 60, 14);
  const bool plain = LoanLabelsPlain();
  NameLabel4->setGeometry(pb.x() + 368, pb.y() + (plain ? 11 : 4), 140, 14);
  NameLabel5->setGeometry(pb.x() + 512, pb.y() + (plain ? 11 : 4), 200, 14);
  NameLabel4S->setGeometry(pb.x() + 363, pb.y() + 18, 150, 14);
  NameLabel5S->setGeometry(pb.x() + 520, pb.y() + 18, 200, 14);
  for (QWidget* l : {ColorLabel3, NameLabel3, NameLabel4, NameLabel5, NameLabel4S, NameLabel5S}) l->raise();
}

QString TGraph09Form::PageTypeText() const { return GetTabField(KeyList.value(PageIndex), 2); }

QString TGraph09Form::LoanText(Currency v) const {
  const auto d = static_cast<uint8_t>(std::clamp(LoanDecimal, 0, 6));
  return FormatValueZero(QString(), d, 0, v.ToExtended(), QStringLiteral("n"), QString());
}

QString TGraph09Form::LoanLabel(int Which) const {
  const QString loanDate = nk::FormatDateTime(u"yyyy/mm/dd", LoanDate);
  if (LoanLabelsPlain()) {
    if (Which == 4) return QStringLiteral("借入日：") + loanDate;
    if (Which == 5) return QStringLiteral("借入額：") + LoanText(LoanCarry);
    return {};
  }
  switch (Which) {
    case 4: return QStringLiteral("開始日：") + nk::FormatDateTime(u"yyyy/mm/dd", AccDate);
    case 5: return QStringLiteral("開始残高：") + LoanText(AccCarry);
    case 40: return QStringLiteral("(借入日：") + loanDate + u')';
    case 50: return QStringLiteral("(借入額：") + LoanText(LoanCarry) + u')';
    default: return {};
  }
}

void TGraph09Form::GraphDisp() {
  if (!FDispEnabled) return;
  TGraphForm::GraphDisp();
  NameLabel4->setText(LoanLabel(4));
  NameLabel5->setText(LoanLabel(5));
  NameLabel4S->setText(LoanLabel(40));
  NameLabel5S->setText(LoanLabel(50));
  PlaceLoanLabels();
}

TDateTime TGraph09Form::PeriodStartOf(TDateTime Date) const {
  return GetPeriodDate(LoanPeriodType() == ptYear ? duYearly : duMonthly, 0, Date);
}

int TGraph09Form::PeriodIndexOf(TDateTime Date) const {
  return LoanPeriodType() == ptYear ? nk::YearOf(Date) : nk::YearOf(Date) * 12 + nk::MonthOf(Date);
}

void TGraph09Form::MakePageData(const QWidget* GraphArea) {
  const QString code = GetTabField(KeyList.value(PageIndex), 1).left(8);
  const QString account = AccountList != nullptr ? AccountList->DataOfKey(code) : QString();
  AccDate = ParseDate(GetTabField(account, 6));
  AccCarry = -Currency::FromDouble(ParseFloat(GetTabField(account, 7)));
  LoanDecimal = GetMTypeDecimals(GetTabField(account, 5));
  // A loan without its entry shows dates 0 and no amount.
  const QString info = GetAccInfo(code);
  LoanDate = info.isEmpty() ? 0 : ParseDate(GetTabField(info, 1));
  LoanCarry = Currency::FromDouble(ParseFloat(GetTabField(info, 2)));

  StartDate = PeriodStartOf(ParseDate(Request().Date1));
  LastDate = PeriodStartOf(ParseDate(Request().Date2));
  StartDateIndex = PeriodIndexOf(StartDate);
  PeriodSize = std::max(1, PeriodIndexOf(LastDate) - StartDateIndex + 1);
  FLoanValues.assign(PeriodSize, TLoanValues{});
  // The running call's work table; drawn without the window (nkbench), the table of the folder.
  std::unique_ptr<TReportTable1> own;
  TReportTable1* t = GraphDataForm != nullptr ? GraphDataForm->ReportTable1 : nullptr;
  if (t == nullptr && QFile::exists(UserPath + QStringLiteral("Temp/ReportTable1.BTF"))) {
    own = std::make_unique<TReportTable1>(nullptr, UserPath + QStringLiteral("Temp/"));
    own->SetReadOnly(true);
    t = own.get();
  }
  if (t != nullptr && !code.isEmpty()) {
    const bool opened = !t->Active();
    if (opened) t->Open(1);
    for (t->Find(code); !t->Eof(); t->Next()) {
      const QString key = t->Key();
      if (key.left(8) != code) break;
      const int p = PeriodIndexOf(PeriodStartOf(ParseDate(key.mid(8, 10)))) - StartDateIndex;
      // Rows outside the graph's periods stay out of it.
      if (p < 0 || p >= PeriodSize) continue;
      const Currency v = t->PValue();
      if (key.mid(18, 1) == u"1") {
        FLoanValues[p][0] -= v;
      } else {
        if (v > Currency()) FLoanValues[p][1] += v;
        FLoanValues[p][2] -= v;
      }
    }
    if (opened) t->Close();
  }
  const bool total = TotalCheckBox->isChecked();
  for (int p = 1; p < PeriodSize; ++p) {
    FLoanValues[p][2] += FLoanValues[p - 1][2];
    if (total) {
      FLoanValues[p][0] += FLoanValues[p - 1][0];
      FLoanValues[p][1] += FLoanValues[p - 1][1];
    }
  }
  Currency max1 = Currency::FromInt(10000), min1, max2 = Currency::FromInt(10000);
  for (const TLoanValues& v : FLoanValues) {
    max1 = std::max(max1, v[0] + v[1]);
    min1 = std::min(min1, v[0] + v[1]);
    max2 = std::max(max2, v[2]);
  }
  const LoanAxes axes = LoanAxisScale(max1, min1, max2);
  MaxValue1 = axes.Max1;
  MinValue1 = axes.Min1;
  ValueInterval1 = axes.Step1;
  MaxValue2 = axes.Max2;
  MinValue2 = axes.Min2;
  ValueInterval2 = axes.Step2;
  // The bar axis is the window's value axis for the tip and the pattern's readers.
  MaxValue = MaxValue1;
  MinValue = MinValue1;
  ValueInterval = ValueInterval1;
  ValueTitleSize1 = std::max(PlotLabelWidth(LoanText(MaxValue1)), PlotLabelWidth(LoanText(MinValue1))) + 6;
  ValueTitleSize2 = std::max(PlotLabelWidth(LoanText(MaxValue2)), PlotLabelWidth(LoanText(MinValue2))) + 6;
  ValueTitleSize = ValueTitleSize1;
  PeriodTitleSize = PlotLabelWidth(LoanPeriodType() == ptYear ? QStringLiteral("9999") : QStringLiteral("99/99")) + 6;
  GraphRect = TRect(ValueTitleSize1, 36, GraphArea->width() - ValueTitleSize2 - 24, GraphArea->height() - 16);
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
  PeriodInterval = PeriodTickStep(0, LoanPeriodType(), PeriodSize, nk::YearOf(StartDate) * 12 + nk::MonthOf(StartDate),
                                  ParseDate(Request().Date2), PeriodTitleSize, GraphWidth, DDGroup, MMGroup);
}

int TGraph09Form::ValueY1(Currency v) const {
  const double span = static_cast<double>(MaxValue1.raw - MinValue1.raw);
  if (span <= 0) return GraphRect.Bottom;
  return GraphRect.Bottom - RoundPixel(GraphHeight / span * static_cast<double>(v.raw - MinValue1.raw));
}

int TGraph09Form::ValueY2(Currency v) const {
  const double span = static_cast<double>(MaxValue2.raw - MinValue2.raw);
  if (span <= 0) return GraphRect.Bottom;
  return GraphRect.Bottom - RoundPixel(GraphHeight / span * static_cast<double>(v.raw - MinValue2.raw));
}

int TGraph09Form::SlotX(int i) const {
  return GraphRect.Left + RoundPixel(static_cast<double>(GraphWidth) / std::max(1, PeriodSize) * i);
}

TRect TGraph09Form::LoanBarRect(int Period, int Bar) const {
  int width = 0, margin = 0, gap = 0;
  BarLayout(GraphWidth, std::max(1, PeriodSize), 1, width, margin, gap);
  const int left = SlotX(Period) + margin;
  const TLoanValues v = Period >= 0 && Period < static_cast<int>(FLoanValues.size()) ? FLoanValues[Period] : TLoanValues{};
  if (Bar == 1) return TRect(left, ValueY1(v[1]), left + width, ValueY1(Currency()));
  return TRect(left, ValueY1(v[0] + v[1]), left + width, ValueY1(v[1]));
}

TPoint TGraph09Form::BalancePoint(int Period) const {
  const int x = GraphRect.Left + RoundPixel(static_cast<double>(GraphWidth) / std::max(1, PeriodSize) * (Period + 0.5));
  return TPoint{x, ValueY2(FLoanValues[Period][2])};
}

void TGraph09Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  ClearPlot(C, PaintBox, Control);
  if (MinValue1 >= MaxValue1) return;
  const TRect& g = GraphRect;
  StartPlot(C, MinValue1 < Currency(), TRect(g.Left, ValueY1(Currency()), g.Right, g.Bottom), Control);
  if (ValueInterval1 > Currency()) {
    Currency u2 = MinValue2;
    for (Currency u1 = MinValue1; u1 <= MaxValue1; u1 += ValueInterval1, u2 += ValueInterval2) {
      const int y = ValueY1(u1);
      PageDrawText(C, LoanText(u1), TRect(0, y - 6, g.Left - 2, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   Control);
      PageDrawText(C, LoanText(u2), TRect(g.Right + 6, y - 6, g.Right + ValueTitleSize2 + 6, y + 8),
                   DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
      DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
  int lastCentre = g.Left;
  QString text;
  for (int i = 0; i < PeriodSize; ++i) {
    DottedPageLine(C, clGray, SlotX(i + 1), g.Bottom, SlotX(i + 1), g.Top, Control);
    const int c = (SlotX(i) + SlotX(i + 1)) / 2;
    const int first = LoanPeriodType() == ptYear ? nk::YearOf(StartDate) : nk::MonthOf(StartDate);
    const bool labelled = i == 0 || i == PeriodSize - 1 ||
                          (c >= lastCentre + PeriodTitleSize && c < g.Right - PeriodTitleSize &&
                           (i + first - 1) % std::max(1, PeriodInterval) == 0);
    if (!labelled) continue;
    lastCentre = c;
    PeriodLabelText(LoanPeriodType(), i, text, StartDate);
    PageDrawText(C, text, TRect(c - PeriodTitleSize / 2, g.Bottom + 2, c + PeriodTitleSize / 2, g.Bottom + 15),
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  for (int p = 0; p < PeriodSize; ++p) {
    DrawGraphBar(p, 1, Control, C, false);
    DrawGraphBar(p, 0, Control, C, false);
  }
  DrawBalanceLine(C, Control);
}

void TGraph09Form::DrawGraphBar(int Period, int Bar, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (!FDispEnabled || Bar < 0 || Period < 0 || Period >= PeriodSize) return;
  C.Pen.Style = psSolid;
  C.Pen.Width = Control != nullptr ? ScreenToPrinterX(1) : 1;
  DrawGradientShape(C, gsVerticalBar, GraphRect, LoanBarRect(Period, Bar), Bar == 0 ? 1 : 0,
                    Control == nullptr && Lighten, Control);
}

void TGraph09Form::DrawBalanceLine(TCanvas& C, const QWidget* Control) {
  if (!FDispEnabled) return;
  for (int a = 1; a < PeriodSize; ++a) {
    const TPoint p = BalancePoint(a - 1), q = BalancePoint(a);
    PageLine(C, clBlack, 2, p.X, p.Y, q.X, q.Y, Control);
  }
}

void TGraph09Form::DrawHoverLine(TCanvas& Canvas) {
  DrawBalanceLine(Canvas, nullptr);
  TCrystalBmp line;
  line.SetSize(1, std::max(1, GraphHeight));
  line.Image().fill(nk::ToQColor(kHoverLine));
  line.Init(clWhite, SRCAND);
  Canvas.Draw(FHoverX, GraphRect.Top, line.Compose(FPageImage.copy(FHoverX, GraphRect.Top, 1, line.Height())));
}

void TGraph09Form::HitTest(int X, int Y, int& Index, int& Series) const {
  Index = -1;
  Series = -1;
  const TRect& g = GraphRect;
  if (GraphWidth <= 0 || X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
  Index = std::min(PeriodSize - 1, static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / GraphWidth * PeriodSize)));
  for (int b = 0; b < 2; ++b) {
    const TRect r = LoanBarRect(Index, b);
    if (std::min(r.Top, r.Bottom) <= Y && Y <= std::max(r.Top, r.Bottom)) {
      Series = b;
      return;
    }
  }
}

void TGraph09Form::PrepareTip() {
  QFont f = LegendGrid->font();
  f.setFamily(kPlotFont);
  f.setBold(true);
  const QFontMetrics fm(f);
  GraphKeyWidth = fm.horizontalAdvance(kTipCaptions[1]);
  GraphValueChars = static_cast<int>(std::max(LoanText(MaxValue2).size(), LoanText(MinValue2).size())) + 1;
  GraphValueWidth = fm.horizontalAdvance(QString(GraphValueChars, u'9'));
  FTipWidth = GraphKeyWidth + GraphValueWidth + 24;
  FTipHeight = kTipHeight;
}

QString TGraph09Form::TipHeading() const {
  if (GraphIndex1 < 0) return {};
  QString period;
  PeriodTipText(LoanPeriodType(), GraphIndex1, period, StartDate);
  if (!TotalCheckBox->isChecked()) return period;
  return nk::FormatDateTime(LoanPeriodType() == ptYear ? u"yyyy" : u"yyyy/mm", StartDate) + u'～' + period;
}

QString TGraph09Form::TipLine(int Line) const {
  if (GraphIndex1 < 0 || GraphIndex1 >= static_cast<int>(FLoanValues.size()) || Line < 0 || Line > 2) return {};
  return kTipCaptions[Line] + u'\t' + LoanText(FLoanValues[GraphIndex1][Line]).rightJustified(GraphValueChars, u' ');
}

void TGraph09Form::DrawTip(TCanvas& Canvas, int X, int Y) {
  if (GraphIndex1 < 0 || GraphIndex1 >= PeriodSize) return;
  DrawSeriesTip(Canvas, X, Y, TipHeading(), {TipLine(0), TipLine(1), TipLine(2)}, false, &TipSwatch);
}

bool TGraph09Form::TipSwatch(int Line, int t, TRect& R, TColor& Colour) {
  R = Line == 2 ? TRect(10, t + 5, 20, t + 7) : TRect(10, t + 4, 20, t + 8);
  Colour = Line == 0 ? GraphColors[1] : Line == 1 ? GraphColors[0] : clBlack;
  return true;
}

}  // namespace nkgrf
