// The budget-viewer report as a file: the four formats against golden files, and the CSV as
// Python's csv module reads it.
#include <QProcess>

#include "print/ExportWriter.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/views/Report31Columns.h"
#include "reports/views/Report31Data.h"
#include "reports/views/Report31File.h"
#include "reports/views/ViewReports.h"
#include "tests/reports/views/Report31Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace {

using nktest::Report31Test;

QList<QStringList> RunPythonCsv(const QString& file) {
  QProcess p;
  p.start("python3", {"-c",
                      "import csv,sys\n"
                      "for row in csv.reader(open(sys.argv[1], encoding='cp932', newline='')):\n"
                      "    print('\\t'.join(row))\n",
                      file});
  p.waitForFinished(30000);
  QList<QStringList> rows;
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    rows << line.split('\t');
  if (!rows.isEmpty() && rows.last() == QStringList{QString()}) rows.removeLast();
  return rows;
}

class Report31FileTest : public Report31Test {
 protected:
  // The sheet of the whole year in Mode, written in Type to Path.
  void WriteSheet(const QString& path, int type, int mode, int gridSOpened, int first = 0, int last = 11) {
    FillYear();
    WriteRequest(3, mode, gridSOpened);
    QString error;
    ASSERT_TRUE(Read(data, error)) << error.toStdString();
    TBudSheet sheet;
    sheet.Data = &data;
    sheet.Cols = MakeBudColumns(mode, gridSOpened, first, last);
    sheet.Title = QStringLiteral("予算ビュアー　報告書");
    sheet.StartDate = SystemStartDate;
    sheet.Today = nk::EncodeDate(2024, 12, 10);
    // The food group closed: its rows are not written, the group row is with "＋".
    data.BaseBudList.Put(nktest::rFood, "+" + data.BaseBudList[nktest::rFood].mid(1));
    sheet.Rows = ShownBudRows(data.BaseBudList, InitialBudViewKeyNoStr(data.BaseBudList));
    ReportFileType = type;
    ReportFileTitle = request_.Title;
    BudSheetNeedsUnicode(sheet);
    OpenReportFile(ReportWorkFile());
    int steps = 0;
    EXPECT_TRUE(WriteBudSheet(sheet, [&] { return ++steps > 100; }));
    CloseReportFile();
    EXPECT_EQ(steps, int(sheet.Rows.size()));
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(ReportWorkFile(), path));
  }
  TBudReportData data;
};

TEST_F(Report31FileTest, FourFormatsMatchTheGoldenFiles) {
  const char* const names[5] = {"", "budget.slk", "budget.txt", "budget.csv", "budget.htm"};
  for (int type : {rfSylk, rfText, rfCsv, rfHtml}) {
    const QString path = UserPath + QLatin1String(names[type]);
    WriteSheet(path, type, 5, 0, 0, 3);
    const QString golden = nktest::FixturePath(QStringLiteral("reports/report31/") + QLatin1String(names[type]));
    if (qEnvironmentVariableIsSet("NK_WRITE_GOLDEN")) {
      QFile::remove(golden);
      QFile::copy(path, golden);
    }
    EXPECT_EQ(nktest::ReadAllBytes(path), nktest::ReadAllBytes(golden)) << names[type];
  }
}

// A sheet narrower than six columns (one budget column of one month, no total group) still puts
// its SYLK title in column 6, as every budget sheet does.
TEST_F(Report31FileTest, TheSylkTitleStandsInColumnSixOfANarrowSheet) {
  const QString path = UserPath + QStringLiteral("narrow.slk");
  WriteSheet(path, rfSylk, 0, 1, 0, 0);
  ASSERT_LT(MakeBudColumns(0, 1, 0, 0).Count() + 2, 6) << "the sheet: mark, name, type mark and the amounts";
  const QByteArray bytes = nktest::ReadAllBytes(path);
  EXPECT_TRUE(bytes.contains("F;SM21;X6\r\nC;K")) << bytes.toStdString();
}

