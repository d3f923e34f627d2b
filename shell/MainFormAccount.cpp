// The account commands of the main window: new, change and delete account through the account
// wizard (entry/Account.h), reached from the Edit menu and the speed bar's account button.
#include "shell/MainFormAccount.h"

#include <QAction>
#include <QMenu>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueTree.h"
#include "entry/Account.h"
#include "entry/AccountCalls.h"
#include "entry/AccountKinds.h"
#include "invest/Brand.h"
#include "invest/LoanCalc.h"
#include "invest/Rate.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormEditMenu.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"

namespace nk {

// Every flag starts off, so each early return leaves the remaining items disabled. The tests run
// in order: the class, the brand-holding row, the type, then the kind. ApplyAccountItems enables
// the menu from this result, and AccRepMenuClick and AccDelMenuClick ask again before acting, so a
// command follows the same rules as its menu item.
AccountItemState AccountItemsFor(const QString& row, const TStringListEs& list) {
  AccountItemState s;
  const QString code = RowCode(row);
  const QChar cls = CodeClass(code), kind = CodeKind(code), sub = CodeSubKind(code);
  if (cls != u'1' && cls != u'2') return s;
  // Decided before the type check below, so a brand-holding row never depends on the wizard having
  // pages for its type.
  if (kind == u'A' && sub == u'5') {
    s.brandRow = true;
    s.change = true;
    s.remove = true;
    // The search starts at the row's own index and GetParentIndex moves it to the parent. A parent
    // of kind "I", the clean-up row, leaves move off because the brand is already there.
    int parent = list.IndexOfKey(code);
    s.move = parent >= 0 && GetParentIndex(list, u'2', parent) && CodeKind(RowCode(list[parent])) == u'A';
    return s;
  }
  const QString sType = GetTabField(row, 4);
  // A type the account dialog has no pages for (kept from a data set of another version) is not
  // opened there: without its pages the dialog would treat it as an asset account of another kind.
  if (!KindPagesBuilt(sType)) return s;
  if (kind == u'A' && (sub == u'0' || sub == u'1' || sub == u'2')) {
    s.change = true;
    s.remove = true;
    // Counts type "11" rows over the whole list, the selected one included: with two, either may
    // be deleted; with one, remove goes back to false while change stays on.
    if (sType == u"11") {
      int cash = 0;
      for (const QString& r : list.Lines())
        if (GetTabField(r, 4) == u"11") ++cash;
      s.remove = cash > 1;
    }
  } else if (kind == u'F' || kind == u'I') {
    s.change = true;
    s.remove = RowState(row) == u'.';
  }
  return s;
}

void NewAccountPlace(const QString& row, const TStringListEs& list, int& index, QString& placeRow) {
  index = -1;
  placeRow.clear();
  const QString code = RowCode(row);
  if (code.isEmpty() || RowLevel(row) < u'2' || CodeClass(code) == u'4') return;
  if (CodeClass(code) != u'1' && CodeClass(code) != u'2') return;
  index = FindKeyLevelEnd(list, code);
  // Leaves before placeRow is filled, so a negative index always comes with an empty row.
  if (index < 0) return;
  placeRow = row;
  // For a placeholder whose subtree ends at 8 the result is 7, which puts the new account before
  // the placeholder instead of behind it.
  if (CodeKind(code) == u'N') --index;
}

// The calls look up MainForm and FrameReshow when they run, not when they are wired, so both may
// be set later.
void WireAccountCalls(MainFormCalls& calls) {
  calls.AccAddMenuClick = [] {
    if (MainForm != nullptr) MainForm->AccAddMenuClick();
  };
  AccountCalls& a = AccountServices();
  a.ExecuteRate = [](const QString& calledForm, TRateType type, const QString& key, TDateTime date) {
    return ExecuteRate(calledForm, type, key, date);
  };
  a.ExecuteBrandAdd = [](const QString& calledForm, QString& key) { return AddBrandFromDialog(calledForm, key); };
  a.CalcPayValue = [](int count, int type, int unit, Currency value, double rate, int decimals) {
    return CalcPayValue(count, type, unit, value, rate, decimals);
  };
  a.GetFirstPayDate = [](int day, int first, TDateTime date) { return GetFirstPayDate(day, first, date); };
  a.GetBonusCount = [](int count, int day, int month, TDateTime first) { return GetBonusCount(count, day, month, first); };
  a.ViewerReshow = [] {
    if (MainFormServices().FrameReshow) MainFormServices().FrameReshow();
  };
}

}  // namespace nk

// Answers only while the money viewer is in front, so a selection left in it behind another frame
// does not count. Any column of either account grid will do.
QString TMainForm::SelectedAccountRow() const {
  if (BaseView == nullptr || FrameType != ftViewer || ViewType != vtBase) return QString();
  const TViewCell& c = BaseView->SelectCell;
  if (c.Grid == nullptr || (c.Grid != BaseView->AccGrid && c.Grid != BaseView->AccGridS)) return QString();
  QString text;
  int index = -1;
  return BaseView->GetRowData(c.Row, 0, text, index) ? text : QString();
}

