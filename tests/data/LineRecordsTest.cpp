// Line record helpers: clearing, the rate caches, and the matchers of budget lines, memo texts
// and viewer cells.
#include <gtest/gtest.h>

#include "controls/TStringListEs.h"
#include "data/LineRecords.h"
#include "store/TypeDef.h"

namespace {

TEST(LineRecordsTest, ClearingLeavesSevenZeroLineType) {
  TActData l;
  l.JDate = "2024/01/01";
  l.AValue = Currency::FromInt(5);
  l.TRType = ttBuy;
  l.BCount = 3;
  ActDataClear(l);
  EXPECT_TRUE(l.JDate.isEmpty());
  EXPECT_EQ(l.ActType, "0000000");
  EXPECT_EQ(l.AValue, Currency{});
  EXPECT_EQ(l.TRType, ttNone);
  EXPECT_EQ(l.BCount, 0);
}

TEST(LineRecordsTest, RateCachesFollowTheLists) {
  if (!MTypeList) MTypeList = new TStringListEs;
  MTypeList->Clear();
  MTypeList->Add("JP\t円");
  MTypeList->Add("US\tドル");
  MRateCache.assign(5, TMRatePeriod{"2024/01/01", "2100/01/01", 3});
  MRateCacheClear();
  ASSERT_EQ(MRateCache.size(), 2u);
  EXPECT_TRUE(MRateCache[0].Date1.isEmpty());
  EXPECT_EQ(MRateCache[1].MRate, 0);
}

TEST(LineRecordsTest, Matchers) {
  TObjRec cell;
  cell.KeyNoStr = "6A0000017A000001";
  Currency v;
  EXPECT_TRUE(GetObjRecKeyValue(cell, "7A000001", v, Currency::FromInt(9)));
  EXPECT_EQ(v, Currency::FromInt(9));
  EXPECT_FALSE(GetObjRecKeyValue(cell, "7A000001", v, Currency{}));  // amount 0 never matches
  EXPECT_FALSE(GetObjRecKeyValue(cell, "7A000002", v, Currency::FromInt(9)));

  TSearchInfo c;
  c.Value1 = c.Value2 = Currency::FromInt(1000);
  TBudData b;
  b.CatNo = "6A000001";
  b.Value = Currency::FromInt(1000);
  EXPECT_TRUE(IsBudSearchMatch(b, c));
  b.CatNo = "7A000001";
  EXPECT_FALSE(IsBudSearchMatch(b, c));  // an expense of 1000 is budgeted as -1000
  b.Value = Currency::FromInt(-1000);
  EXPECT_TRUE(IsBudSearchMatch(b, c));
  c.Notes2 = "旅行";
  b.Notes = "  ";
  EXPECT_FALSE(IsBudSearchMatch(b, c));  // a blank memo never matches a memo word
  b.Notes = "夏の旅行";
  EXPECT_TRUE(IsBudSearchMatch(b, c));

  EXPECT_TRUE(IsNotesMatch({"a"}, TSearchInfo{}));
  TSearchInfo n;
  n.Notes5 = "雨";
  EXPECT_TRUE(IsNotesMatch({"", "  晴れ", "午後から雨"}, n));
  EXPECT_FALSE(IsNotesMatch({"晴れ"}, n));
}

}  // namespace
