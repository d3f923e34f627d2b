// The statement and handheld import window driven as a user drives it: the file chosen through
// the open dialog, marks and buttons clicked while the window runs its modal loop, then the
// register's grid, the journal, the conversion tables and the handheld file's place looked at.
#include "exchange/DownLoad.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ConvertName.h"
#include "exchange/DLFile.h"
#include "exchange/ExchangeCalls.h"
#include "platform/Cp932.h"
#include "platform/PaintBox.h"
#include "platform/UrlOpen.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/common/Pixels.h"
#include "tests/common/ProgressCancel.h"
#include "tests/common/TextFit.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/StoreRun.h"
#include "tests/exchange/ImportRegisterFixture.h"
#include "tests/common/XServer.h"
#include "tests/exchange/PickLists.h"
#include "tests/exchange/WindowGrab.h"

namespace {

using nktest::GrabWindow;
using nktest::RunModal;
using nktest::UserClick;

// The point of the check column beside grid row `row`.
QPoint CheckPoint(TDownLoadForm& form, int row) {
  TFileGrid* g = form.Grid();
  const TRect r = g->CellRect(0, row);
  const QPoint p = form.CheckPaintBox->mapFrom(&form, g->viewport()->mapTo(&form, QPoint(0, r.Top + r.Height() / 2)));
  return QPoint(12, p.y());
}

class DownLoadFormTest : public nktest::ImportRegisterTest {
 protected:
  void SetUp() override {
    ImportRegisterTest::SetUp();
    ActualListType = 4;
  }
  QString WriteFile(const QString& folder, const QString& name, const QByteArray& bytes) {
    const QString path = nktest::MakeScratchSubdir(folder) + "/" + name;
    EXPECT_TRUE(nktest::WriteAllBytes(path, bytes));
    return path;
  }
  QStringList Rows(TDownLoadForm& form, std::initializer_list<int> cols) {
    QStringList rows;
    TFileGrid* g = form.Grid();
    for (int r = 1; r < g->RowCount(); ++r) {
      QStringList cells;
      for (int c : cols) cells << g->Cells(c, r);
      rows << cells.join(u'|') + "|" + QString::number(form.CheckList[r]);
    }
    return rows;
  }
  static QPoint CellCentre(TDownLoadForm& form, int col, int r) {
    const TRect rect = form.Grid()->CellRect(col, r);
    return QPoint(rect.Left + rect.Width() / 2, rect.Top + rect.Height() / 2);
  }
};

const char* const kStatement =
    "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n"
    "</BANKACCTFROM>\r\n"
    "<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>電気\r\n</STMTTRN>\r\n"
    "<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>電気\r\n</STMTTRN>\r\n"
    "<STMTTRN>\r\n<DTPOSTED>20240410\r\n<TRNAMT>250000\r\n<NAME>給与振込\r\n</STMTTRN>\r\n"
    "<STMTTRN>\r\n<DTPOSTED>19790101\r\n<TRNAMT>5\r\n<NAME>古い\r\n</STMTTRN>\r\n"
    "</OFX>\r\n";

// Equal stored lines are marked, two equal statement lines claim two stored lines (so the second
// is stored when only one exists), a line without category goes under "Web入金", made when
// missing; the tables learn the names; the folder is remembered.
TEST_F(DownLoadFormTest, StatementLinesMarkedAndStored) {
  const QString stored = Store(Line("2024/04/02", "1A000001", "7A000001", -1000));
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"電気\t7A000001"}, 0);
  chosen_ = WriteFile("statements", "april.OFX", kStatement);
  TDownLoadForm form(nullptr);
  QStringList messages, loaded, toggled;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  bool accessBefore = true;
  const int result = RunModal(&form, {
      [&] {
        accessBefore = form.AccessBtn->isEnabled();
        UserClick(form.OpenBtn);
      },
      [&] {
        loaded = Rows(form, {0, 2, 4, 5, 6, 7});
        GrabWindow(&form, "download_statement");
        // A click on the third row's mark excludes it, a second includes it again.
        UserClick(form.CheckPaintBox, CheckPoint(form, 3));
      },
      [&] {
        toggled << QString::number(form.CheckList[3]);
        UserClick(form.CheckPaintBox, CheckPoint(form, 3));
      },
      [&] {
        toggled << QString::number(form.CheckList[3]);
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_FALSE(accessBefore);
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(loaded, QStringList({"2024/04/02|" + stored + "||1000|7A000001|1A000001|1",
                                 "2024/04/02|||1000|7A000001|1A000001|0",
                                 "2024/04/10||250000|||1A000001|0"}))
      << "the 1979 line is refused";
  EXPECT_EQ(toggled, QStringList({"1", "0"}));
  ASSERT_GE(messages.size(), 2);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("指定したファイルにはエラーデータがあります。\r　　1980年より前の日付：1件")));
  EXPECT_EQ(messages[1], QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？"));

  // Two lines appended; the journal holds the old line and the two new ones.
  ASSERT_EQ(register_->RowCount(), 5);
  EXPECT_EQ(Keys().size(), 3);
  QString web;
  for (const QString& row : CategoryList->Lines())
    if (row.mid(2, 1) == "6" && GetTabField(row, 2) == QStringLiteral("Web入金")) web = row.mid(2, 8);
  ASSERT_FALSE(web.isEmpty());
  EXPECT_EQ(register_->Cells(2, 3), web);
  EXPECT_EQ(GetSemicolonField(register_->Cells(0, 2), 1), "0020000");
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), QStringLiteral("電気"));
  EXPECT_EQ(GetSemicolonField(register_->Cells(6, 3), 2), "249000");
  QStringList acc;
  ReadIniList(nk::WorkSettingsFile(), kConvertAccSection, acc, 0);
  EXPECT_EQ(acc, QStringList({"みずほ銀行(555)\t1A000001"}));
  ASSERT_EQ(requests_.size(), 1u);
  EXPECT_EQ(requests_[0].filter, QStringLiteral("Money電子明細(*.OFX), AnserWeb明細(*.API)|*.OFX;*.API"));
  EXPECT_EQ(IniReadString(nk::WorkSettingsFile(), "SYSTEM", "DownLoadPath", QString()),
            QFileInfo(chosen_).absolutePath() + "/");
}

// The new-category line of the expense section, chosen for a deposit row, makes an expense
// category: the dialog gets the expense section's place and template, not those of the row's side.
TEST_F(DownLoadFormTest, NewCategoryTakesTheSectionOfTheChosenLine) {
  CategoryList->Insert(CategoryList->IndexOfKey(QStringLiteral("9H900000")),
                       QStringLiteral(".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"));
  chosen_ = WriteFile("newcat", "april.OFX", kStatement);
  int index = -2;
  QString row;
  nk::ExchangeServices().ExecuteCategoryAdd = [&](const QString&, int at, QString& newRow) {
    index = at;
    row = newRow;
    return static_cast<int>(mrCancel);
  };
  TDownLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord&) { return mrOk; });
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.Grid()->viewport(), CellCentre(form, 6, 3)); },  // the salary row: a deposit
      [&] { UserClick(form.DownLoadFrame->Btn); },
      [&] { EXPECT_TRUE(nktest::OpenGroup("7H900000")); },
      [&] {},
      [&] { EXPECT_TRUE(nktest::PickCode("7N900000")); },
      [&] { UserClick(form.CancelBtn); },
  });
  EXPECT_EQ(index, CategoryList->IndexOfKey(QStringLiteral("7N900000")));
  EXPECT_EQ(row, QStringLiteral(".27A000000"));
}

// Esc in a cell's pick list closes the list only: the window, and every choice made in it, stay.
TEST_F(DownLoadFormTest, EscInACellsPickListClosesOnlyTheList) {
  chosen_ = WriteFile("esclist", "april.OFX", kStatement);
  TDownLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord&) { return mrOk; });
  bool listOpen = false, windowOpen = false, listAfter = true;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.Grid()->viewport(), CellCentre(form, 6, 3)); },
      [&] { UserClick(form.DownLoadFrame->Btn); },
      [&] {
        QWidget* list = nktest::OpenPopup();
        listOpen = list != nullptr;
        if (list != nullptr) nktest::UserKey(list, Qt::Key_Escape);
      },
      [&] {
        windowOpen = form.isVisible();
        listAfter = nktest::OpenPopup() != nullptr;
      },
      [&] { UserClick(form.CancelBtn); },
  });
  EXPECT_TRUE(listOpen);
  EXPECT_TRUE(windowOpen) << "Esc closed the window with the list";
  EXPECT_FALSE(listAfter);
  EXPECT_EQ(result, mrCancel);
}

