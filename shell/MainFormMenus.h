#pragma once
// The rules behind the main window's View, report-and-graph, Budget, Currency, Investment,
// Option and Help menus: which items a frame state enables, which width item carries the check
// mark, how the tree-level items rewrite a tree row, and the report names of the report and
// graph items. Pure functions of the state, so the menus only ask them and tests call them as
// tables. The menus themselves are built in MainFormMenus.cpp.
#include <QString>

#include <functional>

#include "shell/MainFormFrames.h"

class QUrl;

namespace nk {

// What the menu rules look at besides the frame state.
struct MenuState {
  FrameState frame;                 // FrameType, ViewType, BudgetMode, ActualListType, import button
  int dispUnit = 1;                 // DispUnit of the money viewer
  bool existBrandAcc = false;       // a brand-holding account row exists
  bool existStockBrandAcc = false;  // a brand-holding row refers to a stock brand
  bool existLoanAcc = false;        // a loan account exists
  bool brandPreselected = false;    // GetDefaultBrand gives a brand
  bool accGraphListEmpty = true;    // the money viewer has no balance graph
  int invType = 0;                  // list of the investment analysis
  bool registerFromBaseView = false;  // the register was opened from the money viewer
};

// The enabled state each item's rule gives (before "and its command is wired").
struct MenuEnabling {
  // View menu.
  bool dispUnit = false, fontMenu = false, accLen = false, fldLen = false, budActMode = false;
  bool speedBar = false, rokuyo = false, totalMode = false, accSType = false, accGraphDisp = false;
  bool accGraph = false, colWidthResetVisible = false, viewLevel = false, baseView = false, inve = false;
  // Report and graph menu.
  bool reportMenus = false, baseViewReport = false, budViewReport = false, infoViewReport = false;
  bool invViewReport = false, actualReport = false, budgetReport = false;
  bool report10 = false, graph09 = false, report25 = false, report24 = false;
  // Budget menu.
  bool budMake = false, budCopy = false, budFixa = false, budSearch = false, budImport = false;
  bool budExport = false;
  // Currency and Investment menus.
  bool mTypeSet = false, mRate = false, brandSet = false, bRate = false, invest = false;
  bool report25S = false, report24S = false;
  // Option menu.
  bool fixation = false, palm = false, netBank = false, agurippa = false, edy = false;
  bool groupSet = false, notesSet = false, search = false, iconSet = false, cashSet = false;
  // Help menu.
  bool verUpdate = false;
};

MenuEnabling MenuEnablingFor(const MenuState& state);

// The Tag of the name-width item that carries the check mark for BaseNameSize (4..20), or -1.
int AccLenCheckTag(int baseNameSize);
// The Tag of the amount-width item that carries the check mark for FldLength (5..15), or -1.
int FldLenCheckTag(int fldLength);
// One tree-list row after the tree-level item Tag (0 all closed, 9 all open, 1..3 open to that
// level): the state character (first) and the level digit (second) decide.
QString ViewLevelRow(const QString& row, int tag);
// The font size an item of the font-size combo stands for ("120 %" -> 12), 0 when none.
int FontSizeOfItem(const QString& item);
// The currency the rate items open on: the selected account's foreign currency, else the first
// foreign currency of the list; empty when every currency is the base currency.
QString PreselectedMType(const QString& selectedAccMType);
// Wires the calls the rate and price dialogs make after storing (shell/MainFormRates.cpp).
void WireRateCalls();

// The report name a report or graph item stands for; empty for an unknown item.
QString ReportNameOfItem(const QString& itemName);

// The calls of the Help menu that leave the program, replaceable by tests: no test opens a
// browser.
struct HelpCalls {
  // Opens a document or web address with the desktop's handler; false when that failed.
  std::function<bool(const QUrl& url)> OpenUrl;
};
HelpCalls& HelpServices();
void ResetHelpCalls();

// The installation settings of the program folder, ProgramPath + "NKSetup.ini", section
// [SETUP]: "WebPage" the maker's home page (empty: none), "UpdateServer" the https address of the
// download server (empty: no update check).
QString SetupIniFileName();
QString WebPageAddress();

}  // namespace nk
