#include "reports/ledger/Report08Rows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/TStringListEs.h"
#include "data/CatalogueTree.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "reports/frame/RCommon.h"
#include "reports/ledger/Report05Rows.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo {
namespace {

constexpr int kRowHeight08Rows = 20;

int GroupOf08Rows(const QString& Line) { return ParseInt(GetTabField(Line, 4)); }
nk::WideSum ValueOf08Rows(const QString& Line) { return ReportLineWide(Line, 5); }

// The amount in whole units, as the ranking compares it. Ascending keys round the amount half
// away from zero; descending keys round 10^14 less the amount that way, which takes a half unit
// of the amount itself down (100.5 ranks with 100, not with 101). Worked on the exact amount in
// 128 bits: totals past the amount range rank by their true size, and the range's ends take no
// half unit past what 64 bits hold.
__int128 WholeUnits(nk::WideSum V, bool Ascending) {
  constexpr __int128 kUnit = 10000, kHalf = kUnit / 2;
  const __int128 raw = V.raw;
  if (Ascending) return raw >= 0 ? (raw + kHalf) / kUnit : -((-raw + kHalf) / kUnit);
  // ceil((raw - half) / unit), in integers.
  const __int128 n = raw - kHalf;
  return n >= 0 ? (n + kUnit - 1) / kUnit : -((-n) / kUnit);
}

}  // namespace

QMap<int, nk::WideSum> AbcGroupTotals(const QStringList& Lines) {
  QMap<int, nk::WideSum> exact;  // lines of both signs that pass the range's end and come back sum true
  for (const QString& line : Lines) exact[GroupOf08Rows(line)] += ValueOf08Rows(line);
  return exact;
}

QStringList RankLines(QStringList& Lines, bool Ascending, int PanelHeight) {
  struct Keyed {
    int group;
    __int128 amount;
    QString line;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(static_cast<size_t>(Lines.size()));
  for (const QString& line : Lines) keyed.push_back({GroupOf08Rows(line), WholeUnits(ValueOf08Rows(line), Ascending), line});
  std::stable_sort(keyed.begin(), keyed.end(), [Ascending](const Keyed& a, const Keyed& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.amount != b.amount) return Ascending ? a.amount < b.amount : a.amount > b.amount;
    return QString::localeAwareCompare(a.line.toUpper(), b.line.toUpper()) < 0;
  });
  Lines.clear();
  int rank = 0;
  int group = 0;
  for (const Keyed& k : keyed) {
    if (k.group != group) rank = 0;
    group = k.group;
    Lines.append(SetTabField(k.line, 6, QString::number(++rank)));
  }
  QStringList pages;
  int used = PanelHeight;
  group = 0;
  for (int i = 0; i < Lines.size(); ++i) {
    const int g = GroupOf08Rows(Lines[i]);
    if (used + kRowHeight08Rows > PanelHeight || g != group) {
      pages.append(QString::number(i));
      used = 0;
      group = g;
    }
    used += kRowHeight08Rows;
  }
  return pages;
}

QString AbcGroupCaption(const QString& Code) {
  const QChar first = Code.isEmpty() ? QChar() : Code[0];
  if (first == u'6') return QStringLiteral("収　入");
  if (first == u'7') return QStringLiteral("支　出");
  if (first != u'9') return QString();
  if (Code.size() > 2 && Code[2] == u'6') {
    const QString members = CategoryList != nullptr ? CategoryList->FieldOfKey(Code, 5) : QString();
    return HasMinusMember(members) ? QStringLiteral("計算カテゴリー(収入－支出)") : QStringLiteral("計算カテゴリー(収入)");
  }
  return QStringLiteral("計算カテゴリー(支出)");
}

QString AbcTypeCaption(const QString& Code, nk::WideSum GroupTotal) {
  return AbcGroupCaption(Code) + QStringLiteral("(総額：") + CashFlowAmountText(GroupTotal.Within()) + u')';
}

TColor AbcAmountColor(QChar PageKeyType, QChar PageKeyMode, nk::WideSum Value) {
  if (!(Value.raw < 0)) return clBlack;
  if (PageKeyType == u'6') return clRed;
  if (PageKeyType == u'7') return clBlue;
  if (PageKeyType == u'9') return PageKeyMode == u'7' ? clBlue : clRed;
  return clBlack;
}

QString AbcShareText(nk::WideSum Value, nk::WideSum GroupTotal) {
  if (GroupTotal.IsZero()) return QString();
  return FormatValueZero(QString(), 2, 2, Value.ToExtended() / GroupTotal.ToExtended() * 100, QStringLiteral("n"),
                         QString());
}

}  // namespace nk::repo
