/*
 * Extends the bar graph print layout with a third legend entry and the loan's details. The
 * constructor places the extra labels, and PrevReport reaches the DrawLegend override on every
 * page, so the texts follow the loan being printed.
 */
#include "graphs/Prn09.h"

#include "graphs/Graph09.h"
#include "graphs/GrfHeadless.h"
#include "graphs/GrfPreview.h"
#include "print/PagePanels.h"

namespace nkgrf {

namespace {

TLabel* BandLabel(QWidget* band, int x, int y, int w, bool bold) {
  auto* l = new TLabel(band);
  QFont f(bold ? QStringLiteral("ＭＳ ゴシック") : QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  f.setBold(bold);
  l->setFont(f);
  l->setGeometry(x, y, w, 12);
  l->Transparent = true;
  l->hide();
  return l;
}

}  // namespace

TPrn09Form::TPrn09Form(TGraph09Form* Source) : TPrn05Form(Source), FLoan(Source) {
  PlaceLegend(48, 112, 152);
  // PlaceLegend gives both names one width, so the second is widened afterwards; it ends at 152 +
  // 80 = 232, before the third swatch at 240.
  NameLabel2->resize(80, NameLabel2->height());
  ColorLabel3 = BandLabel(GraphBand, 240, 16, 32, false);
  ColorLabel3->resize(32, 3);
  NameLabel3 = BandLabel(GraphBand, 280, 12, 60, false);
  NameLabel4 = BandLabel(GraphBand, 368, 12, 140, true);
  NameLabel5 = BandLabel(GraphBand, 512, 12, 220, true);
  NameLabel4S = BandLabel(GraphBand, 363, 25, 150, false);
  NameLabel5S = BandLabel(GraphBand, 520, 25, 220, false);
}

void TPrn09Form::DrawLegend(TCanvas& Canvas) {
  TPrn05Form::DrawLegend(Canvas);
  DrawLegendSwatch(Canvas, ColorLabel3, NameLabel3, -1, FLoan->NameLabel3->text(), GraphBand);
  // The loan's date and amount; when the account starts later, its start and opening balance
  // in bold and the loan's in brackets below.
  const bool plain = FLoan->LoanLabelsPlain();
  // Set on each page in both directions, since a plain loan may follow one with two rows. The
  // upper row moves from 12 to 6 to make room for the lower one at 20.
  NameLabel4->move(NameLabel4->x(), plain ? 12 : 6);
  NameLabel5->move(NameLabel5->x(), plain ? 12 : 6);
  NameLabel4S->move(NameLabel4S->x(), 20);
  NameLabel5S->move(NameLabel5S->x(), 20);
  const std::pair<TLabel*, int> labels[] = {{NameLabel4, 4}, {NameLabel5, 5}, {NameLabel4S, 40}, {NameLabel5S, 50}};
  for (const auto& [label, which] : labels) DrawLegendSwatch(Canvas, nullptr, label, 0, FLoan->LoanLabel(which), GraphBand);
}

namespace {

const bool kRegistered = [] {
  SetHeadlessGraph(kLoan, HeadlessBars<TGraph09Form, TPrn09Form>());
  return true;
}();

}  // namespace

namespace Prn09 {
void PrintGraph(bool Preview) { PrintBarGraph<TPrn09Form>(Graph09Form, Preview); }
}  // namespace Prn09

}  // namespace nkgrf