// The same on a window system, Esc from the keyboard: the list of either column, opened by a real
// click on the cell's button, by Down or Alt+Down in the cell, or by a double-click on it; Esc
// pressed, or held down until the keyboard repeats it (the repeats must not reach the window).
TEST_F(DownLoadFormTest, EscInACellsPickListClosesOnlyTheListOnAWindowSystem) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("DownLoadFormTest.EscInACellsPickListClosesOnlyTheListOnAWindowSystem"));
    return;
  }
  struct Case {
    const char* name;
    int col;
    const char* open;  // xdotool's key, or "click" on the button, or "double-click" on the cell
    bool held;         // Esc held down past the keyboard's repeat delay
  } cases[] = {{"category, by the button", 6, "click", false},
               {"category, by Down", 6, "Down", false},
               {"account, by the button", 7, "click", false},
               {"category, by a double-click", 6, "double-click", false},
               {"category, by Alt+Down, Esc held", 6, "alt+Down", true},
               {"account, by the button, Esc held", 7, "click", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chosen_ = WriteFile(QStringLiteral("esclistx%1").arg(&c - cases), "april.OFX", kStatement);
    TDownLoadForm form(nullptr);
    nktest::ScopedMessageResponder answers([](const nk::MessageRecord&) { return mrOk; });
    bool listOpen = false, windowOpen = false, listAfter = true;
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.Grid()->viewport(), CellCentre(form, c.col, 3)); },
        [&] {
          // Active as the server has it: the window manager's focus, coming later, would close the list.
          ASSERT_TRUE(nktest::WaitForActiveOnServer(&form)) << "the window did not become active on the X server";
          const QString open = QString::fromLatin1(c.open);
          const QPoint at = open == u"double-click"
                                ? form.Grid()->viewport()->mapToGlobal(CellCentre(form, c.col, 3))
                                : form.DownLoadFrame->Btn->mapToGlobal(form.DownLoadFrame->Btn->rect().center());
          if (open == u"click" || open == u"double-click") {
            nktest::XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
            if (open == u"click") nktest::XDoTool({"click", "1"});
            else nktest::XDoTool({"click", "--repeat", "2", "--delay", "80", "1"});
          } else {
            nktest::XDoTool({"key", open});
          }
          listOpen = QTest::qWaitFor([] { return nktest::OpenPopup() != nullptr; }, nktest::kWindowWaitMs);
          ASSERT_TRUE(listOpen) << "the list did not open";
          if (c.held) {
            nktest::XDoTool({"keydown", "Escape"});
            QTest::qWait(1500);  // past the repeat delay: the keyboard repeats the key meanwhile
            nktest::XDoTool({"keyup", "Escape"});
          } else {
            nktest::XDoTool({"key", "Escape"});
          }
          EXPECT_TRUE(QTest::qWaitFor([] { return nktest::OpenPopup() == nullptr; }, nktest::kWindowWaitMs))
              << "Esc did not close the list";
          // Every event of the key has been read once a later pointer move has come through (a
          // move onto the place the pointer already holds would keep --sync waiting: step off first).
          nktest::XDoTool({"mousemove", QString::number(at.x() + 2), QString::number(at.y())});
          nktest::XDoTool({"mousemove", "--sync", QString::number(at.x() + 1), QString::number(at.y())});
          QCoreApplication::processEvents();
          windowOpen = form.isVisible();
          listAfter = nktest::OpenPopup() != nullptr;
        },
        [&] { UserClick(form.CancelBtn); },
    });
    EXPECT_TRUE(listOpen);
    EXPECT_TRUE(windowOpen) << "Esc closed the window with the list";
    EXPECT_FALSE(listAfter);
  }
}

// A statement taken in twice: the row given a category in the window and the row stored without
// one (under the fallback Web出金, after the question) are both marked as taken in when the same
// statement is opened again, and taking it in again stores nothing twice.
TEST_F(DownLoadFormTest, AStatementTakenInAgainMarksEveryStoredRow) {
  const int other = CategoryList->IndexOfKey(QStringLiteral("7A800000"));
  CategoryList->Insert(other, QStringLiteral(".37A000002\t水道代\t\t7A"));
  CategoryList->Insert(other, QStringLiteral("-27F000002\t水道光熱費\t\t7F"));
  CategoryList->Insert(CategoryList->IndexOfKey(QStringLiteral("9H900000")),
                       QStringLiteral(".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"));
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"電気\t7A000001"}, 0);
  chosen_ = WriteFile("twice", "may.OFX",
                      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                      "<ACCTID>555\r\n</BANKACCTFROM>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>水道局\r\n</STMTTRN>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240506\r\n<TRNAMT>-2200\r\n<NAME>ネット決済\r\n</STMTTRN>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240507\r\n<TRNAMT>-1000\r\n<NAME>電気\r\n</STMTTRN>\r\n</OFX>\r\n");
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  {
    TDownLoadForm form(nullptr);
    const int result = RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] { UserClick(form.Grid()->viewport(), CellCentre(form, 6, 1)); },
        [&] { UserClick(form.DownLoadFrame->Btn); },  // the list opens at the expense section
        [&] { EXPECT_TRUE(nktest::PickCode("7A000002")); },
        [&] { UserClick(form.AccessBtn); },
    });
    ASSERT_EQ(result, mrOk);
  }
  ASSERT_TRUE(messages.contains(QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？")));
  ASSERT_EQ(Keys().size(), 3);
  EXPECT_EQ(register_->Cells(2, 1).left(8), "7A000002");

  QStringList again;
  {
    TDownLoadForm form(nullptr);
    RunModal(&form, {
        [&] { UserClick(form.OpenBtn); },
        [&] {
          TFileGrid* g = form.Grid();
          for (int r = 1; r < g->RowCount(); ++r)
            again << g->Cells(1, r) + "|" + (g->Cells(2, r).isEmpty() ? "new" : "taken in") + "|" +
                         QString::number(form.CheckList[r]);
          UserClick(form.AccessBtn);
        },
    });
  }
  EXPECT_EQ(again, QStringList({QStringLiteral("水道局|taken in|1"), QStringLiteral("ネット決済|taken in|1"),
                                QStringLiteral("電気|taken in|1")}));
  EXPECT_EQ(Keys().size(), 3) << "nothing stored twice";
}

// The journal holds one web line of 食費; the new statement has two rows of that date, account and
// amount, その他 first and 食費 second. The 食費 row is the stored line and starts excluded; the
// その他 row is new and is stored: neither is doubled nor missing. A row without a category is
// never taken for a stored line.
TEST_F(DownLoadFormTest, ARowNeverTakesTheStoredLineAnotherRowMatchesExactly) {
  const QString food = Store(Line("2024/05/05", "1A000001", "7A000001", -2200, "0020000"));
  Store(Line("2024/05/06", "1A000001", "7A800000", -900, "0020000"));
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"雑貨店\t7A800000", "スーパー\t7A000001"}, 0);
  chosen_ = WriteFile("exactfirst", "june.OFX",
                      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                      "<ACCTID>555\r\n</BANKACCTFROM>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>雑貨店\r\n</STMTTRN>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>スーパー\r\n</STMTTRN>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240506\r\n<TRNAMT>-900\r\n<NAME>不明な店\r\n</STMTTRN>\r\n</OFX>\r\n");
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  QStringList shown;
  TDownLoadForm form(nullptr);
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        shown = Rows(form, {1, 2, 6});
        UserClick(form.AccessBtn);
      },
  });
  ASSERT_EQ(result, mrOk);
  EXPECT_EQ(shown, QStringList({QStringLiteral("雑貨店||7A800000|0"), QStringLiteral("スーパー|") + food + "|7A000001|1",
                                QStringLiteral("不明な店|||0")}));
  QStringList stored;
  for (int r = 1; r + 1 < register_->RowCount(); r += 2)
    stored << register_->Cells(1, r) + "|" + register_->Cells(2, r).left(8) + "|" + register_->Cells(6, r);
  EXPECT_EQ(stored.size(), 2) << stored.join(u'\n').toStdString();
  EXPECT_EQ(stored.value(0), QStringLiteral("2024/05/05|7A800000|-2200;-2200"));
  EXPECT_EQ(stored.value(1).left(11), QStringLiteral("2024/05/06|")) << "the row without a category is new";
}

