// The request read back as the libraries read it: what is written is read again unchanged, a read
// request written again gives the same bytes, the investment analysis' request files give the
// values the libraries have always taken from them, and the key list keeps each key's place.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

// Writes report request files, reads them back and compares both the values and the bytes. Most
// tests build the file's text by hand with plain line ends, turn these into CR LF, and pass it
// through the helper here, which puts the byte order mark FF FE before the UTF-16 LE text. The
// result goes to the path set up by the fixture, is read by ReadReportFile into a fresh request,
// and is then asked for its values. Two tests also write the request again to show that nothing is
// lost or reordered.
QByteArray ReadUtf16File(const QString& text) { return QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text); }

// What the file carries of a request.
void ExpectSameRequest(const nk::ReportRequest& got, const nk::ReportRequest& want, const char* what) {
  EXPECT_EQ(got.reportName, want.reportName) << what;
  // The keys are a list of pairs, so their order counts as well as their values.
  EXPECT_EQ(got.keys, want.keys) << what;
  EXPECT_EQ(got.keyList, want.keyList) << what;
}

class ReportRequestReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // UserPath is set before the request path is asked for, and ends in a slash because folder
    // names are joined straight onto it.
    UserPath = nktest::MakeScratchSubdir("user") + "/";
    QDir().mkpath(UserPath + "Temp");
    path = nk::ReportRequestPath();
  }
  QString path;
};

// Builds a request from the three parts that ExpectSameRequest compares; without a key list it
// stays empty.
nk::ReportRequest Request(const QString& name, const QList<QPair<QString, QString>>& keys,
                          const QList<QStringList>& keyList = {}) {
  nk::ReportRequest r;
  r.reportName = name;
  r.keys = keys;
  r.keyList = keyList;
  return r;
}

TEST_F(ReportRequestReadTest, WrittenRequestReadsBackUnchanged) {
  const struct {
    const char* what;
    nk::ReportRequest request;
  } cases[] = {
      {"the menu's request with groups",
       Request(QStringLiteral("カテゴリー(分類)推移グラフ"),
               {{nk::kReportDate1Key, "2024/04/01"}, {nk::kReportDate2Key, "2025/03/31"}, {nk::kReportSDate1Key, ""},
                {nk::kReportSDate2Key, ""}, {nk::kCatLevelKey, "3"}, {nk::kOrder1Key, "1"}, {nk::kOrder2Key, "0"},
                {nk::kOrder3Key, "0"}, {nk::kSystemStartDateKey, "2015/01/01"}, {nk::kOperationModeKey, "0"},
                {nk::kBoundsKey, "100,80,1280,720"}, {nk::kGroupListKey, nk::JoinCommaText({"000001", "000003"})},
                {nk::kSelectGroupKey, QStringLiteral("グループ指定 [家族]")}},
               {{"7A000001", QStringLiteral("食費 と 外食"), "7A000001;7A000002"},
                {"6A000001", QStringLiteral("給与"), "6A000001"},
                {"110001", QStringLiteral("株式：トヨタ"), ""}})},
      {"a viewer's own keys after the dates",
       Request(QStringLiteral("予算ビュアー　報告書"),
               {{nk::kReportDate1Key, "2024/01/01"}, {nk::kReportDate2Key, "2024/12/01"}, {nk::kDispUnitKey, "1"},
                {nk::kColSizeKey, "11"}, {nk::kColSizeSKey, "0"}, {nk::kBoundsKey, "0,0,640,480"}})},
      {"a title alone", Request(QStringLiteral("今日の状況　報告書"), {})},
      {"an empty group list and an empty caption",
       Request(QStringLiteral("アカウント(口座)の合計　報告書"), {{nk::kGroupListKey, nk::JoinCommaText({""})}},
               {{"1A000001", "", "1A000001"}})},
  };
  for (const auto& c : cases) {
    // A failed write ends the test, as the bytes read next would belong to no case or to the one
    // before.
    ASSERT_TRUE(nk::WriteReportFile(path, c.request)) << c.what;
    // Taken now, because the second write goes to the same path and replaces the file.
    const QByteArray written = nktest::ReadAllBytes(path);
    nk::ReportRequest read;
    ASSERT_TRUE(nk::ReadReportFile(path, read)) << c.what;
    ExpectSameRequest(read, c.request, c.what);
    // Written again, the file is the same byte for byte.
    ASSERT_TRUE(nk::WriteReportFile(path, read)) << c.what;
    EXPECT_EQ(nktest::ReadAllBytes(path), written) << c.what;
  }
}

