// The money-viewer report's sheet in its four formats: which rows are written (a closed row with
// "＋", the rows it hides left out), the texts that differ from the screen (a category's zero
// period "0", its zero share "0.00"), the heading of the periods, and the CSV read back with
// Python's csv.
#include <QFile>
#include <QProcess>

#include "platform/Cp932.h"
#include "print/ExportWriter.h"
#include "reports/views/Report30File.h"
#include "tests/reports/views/Report30Fixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

// Exports one hand-off of March 2024 as tab text, CSV, SYLK and HTML and checks the decoded
// content. SetUp writes the hand-off files; a test may write them again with other amounts before
// it calls Write, which reads the request, exports it to the scratch folder and returns the text.
// LineOf then picks one row of the tab text by name. Such a row has 40 fields: 0 to 3 lead with
// the tree mark and the name, 4 to 34 hold the days, 35 to 39 the totals.
class Report30FileTest : public Report30Test {
 protected:
  // The base set-up comes first: it fills the account and category lists that CatRow and Count
  // read here.
  void SetUp() override {
    Report30Test::SetUp();
    ReportLayout.ReportTitle = QStringLiteral("我が家のお金");
    // The income side's total is 0: its rows' shares are "0.00" in the file.
    const int income = CatRow("6H900000");
    const int accounts = AccountList->Count();
    // Rows 0 and 1 are the dates and the opening balances, so accounts start at row 2 and
    // categories at 2 + accounts. Within a row, items 1 to 31 are the days and item 32 the first
    // total.
    WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;予算額;予算差;予算％"), 0, 0,
                     [=](QList<QStringList>& rows) { rows[2 + accounts + income][32] = QStringLiteral("0"); });
  }
  QString Write(const char* ext) {
    const QString path = UserPath + QStringLiteral("money.") + QString::fromLatin1(ext);
    QString error;
    // Read anew on each call, so that a hand-off rewritten by the test is the one exported.
    ReadRequestFile();
    // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(WriteReport30File(request_, path, error)) << error.toStdString();
    const QByteArray bytes = ReadAllBytes(path);
    // A UTF-16 little-endian mark decides the decoding; its two bytes are skipped and the rest
    // counted in 16-bit units.
    if (bytes.startsWith("\xFF\xFE"))
      return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    return nk::FromAnsi(bytes);
  }
  // The first row with exactly this name, or an empty list, which the tests take as "not written".
  // value(1) gives an empty string for the title and other lines without a second field.
  static QStringList LineOf(const QStringList& lines, const QString& name) {
    for (const QString& l : lines) {
      const QStringList f = l.split(u'\t');
      if (f.value(1) == name) return f;
    }
    return {};
  }
};

TEST_F(Report30FileTest, TabTextHoldsEveryColumnOfTheShownRows) {
  const QStringList lines = Write("txt").split(QStringLiteral("\r\n"));
  ASSERT_GT(lines.size(), 10);
  EXPECT_EQ(lines[0], QStringLiteral("我が家のお金"));
  EXPECT_TRUE(lines[1].startsWith(QStringLiteral("作成日：")));
  EXPECT_EQ(lines[2], "");
  // Heading: four empty columns, the 31 days, five empty total columns.
  const QStringList year = lines[3].split(u'\t'), day = lines[4].split(u'\t'), week = lines[5].split(u'\t');
  ASSERT_EQ(year.size(), 4 + 31 + 5);
  EXPECT_EQ(year[4], "2024/3");
  EXPECT_EQ(year[5], "");
  EXPECT_EQ(day[4], QStringLiteral("1日"));
  EXPECT_EQ(week[4], "Fri");

  const QStringList top = LineOf(lines, QStringLiteral("アカウントの残高"));
  ASSERT_EQ(top.size(), 40);
  EXPECT_EQ(top[3], QStringLiteral("繰越額"));
  // 35 is 4 leading fields plus 31 days. The share comes last here, though the total mode names it
  // first.
  EXPECT_EQ(top.mid(35), (QStringList{"残 高", "---", "---", "---", "％"}));
  EXPECT_EQ(LineOf(lines, QStringLiteral("アクチュアルデータ")).mid(35),
            (QStringList{"合 計", "予 算", "予算差", "予算％", "％"}));

  const QStringList closed = LineOf(lines, QStringLiteral("整理"));
  ASSERT_FALSE(closed.isEmpty());
  EXPECT_EQ(closed[0], QStringLiteral("＋"));
  EXPECT_TRUE(LineOf(lines, QStringLiteral("債券Ｘ")).isEmpty()) << "hidden by its closed group";
  EXPECT_TRUE(LineOf(lines, QStringLiteral("新しい収入カテゴリーを作る．．．")).isEmpty());
  EXPECT_EQ(LineOf(lines, QStringLiteral("銀行"))[0], QStringLiteral("－"));
  EXPECT_EQ(LineOf(lines, QStringLiteral("普通預金"))[0], QStringLiteral("・"));
  EXPECT_EQ(LineOf(lines, QStringLiteral("(利子・配当など)"))[2], "") << "no account mark on a category";

  // A category's zero period and zero share.
  const QStringList salary = LineOf(lines, QStringLiteral("基本給"));
  const int row = CatRow("6A000001");
  // Day k is item k of the hand-off and field 3 + k. The fixture zeroes a day up to the 28th when
  // row + k divides by 5: for row 7 these are days 3, 8, 13, 18, 23 and 28.
  for (int k = 1; k <= 31; ++k)
    if (ViewAmount(true, row, k).IsZero()) EXPECT_EQ(salary[3 + k], "0") << k;
  EXPECT_EQ(salary.last(), QStringLiteral("0.00"));
  // The carry of an account and its periods, negated for a liability.
  QStringList card = LineOf(lines, QStringLiteral("カード"));
  const int cardRow = AccRow("2A000007");
  // raw counts ten-thousandths, and the file groups thousands with commas. Were the card in row
  // 10, day 1 would be 50239 and the file must give -50239 once the commas are removed.
  EXPECT_EQ(card[4].remove(u','), QString::number(-ViewAmount(false, cardRow, 1).raw / 10000));
}

