// The start panel: its pages and their order, the opening choices, the start-panel setting, the
// month display, the pick fields, and a new data set made through the guide that is saved,
// closed, opened again and read back with the same lists; also as the main window's first run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/PopList.h"
#include "controls/ShutGrid.h"
#include "platform/IniFile.h"
#include "shell/MainForm.h"
#include "shell/NewDataSet.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "tests/common/UserInput.h"
#include "tests/shell/ShellDataSetFixture.h"

namespace {

using nktest::ShellDataSetTest;

// What the guide is given, page by page.
struct GuideInput {
  QString user = QStringLiteral("山田 花子");
  int monthIndex = 0;     // pick-list lines: "１月" ..
  int dayIndex = 24;      // "２５日"
  int monthDisplay = 1;   // the second choice: named after the next month
  int weekIndex = 0;      // "日曜日"
  QString cash = QStringLiteral("財布");
  // The comma and the space are deliberate content: the account row must carry this text through
  // unchanged, while the comma in `carry` is dropped ("12,345" is stored as 12345).
  QString comment = QStringLiteral("毎日, の支出");
  QString date = QStringLiteral("2026/01/01");
  QString carry = QStringLiteral("12,345");
  // Rows count from 0 but the template sections count from 1, so row 1 is section CATEGORY_2.
  int templateRow = 1;    // the second template
};

// Walks the guide from its introduction page to its end, as the user would; `finish` presses the
// last page's 完了 (a click unless given).
void WalkGuide(TStartForm& f, const GuideInput& in, const std::function<void(QPushButton*)>& finish = {}) {
  // A failed ASSERT leaves only this helper, not the test that called it, so callers still check
  // the result of the panel afterwards.
  ASSERT_EQ(f.ActivePage(), f.Panel03);
  f.NextBtnClick(f.NextBtn);
  f.UserNameEdit->setText(in.user);
  // Hands the panel the chosen line directly, as if the pick list had reported it; no list is
  // opened here.
  f.PopupSelected(f.StartMonthOfYearEdit, in.monthIndex);
  f.PopupSelected(f.StartDayOfMonthEdit, in.dayIndex);
  // Comes after the day, because picking the 1st puts this group back to its first choice.
  f.MonthOfStartDayGroup->SetItemIndex(in.monthDisplay);
  f.PopupSelected(f.StartDayOfWeekEdit, in.weekIndex);
  f.NextBtnClick(f.NextBtn);
  ASSERT_EQ(f.ActivePage(), f.Panel2);
  f.NameEdit->setText(in.cash);
  f.CommentEdit->setText(in.comment);
  f.DateEdit->setText(in.date);
  f.CarryEdit->setText(in.carry);
  f.NextBtnClick(f.NextBtn);
  ASSERT_EQ(f.ActivePage(), f.Panel3);
  f.CatPtnListBox->setCurrentRow(in.templateRow);
  // With `finish` given, the caller decides how the last page ends: it may press by key, or change
  // files first. The walk itself then presses nothing.
  if (finish) finish(f.NextBtn);
  else f.NextBtn->click();
}

// Built from ResourcePath at each call, so a test that points ResourcePath elsewhere reads its own
// file from then on.
QString Resource() { return ResourcePath + QStringLiteral("RESOURCE.BTF"); }

// `n` counts from 1, one more than the row in the panel's list of templates.
QStringList TemplateRows(int n) {
  QStringList rows;
  ReadIniList(Resource(), QStringLiteral("CATEGORY_%1").arg(n), rows, 0);
  return rows;
}

QStringList ResourceCurrencies() {
  QStringList rows;
  ReadIniList(Resource(), QStringLiteral("MTYPE"), rows, 0);
  return rows;
}

// --- A new data set, end to end --------------------------------------------------------------

TEST_F(ShellDataSetTest, NewDataSetFromTheGuideIsSavedClosedAndReadBackEqual) {
  // Collects the messages shown during the test, so that it can check that there were none.
  nktest::ScopedMessageResponder answers;
  // The responder gets the panel that ExecuteStart makes, so it has to be set before that call.
  // The result is 1 for a finished panel and 2 for one that was cancelled or made nothing.
  nk::SetStartFormResponder([](TStartForm& f) { WalkGuide(f, GuideInput{}); });
  ASSERT_EQ(ExecuteStart(3), 1) << answers.Texts().join(" | ").toStdString();

  // Named in the Data folder, not written until the first save; the lists are read already.
  EXPECT_EQ(DataFileName, UserPath + QStringLiteral("Data/新しいデータ.bts"));
  EXPECT_FALSE(QFileInfo::exists(DataFileName));
  EXPECT_EQ(DataUserName, QStringLiteral("山田 花子"));
  EXPECT_EQ(StartMonthOfYear, 1);
  EXPECT_EQ(StartDayOfMonth, 25);
  EXPECT_EQ(StartDayOfWeek, 1);
  EXPECT_EQ(IniReadString(TempDBPath + "Nokaru.BTF", "SYSTEM", "MonthOfStartDay", ""), QStringLiteral("Next"));
  // Copies taken now, because the global lists are cleared below and the copies are what the
  // reopened data set is compared with.
  const QStringList accounts = AccountList->Lines();
  const QStringList categories = CategoryList->Lines();
  const QStringList currencies = MTypeList->Lines();
  ASSERT_EQ(accounts.size(), 6);
  // The row is split by tabs, so the comma in the comment needs no escaping; the amount has lost
  // its thousands comma.
  EXPECT_EQ(accounts.at(2), QStringLiteral(".21A000001\t財布\t毎日, の支出\t11\t00\t2026/01/01\t12345"));
  EXPECT_EQ(categories, nk::NewCategoryRows(TemplateRows(2)));
  EXPECT_EQ(currencies, ResourceCurrencies());
  EXPECT_FALSE(currencies.isEmpty());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();

  // Saved under a name of the user's choice, then closed.
  const QString chosen = UserPath + QStringLiteral("Data/家計簿.bts");
  // Stands in for the save dialog and answers with the chosen path, whatever the request says.
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest&) { return chosen; };
  // DBRestore takes the name by reference and replaces it with the one the dialog gave, hence a
  // separate variable; DataFileName follows only once the call has succeeded.
  QString file = DataFileName;
  ASSERT_TRUE(DataForm->DBRestore(file));
  ASSERT_EQ(file, chosen);
  DataFileName = file;
  DataForm->DBConfigClose(DataFileName);
  DataForm->NKDataClear();
  // Emptied so that equal lists later can only come from the file, not from what memory still
  // held.
  for (TStringListEs* list : {AccountList, CategoryList, MTypeList}) list->Clear();
  // Closing has to remove the work copy too; otherwise the reopening below could pass by reading
  // the old work folder.
  EXPECT_FALSE(QFileInfo::exists(TempDBPath + "Nokaru.BTF"));

