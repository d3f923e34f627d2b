// Writing register lines: the checks and their messages, storing, rewriting and deleting a line
// with its viewer postings, the order of a line moved to a new date, and deleting every line of
// a removed account.
#include "tests/data/JournalFixture.h"

#include "controls/ProgBar.h"
#include "platform/MessageDlg.h"
#include "store/Funcs.h"

namespace nktest {
namespace {

// Fills a register grid by hand, sends it through ActGridWrite and compares what comes back in the
// grid's cells, the journal keys, the viewer totals and the message boxes. SetLine lays out an
// entry of two rows, Write raises the modified flag and stores it, and col_ and row_ take the
// position the call reports. The flag lives outside the fixture, so it has to be set before a
// write that is meant to store. The deletion tests skip the grid and call ActualDelete on lines
// put straight into the journal.
class JournalWriteTest : public JournalTest {
 protected:
  // A register with one line at rows 1-2.
  void SetLine(const QString& key, const QString& date, const QString& cat, const QString& acc,
               const QString& amounts, const QString& type = QStringLiteral("0000000;"), int row = 1) {
    ActGridSetLine(&grid_, row, key, date, cat, acc, amounts, "", "", type, "", "", "", "", "", "1");
  }
  // The flag goes up first because ActGridWrite returns true without storing anything while it is
  // down. The last argument stays false, which leaves out the question about dates before the
  // account's start.
  bool Write(int row = 1) {
    nk::ActLineModifiedFlag() = true;
    return form_->ActGridWrite(&grid_, row, col_, row_, false, false);
  }
  // The key is the character 0, the ten-character date and the eight-character code. The table is
  // open only for this read, and a day whose postings are gone compares equal to a zero Currency.
  Currency ViewerDay(const QString& date, const QString& code) {
    nk::OpenedTable open(*form_->ViewerTable, 1);
    return form_->GetViewerValue(u'0' + date + code);
  }

