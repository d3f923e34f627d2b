/*
 * Turns list rows, stored amounts and column numbers into what the grids show, keeping no state
 * between calls. A row string is split once into facts, and the sign and colour rules decide from
 * those facts. The rest is grid arithmetic: BuildVisibleRows maps a tree list to grid rows and
 * records the heading rows, which the section and scroll functions then search.
 */
#include "viewers/BaseViewCells.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"

#include <algorithm>
#include <cmath>

#include "store/Funcs.h"

TViewRowFacts RowFacts(const QString& Row) {
  TViewRowFacts f;
  // State, level and the 8-character code need ten characters; a shorter row returns with Valid
  // false and the other fields at their defaults.
  if (Row.size() < 10) return f;
  f.State = Row[0];
  f.Level = Row[1];
  f.Class = Row[2];
  f.Kind = Row[3];
  f.Sub = Row[4];
  f.Code = Row.mid(2, 8);
  f.Name = GetTabField(Row, 2);
  f.TypeCode = GetTabField(Row, 4);
  f.Valid = true;
  return f;
}

bool IsNegatedRow(const TViewRowFacts& F) {
  if (F.Class == u'2' || F.Class == u'7') return true;
  if (F.Class == u'4' && F.Sub == u'2') return true;
  return F.Class == u'9' && F.Sub == u'7';
}

Currency ShownValue(const TViewRowFacts& F, Currency Stored) { return IsNegatedRow(F) ? nk::SaturatedNeg(Stored) : Stored; }

bool IsEmptyFolder(const TViewRowFacts& F) { return F.State == u'.' && (F.Kind == u'F' || F.Kind == u'I'); }

QString ViewAmountText(Currency Value, bool ZeroAsZero, int Room) {
  if (Value.IsZero()) return ZeroAsZero ? QStringLiteral("0") : QString();
  // Clamped before the narrowing, since a negative count would wrap to a large unsigned number.
  const uint8_t dec = uint8_t(std::clamp<int>(BaseMTypeDecimals, 0, 4));
  QString text = FormatValue(dec, 0, QStringLiteral("n"), Value.ToExtended(), QString());
  if (text.isEmpty() && ZeroAsZero) text = QStringLiteral("0");
  if (text.size() > Room) return nk::AmountOverflowText();
  return text;
}

QString ViewPercentText(long double Percent, bool ZeroAsZero) {
  QString text = FormatValueZero(QString(), 2, 2, Percent, QStringLiteral("f"), QString());
  // The formatted text is tested, not the number, so a tiny percentage that formats as "0.00" also
  // counts as zero.
  if (text == QLatin1String("0.00") || text == QLatin1String("0")) return ZeroAsZero ? QStringLiteral("0.00") : QString();
  if (text.size() <= 6) return text;
  // Too long: the first six characters, unless the whole part alone has more than six digits.
  const qsizetype point = text.indexOf(u'.');
  const QStringView whole = QStringView(text).left(point < 0 ? text.size() : point);
  const qsizetype digits = whole.size() - (whole.startsWith(u'-') ? 1 : 0);
  return digits > 6 ? PercentOverflowText() : text.left(6);
}

QString SummaryTitle(int Side, int Kind, TDispUnit Unit) {
  const bool weekly = Unit == duWeekly;
  if (Side == 0) {
    switch (Kind) {
      case 0: return weekly ? QStringLiteral("週末残高") : QStringLiteral("残 高");
      case 1: return QStringLiteral("月末残高");
      case 5: return QStringLiteral("％");
      default: return QStringLiteral("---");
    }
  }
  switch (Kind) {
    case 0: return weekly ? QStringLiteral("週 計") : QStringLiteral("合 計");
    case 1: return QStringLiteral("月 計");
    case 2: return QStringLiteral("予 算");
    case 3: return QStringLiteral("予算差");
    case 4: return QStringLiteral("予算％");
    default: return QStringLiteral("％");
  }
}

