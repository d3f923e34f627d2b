// The statement parsers and the intermediate file DLFile.TXT: each input format in its own table
// of cases, and the file's layout (mark, CR LF, blanks for TAB/CR/LF in values).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "exchange/ActImportRows.h"
#include "exchange/AgurippaFile.h"
#include "exchange/AnserWebFile.h"
#include "exchange/DLFile.h"
#include "exchange/HandheldFile.h"
#include "exchange/OfxFile.h"
#include "platform/Cp932.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"
#include "tests/common/TextPrinters.h"

namespace {

class StatementParsersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("parsers_user")) + "/";
    ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("parsers_resource")) + "/";
    QDir().mkpath(UserPath + "Temp");
    QFile::copy(QStringLiteral(NK_SOURCE_DIR "/resources/Resource/Bank.lst"), ResourcePath + "Bank.lst");
  }
  // Writes text as the given bytes into a file of the scratch folder.
  QString Input(const QString& name, const QByteArray& bytes) {
    const QString path = UserPath + name;
    nktest::WriteAllBytes(path, bytes);
    return path;
  }
  // DLFile.TXT's lines, with "|" for TAB.
  static QStringList Lines() {
    QStringList out;
    for (QString l : nk::ReadDLFileLines()) out << l.replace(u'\t', u'|');
    return out;
  }
};

QByteArray Ansi(const char* utf8) { return nk::ToAnsi(QString::fromUtf8(utf8)); }

TEST_F(StatementParsersTest, IntermediateFileLayout) {
  {
    nk::TDLFileWriter out;
    out.Line({"2024/04/01", "a\tb", "c\rd\ne", "1234.5", "0"});
    out.Close();
  }
  const QByteArray bytes = nktest::ReadAllBytes(nk::DLFilePath());
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  const QString text = nk::FromUtf16LE(bytes.constData() + 2, bytes.size() - 2);
  EXPECT_EQ(text, QStringLiteral("2024/04/01\ta b\tc d e\t1234.5\t0\r\n"));

  struct Amount {
    int64_t raw;
    const char* text;
  } amounts[] = {{0, "0"}, {12345000, "1234.5"}, {1, "0.0001"}, {-10000, "-1"}, {2500000000, "250000"}};
  for (const Amount& a : amounts) EXPECT_EQ(nk::DLAmountText(Currency::FromRaw(a.raw)), a.text) << a.text;
}

// Every parser rewrites the file, also for a missing input (then only the mark is left).
TEST_F(StatementParsersTest, MissingInputLeavesOnlyTheMark) {
  QString v, u;
  const QString missing = UserPath + "none.dat";
  const std::function<int()> parsers[] = {
      [&] { return ReadHandheldFile(missing, v, u); }, [&] { return ReadOfxFile(missing); },
      [&] { return ReadAnserWebFile(missing); }, [&] { return ReadAgurippaFile(missing); }};
  for (const auto& parse : parsers) {
    nktest::WriteAllBytes(nk::DLFilePath(), "stale");
    EXPECT_EQ(parse(), -1);
    EXPECT_EQ(nktest::ReadAllBytes(nk::DLFilePath()), QByteArray("\xFF\xFE"));
  }
}

// What the import makes of a line of the file: its first fault, else its values.
TEST_F(StatementParsersTest, ImportLineFaults) {
  using F = nk::DLLineFault;
  struct Case {
    const char* line;
    bool handheld, payDates;
    F fault;
    const char* date;
    const char* payDate;
  } cases[] = {
      {"2024/04/01\tx\tacc\t0\t500\t\t21\t2024/05/10", false, true, F::None, "2024/04/01", "2024/05/10"},
      {"2024/04/01\tx\tacc\t0\t500\t\t21\t", false, true, F::None, "2024/04/01", ""},
      {"2024/04/01\tx\tacc\t0\t500\t\t12\tjunk", false, true, F::None, "2024/04/01", ""},  // a bank line has none
      {"2024/04/01\tx\tacc\t0\t500\t\t21\tjunk", false, false, F::None, "2024/04/01", ""},  // not read for OFX
      {"\tx\tacc\t0\t500", false, false, F::NoDate, "", ""},
      {"xx/yy\tx\tacc\t0\t500", false, false, F::BadDate, "", ""},
      {"2025/02/29\tx\tacc\t0\t500", false, false, F::BadDate, "", ""},
      {"02/29\tx\tacc\t0\t500", false, false, F::BadDate, "", ""},
      {"2024/4/1\tx\tacc\t0\t500", false, false, F::BadDate, "", ""},  // parsers write ten characters
      {"1979/12/31\tx\tacc\t0\t500", false, false, F::Early, "", ""},
      {"2100/01/01\tx\tacc\t0\t500", false, false, F::Late, "", ""},
      {"2024/04/01\tx\tacc\t0\t500\t\t21\t9999/12/31", false, true, F::BadPayDate, "", ""},
      {"2024/04/01\tx\tacc\t0\t500\t\t21\t1979/12/31", false, true, F::BadPayDate, "", ""},
      {"2024/04/01\tx\tacc\t0\t500\t\t21\t02/29", false, true, F::BadPayDate, "", ""},
      {"2024/04/01\tx\tacc\t0\t0", false, false, F::NoAmount, "", ""},
      {"2024/04/01\tx\tacc\t1\t2", false, false, F::BothAmounts, "", ""},
      {" 2024/4/1 \tx\tacc\t0\t500\tmemo", true, false, F::None, "2024/04/01", ""},  // handheld dates as typed
      {"2024/4/31\tx\tacc\t0\t500\tmemo", true, false, F::BadDate, "", ""},
      // Dates and amounts are read whole or the line is refused, handheld text as parsers' lines.
      {"0099/12/31\tx\tacc\t0\t500\tmemo", true, false, F::Early, "", ""},  // not 1999
      {"2025/03/11x\tx\tacc\t0\t500\tmemo", true, false, F::LooseDate, "", ""},
      {"2025/03/11x\tx\tacc\t0\t500", false, false, F::LooseDate, "", ""},
      {"2025/03/11\tx\tacc\t0\t10x\tmemo", true, false, F::BadAmount, "", ""},
      {"2025/03/11\tx\tacc\t0\t1e\tmemo", true, false, F::BadAmount, "", ""},
      {"2025/03/11\tx\tacc\t0\t1.5e2\tmemo", true, false, F::None, "2025/03/11", ""},  // 150
      {"2025/03/11\tx\tacc\t0\t5-\tmemo", true, false, F::BadAmount, "", ""},
      {"2025/03/11\tx\tacc\t0\t1,2,3\tmemo", true, false, F::BadAmount, "", ""},
      {"2025/03/11\tx\tacc\t1.2.3\t0", false, false, F::BadAmount, "", ""},
      {"2025/03/11\tx\tacc\t0\t１２００\tmemo", true, false, F::BadAmount, "", ""},
      {"2025/03/11\tx\tacc\t0\t1,200\tmemo", true, false, F::None, "2025/03/11", ""},
      {"2025/03/11\tx\tacc\t0\t\\1,200\tmemo", true, false, F::None, "2025/03/11", ""},
  };
  for (const Case& c : cases) {
    const nk::DLLine line = nk::ReadDLLine(QString::fromUtf8(c.line), c.handheld, c.payDates);
    EXPECT_EQ(line.fault, c.fault) << c.line;
    EXPECT_EQ(line.date, c.date) << c.line;
    EXPECT_EQ(line.payDate, c.payDate) << c.line;
  }
  const nk::DLLine hand = nk::ReadDLLine(QStringLiteral("2024/04/01\t食費\t財布\t0\t1.5\tランチ"), true, false);
  EXPECT_EQ(QStringList({hand.description, hand.account, hand.memo, nk::DLAmountText(hand.withdrawal)}),
            QStringList({"食費", "財布", "ランチ", "1.5"}));
  EXPECT_TRUE(nk::ReadDLLine(QStringLiteral("2024/04/01\tx\tacc\t0\t1\tm"), false, false).memo.isEmpty());
}

