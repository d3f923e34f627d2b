/*
 * Works out the geometry and heading texts of the budget table. MakeBudColumns fixes the column
 * counts, and the width, page and period functions derive everything else from that struct, so its
 * fields must stay consistent with each other. Rows are filtered by walking the tree list, and the
 * resulting indexes are then cut into pages by height. Period headings come from the DateL
 * boundaries, with one variant for the screen and page and another for the exported file.
 */
#include "reports/views/Report31Columns.h"

#include <QSet>

#include <algorithm>
#include <cmath>

#include "controls/TStringListEs.h"
#include "data/Periods.h"
#include "reports/views/Report31Data.h"
#include "store/Funcs.h"
#include "viewers/ViewerPeriods.h"

namespace nk::repo {

namespace {

bool KnownMode(int Mode) { return Mode >= 1 && Mode <= 5; }

// Month number of the accounting month that holds D.
int MonthOf(TDateTime D) { return GetMonthName(D).mid(5, 2).toInt(); }
QString TwoDigits(const QString& Year) { return Year.right(2); }

// The accounting year changes at D (D is the first day of a fiscal year).
bool YearStartsAt(TDateTime D) { return GetYearName(D) != GetYearName(D - 1); }

// An index outside DateL gives a default TDateTime, so the heading functions still return a text
// for it instead of reading past the vector.
TDateTime PeriodStart(const std::vector<TDateTime>& DateL, int k) {
  return k >= 0 && size_t(k) < DateL.size() ? DateL[size_t(k)] : TDateTime();
}

// The distance from a span's first month to its last, not its length: a quarter from April adds 2
// and ends in June, a half-year adds 5 and ends in September.
int SpanMonths(int DispUnit) { return DispUnit == 4 ? 2 : 5; }

}  // namespace

int BudColumnCount(int Mode) { return KnownMode(Mode) ? nk::BudGroupSize(Mode) : 1; }

nk::TBudColKind BudColumnKind(int Mode, int a) {
  const int s = BudColumnCount(Mode);
  // An unknown mode is passed on as 0 and has a group size of 1, so the remainder is 0 for every
  // column.
  return nk::BudGroupKind(KnownMode(Mode) ? Mode : 0, (std::max(a, 1) - 1) % s);
}

int TBudColumns::PeriodOf(int a) const {
  // With ColSizeS 3, PeriodIndex1 2 and PeriodIndex2 5, column 4 gives 3 / 3 + 2 + 1 = 4. Total
  // columns would be clamped to the last period, so callers ask IsTotal first. std::clamp also
  // needs PeriodIndex1 <= PeriodIndex2, which an empty period range does not meet.
  return std::clamp((std::max(a, 1) - 1) / ColSizeS + PeriodIndex1 + 1, PeriodIndex1 + 1, PeriodIndex2 + 1);
}

TBudColumns MakeBudColumns(int Mode, int GridSOpened, int PeriodIndex1, int PeriodIndex2) {
  TBudColumns c;
  c.Mode = Mode;
  c.ColSizeS = BudColumnCount(Mode);
  c.ColSizeSS = GridSOpened != 0 ? 0 : c.ColSizeS;
  c.PeriodIndex1 = PeriodIndex1;
  c.PeriodIndex2 = PeriodIndex2;
  c.ColSizeG = std::max(PeriodIndex2 - PeriodIndex1 + 1, 0);
  return c;
}

TBudWidths MakeBudWidths(int NameChars, int AmountChars, int RatioChars, int ChrWidth) {
  return {NameChars * ChrWidth, AmountChars * ChrWidth + 6, RatioChars * ChrWidth + 6};
}

int BudColumnWidth(const TBudColumns& Cols, const TBudWidths& W, int a) {
  if (a <= 0) return W.Name;
  return Cols.Kind(a) == nk::bkRate ? W.Per : W.Fld;
}

int BudGroupWidth(const TBudColumns& Cols, const TBudWidths& W, int a) {
  if (a <= 0) return W.Name;
  const int end = std::min(a + Cols.ColSizeS, Cols.Count());
  int w = 0;
  for (int c = a; c < end; ++c) w += BudColumnWidth(Cols, W, c);
  return w;
}

std::vector<TColumnPage> MakeBudColumnPages(const TBudColumns& Cols, const TBudWidths& W, int Room) {
  std::vector<TColumnPage> pages;
  const int count = Cols.Count();
  int first = 0;
  int sum = BudGroupWidth(Cols, W, 0);
  for (int a = 1; a < count; a += Cols.ColSizeS) {
    const int width = BudGroupWidth(Cols, W, a);
    const int columns = std::min(a + Cols.ColSizeS, count) - a;
    // With a name width of 100, groups of 3 columns 150 wide and Room 420, two groups reach 400
    // and a third would need 550, so the first page is {0, 7}. Later pages start from 0 without
    // the name width. If the first group does not fit beside the name column, that column gets a
    // page alone.
    if (a > first && (sum + width > Room || a - first + columns > kMaxPageColumns)) {
      pages.push_back({first, a});
      first = a;
      sum = 0;
    }
    sum += width;
  }
  pages.push_back({first, count});
  return pages;
}

std::vector<int> ShownBudRows(const TStringListEs& List, const QString& ViewKeyNoStr) {
  const QStringList codes = ViewKeyNoStr.split(u';', Qt::SkipEmptyParts);
  const QSet<QString> keys(codes.begin(), codes.end());
  std::vector<int> shown;
  for (int i = 0; i < List.Count();) {
    const QString& line = List[i];
    // The key test covers just this row. An open row left out by its code does not hide its
    // children, while a closed row skips its subtree whether or not it is shown itself.
    if (keys.contains(line.mid(2, 8))) shown.push_back(i);
    if (line.startsWith(u'+') && line.size() > 1) {
      // The lower bound of i + 1 makes the walk advance whatever FindLevelEnd returns, so the loop
      // ends.
      i = std::max(FindLevelEnd(List, line[1], i + 1), i + 1);
    } else {
      ++i;
    }
  }
  return shown;
}

std::vector<int> BudRowsVisited(const TStringListEs& List) {
  std::vector<int> rows;
  for (int i = 0; i < List.Count();) {
    rows.push_back(i);
    const QString& line = List[i];
    // This step must match the one in ShownBudRows, or the two lists would disagree on which
    // subtrees are closed.
    i = line.startsWith(u'+') && line.size() > 1 ? std::max(FindLevelEnd(List, line[1], i + 1), i + 1) : i + 1;
  }
  return rows;
}

int BudRowsOutsideClosed(const TStringListEs& List) { return static_cast<int>(BudRowsVisited(List).size()); }

int BudRowHeight(QChar Level, int FldHeight) {
  if (Level == u'0' || Level == u'1') return int(std::nearbyint(1.3 * FldHeight));
  return FldHeight;
}

std::vector<int> MakeBudRowPages(const TStringListEs& List, const std::vector<int>& Shown, int PanelHeight,
                                 int FldHeight) {
  std::vector<int> pages;
  int used = 0, rows = 0;
  for (size_t p = 0; p < Shown.size(); ++p) {
    const QString& line = List[Shown[p]];
    const int h = BudRowHeight(line.size() > 1 ? line[1] : QChar(), FldHeight);
    // With FldHeight 20 and PanelHeight 100, a level '0' row takes 26 and three others bring it to
    // 86. The next would reach 106, so position 4 starts a page. A row taller than the panel still
    // gets a page, because the break comes before the row is added.
    if (pages.empty() || used + h > PanelHeight || rows >= kMaxPageRows) {
      pages.push_back(int(p));
      used = 0;
      rows = 0;
    }
    used += h;
    ++rows;
  }
  return pages;
}

QString InitialBudViewKeyStr() { return QString::fromLatin1(kBudRootCode); }

QString InitialBudViewKeyNoStr(const TStringListEs& List) {
  QString keys = QString::fromLatin1(kBudRootCode);
  // Row 0 is skipped because the root code already stands for it. The ';' is the separator
  // ShownBudRows splits on.
  for (int i = 1; i < List.Count(); ++i) keys += u';' + List[i].mid(2, 8);
  return keys;
}

QStringList BudPeriodLabels(int DispUnit, const std::vector<TDateTime>& DateL) {
  QStringList labels;
  // The last boundary only ends a period and gets no label. Writing k + 1 instead of size() - 1
  // avoids unsigned wrap-around when DateL is empty.
  for (size_t k = 0; k + 1 < DateL.size(); ++k) {
    const TDateTime d = DateL[k];
    switch (DispUnit) {
      case 3: labels << GetMonthName(d).mid(2); break;
      case 4:
      case 5:
        labels << TwoDigits(GetYearName(d)) + u'/' + GetMonthName(d).mid(5, 2) + u'～' +
                      GetMonthName(FiscalMonthAfter(d, SpanMonths(DispUnit))).mid(5, 2);
        break;
      case 6: labels << TwoDigits(GetYearName(d)) + QStringLiteral("年度"); break;
      default: labels << QString(); break;
    }
  }
  return labels;
}

TBudHeading BudScreenHeading(int DispUnit, const std::vector<TDateTime>& DateL, int k, bool YearColumn) {
  const TDateTime d = PeriodStart(DateL, k);
  TBudHeading h;
  switch (DispUnit) {
    case 3:
      h.Label = QString::number(MonthOf(d)) + QStringLiteral("月");
      // Single months show the calendar part of the month name, so the year changes in January.
      // Quarters and half-years show the accounting year and test YearStartsAt instead.
      if (YearColumn || MonthOf(d) == 1) h.Year = GetMonthName(d).mid(2, 2) + QStringLiteral("年");
      break;
    case 4:
    case 5:
      h.Label = QString::number(MonthOf(d)) + QStringLiteral("月～") +
                QString::number(MonthOf(FiscalMonthAfter(d, SpanMonths(DispUnit)))) + QStringLiteral("月");
      if (YearColumn || YearStartsAt(d)) h.Year = TwoDigits(GetYearName(d)) + QStringLiteral("年度");
      break;
    case 6: h.Label = TwoDigits(GetYearName(d)) + QStringLiteral("年度"); break;
    default: break;
  }
  return h;
}

TBudHeading BudFileHeading(int DispUnit, const std::vector<TDateTime>& DateL, int k, bool FirstColumn) {
  const TDateTime d = PeriodStart(DateL, k);
  TBudHeading h;
  switch (DispUnit) {
    case 3:
      h.Label = QString::number(MonthOf(d)) + QStringLiteral("月");
      if (FirstColumn || MonthOf(d) == 1) h.Year = GetMonthName(d).left(4) + QStringLiteral("年");
      break;
    case 4:
    case 5:
      h.Label = QString::number(MonthOf(d)) + u'～' + QString::number(MonthOf(FiscalMonthAfter(d, SpanMonths(DispUnit)))) +
                QStringLiteral("月");
      if (FirstColumn || YearStartsAt(d)) h.Year = GetYearName(d) + QStringLiteral("年");
      break;
    case 6: h.Label = GetYearName(d) + QStringLiteral("年度"); break;
    default: break;
  }
  return h;
}

}  // namespace nk::repo
