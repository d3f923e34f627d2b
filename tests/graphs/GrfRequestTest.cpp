// Reading a graph request: the keys, the year-over-year period, the raw scan of the key list,
// the pruning of accounts that open after the period, and requests as the host writes them.
#include <gtest/gtest.h>

#include "graphs/GrfRequest.h"
#include "shell/PrnMenuRules.h"
#include "store/FuncsDate.h"
#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

// A request file written byte for byte (UTF-16 LE with its mark, CR LF).
void WriteRawRequest(const QString& text) {
  QByteArray bytes("\xFF\xFE", 2);
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  bytes.append(reinterpret_cast<const char*>(crlf.utf16()), crlf.size() * 2);
  ASSERT_TRUE(WriteAllBytes(nk::ReportRequestPath(), bytes));
}

class GraphRequestTest : public GraphTest {};

TEST_F(GraphRequestTest, KeysAndDefaultsAsWritten) {
  Request(kCatTrend, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"),
          {Key(QStringLiteral("6A000001")), {QStringLiteral("7A000001"), QStringLiteral("食費 と 外食"), QStringLiteral("7A000001")}},
          {{QStringLiteral("ORDER1"), QStringLiteral("1")}, {QStringLiteral("Bounds"), QStringLiteral("10,20")},
           {QStringLiteral("SystemStartDate"), QStringLiteral("2015/01/01")},
           {QStringLiteral("GROUPLIST"), QStringLiteral("000001,000003")},
           {QStringLiteral("SELECTGROUP"), QStringLiteral("グループ指定 [家族]")}});
  ASSERT_TRUE(PrepareRequest());
  EXPECT_EQ(request_.Title, kCatTrend);
  EXPECT_EQ(request_.Kind, Kind::CategoryTrendGraph);
  EXPECT_EQ(request_.Date1, u"2020/03/01");
  EXPECT_EQ(request_.Date2, u"2020/03/31");
  EXPECT_EQ(request_.Order1, 1);
  EXPECT_EQ(request_.Order3, 0);
  EXPECT_EQ(request_.BoundsRect(), QRect(10, 20, 640, 480));
  EXPECT_EQ(SystemStartDate, nk::EncodeDate(2015, 1, 1));
  EXPECT_EQ(request_.SelectGroup, u"グループ指定 [家族]");
  EXPECT_EQ(request_.GroupList, (QStringList{QStringLiteral("000001"), QStringLiteral("000003")}));
  // A caption with blanks arrives quoted and comes back whole.
  EXPECT_EQ(work_.KeyList, GraphRows({u"6A000001|名前 6A000001|6A000001", u"7A000001|食費 と 外食|7A000001"}));
  EXPECT_FALSE(request_.EndRateMode);
}

TEST_F(GraphRequestTest, BoundsPartsTakeTheirDefaults) {
  const struct {
    const char* text;
    QRect rect;
  } cases[] = {{"", QRect(0, 0, 640, 480)},          {"10,20", QRect(10, 20, 640, 480)},
               {"1,2,300,400", QRect(1, 2, 300, 400)}, {"x,5,y,7", QRect(0, 5, 640, 7)},
               {" 3 , 4 ,5,6", QRect(3, 4, 5, 6)},
               // Held to a screen's coordinates: no sum of two parts overflows.
               {"2147483647,2147483647,2147483647,2147483647", QRect(32767, 32767, 32767, 32767)},
               {"-2147483648,-40000,-5,99999999999", QRect(-32767, -32767, 0, 480)}};
  for (const auto& c : cases) {
    EXPECT_EQ(ParseReportBounds(QString::fromLatin1(c.text)), c.rect) << c.text;
  }
}

TEST_F(GraphRequestTest, RawScanTakesKeysByNumberOnly) {
  WriteRawRequest(QStringLiteral(
      "[REPORT]\nREPORTNAME=カテゴリー(分類)推移グラフ\nGROUPLIST=000001\n\n"
      "[OTHER]\nGROUPLIST=000009\n\n"
      "[KEYLIST]\nKEY2=7A000001,食費,7A000001\nKEYCOUNT=5\nKEY3=7A000002,交通費,7A000002\n"
      "KEY1=6A000001,給与\nkey0=9A600001,収支,x\nCOUNT=2\n\n"));
  ASSERT_TRUE(PrepareRequest());
  // KEY3 lies beyond COUNT, KEYCOUNT and KEY0 are no keys; a missing member field stays empty;
  // the GROUPLIST of another section is not the request's.
  EXPECT_EQ(work_.KeyList, GraphRows({u"6A000001|給与|", u"7A000001|食費|7A000001"}));
  EXPECT_EQ(request_.GroupList, QStringList{QStringLiteral("000001")});
}

