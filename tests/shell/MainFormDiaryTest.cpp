// The Diary menu and the calendar command of the main window: enabled with a data set (a viewer
// for the calendar), and each item opening its window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/TestSupport.h"
#include "controls/EditEs.h"
#include "platform/DrawGrid.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/Calendar.h"
#include "viewers/Diary.h"
#include "viewers/DiarySet.h"
#include "common/UserInput.h"

namespace {

// Runs Fn on the modal window of type T as soon as it runs (tried for about two seconds).
template <typename T>
void WhenModal(std::function<void(T*)> fn, int tries = 400) {
  QTimer::singleShot(5, [fn, tries] {
    if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
      w->activateWindow();
      QTest::qWaitForWindowActive(w, nktest::kWindowWaitMs);
      fn(w);
    } else if (tries > 0) {
      WhenModal<T>(fn, tries - 1);
    }
  });
}

class MainFormDiaryMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UserPath;
    savedTempDB_ = TempDBPath;
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("diarymenu")) + QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    data_ = new TDataForm;
    data_->SetTableName(TempDBPath);
    data_->DiaryTable->CreateTable();
    savedData_ = DataForm;
    DataForm = data_;
    FrameType = ftNone;
  }
  void TearDown() override {
    for (TDiaryForm* w : TDiaryForm::Windows()) delete w;
    DataForm = savedData_;
    delete data_;
    FrameType = ftNone;
    UserPath = savedUser_;
    TempDBPath = savedTempDB_;
    nk::ResetMainFormCalls();
  }
  // Opens Menu as the user does (its title in the menu bar) and presses Key in it, in the loop.
  static void Choose(TMainForm& form, QMenu* menu, Qt::Key key) {
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
      menu->popup(form.mapToGlobal(QPoint(10, 30)));
      QTest::qWaitForWindowExposed(menu, nktest::kWindowWaitMs);
      QTest::keyClick(menu, key);
      QTimer::singleShot(0, &loop, &QEventLoop::quit);
    });
    loop.exec();
  }

  TDataForm* data_ = nullptr;
  TDataForm* savedData_ = nullptr;
  QString savedUser_, savedTempDB_;
};

TEST_F(MainFormDiaryMenu, ItemsFollowTheDataSetAndOpenTheirWindows) {
  TMainForm form;
  form.show();
  QStringList captions;
  for (QAction* a : form.DiaryMenu->actions()) captions << a->text();
  EXPECT_EQ(captions, QStringList({"日記を開く(&T)", "日記一覧(&L)", "日記の検索(&S)"}));
  emit form.DiaryMenu->aboutToShow();
  EXPECT_FALSE(form.DiaryTodayMenu->isEnabled());

  FrameType = ftViewer;
  Choose(form, form.DiaryMenu, Qt::Key_T);
  ASSERT_EQ(TDiaryForm::Windows().size(), 1);
  EXPECT_EQ(TDiaryForm::Windows().first()->DDate, nk::Today());

  // The list closes the diary windows first.
  WhenModal<TDiarySetForm>([](TDiarySetForm* list) { QTest::mouseClick(list->CloseBtn, Qt::LeftButton); });
  Choose(form, form.DiaryMenu, Qt::Key_L);
  EXPECT_TRUE(TDiaryForm::Windows().isEmpty());
}

TEST_F(MainFormDiaryMenu, CalendarJumpSetsTheViewDate) {
  TMainForm form;
  form.show();
  emit form.ViewerMenu->aboutToShow();
  EXPECT_FALSE(form.CalendarMenu->isEnabled());
  form.FrameTypeChange(ftViewer, vtBase);
  ViewDate = ParseDate("2024/05/05");
  WhenModal<TCalendarForm>([](TCalendarForm* cal) {
    cal->CalGrid->setFocus();
    QTest::keyClick(cal->CalGrid, Qt::Key_Right);
    QTest::mouseClick(cal->OKBtn, Qt::LeftButton);
  });
  Choose(form, form.ViewerMenu, Qt::Key_K);
  EXPECT_EQ(ViewDate, ParseDate("2024/05/06"));
}

}  // namespace
