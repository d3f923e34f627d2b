// Report layouts: defaults, what is stored in the settings file, the fitting to the paper and
// the titles by line kind.
#include "PdfPrinterFixture.h"
#include "RequestFixture.h"

namespace {

class LayoutTest : public nktest::ReportRequestTest {
 protected:
  void Load(const QString& id, bool reset = true) {
    ReportLayout.LayoutID = id;
    SetLayoutDefaults();
    LoadLayout(reset);
  }
  void Store(const QString& id, const QString& key, const QString& value) {
    nk::MemIniFile ini(settings_);
    ini.WriteString(id, key, value);
    ASSERT_TRUE(ini.UpdateFile());
  }
  std::vector<int> Widths(int count) const {
    return std::vector<int>(ReportLayout.FieldLength.begin(), ReportLayout.FieldLength.begin() + count);
  }
  // A4 portrait at 600 dpi with 10 mm margins leaves 718 screen pixels: with REPORT01's and
  // REPORT10's seven columns and characters of 6 pixels, 116 characters fit.
  nktest::ScopedPdfPrinter printer_{600};
};

TEST_F(LayoutTest, SavedLayoutReadsBack) {
  request_.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  ReportLayout.RequestTitle = request_.Title;
  Load(QStringLiteral("REPORT02"));
  EXPECT_EQ(ReportLayout.ReportTitle, request_.Title);
  EXPECT_EQ(ReportLayout.DateFmt, QStringLiteral("mm/dd(aaa)"));
  ReportLayout.TopMargin = 12.5f;
  ReportLayout.FieldLength[3] = 16;
  SettingsChanged = false;
  SaveLayout();
  EXPECT_TRUE(SettingsChanged);

  const nk::MemIniFile ini(settings_);
  EXPECT_EQ(ini.ReadString(QStringLiteral("REPORT02"), QStringLiteral("ReportMargin"), QString()),
            QStringLiteral("10,10,12.5,10"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("REPORT02"), QStringLiteral("FieldLength"), QString()),
            QStringLiteral("1,9,30,16,10,15,15,15,1"));
  Load(QStringLiteral("REPORT02"));
  EXPECT_EQ(Widths(9), (std::vector<int>{1, 9, 30, 16, 10, 15, 15, 15, 1}));
  EXPECT_FLOAT_EQ(ReportLayout.LeftMargin, 10.0f);
  EXPECT_FLOAT_EQ(ReportLayout.TopMargin, 12.5f);
  EXPECT_FLOAT_EQ(ReportLayout.BottomMargin, 10.0f);
}

TEST_F(LayoutTest, BlankBeforeTheColumnsShrinksFirstThenTheNameColumn) {
  struct Case {
    const char* stored;
    std::vector<int> want;
  };
  const Case cases[] = {
      {"1,32,7,15,15,15,15,15,1", {1, 32, 7, 15, 15, 15, 15, 15, 1}},  // 115 characters fit
      {"4,32,7,15,15,15,15,15,1", {2, 32, 7, 15, 15, 15, 15, 15, 1}},  // 2 too many: the blank
      {"4,40,7,15,15,15,15,15,1", {0, 34, 7, 15, 15, 15, 15, 15, 1}},  // 10: blank, then column 1
      {"4,2,7,45,45,15,15,15,1", {0, 0, 7, 45, 45, 15, 15, 15, 1}},    // never below 0
  };
  for (const Case& c : cases) {
    Store(QStringLiteral("REPORT01"), QStringLiteral("FieldLength"), QString::fromLatin1(c.stored));
    Load(QStringLiteral("REPORT01"));
    EXPECT_EQ(Widths(9), c.want) << c.stored;
  }
}

// Margins and widths the layout dialog never gives (a damaged settings file): a margin that is no
// number or below nothing, or a pair that leaves no room on the paper, reads as 10 mm; a width below
// nothing as 0. A page of no room once gave a report of no pages.
TEST_F(LayoutTest, DamagedMarginsAndWidthsReadAsTheDialogGivesThem) {
  struct Case {
    const char* margins;
    float left, right, top, bottom;
  };
  const Case cases[] = {
      {"10,10,12.5,10", 10, 10, 12.5f, 10},      // sound: kept
      {"-5,x,nan,20", 10, 0, 0, 20},             // below nothing: the default; no number reads 0
      {"5000,5,2000,2000", 10, 10, 10, 10},      // no room left on the paper
      {"inf,10,10,1e30", 0, 10, 10, 10},        // a margin larger than the paper
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margins);
    Store(QStringLiteral("REPORT01"), QStringLiteral("ReportMargin"), QString::fromLatin1(c.margins));
    Store(QStringLiteral("REPORT01"), QStringLiteral("FieldLength"), QStringLiteral("1,-32,7,15,15,15,15,15,1"));
    Load(QStringLiteral("REPORT01"));
    EXPECT_FLOAT_EQ(ReportLayout.LeftMargin, c.left);
    EXPECT_FLOAT_EQ(ReportLayout.RightMargin, c.right);
    EXPECT_FLOAT_EQ(ReportLayout.TopMargin, c.top);
    EXPECT_FLOAT_EQ(ReportLayout.BottomMargin, c.bottom);
    EXPECT_EQ(Widths(9), (std::vector<int>{1, 0, 7, 15, 15, 15, 15, 15, 1}));
  }
}

