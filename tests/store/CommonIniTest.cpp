#include "store/CommonIni.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QElapsedTimer>

#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "platform/IniFile.h"

namespace {

const QString kFw = QString(QChar(0x3000));

TEST(CommaText, WritesWithTheQuotingRules) {
  struct Case { QStringList items; QString expected; };
  const Case cases[] = {
      {{"a", "b"}, "a,b"},
      {{"a b"}, "\"a b\""},
      {{"a,b"}, "\"a,b\""},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
      {{"tab\there"}, "\"tab\there\""},
      {{QString("x") + QChar(0x01)}, QString("\"x") + QChar(0x01) + "\""},
      {{kFw + "full" + kFw}, kFw + "full" + kFw},  // the full-width blank is not quoted
      {{""}, "\"\""},                               // one empty item
      {{"", ""}, ","},
      {{"a", "", "c"}, "a,,c"},
      {{}, ""},
      {{QString::fromUtf8("食費"), "1,000"}, QString::fromUtf8("食費,\"1,000\"")},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::JoinCommaText(c.items), c.expected) << c.expected.toStdString();
}

TEST(CommaText, ReadsWithTheSplittingRules) {
  struct Case { QString line; QStringList items; };
  const Case cases[] = {
      {"a,b", {"a", "b"}},
      {"  a , b  ", {"a", "b"}},            // blanks around items are skipped
      {"a b", {"a", "b"}},                  // an unquoted blank separates items
      {"a,", {"a", ""}},                    // a final comma adds an empty item
      {"a, ", {"a"}},                       // ... only when it ends the text
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"\"x,y\"z", {"x,y", "z"}},           // text after a closing quote starts a new item
      {"\"open", {"open"}},                 // a missing closing quote ends at the end of the text
      {"\"\"", {""}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"", {}},
      {kFw + "a", {kFw + "a"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::SplitCommaText(c.line), c.items) << c.line.toStdString();
    EXPECT_EQ(nk::CommaItemCount(c.line), c.items.size()) << c.line.toStdString();
  }
}

// A quoted item whose closing quote is followed by more than separators before the next comma
// makes the split start another item there, moving every later one.
TEST(CommaText, TellsAQuoteThatClosesInsideItsItem) {
  struct Case { QString line; int movesFrom; };  // -1: every quote ends its item
  const Case cases[] = {
      {"\"a\",b", -1},
      {"a,\"b,c\"", -1},
      {"\"a\"\"b\",c", -1},                           // a doubled quote inside
      {"\"a\"\t,b", -1},                              // a separator before the comma
      {"\"a\"  ,b", -1},                             // blanks before the comma
      {"x,\"a\" ", -1},                               // blanks before the line's end
      {"\"a\"\tb,c", -1},                             // a tab separates as a comma does
      {"\"\"\"\",b", -1},                              // one quote, written doubled
      {"\"\",\"\",b", -1},                             // empty quoted items
      {"\"1,000\"  ,\"食費\" ", -1},
      {"a\"b,c", -1},                                 // a quote inside an unquoted item is a character
      {"\"open,b", -1},                               // still open at the end: the record reader tells it
      {"\"x,y\"z", 0},
      {"d,\"食費,現金,,\"800\",昼食", 1},              // a stray quote closed by the amount's
      {"\"a\" b,c", 0},                             // text after the blank
      {"\"a\",\"b\"c", 1},
      {"a,,\"b\"c,d", 2},                              // counted as the split counts its items
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::CommaQuoteMovesFrom(c.line, false), c.movesFrom) << c.line.toStdString();
    EXPECT_EQ(nk::CommaQuotesEndItems(c.line, false), c.movesFrom < 0) << c.line.toStdString();
  }
}

// Where a blank is an item's character, blanks after a closing quote still belong to no item:
// the later items keep their columns.
TEST(CommaText, KeepsTheColumnsAfterBlanksThatFollowAQuote) {
  struct Case { QString line; QStringList items; };
  const Case cases[] = {
      {"\"a\"  ,b", {"a", "b"}},
      {"\"a\" ,", {"a", ""}},
      {"x,\"a\" ", {"x", "a"}},
      {"\"a\" \t,b", {"a", "b"}},
      {"\"a\" b,c", {"a", " b", "c"}},  // text after the blanks is no blank of this item
      {"a ,b", {"a ", "b"}},            // an unquoted item keeps its blanks
      {" \"a\",b", {" \"a\"", "b"}},   // a blank before the quote makes it a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::SplitCommaText(c.line, false), c.items) << c.line.toStdString();
    EXPECT_EQ(nk::CommaItemCount(c.line, false), c.items.size()) << c.line.toStdString();
    // Counted up to a limit: the limit when there are as many items or more.
    for (int limit = 1; limit <= c.items.size() + 1; ++limit)
      EXPECT_EQ(nk::CommaItemCount(c.line, false, limit), std::min<int>(limit, c.items.size()))
          << c.line.toStdString() << " limit " << limit;
  }
}

