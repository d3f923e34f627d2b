#include "exchange/ActImportRows.h"

#include <gtest/gtest.h>

#include <string_view>

#include "data/RegisterRows.h"
#include "exchange/ConvertName.h"
#include "platform/Cp932.h"
#include "tests/common/TestSupport.h"
#include "tests/data/CatalogueFixture.h"
#include "tests/data/JournalFixture.h"

namespace {

TEST(ActImportRows, TabSplitting) {
  struct Case {
    const char* line;
    int count;
    QStringList cells3;  // SplitImportLine with 3 cells
  } cases[] = {
      {"a", 1, {"a", "", ""}},
      {"a\tb", 2, {"a", "b", ""}},
      {"a\tb\t", 2, {"a", "b", ""}},         // a final TAB adds no cell
      {"\tx", 2, {"", "x", ""}},             // a leading TAB gives an empty first cell
      {"a\t\tb", 3, {"a", "", "b"}},
      {"a\tb\tc\td", 4, {"a", "b", "c"}},    // surplus cells dropped
      {" \"q\" \t b ", 2, {" \"q\" ", " b ", ""}},  // blanks and quotes stay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::CountImportCells(c.line, false), c.count) << c.line;
    EXPECT_EQ(nk::SplitImportLine(c.line, false, 3), c.cells3) << c.line;
  }
}

TEST(ActImportRows, CommaSplitting) {
  struct Case {
    const char* line;
    QStringList items;
  } cases[] = {
      {"x,\"2021/1/5\",", {"x", "2021/1/5", ""}},
      {"x, y", {"x", " y"}},                     // the blank after the comma stays
      {"1,200", {"1", "200"}},                   // an unquoted thousands comma splits
      {"\"1,200\",a", {"1,200", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"a\tb", {"a", "b"}},                      // a TAB outside quotes separates
      {"\"say \"\"hi\"\"\",z", {"say \"hi\"", "z"}},
      {"\"open", {"open"}},
      {"ＡＢ Ｃ,d e", {"ＡＢ Ｃ", "d e"}},
      {"a_//_b, _//_,\"x _//_\"", {"a_//_b", " _//_", "x _//_"}},  // cell texts are never taken for markers
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::CountImportCells(QString::fromUtf8(c.line), true), c.items.size()) << c.line;
    EXPECT_EQ(nk::SplitImportLine(QString::fromUtf8(c.line), true, static_cast<int>(c.items.size())), c.items) << c.line;
  }
  EXPECT_TRUE(nk::IsCsvImportFile("/x/data.Csv"));
  EXPECT_FALSE(nk::IsCsvImportFile("/x/data.csv.txt"));
}

// CR LF, LF and CR files give the same rows; blank lines are neither rows nor numbers.
TEST(ActImportRows, LineEndsAndBlankLines) {
  const QStringList lines = {"2024/05/01\t食費\t500", "2024/05/02\t給与\t300000"};
  QStringList read[3];
  const char* ends[3] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 3; ++i) {
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("ends%1").arg(i)) + "/data.txt";
    QByteArray bytes = nk::ToAnsi(lines[0]) + ends[i] + " \t " + ends[i] + nk::ToAnsi(QStringLiteral("　")) + ends[i] + nk::ToAnsi(lines[1]);
    ASSERT_TRUE(nktest::WriteAllBytes(path, bytes));
    read[i] = nk::ReadImportLines(path);
  }
  const QStringList expected = {lines[0], "　", lines[1]};  // a full-width blank is not blank
  EXPECT_EQ(read[0], expected);
  EXPECT_EQ(read[1], expected);
  EXPECT_EQ(read[2], expected);
}

