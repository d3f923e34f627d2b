// The text-file import driven as a user drives it: the file chosen through the open dialog, the
// buttons and grids clicked while the wizard runs its modal loop, then the register's grid, the
// journal and the conversion tables looked at.
#include "exchange/ActImport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/ProgBar.h"
#include "data/AmountRange.h"
#include "exchange/ExchangeCalls.h"
#include "platform/Cp932.h"
#include "platform/PaintBox.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/NKTable.h"
#include "store/DataLifecycle.h"
#include "tests/common/XServer.h"
#include "tests/common/Pixels.h"
#include "tests/common/ProgressCancel.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/StoreRun.h"
#include "tests/exchange/ImportRegisterFixture.h"
#include "tests/exchange/PickLists.h"
#include "tests/exchange/WindowGrab.h"

namespace {

using nktest::GrabWindow;
using nktest::OpenGroup;
using nktest::PickCode;
using nktest::RunModal;
using nktest::UserClick;
using nktest::UserKey;

QPoint ImportCellPoint(TFileGrid* g, int col, int row) {
  const TRect r = g->CellRect(col, row);
  return QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

// Chooses item `index` of the open plain pick list by keys.
bool PickIndex(int index) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* list = qobject_cast<TPopListForm*>(w);
    if (list == nullptr || !list->isVisible()) continue;
    for (int i = list->CurrentRow; i < index; ++i) UserKey(list->Grid, Qt::Key_Down);
    UserKey(list->Grid, Qt::Key_Return);
    return true;
  }
  return false;
}

class ActImportFormTest : public nktest::ImportRegisterTest {
 protected:
  void SetUp() override {
    ImportRegisterTest::SetUp();
    // The expense section's new-category entry, below which new categories go.
    CategoryList->Insert(CategoryList->IndexOfKey(QStringLiteral("9H900000")),
                         QStringLiteral(".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"));
  }
  QString WriteFile(const QString& name, const QStringList& lines, const char* end = "\r\n") {
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("import_") + name) + "/" + name;
    QByteArray bytes;
    for (const QString& l : lines) bytes += nk::ToAnsi(l) + end;
    EXPECT_TRUE(nktest::WriteAllBytes(path, bytes));
    return path;
  }
  QStringList RegisterRow(int row) {
    QStringList cells;
    for (int c = 0; c < 7; ++c) cells << register_->Cells(c, row);
    return cells;
  }
};

const QStringList kActualFile = {
    "2024/05/01\t食費\t普通預金\t\t1,200\t昼食\t家族",
    "2024/05/02\tスーパー\t普通預金\t\t3000\t\t",
    "2024/05/03\tスーパー\t普通預金\t\t800\t\t",
    "2024/05/04\t金額なし\t普通預金\t\t\t\t",
    "2024/05/25\t給料\t普通預金\t250000\t\t 手当 \t",
};

// A large file is read, converted and stored under the progress window, whose Cancel stops each
// step: the read keeps nothing of the file, the conversion stays on the file page, the store
// says that it stored nothing.
TEST_F(ActImportFormTest, CancelOnTheProgressWindowStopsTheReadTheConversionAndTheStore) {
  QStringList large;
  for (int i = 0; i < 150000; ++i) large << kActualFile[i % 3];  // above the 4 MB the window needs
  const QString largeFile = WriteFile("large.txt", large);
  const QString smallFile = WriteFile("small.txt", {kActualFile[0], kActualFile[1], kActualFile[4]});
  TActImportForm form(nullptr, amActual);
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  bool readCancelled = false, convertCancelled = false, storeCancelled = false;
  bool nextAfterRead = true, gridAfterConvert = true;
  const int result = RunModal(&form, {
      [&] {
        chosen_ = largeFile;
        nktest::CancelOnProgress cancel;
        UserClick(form.OpenBtn);
        readCancelled = cancel.Clicked();
        nextAfterRead = form.NextBtn->isEnabled() || !form.FileNameLabel->text().isEmpty();
        chosen_ = smallFile;
      },
      [&] { UserClick(form.OpenBtn); },
      [&] {
        nktest::CancelOnProgress cancel;
        UserClick(form.NextBtn);
        convertCancelled = cancel.Clicked();
        gridAfterConvert = form.GridPageShown();
      },
      [&] { UserClick(form.NextBtn); },
      [&] {
        nktest::CancelOnProgress cancel;
        UserClick(form.AccessBtn);
        storeCancelled = cancel.Clicked();
      },
  });
  EXPECT_TRUE(readCancelled);
  EXPECT_FALSE(nextAfterRead);
  EXPECT_TRUE(convertCancelled);
  EXPECT_FALSE(gridAfterConvert);
  EXPECT_TRUE(storeCancelled);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(messages.count(QStringLiteral("ファイルの読み込みを中止しました。")), 2) << messages.join(" | ").toStdString();
  EXPECT_EQ(messages.last(), QStringLiteral("取り込みを中止しました。\r\r明細データは取り込まれていません。"));
  EXPECT_TRUE(Keys().isEmpty());
}

