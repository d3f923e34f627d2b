/*
 * Draws a portfolio as a pie with a legend of shares and amounts. The request's rows are read once
 * in the constructor, which also fixes TotalValue; each MakeGraphData then fits the pie to the
 * current box and repaints. PFolioAmount picks the figure that both the total and the legend use,
 * so a share and its total rest on the same basis. Rows without a positive amount stay in the
 * legend but get neither a sector nor a percentage. DrawPaintBox needs the Pie, GraphCenter and
 * GraphRect left by MakePieData, and draws to the screen or, given a Control, to the page.
 */
#include "reports/views/Report39.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

#include "controls/CompoEsControls.h"
#include "data/ReportRequest.h"
#include "platform/CurrencyChecked.h"
#include "platform/Fonts.h"
#include "platform/GdiPie.h"
#include "platform/IniFile.h"
#include "platform/PaintBox.h"
#include "platform/WideSum.h"
#include "print/Hatching.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Prn39.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
// Ray points are taken this many times the pie's half axes out, so that the rays of a narrow
// sector keep their directions apart when rounded to whole pixels.
constexpr double kRayScale = 64;
// Tied to the shade formula in DrawPieSector, which reaches the unshifted colour at the ninth
// ring; more rings would go on to lighter shades.
constexpr int kRings = 9;          // shaded rings of a coloured sector
constexpr int kOutlineRings = 2;
// Room between a pie made smaller for its box and the box's edges (no sector is pulled out here).
constexpr int kPieMargin = 4;

// Zero selects the investment and any other number the valuation, so an unexpected order still
// gives a usable figure.
int AmountOrder(int PFolioOrder) { return PFolioOrder != 0 ? 1 : 0; }

TRect Inset(const TRect& r, int j) { return TRect(r.Left + j, r.Top + j, r.Right - j, r.Bottom - j); }

// The angle runs clockwise from straight up, and y counts upwards: angle 0 with RadiusY 100 gives
// (0, 6400). The caller subtracts y to get to screen rows.
TPoint RayPoint(double Angle, int RadiusX, int RadiusY) {
  return TPoint{static_cast<int>(std::lround(std::sin(Angle) * RadiusX * kRayScale)),
                static_cast<int>(std::lround(std::cos(Angle) * RadiusY * kRayScale))};
}

}  // namespace

nk::WideSum PFolioAmount(const QString& Row, int Order) { return nk::PFolioValue(Row, AmountOrder(Order)); }

QString PFolioShareText(nk::WideSum Amount, nk::WideSum Total) {
  const QString amount = nk::PFolioFigureText(Amount, BaseMTypeDecimals, 0);
  // Padding to 16 characters puts the amount at a fixed width, so in a fixed-pitch font the
  // percentages line up from row to row.
  const QString padded = QStringLiteral("%1").arg(amount, 16);
  // This also guards the division below against a total of zero. A negative or zero amount has no
  // sector, so it shows dashes, though its figure is still written.
  if (Total.IsZero() || Amount.raw <= 0) return QStringLiteral("-- %") + padded;
  // An amount of 250 in a total of 1000 gives 25. The figures are converted to floating point only
  // here, after the exact sum is complete.
  const long double share = Amount.ToExtended() / Total.ToExtended() * 100;
  return FormatValueZero(QStringLiteral("0.00"), 2, 0, share, QStringLiteral("n"), QString()) + QStringLiteral(" %") +
         padded;
}

PieData MakePieData(const QStringList& PFolioList, int Order, int RadiusX, int RadiusY) {
  PieData d;
  d.Wedges = nk::MakePieWedges(PFolioList, AmountOrder(Order), RadiusX, RadiusY);
  const int count = d.Wedges.Count();
  // One entry more than there are rows: sector i runs from entry i to entry i + 1.
  d.PositionList.assign(static_cast<size_t>(count) + 1, TPoint{0, RadiusY});  // straight up
  d.PieGraph.assign(static_cast<size_t>(count), false);
  for (int i = 0; i < count; ++i) {
    // The same test as for the total: only amounts above zero take part in the circle.
    const bool positive = !d.Wedges.TotalValue.IsZero() && d.Wedges.Value[i].raw > 0;
    // A row without a sector keeps the boundary where it was, so the next sector starts at the
    // end of the one before it whatever order the rows come in.
    if (!positive) {
      d.PositionList[i + 1] = d.PositionList[i];
      continue;
    }
    // A last row that has a sector ends one pixel left of straight up instead of exactly on it. A
    // single row holding everything thus keeps a start and an end that differ.
    d.PositionList[i + 1] = i == count - 1 ? TPoint{-1, RadiusY} : d.Wedges.PositionList[i + 1];
    d.PieGraph[i] = d.Wedges.PieGraph[i];
  }
  return d;
}

