// The record tables' accessor rules (cutting texts to their fields, the cursor-state errors) and
// their opening and creation.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>
#include <vector>

#include "platform/Cp932.h"
#include "store/NKTable.h"
#include "tests/common/TestSupport.h"

namespace {

QString TableFolder() {
  return nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())) +
         QLatin1Char('/');
}

QByteArray AnsiBytes(const char* utf8) { return nk::ToAnsi(QString::fromUtf8(utf8)); }

class NKTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TableFolder();
    actual_ = std::make_unique<TActualTable>(nullptr, dir_);
    actual_->CreateTable();
    actual_->Open(1);
  }
  QByteArray Field(int offset, int width) const { return QByteArray(actual_->RecordPointer() + offset, width); }

  QString dir_;
  std::unique_ptr<TActualTable> actual_;
};

// Text longer than its field is cut to width-1 bytes at a character boundary; what lay after the
// new NUL stays. JAccNo is 9 bytes at offset 27, first filled with "ZZZZZZZZ".
TEST_F(NKTableTest, TextIsCutToItsFieldAtACharacterBoundary) {
  struct Case {
    const char* text;
    const char* stored;  // what reads back
    QByteArray bytes;    // the field's 9 bytes
  };
  const std::vector<Case> cases = {
      {"ABCDEFGHIJ", "ABCDEFGH", QByteArray("ABCDEFGH\0", 9)},
      {"AB", "AB", QByteArray("AB\0ZZZZZ\0", 9)},
      {"", "", QByteArray("\0ZZZZZZZ\0", 9)},
      {"漢字漢字漢", "漢字漢字", AnsiBytes("漢字漢字") + QByteArray(1, '\0')},
      // The last kanji would take bytes 8 and 9 and only byte 8 is free: the text ends after 7
      // bytes with its NUL at byte 8, never with a lone lead byte there.
      {"A漢字漢字", "A漢字漢", AnsiBytes("A漢字漢") + QByteArray(2, '\0')},
      {"ｱｲｳｴｵｶｷｸｹ", "ｱｲｳｴｵｶｷｸ", AnsiBytes("ｱｲｳｴｵｶｷｸ") + QByteArray(1, '\0')},  // single-byte kana
      {"한국", "??", QByteArray("??\0ZZZZZ\0", 9)},                            // not in the code page
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    actual_->Append();
    actual_->SetJKey(QStringLiteral("K%1").arg(n++, 2, 10, QLatin1Char('0')));
    actual_->SetJAccNo(QStringLiteral("ZZZZZZZZ"));
    actual_->SetJAccNo(QString::fromUtf8(c.text));
    EXPECT_EQ(Field(27, 9).toHex(), c.bytes.toHex());
    EXPECT_EQ(Field(36, 1), QByteArray(1, '\0'));  // the next field is not touched
    actual_->Post();
  }
  actual_->Open(1);
  for (const Case& c : cases) {
    EXPECT_EQ(actual_->JAccNo(), QString::fromUtf8(c.stored));
    actual_->Next();
  }
}

// UTF-16 fields: NNotes holds 120 units, DLine 80; a surrogate pair is never split.
TEST(NKTableWideTest, WideTextIsCutToItsUnitsAndLeavesTheNumbersAlone) {
  nktest::ScopedMessageResponder responder;
  const QString dir = TableFolder();
  TNotesTable notes(nullptr, dir);
  notes.CreateTable();
  notes.Open(1);
  notes.Append();
  notes.SetNKey(QStringLiteral("MS912000000001"));
  notes.SetNType(7);
  notes.SetNCount(9);
  notes.SetNNotes(QString(130, QChar(u'メ')));
  const QByteArray numbers(notes.RecordPointer() + 272, 8);
  notes.Post();
  notes.Open(1);
  EXPECT_EQ(notes.NNotes(), QString(120, QChar(u'メ')));
  EXPECT_EQ(QByteArray(notes.RecordPointer() + 30 + 240, 2), QByteArray(2, '\0'));
  EXPECT_EQ(notes.NType(), 7);
  EXPECT_EQ(notes.NCount(), 9);
  EXPECT_EQ(QByteArray(notes.RecordPointer() + 272, 8), numbers);

  // A shorter text ends with a two-byte NUL; the units after it keep the longer text.
  notes.Edit();
  notes.SetNNotes(QStringLiteral("ab"));
  EXPECT_EQ(QByteArray(notes.RecordPointer() + 30, 8), QByteArray("a\0b\0\0\0", 6) + nk::ToUtf16LE(u"メ"));
  // An emoji whose second half would be unit 121 is left out whole.
  notes.SetNNotes(QString(119, QChar(u'x')) + QString::fromUtf8("😀"));
  EXPECT_EQ(notes.NNotes(), QString(119, QChar(u'x')));
  notes.Post();
  notes.Close();

  TDiaryTable diary(nullptr, dir);
  diary.CreateTable();
  diary.Open(1);
  diary.Append();
  diary.SetDKey(QStringLiteral("2024/01/02000101"));
  diary.SetDLine(QString(85, QChar(u'日')));
  diary.Post();
  diary.Open(1);
  EXPECT_EQ(diary.DLine(), QString(80, QChar(u'日')));
  diary.Close();
  EXPECT_TRUE(responder.Shown().empty());
}