// The whole way: file chosen, a bad line skipped with Yes, a category chosen for one row that
// the other row of the same text takes silently, rows without a category stored under the
// import category with the file's text in the memo; the lines continue the register's numbers
// and balance over its empty last line; the tables learn the new text.
TEST_F(ActImportFormTest, ActualLinesFromFileToRegister) {
  // The register holds one line (number 4, balance 5000) and an empty line at its end.
  ActGridSetLine(register_.get(), 1, "000000000123", "2024/04/30", "7A000001", "1A000001", "-100;0", "", "-100;5000",
                 "0000000;", "", ";", ";", "", "", "4");
  ActGridSetLine(register_.get(), 3, "000000000000", "2024/05/01", "00000000", "1A000001", "", "", "", ";", "", ";", ";",
                 "", "", "5");
  chosen_ = WriteFile("data.txt", kActualFile);
  TActImportForm form(nullptr, amActual);
  int columns = 0;
  QString heading, fileLabel;
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  QStringList rowsBefore, rowsAfter;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        columns = form.ImportColCount;
        heading = form.ParmFrame->Grid->Cells(1, 0);
        fileLabel = form.FileNameLabel->text();
        GrabWindow(&form, "import_file_page");
        UserClick(form.NextBtn);
      },
      [&] {
        ASSERT_TRUE(form.GridPageShown());
        TFileGrid* g = form.ImportGrid();
        for (int r = 1; r < g->RowCount(); ++r) rowsBefore << g->Cells(2, r) + "|" + g->Cells(4, r);
        UserClick(g->viewport(), ImportCellPoint(g, 2, 2));
      },
      [&] { UserClick(form.ImportFrame->Btn); },
      [&] { EXPECT_TRUE(PickCode("7A000001")); },
      [&] {
        TFileGrid* g = form.ImportGrid();
        for (int r = 1; r < g->RowCount(); ++r) rowsAfter << g->Cells(2, r) + "|" + g->Cells(4, r);
        GrabWindow(&form, "import_grid_page");
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(heading, QStringLiteral("取り込んだファイルの内容（1／5）"));
  EXPECT_EQ(fileLabel, QStringLiteral("data.txt"));
  EXPECT_EQ(rowsBefore, QStringList({"7A000001|1A000001", "|1A000001", "|1A000001", "|1A000001"}));
  EXPECT_EQ(rowsAfter, QStringList({"7A000001|1A000001", "7A000001|1A000001", "7A000001|1A000001", "|1A000001"}));
  ASSERT_GE(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("金額が登録されていないデータがあります。(No.:4)")));
  EXPECT_EQ(messages[1], QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？"));

  // Four new lines over the empty one: rows 3 .. 10, numbers 5 .. 8, the balance carried on.
  ASSERT_EQ(register_->RowCount(), 11);
  EXPECT_EQ(register_->Cells(6, 4), "5");
  EXPECT_EQ(register_->Cells(6, 10), "8");
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 3), 2), "3800");
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 9), 2), "250000");
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 4), 2), QStringLiteral("昼食"));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 10), 2), QStringLiteral("《給料》手当"));
  for (int r = 3; r <= 9; r += 2) EXPECT_FALSE(IsZeroText(register_->Cells(0, r))) << "row " << r << " stored";
  EXPECT_EQ(Keys().size(), 4);
  // The income import category was made once, as the last income category.
  QString made;
  for (const QString& row : CategoryList->Lines())
    if (GetTabField(row, 2) == QStringLiteral("Import入金")) made = row.mid(2, 8);
  EXPECT_FALSE(made.isEmpty());
  EXPECT_EQ(register_->Cells(2, 9), made);

  QStringList cat;
  ReadIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  EXPECT_EQ(cat, QStringList({"スーパー\t7A000001"})) << "a row without a category teaches nothing";
  QStringList acc;
  ReadIniList(nk::WorkSettingsFile(), kConvertAccSection, acc, 0);
  EXPECT_TRUE(acc.isEmpty()) << "an account's own name is never stored";
  ASSERT_FALSE(requests_.empty());
  EXPECT_EQ(requests_[0].filter, QStringLiteral("ﾃｷｽﾄ ﾀﾌﾞ区切り(*.TXT)|*.txt|CSV ｶﾝﾏ区切り(*.CSV)|*.csv"));
  EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), "SYSTEM", "ImportPath", QString()),
            QFileInfo(chosen_).absolutePath() + "/");
}

// Texts of any length and amounts of any size are stored as far as the stored line can hold
// them, and the closing note says what was changed: a 600-character category text (the memo
// "《text》memo" runs past the register's row), a memo and a group longer than their fields, a
// character of two units at the end of a memo (kept whole or left out whole, never halved). A
// second 900-trillion-yen line that carries the balance out of range is stored as well: its
// balance shows at the range's end, and the balance after a refund that brings it back is true.
TEST_F(ActImportFormTest, StoringCutsLongTextsAndKeepsLinesPastTheBalanceRange) {
  register_->SetRecordSize(511);  // the row record of the register window's grid
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection,
               QStringList{"スーパー\t7A000001", "大口\t7A000001", "払戻\t6A000001"}, 0);
  const QString smile = QStringLiteral("😀");
  const QString longCat(600, u'長');
  const QStringList lines = {
      "2024/05/01\t" + longCat + "\t普通預金\t\t100\t昼食\t家族",
      "2024/05/02\tスーパー\t普通預金\t\t200\t" + QString(119, u'm') + smile + "x\t" + QString(50, u'G'),
      "2024/05/03\t" + QString(117, u'c') + "\t普通預金\t\t300\t" + smile,
      "2024/05/04\t大口\t普通預金\t\t900,000,000,000,000\t\t",
      "2024/05/05\t大口\t普通預金\t\t900,000,000,000,000\t\t",
      "2024/05/06\t払戻\t普通預金\t900,000,000,000,000\t\t\t",
  };
  const QString path = nktest::MakeScratchSubdir(QStringLiteral("import_long")) + "/long.txt";
  ASSERT_TRUE(nktest::WriteAllBytes(path, "\xEF\xBB\xBF" + lines.join("\r\n").toUtf8()));
  chosen_ = path;
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) {
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        GrabWindow(&form, "import_long_file_page");
        UserClick(form.NextBtn);
      },
      [&] {
        GrabWindow(&form, "import_long_grid_page");
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  // The closing note, then the word that the expenses' sum of the month is past the range.
  ASSERT_GE(answers.Texts().size(), 2);
  EXPECT_EQ(answers.Texts().mid(answers.Texts().size() - 2),
            QStringList({QStringLiteral("メモまたはグループが長すぎるため、末尾を切り詰めて取り込んだ明細データがあります：3件"),
                         nk::SumBeyondRangeMessage()}));
  EXPECT_EQ(form.CheckList[5], 0) << "the line past the balance range is not left out";

  const QString memo1 = "《" + QString(119, u'長');
  const QString memo2 = QString(119, u'm');
  const QString memo3 = "《" + QString(117, u'c') + "》";
  ASSERT_EQ(register_->RowCount(), 13);  // six lines
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), memo1);
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 4), 2), memo2);
  EXPECT_EQ(GetSemicolonField(register_->Cells(3, 4), 2), QString(40, u'G'));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 6), 2), memo3);
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 7), 2), "-900000000000600");
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 9), 2), nk::CurrencyText(Currency::FromRaw(INT64_MIN)));
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 11), 2), "-900000000000600");
  EXPECT_EQ(Keys().size(), 6);
  QStringList notes;
  {
    nk::OpenedTable open(*form_->NotesTable, 1);
    for (form_->NotesTable->First(); !form_->NotesTable->Eof(); form_->NotesTable->Next())
      notes << form_->NotesTable->NNotes();
  }
  for (const QString& text : {memo1, memo2, memo3, QString(40, u'G')})
    EXPECT_TRUE(notes.contains(text)) << text.toStdString();
  for (const QString& text : notes) EXPECT_TRUE(text.isValidUtf16()) << "no half character is stored";
}

