// The price-history report's reading of its request: the input is "Temp/Report.BTF", whose
// [REPORT] keys give the valuation date, the period and the legend's row, and whose [BRATE] rows
// give the held brands' quantities and prices. Beyond surviving any bytes: a period of at least
// two days ending on the valuation date, date labels on ascending days from the first to the last,
// a series with one point per price whose axis takes in every price on whole steps with ascending
// labels, every point inside the plot area, and a legend whose quantity and prices are plain numbers
// of the right sign and decimals and whose investment, value and profit are such numbers inside what
// an amount holds and "#" marks exactly where the field lies past it or stopped at its end.
#include <QStringList>


#include <cmath>

#include "FuzzSupport.h"
#include "UserFolders.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/IniFile.h"
#include "reports/views/Report38Data.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/OutsideAmountText.h"
#include "store/TypeDef.h"

namespace {

using namespace nk::repo;

// A legend figure: an optional "-", digits in groups of three, and at most MaxDec decimals; "-"
// only for a negative value.
void CheckFigure(const QString& text, bool negative, int maxDec) {
  NKFUZZ_CHECK(!text.isEmpty());
  qsizetype i = text.startsWith(u'-') ? 1 : 0;
  NKFUZZ_CHECK(i == 0 || negative);
  const qsizetype point = text.indexOf(u'.');
  const qsizetype end = point < 0 ? text.size() : point;
  NKFUZZ_CHECK(end > i);
  for (qsizetype k = i; k < end; ++k) {
    const bool comma = (end - k) % 4 == 0;
    NKFUZZ_CHECK(comma ? text[k] == u',' : text[k].isDigit());
  }
  NKFUZZ_CHECK(text[i] != u',');
  if (point >= 0) {
    NKFUZZ_CHECK(text.size() - point - 1 >= 1 && text.size() - point - 1 <= maxDec);
    for (qsizetype k = point + 1; k < text.size(); ++k) NKFUZZ_CHECK(text[k].isDigit());
  }
}

// A legend amount of field text Field: "#" marks when the field is past what an amount holds or
// stopped at its end, else its figure with no more digits than an amount holds.
void CheckAmount(const QString& text, const QString& field, int maxDec) {
  const nk::WideSum whole = nk::OutsideWideText(field);
  if (whole.Beyond() || nk::AtRangeEnd(whole.Within())) {
    NKFUZZ_CHECK(text == nk::AmountOverflowText());
    return;
  }
  NKFUZZ_CHECK(text.size() <= 1 + 20 + 1 + maxDec);
  CheckFigure(text, whole.raw < 0, maxDec);
}

void CheckSeries(const std::vector<double>& values, int decimals) {
  const RateSeries s = MakeRateSeries(values, decimals);
  NKFUZZ_CHECK(s.Value.size() == values.size());
  NKFUZZ_CHECK(std::isfinite(s.Max) && std::isfinite(s.Min) && std::isfinite(s.Interval));
  NKFUZZ_CHECK(s.Interval > 0 && s.Min < s.Max);
  // Within a millionth of a step (the axis forgives the last bits of its divisions).
  const double slack = s.Interval * 1e-6;
  for (double v : s.Value) NKFUZZ_CHECK(v >= s.Min - slack && v <= s.Max + slack);
  const auto labels = nk::AxisLabels(s.Max, s.Min, s.Interval, s.Decimals);
  NKFUZZ_CHECK(!labels.empty() && labels.size() <= 1001);
  NKFUZZ_CHECK(labels.front().Value == s.Min);
  for (size_t k = 1; k < labels.size(); ++k) NKFUZZ_CHECK(labels[k].Value > labels[k - 1].Value);
  NKFUZZ_CHECK(std::fabs(labels.back().Value - s.Max) <= slack);
  for (const auto& [top, bottom] : {std::pair{16, 17}, std::pair{16, 300}, std::pair{0, 20000}}) {
    for (double v : s.Value) {
      const int y = BRateValueY(top, bottom, s, v);
      NKFUZZ_CHECK(y >= top && y <= bottom);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::InitUserFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nkfuzz::WriteRequestInput(data, size);
  const BRateRequest request = ReadBRateRequest(nk::MemIniFile(path), QStringLiteral("JP"));
  NKFUZZ_CHECK(request.DateType >= dtWeek && request.DateType <= dt3Year);

  // The period ends on the valuation date and lasts at most three years.
  const BRatePeriod period = MakeBRatePeriod(request.InvestDate, request.DateType);
  NKFUZZ_CHECK(period.Size >= 2 && period.Size <= 3 * 366 + 1);
  NKFUZZ_CHECK(period.Size == 2 || period.Start + period.Size - 1 == request.InvestDate);
  for (const auto& [left, right, title] : {std::tuple{40, 41, 50}, std::tuple{40, 300, 50}, std::tuple{40, 100000, 50}}) {
    const std::vector<int> days = BRateLabelledDays(left, right, period, request.DateType, title);
    NKFUZZ_CHECK(days.size() >= 2 && days.front() == 0 && days.back() == period.Size - 1);
    for (size_t k = 1; k < days.size(); ++k) NKFUZZ_CHECK(days[k] > days[k - 1]);
    NKFUZZ_CHECK(BRateDayX(left, right, period.Size, 0) == left);
    NKFUZZ_CHECK(BRateDayX(left, right, period.Size, period.Size - 1) == right);
    for (int r = 1; r < period.Size; ++r)
      NKFUZZ_CHECK(BRateDayX(left, right, period.Size, r) >= BRateDayX(left, right, period.Size, r - 1));
  }

  // The rows' prices (average unit price and market price) as one series, for each decimal count.
  std::vector<double> prices;
  for (const QString& row : request.Rows)
    for (int field : {11, 14}) prices.push_back(static_cast<double>(ParseFloat(GetTabField(row, field))));
  for (int decimals : {0, 2, 4, 6}) CheckSeries(prices, decimals);

  // The legend of each held row.
  const qsizetype shown = std::min<qsizetype>(request.Rows.size(), 64);
  for (qsizetype i = 0; i < shown; ++i) {
    const QString& row = request.Rows[i];
    for (int legendRow = 3; legendRow <= 8; ++legendRow) {
      static constexpr int kField[] = {0, 0, 0, 8, 10, 11, 14, 15, 17};
      static constexpr int kMaxDec[] = {0, 0, 0, 6, 2, 6, 6, 2, 2};
      const QString field = GetTabField(row, kField[legendRow]);
      const QString text = BRateHoldingText(row, legendRow, 2);
      if (legendRow == 4 || legendRow >= 7) {
        CheckAmount(text, field, kMaxDec[legendRow]);
      } else {
        const long double value = ParseShownAmount(field);
        CheckFigure(text, std::isfinite(value) && value < 0, kMaxDec[legendRow]);
        if (!std::isfinite(value)) NKFUZZ_CHECK(text == QStringLiteral("0.00") || text == QStringLiteral("0"));
      }
    }
    NKFUZZ_CHECK(BRateHoldingLoss(row) == (nk::OutsideWideText(GetTabField(row, 17)).raw < 0));
  }
  nkfuzz::Say(QStringLiteral("%1 rows, %2 days").arg(request.Rows.size()).arg(period.Size));
  return 0;
}
