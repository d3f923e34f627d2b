// Lines exported as CSV and tab-separated text and taken in again through the text import window,
// driven as a user drives it: each memo and group comes back as it was stored (a text that a
// spreadsheet would run included), and LibreOffice opening the CSV file takes such a text as
// text while the amounts stay numbers.
#include <gtest/gtest.h>

#include <QPushButton>

#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "exchange/ExchangeCalls.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/common/LibreOffice.h"
#include "tests/common/UserInput.h"
#include "tests/data/JournalFixture.h"

namespace {

using nktest::RunModal;
using nktest::UserClick;

const QString kBank = QStringLiteral("1A000001");
const QString kFood = QStringLiteral("7A000001");

class ExportReadBackTest : public nktest::JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    ProgramTitle = QStringLiteral("ノカル６");
    nk::ResetExchangeCalls();
    register_ = std::make_unique<TFileGrid>();
    register_->SetColCount(7);
    register_->SetRowCount(1);
    nk::ExchangeServices().RegisterGrid = [this] { return register_.get(); };
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return chosen_; };
  }
  void TearDown() override {
    nk::ResetExchangeCalls();
    nk::ResetLifecycleLinks();
    register_.reset();
    JournalTest::TearDown();
  }
  // Every stored line with the given memos and groups, exported in the import's column order.
  QString ExportLines(const QList<QPair<QString, QString>>& Texts, const QString& Name, int Filter) {
    for (const auto& [memo, group] : Texts) {
      TActData l = Line("2024/05/01", kBank, kFood, -1200);
      l.Notes = memo;
      l.Group = group;
      Store(l);
    }
    const QString file = nktest::MakeScratchSubdir(QStringLiteral("readback_") + Name) + u'/' + Name;
    nktest::ScopedMessageResponder answers(mrOk);
    form_->ActualFileOut(nullptr, amActual, file, Filter,
                         {QStringLiteral("日　付"), QStringLiteral("カテゴリー"), QStringLiteral("アカウント"),
                          QStringLiteral("入金額"), QStringLiteral("出金額"), QStringLiteral("メ　モ"),
                          QStringLiteral("グループ")},
                         false);
    return file;
  }
  // The file taken in through the import window (open, next, take in); the memo and group of
  // each line the register then holds.
  QList<QPair<QString, QString>> ImportFile(const QString& File) {
    chosen_ = File;
    nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) {
      ADD_FAILURE() << "unexpected message: " << m.text.toStdString();
      return m.type == mtConfirmation ? mrNo : mrOk;
    });
    TActImportForm form(nullptr, amActual);
    const int result = RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.NextBtn); },
        [&] {
          EXPECT_TRUE(form.GridPageShown());
          UserClick(form.AccessBtn);
        },
    });
    EXPECT_EQ(result, mrOk);
    QList<QPair<QString, QString>> lines;
    for (int r = 1; r + 1 < register_->RowCount(); r += 2)
      if (!IsZeroText(register_->Cells(0, r)))
        lines.append({GetSemicolonField(register_->Cells(2, r + 1), 2), GetSemicolonField(register_->Cells(3, r + 1), 2)});
    return lines;
  }

  std::unique_ptr<TFileGrid> register_;
  QString chosen_;
};

const QList<QPair<QString, QString>> kFormulaTexts = {
    {QStringLiteral("=1+2"), QStringLiteral("@SUM(A1)")},
    {QStringLiteral("-1+2"), QStringLiteral("+家族")},
    {QStringLiteral("'=HYPERLINK(\"x\")"), QStringLiteral("-5")},
    {QStringLiteral("昼食 =1"), QStringLiteral("'")},
};

TEST_F(ExportReadBackTest, CsvTextsComeBackAsStoredAndSpreadsheetsTakeThemAsText) {
  const QString file = ExportLines(kFormulaTexts, QStringLiteral("lines.csv"), 2);
  EXPECT_EQ(ImportFile(file), kFormulaTexts);

  const QList<QStringList> sheet = nktest::RunLibreOffice(file, QStringLiteral("Text - txt - csv (StarCalc)"),
                                                         QStringLiteral("44,34,64"));
  ASSERT_EQ(sheet.size(), kFormulaTexts.size());
  const QStringList memos = {"'=1+2", "'-1+2", "''=HYPERLINK(\"x\")", "昼食 =1"};
  const QStringList groups = {"'@SUM(A1)", "'+家族", "-5", "'"};
  for (int r = 0; r < sheet.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(sheet[r].value(4), QStringLiteral("1200")) << "the amount is a number";
    EXPECT_EQ(sheet[r].value(5), memos[r]);
    EXPECT_EQ(sheet[r].value(6), groups[r]);
  }
}

// A TAB or a line break stored in a memo or group (a CSV import can store them) is written as a
// blank, so the tab-separated file keeps one line of seven cells per stored line.
TEST_F(ExportReadBackTest, TextFileKeepsEachLineWithItsCells) {
  const QList<QPair<QString, QString>> stored = {
      {QStringLiteral("昼食\t社食"), QStringLiteral("家族\r\n旅行")},
      {QStringLiteral("夕食\n外食"), QStringLiteral("出張\r精算")},
      {QStringLiteral("=1+2"), QStringLiteral("x\x01y")},
  };
  const QList<QPair<QString, QString>> back = {
      {QStringLiteral("昼食 社食"), QStringLiteral("家族 旅行")},
      {QStringLiteral("夕食 外食"), QStringLiteral("出張 精算")},
      {QStringLiteral("=1+2"), QStringLiteral("x y")},
  };
  EXPECT_EQ(ImportFile(ExportLines(stored, QStringLiteral("lines.txt"), 1)), back);
}

}  // namespace