// A TAB inside a quoted memo of a CSV file is taken out, and the closing note counts the line.
TEST_F(ActImportFormTest, AMemoThatLostATabIsCountedInTheClosingNote) {
  chosen_ = WriteFile("tab.csv", {"2024/05/01,食費,普通預金,,100,\"昼\t食\"", "2024/05/02,食費,普通預金,,200,夕食",
                                  "2024/05/03,食費,普通預金,,300,\"a\tb\tc\",\"G\tH\""});
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) {
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] { UserClick(form.AccessBtn); },
  });
  EXPECT_EQ(result, mrOk);
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts().last(),
            QStringLiteral("メモまたはグループのタブや改行などの制御文字を取り除いて取り込んだ明細データがあります：2件"));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), QStringLiteral("昼食"));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 6), 2), QStringLiteral("abc"));
}

// A line the data module refuses (a transfer to the dollar account, which has no rate to give its
// counter amount) stays in the register unstored, its key of zeros, for the user to correct there;
// the line after it is stored, the balance running on over both, and the closing note says where the
// refused line is.
TEST_F(ActImportFormTest, ALineTheDataModuleRefusesStaysUnstoredInTheRegister) {
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"外貨両替\t1A000002", "電気\t7A000001"}, 0);
  chosen_ = WriteFile("refused.csv", {"2024/05/03,外貨両替,普通預金,,1500,両替", "2024/05/04,電気,普通預金,,700,"});
  const int keysBefore = Keys().size();
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) {
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] { UserClick(form.AccessBtn); },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Keys().size(), keysBefore + 1) << "only the expense line is stored";
  ASSERT_EQ(register_->RowCount(), 5) << "the refused line stays";
  EXPECT_EQ(RegisterRow(1).mid(0, 4), QStringList({"000000000000", "2024/05/03", "1A000002", "1A000001"}));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), QStringLiteral("両替"));
  EXPECT_FALSE(IsZeroText(register_->Cells(0, 3))) << "the next line is stored";
  EXPECT_EQ(register_->Cells(1, 3), "2024/05/04");
  EXPECT_EQ(register_->Cells(6, 3), "-700;-2200") << "the balance runs on as over a line typed and not stored";
  ASSERT_FALSE(answers.Texts().isEmpty());
  EXPECT_EQ(answers.Texts().last(), QStringLiteral("登録できなかった明細データがあります：1件\r"
                                                   "（登録されていない明細として残しています。内容を修正して登録してください。）"));
}

// Cancel in the question about a date before the account's start keeps the window open on the
// line's account cell with every line as read and nothing stored; a second 取り込み answered OK
// stores them.
TEST_F(ActImportFormTest, CancelInTheStartDateQuestionKeepsTheWindowAndItsLines) {
  chosen_ = WriteFile("early.txt", {"2024/05/01\t食費\t普通預金\t\t1200\t", "2019/12/31\t食費\t普通預金\t\t700\t"});
  const int keysBefore = Keys().size();
  TActImportForm form(nullptr, amActual);
  int warnings = 0;
  QStringList texts;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    texts << m.text;
    if (m.type == mtWarning) return ++warnings == 1 ? mrCancel : mrOk;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  bool open = false, enabled = false;
  int keysAfterCancel = -1, row = -1, col = -1;
  QString date;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] { UserClick(form.AccessBtn); },
      [&] {
        open = form.isVisible();
        enabled = form.isEnabled();
        keysAfterCancel = Keys().size();
        row = form.ImportGrid()->Row();
        col = form.ImportGrid()->Col();
        date = form.ImportGrid()->Cells(0, row);
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_TRUE(open);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(keysAfterCancel, keysBefore) << "nothing stored after Cancel";
  EXPECT_EQ(date, "2019/12/31") << "the window stands on the early line";
  EXPECT_EQ(col, 4) << "on its account";
  EXPECT_EQ(warnings, 2);
  ASSERT_FALSE(texts.isEmpty());
  EXPECT_TRUE(texts.first().contains(QStringLiteral("より前の日付が設定されています"))) << texts.first().toStdString();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Keys().size(), keysBefore + 2);
}