  // Opened again from the normal start's "open the data set used last".
  nk::SetStartFormResponder([](TStartForm& f) {
    ASSERT_EQ(f.ActivePage(), f.Panel02);
    ASSERT_TRUE(f.CurrentDBBtn->isEnabled());
    f.CurrentDBBtnClick(f.CurrentDBBtn);
  });
  ASSERT_EQ(ExecuteStart(2), 1);
  ASSERT_EQ(DataFileName, chosen) << answers.Texts().join(" | ").toStdString();
  // Opening alone is not relied on to fill the lists here; this is the step that reads them from
  // the opened data set.
  nk::MainFormServices().ReadOpenedDataSet();
  EXPECT_EQ(AccountList->Lines(), accounts);
  EXPECT_EQ(CategoryList->Lines(), categories);
  EXPECT_EQ(MTypeList->Lines(), currencies);
  EXPECT_EQ(DataUserName, QStringLiteral("山田 花子"));
  EXPECT_EQ(StartDayOfMonth, 25);
  // The guide fills none of these tables, yet a reopened data set must have a file for each one in
  // the work folder.
  for (const char* table : {"Actual", "Budget", "Notes", "Loan", "Trade", "MRate", "BRate", "Diary", "Viewer"})
    EXPECT_TRUE(QFileInfo::exists(TempDBPath + QLatin1String(table) + ".BTF")) << table;
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();
}

TEST_F(ShellDataSetTest, FirstRunMakesTheDataSetThatTheMainWindowShows) {
  nk::SetProgramArguments({QStringLiteral("NK6"), QStringLiteral("/ORVIK")});
  nktest::ScopedMessageResponder answers;
  // Has to be in place before FormCreate, since the start panel runs inside that call.
  nk::SetStartFormResponder([](TStartForm& f) {
    ASSERT_EQ(f.ActivePage(), f.Panel01);
    f.NewDBBtnClick(f.NewDBBtn0);
    GuideInput in;
    in.dayIndex = 0;  // the month starts on the 1st: the month display stays "Current"
    // An amount left empty is stored as 0, which the end of the account row below confirms.
    in.carry.clear();
    WalkGuide(f, in);
  });
  TerminateAtStart = false;
  TMainForm window;
  MainForm = &window;
  window.FormCreate(&window);
  EXPECT_FALSE(TerminateAtStart);
  ASSERT_EQ(DataFileName, UserPath + QStringLiteral("Data/新しいデータ.bts"));
  // The walk still sets the group to its second choice after picking the 1st, so this holds the
  // rule that a month starting on the 1st is stored as "Current" whatever the group's index says.
  EXPECT_EQ(IniReadString(TempDBPath + "Nokaru.BTF", "SYSTEM", "MonthOfStartDay", ""), QStringLiteral("Current"));
  EXPECT_TRUE(AccountList->Lines().at(2).endsWith(QStringLiteral("\t0")));

  // Cleared so that the six rows counted after FormShow must have been read again by the window.
  AccountList->Clear();
  window.FormShow(&window);
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_EQ(AccountList->Count(), 6);
  EXPECT_TRUE(window.windowTitle().startsWith(ProgramTitle + QStringLiteral("：山田 花子 - "))) << window.windowTitle().toStdString();
  EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("新しいデータ.bts")));
  // The global points at a local window, so it is reset before that window goes out of scope.
  MainForm = nullptr;
}