// The same when the exact match comes from a category the user chooses in the window: the その他
// row first holds the stored 食費 line (no row matched it exactly); once 食費 is chosen for the
// other row, that row is the stored line and the その他 row is new.
TEST_F(DownLoadFormTest, ACategoryChosenThatMatchesAStoredLineExactlyTakesItFromARowOfAnotherCategory) {
  const QString food = Store(Line("2024/05/05", "1A000001", "7A000001", -2200, "0020000"));
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"雑貨店\t7A800000"}, 0);
  chosen_ = WriteFile("chosenexact", "june.OFX",
                      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                      "<ACCTID>555\r\n</BANKACCTFROM>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>雑貨店\r\n</STMTTRN>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>不明な店\r\n</STMTTRN>\r\n</OFX>\r\n");
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrNo : mrOk; });
  TDownLoadForm form(nullptr);
  QStringList opened, chosen;
  bool picked = false;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        opened = Rows(form, {1, 2, 6});
        UserClick(form.Grid()->viewport(), CellCentre(form, 6, 2));
      },
      [&] { UserClick(form.DownLoadFrame->Btn); },
      [&] {
        picked = nktest::PickCode("7A000001");
        if (!picked) nktest::OpenGroup("7H900000");
      },
      [&] {
        if (!picked) picked = nktest::PickCode("7A000001");
      },
      [&] {
        chosen = Rows(form, {1, 2, 6});
        UserClick(form.AccessBtn);
      },
  });
  ASSERT_EQ(result, mrOk);
  ASSERT_TRUE(picked);
  EXPECT_EQ(opened, QStringList({QStringLiteral("雑貨店|") + food + "|7A800000|1", QStringLiteral("不明な店|||0")}));
  EXPECT_EQ(chosen, QStringList({QStringLiteral("雑貨店||7A800000|0"), QStringLiteral("不明な店|") + food + "|7A000001|1"}));
  QStringList stored;
  for (int r = 1; r + 1 < register_->RowCount(); r += 2)
    stored << register_->Cells(1, r) + "|" + register_->Cells(2, r).left(8) + "|" + register_->Cells(6, r);
  EXPECT_EQ(stored, QStringList{QStringLiteral("2024/05/05|7A800000|-2200;-2200")}) << "食費 stored twice, その他 missing";
}

// A row the user left out by hand stays left out whatever the stored lines do: the その他 row,
// excluded by a click on its mark, takes the stored 食費 line while the 八百屋 row is put under
// その他 too, and gives it back when 食費 is chosen again; its mark is the user's and stays, and
// nothing is stored.
TEST_F(DownLoadFormTest, ARowLeftOutByHandStaysLeftOutWhenItGivesBackAStoredLine) {
  const QString food = Store(Line("2024/05/05", "1A000001", "7A000001", -2200, "0020000"));
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"雑貨店\t7A800000", "八百屋\t7A000001"}, 0);
  chosen_ = WriteFile("byhand", "june.OFX",
                      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                      "<ACCTID>555\r\n</BANKACCTFROM>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>雑貨店\r\n</STMTTRN>\r\n"
                      "<STMTTRN>\r\n<DTPOSTED>20240505\r\n<TRNAMT>-2200\r\n<NAME>八百屋\r\n</STMTTRN>\r\n</OFX>\r\n");
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrNo : mrOk; });
  TDownLoadForm form(nullptr);
  QStringList opened, moved, back;
  QList<bool> picked;
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        opened = Rows(form, {1, 2, 6});
        UserClick(form.CheckPaintBox, CheckPoint(form, 1));  // the user leaves the その他 row out
      },
      [&] { UserClick(form.CheckPaintBox, CheckPoint(form, 2)); },  // and takes the 八百屋 row in
      [&] { UserClick(form.Grid()->viewport(), CellCentre(form, 6, 2)); },
      [&] { UserClick(form.DownLoadFrame->Btn); },
      [&] { picked << nktest::PickCode("7A800000"); },
      [&] {
        moved = Rows(form, {1, 2, 6});
        UserClick(form.Grid()->viewport(), CellCentre(form, 6, 2));
      },
      [&] { UserClick(form.DownLoadFrame->Btn); },
      [&] { picked << nktest::PickCode("7A000001"); },
      [&] {
        back = Rows(form, {1, 2, 6});
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(picked, QList<bool>({true, true}));
  EXPECT_EQ(opened, QStringList({QStringLiteral("雑貨店||7A800000|0"), QStringLiteral("八百屋|") + food + "|7A000001|1"}));
  EXPECT_EQ(moved, QStringList({QStringLiteral("雑貨店|") + food + "|7A800000|1", QStringLiteral("八百屋||7A800000|0")}));
  EXPECT_EQ(back, QStringList({QStringLiteral("雑貨店||7A800000|1"), QStringLiteral("八百屋|") + food + "|7A000001|1"}))
      << "the row the user left out is taken in again";
  QStringList stored;
  for (int r = 1; r + 1 < register_->RowCount(); r += 2)
    if (!register_->Cells(1, r).isEmpty()) stored << register_->Cells(1, r) + "|" + register_->Cells(2, r).left(8);
  EXPECT_TRUE(stored.isEmpty()) << stored.join(u',').toStdString();
}

// The check column keeps its marks while the grid is scrolled sideways: a column widened by its
// edge, then the grid scrolled right with its scroll bar, the first column out of sight.
TEST_F(DownLoadFormTest, CheckMarksStayWhenTheGridIsScrolledSideways) {
  Store(Line("2024/04/02", "1A000001", "7A000001", -1000));
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"電気\t7A000001"}, 0);
  chosen_ = WriteFile("sideways", "april.OFX", kStatement);
  TDownLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  const auto marks = [&form] {
    const QImage column = form.CheckPaintBox->grab().toImage();
    const TRect head = form.Grid()->CellRect(form.Grid()->LeftCol(), 0);
    const QPoint below = form.CheckPaintBox->mapFrom(&form, form.Grid()->viewport()->mapTo(&form, QPoint(0, head.Bottom)));
    return nktest::InkCount(column, QRect(2, below.y() + 1, column.width() - 4, column.height() - below.y() - 3),
                            [](QRgb p) { return qAbs(qRed(p) - qBlue(p)) > 60 || qGray(p) < 90; });
  };
  int before = 0, after = 0, left = 0;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        before = marks();
        TFileGrid* g = form.Grid();
        const TRect edge = g->CellRect(1, 0);
        nktest::UserPress(g->viewport(), QPoint(edge.Right - 1, edge.Top + edge.Height() / 2));
        nktest::UserMove(g->viewport(), QPoint(edge.Right + 400, edge.Top + edge.Height() / 2));
        nktest::UserRelease(g->viewport(), QPoint(edge.Right + 400, edge.Top + edge.Height() / 2));
      },
      [&] {
        QScrollBar* bar = form.Grid()->horizontalScrollBar();
        UserClick(bar, QPoint(bar->width() - 6, bar->height() / 2));
      },
      [&] {
        left = form.Grid()->LeftCol();
        after = marks();
        GrabWindow(&form, "download_sideways");
      },
  });
  EXPECT_GT(before, 100) << "three marks";
  EXPECT_GT(left, 0) << "scrolled sideways";
  EXPECT_EQ(after, before);
}

// Amounts beyond the range: a card line whose two amounts sum beyond it is refused when the
// file is read (it once went in as a wrapped-around sum). Lines that carry the register's
// running balance beyond the range and back are stored: the balance beyond it shows at the
// range's end, the one after it is true.
TEST_F(DownLoadFormTest, AnAmountBeyondTheRangeIsLeftOutAndBalancesPastItAreKept) {
  ActualListType = 5;
  register_->SetRowCount(1);
  ActGridSetLine(register_.get(), 1, "000000000001", "2024/12/01", "7A000001", "1A000001", "-920000000000000;0", "",
                 "-920000000000000;-920000000000000", "0000000;", "", "", "", "", "", "1");
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"ＶＩＳＡ(4980)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"通販\t7A000001", "高額\t7A000001", "大口\t7A000001", "返金\t6A000001"}, 0);
  chosen_ = WriteFile("agurippa", "card.AGR",
                      nk::ToAnsi(QStringLiteral("あぐりっぱ,1.0\r\n<START_CP_CARD_PAY>\r\nＶＩＳＡ,4980\r\n"
                                                "2024/12/20,高額,0,,920000000000000,,920000000000000,,2025/01/27\r\n"
                                                "2024/12/21,通販,0,,1000,,250,,2025/01/27\r\n"
                                                "2024/12/22,大口,0,,100000000000000,,0,,2025/01/27\r\n"
                                                "2024/12/23,返金,100000000000000,,0,,0,,2025/01/27\r\n<END_CP>\r\n")));
  TDownLoadForm form(nullptr);
  QStringList messages, loaded;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        loaded = Rows(form, {0, 4, 5});
        UserClick(form.AccessBtn);
      },
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(loaded, QStringList({"2024/12/21||1250|0", "2024/12/22||100000000000000|0", "2024/12/23|100000000000000||0"}));
  EXPECT_EQ(form.CheckList[2], 0);  // stored, though its balance is past the range
  ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("　　金額が大きすぎる：1件"))) << messages[0].toStdString();
  ASSERT_EQ(register_->RowCount(), 9);  // the first line and the three read
  EXPECT_EQ(register_->Cells(6, 3), "-1250;-920000000001250");
  EXPECT_EQ(register_->Cells(6, 5), "-100000000000000;" + nk::CurrencyText(Currency::FromRaw(INT64_MIN)));
  EXPECT_EQ(register_->Cells(6, 7), "100000000000000;-920000000001250");
  EXPECT_EQ(Keys().size(), 3);
}

