// A request read and dispatched as the program hands it over: settings, request keys, the raw
// key-list scan, pruning, the layout chosen and the report window shown.
#include <QFile>

#include "RequestFixture.h"
#include "platform/Color.h"
#include "print/Hatching.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportRequestRead.h"

namespace {

using nktest::ReportRequestTest;

// The blank between the words of these names is the full-width one, and it is part of the name:
// RefusedRequestsSayWhy writes the cash flow name with an ASCII blank and gets a layout error.
// Keep it when editing or copying a name.
const QString kTotals = QStringLiteral("アカウント(口座)の合計　報告書");
const QString kDetails = QStringLiteral("アカウント(口座)の明細　報告書");
const QString kCategoryTotals = QStringLiteral("カテゴリー(分類)の合計　報告書");
const QString kCashFlow = QStringLiteral("キャッシュフロー　報告書");
const QString kInvest = QStringLiteral("投資の分析　報告書");

// Values with Japanese text must come through this overload as a QString. The one below reads its
// literal as Latin-1, which would garble such text, so it suits dates and other plain ASCII values
// only.
QPair<QString, QString> Key(const char* name, const QString& value) { return {QString::fromLatin1(name), value}; }
QPair<QString, QString> Key(const char* name, const char* value) { return {QString::fromLatin1(name), QString::fromLatin1(value)}; }

// An asset header, two bank accounts in a folder (the second opened after the period), a folder
// whose only account opens after the period, and a top-level account opened after the period.
const QStringList kAccounts = {
    QStringLiteral("-11H000000\t資産\t\t1H\tJP"),
    QStringLiteral("-21F000001\t銀行\t\t1F\tJP"),
    QStringLiteral(".31A000001\t普通預金\t\t12\tJP\t2020/01/01"),
    QStringLiteral(".31A000002\t定期預金\t\t12\tJP\t2027/01/01"),
    QStringLiteral("-21F000002\t財布\t\t1F\tJP"),
    QStringLiteral(".31A000003\t小銭入れ\t\t11\tJP\t2027/05/01"),
    QStringLiteral(".11A000004\t金庫\t\t11\tJP\t2027/05/01"),
};

// Builds the key lines of a request from account rows. The first two characters of a row are
// skipped and the next eight are the code, so "-11H000000" gives "1H000000". The third field of
// each key stays empty.
QList<QStringList> KeysOf(const QStringList& rows) {
  QList<QStringList> keys;
  for (const QString& row : rows) keys.append({row.mid(2, 8), GetTabField(row, 2), QString()});
  return keys;
}

// Runs one account list through both account reports to show that ORDER1 and ORDER3 act
// differently in each. The end date of 2030 lies after every opening date in kAccounts, so no
// account is too new for the period.
TEST_F(ReportRequestTest, LayoutAndValuationByOptions) {
  WriteAccounts(kAccounts);
  struct Case {
    QString name;
    int order1, order3;
    const char* layout;
    bool periodEnd;
  };
  // For the totals, ORDER3 = 1 with ORDER1 = 0 changes the layout to REPORT01B and turns on
  // period-end valuation. The details keep REPORT02 throughout and value at period end only when
  // both options are 1; either one alone leaves it off.
  const Case cases[] = {
      {kTotals, 0, 1, "REPORT01B", true},  {kTotals, 0, 0, "REPORT01", false}, {kTotals, 1, 0, "REPORT01", false},
      {kDetails, 1, 0, "REPORT02", false}, {kDetails, 0, 1, "REPORT02", false}, {kDetails, 1, 1, "REPORT02", true},
  };
  for (const Case& c : cases) {
    // Each run that shows a window adds to this list, so it is emptied first; otherwise the size
    // check and shown[0] would refer to an earlier case.
    shown.clear();
    WriteRequest(c.name, {Key("REPORTDATE2", QStringLiteral("2030/12/31")), Key("ORDER1", QString::number(c.order1)),
                          Key("ORDER3", QString::number(c.order3))},
                 KeysOf(kAccounts));
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(shown.size(), 1u) << c.layout;
    EXPECT_EQ(shown[0].layoutId, QString::fromLatin1(c.layout));
    EXPECT_EQ(shown[0].request.PeriodEndValuation, c.periodEnd)
        << c.layout << " ORDER1=" << c.order1 << " ORDER3=" << c.order3;
  }
  EXPECT_FALSE(tableOpen) << "the second report table is closed after the window";
}

TEST_F(ReportRequestTest, RawKeyListScan) {
  // The second group is quoted and holds a blank. It must come back as one name, without its
  // quotes and with the blank kept.
  WriteRequest(kCategoryTotals, {Key("grouplist", QStringLiteral("食費,\"外 食\""))},
               {{QStringLiteral("7A000001"), QStringLiteral("外 食 費"), QStringLiteral("7A000001;7A000009")},
                {QStringLiteral("7A000002"), QStringLiteral("交通費"), QString()},
                {QStringLiteral("7A000003"), QStringLiteral("本"), QStringLiteral("x"), QStringLiteral("extra")}});
  // These edits put misleading entries beside the real ones: a missing KEY2, a KEY4 past the three
  // keys written, a KEYCOUNT that must not be taken for the count, and a GROUPLIST in the wrong
  // section that must not replace the group list of the request.
  EditRequest([](nk::MemIniFile& ini) {
    ini.DeleteKey(QStringLiteral("KEYLIST"), QStringLiteral("KEY2"));
    ini.WriteString(QStringLiteral("KEYLIST"), QStringLiteral("KEY4"), QStringLiteral("7A000004,四番目,"));
    ini.WriteString(QStringLiteral("KEYLIST"), QStringLiteral("KEYCOUNT"), QStringLiteral("9"));
    ini.WriteString(QStringLiteral("KEYLIST"), QStringLiteral("GROUPLIST"), QStringLiteral("誤り"));
  });
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].layoutId, QStringLiteral("REPORT03"));
  // Three places remain. KEY2 leaves an empty one, so KEY3 keeps its position, KEY4 is not read in
  // spite of the KEYCOUNT of 9, and the fourth field "extra" of KEY3 is cut off.
  const QStringList want = {QStringLiteral("7A000001\t外 食 費\t7A000001;7A000009"), QStringLiteral("\t\t"),
                            QStringLiteral("7A000003\t本\tx")};
  EXPECT_EQ(shown[0].keys, want);
  EXPECT_EQ(shown[0].request.GroupList, (QStringList{QStringLiteral("食費"), QStringLiteral("外 食")}));
}

