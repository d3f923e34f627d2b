#pragma once
// What the money viewer's mouse, keys and menus need of other windows, gathered in one
// replaceable table (the model is shell/MainFormCalls.h). The shell fills it when it makes the
// frame; tests replace single members. An empty member is "not wired": the item or gesture that
// needs it is disabled and does nothing.
#include <QRect>
#include <QString>

#include <functional>

#include "store/TypeDef.h"

namespace nk {

// The state of one main-window command as its menu shows it.
struct ViewerCommandState {
  bool enabled = false;
  bool visible = true;
  QString caption;  // empty: keep the viewer's own caption
};

struct BaseViewCalls {
  // TActualFrame.FrameShow: the register on ObjRec's lines (BudgetMode and ActualListType set
  // by the caller); selectKey "row;line key" or empty.
  std::function<void(const TObjRec& objRec, const QString& title, const QString& selectKey)> OpenRegister;
  // TViewPopForm.ViewPopShow: the cell pop-up list beside Rect (screen coordinates).
  std::function<void(const TObjRec& objRec, bool budget, const QRect& rect, int fontSize)> ViewPopShow;
  // The main window's Edit-menu state of an account or category command (named as its item:
  // "AccAdd1Menu", "AccAdd3Menu", "AccRepMenu", "AccDelMenu", "AccMovMenu", "CatAdd1Menu",
  // "CatAdd2Menu", "CatAdd3Menu", "CatAdd11Menu", "CatAdd21Menu", "CatRepMenu", "CatDelMenu",
  // and the caption of "AccPosMenu"), after the Edit menu's own enabling ran; and the command
  // itself.
  std::function<ViewerCommandState(const QString& item)> CommandState;
  std::function<void(const QString& item)> RunCommand;
  // The main window's name-width and amount-width commands (Tag: the width; -1 automatic).
  std::function<void(int tag)> AccLenMenuClick;
  std::function<void(int tag)> FldLenMenuClick;
  // The balance-graph settings dialog, and the graph on/off command.
  std::function<void()> AccGraphMenuClick;
  std::function<void()> AccGraphDispMenuClick;
  // The diary window of a day (ExecuteDiary).
  std::function<void(TDateTime day)> OpenDiary;
  // The main window's FormResize, which the viewer's layout ends with: the window's normal
  // bounds are taken as they are now.
  std::function<void()> MainFormResize;
};

BaseViewCalls& BaseViewServices();
// The defaults: the register, the account commands and the graph dialog not wired; the pop-up
// list and the diary are the viewers' own.
void ResetBaseViewCalls();

}  // namespace nk
