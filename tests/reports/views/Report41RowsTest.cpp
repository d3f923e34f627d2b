// The entries of the register list reports as the register writes them (its grid lines through
// the register's own line writer, its report rows and the request's rows file) and the texts
// of their cells: numbers of system lines, the direction of a zero amount, the opening line's
// text, the balance's sign and decimals, the budget columns and total, and the paging bounds.
#include "controls/FileGrid.h"
#include "data/RegisterRows.h"
#include "entry/ActualReport.h"
#include "platform/AmountFit.h"
#include "platform/Cp932.h"
#include "reports/frame/EntryLineTexts.h"
#include "reports/views/Report41.h"
#include "reports/views/Report41File.h"
#include "reports/views/Report41Rows.h"
#include "tests/reports/views/ListReportFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// One register line as the register's grid holds it.
struct GridLine {
  const char* key;
  const char* date;
  const char* cat;
  const char* acc;
  const char* amounts;  // "AValue;CValue"
  const char* value;    // the balance column "x;y"
  const char* type = "0000000";
  const char* dir = "";  // the direction the register was given for a zero amount
  const char* notes = "";
};

class ListRowsTest : public ListReportTest {
 protected:
  // The lines through the register's grid, report rows, rows file and the report's reading.
  std::vector<TListEntry> Through(const std::vector<GridLine>& lines) {
    TFileGrid g;
    g.SetColCount(8);
    g.SetRowCount(1);
    int no = 0;
    for (const GridLine& l : lines) {
      ActGridSetLine(&g, 1 + 2 * no, QString::fromUtf8(l.key), QString::fromUtf8(l.date), QString::fromUtf8(l.cat),
                     QString::fromUtf8(l.acc), QString::fromUtf8(l.amounts), QString(), QString::fromUtf8(l.value),
                     QString::fromUtf8(l.type), QString(), QString::fromUtf8(l.notes), QString(), QString(),
                     QString::fromUtf8(l.dir), QString::number(no + 1));
      ++no;
    }
    nk::ReportRequest r;
    r.rows = nk::RegisterReportRows(g);
    r.ansiRows = true;
    EXPECT_TRUE(nk::WriteRepoDataFile(nk::RepoDataPath(), r));
    const std::optional<QStringList> rows = ReadListReportRows();
    EXPECT_TRUE(rows.has_value());
    return rows ? ParseListEntries(*rows, 0, int(rows->size())) : std::vector<TListEntry>{};
  }
};

TEST(ListPaging, EntriesPerPageAndPages) {
  struct Band {
    int height, lines;
  };
  // A4 portrait with 10 mm margins and the 99-pixel header leave 948 pixels: 29 entries.
  for (const Band b : {Band{948, 29}, Band{32, 1}, Band{31, 1}, Band{0, 1}, Band{3200, 100}, Band{9000, 100}})
    EXPECT_EQ(ListLinePerPage(b.height), b.lines) << b.height;
  struct Count {
    int lines, perPage, pages;
  };
  for (const Count c : {Count{0, 29, 1}, Count{1, 29, 1}, Count{29, 29, 1}, Count{30, 29, 2}, Count{59, 29, 3},
                        Count{5, 0, 5}})
    EXPECT_EQ(ListPageCount(c.lines, c.perPage), c.pages) << c.lines << "/" << c.perPage;
}

