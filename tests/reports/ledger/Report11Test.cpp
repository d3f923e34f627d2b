// The diary report without its window: days cut into pages (a long day continuing on the next
// page), and the file rows in every format (the last line of a day marked, continuation lines
// without a date, titles only unmarked).
#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "print/ExportWriter.h"
#include "reports/ledger/Report11.h"
#include "reports/ledger/Report11File.h"
#include "tests/reports/ledger/Report11Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

TEST(DiaryPageListTest, DaysRunOnToTheNextPage) {
  struct Case {
    const char* what;
    QList<int> lines;
    int perPage;
    QStringList pages;
  };
  const Case cases[] = {
      {"no day", {}, 5, {}},
      {"two days on one page", {3, 2}, 5, {"0;0"}},
      {"the second day continues with its third line", {3, 4}, 5, {"0;0", "1;2"}},
      {"a full page: the next day opens a page", {5, 1}, 5, {"0;0", "1;0"}},
      {"a day over three pages", {12}, 5, {"0;0", "0;5", "0;10"}},
      {"a long day after a short one", {1, 11, 1}, 5, {"0;0", "1;4", "1;9"}},
      {"titles only: one line a day", {1, 1, 1, 1, 1}, 2, {"0;0", "2;0", "4;0"}},
      {"no room at all still pages", {2}, 0, {"0;0", "0;1"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DiaryPageList(c.lines, c.perPage), c.pages) << c.what;
}

class Report11FileTest : public Report11Test {
 protected:
  void SetUp() override {
    Report11Test::SetUp();
    Write(QStringLiteral("2024/05/01"), QStringLiteral("晴れ\r\n公園を散歩した"));
    Write(QStringLiteral("2024/05/03"), QStringLiteral("家計簿\r\n") + QString(60, u'記'));
    work_.KeyList = QStringList{"2024/05/01", "2024/05/02", "2024/05/03"};  // 05/02 has no diary
    ReportLayout.DateFmt = QStringLiteral("yyyy/mm/dd(aaa)");
  }
  // The work file written in Type at text width Width, as text.
  QString Written(int type, int width, bool titles) {
    ReportFileType = type;
    EXPECT_TRUE(
        report11::WriteReport11WorkFile(request_, work_, ReportWorkFile(), QStringLiteral("日記帳"), width, titles));
    const QByteArray bytes = ReadAllBytes(ReportWorkFile());
    if (bytes.startsWith("\xFF\xFE"))
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return nk::FromAnsi(bytes);
  }
  static int Count(const QString& text, const QString& what) { return static_cast<int>(text.count(what)); }
};

TEST_F(Report11FileTest, TextRowsCarryTheDateOnlyOnADaysFirstLine) {
  const QString csv = Written(rfCsv, 120, false);
  const QStringList lines = csv.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.value(0), "日記帳");
  EXPECT_TRUE(lines.value(1).startsWith("作成日：")) << lines.value(1).toStdString();
  EXPECT_EQ(lines.value(2), "\"期間：2024/05/01 ～ 2024/05/31\"");
  EXPECT_EQ(lines.value(3), "") << "the rule row";
  EXPECT_EQ(lines.value(4), "2024/05/01(水),,晴れ");
  EXPECT_EQ(lines.value(5), ",,公園を散歩した");
  EXPECT_EQ(lines.value(6), "2024/05/02(木),") << "a day without text: its date and an empty text";
  EXPECT_EQ(lines.value(7), "2024/05/03(金),,家計簿");
  // 60 characters at 120 pixels (12 pixels a full-width character) wrap into six lines.
  for (int i = 8; i < 14; ++i) EXPECT_EQ(lines.value(i), ",," + QString(10, u'記')) << i;
  EXPECT_EQ(lines.value(14), "");

  const QStringList titles = Written(rfText, 0, true).split(QStringLiteral("\r\n"));
  EXPECT_EQ(titles.mid(4, 3), QStringList({"2024/05/01(水)\t\t晴れ", "2024/05/02(木)\t\t", "2024/05/03(金)\t\t家計簿"}));
}

TEST_F(Report11FileTest, SylkAndHtmlMarkTheLastLineOfEachDay) {
  struct Case {
    int type;
    bool titles;
    QString mark;   // a bordered cell
    int marked;
    QString plain;  // an unbordered cell of a diary line
    int plainCount;
  };
  // Full report: 05/01 two lines, 05/02 one, 05/03 one + six, so three last lines and seven
  // others. SYLK borders a last line's date, weekday, gap and text cells, and the rule row's
  // six; HTML a last line's date, gap and text cells. The heading's date adds one "SM7".
  const Case cases[] = {
      {rfSylk, false, "SBM7", 6 + 3 * 4, ";SM7;", 7 * 3 + 1},
      {rfSylk, true, "SBM7", 6, ";SM7;", 3 * 3 + 1},
      {rfHtml, false, "class=\"m7_b1\"", 3 * 3, "class=\"m17_b5\"", 1},
      {rfHtml, true, "class=\"m7_b1\"", 0, "class=\"m17_b5\"", 1},
  };
  for (const Case& c : cases) {
    const QString text = Written(c.type, 120, c.titles);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(Count(text, c.mark), c.marked) << c.type << " titles " << c.titles;
    EXPECT_EQ(Count(text, c.plain), c.plainCount) << c.type << " titles " << c.titles;
  }
  // SYLK: six columns by the date format with a weekday; a day without text still closes with
  // its bordered cells.
  const QString slk = Written(rfSylk, 120, false);
  EXPECT_TRUE(slk.contains("F;W1 1 2\r\nF;W2 2 9\r\nF;W3 3 3\r\nF;W4 4 4\r\nF;W5 5 61\r\nF;W6 6 2\r\n"));
  EXPECT_TRUE(slk.contains("C;K45414\r\nF;SBM7;X3\r\nC;K\"(木)\"\r\nF;SBM7;X4\r\nF;SBM7;X5\r\n"));
  // HTML: the continuation lines' date cells are empty: one date a day (and the period's).
  const QString htm = Written(rfHtml, 120, false);
  EXPECT_EQ(Count(htm, "2024/05/0"), 3 + 1) << htm.toStdString();
}

// A TAB typed into a diary line stays part of its text: the whole line reaches every file, the
// TAB as the format holds it (a blank in a TAB line's cell, inside the quotes of a comma line).
TEST_F(Report11FileTest, ATabInADiaryLineKeepsTheWholeLineInEveryFile) {
  Write(QStringLiteral("2024/05/06"), QStringLiteral("朝\t散歩\t夜\r\n二行目"));
  work_.KeyList = QStringList{"2024/05/06"};
  const QStringList txt = Written(rfText, 0, false).split(QStringLiteral("\r\n"));
  EXPECT_EQ(txt.mid(4, 2), QStringList({"2024/05/06(月)\t\t朝 散歩 夜", "\t\t二行目"}));
  const QStringList csv = Written(rfCsv, 0, false).split(QStringLiteral("\r\n"));
  EXPECT_EQ(csv.mid(4, 2), QStringList({"2024/05/06(月),,\"朝\t散歩\t夜\"", ",,二行目"}));
  const QStringList titles = Written(rfCsv, 0, true).split(QStringLiteral("\r\n"));
  EXPECT_EQ(titles.value(4), "2024/05/06(月),,\"朝\t散歩\t夜\"") << "the title line";
  for (const int type : {rfHtml, rfSylk}) {
    const QString text = Written(type, 0, false);
    EXPECT_TRUE(text.contains(QStringLiteral("夜"))) << type << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("二行目"))) << type;
  }
  // Wrapped to the text column, the TAB is measured as the blank it shows as: the cut falls where
  // it falls for a blank.
  Write(QStringLiteral("2024/05/07"), QString(9, u'記') + QStringLiteral("\t") + QString(9, u'記'));
  Write(QStringLiteral("2024/05/08"), QString(9, u'記') + QStringLiteral(" ") + QString(9, u'記'));
  work_.KeyList = QStringList{"2024/05/07", "2024/05/08"};
  const QStringList wrapped = Written(rfText, 120, false).split(QStringLiteral("\r\n"));
  const QString first = QString(9, u'記') + u' ', second = QString(9, u'記');
  EXPECT_EQ(wrapped.mid(4, 4), QStringList({"2024/05/07(火)\t\t" + first, "\t\t" + second,
                                             "2024/05/08(水)\t\t" + first, "\t\t" + second}));
}

}  // namespace
}  // namespace nktest
