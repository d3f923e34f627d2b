#include "reports/views/Report34Rows.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/SumStops.h"
#include "store/OutsideAmountText.h"
#include "platform/WideSum.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::repo {
namespace {

constexpr TColor kWindowText = 0xFF000008;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 255;
const QString kDayFormat = QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");

QString AccModeText(int Mode) {
  static const char16_t* const kTexts[] = {u"前月末日と比べて", u"前年同月末日と比べて", u"前々年同月末日と比べて",
                                           u"前年末日と比べて", u"前々年末日と比べて"};
  return Mode >= 0 && Mode < 5 ? QString::fromUtf16(kTexts[Mode]) : QString();
}

QString LastTermText(int Kind) {
  static const char16_t* const kTexts[] = {u"(前 月)", u"(前年同月)", u"(前々年同月)", u"(前年度)", u"(前々年度)"};
  return Kind >= 0 && Kind < 5 ? QString::fromUtf16(kTexts[Kind]) : QString();
}

QString DateText(const QString& Fmt, const QString& Text) {
  const TDateTime d = ParseDate(Text);
  return d == 0 ? QString() : FormatDateText(Fmt, d);
}

Currency AmountOf(const QString& Text) { return nk::OutsideAmountText(Text); }

// A text with one pair of brackets round it (a comparison's figure) without them.
QString Unbracketed(const QString& Text) {
  return Text.startsWith(u'(') && Text.endsWith(u')') ? Text.mid(1, Text.size() - 2) : Text;
}

// An amount text read whole: a figure past the range comes as its whole digits. A bracketed text
// is no number here (the net worth and the pie take it as 0, as the lenient reader does).
nk::WideSum WholeOf(const QString& Text) { return nk::OutsideWideText(Text); }

// An amount text as the page and the files show it: a figure past the range as the marks (in
// its brackets); any other text as written. Marks shown (also the main program's own, for a figure
// whose true value it lost) are noted as a stopped sum, which the report tells once.
QString ShownText(const QString& Text) {
  const QString marks = nk::AmountOverflowText();
  const nk::WideSum whole = WholeOf(Unbracketed(Text));
  if (!whole.Beyond()) {
    if (Unbracketed(Text) == marks) nk::NoteSumStopped();
    return Text;
  }
  (void)whole.Within();
  return Text.startsWith(u'(') ? u'(' + marks + u')' : marks;
}

}  // namespace

bool StatusBudgetRow::Set() const { return !IsZeroText(Code); }
bool StatusExpenseRow::Set() const { return !IsZeroText(Code); }

QString StatusAmountText(Currency Value) {
  const auto dec = static_cast<uint8_t>(BaseMTypeDecimals);
  return FormatValueZero(QString(), dec, dec, static_cast<long double>(Value.raw) / Currency::kScale,
                         QStringLiteral("n"), QString());
}

TColor AmountColor(const nk::WideSum& Value) {
  if (Value.raw >= 0) return kWindowText;
  return MinusColor == kRed ? MinusColor : kWindowText;
}

TColor AmountTextColor(const QString& Text) {
  return AmountColor(AmountOf(Text.startsWith(u'(') ? Text.mid(1) : Text));
}

