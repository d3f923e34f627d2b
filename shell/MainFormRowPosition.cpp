// The Edit menu's position items of accounts and categories: the row selected in the name
// column of the money viewer's account or category tree moves up, down, a level up or a level
// down, as Ctrl+arrow and the viewer's own tree menus move it.
#include <QAction>
#include <QMenu>

#include "shell/MainForm.h"
#include "shell/MainFormEditMenu.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"
#include "viewers/ViewerRules.h"

namespace {

struct PositionItem {
  const char* name;  // after the prefix "Acc" or "Cat"
  int key;           // the arrow key of the same move in the viewer
  uint16_t vk;       // and as the tree-move rule takes it
};
const PositionItem kPositionItems[] = {{"PosUpMenu", Qt::Key_Up, kVkUp},
                                       {"PosDownMenu", Qt::Key_Down, kVkDown},
                                       {"LevelUpMenu", Qt::Key_Left, kVkLeft},
                                       {"LevelDownMenu", Qt::Key_Right, kVkRight}};

QByteArray ItemName(bool categories, const PositionItem& item) {
  return QByteArray(categories ? "Cat" : "Acc") + item.name;
}

// The selection stands in the name column of the account (categories: category) tree and its
// row may move as the item says.
bool MayMove(const TBaseViewFrame& view, bool categories, const PositionItem& item) {
  TDrawGrid* grid = categories ? view.CatGrid : view.AccGrid;
  if (view.SelectCell.Grid != grid || view.SelectCell.Col != 0) return false;
  QString text;
  int index = -1;
  if (!view.GetRowData(view.SelectCell.Row, categories ? 1 : 0, text, index)) return false;
  QChar level;
  int newIndex = index;
  return PosChangeCheck(item.vk, index, text, level, newIndex);
}

}  // namespace

void TMainForm::BuildRowPositionCommands() {
  for (bool categories : {false, true})
    for (const PositionItem& item : kPositionItems)
      if (QAction* a = MenuItem(ItemName(categories, item).constData())) {
        const int key = item.key;
        connect(a, &QAction::triggered, this, [this, categories, key] { AccCatPosChangeMenuClick(categories, key); });
      }
}

void TMainForm::ApplyRowPositionItems() {
  const bool base = FrameType == ftViewer && ViewType == vtBase && BaseView != nullptr;
  for (bool categories : {false, true}) {
    bool any = false;
    for (const PositionItem& item : kPositionItems) {
      const bool on = base && MayMove(*BaseView, categories, item);
      if (QAction* a = MenuItem(ItemName(categories, item).constData())) a->setEnabled(on);
      any = any || on;
    }
    QMenu* sub = categories ? EditItems->CatPosMenu : EditItems->AccPosMenu;
    if (sub->menuAction()->isVisible()) sub->menuAction()->setEnabled(any);
  }
}

void TMainForm::AccCatPosChangeMenuClick(bool Categories, int Key) {
  if (FrameType != ftViewer || ViewType != vtBase || BaseView == nullptr) return;
  for (const PositionItem& item : kPositionItems)
    if (item.key == Key && MayMove(*BaseView, Categories, item)) {
      ClearUndoInfo();
      BaseView->MoveSelectedRow(Key);
    }
}