std::vector<PFolioLegendLine> PFolioLegendLines(const QStringList& PFolioList, int Order, nk::WideSum Total,
                                                int BandHeight, int Step, int ColorTop, int NameTop) {
  std::vector<PFolioLegendLine> lines;
  const int count = static_cast<int>(PFolioList.size());
  nk::WideSum rest(Total);  // what the lines from here on hold; exact, as lines of both signs come off
  for (int i = 0; i < count; ++i) {
    // The list is walked from its end, so the legend's first line is the last row of the request.
    const QString& row = PFolioList[count - 1 - i];
    const bool last = i == count - 1;
    PFolioLegendLine line;
    // Swatch and text are tested separately, as they start at different heights within a line. The
    // last row passes both tests in any case, since a line standing for one row would save no
    // room.
    line.Swatch = last || BandHeight >= (i + 1) * Step + ColorTop;
    line.Overflow = !last && BandHeight < (i + 1) * Step + NameTop;
    const nk::WideSum amount = PFolioAmount(row, Order);
    line.Name = line.Overflow ? QStringLiteral("    他%1件").arg(count - i) : GetTabField(row, 2);
    line.Value = PFolioShareText(line.Overflow ? rest : amount, Total);
    // Taken off after the line is made, so that a collecting line still includes its own row.
    rest -= amount;
    lines.push_back(line);
    if (line.Overflow) break;
  }
  return lines;
}

TBrush MonochromeBrush(int i) {
  // The second modulo brings negative numbers into range as well: -1 gives 9, where % alone would
  // leave -1 as an index. Patterns repeat after ten sectors.
  const int k = ((i % 10) + 10) % 10;
  const TColor colour = k == 8 ? TColor(0x02E0E0E0) : k == 9 ? TColor(0xC0C0C0) : TColor(0x808080);
  return TBrush{colour, HatchStyles[static_cast<size_t>(k)]};
}

TReport39Form::TReport39Form(const ReportCall& Request, QWidget* parent) : TGraphReportForm(Request, parent) {
  // The caption, the row count of the grid and the total all depend on the request, so it is read
  // before anything is built.
  ReadRequest();
  InvestDateLabel->setText(InvestDateText(InvestDate));
  QString caption;
  switch (PFolioType) {
    case pfBrand: caption = QStringLiteral("ポートフォリオ：銘柄別"); break;
    case pfBType: caption = QStringLiteral("ポートフォリオ：銘柄種類別"); break;
    case pfBRisk: caption = QStringLiteral("ポートフォリオ：リスク別"); break;
  }
  // An order other than 0 or 1 leaves the caption without a suffix.
  if (PFolioOrder == 0) caption += QStringLiteral("(投資額順)");
  if (PFolioOrder == 1) caption += QStringLiteral("(評価額順)");
  SetTypeCaption(caption);

  LegendGrid = NewLegendGrid(ssVertical, kPFolioLegendRowHeight,
                             [this](int c, int r, const TRect& rect) { LegendGridDrawCell(c, r, rect); });
  LegendGrid->SetColWidths(0, 30);
  LegendGrid->SetColWidths(1, 226);
  // An empty portfolio still gets one row; LegendGridDrawCell leaves it blank because it lies
  // beyond the list.
  LegendGrid->SetRowCount(std::max<int>(1, static_cast<int>(PFolioList.size())));
  // The height of 100 is provisional, as SetGraphLayout sets it from the panel.
  LegendGrid->setGeometry(kPFolioLegendLeft, kPFolioLegendTop, kPFolioLegendWidth, 100);

  GraphPaintBox = NewGraphPaintBox();
  GraphPaintBox->OnPaint = [this](QObject*) {
    if (DispEnabled && GraphPaintBox->Canvas() != nullptr)
      DrawPaintBox(GraphPaintBox, *GraphPaintBox->Canvas(), nullptr);
  };
  PFolioLabel = new QLabel(QStringLiteral("外貨建て銘柄は、それぞれの購入日の通貨レートを元に円換算しています。"), GraphPanel);
  PFolioLabel->setFont(nk::MakeFont(kGothic, 9));
  PFolioLabel->adjustSize();
}

TReport39Form::~TReport39Form() = default;