// Both the plain name and the one with 1 are taken, so the search must go on to 2. One byte is
// enough as content, because only the existence of the files counts.
TEST_F(ShellDataSetTest, SecondNewDataSetTakesTheNextFreeName) {
  nktest::WriteAllBytes(UserPath + QStringLiteral("Data/新しいデータ.bts"), "x");
  nktest::WriteAllBytes(UserPath + QStringLiteral("Data/新しいデータ1.bts"), "x");
  nktest::ScopedMessageResponder answers;
  nk::SetStartFormResponder([](TStartForm& f) { WalkGuide(f, GuideInput{}); });
  ASSERT_EQ(ExecuteStart(3), 1);
  EXPECT_EQ(DataFileName, UserPath + QStringLiteral("Data/新しいデータ2.bts"));
}

// A work folder that cannot be written: the error is shown, the panel stays on its last page and
// nothing is named as the new data set.
TEST_F(ShellDataSetTest, CreationThatCannotWriteTheWorkFolderKeepsThePanel) {
  // A plain file takes the place of the parent folder, so no folder can be made below it. This
  // fails for every user, unlike a test that relies on access rights.
  nktest::WriteAllBytes(UserPath + QStringLiteral("blocked"), "a file where a folder should be");
  TempDBPath = UserPath + QStringLiteral("blocked/TempDB/");
  nktest::ScopedMessageResponder answers;
  // Starts as true so that the check below also fails if the responder never ran.
  bool ended = true;
  QWidget* page = nullptr;
  nk::SetStartFormResponder([&](TStartForm& f) {
    WalkGuide(f, GuideInput{});
    // Noted inside the responder, while the panel still stands as the failed creation left it;
    // ExecuteStart gives back only a number.
    ended = f.Ended();
    page = f.ActivePage();
    EXPECT_EQ(page, f.Panel3);
    // The panel must be usable again after the error, so that the user can try once more or
    // cancel.
    EXPECT_TRUE(f.isEnabled());
  });
  EXPECT_EQ(ExecuteStart(3), 2);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(answers.Texts().isEmpty());
}

// The New command's panel, cancelled, leaves the open data set as it was, its currencies too
// (the panel shows the templates' currencies while it is open).
TEST_F(ShellDataSetTest, CancelledNewDataSetKeepsTheOpenDataSetAndItsCurrencies) {
  DataFileName = UserPath + QStringLiteral("Data/kakei.bts");
  // Two rows that differ from the templates' currencies, so a list that was not put back shows up
  // in both the count and the key lookup.
  MTypeList->Assign({QStringLiteral("00\t日本円\t￥\t0\tJPY"), QStringLiteral("11\tバーツ\t฿\t2\tTHB")});
  nktest::WriteAllBytes(TempDBPath + "Nokaru.BTF", "kept");
  // Cancels once on the introduction page and once on the account page, two steps further on. The
  // user name is set beforehand in both rounds, because the calendar page would refuse to be left
  // without it.
  for (int walked : {0, 2}) {
    SCOPED_TRACE(walked);
    nk::SetStartFormResponder([&](TStartForm& f) {
      // The global list itself is swapped while the panel is open, so each way out that makes no
      // data set has to restore it.
      EXPECT_EQ(MTypeList->Lines(), ResourceCurrencies());
      EXPECT_EQ(f.MTypeText->text(), QStringLiteral("日本円"));
      f.UserNameEdit->setText(QStringLiteral("x"));
      for (int i = 0; i < walked; ++i) f.NextBtnClick(f.NextBtn);
      EXPECT_EQ(f.ActivePage(), walked == 0 ? f.Panel03 : f.Panel2);
      f.CancelBtn->click();
    });
    EXPECT_EQ(ExecuteStart(3), 2);
    EXPECT_EQ(DataFileName, UserPath + QStringLiteral("Data/kakei.bts"));
    EXPECT_EQ(MTypeList->Count(), 2);
    // Fields count from 1 with the key as the first, so field 2 of the row with key 11 is its
    // name.
    EXPECT_EQ(MTypeList->FieldOfKey(QStringLiteral("11"), 2), QStringLiteral("バーツ"));
    // The marker bytes show that a cancelled guide never wrote to the work folder.
    EXPECT_EQ(nktest::ReadAllBytes(TempDBPath + "Nokaru.BTF"), QByteArray("kept"));
  }
}

// --- Pages -----------------------------------------------------------------------------------

TEST_F(ShellDataSetTest, PagesFollowTheModeAndBackWalksTheChainBack) {
  struct Case {
    int startType;
    const char* opening;
    bool backFromIntroduction;  // Back is offered on the introduction page
  };
  // Modes 1 and 2 open on a page of choices and reach the introduction through a button; mode 3
  // starts on the introduction, so there is nothing to go back to from there.
  const Case cases[] = {{1, "Panel01", true}, {2, "Panel02", true}, {3, "Panel03", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startType);
    TStartForm f;
    f.SetStartType(c.startType);
    f.FormShow(&f);
    EXPECT_EQ(f.ActivePage()->objectName(), QLatin1String(c.opening));
    // The pages of choices have no 次へ: the choice itself moves on. Each of the two pages has its
    // own button for a new data set.
    if (c.startType != 3) {
      EXPECT_TRUE(f.NextBtn->isHidden());
      f.NewDBBtnClick(c.startType == 1 ? f.NewDBBtn0 : f.NewDBBtn);
    }
    EXPECT_EQ(f.ActivePage(), f.Panel03);
    EXPECT_EQ(f.PrevBtn->isEnabled(), c.backFromIntroduction);
    f.NextBtnClick(f.NextBtn);
    EXPECT_EQ(f.ActivePage(), f.Panel1);
    EXPECT_TRUE(f.PrevBtn->isEnabled());
    f.PrevBtnClick(f.PrevBtn);
    EXPECT_EQ(f.ActivePage(), f.Panel03);
    EXPECT_EQ(f.PrevBtn->isEnabled(), c.backFromIntroduction);
    // In mode 3 the button is disabled, but the handler is called directly, so this also holds
    // that the handler itself stays on the introduction page.
    f.PrevBtnClick(f.PrevBtn);
    EXPECT_EQ(f.ActivePage()->objectName(), QLatin1String(c.opening));
    EXPECT_FALSE(f.Ended());
  }
}