// REPORT10's amount columns 4 to 7 give one character each in turn, for at most three rounds.
TEST_F(LayoutTest, LoanColumnsGiveOneCharacterInTurn) {
  struct Case {
    int excess;  // characters too many once the leading blank is gone
    std::vector<int> amounts;
  };
  const Case cases[] = {
      {1, {17, 18, 18, 18}}, {2, {17, 17, 18, 18}}, {3, {17, 17, 17, 18}}, {4, {17, 17, 17, 17}},
      {5, {16, 17, 17, 17}}, {8, {16, 16, 16, 16}}, {11, {15, 15, 15, 16}}, {12, {15, 15, 15, 15}},
      {14, {15, 15, 15, 15}},  // the layout stays two characters too wide
  };
  for (const Case& c : cases) {
    // Columns of 110 characters by default; column 1 takes the rest of 116 + excess.
    const int first = 14 + 6 + c.excess;
    Store(QStringLiteral("REPORT10"), QStringLiteral("FieldLength"),
          QStringLiteral("3,%1,10,14,18,18,18,18,3").arg(first));
    Load(QStringLiteral("REPORT10"));
    EXPECT_EQ(ReportLayout.FieldLength[0], 0) << c.excess;
    EXPECT_EQ(ReportLayout.FieldLength[1], first) << c.excess;
    EXPECT_EQ(Widths(8).back(), c.amounts.back()) << c.excess;
    EXPECT_EQ(std::vector<int>(ReportLayout.FieldLength.begin() + 4, ReportLayout.FieldLength.begin() + 8), c.amounts)
        << "too wide by " << c.excess;
  }
}

TEST_F(LayoutTest, TitlesByLineKind) {
  Load(QStringLiteral("REPORT02"));
  struct Case {
    int column;
    char kind;
    const char* want;
  };
  const Case cases[] = {
      {2, '1', ""},          {3, '2', "メ　モ"},   {5, '1', "入金額"}, {5, '6', "入金額"},   {5, '2', "減少額"},
      {5, '7', "減少額"},    {5, '0', "入金額"},   {7, '2', "負債残高"}, {7, '0', "残 高"},  {8, '1', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetFieldName(c.column, QChar::fromLatin1(c.kind)), QString::fromUtf8(c.want))
        << "column " << c.column << " kind " << c.kind;
}

TEST_F(LayoutTest, UnchangedTitlesWriteNothing) {
  Load(QStringLiteral("REPORT02"));
  const QByteArray before = nktest::ReadAllBytes(settings_);
  SettingsChanged = false;
  EXPECT_FALSE(SetFieldName(QStringLiteral("減少額"), 5, u'2'));
  EXPECT_FALSE(SetFieldName(QStringLiteral("日付"), 1, u'1'));  // a fixed title
  EXPECT_FALSE(SetReportTitle(ReportLayout.ReportTitle));
  EXPECT_EQ(nktest::ReadAllBytes(settings_), before);
  EXPECT_FALSE(SettingsChanged);

  EXPECT_TRUE(SetFieldName(QStringLiteral("返済額"), 5, u'7'));
  EXPECT_TRUE(SettingsChanged);
  Load(QStringLiteral("REPORT02"));
  EXPECT_EQ(GetFieldName(5, u'2'), QStringLiteral("返済額"));
  EXPECT_EQ(GetFieldName(5, u'1'), QStringLiteral("入金額"));
}

TEST_F(LayoutTest, StoredTitlesPastTheSlotsAreIgnored) {
  Store(QStringLiteral("REPORT07"), QStringLiteral("SFieldName1"), QStringLiteral("a,b,c,d,e,f,g"));
  Store(QStringLiteral("REPORT07"), QStringLiteral("FieldName"), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17"));
  Load(QStringLiteral("REPORT07"));
  EXPECT_EQ(ReportLayout.SFieldName1[4], QStringLiteral("e"));
  EXPECT_EQ(ReportLayout.FieldName[14], QStringLiteral("15"));
}

// A cleared layout changes the data set's settings file: the program must learn of it.
TEST_F(LayoutTest, ClearedLayoutMarksTheDataSetChanged) {
  Store(QStringLiteral("REPORT03"), QStringLiteral("ReportTitle"), QStringLiteral("私の報告書"));
  WriteRequest(QStringLiteral("カテゴリー(分類)の合計　報告書"), {}, {{QStringLiteral("7A000001"), QStringLiteral("食費"), QString()}});
  onShow = [] { ClearLayout(); };
  auto& library = nk::ReportLibraryServices();
  library.Call = [](nk::ReportLibrary, intptr_t window, QString&) { return nk::repo::ExecuteReportRequest(window); };
  DataChanged = false;
  nk::ReportRequest request;
  request.reportName = QStringLiteral("カテゴリー(分類)の合計　報告書");
  request.keyList = {{QStringLiteral("7A000001"), QStringLiteral("食費"), QString()}};
  request.flushLists = false;
  EXPECT_EQ(nk::ExecuteReportRequest(request), 1);
  nk::ResetReportLibraryCalls();
  EXPECT_TRUE(DataChanged);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_FALSE(nk::MemIniFile(settings_).SectionExists(QStringLiteral("REPORT03")));
}

}  // namespace
