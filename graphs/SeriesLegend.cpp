// The series legend: its swatch and name labels, their places beside the paint box.
#include "graphs/SeriesLegend.h"

#include <QFontMetrics>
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
  FNames[0] = Name1;
  FNames[1] = Name2;
}

void TSeriesLegend::SetName(int Series, const QString& Name) {
  FNames[Series == 0 ? 0 : 1] = Name;
  (Series == 0 ? NameLabel1 : NameLabel2)->setText(Name);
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
  // A name wider than its place (a period in a wider font) takes the room its text needs, as far
  // as the paint box's right edge: beyond it, in a narrow window, the name ends in "…" (cut at the
  // panel's edge it would lose half a character).
  const auto place = [&pb](QLabel* l, const QString& name, int x, int w) {
    const QFontMetrics fm = l->fontMetrics();
    const int need = fm.boundingRect(QRect(0, 0, 100000, 100), Qt::TextExpandTabs, name).width();
    const int room = std::max(0, pb.x() + pb.width() - x);
    const int width = need > room ? room : std::max(w, need);
    l->setText(need > room ? fm.elidedText(name, Qt::ElideRight, room) : name);
    l->setGeometry(x, pb.y() + 11, width, 14);
  };
  place(NameLabel1, FNames[0], pb.x() + FX[1], FX[2]);
  ColorLabel2->setGeometry(pb.x() + FX[3], pb.y() + 14, 32, 8);
  place(NameLabel2, FNames[1], pb.x() + FX[4], FX[5]);
  for (QWidget* l : {ColorLabel1, NameLabel1, ColorLabel2, NameLabel2}) l->raise();
}

QString TSeriesLegend::SeriesName(int Series) const { return FNames[Series == 0 ? 0 : 1]; }

}  // namespace nkgrf