TEST_F(StatementParsersTest, Handheld) {
  struct Case {
    const char* what;
    QByteArray bytes;
    int result;
    const char* version;
    const char* user;
    QStringList lines;
    int noDate = 0;    // lines of a block left out for want of a date
    int noAmount = 0;  // and for want of an amount
  } cases[] = {
      {"two blocks, CR LF",
       Ansi("PRCVERSION=1.2\r\nDataVersion = Ver.4.0\r\nUSERNAME= 山田　\r\n<actual start>\r\n"
            " 2024/04/01 \t食費\t財布\t0\t1,200\tランチ\r\n\t食費\t財布\t0\t5\t\r\n2024/04/02\t給与\t銀行\t0\t0\tゼロ\r\n"
            "<ACTUAL END>\r\n<ACTUAL START>\r\n2024/04/03\t給与\t銀行\t250000\t0\t\r\n<ACTUAL END>\r\n"),
       2, "Ver.4.0", "山田",
       {"2024/04/01|食費|財布|0|1200|ランチ", "2024/04/03|給与|銀行|250000|0|"}, 1, 1},
      // A blank line inside a block is no line of data and is not counted.
      {"blank line in a block",
       Ansi("DATAVERSION=VER.4.0\r\n<ACTUAL START>\r\n\r\n \t \r\n2024/05/01\t雑費\t財布\t0\t300\t\r\n<ACTUAL END>\r\n"),
       1, "VER.4.0", "", {"2024/05/01|雑費|財布|0|300|"}, 0, 0},
      // Lines of the first block count even when the last block is empty.
      {"empty last block, LF only",
       Ansi("DATAVERSION=VER.4.0\n<ACTUAL START>\n2024/05/01\t雑費\t財布\t0\t300\t\n<ACTUAL END>\n<ACTUAL START>\n<ACTUAL END>\n"),
       1, "VER.4.0", "", {"2024/05/01|雑費|財布|0|300|"}},
      {"CR only, UTF-8 mark",
       QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("DATAVERSION=VER.4.0\r<ACTUAL START>\r2024/05/02\t雑費\t財布\t10.5\t0\tx\r")
                                        .toUtf8(),
       1, "VER.4.0", "", {"2024/05/02|雑費|財布|10.5|0|x"}},
      {"version 3.0", Ansi("DATAVERSION=VER.3.0\r\n<ACTUAL START>\r\n2024/04/01\ta\tb\t1\t0\t\r\n"), -1, "VER.3.0", "", {}},
      {"no block", Ansi("DATAVERSION=VER.4.0\r\nhello\r\n"), -1, "VER.4.0", "", {}},
      {"block without lines", Ansi("<ACTUAL START>\r\n<ACTUAL END>\r\n"), 0, "", "", {}},
      // An amount the reader does not read whole keeps a text it still refuses: a NUL inside (a
      // UTF-16 file read as bytes) is not dropped into "1,200", an ideographic blank stays.
      {"amounts not read whole",
       QByteArray("DATAVERSION=VER.4.0\r\n<ACTUAL START>\r\n2024/04/01\tx\ty\t0\t1\0,200\tm\r\n", 64) +
           Ansi("2024/04/02\tx\ty\t0\t300　\tm\r\n"),
       2, "VER.4.0", "", {"2024/04/01|x|y|0|1?,200|m", "2024/04/02|x|y|0|300　|m"}},
  };
  for (const Case& c : cases) {
    QString version = "x", user = "x";
    nk::DLLeftOut leftOut{};
    EXPECT_EQ(ReadHandheldFile(Input("h.BTP", c.bytes), version, user, &leftOut), c.result) << c.what;
    EXPECT_EQ(leftOut[static_cast<int>(nk::DLLineFault::NoDate)], c.noDate) << c.what;
    EXPECT_EQ(leftOut[static_cast<int>(nk::DLLineFault::NoAmount)], c.noAmount) << c.what;
    EXPECT_EQ(version, QString::fromUtf8(c.version)) << c.what;
    EXPECT_EQ(user, QString::fromUtf8(c.user)) << c.what;
    EXPECT_EQ(Lines(), c.lines) << c.what;
  }
}