// A later GROUPLIST line of [REPORT] replaces an earlier one, also when the section opens again.
TEST_F(GraphRequestTest, ALaterGroupListReplacesAnEarlierOne) {
  WriteRawRequest(QStringLiteral(
      "[REPORT]\nREPORTNAME=カテゴリー(分類)推移グラフ\nGROUPLIST=000001\nGROUPLIST=000002,000003\n\n"
      "[KEYLIST]\nKEY1=7A000001,食費,7A000001\nCOUNT=1\n\n[REPORT]\ngrouplist=000004,000005\n\n"));
  ASSERT_TRUE(PrepareRequest());
  EXPECT_EQ(request_.GroupList, (QStringList{QStringLiteral("000004"), QStringLiteral("000005")}));
}

TEST_F(GraphRequestTest, MissingKeyEntriesAreDropped) {
  // COUNT 3 with KEY2 missing: the placeholder would carry no code and match every line.
  WriteRawRequest(QStringLiteral("[REPORT]\nREPORTNAME=カテゴリー(分類)推移グラフ\n\n"
                                 "[KEYLIST]\nKEY1=6A000001,給与,6A000001\nKEY3=7A000001,食費,7A000001\nCOUNT=3\n\n"));
  ASSERT_TRUE(PrepareRequest());
  EXPECT_EQ(work_.KeyList, GraphRows({u"6A000001|給与|6A000001", u"7A000001|食費|7A000001"}));
}

TEST_F(GraphRequestTest, DamagedKeyCountCostsNothing) {
  // COUNT and a key number far beyond the keys the file holds: only the keys written are read.
  WriteRawRequest(QStringLiteral("[REPORT]\nREPORTNAME=カテゴリー(分類)推移グラフ\n\n"
                                 "[KEYLIST]\nKEY1=6A000001,給与,6A000001\nKEY3=7A000001,食費,7A000001\n"
                                 "KEY1999999999=7A000002,交通費,7A000002\nCOUNT=2000000000\n\n"));
  ASSERT_TRUE(PrepareRequest());
  EXPECT_EQ(work_.KeyList, GraphRows({u"6A000001|給与|6A000001", u"7A000001|食費|7A000001", u"7A000002|交通費|7A000002"}));
}

TEST_F(GraphRequestTest, RepeatedKeysCountOnce) {
  QList<QStringList> keys(200, Key(QStringLiteral("7A000001")));
  keys.insert(1, Key(QStringLiteral("6A000001")));
  Request(kAbc, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), keys);
  ASSERT_TRUE(PrepareRequest());
  EXPECT_EQ(work_.KeyList, GraphRows({u"7A000001|名前 7A000001|7A000001", u"6A000001|名前 6A000001|6A000001"}));
}

