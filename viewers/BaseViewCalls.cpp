/*
 * Keeps the one callback table the viewers share: it is filled with its defaults on first use and
 * handed out by reference, so a replaced member takes effect for every later caller.
 */
#include "viewers/BaseViewCalls.h"

#include "viewers/Diary.h"
#include "viewers/ViewPop.h"

namespace nk {

namespace {
void FillDefaults(BaseViewCalls& c) {
  c.OpenRegister = nullptr;
  c.ViewPopShow = [](const TObjRec& rec, bool budget, const QRect& rect, int fontSize) {
    // The form is looked up at each call, so this default can be installed before the form exists.
    if (ViewPopForm != nullptr) ViewPopForm->ViewPopShow(ViewPopForm->parentWidget(), budget ? amBudget : amActual, rec, rect, fontSize);
  };
  c.CommandState = nullptr;
  c.RunCommand = nullptr;
  c.AccLenMenuClick = nullptr;
  c.FldLenMenuClick = nullptr;
  c.AccGraphMenuClick = nullptr;
  c.AccGraphDispMenuClick = nullptr;
  c.OpenDiary = [](TDateTime day) { ExecuteDiary(nullptr, day); };
}
}  // namespace

BaseViewCalls& BaseViewServices() {
  static BaseViewCalls calls = [] {
    BaseViewCalls c;
    FillDefaults(c);
    return c;
  }();
  return calls;
}

void ResetBaseViewCalls() { FillDefaults(BaseViewServices()); }

}  // namespace nk