TEST_F(StatementParsersTest, AnserWeb) {
  // Fields: 1 "明細", 7-9 account, 13 kind, 16/17 month/day, 18/19 second month/day, 20 amount,
  // 22 description.
  const auto row = [](const char* acc7, const char* kind, const char* m, const char* d, const char* m2,
                      const char* d2, const char* amount, const char* text) {
    QStringList f(22);
    f[0] = QStringLiteral("明細");
    const QStringList acc = QString::fromUtf8(acc7).split(u'/');
    for (int i = 0; i < acc.size() && i < 3; ++i) f[6 + i] = acc[i];
    f[12] = QString::fromUtf8(kind);
    f[15] = m, f[16] = d, f[17] = m2, f[18] = d2, f[19] = amount, f[21] = QString::fromUtf8(text);
    return f.join(u'\t');
  };
  const QString text = QStringList{
      QStringLiteral("ヘッダ\tx"),
      row("みずほ/本店/1234567", "振込入金", "4", "10", "0", "0", "50000", " 給与 "),
      row("", "現金出金", "11", "30", "0", "0", "3,000", "ATM"),          // last year
      row("", "カード支払", "4", "1", "4", "12", "800", "書店"),           // the second date wins
      row("", "照会", "4", "1", "0", "0", "1", "kind"),                    // no kind: skipped
      row("", "入金", "4", "0", "0", "0", "1", "no day"),                  // skipped
      row("", "入金", "4", "2", "0", "0", "0", "no amount"),               // skipped
      row("ゆうちょ//98765", "入金", "13", "1", "0", "0", "5", "bad month"),  // account taken, line skipped
      row("", "入金", "2", "29", "0", "0", "7", "leap"),                // 2025 has none: refused
      row("", "入金", "4", "3x", "0", "0", "9", "loose day"),            // skipped
  }.join(QStringLiteral("\n"));
  const TDateTime today = nk::EncodeDate(2025, 4, 20);
  nk::DLLeftOut leftOut{};
  EXPECT_EQ(nk::ReadAnserWebFileAt(Input("s.API", nk::ToAnsi(text)), today, &leftOut), 3);
  // Every skipped line of a kind is counted for the window's message: month 13, a day the month
  // lacks and a day read in part as dates written wrongly.
  using F = nk::DLLineFault;
  EXPECT_EQ(leftOut[int(F::NoDate)], 1);
  EXPECT_EQ(leftOut[int(F::NoAmount)], 1);
  EXPECT_EQ(leftOut[int(F::LooseDate)], 3);
  EXPECT_EQ(Lines(), QStringList({"2025/04/10|給与|みずほ 本店 1234567|50000|0", "2024/11/30|ATM|みずほ 本店 1234567|0|3000",
                                  "2025/04/12|書店|みずほ 本店 1234567|0|800"}));
  EXPECT_EQ(nk::ReadAnserWebFileAt(Input("e.API", "x\ty\r\n"), today), 0);
}

// A day the month lacks is refused and counted as month 13 is, never moved to the month's last
// day: the year is this one, or the last when the month lies after today's.
TEST_F(StatementParsersTest, AnserWebDayTheMonthLacks) {
  const struct {
    const char* month;
    const char* day;
    const char* date;  // as written to the file; "" refused
  } cases[] = {
      {"2", "28", "2025/02/28"}, {"2", "29", ""}, {"2", "30", ""}, {"4", "30", "2025/04/30"}, {"4", "31", ""},
      {"11", "30", "2024/11/30"}, {"11", "31", ""}, {"12", "31", "2024/12/31"}, {"6", "31", ""}, {"1", "32", ""},
  };
  const TDateTime today = nk::EncodeDate(2025, 4, 30);
  for (const auto& c : cases) {
    QStringList f(22);
    f[0] = QStringLiteral("明細"), f[6] = QStringLiteral("銀行"), f[12] = QStringLiteral("入金");
    f[15] = c.month, f[16] = c.day, f[17] = "0", f[18] = "0", f[19] = "100", f[21] = "x";
    nk::DLLeftOut leftOut{};
    const bool kept = *c.date != 0;
    EXPECT_EQ(nk::ReadAnserWebFileAt(Input("d.API", nk::ToAnsi(f.join(u'\t'))), today, &leftOut), kept ? 1 : 0)
        << c.month << "/" << c.day;
    EXPECT_EQ(Lines().value(0).section(u'|', 0, 0), QString::fromUtf8(c.date)) << c.month << "/" << c.day;
    EXPECT_EQ(leftOut[int(nk::DLLineFault::LooseDate)] + leftOut[int(nk::DLLineFault::BadDate)], kept ? 0 : 1)
        << c.month << "/" << c.day;
  }
  // In a leap year the 29th of February is a day.
  QStringList f(22);
  f[0] = QStringLiteral("明細"), f[12] = QStringLiteral("入金"), f[15] = "2", f[16] = "29", f[19] = "1";
  EXPECT_EQ(nk::ReadAnserWebFileAt(Input("l.API", nk::ToAnsi(f.join(u'\t'))), nk::EncodeDate(2024, 3, 1)), 1);
  EXPECT_EQ(Lines().value(0).section(u'|', 0, 0), "2024/02/29");
}

// Blanks inside a field belong to it, as statements write descriptions ("ATM 引出", "セブン
// イレブン"), and a TAB inside quotes is read as a blank; the fields after them stay in place.
TEST_F(StatementParsersTest, AgurippaBlanksBelongToTheirField) {
  const QString text = QStringLiteral(
      "あぐりっぱ,1.0\r\n"
      "<START_CP_BANK_ORD>\r\n"
      "みずほ 銀行,渋谷 支店,1234567\r\n"
      "12/09,ATM 引出,,,10000,\r\n"
      "12/10,\"セブン\tイレブン\",,,500,\r\n"
      "12/11, 給与 振込 ,300000,,0\r\n"
      "<END_CP>\r\n"
      "<START_CP_CARD_PAY>\r\n"
      "ＶＩＳＡ カード,4980 1234\r\n"
      "12/20,セブン イレブン,0,,1000,,250,,01/27\r\n"
      "<END_CP>\r\n");
  nk::DLLeftOut leftOut{};
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("b.AGR", nk::ToAnsi(text)), nk::EncodeDate(2025, 1, 10), &leftOut), 4);
  EXPECT_EQ(Lines(), QStringList({"2024/12/09|ATM 引出|みずほ 銀行 渋谷 支店(1234567)|0|10000||12",
                                  "2024/12/10|セブン イレブン|みずほ 銀行 渋谷 支店(1234567)|0|500||12",
                                  "2024/12/11|給与 振込|みずほ 銀行 渋谷 支店(1234567)|300000|0||12",
                                  "2024/12/20|セブン イレブン|ＶＩＳＡ カード(4980 1234)|0|1250||21|2025/01/27"}));
  EXPECT_EQ(leftOut, nk::DLLeftOut{});
}

