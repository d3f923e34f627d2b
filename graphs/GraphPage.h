#pragma once
// The printed page of every graph: a landscape A4 page with a header band (period, group filter,
// title, the page's group, date and page number) and a graph band (the legend of the page and
// the plot), laid out in screen pixels and drawn onto each printed page through the page
// primitives. The page is never shown: PrevReport renders every printed page of a graph window
// into the preview. What differs by the window's plot kind is the legend and the plot's place:
//   trend   the page's keys at the left, each with its line or fill;
//   share   every key of the group at the left with its fill;
//   bars    the two series named above the plot (the loan graph adds its balance line and the
//           loan's date and amount); fourteen categories a page where the window pages by its
//           height;
//   pie     every line of the group at the left with share and amount (the lines gathered under
//           the "W" line smaller, the rest of a group too long for the band summed into one last
//           row), the group's total above the pie and a label with a leader line beside every
//           sector.
//
// The print flow every graph window shares is here too: render the pages, then preview them or
// print the window's page range.
#include <QWidget>

#include <functional>
#include <vector>

#include "graphs/GCommon.h"
#include "graphs/SeriesTable.h"
#include "platform/Gdi.h"

class TPreviewReport;
class TReportBand;
class TLabel;

namespace nkgrf {

class TGraphForm;
class TPiePlot;
class TPreviewForm;

class TGraphPage : public QWidget {
 public:
  // Source: the graph window whose pages are rendered; its plot kind chooses the layout.
  explicit TGraphPage(TGraphForm* Source);

  // Renders every printed page of the source window into Preview; false when a page could not
  // be saved (the preview has told the user). The window's paging is put back afterwards.
  bool PrevReport(TPreviewForm& Preview);

  TPreviewReport* PreviewReport1 = nullptr;
  TReportBand* HeaderBand = nullptr;
  TLabel* PeriodLabel = nullptr;
  TLabel* SelectGroupLabel = nullptr;  // the request's group filter
  TLabel* TypeLabel = nullptr;
  TLabel* ReportTitleLabel = nullptr;
  TLabel* SysDateLabel = nullptr;
  TLabel* SysPageLabel = nullptr;
  TReportBand* GraphBand = nullptr;
  // The legend's first swatch and name and the second swatch (the trend, share and pie legends
  // repeat them downwards, the bar legend has a second name beside them).
  TLabel* ColorLabel1 = nullptr;
  TLabel* NameLabel1 = nullptr;
  TLabel* ColorLabel2 = nullptr;
  TLabel* NameLabel2 = nullptr;   // bars: the second series' name
  TLabel* TotalLabel = nullptr;   // pie: the group's total above the pie
  // The loan graph: the balance line's swatch and name, the loan's date and amount (bold) and
  // the bracketed ones below them.
  TLabel* ColorLabel3 = nullptr;
  TLabel* NameLabel3 = nullptr;
  TLabel* NameLabel4 = nullptr;
  TLabel* NameLabel5 = nullptr;
  TLabel* NameLabel4S = nullptr;
  TLabel* NameLabel5S = nullptr;
  QWidget* GraphPaintBox = nullptr;

 private:
  bool RenderPages(TPreviewForm& Preview);
  void PlaceBarLegend();
  QString PageCaption() const;
  void DrawLegend(TCanvas& Canvas, int Page);
  void DrawTrendLegend(TCanvas& Canvas);
  void DrawShareLegend(TCanvas& Canvas);
  // The name of the page's graph Graph beside its swatch, Top below the first.
  void DrawKeyName(TCanvas& Canvas, int Graph, int Top);
  void DrawBarLegend(TCanvas& Canvas);
  void DrawPieLegend(TCanvas& Canvas, int Page);
  void DrawSectorLabels(TCanvas& Canvas);
  int FLegendBottom = 0;  // pie: the printed legend's last line's foot, in the graph band

