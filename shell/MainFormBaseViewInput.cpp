// What the money viewer's mouse, keys and menus call in the main window: the register, the
// account and category commands of the Edit menu, the name and amount widths, and a day's diary.
#include <QAction>

#include "controls/CompoEsControls.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/Diary.h"

namespace nk {

void WireBaseViewCalls() {
  BaseViewCalls& c = BaseViewServices();
  c.OpenRegister = [](const TObjRec& rec, const QString& title, const QString& selectKey) {
    MainFormCalls& calls = MainFormServices();
    if (calls.OpenRegister) calls.OpenRegister(rec, title, selectKey);
  };
  // The Edit menu's own enabling rules decide; an item it does not have stays disabled.
  c.CommandState = [](const QString& item) {
    ViewerCommandState s;
    if (MainForm == nullptr) return s;
    MainForm->EditMenuClick();
    if (QAction* a = MainForm->MenuItem(item.toLatin1().constData())) {
      s.enabled = a->isEnabled();
      s.visible = a->isVisible();
      s.caption = a->text();
    }
    return s;
  };
  c.RunCommand = [](const QString& item) {
    if (MainForm == nullptr) return;
    MainForm->EditMenuClick();
    if (QAction* a = MainForm->MenuItem(item.toLatin1().constData()); a != nullptr && a->isEnabled()) a->trigger();
  };
  c.MainFormResize = [] {
    if (MainForm != nullptr) MainForm->FormResize(MainForm);
  };
  c.AccLenMenuClick = [](int tag) {
    if (MainForm != nullptr) MainForm->AccLenMenuClick(tag);
  };
  c.FldLenMenuClick = [](int tag) {
    if (MainForm != nullptr) MainForm->FldLenMenuClick(tag);
  };
  c.AccGraphMenuClick = [] {
    if (MainForm != nullptr) MainForm->AccGraphMenuClick();
  };
  c.AccGraphDispMenuClick = [] {
    if (MainForm != nullptr) MainForm->AccGraphDispMenuClick();
  };
  // The speed bar takes the keys first, so the viewer's grid does not move under them when the
  // diary window closes.
  c.OpenDiary = [](TDateTime day) {
    if (MainForm != nullptr && MainForm->BtnPanel != nullptr) MainForm->BtnPanel->setFocus();
    ExecuteDiary(nullptr, day);
  };
}

}  // namespace nk