// A line break inside a quoted field stays in its line (written as a blank); a quote that never
// closes leaves the lines as they are and names the line that opened it.
TEST_F(StatementParsersTest, AgurippaBreakInsideQuotes) {
  const QString head = QStringLiteral("あぐりっぱ\r\n<START_CP_BANK_ORD>\r\n銀行,支店,1\r\n");
  const TDateTime today = nk::EncodeDate(2025, 1, 10);
  int unclosed = -1;
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("q.AGR", nk::ToAnsi(head + QStringLiteral("12/09,\"セブン\nイレブン\",,,500\r\n12/10,電気,,,100\r\n"))),
                                   today, nullptr, {}, &unclosed),
            2);
  EXPECT_EQ(Lines(), QStringList({"2024/12/09|セブン イレブン|銀行 支店(1)|0|500||12", "2024/12/10|電気|銀行 支店(1)|0|100||12"}));
  EXPECT_EQ(unclosed, 0);
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("u.AGR", nk::ToAnsi(head + QStringLiteral("12/09,\"セブン,,,500\r\n12/10,電気,,,100\r\n"))),
                                   today, nullptr, {}, &unclosed),
            1);
  EXPECT_EQ(Lines(), QStringList({"2024/12/10|電気|銀行 支店(1)|0|100||12"}));
  EXPECT_EQ(unclosed, 4);
}

TEST_F(StatementParsersTest, Agurippa) {
  const QString text = QStringLiteral(
      "前置き,無視\r\n"
      "あぐりっぱ,1.0\r\n"
      "<START_CP_BANK_ORD>\r\n"
      "みずほ銀行,渋谷支店,1234567\r\n"
      "2024/12/25,\"給与, 12月\",300000,,0\r\n"
      "12/28,電気,0,,5400\r\n"
      ",空,1,,0\r\n"
      "01/05,ゼロ,0,,0\r\n"
      "<END_CP>\r\n"
      "<START_CP_CARD_PAY>\r\n"
      "ＶＩＳＡ,4980-1234\r\n"
      "12/20,通販,0,,1000,,250,,01/27\r\n"
      "<END_CP>\r\n"
      "<START_CP_PH_BILL>\r\n"
      "電話\r\n"
      "12/01,基本料,0,,3000\r\n"
      "<END_CP>\r\n"
      "<START_CP_SAVINGS_ORD>\r\n"
      "12345-678\r\n"
      "xx/yy,不明日付,100,,0\r\n"
      "<END_CP>\r\n");
  const TDateTime today = nk::EncodeDate(2025, 1, 10);
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("a.AGR", nk::ToAnsi(text)), today), 4);
  EXPECT_EQ(Lines(), QStringList({"2024/12/25|給与, 12月|みずほ銀行 渋谷支店(1234567)|300000|0||12",
                                  "2024/12/28|電気|みずほ銀行 渋谷支店(1234567)|0|5400||12",
                                  "2024/12/20|通販|ＶＩＳＡ(4980-1234)|0|1250||21|2025/01/27",
                                  "xx/yy|不明日付|郵便貯金(12345-678)|100|0||12"}));
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("n.AGR", "a,b\r\n"), today), -1);

  // A day the year lacks and a date beyond the register's years are written as they are read,
  // so that the import can refuse the line with its reason.
  const QString card = QStringLiteral(
      "あぐりっぱ\r\n<START_CP_CARD_PAY>\r\nカード\r\n"
      "02/29,閏日,0,,1,,,,03/10\r\n"     // in January 2025: last year's 29 February
      "2025/01/20,支払日なし,0,,2,,,,02/29\r\n"
      "2025/02/29,ない日,0,,3,,,,03/27\r\n"
      "2025/01/05,遠い,0,,4,,,,9999/12/31\r\n"
      "2025/01/05,読めない,0,,5,,,,x\r\n");
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("c.AGR", nk::ToAnsi(card)), today), 5);
  EXPECT_EQ(Lines(), QStringList({"2024/02/29|閏日|カード|0|1||21|2024/03/10", "2025/01/20|支払日なし|カード|0|2||21|02/29",
                                  "2025/02/29|ない日|カード|0|3||21|2024/03/27", "2025/01/05|遠い|カード|0|4||21|9999/12/31",
                                  "2025/01/05|読めない|カード|0|5||21|x"}));
  // In March 2025 the entry "02/29" is this year's, which has no such day.
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("c.AGR", nk::ToAnsi(card)), nk::EncodeDate(2025, 3, 10)), 5);
  EXPECT_EQ(Lines().value(0), QStringLiteral("02/29|閏日|カード|0|1||21|2025/03/10"));
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("z.AGR", nk::ToAnsi(QStringLiteral("あぐりっぱ\r\n"))), today), 0);
}

// Two card amounts whose sum leaves the range of an amount: the line carries the exact sum, which
// the statement import refuses as too large, instead of a sum wrapped around to a negative one.
TEST_F(StatementParsersTest, AgurippaCardSumBeyondTheRange) {
  const QString text = QStringLiteral(
      "あぐりっぱ,1.0\r\n"
      "<START_CP_CARD_PAY>\r\n"
      "ＶＩＳＡ,4980-1234\r\n"
      "12/20,高額,0,,920000000000000,,920000000000000,,01/27\r\n"
      "12/21,返金,0,,-920000000000000,,-920000000000000,,01/27\r\n"
      "12/22,通販,0,,460000000000000,,460000000000000.5,,01/27\r\n"
      "<END_CP>\r\n");
  EXPECT_EQ(nk::ReadAgurippaFileAt(Input("big.AGR", nk::ToAnsi(text)), nk::EncodeDate(2025, 1, 10)), 3);
  EXPECT_EQ(Lines(), QStringList({"2024/12/20|高額|ＶＩＳＡ(4980-1234)|0|1840000000000000||21|2025/01/27",
                                  "2024/12/21|返金|ＶＩＳＡ(4980-1234)|0|-1840000000000000||21|2025/01/27",
                                  "2024/12/22|通販|ＶＩＳＡ(4980-1234)|0|920000000000000.5||21|2025/01/27"}));
  EXPECT_FALSE(nk::ImportAmountFits(QStringLiteral("1840000000000000")));
  EXPECT_TRUE(nk::ImportAmountFits(QStringLiteral("920000000000000")));
}

