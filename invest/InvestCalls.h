#pragma once
// The calls the brand, rate and trade dialogs make into units outside this folder (the
// investment work tables and analysis view, the money viewer, the account wizard), gathered in
// one replaceable table. ResetInvestCalls() fills it with the defaults that let the dialogs run
// without those units; the program wires the real routines when it starts, and tests replace
// single members to watch or steer.
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

namespace nk {

struct InvestCalls {
  // TDataForm.InvestTableMake(date, position key, no progress window): rebuilds the investment
  // work tables from the trades of one position key dated up to the date. Default: nothing.
  std::function<void(TDateTime investDate, const QString& brandKey)> InvestTableMake;
  // TDataForm.GetInvestCount: quantity of the brand held in the spot row of the investment
  // account of accNo, leaving out trade iActNo. Default: 0.
  std::function<double(const QString& accNo, const QString& brand, const QString& iActNo)> GetInvestCount;
  // TDataForm.GetInvestChargeCount: open quantity a buy-back (sell-back) can close on the date;
  // chargeList gets one TAB line per open position (display text, trade number, type code,
  // quantity, price, amount, closed quantity). Default: empty list, 0.
  std::function<double(TDateTime tradeDate, const QString& accNo, const QString& brand, TTRType type,
                       const QString& iActNo, QStringList& chargeList)>
      GetInvestChargeCount;
  // After rates or prices were stored: TBaseViewFrame.FrameReshow of the money viewer, then,
  // while the investment analysis is the active view, TInvViewFrame.FrameReshow and its
  // OnRateChanged. Default: nothing.
  std::function<void()> RateReshow;
  // The money viewer's account grid repainted (brand names or flags changed). Default: nothing.
  std::function<void()> AccGridRepaint;
  // TDataForm.BaseViewDisp: the money viewer's values recomputed. Default: nothing.
  std::function<void()> BaseViewDisp;
  // The account wizard ExecuteAccount(calledForm, emAdd): its modal result. Default: mrCancel
  // (the wizard is not part of this folder).
  std::function<int(const QString& calledForm)> ExecuteAccountAdd;
};

// The table the dialogs of this folder call through.
InvestCalls& InvestServices();
// Puts the defaults back into every member.
void ResetInvestCalls();

}  // namespace nk
