/*
 * Turns a report request into two stacked line graphs and a legend, on the screen or on a page.
 * The constructor reads the request first, since the captions and labels use its fields;
 * MakeGraphData then runs MakePageData, which loads both series and fixes the plot rectangles, and
 * asks for a repaint. The graph callbacks draw from those members, so DrawPaintBox has nothing to
 * plot until MakePageData has run. Coordinates stay in screen pixels until a helper maps them
 * through Control, which lets one routine serve screen and paper. A missing valuation date travels
 * on as empty keys, giving flat series and a legend without values.
 */
#include "reports/views/Report38.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <optional>

#include "controls/CompoEsControls.h"
#include "data/CatalogueAccess.h"
#include "data/Journal.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/PaintBox.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/RData.h"
#include "reports/views/Prn38.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
// TColor keeps blue in the high byte and red in the low one, so 0xFF0000 is blue, not red.
constexpr TColor kBRateLineColor = 0xFF0000;  // blue
constexpr TColor kMRateLineColor = 0x008080;  // olive
constexpr int kNoteLeft = 15;
// One top per entry of kNotes; the constructor walks both arrays with the same index up to 5. The
// wider gap from 221 to 243 separates the first note (three lines) from the second (two lines).
constexpr int kNoteTops[] = {194, 207, 221, 243, 256};
const char16_t* const kNotes[] = {u"時価評価額は評価日の相場価格で計", u"算しています。相場価格は評価日の",
                                  u"銘柄価格です。", u"損益には配当、手数料、税金などは", u"含まれていません。"};

// A line on the screen (Control null) or mapped onto the page, in the given pen.
void GraphLine(TCanvas& Canvas, TColor Colour, int Width, TPenStyle Style, int X1, int Y1, int X2, int Y2,
               const QWidget* Control) {
  // Colour and style are the same for both targets; only the width and the end points depend on
  // Control.
  Canvas.Pen.Color = Colour;
  Canvas.Pen.Style = Style;
  if (Control == nullptr) {
    Canvas.Pen.Width = Width;
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
    return;
  }
  // The rectangle just carries the two mapped end points. The pen width is scaled too, so a line
  // of 2 screen pixels keeps its relative weight at the printer's resolution.
  const TRect p = PrinterRectOf(X1, Y1, X2, Y2, Control, 0, 0);
  Canvas.Pen.Width = ScreenToPrinterX(Width);
  Canvas.MoveTo(p.Left, p.Top);
  Canvas.LineTo(p.Right, p.Bottom);
}

QString BrandKindName(const QString& Brand) {
  // An empty code gives a null QChar, which matches none of the digits and ends at the name for
  // other kinds.
  const QChar k = Brand.isEmpty() ? QChar() : Brand[0];
  if (k == u'1') return QStringLiteral("株式");
  if (k == u'2') return QStringLiteral("投信");
  if (k == u'3') return QStringLiteral("債券");
  return QStringLiteral("その他");
}

// The first day a price (rate) of Key is stored, "yyyy/mm/dd"; empty when none is.
QString FirstStoredDay(TRateType RateType, const QString& Key) {
  if (RateType == rtBrand) {
    TBRateTable& t = *DataForm->BRateTable;
    // Find may miss and still leave the table on a following record, so a miss alone does not mean
    // there is no data; only a miss at the end of the table does. The startsWith test below then
    // rejects a record that belongs to another key.
    if (!t.Find(Key) && t.Eof()) return {};
    // The record key is Key followed by the day, so the 10 characters after the prefix are the
    // date.
    return t.BKey().startsWith(Key) ? t.BKey().mid(Key.size(), 10) : QString();
  }
  TMRateTable& t = *DataForm->MRateTable;
  if (!t.Find(Key) && t.Eof()) return {};
  return t.MKey().startsWith(Key) ? t.MKey().mid(Key.size(), 10) : QString();
}

}  // namespace

