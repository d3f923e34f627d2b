#pragma once
// What the price-history report reads and works out without a window: the request's [REPORT]
// keys and [BRATE] rows of "Temp/Report.BTF", the period shown, the value axis of a series and the
// days that get a date label.
//
// The request's [REPORT] keys: InvestDate, BRateIndex (the legend's row of [BRATE], -1 none),
// BRateBrand, BRateMType (default the base currency), BRateDateType (default 3 months),
// BrandName, MTypeName; section [BRATE]: the held brands' rows, TAB fields (1-based): 8 quantity
// held, 10 total investment, 11 moving-average unit price, 14 market price, 15 valuation,
// 17 valuation gain or loss.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "invest/BRateAxis.h"
#include "platform/DateTime.h"

namespace nk {
class MemIniFile;
}

namespace nk::repo {

struct BRateRequest {
  TDateTime InvestDate = 0;
  int Index = -1;  // row of Rows the legend shows, -1 none
  QString Brand;
  QString MType;
  TBRateDateType DateType = dt3Month;  // any other period reads as three months
  QString BrandName;
  QString MTypeName;
  QStringList Rows;  // rows of [BRATE]
};
// Reads the request; BaseMType is the currency when BRateMType is missing.
BRateRequest ReadBRateRequest(const nk::MemIniFile& Ini, const QString& BaseMType);

// The held row's legend value of legend row ARow (3 quantity .. 8 gain or loss), the amounts with
// Decimals decimals (the brand currency's). The quantity and prices show their figure (a text that
// is not a finite number as 0); the investment, value and profit as the analysis window shows them
// (nk::PFolioFigureText): their figure, or "#" marks past what an amount holds or at its end.
QString BRateHoldingText(const QString& Row, int ARow, uint8_t Decimals);
// Whether the held row's gain or loss is a loss.
bool BRateHoldingLoss(const QString& Row);

// The days shown: from Start, Size days (at least 2) ending on the valuation date.
struct BRatePeriod {
  TDateTime Start = 0;
  int Size = 2;
};
BRatePeriod MakeBRatePeriod(TDateTime InvestDate, TBRateDateType Type);

// The value axis of a graph: Max and Min of the values in, the axis' top, bottom and step out.
// The step is a power of ten of at least 0.0001 whatever Decimals is (the finest an amount
// holds); equal values are widened first (top x 1.2, bottom down by as much).
void AxisRange(double& Interval, double& Max, double& Min, int Decimals);

// One line graph: the value of each day and its axis.
struct RateSeries {
  std::vector<double> Value;
  double Max = 1, Min = -1, Interval = 1;
  int Decimals = 0;
};
// The series of the given values of each day and its axis (nk::SeriesAxis: a value that is not a
// number shows as 0, one beyond what an amount holds at the largest whole figure it holds).
RateSeries MakeRateSeries(std::vector<double> Values, int Decimals);

// y of value v in the plot area from Top to Bottom on the series' axis (Bottom at its Min).
int BRateValueY(int Top, int Bottom, const RateSeries& Series, double v);
// x of day r of a period of PeriodSize days in the plot area from Left to Right.
int BRateDayX(int Left, int Right, int PeriodSize, int r);
// The days of the period that get a date label (indexes, ascending): the first and the last, and
// the period's tick days in between that keep TitleSize pixels from their neighbours and from the
// right edge.
std::vector<int> BRateLabelledDays(int Left, int Right, const BRatePeriod& Period, TBRateDateType Type, int TitleSize);

}  // namespace nk::repo
