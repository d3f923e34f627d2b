// The main window's Edit menu. The text-editing items work on the focused single-line edit. The
// register-line items show while the register is shown and the account and category items while
// the money viewer is shown. The account items open the account wizard (MainFormAccount.cpp),
// on a brand-holding row the brand commands (MainFormBrandRow.cpp).
#include "shell/MainFormEditMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "controls/EditEs.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace nk {

// Undo is decided before the focus test because a buffered grid edit can be undone with no line
// edit focused. Cut, copy and paste stay false without one, and a read-only edit still allows
// copy.
TextEditEnabling TextEditEnabledFor(const TextEditState& s) {
  TextEditEnabling e;
  e.undo = s.undoBuffered || (s.focusIsEdit && s.editCanUndo);
  if (!s.focusIsEdit) return e;
  e.copy = s.hasSelection;
  e.cut = s.hasSelection && !s.readOnly;
  e.paste = !s.readOnly && s.clipboardHasText;
  return e;
}

EditMenuGroups EditMenuGroupsFor(const FrameState& state) {
  EditMenuGroups g;
  g.registerLines = state.frame == ftActual;
  // Check marks need the register in actual mode; a budget register shows its line items without
  // them.
  g.checkItems = state.frame == ftActual && state.budgetMode == amActual;
  g.accountsAndCategories = state.frame == ftViewer && state.view == vtBase;
  g.todayCopyCaption = state.budgetMode == amBudget ? QStringLiteral("今月へコピー") : QStringLiteral("今日へコピー");
  return g;
}

}  // namespace nk

namespace {

QAction* Item(QMenu* menu, const char* name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  return action;
}

QMenu* SubMenu(QMenu* menu, const char* name, const QString& caption) {
  QMenu* sub = menu->addMenu(caption);
  sub->setObjectName(QLatin1String(name));
  // The submenu and the action that represents it in the parent menu share one name, so a lookup
  // by object name works for either type.
  sub->menuAction()->setObjectName(QLatin1String(name));
  return sub;
}

// The check mark n (1..5) of the data module, when there is one.
QIcon CheckMark(int n) {
  // Marks count from 1 and the image list from 0, so mark n needs at least n images. Otherwise the
  // icon is empty and the item still appears.
  if (DataForm == nullptr || int(DataForm->CheckImageList.size()) < n) return {};
  return QIcon(QPixmap::fromImage(DataForm->CheckImageList[n - 1]));
}

// Items 1..5 with check mark n and caption (empty for images only), named prefix + n + suffix.
void CheckItems(QMenu* menu, const QString& prefix, const QString& suffix, const QString& caption) {
  for (int n = 1; n <= 5; ++n) {
    QAction* action = menu->addAction(CheckMark(n), caption);
    // Builds names such as "Check3OnMenu" from "Check", 3 and "OnMenu". The item's data carries
    // the same number, so a handler can read the mark without parsing the name.
    action->setObjectName(prefix + QString::number(n) + suffix);
    action->setData(n);
  }
}

// The edit the Edit menu works on: the main window's focused control when it is a line edit.
QLineEdit* FocusedEdit(QWidget* window) {
  // An open menu can hold the focus itself, or the application may report none. The window's own
  // focusWidget then still gives the control last focused in it. The result is null when that
  // control is not a line edit, so callers have to test it.
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr || qobject_cast<QMenu*>(focus) != nullptr) focus = window->focusWidget();
  return qobject_cast<QLineEdit*>(focus);
}

}  // namespace

