// The main window's commands of the master-data dialogs of entry/: the balance-graph list (View
// menu), the group, memo and cash-flow dialogs (Option menu), and the calculation rows behind the
// Edit menu's account and category commands. Each item is enabled by the menu rules and only
// while its window can be opened; other account and category rows belong to the account wizard
// (MainFormAccount.cpp) and the category dialog (MainFormCategory.cpp).
#include <QAction>
#include <QMenu>

#include "controls/TStringListEs.h"
#include "data/MasterListLinks.h"
#include "entry/AccCalc.h"
#include "entry/AccGraphSet.h"
#include "entry/CashSet.h"
#include "entry/CatCalc.h"
#include "entry/EntryCalls.h"
#include "entry/GroupSet.h"
#include "entry/NotesSet.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormMenus.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"

namespace {

// The list row the money viewer's selection stands on: its text and index, for the account
// side (AccGrid, AccGridS) or the category side; column0 asks for column 0 of the name grid.
bool SelectedViewerRow(TBaseViewFrame* view, bool accounts, bool column0, QString& row, int& index) {
  if (view == nullptr || view->SelectCell.Grid == nullptr) return false;
  TDrawGrid* grid = view->SelectCell.Grid;
  const bool onSide = accounts ? (grid == view->AccGrid || (!column0 && grid == view->AccGridS))
                               : (grid == view->CatGrid || (!column0 && grid == view->CatGridS));
  if (!onSide || (column0 && view->SelectCell.Col != 0)) return false;
  return view->GetRowData(view->SelectCell.Row, accounts ? 0 : 1, row, index) && !row.isEmpty();
}

// A calculation row: class "4" (accounts) or "9" with kind "A" or a folder (categories).
bool IsCalcRow(bool accounts, const QString& row) {
  if (row.size() < 4) return false;
  if (accounts) return row.at(2) == u'4' && row.at(3) != u'N' && row.at(3) != u'H';
  return row.at(2) == u'9' && (row.at(3) == u'A' || row.at(3) == u'F');
}

}  // namespace

void TMainForm::BuildMasterDataCommands() {
  const auto on = [this](const char* name, auto slot) {
    if (QAction* a = MenuItem(name)) connect(a, &QAction::triggered, this, slot);
  };
  on("AccGraphMenu", [this] { AccGraphMenuClick(); });
  on("CashSetMenu", [this] { CashSetMenuClick(); });
  on("GroupSetMenu", [this] { GroupSetMenuClick(); });
  on("NotesSetMenu", [this] { NotesSetMenuClick(); });
  on("AccAdd3Menu", [this] { CalcRowMenuClick(true, emAdd); });
  on("CatAdd3Menu", [this] { CalcRowMenuClick(false, emAdd); });
  on("CatAdd1Menu", [this] { CatAddMenuClick(u'6'); });
  on("CatAdd2Menu", [this] { CatAddMenuClick(u'7'); });
  on("CatAdd11Menu", [this] { CatAddMenuClick(u'6', TCatAddPlace::SameLevel); });
  on("CatAdd12Menu", [this] { CatAddMenuClick(u'6', TCatAddPlace::Child); });
  on("CatAdd21Menu", [this] { CatAddMenuClick(u'7', TCatAddPlace::SameLevel); });
  on("CatAdd22Menu", [this] { CatAddMenuClick(u'7', TCatAddPlace::Child); });
  on("CatRepMenu", [this] { CatRepMenuClick(); });
  on("CatDelMenu", [this] { CatDelMenuClick(); });

  // What the dialogs ask of the money viewer.
  nk::EntryCalls& entry = nk::EntryServices();
  entry.ClearViewerSelection = [this] {
    if (BaseView != nullptr) BaseView->GridSelLeave();
  };
  entry.AccGraphHeight = [this] { return BaseView != nullptr ? BaseView->AccGraphHeight : nk::CurrentAccGraphSettings().Height; };
  entry.AccGraphHeightRoom = [this] {
    if (BaseView == nullptr) return 0;
    return BaseView->height() - BaseView->TitlePanel->height() - BaseView->AccGrid->height() - Level1RowHeight;
  };
  entry.SetAccGraphHeight = [this](int height) {
    nk::CurrentAccGraphSettings().Height = height;
    if (BaseView == nullptr) return;
    BaseView->AccGraphHeight = height;
    BaseView->FrameResize();
  };

  // After the menus' own opening handlers: the items of these dialogs follow their rules.
  for (QMenu* m : {EditMenu, ViewerMenu, OptionMenu})
    connect(m, &QMenu::aboutToShow, this, [this] { MasterDataMenuEnabling(); });
  MasterDataMenuEnabling();
}

