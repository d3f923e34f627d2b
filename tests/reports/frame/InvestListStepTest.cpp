// The brand reports' data step: the realised list of the period's end and the summary of every
// requested group, against hand-worked trades, an independent sum over the trade lines and the
// program's own holdings list.
#include <map>
#include <ostream>

#include "reports/frame/ReportCall.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "reports/frame/InvestListStep.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/TestSupport.h"
#include "tests/invest/InvestFixture.h"

namespace nktest {
namespace {

const QString kTradeReport = QStringLiteral("銘柄別運用取引明細　報告書");
const QString kGainReport = QStringLiteral("銘柄別譲渡損益明細　報告書");

class InvestListStepTest : public InvestFixture {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  void SetUp() override {
    InvestFixture::SetUp();
    request_.Date1 = QStringLiteral("2024/03/01");
    request_.Date2 = QStringLiteral("2024/12/31");
    request_.Order1 = 1;
    request_.SetTitle(kTradeReport);
  }
  void TearDown() override {
    request_.SetTitle(QString());
    InvestFixture::TearDown();
  }
  // The step in a report module of its own, as one request runs it.
  bool Run() {
    nk::repo::TDataForm module;
    return nk::repo::MakeInvestList(module, request_, work_);
  }
  // Trade lines as field lists (index 0 = field 1), of one trade type when given.
  std::vector<QStringList> Trades(TTRType type = ttNone) const {
    std::vector<QStringList> out;
    for (const QString& l : work_.InvestList) {
      const QStringList f = l.split(u'\t');
      if (f[0].startsWith(QLatin1String(".3")) && (type == ttNone || CodeToTRType(f[2]) == type)) out.push_back(f);
    }
    return out;
  }
  QStringList Summary(const QString& key) const {
    for (const QString& l : work_.KeyList)
      if (GetTabField(l, 1) == key) return l.split(u'\t');
    return {};
  }
  // A yen fund priced per 10,000 units.
  static void MakeFundOfTenThousand() {
    BrandList->Put(BrandList->IndexOfKey(QStringLiteral("20001")), QStringLiteral("20001\tファンド\tF01\t0\tJP\t0\t4\t1"));
  }