TEST_F(StatementParsersTest, OfxTokensAndNames) {
  struct Token {
    const char* text;
    const char* sep;
    const char* token;
    const char* rest;
  } tokens[] = {
      {"", "", "", ""},
      {"<NAME>abc</NAME><MEMO>", "", "<NAME>", "abc</NAME><MEMO>"},
      {"abc</NAME><MEMO>", "</NAME>", "abc", "<MEMO>"},
      {"abc<MEMO>x", "</NAME>", "abc", "<MEMO>x"},
      {"abc", "", "abc", ""},
      {"<OFX", "", "<OFX", ""},
      {"</NAME>x", "</NAME>", "", "x"},
      // A closing tag behind another tag is not the value's: the search ends at the next "<".
      {"abc<MEMO>x</NAME>y", "</NAME>", "abc", "<MEMO>x</NAME>y"},
      {"<MEMO>x</NAME>", "</NAME>", "<MEMO>", "x</NAME>"},
  };
  for (const Token& t : tokens) {
    QString text = t.text, token;
    NextOfxToken(text, t.sep, token);
    EXPECT_EQ(token, t.token) << t.text;
    EXPECT_EQ(text, t.rest) << t.text;
  }
  // A control character in the list (a damaged or hand-edited file) is no part of a code or name.
  const QStringList banks{"code,name", "0005,三菱ＵＦＪ銀行,extra", "0001,みずほ銀行", "0009,ゆう\x01ちょ\x7F銀行",
                          "00\x02" "10,りそな銀行"};
  struct Name {
    const char* bank;
    const char* acct;
    const char* name;
  } names[] = {{"0005", "123", "三菱ＵＦＪ銀行(123)"}, {"0001", "", "みずほ銀行"}, {"9999", "77", "(9999 , 77)"},
               {"", "4980", "( , 4980)"}, {"8888", "", "(8888)"}, {"0009", "1", "ゆうちょ銀行(1)"},
               {"0010", "2", "りそな銀行(2)"}};
  for (const Name& n : names) {
    QString name = "old";
    MakeOfxAccountName(n.bank, n.acct, banks, name);
    EXPECT_EQ(name, QString::fromUtf8(n.name)) << n.bank;
  }
  struct Amount {
    const char* text;
    int64_t raw;
  } amounts[] = {{"123,45", 123450000},    {"-1,080", -10800000},   {"250,000", 2500000000},  {"-1,234.5", -12345000},
                 {"1,234,567", 12345670000}, {" +250000 ", 2500000000}, {"0.00005", 0},          {"0.00015", 2},
                 {"-3000", -30000000},      {"", 0}};
  for (const Amount& a : amounts) EXPECT_EQ(nk::OfxAmount(a.text).raw, a.raw) << a.text;
  struct Entity {
    const char* in;
    const char* out;
  } entities[] = {{"A &amp; B", "A & B"}, {"&lt;x&gt;", "<x>"}, {"&quot;&apos;", "\"'"}, {"&#12354;&#x3044;", "あい"},
                  {"&unknown; &", "&unknown; &"}, {"&#xD800;", "&#xD800;"}, {"&&amp;&", "&&&"},
                  {"&#x10FFFF;", "\xF4\x8F\xBF\xBF"}, {"&#x0010FFFF;", "&#x0010FFFF;"}, {"&amp", "&amp"},
                  {"a & b; &amp;", "a & b; &"}};
  for (const Entity& e : entities) EXPECT_EQ(nk::DecodeOfxEntities(QString::fromUtf8(e.in)), QString::fromUtf8(e.out)) << e.in;
}

// The same statement in SGML (one element a line, LF only) and XML (all on one line, CR only)
// gives the same lines; the header's encoding is honoured.
TEST_F(StatementParsersTest, OfxForms) {
  const QString sgml = QStringLiteral(
      "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nENCODING:USASCII\nCHARSET:932\n\n<OFX>\n<BANKMSGSRSV1>\n"
      "<BANKACCTFROM>\n<BANKID>0001\n<ACCTID>555\n</BANKACCTFROM>\n<BANKTRANLIST>\n"
      "<STMTTRN>\n<TRNTYPE>DEBIT\n<DTPOSTED>20240301120000[+9:JST]\n<TRNAMT>-500\n<NAME>コンビニ\n</STMTTRN>\n"
      "<STMTTRN>\n<DTPOSTED>20240302\n<TRNAMT>1000\n<MEMO>振込\n</STMTTRN>\n"
      "<STMTTRN>\n<DTPOSTED>20240303\n<TRNAMT>10\n</STMTTRN>\n"
      "<STMTTRN>\n<DTPOSTED>2024033\n<TRNAMT>10\n</STMTTRN>\n"
      "</BANKTRANLIST>\n</OFX>\n");
  const QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"windows-31j\"?>\r<?OFX OFXHEADER=\"200\"?>\r<OFX><BANKMSGSRSV1><BANKACCTFROM>"
      "<BANKID>0001</BANKID><ACCTID>555</ACCTID></BANKACCTFROM><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT</TRNTYPE>"
      "<DTPOSTED>20240301120000[+9:JST]</DTPOSTED><TRNAMT>-500</TRNAMT><NAME>コンビニ</NAME></STMTTRN><STMTTRN>"
      "<DTPOSTED>20240302</DTPOSTED><TRNAMT>1000</TRNAMT><MEMO>振込</MEMO></STMTTRN><STMTTRN><DTPOSTED>20240303"
      "</DTPOSTED><TRNAMT>10</TRNAMT></STMTTRN><STMTTRN><DTPOSTED>2024033</DTPOSTED><TRNAMT>10</TRNAMT></STMTTRN>"
      "</BANKTRANLIST></BANKMSGSRSV1></OFX>\r");
  const QStringList expected{"2024/03/01|コンビニ|みずほ銀行(555)|0|500||12", "2024/03/02|振込|みずほ銀行(555)|1000|0||12",
                             "2024/03/03||みずほ銀行(555)|10|0||12"};
  EXPECT_EQ(ReadOfxFile(Input("s.OFX", nk::ToAnsi(sgml))), 3);
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(ReadOfxFile(Input("x.OFX", nk::ToAnsi(xml))), 3);
  EXPECT_EQ(Lines(), expected);
  // UTF-8 with a mark; without "<OFX>" the file is not a statement.
  EXPECT_EQ(ReadOfxFile(Input("u.OFX", "\xEF\xBB\xBF" + sgml.toUtf8())), 3);
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(ReadOfxFile(Input("n.OFX", "OFXHEADER:100\n<SIGNON>\n")), -1);
  EXPECT_EQ(ReadOfxFile(Input("e.OFX", "<OFX></OFX>")), 0);
  // Windows-1252 text.
  EXPECT_EQ(ReadOfxFile(Input("w.OFX", QByteArray("ENCODING:USASCII\nCHARSET:1252\n<OFX><CCACCTFROM><ACCTID>9"
                                                  "<STMTTRN><DTPOSTED>20240101<TRNAMT>-1.5<NAME>Caf\xE9 \x80</STMTTRN>"))),
            1);
  EXPECT_EQ(Lines(), QStringList({QStringLiteral("2024/01/01|Café €|( , 9)|0|1.5||21")}));
}

