/*
 * Works out what the money view shows: which rows are visible, which cells hold a value, with what
 * sign and text, and how the rows divide into pages. Rows are tab-separated strings whose leading
 * characters are codes: tree state, level, then an eight-character code starting with class and
 * kind. Setup must run first, as it stores the amounts, the period range and the codes that
 * RowListed searches. Amounts are found by row index in the shared AccountList and CategoryList,
 * so lists and amounts must stay in the same order. ValueText asks CellShowsValue first, then
 * formats what ShownAmount returns.
 */
#include "reports/views/Report30Table.h"

#include <algorithm>
#include <cmath>

#include "controls/TStringListEs.h"
#include "platform/AmountFit.h"
#include "controls/TreeRows.h"
#include "data/CatalogueTree.h"
#include "data/Periods.h"
#include "platform/CurrencyChecked.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

// A position outside the string gives the null character, which equals none of the row codes, so
// equality tests on short rows need no length check.
QChar Ch(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
QString CodeOf(const QString& Row) { return Row.mid(2, 8); }
QString Field(const QString& Row, int n) { return Row.section(QLatin1Char('\t'), n - 1, n - 1); }
bool IsLeaf(const QString& Row) { return !nk::IsTreeGroup(Row); }

// Rows returns a reference, so the empty list has to be static to outlive the call.
const QStringList& Empty() {
  static const QStringList none;
  return none;
}

QString Amount(Currency v) {
  // Negative decimals are raised to 0 before the cast; otherwise -1 would become 255 in a uint8_t.
  return FormatValue(static_cast<uint8_t>(std::max(0, int(BaseMTypeDecimals))), 0, QStringLiteral("n"),
                     v.ToExtended(), QString());
}

// An amount with "0" for zero (FormatValue leaves zero empty).
QString AmountOrZero(Currency v) { return v.IsZero() ? QStringLiteral("0") : Amount(v); }

// A ratio with 2 decimals: one that rounds to 0 is blank, or "0.00" where ZeroShown.
QString Ratio(long double x, bool ZeroShown) {
  if (ZeroShown) return FormatValueZero(QString(), 2, 2, x, QStringLiteral("f"), QString());
  return FormatValue(2, 2, QStringLiteral("f"), x, QString());
}

// Relies on the month name carrying its two month digits at position 5, as in \"2024/04\"; other
// text there gives 0.
int MonthOfLabel(TDateTime d) { return GetMonthName(d).mid(5, 2).toInt(); }
// Months run from 1 to 12, so the sum is made from zero and shifted back: 11 plus 2 gives (10 + 2)
// % 12 + 1 = 1.
int AddMonths(int m, int n) { return (m - 1 + n) % 12 + 1; }

}  // namespace

void TMoneyViewTable::Setup(const TViewRequest& Req, TViewAmounts Amt, const QStringList& Accounts,
                            const QStringList& Categories) {
  Request = Req;
  ViewTotalSet = ViewTotalSetOf(Req.TotalMode);
  Amounts = std::move(Amt);
  PeriodIndex1 = 0;
  // Both period indexes count from 0 and are inclusive, so the starting range covers every period.
  PeriodIndex2 = Req.ColSize - 1;
  static const QString kAccTop = QStringLiteral("0H900000");
  static const QString kCatTop = QStringLiteral("5H900000");
  ViewKeyStr = kAccTop + u';' + kCatTop;
  QStringList codes{kAccTop};
  // Counting starts at 1 because the fixed top code already stands for row 0. Rows of kind 'N' are
  // left out, which keeps them out of every listing.
  for (int i = 1; i < Accounts.size(); ++i)
    if (Ch(Accounts[i], 3) != u'N') codes << CodeOf(Accounts[i]);
  codes << kCatTop;
  for (int i = 1; i < Categories.size(); ++i)
    if (Ch(Categories[i], 3) != u'N') codes << CodeOf(Categories[i]);
  ViewKeyNoStr = codes.join(u';');
}

TTotalType TMoneyViewTable::KindOfColumn(int u) const {
  // Logical columns are name, carry, periods, then totals, so with 12 periods column 14 is total
  // 0. A period column would give a negative index.
  return TotalColumnKind(ViewTotalSet, DispUnit(), u - ColSizeG() - 2);
}