TEST_F(Report31FileTest, CsvReadsBackAsTheReportShowsIt) {
  const QString path = UserPath + QStringLiteral("budget.csv");
  WriteSheet(path, rfCsv, 4, 1);
  QList<QStringList> rows = RunPythonCsv(path);
  ASSERT_GE(rows.size(), 6);
  const int columns = 3 + 12 * 3;  // mark, name, type mark, then budget, actual, difference a month
  // Comma text ends a line without its last empty item; the cells a spreadsheet shows are the same.
  for (int r = 3; r < rows.size(); ++r) {
    EXPECT_GE(rows[r].size(), columns - 1) << r;
    while (rows[r].size() < columns) rows[r] << QString();
  }
  EXPECT_EQ(rows[0], QStringList{"予算ビュアー　報告書"});
  EXPECT_EQ(rows[1], QStringList{"作成日：2024/12/10"});
  // Year line: the first month and January; label line: every month's first column.
  ASSERT_EQ(rows[3].size(), columns);
  EXPECT_EQ(rows[3][3], "2024年");
  EXPECT_EQ(rows[3][3 + 3 * 9], "2025年");
  EXPECT_EQ(rows[3][4], "");
  EXPECT_EQ(rows[4][3], "4月");
  EXPECT_EQ(rows[4][3 + 3 * 11], "3月");
  EXPECT_EQ(rows[4][4], "");
  EXPECT_EQ(rows[5], QStringList(columns, QString()));
  // The header row: the name and the kind titles; no total group (closed in the viewer).
  EXPECT_EQ(rows[6].mid(0, 6), QStringList({"", "予算データ", "", "予 算", "実 績", "差"}));
  EXPECT_EQ(rows[6].size(), columns);
  // Salary in May: budget, actual, actual - budget; April lies before the data start.
  const QStringList salary = rows[8];
  EXPECT_EQ(salary.mid(0, 3), QStringList({"・", "給与", ""}));
  EXPECT_EQ(salary.mid(3, 3), QStringList({"", "", ""}));
  EXPECT_EQ(salary.mid(6, 3), QStringList({"320,000", "318,500", "-1,500"}));
  // The closed food group with "＋", its rows left out, housing next.
  EXPECT_EQ(rows[11].mid(0, 2), QStringList({"＋", "食費"}));
  EXPECT_EQ(rows[11].mid(6, 3), QStringList({"60,000", "57,210", "-2,790"}));
  EXPECT_EQ(rows[12][1], "住居費");
  EXPECT_EQ(rows.size(), 6 + 9);
}

// The library's file request (no window) writes the sheet at the viewer's settings.
TEST_F(Report31FileTest, FileRequestWritesTheSheetWithoutTheWindow) {
  FillYear();
  WriteRequest(3, 1, 1);
  ResetReportUnits();
  RegisterViewReports();
  const QString out = UserPath + QStringLiteral("budget.txt");
  QFile::remove(out);
  QString error;
  ASSERT_TRUE(ExecuteReportFileRequest(out, error)) << error.toStdString();
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = DecodeRowsText(f.readAll()).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.value(0), "予算ビュアー　報告書");
  EXPECT_EQ(lines.value(6).split(u'\t').mid(0, 5), QStringList({"", "予算データ", "", "予 算", "実 績"}));
  EXPECT_EQ(lines.value(6).split(u'\t').size(), 3 + 12 * 2) << "mode 1, totals closed";
  EXPECT_EQ(lines.size(), 6 + 11 + 1);  // every row, the food group open; the last line break
  ResetReportUnits();
  // A missing hand-over writes nothing.
  QFile::remove(nk::RepoDataPath());
  RegisterViewReports();
  QFile::remove(out);
  EXPECT_FALSE(ExecuteReportFileRequest(out, error));
  EXPECT_FALSE(QFile::exists(out));
  ResetReportUnits();
}

}  // namespace