// A work file that takes no more while the lines are converted (the disk full; here a limit on the
// size of the files this process writes): the window says so in its own words, never in the work
// file's internal ones, and stays usable on the file page.
TEST_F(ActImportFormTest, AFullDiskIsToldInTheProgramsOwnWords) {
  QStringList lines;
  for (int i = 1; i <= 3000; ++i) lines << QStringLiteral("2024/05/01\t食費\t普通預金\t\t%1\t").arg(i) + QString(200, u'm');
  chosen_ = WriteFile("full.txt", lines);
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers(mrOk);
  bool filePage = false, enabled = false;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit full = old;
        full.rlim_cur = 64 * 1024;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
        UserClick(form.NextBtn);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        filePage = !form.GridPageShown();
        enabled = form.isEnabled();
      },
  });
  ASSERT_EQ(answers.Texts().size(), 1) << answers.Texts().join("|").toStdString();
  const QString shown = answers.Texts()[0];
  EXPECT_TRUE(shown.startsWith(QStringLiteral("データを読み込めませんでした。\r\r作業用のファイルに書き込めませんでした。\r"
                                               "（ディスクがいっぱいの可能性があります）")))
      << shown.toStdString();
  EXPECT_FALSE(shown.contains(QStringLiteral("FileGrid"))) << shown.toStdString();
  EXPECT_EQ(answers.Shown()[0].type, mtError);
  EXPECT_TRUE(filePage);
  EXPECT_TRUE(enabled);
}

// Dates and amounts are read whole or the line is refused with its number: a year written with
// four digits is that year, nothing may follow a date but a time of day, nothing follow an
// amount but "円", commas stand between groups of three digits, and a sign is never dropped.
TEST_F(ActImportFormTest, DatesAndAmountsReadWholeOrTheLineIsRefused) {
  const struct {
    const char* date;
    const char* expense;
    const char* message;  // start of the row message; empty: the line passes
  } lines[] = {
      {"0000/01/01", "100", "1980年より前の日付のデータがあります。"},
      {"0099/12/31", "100", "1980年より前の日付のデータがあります。"},
      {"2025/03/11x", "100", "日付の書き方が正しくないデータがあります。"},
      {"2025/03/11", "10x", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11", "1,5", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11", "1e", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11", "1e 5", "金額の書き方が正しくないデータがあります。"},  // the reader ends the exponent at the blank
      {"2025/03/11", "1e15", "金額が大きすぎるデータがあります。"},
      {"2025/03/11", "1,2,3", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11", "5-", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11", "12,00", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11", "▲500", "金額の書き方が正しくないデータがあります。"},
      {"2025/03/11 12:30", "1,200", ""},
      {"99/12/31", "\\1,234.5", ""},
      {"2021/1/5", "1,200円", ""},
      {"H31/4/30", "-300", ""},
      // An exponent is the number's own, taken exactly; halves of a ten-thousandth go to the even one.
      {"2025/03/12", "1.5e2", ""},
      {"2025/03/13", "2.5E-1", ""},
      {"2025/03/14", "1E3", ""},
      {"2025/03/15", "1,234.5e1円", ""},
      {"2025/03/16", "1.00005e0", ""},
      {"2025/03/17", "1.00015E+0", ""},
      {"2025/03/18", "12345678901e-7", ""},
  };
  QStringList file;
  for (const auto& l : lines) file << QString::fromUtf8(l.date) + "\t食費\t普通預金\t\t" + QString::fromUtf8(l.expense);
  chosen_ = WriteFile("lines.txt", file);
  TActImportForm form(nullptr, amActual);
  QStringList asked;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    if (m.type == mtConfirmation) asked << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  QStringList rows;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        TFileGrid* g = form.ImportGrid();
        for (int r = 1; r < g->RowCount(); ++r) rows << g->Cells(0, r) + "|" + g->Cells(5, r) + "|" + g->Cells(6, r);
      },
  });
  QStringList expected;
  for (int i = 0; i < static_cast<int>(std::size(lines)); ++i)
    if (*lines[i].message)
      expected << QString::fromUtf8(lines[i].message) + QStringLiteral("(No.:%1)").arg(i + 1) +
                      QStringLiteral("\rこのデータは読み込まれません。\r\r次のデータの読み込みを続行しますか？");
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(rows, QStringList({"2025/03/11|0|1200", "1999/12/31|0|1234.5", "2021/01/05|0|1200", "2019/04/30|0|-300",
                               "2025/03/12|0|150", "2025/03/13|0|0.25", "2025/03/14|0|1000", "2025/03/15|0|12345",
                               "2025/03/16|0|1", "2025/03/17|0|1.0002", "2025/03/18|0|1234.5679"}));
}

// A second import finds the text learnt by the first one.
TEST_F(ActImportFormTest, TablesPreassignTheNextImport) {
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"スーパー\t7A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"メインバンク\t1A000001"}, 0);
  chosen_ = WriteFile("again.csv", {"2024/05/02,スーパー,メインバンク,,\"3,000\""}, "\n");
  TActImportForm form(nullptr, amActual);
  QStringList row;
  nktest::ScopedMessageResponder answers(mrOk);
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        for (int c = 0; c < 9; ++c) row << form.ImportGrid()->Cells(c, 1);
      },
  });
  EXPECT_EQ(row, QStringList({"2024/05/02", "スーパー", "7A000001", "メインバンク", "1A000001", "0", "3000", "", ""}));
}

// Cancel on a row message returns to the file page with its raw rows; choosing "------" for the
// date column makes "次へ" ask for the required roles; choosing "メ　モ" for row 2 exchanges the
// two rows' roles.
TEST_F(ActImportFormTest, RolesAndCancelledConversion) {
  chosen_ = WriteFile("roles.txt", {"2024/05/01\t食費\t現金\t\t100\tm\tg", "bad\t食費\t現金\t\t100\t\t"});
  TActImportForm form(nullptr, amActual);
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrCancel : mrOk;
  });
  bool filePageAfterCancel = false;
  QString cellAfterCancel;
  QStringList roles;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        filePageAfterCancel = !form.GridPageShown();
        cellAfterCancel = form.ParmFrame->Grid->Cells(1, 2);
        TFileGrid* g = form.ParmFrame->Grid;
        UserClick(g->viewport(), ImportCellPoint(g, 3, 2));
      },
      [&] { UserClick(form.ParmFrame->Btn); },
      [&] { EXPECT_TRUE(PickIndex(5)); },  // "メ　モ"
      [&] {
        TFileGrid* g = form.ParmFrame->Grid;
        UserClick(g->viewport(), ImportCellPoint(g, 3, 1));
      },
      [&] { UserClick(form.ParmFrame->Btn); },
      [&] { EXPECT_TRUE(PickIndex(7)); },  // "------"
      [&] {
        roles = form.Roles();
        UserClick(form.NextBtn);
      },
  });
  EXPECT_TRUE(filePageAfterCancel);
  EXPECT_EQ(cellAfterCancel, QStringLiteral("食費"));
  EXPECT_EQ(roles, QStringList({"------", "メ　モ", "アカウント", "入金額", "出金額", "カテゴリー", "グループ"}));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("日付が登録されていないデータがあります。(No.:2)")));
  EXPECT_EQ(messages[1], QStringLiteral("日付、カテゴリー、アカウント、入金額または出金額は必須項目です。"));
}

