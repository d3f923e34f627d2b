// The call of the card reader: the library loaded from the program folder, a failing reader
// called a bounded number of times before the user is asked, the history file removed before
// every call, and a missing library or export named in a message.
#include "exchange/DLFile.h"
#include "exchange/EdyReader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "tests/exchange/EdyFixture.h"

namespace {

class EdyReaderTest : public nktest::EdyTest {};

TEST_F(EdyReaderTest, ResultsRetriesAndQuestions) {
  struct Case {
    const char* name;
    QStringList script;
    QList<int> answers;  // to the retry question, in order
    int result;
    int calls;
    int questions;
    int64_t carry;   // yen
    int order;
  } cases[] = {
      {"read at once", {"3 1200 7"}, {}, 3, 1, 0, 1200, 7},
      {"nothing on the card", {"0 0 2"}, {}, 0, 1, 0, 0, 2},
      {"cancelled by the reader", {"-1 0 0", "3 1200 7"}, {}, -1, 1, 0, 0, 0},
      {"read at the third attempt", {"-2 0 0", "-5 0 0", "4 800 9"}, {}, 4, 3, 0, 800, 9},
      {"failing reader, user gives up", {"-2 0 0", "-2 0 0", "-2 0 0", "5 1 1"}, {mrCancel}, -1, 3, 1, 0, 0},
      {"failing reader, user tries again", {"-2 0 0", "-2 0 0", "-2 0 0", "-2 0 0", "6 300 4"}, {mrRetry}, 6, 5, 1, 300, 4},
  };
  for (const Case& c : cases) {
    QFile::remove(log_);
    Script(c.script);
    QList<int> answers = c.answers;
    QStringList questions;
    nktest::ScopedMessageResponder responder([&](const nk::MessageRecord& m) {
      questions << m.text;
      EXPECT_EQ(m.buttons, static_cast<TMsgDlgButtons>(mbRetry | mbCancel)) << c.name;
      return answers.isEmpty() ? mrCancel : answers.takeFirst();
    });
    Currency carry;
    Integer order = 0;
    EXPECT_EQ(nk::RunEdyReader(carry, order), c.result) << c.name;
    EXPECT_EQ(Calls().size(), c.calls) << c.name;
    EXPECT_EQ(questions.size(), c.questions) << c.name;
    if (c.questions > 0) {
      EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Edyカードを読み取れませんでした。"))) << c.name;
    }
    if (c.result > 0 || c.result == 0) {
      EXPECT_EQ(carry, Currency::FromInt(c.carry)) << c.name;
      EXPECT_EQ(order, c.order) << c.name;
    }
  }
}

// The order and carry of the previous read go in; the folder is UserPath in UTF-8.
TEST_F(EdyReaderTest, ArgumentsReachTheReader) {
  Script({"1 100 5"});
  Currency carry = Currency::FromInt(7);
  Integer order = 42;
  nk::RunEdyReader(carry, order);
  ASSERT_EQ(Calls().size(), 1);
  EXPECT_EQ(Calls()[0], QStringLiteral("call carry=70000 order=42 stale=0 folder=") + UserPath);
}

// A history left by an earlier read is gone before every call: a reader that reports success
// without writing leaves no file to be read.
TEST_F(EdyReaderTest, StaleHistoryIsRemovedBeforeEveryCall) {
  const QString stale = History("stale", {"2024/05/02\tｺﾝﾋﾞﾆ\t0\t500"});
  Script({"-2 0 0", "2 0 0"});
  ASSERT_TRUE(QFile::copy(stale, nk::DLFilePath()));
  Currency carry;
  Integer order = 0;
  EXPECT_EQ(nk::RunEdyReader(carry, order), 2);
  EXPECT_EQ(Calls().size(), 2);
  for (const QString& call : Calls()) EXPECT_TRUE(call.contains(QStringLiteral("stale=0"))) << call.toStdString();
  EXPECT_FALSE(QFile::exists(nk::DLFilePath()));
  EXPECT_TRUE(nk::ReadDLFileLines(nk::DLFilePath()).isEmpty());
}

// The message names the file in full, in the user's language, without the loader's own text.
TEST_F(EdyReaderTest, MissingLibraryOrExportIsReported) {
  struct Case {
    const char* name;
    QByteArray content;  // empty: no file; "standin": a library without EdyReadExec
    QString message;     // %1 is the library's path
  } cases[] = {
      {"no library", {}, u"Edy読み取りのライブラリ「%1」が見つかりません。\rこのファイルがないため、この機能は利用できません。"_qs},
      {"damaged library", "not a library",
       u"Edy読み取りのライブラリ「%1」を読み込めませんでした。\rファイルが壊れているか、このシステム用のものではありません。"_qs},
      {"no export", "standin", u"Edy読み取りのライブラリ「%1」に EdyReadExec がありません。"_qs},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramPath = nktest::MakeScratchSubdir(QStringLiteral("edy-missing-%1").arg(++n)) + "/";
    if (c.content == "standin") {
      ASSERT_TRUE(QFile::copy(QStringLiteral(NK_REPORT_STANDIN), nk::EdyReaderPath()));
    } else if (!c.content.isEmpty()) {
      ASSERT_TRUE(nktest::WriteAllBytes(nk::EdyReaderPath(), c.content));
    }
    nktest::ScopedMessageResponder responder(mrOk);
    Currency carry;
    Integer order = 0;
    EXPECT_EQ(nk::RunEdyReader(carry, order), -1);
    EXPECT_EQ(responder.Texts(), QStringList{c.message.arg(nk::EdyReaderPath())});
  }
}

TEST_F(EdyReaderTest, DataFolderIsUtf8AndCutAtACharacter) {
  const QString saved = UserPath;
  UserPath = QStringLiteral("/home/利用者/ノカル/");
  EXPECT_EQ(nk::EdyDataFolder(), UserPath.toUtf8());
  UserPath = QStringLiteral("/") + QString(100, u'家');  // 301 bytes
  const QByteArray cut = nk::EdyDataFolder();
  EXPECT_EQ(cut.size(), 253);
  EXPECT_EQ(QString::fromUtf8(cut), UserPath.left(85));
  UserPath = saved;
}

// The history is read by its mark, blank lines kept; a missing file gives nothing.
TEST_F(EdyReaderTest, HistoryLines) {
  const QString path = History("lines", {"2024/05/02\tA\t0\t500", "", "2024/05/03\tB\t100\t0"});
  EXPECT_EQ(nk::ReadDLFileLines(path),
            QStringList({QString::fromLatin1(kCard), "2024/05/02\tA\t0\t500", "", "2024/05/03\tB\t100\t0"}));
  EXPECT_TRUE(nk::ReadDLFileLines(nktest::ScratchDir() + "/none.TXT").isEmpty());
}

}  // namespace