// Creates the items once, in display order, and keeps pointers to those whose state is changed
// later. Visibility and enabling are left to EditMenuClick, which works out the state again at
// each opening of the menu.
void TMainForm::BuildEditMenu() {
  // Has to be set before the EditMenuClick call at the end, which dereferences it.
  // EditShortcutOverride treats a null pointer as a menu not yet built.
  EditItems = new TEditMenuItems;
  TEditMenuItems& m = *EditItems;
  QMenu* e = EditMenu;
  m.UndoMenu = Item(e, "UndoMenu", QStringLiteral("元に戻す(&U)"));
  m.UndoMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  e->addSeparator();
  m.CutMenu = Item(e, "CutMenu", QStringLiteral("切り取り(&T)"));
  m.CutMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  m.CopyMenu = Item(e, "CopyMenu", QStringLiteral("コピー(&C)"));
  m.CopyMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  m.PasteMenu = Item(e, "PasteMenu", QStringLiteral("貼り付け(&P)"));
  m.PasteMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  // The shortcuts work anywhere in the window; EditShortcutOverride makes them win over the
  // focused edit's own keys whenever the item is enabled.
  connect(m.UndoMenu, &QAction::triggered, this, [this] { UndoMenuClick(); });
  connect(m.CutMenu, &QAction::triggered, this, [this] { CutMenuClick(); });
  connect(m.CopyMenu, &QAction::triggered, this, [this] { CopyMenuClick(); });
  connect(m.PasteMenu, &QAction::triggered, this, [this] { PasteMenuClick(); });
  e->addSeparator();

  m.LineCutMenu = Item(e, "LineCutMenu", QStringLiteral("行の切り取り(&S)"));
  m.LineCopyMenu = Item(e, "LineCopyMenu", QStringLiteral("行のコピー(&K)"));
  m.LinePasteMenu = Item(e, "LinePasteMenu", QStringLiteral("行の貼り付け(&V)"));
  m.LineMoveMenu = SubMenu(e, "LineMoveMenu", QStringLiteral("行の移動(&M)"));
  m.LineUpMenu = Item(m.LineMoveMenu, "LineUpMenu", QStringLiteral("行を上げる(&U)"));
  m.LineDownMenu = Item(m.LineMoveMenu, "LineDownMenu", QStringLiteral("行を下げる(&D)"));
  m.AllLineCatRepMenu = Item(e, "AllLineCatRepMenu", QStringLiteral("全行のカテゴリーの一括変更"));
  m.CheckLineCatRepMenu = SubMenu(e, "CheckLineCatRepMenu", QStringLiteral("チェック行のカテゴリーの一括変更"));
  CheckItems(m.CheckLineCatRepMenu, QStringLiteral("Check"), QStringLiteral("LineCatRepMenu"), QStringLiteral("の行"));
  // The data value 0 stands for all marks together, next to 1 to 5 for a single mark; the bulk
  // delete and bulk uncheck submenus use it the same way.
  Item(m.CheckLineCatRepMenu, "Check0LineCatRepMenu", QStringLiteral("すべての行"))->setData(0);
  m.AllLineCutMenu = Item(e, "AllLineCutMenu", QStringLiteral("全行の一括削除"));
  m.CheckLineCutMenu = SubMenu(e, "CheckLineCutMenu", QStringLiteral("チェック行の一括削除"));
  Item(m.CheckLineCutMenu, "Check0LineCutMenu", QStringLiteral("すべてのチェックマークの行"))->setData(0);
  CheckItems(m.CheckLineCutMenu, QStringLiteral("Check"), QStringLiteral("LineCutMenu"), QStringLiteral("の行"));
  m.TodayCopyMenu = Item(e, "TodayCopyMenu", QStringLiteral("今日へコピー"));
  m.TodayCopyMenu->setData(1);
  m.CheckOnMenu = SubMenu(e, "CheckOnMenu", QStringLiteral("チェックマークを付ける"));
  CheckItems(m.CheckOnMenu, QStringLiteral("Check"), QStringLiteral("OnMenu"), QString());
  // なし closes the check-mark submenu, as in the register's own pop-up menu.
  m.CheckOffMenu = Item(m.CheckOnMenu, "CheckOffMenu", QStringLiteral("なし"));
  m.AllLineCheckOnMenu = SubMenu(e, "AllLineCheckOnMenu", QStringLiteral("全行にチェックマークを付ける"));
  CheckItems(m.AllLineCheckOnMenu, QStringLiteral("AllLineCheck"), QStringLiteral("OnMenu"), QString());
  m.AllLineCheckOffMenu = SubMenu(e, "AllLineCheckOffMenu", QStringLiteral("全行からチェックマークを外す"));
  CheckItems(m.AllLineCheckOffMenu, QStringLiteral("AllLineCheck"), QStringLiteral("OffMenu"), QStringLiteral("を外す"));
  Item(m.AllLineCheckOffMenu, "AllLineCheck0OffMenu", QStringLiteral("すべて外す"))->setData(0);
  e->addSeparator();

  // The position items in the submenus below are not stored in TEditMenuItems; they can be reached
  // through their object names or the actions of their submenu.
  m.AccAddMenu = SubMenu(e, "AccAddMenu", QStringLiteral("アカウント（口座）の新規登録(&A)"));
  m.AccAdd1Menu = Item(m.AccAddMenu, "AccAdd1Menu", QStringLiteral("資産・負債アカウントの新規登録(&A)．．．"));
  m.AccAdd3Menu = Item(m.AccAddMenu, "AccAdd3Menu", QStringLiteral("計算アカウントの新規登録(&C)．．．"));
  m.AccRepMenu = Item(e, "AccRepMenu", QStringLiteral("アカウント（口座）の変更(&R)．．．"));
  m.AccDelMenu = Item(e, "AccDelMenu", QStringLiteral("アカウント（口座）の削除(&D)．．．"));
  m.AccPosMenu = SubMenu(e, "AccPosMenu", QStringLiteral("アカウント（口座）の位置変更(&I)"));
  Item(m.AccPosMenu, "AccPosUpMenu", QStringLiteral("行を上げる(&U)"));
  Item(m.AccPosMenu, "AccPosDownMenu", QStringLiteral("行を下げる(&D)"));
  Item(m.AccPosMenu, "AccLevelUpMenu", QStringLiteral("レベルを上げる(&L)"));
  Item(m.AccPosMenu, "AccLevelDownMenu", QStringLiteral("レベルを下げる(&R)"));
  m.AccMovMenu = Item(e, "AccMovMenu", QStringLiteral("銘柄アカウントを銘柄整理へ移動する(&M)"));
  e->addSeparator();

  m.CatAddMenu = SubMenu(e, "CatAddMenu", QStringLiteral("カテゴリーの新規登録(&B)"));
  m.CatAdd1Menu = Item(m.CatAddMenu, "CatAdd1Menu", QStringLiteral("収入カテゴリーの新規登録(&I)．．．"));
  // Has the same caption as CatAdd1Menu because only one of the two is visible at a time: the
  // plain item by default, this submenu when the selected row allows a same-level or child
  // category. ApplyCategoryItems addresses the two inner items by position, so their order must
  // stay. The expense pair below works alike.
  m.CatAdd10Menu = SubMenu(m.CatAddMenu, "CatAdd10Menu", QStringLiteral("収入カテゴリーの新規登録(&I)"));
  Item(m.CatAdd10Menu, "CatAdd11Menu", QStringLiteral("同レベルの新規登録(&S)．．．"));
  Item(m.CatAdd10Menu, "CatAdd12Menu", QStringLiteral("子レベルの新規登録(&C)．．．"));
  m.CatAdd2Menu = Item(m.CatAddMenu, "CatAdd2Menu", QStringLiteral("支出カテゴリーの新規登録(&E)．．．"));
  m.CatAdd20Menu = SubMenu(m.CatAddMenu, "CatAdd20Menu", QStringLiteral("支出カテゴリーの新規登録(&E)"));
  Item(m.CatAdd20Menu, "CatAdd21Menu", QStringLiteral("同レベルの新規登録(&S)．．．"));
  Item(m.CatAdd20Menu, "CatAdd22Menu", QStringLiteral("子レベルの新規登録(&C)．．．"));
  m.CatAdd3Menu = Item(m.CatAddMenu, "CatAdd3Menu", QStringLiteral("計算カテゴリーの新規登録(&C)．．．"));
  m.CatRepMenu = Item(e, "CatRepMenu", QStringLiteral("カテゴリーの変更(&H)．．．"));
  m.CatDelMenu = Item(e, "CatDelMenu", QStringLiteral("カテゴリーの削除(&E)．．．"));
  m.CatPosMenu = SubMenu(e, "CatPosMenu", QStringLiteral("カテゴリーの位置変更(&J)"));
  Item(m.CatPosMenu, "CatPosUpMenu", QStringLiteral("行を上げる(&U)"));
  Item(m.CatPosMenu, "CatPosDownMenu", QStringLiteral("行を下げる(&D)"));
  Item(m.CatPosMenu, "CatLevelUpMenu", QStringLiteral("レベルを上げる(&L)"));
  Item(m.CatPosMenu, "CatLevelDownMenu", QStringLiteral("レベルを下げる(&R)"));

  connect(m.AccAdd1Menu, &QAction::triggered, this, [this] { AccAddMenuClick(); });
  connect(m.AccRepMenu, &QAction::triggered, this, [this] { AccRepMenuClick(); });
  connect(m.AccDelMenu, &QAction::triggered, this, [this] { AccDelMenuClick(); });
  connect(m.AccMovMenu, &QAction::triggered, this, [this] { AccMovMenuClick(); });
  connect(EditMenu, &QMenu::aboutToShow, this, [this] { EditMenuClick(); });
  // Sets the state once right away, so the items are correct before the menu is opened for the
  // first time.
  EditMenuClick();
}

