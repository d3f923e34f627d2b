// The category commands of the main window: new income or expense category, change and delete
// through the category dialog (entry/Category.h) on the money viewer's selected category row.
// Calculation rows keep their own dialog (MainFormMasterData.cpp).
#include <QAction>
#include <QMenu>

#include "controls/TStringListEs.h"
#include "entry/Category.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormEditMenu.h"
#include "store/Data.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"

namespace nk {

// An income or expense row the category dialog changes: a category ("6A0", "7A0") or a folder
// ("6F0", "7F0").
bool IsCategoryDialogRow(const QString& row) {
  if (row.size() < 6) return false;
  const QChar cls = row.at(2), kind = row.at(3), sub = row.at(4);
  return (cls == u'6' || cls == u'7') && (kind == u'A' || kind == u'F') && sub == u'0';
}

}  // namespace nk

// The category row in the name column of CatGrid; false without one.
bool TMainForm::SelectedCategoryRow(QString& row, int& index) const {
  row.clear();
  index = -1;
  if (BaseView == nullptr || FrameType != ftViewer || ViewType != vtBase) return false;
  const TViewCell& c = BaseView->SelectCell;
  if (c.Grid == nullptr || c.Grid != BaseView->CatGrid || c.Col != 0) return false;
  return BaseView->GetRowData(c.Row, 1, row, index) && !row.isEmpty();
}

void TMainForm::ApplyCategoryItems() {
  TEditMenuItems& m = *EditItems;
  if (!m.CatAddMenu->menuAction()->isVisible() || !m.CatAddMenu->menuAction()->isEnabled()) return;
  m.CatAdd1Menu->setEnabled(CategoryList != nullptr && DataForm != nullptr);
  m.CatAdd2Menu->setEnabled(CategoryList != nullptr && DataForm != nullptr);
  QString row;
  int index = -1;
  if (CategoryList == nullptr || DataForm == nullptr || !SelectedCategoryRow(row, index)) return;
  if (!nk::IsCategoryDialogRow(row)) return;
  m.CatRepMenu->setEnabled(true);
  m.CatDelMenu->setEnabled(row.startsWith(u'.'));
}

void TMainForm::CatAddMenuClick(QChar Class) {
  if (CategoryList == nullptr || DataForm == nullptr) return;
  ClearUndoInfo();
  int index = CategoryList->IndexOfKey(QString(Class) + QStringLiteral("N900000"));
  if (index < 0) index = CategoryList->Count();
  QString row = QStringLiteral(".2") + Class + QStringLiteral("A000000");
  if (ExecuteCategory(QStringLiteral("Viewer"), emAdd, index, row) != mrOk) return;
  if (BaseView != nullptr) BaseView->GridSelLeave();
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BaseViewDisp) calls.BaseViewDisp();
  if (calls.FrameReshow) calls.FrameReshow();
  if (BaseView != nullptr) BaseView->ShowNewRow(true, row.mid(2, 8));
}

void TMainForm::CatRepMenuClick() {
  bool calcLeaf = false;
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
  index = CategoryList->IndexOfKey(row.mid(2, 8));
  if (ExecuteCategory(QStringLiteral("Viewer"), emRep, index, row) != mrOk) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BaseViewDisp) calls.BaseViewDisp();
}

void TMainForm::CatDelMenuClick() {
  bool calcLeaf = false;
  if (SelectedCalcRow(false, calcLeaf)) {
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