TEST_F(GraphRequestTest, PeriodsThatAreNoneAreRefusedWithTheirReason) {
  const struct {
    QString name;
    const char* date1;
    const char* date2;
    const char* sdate1;
    const char* sdate2;
    const char* refusal;  // part of the message; empty: the request is read
  } cases[] = {
      {kCatTrend, "2020/03/01", "2020/03/31", "", "", ""},
      {kCatTrend, "2020/03/01", "9999/12/31", "", "", ""},
      {kCatTrend, "2020/03/01", "2020/03/01", "", "", ""},
      {kCatTrend, "2025/02/30", "2025/03/31", "", "", "出力開始日「2025/02/30」は正しい日付ではありません。"},
      {kCatTrend, "2025/02/01", "abc", "", "", "出力終了日「abc」は正しい日付ではありません。"},
      {kCatTrend, "2016/12/31", "2016/01/01", "", "", "出力終了日が出力開始日より前になっています。"},
      {kCatTrend, "", "2016/01/01", "", "", ""},
      {kCatTrend, "2020/3/1", "2020/03/31", "", "", "正しい日付ではありません"},
      // The pie and the year-over-year graph need only their first date.
      {kAccShare, "2020/03/31", "", "", "", ""},
      // The pie's evaluation date may lie past the period's end the menu hands on with it; a
      // date that is none is still refused.
      {kAccShare, "2020/04/05", "2020/03/31", "", "", ""},
      {kAccShare, "2020/02/30", "2020/03/31", "", "", "出力開始日「2020/02/30」は正しい日付ではありません。"},
      {kAccShare, "2020/03/05", "2020/13/31", "", "", "出力終了日「2020/13/31」は正しい日付ではありません。"},
      {kYearOverYear, "2020/01/01", "", "", "", ""},
      {kYearOverYear, "abc", "", "", "", "出力開始日「abc」"},
      {kCompare, "2020/03/01", "2020/03/31", "2019/03/01", "2019/03/31", ""},
      {kCompare, "2020/03/01", "2020/03/31", "2019/03/31", "2019/03/01", "比較終了日が比較開始日より前になっています。"},
      {kCompare, "2020/03/01", "2020/03/31", "2019/03/01", "2019/02/30", "比較終了日「2019/02/30」"},
      // Whatever the graph, a date given must be one.
      {QStringLiteral("未知のグラフ"), "", "", "", "", ""},
      {QStringLiteral("未知のグラフ"), "2020/13/01", "", "", "", "正しい日付ではありません"},
  };
  for (const auto& c : cases) {
    Request(c.name, QString::fromLatin1(c.date1), QString::fromLatin1(c.date2), {Key(QStringLiteral("6A000001"))},
            {{QStringLiteral("REPORTSDATE1"), QString::fromLatin1(c.sdate1)},
             {QStringLiteral("REPORTSDATE2"), QString::fromLatin1(c.sdate2)}});
    ScopedMessageResponder answers;
    const QString refusal = QString::fromUtf8(c.refusal);
    EXPECT_EQ(PrepareRequest(), refusal.isEmpty()) << c.name.toStdString() << " " << c.date1 << " " << c.date2;
    if (refusal.isEmpty()) {
      EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
      continue;
    }
    ASSERT_EQ(answers.Texts().size(), 1) << c.date1 << " " << c.date2;
    EXPECT_TRUE(answers.Texts()[0].contains(refusal)) << answers.Texts()[0].toStdString();
    EXPECT_TRUE(answers.Texts()[0].endsWith(QStringLiteral("\rグラフを作成できません。")));
  }
}

TEST_F(GraphRequestTest, MissingRequestIsToldNotFailed) {
  QFile::remove(nk::ReportRequestPath());
  ScopedMessageResponder answers;
  EXPECT_FALSE(PrepareRequest());
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].contains(QStringLiteral("Report.BTF")));
}

TEST_F(GraphRequestTest, YearOverYearPeriodCoversTwoFiscalYears) {
  const struct {
    int startMonth, startDay;
    const char* monthOfStartDay;
    const char* date1;
    const char* from;
    const char* to;
  } cases[] = {
      {4, 1, "Current", "2020/05/20", "2019/04/01", "2021/03/31"},
      {4, 1, "Previous", "2020/05/20", "2019/03/01", "2021/02/28"},
      {4, 1, "Current", "2020/01/01", "2019/04/01", "2021/03/31"},
      // Day 30 of month 2 falls on the first of March in a short February.
      {2, 30, "Current", "2020/01/01", "2019/03/01", "2021/02/28"},
      // The calendar's last year: the period reaches its last day.
      {4, 1, "Current", "9999/01/01", "9998/04/01", "9999/12/31"},
      {4, 1, "Previous", "9999/01/01", "9998/03/01", "9999/12/31"},
  };
  for (const auto& c : cases) {
    WriteSettings({{QStringLiteral("StartMonthOfYear"), QString::number(c.startMonth)},
                   {QStringLiteral("StartDayOfMonth"), QString::number(c.startDay)},
                   {QStringLiteral("MonthOfStartDay"), QString::fromLatin1(c.monthOfStartDay)}});
    Request(kYearOverYear, QString::fromLatin1(c.date1), QString(), {Key(QStringLiteral("7A000001"))});
    ASSERT_TRUE(PrepareRequest());
    EXPECT_EQ(request_.Year, QString::fromLatin1(c.date1).left(4).toInt());
    EXPECT_EQ(request_.Date1, QString::fromLatin1(c.from)) << c.date1 << ' ' << c.monthOfStartDay;
    EXPECT_EQ(request_.Date2, QString::fromLatin1(c.to)) << c.date1 << ' ' << c.monthOfStartDay;
  }
}

TEST_F(GraphRequestTest, EndRateModeOnlyForTheAccountTrends) {
  const struct {
    const QString* name;
    const char* order3;
    bool on;
  } cases[] = {{&kAccTrend, "1", true},   {&kAccShareTrend, "1", true}, {&kAccTrend, "0", false},
               {&kAccShare, "1", false},  {&kCatTrend, "1", false}};
  for (const auto& c : cases) {
    Request(*c.name, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), {Key(QStringLiteral("1A000001"))},
            {{QStringLiteral("ORDER3"), QString::fromLatin1(c.order3)}});
    ASSERT_TRUE(PrepareRequest());
    EXPECT_EQ(request_.EndRateMode, c.on) << c.name->toStdString() << ' ' << c.order3;
  }
}