// A damaged COUNT far beyond the keys the file holds costs nothing: the list ends with the last
// key written (a gap before it keeps its empty place).
TEST_F(ReportRequestTest, DamagedKeyCountEndsWithTheLastKey) {
  WriteRequest(kCategoryTotals, {}, {{QStringLiteral("7A000001"), QStringLiteral("食費"), QStringLiteral("7A000001")}});
  EditRequest([](nk::MemIniFile& ini) {
    // With KEY1 and KEY3 in the file and KEY2 absent, the list has three places, the middle one
    // empty, whatever COUNT says.
    ini.WriteString(QStringLiteral("KEYLIST"), QStringLiteral("KEY3"), QStringLiteral("7A000003,本,7A000003"));
    ini.WriteString(QStringLiteral("KEYLIST"), QStringLiteral("COUNT"), QStringLiteral("2000000000"));
  });
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].keys, (QStringList{QStringLiteral("7A000001\t食費\t7A000001"), QStringLiteral("\t\t"),
                                        QStringLiteral("7A000003\t本\t7A000003")}));

  // A key numbered far past the file's own lines: the keys in order, without empty places.
  shown.clear();
  // The edit is made to the same request, so KEY3 and the COUNT of 2000000000 still apply and the
  // new number is below that count. Keeping a place for each gap would take almost two billion
  // entries, which is why the empty place of KEY2 disappears here too.
  EditRequest([](nk::MemIniFile& ini) {
    ini.WriteString(QStringLiteral("KEYLIST"), QStringLiteral("KEY1999999999"), QStringLiteral("7A000009,雑費,7A000009"));
  });
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].keys, (QStringList{QStringLiteral("7A000001\t食費\t7A000001"), QStringLiteral("7A000003\t本\t7A000003"),
                                        QStringLiteral("7A000009\t雑費\t7A000009")}));
}