// Recomputes the whole menu from the current focus, undo buffer and frame. Each group is first put
// back to a default, then the helpers enable what the selection allows; they may return early, so
// nothing from an earlier call may be left over.
void TMainForm::EditMenuClick() {
  TEditMenuItems& m = *EditItems;
  // 1. Text editing.
  nk::TextEditState text;
  QString name, buffered;
  Integer col = 0, row = 0;
  GetUndoInfo(name, buffered, col, row);
  // A non-empty name marks a buffered change; the buffered text itself may be empty and is not a
  // usable test.
  text.undoBuffered = !name.isEmpty();
  if (QLineEdit* edit = FocusedEdit(this)) {
    text.focusIsEdit = true;
    text.editCanUndo = edit->isUndoAvailable();
    text.hasSelection = edit->hasSelectedText();
    text.readOnly = edit->isReadOnly();
    // The clipboard can return no data object at all, hence the null test before hasText.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    text.clipboardHasText = data != nullptr && data->hasText();
  }
  const nk::TextEditEnabling t = nk::TextEditEnabledFor(text);
  m.UndoMenu->setEnabled(t.undo);
  m.CutMenu->setEnabled(t.cut);
  m.CopyMenu->setEnabled(t.copy);
  m.PasteMenu->setEnabled(t.paste);

  // 2. Register lines (enabled by the register's line rules), 3. accounts and categories (by the
  // selected row of the money viewer).
  nk::FrameState state;
  state.frame = FrameType;
  state.view = ViewType;
  state.budgetMode = BudgetMode;
  state.actualListType = ActualListType;
  const nk::EditMenuGroups g = nk::EditMenuGroupsFor(state);
  // A submenu is shown and enabled through its menuAction, which is why menus and plain items can
  // share one loop. All start disabled; with the register shown, EnableRegisterLines then decides.
  for (QAction* a : {m.LineCutMenu, m.LineCopyMenu, m.LinePasteMenu, m.LineMoveMenu->menuAction(), m.AllLineCatRepMenu,
                     m.AllLineCutMenu, m.TodayCopyMenu}) {
    a->setVisible(g.registerLines);
    a->setEnabled(false);
  }
  for (QAction* a : {m.CheckOnMenu->menuAction(), m.CheckOffMenu, m.AllLineCheckOnMenu->menuAction(),
                     m.AllLineCheckOffMenu->menuAction(), m.CheckLineCatRepMenu->menuAction(), m.CheckLineCutMenu->menuAction()}) {
    a->setVisible(g.checkItems);
    a->setEnabled(false);
  }
  m.TodayCopyMenu->setText(g.todayCopyCaption);
  if (g.registerLines) EnableRegisterLines();
  for (QAction* a : {m.AccAddMenu->menuAction(), m.AccRepMenu, m.AccDelMenu, m.AccPosMenu->menuAction(),
                     m.CatAddMenu->menuAction(), m.CatRepMenu, m.CatDelMenu, m.CatPosMenu->menuAction()}) {
    a->setVisible(g.accountsAndCategories);
    a->setEnabled(false);
  }
  // Hidden on each pass, unlike the other account items, which follow the viewer group; it has to
  // be shown again for a row it applies to.
  m.AccMovMenu->setVisible(false);
  m.AccMovMenu->setEnabled(false);
  // Puts the standard captions back before the account helper runs, so that wording set for
  // another kind of row does not stay.
  m.AccRepMenu->setText(QStringLiteral("アカウント（口座）の変更(&R)．．．"));
  m.AccDelMenu->setText(QStringLiteral("アカウント（口座）の削除(&D)．．．"));
  m.AccPosMenu->setTitle(QStringLiteral("アカウント（口座）の位置変更(&I)"));
  // Reverses the swap ApplyCategoryItems may have made last time: plain items visible, submenus
  // hidden.
  m.CatAdd1Menu->setVisible(true);
  m.CatAdd2Menu->setVisible(true);
  m.CatAdd10Menu->menuAction()->setVisible(false);
  m.CatAdd20Menu->menuAction()->setVisible(false);
  // The three helpers run last because they build on the visibility and the disabled state set
  // above. ApplyCategoryItems, for one, checks whether its menu is visible and leaves without
  // touching Change and Delete when no row is selected.
  ApplyAccountItems();
  ApplyCategoryItems();
  ApplyRowPositionItems();
}

