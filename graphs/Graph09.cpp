#include "graphs/Graph09.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

#include "controls/AmountFit.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/Periods.h"
#include "graphs/GCommon.h"
#include "graphs/GrfGlobals.h"
#include "graphs/PeriodSums.h"
#include "graphs/SeriesTable.h"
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
constexpr int kLoanLabelTop = 24;
constexpr int kLoanLabelTopLater = 18;
constexpr int kLoanLabelTopBrackets = 32;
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

// A heading "caption：figure" (or "(caption：figure)") cut by the panel's edge: the figure gives way
// to the "#" marks, so a figure is never shown cut.
QString FitHeading(const QString& Text, const QFontMetrics& Metrics, int Room) {
  if (Metrics.horizontalAdvance(Text) <= Room) return Text;
  const THeadingParts parts = SplitHeading(Text);
  if (parts.Figure.isEmpty()) return Text;
  return parts.Head + nk::AmountTextInWidth(parts.Figure, Metrics, Room - Metrics.horizontalAdvance(parts.Head + parts.Tail)) +
         parts.Tail;
}

}  // namespace

bool LoanMonthsAllowed(TDateTime D1, TDateTime D2) {
  return GetPeriodDate(duYearly, 0, D2) < GetPeriodDate(duYearly, 5, D1);
}

TGraph09Form::TGraph09Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent) : TGraphForm(ARequest, AWork, parent) {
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
  NameLabel3->setText(kLoanBalanceName);
  NameLabel4 = PlainLabel(GraphPanel, true);
  NameLabel5 = PlainLabel(GraphPanel, true);
  NameLabel4S = PlainLabel(GraphPanel, false);
  NameLabel5S = PlainLabel(GraphPanel, false);
  SeriesLegend->Place(16, 56, 56, 112, 152, 80);
  SeriesLegend->Print = {48, 112, 152, 80, false};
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
  PageCount = GroupPageCount(Request().Kind, Work().KeyList, 1);
  FromPage = 1;
  ToPage = PageCount;
  PageIndex = 0;
}

void TGraph09Form::PlaceLoanLabels() {
  const QRect pb = GraphPaintBox->geometry();
  // The headings keep their places beside the series legend as far as the paint box's right edge;
  // in a narrow window one that reaches past it (where it would be cut) gives way: the balance's
  // name ends in "…", a date or amount shows the "#" marks, and what has no room left is not shown.
  const int right = std::min(pb.x() + pb.width(), GraphPanel->width());
  ColorLabel3->setGeometry(pb.x() + 240, pb.y() + 16, 32, 4);
  NameLabel3->setGeometry(pb.x() + 280, pb.y() + 11, 60, 14);
  {
    const QFontMetrics fm = NameLabel3->fontMetrics();
    const int room = std::min(NameLabel3->width(), right - NameLabel3->x());
    const QString text = fm.horizontalAdvance(kLoanBalanceName) <= room
                             ? kLoanBalanceName
                             : fm.elidedText(kLoanBalanceName, Qt::ElideRight, std::max(0, room));
    NameLabel3->setText(text);
    // "…" alone names nothing; a swatch without its name says nothing either.
    const bool shown = text.size() > 1 && ColorLabel3->x() + ColorLabel3->width() <= right;
    NameLabel3->setVisible(shown);
    ColorLabel3->setVisible(shown);
  }
  const bool plain = LoanLabelsPlain();
  // On the panel: the loan's date and amount at top 24, or the account's start and opening balance
  // at top 18 with the loan's in brackets at top 32.
  const int top = plain ? kLoanLabelTop : kLoanLabelTopLater;
  NameLabel4->setGeometry(pb.x() + 368, top, 140, 14);
  NameLabel5->setGeometry(pb.x() + 512, top, 200, 14);
  NameLabel4S->setGeometry(pb.x() + 363, kLoanLabelTopBrackets, 150, 14);
  NameLabel5S->setGeometry(pb.x() + 520, kLoanLabelTopBrackets, 200, 14);
  const std::pair<QLabel*, int> headings[] = {{NameLabel4, 4}, {NameLabel5, 5}, {NameLabel4S, 40}, {NameLabel5S, 50}};
  for (const auto& [label, which] : headings) {
    const QFontMetrics fm = label->fontMetrics();
    const int room = std::min(label->width(), right - label->x());
    const QString text = FitHeading(LoanLabel(which), fm, room);
    label->setText(text);
    // Not even the caption and one mark fit: the heading is left out.
    label->setVisible(!text.isEmpty() && room > 0 && fm.horizontalAdvance(text) <= room);
  }
  for (QWidget* l : {ColorLabel3, NameLabel3, NameLabel4, NameLabel5, NameLabel4S, NameLabel5S}) l->raise();
}

QString TGraph09Form::PageTypeText() const { return Work().Series.Name(PageIndex); }

void TGraph09Form::GraphDisp() {
  if (!FDispEnabled) return;
  TGraphForm::GraphDisp();
  PlaceLoanLabels();
}

TDateTime TGraph09Form::PeriodStartOf(TDateTime Date) const {
  return GetPeriodDate(LoanPeriodType() == ptYear ? duYearly : duMonthly, 0, Date);
}