// Choosing for one row fills the empty rows of the same text, stops at a row with another code
// and asks (No leaves it); an income category moves an expense amount to the income column; a
// row excluded by a click on its mark is not stored but still teaches the tables.
TEST_F(ActImportFormTest, ReviewChoicesAndExclusion) {
  chosen_ = WriteFile("review.txt", {"2024/05/01\t店A\t普通預金\t\t100", "2024/05/02\t店A\t普通預金\t\t200",
                                     "2024/05/03\t店A\t普通預金\t\t300"});
  TActImportForm form(nullptr, amActual);
  QStringList questions;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    if (m.type == mtConfirmation) questions << m.text;
    return m.type == mtConfirmation ? mrNo : mrOk;
  });
  QStringList afterFirst, afterSecond, afterThird;
  int excludedMark = -1;
  const auto codes = [&form] {
    QStringList out;
    TFileGrid* g = form.ImportGrid();
    for (int r = 1; r < g->RowCount(); ++r) out << g->Cells(2, r) + "|" + g->Cells(5, r) + "|" + g->Cells(6, r);
    return out;
  };
  const auto choose = [&form](int row) {
    TFileGrid* g = form.ImportGrid();
    UserClick(g->viewport(), ImportCellPoint(g, 2, row));
  };
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] { choose(2); },
      [&] { UserClick(form.ImportFrame->Btn); },
      [&] { EXPECT_TRUE(PickCode("7A000001")); },
      [&] {
        afterFirst = codes();
        choose(1);
      },
      [&] { UserClick(form.ImportFrame->Btn); },
      [&] { EXPECT_TRUE(PickCode("7A800000")); },
      [&] {
        afterSecond = codes();
        choose(3);
      },
      [&] { UserClick(form.ImportFrame->Btn); },
      [&] { EXPECT_TRUE(OpenGroup("6H900000")); },
      [&] {},
      [&] { EXPECT_TRUE(PickCode("6A000001")); },
      [&] {
        afterThird = codes();
        // The mark of row 1: press selects the row, release toggles its mark.
        TFileGrid* g = form.ImportGrid();
        const int y = form.CheckPaintBox->mapFrom(&form, g->viewport()->mapTo(&form, ImportCellPoint(g, 0, 1))).y();
        UserClick(form.CheckPaintBox, QPoint(8, y));
      },
      [&] {
        excludedMark = form.CheckList.size() > 1 ? form.CheckList[1] : -1;
        GrabWindow(&form, "import_review_page");
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(afterFirst, QStringList({"7A000001|0|100", "7A000001|0|200", "7A000001|0|300"}));
  EXPECT_EQ(afterSecond, QStringList({"7A800000|0|100", "7A000001|0|200", "7A000001|0|300"}));
  EXPECT_EQ(afterThird, QStringList({"7A800000|0|100", "7A000001|0|200", "6A000001|300|"}));
  const QString question = QStringLiteral("他のデータの \"店A\" に同じカテゴリーを設定しますか？");
  EXPECT_EQ(questions, QStringList({question, question}));
  EXPECT_EQ(excludedMark, 1);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Keys().size(), 2) << "the excluded row is not stored";
  EXPECT_EQ(register_->Cells(1, 1), "2024/05/02");
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 3), 1), "300") << "stored as income";
  QStringList cat;
  ReadIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  EXPECT_EQ(cat, QStringList({"店A\t7A000001", "店A\t6A000001"}));
}

// A line longer than a grid record of 1023 characters is kept whole: the raw rows are held in
// memory and the import grid's records are made as wide as its longest row.
TEST_F(ActImportFormTest, ALongLineIsKeptWhole) {
  const QString longText = QString(1500, u'長');
  chosen_ = WriteFile("long.txt", {"2024/05/01\t" + longText + "\t普通預金\t\t100", "2024/05/02\t食費\t普通預金\t\t200"});
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers(mrOk);
  QString raw, converted;
  int rows = 0;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        raw = form.ParmFrame->Grid->Cells(1, 2);
        UserClick(form.NextBtn);
      },
      [&] {
        converted = form.ImportGrid()->Cells(1, 1);
        rows = form.ImportGrid()->RowCount();
      },
  });
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(raw, longText);
  EXPECT_EQ(converted, longText);
  EXPECT_EQ(rows, 3);
}

// A large file is read under the progress window; a line of millions of characters is shown on
// the file page as the start of its text.
TEST_F(ActImportFormTest, ALargeFileIsReadUnderTheProgressWindow) {
  const QString huge(5 << 20, u'x');
  chosen_ = WriteFile("large.txt", {"2024/05/01\t" + huge + "\t普通預金\t\t100", "2024/05/02\t食費\t普通預金\t\t200"});
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers(mrOk);
  // The progress window's caption as it is shown.
  struct ShownProgress : QObject {
    QString caption;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (auto* progress = qobject_cast<TProgBarForm*>(watched); progress != nullptr && event->type() == QEvent::Show)
        caption = progress->windowTitle();
      return false;
    }
  } shown;
  qApp->installEventFilter(&shown);
  QString caption, heading;
  bool whole = false;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        caption = shown.caption;
        heading = form.ParmFrame->Grid->Cells(1, 0);
        whole = form.ParmFrame->Grid->Cells(1, 2) == huge;
        GrabWindow(&form, "import_large_file_page");
      },
  });
  qApp->removeEventFilter(&shown);
  EXPECT_EQ(caption, QStringLiteral("データを読み込んでいます。　　しばらくお待ちください。"));
  EXPECT_EQ(heading, QStringLiteral("取り込んだファイルの内容（1／2）"));
  EXPECT_TRUE(whole);
}