bool TMainForm::EditShortcutOverride(const QKeyEvent* Event) {
  // The keypad flag is masked out, then Ctrl must be the sole modifier: Ctrl+Z passes,
  // Ctrl+Shift+Z is left to the focused control.
  if (EditItems == nullptr || (Event->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
  QAction* item = nullptr;
  for (QAction* a : {EditItems->UndoMenu, EditItems->CutMenu, EditItems->CopyMenu, EditItems->PasteMenu})
    if (a->shortcut() == QKeySequence(Event->keyCombination())) item = a;
  if (item == nullptr) return false;
  // The menu's rules decide, as when the menu opens.
  EditMenuClick();
  // The enabled flags may date from the last time the menu was opened, so they are refreshed
  // before this answer. False leaves the key to the focused edit.
  return item->isEnabled();
}

void TMainForm::UndoMenuClick() {
  // Undo works from the buffer only: the register's and the investment analysis' in-grid
  // editors leave their last change there. With nothing buffered a focused field keeps what was
  // typed into it (its own undo belongs to the buffered grid edit, not to the menu item).
  QString name, text;
  Integer col = 0, row = 0;
  GetUndoInfo(name, text, col, row);
  // The buffered name tells which grid editor left the change. The investment edit is undone only
  // while that view is showing; a change that matches neither branch is simply dropped.
  if (name == u"ActGridEditChange") {
    UndoRegisterEdit();
  } else if (name == u"InvGridEditChange" && FrameType == ftViewer && ViewType == vtInv) {
    if (const auto& undo = nk::MainFormServices().InvViewUndoEdit) undo();
  }
  // The buffer is emptied whether or not an undo took place, so one buffered change is undone at
  // most once.
  ClearUndoInfo();
}

void TMainForm::CutMenuClick() {
  // Cut, copy and paste each drop the buffered grid edit first, so a later Undo does not bring
  // back a change from before them.
  ClearUndoInfo();
  if (QLineEdit* edit = FocusedEdit(this)) edit->cut();
}

void TMainForm::CopyMenuClick() {
  ClearUndoInfo();
  if (QLineEdit* edit = FocusedEdit(this)) edit->copy();
}

void TMainForm::PasteMenuClick() {
  ClearUndoInfo();
  // Goes through PasteIntoEdit instead of QLineEdit's own paste, and hands over the result of
  // FocusedEdit untested, null included.
  nk::PasteIntoEdit(FocusedEdit(this));
}
