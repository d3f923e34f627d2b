#pragma once
// The rules behind the main window's frame switching: which speed-bar controls a frame state
// enables, the search button's hint, the File menu's open captions, the budget viewer's unit when
// it is opened from the money viewer, and one step of the mouse wheel in the register. Pure
// functions of the state, so the window only asks them and tests call them as tables.
#include <QString>

#include <optional>

#include "shell/MainFormCalls.h"
#include "store/TypeDef.h"

namespace nk {

// What the enabling rules look at.
struct FrameState {
  TFrameType frame = ftNone;          // FrameType
  TViewType view = vtBase;            // ViewType (while the register is shown: the viewer it came from)
  TActualMode budgetMode = amActual;  // BudgetMode of the register
  int actualListType = 0;             // ActualListType of the register
  bool importBtnReady = false;        // the register's ImportBtn is visible and enabled
};

// The speed-bar controls in the order of their numbers 1..12 (IconIndex1..12).
enum SpeedBarControl {
  sbAccount, sbCalendar, sbBudView, sbInfo, sbReport, sbBRate, sbFontSize, sbSearch, sbCalcurator,
  sbPalm, sbNetBank, sbAgurippa, sbControlCount
};

struct FrameControls {
  bool enabled[sbControlCount] = {};  // by SpeedBarControl
  QString searchHint;                 // hint of SearchBtn (and of the register's own)
  QString openCaption;                // File menu OpenMenu
  QString reopenCaption;              // File menu ReopenMenu
};

FrameControls FrameControlsFor(const FrameState& state);

// The budget viewer's display unit (1..6 as DispUnit) when it is opened from the money viewer
// showing dispUnit: a month or a week shown by day gives the fiscal year by month (3).
int BudViewDispUnitFor(int dispUnit);

// The register's scroll bar position after one wheel step (down: towards the end), or nothing
// when the bar is at its end.
std::optional<int> RegisterWheelStep(const RegisterScrollState& state, bool down);

}  // namespace nk