// Where a record ends: at every CR LF; a lone LF inside a quoted cell of a CR LF file stays in its
// record, as the file has it; a quote only opens at the start of a cell; a quote that does not close
// on its own line ends with it, the lines after it read from the start of a record again, and a comma
// line so read is named (counted over every line, blank ones too).
TEST(ActImportRows, BreaksInsideQuotedCells) {
  const struct {
    const char* name;
    const char* file;  // .csv: comma quotes, .txt: tab quotes
    const char* text;
    QStringList lines;
    int unclosed;
  } cases[] = {
      {"lone LF in a CR LF file", "a.csv", "1,\"朝\n昼\",2\r\n3,4", {"1,\"朝\n昼\",2", "3,4"}, 0},
      {"CR LF and blank line inside", "a.csv", "1,\"朝\r\n\r\n昼\"\r\n3", {"1,\"朝", "昼\"", "3"}, 1},
      {"bare LF ends", "a.csv", "1,\"朝\n昼\"\n3,4\n", {"1,\"朝", "昼\"", "3,4"}, 1},
      {"doubled quote before the break", "a.csv", "1,\"a\"\"\n\"\"b\"\r\n3", {"1,\"a\"\"\n\"\"b\"", "3"}, 0},
      {"quote inside an unquoted cell", "a.csv", "1,5\" monitor\r\n3,4", {"1,5\" monitor", "3,4"}, 0},
      {"quote after a blank", "a.csv", "1, \"x\r\n3,4", {"1, \"x", "3,4"}, 0},
      {"quote after a TAB in comma text", "a.csv", "1\t\"x\ny\"\r\n3", {"1\t\"x\ny\"", "3"}, 0},
      {"text after the closing quote", "a.csv", "1,\"a\"b\"\r\n3", {"1,\"a\"b\"", "3"}, 0},
      {"tab text", "a.txt", "1\t\"朝\n昼\"\t2\r\n3\t4", {"1\t\"朝\n昼\"\t2", "3\t4"}, 0},
      {"tab text, quote inside a cell", "a.txt", "1\t5\"\t2\r\n3\t4", {"1\t5\"\t2", "3\t4"}, 0},
      {"tab text, a comma is no cell start", "a.txt", "1,\"x\r\n3", {"1,\"x", "3"}, 0},
      {"never closes", "a.csv", "1,2\r\n\r\n3,\"x\r\n4,5\r\n6", {"1,2", "3,\"x", "4,5", "6"}, 3},
      // A quote left open by mistake ends with its line: the next quoted cell is a cell of its own
      // line, and a spreadsheet's break in a later cell still stays in its record.
      {"a stray quote before later quoted cells", "a.csv", "1,\"x\r\n2,y\r\n3,\"z\",4\r\n5,\"a\nb\"\r\n6",
       {"1,\"x", "2,y", "3,\"z\",4", "5,\"a\nb\"", "6"}, 1},
      {"tab text, a stray quote before a later quoted cell", "a.txt", "1\t\"x\r\n2\ty\r\n3\t\"z\"\r\n4",
       {"1\t\"x", "2\ty", "3\t\"z\"", "4"}, 0},
  };
  for (const auto& c : cases) {
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("quotes")) + "/" + c.file;
    ASSERT_TRUE(nktest::WriteAllBytes(path, nk::ToAnsi(QString::fromUtf8(c.text))));
    int unclosed = -1;
    EXPECT_EQ(nk::ReadImportLines(path, {}, nullptr, &unclosed), c.lines) << c.name;
    EXPECT_EQ(unclosed, c.unclosed) << c.name;
  }
  // The cells of a joined record keep the break inside the quoted one.
  EXPECT_EQ(nk::SplitImportLine(QStringLiteral("1,\"朝\r\n昼\",2"), true, 3), QStringList({"1", "朝\r\n昼", "2"}));
}

// A large file with one stray quote near its start: a quote much further on that happens to close
// at a cell's end does not make the lines between one record; every line stays and the user is told.
TEST(ActImportRows, StrayQuoteInALargeFile) {
  QStringList lines{QStringLiteral("2025/01/01,食費,\"朝")};
  for (int i = 0; i < 5000; ++i) lines << QStringLiteral("2025/01/02,食費,%1").arg(i);
  lines << QStringLiteral("2025/01/03,食費\",100") << QStringLiteral("2025/01/04,食費,200");
  const QString text = lines.join(QStringLiteral("\r\n"));
  const QString path = nktest::MakeScratchSubdir(QStringLiteral("quotes")) + "/large.csv";
  ASSERT_TRUE(nktest::WriteAllBytes(path, nk::ToAnsi(text)));
  int unclosed = 0;
  const QStringList read = nk::ReadImportLines(path, {}, nullptr, &unclosed);
  EXPECT_EQ(read.size(), lines.size());  // joined, the lines would be one
  EXPECT_TRUE(read == lines);
  EXPECT_EQ(unclosed, 1);
}

// A comma line whose quoted cell closes before the cell ends is refused when a column a role
// reads stands at or after that cell, and only then; a tab line's quotes are its text.
TEST(ActImportRows, QuoteClosedInsideACellOfARole) {
  nk::ImportColumns cols;  // date, income, expense in columns 0 to 2
  cols.date = 0, cols.income = 1, cols.expense = 2;
  struct Case { const char* line; bool csv; bool refused; } cases[] = {
      {"2025/01/01,0,100", true, false},
      {"2025/01/01,\"0,\"100\"", true, true},           // the expense would be read from the income
      {"2025/01/01,0,\"10\"0", true, true},             // in the last column read
      {"2025/01/01,0,100,\"メモ\"x", true, false},       // after every column read
      {"2025/01/01,0,100,\"メモ\"  ", true, false},      // blanks after the quote
      {"2025/01/01\t\"0\t\"100\"", false, false},
  };
  for (const Case& c : cases) {
    const QString message = nk::ImportQuoteMessage(QString::fromUtf8(c.line), c.csv, cols, 7);
    EXPECT_EQ(!message.isEmpty(), c.refused) << c.line;
    if (c.refused) EXPECT_TRUE(message.startsWith(QStringLiteral("引用符が正しく閉じられていないデータがあります。(No.:7)"))) << c.line;
  }
}

