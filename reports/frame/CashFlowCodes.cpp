/*
 * Decides under which detail line of a cash-flow code a journal line's amount counts, and lists
 * those detail lines. CashFlowSubKey and AddCashFlowDetails both branch on the last five
 * characters of the code, and the sub-keys they build must be spelled alike, or an amount finds no
 * line. CashFlowCategoryKeys serves the category codes and is built once from the saved key lines.
 */
#include "reports/frame/CashFlowCodes.h"

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "reports/frame/ReportKeyIndex.h"
#include "store/Funcs.h"

namespace nk::repo {

const std::array<TCashFlowCode, 6> kCashFlowCodes = {{
    {u"9S600001", u"収入による入金", u"収入による入金の合計"},
    {u"9S600002", u"資金移動による入金", u"資金移動による入金の合計"},
    {u"9S600003", u"運用取引による入金", u"運用取引による入金の合計"},
    {u"9S700001", u"支出による出金", u"支出による出金の合計"},
    {u"9S700002", u"資金移動による出金", u"資金移動による出金の合計"},
    {u"9S700003", u"運用取引による出金", u"運用取引による出金の合計"},
}};

bool IsCashFlowCode(const QString& Code) {
  for (const TCashFlowCode& c : kCashFlowCodes)
    if (Code == QStringView(c.code)) return true;
  return false;
}

CashFlowCategoryKeys::CashFlowCategoryKeys(const QStringList& SavedKeys) : saved_(SavedKeys) {
  QStringList codes;
  for (int i = 0; i < saved_.size(); ++i) {
    // One list that does not split turns the hash off for the whole object, since KeyOf could then
    // miss a match in that line.
    if (!SplitMemberCodes(GetTabField(saved_.at(i), 3), codes)) {
      plain_ = false;
      continue;
    }
    for (const QString& c : codes)
      if (!first_.contains(c)) first_.insert(c, i);
  }
}

QString CashFlowCategoryKeys::KeyOf(const QString& CatNo) const {
  // An empty string is contained in every string, so the substring search would otherwise return
  // the first line's key.
  if (CatNo.isEmpty()) return {};
  if (plain_) {
    const auto it = first_.constFind(CatNo);
    return it == first_.cend() ? QString() : GetTabField(saved_.at(*it), 1);
  }
  // A member list that is no plain run of codes: the substring test itself, from the top.
  for (const QString& line : saved_)
    if (GetTabField(line, 3).contains(CatNo)) return GetTabField(line, 1);
  return {};
}

bool CashFlowSubKey(const QString& Code, const TActData& Line, const CashFlowCategoryKeys& Saved, QString& SubKey) {
  // "9S600001" and "9S700001" both give "00001": the digit at index 2, 6 for money in and 7 for
  // money out, does not affect the sub-key.
  const QString kind = Code.mid(3, 5);
  if (kind == u"00001") {
    SubKey = Saved.KeyOf(Line.CatNo);
    return !SubKey.isEmpty();
  }
  if (kind == u"00002") {
    // When the line is booked on the cash account, the other side stands in CatNo; otherwise AccNo
    // is itself the other side.
    SubKey = IsCashAcc(Line.AccNo) ? Line.CatNo : Line.AccNo;
    return true;
  }
  if (kind == u"00003") SubKey = Line.Brand + TRTypeToCode(Line.TRType);
  return true;
}

void AddCashFlowDetails(const QString& Code, const QStringList& SavedKeys, QStringList& List) {
  const QString kind = Code.mid(3, 5);
  const auto add = [&](const QString& sub, const QString& name) {
    List << QStringLiteral(".3") + Code + sub + u'\t' + name + u'\t' + Code + QStringLiteral(";DETAIL;") +
                (kind == u"00001" ? QString() : sub);
  };
  if (kind == u"00001") {
    for (const QString& line : SavedKeys) {
      const QString code = GetTabField(line, 1);
      // Keeps the saved keys of the code's own direction: for "9S600001" those starting with 6.
      // The empty test must precede at(0).
      if (code.isEmpty() || code.at(0) != Code.at(2)) continue;
      List << QStringLiteral(".3") + Code + code + u'\t' + GetTabField(line, 2) + u'\t' + Code +
                  QStringLiteral(";DETAIL;") + GetTabField(line, 3);
    }
    return;
  }
  if (kind == u"00002") {
    const QString suffix = Code.at(2) == u'6' ? QStringLiteral("から") : QStringLiteral("へ");
    for (const QString& row : AccountList->Lines()) {
      const QString acc = row.mid(2, 8);
      // The size test guards the three at() calls. Together with the next test it lets through
      // codes starting with 1A0, 1A4, 2A0 or 2A4.
      if (acc.size() < 3 || (acc.at(0) != u'1' && acc.at(0) != u'2') || acc.at(1) != u'A') continue;
      if (acc.at(2) != u'0' && acc.at(2) != u'4') continue;
      if (IsCashAcc(acc)) continue;
      add(acc, GetAccName(acc, 1) + suffix);
    }
    return;
  }
  if (kind == u"00003") {
    for (const QString& row : BrandList->Lines()) {
      const QString brand = GetTabField(row, 1);
      const QString kindOfBrand = brand.left(1);
      for (int t = ttBuy; t <= ttExpend; ++t) {
        const TTRType type = TTRType(t);
        // Brand key plus trade code, in the same order as CashFlowSubKey joins them.
        add(brand + TRTypeToCode(type), GetTabField(row, 2) + u':' + GetTRTypeName(type, kindOfBrand, false));
      }
    }
  }
}

}  // namespace nk::repo