// Lines appended to a register whose last balance stopped at the range's end continue the true
// balance, the sum of the register's lines, not the stopped figure (read as none, it was 0).
TEST_F(DownLoadFormTest, AppendedLinesContinueTheTrueBalancePastTheRange) {
  ActualListType = 5;
  const QString big = QStringLiteral("900000000000000");
  register_->SetRowCount(1);
  ActGridSetLine(register_.get(), 1, "000000000001", "2024/12/01", "6A000001", "1A000001", big + ";0", "", big + ";" + big,
                 "0000000;", "", "", "", "", "", "1");
  ActGridSetLine(register_.get(), 3, "000000000002", "2024/12/02", "6A000001", "1A000001", big + ";0", "",
                 big + ";" + nk::CurrencyText(Currency::FromRaw(INT64_MAX)), "0000000;", "", "", "", "", "", "2");
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"ＶＩＳＡ(4980)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"大口\t7A000001"}, 0);
  chosen_ = WriteFile("agurippa", "back.AGR",
                      nk::ToAnsi(QStringLiteral("あぐりっぱ,1.0\r\n<START_CP_CARD_PAY>\r\nＶＩＳＡ,4980\r\n"
                                                "2024/12/21,大口,0,,900000000000000,,0,,2025/01/27\r\n<END_CP>\r\n")));
  TDownLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { UserClick(form.AccessBtn); }});
  ASSERT_EQ(register_->RowCount(), 7);
  EXPECT_EQ(register_->Cells(6, 5), "-" + big + ";" + big);
  EXPECT_EQ(register_->Cells(6, 6), "3");
}

// A statement line whose name runs past what a memo holds is stored with the memo cut to the
// memo's length (the full name ran past the register's row and ended the program), and the
// closing note says so.
TEST_F(DownLoadFormTest, ALongNameIsStoredCutWithANote) {
  register_->SetRecordSize(511);  // the row record of the register window's grid
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  const QString longName(600, u'長');
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"電気\t7A000001", longName + "\t7A000001"}, 0);
  const QByteArray ofx =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
      "<ACCTID>555\r\n</BANKACCTFROM>\r\n<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>" +
      longName.toUtf8() +
      "\r\n</STMTTRN>\r\n<STMTTRN>\r\n<DTPOSTED>20240403\r\n<TRNAMT>-500\r\n<NAME>電気\r\n</STMTTRN>\r\n</OFX>\r\n";
  chosen_ = WriteFile("statements", "long.OFX", ofx);
  TDownLoadForm form(nullptr);
  const nktest::StoreRun run = nktest::ClickThrough(&form, {form.OpenBtn, form.AccessBtn});
  const QStringList& messages = run.messages;
  const int result = run.result;
  EXPECT_EQ(result, mrOk);
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_EQ(messages.last(), QStringLiteral("メモが長すぎるため、末尾を切り詰めて取り込んだ明細データがあります：1件"));
  ASSERT_EQ(register_->RowCount(), 5);
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), QString(120, u'長'));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 4), 2), QStringLiteral("電気"));
  EXPECT_EQ(Keys().size(), 2);
}

// Handheld data: stored under "Palm出金" with the memo made of the handheld texts; the file
// leaves its folder for the staging copy; a close without saving brings it back, but never over
// a file the handheld edition wrote there since.
TEST_F(DownLoadFormTest, HandheldFileStagedAndWrittenBack) {
  ActualListType = 3;
  // Where "Palm出金" is made.
  CategoryList->Insert(CategoryList->IndexOfKey(QStringLiteral("9H900000")),
                       QStringLiteral(".27N900000\t新しい支出カテゴリーを作る．．．\t\t7N"));
  const QByteArray data = nk::ToAnsi(QStringLiteral(
      "DATAVERSION=VER.4.0\r\nUSERNAME=山田\r\n<ACTUAL START>\r\n2024/05/03\t外食\t普通預金\t0\t1500\t昼\r\n<ACTUAL END>\r\n"));
  chosen_ = WriteFile("palm", "mini.BTP", data);
  TDownLoadForm form(nullptr);
  QString version, user;
  nktest::ScopedMessageResponder answers([](const nk::MessageRecord& m) { return m.type == mtConfirmation ? mrYes : mrOk; });
  const int result = RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        version = form.NameLabel1->text();
        user = form.NameLabel2->text();
        GrabWindow(&form, "download_handheld");
        UserClick(form.AccessBtn);
      },
  });
  ASSERT_EQ(result, mrOk);
  EXPECT_EQ(version, "VER.4.0");
  EXPECT_EQ(user, QStringLiteral("山田"));
  EXPECT_EQ(GetSemicolonField(register_->Cells(2, 2), 2), QStringLiteral("《外食》昼"));
  EXPECT_EQ(GetSemicolonField(register_->Cells(0, 2), 1), "0030000");
  EXPECT_EQ(Keys().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(chosen_));
  EXPECT_EQ(HandheldFileList, QStringList({chosen_}));
  EXPECT_EQ(nktest::ReadAllBytes(UserPath + "Temp/Nokaru_0.BTP"), data);
  // The user is told where the file went, and that an unsaved close gives it back.
  EXPECT_EQ(answers.Texts().value(answers.Texts().size() - 1),
            QStringLiteral("取り込んだPalmデータファイルを次の場所に移動しました。\r\r") + UserPath +
                "Temp/Nokaru_0.BTP\r\rデータを保存しないで閉じると、ファイルは元の場所に戻ります。\r\r" + chosen_);

  // Written back where nothing is.
  form_->WriteBackHandheldFiles();
  EXPECT_EQ(nktest::ReadAllBytes(chosen_), data);
  EXPECT_TRUE(HandheldFileList.isEmpty());

  // The same file back in its place: nothing to do, nothing said.
  HandheldFileList = QStringList({chosen_});
  form_->WriteBackHandheldFiles();
  EXPECT_EQ(nktest::ReadAllBytes(chosen_), data);
  EXPECT_EQ(QDir(QFileInfo(chosen_).absolutePath()).entryList(QDir::Files), QStringList({"mini.BTP"}));

  // A newer file stays; the staged copy goes beside it and the user is told.
  HandheldFileList = QStringList({chosen_});
  nktest::WriteAllBytes(chosen_, "newer");
  QStringList told;
  nktest::ScopedMessageResponder seen([&](const nk::MessageRecord& m) {
    told << m.text;
    return mrOk;
  });
  form_->WriteBackHandheldFiles();
  EXPECT_EQ(nktest::ReadAllBytes(chosen_), QByteArray("newer"));
  const QString beside = QFileInfo(chosen_).absolutePath() + "/mini_Nokaru.BTP";
  EXPECT_EQ(nktest::ReadAllBytes(beside), data);
  ASSERT_EQ(told.size(), 1);
  EXPECT_TRUE(told[0].contains(beside));
}

// A large handheld file is read and stored under the progress window, whose Cancel stops
// either: the read leaves the window empty; the store says what it stored and leaves the file
// where it is.
TEST_F(DownLoadFormTest, CancelOnTheProgressWindowStopsTheReadAndTheStore) {
  ActualListType = 3;
  QByteArray data = nk::ToAnsi(QStringLiteral("DATAVERSION=VER.4.0\r\nUSERNAME=山田\r\n<ACTUAL START>\r\n"));
  const QByteArray line = nk::ToAnsi(QStringLiteral("2024/05/03\t外食\t普通預金\t0\t1500\t昼\r\n"));
  while (data.size() < (3 << 19)) data += line;
  data += "<ACTUAL END>\r\n";
  chosen_ = WriteFile("palm", "large.BTP", data);
  TDownLoadForm form(nullptr);
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return m.type == mtConfirmation ? mrYes : mrOk;
  });
  bool readCancelled = false, storeCancelled = false, accessAfterRead = true;
  int rowsAfterRead = -1, rowsRead = -1;
  const int result = RunModal(&form, {
      [&] {
        nktest::CancelOnProgress cancel;
        UserClick(form.OpenBtn);
        readCancelled = cancel.Clicked();
        rowsAfterRead = form.Grid()->RowCount();
        accessAfterRead = form.AccessBtn->isEnabled() || !form.Grid()->Cells(0, 1).isEmpty();
      },
      [&] { UserClick(form.OpenBtn); },
      [&] {
        rowsRead = form.Grid()->RowCount() - 1;
        nktest::CancelOnProgress cancel;
        UserClick(form.AccessBtn);
        storeCancelled = cancel.Clicked();
      },
  });
  EXPECT_TRUE(readCancelled);
  EXPECT_EQ(rowsAfterRead, 2);
  EXPECT_FALSE(accessAfterRead);
  EXPECT_GT(rowsRead, 10000);
  EXPECT_TRUE(storeCancelled);
  EXPECT_EQ(result, mrOk);
  ASSERT_GE(messages.size(), 2);
  EXPECT_EQ(messages[0], QStringLiteral("ファイルの読み込みを中止しました。"));
  EXPECT_EQ(messages.last(), QStringLiteral("取り込みを中止しました。\r\r明細データは取り込まれていません。"));
  EXPECT_TRUE(Keys().isEmpty());
  EXPECT_TRUE(QFileInfo::exists(chosen_)) << "a file not stored whole stays in its folder";
  EXPECT_TRUE(HandheldFileList.isEmpty());
}