// A file without a byte-order mark is read as UTF-8 when it is well-formed UTF-8 and CP932 would
// need replacement characters; the texts and the account name then come through whole. Where
// both readings are clean the user is told which one was taken; a CP932 file reads as before.
TEST_F(ActImportFormTest, AFileWithoutAMarkIsReadInTheEncodingItIsWrittenIn) {
  const QString guessed = QStringLiteral(
      "ファイルの文字コードを UTF-8 と判断して読み込みました。\r\r"
      "文字が正しく表示されていない場合は、ファイルをBOM付きのUTF-8で保存してから取り込んでください。");
  struct Case {
    const char* name;
    QString text;
    bool utf8;
    QStringList messages;
  } cases[] = {
      {"utf8.txt", "2024/05/01\t《食費》昼食\t普通預金\t\t1200\r\n", true, {}},
      {"utf8_both.txt", "2024/05/01\t食費\t普通預金\t\t1200\r\n", true, {guessed}},
      {"cp932.txt", "2024/05/01\t《食費》昼食\t普通預金\t\t1200\r\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chosen_ = nktest::MakeScratchSubdir(QStringLiteral("encoding_") + c.name) + "/" + c.name;
    ASSERT_TRUE(nktest::WriteAllBytes(chosen_, c.utf8 ? c.text.toUtf8() : nk::ToAnsi(c.text)));
    TActImportForm form(nullptr, amActual);
    QStringList messages;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    QString category, account, accountCode;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] {
          category = form.ParmFrame->Grid->Cells(1, 2);
          account = form.ParmFrame->Grid->Cells(1, 3);
          UserClick(form.NextBtn);
        },
        [&] { accountCode = form.ImportGrid()->Cells(4, 1); },
    });
    EXPECT_EQ(category, c.text.section(u'\t', 1, 1));
    EXPECT_EQ(account, QStringLiteral("普通預金"));
    EXPECT_EQ(accountCode, QStringLiteral("1A000001"));
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(ActImportFormTest, FileChecks) {
  QStringList wide;
  for (int i = 0; i < 40; ++i) wide << QString::number(i);
  struct Case {
    QString path;
    QString message;
    int columns;
    QString label;  // the file name shown: a file read keeps it, with data or without
  } cases[] = {
      {WriteFile("wide.txt", {wide.join('\t'), "a\tb"}), "データの項目数が多すぎます。ファイルデータを確認してください。", 30,
       "wide.txt"},
      {WriteFile("blank.txt", {" ", "\t"}), "ファイルに有効なデータがありませんでした。", 0, "blank.txt"},
      {WriteFile("data.dat", {"a"}), "拡張子が TXT または CSV のファイルを指定してください。", 0, ""},
      {nktest::ScratchDir() + "/missing.txt", "ファイルが見つかりませんでした。", 0, ""},
  };
  for (const Case& c : cases) {
    chosen_ = c.path;
    IniDeleteKey(nk::WorkSettingsFile(), "SYSTEM", "ImportPath");
    TActImportForm form(nullptr, amActual);
    nktest::ScopedMessageResponder answers(mrOk);
    int columns = -1, rows = 0;
    bool nextEnabled = true, browseEnabled = true;
    QString label;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] {
          columns = form.ImportColCount;
          rows = form.ParmFrame->Grid->RowCount();
          nextEnabled = form.NextBtn->isEnabled();
          browseEnabled = form.PrevDataBtn->isEnabled() || form.NextDataBtn->isEnabled();
          label = form.FileNameLabel->text();
          if (c.columns == 0) GrabWindow(&form, "import_no_data_" + QFileInfo(c.path).completeBaseName());
        },
    });
    EXPECT_EQ(answers.Texts(), QStringList({c.message})) << c.path.toStdString();
    EXPECT_EQ(columns, c.columns) << c.path.toStdString();
    EXPECT_EQ(nextEnabled, c.columns > 0) << c.path.toStdString();
    EXPECT_EQ(browseEnabled, c.columns > 0) << c.path.toStdString();
    EXPECT_EQ(label, c.label) << c.path.toStdString();
    if (c.columns == 30) {
      EXPECT_EQ(rows, 31);
    }
    // Only a file taken leaves its folder for the next import.
    EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), "SYSTEM", "ImportPath", QString()),
              c.columns > 0 ? QFileInfo(c.path).absolutePath() + "/" : QString())
        << c.path.toStdString();
  }
}