  TGraphForm* FSource;
  PlotKind FKind;
};

// Renders the window's printed pages into Preview through its page (tests, nkbench, the print
// flow); false when a page could not be saved.
bool RenderGraphPages(TGraphForm* Form, TPreviewForm& Preview);

// The print and preview buttons of any graph window: renders the pages into a new preview, then
// previews them (Preview) or prints the window's page range. The window shows the page it
// showed before; after a preview closed with its close button the window closes too.
void PrintGraphWindow(TGraphForm* Form, bool Preview);
// Renders the window's pages into a new preview at Bounds (Render), its pages named Title (the
// name a PDF file is proposed under), restores the window
// (Restore), then shows the preview in the window's place or prints pages *FromPage .. *ToPage (read after
// Restore). A range that begins past the last page prints nothing and says so; one that runs
// past it prints up to the last page. After a preview closed with its close button the window
// closes too; after its back button the window is restored once more.
void PrintGraphPages(QWidget* Form, const QRect& Bounds, const QString& Title, bool Preview,
                     const std::function<bool(TPreviewForm&)>& Render, const std::function<void()>& Restore,
                     const int* FromPage, const int* ToPage);

// The printed range of a print job over Pages pages: false when nothing of From .. To is there.
bool ClampPrintRange(int Pages, int& From, int& To);

// Tops and middles (the second text line) of printed pie legend row I when Count rows carry a
// sector: rows of sectors Pitch apart, the rows after them Pitch - 4.
int LegendRowTop(int I, int Count, int Pitch);
int LegendRowMiddle(int I, int Count, int Pitch);

// A sector's printed label: its two texts, the rim point its leader line starts from, the point
// it ends at (inside or on the edge of the box) and its box, in the coordinates of the page's pie
// paint box.
struct TPieLabel {
  QString Name, Share;
  TPoint Rim, End;
  TRect Box;
  int ShareWidth = 0;  // the share's width; the name stands left of it, kPieLabelTextGap apart
};
// Room between a printed label's name and its share.
constexpr int kPieLabelTextGap = 16;
// Room between two printed labels, above and below: less than none. Labels stay where their
// sectors put them and may overlap by their white margins (4 px above and below the text, so 4 of
// them); only a label that would cover another's text is moved, as little as that needs. Side by
// side the texts reach the boxes' edges, so there the boxes keep kPieLabelSideGap apart.
constexpr int kPieLabelGap = -4;
constexpr int kPieLabelSideGap = 2;
// How far an anchored label's box reaches past its leader's end, covering it.
constexpr int kPieLabelLeaderCover = 4;

// The labels of a laid-out pie whose first sector is row FirstLine of Series. Each label stands at
// the printed page's place, its box 32 pixels beyond the rim along its sector's middle radius,
// where all do so clear of each other (no text covered, no leader under or through another
// label, no leaders crossing). Otherwise, the larger sectors first, a crowded label is anchored
// at its leader's end (its box reaching away from the pie's upright middle) and moved out along
// its radius until it stands clear; only where that cannot be done are the boxes moved apart
// upright (SpreadPieLabels). A label that would run past Bounds' left or right edge, or into
// Legend (a left label at the legend's height), keeps its share whole: its name loses its last
// characters (ending in "…"), and a share that has no room beside its sector even so moves
// inward.
std::vector<TPieLabel> PieLabels(const TSeriesTable& Series, const TPiePlot& Pie, int FirstLine, const TRect& Bounds,
                                 const TRect& Legend = TRect());
// Moves label boxes apart so that none covers another: the boxes of each side of the pie
// (RightSide) keep their order from the top and are pushed down, then up to stay inside Bounds
// where they can, at least Gap apart; a right box that still meets a left one at its height
// moves right, SideGap clear of it.
void SpreadPieLabels(std::vector<TRect>& Boxes, const std::vector<bool>& RightSide, const TRect& Bounds, int Gap,
                     int SideGap = kPieLabelSideGap);

}  // namespace nkgrf