// The investment analysis' requests as the program writes them (UTF-16 LE, CR LF): their keys as
// both libraries have read them, and the [REPORT] section written again byte for byte.
TEST_F(ReportRequestReadTest, InvestmentRequestFiles) {
  // The type picks the fixture file, InvReport0 to InvReport4, and is also the value InvType must
  // give back.
  const struct {
    int type;
    const char* investDate;
  } cases[] = {{0, "2024/06/30"}, {1, "2024/06/30"}, {2, "2024/06/30"}, {3, "2024/06/30"}, {4, "2024/06/30"}};
  for (const auto& c : cases) {
    QFile fixture(nktest::FixturePath(QStringLiteral("invest/InvReport%1.BTF").arg(c.type)));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(fixture.readAll());
    text.replace(QStringLiteral("{BOUNDS}"), QStringLiteral("160,90,1280,720"));
    // The fixture must hold bare line feeds: one that already had CR LF would end up with two
    // carriage returns per line.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    ASSERT_TRUE(nktest::WriteAllBytes(path, ReadUtf16File(text)));

    nk::ReportRequest r;
    ASSERT_TRUE(nk::ReadReportFile(path, r)) << c.type;
    EXPECT_EQ(r.reportName, QStringLiteral("投資の分析　報告書"));
    EXPECT_EQ(r.InvType(), c.type);
    EXPECT_EQ(r.Text(nk::kInvestDateKey), QLatin1String(c.investDate));
    EXPECT_EQ(r.StartDate(), nk::EncodeDate(2015, 1, 1));
    // The default of -1 differs from the expected 0, so a key that was not found cannot pass for
    // one that holds 0.
    EXPECT_EQ(r.Number(nk::kOperationModeKey, -1), 0);
    const nk::RequestBounds b = r.Bounds();
    EXPECT_EQ(QList<int>({b.left, b.top, b.width, b.height}), QList<int>({160, 90, 1280, 720}));
    // What the request does not hold takes the readers' defaults.
    EXPECT_EQ(r.Date1(), QString());
    EXPECT_EQ(r.Date2(), QString());
    EXPECT_EQ(r.CatLevel(), 3);
    EXPECT_EQ(QList<int>({r.Order1(), r.Order2(), r.Order3()}), QList<int>({0, 0, 0}));
    EXPECT_EQ(r.SelectGroup(), QString());
    EXPECT_TRUE(r.GroupList().isEmpty());
    EXPECT_TRUE(r.keyList.isEmpty()) << "the analysis' own list is no key list";
    // Every key of the file in its order, as the INI reader gives it.
    const nk::MemIniFile ini(path);
    QStringList names = ini.ReadSection(QStringLiteral("REPORT"));
    // The title is kept in reportName and not among the keys, so it has to go before the two lists
    // are compared.
    names.removeFirst();  // REPORTNAME
    // Must stop on a difference, since the loop uses one index for both lists and would run past
    // the end of a shorter r.keys.
    ASSERT_EQ(r.keys.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
      EXPECT_EQ(r.keys[i].first, names[i]);
      EXPECT_EQ(r.keys[i].second, ini.ReadString(QStringLiteral("REPORT"), names[i], QString()));
    }
    ASSERT_TRUE(nk::WriteReportFile(path, r));
    // Cuts the text after its first blank line, keeping both line ends (4 characters), which is
    // where [REPORT] ends. The fixture needs that blank line: without it indexOf gives -1 and only
    // 3 characters would be left to compare.
    const QString report = text.left(text.indexOf(QStringLiteral("\r\n\r\n")) + 4);
    EXPECT_EQ(nktest::ReadAllBytes(path), ReadUtf16File(report)) << c.type;
  }
}

