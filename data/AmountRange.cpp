#include "data/AmountRange.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

QString AmountBeyondRangeMessage() { return QStringLiteral("扱える範囲を超える金額を入力することはできません。"); }

QString SumBeyondRangeMessage() {
  return QStringLiteral("集計した金額が扱える範囲を超えました。\r\r") +
         QStringLiteral("範囲を超えた集計は、扱える最大の金額で表示されます。大きすぎる金額のデータを確認してください。");
}

QString RunningTotalBeyondRangeMessage() {
  return QStringLiteral("集計した残高が扱える範囲を超えました。\r\r") +
         QStringLiteral("範囲を超えた残高は「#」で表示されます。大きすぎる金額のデータを確認してください。");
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
  ShowInfoMessage(RunningTotalBeyondRangeMessage());
}

void ResetSumBeyondRangeTold() { gSumBeyondRangeTold = gRunningTotalBeyondRangeTold = false; }

void TellStoppedSums() {
  SumStopRecord* record = SumStopRecord::Open();
  if (record != nullptr && record->TakeUntold()) ShowInfoMessage(SumBeyondRangeMessage());
}

StoppedSumsToldLater::StoppedSumsToldLater() : record_(SumStopRecord::Open()) {
  if (record_ == nullptr) return;
  previous_ = record_->OnStop();
  const uint64_t serial = record_->Serial();
  // Never from inside the sum: the message waits until the event it stopped in has been handled.
  record_->SetOnStop([serial] {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, [serial] {
        const SumStopRecord* open = SumStopRecord::Open();
        if (open != nullptr && open->Serial() == serial) TellStoppedSums();
      }, Qt::QueuedConnection);
  });
}

StoppedSumsToldLater::~StoppedSumsToldLater() {
  if (record_ != nullptr) record_->SetOnStop(previous_);
}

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