int TGraph09Form::PeriodIndexOf(TDateTime Date) const {
  return LoanPeriodType() == ptYear ? nk::YearOf(Date) : nk::YearOf(Date) * 12 + nk::MonthOf(Date);
}

void TGraph09Form::MakePageData(const QWidget* GraphArea) {
  const QString code = GetTabField(Work().KeyList.value(PageIndex), 1).left(8);
  const QString account = AccountList != nullptr ? AccountList->DataOfKey(code) : QString();
  FLoan.AccDate = ParseDate(GetTabField(account, 6));
  FLoan.AccCarry = -Currency::FromDouble(ParseFloat(GetTabField(account, 7)));
  FLoan.Decimals = GetMTypeDecimals(GetTabField(account, 5));
  // A loan without its entry shows dates 0 and no amount.
  const QString info = GetAccInfo(code);
  FLoan.LoanDate = info.isEmpty() ? 0 : ParseDate(GetTabField(info, 1));
  FLoan.LoanCarry = Currency::FromDouble(ParseFloat(GetTabField(info, 2)));

  StartDate = PeriodStartOf(ParseDate(Request().Date1));
  LastDate = PeriodStartOf(ParseDate(Request().Date2));
  StartDateIndex = PeriodIndexOf(StartDate);
  PeriodSize = std::max(1, PeriodIndexOf(LastDate) - StartDateIndex + 1);
  std::vector<TLoanValues>& values = FLoan.Values;
  values.assign(PeriodSize, TLoanValues{});
  PeriodSums sums(PeriodSize, 3);
  for (const TDatedAmount& a : Work().Series.Dated(PageIndex)) {
    const int p = PeriodIndexOf(PeriodStartOf(a.Date)) - StartDateIndex;
    // Amounts outside the graph's periods stay out of it.
    if (p < 0 || p >= PeriodSize) continue;
    if (a.Flag == u'1') {
      sums.Sub(p, 0, a.Amount);
    } else if (a.Flag == kNegativePrincipalFlag) {
      // Counted although below zero: the loan window takes such a repayment, and the principal
      // repaid would otherwise differ from the loan's schedule (its balance is among the moves).
      sums.Add(p, 1, a.Amount);
    } else {
      if (a.Amount > Currency()) sums.Add(p, 1, a.Amount);
      sums.Sub(p, 2, a.Amount);
    }
  }
  // The balance always runs on; the payments do when their totals are asked for.
  sums.RunOn(2);
  if (TotalCheckBox->isChecked()) {
    sums.RunOn(0);
    sums.RunOn(1);
  }
  for (int p = 0; p < PeriodSize; ++p)
    for (int s = 0; s < 3; ++s) values[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)] = sums.Value(p, s);
  FLoan.PeriodType = LoanPeriodType();
  FLoan.StartDate = StartDate;
  FLoan.PeriodEnd = ParseDate(Request().Date2);
  FLoan.LayOut(GraphArea->width(), GraphArea->height());
  // The bar axis is the window's value axis for the tip and the pattern's readers.
  TakeAxes(FLoan.Rect, FLoan.Max1, FLoan.Min1, FLoan.Step1, FLoan.ValueTitleSize1);
  TakePeriodAxis(FLoan);
}

void TGraph09Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& C, const QWidget* Control) {
  FLoan.Draw(C, PaintBox, Control, FDispEnabled);
}

void TGraph09Form::DrawGraphBar(int Period, int Bar, const QWidget* Control, TCanvas& C, bool Lighten) {
  if (FDispEnabled) FLoan.DrawBar(C, Period, Bar, Control, Lighten);
}

void TGraph09Form::DrawHoverLine(TCanvas& Canvas) {
  if (FDispEnabled) FLoan.DrawBalanceLine(Canvas, nullptr);
  TCrystalBmp line;
  line.SetSize(1, std::max(1, GraphHeight));
  line.Image().fill(nk::ToQColor(kHoverLine));
  line.Init(clWhite, SRCAND);
  Canvas.Draw(FHoverX, GraphRect.Top, line.Compose(FPageImage.copy(FHoverX, GraphRect.Top, 1, line.Height())));
}

void TGraph09Form::PrepareTip() {
  QFont f = LegendGrid->font();
  f.setFamily(kPlotFont);
  f.setBold(true);
  const QFontMetrics fm(f);
  GraphKeyWidth = fm.horizontalAdvance(kTipCaptions[1]);
  // Measured in the loan currency's decimals, the ones the tip writes: a loan with more decimals
  // than the base currency would otherwise lose its amounts' last digits at the tip's edge.
  GraphValueChars = static_cast<int>(std::max(LoanText(FLoan.Max2).size(), LoanText(FLoan.Min2).size())) + 1;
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
  if (GraphIndex1 < 0 || GraphIndex1 >= FLoan.Periods() || Line < 0 || Line > 2) return {};
  return kTipCaptions[Line] + u'\t' + LoanText(FLoan.Values[GraphIndex1][Line]).rightJustified(GraphValueChars, u' ');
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