int TMoneyViewTable::PeriodOfColumn(int u) const {
  // The result counts from 1, since slot 0 of an account's amounts is its carry. With PeriodIndex1
  // = 3, column 2 is period 4. The clamp keeps it inside the shown range and needs PeriodIndex1 <=
  // PeriodIndex2.
  return std::clamp(PeriodIndex1 + u - 1, PeriodIndex1 + 1, PeriodIndex2 + 1);
}

QStringList TMoneyViewTable::PeriodCaptions() const {
  QStringList out;
  for (int k = 0; k < ColSize(); ++k) {
    const TDateTime d = Amounts.Date(k);
    switch (DispUnit()) {
      case 1:
      case 2: out << FormatDateText(QStringLiteral("yyyy/mm/dd"), d).mid(2); break;
      case 3: out << GetMonthName(d).mid(2); break;
      case 4:
      case 5: {
        const int m = MonthOfLabel(d);
        // The span is the number of months after the first: a three-month period from 04 ends at
        // 06, and a six-month one from 10 wraps round to 03.
        const int span = DispUnit() == 4 ? 2 : 5;
        out << QStringLiteral("%1/%2～%3")
                   .arg(GetYearName(d).mid(2))
                   .arg(m, 2, 10, QLatin1Char('0'))
                   .arg(AddMonths(m, span), 2, 10, QLatin1Char('0'));
        break;
      }
      default: out << GetYearName(d).mid(2) + QStringLiteral("年度"); break;
    }
  }
  return out;
}

const QStringList& TMoneyViewTable::Rows(bool IsCategory) {
  const TStringListEs* list = IsCategory ? CategoryList : AccountList;
  return list != nullptr ? list->Lines() : Empty();
}

bool TMoneyViewTable::RowListed(const QString& Row) const {
  // The length test guarantees a full eight-character code. Without it a short row could give an
  // empty code, which contains() finds in any string.
  return Ch(Row, 3) != u'N' && Row.size() >= 10 && ViewKeyNoStr.contains(CodeOf(Row));
}

std::vector<int> TMoneyViewTable::ShownRows(bool IsCategory) const {
  const QStringList& rows = Rows(IsCategory);
  std::vector<int> out;
  for (int i = 0; i < rows.size();) {
    if (RowListed(rows[i])) out.push_back(i);
    // A closed group '+' is followed by its first row outside the subtree, even when the group
    // itself is not listed, so its children are never tested.
    i = Ch(rows[i], 0) == u'+' ? nk::TreeSubtreeEnd(rows, i) : i + 1;
  }
  return out;
}

// The same walk as ShownRows but without the code lookup, so it returns at least the rows
// ShownRows does.
std::vector<int> TMoneyViewTable::VisitedRows(bool IsCategory) const {
  const QStringList& rows = Rows(IsCategory);
  std::vector<int> out;
  for (int i = 0; i < rows.size();) {
    if (Ch(rows[i], 3) != u'N') out.push_back(i);
    i = Ch(rows[i], 0) == u'+' ? nk::TreeSubtreeEnd(rows, i) : i + 1;
  }
  return out;
}

TDateTime TMoneyViewTable::StartDate(bool IsCategory, int Index) const {
  if (IsCategory) return CategoryStart;
  const QStringList& rows = Rows(false);
  if (Index < 0 || Index >= rows.size()) return 0;
  const QString code = CodeOf(rows[Index]);
  QString inv;
  // An account tied to another one takes that account's start date. If the other row cannot be
  // found, the account's own date is used.
  GetInvestAccNo(code, inv);
  QString row = rows[Index];
  if (!inv.isEmpty() && inv != code && AccountList != nullptr) {
    const int at = AccountList->IndexOfKey(inv);
    if (at >= 0) row = rows[at];
  }
  return ParseDate(Field(row, 6));
}

bool TMoneyViewTable::Negated(const QString& Row) {
  // cls and sub are the first and third characters of the code: 4H200000 is negated, 4H300000 is
  // not. The sign changes only for display; the stored amounts stay as they are.
  const QChar cls = Ch(Row, 2), sub = Ch(Row, 4);
  return cls == u'2' || cls == u'7' || (cls == u'4' && sub == u'2') || (cls == u'9' && sub == u'7');
}

// Classes '0' and '5' are those of the two top codes that Setup puts in the key list.
bool TMoneyViewTable::IsHeaderRow(const QString& Row) { return Ch(Row, 2) == u'0' || Ch(Row, 2) == u'5'; }

