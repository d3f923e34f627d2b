/*
 * Turns a date, category rows and exact sums into the periods, rankings, percent text and pie
 * angles of today's status; no state is kept between calls. Row indices from InfoRankCandidates
 * go, once the caller has added the sums, to OverBudgetRanking or ExpenseRanking, which filter
 * before they sort. PieGeometryFor and PieHitTest walk the slices with the same running sum, so a
 * change to the angles of one must be made in the other.
 */
#include "viewers/InfoViewRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/Periods.h"
#include "store/Funcs.h"

namespace nk {
namespace {

QString JapaneseDate(TDateTime d) {
  int y = 0, m = 0, day = 0;
  DecodeDate(d, y, m, day);
  return QStringLiteral("%1年%2月%3日").arg(y).arg(m).arg(day);
}

// a1 / b1 against a2 / b2 for positive b: exactly while the products fit in 128 bits (every
// pair of amounts), else through the quotients (sums far past the range).
int CompareRatio(const WideSum& a1, const WideSum& b1, const WideSum& a2, const WideSum& b2) {
  __int128 l = 0, r = 0;
  // Cross-multiplying avoids division: 150/100 against 280/200 compares 150*200 = 30000 with
  // 280*100 = 28000 and gives 1. A negative divisor would turn the result round.
  if (__builtin_mul_overflow(a1.raw, b2.raw, &l) || __builtin_mul_overflow(a2.raw, b1.raw, &r)) {
    const long double x = a1.ToExtended() / b1.ToExtended(), y = a2.ToExtended() / b2.ToExtended();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return l < r ? -1 : (l > r ? 1 : 0);
}

}  // namespace

InfoPeriods InfoPeriodsFor(TDateTime cur, int accMode, int catMode) {
  if (accMode < 0 || accMode > 4) accMode = 0;
  // catMode indexes the two five-entry arrays below, so it must be in range before they are read.
  if (catMode < 0 || catMode > 4) catMode = 0;
  InfoPeriods p;
  const bool yearly = catMode >= 3;
  p.unit = yearly ? duYearly : duMonthly;
  p.term1 = GetPeriodDate(p.unit, 0, cur);
  // A period ends the day before the next one starts, which spares any month-length or leap-year
  // rule.
  p.term2 = GetPeriodDate(p.unit, 1, cur) - 1;
  p.termText = (yearly ? QStringLiteral("年間") : QStringLiteral("月間")) + u'（' + JapaneseDate(p.term1) + u'～' +
               JapaneseDate(p.term2) + u'）';
  // Steps count in p.unit: -12 is twelve months back for catMode 1, while -1 is one year back for
  // catMode 3.
  static const int kCompareSteps[5] = {-1, -12, -24, -1, -2};
  static const char16_t* const kCaptions[5] = {u"(前 月)", u"(前年同月)", u"(前々年同月)", u"(前年度)", u"(前々年度)"};
  const int n = kCompareSteps[catMode];
  p.comp1 = GetPeriodDate(p.unit, n, cur);
  p.comp2 = GetPeriodDate(p.unit, n + 1, cur) - 1;
  p.compCaption = QString::fromUtf16(kCaptions[catMode]);
  switch (accMode) {
    case 0: p.accCompare = GetPeriodDate(duMonthly, 0, cur) - 1; break;
    // The day before a month's start is the end of the month before it, hence -11 and not -12: for
    // May 2024 it steps to 1 June 2023 and gives 31 May 2023.
    case 1: p.accCompare = GetPeriodDate(duMonthly, -11, cur) - 1; break;
    case 2: p.accCompare = GetPeriodDate(duMonthly, -23, cur) - 1; break;
    case 3: p.accCompare = GetPeriodDate(duYearly, 0, cur) - 1; break;
    default: p.accCompare = GetPeriodDate(duYearly, -1, cur) - 1; break;
  }
  return p;
}

std::vector<int> InfoRankCandidates(const TStringListEs& catList, int catLevel) {
  std::vector<int> out;
  const QChar maxLevel = QChar(u'2' + std::clamp(catLevel, 0, 3));
  for (int i = 0; i < catList.Count(); ++i) {
    const QString& row = catList[i];
    if (CodeClass(RowCode(row)) != u'7') continue;
    const QChar level = RowLevel(row);
    if (catLevel < 3 && level > maxLevel) continue;
    // For catLevel 1 the deepest level is '3': a row there counts whatever its state, and a '2'
    // row counts only with state '.'. A branch is thus not ranked beside its own children.
    const bool leaf = RowState(row) == u'.' || (catLevel < 3 && level == maxLevel);
    if (leaf) out.push_back(i);
  }
  return out;
}

// Equal amounts rank by their row numbers compared as texts, the later text first ("9" before
// "10"): the ranking's sort keys end in the row number as text.
bool IndexTextAfter(int x, int y) { return QString::number(x) > QString::number(y); }

// Both rankings compare the amounts and ratios exactly: keys of twelve whole digits compared as
// text would put an amount of thirteen digits below smaller ones and let rounding away the
// decimals reorder amounts that the rows show as different.
std::vector<InfoRankRow> OverBudgetRanking(std::vector<InfoRankRow> rows) {
  // Must run before the sort: it leaves only positive budgets, which CompareRatio needs as
  // divisors.
  std::erase_if(rows, [](const InfoRankRow& r) { return !(r.budget.Sum.raw > 0 && r.actual.Sum > r.budget.Sum); });
  std::sort(rows.begin(), rows.end(), [](const InfoRankRow& x, const InfoRankRow& y) {
    const int c = CompareRatio(x.actual.Sum, x.budget.Sum, y.actual.Sum, y.budget.Sum);
    // The index decides ties, so rows with different indices have a fixed order although std::sort
    // is not stable.
    return c != 0 ? c > 0 : IndexTextAfter(x.index, y.index);
  });
  if (rows.size() > 5) rows.resize(5);
  return rows;
}

std::vector<InfoRankRow> ExpenseRanking(std::vector<InfoRankRow> rows) {
  std::erase_if(rows, [](const InfoRankRow& r) { return r.actual.Sum.raw <= 0; });
  std::sort(rows.begin(), rows.end(), [](const InfoRankRow& x, const InfoRankRow& y) {
    return x.actual.Sum != y.actual.Sum ? x.actual.Sum > y.actual.Sum : IndexTextAfter(x.index, y.index);
  });
  return rows;
}

QString OverBudgetPercentText(const nk::WideSum& actual, const nk::WideSum& budget) {
  if (budget.raw == 0) return QString();
  // Converted before the multiplication, so that times 100 cannot overflow the integer sum.
  const long double pct = static_cast<long double>(actual.raw) * 100 / static_cast<long double>(budget.raw);
  QString text = FormatValueZero(QString(), 2, 2, pct, QStringLiteral("f"), QString());
  if (text.size() <= 8) return text;
  const int point = text.indexOf(u'.');
  const int before = point < 0 ? int(text.size()) : point;
  // "123456.78" has nine characters, six before the point, and is cut to "123456.7";
  // "123456789.00" has nine before the point and becomes "99999999".
  return before > 8 ? QStringLiteral("99999999") : text.left(8);
}

PieGeometry PieGeometryFor(const PieValues& values, const nk::WideSum& total) {
  PieGeometry g;
  // position[i] and position[i + 1] bound slice i; the first boundary is twelve o'clock.
  g.position[0] = QPoint(0, kPieRadiusY);
  const long double t = total.ToExtended();
  long double sum = 0;
  for (int i = 0; i < kPieSlices; ++i) {
    const long double v = values[std::size_t(i)].ToExtended();
    if (!(t > 0 && v > 0)) {
      // An empty or negative slice gets an end point far off the chart and leaves sum alone, so
      // the next slice starts at the same angle.
      g.position[std::size_t(i) + 1] = QPoint(-1000, -1000);
      continue;
    }
    sum += v;
    // A first slice of 25 in a total of 100 ends at pi/2, the point (82, 0); its middle angle is
    // pi/4.
    const double a = double(sum / t * 2 * std::numbers::pi_v<long double>);
    g.position[std::size_t(i) + 1] =
        QPoint(int(std::lround(std::sin(a) * kPieRadiusX)), int(std::lround(std::cos(a) * kPieRadiusY)));
    const double mid = double((sum - v / 2) / t * 2 * std::numbers::pi_v<long double>);
    g.centerX[std::size_t(i)] = std::sin(mid);
    g.centerY[std::size_t(i)] = std::cos(mid);
    g.drawn[std::size_t(i)] = v / t >= kPieMinShare;
  }
  return g;
}

int PieHitTest(int dx, int dy, const PieValues& values, const nk::WideSum& total, int current) {
  const int r2 = dx * dx + dy * dy;
  if (r2 > kPieHitRadius2) return -1;
  // Tested before the total, so the centre keeps the current slice even when there is nothing to
  // divide.
  if (r2 <= kPieCentreBand2) return current;
  const long double t = total.ToExtended();
  if (!(t > 0)) return -1;
  // Swapped arguments and the negated dy make the angle run clockwise from the top. With slices 25
  // and 75 of 100, the point (10, 10) has angle 3*pi/4, about 2.36, and falls in slice 1, which
  // spans about 1.57 to 6.28.
  double angle = std::atan2(double(dx), double(-dy));  // 0 up, pi/2 right
  if (angle < 0) angle += 2 * std::numbers::pi;
  long double sum = 0;
  for (int i = 0; i < kPieSlices; ++i) {
    const long double v = values[std::size_t(i)].ToExtended();
    if (!(v > 0)) continue;
    const long double from = sum / t * 2 * std::numbers::pi_v<long double>;
    sum += v;
    const long double to = sum / t * 2 * std::numbers::pi_v<long double>;
    // The range is half open, so a shared boundary belongs to one slice only.
    if (angle >= from && angle < to) return i;
  }
  return -1;
}

}  // namespace nk