// In a file from outside, a control character other than the tab is a character of its item (the
// imports take it out of the text and tell so): read as a separator it made an item of its own,
// so a text's rest was lost and the line's amount read from another column.
TEST(CommaText, AControlCharacterIsACharacterOfItsItem) {
  struct Case { QString line; QStringList items; int movesFrom; };
  const Case cases[] = {
      {"a\x01b,c", {"a\x01b", "c"}, -1},
      {"d,前\x1b\x01後,0,,\"800\"", {"d", "前\x1b\x01後", "0", "", "800"}, -1},
      {"\x1a,b\x7f", {"\x1a", "b\x7f"}, -1},
      {"\x01\"a\",b", {"\x01\"a\"", "b"}, -1},  // a character before the quote makes it one, as a blank does
      {"\"a\x01\",b", {"a\x01", "b"}, -1},
      {"\"a\"\x01,b", {"a", "\x01", "b"}, 0},      // a character after the closing quote moves the items
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::SplitCommaText(c.line, false), c.items) << c.line.toStdString();
    EXPECT_EQ(nk::CommaItemCount(c.line, false), c.items.size()) << c.line.toStdString();
    // Counted up to a limit: the limit when there are as many items or more.
    for (int limit = 1; limit <= c.items.size() + 1; ++limit)
      EXPECT_EQ(nk::CommaItemCount(c.line, false, limit), std::min<int>(limit, c.items.size()))
          << c.line.toStdString() << " limit " << limit;
    EXPECT_EQ(nk::CommaQuoteMovesFrom(c.line, false), c.movesFrom) << c.line.toStdString();
  }
}

// Whatever the items, reading what was written gives them back, read as the program's own lists or
// as a file from outside (the rows handed to the reports, an export read back by an import).
TEST(CommaText, RoundTripsEveryCombinationOfAwkwardItems) {
  const QStringList pieces = {"", "a", " ", "a b", ",", "\"", "\"\"", "x\"", " lead", "trail ", "\t", kFw,
                              QString::fromUtf8("全角　空白"), QString("nul") + QChar(0) + "x", "a,\"b\" c",
                              "\x01", "a\x1b\x1f" "b", "\x0b\"x\"", "\x7f"};
  int checked = 0;
  for (const QString& p1 : pieces)
    for (const QString& p2 : pieces)
      for (const QStringList& items : {QStringList{p1}, QStringList{p1, p2}, QStringList{p2, "", p1}}) {
        for (bool blankSeparates : {true, false})
          ASSERT_EQ(nk::SplitCommaText(nk::JoinCommaText(items), blankSeparates), items) << nk::JoinCommaText(items).toStdString();
        // What the writer quotes, an import never refuses for its quotes.
        for (bool blankSeparates : {true, false})
          ASSERT_TRUE(nk::CommaQuotesEndItems(nk::JoinCommaText(items), blankSeparates)) << nk::JoinCommaText(items).toStdString();
        ++checked;
      }
  EXPECT_EQ(checked, pieces.size() * pieces.size() * 3);
}

TEST(CommaText, TabRowsAndCommaText) {
  EXPECT_EQ(TabToCommaText("a\tb c\td"), "a,\"b c\",d");
  EXPECT_EQ(CommaToTabText("a,\"b c\",d"), "a\tb c\td");
  EXPECT_EQ(CommaToTabText("a,b c,d"), "a\tb\tc\td");  // an unquoted blank splits the field
  EXPECT_EQ(TabToCommaText("a\t"), "a");                 // a trailing TAB adds no item
  EXPECT_EQ(TabToCommaText("\tb"), ",b");
  EXPECT_EQ(TabToCommaText(""), "");
  EXPECT_EQ(CommaToTabText(""), "");
  EXPECT_EQ(CommaToTabText("a,,c,"), "a\t\tc\t");
  EXPECT_EQ(ArrayToCommaText({"x", "", "y z"}), "x,,\"y z\"");
  // Rows with more than ten fields keep all of them.
  const QString row = "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12";
  EXPECT_EQ(CommaToTabText(TabToCommaText(row)), row);
}

QString IniPath(const QString& folder) { return nktest::MakeScratchSubdir(folder) + "/Nokaru.BTF"; }