std::optional<StatusPage> ReadStatusPage(const QStringList& Lines) {
  // The lines are taken by position: a shorter file is not a status page.
  if (Lines.size() < kStatusLineCount) return std::nullopt;
  StatusPage p;
  int i = 0;
  const auto next = [&]() -> const QString& { return Lines[i++]; };
  p.InfoDate = DateText(QString(), next());
  p.AccMode = AccModeText(ParseInt(next()));
  const int kind = ParseInt(next());
  p.LastTerm = LastTermText(kind);
  next();  // not used
  const QString start = DateText(kDayFormat, next());
  const QString end = DateText(kDayFormat, next());
  p.TermDate = (kind > 2 ? QStringLiteral("年間") : QStringLiteral("月間")) + u'（' + start + u'～' + end + u'）';
  for (QString& c : p.Carry) c = next();
  // A total past what an amount holds comes whole (or as the marks when its true value is lost);
  // the net worth is worked from the totals whole and shows the marks only when it is itself past
  // the range or worked from a lost one (a total at the range's end has lost its true value).
  const QString marks = nk::AmountOverflowText();
  const nk::WideSum assets = WholeOf(p.Carry[4]), liabilities = WholeOf(p.Carry[8]);
  const auto lost = [&marks](const QString& Text, const nk::WideSum& Whole) {
    return Text == marks || (!Whole.Beyond() && nk::AtRangeEnd(Whole.Within()));
  };
  const nk::WideSum worth = assets - liabilities;
  bool worthPast = lost(p.Carry[4], assets) || lost(p.Carry[8], liabilities);
  if (worthPast) nk::NoteSumStopped();
  const Currency worthShown = worth.Within(worthPast);
  p.NetWorth = worthPast ? marks : StatusAmountText(worthShown);
  for (QString& c : p.Carry) c = ShownText(c);
  const QString change = next();
  p.Balance = change == marks ? Currency() : AmountOf(change);
  p.ChangePast = change == marks;
  if (p.ChangePast) {
    nk::NoteSumStopped();
    p.ChangeColor = clBlack;
    p.Change = marks;
  } else if (p.Balance > Currency()) {
    p.ChangeColor = kBlue;
    p.Change = StatusAmountText(p.Balance) + QStringLiteral(" ↑UP");
  } else if (p.Balance == Currency()) {
    p.ChangeColor = clBlack;
    p.Change = QStringLiteral("増減なし");
  } else {
    p.ChangeColor = kRed;
    p.Change = StatusAmountText(nk::SaturatedNeg(p.Balance)) + QStringLiteral(" ↓DOWN");
  }
  for (QString& v : p.Payment) v = ShownText(next());
  for (QString& v : p.Cash) v = ShownText(next());
  for (StatusBudgetRow& b : p.Budget) {
    b.Code = next();
    b.Budget = ShownText(next());
    b.Actual = ShownText(next());
    b.Rate = next();
  }
  // The rows may be of both signs (a category with more refunds than spending): their total is
  // summed whole, and each row's share is of that true total.
  nk::WideSum total;
  for (StatusExpenseRow& e : p.Expense) {
    e.Color = static_cast<TColor>(static_cast<uint32_t>(ParseInt(next())));
    e.Code = next();
    e.Amount = next();
    e.Value = WholeOf(e.Amount);
    e.Amount = ShownText(e.Amount);
    total += e.Value;
  }
  p.TotalGValue = total;
  // With a zero total no row has a share (the division has nothing to divide by).
  for (StatusExpenseRow& e : p.Expense) {
    if (e.Value.IsZero() || p.TotalGValue.IsZero()) continue;
    const long double share = static_cast<long double>(e.Value.raw) / static_cast<long double>(p.TotalGValue.raw);
    e.Share = FormatValue(2, 2, QStringLiteral("n"), share * 100, QString());
  }
  return p;
}

std::vector<StatusPiePoint> StatusPiePoints(const std::array<nk::WideSum, 6>& Values) {
  int n = 0;
  while (n < 6 && !Values[n].IsZero()) ++n;
  // The rows' true total, past the range too (rows of both signs that pass the end on the way and
  // come back make their true total): every sector is its true share of it.
  nk::WideSum total;
  for (const nk::WideSum& v : Values) total += v;
  int lastPositive = 0;
  for (int k = 1; k <= n; ++k)
    if (Values[k - 1].raw > 0) lastPositive = k;
  std::vector<StatusPiePoint> points(static_cast<size_t>(n) + 1);
  points[0].P = TPoint{0, kStatusPieRY};
  if (total.IsZero()) {
    for (int k = 1; k <= n; ++k) points[k].P = points[0].P;
    return points;
  }
  const long double t = static_cast<long double>(total.raw);
  long double sum = 0;
  for (int k = 1; k <= n; ++k) {
    const long double v = static_cast<long double>(Values[k - 1].raw);
    if (Values[k - 1].raw <= 0) {
      // No sector: the boundary stays where the previous sector ended.
      points[k].P = points[k - 1].P;
      continue;
    }
    sum += v;
    if (k == lastPositive) {
      points[k].P = TPoint{-1, kStatusPieRY};
    } else {
      const long double a = 2 * std::numbers::pi_v<long double> * sum / t;
      points[k].P = TPoint{static_cast<int>(std::nearbyint(std::sin(a) * kStatusPieRX)),
                           static_cast<int>(std::nearbyint(std::cos(a) * kStatusPieRY))};
    }
    points[k].Drawn = v / t > 0.001L;
  }
  return points;
}

}  // namespace nk::repo