void TReport39Form::ReadRequest() {
  const QString section = nk::kReportSection;
  const nk::MemIniFile& ini = Request.Sections();
  InvestDate = ParseDate(ini.ReadString(section, nk::kInvestDateKey, QString()));
  const int type = ini.ReadInteger(section, nk::kPFolioTypeKey, 0);
  // Checked as an integer before the cast; a number outside the known types falls back to the view
  // by brand.
  PFolioType = type >= pfBrand && type <= pfBRisk ? static_cast<TPFolioType>(type) : pfBrand;
  PFolioOrder = ini.ReadInteger(section, nk::kPFolioOrderKey, 0);
  ReadIniList(ini, QStringLiteral("PFOLIO"), PFolioList, 0);
  // The total of the positive amounts (the rows are read once, so it holds for the window).
  TotalValue = nk::WideSum();
  for (const QString& row : PFolioList) {
    const nk::WideSum a = PFolioAmount(row, PFolioOrder);
    // Negative amounts are left out so that the shares of the drawn sectors add up to the whole.
    // Amounts of 600, 400 and -200 give a total of 1000 and shares of 60 and 40, where a plain sum
    // of 800 would give 75 and 50.
    if (a.raw > 0) TotalValue += a;
  }
}

std::unique_ptr<TReportPrintLayout> TReport39Form::MakePrintLayout() { return std::make_unique<TPrn39Form>(*this); }

void TReport39Form::SetGraphLayout() {
  const int width = LegendGrid->width();
  GraphPaintBox->setGeometry(width + 16, 14, std::max(0, GraphPanel->width() - width - 24),
                             std::max(0, GraphPanel->height() - 38));
  // The paint box is placed first because the legend takes its height from it. The box starts at
  // 14, so taking 14 off its lower edge makes both equally high.
  LegendGrid->setGeometry(kPFolioLegendLeft, kPFolioLegendTop, width,
                          std::max(0, GraphPaintBox->geometry().bottom() + 1 - 14));
  // Placed last, as the note hangs 6 pixels below the legend's new lower edge.
  PFolioLabel->move(kPFolioNoteLeft, LegendGrid->geometry().bottom() + 1 + 6);
}

void TReport39Form::MakeGraphData() {
  // The pie depends on the size of the box, so it is worked out anew before the repaint is
  // requested.
  MakePieData();
  LegendGrid->InvalidateGrid();
  GraphPaintBox->update();
}

void TReport39Form::MakePieData() {
  GraphCenter = TPoint{GraphPaintBox->width() / 2, GraphPaintBox->height() / 2};
  // A box narrower or lower than the ellipse (a narrow window) gets the whole pie smaller: a disc
  // cut at the box's edges would misstate the shares.
  const nk::PieRadii radii =
      nk::FitPieRadii(GraphPaintBox->width(), GraphPaintBox->height(), nk::kPieRadiusX, nk::kPieRadiusY, kPieMargin);
  // The qualified name is needed: inside the class, MakePieData alone would find the member
  // function and hide the free one.
  Pie = nk::repo::MakePieData(PFolioList, PFolioOrder, radii.X, radii.Y);
  // Built from the fitted radii around the box's centre, so the ellipse and the rays in
  // DrawPieSector share the same middle.
  GraphRect = TRect(GraphCenter.X - radii.X, GraphCenter.Y - radii.Y, GraphCenter.X + radii.X, GraphCenter.Y + radii.Y);
}

void TReport39Form::DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  PCanvas.Brush = TBrush{clWhite, bsSolid};
  PCanvas.Pen = TPen{clWhite, 1, psClear};
  PCanvas.FillRect(PageRectOf(0, 0, PaintBox->width(), PaintBox->height(), Control));
  // Goes from the last sector to the first, so where neighbours share edge pixels the sector with
  // the lower index ends up on top.
  for (int i = static_cast<int>(Pie.PieGraph.size()) - 1; i >= 0; --i) DrawPieSector(i, PCanvas, Control);
  PCanvas.Pen = TPen{};
  PCanvas.Brush = TBrush{};
}