// A line the data module refuses (here a transfer to the dollar account, which has no rate to
// give its counter amount) is not stored: it stays in the register unstored, its key of zeros, for
// the user to correct there, the line after it is stored, the closing note
// says where the refused one is, and a handheld file not stored whole stays in its folder.
TEST_F(DownLoadFormTest, ALineTheDataModuleRefusesStaysUnstoredInTheRegister) {
  struct Case {
    int source;
    const char* file;
    QByteArray bytes;
  };
  const Case cases[] = {
      {4, "refused.OFX",
       "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
       "<ACCTID>555\r\n</BANKACCTFROM>\r\n"
       "<STMTTRN>\r\n<DTPOSTED>20240503\r\n<TRNAMT>-1500\r\n<NAME>外貨両替\r\n</STMTTRN>\r\n"
       "<STMTTRN>\r\n<DTPOSTED>20240504\r\n<TRNAMT>-700\r\n<NAME>電気\r\n</STMTTRN>\r\n</OFX>\r\n"},
      {3, "refused.BTP",
       nk::ToAnsi(QStringLiteral("DATAVERSION=VER.4.0\r\nUSERNAME=山田\r\n<ACTUAL START>\r\n"
                                 "2024/05/03\t外貨両替\t普通預金\t0\t1500\t\r\n"
                                 "2024/05/04\t電気\t普通預金\t0\t700\t\r\n<ACTUAL END>\r\n"))},
  };
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"外貨両替\t1A000002", "電気\t7A000001"}, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ActualListType = c.source;
    HandheldFileList.clear();
    register_->SetRowCount(1);
    chosen_ = WriteFile(QStringLiteral("refused%1").arg(c.source), c.file, c.bytes);
    const int keysBefore = Keys().size();
    TDownLoadForm form(nullptr);
    const nktest::StoreRun run = nktest::ClickThrough(&form, {form.OpenBtn, form.AccessBtn});
    const QStringList& messages = run.messages;
    const int result = run.result;
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(Keys().size(), keysBefore + 1) << "only the expense line is stored";
    ASSERT_EQ(register_->RowCount(), 5) << "the refused line stays, unstored, for the user to correct";
    EXPECT_EQ(register_->Cells(0, 1), "000000000000");
    EXPECT_EQ(register_->Cells(1, 1), "2024/05/03");
    EXPECT_EQ(register_->Cells(2, 1), "1A000002");
    EXPECT_FALSE(IsZeroText(register_->Cells(0, 3)));
    EXPECT_EQ(register_->Cells(1, 3), "2024/05/04");
    EXPECT_EQ(register_->Cells(6, 3), "-700;-2200") << "the balance runs on as over a line typed and not stored";
    EXPECT_EQ(register_->Cells(6, 4), "2");
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), QStringLiteral("登録できなかった明細データがあります：1件\r"
                                              "（登録されていない明細として残しています。内容を修正して登録してください。）"));
    EXPECT_TRUE(QFileInfo::exists(chosen_));
    EXPECT_TRUE(HandheldFileList.isEmpty());
  }
}

// A table error while storing (here the journal's line numbers are used up) stops the store as
// Cancel would: the user is told the error and that nothing was stored, the window still closes
// with what was stored, and a handheld file stays in its folder.
TEST_F(DownLoadFormTest, ATableErrorStopsTheStore) {
  ActualListType = 3;
  TActData last = Line("2024/01/01", "1A000001", "7A000001", -1);
  QString actNo = QStringLiteral("999999990000");
  bool moved = false, renewed = false;
  form_->ActualWrite(actNo, last, moved, renewed);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, QStringList{"電気\t7A000001"}, 0);
  chosen_ = WriteFile("tableerror", "mini.BTP",
                      nk::ToAnsi(QStringLiteral("DATAVERSION=VER.4.0\r\nUSERNAME=山田\r\n<ACTUAL START>\r\n"
                                                "2024/05/04\t電気\t普通預金\t0\t700\t\r\n<ACTUAL END>\r\n")));
  TDownLoadForm form(nullptr);
  const nktest::StoreRun run = nktest::ClickThrough(&form, {form.OpenBtn, form.AccessBtn});
  const QStringList& messages = run.messages;
  const int result = run.result;
  EXPECT_EQ(result, mrOk);
  ASSERT_EQ(messages.size(), 2) << messages.join(" | ").toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("numbering exhausted"))) << messages[0].toStdString();
  EXPECT_EQ(messages[1], QStringLiteral("取り込みを中止しました。\r\r明細データは取り込まれていません。"));
  EXPECT_EQ(register_->RowCount(), 1);
  EXPECT_EQ(Keys().size(), 1);
  EXPECT_TRUE(QFileInfo::exists(chosen_));
  EXPECT_TRUE(HandheldFileList.isEmpty());
}

// Cancel on the progress window while a large statement is parsed, for every parser: the window
// keeps nothing of the file, says so, and the intermediate file is gone.
TEST_F(DownLoadFormTest, CancelWhileAStatementIsParsedKeepsNothing) {
  const auto repeat = [](QByteArray head, const QByteArray& line, const QByteArray& tail) {
    while (head.size() < (3 << 19)) head += line;
    return head + tail;
  };
  struct Case {
    int listType;
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {4, "large.OFX",
       repeat("OFXHEADER:100\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n<ACCTID>555\r\n",
              QStringLiteral("<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>電気\r\n</STMTTRN>\r\n").toUtf8(),
              "</OFX>\r\n")},
      // The same statement in the XML form on a single line.
      {4, "oneline.OFX",
       repeat("<?xml version=\"1.0\" encoding=\"UTF-8\"?><OFX><BANKACCTFROM><BANKID>0001</BANKID><ACCTID>555</ACCTID>",
              QStringLiteral("<STMTTRN><DTPOSTED>20240402</DTPOSTED><TRNAMT>-1000</TRNAMT><NAME>電気</NAME></STMTTRN>").toUtf8(),
              "</OFX>")},
      {4, "large.API",
       repeat({}, nk::ToAnsi(QStringLiteral("明細\t\t\t\t\t\tみずほ\t本店\t555\t\t\t\t出金\t\t\t4\t2\t0\t0\t1000\t\t電気\r\n")),
              {})},
      {5, "large.AGR",
       repeat(nk::ToAnsi(QStringLiteral("あぐりっぱ\r\n<START_CP_BANK_ORD>\r\nみずほ,本店,555\r\n")),
              nk::ToAnsi(QStringLiteral("2024/04/02,電気,0,,1000\r\n")), "<END_CP_BANK_ORD>\r\n")},
  };
  for (const Case& c : cases) {
    ActualListType = c.listType;
    chosen_ = WriteFile("large", c.name, c.bytes);
    TDownLoadForm form(nullptr);
    QStringList messages;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    bool cancelled = false, accessAfter = true;
    QString firstCell = QStringLiteral("?");
    RunModal(&form, {[&] {
                       nktest::CancelOnProgress cancel;
                       UserClick(form.OpenBtn);
                       cancelled = cancel.Clicked();
                       accessAfter = form.AccessBtn->isEnabled();
                       firstCell = form.Grid()->Cells(0, 1);
                     },
                     [&] { UserClick(form.CancelBtn); }});
    EXPECT_TRUE(cancelled) << c.name;
    EXPECT_EQ(messages, QStringList{QStringLiteral("ファイルの読み込みを中止しました。")}) << c.name;
    EXPECT_FALSE(accessAfter) << c.name;
    EXPECT_EQ(firstCell, QString()) << c.name;
    // Stopped while the grid took the parsed lines, the intermediate file would still be there.
    EXPECT_FALSE(QFileInfo::exists(nk::DLFilePath())) << c.name << ": stopped during the parse";
  }
}