// SGML with every element on one line reads as with one element a line; a tag without a value
// takes nothing from the tags after it.
TEST_F(StatementParsersTest, OfxSgmlOnOneLine) {
  const QString header = QStringLiteral("OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n");
  const QStringList body{"<OFX>", "<CCACCTFROM>", "<BANKID>0005", "<ACCTID>77", "</CCACCTFROM>", "<STMTTRN>",
                         "<DTPOSTED>20240401", "<TRNAMT>-1200", "<NAME>", "<MEMO>A &amp; B", "</STMTTRN>", "<STMTTRN>",
                         "<NAME>書店</NAME>", "<DTPOSTED>20240402", "<NAME>", "<TRNAMT>300", "</STMTTRN>", "</OFX>"};
  const QStringList expected{"2024/04/01||三菱ＵＦＪ銀行(77)|0|1200||21", "2024/04/02||三菱ＵＦＪ銀行(77)|300|0||21"};
  EXPECT_EQ(ReadOfxFile(Input("lines.OFX", (header + body.join("\r\n")).toUtf8())), 2);
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(ReadOfxFile(Input("one.OFX", (header + body.join(QString())).toUtf8())), 2);
  EXPECT_EQ(Lines(), expected);

  // Hostile lines: many values-less tags, and many "&" in one value.
  QByteArray tags = header.toUtf8() + "<OFX><STMTTRN><DTPOSTED>20240403<TRNAMT>5";
  for (int i = 0; i < 100000; ++i) tags += "<NAME>";
  tags += "</STMTTRN><STMTTRN><DTPOSTED>20240404<TRNAMT>6<NAME>" + QByteArray(300000, '&') + "x</STMTTRN>";
  EXPECT_EQ(ReadOfxFile(Input("hostile.OFX", tags)), 2);
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], "2024/04/03|||5|0||");
  EXPECT_EQ(lines[1], "2024/04/04|" + QString(300000, u'&') + "x||6|0||");
}

// UTF-16 in either byte order, told by its mark.
TEST_F(StatementParsersTest, OfxUtf16) {
  const QString text = QStringLiteral("OFXHEADER:100\r\nENCODING:UNICODE\r\n\r\n<OFX><STMTTRN><DTPOSTED>20240501"
                                      "<TRNAMT>-980<NAME>喫茶 ☕</STMTTRN></OFX>");
  QByteArray little("\xFF\xFE"), big("\xFE\xFF");
  for (QChar c : text) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
    little += lo, little += hi;
    big += hi, big += lo;
  }
  for (const QByteArray& bytes : {little, big}) {
    EXPECT_EQ(ReadOfxFile(Input("u16.OFX", bytes)), 1);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("2024/05/01|喫茶 ☕||0|980||")});
  }
}

// The decoder's text is the same whichever blocks the bytes come in: a character cut by a
// block's end waits for the next block, in every encoding the header or mark can name, and is
// never taken for damage.
TEST_F(StatementParsersTest, OfxTextTheSameInAnyBlocks) {
  const QString body = QStringLiteral("<OFX><NAME>喫茶 ☕ 𠮷野家 Café ｶﾌｪ</NAME>\r\n<MEMO>ａ&amp;ｂ</MEMO></OFX>");
  const auto utf16 = [&](bool big) {
    QByteArray bytes(big ? "\xFE\xFF" : "\xFF\xFE");
    for (QChar c : body) {
      const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
      bytes += big ? hi : lo;
      bytes += big ? lo : hi;
    }
    return bytes;
  };
  const QString latin = QStringLiteral("<OFX><NAME>Café ü</NAME></OFX>");
  struct Case {
    const char* what;
    QByteArray bytes;
    QString text;
  } cases[] = {
      {"UTF-8", "ENCODING:UTF-8\r\n" + body.toUtf8(), "ENCODING:UTF-8\r\n" + body},
      {"UTF-8 mark", "\xEF\xBB\xBF" + body.toUtf8(), body},
      {"Shift_JIS", "CHARSET:932\r\n" + nk::ToAnsi(body), "CHARSET:932\r\n" + nk::FromAnsi(nk::ToAnsi(body))},
      {"UTF-16LE", utf16(false), body},
      {"UTF-16BE", utf16(true), body},
      {"windows-1252", "CHARSET:1252\n" + latin.toLatin1() + "\x80", "CHARSET:1252\n" + latin + QChar(0x20AC)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::DecodeOfxText(c.bytes), c.text) << c.what;
    for (int block : {1, 2, 3, 5}) {
      nk::OfxTextDecoder decoder(c.bytes.left(nk::kOfxHeadBytes));
      QString text;
      for (qsizetype at = 0; at < c.bytes.size(); at += block)
        text += decoder.Decode(c.bytes.mid(at, block), at + block >= c.bytes.size());
      EXPECT_EQ(text, c.text) << c.what << " in blocks of " << block;
      // A surrogate pair or a UTF-8 sequence cut by a block's end is no damage.
      EXPECT_FALSE(decoder.Reading().damaged) << c.what << " in blocks of " << block;
    }
  }
}

