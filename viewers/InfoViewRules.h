#pragma once
// The rules of today's status that need no window and no table: the status and comparison
// periods of the two combos, the over-budget and top-five rankings, the percent text, and the
// pie chart's geometry and hit test. The frame (viewers/InfoView.h) only asks these.
#include <QHash>
#include <QPoint>
#include <QString>

#include <array>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"
#include "viewers/ViewSum.h"

class TStringListEs;

namespace nk {

// Dates and captions of one display of today's status.
struct InfoPeriods {
  TDateTime term1 = 0;       // TermDate1: first day of the status period
  TDateTime term2 = 0;       // TermDate2: its last day
  TDateTime comp1 = 0;       // first day of the comparison period
  TDateTime comp2 = 0;       // its last day
  TDateTime accCompare = 0;  // the comparison date of the balances (AccMode)
  TDispUnit unit = duMonthly;  // monthly for CatMode 0..2, yearly for 3 and 4
  QString termText;          // TermDateLabel: "月間（2024年5月1日～2024年5月31日）"
  QString compCaption;       // "(前 月)", "(前年同月)", "(前々年同月)", "(前年度)", "(前々年度)"
};
// Modes outside 0..4 count as 0.
InfoPeriods InfoPeriodsFor(TDateTime curDate, int accMode, int catMode);

// One candidate row of a ranking: its index in the category list, the actual expense (already
// negated: positive is spent) and, for the over-budget ranking, the budget (negated likewise),
// each the row's sum as the list keeps it (past the range too).
struct InfoRankRow {
  int index = 0;
  TViewSum actual;
  TViewSum budget;
};
// The indices of the expense rows that take part in the rankings for CatLevel (0..3): class '7',
// level at most '2' + CatLevel (any level for 3), and leaves (a row at the chosen level counts
// as one).
std::vector<int> InfoRankCandidates(const TStringListEs& catList, int catLevel);
// Over-budget ranking: rows with budget > 0 and actual > budget, largest actual/budget first,
// compared exactly; among equal ratios the higher row index first. At most five.
std::vector<InfoRankRow> OverBudgetRanking(std::vector<InfoRankRow> rows);
// Top-five ranking: rows with actual > 0, largest first, among equals the higher row index
// first. All rows, in rank order (the caller takes five and sums the rest).
std::vector<InfoRankRow> ExpenseRanking(std::vector<InfoRankRow> rows);
// The "％" text of an over-budget row: actual in percent of budget with two decimals, no
// separators; a text longer than 8 characters becomes "99999999" when more than 8 characters
// stand before the decimal point, else its first 8 characters.
QString OverBudgetPercentText(const nk::WideSum& actual, const nk::WideSum& budget);

// Pie chart geometry (paint-box pixels; the centre at (138, height / 2)).
inline constexpr int kPieCenterX = 138;
inline constexpr int kPieRadiusX = 82;
inline constexpr int kPieRadiusY = 76;
inline constexpr int kPieHitRadius2 = 6232;   // squared radius of the hit circle
inline constexpr int kPieCentreBand2 = 10;    // within this squared radius the slice stays
inline constexpr int kPieSlices = 6;
inline constexpr double kPieMinShare = 0.001;  // smaller slices are not drawn

struct PieGeometry {
  std::array<QPoint, kPieSlices + 1> position;  // slice boundaries relative to the centre, y up
  std::array<double, kPieSlices> centerX{};     // sine of each slice's middle angle
  std::array<double, kPieSlices> centerY{};     // cosine of it
  std::array<bool, kPieSlices> drawn{};         // PieGraph: the slice is drawn
};
// The slices' figures and their total are exact sums (a total past what an amount holds still
// gives each slice its true share).
using PieValues = std::array<nk::WideSum, kPieSlices>;
PieGeometry PieGeometryFor(const PieValues& values, const nk::WideSum& total);
// The slice under (dx, dy), the point relative to the centre with y downward: -1 outside the
// hit circle; current within the centre band; else the slice whose angle range (clockwise from
// twelve o'clock) holds the point, -1 when none.
int PieHitTest(int dx, int dy, const PieValues& values, const nk::WideSum& total, int current);

}  // namespace nk

namespace nk {
// The posting rule of today's status: Value added to field ValueField of the row of Code and of
// each ancestor up to level 1, their field FlagField set to Flag (an existing "2" stays when
// Flag is "1"). Nothing when Code is not in List.
void PostInfoValue(TStringListEs& List, const QString& Code, int FlagField, int ValueField, Currency Value,
                   const QString& Flag);

// Many postings of that rule into one list: sums and flags are gathered per row and each touched
// row is rewritten once, by Flush or when the object goes. The list must not change meanwhile.
class InfoPostings {
 public:
  InfoPostings(TStringListEs& List, int FlagField, int ValueField);
  ~InfoPostings();
  InfoPostings(const InfoPostings&) = delete;
  InfoPostings& operator=(const InfoPostings&) = delete;
  // Flag "2" when Amount, else "1".
  void Post(const QString& Code, Currency Value, bool Amount = false);
  // A sum read from the viewer table (flag "1"): one whose true value is not known makes every
  // row it reaches read the range's end, the mark of a figure that cannot be shown.
  void Post(const QString& Code, const TViewSum& Value);
  // A sum kept whole (flag "2" when Amount, else "1").
  void Post(const QString& Code, const TViewSum& Value, bool Amount);
  void Flush();

 private:
  const std::vector<int>& RowsOf(const QString& Code);
  void Add(const QString& Code, const TViewSum& Value, bool Amount);

  TStringListEs& list_;
  int flagField_;
  int valueField_;
  QHash<QString, std::vector<int>> rows_;  // code -> its row and the rows of its ancestors
  // Summed exactly and stopped at the range's end once in Flush; a term or a row's value at the
  // range's end stands for a sum whose true value is lost, and keeps the row there (TViewSum).
  std::vector<TViewSum> sums_;
  std::vector<uint8_t> flags_;             // 0 untouched, 1 or 2 the highest flag posted
};
}  // namespace nk
