// The record of sums stopped at the end of the amount range: each saturating sum that stops is
// noted into the record open on its thread, a sum within range notes nothing, no record open
// notes nowhere, an inner record keeps its stops to itself, and the sums still work in constant
// expressions.
#include <gtest/gtest.h>

#include <functional>

#include "platform/CurrencyChecked.h"
#include "platform/SumStops.h"
#include "platform/WideSum.h"

namespace nktest {
namespace {

constexpr Currency kTop = Currency::FromRaw(INT64_MAX), kBottom = Currency::FromRaw(INT64_MIN);

// Still constant expressions, also where they stop.
static_assert(nk::SaturatedAdd(kTop, Currency::FromRaw(1)).raw == INT64_MAX);
static_assert(nk::SaturatedSub(kBottom, Currency::FromRaw(1)).raw == INT64_MIN);
static_assert(nk::SaturatedNeg(kBottom).raw == INT64_MAX);
static_assert(nk::SaturatedAdd(Currency::FromRaw(2), Currency::FromRaw(3)).raw == 5);

TEST(SumStopRecord, EachStoppedSumIsNotedAndASumWithinRangeIsNot) {
  const struct {
    const char* what;
    std::function<void()> sum;
    bool stops;
  } cases[] = {
      {"add past the top", [] { nk::SaturatedAdd(kTop, Currency::FromRaw(1)); }, true},
      {"add past the bottom, flag kept", [] { bool s = false; nk::SaturatedAdd(kBottom, Currency::FromRaw(-1), s); }, true},
      {"sub past the top", [] { nk::SaturatedSub(kTop, Currency::FromRaw(-1)); }, true},
      {"sub past the bottom", [] { nk::SaturatedSub(kBottom, Currency::FromRaw(1)); }, true},
      {"negated bottom", [] { nk::SaturatedNeg(kBottom); }, true},
      {"wide sum read past the end", [] { bool s = false; (nk::WideSum(kTop) + nk::WideSum(kTop)).Within(s); }, true},
      {"add to the top exactly", [] { nk::SaturatedAdd(kTop - Currency::FromRaw(1), Currency::FromRaw(1)); }, false},
      {"sub within", [] { nk::SaturatedSub(kBottom, Currency::FromRaw(-1)); }, false},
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
  nk::SaturatedAdd(kTop, kTop);  // nowhere to note: nothing happens
  nk::SumStopRecord outer;
  EXPECT_EQ(nk::SumStopRecord::Open(), &outer);
  {
    nk::SumStopRecord inner;
    EXPECT_EQ(nk::SumStopRecord::Open(), &inner);
    EXPECT_NE(inner.Serial(), outer.Serial());
    nk::SaturatedAdd(kTop, kTop);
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
      nk::SaturatedAdd(kTop, kTop);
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
  nk::SaturatedAdd(kTop, kTop);
  nk::SaturatedAdd(kTop, kTop);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(record.TakeUntold());
  nk::SaturatedAdd(kTop, kTop);
  EXPECT_EQ(calls, 1);

  nk::SumStopRecord second;
  nk::SaturatedSub(kBottom, kTop);
  int late = 0;
  second.SetOnStop([&] { ++late; });
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace nktest