// A line of NULs is blank; a NUL inside a line stands as DEL, in every encoding: taken out, it
// would join the characters on either side ("1\0200" would read as 1,200).
TEST(ActImportRows, NulCharacters) {
  const QString path = nktest::MakeScratchSubdir(QStringLiteral("nul")) + "/data.csv";
  using namespace std::string_view_literals;
  const std::u16string_view raw = u"2024/05/01,\0食費\0,500\r\n\0\0\r\n\0\"a\0b\",c\0"sv;
  const QString text = QString::fromUtf16(raw.data(), qsizetype(raw.size()));
  const QStringList expected{QStringLiteral("2024/05/01,\x7f食費\x7f,500"), QStringLiteral("\x7f\"a\x7f" "b\",c\x7f")};
  for (const QByteArray& bytes : {nk::ToAnsi(text), QByteArray("\xEF\xBB\xBF") + text.toUtf8(),
                                  QByteArray("\xFF\xFE") + nk::ToUtf16LE(text)}) {
    ASSERT_TRUE(nktest::WriteAllBytes(path, bytes));
    const QStringList lines = nk::ReadImportLines(path);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(nk::SplitImportLine(lines.value(1), true, 2), QStringList({"\x7f\"a\x7f" "b\"", "c\x7f"}));
  }
}