// Every parser reads under a progress call: asked to stop, it stops with its own result and no
// count of left-out lines; never asked, it reads what it reads without one. The OFX file spans
// several of the blocks it is read in, in each of its encodings.
TEST_F(StatementParsersTest, ParsersStopWhenProgressSaysSo) {
  const TDateTime today = nk::EncodeDate(2024, 6, 1);
  const auto repeat = [](QByteArray head, const QByteArray& line, int times, const QByteArray& tail = {}) {
    for (int i = 0; i < times; ++i) head += line;
    return head + tail;
  };
  const auto utf16 = [](const QString& text, bool big) {
    QByteArray bytes(big ? "\xFE\xFF" : "\xFF\xFE");
    for (QChar c : text) {
      const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
      bytes += big ? hi : lo;
      bytes += big ? lo : hi;
    }
    return bytes;
  };
  const QString ofx = QStringLiteral("<OFX>\r\n<CCACCTFROM>\r\n<ACCTID>9\r\n") +
                      QStringLiteral("<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1,000\r\n<NAME>電気 𠮷野家\r\n</STMTTRN>\r\n")
                          .repeated(10000) +
                      QStringLiteral("<STMTTRN><DTPOSTED>2024<TRNAMT>5</STMTTRN></OFX>");
  const QByteArray agr = repeat(Ansi("あぐりっぱ\r\n<START_CP_BANK_ORD>\r\nみずほ,本店,555\r\n"),
                                Ansi("04/02,電気,0,,1000\r\n"), 30000, Ansi(",x\r\n"));
  const QByteArray api = repeat({}, Ansi("明細\t\t\t\t\t\tみずほ\t本店\t555\t\t\t\t出金\t\t\t4\t2\t0\t0\t1000\t\t電気\r\n"),
                                12000, Ansi("明細\t\t\t\t\t\t\t\t\t\t\t\t出金\t\t\t4\t2\t0\t0\t0\r\n"));
  const QByteArray btp = repeat("DATAVERSION=VER.4.0\r\n<ACTUAL START>\r\n", Ansi("2024/04/02\t電気\tみずほ\t0\t1000\t\r\n"),
                                20000, "2024/04/02\tx\r\n<ACTUAL END>\r\n");
  using Parser = std::function<int(const QString&, nk::DLLeftOut*, const std::function<bool(qint64)>&)>;
  const Parser readOfx = [](const QString& f, nk::DLLeftOut* l, const auto& p) { return ReadOfxFile(f, l, p); };
  struct Case {
    const char* name;
    QByteArray bytes;
    Parser parse;
    int lines;
    nk::DLLineFault leftOut;
  } cases[] = {
      {"u8.OFX", ofx.toUtf8(), readOfx, 10000, nk::DLLineFault::NoDate},
      {"sjis.OFX", "CHARSET:932\r\n" + nk::ToAnsi(ofx), readOfx, 10000, nk::DLLineFault::NoDate},
      {"le.OFX", utf16(ofx, false), readOfx, 10000, nk::DLLineFault::NoDate},
      {"be.OFX", utf16(ofx, true), readOfx, 10000, nk::DLLineFault::NoDate},
      {"a.API", api,
       [today](const QString& f, nk::DLLeftOut* l, const auto& p) { return nk::ReadAnserWebFileAt(f, today, l, p); },
       12000, nk::DLLineFault::NoAmount},
      {"a.AGR", agr,
       [today](const QString& f, nk::DLLeftOut* l, const auto& p) { return nk::ReadAgurippaFileAt(f, today, l, p); },
       30000, nk::DLLineFault::NoDate},
      {"h.BTP", btp,
       [](const QString& f, nk::DLLeftOut* l, const auto& p) {
         QString v, u;
         return ReadHandheldFile(f, v, u, l, p);
       },
       20000, nk::DLLineFault::NoAmount},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.bytes.size(), 1 << 19) << c.name << " spans several blocks";
    const QString path = Input(c.name, c.bytes);
    nk::DLLeftOut leftOut{};
    qint64 lastRead = 0;
    EXPECT_EQ(c.parse(path, &leftOut, {}), c.lines) << c.name;
    nk::DLLeftOut expected{};
    expected[static_cast<int>(c.leftOut)] = 1;
    EXPECT_EQ(leftOut, expected) << c.name;
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), c.lines) << c.name;
    EXPECT_EQ(lines.count(lines.first()), c.lines) << c.name << ": " << lines.first().toStdString();
    EXPECT_EQ(c.parse(path, &leftOut, [&](qint64 read) {
      EXPECT_GT(read, lastRead) << c.name;
      lastRead = read;
      return true;
    }), c.lines) << c.name;
    EXPECT_LE(lastRead, c.bytes.size()) << c.name;
    EXPECT_GT(lastRead, c.bytes.size() / 2) << c.name;
    int calls = 0;
    EXPECT_EQ(c.parse(path, &leftOut, [&](qint64) { return ++calls < 2; }), nk::kDLReadStopped) << c.name;
    EXPECT_EQ(calls, 2) << c.name;
  }
}

// An amount beyond the range of an amount is written as it stands, so the import refuses its line
// as too large; read as no amount, the line was dropped without a word.
TEST_F(StatementParsersTest, AmountBeyondTheRangeReachesTheImport) {
  const TDateTime today = nk::EncodeDate(2025, 1, 10);
  const auto anserWeb = [](const char* kind, const char* amount) {
    QStringList f(22);
    f[0] = QStringLiteral("明細");
    f[6] = QStringLiteral("銀行");
    f[12] = QString::fromUtf8(kind);
    f[15] = "1", f[16] = "5", f[19] = amount, f[21] = QStringLiteral("高額");
    return nk::ToAnsi(f.join(u'\t'));
  };
  struct Case {
    const char* what;
    std::function<int()> parse;
    const char* line;
  } cases[] = {
      {"handheld deposit",
       [&] {
         QString v, u;
         return ReadHandheldFile(Input("h.BTP", Ansi("DATAVERSION=VER.4.0\r\n<ACTUAL START>\r\n"
                                                     "2025/01/05\t給与\t銀行\t1000000000000000\t0\t\r\n")),
                                 v, u);
       },
       "2025/01/05|給与|銀行|1000000000000000|0|"},
      {"handheld withdrawal beside a small deposit",
       [&] {
         QString v, u;
         return ReadHandheldFile(Input("h.BTP", Ansi("DATAVERSION=VER.4.0\r\n<ACTUAL START>\r\n"
                                                     "2025/01/05\t給与\t銀行\t5\t1e20\t\r\n")),
                                 v, u);
       },
       "2025/01/05|給与|銀行|5|1e20|"},
      {"AnserWeb", [&] { return nk::ReadAnserWebFileAt(Input("s.API", anserWeb("出金", "2000000000000000")), today); },
       "2025/01/05|高額|銀行|0|2000000000000000"},
      {"Agurippa bank",
       [&] {
         return nk::ReadAgurippaFileAt(
             Input("a.AGR", Ansi("あぐりっぱ\r\n<START_CP_BANK_ORD>\r\n銀行\r\n01/05,高額,9000000000000000,,0\r\n")), today);
       },
       "2025/01/05|高額|銀行|9000000000000000|0||12"},
      {"Agurippa card, second withdrawal",
       [&] {
         return nk::ReadAgurippaFileAt(
             Input("a.AGR", Ansi("あぐりっぱ\r\n<START_CP_CARD_PAY>\r\nカード\r\n01/05,高額,0,,0,,9000000000000000,,02/10\r\n")),
             today);
       },
       "2025/01/05|高額|カード|0|9000000000000000||21|2025/02/10"},
      {"OFX withdrawal",
       [&] {
         return ReadOfxFile(Input("o.OFX", "<OFX><CCACCTFROM><ACCTID>9<STMTTRN><DTPOSTED>20250105"
                                           "<TRNAMT>-1,000,000,000,000,000<NAME>big</STMTTRN>"));
       },
       "2025/01/05|big|( , 9)|0|1000000000000000||21"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.parse(), 1) << c.what;
    const QStringList lines = Lines();
    EXPECT_EQ(lines, QStringList{QString::fromUtf8(c.line)}) << c.what;
    const bool card = QString::fromUtf8(c.line).endsWith(QStringLiteral("/02/10"));
    EXPECT_EQ(nk::ReadDLLine(nk::ReadDLFileLines().value(0), false, card).fault, nk::DLLineFault::TooLarge) << c.what;
  }
}

