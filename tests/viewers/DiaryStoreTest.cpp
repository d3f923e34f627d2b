// The diary store: texts round-trip through the keyed pieces, the day's title, the next and
// previous diary day, searches, and a table failure at any step of a write leaving the old or
// the new text whole.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/TestSupport.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/DataDiary.h"

namespace {

class DiaryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedTempDB_ = TempDBPath;
    TempDBPath = nktest::MakeScratchSubdir("diary") + "/";
    // The path must be in place before the form takes its table name from it, and the table must
    // be created before a test opens it.
    form = new TDataForm;
    form->SetTableName(TempDBPath);
    form->DiaryTable->CreateTable();
    DataChanged = false;
  }
  void TearDown() override {
    // The failure test's hooks capture its locals by reference. Clearing here covers a fatal
    // assertion that leaves that test while a hook is still set.
    nk::DiaryWriteStepHook = nullptr;
    delete form;
    TempDBPath = savedTempDB_;
  }

  // Every record as "key=piece".
  QStringList Records() {
    QStringList out;
    form->DiaryTable->Open(1);
    // First() or Next() returning false ends the walk as well as Eof(), so an empty table gives an
    // empty list.
    for (bool more = form->DiaryTable->First(); more && !form->DiaryTable->Eof(); more = form->DiaryTable->Next())
      out << form->DiaryTable->DKey() + "=" + form->DiaryTable->DLine();
    form->DiaryTable->Close();
    return out;
  }
  // Passing a list collects the day's lines; the title test passes nullptr and uses the returned
  // text instead.
  QStringList Lines(const QString& day) {
    QStringList lines;
    form->DiaryRead(day, &lines, 0);
    return lines;
  }

  TDataForm* form = nullptr;
  QString savedTempDB_;
};

