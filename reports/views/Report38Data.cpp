#include "reports/views/Report38Data.h"

#include <algorithm>
#include <cmath>

#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "platform/OutsideAmount.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo {

namespace {

int RoundEven(double x) { return static_cast<int>(std::lrint(x)); }

QString Amount(uint8_t MinDec, uint8_t MaxDec, long double X) {
  return FormatValueZero(QString(), MinDec, MaxDec, X, QStringLiteral("n"), QString());
}

// Field f of a held row, within what an amount holds.
long double HeldValue(const QString& Row, int f) { return nk::OutsideValue(ParseShownAmount(GetTabField(Row, f))); }

}  // namespace

BRateRequest ReadBRateRequest(const nk::MemIniFile& Ini, const QString& BaseMType) {
  const QString section = nk::kReportSection;
  BRateRequest r;
  r.InvestDate = ParseDate(Ini.ReadString(section, nk::kInvestDateKey, QString()));
  r.Index = Ini.ReadInteger(section, nk::kBRateIndexKey, -1);
  r.Brand = Ini.ReadString(section, nk::kBRateBrandKey, QString());
  r.MType = Ini.ReadString(section, nk::kBRateMTypeKey, BaseMType);
  const int type = Ini.ReadInteger(section, nk::kBRateDateTypeKey, dt3Month);
  r.DateType = type >= dtWeek && type <= dt3Year ? static_cast<TBRateDateType>(type) : dt3Month;
  r.BrandName = Ini.ReadString(section, nk::kBrandNameKey, QString());
  r.MTypeName = Ini.ReadString(section, nk::kMTypeNameKey, QString());
  ReadIniList(Ini, QStringLiteral("BRATE"), r.Rows, 0);
  return r;
}

QString BRateHoldingText(const QString& Row, int ARow, uint8_t Decimals) {
  const auto field = [&Row](int f) { return HeldValue(Row, f); };
  switch (ARow) {
    case 3: return Amount(0, 6, field(8));
    case 4: return Amount(Decimals, 0, field(10));
    case 5: return Amount(Decimals, 6, field(11));
    case 6: return Amount(Decimals, 6, field(14));
    case 7: return Amount(Decimals, 0, field(15));
    case 8: return Amount(Decimals, 0, field(17));
  }
  return QString();
}

bool BRateHoldingLoss(const QString& Row) { return HeldValue(Row, 17) < 0; }

BRatePeriod MakeBRatePeriod(TDateTime InvestDate, TBRateDateType Type) {
  BRatePeriod p;
  p.Start = nk::BRatePeriodStart(InvestDate, Type);
  p.Size = std::max(2, static_cast<int>(std::lround(InvestDate - p.Start + 1)));
  return p;
}

void AxisRange(double& Interval, double& Max, double& Min, int Decimals) {
  nk::CalcAxisScale(Max, Min, Interval, Decimals);
}

RateSeries MakeRateSeries(std::vector<double> Values, int Decimals) {
  RateSeries s;
  s.Decimals = Decimals;
  s.Value = std::move(Values);
  nk::SeriesAxis(s.Value, s.Max, s.Min, s.Interval, Decimals);
  return s;
}

int BRateValueY(int Top, int Bottom, const RateSeries& Series, double v) {
  const double range = Series.Max - Series.Min;
  return Bottom - (range > 0 ? RoundEven((Bottom - Top) / range * (v - Series.Min)) : 0);
}

int BRateDayX(int Left, int Right, int PeriodSize, int r) {
  return Left + RoundEven(static_cast<double>(Right - Left) / (PeriodSize - 1) * r);
}

std::vector<int> BRateLabelledDays(int Left, int Right, const BRatePeriod& Period, TBRateDateType Type, int TitleSize) {
  std::vector<int> days;
  int lastX = 0;
  for (int r = 0; r < Period.Size; ++r) {
    const int x = BRateDayX(Left, Right, Period.Size, r);
    const bool edge = r == 0 || r == Period.Size - 1;
    if (!edge && !(x >= lastX + TitleSize && x < Right - TitleSize && nk::BRateTickDay(Period.Start + r, Type)))
      continue;
    days.push_back(r);
    lastX = x;
  }
  return days;
}

}  // namespace nk::repo
