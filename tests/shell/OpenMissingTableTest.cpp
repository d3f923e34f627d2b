// A data set that lacks one of its tables (or holds only its settings file) opened by the main
// window from the command line: the window reads the lists, the table check tells which table
// was missing and creates it empty, and the data set is shown. Reading a table before the check
// had created it once ended the program with an uncaught error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "store/Backup.h"
#include "store/TypeDef.h"
#include "tests/shell/ShellDataSetFixture.h"

namespace {

using nktest::ShellDataSetTest;

// A small data set in UserPath + "src/": the settings with a cash account and two categories,
// and every table but those named in `missing`; packed under `name` in the Data folder with
// only the files that exist.
QString PackDataSetWithout(const QString& name, const QStringList& missing) {
  const QString src = UserPath + QStringLiteral("src-") + name + u'/';
  QDir().mkpath(src);
  {
    nk::MemIniFile ini(src + QStringLiteral("Nokaru.BTF"));
    ini.WriteString("SYSTEM", "DataVersion", "Ver. 6.2");
    ini.WriteString("SYSTEM", "UserName", "山田 花子");
    const QStringList accounts = {"-00H900000,アカウントの残高,,0H", "-11H900000,資産アカウント,,1H",
                                  ".21A000001,財布,,11,00,2024/01/01,1000"};
    const QStringList categories = {"-16H900000,収入,,6H", ".26A000001,給与,,6A", "-17H900000,支出,,7H",
                                    ".27A000001,食費,,7A"};
    ini.WriteString("MTYPE", "COUNT", "1");
    ini.WriteString("MTYPE", "1", "00,日本円,￥,0,JPY");
    ini.WriteString("ACCOUNT", "COUNT", QString::number(accounts.size()));
    for (int i = 0; i < accounts.size(); ++i) ini.WriteString("ACCOUNT", QString::number(i + 1), accounts[i]);
    ini.WriteString("CATEGORY", "COUNT", QString::number(categories.size()));
    for (int i = 0; i < categories.size(); ++i) ini.WriteString("CATEGORY", QString::number(i + 1), categories[i]);
    EXPECT_TRUE(ini.UpdateFile());
  }
  TDataForm maker;
  maker.SetTableName(src);
  for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
           maker.ActualTable, maker.BudgetTable, maker.NotesTable, maker.LoanTable, maker.TradeTable, maker.MRateTable,
           maker.BRateTable, maker.DiaryTable}) {
    const QString file = QFileInfo(t->TableName()).fileName() + QStringLiteral(".BTF");
    if (!missing.contains(file, Qt::CaseInsensitive)) t->CreateTable();
  }
  QStringList files;
  GetDataSetFileList(2, files);
  QStringList present;
  for (const QString& f : files)
    if (!QDir(src).entryList({f}, QDir::Files).isEmpty()) present << f;  // names match in any case
  const QString target = UserPath + QStringLiteral("Data/") + name;
  EXPECT_TRUE(PackDataFiles(target, src, present, QString(), nullptr));
  return target;
}

TEST_F(ShellDataSetTest, MainWindowOpensADataSetThatLacksATable) {
  struct Case {
    const char* name;
    QStringList missing;
    const char* message;  // the table check's message for the first missing table
  } cases[] = {
      {"no-budget.bts", {"BUDGET.BTF"}, "予算ファイルがありません。"},
      {"no-journal.bts", {"ACTUAL.BTF"}, "アクチュアルファイルがありません。"},
      {"no-memos.bts", {"NOTES.BTF"}, "メモファイルがありません。"},
      {"no-loans.bts", {"LOAN.BTF"}, "ローンファイルがありません。"},
      {"no-trades.bts", {"TRADE.BTF"}, "運用取引ファイルがありません。"},
      {"no-rates.bts", {"MRATE.BTF"}, "通貨レートファイルがありません。"},
      {"no-prices.bts", {"BRATE.BTF"}, "相場価格ファイルがありません。"},
      {"no-diary.bts", {"DIARY.BTF"}, "日記ファイルがありません。"},
      {"settings-only.bts",
       {"ACTUAL.BTF", "BUDGET.BTF", "NOTES.BTF", "LOAN.BTF", "TRADE.BTF", "MRATE.BTF", "BRATE.BTF", "DIARY.BTF"},
       "アクチュアルファイルがありません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = PackDataSetWithout(QString::fromLatin1(c.name), c.missing);
    nk::SetProgramArguments({QStringLiteral("NK6"), QStringLiteral("/ORVIK"), file});
    nktest::ScopedMessageResponder answers;
    TerminateAtStart = false;
    TMainForm window;
    MainForm = &window;
    window.FormCreate(&window);
    ASSERT_EQ(DataFileName, file) << answers.Texts().join(" | ").toStdString();
    window.FormShow(&window);
    EXPECT_EQ(DataFileName, file) << answers.Texts().join(" | ").toStdString();
    EXPECT_EQ(FrameType, ftViewer);
    EXPECT_TRUE(answers.Texts().contains(QString::fromUtf8(c.message))) << answers.Texts().join(" | ").toStdString();
    for (const char* table : {"Actual", "Budget", "Notes", "Loan", "Trade", "MRate", "BRate", "Diary", "Viewer"})
      EXPECT_TRUE(QFileInfo::exists(TempDBPath + QLatin1String(table) + ".BTF")) << table;
    EXPECT_EQ(AccountList->FieldOfKey(QStringLiteral("1A000001"), 2), QStringLiteral("財布"));
    DataForm->DBConfigClose(DataFileName);
    DataForm->NKDataClear();
    MainForm = nullptr;
  }
  nk::SetProgramArguments({QStringLiteral("NK6")});
}

}  // namespace