// Files the window refuses, each with its message, the window staying empty.
TEST_F(DownLoadFormTest, RefusedFiles) {
  struct Case {
    int listType;
    const char* name;
    QByteArray bytes;
    const char* message;
  } cases[] = {
      {4, "a.txt", "x", "拡張子が OFX または API のファイルを指定してください。"},
      {4, "b.OFX", "OFXHEADER:100\r\n", "指定したファイルはMoney電子明細データファイルではありません。"},
      {4, "c.OFX", "<OFX></OFX>", "ファイルに有効なデータがありませんでした。"},
      {5, "d.OFX", "x", "拡張子が AGR のファイルを指定してください。"},
      {5, "e.AGR", "a,b", "指定したファイルはAgurippa電子明細データファイルではありません。"},
      {3, "f.BTP", "DATAVERSION=VER.3.0\r\n", "指定したファイルはPalmデータファイルではありません。"},
      {3, "g.BTP", "DATAVERSION=VER.3.0\r\n<ACTUAL START>\r\n", "指定したファイルはPalmデータファイルではありません。"},
      {3, "h.BTP", "<ACTUAL START>\r\n<ACTUAL END>\r\n", "指定したPalmデータファイルのバージョンは VER.4.0 ではありません。"},
  };
  int n = 0;
  for (const Case& c : cases) {
    ActualListType = c.listType;
    chosen_ = WriteFile(QStringLiteral("refused%1").arg(n++), c.name, c.bytes);
    TDownLoadForm form(nullptr);
    QStringList messages;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    bool enabled = true;
    RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { enabled = form.AccessBtn->isEnabled(); }});
    EXPECT_EQ(messages, QStringList({QString::fromUtf8(c.message)})) << c.name;
    EXPECT_FALSE(enabled) << c.name;
  }
}

// The bank list beside the program, damaged: a last line cut inside a character gives its bank
// no name, so the statement's account shows the bank's code, not a cut name; a line cut after a
// whole character keeps its name; a list that cannot be read is named in the message, not the
// statement.
TEST_F(DownLoadFormTest, DamagedBankListGivesTheCodeOrNamesTheList) {
  const QByteArray head = nk::ToAnsi(QStringLiteral("銀行コード,銀行名\r\n0005,三菱ＵＦＪ銀行\r\n"));
  const QByteArray mizuho = nk::ToAnsi(QStringLiteral("0001,みずほ銀行"));
  const QByteArray mizuhoUtf8 = QStringLiteral("銀行コード,銀行名\n0001,みずほ銀行").toUtf8();
  struct Case {
    const char* what;
    QByteArray bytes;      // empty: a file that cannot be read
    const char* account;   // the account text the statement's lines show; empty when not read
  } cases[] = {
      {"cut inside a CP932 character", head + mizuho.left(mizuho.size() - 7), "(0001 , 555)"},
      {"cut inside a UTF-8 character", mizuhoUtf8.left(mizuhoUtf8.size() - 7), "(0001 , 555)"},
      {"cut after a whole character", head + mizuho.left(mizuho.size() - 6), "みず(555)"},
      {"unreadable", QByteArray(), ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("banklist%1").arg(n++)) + "/";
    if (c.bytes.isEmpty()) {
      // A file every read of which fails, whoever runs the test.
      ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), ResourcePath + "Bank.lst"));
    } else {
      ASSERT_TRUE(nktest::WriteAllBytes(ResourcePath + "Bank.lst", c.bytes));
    }
    chosen_ = WriteFile(QStringLiteral("banklist-statement%1").arg(n), "april.OFX", kStatement);
    TDownLoadForm form(nullptr);
    QStringList messages, accounts;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                     [&] {
                       for (int r = 1; r < form.Grid()->RowCount(); ++r) accounts << form.Grid()->Cells(3, r);
                     }});
    if (*c.account != '\0') {
      EXPECT_EQ(accounts, QStringList(3, QString::fromUtf8(c.account)));
    } else {
      ASSERT_FALSE(messages.isEmpty());
      EXPECT_TRUE(messages.last().contains(QDir::toNativeSeparators(ResourcePath + "Bank.lst"))) << messages.last().toStdString();
    }
  }
}

// The bank list beside the program through the bad lines other imports are tried with: each
// bank whose line holds a code and a name gives its name to the statement's account; a line that
// is no bank's line (a broken quote's second half, a heading repeated) names nothing, and the
// banks after it keep theirs; the list's encoding is read from its bytes; nothing stops the import.
TEST_F(DownLoadFormTest, BankListLinesGiveTheirNamesWhateverTheLinesAround) {
  QByteArray statement = "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n";
  for (const char* bank : {"0001", "0005", "0009"})
    statement += QByteArray("<BANKACCTFROM>\r\n<BANKID>") + bank + "\r\n<ACCTID>555\r\n</BANKACCTFROM>\r\n"
                 "<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>電気\r\n</STMTTRN>\r\n";
  statement += "</OFX>\r\n";
  const QString head = QStringLiteral("銀行コード,銀行名\r\n");
  const QString three = QStringLiteral("0001,みずほ銀行\r\n0005,三菱ＵＦＪ銀行\r\n0009,三井住友銀行\r\n");
  const QString million(1000000, QChar(u'長'));
  const QStringList named = {"みずほ銀行(555)", "三菱ＵＦＪ銀行(555)", "三井住友銀行(555)"};
  // A line that gives no bank its name is named in one message; the statement comes in all the same.
  const auto notRead = [](const char* kinds) {
    return QStringList{QStringLiteral("銀行リストファイル（Bank.lst）に、読み込めない行がありました。\r") +
                       QString::fromUtf8(kinds) +
                       QStringLiteral("\r\rこれらの行は読み込みませんでした。銀行名の分からない口座は、銀行コードで表示しています。")};
  };
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList accounts;  // the account text of the statement's three lines
    QStringList messages = {};
  } cases[] = {
      {"Shift_JIS", nk::ToAnsi(head + three), named},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + (head + three).toUtf8(), named},
      {"UTF-8 without a mark", (head + three).toUtf8(), named},
      {"lines ending in LF alone", nk::ToAnsi(head + three).replace("\r\n", "\n"), named},
      {"a line dated before 1980 among them",
       nk::ToAnsi(head + QStringLiteral("1979/12/31,古い日付\r\n") + three), named},
      {"full-width digits in a code",
       nk::ToAnsi(head + QStringLiteral("０００１,全角の銀行\r\n0005,三菱ＵＦＪ銀行\r\n0009,三井住友銀行\r\n")),
       {"(0001 , 555)", named[1], named[2]}},
      {"a quoted name broken over two lines",
       nk::ToAnsi(head + QStringLiteral("0001,\"みずほ\r\n銀行\"\r\n0005,三菱ＵＦＪ銀行\r\n0009,三井住友銀行\r\n")),
       {"みずほ(555)", named[1], named[2]}, notRead("　　銀行コードと銀行名がそろっていない：3 行目")},
      {"a name of a million characters",
       nk::ToAnsi(head + QStringLiteral("0001,") + million + QStringLiteral("\r\n0005,三菱ＵＦＪ銀行\r\n0009,三井住友銀行\r\n")),
       {QString(40, QChar(u'長')), named[1], named[2]}},
      {"a quoted name holding a comma",
       nk::ToAnsi(head + QStringLiteral("0001,\"みずほ,銀行\",本店\r\n0005,三菱ＵＦＪ銀行\r\n0009,三井住友銀行\r\n")),
       {"みずほ,銀行(555)", named[1], named[2]}},
      {"control characters", nk::ToAnsi(head + QStringLiteral("0001,みずほ\x01銀行\x1f\r\n\x02") + three.mid(12)),
       named},
      {"tabs inside a name and before a comma",
       nk::ToAnsi(head + QStringLiteral("0001\t,みずほ\t銀行\r\n0005,\t三菱ＵＦＪ\t銀行\t\r\n0009,三井住友銀行\r\n")), named},
      {"a last line cut without its line end", nk::ToAnsi(head + three).chopped(2), named},
      {"an empty file", QByteArray(" ").chopped(1), {"(0001 , 555)", "(0005 , 555)", "(0009 , 555)"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("banklines%1").arg(n++)) + "/";
    ASSERT_TRUE(nktest::WriteAllBytes(ResourcePath + "Bank.lst", c.bytes));
    chosen_ = WriteFile(QStringLiteral("banklines-statement%1").arg(n), "april.OFX", statement);
    TDownLoadForm form(nullptr);
    QStringList messages, accounts;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                     [&] {
                       for (int r = 1; r < form.Grid()->RowCount(); ++r) accounts << form.Grid()->Cells(3, r).left(40);
                     }});
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(accounts, c.accounts);
  }
}

