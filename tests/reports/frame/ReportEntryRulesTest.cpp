// The pieces the report tables and the drill-down list share, as tables of cases: the key index
// against the substring rule it replaces, the entry rules (group list, cash-flow sub-keys), the
// split of a line into increase, decrease and quantities, the row order of the detail table and
// the signs of the account totals.
#include <gtest/gtest.h>

#include "reports/frame/ReportCall.h"
#include "reports/frame/CashFlowCodes.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportKeyIndex.h"
#include "reports/frame/ReportKeyLines.h"
#include "reports/frame/ReportRowWriter.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {
namespace {

using nk::repo::ReportKeyIndex;

TEST(ReportKeyIndexTest, FindsTheKeysTheSubstringRuleFinds) {
  const QStringList keys{
      "1A000001\t普通預金\t1A000001",
      "1F000001\t銀行\t1A0000011A000002",
      "7A000001\t食費\t7A000001",
      "9A600001\t収支\t6A0000017A000001",
      "0H900000\t純資産\t1A0000012A000007",    // class 0: every line is tested
      "9S600001\t収入による入金\t9S600001",  // cash flow: every line is tested
      "1A000009\t現金\t1A00000",             // no run of codes: every line is tested
      // Codes joined with ";" as the menu writes them; nine of them make 80 characters, a
      // multiple of a code's length that must not be cut into eight-character pieces.
      "6H900000\t収入\t6H900000;6F000001;6A000001;6F800000;6A900000;6F900000;6F000002;6A000002;6N900000",
      "7H900000\t支出\t7H900000;7A000001;7A000002",
  };
  const ReportKeyIndex index(keys);
  struct Case {
    const char* acc;
    const char* cat;
  };
  for (const Case& c : {Case{"1A000001", "7A000001"}, Case{"1A000002", "6A000001"}, Case{"2A000007", "7A000002"},
                        Case{"1A400003", "1A000001"}, Case{"1S400003", "00000000"}, Case{"1A000009", "7A000009"},
                        Case{"1A000001", "6A000002"}}) {
    SCOPED_TRACE(std::string(c.acc) + " " + c.cat);
    std::vector<int> got;
    index.Candidates(c.acc, c.cat, got);
    for (int k = 0; k < keys.size(); ++k) {
      const QString members = GetTabField(keys[k], 3);
      QString cash = c.acc;
      cash[1] = u'S';
      const bool substring = members.contains(c.acc) || members.contains(c.cat) || members.contains(cash);
      const bool taken = std::find(got.begin(), got.end(), k) != got.end();
      // Every key the substring rule finds is a candidate; a candidate beyond it is an "always" key.
      if (substring) {
        EXPECT_TRUE(taken) << k;
      } else if (taken) {
        EXPECT_TRUE(index.Always(k)) << k;
      }
    }
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  }
  QStringList codes;
  EXPECT_TRUE(nk::repo::SplitMemberCodes(QStringLiteral("6A000001;6A0000027A000001"), codes));
  EXPECT_EQ(codes, QStringList({"6A000001", "6A000002", "7A000001"}));
  EXPECT_FALSE(nk::repo::SplitMemberCodes(QStringLiteral("6A000001;6A00002"), codes));
  EXPECT_TRUE(codes.isEmpty());
}

TEST(ReportRowWriterTest, RowsOfADateSortBroughtForwardStartedRevaluedThenLines) {
  struct Case {
    const char* actNo;
    char16_t sort;
  };
  for (const Case& c : {Case{"SYSLINE0", u'0'}, Case{"SYSLINE1", u'0'}, Case{"TOTLINE0", u'0'}, Case{"TOTLINE1", u'1'},
                        Case{"SYSLINE2", u'2'}, Case{"SYSLINE3", u'3'}, Case{"SYSLINE4", u'4'},
                        Case{"000000120000", u'8'}, Case{"TOTLINE3", u'8'}})
    EXPECT_EQ(nk::repo::RowSortCode(QString::fromLatin1(c.actNo)), QChar(c.sort)) << c.actNo;
}

class ReportRulesTest : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
  nk::repo::ReportWork work_;     // the call's key lists after its data step
 protected:
  void SetUp() override {
    FillCatalogue();
    request_.SetTitle(QStringLiteral("カテゴリー(分類)の合計　報告書"));
    request_.GroupList.clear();
    DrillIsMLine = false;
    request_.Order1 = 0;
  }
  static TActData Entry(const char* acc, const char* cat, int64_t a, int64_t c = 0, const char* type = "0000000") {
    TActData l;
    l.JDate = QStringLiteral("2024/03/05");
    l.AccNo = QString::fromLatin1(acc);
    l.CatNo = QString::fromLatin1(cat);
    l.ActType = QString::fromLatin1(type);
    l.AValue = Currency::FromInt(a);
    l.CValue = Currency::FromInt(c);
    return l;
  }
};

TEST_F(ReportRulesTest, GroupListLetsALineWithoutGroupInOnlyUnderZeros) {
  struct Case {
    QStringList groups;
    const char* grpNo;
    bool counts;
  };
  const std::vector<Case> cases{
      {{}, "", true},
      {{"000001"}, "", false},
      {{"000001", "000000"}, "", true},
      {{"000001", "000000"}, "000000", true},
      {{"000001"}, "000001", true},
      {{"000001"}, "000002", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grpNo);
    request_.GroupList = c.groups;
    QString sub;
    EXPECT_EQ(nk::repo::ReportActCheck(request_, work_, nk::repo::rtRepo1, Entry("1A000001", "7A000001", -100),
                                       "7A000001", "7A000001", QString::fromLatin1(c.grpNo), sub),
              c.counts);
  }
  // The account reports do not filter by group.
  request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  request_.GroupList = QStringList{"000001"};
  QString sub;
  EXPECT_TRUE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtRepo1, Entry("1A000001", "7A000001", -100),
                                       "1A000001", "1A000001", "", sub));
}