// The key list by number, as the libraries have always scanned it.
TEST_F(ReportRequestReadTest, KeyListByNumber) {
  // The empty entry that holds the place of a missing number: with KEY1, KEY3 and COUNT=3 the list
  // has three entries and the second is this one.
  const QStringList none;
  const struct {
    const char* what;
    const char* keyList;  // the [KEYLIST] lines
    // With COUNT=2000000000 and three KEY lines just those three are wanted, in number order; an
    // empty entry for each missing number would mean about two billion of them.
    QList<QStringList> want;
  } cases[] = {
      {"in number order, whatever the file's order", "KEY2=b,2,b\nKEY1=a,1,a\nCOUNT=2\n", {{"a", "1", "a"}, {"b", "2", "b"}}},
      {"beyond COUNT, KEYCOUNT and KEY0 are no keys", "KEY1=a,1,a\nKEY3=c,3,c\nKEYCOUNT=5\nkey0=z,0,z\nCOUNT=2\n",
       {{"a", "1", "a"}}},
      {"a gap keeps its place", "KEY1=a,1,a\nKEY3=c,3,c\nCOUNT=3\n", {{"a", "1", "a"}, none, {"c", "3", "c"}}},
      {"a later line replaces an earlier one", "KEY1=a,1,a\nKEY1=b,2,b\nCOUNT=1\n", {{"b", "2", "b"}}},
      {"numbers past the file's lines: no gaps", "KEY1=a,1,a\nKEY3=c,3,c\nKEY1999999999=d,4,d\nCOUNT=2000000000\n",
       {{"a", "1", "a"}, {"c", "3", "c"}, {"d", "4", "d"}}},
      {"a missing COUNT: no keys", "KEY1=a,1,a\n", {}},
      {"fewer and more fields as written", "KEY1=a,1\nKEY2=b,2,b,x\nCOUNT=2\n", {{"a", "1"}, {"b", "2", "b", "x"}}},
  };
  for (const auto& c : cases) {
    // The KEY1 in [OTHER] stands before the key list and must not be taken for one of its lines.
    QString text = QStringLiteral("[REPORT]\nREPORTNAME=期間比較表\nGROUPLIST=1\n\n[OTHER]\nKEY1=x,x,x\n\n[KEYLIST]\n") +
                   QString::fromLatin1(c.keyList) + u'\n';
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    ASSERT_TRUE(nktest::WriteAllBytes(path, ReadUtf16File(text)));
    nk::ReportRequest r;
    ASSERT_TRUE(nk::ReadReportFile(path, r)) << c.what;
    EXPECT_EQ(r.keyList, c.want) << c.what;
  }
}

// Of several GROUPLIST lines in [REPORT] the last one counts, whatever the case of its name and
// however often the section opens; one in another section counts for nothing.
TEST_F(ReportRequestReadTest, ALaterGroupListLineReplacesAnEarlierOne) {
  const struct {
    const char* what;
    const char* text;
    QStringList want;
  } cases[] = {
      {"two lines", "[REPORT]\nGROUPLIST=000001\nREPORTNAME=期間比較表\nGROUPLIST=000002,000003\n", {"000002", "000003"}},
      {"the later in lower case", "[REPORT]\nGROUPLIST=000001\ngrouplist=000004\nREPORTNAME=期間比較表\n", {"000004"}},
      {"the section opened again", "[REPORT]\nGROUPLIST=000001\nREPORTNAME=期間比較表\n[KEYLIST]\nCOUNT=0\n[REPORT]\nGROUPLIST=000005\n",
       {"000005"}},
      {"another section's line after it", "[REPORT]\nGROUPLIST=000001\nREPORTNAME=期間比較表\n[KEYLIST]\nGROUPLIST=000009\nCOUNT=0\n",
       {"000001"}},
      {"one line", "[REPORT]\nREPORTNAME=期間比較表\nGROUPLIST=000006\n", {"000006"}},
      {"none", "[REPORT]\nREPORTNAME=期間比較表\n[OTHER]\nGROUPLIST=000007\n", {}},
  };
  for (const auto& c : cases) {
    // These texts hold the Japanese title as UTF-8, unlike the plain ASCII key lines of the test
    // above.
    QString text = QString::fromUtf8(c.text);
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    ASSERT_TRUE(nktest::WriteAllBytes(path, ReadUtf16File(text)));
    nk::ReportRequest r;
    ASSERT_TRUE(nk::ReadReportFile(path, r)) << c.what;
    EXPECT_EQ(r.GroupList(), c.want) << c.what;
    // The title stands before, between or after the group lines in the cases, and must be found
    // wherever it is.
    EXPECT_EQ(r.reportName, QStringLiteral("期間比較表")) << c.what;
  }
}