// How a handheld or Agurippa file ends: a last line of a block without its line end and without
// the block's end mark may be cut between two characters ("12" of "1200") and is left out and
// told once; a line end or an end mark after it shows the line whole. Nothing else read changes.
TEST_F(StatementParsersTest, ALastLineWithoutItsLineEndOrItsBlocksEndIsLeftOutAndTold) {
  const TDateTime today = nk::EncodeDate(2025, 4, 1);
  using Parser = std::function<int(const QString&, nk::DLLeftOut*)>;
  struct Form {
    const char* name;
    QStringList head;     // the lines before the entries
    QStringList entries;  // two whole entries
    QString beforeAmount;  // the second entry cut before its amount
    QString endMark;
    Parser parse;
  };
  const Form forms[] = {
      {"h.BTP",
       {"DATAVERSION=VER.4.0", "<ACTUAL START>"},
       {"2025/03/10\t食費\t財布\t0\t1200\t昼食", "2025/03/11\t食費\t財布\t0\t800\t夕食"},
       "2025/03/11\t食費\t財",
       "<ACTUAL END>",
       [](const QString& f, nk::DLLeftOut* l) {
         QString v, u;
         return ReadHandheldFile(f, v, u, l);
       }},
      {"a.AGR",
       {"あぐりっぱ,1.0", "<START_CP_BANK_ORD>", "銀行,支店,1"},
       {"2025/03/10,昼食,0,,1200", "2025/03/11,夕食,0,,800"},
       "2025/03/11,夕",
       "<END_CP_BANK_ORD>",
       [today](const QString& f, nk::DLLeftOut* l) { return nk::ReadAgurippaFileAt(f, today, l); }},
  };
  const auto utf16 = [](const QString& text) { return QByteArray("\xFF\xFE", 2) + nk::ToUtf16LE(text); };
  for (const Form& form : forms) {
    const QString head = form.head.join("\r\n") + "\r\n";
    const QString both = form.entries.join("\r\n");
    // The whole file's lines: what every case keeps, or all but the last of.
    ASSERT_EQ(form.parse(Input(form.name, nk::ToAnsi(head + both + "\r\n" + form.endMark + "\r\n")), nullptr), 2);
    const QStringList whole = Lines();
    ASSERT_EQ(whole.size(), 2);
    struct Case {
      const char* what;
      QByteArray bytes;
      int kept;      // entries kept, from the first
      int unended;   // told as cut before the end mark
      int cutLine;   // told as cut inside a character
    } cases[] = {
        {"end mark without its line end", nk::ToAnsi(head + both + "\r\n" + form.endMark), 2, 0, 0},
        {"line end without the end mark", nk::ToAnsi(head + both + "\r\n"), 2, 0, 0},
        {"a lone CR ends it", nk::ToAnsi(head + both + "\r"), 2, 0, 0},
        {"blanks after the last line end", nk::ToAnsi(head + both + "\r\n  "), 2, 0, 0},
        {"neither", nk::ToAnsi(head + both), 1, 1, 0},
        {"neither, LF lines", nk::ToAnsi(head + both).replace("\r\n", "\n"), 1, 1, 0},
        {"neither, UTF-16", utf16(head + both), 1, 1, 0},
        {"one entry, neither", nk::ToAnsi(head + form.entries[0]), 0, 1, 0},
        // Cut before its amount, the line would be told as one without an amount, hiding the cut.
        {"cut before the amount", nk::ToAnsi(head + form.entries[0] + "\r\n" + form.beforeAmount), 1, 1, 0},
        {"cut inside the date", nk::ToAnsi(head + form.entries[0] + "\r\n" + form.beforeAmount.left(6)), 1, 1, 0},
        {"cut inside a character", utf16(head + both).chopped(1), 1, 0, 1},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ": " + c.what);
      nk::DLLeftOut leftOut{};
      EXPECT_EQ(form.parse(Input(form.name, c.bytes), &leftOut), c.kept);
      EXPECT_EQ(Lines(), whole.mid(0, c.kept));
      nk::DLLeftOut expected{};
      expected[static_cast<int>(nk::DLLineFault::Unended)] = c.unended;
      expected[static_cast<int>(nk::DLLineFault::CutLine)] = c.cutLine;
      EXPECT_EQ(leftOut, expected);
    }
  }
  // In comma text a quoted line break joins two lines into one entry; its last line decides.
  const QString agr = QStringLiteral("あぐりっぱ\r\n<START_CP_BANK_ORD>\r\n銀行,支店,1\r\n2025/03/10,昼食,0,,1200\r\n");
  struct Joined {
    const char* what;
    QString tail;
    QStringList lines;
    int unended;
  } joined[] = {
      {"joined, cut", "2025/03/11,\"夕\n食\",0,,800", {"2025/03/10|昼食|銀行 支店(1)|0|1200||12"}, 1},
      {"joined, ended", "2025/03/11,\"夕\n食\",0,,800\r\n",
       {"2025/03/10|昼食|銀行 支店(1)|0|1200||12", "2025/03/11|夕 食|銀行 支店(1)|0|800||12"}, 0},
      // A quote after the amounts that never closes, its line ended by a lone LF: the line is whole.
      {"open quote after the amounts, LF", "2025/03/11,夕食,0,,800,\"メモ\n",
       {"2025/03/10|昼食|銀行 支店(1)|0|1200||12", "2025/03/11|夕食|銀行 支店(1)|0|800||12"}, 0},
      // A block the import reads over holds no entry to leave out.
      {"a skipped block, cut", "<END_CP>\r\n<START_CP_PH_BILL>\r\n電話\r\n2025/03/11,基本料,0,,3000",
       {"2025/03/10|昼食|銀行 支店(1)|0|1200||12"}, 0},
  };
  for (const Joined& j : joined) {
    SCOPED_TRACE(j.what);
    nk::DLLeftOut leftOut{};
    int unclosed = 0;
    EXPECT_EQ(nk::ReadAgurippaFileAt(Input("j.AGR", nk::ToAnsi(agr + j.tail)), today, &leftOut, {}, &unclosed), j.lines.size());
    EXPECT_EQ(Lines(), j.lines);
    nk::DLLeftOut expected{};
    expected[static_cast<int>(nk::DLLineFault::Unended)] = j.unended;
    EXPECT_EQ(leftOut, expected);
  }
}

}  // namespace
