#include "reports/frame/ReportEntryRules.h"

#include "data/AccBalances.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "platform/CurrencyChecked.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace nk::repo {

uint8_t GetCurrencyMode(const ReportCall& Request, const QString& Code8, QString& MType) {
  MType = BaseMTypeKey;
  const LedgerGrouping kind = LedgerGroupingOf(Request.Kind);
  if (kind == LedgerGrouping::AccountTotals && !DrillIsMLine) return 0;
  if (kind == LedgerGrouping::AccountDetail && Request.Order1 == 1) return 0;
  if (IsBrandCode(Code8)) return 1;
  if (Code8.startsWith(u'1') || Code8.startsWith(u'2')) {
    const QString own = nk::CachedAccMType(Code8);
    if (!IsBaseMType(own)) {
      MType = own;
      return 2;
    }
  }
  return 0;
}

ReportEntryRules::ReportEntryRules(const ReportCall& Request, const ReportWork& Work)
    : kind_(LedgerGroupingOf(Request.Kind)), saved_(Work.KeyListCopy) {
  grouped_ = FiltersByGroup(kind_) && !Request.GroupList.isEmpty();
  for (const QString& g : Request.GroupList) groups_.insert(g);
}

bool ReportEntryRules::Check(TReadType ReadType, const TActData& Line, const QString& Code8, const QString& KeyText,
                             const QString& GrpNo, QString& SubKey) const {
  SubKey.clear();
  const bool cashFlow = kind_ == LedgerGrouping::CashFlow;
  if (cashFlow && IsCashFlowCode(Code8) && !CashFlowSubKey(Code8, Line, saved_, SubKey)) return false;
  if (grouped_) {
    const QString group = GrpNo.isEmpty() || IsZeroText(GrpNo) ? QStringLiteral("000000") : GrpNo;
    if (!groups_.contains(group)) return false;
  }
  if (ReadType == rtPop && cashFlow && KeyText.contains(u"DETAIL")) return KeyText.contains(SubKey);
  return true;
}

bool ReportActCheck(const ReportCall& Request, const ReportWork& Work, TReadType ReadType, const TActData& ActData,
                    const QString& Code8, const QString& KeyText, const QString& GrpNo, QString& SubKey) {
  return ReportEntryRules(Request, Work).Check(ReadType, ActData, Code8, KeyText, GrpNo, SubKey);
}

namespace {

bool OwnCurrencyBrand(LedgerGrouping Kind, const TAccData& E, int Mode) {
  if (Kind != LedgerGrouping::AccountTotals || Mode < 1 || !IsBrandCode(E.AccNo)) return false;
  QString brandMType;
  GetBrandMType(E.Brand, brandMType);
  return !IsBaseMType(brandMType);
}

}  // namespace

nk::WideSum ReportBalanceWide(LedgerGrouping Kind, const TAccData& E, int Mode, const QString& MType,
                              const QString& Day) {
  if (OwnCurrencyBrand(Kind, E, Mode)) return GetBrandOwnValueWide(E.Brand, Day, E.Value.ToDouble());
  return nk::AccBalanceValueWide(E, Mode, MType, Day);
}

namespace {

// Record Index's quantity as a floating count: its Value's, or its whole balance's where Value
// stopped at the range's end.
double HeldCount(const nk::AccBalances& Records, size_t Index) {
  const nk::WideSum balance = Records.Balance(Index);
  return balance.Beyond() ? balance.ToDouble() : Records.Records()[Index].Value.ToDouble();
}

}  // namespace

nk::WideSum ReportBalanceExact(LedgerGrouping Kind, const nk::AccBalances& Records, size_t Index, int Mode,
                               const QString& MType, const QString& Day) {
  const TAccData& e = Records.Records()[Index];
  if (OwnCurrencyBrand(Kind, e, Mode)) return GetBrandOwnValueWide(e.Brand, Day, HeldCount(Records, Index));
  return nk::AccBalanceValueExact(Records, Index, Mode, MType, Day);
}

nk::WideSum ReportBalanceChange(LedgerGrouping Kind, const nk::AccBalances& Records, size_t Index, int Mode,
                                const QString& MType, const QString& Prev, const QString& Today, bool& Brand) {
  const TAccData& E = Records.Records()[Index];
  Brand = IsBrandCode(E.AccNo);
  // A member without balance, or a plain account in the base currency, does not move.
  if (E.Value.raw == 0) return {};
  if (OwnCurrencyBrand(Kind, E, Mode)) {
    const double count = HeldCount(Records, Index);
    return GetBrandOwnValueWide(E.Brand, Today, count) - GetBrandOwnValueWide(E.Brand, Prev, count);
  }
  if (!nk::AccBalanceRevalued(E, Mode)) return {};
  // From the whole balance: one past the range stopped in Value.
  return nk::AccBalanceValueExact(Records, Index, Mode, MType, Today) -
         nk::AccBalanceValueExact(Records, Index, Mode, MType, Prev);
}

namespace {

void BySign(const nk::WideSum& v, TEntrySplit& s) { (v.raw >= 0 ? s.In : s.Out) += v; }
void CountBySign(double q, TEntrySplit& s) { (q >= 0 ? s.CountIn : s.CountOut) += q; }

bool IsPositionTrade(TTRType t) {
  return t == ttPossSell || t == ttPossBuy || t == ttCreSell || t == ttBuyBack || t == ttCreBuy || t == ttSellBack;
}

}  // namespace

