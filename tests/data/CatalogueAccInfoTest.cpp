// [ACCINFO] entries: reading through the kept copy, noticing every change of the file, and the
// starting holdings of an investment account.
#include <gtest/gtest.h>

#include <QFile>

#include "common/TestSupport.h"
#include "data/AccInfo.h"
#include "platform/IniFile.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

class AccInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TempDBPath = nktest::MakeScratchSubdir("accinfo") + "/";
    file = TempDBPath + "Nokaru.BTF";
    nk::InvalidateAccInfoCache();
  }
  QString file;
};

TEST_F(AccInfoTest, MissingFileOrSectionGivesEmpty) {
  EXPECT_EQ(GetAccInfo("1A000001"), "");
  nk::MemIniFile ini(file);
  ini.WriteString("SYSTEM", "DataVersion", "6.2");
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(GetAccInfo("1A000001"), "");
  EXPECT_EQ(GetAccInfo(""), "");
}

TEST_F(AccInfoTest, EntriesRoundTripAsCommaText) {
  const QString bank = "みずほ銀行\t新宿 支店\t0\t1234567\t03-1234-5678\t0.02";
  const QString odd = "a,b\t\"quoted\"\t\tlast";
  ASSERT_TRUE(nk::WriteAccInfo("1A000001", bank));
  ASSERT_TRUE(nk::WriteAccInfo("1A000002", odd));
  EXPECT_EQ(GetAccInfo("1A000001"), bank);
  EXPECT_EQ(GetAccInfo("1A000002"), odd);
  EXPECT_EQ(GetAccInfo("1a000001"), bank);  // codes are upper case in the file
  EXPECT_EQ(GetAccInfo("1A000003"), "");
  ASSERT_TRUE(nk::DeleteAccInfo("1A000001"));
  EXPECT_EQ(GetAccInfo("1A000001"), "");
  EXPECT_EQ(GetAccInfo("1A000002"), odd);
}

TEST_F(AccInfoTest, KeptCopyFollowsChangesMadeByOthers) {
  ASSERT_TRUE(nk::WriteAccInfo("2A000008", "x\ty\t00000010"));
  EXPECT_EQ(GetTabField(GetAccInfo("2A000008"), nk::kAccInfoLoanKeyNo), "00000010");
  {
    // Another part of the program rewrites the file (same length, new value).
    nk::MemIniFile ini(file);
    ini.WriteString("ACCINFO", "2A000008", "x,y,00000011");
    ASSERT_TRUE(ini.UpdateFile());
  }
  EXPECT_EQ(GetTabField(GetAccInfo("2A000008"), 3), "00000011");
  // Another data set's file in its place.
  QFile::remove(file);
  EXPECT_EQ(GetAccInfo("2A000008"), "");
  nktest::WriteAllBytes(file, "[ACCINFO]\r\n2A000008=p,q,00000099\r\n");
  EXPECT_EQ(GetTabField(GetAccInfo("2A000008"), 3), "00000099");
}

TEST_F(AccInfoTest, HoldingsBelieveTheCountOnlyAsFarAsFieldsFollow) {
  const QString sevenFields = "1\t10001\t2019/05/01\t01\t100\t1500\t150000";
  const QString info = "2\t1\t10001\t2019/05/01\t00\t100\t1500\t150000\t0\t2\t10001\t2019/06/01\t01\t30.5\t1600\t48800\t12";
  const auto holdings = nk::AccInfoHoldings(info);
  ASSERT_EQ(holdings.size(), 2u);
  EXPECT_EQ(holdings[0].Brand, "10001");
  EXPECT_EQ(holdings[0].TRType, ttPoss);
  EXPECT_EQ(holdings[0].Quantity, 100);
  EXPECT_EQ(holdings[1].TRType, ttPossSell);
  EXPECT_EQ(holdings[1].Quantity, 30.5L);
  EXPECT_EQ(holdings[1].Fees, "12");

  EXPECT_EQ(nk::AccInfoHoldings("5\t" + sevenFields).size(), 0u);           // one field short of a group
  EXPECT_EQ(nk::AccInfoHoldings("9\t1\t10001\t\t00\t1\t\t\t").size(), 1u);  // count beyond the groups
  EXPECT_EQ(nk::AccInfoHoldings("-3\t1\t10001\t\t00\t1\t\t\t").size(), 0u);
  EXPECT_EQ(nk::AccInfoHoldings("").size(), 0u);
  EXPECT_EQ(nk::AccInfoHoldings("x").size(), 0u);
}

}  // namespace