TEST(IniList, WritesTheSectionAndReadsItBack) {
  const QString path = IniPath("inilist_write");
  const QStringList rows = {"01A1000001\t" + QString::fromUtf8("現金") + "\tcomment with blanks\t\t100",
                            "01A2000001\tBank"};
  ASSERT_TRUE(WriteIniList(path, "ACCOUNT", rows, 0));
  EXPECT_EQ(nktest::ReadAllBytes(path),
            QByteArray("[ACCOUNT]\r\n1=01A1000001,\x8C\xBB\x8B\xE0,\"comment with blanks\",,100\r\n2=01A2000001,Bank\r\n"
                       "COUNT=2\r\n\r\n"));
  QStringList back;
  ReadIniList(path, "account", back, 0);
  EXPECT_EQ(back, rows);

  // Mode 1 stores values unchanged.
  ASSERT_TRUE(WriteIniList(path, "PLAIN", QStringList{"a\tb", "c d"}, 1));
  ReadIniList(path, "PLAIN", back, 1);
  EXPECT_EQ(back, QStringList({"a\tb", "c d"}));

  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  ReadIniList(path, "ACCOUNT", list, 0);
  EXPECT_EQ(list.FieldOfKey("A2000001", 2), "Bank");
  ASSERT_TRUE(WriteIniList(path, "COPY", list, 0));
  ReadIniList(path, "COPY", back, 0);
  EXPECT_EQ(back, rows);
}

// Whatever the old COUNT said (five, a damaged -5, one below the rows there are), no numbered
// key is left above the new count: a later repair of the count would bring old rows back.
TEST(IniList, ShrinkingRemovesTheKeysAboveTheNewCount) {
  struct Case {
    const char* name;
    const char* oldCount;
    int rows;  // keys 1 .. rows there before
  };
  const Case cases[] = {{"count as written", "5", 5}, {"negative count", "-5", 29}, {"count too small", "3", 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = IniPath(QStringLiteral("inilist_shrink_%1").arg(c.rows) + c.oldCount);
    {
      nk::MemIniFile before(path);
      for (int k = 1; k <= c.rows; ++k) before.WriteString("L", QString::number(k), QStringLiteral("row %1").arg(k));
      before.WriteString("L", "COUNT", c.oldCount);
      before.WriteString("L", "9", "beyond the old count");
      before.WriteString("L", "Name", "not a row");
      before.WriteString("OTHER", "1", "x");
      ASSERT_TRUE(before.UpdateFile());
    }
    ASSERT_TRUE(WriteIniList(path, "L", QStringList{"A", "B"}, 0));
    nk::MemIniFile ini(path);
    QStringList keys = ini.ReadSection("L");
    keys.sort();
    EXPECT_EQ(keys, QStringList({"1", "2", "COUNT", "Name"}));
    EXPECT_EQ(ini.ReadString("L", "COUNT", ""), "2");
    EXPECT_EQ(ini.ReadString("OTHER", "1", ""), "x");
  }
}

TEST(IniList, ReadsLenientlyAndSafely) {
  const QString path = IniPath("inilist_read");
  ASSERT_TRUE(nktest::WriteAllBytes(path,
      "[L]\r\nCOUNT= 3 \r\n1=a\r\n2=\r\n3=\"c d\",e\r\n4=beyond\r\n01=padded\r\n"
      "[HUGE]\r\nCOUNT=2147483647\r\n1=x\r\n2000000000=y\r\n"
      "[BAD]\r\nCOUNT=abc\r\n1=x\r\n"));
  QStringList lines = {"left over"};
  ReadIniList(path, "L", lines, 0);
  EXPECT_EQ(lines, QStringList({"a", "c d\te"}));  // the empty key 2 is skipped
  ReadIniList(path, "L", lines, 1);
  EXPECT_EQ(lines, QStringList({"a", "\"c d\",e"}));

  QElapsedTimer timer;
  timer.start();
  ReadIniList(path, "HUGE", lines, 0);
  EXPECT_EQ(lines, QStringList({"x", "y"}));
  EXPECT_LT(timer.elapsed(), 2000);

  ReadIniList(path, "BAD", lines, 0);
  EXPECT_TRUE(lines.isEmpty());
  ReadIniList(nktest::ScratchDir() + "/missing.BTF", "L", lines, 0);
  EXPECT_TRUE(lines.isEmpty());
}

// A list written into a file made UTF-16 stays UTF-16, so names outside CP932 survive.
TEST(IniList, KeepsAUtf16File) {
  const QString path = IniPath("inilist_utf16");
  ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray("\xFF\xFE", 2)));
  const QStringList rows = {QString::fromUtf8("𠀋野家\t髙橋")};
  ASSERT_TRUE(WriteIniList(path, "ACCOUNT", rows, 0));
  EXPECT_TRUE(nktest::ReadAllBytes(path).startsWith(QByteArray("\xFF\xFE[\0A\0", 6)));
  QStringList back;
  ReadIniList(path, "ACCOUNT", back, 0);
  EXPECT_EQ(back, rows);
}

}  // namespace