TEST_F(ShellDataSetTest, GuidePagesRefuseMissingAndOutOfRangeEntries) {
  TStartForm f;
  f.SetStartType(3);
  f.FormShow(&f);
  f.NextBtnClick(f.NextBtn);
  {
    nktest::ScopedMessageResponder answers;
    // A name of blanks alone counts as missing.
    f.UserNameEdit->setText(QStringLiteral("  "));
    f.NextBtnClick(f.NextBtn);
    EXPECT_EQ(f.ActivePage(), f.Panel1);
    EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("利用者名を入力してください。")});
  }
  f.UserNameEdit->setText(QStringLiteral("花子"));
  f.NextBtnClick(f.NextBtn);
  ASSERT_EQ(f.ActivePage(), f.Panel2);
  // Defaults of the account page.
  EXPECT_EQ(f.NameEdit->text(), QStringLiteral("財布"));
  EXPECT_EQ(f.CarryEdit->text(), QString());
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(nk::Today(), y, m, d);
  // The proposed start date is the first day of the current month, worked out from today's date
  // and not from a fixed text.
  EXPECT_EQ(f.DateEdit->text(), nk::DateToText(nk::EncodeDate(y, m, 1)));

  struct Case {
    const char* name;
    const char* date;
    const char* message;  // empty: the page is left
  };
  const Case cases[] = {
      {"", "2026/01/01", "アカウントの名前を入力してください。"},
      {"財布", "", "開始日付を入力してください。"},
      {"財布", "1979/12/31", "開始日付は、1980年より前の日付は設定できません。"},
      {"財布", "2100/01/01", "開始日付は、2100年以降の日付は設定できません。"},
      {"財布", "2099/12/31", ""},
  };
  // All cases share one panel: a refused entry leaves it on the account page, ready for the next.
  // The accepted case therefore has to stay last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    nktest::ScopedMessageResponder answers;
    f.NameEdit->setText(QString::fromUtf8(c.name));
    f.DateEdit->setText(QString::fromUtf8(c.date));
    f.NextBtnClick(f.NextBtn);
    if (*c.message) {
      EXPECT_EQ(f.ActivePage(), f.Panel2);
      EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.message)});
    } else {
      EXPECT_EQ(f.ActivePage(), f.Panel3);
      EXPECT_TRUE(answers.Texts().isEmpty());
    }
  }
  // One button serves as 次へ and 完了; its text follows the page, in both directions.
  EXPECT_EQ(f.NextBtn->text(), QStringLiteral("完了"));
  f.PrevBtnClick(f.PrevBtn);
  EXPECT_EQ(f.ActivePage(), f.Panel2);
  EXPECT_EQ(f.NextBtn->text(), QStringLiteral("次へ"));
}