// The bank list's own bad lines, each kind alone and together: a line without a code or a name, a
// code an earlier line already had, a last line cut inside a character. The statement import names
// them by their line numbers (the heading is line 1), once, in one message, and still brings every
// statement line in; a bank whose line gave no name shows its code. Blank lines and a spreadsheet's
// empty rows lose nothing and are not named; a code that is no number is a code as written.
TEST_F(DownLoadFormTest, BankListLinesNotReadAreNamedOnceWhileTheStatementComesIn) {
  // A statement of one line for each bank code given.
  const auto statementOf = [](const QStringList& banks) {
    QByteArray statement = "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n";
    for (const QString& bank : banks)
      statement += "<BANKACCTFROM>\r\n<BANKID>" + bank.toUtf8() + "\r\n<ACCTID>555\r\n</BANKACCTFROM>\r\n"
                   "<STMTTRN>\r\n<DTPOSTED>20240402\r\n<TRNAMT>-1000\r\n<NAME>電気\r\n</STMTTRN>\r\n";
    return statement + "</OFX>\r\n";
  };
  const QString head = QStringLiteral("銀行コード,銀行名\r\n");
  const QString mizuho = QStringLiteral("0001,みずほ銀行\r\n");
  const QString ufj = QStringLiteral("0005,三菱ＵＦＪ銀行\r\n");
  const QString smbc = QStringLiteral("0009,三井住友銀行\r\n");
  const QStringList named = {"みずほ銀行(555)", "三菱ＵＦＪ銀行(555)", "三井住友銀行(555)"};
  const QString lead = QStringLiteral("銀行リストファイル（Bank.lst）に、読み込めない行がありました。\r");
  const QString tail = QStringLiteral("\r\rこれらの行は読み込みませんでした。銀行名の分からない口座は、銀行コードで表示しています。");
  QString manyShort;  // 23 lines of a code alone, lines 2 to 24
  for (int i = 0; i < 23; ++i) manyShort += QStringLiteral("%1\r\n").arg(100 + i, 4, 10, QChar(u'0'));
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList accounts;  // the account text of the statement's three lines
    QString kinds;         // the message's lines of kinds; empty: no message
    QStringList banks = {"0001", "0005", "0009"};  // the statement's bank codes
  } cases[] = {
      {"a good list", nk::ToAnsi(head + mizuho + ufj + smbc), named, {}},
      {"blank lines and empty rows",
       nk::ToAnsi(head + mizuho + QStringLiteral("\r\n,,\r\n \t \r\n") + ufj + QStringLiteral(" , \r\n") + smbc), named, {}},
      // The first line of a code names its bank, with no name too: the lines after it are not read.
      {"a code without its name's cell or with an empty one before the code's named line",
       nk::ToAnsi(head + QStringLiteral("0001\r\n0005,\r\n") + mizuho + ufj + smbc),
       {"(0001 , 555)", "(0005 , 555)", named[2]},
       QStringLiteral("　　銀行コードと銀行名がそろっていない：2, 3 行目\r　　銀行コードが前の行と同じ：4, 5 行目")},
      {"an empty name", nk::ToAnsi(head + mizuho + QStringLiteral("0005,　\r\n") + smbc),
       {named[0], "(0005 , 555)", named[2]}, QStringLiteral("　　銀行コードと銀行名がそろっていない：3 行目")},
      {"a name without its code", nk::ToAnsi(head + mizuho + QStringLiteral(",名前だけ銀行\r\n") + ufj + smbc), named,
       QStringLiteral("　　銀行コードと銀行名がそろっていない：3 行目")},
      // A code is matched as written: one that is no number names the statement's bank of that code.
      {"codes that are no numbers",
       nk::ToAnsi(head + QStringLiteral("000１,全角の混じった銀行\r\n0001,みずほ銀行\r\nABCD,英字の銀行\r\n") + ufj +
                  QStringLiteral("-9,負の銀行\r\n1979/12/31,日付の行\r\n") + smbc),
       {"全角の混じった銀行(555)", named[0], "英字の銀行(555)", named[1], "負の銀行(555)", "日付の行(555)", named[2]},
       {},
       {"000１", "0001", "ABCD", "0005", "-9", "1979/12/31", "0009"}},
      {"a code given twice", nk::ToAnsi(head + mizuho + ufj + QStringLiteral("0001,別の銀行\r\n") + smbc), named,
       QStringLiteral("　　銀行コードが前の行と同じ：4 行目")},
      {"a last line cut inside its last character", nk::ToAnsi(head + mizuho + ufj + smbc).chopped(3),
       {named[0], named[1], "(0009 , 555)"}, QStringLiteral("　　最後の行が文字の途中で切れている：4 行目")},
      {"every kind at once",
       nk::ToAnsi(head + QStringLiteral("ABCD,英字の銀行\r\n") + mizuho + QStringLiteral("0005\r\n\r\n") + ufj +
                  QStringLiteral("0005,二つ目\r\n0009,三井住友\r\n")).chopped(3),
       {named[0], "(0005 , 555)", "(0009 , 555)"},
       QStringLiteral("　　銀行コードと銀行名がそろっていない：4 行目\r"
                      "　　銀行コードが前の行と同じ：6, 7 行目\r　　最後の行が文字の途中で切れている：8 行目")},
      {"more lines than the message lists", nk::ToAnsi(head + manyShort + mizuho + ufj + smbc), named,
       QStringLiteral("　　銀行コードと銀行名がそろっていない：2, 3, 4, 5, 6, 7, 8, 9, 10, 11 行目ほか 13 行")},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("banknotread%1").arg(n++)) + "/";
    ASSERT_TRUE(nktest::WriteAllBytes(ResourcePath + "Bank.lst", c.bytes));
    chosen_ = WriteFile(QStringLiteral("banknotread-statement%1").arg(n), "april.OFX", statementOf(c.banks));
    TDownLoadForm form(nullptr);
    QStringList messages, accounts;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    RunModal(&form, {[&] { UserClick(form.OpenBtn); },
                     [&] {
                       for (int r = 1; r < form.Grid()->RowCount(); ++r) accounts << form.Grid()->Cells(3, r);
                     }});
    EXPECT_EQ(messages, c.kinds.isEmpty() ? QStringList() : QStringList{lead + c.kinds + tail});
    EXPECT_EQ(accounts, c.accounts);
  }
}

// Every transaction of a statement that is not loaded is counted with its reason: dates that
// are no dates, an amount of 0, an amount that is no number, one beyond the range, and blocks
// that the next one cut short. A stray closing tag repeats nothing, a NUL inside a name is
// dropped and the rest of the name kept. A file of nothing but such transactions says so before
// it says there is no data.
TEST_F(DownLoadFormTest, EveryTransactionLeftOutIsCountedWithItsReason) {
  auto trn = [](const char* date, const QString& amount, const QString& name, bool closed = true) {
    return QStringLiteral("<STMTTRN>\r\n<DTPOSTED>%1\r\n<TRNAMT>%2\r\n<NAME>%3\r\n").arg(date, amount, name) +
           (closed ? QStringLiteral("</STMTTRN>\r\n") : QString());
  };
  const QString head = QStringLiteral("OFXHEADER:100\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                                      "<ACCTID>555\r\n</BANKACCTFROM>\r\n");
  const QString leftOut = trn("20260230", "-100", "二月三十日") + trn("20251301", "-200", "十三月") +
                          trn("20260110", "0", "ゼロ") + trn("20260111", "-５００", "全角") +
                          trn("20260112", "-99999999999999999999", "大きすぎる") +
                          trn("20260113", "-300", "閉じない一", false) + trn("20260114", "-400", "閉じない二", false);
  const QString message = QStringLiteral(
      "指定したファイルにはエラーデータがあります。\r　　日付が登録されていない：2件\r　　金額が大きすぎる：1件\r"
      "　　金額が登録されていない：1件\r　　金額の書き方が正しくない：1件\r　　明細の終わり（</STMTTRN>）がない：2件\r\r"
      "これらのデータは読み込まれませんでした。");
  const QString noData = QStringLiteral("ファイルに有効なデータがありませんでした。");
  struct Case {
    const char* name;
    QString body;
    QStringList messages;
    QStringList rows;  // date | description | withdrawal | mark
  } cases[] = {
      {"mixed.OFX",
       trn("20260105", "-1000", "電気") + QStringLiteral("</STMTTRN>\r\n") + leftOut +
           trn("20260115", "-1,500", QStringLiteral("ガス") + QChar(u'\0') + QStringLiteral("料金")),
       {message},
       // The NUL stands as DEL until the store takes it out of the memo and says so.
       {"2026/01/05|電気|1000|0", QStringLiteral("2026/01/15|ガス\x7f料金|1500|0")}},
      {"all_bad.OFX", leftOut, {message, noData}, {"|||0"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chosen_ = WriteFile(QStringLiteral("leftout%1").arg(n++), c.name, (head + c.body + "</OFX>\r\n").toUtf8());
    TDownLoadForm form(nullptr);
    QStringList messages, rows;
    nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
      messages << m.text;
      return mrOk;
    });
    RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { rows = Rows(form, {0, 1, 5}); }});
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(rows, c.rows);
  }
}