RateSeries ReadRateSeries(TRateType RateType, const QString& Key, TDateTime Start, int PeriodSize, int Decimals) {
  RateSeries s;
  s.Decimals = Decimals;
  // Sized before the early returns, so that a caller gets one value per day even when nothing can
  // be read. Those returns keep the default axis of the struct; only the full path at the end
  // computes one.
  s.Value.assign(static_cast<size_t>(std::max(0, PeriodSize)), 0.0);
  if (DataForm == nullptr || Key.isEmpty()) return s;
  const bool brand = RateType == rtBrand;
  if (!(brand ? DataForm->BRateExist(Key) : DataForm->MRateExist(Key))) return s;
  // The tables stay open over the days (the existence check above opens and closes its own).
  const nk::OpenedRateTables open(*DataForm->MRateTable, *DataForm->BRateTable);
  // A day before the first stored value plots 0 here, where a look-up gives the first value.
  const QString first = brand || !IsBaseMType(Key) ? FirstStoredDay(RateType, Key) : QString();
  for (int i = 0; i < PeriodSize; ++i) {
    const QString day = FormatDateText(Start + i);
    // Comparing texts works as comparing dates because year, month and day have fixed widths,
    // largest unit first. An empty first day skips nothing, as no text sorts before the empty one;
    // that is how the base currency gets a rate for each day.
    if (day < first) continue;
    s.Value[static_cast<size_t>(i)] = brand ? DataForm->GetBRate(Key, day) : DataForm->GetMRate(Key, day);
  }
  return MakeRateSeries(std::move(s.Value), Decimals);
}

QString BRateLegendCaption(int ARow) {
  static const char16_t* const kCaptions[] = {u"",           u"種　　　類：", u"通　　　貨：", u"保有数量：", u"総投資額：",
                                              u"移動平均単価：", u"相場価格：", u"時価評価額：", u"評価損益："};
  // Entry 0 of the table is a filler that lets the grid row serve directly as the index; the range
  // test keeps rows 0 and 9 off the table.
  return ARow >= 1 && ARow <= 8 ? QString::fromUtf16(kCaptions[ARow]) : QString();
}

TReport38Form::TReport38Form(const ReportCall& Request, QWidget* parent) : TGraphReportForm(Request, parent) {
  // Has to come before the labels below, which show InvestDate, BrandName and MTypeName.
  ReadRequest();
  InvestDateLabel->setText(InvestDateText(InvestDate));
  SetTypeCaption(QStringLiteral("相場価格の推移：") + BrandName);

  LegendGrid = NewLegendGrid(ssNone, 20, [this](int c, int r, const TRect& rect) { LegendGridDrawCell(c, r, rect); });
  // Row 0 is the spacer, rows 1 to 8 carry the values and row 9 stays blank. The two column
  // widths, 90 and 108, add up to kBRateLegendWidth (198).
  LegendGrid->SetRowCount(10);
  LegendGrid->SetColWidths(0, 90);
  LegendGrid->SetColWidths(1, 108);
  LegendGrid->SetRowHeights(0, 10);  // a spacer
  LegendGrid->setGeometry(kBRateLegendLeft, kBRateLegendTop, kBRateLegendWidth, kBRateLegendHeight);
  LegendGrid->setFocusPolicy(Qt::NoFocus);

  GraphPaintBox1 = NewGraphPaintBox();
  GraphPaintBox2 = NewGraphPaintBox();
  // Both callbacks pass a null Control, which selects screen coordinates. They draw nothing while
  // DispEnabled is off or the paint box has no canvas.
  GraphPaintBox1->OnPaint = [this](QObject*) {
    if (DispEnabled && GraphPaintBox1->Canvas() != nullptr)
      DrawPaintBox(rtBrand, GraphPaintBox1, *GraphPaintBox1->Canvas(), nullptr);
  };
  GraphPaintBox2->OnPaint = [this](QObject*) {
    if (DispEnabled && GraphPaintBox2->Canvas() != nullptr)
      DrawPaintBox(rtMType, GraphPaintBox2, *GraphPaintBox2->Canvas(), nullptr);
  };

  const QFont noteFont = nk::MakeFont(kGothic, 9);
  for (int i = 0; i < 5; ++i) {
    // GraphPanel is the Qt parent and deletes the labels; NoteLabels just keeps pointers to them.
    auto* l = new QLabel(QString::fromUtf16(kNotes[i]), GraphPanel);
    l->setFont(noteFont);
    l->move(kNoteLeft, kNoteTops[i]);
    l->adjustSize();
    NoteLabels.push_back(l);
  }
  MTypeNameLabel = new QLabel(GraphPanel);
  QFont nameFont = nk::MakeFont(kGothic, 9);
  // The pixel size replaces the 9 points set by MakeFont, so the height of this label does not
  // follow the screen's resolution.
  nameFont.setPixelSize(15);
  MTypeNameLabel->setFont(nameFont);
  MTypeNameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  MTypeNameLabel->setText(MTypeName);
  MTypeNameLabel->adjustSize();
}

