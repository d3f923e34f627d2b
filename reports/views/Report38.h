#pragma once
// The price-history report of the investment analysis ("相場価格の推移"): one brand's prices over
// a period ending on the valuation date, with a currency's rates over the same days beneath, a
// legend of the brand's holding and two fixed notes. One page, no file output.
//
// The request and the arithmetic of the graphs are in Report38Data.h; prices and rates are read
// from the data set's tables: the value in force on each day, 0 before the first stored one.
#include <QStringList>

#include <memory>
#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/views/GraphReportForm.h"
#include "reports/views/Report38Data.h"
#include "store/TypeDef.h"

class QLabel;
class TGridEs;
class TPaintBox;

namespace nk::repo {

// The series of a brand (RateType rtBrand) or currency (rtMType) over PeriodSize days from
// Start, read through the report library's data module; without any stored value a flat 0 on
// the axis -1 .. 1.
RateSeries ReadRateSeries(TRateType RateType, const QString& Key, TDateTime Start, int PeriodSize, int Decimals);

// Geometry of the window (screen pixels).
constexpr int kBRateLegendLeft = 8;
constexpr int kBRateLegendTop = 14;
constexpr int kBRateLegendWidth = 198;
constexpr int kBRateLegendHeight = 175;

class TReport38Form : public TGraphReportForm {
  Q_OBJECT
 public:
  explicit TReport38Form(const ReportCall& Request, QWidget* parent = nullptr);
  ~TReport38Form() override;

  using TGraphReportForm::MakePageData;
  // The two series, their axes and plot areas for the sizes of GraphArea1 (prices) and
  // GraphArea2 (rates).
  void MakePageData(const QWidget* GraphArea1, const QWidget* GraphArea2);
  // The price graph (rtBrand) or the rate graph (rtMType) into PaintBox's area: on the screen
  // (Control null) or on the page (Control the print layout's paint box).
  void DrawPaintBox(TRateType RateType, const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control);
  // The text of one legend cell (rows 1 .. 8).
  QString GetLegendCells(int ACol, int ARow) const;
  // Whether legend row ARow's value is shown in MinusColor (a loss while MinusColor is red).
  bool LegendCellRed(int ARow) const;
  // The days shown that get a date label (index into the period).
  std::vector<int> LabelledDays(const TRect& R) const;
  // x of day r in the plot area R.
  int DayX(const TRect& R, int r) const;
  std::unique_ptr<TReportPrintLayout> MakePrintLayout() override;

  // Request and data.
  QStringList BRateList;        // rows of [BRATE]
  int BRateIndex = -1;
  QString BRateBrand;
  QString BRateMType;
  TBRateDateType BRateDateType = dt3Month;
  QString BrandName;            // the brand's name (TypeLabel)
  QString MTypeName;            // the currency's name (MTypeNameLabel)
  TDateTime PeriodStart = 0;    // the first day shown
  int PeriodSize = 2;           // days shown, at least 2
  int PeriodTitleSize = 0;      // width of a date label
  RateSeries BRate, MRate;      // prices and rates by day
  TRect BRateGraphRect, MRateGraphRect;

  TGridEs* LegendGrid = nullptr;
  TPaintBox* GraphPaintBox1 = nullptr;
  TPaintBox* GraphPaintBox2 = nullptr;
  std::vector<QLabel*> NoteLabels;  // BRateLabel11 .. 13, 21, 22
  QLabel* MTypeNameLabel = nullptr;

 protected:
  void SetGraphLayout() override;
  void MakeGraphData() override;
  void PanelPaintBoxPaint(TCanvas& Canvas) override;

 private:
  void ReadRequest();
  // True when the request names no valuation date (date 0).
  bool Dayless() const { return InvestDate == 0; }
  void LegendGridDrawCell(int ACol, int ARow, const TRect& Rect);
};

// The legend's captions of column 0, rows 1 .. 8 (empty otherwise).
QString BRateLegendCaption(int ARow);

}  // namespace nk::repo