// Reading is allowed while browsing or editing, writing while editing or appending; otherwise a
// box "DataState is ..." and an empty or zero result, the field unchanged.
TEST_F(NKTableTest, AccessorsInTheWrongStateShowTheStateAndChangeNothing) {
  actual_->Append();
  actual_->SetJKey(QStringLiteral("2024/01/010001000000010000"));
  actual_->SetJAValue(Currency::FromInt(5));
  actual_->Post();
  actual_->Open(1);

  enum Setup { Closed, Browse, Edit, Append };
  struct Case {
    const char* what;
    Setup setup;
    std::function<void(TActualTable&)> access;
    const char* message;  // nullptr: no box
  };
  QString text;
  Currency money;
  const std::vector<Case> cases = {
      {"text read, closed", Closed, [&](TActualTable& t) { text = t.JKey(); }, "DataState is Inactive"},
      {"text write, closed", Closed, [&](TActualTable& t) { t.SetJKey("X"); }, "DataState is Inactive"},
      {"number read, closed", Closed, [&](TActualTable& t) { money = t.JAValue(); }, "DataState is Inactive"},
      {"text write, browse", Browse, [&](TActualTable& t) { t.SetJKey("X"); }, "DataState is Browse"},
      {"number write, browse", Browse, [&](TActualTable& t) { t.SetJAValue(Currency::FromInt(1)); }, "DataState is Browse"},
      {"text read, append", Append, [&](TActualTable& t) { text = t.JKey(); }, "DataState is Append"},
      {"number read, append", Append, [&](TActualTable& t) { money = t.JAValue(); }, "DataState is Append"},
      {"text read, browse", Browse, [&](TActualTable& t) { text = t.JKey(); }, nullptr},
      {"text read and write, edit", Edit, [&](TActualTable& t) { t.SetJKey(t.JKey()); }, nullptr},
      {"number write, append", Append, [&](TActualTable& t) { t.SetJCValue(Currency::FromInt(1)); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    actual_->Open(1);
    if (c.setup == Closed) actual_->Close();
    if (c.setup == Edit) actual_->Edit();
    if (c.setup == Append) actual_->Append();
    // After Append the buffer holds the new record's bytes; a refused access must leave them.
    const QByteArray before = c.setup == Closed ? QByteArray() : QByteArray(actual_->RecordPointer(), 96);
    text = QStringLiteral("untouched");
    money = Currency::FromInt(99);

    nktest::ScopedMessageResponder responder;
    c.access(*actual_);
    if (c.message) {
      ASSERT_EQ(responder.Shown().size(), 1u);
      const nk::MessageRecord& box = responder.Shown()[0];
      EXPECT_EQ(box.text, QString::fromLatin1(c.message));
      EXPECT_EQ(box.caption, QCoreApplication::applicationFilePath());
      EXPECT_EQ(box.type, mtCustom);
      EXPECT_EQ(box.buttons, TMsgDlgButtons(mbOK));
      if (QString::fromLatin1(c.what).contains("read")) {
        EXPECT_EQ(text.isEmpty(), QString::fromLatin1(c.what).contains("text"));
        EXPECT_EQ(money, Currency::FromInt(QString::fromLatin1(c.what).contains("number") ? 0 : 99));
      }
      if (c.setup != Closed) {
        EXPECT_EQ(QByteArray(actual_->RecordPointer(), 96), before);
      }
    } else {
      EXPECT_TRUE(responder.Shown().empty());
    }
    if (c.setup == Edit || c.setup == Append) actual_->Cancel();
  }
  actual_->Close();
}

TEST_F(NKTableTest, MoneyIsStoredAsTenThousandthsLittleEndian) {
  actual_->Append();
  actual_->SetJAValue(Currency::FromDouble(1234.5));
  actual_->SetJCValue(Currency::FromRaw(-1));
  EXPECT_EQ(Field(80, 8), QByteArray::fromHex("a85ebc0000000000"));  // 12345000
  EXPECT_EQ(Field(88, 8), QByteArray(8, char(0xff)));
  actual_->Post();
  actual_->Open(1);
  EXPECT_EQ(actual_->JAValue().raw, 12345000);
  EXPECT_EQ(actual_->JCValue().raw, -1);
}

// Open on an open table closes it first, which posts a pending append; with no table name it
// does nothing at all.
TEST_F(NKTableTest, OpenPostsAPendingAppendAndIgnoresAnEmptyName) {
  actual_->Append();
  actual_->SetJKey(QStringLiteral("2024/01/01"));
  actual_->Open(2);
  EXPECT_EQ(actual_->RecordCount(), 1);
  EXPECT_EQ(actual_->KeyIndex(), 2);
  EXPECT_EQ(actual_->DataState(), dsBrowse);
  actual_->Close();

  TActRec* const kept = actual_->pRec;
  actual_->SetTableName(QString());
  actual_->Open(1);  // raises nothing
  EXPECT_FALSE(actual_->Active());
  EXPECT_EQ(actual_->pRec, kept);

  TBudgetTable fresh(nullptr, QString());
  EXPECT_EQ(fresh.TableName(), QStringLiteral("Budget"));  // the bare word: a path is always given
  fresh.SetTableName(QString());
  fresh.Open(1);
  EXPECT_EQ(fresh.pRec, nullptr);
}

// A data file whose records are shorter than the class's would let the accessors run past the
// record buffer: it is refused, and the table is left closed.
TEST(NKTableOpenTest, ShortRecordsAreRefused) {
  const QString dir = TableFolder();
  TBTree foreign;
  foreign.SetTableName(dir + "Actual");
  foreign.SetRecordSize(40);
  foreign.CreateTable({1, 0, 14});

  TActualTable actual(nullptr, dir);
  try {
    actual.Open(1);
    FAIL() << "opened";
  } catch (const EStructureError& e) {
    EXPECT_EQ(e.Message(), dir + "Actual Data File Structure Error");
  }
  EXPECT_FALSE(actual.Active());
  EXPECT_EQ(actual.pRec, nullptr);
}

// CreateIndex puts the class's key layout in place of the stored one and packs the data file.
TEST(NKTableOpenTest, CreateIndexRestoresTheKeysAndPacks) {
  const QString dir = TableFolder();
  TBTree raw;
  raw.SetTableName(dir + "Budget");
  raw.SetRecordSize(48);
  raw.CreateTable({1, 20, 5});
  raw.Open(1);
  for (const char* key : {"2024/020001B0000002", "2024/010001B0000001", "2024/030001B0000003"}) {
    raw.Append();
    std::memcpy(raw.RecordPointer(), key, 20);
    raw.Post();
  }
  raw.First();
  raw.Delete();
  raw.Close();

  TBudgetTable budget(nullptr, dir);
  budget.CreateIndex();
  budget.Open(2);
  EXPECT_EQ(budget.IndexCount(), 2);
  EXPECT_EQ(budget.KeyPosition(1), 0);
  EXPECT_EQ(budget.KeyLength(1), 11);
  EXPECT_EQ(budget.KeyPosition(2), 11);
  EXPECT_EQ(budget.KeyLength(2), 8);
  EXPECT_EQ(budget.RecordCount(), 2);
  EXPECT_EQ(budget.DeleteCount(), 0);
  ASSERT_TRUE(budget.Find("B0000003"));
  EXPECT_EQ(budget.BKey(), QStringLiteral("2024/030001B0000003"));
  budget.Close();
}

}  // namespace