// The selection in the name column of AccGrid (change and delete work only from there).
static QString NameColumnRow(TBaseViewFrame* view, const QString& row) {
  if (view == nullptr || view->SelectCell.Grid != view->AccGrid || view->SelectCell.Col != 0) return QString();
  return row;
}

void TMainForm::ApplyAccountItems() {
  TEditMenuItems& m = *EditItems;
  if (!m.AccAddMenu->menuAction()->isVisible()) return;
  m.AccAddMenu->menuAction()->setEnabled(AccountList != nullptr);
  m.AccAdd1Menu->setEnabled(AccountList != nullptr);
  m.AccAdd3Menu->setEnabled(AccountList != nullptr && BaseView != nullptr && DataForm != nullptr);
  if (AccountList == nullptr) return;
  const nk::AccountItemState s = nk::AccountItemsFor(NameColumnRow(BaseView, SelectedAccountRow()), *AccountList);
  bool calcLeaf = false;
  // AccountItemsFor leaves calculation rows off, so their state is merged in here: change for each
  // of them, delete only for one without rows below it.
  const bool calc = SelectedCalcRow(true, calcLeaf);
  m.AccRepMenu->setEnabled(s.change || calc);
  m.AccDelMenu->setEnabled(s.remove || (calc && calcLeaf));
  // Other rows leave here with captions and AccMovMenu untouched; nothing in this method puts the
  // ordinary captions back.
  if (!s.brandRow) return;
  m.AccRepMenu->setText(QStringLiteral("銘柄の変更(&R)．．．"));
  m.AccDelMenu->setText(QStringLiteral("取引銘柄の削除(&D)．．．"));
  m.AccPosMenu->setTitle(QStringLiteral("取引銘柄の位置変更(&I)"));
  m.AccMovMenu->setVisible(true);
  m.AccMovMenu->setEnabled(s.move);
}

void TMainForm::AccountChanged(const QString& newCode) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (BaseView == nullptr) {
    if (calls.FrameReshow) calls.FrameReshow();
    return;
  }
  // The selection goes first, because the rebuilt rows may no longer match its row number; the new
  // row is selected only after the viewer shows the changed list.
  BaseView->GridSelLeave();
  // The quarter, half-year and all-years columns follow the years that hold data.
  if (BaseView->ColSizeOutdated()) BaseView->DispUnitChange();
  else if (calls.FrameReshow) calls.FrameReshow();
  if (!newCode.isEmpty()) BaseView->ShowNewRow(false, newCode);
  BaseView->UpdateDateButtons();
}

void TMainForm::AccAddMenuClick() {
  if (AccountList == nullptr) return;
  // Runs before the wizard opens, so the undo information is gone even when the user cancels.
  ClearUndoInfo();
  int index = -1;
  QString row;
  // Takes the selection from any column, unlike change and delete. Without a usable row the wizard
  // still opens, with index -1 and an empty row.
  nk::NewAccountPlace(SelectedAccountRow(), *AccountList, index, row);
  if (ExecuteAccount(QStringLiteral("Viewer"), emAdd, index, row) != mrOk) return;
  // The wizard hands the stored row back through row; its code is the eight characters at
  // positions 2 to 9.
  AccountChanged(row.mid(2, 8));
}

void TMainForm::AccRepMenuClick() {
  if (AccountList == nullptr) return;
  bool calcLeaf = false;
  if (SelectedCalcRow(true, calcLeaf)) {
    CalcRowMenuClick(true, emRep);
    return;
  }
  const QString row = NameColumnRow(BaseView, SelectedAccountRow());
  const nk::AccountItemState s = nk::AccountItemsFor(row, *AccountList);
  if (s.brandRow) BrandRowChange(row);
  // Brand-holding rows have change set too, so brandRow must be tested again to keep them out of
  // the account wizard.
  if (!s.change || s.brandRow) return;
  int index = AccountList->IndexOfKey(nk::RowCode(row));
  QString data = row;
  if (ExecuteAccount(QStringLiteral("Viewer"), emRep, index, data) == mrOk) AccountChanged(QString());
}

void TMainForm::AccDelMenuClick() {
  if (AccountList == nullptr) return;
  bool calcLeaf = false;
  if (SelectedCalcRow(true, calcLeaf)) {
    // A calculation row that has rows below it ends here with nothing done, even if the command is
    // reached without its menu item.
    if (calcLeaf) CalcRowMenuClick(true, emDel);
    return;
  }
  const QString row = NameColumnRow(BaseView, SelectedAccountRow());
  const nk::AccountItemState s = nk::AccountItemsFor(row, *AccountList);
  if (s.brandRow) BrandRowDelete(row);
  if (!s.remove || s.brandRow) return;
  int index = AccountList->IndexOfKey(nk::RowCode(row));
  QString data = row;
  // The empty code makes AccountChanged refresh the viewer without selecting a row, since the
  // deleted one is gone.
  if (ExecuteAccount(QStringLiteral("Viewer"), emDel, index, data) == mrOk) AccountChanged(QString());
}
