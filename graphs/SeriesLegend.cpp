// The series legend: its swatch and name labels, their places beside the paint box.
#include "graphs/SeriesLegend.h"

#include <QLabel>

#include <algorithm>

#include "graphs/GCommon.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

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

}  // namespace

TSeriesLegend::TSeriesLegend(QWidget* Panel, const QString& Name1, const QString& Name2) {
  ColorLabel1 = Swatch(Panel, GraphColors[1]);
  NameLabel1 = LegendName(Panel, Name1);
  ColorLabel2 = Swatch(Panel, GraphColors[0]);
  NameLabel2 = LegendName(Panel, Name2);
}

void TSeriesLegend::Place(int SwatchX1, int NameX1, int NameWidth1, int SwatchX2, int NameX2, int NameWidth2) {
  FX[0] = SwatchX1;
  FX[1] = NameX1;
  FX[2] = NameWidth1;
  FX[3] = SwatchX2;
  FX[4] = NameX2;
  FX[5] = NameWidth2;
}

void TSeriesLegend::Arrange(const QRect& pb) {
  ColorLabel1->setGeometry(pb.x() + FX[0], pb.y() + 14, 32, 8);
  // A name wider than its place (a period in a wider font) takes the room its text needs.
  const auto nameWidth = [](const QLabel* l, int w) {
    return std::max(w, l->fontMetrics().boundingRect(QRect(0, 0, 100000, 100), Qt::TextExpandTabs, l->text()).width());
  };
  NameLabel1->setGeometry(pb.x() + FX[1], pb.y() + 11, nameWidth(NameLabel1, FX[2]), 14);
  ColorLabel2->setGeometry(pb.x() + FX[3], pb.y() + 14, 32, 8);
  NameLabel2->setGeometry(pb.x() + FX[4], pb.y() + 11, nameWidth(NameLabel2, FX[5]), 14);
  for (QWidget* l : {ColorLabel1, NameLabel1, ColorLabel2, NameLabel2}) l->raise();
}

QString TSeriesLegend::SeriesName(int Series) const { return (Series == 0 ? NameLabel1 : NameLabel2)->text(); }

}  // namespace nkgrf