// Agurippa card lines with a day their year does not have (counted as a missing date) or a pay
// date beyond the years the register takes are refused; the good line is loaded.
TEST_F(DownLoadFormTest, AgurippaDateFaults) {
  ActualListType = 5;
  const QString text = QStringLiteral(
      "あぐりっぱ,1.0\r\n<START_CP_CARD_PAY>\r\nＶＩＳＡ,4980\r\n"
      "2024/12/20,通販,0,,1000,,0,,2025/01/27\r\n"
      "2025/02/29,存在しない日,0,,2000,,0,,2025/03/27\r\n"
      "2025/01/05,遠い支払日,0,,3000,,0,,9999/12/31\r\n"
      "2025/01/06,ない支払日,0,,4000,,0,,2025/02/30\r\n<END_CP>\r\n");
  chosen_ = WriteFile("agurippa", "card.AGR", nk::ToAnsi(text));
  TDownLoadForm form(nullptr);
  QStringList messages, loaded;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return mrOk;
  });
  RunModal(&form, {[&] { UserClick(form.OpenBtn); }, [&] { loaded = Rows(form, {0, 1, 5, 8}); }});
  EXPECT_EQ(loaded, QStringList({QStringLiteral("2024/12/20|通販|1000|2025/01/27|0")}));
  EXPECT_EQ(messages, QStringList({QStringLiteral("指定したファイルにはエラーデータがあります。\r　　日付が登録されていない：1件\r"
                                                  "　　支払日が正しくない：2件\r\rこれらのデータは読み込まれませんでした。")}));
}

// Every text of the window has its room, for each kind of file it reads: the account-name
// check box and the Agurippa label at the right edge included.
TEST_F(DownLoadFormTest, EveryTextFitsForEachSource) {
  nk::ExchangeServices().AgurippaPageAddress = [] { return QStringLiteral("https://example.com/download/nokaru/"); };
  for (int source : {3, 4, 5}) {
    SCOPED_TRACE(source);
    ActualListType = source;
    TDownLoadForm form(nullptr);
    QStringList faults;
    RunModal(&form, {[&] { faults = nktest::TextFitFaults(&form); }});
    EXPECT_EQ(faults, QStringList());
  }
}

// The empty window's grid row holds no statement line: every source draws its cells blank (the
// statement window once numbered the missing file name "(0)").
TEST_F(DownLoadFormTest, TheEmptyWindowsRowIsBlank) {
  for (int source : {3, 4, 5}) {
    SCOPED_TRACE(source);
    ActualListType = source;
    TDownLoadForm form(nullptr);
    QImage image;
    std::vector<QRect> cells;
    RunModal(&form, {[&] {
      TFileGrid* g = form.Grid();
      image = g->viewport()->grab().toImage();
      for (int c = 0; c < 8; ++c) {
        const TRect r = g->CellRect(c, 1);
        if (r.Right - r.Left > 4) cells.emplace_back(QPoint(r.Left + 1, r.Top + 1), QPoint(r.Right - 2, r.Bottom - 2));
      }
    }});
    ASSERT_FALSE(cells.empty());
    for (const QRect& cell : cells)
      EXPECT_EQ(nktest::InkCount(image, cell, [](QRgb p) { return qGray(p) < 200; }), 0) << cell.x();
  }
}

// The account name from the file, shown while no account is assigned, keeps its light grey also
// in a row the user excluded, where the row's other texts turn grey.
TEST_F(DownLoadFormTest, TheFilesAccountNameIsLightGreyAlsoInAnExcludedRow) {
  chosen_ = WriteFile("names", "april.OFX", kStatement);
  TDownLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  std::vector<int> darkest;  // the darkest grey of column 7, then of column 1, of the excluded row
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] { UserClick(form.CheckPaintBox, CheckPoint(form, 3)); },
      [&] {
        ASSERT_EQ(form.CheckList[3], 1);
        TFileGrid* g = form.Grid();
        const QImage image = g->viewport()->grab().toImage();
        GrabWindow(&form, "download_excluded_name");
        for (int col : {7, 1}) {
          const TRect r = g->CellRect(col, 3);
          const QRect cell = QRect(QPoint(r.Left + 2, r.Top + 2), QPoint(r.Right - 3, r.Bottom - 3)) & image.rect();
          int least = 255;
          for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) least = std::min(least, qGray(image.pixel(x, y)));
          darkest.push_back(least);
        }
      },
  });
  ASSERT_EQ(darkest.size(), 2u);
  EXPECT_NEAR(darkest[0], 160, 4);  // (160, 160, 160), its edges lighter still
  EXPECT_NEAR(darkest[1], 128, 4);  // the grey of the excluded row's texts
}

// The link is drawn blue while it can be followed; with no address it is drawn grey, like any
// other control that cannot be used.
TEST_F(DownLoadFormTest, AgurippaLinkLooksDisabledWithoutAnAddress) {
  ActualListType = 5;
  const auto blue = [](QRgb p) { return qBlue(p) > 180 && qRed(p) < 80 && qGreen(p) < 80; };
  for (bool address : {true, false}) {
    SCOPED_TRACE(address ? "address" : "none");
    nk::ExchangeServices().AgurippaPageAddress = [address] {
      return address ? QStringLiteral("https://example.com/download/nokaru/") : QString();
    };
    TDownLoadForm form(nullptr);
    int bluePixels = -1, inkPixels = -1;
    RunModal(&form, {[&] {
      const QImage link = form.AgurippaBtn->grab().toImage();
      bluePixels = nktest::InkCount(link, link.rect(), blue);
      inkPixels = nktest::InkCount(link, link.rect(), [](QRgb p) { return qGray(p) < 200; });
    }});
    EXPECT_EQ(bluePixels > 10, address);
    EXPECT_GT(inkPixels, 10);  // the word is there in either case
  }
}

// The Agurippa link opens the configured page; without an address or a handler it says so.
TEST_F(DownLoadFormTest, AgurippaLink) {
  ActualListType = 5;
  QList<QUrl> opened;
  nk::UrlOpenHook() = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  nk::ExchangeServices().AgurippaPageAddress = [] { return QStringLiteral("https://example.com/download/nokaru/"); };
  TDownLoadForm form(nullptr);
  bool shown = false;
  RunModal(&form, {[&] {
    shown = form.AgurippaBtn->isVisible() && form.AgurippaBtn->isEnabled();
    GrabWindow(&form, "download_agurippa");
    UserClick(form.AgurippaBtn);
  }});
  EXPECT_TRUE(shown);
  EXPECT_EQ(opened, QList<QUrl>({QUrl("https://example.com/download/nokaru/")}));

  nk::UrlOpenHook() = nullptr;
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    messages << m.text;
    return mrOk;
  });
  TDownLoadForm again(nullptr);
  RunModal(&again, {[&] { UserClick(again.AgurippaBtn); }});
  EXPECT_EQ(messages, QStringList({QStringLiteral(
                          "Web ページを開くプログラムがこのシステムに設定されていないため、\rこの機能は利用できません。")}));
}

// The wheel turned over the window's hint scrolls the statement grid one row a step while the
// grid has the focus.
TEST_F(DownLoadFormTest, WheelOverTheWindowScrollsTheFocusedGrid) {
  QByteArray ofx = "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                   "<ACCTID>555\r\n</BANKACCTFROM>\r\n";
  for (int i = 1; i <= 40; ++i)
    ofx += QStringLiteral("<STMTTRN>\r\n<DTPOSTED>202404%1\r\n<TRNAMT>-%2\r\n<NAME>店%3\r\n</STMTTRN>\r\n")
               .arg(i % 28 + 1, 2, 10, QChar(u'0'))
               .arg(100 + i)
               .arg(i)
               .toUtf8();
  ofx += "</OFX>\r\n";
  chosen_ = WriteFile("wheel", "many.ofx", ofx);
  TDownLoadForm form(nullptr);
  nktest::ScopedMessageResponder answers(mrOk);
  int top = -1, down = -1, up = -1;
  RunModal(&form, {
      [&] { UserClick(form.OpenBtn); },
      [&] {
        TFileGrid* g = form.Grid();
        const TRect r = g->CellRect(1, 1);
        UserClick(g->viewport(), QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
      },
      [&] {
        top = form.Grid()->TopRow();
        nktest::UserWheel(form.Label1, -2);
        down = form.Grid()->TopRow();
        nktest::UserWheel(form.Label1, 1);
        up = form.Grid()->TopRow();
      },
  });
  EXPECT_EQ(top, 1);
  EXPECT_EQ(down, 3);
  EXPECT_EQ(up, 2);
}

}  // namespace