bool TMoneyViewTable::BeforeStart(bool IsCategory, int Index, int u) const {
  if (!IsPeriodColumn(u)) return false;
  // Date(p) with p counted from 1 is the start of the following period, so a period is blank when
  // it ends by the start date. If Date(1) is 1 May, an account starting 1 May has no first period,
  // while one starting 30 April does.
  return Amounts.Date(PeriodOfColumn(u)) <= StartDate(IsCategory, Index);
}

bool TMoneyViewTable::CellShowsValue(bool IsCategory, int Index, int u) const {
  const QStringList& rows = Rows(IsCategory);
  if (Index < 0 || Index >= rows.size() || u < 0 || u >= LogicalColumns()) return false;
  const QString& row = rows[Index];
  if (IsHeaderRow(row) || BeforeStart(IsCategory, Index, u)) return false;
  const QChar cls = Ch(row, 2), kind = Ch(row, 3);
  const bool total = IsTotalColumn(u);
  const TTotalType k = total ? KindOfColumn(u) : ttActTotal;
  if (!IsCategory) {
    if (u == 0) return false;
    if (IsLeaf(row) && (kind == u'F' || kind == u'I')) return false;
    if (cls == u'4' && kind == u'H') return false;
    // Budget columns belong to categories; for accounts TotalTitle heads them with \"---\".
    if (total && (k == ttBudTotal || k == ttBalance || k == ttBudRatio)) return false;
    if (total && k == ttActRatio && cls == u'4') return false;
    return true;
  }
  // Categories have neither a value in the name column nor a carry. ValueText depends on this when
  // it treats column 1 as an account's.
  if (u <= 1) return false;
  if (cls == u'9' && kind == u'H') return false;
  if (total && k == ttActRatio && cls == u'9') return false;
  return true;
}

Currency TMoneyViewTable::ShownAmount(bool IsCategory, int Index, int u) const {
  const QStringList& rows = Rows(IsCategory);
  if (Index < 0 || Index >= rows.size()) return Currency{};
  const bool neg = Negated(rows[Index]);
  // Negation saturates because the lowest amount has no positive counterpart to turn into.
  const auto sign = [neg](Currency v) { return neg ? nk::SaturatedNeg(v) : v; };
  const int n = ColSize();
  // Amount slots are 0 for the carry, 1 to n for the periods, n + 1 for the total and n + 2 for
  // the month total.
  if (u == 1) return IsCategory ? Currency{} : sign(Amounts.Acc(Index, 0));
  if (IsPeriodColumn(u)) {
    const int p = PeriodOfColumn(u);
    return sign(IsCategory ? Amounts.Cat(Index, p) : Amounts.Acc(Index, p));
  }
  if (!IsTotalColumn(u)) return Currency{};
  switch (KindOfColumn(u)) {
    case ttActTotal: return sign(IsCategory ? Amounts.Cat(Index, n + 1) : Amounts.Acc(Index, n + 1));
    case ttMonthTotal: return sign(IsCategory ? Amounts.Cat(Index, n + 2) : Amounts.Acc(Index, n + 2));
    case ttBudTotal: return IsCategory ? sign(Amounts.Bud(Index)) : Currency{};
    case ttBalance: {
      // Without a budget there is no balance. The result equals shown total minus shown budget: on
      // a negated row with -80 stored against -100, the difference 20 is turned into -20, which is
      // 80 - 100. Weekly views compare the month total instead.
      if (!IsCategory || Amounts.Bud(Index).IsZero()) return Currency{};
      const Currency total = Amounts.Cat(Index, DispUnit() == 2 ? n + 2 : n + 1);
      const nk::WideSum d = total - Amounts.Bud(Index);  // exact; narrowed once where shown
      return (neg ? -d : d).Within();
    }
    default: return Currency{};
  }
}