TReport38Form::~TReport38Form() = default;

void TReport38Form::ReadRequest() {
  // The base currency is handed in as the fallback for a request without a currency key. The texts
  // and rows are moved out of r, which is not used again.
  BRateRequest r = ReadBRateRequest(Request.Sections(), BaseMTypeKey);
  InvestDate = r.InvestDate;
  BRateIndex = r.Index;
  BRateBrand = std::move(r.Brand);
  BRateMType = std::move(r.MType);
  BRateDateType = r.DateType;
  BrandName = std::move(r.BrandName);
  MTypeName = std::move(r.MTypeName);
  BRateList = std::move(r.Rows);
}

std::unique_ptr<TReportPrintLayout> TReport38Form::MakePrintLayout() { return std::make_unique<TPrn38Form>(*this); }

void TReport38Form::SetGraphLayout() {
  LegendGrid->move(kBRateLegendLeft, kBRateLegendTop);
  const int left = LegendGrid->width() + 16;
  const int width = GraphPanel->width() - LegendGrid->width() - 24;
  // The 46 pixels set aside cover the 14 above the upper graph, the 8 between the graphs and the
  // strip below for the currency name. The division by 3 comes first: a height of 446 leaves 400,
  // giving boxes of 266 and 133. Each size is held at 0 or more for a very small window.
  const int a = GraphPanel->height() - 46;
  GraphPaintBox1->setGeometry(left, 14, std::max(0, width), std::max(0, a / 3 * 2));
  // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge before
  // the gap of 8. The upper box must be placed first, as this one hangs from it.
  GraphPaintBox2->setGeometry(left, GraphPaintBox1->geometry().bottom() + 1 + 8, std::max(0, width), std::max(0, a / 3));
  MTypeNameLabel->adjustSize();
  MTypeNameLabel->move(HeaderPanel->width() - MTypeNameLabel->width() - 8, GraphPaintBox2->geometry().bottom() + 1 + 6);
}

void TReport38Form::MakeGraphData() {
  // Data and plot areas come first, because the repaints requested below read them.
  MakePageData(GraphPaintBox1, GraphPaintBox2);
  LegendGrid->InvalidateGrid();
  GraphPaintBox1->update();
  GraphPaintBox2->update();
}

// The results are members, so each call replaces the series and rectangles that the next drawing
// uses, whichever widgets supplied the sizes. Only the widths and heights of the two areas are
// read.
void TReport38Form::MakePageData(const QWidget* GraphArea1, const QWidget* GraphArea2) {
  // Without a valuation date (the analysis' date emptied) there is no period: the graphs are
  // those of no data, as the analysis shows them, and no day of 1899 is read or labelled.
  const BRatePeriod period = Dayless() ? BRatePeriod{} : MakeBRatePeriod(InvestDate, BRateDateType);
  PeriodStart = period.Start;
  PeriodSize = period.Size;
  QString brandMType;
  GetBrandMType(BRateBrand, brandMType);
  // Prices take the decimals of the brand's own currency, while exchange rates get at least 2 even
  // when their currency has none.
  const int d1 = GetMTypeDecimals(brandMType);
  const int d2 = std::max(2, GetMTypeDecimals(BRateMType));
  // An empty key makes ReadRateSeries return its flat series before it touches a table, so a
  // missing date needs no separate branch here.
  BRate = ReadRateSeries(rtBrand, Dayless() ? QString() : BRateBrand, PeriodStart, PeriodSize, d1);
  MRate = ReadRateSeries(rtMType, Dayless() ? QString() : BRateMType, PeriodStart, PeriodSize, d2);
  // Both label widths use the rate graph's decimals; the plots share the wider left edge.
  const auto labelWidth = [d2](double top) {
    const auto d = static_cast<uint8_t>(d2);
    return TextWidthIn(FormatValue(d, 0, QStringLiteral("n"), top, QString()), kGothic, 9, 0);
  };
  // The left margin is the width of the top axis value plus 8. The 16 pixels at the bottom hold
  // the date labels, which DrawPaintBox ends 15 below the plot; the margin on the right gives the
  // last date label room to reach past the plot's edge.
  BRateGraphRect = TRect(labelWidth(BRate.Max) + 8, 16, GraphArea1->width() - 32, GraphArea1->height() - 16);
  MRateGraphRect = TRect(labelWidth(MRate.Max) + 8, 16, GraphArea2->width() - 32, GraphArea2->height() - 16);
  // Raising just this rectangle is enough to give both plots the minimum of 40, since the common
  // left edge is the larger of the two. With widths of 35 and 52, for example, both start at 52. A
  // shared edge puts the same day at the same x in both graphs.
  BRateGraphRect.Left = std::max(40, BRateGraphRect.Left);
  const int left = std::max(BRateGraphRect.Left, MRateGraphRect.Left);
  BRateGraphRect.Left = MRateGraphRect.Left = left;
  PeriodTitleSize = TextWidthIn(QStringLiteral("99/99/99"), kGothic, 9, 0) + 6;
}

