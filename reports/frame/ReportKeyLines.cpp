/*
 * Completes prepared key lines with their amounts. The account, category, comparison and ABC steps
 * build look-up keys from a line's code, ask the caller's Total callback for the exact sum and
 * rewrite the line with flags or a group number, the signs turned where the class needs it. The
 * cash-flow step instead builds its whole line list first and then fills it in two passes. Lines
 * is both input and result, and whether a total exists is kept apart from its value, so a missing
 * sum is not taken for a sum of zero.
 */
#include "reports/frame/ReportKeyLines.h"

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/RegisterRows.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "reports/frame/CashFlowCodes.h"
#include "reports/frame/RCommon.h"
#include "store/Funcs.h"

namespace nk::repo {

QString LineAmountText(nk::WideSum Value) { return ReportLineText(Value); }

QString OwnCurrencyOf(const QString& Code) {
  QString mtype;
  if (IsBrandCode(Code)) {
    QString brand;
    GetAccBrand(Code, {}, brand);
    GetBrandMType(brand, mtype);
  } else {
    mtype = GetAccMType(Code);
  }
  return IsBaseMType(mtype) ? QString() : mtype;
}

namespace {

// Sign of the five account-total amounts by the code's class. A calculated account takes the
// signs of its side, an asset's or (third character '2') a liability's, as the account detail and
// the graphs sign it: turning every figure of the asset side, and none of the other, showed a sum of
// assets as a debt and a liability side's decreases below zero.
bool Negated(const QString& Code, int Column) {
  // The size test comes before at(2), so a calculated code of one or two characters counts as the
  // asset side instead of reading past its end.
  const bool liabilitySide = Code.startsWith(u'4') && Code.size() > 2 && Code.at(2) == u'2';
  // Columns run 1 opening, 2 increase, 3 decrease, 4 valuation, 5 closing. On the asset side only
  // the decrease is turned: a stored -300 shows as 300.
  if (Code.startsWith(u'1') || (Code.startsWith(u'4') && !liabilitySide)) return Column == 3;
  // The liability side is the reverse: a debt stored as -5000 shows as 5000, and only the increase
  // keeps its stored sign.
  if (Code.startsWith(u'2') || liabilitySide) return Column != 2;
  return false;
}

}  // namespace

void FinishAccountTotalLines(QStringList& Lines, const KeyTotal& Total) {
  QStringList widened;
  widened.reserve(Lines.size() * 2);
  for (const QString& line : Lines) {
    widened << SetTabField(line, 4, QStringLiteral("00"));
    const QString code = GetTabField(line, 1);
    // Only codes starting with 1 or 2 can get a second line; a calculated account stays with its
    // base-currency line.
    if (!code.startsWith(u'1') && !code.startsWith(u'2')) continue;
    const QString own = OwnCurrencyOf(code);
    if (!own.isEmpty()) widened << SetTabField(line, 4, own);
  }
  for (QString& line : widened) {
    const QString code = GetTabField(line, 1);
    // Field 4 set in the first loop decides which rows are summed. For decreases of the code
    // "10000001" the key is "1000000103" on the "00" line and "1000000113" on the own-currency
    // copy.
    const QString f = GetTabField(line, 4) == u"00" ? QStringLiteral("0") : QStringLiteral("1");
    QString flags;
    QStringList amounts;
    for (int n = 1; n <= 5; ++n) {
      nk::WideSum sum;
      const bool there = Total(code + f + QString::number(n), sum);
      flags += there ? u'1' : u'0';
      if (Negated(code, n)) sum = -sum;
      amounts << LineAmountText(sum);
    }
    line = JoinTabFields(QStringList{GetTabField(line, 1), GetTabField(line, 2), GetTabField(line, 3),
                                     GetTabField(line, 4), flags} +
                         amounts);
  }
  Lines = widened;
}

void FinishCategoryTotalLines(QStringList& Lines, const KeyTotal& Total) {
  for (QString& line : Lines) {
    nk::WideSum sum;
    const bool there = Total(GetTabField(line, 1), sum);
    line = JoinTabFields(GetTabField(line, 1), GetTabField(line, 2), GetTabField(line, 3),
                         there ? QStringLiteral("1") : QStringLiteral("0"),
                         there ? LineAmountText(sum) : QStringLiteral("0"));
  }
}

// The key's last digit counts from 0 here, not from 1 as in the account totals, and no sign is
// turned.
void FinishComparisonLines(QStringList& Lines, const KeyTotal& Total, int Columns) {
  for (QString& line : Lines) {
    const QString code = GetTabField(line, 1);
    QString flags;
    QStringList amounts;
    for (int n = 0; n < Columns; ++n) {
      nk::WideSum sum;
      const bool there = Total(code + QString::number(n), sum);
      flags += there ? u'1' : u'0';
      amounts << (there ? LineAmountText(sum) : QStringLiteral("0"));
    }
    line = JoinTabFields(QStringList{code, GetTabField(line, 2), GetTabField(line, 3), flags} + amounts);
  }
}

void FinishAbcLines(QStringList& Lines, const KeyTotal& Total) {
  int group = 0;
  QChar firstSeen = u'0', kindSeen = u'0';
  QStringList kept;
  for (const QString& line : Lines) {
    const QString code = GetTabField(line, 1);
    // Too short for at(2) below; such a line is dropped from the result.
    if (code.size() < 3) continue;
    QChar kind = code.at(2);
    // A member list with a minus entry moves a "9" code of kind 6 to a kind of its own, so it
    // starts a separate group from the plain kind 6 lines.
    if (code.at(0) == u'9' && kind == u'6' && HasMinusMember(CategoryList->FieldOfKey(code, 5))) kind = u'8';
    // Groups are runs in the incoming order: a class that comes back later would get a new number,
    // so Lines must arrive with its classes together. The third character splits groups only
    // within class 9.
    if (code.at(0) != firstSeen || (code.at(0) == u'9' && kind != kindSeen)) {
      firstSeen = code.at(0);
      kindSeen = kind;
      ++group;
    }
    nk::WideSum sum;
    // The group was counted before this test, so a group whose lines all lack totals still uses up
    // its number and the numbers shown can have gaps.
    if (!Total(code, sum)) continue;
    if (code.startsWith(u'7') || (code.startsWith(u'9') && code.at(2) == u'7')) sum = -sum;
    kept << JoinTabFields(code, GetTabField(line, 2), GetTabField(line, 3), QString::number(group),
                          LineAmountText(sum), QStringLiteral("0"));
  }
  Lines = kept;
}

void FinishCashFlowLines(QStringList& Lines, const QStringList& SavedKeys, const PrefixTotal& Total) {
  // SavedKeys must be another list than Lines, since it is read only after this clear.
  Lines.clear();
  const auto block = [&](int first, const QString& head, const QString& headName, const QString& total,
                         const QString& totalName) {
    Lines << JoinTabFields(QStringLiteral("-1") + head, headName, QString());
    QStringList codes;
    // Each block takes three neighbouring entries of kCashFlowCodes, inflows from 0 and outflows
    // from 3, so the order of that table matters.
    for (int i = first; i < first + 3; ++i) {
      const QString code = QString::fromUtf16(kCashFlowCodes[size_t(i)].code);
      codes << code;
      Lines << JoinTabFields(QStringLiteral("-2") + code, QString::fromUtf16(kCashFlowCodes[size_t(i)].name), code);
      AddCashFlowDetails(code, SavedKeys, Lines);
      Lines << JoinTabFields(QStringLiteral("T2") + code, QString::fromUtf16(kCashFlowCodes[size_t(i)].total), code);
      Lines << QStringLiteral("N0") + head;
    }
    Lines << JoinTabFields(QStringLiteral("T1") + head, totalName, codes.join(u';'));
  };
  block(0, QStringLiteral("9S600000"), QStringLiteral("入　金"), {}, QStringLiteral("入 金 の 合 計"));
  block(3, QStringLiteral("9S700000"), QStringLiteral("出　金"), {}, QStringLiteral("出 金 の 合 計"));
  Lines << QStringLiteral("N09S700000");
  Lines << JoinTabFields(QStringLiteral("T09H700000"), QStringLiteral("入金の合計－出金の合計"), QString());

  // First pass: the amounts of the detail, code and code-total lines.
  nk::WideSum inflow, outflow;  // exact over lines of both signs, and their difference too
  QStringList kept;
  for (const QString& line : Lines) {
    const QString f1 = GetTabField(line, 1);
    const QChar mark = f1.at(0);
    const bool structural = mark == u'+' || mark == u'-' || mark == u'N' || mark == u'T';
    // The second character is the level. Headings and totals of level 0 or 1 wait for the second
    // pass, because a heading stands before the codes it sums.
    if (structural && f1.at(1) <= u'1') {
      kept << line;
      continue;
    }
    // Index 4 holds the 6 or 7 of the cash-flow code. A detail line looks up the text from index
    // 10 plus that digit; a level 2 line looks up its code after the two mark characters.
    const QString lookup = mark == u'.' ? f1.mid(10) + f1.at(4) : f1.mid(2);
    nk::WideSum sum;
    // A code without rows loses its heading and its total line alike, since both look up the same
    // prefix.
    if (!Total(lookup, sum)) continue;
    // Outflows are shown positive: a stored -400 becomes 400.
    if (f1.at(4) == u'7') sum = -sum;
    kept << JoinTabFields(f1, GetTabField(line, 2), GetTabField(line, 3), LineAmountText(sum));
    // Only the code totals are added up; the heading carries the same sum and would double it.
    if (mark == u'T') {
      nk::WideSum& to = lookup.startsWith(u"9S6") ? inflow : outflow;
      to += sum;
    }
  }
  // Second pass: the level-1 totals and the net line.
  for (QString& line : kept) {
    const QString f1 = GetTabField(line, 1);
    const QChar mark = f1.at(0);
    if (!(mark == u'+' || mark == u'-' || mark == u'T') || f1.at(1) > u'1') continue;
    // Level 0 keeps this net figure: inflow 1000 and outflow 400 give 600. Level 1 lines take one
    // side by the digit at index 4.
    nk::WideSum v = inflow - outflow;
    if (f1.at(1) == u'1' && f1.at(4) == u'6') v = inflow;
    else if (f1.at(1) == u'1' && f1.at(4) == u'7') v = outflow;
    line = JoinTabFields(f1, GetTabField(line, 2), GetTabField(line, 3), LineAmountText(v));
  }
  Lines = kept;
}

}  // namespace nk::repo