TEST_F(DiaryStoreTest, TextsRoundTripThroughKeyedPieces) {
  const QString emoji = QString::fromUtf16(u"\U0001F600");
  struct Case {
    const char* name;
    QString text;
    QStringList keys;       // the day's keys in order
    QStringList readBack;   // lines as read
  };
  // A piece holds 80 UTF-16 units and the emoji takes two. After 79 letters it would straddle
  // units 80 and 81, so the first piece must stop at 79 for the pair to stay together.
  const QString a79 = QString(79, 'a');
  const std::vector<Case> cases = {
      {"empty deletes", "", {}, {}},
      {"lines numbered from 0002", "abc\r\n\r\ndef", {"0002" "01", "0003" "01", "0004" "01"}, {"abc", "", "def"}},
      {"one trailing line break adds nothing", "abc\r\n", {"000201"}, {"abc"}},
      {"trailing breaks add nothing", "abc\r\n\r\n\r\n", {"000201"}, {"abc"}},
      {"an empty line before text is kept", "\r\nabc", {"000201", "000301"}, {"", "abc"}},
      {"200 characters in three pieces", QString(200, 'x'), {"000201", "000202", "000203"}, {QString(200, 'x')}},
      {"emoji across units 80/81 moves whole", a79 + emoji + "b", {"000201", "000202"}, {a79 + emoji + "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Leaves a record to replace before each case; without it "empty deletes" would pass on a
    // table that was empty anyway.
    form->DiaryWrite("2024/05/05", "old text");
    ASSERT_TRUE(form->DiaryWrite("2024/05/05", c.text));
    QStringList keys;
    // Skips the ten characters of the day and keeps line and piece number. No filter by day is
    // needed, as this test writes a single day.
    for (const QString& r : Records()) keys << r.mid(10, 6);
    EXPECT_EQ(keys, c.keys);
    EXPECT_EQ(Lines("2024/05/05"), c.readBack);
  }
  // The emoji's pieces: 79 units, then the pair and "b".
  EXPECT_EQ(Records().value(0), "2024/05/05000201=" + a79);
}

// A line longer than 99 pieces goes on under the next number, starting at piece 00, and reads
// back as the one line the user wrote (it once came back broken in two).
TEST_F(DiaryStoreTest, VeryLongLinesContinueUnderTheNextNumber) {
  ASSERT_TRUE(form->DiaryWrite("2024/05/05", QString(8000, 'y')));
  const QStringList records = Records();
  ASSERT_EQ(records.size(), 100);
  EXPECT_TRUE(records[98].startsWith("2024/05/05000299="));
  EXPECT_TRUE(records[99].startsWith("2024/05/05000300="));
  EXPECT_EQ(Lines("2024/05/05"), QStringList({QString(8000, 'y')}));

  const QString full = QString(7920, 'f');  // exactly 99 pieces: the next line is a line of its own
  // Piece 00 marks a continuation, while a line of its own starts at 01; that is what tells 99
  // full pieces followed by "next" from one longer line. The 16100 units need 202 pieces, more
  // than two line numbers can hold, so a third is used.
  struct Case {
    const char* name;
    QStringList lines;
  } cases[] = {
      {"long line, then a short one", {QString(8000, 'y'), "after"}},
      {"two continuations", {QString(16100, 'z')}},
      {"99 full pieces, then a line", {full, "next"}},
      {"99 full pieces, then an empty line and text", {full, "", "x"}},
      {"a long line between others", {"before", QString(9000, 'w') + "end", "after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(form->DiaryWrite("2024/05/06", c.lines.join("\r\n")));
    EXPECT_EQ(Lines("2024/05/06"), c.lines);
  }
}

TEST_F(DiaryStoreTest, TextNeedingMoreLineNumbersIsRefusedAndTheOldTextKept) {
  nktest::ScopedMessageResponder answers;
  ASSERT_TRUE(form->DiaryWrite("2024/05/05", "keep me"));
  // The first write may have set the flag; clearing it lets the check below show that the refused
  // write did not.
  DataChanged = false;
  QStringList many;
  // Numbering starts at 0002, so 9,999 lines would end at 10000, which no longer fits the four
  // digits of the key.
  for (int i = 0; i < 9999; ++i) many << "l";
  EXPECT_FALSE(form->DiaryWrite("2024/05/05", many.join("\r\n")));
  EXPECT_EQ(answers.Texts().size(), 1);
  EXPECT_EQ(Lines("2024/05/05"), QStringList({"keep me"}));
  EXPECT_FALSE(DataChanged);
  many.removeLast();  // 9,998 lines take numbers 0002..9999
  EXPECT_TRUE(form->DiaryWrite("2024/05/05", many.join("\r\n")));
  EXPECT_EQ(Records().last().left(16), "2024/05/05999901");
}

// A failure thrown before the n-th table operation of a write, for every n the write has.
TEST_F(DiaryStoreTest, FailureAtAnyStepLeavesTheOldOrTheNewText) {
  const QString oldText = "朝は晴れ\r\n" + QString(170, 'o');
  const QString newText = "夜は雨\r\n\r\n" + QString(90, 'n') + "\r\n終わり";
  int steps = 0;
  nk::DiaryWriteStepHook = [&](const char*) { ++steps; };
  ASSERT_TRUE(form->DiaryWrite("2024/05/05", oldText));
  // Drops the steps of the first write, so that total counts just the replacement of the old text,
  // the write repeated in the loop.
  steps = 0;
  ASSERT_TRUE(form->DiaryWrite("2024/05/05", newText));
  const int total = steps;
  // Guards against a hook that is hardly called, which would let the loop below pass after testing
  // next to nothing.
  ASSERT_GT(total, 8);
  bool sawOld = false, sawNew = false;
  for (int failAt = 1; failAt <= total; ++failAt) {
    SCOPED_TRACE(failAt);
    // The preparing writes must run without the hook, or they would use up the count and fail in
    // place of the write under test. They also bring the table back to the same content for each
    // failAt.
    nk::DiaryWriteStepHook = nullptr;
    ASSERT_TRUE(form->DiaryWrite("2024/05/05", ""));
    ASSERT_TRUE(form->DiaryWrite("2024/05/06", "next day"));
    ASSERT_TRUE(form->DiaryWrite("2024/05/05", oldText));
    int n = 0;
    nk::DiaryWriteStepHook = [&](const char*) {
      if (++n == failAt) throw std::runtime_error("injected");
    };
    // As failAt never exceeds total, the hook must fire, and the exception has to reach the caller
    // rather than be swallowed.
    EXPECT_THROW(form->DiaryWrite("2024/05/05", newText), std::runtime_error);
    nk::DiaryWriteStepHook = nullptr;
    QStringList lines;
    form->DiaryRead("2024/05/05", &lines, 0);
    const QString text = lines.join("\r\n");
    EXPECT_TRUE(text == oldText || text == newText) << text.toStdString();
    // Both outcomes must turn up over the whole run: early failures keep the old text and late
    // ones show the new. A write that gave the same result wherever it failed would not pass.
    sawOld |= text == oldText;
    sawNew |= text == newText;
    EXPECT_EQ(Lines("2024/05/06"), QStringList({"next day"}));
    // The table must be closed even when the write is left by an exception, since the next write
    // opens it again.
    EXPECT_FALSE(form->DiaryTable->Active());
    // The next write cleans up whatever the failure left.
    ASSERT_TRUE(form->DiaryWrite("2024/05/05", "after"));
    QStringList left;
    // Looks at the raw records, because leftover pieces that DiaryRead skips would not show in the
    // lines; the neighbouring day is filtered out by its key.
    for (const QString& r : Records())
      if (r.startsWith("2024/05/05")) left << r;
    EXPECT_EQ(left, QStringList({"2024/05/05000201=after"}));
  }
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawNew);
}

TEST_F(DiaryStoreTest, TitleIsTheFirstLineWithText) {
  // The first two lines are empty or blank and are passed over. From the third the tab and the
  // ordinary spaces are trimmed, but the full-width space before the text stays.
  form->DiaryWrite("2024/05/05", "\r\n  \r\n\t 　こどもの日 \r\nend");
  EXPECT_EQ(form->DiaryRead("2024/05/05", nullptr, 0), QStringLiteral("　こどもの日"));
  // A diary of blank lines gives the same empty title as a day without a diary, such as 05/07
  // below.
  form->DiaryWrite("2024/05/06", "  \r\n ");
  EXPECT_EQ(form->DiaryRead("2024/05/06", nullptr, 0), "");
  EXPECT_EQ(form->DiaryRead("2024/05/07", nullptr, 0), "");
}

TEST_F(DiaryStoreTest, NextAndPreviousDiaryDay) {
  const TDateTime d1 = ParseDate("2024/05/01"), d2 = ParseDate("2024/05/10"), d3 = ParseDate("2024/06/01");
  // Two lines per day give each day several records, so a step to the next record is not yet a
  // step to another day.
  for (TDateTime d : {d1, d2, d3}) form->DiaryWrite(nk::DateToText(d), "x\r\ny");
  struct Case {
    TDateTime from, next, prev;
  };
  // With no diary further on in the asked direction the date itself comes back, whether it has a
  // diary (d1, d3) or not (2024/04/01, 2025/01/01).
  for (const Case& c : std::vector<Case>{{d1, d2, d1},
                                         {d2, d3, d1},
                                         {d3, d3, d2},
                                         {ParseDate("2024/05/05"), d2, d1},
                                         {ParseDate("2024/04/01"), d1, ParseDate("2024/04/01")},
                                         {ParseDate("2025/01/01"), ParseDate("2025/01/01"), d3}}) {
    SCOPED_TRACE(nk::DateToText(c.from).toStdString());
    EXPECT_EQ(form->NextDiaryDate(c.from), c.next);
    EXPECT_EQ(form->PrevDiaryDate(c.from), c.prev);
  }
}

TEST_F(DiaryStoreTest, SearchAndRefiningSearch) {
  form->DiaryWrite("2024/05/01", "買い物に行った\r\n雨");
  form->DiaryWrite("2024/05/05", "\r\nこどもの日\r\n買い物");
  form->DiaryWrite("2024/06/01", "散歩");
  // Lies after the first period, and matches the later search text, so it shows whether refining
  // picks up days that were not listed.
  form->DiaryWrite("2024/07/01", "買い物");
  TSearchInfo info;
  info.Date1 = ParseDate("2024/05/01");
  info.Date2 = ParseDate("2024/06/30");
  QStringList list;
  EXPECT_EQ(form->DiarySearchRead(list, info, false), 3);
  EXPECT_EQ(list, QStringList({QStringLiteral(".22024/05/01\t2024/05/01(水) : 買い物に行った"),
                               QStringLiteral(".22024/05/05\t2024/05/05(日) : こどもの日"),
                               QStringLiteral(".22024/06/01\t2024/06/01(土) : 散歩")}));
  // Matches 05/01 in its title line and 05/05 in its third line, so the search must read the whole
  // text and not just the title.
  info.Notes1 = QStringLiteral("買い物");
  EXPECT_EQ(form->DiarySearchRead(list, info, false), 2);

  // Refining reads only listed days inside the new period: 05/01 drops out by date, 07/01 was
  // never listed.
  info.Date1 = ParseDate("2024/05/02");
  info.Date2 = ParseDate("2024/12/31");
  EXPECT_EQ(form->DiarySearchRead(list, info, true), 1);
  EXPECT_EQ(list.value(0).left(12), ".22024/05/05");

  // A listed day whose diary was deleted meanwhile is not listed again.
  info.Notes1.clear();
  info.Date1 = ParseDate("2024/05/01");
  // The rows are built by hand with other titles, as refining takes the days from the list and
  // must look each one up again in the table.
  list = QStringList({nk::DiaryRowText(ParseDate("2024/05/05"), "x"), nk::DiaryRowText(ParseDate("2024/06/01"), "y")});
  form->DiaryWrite("2024/06/01", "");
  EXPECT_EQ(form->DiarySearchRead(list, info, true), 1);

  info.Notes1 = QStringLiteral("存在しない");
  list.clear();
  EXPECT_EQ(form->DiarySearchRead(list, info, false), 0);
  EXPECT_TRUE(list.isEmpty());
}

}  // namespace