QString TMoneyViewTable::ValueText(bool IsCategory, int Index, int u, bool ForFile, bool* Bracketed) const {
  if (Bracketed != nullptr) *Bracketed = false;
  if (!CellShowsValue(IsCategory, Index, u)) return QString();
  const QStringList& rows = Rows(IsCategory);
  const QString& row = rows[Index];
  const int n = ColSize();
  if (u == 1) {
    // The balance carried into the first period, or the opening balance of an account that starts
    // inside the range; nothing for one that starts after the last period. Both take the row's
    // sign as its period columns do, so a liability reads the same way in every column.
    const TDateTime start = StartDate(false, Index);
    if (Amounts.Date(0) > start) return AmountOrZero(ShownAmount(false, Index, 1));
    if (start < Amounts.Date(n)) {
      if (Bracketed != nullptr) *Bracketed = true;
      Currency carry = Index < static_cast<int>(Amounts.AccCarry.size()) ? Amounts.AccCarry[Index] : Currency{};
      if (Negated(row)) carry = nk::SaturatedNeg(carry);
      return carry.IsZero() ? QStringLiteral(" -- ") : u'(' + Amount(carry) + u')';
    }
    return QString();
  }
  // Accounts show their zeros everywhere, categories only in files; on screen a category's empty
  // period stays blank.
  const bool zeroShown = !IsCategory || ForFile;
  if (IsPeriodColumn(u)) {
    const Currency v = ShownAmount(IsCategory, Index, u);
    return v.IsZero() ? (zeroShown ? QStringLiteral("0") : QString()) : Amount(v);
  }
  const TTotalType kind = KindOfColumn(u);
  switch (kind) {
    case ttActTotal:
    case ttMonthTotal: {
      // A category's zero total stays blank in the file too: only its period cells write "0".
      const Currency v = ShownAmount(IsCategory, Index, u);
      return v.IsZero() ? (IsCategory ? QString() : QStringLiteral("0")) : Amount(v);
    }
    case ttBudTotal: return Amount(ShownAmount(IsCategory, Index, u));
    case ttBalance: {
      // A missing budget leaves the cell blank, but a budget met exactly writes its zero, so the
      // two cases can be told apart.
      if (Amounts.Bud(Index).IsZero()) return QString();
      return FormatValueZero(QString(), static_cast<uint8_t>(std::max(0, int(BaseMTypeDecimals))), 0,
                             ShownAmount(IsCategory, Index, u).ToExtended(), QStringLiteral("n"), QString());
    }
    case ttBudRatio: {
      const Currency bud = Amounts.Bud(Index);
      if (bud.IsZero()) return QString();
      const Currency total = Amounts.Cat(Index, DispUnit() == 2 ? n + 2 : n + 1);
      // The raw values share one scale, which cancels out, and so does the sign: 50 against a
      // budget of 200 gives 25. The zero test above prevents a division by zero.
      const long double r = RoundHalfUp(4, static_cast<long double>(total.raw) / bud.raw * 100.0L);
      // Blank at zero in the file too: only a category's share writes its zero.
      return Ratio(r, false);
    }
    case ttActRatio: {
      // The share of the row's top row (the nearest row at or above it of level '0' or '1').
      int top = Index;
      while (top > 0 && Ch(rows[top], 1) >= u'2') --top;
      const Currency whole = IsCategory ? Amounts.Cat(top, n + 1) : Amounts.Acc(top, n + 1);
      const Currency part = IsCategory ? Amounts.Cat(Index, n + 1) : Amounts.Acc(Index, n + 1);
      if (whole.IsZero()) return zeroShown ? QStringLiteral("0.00") : QString();
      return Ratio(static_cast<long double>(part.raw) / whole.raw * 100.0L, IsCategory && ForFile);
    }
  }
  (void)row;
  return QString();
}

QString TMoneyViewTable::TotalTitle(bool IsCategory, TTotalType Kind) const {
  const bool week = DispUnit() == 2;
  switch (Kind) {
    case ttActTotal:
      if (IsCategory) return week ? QStringLiteral("週 計") : QStringLiteral("合 計");
      return week ? QStringLiteral("週末残高") : QStringLiteral("残 高");
    case ttMonthTotal: return IsCategory ? QStringLiteral("月 計") : QStringLiteral("月末残高");
    case ttBudTotal: return IsCategory ? QStringLiteral("予 算") : QStringLiteral("---");
    case ttBalance: return IsCategory ? QStringLiteral("予算差") : QStringLiteral("---");
    case ttBudRatio: return IsCategory ? QStringLiteral("予算％") : QStringLiteral("---");
    case ttActRatio: return QStringLiteral("％");
  }
  return QString();
}

int TMoneyViewTable::RowHeight(const QString& Row, int FldHeight) {
  const QChar level = Ch(Row, 1);
  // The two highest levels get a taller row, rounded to a whole number: a height of 18 becomes 23.
  // Paging and page filling must both measure rows through this function.
  if (level == u'0' || level == u'1') return static_cast<int>(std::nearbyint(1.3 * FldHeight));
  return FldHeight;
}