// The account page's start date typed with the keys and left with Enter or Tab, then 次へ
// clicked: a day no calendar has or none, a day before 1980 or from 2100 on (also 9999/12/31) is
// refused in the guide's words and the page stays; the first and last days held are taken.
TEST_F(ShellDataSetTest, TheStartDateTypedWithTheKeysIsTakenOrRefused) {
  struct Case {
    const char* date;
    const char* message;  // empty: the page is left
  };
  const Case cases[] = {
      {"2026/02/30", "開始日付を入力してください。"},
      {"", "開始日付を入力してください。"},
      {"1979/12/31", "開始日付は、1980年より前の日付は設定できません。"},
      {"2100/01/01", "開始日付は、2100年以降の日付は設定できません。"},
      {"9999/12/31", "開始日付は、2100年以降の日付は設定できません。"},
      {"1980/01/01", ""},
      {"2099/12/31", ""},
  };
  // Seven dates with two ways of leaving the field give fourteen runs, each with a fresh panel so
  // that no text or focus carries over.
  for (const Case& c : cases)
    for (int leave : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
      SCOPED_TRACE(std::string(c.date) + (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
      nktest::ScopedMessageResponder answers;
      TStartForm f;
      f.SetStartType(3);
      QWidget* page = nullptr;
      QString shown;
      // Typing and clicking are separate steps, so the panel's loop gets to run between leaving
      // the field and the press on 次へ.
      nktest::RunModal(&f, {[&] {
                              f.NextBtnClick(f.NextBtn);
                              f.UserNameEdit->setText(QStringLiteral("花子"));
                              f.NextBtnClick(f.NextBtn);
                              ASSERT_EQ(f.ActivePage(), f.Panel2);
                              f.NameEdit->setText(QStringLiteral("財布"));
                              f.DateEdit->setFocus();
                              // The field already holds the first day of this month; without
                              // clearing it the keys would be mixed into that date.
                              f.DateEdit->selectAll();
                              nktest::UserKey(f.DateEdit, Qt::Key_Delete);
                              QTest::keyClicks(f.DateEdit, QString::fromLatin1(c.date));
                              nktest::UserKey(f.DateEdit, leave);
                            },
                            [&] {
                              // Clicks only while the account page is still shown, since the same
                              // button is 完了 on the next page and would start the creation.
                              if (f.ActivePage() == f.Panel2) nktest::UserClick(f.NextBtn);
                              page = f.ActivePage();
                              shown = f.DateEdit->text();
                            }});
      if (*c.message) {
        EXPECT_EQ(page, f.Panel2);
        // value(0) gives an empty text when no message came, so the comparison fails instead of
        // the access going out of range. Only the first message is compared.
        EXPECT_EQ(answers.Texts().value(0), QString::fromUtf8(c.message));
      } else {
        EXPECT_EQ(page, f.Panel3);
        EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
        // A date that is taken must also stay in the field exactly as typed.
        EXPECT_EQ(shown, QString::fromLatin1(c.date));
      }
    }
}

TEST_F(ShellDataSetTest, TemplateListShowsTheChosenTemplate) {
  TStartForm f;
  f.SetStartType(3);
  f.FormShow(&f);
  QStringList names;
  ReadIniList(Resource(), QStringLiteral("CATEGORY"), names, 1);
  ASSERT_GE(names.size(), 2);
  ASSERT_EQ(f.CatPtnListBox->count(), names.size());
  EXPECT_EQ(f.CatPtnListBox->item(0)->text(), names.at(0));
  // The first template is chosen from the start, and its rows come from section CATEGORY_1; moving
  // to row 1 must switch both the held rows and the frame that shows them.
  EXPECT_EQ(f.CatPtnIndexValue(), 0);
  EXPECT_EQ(f.CatRows().Lines(), TemplateRows(1));
  f.CatPtnListBox->setCurrentRow(1);
  EXPECT_EQ(f.CatPtnIndexValue(), 1);
  EXPECT_EQ(f.CatRows().Lines(), TemplateRows(2));
  EXPECT_EQ(f.CatFrame->List->size(), TemplateRows(2).size());
}

// --- A damaged templates file ----------------------------------------------------------------

// The installed templates file's text, changed by `damage`, written UTF-16 as installed into a
// resource folder of the test's own; an empty `damage` result writes no file at all.
QString DamagedResourceFolder(const std::function<QByteArray(const QString&)>& damage) {
  const QByteArray bytes = nktest::ReadAllBytes(Resource());
  // Skips the two-byte mark at the start and turns bytes into 16-bit units: a file of 10 bytes
  // gives 4 units.
  const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  const QString folder = nktest::MakeScratchSubdir(QStringLiteral("damaged-resource")) + QLatin1Char('/');
  // The folder may hold a file from an earlier call, which would defeat an empty `damage` result.
  QFile::remove(folder + QStringLiteral("RESOURCE.BTF"));
  const QByteArray damaged = damage(text);
  if (!damaged.isEmpty()) nktest::WriteAllBytes(folder + QStringLiteral("RESOURCE.BTF"), damaged);
  return folder;
}

// The mark's length is given explicitly, and the text's size is doubled because QString counts
// 16-bit units, not bytes. The mark says little-endian, which matches the text's memory only on a
// little-endian machine.
QByteArray Utf16File(const QString& text) {
  return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

struct DamageCase {
  const char* what;
  std::function<QByteArray(const QString&)> damage;
};

// The lambdas that replace text take their QString by value because replace works in place. They
// look for exact text, and replace changes nothing when it finds none, so the "COUNT=11" line has
// to follow the number of currencies in the installed file.
std::vector<DamageCase> DamageCases() {
  return {
      {"missing", [](const QString&) { return QByteArray(); }},
      {"NULs over its middle",
       [](const QString& t) {
         QByteArray b = Utf16File(t);
         // Overwrites the middle third and keeps the length: of 900 bytes, 300 to 599 become zero,
         // so neither the size nor the mark at the start gives the damage away.
         b.replace(b.size() / 3, b.size() / 3, QByteArray(b.size() / 3, '\0'));
         return b;
       }},
      {"[MTYPE] missing", [](QString t) { return Utf16File(t.replace(QStringLiteral("[MTYPE]"), QStringLiteral("[MTYPEX]"))); }},
      {"COUNT=-5",
       [](QString t) { return Utf16File(t.replace(QStringLiteral("[MTYPE]\r\nCOUNT=11"), QStringLiteral("[MTYPE]\r\nCOUNT=-5"))); }},
      {"cut in the middle of a template", [](const QString& t) { return Utf16File(t.left(t.size() * 3 / 4)); }},
      {"cut in its last row", [](const QString& t) { return Utf16File(t.left(t.lastIndexOf(u',') - 3)); }},
  };
}

// The guide refuses to start with a message that names the file, whichever way the templates
// file is damaged, and so makes no data set without currencies or with a part of a template.
TEST_F(ShellDataSetTest, DamagedTemplatesFileStopsTheGuideWithItsName) {
  for (const DamageCase& c : DamageCases()) {
    SCOPED_TRACE(c.what);
    ResourcePath = DamagedResourceFolder(c.damage);
    nktest::ScopedMessageResponder answers;
    TStartForm f;
    f.SetStartType(3);
    QWidget* page = nullptr;
    const int result = nktest::RunModal(&f, {[&] {
      ASSERT_EQ(f.ActivePage(), f.Panel03);
      nktest::UserClick(f.NextBtn);
      // Read after the click: a refused start must still show the introduction page.
      page = f.ActivePage();
    }});
    EXPECT_EQ(page, f.Panel03);
    EXPECT_EQ(result, 2);
    // Exactly one message, so the user is not told of the same file twice.
    ASSERT_EQ(answers.Texts().size(), 1);
    // The message shows the path with the platform's separators, so the expected text is converted
    // the same way.
    EXPECT_TRUE(answers.Texts().at(0).contains(QDir::toNativeSeparators(ResourcePath + QStringLiteral("RESOURCE.BTF"))))
        << answers.Texts().at(0).toStdString();
    EXPECT_FALSE(QFileInfo::exists(TempDBPath + "Nokaru.BTF"));
  }
}

// A file damaged while the guide stands on its last page: 完了 is refused the same way and the
// work folder is left as it was.
TEST_F(ShellDataSetTest, TemplatesFileDamagedWhileTheGuideIsOpenMakesNoDataSet) {
  // An undamaged copy in the test's own folder, so that cutting it short later leaves the
  // installed file alone.
  ResourcePath = DamagedResourceFolder([](const QString& t) { return Utf16File(t); });
  nktest::WriteAllBytes(TempDBPath + "Nokaru.BTF", "kept");
  nktest::ScopedMessageResponder answers;
  TStartForm f;
  f.SetStartType(3);
  const int result = nktest::RunModal(&f, {[&] {
    // The callback runs on the last page, when the panel has already accepted the whole file once.
    // The file is halved just before the press, so only a new check at 完了 can notice it.
    WalkGuide(f, GuideInput{}, [&](QPushButton* done) {
      const QString file = ResourcePath + QStringLiteral("RESOURCE.BTF");
      const QByteArray whole = nktest::ReadAllBytes(file);
      nktest::WriteAllBytes(file, whole.left(whole.size() / 2));
      nktest::UserClick(done);
    });
  }});
  EXPECT_EQ(result, 2);
  EXPECT_EQ(answers.Texts().size(), 1) << answers.Texts().join(" | ").toStdString();
  // No new name may be left behind, or the caller would take the data set as made.
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_EQ(nktest::ReadAllBytes(TempDBPath + "Nokaru.BTF"), QByteArray("kept"));
}

// --- Opening choices -------------------------------------------------------------------------

TEST_F(ShellDataSetTest, OpenLastIsOfferedOnlyForAnExistingFileAndEndsEvenWhenTheOpenFails) {
  nktest::ScopedMessageResponder answers;
  DataFileName = UserPath + QStringLiteral("Data/gone.bts");
  {
    TStartForm f;
    f.FormShow(&f);
    EXPECT_FALSE(f.CurrentDBBtn->isEnabled());
    // Showing the panel moves the name of the last file into LastDataFile and empties
    // DataFileName, so a name found there after the panel means a data set that was really opened
    // or made.
    EXPECT_TRUE(DataFileName.isEmpty());
    EXPECT_EQ(f.LastDataFile(), UserPath + QStringLiteral("Data/gone.bts"));
  }
  const QString damaged = UserPath + QStringLiteral("Data/damaged.bts");
  nktest::WriteAllBytes(damaged, "not a data set");
  DataFileName = damaged;
  TStartForm f;
  f.FormShow(&f);
  ASSERT_TRUE(f.CurrentDBBtn->isEnabled());
  f.CurrentDBBtnClick(f.CurrentDBBtn);
  EXPECT_TRUE(f.Ended());
  // The panel ends with 1 although the open failed; the caller has to look at the empty
  // DataFileName to learn that nothing is open.
  EXPECT_EQ(f.ModalResult(), 1);
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_FALSE(answers.Texts().isEmpty()) << "the data module reports the damaged file";
  // A failed open must not change the user's file.
  EXPECT_EQ(nktest::ReadAllBytes(damaged), QByteArray("not a data set"));
}

// Enter on the focused button presses it: the guide's 完了 makes the data set, the panel's
// 前回使用したデータを開く opens the last one. Enter in a field moves on and presses nothing.
TEST_F(ShellDataSetTest, EnterOnTheFocusedButtonPressesIt) {
  nktest::ScopedMessageResponder answers;
  {
    TStartForm f;
    f.SetStartType(3);
    // Gets a text only if the panel is still on the template page and has not ended, so an Enter
    // that pressed 完了 too early leaves it empty.
    QString pageAfterFieldEnter;
    const int result = nktest::RunModal(&f, {[&] {
      WalkGuide(f, GuideInput{}, [&](QPushButton* done) {
        // Enter in the list of templates moves the focus to 完了 without pressing it.
        f.CatPtnListBox->setFocus();
        nktest::UserKey(f.CatPtnListBox, Qt::Key_Return);
        pageAfterFieldEnter = f.ActivePage() == f.Panel3 && !f.Ended() ? QStringLiteral("templates") : QString();
        // Shows that the first Enter moved the focus; only then is the second Enter a press on the
        // focused button.
        ASSERT_EQ(QApplication::focusWidget(), done);
        nktest::UserKey(done, Qt::Key_Return);
      });
    }});
    EXPECT_EQ(pageAfterFieldEnter, QStringLiteral("templates"));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(f.Ended());
    EXPECT_EQ(DataFileName, UserPath + QStringLiteral("Data/新しいデータ.bts"));
    EXPECT_EQ(DataUserName, QStringLiteral("山田 花子"));
  }
  const QString damaged = UserPath + QStringLiteral("Data/damaged.bts");
  nktest::WriteAllBytes(damaged, "not a data set");
  // The damaged file is enough for this half: the message it causes proves that Enter started the
  // open, without a real data set to prepare.
  DataFileName = damaged;
  TStartForm f;
  f.SetStartType(2);
  const int result = nktest::RunModal(&f, {[&] {
    ASSERT_EQ(f.ActivePage(), f.Panel02);
    f.CurrentDBBtn->setFocus();
    nktest::UserKey(f.CurrentDBBtn, Qt::Key_Return);
  }});
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(f.Ended());
  EXPECT_FALSE(answers.Texts().isEmpty()) << "the open was tried and the damaged file reported";
}

TEST_F(ShellDataSetTest, OpenDialogsStartInTheirFoldersAndAFailedChoiceKeepsThePanel) {
  struct Case {
    bool convert;
    QString answer;  // what the open dialog returns
    int filterIndex;
  };
  const QString missing = UserPath + QStringLiteral("Data/none.bts");
  const QString old = UserPath + QStringLiteral("Data/old.btb");
  nktest::WriteAllBytes(old, "old");
  // An empty answer stands for a cancelled dialog. The other two answers are a file that does not
  // exist and one whose content cannot be converted; all four must leave the panel open and
  // usable.
  const Case cases[] = {{false, QString(), 1}, {false, missing, 1}, {true, old, 3}, {true, QString(), 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.toStdString());
    nktest::ScopedMessageResponder answers;
    nk::FileDialogRequest asked;
    // Keeps a copy of the request so that the filter and the start folder can be checked after the
    // click.
    nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
      asked = r;
      return c.answer;
    };
    TStartForm f;
    f.SetStartType(2);
    f.FormShow(&f);
    if (c.convert)
      f.ConvertBtnClick(f.ConvertBtn);
    else
      f.OtherBDBtnClick(f.OtherBDBtn);
    EXPECT_EQ(asked.filterIndex, c.filterIndex);
    EXPECT_EQ(asked.startFolder, c.convert ? nk::ConvertStartFolder() : UserPath + QStringLiteral("Data/"));
    EXPECT_FALSE(f.Ended());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(DataFileName.isEmpty());
  }
  EXPECT_TRUE(nk::ConvertStartFolder().endsWith(QLatin1Char('/')));
  // Comes after the loop, whose cases expect the Data folder as start folder. With the folder
  // gone, the start folder falls back to RootPath.
  QDir(UserPath + QStringLiteral("Data")).removeRecursively();
  EXPECT_EQ(nk::OtherDataStartFolder(), RootPath);
}

TEST_F(ShellDataSetTest, StartPanelSettingIsWrittenAtOnce) {
  TStartForm f;
  f.SetStartType(2);
  f.FormShow(&f);
  EXPECT_TRUE(f.StartPanelCheckBox->isChecked());
  EXPECT_FALSE(QFileInfo::exists(nk::UserIniFileName())) << "showing the panel writes nothing";
  f.StartPanelCheckBox->click();
  // The stored value is the reverse of the check mark: taking the mark away writes 1, setting it
  // again writes 0. The default -1 tells a missing entry from either.
  EXPECT_EQ(IniReadInteger(nk::UserIniFileName(), "FORM", "StartPanel", -1), 1);
  f.StartPanelCheckBox->click();
  EXPECT_EQ(IniReadInteger(nk::UserIniFileName(), "FORM", "StartPanel", -1), 0);
}

// --- Calendar page -----------------------------------------------------------------------------

TEST(StartPanelMonthDisplay, ChoicesNameThisAndTheNextMonth) {
  struct Case {
    int y, m, d, dayOfMonth;
    const char* first;
    const char* second;
  };
  // The period begins in the month of the given date, even when the start day is still to come: on
  // 12/3 with day 25 it begins on 12/25. Day 31 stands for the month's last day, so after 1/31 the
  // next period begins on 2/28 and this one ends on 2/27. Day 30 does not exist in February 2027
  // and moves to 3/1, while the labels still name February and March.
  const Case cases[] = {
      {2026, 4, 15, 10, "4/10～5/9 を 4月分として表示", "4/10～5/9 を 5月分として表示"},
      {2026, 12, 3, 25, "12/25～1/24 を 12月分として表示", "12/25～1/24 を 1月分として表示"},
      {2027, 1, 20, 31, "1/31～2/27 を 1月分として表示", "1/31～2/27 を 2月分として表示"},
      {2027, 2, 1, 30, "3/1～3/29 を 2月分として表示", "3/1～3/29 を 3月分として表示"},
  };
  for (const Case& c : cases) {
    // The date is passed in, so the result does not depend on the day the test runs.
    const QStringList got = nk::MonthDisplayChoices(nk::EncodeDate(c.y, c.m, c.d), c.dayOfMonth);
    EXPECT_EQ(got, QStringList({QString::fromUtf8(c.first), QString::fromUtf8(c.second)})) << c.first;
  }
}

TEST_F(ShellDataSetTest, PickFieldsSetTheirValueAndTheMonthDisplayFollowsTheDay) {
  TStartForm f;
  f.SetStartType(3);
  f.FormShow(&f);
  f.NextBtnClick(f.NextBtn);
  EXPECT_EQ(f.StartMonthOfYearEdit->text(), QStringLiteral("４月"));
  EXPECT_EQ(f.StartDayOfMonthEdit->text(), QStringLiteral("１日"));
  EXPECT_EQ(f.StartDayOfWeekEdit->text(), QStringLiteral("月曜日"));
  EXPECT_TRUE(f.MonthOfStartDayGroup->isHidden());

  // The last line of the day list is the end of the month, held as 31.
  f.PopupSelected(f.StartDayOfMonthEdit, 30);
  EXPECT_EQ(f.StartDayOfMonthEdit->text(), QStringLiteral("末 日"));
  EXPECT_EQ(f.StartDayOfMonthValue(), 31);
  EXPECT_FALSE(f.MonthOfStartDayGroup->isHidden());
  EXPECT_EQ(f.MonthOfStartDayGroup->Items(), nk::MonthDisplayChoices(nk::Today(), 31));
  // Moves off the first choice so that the reset to 0, once the day goes back to the 1st, can be
  // seen.
  f.MonthOfStartDayGroup->SetItemIndex(1);
  f.PopupSelected(f.StartDayOfMonthEdit, 0);
  EXPECT_TRUE(f.MonthOfStartDayGroup->isHidden());
  EXPECT_EQ(f.MonthOfStartDayGroup->ItemIndex(), 0);

  f.PopupSelected(f.StartDayOfWeekEdit, 6);
  EXPECT_EQ(f.StartDayOfWeekEdit->text(), QStringLiteral("土曜日"));
  EXPECT_EQ(f.StartDayOfWeekValue(), 7);
  f.PopupSelected(f.StartDayOfWeekEdit, 7);  // past the list: nothing changes
  EXPECT_EQ(f.StartDayOfWeekValue(), 7);
}

// The pick fields of the guide take their values from their lists only: typed digits leave the
// field and the value the data set gets as they were (typing "10" once showed 「10」 while the
// data set still began its year in April).
TEST_F(ShellDataSetTest, TypingIntoAPickFieldChangesNothing) {
  TStartForm f;
  f.SetStartType(3);
  QStringList shown;
  nktest::RunModal(&f, {
      [&] { nktest::UserClick(f.NextBtn); },
      [&] {
        for (TEditEs* edit : {f.StartMonthOfYearEdit, f.StartDayOfMonthEdit, f.StartDayOfWeekEdit}) {
          edit->setFocus();
          // Backspace is included because it would shorten the text even in a field that refuses
          // digits.
          for (int key : {int(Qt::Key_1), int(Qt::Key_0), int(Qt::Key_Backspace)}) nktest::UserKey(edit, key);
          shown << edit->text();
        }
      },
  });
  EXPECT_EQ(shown, QStringList({QStringLiteral("４月"), QStringLiteral("１日"), QStringLiteral("月曜日")}));
  // The values are checked besides the texts, since the data set is made from the values. Monday
  // is 2 because the week counts from Sunday as 1.
  EXPECT_EQ(f.StartMonthOfYearValue(), 4);
  EXPECT_EQ(f.StartDayOfMonthValue(), 1);
  EXPECT_EQ(f.StartDayOfWeekValue(), 2);
}

// Looks through all top-level windows, as the list is a window of its own. A list that is closing
// may still exist there, so it is passed over; without an open one the result is null.
TPopListForm* OpenPickList() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && !p->IsClosing()) return p;
  return nullptr;
}

