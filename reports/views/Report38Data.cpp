/*
 * Supplies the price-history report with its input and arithmetic, free of any widget.
 * ReadBRateRequest turns the request into a checked struct, MakeBRatePeriod turns its date and
 * period type into a run of days, and MakeRateSeries adds an axis to the values of those days. The
 * drawing code then converts days and values to pixels with BRateDayX and BRateValueY. The
 * functions share no state, but the pixel mapping relies on a period of at least two days.
 */
#include "reports/views/Report38Data.h"

#include <algorithm>
#include <cmath>

#include "data/ReportRequest.h"
#include "invest/PieWedges.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/OutsideAmountText.h"

namespace nk::repo {

namespace {

// lrint follows the current rounding mode, by default to the nearest and ties to the even number:
// 2.5 gives 2 and 3.5 gives 4.
int RoundEven(double x) { return static_cast<int>(std::lrint(x)); }

QString Amount(uint8_t MinDec, uint8_t MaxDec, long double X) {
  return FormatValueZero(QString(), MinDec, MaxDec, X, QStringLiteral("n"), QString());
}

// A quantity or price field of a held row (a number, not an amount): its figure, 0 for a text that
// is not a finite number.
long double HeldNumber(const QString& Row, int f) {
  const long double v = ParseShownAmount(GetTabField(Row, f));
  return std::isfinite(v) ? v : 0;
}

}  // namespace

BRateRequest ReadBRateRequest(const nk::MemIniFile& Ini, const QString& BaseMType) {
  const QString section = nk::kReportSection;
  BRateRequest r;
  r.InvestDate = ParseDate(Ini.ReadString(section, nk::kInvestDateKey, QString()));
  r.Index = Ini.ReadInteger(section, nk::kBRateIndexKey, -1);
  r.Brand = Ini.ReadString(section, nk::kBRateBrandKey, QString());
  r.MType = Ini.ReadString(section, nk::kBRateMTypeKey, BaseMType);
  const int type = Ini.ReadInteger(section, nk::kBRateDateTypeKey, dt3Month);
  // The range is tested on the integer before the cast, so a number outside the known periods
  // never becomes an enum value.
  r.DateType = type >= dtWeek && type <= dt3Year ? static_cast<TBRateDateType>(type) : dt3Month;
  r.BrandName = Ini.ReadString(section, nk::kBrandNameKey, QString());
  r.MTypeName = Ini.ReadString(section, nk::kMTypeNameKey, QString());
  ReadIniList(Ini, QStringLiteral("BRATE"), r.Rows, 0);
  return r;
}

QString BRateHoldingText(const QString& Row, int ARow, uint8_t Decimals) {
  const auto number = [&Row](int f) { return HeldNumber(Row, f); };
  // The investment, value and profit as the analysis window and the investment list show them:
  // "#" marks for a figure past what an amount holds (the list writes it whole) or stopped at its end.
  const auto amount = [&Row, Decimals](int f) { return nk::PFolioFigureText(GetTabField(Row, f), Decimals); };
  // Rows 1 and 2 are absent because they come from the brand's own data and not from the held row;
  // they would yield an empty text here.
  switch (ARow) {
    case 3: return Amount(0, 6, number(8));
    case 4: return amount(10);
    case 5: return Amount(Decimals, 6, number(11));
    case 6: return Amount(Decimals, 6, number(14));
    case 7: return amount(15);
    case 8: return amount(17);
  }
  return QString();
}

// Only the sign matters, so the raw scaled figure is tested without rounding it to the shown
// decimals; zero is no loss.
bool BRateHoldingLoss(const QString& Row) { return nk::OutsideWideText(GetTabField(Row, 17)).raw < 0; }

BRatePeriod MakeBRatePeriod(TDateTime InvestDate, TBRateDateType Type) {
  BRatePeriod p;
  p.Start = nk::BRatePeriodStart(InvestDate, Type);
  // Both ends count, hence the + 1: a start 7 days before the valuation date gives 8 days. The
  // minimum of 2 keeps the division in BRateDayX away from zero.
  p.Size = std::max(2, static_cast<int>(std::lround(InvestDate - p.Start + 1)));
  return p;
}

void AxisRange(double& Interval, double& Max, double& Min, int Decimals) {
  // The order of the arguments differs from this function's own. All three are double references,
  // so a mix-up would still compile.
  nk::CalcAxisScale(Max, Min, Interval, Decimals);
}

RateSeries MakeRateSeries(std::vector<double> Values, int Decimals) {
  RateSeries s;
  s.Decimals = Decimals;
  // Moved in before the axis is worked out, because SeriesAxis works on the stored values.
  s.Value = std::move(Values);
  nk::SeriesAxis(s.Value, s.Max, s.Min, s.Interval, Decimals);
  return s;
}

int BRateValueY(int Top, int Bottom, const RateSeries& Series, double v) {
  const double range = Series.Max - Series.Min;
  // Pixel rows grow downwards, so the scaled height is taken off Bottom. With Top 16, Bottom 216
  // and an axis from 0 to 200, the value 50 lands at 166. An axis without height puts every value
  // on Bottom.
  return Bottom - (range > 0 ? RoundEven((Bottom - Top) / range * (v - Series.Min)) : 0);
}

int BRateDayX(int Left, int Right, int PeriodSize, int r) {
  // The first day falls on Left and the last on Right. From 40 to 140 with 5 days the step is 25,
  // so day 3 is at 115. Multiplying before rounding keeps errors from adding up over the days.
  return Left + RoundEven(static_cast<double>(Right - Left) / (PeriodSize - 1) * r);
}

std::vector<int> BRateLabelledDays(int Left, int Right, const BRatePeriod& Period, TBRateDateType Type, int TitleSize) {
  std::vector<int> days;
  int lastX = 0;
  for (int r = 0; r < Period.Size; ++r) {
    const int x = BRateDayX(Left, Right, Period.Size, r);
    const bool edge = r == 0 || r == Period.Size - 1;
    // The last day is added without a spacing test, so the days before it must stay clear of
    // Right. With Left 50, Right 550 and TitleSize 54, a tick day qualifies from x = 104 up to
    // 495. lastX moves only when a day is kept, so skipped days take up no room.
    if (!edge && !(x >= lastX + TitleSize && x < Right - TitleSize && nk::BRateTickDay(Period.Start + r, Type)))
      continue;
    days.push_back(r);
    lastX = x;
  }
  return days;
}

}  // namespace nk::repo