TEST_F(GraphRequestTest, PruningLeavesOutAccountsOpeningAfterThePeriod) {
  const QList<QStringList> keys = {Key(QStringLiteral("1A000001")), Key(QStringLiteral("1A000011")),
                                   Key(QStringLiteral("1A500004")), Key(QStringLiteral("1A000099")),
                                   Key(QStringLiteral("2A000007"))};
  const struct {
    const QString* name;
    const char* date2;
    QStringList kept;
    const char* date1 = "2020/03/01";
  } cases[] = {
      // 1A000011 opens 2020/04/01: kept on its start date, dropped the day before. The brand row
      // goes with its investment account, which opens in 2021. An account the list lacks stays.
      {&kAccTrend, "2020/04/01", {"1A000001", "1A000011", "1A000099", "2A000007"}},
      {&kAccTrend, "2020/03/31", {"1A000001", "1A000099", "2A000007"}},
      {&kAccShare, "2020/03/31", {"1A000001", "1A000099", "2A000007"}},
      // The pie has one date only: its accounts are held against that one.
      {&kAccShare, "", {"1A000001", "1A000099", "2A000007"}},
      // Its evaluation date set past the period's end: an account opened by that date takes part.
      {&kAccShare, "2020/03/31", {"1A000001", "1A000011", "1A000099", "2A000007"}, "2020/04/05"},
      {&kAccShare, "", {"1A000001", "1A000011", "1A000099", "2A000007"}, "2020/04/01"},
      {&kLoan, "2020/03/31", {"1A000001", "1A000099", "2A000007"}},
      {&kAccShareTrend, "2021/06/01", {"1A000001", "1A000011", "1A500004", "1A000099", "2A000007"}},
      // The other graphs are never pruned.
      {&kBudget, "2020/03/31", {"1A000001", "1A000011", "1A500004", "1A000099", "2A000007"}},
  };
  for (const auto& c : cases) {
    Request(*c.name, QString::fromLatin1(c.date1), QString::fromLatin1(c.date2), keys);
    ASSERT_TRUE(PrepareRequest());
    QStringList codes;
    for (const QString& line : work_.KeyList) codes << line.left(8);
    EXPECT_EQ(codes, c.kept) << c.name->toStdString() << ' ' << c.date1 << ' ' << c.date2;
  }
}

// The menu's own rules make the request: dates, key list and group selection as the host sends
// them for a year-over-year graph with one memo group chosen.
TEST_F(GraphRequestTest, RequestOfTheMenuRules) {
  nk::PrnChoices c;
  c.name = kYearOverYear;
  c.date1 = QStringLiteral("2020");
  c.catShown = true;
  c.catRows = CategoryList->Lines();
  c.catStates.assign(static_cast<size_t>(c.catRows.size()), 0);
  for (int i = 0; i < c.catRows.size(); ++i)
    if (c.catRows[i].startsWith(QStringLiteral(".27A00000"))) c.catStates[static_cast<size_t>(i)] = 1;
  c.groupRows = GraphRows({u".1000001|家族", u".1000002|仕事"});
  c.groupStates = {1, 0};
  QString date1, date2;
  nk::PrnReportDates(c, date1, date2);
  QStringList groups;
  QString summary;
  nk::PrnGroupSelection(c.groupRows, c.groupStates, groups, summary);
  Request(kYearOverYear, date1, date2, nk::PrnKeyList(c),
          {{QStringLiteral("GROUPLIST"), nk::JoinCommaText(groups)}, {QStringLiteral("SELECTGROUP"), summary}});
  ASSERT_TRUE(PrepareRequest());
  EXPECT_EQ(request_.Date1, u"2019/04/01");
  EXPECT_EQ(request_.Date2, u"2021/03/31");
  EXPECT_EQ(request_.GroupList, QStringList{QStringLiteral("000001")});
  EXPECT_EQ(request_.SelectGroup, summary);
  ASSERT_EQ(work_.KeyList.size(), 4);
  EXPECT_TRUE(work_.KeyList[0].startsWith(QStringLiteral("7A000001\t")));
  EXPECT_EQ(GetTabField(work_.KeyList[3], 3), u"7A000004");
}

}  // namespace
}  // namespace nktest