void TMainForm::MasterDataMenuEnabling() {
  const nk::MenuEnabling e = nk::MenuEnablingFor(CurrentMenuState());
  const auto set = [this](const char* name, bool enabled) {
    if (QAction* a = MenuItem(name)) a->setEnabled(enabled);
  };
  const bool viewer = BaseView != nullptr && DataForm != nullptr;
  set("AccGraphMenu", e.accGraph && viewer);
  set("GroupSetMenu", e.groupSet && DataForm != nullptr);
  set("NotesSetMenu", e.notesSet && DataForm != nullptr);
  set("CashSetMenu", e.cashSet && DataForm != nullptr);

  // The account and category items are the Edit menu's (EditMenuClick), so that its pop-ups
  // in the money viewer follow the same rules.
}

bool TMainForm::SelectedCalcRow(bool Accounts, bool& Leaf) {
  Leaf = false;
  if (!(FrameType == ftViewer && ViewType == vtBase && BaseView != nullptr && DataForm != nullptr)) return false;
  QString row;
  int index = -1;
  if (!SelectedViewerRow(BaseView, Accounts, true, row, index) || !IsCalcRow(Accounts, row)) return false;
  Leaf = row.startsWith(u'.');
  return true;
}

void TMainForm::AccGraphMenuClick() {
  if (BaseView == nullptr || DataForm == nullptr) return;
  ClearUndoInfo();
  bool mode = BaseView->AccGraphMode;
  int index = BaseView->AccGraphIndex;
  if (ExecuteAccGraphSet(mode, index) != mrOk) return;
  if (index < 0) mode = false;
  BaseView->AccGraphMode = mode;
  BaseView->AccGraphIndex = index;
  nk::AccGraphSettings& s = nk::CurrentAccGraphSettings();
  s.Mode = mode;
  s.Index = index;
  DataForm->BaseAccGraphWrite();
  DataForm->BaseAccGraphRead();
  BaseView->AccGraphMode = mode;
  BaseView->AccGraphIndex = index;
  BaseView->FrameResize();
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BaseViewDisp) calls.BaseViewDisp();
}

void TMainForm::CashSetMenuClick() {
  if (DataForm == nullptr || ExecuteCashSet() != 1) return;
  ShowWaitMessage(QStringLiteral("Wait a moment.."), this);
  struct Hide {
    ~Hide() { HideWaitMessage(); }
  } hide;
  DataForm->ViewerCashUpdate();
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftViewer && ViewType == vtBase && calls.BaseViewDisp) calls.BaseViewDisp();
}

void TMainForm::GroupSetMenuClick() {
  if (DataForm != nullptr) ExecuteGroupSet();
}

void TMainForm::NotesSetMenuClick() {
  if (DataForm != nullptr) ExecuteNotesSet();
}

void TMainForm::CalcRowMenuClick(bool Accounts, TEditMode EditMode) {
  TStringListEs* list = Accounts ? AccountList : CategoryList;
  if (BaseView == nullptr || DataForm == nullptr || list == nullptr) return;
  ClearUndoInfo();
  QString row;
  int index = -1;
  if (EditMode == emAdd) {
    // After the selected calculation row and its subtree, else before the new-row entry: a
    // selected cash-flow row does not take a calculation row into its fixed section.
    if (SelectedViewerRow(BaseView, Accounts, false, row, index) && row.size() > 3 && row.at(1) >= u'2' &&
        IsCalcRow(Accounts, row) ) {
      index = FindKeyLevelEnd(*list, row.mid(2, 8));
    } else {
      row.clear();
      index = list->IndexOfKey(Accounts ? QStringLiteral("4N900000") : QStringLiteral("9N900000"));
      if (index < 0) index = list->Count();
      row = Accounts ? QStringLiteral(".24A000000") : QStringLiteral(".29A000000");
    }
  } else if (!SelectedViewerRow(BaseView, Accounts, true, row, index) || !IsCalcRow(Accounts, row)) {
    return;  // other rows belong to the account wizard and the category dialog
  }
  const int result = Accounts ? ExecuteAccCalc(QStringLiteral("Viewer"), EditMode, index, row)
                              : ExecuteCatCalc(QStringLiteral("Viewer"), EditMode, index, row);
  if (result != mrOk) return;
  if (Accounts) {
    AccountChanged(EditMode == emAdd ? row.mid(2, 8) : QString());
    return;
  }
  nk::MainFormCalls& calls = nk::MainFormServices();
  BaseView->GridSelLeave();
  if (calls.FrameReshow) calls.FrameReshow();
  if (EditMode == emAdd) BaseView->ShowNewRow(true, row.mid(2, 8));
}
