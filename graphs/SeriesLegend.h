#pragma once
// The legend above the plot of a bar window: a swatch and a name for each of its two series
// (series 0 in the second graph colour, series 1 in the first), placed relative to the paint box
// on the screen, and the places the printed page gives them.
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace nkgrf {

// The printed legend: the widths of the two series' names, the second swatch's and name's x, and
// whether the group filter stands in the period's place in the printed header.
struct BarPrintLegend {
  int NameWidth1 = 40, Swatch2X = 104, Name2X = 144, NameWidth2 = 40;
  bool GroupFilter = false;
};

class TSeriesLegend {
 public:
  // Makes the labels in Panel (the graph panel) with the series' names.
  TSeriesLegend(QWidget* Panel, const QString& Name1, const QString& Name2);

  // The places on the screen, in pixels from the paint box's left edge: each series' swatch x,
  // name x and name width.
  void Place(int SwatchX1, int NameX1, int NameWidth1, int SwatchX2, int NameX2, int NameWidth2);
  // Lays the labels out beside the top of a paint box at PaintBox (the graph panel's pixels).
  void Arrange(const QRect& PaintBox);
  // The legend text of a series (the printed legend takes it whole); SetName changes it.
  QString SeriesName(int Series) const;
  void SetName(int Series, const QString& Name);

  QLabel* ColorLabel1 = nullptr;  // swatch of series 0
  QLabel* NameLabel1 = nullptr;
  QLabel* ColorLabel2 = nullptr;  // swatch of series 1
  QLabel* NameLabel2 = nullptr;
  BarPrintLegend Print;

 private:
  int FX[6] = {16, 56, 40, 104, 144, 40};  // swatch, name, name width of the two series
  QString FNames[2];                       // the series' names, whole
};

}  // namespace nkgrf