TEST_F(ReportRulesTest, CashFlowSubKeysAndDetailFilter) {
  request_.SetTitle(QStringLiteral("キャッシュフロー　詳細　報告書"));
  work_.KeyListCopy = QStringList{"6F000001\t給与\t6A000001", "7F000001\t生活\t7A0000017A000002"};
  QString sub;
  EXPECT_TRUE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtRepo1, Entry("1A000001", "7A000002", -100),
                                       "9S700001", "9S700001", "", sub));
  EXPECT_EQ(sub, "7F000001") << "the first saved line holding the category";
  EXPECT_FALSE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtRepo1, Entry("1A000001", "7A000009", -100),
                                        "9S700001", "9S700001", "", sub))
      << "a category in no saved line is not counted";
  // A transfer from a cash account keys on its other side, otherwise on the account.
  EXPECT_TRUE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtRepo1, Entry("1A000001", "1A000002", -100),
                                       "9S700002", "9S700002", "", sub));
  EXPECT_EQ(sub, "1A000002");
  EXPECT_TRUE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtRepo1, Entry("1A000002", "1A000001", -100),
                                       "9S700002", "9S700002", "", sub));
  EXPECT_EQ(sub, "1A000002");
  // A detail line of the drill-down list lists only its own sub-key.
  EXPECT_FALSE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtPop, Entry("1A000001", "1A000002", -100),
                                        "9S700002", "9S700002;DETAIL;2A000007", "", sub));
  EXPECT_TRUE(nk::repo::ReportActCheck(request_, work_, nk::repo::rtPop, Entry("1A000001", "1A000002", -100),
                                       "9S700002", "9S700002;DETAIL;1A000002", "", sub));
}

TEST_F(ReportRulesTest, SplitEntrySidesAndSigns) {
  request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  struct Case {
    const char* name;
    const char* key;
    const char* members;
    TActData line;
    int64_t amount, in, out, innerIn, innerOut;
    int64_t rest = 0;  // of a line inside the key: its amount less what in and out hold
  };
  const std::vector<Case> cases{
      {"income", ".31A000001", "1A000001", Entry("1A000001", "6A000001", 500), 500, 500, 0, 0, 0},
      {"expense", ".31A000001", "1A000001", Entry("1A000001", "7A000001", -300), -300, 0, -300, 0, 0},
      {"refund on an expense", ".31A000001", "1A000001", Entry("1A000001", "7A000001", 50), 50, 0, 50, 0, 0},
      {"transfer, counter side", ".22A000007", "2A000007", Entry("1A000001", "2A000007", -80, 80, "0000200"), 80,
       80, 0, 0, 0},
      {"transfer with CValue 0", ".22A000007", "2A000007", Entry("1A000001", "2A000007", -80, 0, "0000200"), 80, 80,
       0, 0, 0},
      {"inside the key", ".21F000001", "1A0000012A000007", Entry("1A000001", "2A000007", -80, 80, "0000200"), -80, 80,
       -80, 0, -80, -80},
      {"category key", ".27A000001", "7A000001", Entry("1A000001", "7A000001", -300), -300, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nk::repo::TEntrySplit s =
        nk::repo::SplitEntry(nk::repo::LedgerGroupingOf(request_.Kind), c.key, c.members, c.line, 0, Currency::FromInt(c.amount));
    EXPECT_EQ(s.In, Currency::FromInt(c.in));
    EXPECT_EQ(s.Out, Currency::FromInt(c.out));
    EXPECT_EQ(s.InnerIn, Currency::FromInt(c.innerIn));
    EXPECT_EQ(s.InnerOut, Currency::FromInt(c.innerOut));
    EXPECT_EQ(s.InnerRest, Currency::FromInt(c.rest));
  }
}

TEST_F(ReportRulesTest, AccountTotalSignsByClass) {
  // Rows 1..5 (opening, increase, decrease, valuation, closing) all 100.
  const nk::repo::KeyTotal total = [](const QString& key, nk::WideSum& sum) {
    sum = Currency::FromInt(100);
    return key.endsWith(u'1') || key.endsWith(u'2') || key.endsWith(u'3') || key.endsWith(u'4') || key.endsWith(u'5');
  };
  struct Case {
    const char* code;
    const char* amounts;  // fields 6..10
  };
  for (const Case& c : {Case{"1A000001", "100 100 -100 100 100"}, Case{"2A000007", "-100 100 -100 -100 -100"},
                        Case{"4A100001", "100 100 -100 100 100"}, Case{"4A200003", "-100 100 -100 -100 -100"}}) {
    SCOPED_TRACE(c.code);
    QStringList lines{QString::fromLatin1(c.code) + "\tname\t" + QString::fromLatin1(c.code)};
    nk::repo::FinishAccountTotalLines(lines, total);
    ASSERT_GE(lines.size(), 1);
    EXPECT_EQ(GetTabField(lines[0], 5), "11111");
    QStringList amounts;
    for (int f = 6; f <= 10; ++f) amounts << GetTabField(lines[0], f);
    EXPECT_EQ(amounts.join(' '), c.amounts);
  }
}

}  // namespace
}  // namespace nktest