// A key counts once: a list naming one category two hundred times gives its line once; the
// empty places of missing keys stay.
TEST_F(ReportRequestTest, RepeatedKeysCountOnce) {
  // After the insert there are 201 keys: KEY1 is the category, KEY2 the other code, and KEY3
  // onwards repeat KEY1. With KEY3 and KEY4 deleted, KEY5 to KEY201 add nothing, and four places
  // are left. The two empty places are not treated as repeats of each other.
  QList<QStringList> keys(200, {QStringLiteral("7A000001"), QStringLiteral("食費"), QStringLiteral("7A000001")});
  keys.insert(1, {QStringLiteral("6A000001"), QStringLiteral("給与"), QStringLiteral("6A000001")});
  WriteRequest(kCategoryTotals, {}, keys);
  EditRequest([](nk::MemIniFile& ini) {
    ini.DeleteKey(QStringLiteral("KEYLIST"), QStringLiteral("KEY3"));
    ini.DeleteKey(QStringLiteral("KEYLIST"), QStringLiteral("KEY4"));
  });
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].keys, (QStringList{QStringLiteral("7A000001\t食費\t7A000001"), QStringLiteral("6A000001\t給与\t6A000001"),
                                        QStringLiteral("\t\t"), QStringLiteral("\t\t")}));
}

// Position is held to -32767..32767 and size to 0..32767, so a width of -5 becomes 0. A number
// that fits an int is clamped, but 99999999999 does not fit and gives the default height of 480.
// Missing sizes read as 640 and 480, and blanks around a number are ignored.
TEST_F(ReportRequestTest, BoundsAreHeldToTheScreensRange) {
  const struct {
    const char* text;
    int left, top, width, height;
  } cases[] = {{"10,20", 10, 20, 640, 480},
               {"2147483647,2147483647,2147483647,2147483647", 32767, 32767, 32767, 32767},
               {"-2147483648,-40000,-5,99999999999", -32767, -32767, 0, 480},
               {" 3 , 4 ,5,6", 3, 4, 5, 6}};
  for (const auto& c : cases) {
    WriteRequest(kInvest, {Key("InvType", QStringLiteral("3")), Key("Bounds", QString::fromLatin1(c.text))});
    shown.clear();
    EXPECT_EQ(Run(), 0) << c.text;
    ASSERT_EQ(shown.size(), 1u) << c.text;
    EXPECT_EQ(shown[0].request.Bounds.left, c.left) << c.text;
    EXPECT_EQ(shown[0].request.Bounds.top, c.top) << c.text;
    EXPECT_EQ(shown[0].request.Bounds.width, c.width) << c.text;
    EXPECT_EQ(shown[0].request.Bounds.height, c.height) << c.text;
  }
}

// With the period ending 2026/12/31, 1A000002 is dropped because it opens one day later. 1A000003
// goes too, and its folder 1F000002 with it, since nothing is left inside. 1A000004 opens just as
// late but stays because it is at the top level. Four of the seven keys remain.
TEST_F(ReportRequestTest, StartDatePruningKeepsTopLevelAccounts) {
  WriteAccounts(kAccounts);
  WriteRequest(kDetails, {Key("REPORTDATE2", QStringLiteral("2026/12/31"))}, KeysOf(kAccounts));
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(KeyCodes(), (QStringList{QStringLiteral("1H000000"), QStringLiteral("1F000001"), QStringLiteral("1A000001"),
                                     QStringLiteral("1A000004")}));
  EXPECT_TRUE(tableOpen == false);

  // The brand reports by brand (ORDER1 = 1) keep every key.
  shown.clear();
  WriteRequest(QStringLiteral("銘柄別譲渡損益明細　報告書"),
               {Key("REPORTDATE2", QStringLiteral("2026/12/31")), Key("ORDER1", QStringLiteral("1"))}, KeysOf(kAccounts));
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].layoutId, QStringLiteral("REPORT24"));
  // The accounts and end date are those that left four keys above, so a full count of seven shows
  // that pruning was skipped.
  EXPECT_EQ(shown[0].keys.size(), kAccounts.size());
}

