// Register rows: writing lines into a register grid and appending an empty line with defaults.
#include "data/RegisterRows.h"

#include <utility>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/AmountText.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "platform/CurrencyChecked.h"
#include "store/Funcs.h"
#include "store/OutsideAmountText.h"
#include "store/FuncsDate.h"

namespace nk {

namespace {

// Writes the amount text of raw backwards, ending at end; returns where it begins.
char16_t* AmountDigits(int64_t raw, char16_t* end) {
  const uint64_t mag = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
  char16_t* p = end;
  uint64_t frac = mag % 10000;
  if (frac != 0) {
    int digits = 4;
    while (frac % 10 == 0) {
      frac /= 10;
      --digits;
    }
    for (int i = 0; i < digits; ++i, frac /= 10) *--p = char16_t(u'0' + frac % 10);
    *--p = u'.';
  }
  // The whole part two digits at a time: a long register writes several amounts per line.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  uint64_t whole = mag / 10000;
  while (whole >= 100) {
    const size_t d = size_t(whole % 100) * 2;
    whole /= 100;
    *--p = char16_t(kPairs[d + 1]);
    *--p = char16_t(kPairs[d]);
  }
  if (whole >= 10) {
    *--p = char16_t(kPairs[whole * 2 + 1]);
    *--p = char16_t(kPairs[whole * 2]);
  } else {
    *--p = char16_t(u'0' + whole);
  }
  if (raw < 0) *--p = u'-';
  return p;
}

// Room for one amount text: sign, up to 15 integer digits, point and four decimals.
constexpr int kAmountRoom = 24;

}  // namespace

namespace {
thread_local RegisterCarries* gOfferedCarries = nullptr;
}  // namespace

RegisterCarriesScope::RegisterCarriesScope(RegisterCarries& Carries) {
  Carries.Valid = false;
  gOfferedCarries = &Carries;
}

RegisterCarriesScope::~RegisterCarriesScope() { gOfferedCarries = nullptr; }

RegisterCarries* TakeRegisterCarries() { return std::exchange(gOfferedCarries, nullptr); }

QString CurrencyText(Currency Value) {
  char16_t buf[kAmountRoom];
  const char16_t* p = AmountDigits(Value.raw, buf + kAmountRoom);
  return QString(reinterpret_cast<const QChar*>(p), buf + kAmountRoom - p);
}

char16_t* WriteCurrencyText(char16_t* Out, Currency Value) {
  static_assert(kCurrencyTextRoom >= kAmountRoom);
  // Most lines leave most of their amounts at zero.
  if (Value.raw == 0) {
    *Out = u'0';
    return Out + 1;
  }
  char16_t buf[kAmountRoom];
  const char16_t* p = AmountDigits(Value.raw, buf + kAmountRoom);
  // A few units: copied one by one rather than through a library call.
  while (p != buf + kAmountRoom) *Out++ = *p++;
  return Out;
}

Currency LineValueShown(const WideSum& Value) {
  if (!Value.Beyond()) [[likely]] return Currency::FromRaw(static_cast<int64_t>(Value.raw));
  return Currency::FromRaw(Value.raw > 0 ? INT64_MAX : INT64_MIN);
}

QString LinePairText(const WideSum& Value, Currency Total) {
  if (!Value.Beyond()) [[likely]] return CurrencyPairText(LineValueShown(Value), Total);
  return WideFigureText(Value) + u';' + CurrencyText(Total);
}

WideSum ReadLineValue(const QString& Text) {
  Currency value;
  if (ReadCurrencyText(Text, value)) [[likely]] return value;
  return OutsideWideText(Text);
}

QString CurrencyPairText(Currency First, Currency Second) {
  char16_t buf[2 * kAmountRoom + 1];
  char16_t* end = buf + sizeof buf / sizeof buf[0];
  char16_t* p = AmountDigits(Second.raw, end);
  *--p = u';';
  p = AmountDigits(First.raw, p);
  return QString(reinterpret_cast<const QChar*>(p), end - p);
}

bool ReadCurrencyText(QStringView Text, Currency& Value) {
  const char16_t* p = Text.utf16();
  const char16_t* end = p + Text.size();
  const bool negative = p != end && *p == u'-';
  if (negative) ++p;
  if (p == end || *p == u'.') return false;  // digits come first
  int64_t raw = 0;
  int digits = 0, decimals = -1;  // decimals: -1 before the point
  for (; p != end; ++p) {
    if (digits > 17) return false;
    if (*p == u'.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (*p < u'0' || *p > u'9') return false;
    raw = raw * 10 + (*p - u'0');
    if (decimals >= 0) ++decimals;
    ++digits;
  }
  if (digits == 0 || decimals == 0 || decimals > 4) return false;
  // Counted in ten-thousandths the amount has at most 17 digits: far inside the precision of the
  // general parser, which then gives the same amount.
  if (digits + 4 - std::max(decimals, 0) > 17) return false;
  for (int d = std::max(decimals, 0); d < 4; ++d) raw *= 10;
  Value = Currency::FromRaw(negative ? -raw : raw);
  return true;
}

// An amount text as CurrencyText writes it, read exactly to the ends of the range; any other
// text as the general number reader takes it.
static Currency ExactAmount(const QString& Text) {
  QStringView s(Text);
  const bool negative = s.startsWith(u'-');
  if (negative) s = s.mid(1);
  const qsizetype point = s.indexOf(u'.');
  const QStringView whole = point < 0 ? s : s.left(point);
  const QStringView decimals = point < 0 ? QStringView() : s.mid(point + 1);
  const bool plain = s.count(u'.') <= 1 && !whole.isEmpty() && whole.size() <= 15 && decimals.size() <= 4 &&
                     (point < 0 || !decimals.isEmpty()) &&
                     std::all_of(s.begin(), s.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
  if (!plain) return Currency::FromDouble(ParseFloat(Text));
  __int128 raw = 0;
  for (const QChar c : whole) raw = raw * 10 + (c.unicode() - u'0');
  for (int d = 0; d < 4; ++d) raw = raw * 10 + (d < decimals.size() ? decimals[d].unicode() - u'0' : 0);
  if (negative) raw = -raw;
  if (raw > INT64_MAX) return Currency::FromRaw(INT64_MAX);
  if (raw < INT64_MIN) return Currency::FromRaw(INT64_MIN);
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

WideSum RegisterBalanceBefore(TFileGrid& Grid, int Row) {
  if (Row < 3) return WideSum();
  // Column 6 of a line's first row holds "value;balance", as the register writes them. Read
  // digit by digit: through a floating-point number a figure of 19 digits, the range's end among
  // them, comes back a few ten-thousandths off.
  const auto field = [&Grid](int row, int n) { return ExactAmount(GetSemicolonField(Grid.Cells(6, row), n)); };
  const Currency shown = field(Row - 2, 2);
  if (!AtRangeEnd(shown)) return WideSum(shown);
  WideSum sum;
  for (int row = 1; row < Row; row += 2) sum += ReadLineValue(GetSemicolonField(Grid.Cells(6, row), 1));
  return sum;
}

QString QuantityText(double Value) {
  // A whole number below 10^15 is its digits in the general form: written without the
  // floating-point formatter (most quantities are 0 or whole).
  if (Value == std::trunc(Value) && std::fabs(Value) < 1e15 && !(Value == 0 && std::signbit(Value))) {
    char16_t buf[20];
    char16_t* end = buf + 20;
    char16_t* p = end;
    int64_t whole = static_cast<int64_t>(Value);
    const bool negative = whole < 0;
    uint64_t mag = negative ? uint64_t(0) - uint64_t(whole) : uint64_t(whole);
    do {
      *--p = char16_t(u'0' + mag % 10);
      mag /= 10;
    } while (mag != 0);
    if (negative) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
  }
  return QString::number(Value, 'g', 15);
}

namespace {

// 10^0 .. 10^18, exact in a long double.
constexpr long double kPow10[19] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L, 1e9L,
                                    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L};

// The fifteen significant digits of a (positive, 1e-4 <= a < 1e15) and the decimal exponent of
// the first, as %.15g rounds them; false where the rounding is too close to call in a long
// double (a tie or nearly one), or the exponent leaves that range.
bool FifteenDigits(double a, uint64_t& digits, int& exponent) {
  // The decimal exponent from the binary one (log10(2) = 0.30103): right or one too high or
  // low, which the rounding below sees and corrects.
  int binary = 0;
  std::frexp(a, &binary);
  int e = static_cast<int>(std::floor((binary - 1) * 0.30102999566398120));
  for (int tries = 0; tries < 3; ++tries) {
    const int p = 14 - e;  // 0..18
    if (p < 0 || p > 18) return false;
    // a * 10^p is exact to well under 2^-12 in the 64-bit mantissa (it is below 2^50).
    const long double scaled = static_cast<long double>(a) * kPow10[p];
    const auto whole = static_cast<uint64_t>(scaled);  // scaled is positive: its floor
    const long double frac = scaled - static_cast<long double>(whole);
    if (std::fabs(frac - 0.5L) < 1e-3L) return false;
    const uint64_t r = whole + (frac > 0.5L ? 1 : 0);
    if (r >= 1000000000000000ull) {
      ++e;
    } else if (r < 100000000000000ull) {
      --e;
    } else {
      digits = r;
      exponent = e;
      return exponent >= -4 && exponent <= 14;
    }
  }
  return false;
}

}  // namespace

char16_t* WriteQuantityText(char16_t* Out, double Value) {
  if (Value == 0) {
    *Out++ = u'0';
    return Out;
  }
  // Whole numbers below 10^15 (counts, most prices) are their digits in that format.
  if (std::fabs(Value) < 1e15 && Value == std::trunc(Value)) {
    char16_t buf[20];
    char16_t* p = buf + 20;
    const auto whole = static_cast<int64_t>(Value);
    uint64_t mag = whole < 0 ? uint64_t(0) - uint64_t(whole) : uint64_t(whole);
    do {
      *--p = char16_t(u'0' + mag % 10);
      mag /= 10;
    } while (mag != 0);
    if (whole < 0) *--p = u'-';
    return std::copy(p, buf + 20, Out);
  }
  const double a = std::fabs(Value);
  uint64_t digits = 0;
  int e = 0;
  if (a >= 1e-4 && a < 1e15 && FifteenDigits(a, digits, e)) {
    char d[15];
    for (int i = 14; i >= 0; --i, digits /= 10) d[i] = static_cast<char>('0' + digits % 10);
    int last = 14;  // the last significant digit kept: trailing zeros of the fraction go
    const int pointAfter = e;  // digit index after which the point stands (-1: before the first)
    while (last > std::max(pointAfter, 0) && d[last] == '0') --last;
    if (Value < 0) *Out++ = u'-';
    if (e < 0) {
      *Out++ = u'0';
      *Out++ = u'.';
      for (int i = -1; i > e; --i) *Out++ = u'0';
      for (int i = 0; i <= last; ++i) *Out++ = static_cast<char16_t>(d[i]);
      return Out;
    }
    for (int i = 0; i <= last; ++i) {
      *Out++ = static_cast<char16_t>(d[i]);
      if (i == pointAfter && i < last) *Out++ = u'.';
    }
    return Out;
  }
  char buf[kQuantityTextRoom];
  const auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, 15);
  for (const char* c = buf; c < res.ptr; ++c) *Out++ = static_cast<char16_t>(*c);
  return Out;
}

namespace {

constexpr int kRegisterCols = 7;
const QString kZeroCode = QStringLiteral("00000000");

void EnsureShape(TFileGrid* Grid, int Rows) {
  if (Grid->ColCount() < kRegisterCols) Grid->SetColCount(kRegisterCols);
  if (Grid->RowCount() < Rows) Grid->SetRowCount(Rows);
}

// Row of Code in List, a calculation row replaced by the row of its first member.
QString RowOrFirstMember(const TStringListEs& List, const QString& Code, QChar CalcClass, int& Index) {
  Index = List.IndexOfKey(Code);
  if (Index < 0) return {};
  QString row = List[Index];
  if (row.at(2) == CalcClass) {
    Index = List.IndexOfKey(GetTabField(row, 5).left(8));
    row = Index < 0 ? QString() : List[Index];
  }
  return row;
}

bool IsIncExpLeafRow(const QString& Row) {
  return Row.size() > 3 && Row.at(0) == u'.' && (Row.at(2) == u'6' || Row.at(2) == u'7') && Row.at(3) == u'A';
}

// First row within the subtree of the row at Index (or the row itself when it is a leaf) that
// satisfies Pick; empty when none.
template <typename Pick>
QString FirstLeafCode(const TStringListEs& List, int Index, Pick pick) {
  const QString row = List[Index];
  if (row.at(0) == u'.') return pick(row) ? row.mid(2, 8) : QString();
  const QChar level = row.at(1);
  for (int i = Index + 1; i < List.Count() && List[i].at(1) > level; ++i)
    if (pick(List[i])) return List[i].mid(2, 8);
  return {};
}

QString DefaultCategory(const TObjRec& ObjRec, bool Budget) {
  const QChar cls = ObjRec.Code.size() > 2 ? ObjRec.Code.at(2) : QChar();
  if (cls != u'6' && cls != u'7' && cls != u'9' && cls != u'M') return {};
  int index = -1;
  const QString row = RowOrFirstMember(*CategoryList, ObjRec.Code.mid(2, 8), u'9', index);
  if (row.isEmpty()) return {};
  if (Budget) {
    if (row.at(1) == u'1') return index + 1 < CategoryList->Count() ? (*CategoryList)[index + 1].mid(2, 8) : QString();
    return row.mid(2, 8);
  }
  return FirstLeafCode(*CategoryList, index, IsIncExpLeafRow);
}

QString DefaultAccount(const TObjRec& ObjRec) {
  const QChar cls = ObjRec.Code.size() > 2 ? ObjRec.Code.at(2) : QChar();
  int index = -1;
  QString row;
  if (cls == u'1' || cls == u'2' || cls == u'4') {
    row = RowOrFirstMember(*AccountList, ObjRec.Code.mid(2, 8), u'4', index);
  } else if (AccountList->Count() > 1) {
    row = RowOrFirstMember(*AccountList, (*AccountList)[1].mid(2, 8), u'4', index);
  }
  if (row.isEmpty()) return {};
  return FirstLeafCode(*AccountList, index, IsNormalAccRow);
}

}  // namespace
}  // namespace nk

void ActGridSetRow(TFileGrid* Grid, Integer Row, const QString& C0, const QString& C1, const QString& C2,
                   const QString& C3, const QString& C4, const QString& C5, const QString& C6) {
  nk::EnsureShape(Grid, Row + 1);
  const QString cells[] = {C0, C1, C2, C3, C4, C5, C6};
  Grid->SetRowCells(Row, cells, 7);
}

void ActGridSetRowViews(TFileGrid* Grid, Integer Row, const std::array<QStringView, 7>& Cells) {
  nk::EnsureShape(Grid, Row + 1);
  Grid->SetRowCells(Row, Cells.data(), 7);
}

void ActGridSetLine(TFileGrid* Grid, Integer Row, const QString& Key, const QString& JDate, const QString& CatNo,
                    const QString& AccNo, const QString& Amounts, const QString& InvAmounts,
                    const QString& ValueItem, const QString& TypeItem, const QString& BrandItem,
                    const QString& NotesItem, const QString& GroupItem, const QString& Row2Col4,
                    const QString& DirDefault, const QString& LineNo) {
  nk::EnsureShape(Grid, Row + 2);
  ActGridSetRow(Grid, Row, Key, JDate, CatNo, AccNo, Amounts, InvAmounts, ValueItem);
  QString dir;
  GetActDirection(DirDefault, CatNo, dir, Currency::FromDouble(ParseFloat(GetSemicolonField(Amounts, 1))));
  ActGridSetRow(Grid, Row + 1, TypeItem, BrandItem, NotesItem, GroupItem, Row2Col4, dir, LineNo);
}

void SchGridSetLine(TFileGrid* Grid, Integer Row, const QString& C0, const QString& C1, const QString& C2,
                    const QString& C3, const QString& C4, const QString& C5, const QString& R2C0,
                    const QString& R2C1, const QString& R2C2, const QString& R2C3, const QString& R2C4,
                    const QString& DirDefault) {
  nk::EnsureShape(Grid, Row + 2);
  const QString c6 = Grid->Cells(6, Row);
  const QString r2c6 = Grid->Cells(6, Row + 1);
  ActGridSetRow(Grid, Row, C0, C1, C2, C3, C4, C5, c6);
  QString dir;
  GetActDirection(DirDefault, C2, dir, Currency::FromDouble(ParseFloat(GetSemicolonField(C4, 1))));
  ActGridSetRow(Grid, Row + 1, R2C0, R2C1, R2C2, R2C3, R2C4, dir, r2c6);
}

Integer GetLineTopRow(Integer Row) { return Row % 2 == 1 ? Row : Row - 1; }

Integer ActGridAddLine(TFileGrid* Grid, const TObjRec& ObjRec) {
  const bool budget = BudgetMode == amBudget;
  const QString zero = nk::kZeroCode;
  QString date;
  QString acc = zero, cat = zero;

  // A budget line holds the name of its accounting month, which differs from the calendar month
  // when months start on another day than the 1st.
  const QString periodStart = budget ? GetMonthName(ObjRec.Date1) : nk::DateToText(ObjRec.Date1);
  for (int r = GetLineTopRow(Grid->RowCount() - 1); r >= 1; r -= 2) {
    const QString d = Grid->Cells(1, r);
    if (d.isEmpty()) continue;
    date = d < periodStart ? periodStart : d;
    if (!IsSysLine(Grid->Cells(0, r), 0)) {
      cat = Grid->Cells(2, r);
      if (!budget) acc = Grid->Cells(3, r);
    }
    break;
  }
  if (date.isEmpty()) {
    const TDateTime today = nk::Today();
    if (budget) {
      const QString m = GetMonthName(today);
      date = GetMonthName(ObjRec.Date1) <= m && GetMonthName(ObjRec.Date2) > m ? m : GetMonthName(ObjRec.Date1);
    } else {
      date = nk::DateToText(ObjRec.Date1 <= today && today < ObjRec.Date2 ? today : ObjRec.Date1);
    }
  }

  if (ActualListType == 0) {
    if (!budget && IsNormalAccRow(ObjRec.Code)) acc = ObjRec.Code.mid(2, 8);
    if (IsZeroText(cat)) {
      const QString c = nk::DefaultCategory(ObjRec, budget);
      if (!c.isEmpty()) cat = c;
    }
    if (!budget && IsZeroText(acc)) {
      const QString a = nk::DefaultAccount(ObjRec);
      if (!a.isEmpty()) acc = a;
    }
  }
  const QString accType = AccountList->FieldOfKey(acc, 4);
  if (accType == u"22" || accType == u"13" || acc.mid(2, 1) == u"4" || acc.mid(2, 1) == u"5") acc = cat = zero;

  // Only a dated line is raised to SystemStartDate: a budget line keeps the month it got (a
  // budget month before the data set's start moves the start back when it is stored).
  if (!budget) date = std::max(date, nk::DateToText(SystemStartDate));
  if (IsAccNo(cat)) cat = zero;

  int place = Grid->RowCount();
  if (Grid->RowCount() < 2) {
    place = 1;
  } else {
    const int last = Grid->RowCount() - 2;
    // The last line is reused while it is unstored, without an amount, and holds no codes other
    // than the defaults this call would write: otherwise a register whose account is filled in by
    // default would gain one more empty line on every call.
    const auto blank = [&](int col, const QString& def) {
      const QString cell = Grid->Cells(col, last);
      return IsZeroText(cell) || cell == def;
    };
    if (last >= 1 && IsZeroText(Grid->Cells(0, last)) && blank(2, cat) && blank(3, budget ? QString() : acc) &&
        ParseFloat(GetSemicolonField(Grid->Cells(4, last), 1)) == 0)
      place = last;
  }
  const int lineNo = (place == 1 ? 0 : ParseInt(Grid->Cells(6, place - 1))) + 1;

  const QString e;
  if (budget)
    ActGridSetLine(Grid, place, zero, date, cat, e, e, e, e, e, e, e, e, e, e, QString::number(lineNo));
  else
    ActGridSetLine(Grid, place, QStringLiteral("000000000000"), date, cat, acc, e, e, e, e, e, e, e, e, e,
                   QString::number(lineNo));
  Grid->SetRowCount(place + 2);
  if (Grid->FixedRows() < 1) Grid->SetFixedRows(1);
  return (Grid->RowCount() - Grid->FixedRows()) / 2;
}

Integer ActGridAddFixLines(TFileGrid* Grid, Integer Row, const QStringList& DateGrid, const QString& AccNo,
                           const QString& CatNo, Currency AValue, Currency CValue, const QString& Notes,
                           const QString& Group) {
  // Worked wide: lines that bring a balance stopped at the range's end back inside show it true.
  nk::WideSum balance;
  int lineNo = 0;
  if (Row >= 3) {
    balance = nk::RegisterBalanceBefore(*Grid, Row);
    lineNo = ParseInt(Grid->Cells(6, Row - 1));
  }
  QString flags;
  if (BudgetMode != amBudget && IsAccNo(CatNo))
    flags = GetAccMType(AccNo) == GetAccMType(CatNo) ? QStringLiteral("0000100") : QStringLiteral("0000200");
  const QString mtype = GetAccMType(AccNo);
  const QString e;
  for (const QString& date : DateGrid) {
    balance += ToBaseValueWide(mtype, date, AValue);
    ++lineNo;
    ActGridSetLine(Grid, Row, QStringLiteral("000000000000"), date, CatNo, AccNo,
                   JoinSemicolonFields(nk::CurrencyText(AValue), nk::CurrencyText(CValue)), e,
                   JoinSemicolonFields(nk::CurrencyText(AValue), nk::CurrencyText(balance.Within())), flags + u';', e,
                   QStringLiteral("00000000;") + Notes, QStringLiteral("00000000;") + Group, e, e,
                   QString::number(lineNo));
    Row += 2;
  }
  Grid->SetRowCount(Row);
  if (Grid->RowCount() > 1 && Grid->FixedRows() < 1) Grid->SetFixedRows(1);
  return (Row - 1) / 2;
}