TEST_F(ListRowsTest, NumbersCategoriesAndMarksOfTheRegistersLines) {
  const std::vector<TListEntry> e = Through({
      {"SYSLINE1", "2024/05/01", "前月繰越", "1A000001", "1000;0", "1;1000"},
      {"SYSLINE2", "2024/05/31", "月末残高", "1A000001", "0;0", "1;1000"},
      {"000000000007", "2024/05/02", "7A000001", "1A000001", "-820;-820", "1;180", "0100000"},
      {"000000000008", "2024/05/03", "1A000002", "1A000001", "0;0", "1;180", "0500000", "6"},
      {"000000000009", "2024/05/03", "1A000002", "1A000001", "0;0", "1;180", "0000000", "7"},
  });
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(ListNumberText(e[0]), "");
  EXPECT_EQ(ListNumberText(e[1]), "--");
  EXPECT_EQ(ListNumberText(e[2]), "3");
  EXPECT_TRUE(IsOpeningEntry(e[0]) && IsSystemEntry(e[1]) && !IsSystemEntry(e[2]));
  // A system line shows its own text; an entry its category.
  EXPECT_EQ(ListCategoryText(e[0]), "前月繰越");
  EXPECT_EQ(ListCategoryText(e[1]), "月末残高");
  EXPECT_EQ(ListCategoryText(e[2]), GetActCatName("7A000001", e[2].Data.ActType, "", ttNone, Currency::FromInt(-820)));
  // A zero amount takes its direction from field 13: "6" reads as in, "7" as out.
  EXPECT_EQ(e[3].Direction, "6");
  EXPECT_EQ(e[4].Direction, "7");
  EXPECT_EQ(ListCategoryAmount(e[3]), Currency::FromInt(1));
  EXPECT_EQ(ListCategoryAmount(e[4]), Currency::FromInt(-1));
  EXPECT_EQ(ListCategoryText(e[3]), GetActCatName("1A000002", e[3].Data.ActType, "", ttNone, Currency::FromInt(1)));
  EXPECT_EQ(ListCategoryText(e[4]), GetActCatName("1A000002", e[4].Data.ActType, "", ttNone, Currency::FromInt(-1)));
  EXPECT_NE(ListCategoryText(e[3]), ListCategoryText(e[4]));
  // Check marks by the type's second character.
  EXPECT_EQ(ListCheckMark(e[2]), u'1');
  EXPECT_EQ(ListCheckMark(e[3]), u'5');
  EXPECT_EQ(ListCheckMark(e[4]), u'0');
  // The opening line shows no amounts; an entry its out amount.
  QString mtype, text = QStringLiteral("x");
  GetInOutText(0, "1A000001", e[0], mtype, nullptr, text);
  EXPECT_EQ(text, "");
  GetInOutText(1, "1A000001", e[2], mtype, nullptr, text);
  EXPECT_EQ(text, "820");
}

TEST_F(ListRowsTest, TheOpeningLinesText) {
  struct Case {
    const char* cat;
    const char* amounts;  // A;C
    const char* value;    // x;B
    const char* text;
  };
  const Case cases[] = {
      {"前期残高", "1000;200", "1;1200", "(開始残高:1,000 , 損益:200 を含む)"},
      {"前期残高", "1000;0", "1;900", "(開始残高:1,000 を含む)"},
      {"前繰越高", "1000;0", "1;1000", "(開始残高:1,000 を含む)"},
      {"前期残高", "1000;0", "1;1000", ""},
      {"前期残高", "0;300", "1;300", "(変動損益:300 を含む)"},
      {"前期残高", "0;0", "1;0", ""},
  };
  for (const Case& c : cases) {
    const std::vector<TListEntry> e = Through({{"SYSLINE1", "2024/05/01", c.cat, "1A000001", c.amounts, c.value}});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(ListOpeningText("1A000001", e[0]), QString::fromUtf8(c.text)) << c.cat << " " << c.amounts << " " << c.value;
  }
}

TEST_F(ListRowsTest, TheBalancesSignAndDecimals) {
  const std::vector<TListEntry> e = Through({
      {"000000000001", "2024/05/02", "7A000001", "1A000001", "-820;-820", "1;-12345.678"},
      {"000000000002", "2024/05/02", "7A000001", "1A000001", "-820;-820", "0;-12345"},
  });
  ASSERT_GE(e.size(), 2u);
  struct Case {
    const char* objRec;
    const char* text;
  };
  // Liabilities ("2"), expenses ("7") and the like ("4?2", "9?7") run the other way round.
  for (const Case c : {Case{".31A000001", "-12,346"}, Case{".32A000007", "12,346"}, Case{".37A000001", "12,346"},
                       Case{".34S200001", "12,346"}, Case{".39S700001", "12,346"}, Case{".34S100001", "-12,346"},
                       Case{".36A000001", "-12,346"}})
    EXPECT_EQ(ListBalanceText(c.objRec, "1A000001", e[0]), QString::fromUtf8(c.text)) << c.objRec;
  EXPECT_EQ(ListBalanceText(".31A000001", "1A000001", e[1]), "--- ");
  // The dollar account's decimals (the export's per-entry decimals).
  int dec = 0, count = 0;
  QString mtype;
  GetAccDecimal(request_, "1A000002", dec, count, mtype);
  ASSERT_EQ(dec, 2);
  EXPECT_EQ(ListBalanceText(".31A000001", "1A000002", e[0]), "-12,345.68");
  // A line of the dollar account in the yen register: the page shows the register's decimals,
  // the file the line's own.
  const std::vector<TListEntry> d =
      Through({{"000000000003", "2024/05/02", "7A000001", "1A000002", "-8.25;-8.25", "1;-12345.678"}});
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(ListBalanceText(".31A000001", "1A000001", d[0]), "-12,346");
  EXPECT_EQ(List41FileCells(".31A000001", d[0]).Bal, "-12,345.68");
}