TEST_F(ReportRequestTest, RequestKeysAndSettings) {
  // A negative rate is out of range and must arrive as 0, not as -3.
  WriteSettings(QStringLiteral("TaxRate"), QStringLiteral("-3"));
  WriteSettings(QStringLiteral("MinusCheck"), QStringLiteral("1"));
  WriteSettings(QStringLiteral("PrinterType"), QStringLiteral("1"));
  // Some of these keys end up in the request handed to the window, while SystemStartDate sets a
  // global, which is why it is checked apart from shown[0].
  WriteRequest(kInvest, {Key("InvType", QStringLiteral("3")), Key("Bounds", QStringLiteral("10,20")),
                         Key("SystemStartDate", QStringLiteral("2001/04/01")), Key("SELECTGROUP", QStringLiteral("旅行"))});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].window, QStringLiteral("Report38"));
  EXPECT_EQ(shown[0].layoutId, QStringLiteral("REPORT38"));
  EXPECT_EQ(TaxRate, 0);
  EXPECT_EQ(MinusColor, TColor(0));
  EXPECT_EQ(nk::PrinterType, 1);
  EXPECT_EQ(shown[0].request.Bounds.left, 10);
  EXPECT_EQ(shown[0].request.Bounds.top, 20);
  EXPECT_EQ(shown[0].request.Bounds.width, 640);
  EXPECT_EQ(shown[0].request.Bounds.height, 480);
  EXPECT_EQ(SystemStartDate, nk::EncodeDate(2001, 4, 1));
  EXPECT_EQ(shown[0].request.SelectGroup, QStringLiteral("旅行"));
  EXPECT_EQ(shown[0].request.CatLevel, 3);
}