TEntrySplit SplitEntry(LedgerGrouping Kind, const QString& KeyCode, const QString& Members, const TActData& L, int Mode,
                       const nk::WideSum& Amount) {
  TEntrySplit s;
  const auto member = [&](const QString& code) { return !code.isEmpty() && Members.contains(code); };
  const QChar cls = KeyCode.size() > 2 ? KeyCode.at(2) : QChar();
  const bool accountSide = cls == u'0' || cls == u'1' || cls == u'2' || cls == u'4';
  // The account totals' own-currency copies value a brand holding in the brand's own currency.
  const bool ownCurrencyRule = Kind == LedgerGrouping::AccountTotals && Mode > 0 && [&] {
    // Deviation: only a brand whose currency is not the base currency, as the copies' openings and
    // valuations take it: a yen stock in a dollar account's row counted its trades in yen beside
    // dollars (opening, increase and decrease of $-19,082.14 for a closing of $278.57).
    QString brandMType;
    GetBrandMType(L.Brand, brandMType);
    return !IsBaseMType(brandMType);
  }();
  const bool trade = IsTradeAct(L.ActType, true);
  const bool accMember = member(L.AccNo), catMember = member(L.CatNo);
  QString cash = L.AccNo;
  if (cash.size() > 1) cash[1] = u'S';
  const bool cashMember = accountSide && trade && IsPositionTrade(L.TRType) && member(cash);
  if (accountSide) {
    if (accMember) {
      if (catMember && trade && (L.TRType == ttBuyBack || L.TRType == ttSellBack)) {
        const double q = (nk::SaturatedNeg(L.CValue)).ToDouble();
        nk::WideSum x = Mode == 0 ? GetBrandBaseValueWide(L.Brand, L.JDate, q)
                                  : GetBrandMTypeValueWide(nk::CachedAccMType(L.AccNo), L.Brand, L.JDate, q);
        if (ownCurrencyRule && IsBrandCode(L.CatNo)) x = GetBrandOwnValueWide(L.Brand, L.JDate, q);
        BySign(x, s);
        // The quantity moves like every other line's: by its sign, apart from the money sums.
        CountBySign(L.BCount, s);
      } else {
        nk::WideSum x = AccountSideAmountWide(L, Mode, KeyCode.mid(3, 2) == u"A4");
        // Deviation: in the account's own currency the step keeps a brand holding's side (shares
        // moved into a dollar investment account) as a number of shares, added to dollars.
        if (Mode == 2 && IsBrandCode(L.AccNo))
          x = GetBrandMTypeValueWide(nk::CachedAccMType(KeyCode.mid(2, 8)), L.Brand, L.JDate, L.AValue.ToDouble());
        if (ownCurrencyRule && IsBrandCode(L.AccNo)) x = GetBrandOwnValueWide(L.Brand, L.JDate, L.AValue.ToDouble());
        if (L.CatNo.startsWith(u'6')) s.In += x;
        else if (L.CatNo.startsWith(u'7')) s.Out += x;
        else BySign(x, s);
        if (L.CatNo.startsWith(u'6')) s.CountIn += L.BCount;
        else if (L.CatNo.startsWith(u'7')) s.CountOut += L.BCount;
        else CountBySign(L.BCount, s);
      }
    }
    if (catMember) {
      if (IsMoveAct(L.ActType, false)) {
        const Currency own = L.CValue.raw != 0 ? L.CValue : nk::SaturatedNeg(L.AValue);
        nk::WideSum x = own;
        if (Mode == 0) x = ToBaseValueWide(nk::CachedAccMType(L.CatNo), L.JDate, own);
        BySign(x, s);
      } else if (L.CValue.raw != 0) {
        const double q = L.CValue.ToDouble();
        nk::WideSum x = L.CValue;
        if (Mode == 0) x = GetBrandBaseValueWide(L.Brand, L.JDate, q);
        else if (!IsBrandCode(KeyCode.mid(2, 8))) x = GetBrandMTypeValueWide(nk::CachedAccMType(L.AccNo), L.Brand, L.JDate, q);
        if (ownCurrencyRule && IsBrandCode(L.CatNo)) x = GetBrandOwnValueWide(L.Brand, L.JDate, q);
        BySign(x, s);
        CountBySign(L.BCount, s);
      }
    }
    if (cashMember) {
      const bool closing = L.TRType == ttBuyBack || L.TRType == ttSellBack;
      const Currency own = (L.TRType == ttPossSell || L.TRType == ttCreSell) ? L.IValue : nk::SaturatedNeg(L.IValue);
      nk::WideSum x = closing ? Amount : nk::WideSum(own);
      // Amount is already in the base currency in mode 0: converting it again multiplied a
      // dollar account's buy-back cash by the rate twice (28,000 yen shown as 3,920,000).
      if (Mode == 0 && !closing) x = ToBaseValueWide(nk::CachedAccMType(L.AccNo), L.JDate, own);
      BySign(x, s);
      CountBySign(L.BCount, s);
    }
  }
  if (accMember && catMember) (Amount.raw >= 0 ? s.InnerIn : s.InnerOut) += Amount;
  // A trade between the deposit and the unsettled cash moves inside the key as well, though its
  // position is not a member: the closing's cash took the deposit's part of the amount once more.
  if (accMember + catMember + cashMember >= 2) s.InnerRest = Amount - s.In - s.Out;
  return s;
}

}  // namespace nk::repo
