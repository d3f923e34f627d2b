// The main window's calendar command and Diary menu: today's diary window, the diary list and
// the diary search, enabled while a data set is open; the calendar while a viewer is shown.
#include <QAction>
#include <QMenu>

#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "controls/CompoEsControls.h"
#include "viewers/BudView.h"
#include "viewers/Calendar.h"
#include "viewers/InfoView.h"
#include "viewers/Diary.h"
#include "viewers/DiarySet.h"

void TMainForm::BuildDiaryItems() {
  CalendarMenu = ViewerMenu->addAction(QStringLiteral("カレンダーを表示する(&K)"));
  CalendarMenu->setObjectName(QStringLiteral("CalendarMenu"));
  connect(CalendarMenu, &QAction::triggered, this, [this] { CalendarMenuClick(); });
  connect(ViewerMenu, &QMenu::aboutToShow, this, [this] { CalendarMenu->setEnabled(FrameType == ftViewer); });
  CalendarMenu->setEnabled(false);

  DiaryTodayMenu = DiaryMenu->addAction(QStringLiteral("日記を開く(&T)"));
  DiaryTodayMenu->setObjectName(QStringLiteral("DiaryTodayMenu"));
  DiaryListMenu = DiaryMenu->addAction(QStringLiteral("日記一覧(&L)"));
  DiaryListMenu->setObjectName(QStringLiteral("DiaryListMenu"));
  DiarySearchMenu = DiaryMenu->addAction(QStringLiteral("日記の検索(&S)"));
  DiarySearchMenu->setObjectName(QStringLiteral("DiarySearchMenu"));
  connect(DiaryMenu, &QMenu::aboutToShow, this, [this] { DiaryMenuClick(); });
  DiaryMenuClick();
  connect(DiaryTodayMenu, &QAction::triggered, this, [this] {
    if (BtnPanel) BtnPanel->setFocus();
    ExecuteDiary(this, nk::Today());
  });
  const auto list = [this](bool search) {
    if (!nk::MainFormServices().CloseDiaryWindows()) return;
    ExecuteDiarySet(search);
  };
  connect(DiaryListMenu, &QAction::triggered, this, [list] { list(false); });
  connect(DiarySearchMenu, &QAction::triggered, this, [list] { list(true); });
}

void TMainForm::DiaryMenuClick() {
  const bool open = FrameType != ftNone;
  for (QAction* item : {DiaryTodayMenu, DiaryListMenu, DiarySearchMenu}) item->setEnabled(open);
}

// The chosen date becomes the viewers' date; each viewer adds its own jump (reshowing its
// columns) when it joins the main window.
void TMainForm::CalendarMenuClick() {
  ClearUndoInfo();
  TDateTime date = ViewDate;
  if (ExecuteCalendar(date) != 1 || date == 0) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  // Today's status and the investment analysis work out their figures anew: only for a new
  // date, under the wait box.
  if (FrameType == ftViewer && (ViewType == vtInfo || ViewType == vtInv)) {
    if (date == ViewDate) return;
    ShowWaitMessage(QStringLiteral("Wait a moment.."), this);
    struct Hide {
      ~Hide() { HideWaitMessage(); }
    } hide;
    ViewDate = date;
    if (ViewType == vtInfo && InfoView != nullptr) {
      InfoView->InfoCurDate = date;
      InfoView->FrameReshow();
    }
    if (ViewType == vtInv && calls.InvViewDateJump) calls.InvViewDateJump(date);
    return;
  }
  ViewDate = date;
  if (FrameType == ftViewer && ViewType == vtBase && calls.BaseViewDateJump) calls.BaseViewDateJump();
  if (FrameType == ftViewer && ViewType == vtBud && BudView != nullptr) BudView->JumpToDate();
}
