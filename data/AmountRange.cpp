#include "data/AmountRange.h"

#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

QString AmountBeyondRangeMessage() { return QStringLiteral("扱える範囲を超える金額を入力することはできません。"); }

QString SumBeyondRangeMessage() {
  return QStringLiteral("集計した金額が扱える範囲を超えました。\r\r") +
         QStringLiteral("範囲を超えた集計は、扱える最大の金額で表示されます。大きすぎる金額のデータを確認してください。");
}

namespace {
bool gSumBeyondRangeTold = false;
bool gRunningTotalBeyondRangeTold = false;
}  // namespace

void TellSumBeyondRange() {
  if (gSumBeyondRangeTold) return;
  gSumBeyondRangeTold = true;
  ShowInfoMessage(SumBeyondRangeMessage());
}

void TellRunningTotalBeyondRange() {
  if (gRunningTotalBeyondRangeTold) return;
  gRunningTotalBeyondRangeTold = true;
  ShowInfoMessage(SumBeyondRangeMessage());
}

void ResetSumBeyondRangeTold() { gSumBeyondRangeTold = gRunningTotalBeyondRangeTold = false; }

bool EnteredAmount(long double Value, Currency& Out) {
  if (Currency::FromDoubleChecked(Value, Out)) return true;
  ShowInfoMessage(AmountBeyondRangeMessage());
  return false;
}

bool EnteredAmountText(const QString& Text, Currency& Out) { return EnteredAmount(ParseShownAmount(Text), Out); }

bool AmountFits(long double Value) {
  Currency c;
  return Currency::FromDoubleChecked(Value, c);
}

bool AmountTextFits(const QString& Text) { return AmountFits(ParseShownAmount(Text)); }

}  // namespace nk