int TReport38Form::DayX(const TRect& R, int r) const { return BRateDayX(R.Left, R.Right, PeriodSize, r); }

std::vector<int> TReport38Form::LabelledDays(const TRect& R) const {
  // Without a date the period is a placeholder, so its two days must not be labelled.
  if (Dayless()) return {};
  return BRateLabelledDays(R.Left, R.Right, BRatePeriod{PeriodStart, PeriodSize}, BRateDateType, PeriodTitleSize);
}

void TReport38Form::DrawPaintBox(TRateType RateType, const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) {
  const bool brand = RateType == rtBrand;
  const RateSeries& s = brand ? BRate : MRate;
  const TRect R = brand ? BRateGraphRect : MRateGraphRect;
  PCanvas.Font.Assign(font());
  PCanvas.Pen = TPen{clBlack, Control == nullptr ? 1 : ScreenToPrinterX(1), psSolid};
  PCanvas.Brush = TBrush{clWhite, bsSolid};
  // The background and frame are drawn before the size check, so an area too small for a plot is
  // still cleared of its earlier picture.
  PCanvas.FillRect(PageRectOf(0, 0, PaintBox->width(), PaintBox->height(), Control));
  PCanvas.Brush.Style = bsClear;
  PCanvas.Rectangle(PageRect(R, Control));
  PCanvas.Font.Name = kGothic;
  PCanvas.Font.Size = 9;
  PCanvas.Font.Color = clBlack;
  // DayX divides by PeriodSize - 1, so fewer than two days must not get past this point; an empty
  // plot area has nothing to scale into.
  if (R.Right <= R.Left || R.Bottom <= R.Top || PeriodSize < 2) return;

  const auto Y = [&](double v) { return BRateValueY(R.Top, R.Bottom, s, v); };
  const std::vector<nk::AxisLabel> labels = nk::AxisLabels(s.Max, s.Min, s.Interval, s.Decimals);
  for (size_t k = 0; k < labels.size(); ++k) {
    const int y = Y(labels[k].Value);
    // The lowest label sits above its line, clear of the date labels.
    const TRect box(0, y - 6 - (k == 0 ? 12 : 0), R.Left - 2, y + 8);
    PageDrawAmount(PCanvas, labels[k].Text, box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER, Control);
    // The first and last labels get no dotted line, since they belong to the ends of the axis.
    if (k > 0 && k + 1 < labels.size()) GraphLine(PCanvas, clGray, 1, psDot, R.Left, y, R.Right, y, Control);
  }
  for (int r : LabelledDays(R)) {
    const int x = DayX(R, r);
    const TRect box(x - PeriodTitleSize / 2, R.Bottom + 2, x + PeriodTitleSize / 2, R.Bottom + 15);
    PageDrawText(PCanvas, nk::FormatDateTime(u"yy/mm/dd", PeriodStart + r), box, DT_CENTER | DT_SINGLELINE | DT_VCENTER,
                 Control);
    // The first and last day lie on the left and right sides of the frame, so only the days
    // between get a dotted line.
    if (r != 0 && r != PeriodSize - 1) GraphLine(PCanvas, clGray, 1, psDot, x, R.Bottom, x, R.Top, Control);
  }
  const TColor colour = brand ? kBRateLineColor : kMRateLineColor;
  // Limits the loop to values that exist, should the series be shorter than the period.
  const int n = std::min(PeriodSize, static_cast<int>(s.Value.size()));
  // Each pass joins a day to the one before it, hence the start at 1: 92 days give 91 segments.
  // The curve comes after the grid lines and so stays on top of them.
  for (int r = 1; r < n; ++r)
    GraphLine(PCanvas, colour, 2, psSolid, DayX(R, r - 1), Y(s.Value[r - 1]), DayX(R, r), Y(s.Value[r]), Control);
  PCanvas.Pen = TPen{};
}