TColor ValueTextColor(int Side, const TViewRowFacts& F, int Kind, Currency Value, bool ForeignCurrency,
                      bool AfterToday, TColor Minus) {
  // Minus doubles as a switch: with a colour other than clRed, negative values get no colour of
  // their own and fall through to the other rules.
  const bool red = Minus == clRed;
  if (Side == 1 && Kind >= 0) {
    const bool income = F.Class == u'6' || (F.Class == u'9' && F.Sub == u'6');
    const bool expense = F.Class == u'7' || (F.Class == u'9' && F.Sub == u'7');
    switch (Kind) {
      case 2: return clMaroon;
      // The bad direction depends on the class: income is marked when below zero, expense when
      // above it.
      case 3: return red && ((income && Value < Currency()) || (expense && Value > Currency())) ? Minus : clBlack;
      case 4: {
        const Currency hundred = Currency::FromInt(100);
        const bool shortfall = (F.Class == u'6' && Value < hundred) || (F.Class == u'7' && Value > hundred);
        return red && shortfall ? Minus : clBlack;
      }
      default: return red && Value < Currency() ? Minus : clBlack;
    }
  }
  // The order sets the priority: negative first, then foreign currency on the account side, then
  // the future period.
  if (red && Value < Currency()) return Minus;
  if (Side == 0 && ForeignCurrency) return clTeal;
  if (AfterToday) return clBlue;
  return clBlack;
}

int GetColIndexOf(int PCol, int ColSize) { return PCol < 2 ? 1 : std::min(PCol - 1, ColSize); }

int MaxLeftColFor(int W, int SumW, int BarW, int ColSize, int NameW, int ValueW, int RowH) {
  if (RowH == 0 || ValueW <= 0) return 0;
  // At least one column is assumed to fit. With W 1000, NameW 200, SumW 100, BarW 0 and ValueW
  // 100, f is 7; for 12 periods the result is 7, and columns 7 to 13 end on the last period.
  const int f = std::max(1, (W - NameW - SumW - BarW) / ValueW);
  return ColSize - std::min(ColSize, f) + 2;
}

int LeftColFor(int GridW, int NameW, int ValueW, int ColSize, std::span<const TDateTime> Dates, TDateTime ViewDate) {
  // Guards the division, and the clamp below, which needs an upper bound of at least 1.
  if (ValueW <= 0 || ColSize < 1) return 2;
  const int v = std::clamp((GridW - NameW) / ValueW, 1, ColSize);
  int i = 0;
  while (v + i < ColSize) {
    // k is the period just right of the middle; the window slides while that period has already
    // begun by ViewDate. With v = 5 and ViewDate in Dates[6] of 12 periods, i stops at 4, so
    // periods 4 to 8 show and the result is 6.
    const std::size_t k = std::size_t(i + (v + 1) / 2);
    if (k >= Dates.size() || Dates[k] > ViewDate) break;
    ++i;
  }
  return i + 2;
}

int BuildVisibleRows(const QStringList& List, int Count, std::vector<Integer>& IndexList,
                     std::vector<Integer>& HeadRows) {
  Count = std::max(Count, 0);
  // Unused entries keep the large value, so a search past the last heading still ends in the last
  // section.
  HeadRows.assign(std::size_t(Count) + 1, 999999);
  IndexList.clear();
  IndexList.reserve(std::size_t(List.size()));
  int j = 0;
  for (int i = 0; i < List.size();) {
    const QString& row = List[i];
    const int v = int(IndexList.size());
    IndexList.push_back(i);
    if (row.size() > 1 && row[1] == u'1' && j < Count) HeadRows[std::size_t(j++)] = v;
    if (row.size() > 1 && row[0] == u'+') {
      // The closed row itself was already recorded; the scan resumes after its subtree, and a
      // negative result ends it.
      i = FindLevelEnd(List, row[1], i + 1);
      if (i < 0) break;
    } else {
      ++i;
    }
  }
  HeadRows[std::size_t(Count)] = 999999;
  return int(IndexList.size());
}

int GetSectionHeadRow(int Row, std::span<const Integer> HeadRows, int Count) {
  // With HeadRows {1, 5, 999999} and Count 2, row 7 fails against 5, passes against 999999 and
  // yields heading 5.
  for (int i = 0; i < Count && i + 1 < int(HeadRows.size()); ++i)
    if (Row < HeadRows[std::size_t(i) + 1]) return HeadRows[std::size_t(i)];
  return 0;
}

// Takes the heading rows out of the scroll position: with HeadRows {1, 5, 999999}, Top 5 gives 4
// and Top 7 gives 5.
int GetBarPosition(int Top, std::span<const Integer> HeadRows, int Count) {
  for (int i = 0; i < Count && i + 1 < int(HeadRows.size()); ++i)
    if (HeadRows[std::size_t(i) + 1] >= Top) return Top - i - 1;
  return 0;
}
