#pragma once
// Choosing in the levelled pick lists of the import windows as a user does: a click on a line.
#include <QApplication>

#include <algorithm>

#include "controls/LPopList.h"
#include "tests/common/UserInput.h"

namespace nktest {

// Clicks the line of the open levelled pick list whose code (characters 3 to 10) is code.
inline bool PickCode(const QString& code) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* list = qobject_cast<TLPopListForm*>(w);
    if (list == nullptr || !list->isVisible()) continue;
    for (int row = 0; row < list->RowCount(); ++row) {
      const int line = list->IndexList[row];
      if (list->BaseList->at(line).mid(2, 8) != code) continue;
      list->Grid->SetTopRow(std::max(0, row - 2));
      const TRect r = list->Grid->CellRect(0, row);
      UserClick(list->Grid->viewport(), QPoint(r.Left + 40, r.Top + r.Height() / 2));
      return true;
    }
  }
  return false;
}

// Clicks the closed group line with code in the open levelled pick list (it slides open).
inline bool OpenGroup(const QString& code) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* list = qobject_cast<TLPopListForm*>(w);
    if (list == nullptr || !list->isVisible()) continue;
    for (int row = 0; row < list->RowCount(); ++row) {
      if (list->BaseList->at(list->IndexList[row]).mid(2, 8) != code) continue;
      const TRect r = list->Grid->CellRect(0, row);
      UserClick(list->Grid->viewport(), QPoint(r.Left + 40, r.Top + r.Height() / 2));
      return true;
    }
  }
  return false;
}

}  // namespace nktest