// A register's balance past the range stands at the range's end in its cell (after a dollar line
// of ten trillion at 150 yen, written with all its digits): the list shows the marks, on the page
// and in the file, whichever way the register's balance runs, never the range's end.
TEST_F(ListRowsTest, ABalancePastTheRangeShowsTheMarks) {
  const std::vector<TListEntry> e = Through({
      {"000000000001", "2024/05/20", "6A000001", "1A000002", "10000000000000;10000000000000", "1500000000000000;922337203685477.5807"},
      {"000000000002", "2024/05/21", "7A000001", "1A000002", "-1;-1", "-1500000000000000;-922337203685477.5808"},
  });
  ASSERT_GE(e.size(), 2u);
  for (const char* objRec : {".31A000001", ".32A000007"})
    for (const TListEntry& entry : {e[0], e[1]}) {
      EXPECT_EQ(ListBalanceText(objRec, "1A000001", entry), nk::AmountOverflowText()) << objRec;
      EXPECT_EQ(List41FileCells(objRec, entry).Bal, nk::AmountOverflowText()) << objRec;
    }
}

TEST_F(ListRowsTest, CheckMarksInTheTextFile) {
  const std::vector<TListEntry> e = Through({
      {"000000000001", "2024/05/02", "7A000001", "1A000001", "-820;-820", "1;-820", "0100000"},
      {"000000000002", "2024/05/02", "7A000001", "1A000001", "-820;-820", "1;-820", "0400000"},
      {"000000000003", "2024/05/02", "7A000001", "1A000001", "-820;-820", "1;-820", "0000000"},
  });
  ASSERT_EQ(e.size(), 3u);
  ReportFileType = rfText;
  const QString work = ReportWorkFile();
  OpenReportFile(work);
  for (const TListEntry& x : e) WriteList41Entry(List41FileCells(".31A000001", x));
  CloseReportFile();
  const QStringList lines = nk::FromAnsi(ReadAllBytes(work)).split(QStringLiteral("\r\n"));
  ASSERT_GE(lines.size(), 6);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1*\t1\t2024/05/02\t"))) << lines[0].toStdString();
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("4*\t2\t"))) << lines[2].toStdString();
  EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\t3\t"))) << lines[4].toStdString();
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\t820\t-820"))) << lines[0].toStdString();
}

TEST_F(ListRowsTest, BudgetColumnsAndTotal) {
  const std::vector<TListEntry> e = Through({
      {"00000001", "2024/05", "6A000001", "", "250000;0", "1;250000"},
      {"00000002", "2024/05", "7A000001", "", "-30000;0", "1;220000"},
      {"00000003", "2024/05", "7A000001", "", "-1000;0", "1;0"},
  });
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(BudgetValueText(0, e[0]), "250,000");
  EXPECT_EQ(BudgetValueText(1, e[0]), "");
  EXPECT_EQ(BudgetValueText(0, e[1]), "");
  EXPECT_EQ(BudgetValueText(1, e[1]), "30,000");
  EXPECT_EQ(BudgetTotalText(".36A000001", e[1]), "220,000");
  // An expense register's total is negated; a zero total shows "0", never "--- ".
  EXPECT_EQ(BudgetTotalText(".37A000001", e[1]), "-220,000");
  EXPECT_EQ(BudgetTotalText(".39S700001", e[1]), "-220,000");
  EXPECT_EQ(BudgetTotalText(".37A000001", e[2]), "0");
  EXPECT_EQ(BudgetCategoryText(e[1]), GetActCatText("00000002", "7A000001", "", ttNone, "", Currency::FromInt(-30000)));
}

TEST_F(ListRowsTest, AMissingRowsFileIsToldAndReadsAsNothing) {
  QFile::remove(nk::RepoDataPath());
  ScopedMessageResponder boxes;
  EXPECT_FALSE(ReadListReportRows().has_value());
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("RepoData.BTF")));
  // No window opens either.
  bool opened = false;
  const auto guard = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) {
    if (now != nullptr && dynamic_cast<TReport41Form*>(now->window()) != nullptr) opened = true;
  });
  ShowReport41(request_);
  QObject::disconnect(guard);
  EXPECT_FALSE(opened);
  EXPECT_EQ(boxes.Texts().size(), 2);
}

}  // namespace
}  // namespace nktest
