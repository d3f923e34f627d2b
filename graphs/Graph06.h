#pragma once
// The ABC-analysis pie graph: for each group of categories a pie of the categories' totals over
// the period, the largest first, clockwise from 12 o'clock, the categories under 2 % of the group
// gathered into one sector (the key list's "W" line, which the data module inserts before them).
// A legend grid lists every line of every group with its share and amount; the group's total
// stands above the pie. Hovering pulls a sector out over its shadow and shows its name, amount
// and share.
//
// The window is the graph window of GraphForm.h without options: one page a group. It holds the
// page's pie (PiePlot.h), drawn once into the page image; a hover redraws only the sector left and the sector entered
// in that image. The account composition pie is this window with accounts: a pie of each
// group's balances on one date (REPORTDATE1), the accounts under 2 % gathered into one sector;
// its legend greys every group but the one shown and its header shows the date, no group filter.
#include <QString>

#include <vector>

#include "graphs/GraphForm.h"
#include "graphs/PiePlot.h"

class QLabel;

namespace nkgrf {

// Legend row heights: a group header, a line with a swatch, a line without.
constexpr int kHeaderRowHeight = 18;
constexpr int kMajorRowHeight = 32;
constexpr int kMinorRowHeight = 28;

// Whether a line has a swatch and a row of its own in the legend: a positive share of at least
// 2 % of the group total T, or the gathering W line (row Index of Series).
bool MajorLine(const TSeriesTable& Series, int Index, const nk::WideSum& T);

class TGraph06Form : public TGraphForm {
  Q_OBJECT
 public:
  TGraph06Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);

  void GraphDisp() override;
  PlotKind Plot() const override { return PlotKind::Pie; }
  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;

  // The page's pie as drawn (PiePlot.h).
  const TPiePlot& Pie() const { return FPie; }
  const TPiePlot* PagePie() const override { return &FPie; }
  void TurnToPrintedPage(int Page) override;
  // The sector under a point DX, DY from the centre; -1 for none.
  int HitTest(int DX, int DY) const { return FPie.HitTest(DX, DY, GraphIndex); }
  // The two ray points of sector Sector on the canvas, moved by (DX, -DY).
  TRect SectorRect(int Sector, int DX, int DY) const { return FPie.SectorRect(Sector, DX, DY); }
  // The sector's total and its share text in the tip ("(60.00%)").
  Currency SectorValue(int Sector) const;
  QString TipShareText(int Sector) const;
  // The legend row's share and amount text (its second line).
  QString LegendValueText(int Row) const;
  // That text as a legend cell Width pixels wide shows it on Canvas: an amount past what an amount
  // holds is marks as many as fit beside its share, which stays readable.
  QString LegendValueShown(int Row, TCanvas& Canvas, int Width) const;

  int HoverSector() const { return GraphIndex; }
  bool SectorTipShown() const { return GraphIndex >= 0 && FTipEnabled; }
  TPoint Center() const { return FPie.Center(); }
  const TRect& PieRect() const { return FPie.Rect(); }
  bool SectorDrawn(int Sector) const { return FPie.Drawn(Sector); }
  // The group total of the page (its header's amount), exact: it may pass what an amount holds.
  nk::WideSum GroupTotal() const;

  int GridGraphCount = 0;  // lines of the current group from StartIndex on
  QLabel* NameLabel1 = nullptr;

 protected:

  // The reference group of a legend row and whether a header row shows in maroon.
  QChar LegendGroup(int Row) const;
  bool HeaderInColour(int Row) const;

  int FirstGraphSize() const override { return kAllOnOnePage; }
  int MaxGraphCount() const override { return kAllOnOnePage; }
  void PrepareTip() override;
  void LegendGridDrawCell(TCanvas& Canvas, int ACol, int ARow, const TRect& Rect) override;
  void GraphPaintBoxPaint() override;
  void GraphPaintBoxMouseMove(int X, int Y) override;
  void GraphPaintBoxMouseLeave() override;
  void DrawGraphSector(int Sector, TCanvas& Canvas, const QWidget* Control);
  void DrawSectorTip(TCanvas& Canvas, int X, int Y);
  // The header line that supplies T for a legend row.
  int ReferenceHeader(int Row) const;

  int GraphIndex = -1;  // hovered sector
  int GraphRateWidth = 0;
  TPiePlot FPie;
  bool FAccounts = false;  // the account composition pie
};

// The window while it is open.
extern TGraph06Form* Graph06Form;

}  // namespace nkgrf
