// The category commands of the main window: new income or expense category (after the selected
// category, or as its child), change and delete through the category dialog (entry/Category.h)
// on the money viewer's selected category row. Calculation rows keep their own dialog
// (MainFormMasterData.cpp).
#include "shell/MainFormCategory.h"

#include <QAction>
#include <QMenu>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "entry/Category.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormEditMenu.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/IndexRepair.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"

namespace nk {

// An income or expense row the category dialog changes: a category ("6A0", "7A0") or a folder
// ("6F0", "7F0").
bool IsCategoryDialogRow(const QString& row) {
  // A list row starts with a state character and a level digit, so the code begins at index 2:
  // ".26A00000" with a sixth code character gives class 6, kind A, sub-kind 0. The length test
  // keeps the at() calls in range.
  if (row.size() < 6) return false;
  const QChar cls = row.at(2), kind = row.at(3), sub = row.at(4);
  return (cls == u'6' || cls == u'7') && (kind == u'A' || kind == u'F') && sub == u'0';
}

CategoryItemState CategoryItemsFor(const QString& row, const QString& nextRow,
                                   const std::function<bool(const QString& code)>& inUse) {
  CategoryItemState s;
  const QString code = RowCode(row);
  // An empty selection yields a code too short to classify, and all four flags stay false.
  if (code.size() < 3) return s;
  const QChar cls = CodeClass(code), kind = CodeKind(code), sub = CodeSubKind(code);
  // User categories (sub-kind 0), calculation categories (6, 7) and user folders.
  const bool changeable = (kind == u'A' && (sub == u'0' || sub == u'6' || sub == u'7')) || (kind == u'F' && sub == u'0');
  s.change = changeable;
  // Only a row in state '.', a leaf, can be deleted; a heading keeps its change command but not
  // this one.
  s.remove = changeable && RowState(row) == u'.';
  // Folders and calculation categories stop here: they can be changed or deleted but get no
  // same-level or child entry.
  if ((cls != u'6' && cls != u'7') || kind != u'A' || sub != u'0') return s;
  const QChar level = RowLevel(row);
  // A deeper next row means children are showing below, and then no same-level entry is offered.
  // For a level 2 row, a next row of level 3 gives false; level 2, level 1 or no next row gives
  // true.
  s.sameLevel = nextRow.isEmpty() || RowLevel(nextRow) <= level;
  // The level is a single digit, so a row at '9' has no room for a child. The || skips inUse for
  // headings, which spares them the table lookups.
  s.child = level < u'9' && (RowState(row) != u'.' || !inUse(code));
  return s;
}

void NewCategoryPlace(QChar cls, bool child, const TStringListEs& list, int& index, QString& placeRow) {
  const QString code = RowCode(placeRow);
  if (!placeRow.isEmpty() && code.size() == 8 && CodeClass(code) == cls && RowLevel(placeRow) >= u'2') {
    // A negative result means the code is not in the list; control then falls through to the
    // default place at the end of the class.
    index = FindKeyLevelEnd(list, code);
    if (index >= 0) {
      // Kind N is the class's new-row placeholder. Stepping back one puts the new category before
      // it, so the placeholder stays last.
      if (CodeKind(code) == u'N') --index;
      // Raises just the level digit, for example '2' to '3'; the rest of placeRow is still the
      // selected row.
      if (child) placeRow[1] = QChar(placeRow[1].unicode() + 1);
      return;
    }
  }
  index = list.IndexOfKey(QString(cls) + QStringLiteral("N900000"));
  // Without a placeholder row the new category goes to the end of the whole list.
  if (index < 0) index = list.Count();
  placeRow = QStringLiteral(".2") + cls + QStringLiteral("A000000");
}

}  // namespace nk

// The category row in the name column of CatGrid; false without one.
bool TMainForm::SelectedCategoryRow(QString& row, int& index) const {
  // Both outputs are reset first, so a caller that gets false from the early returns sees an empty
  // row and -1.
  row.clear();
  index = -1;
  if (BaseView == nullptr || FrameType != ftViewer || ViewType != vtBase) return false;
  const TViewCell& c = BaseView->SelectCell;
  if (c.Grid == nullptr || c.Grid != BaseView->CatGrid || c.Col != 0) return false;
  return BaseView->GetRowData(c.Row, 1, row, index) && !row.isEmpty();
}