  nk::repo::ReportWork work_;  // the requested groups, rewritten into summaries, and the trade lines
};

struct StepCase {
  const char* name;
  std::vector<Step> steps;
  const char* report;          // "gain": the capital-gains report
  const char* key;             // the requested group
  QStringList summary;         // the key line's fields 3 to 8 of the group
  TTRType sale = ttNone;       // the trade whose sale amount and gain are checked
  const char* amount = "";     // its field 15
  const char* gain = "";       // its field 17
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

const std::vector<StepCase> kStepCases = {
    {"selling 100 at an average of 1,000 for 90,000 with 500 fees",
     {{"2024/01/10", ttBuy, "10001", 100, 1000, 100000, 0, 0, true},
      {"2024/03/10", ttSell, "10001", 100, 900, 90000, 500, 0, true}},
     "", "110001", {"100", "100000", "1000", "-10500", "1", "1"}, ttSell, "90000", "-10500"},
    {"buying back 100 of a short position at an average of 1,000",
     {{"2024/01/10", ttCreSell, "10001", 100, 1000, 100000, 0, 0, true},
      {"2024/03/10", ttBuyBack, "10001", 100, 900, 90000, 500, 1, true}},
     "", "510001", {}, ttBuyBack, "-90000", "9500"},
    {"a fund of unit 10,000 selling 20,000 at an average of 12,345",
     {{"2024/01/10", ttBuy, "20001", 20000, 12345, 24690, 0, 0, true},
      {"2024/03/10", ttSell, "20001", 20000, 13000, 26000, 0, 0, true}},
     "", "220001", {"20000", "24690", "12345", "1310", "1", "1"}, ttSell, "26000", "1310"},
    {"a trade on the first day counts and one the day before is carried",
     {{"2024/02/29", ttBuy, "10001", 100, 1000, 100000, 0, 0, true},
      {"2024/03/01", ttBuy, "10001", 50, 1300, 65000, 0, 0, true}},
     "", "110001", {"100", "100000", "1000", "0", "1", "0"}},
    {"a dividend is a sale of the trade report",
     {{"2024/01/10", ttBuy, "10001", 100, 1000, 100000, 0, 0, true},
      {"2024/03/10", ttDiv, "10001", 0, 0, 3000, 0, 0, true}},
     "", "110001", {"100", "100000", "1000", "3000", "1", "1"}, ttDiv, "3000", "3000"},
    {"the capital-gains report drops the dividend",
     {{"2024/01/10", ttBuy, "10001", 100, 1000, 100000, 0, 0, true},
      {"2024/03/10", ttDiv, "10001", 0, 0, 3000, 0, 0, true}},
     "gain", "110001", {"100", "100000", "1000", "0", "0", "0"}},
    // Figures past what an amount holds are kept whole, as the list writes them: no stop at the
    // range's end.
    {"two losses of nearly 900 trillion each: their sum past the range",
     {{"2024/01/10", ttBuy, "10001", 1e12, 900, 900000000000000, 0, 0, true},
      {"2024/02/13", ttBuy, "10001", 1e12, 900, 900000000000000, 0, 0, true},
      {"2024/03/10", ttSell, "10001", 1e12, 0.000000001, 1000, 0, 0, true},
      {"2024/03/20", ttSell, "10001", 1e12, 0.000000001, 1000, 0, 0, true}},
     "", "110001", {"2000000000000", "922337203685477.5807", "900", "-1799999999998000", "2", "2"}},
    {"a sale for nothing with a fee of 30 trillion after a book of 900 trillion: one loss past the range",
     {{"2024/01/10", ttBuy, "10001", 1e12, 900, 900000000000000, 0, 0, true},
      {"2024/03/10", ttSell, "10001", 1e12, 0, 0, 30000000000000, 0, true}},
     "", "110001", {"1000000000000", "900000000000000", "900", "-930000000000000", "1", "1"}, ttSell, "0",
     "-930000000000000"},
    {"by brand a move between the accounts is no trade",
     {{"2024/01/10", ttBuy, "10001", 100, 1000, 100000, 0, 0, true},
      {"2024/03/10", ttMove, "10001", 40, 0, 0, 0, 0, false}},
     "", "110001", {"100", "100000", "1000", "0", "0", "0"}},
};

class InvestListStepCaseTest : public InvestListStepTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(InvestListStepCaseTest, GivesItsGainCarryAndCounts) {
  const StepCase& c = GetParam();
  ScopedMessageResponder answers;
  MakeFundOfTenThousand();
  WriteSteps(c.steps);
  request_.SetTitle(QLatin1String(c.report) == QLatin1String("gain") ? kGainReport : kTradeReport);
  work_.KeyList = {QString::fromLatin1(c.key) + QStringLiteral("\t名前\t"),
                   // Requested but neither held nor traded: it leaves the list.
                   QStringLiteral("130001\t債券Ｘ\t")};
  ASSERT_TRUE(Run());
  ASSERT_EQ(work_.KeyList.size(), 1);
  const QStringList s = Summary(QString::fromLatin1(c.key));
  ASSERT_EQ(s.size(), 8);
  EXPECT_EQ(s.mid(0, 2), QStringList({QString::fromLatin1(c.key), QStringLiteral("名前")}));
  if (!c.summary.isEmpty()) EXPECT_EQ(s.mid(2), c.summary);
  if (c.sale != ttNone) {
    const std::vector<QStringList> sale = Trades(c.sale);
    ASSERT_EQ(sale.size(), 1u);
    EXPECT_EQ(sale[0][14], c.amount);
    EXPECT_EQ(sale[0][16], c.gain);
    EXPECT_EQ(sale[0].size(), 31);
  }
  EXPECT_TRUE(Trades(ttMove).empty());
  if (request_.Title == kGainReport) {
    EXPECT_TRUE(Trades(ttDiv).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, InvestListStepCaseTest, ::testing::ValuesIn(kStepCases),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST_F(InvestListStepTest, NothingToShowIsToldAndAnswersFalse) {
  ScopedMessageResponder answers;
  work_.KeyList = {QStringLiteral("110001\tトヨタ\t")};
  EXPECT_FALSE(Run()) << "no trade at all";
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1000, 100000, 0, 0, true},
              {"2024/02/10", ttSell, "10001", 100, 1100, 110000, 0, 0, true}});
  EXPECT_FALSE(Run()) << "sold out before the period: nothing carried, nothing traded";
  request_.Order1 = 2;
  EXPECT_FALSE(Run()) << "neither by account nor by brand: no list";
  EXPECT_EQ(answers.Texts(), QStringList({"対象データはありませんでした。", "対象データはありませんでした。",
                                          "対象データはありませんでした。"}));
}

TEST_F(InvestListStepTest, AHalfUnitCarriedInKeepsItsGroup) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 0.5, 1200, 600, 0, 0, true}});
  work_.KeyList = {QStringLiteral("110001\tトヨタ\t")};
  ASSERT_TRUE(Run());
  EXPECT_EQ(Summary(QStringLiteral("110001")).mid(2), QStringList({"0.5", "600", "1200", "0", "0", "0"}));
}