void TReport39Form::DrawPieSector(int Index, TCanvas& Canvas, const QWidget* Control) {
  // Rows without a positive amount stop here. Equal start and end rays must not reach the pie
  // call, which could take them for a full circle.
  if (Index < 0 || Index >= static_cast<int>(Pie.PieGraph.size()) || !Pie.PieGraph[Index]) return;
  // Clockwise from the sector's start to its end: a pie from its end ray round to its start ray.
  const TPoint s = RayPoint(Pie.Wedges.StartAngle[Index], Pie.Wedges.RadiusX, Pie.Wedges.RadiusY);
  const TPoint e = RayPoint(Pie.Wedges.EndAngle[Index], Pie.Wedges.RadiusX, Pie.Wedges.RadiusY);
  // Start and end are swapped on purpose: the pie is drawn counterclockwise, so it begins at the
  // sector's end ray. Subtracting y turns the upward axis of RayPoint into screen rows.
  const TPoint start{GraphCenter.X + e.X, GraphCenter.Y - e.Y};
  const TPoint end{GraphCenter.X + s.X, GraphCenter.Y - s.Y};
  const int penWidth = Control == nullptr ? 1 : std::max(1, ScreenToPrinterX(1));
  const auto slice = [&](int j) {
    const TRect box = Inset(GraphRect, j);
    // On a very small pie the inner rings shrink to nothing and are skipped.
    if (box.IsEmpty()) return;
    const TRect page = PageRect(box, Control);
    // The rectangle is just a carrier for two points through the page mapping; its left may well
    // lie to the right of its right.
    const TRect ray = PageRect(TRect(start.X, start.Y, end.X, end.Y), Control);
    nk::Pie(Canvas, page, TPoint{ray.Left, ray.Top}, TPoint{ray.Right, ray.Bottom});
  };
  // Printing with PrinterType 0 tells sectors apart by pattern, so one filled slice replaces the
  // shaded rings.
  if (Control != nullptr && PrinterType == 0) {
    Canvas.Pen = TPen{clBlack, penWidth, psSolid};
    Canvas.Brush = MonochromeBrush(Index);
    slice(0);
    return;
  }
  // Eight colours repeat, so sector 8 looks like sector 0. The legend uses the same modulo.
  const TColor base = GraphColors[static_cast<size_t>(Index % 8)];
  for (int j = 0; j < kRings; ++j) {
    // Runs from -48 at the rim to 0 at ring 8, with -30 at ring 3, for example. Each ring is one
    // pixel further in and covers the middle of the one before, which leaves a dark edge that
    // fades into the base colour.
    const int8_t d = static_cast<int8_t>(6 * j - 48);
    const TColor c = ShiftColor(base, d, d, d);
    Canvas.Pen = TPen{c, penWidth, psSolid};
    Canvas.Brush = TBrush{c, bsSolid};
    slice(j);
  }
  Canvas.Pen = TPen{ShiftColor(base, -48, -48, -48), penWidth, psSolid};
  // An empty brush keeps the shading just drawn; only the outline of the sector is traced, twice
  // for a stronger line.
  Canvas.Brush.Style = bsClear;
  for (int j = 0; j < kOutlineRings; ++j) slice(j);
  Canvas.Brush.Style = bsSolid;
}

void TReport39Form::LegendGridDrawCell(int ACol, int ARow, const TRect& Rect) {
  TCanvas* cv = ClearLegendCell(LegendGrid, ACol, ARow, Rect);
  if (cv == nullptr) return;
  const int count = static_cast<int>(PFolioList.size());
  // Covers the single blank row of an empty portfolio.
  if (ARow >= count) return;
  // Counts from the end like PFolioLegendLines: with 5 rows, grid row 0 shows list entry 4.
  const QString& row = PFolioList[count - 1 - ARow];
  if (ACol == 0) {
    cv->Pen = TPen{clBlack, 1, psSolid};
    // Row ARow takes the colour that DrawPieSector gives to sector ARow, so the order of the
    // legend and that of the wedges have to stay the same.
    cv->Brush = TBrush{GraphColors[static_cast<size_t>(ARow % 8)], bsSolid};
    cv->Rectangle(Rect.Left + 5, Rect.Top + 5, Rect.Left + 20, Rect.Top + 13);
    return;
  }
  cv->Brush.Style = bsClear;
  cv->Font.Size = 9;
  TRect name(Rect.Left + 6, Rect.Top, Rect.Right, Rect.Top + 18);
  // DT_NOPREFIX keeps an ampersand in a name as a character instead of an underline mark.
  cv->DrawText(GetTabField(row, 2), name, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  cv->Font.Name = kGothic;
  // The vertical scroll bar covers the column's right end: the amount ends where the column is
  // in view, or its last digits would be hidden under the bar.
  const int right = std::min(Rect.Right, LegendGrid->viewport()->width());
  // Each row has two lines: the name in the upper 18 pixels and the share with its amount below,
  // right-aligned 4 pixels short of the visible edge.
  TRect value(Rect.Left + 60, Rect.Top + 18, right - 4, Rect.Bottom);
  PageDrawAmount(*cv, PFolioShareText(PFolioAmount(row, PFolioOrder), TotalValue), value,
                 DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, nullptr);
}

void TReport39Form::PanelPaintBoxPaint(TCanvas& Canvas) {
  Canvas.Brush = TBrush{clWhite, bsSolid};
  Canvas.FillRect(TRect(0, 0, PanelPaintBox->width(), PanelPaintBox->height()));
  // The frames lie outside the controls' own drawing, so the panel paints them around the current
  // position of each.
  DrawControlFrame(Canvas, LegendGrid, kGraphFrameBand);
  DrawControlFrame(Canvas, GraphPaintBox, kGraphFrameBand);
}

}  // namespace nk::repo
