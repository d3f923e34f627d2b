// The record of sums stopped at the end of the amount range: each sum that stops where it is
// narrowed (and each negation that stops) is noted into the record open on its thread, a sum
// within range or one kept wide notes nothing, no record open notes nowhere, an inner record keeps
// its stops to itself, and the narrowing still works in constant expressions.
#include <gtest/gtest.h>

#include <functional>

#include "platform/CurrencyChecked.h"
#include "platform/SumStops.h"

namespace nktest {
namespace {

constexpr Currency kTop = Currency::FromRaw(INT64_MAX), kBottom = Currency::FromRaw(INT64_MIN);

// Still constant expressions, also where they stop.
static_assert((kTop + Currency::FromRaw(1)).Within().raw == INT64_MAX);
static_assert((kBottom - Currency::FromRaw(1)).Within().raw == INT64_MIN);
static_assert(nk::SaturatedNeg(kBottom).raw == INT64_MAX);
static_assert((Currency::FromRaw(2) + Currency::FromRaw(3)).Within().raw == 5);

TEST(SumStopRecord, EachStoppedSumIsNotedAndASumWithinRangeIsNot) {
  const struct {
    const char* what;
    std::function<void()> sum;
    bool stops;
  } cases[] = {
      {"add past the top, narrowed", [] { (kTop + Currency::FromRaw(1)).Within(); }, true},
      {"add past the bottom, flag kept", [] { bool s = false; (kBottom + Currency::FromRaw(-1)).Within(s); }, true},
      {"sub past the top, narrowed", [] { (kTop - Currency::FromRaw(-1)).Within(); }, true},
      {"sub past the bottom, narrowed", [] { (kBottom - Currency::FromRaw(1)).Within(); }, true},
      {"negated bottom", [] { nk::SaturatedNeg(kBottom); }, true},
      {"negated bottom, the operator", [] { (void)-kBottom; }, true},
      {"wide sum read past the end", [] { bool s = false; (nk::WideSum(kTop) + nk::WideSum(kTop)).Within(s); }, true},
      {"sum past the end kept wide", [] { (void)(kTop + kTop + kTop); }, false},
      {"add to the top exactly", [] { (kTop - Currency::FromRaw(1) + Currency::FromRaw(1)).Within(); }, false},
      {"sub within", [] { (kBottom - Currency::FromRaw(-1)).Within(); }, false},
      {"negated top", [] { nk::SaturatedNeg(kTop); }, false},
      {"wide sum back inside", [] { bool s = false; (nk::WideSum(kTop) + nk::WideSum(kTop) - nk::WideSum(kTop)).Within(s); }, false},
  };
  for (const auto& c : cases) {
    nk::SumStopRecord record;
    c.sum();
    EXPECT_EQ(record.Stopped(), c.stops) << c.what;
    EXPECT_EQ(record.TakeUntold(), c.stops) << c.what;
    EXPECT_FALSE(record.TakeUntold()) << c.what << ": told once";
  }
}

TEST(SumStopRecord, RecordsNestAndNoneOpenNotesNowhere) {
  EXPECT_EQ(nk::SumStopRecord::Open(), nullptr);
  (kTop + kTop).Within();  // nowhere to note: nothing happens
  nk::SumStopRecord outer;
  EXPECT_EQ(nk::SumStopRecord::Open(), &outer);
  {
    nk::SumStopRecord inner;
    EXPECT_EQ(nk::SumStopRecord::Open(), &inner);
    EXPECT_NE(inner.Serial(), outer.Serial());
    (kTop + kTop).Within();
    EXPECT_TRUE(inner.Stopped());
  }
  EXPECT_EQ(nk::SumStopRecord::Open(), &outer);
  EXPECT_FALSE(outer.Stopped());
  nk::SaturatedNeg(kBottom);
  EXPECT_TRUE(outer.Stopped());
}

// A window that tells of its own stopped sums sets the open record aside while it works them:
// they are noted nowhere, and the record is open again after, nested records included.
TEST(SumStopRecord, StopsSetAsideReachNoRecord) {
  nk::SumStopRecord outer;
  {
    const nk::SumStopsAside aside;
    EXPECT_EQ(nk::SumStopRecord::Open(), nullptr);
    nk::SaturatedNeg(kBottom);
    {
      nk::SumStopRecord inner;
      (kTop + kTop).Within();
      EXPECT_TRUE(inner.Stopped());
    }
    EXPECT_EQ(nk::SumStopRecord::Open(), nullptr);
  }
  EXPECT_EQ(nk::SumStopRecord::Open(), &outer);
  EXPECT_FALSE(outer.Stopped());
  nk::SaturatedNeg(kBottom);
  EXPECT_TRUE(outer.Stopped());
}

// The call set on the record comes at the first stop, and not again until the record was asked;
// one set after a stop comes at once; a record that told calls nothing more.
TEST(SumStopRecord, TheStopCallComesOnceUntilTheRecordIsAsked) {
  nk::SumStopRecord record;
  int calls = 0;
  record.SetOnStop([&] { ++calls; });
  EXPECT_EQ(calls, 0);
  (kTop + kTop).Within();
  (kTop + kTop).Within();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(record.TakeUntold());
  (kTop + kTop).Within();
  EXPECT_EQ(calls, 1);

  nk::SumStopRecord second;
  (kBottom - kTop).Within();
  int late = 0;
  second.SetOnStop([&] { ++late; });
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace nktest