void TMainForm::ApplyCategoryItems() {
  TEditMenuItems& m = *EditItems;
  // EditMenuClick has already set the visibility of this menu; when it is hidden there is nothing
  // to enable.
  if (!m.CatAddMenu->menuAction()->isVisible()) return;
  const bool open = CategoryList != nullptr && DataForm != nullptr && BaseView != nullptr;
  for (QAction* a : {m.CatAddMenu->menuAction(), m.CatAdd1Menu, m.CatAdd2Menu, m.CatAdd3Menu}) a->setEnabled(open);
  // EditMenuClick does not reset these inner items, so they are disabled here before the selected
  // row decides.
  for (QMenu* sub : {m.CatAdd10Menu, m.CatAdd20Menu})
    for (QAction* a : sub->actions()) a->setEnabled(false);
  QString row;
  int index = -1;
  if (!open || !SelectedCategoryRow(row, index)) return;
  QString next;
  int nextIndex = -1;
  BaseView->GetRowData(BaseView->SelectCell.Row + 1, 1, next, nextIndex);
  // A code counts as used when it has a first journal date or a first budget month. The journal
  // lookup runs inside WithIndexRepair.
  const nk::CategoryItemState s = nk::CategoryItemsFor(row, next, [](const QString& code) {
    TDateTime first = 0;
    nk::WithIndexRepair(DataForm->ActualTable, [&] { first = DataForm->GetActualCatFirstDate(code); });
    return first != 0 || !DataForm->GetBudgetCatFirstMonth(code).isEmpty();
  });
  m.CatRepMenu->setEnabled(s.change);
  m.CatDelMenu->setEnabled(s.remove);
  const QChar cls = nk::CodeClass(nk::RowCode(row));
  if (cls != u'6' && cls != u'7') return;
  QMenu* sub = cls == u'6' ? m.CatAdd10Menu : m.CatAdd20Menu;
  // Positions 0 and 1 rely on BuildEditMenu adding the same-level item before the child item in
  // both submenus.
  sub->actions().at(0)->setEnabled(s.sameLevel);
  sub->actions().at(1)->setEnabled(s.child);
  // With neither choice possible the plain item stays visible; otherwise the submenu of the same
  // caption takes its place.
  if (!s.sameLevel && !s.child) return;
  (cls == u'6' ? m.CatAdd1Menu : m.CatAdd2Menu)->setVisible(false);
  sub->menuAction()->setVisible(true);
  sub->menuAction()->setEnabled(true);
}

void TMainForm::CatAddMenuClick(QChar Class, TCatAddPlace Place) {
  if (CategoryList == nullptr || DataForm == nullptr) return;
  ClearUndoInfo();
  int index = -1;
  QString row;
  // The selected row on either category grid places a same-level or child category.
  if (Place != TCatAddPlace::ClassEnd && BaseView != nullptr && FrameType == ftViewer && ViewType == vtBase &&
      (BaseView->SelectCell.Grid == BaseView->CatGrid || BaseView->SelectCell.Grid == BaseView->CatGridS)) {
    int at = -1;
    BaseView->GetRowData(BaseView->SelectCell.Row, 1, row, at);
  }
  const bool child = Place == TCatAddPlace::Child;
  nk::NewCategoryPlace(Class, child, *CategoryList, index, row);
  if (ExecuteCategory(QStringLiteral("Viewer"), emAdd, index, row) != mrOk) return;
  // A leaf that got its first child becomes an open heading.
  if (child && index > 0 && index < CategoryList->Count()) {
    // The new child sits directly below a former leaf, so index - 1 is its parent. The level test
    // rules out a preceding sibling: ".2" above a new level 3 row becomes "-2", while a ".3" row
    // is left alone.
    QString parent = (*CategoryList)[index - 1];
    if (parent.startsWith(u'.') && nk::RowLevel(parent) < nk::RowLevel(row)) {
      parent[0] = u'-';
      CategoryList->Put(index - 1, parent);
      DataForm->CategoryWrite();
    }
  }
  if (BaseView != nullptr) BaseView->GridSelLeave();
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BaseViewDisp) calls.BaseViewDisp();
  if (calls.FrameReshow) calls.FrameReshow();
  // Comes after the redisplay, so that the viewer already holds the new row when it is asked to
  // show it.
  if (BaseView != nullptr) BaseView->ShowNewRow(true, row.mid(2, 8));
}

void TMainForm::CatRepMenuClick() {
  bool calcLeaf = false;
  // Calculation rows are tried first and leave through their own dialog; only the other rows reach
  // the category dialog.
  if (SelectedCalcRow(false, calcLeaf)) {
    CalcRowMenuClick(false, emRep);
    return;
  }
  QString row;
  int index = -1;
  if (CategoryList == nullptr || DataForm == nullptr || !SelectedCategoryRow(row, index) ||
      !nk::IsCategoryDialogRow(row))
    return;
  ClearUndoInfo();
  // The index from the viewer is replaced by the position of the same code in CategoryList, which
  // is the list the dialog is given.
  index = CategoryList->IndexOfKey(row.mid(2, 8));
  if (ExecuteCategory(QStringLiteral("Viewer"), emRep, index, row) != mrOk) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BaseViewDisp) calls.BaseViewDisp();
}

void TMainForm::CatDelMenuClick() {
  bool calcLeaf = false;
  if (SelectedCalcRow(false, calcLeaf)) {
    // On a calculation heading the command ends without doing anything; only a leaf is passed on
    // for deletion.
    if (calcLeaf) CalcRowMenuClick(false, emDel);
    return;
  }
  QString row;
  int index = -1;
  if (CategoryList == nullptr || DataForm == nullptr || !SelectedCategoryRow(row, index) ||
      !nk::IsCategoryDialogRow(row) || !row.startsWith(u'.'))
    return;
  ClearUndoInfo();
  index = CategoryList->IndexOfKey(row.mid(2, 8));
  if (ExecuteCategory(QStringLiteral("Viewer"), emDel, index, row) != mrOk) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BaseViewDisp) calls.BaseViewDisp();
  if (calls.FrameReshow) calls.FrameReshow();
}