// Ratios that round to 0 and are blank on the screen: an account's share and a category's budget
// ratio stay blank in the file too; only a category's share writes "0.00".
TEST_F(Report30FileTest, ZeroRatiosWriteTheScreensBlankButACategorysShare) {
  const int food = CatRow("7A000001"), cash = AccRow("1A000001");
  const int accounts = AccountList->Count();
  WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;予算額;予算差;予算％"), 0, 0,
                   [&](QList<QStringList>& rows) {
                     rows[2 + accounts + food][32] = QStringLiteral("0");
                     rows[2 + cash][32] = QStringLiteral("0");
                   });
  // Every third row has no budget. Without one, the blank ratio below would not show how a ratio
  // of 0 is written.
  ASSERT_FALSE(ViewBudget(food).IsZero());
  const QStringList lines = Write("txt").split(QStringLiteral("\r\n"));
  const QStringList expense = LineOf(lines, QStringLiteral("食費"));
  ASSERT_EQ(expense.size(), 40);
  EXPECT_EQ(expense[38], "") << "budget ratio";
  EXPECT_EQ(expense[39], QStringLiteral("0.00")) << "share";
  const QStringList account = LineOf(lines, QStringLiteral("普通預金"));
  ASSERT_EQ(account.size(), 40);
  EXPECT_EQ(account[39], "") << "share";
}

TEST_F(Report30FileTest, CsvReadsBackWithPythonsCsv) {
  Write("csv");
  QProcess py;
  // The script prints the row count, then each row named 食費 with its cells joined by a bar, so two
  // output lines mean that exactly one such row was read.
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"),
            QStringLiteral("import csv,sys\n"
                           "data=open(sys.argv[1],'rb').read()\n"
                           "text=data[2:].decode('utf-16-le') if data[:2]==b'\\xff\\xfe' else data.decode('cp932')\n"
                           "rows=list(csv.reader(text.splitlines()))\n"
                           "print(len(rows))\n"
                           "for r in rows:\n"
                           "  if len(r)>1 and r[1]=='食費': print('|'.join(r))\n"),
            UserPath + QStringLiteral("money.csv")});
  ASSERT_TRUE(py.waitForFinished(30000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  const QStringList out = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(out.size(), 2);
  const TMoneyViewTable t = Load();
  const int shown = Report30FileRowCount(t);
  EXPECT_EQ(out[0].toInt(), 2 + 1 + 3 + shown) << "title, date, blank, three heading lines, the rows";
  const QStringList food = out[1].split(u'|');
  const int row = CatRow("7A000001");
  ASSERT_EQ(food.size(), 40);
  // Logical column 2 is the first day, in field 4; column 33 is the first total, in field 35. The
  // expected texts come from the table itself, so this checks the placing and quoting of cells,
  // not the amounts.
  for (int u = 2; u < t.LogicalColumns(); ++u) EXPECT_EQ(food[u + 2], t.ValueText(true, row, u, true)) << u;
  EXPECT_EQ(food[1], QStringLiteral("食費"));
}

TEST_F(Report30FileTest, SylkAndHtmlCarryTheSameCells) {
  const QString slk = Write("slk");
  EXPECT_TRUE(slk.startsWith(QStringLiteral("ID;")));
  // A SYLK cell record holds its text in quotes after K, so the closing quote makes this match the
  // whole cell.
  EXPECT_TRUE(slk.contains(QStringLiteral("C;K\"我が家のお金\""))) << "the title";
  EXPECT_TRUE(slk.contains(QStringLiteral("C;K\"＋\"")));
  EXPECT_TRUE(slk.contains(QStringLiteral("C;K\"食費\"")));
  EXPECT_TRUE(slk.contains(QStringLiteral("C;K\"繰越額\"")));
  EXPECT_FALSE(slk.contains(QStringLiteral("債券Ｘ")));
  // A SYLK file ends with an E record; trimming drops the line end after it.
  EXPECT_TRUE(slk.trimmed().endsWith(u'E'));
  const QString htm = Write("htm");
  EXPECT_TRUE(htm.contains(QStringLiteral("我が家のお金")));
  EXPECT_TRUE(htm.contains(QStringLiteral(">＋<")));
  // Comes from the income rows, whose side total SetUp made zero.
  EXPECT_TRUE(htm.contains(QStringLiteral(">0.00<")));
  EXPECT_FALSE(htm.contains(QStringLiteral("債券Ｘ")));
  EXPECT_TRUE(htm.contains(QStringLiteral("</table>")));
}

}  // namespace
}  // namespace nktest