TEST_F(ShellDataSetTest, DownOpensThePickListAtTheCurrentChoiceAndOtherArrowsAreSwallowed) {
  TStartForm f;
  f.SetStartType(3);
  f.FormShow(&f);
  f.NextBtnClick(f.NextBtn);
  for (int key : {int(Qt::Key_Up), int(Qt::Key_Left), int(Qt::Key_Right)}) {
    // EditKeyDown takes the key by reference and sets it to 0 to swallow it, so each call needs a
    // variable of its own.
    int k = key;
    f.EditKeyDown(f.StartMonthOfYearEdit, k, 0);
    EXPECT_EQ(k, 0);
  }
  // Down with Ctrl is swallowed as well but opens nothing; only the plain key does.
  int ctrlDown = Qt::Key_Down;
  f.EditKeyDown(f.StartMonthOfYearEdit, ctrlDown, ssCtrl);
  EXPECT_EQ(ctrlDown, 0);
  EXPECT_EQ(OpenPickList(), nullptr);
  int down = Qt::Key_Down;
  f.EditKeyDown(f.StartMonthOfYearEdit, down, 0);
  TPopListForm* list = OpenPickList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->BaseList.size(), 12);
  // The list opens on the current value, not at the top: April is month 4 and so row 3.
  EXPECT_EQ(list->CurrentRow, 3);
  EXPECT_EQ(list->PopupEdit, f.StartMonthOfYearEdit);
  // Closes the list while the panel and the field it belongs to still exist.
  list->FormClose();
}

}  // namespace