// The report reads the data set's widths and modes by the program's own ranges: a damaged name
// width once made every computed layout thousands of characters wide.
TEST_F(ReportRequestTest, SettingsOutsideTheirRangeReadAsTheDefault) {
  // Each setting gets a value outside its range and then one inside it. An outside value gives the
  // default and is not clamped to the nearest limit, unlike Bounds: BaseNameSize 5000 reads as 8,
  // although 30 is accepted.
  struct Case {
    const char* key;
    const char* value;
    Integer* setting;
    int expected;
  } cases[] = {
      {"BaseNameSize", "5000", &BaseNameSize, 8}, {"BaseNameSize", "30", &BaseNameSize, 30},
      {"ViewLineMode", "9", &ViewLineMode, 2},    {"ViewLineMode", "3", &ViewLineMode, 3},
      {"RokuyoMode", "-1", &RokuyoMode, 0},       {"RokuyoMode", "1", &RokuyoMode, 1},
      {"FldLength", "400", &FldLength, 10},       {"FldLength", "26", &FldLength, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    WriteSettings(QLatin1String(c.key), QLatin1String(c.value));
    // The file is opened anew for each case so that the value just written is the one read.
    nk::repo::ReadReportSettings(nk::MemIniFile(nk::WorkSettingsFile()));
    EXPECT_EQ(*c.setting, c.expected);
  }
}

// A refused request shows exactly one message and no window, and Run still returns 0.
TEST_F(ReportRequestTest, RefusedRequestsSayWhy) {
  nktest::ScopedMessageResponder responder;
  // The date cases need a key line, or the message about missing data could be the one shown
  // instead of the date message.
  const QList<QStringList> cash = {{QStringLiteral("1A000001"), QStringLiteral("普通預金"), QStringLiteral("1A000001")}};
  struct Case {
    const char* what;
    // The writing is put off until the case runs, because all cases share one request file. The
    // missing-file case deletes what the case before it wrote, and the next case writes it again.
    std::function<void()> write;
    QString message;
  };
  const Case cases[] = {
      {"an ASCII blank in the name",
       [&] { WriteRequest(QStringLiteral("キャッシュフロー 報告書"), {}); }, QStringLiteral("Layout ID Error")},
      {"an investment table that does not exist",
       [&] { WriteRequest(kInvest, {Key("InvType", QStringLiteral("7"))}); }, QStringLiteral("Layout ID Error")},
      {"no key lines", [&] { WriteRequest(kCashFlow, {}); }, QStringLiteral("対象データはありませんでした。")},
      {"a window not built yet", [&] { WriteRequest(QStringLiteral("日記　報告書"), {}); }, QStringLiteral("日記　報告書")},
      {"no request file", [&] { QFile::remove(nk::ReportRequestPath()); }, QStringLiteral("Report.BTF")},
      {"a start that is no day",
       [&] { WriteRequest(kCashFlow, {Key("REPORTDATE1", "2025/02/30"), Key("REPORTDATE2", "2025/03/31")}, cash); },
       QStringLiteral("出力開始日「2025/02/30」は正しい日付ではありません。\rレポートを作成できません。")},
      {"an end that is no date",
       [&] { WriteRequest(kCashFlow, {Key("REPORTDATE1", "2025/02/01"), Key("REPORTDATE2", "abc")}, cash); },
       QStringLiteral("出力終了日「abc」は正しい日付ではありません。")},
      {"a period that ends before it starts",
       [&] { WriteRequest(kDetails, {Key("REPORTDATE1", "2016/12/31"), Key("REPORTDATE2", "2016/01/01")}, cash); },
       QStringLiteral("出力終了日が出力開始日より前になっています。\rレポートを作成できません。")},
      {"a second period that ends before it starts",
       [&] {
         // The first period is valid here, so only the REPORTSDATE pair can cause the refusal.
         WriteRequest(QStringLiteral("期間比較表"), {Key("REPORTDATE1", "2016/01/01"), Key("REPORTDATE2", "2016/12/31"),
                                                      Key("REPORTSDATE1", "2015/12/31"), Key("REPORTSDATE2", "2015/01/01")},
                      cash);
       },
       QStringLiteral("比較終了日が比較開始日より前になっています。")},
  };
  for (const Case& c : cases) {
    shown.clear();
    // Messages left from the case before would break the count of one below.
    nk::ClearShownMessages();
    c.write();
    EXPECT_EQ(Run(), 0) << c.what;
    EXPECT_TRUE(shown.empty()) << c.what;
    ASSERT_EQ(responder.Texts().size(), 1) << c.what;
    EXPECT_TRUE(responder.Texts()[0].contains(c.message)) << c.what << ": " << responder.Texts()[0].toStdString();
  }
  // The unavailable report has loaded its layout all the same.
  EXPECT_EQ(ReportLayout.LayoutID, QStringLiteral("REPORT11"));
}

TEST_F(ReportRequestTest, NoErrorLeavesTheLibrary) {
  nktest::ScopedMessageResponder responder;
  WriteRequest(QStringLiteral("ローン明細　報告書"), {}, {{QStringLiteral("2A000001"), QStringLiteral("住宅ローン"), QString()}});
  // The window changes the settings and then fails. The exception has to be caught inside Run,
  // which returns 1 here and reports the text of the exception in a single message.
  onShow = [] {
    SettingsChanged = true;
    throw std::runtime_error("window failed");
  };
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(tableOpen) << "the second report table is closed on error";
  ASSERT_EQ(responder.Texts().size(), 1);
  EXPECT_TRUE(responder.Texts()[0].contains(QStringLiteral("window failed")));
}

}  // namespace