QStringList TMoneyViewTable::MakeRowPages(int Height, int FldHeight) const {
  QStringList pages;
  // Starting at a full page makes the first row overflow and open page one. With Height 100 and
  // FldHeight 20, a top row of 26 and three rows of 20 reach 86; the next would make 106 and opens
  // a new page.
  int running = Height;  // the first row opens the first page
  for (const bool cat : {false, true}) {
    const QStringList& rows = Rows(cat);
    for (const int i : ShownRows(cat)) {
      const int h = RowHeight(rows[i], FldHeight);
      if (running + h > Height) {
        pages << QStringLiteral("%1;%2").arg(cat ? QStringLiteral("CAT") : QStringLiteral("ACC")).arg(i);
        running = h;
      } else {
        running += h;
      }
    }
    // Accounts for the blank half row that PageRows puts between the lists; the two must agree or
    // pages would repeat or lose rows.
    if (!cat) running += FldHeight / 2;
  }
  return pages;
}

// Rebuilds one page from an entry of MakeRowPages, such as \"ACC;12\", by adding rows from that
// list index until the next would pass Height.
std::vector<TViewRowRef> TMoneyViewTable::PageRows(const QString& Entry, int Height, int FldHeight) const {
  std::vector<TViewRowRef> out;
  const bool startCat = Entry.startsWith(QLatin1String("CAT"));
  const int first = Entry.section(u';', 1, 1).toInt();
  int used = 0;
  for (const bool cat : {false, true}) {
    if (cat == false && startCat) continue;
    const QStringList& rows = Rows(cat);
    const std::vector<int> shown = ShownRows(cat);
    auto it = shown.begin();
    // The shown indexes are ascending, so a binary search works. If the starting row is no longer
    // shown, the page begins at the next one that is.
    if (cat == startCat) it = std::lower_bound(shown.begin(), shown.end(), first);
    if (cat && !startCat) {
      // The accounts ran out on this page: a blank row, then the categories from the first.
      const int sep = FldHeight / 2;
      if (used + sep > Height) break;
      // Index -1 marks the blank row; it is no list position and must not be used to read a row.
      out.push_back(TViewRowRef{true, -1});
      used += sep;
    }
    for (; it != shown.end(); ++it) {
      const int h = RowHeight(rows[*it], FldHeight);
      if (used + h > Height) return out;
      out.push_back(TViewRowRef{cat, *it});
      used += h;
    }
  }
  return out;
}

QString FitValueText(const QString& Text, int Chars, bool Ratio) {
  if (Text.size() <= Chars) return Text;
  if (!Ratio) return nk::AmountOverflowText();
  // A ratio may lose decimals but not whole digits: with 5 characters \"123.45\" is cut, not
  // rounded, to \"123.4\", while a whole part longer than 5 becomes hash marks. Amounts are never
  // cut, as a shortened one would read as a different sum.
  return Text.section(u'.', 0, 0).size() > Chars ? QStringLiteral("##########") : Text.left(Chars);
}

// Returns four texts for units 1 and 2 and three otherwise, with an empty third. The year appears
// on the first shown period and again where a new month or year begins, so the heading is not
// repeated over each column.
QStringList PeriodHeadingTexts(int DispUnit, TDateTime Date, bool First) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Date, y, m, d);
  switch (DispUnit) {
    case 1:
    case 2: {
      const QString year = (First || d == 1) ? QStringLiteral("%1/%2").arg(y).arg(m) : QString();
      return {year, QStringLiteral("%1日").arg(d), WeekDayName(Date), GetRokuyo(Date)};
    }
    case 3: {
      const int lm = MonthOfLabel(Date);
      const QString year = (First || lm == 1) ? GetMonthName(Date).left(4) + QStringLiteral("年") : QString();
      return {year, QStringLiteral("%1月").arg(lm), QString()};
    }
    case 4:
    case 5: {
      const int lm = MonthOfLabel(Date);
      const QString year = (First || lm == StartMonthOfYear) ? GetYearName(Date) + QStringLiteral("年") : QString();
      return {year, QStringLiteral("%1～%2月").arg(lm).arg(AddMonths(lm, DispUnit == 4 ? 2 : 5)), QString()};
    }
    default: return {QString(), GetYearName(Date) + QStringLiteral("年度"), QString()};
  }
}

}  // namespace nk::repo