QString TReport38Form::GetLegendCells(int ACol, int ARow) const {
  if (ACol == 0) return BRateLegendCaption(ARow);
  // Without a valuation date the legend is that of no brand, as the analysis shows it.
  if (ACol != 1 || BRateBrand.isEmpty() || Dayless() || ARow < 1 || ARow > 8) return QString();
  QString symbol, mtype;
  int d = 0;
  GetBrandMTypeData(BRateBrand, symbol, d, mtype);
  // Clamped because 6 is the upper number of decimals passed to the formatter, and the lower one
  // must not exceed it.
  const auto dec = static_cast<uint8_t>(std::clamp(d, 0, 6));
  if (ARow == 1) return BrandKindName(BRateBrand);
  if (ARow == 2) return symbol;
  // A brand counts as held only when its index points into the rows of the request. Otherwise the
  // quantity is 0, the price is looked up for the valuation date, and the investment, average
  // price, value and profit stay blank.
  const bool held = BRateIndex >= 0 && BRateIndex < BRateList.size() && !IsZeroText(BRateBrand);
  if (held) return BRateHoldingText(BRateList[BRateIndex], ARow, dec);
  if (ARow == 3) return QStringLiteral("0");
  if (ARow == 6) {
    const double price = DataForm != nullptr ? DataForm->GetBRate(BRateBrand, FormatDateText(InvestDate)) : 0;
    return FormatValueZero(QString(), dec, 6, price, QStringLiteral("n"), QString());
  }
  return QString();
}

bool TReport38Form::LegendCellRed(int ARow) const {
  // Repeats the conditions under which GetLegendCells shows a held row's profit, so that an index
  // outside the list is never read and a blank cell is never coloured.
  if (ARow != 8 || BRateIndex < 0 || BRateIndex >= BRateList.size() || BRateBrand.isEmpty() || IsZeroText(BRateBrand) ||
      Dayless())
    return false;
  // MinusColor is turned into plain RGB before the comparison, so a setting that is not stored as
  // an RGB value can still match red.
  return BRateHoldingLoss(BRateList[BRateIndex]) && nk::ColorToRGB(MinusColor) == clRed;
}

void TReport38Form::LegendGridDrawCell(int ACol, int ARow, const TRect& Rect) {
  TCanvas* cv = ClearLegendCell(LegendGrid, ACol, ARow, Rect);
  // No canvas means there is nothing to draw on, and the cell is left alone.
  if (cv == nullptr) return;
  cv->Brush.Style = bsClear;
  TRect r = Rect;
  if (ACol == 0) {
    r.Left += 6;
    cv->DrawText(GetLegendCells(0, ARow), r, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    return;
  }
  if (LegendCellRed(ARow)) cv->Font.Color = MinusColor;
  cv->Font.Name = kGothic;
  r.Right -= 4;
  // The null Control keeps the amount in screen coordinates; the legend cells here are drawn just
  // for the window.
  PageDrawAmount(*cv, GetLegendCells(1, ARow), r, DT_RIGHT | DT_SINGLELINE | DT_VCENTER, nullptr);
}

void TReport38Form::PanelPaintBoxPaint(TCanvas& Canvas) {
  Canvas.Brush = TBrush{clWhite, bsSolid};
  Canvas.FillRect(TRect(0, 0, PanelPaintBox->width(), PanelPaintBox->height()));
  DrawControlFrame(Canvas, LegendGrid, kGraphFrameBand);
  DrawControlFrame(Canvas, GraphPaintBox1, kGraphFrameBand);
  // The lower graph gets a band of 0, unlike the legend and the upper graph.
  DrawControlFrame(Canvas, GraphPaintBox2, 0);
}

}  // namespace nk::repo