TEST(ActImportRows, Amounts) {
  struct Case {
    const char* text;
    int64_t raw;
  } cases[] = {
      {"12.34567", 123457}, {"1,200", 12000000}, {"\\1,200", 12000000}, {"-500", -5000000},
      {"0.00005", 0},       {"0.00015", 2},      {"", 0},                {"abc", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::ImportAmount(c.text).raw, c.raw) << c.text;
}

TEST(ActImportRows, RequiredRoles) {
  const QStringList actual = nk::ImportRoleNames(amActual);
  EXPECT_TRUE(nk::MissingRolesMessage(nk::ImportColumnsOf(actual, amActual), amActual).isEmpty());
  QStringList noDate = actual;
  noDate[0] = nk::kImportUnusedRole;
  EXPECT_EQ(nk::MissingRolesMessage(nk::ImportColumnsOf(noDate, amActual), amActual),
            QStringLiteral("日付、カテゴリー、アカウント、入金額または出金額は必須項目です。"));
  QStringList oneAmount = actual;
  oneAmount[3] = QString();
  EXPECT_TRUE(nk::MissingRolesMessage(nk::ImportColumnsOf(oneAmount, amActual), amActual).isEmpty());
  const QStringList budget = nk::ImportRoleNames(amBudget);
  EXPECT_EQ(budget.size(), 5);
  EXPECT_EQ(nk::MissingRolesMessage(nk::ImportColumnsOf(budget.mid(0, 2), amBudget), amBudget),
            QStringLiteral("年月、カテゴリー、予算の収入額または支出額は必須項目です。"));
  // A role on several rows takes the last.
  EXPECT_EQ(nk::ImportColumnsOf({"日　付", "カテゴリー", "日　付"}, amActual).date, 2);
}

class ConvertRowTest : public ::testing::Test {
 protected:
  void SetUp() override { nktest::FillCatalogue(); }
};

TEST_F(ConvertRowTest, RowsAndMessages) {
  const nk::ImportColumns cols = nk::ImportColumnsOf(nk::ImportRoleNames(amActual), amActual);
  nk::TImportLookup lookup(nullptr, nullptr);
  struct Case {
    QStringList cells;
    const char* message;  // start of the row message, empty when the row passes
    QStringList row;
  } cases[] = {
      {{"2021/1/5", "食費", "普通預金", "", "1,200", "昼", "家族"},
       "",
       {"2021/01/05", "食費", "7A000001", "普通預金", "1A000001", "0", "1200", "昼", "家族"}},
      {{"2024/05/01", "給与/基本給", "現金", "12.34567", "", "", ""},
       "",
       {"2024/05/01", "給与/基本給", "6A000001", "現金", "1A000009", "12.3457", "0", "", ""}},
      {{"", "食費", "現金", "1", "", "", ""}, "日付が登録されていないデータがあります。(No.:7)", {}},
      {{"1979/12/31", "食費", "現金", "1", "", "", ""}, "1980年より前の日付のデータがあります。(No.:7)", {}},
      {{"2100/01/01", "食費", "現金", "1", "", "", ""}, "2100年以降の日付のデータがあります。(No.:7)", {}},
      {{"2024/05/01", "食費", "現金", "", "", "", ""}, "金額が登録されていないデータがあります。(No.:7)", {}},
      {{"2024/05/01", "食費", "現金", "1", "2", "", ""}, "入金額、出金額が共に登録されているデータがあります。(No.:7)", {}},
      // An amount beyond the range is refused, never stored as 0 beside the other amount.
      {{"2024/05/01", "食費", "現金", "100", "1e20", "", ""}, "金額が大きすぎるデータがあります。(No.:7)", {}},
      {{"2024/05/01", "食費", "現金", "1000000000000000", "", "", ""}, "金額が大きすぎるデータがあります。(No.:7)", {}},
  };
  for (const Case& c : cases) {
    QStringList row;
    const QString message = nk::ConvertImportRow(c.cells, 7, cols, amActual, lookup, row);
    if (QByteArray(c.message).isEmpty()) {
      EXPECT_TRUE(message.isEmpty()) << message.toStdString();
      EXPECT_EQ(row, c.row);
    } else {
      EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << message.toStdString();
      EXPECT_TRUE(message.endsWith(QStringLiteral(")\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？")));
    }
  }
  // Memo and group are cut to 120 and 40 characters.
  QStringList row;
  nk::ConvertImportRow({"2024/05/01", "x", "y", "1", "", QString(130, u'メ'), QString(50, u'G')}, 1, cols, amActual,
                       lookup, row);
  EXPECT_EQ(row[7].size(), 120);
  EXPECT_EQ(row[8].size(), 40);
}

// A group named as a stored group is named whole, longer than the line's group field or not: cut,
// it would file the line under a new group. Any other group is cut to the field on a whole
// character.
class ConvertRowGroupTest : public nktest::JournalTest {};

TEST_F(ConvertRowGroupTest, AStoredGroupLongerThanTheFieldKeepsItsName) {
  const QString stored = QString(20, u'町') + QString(28, u'会');
  TActData grouped = Line("2024/04/20", "1A000001", "7A000001", -500);
  grouped.Group = stored;
  Store(grouped);
  const nk::ImportColumns cols = nk::ImportColumnsOf(nk::ImportRoleNames(amActual), amActual);
  nk::TImportLookup lookup(nullptr, nullptr);
  const struct {
    const char* what;
    QString group, named;
  } cases[] = {
      {"a stored group", stored, stored},
      {"a longer name than the stored one", stored + u'x', stored.left(40)},
      {"a name of no group", QString(48, u'G'), QString(40, u'G')},
      {"a character of two units at the cut", QString(39, u'グ') + QString::fromUtf16(u"𠮷"), QString(39, u'グ')},
  };
  for (const auto& c : cases) {
    QStringList row;
    EXPECT_TRUE(nk::ConvertImportRow({"2024/05/01", "食費", "普通預金", "", "100", "", c.group}, 1, cols, amActual,
                                     lookup, row)
                    .isEmpty())
        << c.what;
    EXPECT_EQ(row.value(8), c.named) << c.what;
  }
}

TEST_F(ConvertRowTest, BudgetMonths) {
  const nk::ImportColumns cols = nk::ImportColumnsOf(nk::ImportRoleNames(amBudget), amBudget);
  nk::TImportLookup lookup(nullptr, nullptr);
  QStringList row;
  EXPECT_TRUE(nk::ConvertImportRow({"2021/4", "食費", "", "3000", "m"}, 1, cols, amBudget, lookup, row).isEmpty());
  EXPECT_EQ(row, QStringList({"2021/04", "食費", "7A000001", "0", "3000", "m"}));
  // The budget months' range is refused here, with the line and the limit the register names.
  const struct {
    const char* month;
    const char* message;
  } cases[] = {
      {"2021/13", "年月が登録されていないデータがあります。(No.:2)"},
      {"1975/04", "1980年より前の日付のデータがあります。(No.:2)"},
      {"1979/12", "1980年より前の日付のデータがあります。(No.:2)"},
      {"1980/01", ""},
      {"2099/12", ""},
      {"2100/01", "2100年以降の日付のデータがあります。(No.:2)"},
      {"9999/12", "2100年以降の日付のデータがあります。(No.:2)"},
  };
  for (const auto& c : cases) {
    const QString message = nk::ConvertImportRow({c.month, "食費", "", "3000", ""}, 2, cols, amBudget, lookup, row);
    if (*c.message == '\0') EXPECT_TRUE(message.isEmpty()) << c.month << ": " << message.toStdString();
    else EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << c.month << ": " << message.toStdString();
  }
}

}  // namespace