// A budget month outside 1980/01 .. 2099/12 is refused while the file is converted, with its
// line number and the limit the register names, and never reaches the register: the lines
// stored are the register's lines, and their running total counts only them.
TEST_F(ActImportFormTest, BudgetMonthsOutsideTheRangeAreRefusedWithTheirLine) {
  BudgetMode = amBudget;
  struct Case {
    const char* month;
    const char* message;  // the conversion's question; empty when the month is taken
  };
  const Case cases[] = {
      {"1975/04", "1980年より前の日付のデータがあります。(No.:2)"},
      {"1979/12", "1980年より前の日付のデータがあります。(No.:2)"},
      {"1980/01", ""},
      {"2099/12", ""},
      {"2100/01", "2100年以降の日付のデータがあります。(No.:2)"},
      {"9999/12", "2100年以降の日付のデータがあります。(No.:2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.month);
    register_->SetRowCount(1);
    chosen_ = WriteFile("budget.txt", {"2024/05\t食費\t\t3000\t予算", QString::fromLatin1(c.month) + "\t食費\t\t500\t",
                                       "2024/06\t新項目\t\t100\t"});
    TActImportForm form(nullptr, amBudget);
    QStringList questions, notes;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      // The conversion's questions name their line; the store's question about lines without
      // a category is not counted here.
      if (m.text.contains(QStringLiteral("(No.:"))) questions << m.text;
      else if (m.type != mtConfirmation) notes << m.text;
      return m.type == mtConfirmation ? mrYes : mrOk;
    });
    QStringList months;
    const int result = RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.NextBtn); },
        [&] {
          for (int r = 1; r < form.ImportGrid()->RowCount(); ++r) months << form.ImportGrid()->Cells(0, r);
          UserClick(form.AccessBtn);
        },
    });
    EXPECT_EQ(result, mrOk);
    const bool refused = *c.message != '\0';
    ASSERT_EQ(questions.size(), refused ? 1 : 0) << questions.join(" | ").toStdString();
    if (refused) EXPECT_TRUE(questions.at(0).startsWith(QString::fromUtf8(c.message))) << questions.at(0).toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(" | ").toStdString();
    const QStringList expected = refused ? QStringList{"2024/05", "2024/06"}
                                         : QStringList{"2024/05", QString::fromLatin1(c.month), "2024/06"};
    EXPECT_EQ(months, expected);
    // Every line in the register is stored, and the last running total is theirs alone.
    ASSERT_EQ(register_->RowCount(), 1 + 2 * static_cast<int>(expected.size()));
    nk::WideSum total;
    for (int r = 1; r < register_->RowCount(); r += 2) {
      EXPECT_FALSE(IsZeroText(register_->Cells(0, r))) << r;
      total += Currency::FromDouble(ParseFloat(GetSemicolonField(register_->Cells(4, r), 1)));
    }
    EXPECT_EQ(GetSemicolonField(register_->Cells(6, register_->RowCount() - 2), 2), nk::CurrencyText(total.Within()));
  }
}

// A budget on a folder category below the first level is matched by its name, as the budget
// export writes it; a leaf of the same kind and name would come first.
TEST_F(ActImportFormTest, BudgetLinesFindFolderCategoriesByName) {
  BudgetMode = amBudget;
  chosen_ = WriteFile("folders.txt", {"2024/05\t給与\t300000\t\t", "2024/05\t食費\t\t3000\t"});
  TActImportForm form(nullptr, amBudget);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  QStringList codes;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        for (int r = 1; r < form.ImportGrid()->RowCount(); ++r) codes << form.ImportGrid()->Cells(2, r);
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(codes, QStringList({"6F000001", "7A000001"}));
  ASSERT_EQ(register_->RowCount(), 5);
  EXPECT_EQ(register_->Cells(2, 1), "6F000001");
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), "") << "no file name put in the memo";
}

// The wheel turned over the review page's message scrolls the import grid one row a step while
// the grid has the focus.
TEST_F(ActImportFormTest, WheelOverTheWindowScrollsTheFocusedGrid) {
  QStringList lines;
  for (int i = 1; i <= 40; ++i) lines << QStringLiteral("2024/05/%1\t店%2\t普通預金\t\t%3").arg(i % 28 + 1, 2, 10, QChar(u'0')).arg(i).arg(100 + i);
  chosen_ = WriteFile("wheel.txt", lines);
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers(mrOk);
  int top = -1, down = -1, up = -1;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        TFileGrid* g = form.ImportGrid();
        UserClick(g->viewport(), ImportCellPoint(g, 1, 1));
      },
      [&] {
        top = form.ImportGrid()->TopRow();
        nktest::UserWheel(form.GridMsgLabel, -2);
        down = form.ImportGrid()->TopRow();
        nktest::UserWheel(form.LegendReady, 1);
        up = form.ImportGrid()->TopRow();
      },
  });
  EXPECT_EQ(top, 1);
  EXPECT_EQ(down, 3);
  EXPECT_EQ(up, 2);
}

}  // namespace
namespace {

// The grid page's hint stands in one line where the line holds it (budget lines) and is broken
// after its first sentence only where it does not (actual lines).
TEST_F(ActImportFormTest, TheGridPagesHintIsBrokenOnlyWhereItDoesNotFit) {
  struct Case {
    TActualMode mode;
    QStringList lines;
    size_t textLines;
  };
  const Case cases[] = {
      {amActual, {kActualFile[0]}, 2},
      {amBudget, {QStringLiteral("2024/05\t食費\t\t1000\t")}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode == amActual ? "actual" : "budget");
    chosen_ = WriteFile("hint.txt", c.lines);
    TActImportForm form(nullptr, c.mode);
    nktest::ScopedMessageResponder answers(mrOk);
    QImage hint;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.NextBtn); },
        [&] {
          ASSERT_TRUE(form.GridPageShown());
          hint = form.GridMsgLabel->grab().toImage();
          UserClick(form.CancelBtn);
        },
    });
    EXPECT_EQ(nktest::InkBands(hint, hint.rect()).size(), c.textLines);
  }
}

// The pixels of the mapping grid's arrow column in `row` that are not its grey ground.
int ArrowPixels(TActImportForm& form, int row) {
  TFileGrid* g = form.ParmFrame->Grid;
  const QImage shot = g->viewport()->grab().toImage();
  const TRect r = g->CellRect(2, row);
  const QColor ground = nk::ToQColor(nk::kImportGreyColor);
  int count = 0;
  for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
    for (int x = r.Left + 1; x < r.Right - 1; ++x)
      if (QColor(shot.pixel(x, y)) != ground) ++count;
  return count;
}