// Sums of a group line's fields over its trade lines, the values of its last trade line and the
// holdings the program's own investment list shows for the period's end.
TEST_F(InvestListStepTest, GroupLinesAndHoldingsAgreeWithTheirTradesAndTheProgramsList) {
  // Yen and dollar brands in the dollar and the yen account, bought and sold before and in the
  // period.
  WriteSteps({{"2024/01/10", ttBuy, "10001", 300, 1500, 3000, 5},
              {"2024/01/15", ttBuy, "20001", 40, 12.5, 75000, 300, 0, true},
              {"2024/02/12", ttBuy, "10001", 200, 1600, 48000, 200, 0, true},
              {"2024/03/05", ttSell, "10001", 120, 1700, 1360, 4},
              {"2024/04/08", ttSell, "20001", 15, 13.25, 29800, 250, 0, true},
              {"2024/05/20", ttBuy, "10001", 80, 1650, 880, 2},
              {"2024/06/11", ttSell, "10001", 50, 1800, 90000, 300, 0, true},
              {"2024/07/01", ttDiv, "20001", 0, 0, 1200, 0, 0, true},
              {"2024/08/30", ttBuy, "20001", 10, 12.0, 18000, 100, 0, true}});
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    request_.Order1 = order;
    work_.KeyList.clear();
    if (order == 1) {
      work_.KeyList = {QStringLiteral("110001\tトヨタ\t"), QStringLiteral("220001\tファンド\t")};
    } else {
      for (int i = 0; i < AccountList->Count(); ++i)
        if (GetTabField(AccountList->Strings(i), 4) == QLatin1String("15"))
          work_.KeyList << AccountList->Key(i) + u'\t' + GetTabField(AccountList->Strings(i), 2) + u'\t';
    }
    ASSERT_TRUE(Run());
    std::map<QString, QString> holdings;  // group key -> quantity after its last trade
    QStringList group;
    std::vector<QStringList> trades;
    const auto check = [&] {
      if (group.isEmpty()) return;
      ASSERT_FALSE(trades.empty());
      for (int f : {7, 9, 15, 16, 17, 19, 20, 23, 24, 25, 26, 29, 30}) {
        nk::WideSum sum;
        for (const QStringList& t : trades) sum += Currency::FromDouble(ParseFloat(t[f - 1]));
        EXPECT_EQ(Currency::FromDouble(ParseFloat(group[f - 1])), sum) << "field " << f;
      }
      for (int f : {8, 10, 27, 28}) EXPECT_EQ(group[f - 1], trades.back()[f - 1]) << "field " << f;
      holdings[group[0].mid(order == 1 ? 8 : 2, order == 1 ? 5 : 6)] = group[7];
    };
    for (const QString& l : work_.InvestList) {
      const QStringList f = l.split(u'\t');
      if (f[0].startsWith(QLatin1String("+2"))) {
        check();
        group = f;
        trades.clear();
        EXPECT_EQ(f.size(), 30);
      } else {
        trades.push_back(f);
      }
    }
    check();

    // The program's holdings list at the period's end.
    form_->InvestTableMake(ParseDate(request_.Date2), QString(), false);
    TStringListEs view;
    form_->InvestListMake(order == 1 ? ikBrand : ikAccount, imHolder, ParseDate(request_.Date2), view, false, u'2');
    std::map<QString, QString> viewed;
    for (const QString& l : view)
      if (l.startsWith(QLatin1String("+2"))) viewed[view.Key(l)] = GetTabField(l, 8);
    EXPECT_EQ(holdings, viewed);
  }
}

TEST_F(InvestListStepTest, TheCarriedBookOfADollarBrandIsInYen) {
  WriteSteps({{"2024/01/15", ttBuy, "20001", 40, 12.5, 75000, 300, 0, true},
              {"2024/03/08", ttBuy, "20001", 10, 12.0, 18000, 100, 0, true}});
  work_.KeyList = {QStringLiteral("220001\tファンド\t")};
  ASSERT_TRUE(Run());
  const QStringList carried = Trades().front();
  const QStringList s = Summary(QStringLiteral("220001"));
  EXPECT_EQ(s[3], carried[26]);
  EXPECT_EQ(s[4], carried[27]);
  EXPECT_NE(carried[26], carried[9]) << "the dollar book differs from the yen one";
  EXPECT_EQ(s[3], "75300");
}

TEST_F(InvestListStepTest, ABrandReportLeavesTheProgramsInvestmentListAsItWas) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 300, 1500, 3000, 5},
              {"2024/04/05", ttSell, "10001", 120, 1700, 1360, 4}});
  // The program's investment view shows 15 February.
  const TDateTime viewDate = nk::EncodeDate(2024, 2, 15);
  form_->InvestTableMake(viewDate, QString(), false);
  TStringListEs before;
  form_->InvestListMake(ikAccount, imHolder, viewDate, before, false, u'0');
  work_.KeyList = {QStringLiteral("110001\tトヨタ\t")};
  ASSERT_TRUE(Run());
  TStringListEs again, byBrand;
  form_->InvestListMake(ikAccount, imHolder, viewDate, again, false, u'0');
  EXPECT_EQ(again.Lines(), before.Lines());
  // Switching the view's kind lists its own date: 300 held, not the 180 after the report's period.
  form_->InvestListMake(ikBrand, imHolder, viewDate, byBrand, false, u'2');
  ASSERT_GT(byBrand.Count(), 0);
  EXPECT_EQ(GetTabField(byBrand[0], 8), "300");
}

}  // namespace
}  // namespace nktest