  TFileGrid grid_;
  // Both start at 0, so a -1 or a column number found afterwards was set by the call.
  Integer col_ = 0, row_ = 0;
};

TEST_F(JournalWriteTest, ChecksRefuseWithTheirMessageAndColumn) {
  struct Case {
    const char* date;
    const char* cat;
    const char* acc;
    const char16_t* message;  // empty: stored
    int col;
  };
  // 1980/01/01 and 2099/12/31 are the first and last days accepted, each paired with the refused
  // day just outside it. 2026/1/5 is a real day but lacks the ten-character form, so it counts as
  // no date. A missing account is eight zeros, a missing category an empty text.
  const Case cases[] = {
      {"", "7A000001", "1A000001", u"日付を入力してください。", 1},
      {"1979/12/31", "7A000001", "1A000001", u"1980年より前の日付は登録できません。", 1},
      {"1980/01/01", "7A000001", "1A000001", u"", -1},
      {"2099/12/31", "7A000001", "1A000001", u"", -1},
      {"2100/01/01", "7A000001", "1A000001", u"2100年以降の日付は登録できません。", 1},
      // Days no calendar has are no date, whatever their place between the ends.
      {"2026/13/01", "7A000001", "1A000001", u"日付を入力してください。", 1},
      {"2026/12/32", "7A000001", "1A000001", u"日付を入力してください。", 1},
      {"2025/02/29", "7A000001", "1A000001", u"日付を入力してください。", 1},
      {"2026/1/5", "7A000001", "1A000001", u"日付を入力してください。", 1},
      {"2024/05/01", "7A000001", "00000000", u"アカウント(口座)を指定してください。", 3},
      {"2024/05/01", "", "1A000001", u"カテゴリー(分類)を指定してください。", 2},
      {"2024/05/01", "1A500004", "1A500005", u"同じ投資アカウント間での銘柄の移動はできません。", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date + std::string(" ") + c.cat + " " + c.acc);
    ScopedMessageResponder boxes;
    // The zero number makes each case a new line, even after an earlier case stored one in the
    // same rows.
    SetLine("000000000000", c.date, c.cat, c.acc, "-100;-100");
    const bool stored = Write();
    const QString message = QString::fromUtf16(c.message);
    EXPECT_EQ(stored, message.isEmpty());
    EXPECT_EQ(col_, c.col);
    if (message.isEmpty()) {
      EXPECT_TRUE(boxes.Texts().isEmpty());
      // Storing writes the new twelve-character number back into the first cell.
      EXPECT_EQ(grid_.Cells(0, 1).size(), 12);
      EXPECT_FALSE(IsZeroText(grid_.Cells(0, 1)));
    } else {
      EXPECT_EQ(boxes.Texts(), QStringList{message});
      EXPECT_EQ(row_, 1);
      EXPECT_TRUE(nk::ActLineModifiedFlag());  // the line stays unstored and marked
    }
  }
}

TEST_F(JournalWriteTest, TransferToTheSameAccountNamesIt) {
  ScopedMessageResponder boxes;
  SetLine("000000000000", "2024/05/01", "1A000001", "1A000001", "-100;0", "0000100;");
  EXPECT_FALSE(Write());
  EXPECT_EQ(col_, 2);
  ASSERT_EQ(boxes.Texts().size(), 1);
  // The message is compared in pieces because the account's name stands in the middle of it.
  EXPECT_TRUE(boxes.Texts()[0].startsWith(u"同じアカウント("));
  EXPECT_TRUE(boxes.Texts()[0].contains(u"普通預金"));
  EXPECT_TRUE(boxes.Texts()[0].endsWith(u")間での資金移動はできません。"));
}

TEST_F(JournalWriteTest, NothingHappensUnlessTheLineWasModified) {
  SetLine("000000000000", "2024/05/01", "7A000001", "1A000001", "-100");
  nk::ActLineModifiedFlag() = false;
  // Row 2 is the lower row of the entry. The true result does not mean the line was stored: the
  // number stays zero and the journal stays empty.
  EXPECT_TRUE(form_->ActGridWrite(&grid_, 2, col_, row_, false, false));
  EXPECT_EQ(grid_.Cells(0, 1), "000000000000");
  EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(JournalWriteTest, TwoCurrencyTransferWithOneAmountIsNotStored) {
  ScopedMessageResponder boxes;
  SetLine("000000000000", "2024/05/01", "1A000002", "1A000001", "-100;0", "0000200;");
  EXPECT_FALSE(Write());
  // This refusal is silent: no message and no column to go to, so the false result is the caller's
  // only sign of it.
  EXPECT_EQ(col_, -1);
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_TRUE(Keys().isEmpty());
}

TEST_F(JournalWriteTest, ClearingBothAmountsDeletesTheLineAndItsViewerTotals) {
  SetLine("000000000000", "2024/05/10", "7A000001", "1A000001", "-1500");
  ASSERT_TRUE(Write());
  const QString act = grid_.Cells(0, 1);
  EXPECT_EQ(ViewerDay("2024/05/10", "1A000001"), Currency::FromInt(-1500));
  EXPECT_EQ(ViewerDay("2024/05/10", "7A000001"), Currency::FromInt(-1500));

  // A changed amount replaces the posting.
  SetLine(act, "2024/05/10", "7A000001", "1A000001", "-1200");
  ASSERT_TRUE(Write());
  EXPECT_EQ(grid_.Cells(0, 1), act);
  EXPECT_EQ(ViewerDay("2024/05/10", "1A000001"), Currency::FromInt(-1200));

  SetLine(act, "2024/05/10", "7A000001", "1A000001", "");
  ASSERT_TRUE(Write());
  // The number is reset to eight zeros here, not to the twelve a new line starts with.
  EXPECT_EQ(grid_.Cells(0, 1), "00000000");
  EXPECT_TRUE(Keys().isEmpty());
  EXPECT_EQ(ViewerDay("2024/05/10", "1A000001"), Currency());
  EXPECT_EQ(ViewerDay("2024/05/10", "7A000001"), Currency());
}

TEST_F(JournalWriteTest, MemoAndGroupComeBackAsNumbers) {
  SetLine("000000000000", "2024/05/10", "7A000001", "1A000001", "-100");
  // Only the text after the semicolon is given; the write has to fill in the number before it.
  grid_.SetCells(2, 2, ";昼食");
  grid_.SetCells(3, 2, ";旅行");
  ASSERT_TRUE(Write());
  EXPECT_TRUE(grid_.Cells(2, 2).endsWith(";昼食"));
  EXPECT_FALSE(IsZeroText(GetSemicolonField(grid_.Cells(2, 2), 1)));
  EXPECT_FALSE(IsZeroText(GetSemicolonField(grid_.Cells(3, 2), 1)));
  nk::OpenedTable actual(*form_->ActualTable, 2);
  nk::OpenedTable notes(*form_->NotesTable, 2);
  // ActualExist also moves the table to the record, which ActualDataGet then reads.
  ASSERT_TRUE(form_->ActualExist(grid_.Cells(0, 1)));
  TActData line;
  form_->ActualDataGet(line, false, true);
  EXPECT_EQ(line.Notes, "昼食");
  EXPECT_EQ(line.Group, "旅行");
}

TEST_F(JournalWriteTest, ANewDateTakesItsPlaceBeforeTheNextLineShownOfThatDate) {
  const QString later = Store(Line("2024/05/10", "1A000001", "7A000001", -1));
  // The register shows a new line above the stored line of the same date.
  SetLine("000000000000", "2024/05/10", "7A000001", "1A000001", "-2", "0000000;", 1);
  SetLine(later, "2024/05/10", "7A000001", "1A000001", "-1", "0000000;", 3);
  // Only the entry at row 1 is written, yet the stored line below it moves too: the new line gets
  // order 0001 and the older one 0002.
  ASSERT_TRUE(Write(1));
  const QString added = grid_.Cells(0, 1);
  EXPECT_EQ(Keys(), QStringList({"2024/05/10" "0001" + added, "2024/05/10" "0002" + later}));
}

TEST_F(JournalWriteTest, StartDateQuestionLetsTheUserRefuse) {
  SetLine("000000000000", "2019/12/31", "7A000001", "1A000001", "-100");
  {
    ScopedMessageResponder cancel(mrCancel);
    nk::ActLineModifiedFlag() = true;
    // The last argument turns the question on. Cancel refuses the line and points to the date
    // column.
    EXPECT_FALSE(form_->ActGridWrite(&grid_, 1, col_, row_, false, true));
    EXPECT_EQ(col_, 1);
    ASSERT_EQ(cancel.Texts().size(), 1);
    EXPECT_TRUE(cancel.Texts()[0].startsWith(u"アカウント(普通預金)の開始日： 2020/01/01 より前の日付"));
    EXPECT_TRUE(Keys().isEmpty());
  }
  ScopedMessageResponder ok(mrOk);
  // The flag is not raised again: the refused write left it up, and without it this call would
  // return true and store nothing.
  EXPECT_TRUE(form_->ActGridWrite(&grid_, 1, col_, row_, false, true));
  EXPECT_EQ(Keys().size(), 1);
}

TEST_F(JournalWriteTest, DeletingAnInvestmentAccountRemovesItsTradesAndTheirDepositLines) {
  // A buy: the main line posts the holding against the deposit row; a cost line and an
  // unrelated line of another account.
  TActData buy = Line("2024/05/01", "1A400003", "1A500004", -100000, "0001000");
  buy.CValue = Currency::FromInt(100);
  const QString buyNo = Store(buy);
  TActData cost = Line("2024/05/01", "1A000001", "7A000001", -500, "0002000");
  // The cost line shares the buy's first eight digits and ends in 0001, so it is written under a
  // chosen number instead of through Store.
  QString costNo = buyNo.left(8) + "0001";
  bool moved = false, renewed = false;
  form_->ActualWrite(costNo, cost, moved, renewed);
  const QString other = Store(Line("2024/05/02", "1A000001", "7A000001", -300));
  {
    nk::OpenedTable open(*form_->TradeTable, 1);
    TTradeTable& t = *form_->TradeTable;
    t.Append();
    // The trade's key holds the same eight digits as its lines. That ties them to the account
    // being deleted, whose own code 1A000003 appears in none of the journal lines.
    t.SetRKey("110001" "2024/05/01" + buyNo.left(8) + "0000");
    t.SetRAccNo("1A000003");
    t.SetRCatNo("1A400003");
    t.SetRTrade(TRTypeToCode(ttBuy));
    t.SetRBCount(100);
    t.Post();
  }
  form_->ActualDelete("1A000003");
  QStringList left;
  for (const QString& k : Keys()) left << nk::KeyActNo(k);
  EXPECT_EQ(left, QStringList{other});
  nk::OpenedTable open(*form_->TradeTable, 1);
  EXPECT_EQ(form_->TradeTable->RecordCount(), 0);
  // The unrelated line also uses 1A000001 but falls on the next day, so a zero here shows that the
  // cost's -500 was taken back.
  EXPECT_EQ(ViewerDay("2024/05/01", "1A000001"), Currency());
  EXPECT_EQ(ViewerDay("2024/05/01", "1A400003"), Currency());
}

TEST_F(JournalWriteTest, DeletingACategoryRemovesOnlyItsLines) {
  Store(Line("2024/05/01", "1A000001", "7A000001", -100));
  // Same day and same account as the line above, so only the category tells the two apart.
  const QString kept = Store(Line("2024/05/01", "1A000001", "6A000001", 100));
  form_->ActualDelete("7A000001");
  ASSERT_EQ(Keys().size(), 1);
  EXPECT_EQ(nk::KeyActNo(Keys()[0]), kept);
  EXPECT_EQ(ViewerDay("2024/05/01", "7A000001"), Currency());
}

// A table error that stops the deletion part way (here the viewer totals' index, damaged) closes
// the progress window with it: the error reaches the caller and no window stays up.
TEST_F(JournalWriteTest, DeletionStoppedByATableErrorClosesItsProgressWindow) {
  Store(Line("2024/05/01", "1A000001", "7A000001", -100));
  Store(Line("2024/05/02", "1A000001", "6A000001", 100));
  const QString index = form_->ViewerTable->TableName() + ".BT1";
  QByteArray nodes = ReadAllBytes(index);
  ASSERT_GE(nodes.size(), 256);
  // The first byte of every 256-byte block is overwritten, so the deletion meets a bad node
  // whichever one it reads first. The lines were stored before this, while the index was still
  // whole.
  for (qsizetype at = 0; at < nodes.size(); at += 256) nodes[at] = '9';  // no node type of an index
  ASSERT_TRUE(WriteAllBytes(index, nodes));
  EXPECT_THROW(form_->ActualDelete("7A000001"), EStructureError);
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
}

}  // namespace
}  // namespace nktest