TEST_F(ReportRequestReadTest, KeysByNameWithoutRegardToCase) {
  // Mixes upper and lower case names, a repeated date, a hexadecimal number, a word where a number
  // belongs, blanks around a number, a quoted name, two bounds instead of four and an empty date.
  const QString text = QStringLiteral(
      "[REPORT]\r\nREPORTNAME=期間比較表\r\nreportdate1=2024/01/01\r\nORDER1=$1F\r\nORDER2=x\r\nCATLEVEL= 2 \r\n"
      "REPORTDATE1=2099/01/01\r\ngrouplist=食費,\"外 食\"\r\nBounds=10,20\r\nSystemStartDate=\r\n\r\n");
  ASSERT_TRUE(nktest::WriteAllBytes(path, ReadUtf16File(text)));
  nk::ReportRequest r;
  ASSERT_TRUE(nk::ReadReportFile(path, r));
  // The opposite of GROUPLIST, where the last line counts.
  EXPECT_EQ(r.Date1(), QStringLiteral("2024/01/01")) << "the first of two counts";
  // The dollar sign marks hexadecimal: 1F is 16 + 15 = 31.
  EXPECT_EQ(r.Order1(), 31);
  // Text that is no number gives the default, 0.
  EXPECT_EQ(r.Order2(), 0);
  EXPECT_EQ(r.CatLevel(), 2);
  // The quotes are dropped, and the blank inside them does not split the name in two.
  EXPECT_EQ(r.GroupList(), (QStringList{QStringLiteral("食費"), QStringLiteral("外 食")}));
  // An empty date reads as 0, not as an error.
  EXPECT_EQ(r.StartDate(), 0);
  EXPECT_EQ(r.Bounds().left, 10);
  // Only left and top are in the file, so the height comes from the defaults.
  EXPECT_EQ(r.Bounds().height, 480);
  EXPECT_EQ(r.keys.size(), 7) << "REPORTDATE1 once";
  // With no end date the separator stays and the period is left open.
  EXPECT_EQ(r.PeriodText(), QStringLiteral("2024/01/01 ～ "));

  // A key not yet in the request is added at the end, while ORDER1 below is replaced where it
  // stands. So two calls to Set take the count from 7 to 8 only.
  r.Set(nk::kReportDate2Key, QStringLiteral("2024/12/31"));
  r.Set(nk::kOrder1Key, QStringLiteral("2"));
  EXPECT_EQ(r.PeriodText(), QStringLiteral("2024/01/01 ～ 2024/12/31"));
  EXPECT_EQ(r.Order1(), 2);
  EXPECT_EQ(r.keys.size(), 8);
  EXPECT_EQ(r.keys.last().first, QStringLiteral("REPORTDATE2"));
}

TEST_F(ReportRequestReadTest, MissingOrUnreadableFileIsNoRequest) {
  nk::ReportRequest r;
  // The file has to be gone before mkpath, which could not make a folder where a file of that name
  // stands.
  QFile::remove(path);
  EXPECT_FALSE(nk::ReadReportFile(path, r));
  QDir().mkpath(path);  // a folder in the file's place
  EXPECT_FALSE(nk::ReadReportFile(path, r));
}

}  // namespace