// The arrow stands in every row of the mapping grid: before a file is chosen, beside a column set
// to "------" and below the file's columns.
TEST_F(ActImportFormTest, TheMappingGridShowsItsArrowOnEveryRow) {
  chosen_ = WriteFile("arrows.txt", {"2024/05/01	食費	現金		100"});
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers(mrOk);
  int beforeFile = 0, used = 0, unused = 0, belowFile = 0;
  RunModal(&form, {
      [&] { beforeFile = ArrowPixels(form, 1); },
      [&] { UserClick(form.OpenBtn); },
      [&] {
        TFileGrid* g = form.ParmFrame->Grid;
        UserClick(g->viewport(), ImportCellPoint(g, 3, 1));
      },
      [&] { UserClick(form.ParmFrame->Btn); },
      [&] { EXPECT_TRUE(PickIndex(7)); },  // "------"
      [&] {
        used = ArrowPixels(form, 2);
        unused = ArrowPixels(form, 1);
        belowFile = ArrowPixels(form, 7);
        GrabWindow(&form, "import_arrows");
        UserClick(form.CancelBtn);
      },
  });
  EXPECT_GT(used, 0);
  EXPECT_EQ(beforeFile, used);
  EXPECT_EQ(unused, used);
  EXPECT_EQ(belowFile, used);
}

// Once the file is converted the grid page can be made smaller than half its size, as any
// window with no constraints; back on the file page the size is fixed again.
TEST_F(ActImportFormTest, TheGridPageTakesAnySizeAndTheFilePageItsOwn) {
  chosen_ = WriteFile("sizes.txt", {kActualFile[0]});
  TActImportForm form(nullptr, amActual);
  nktest::ScopedMessageResponder answers(mrOk);
  QSize small, filePage;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.NextBtn); },
      [&] {
        ASSERT_TRUE(form.GridPageShown());
        form.resize(300, 200);  // as the window manager asks when the user drags the frame
      },
      [&] {
        small = form.size();
        UserClick(form.PrevBtn);
      },
      [&] {
        form.resize(300, 200);
      },
      [&] {
        filePage = form.size();
        UserClick(form.CancelBtn);
      },
  });
  EXPECT_EQ(small, QSize(300, 200));
  EXPECT_EQ(filePage, QSize(nk::kActImportFileWidth, nk::kActImportFileHeight));
}

// A table error while storing (here the journal's line numbers are used up) stops the store as
// Cancel would: the user is told the error and that nothing was stored, and the window closes.
TEST_F(ActImportFormTest, ATableErrorStopsTheStore) {
  TActData last = Line("2024/01/01", "1A000001", "7A000001", -1);
  QString actNo = QStringLiteral("999999990000");
  bool moved = false, renewed = false;
  form_->ActualWrite(actNo, last, moved, renewed);
  chosen_ = WriteFile("tableerror.txt", {kActualFile[0]});
  TActImportForm form(nullptr, amActual);
  const nktest::StoreRun run = nktest::ClickThrough(&form, {form.OpenBtn, form.NextBtn, form.AccessBtn});
  const QStringList& messages = run.messages;
  const int result = run.result;
  EXPECT_EQ(result, mrOk);
  ASSERT_GE(messages.size(), 2) << messages.join(" | ").toStdString();
  EXPECT_TRUE(messages[messages.size() - 2].contains(QStringLiteral("numbering exhausted")))
      << messages.join(" | ").toStdString();
  EXPECT_EQ(messages.last(), QStringLiteral("取り込みを中止しました。\r\r明細データは取り込まれていません。"));
  EXPECT_EQ(register_->RowCount(), 1);
  EXPECT_EQ(Keys().size(), 1);
}

// On a window system, Esc in an import row's category or account list, pressed once or held down
// until the keyboard repeats it: the list closes, the import window stays with its rows.
TEST_F(ActImportFormTest, EscInACellsPickListClosesOnlyTheListOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("ActImportFormTest.EscInACellsPickListClosesOnlyTheListOnAWindowSystem"));
    return;
  }
  chosen_ = WriteFile("esc.txt", kActualFile);
  for (const int col : {2, 4})
    for (const bool held : {false, true}) {
      SCOPED_TRACE(std::string(col == 2 ? "category" : "account") + (held ? ", Esc held" : ", Esc"));
      TActImportForm form(nullptr, amActual);
      nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
      bool listOpen = false, windowOpen = false, listAfter = true;
      RunModal(&form, {
          [&] { UserClick(form.OpenBtn); },
          [&] { UserClick(form.NextBtn); },
          [&] { UserClick(form.ImportGrid()->viewport(), ImportCellPoint(form.ImportGrid(), col, 1)); },
          [&] {
            ASSERT_TRUE(nktest::WaitForActiveOnServer(&form)) << "the window did not become active on the X server";
            ASSERT_TRUE(form.ImportFrame->EditorShown());
            const QPoint at = form.ImportFrame->Btn->mapToGlobal(form.ImportFrame->Btn->rect().center());
            nktest::XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
            listOpen = QTest::qWaitFor([] { return nktest::OpenPopup() != nullptr; }, nktest::kWindowWaitMs);
            ASSERT_TRUE(listOpen) << "the list did not open";
            if (held) {
              nktest::XDoTool({"keydown", "Escape"});
              QTest::qWait(1500);  // past the repeat delay: the keyboard repeats the key meanwhile
              nktest::XDoTool({"keyup", "Escape"});
            } else {
              nktest::XDoTool({"key", "Escape"});
            }
            EXPECT_TRUE(QTest::qWaitFor([] { return nktest::OpenPopup() == nullptr; }, nktest::kWindowWaitMs));
            // Every event of the key has been read once a later pointer move has come through.
            nktest::XDoTool({"mousemove", QString::number(at.x() + 2), QString::number(at.y())});
            nktest::XDoTool({"mousemove", "--sync", QString::number(at.x() + 1), QString::number(at.y())});
            QCoreApplication::processEvents();
            windowOpen = form.isVisible();
            listAfter = nktest::OpenPopup() != nullptr;
          },
          [&] { UserClick(form.CancelBtn); },
      });
      EXPECT_TRUE(listOpen);
      EXPECT_TRUE(windowOpen) << "Esc closed the import window with the list";
      EXPECT_FALSE(listAfter);
    }
}

}  // namespace
