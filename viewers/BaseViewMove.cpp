// TBaseViewFrame: moving a tree row with its subtree (by a drag, the Ctrl+arrow keys or the
// position items of the tree menus), and opening the parents of a row so that it shows.
#include "controls/TStringListEs.h"
#include "data/CatalogueTree.h"
#include "store/Data.h"
#include "viewers/BaseView.h"

// Returns the moved row's new index, or -1 when the list is absent or MoveTreeRows refuses the
// move.
int TBaseViewFrame::GridPosChange(bool Categories, int Index1, QChar Level1, int Index2, QChar Level2) {
  TStringListEs* list = Categories ? CategoryList : AccountList;
  if (list == nullptr) return -1;
  // The move is worked out on a copy, so a refusal leaves the list, the undo information and the
  // stored data as they were.
  QStringList rows = list->Lines();
  const auto hasData = [](const QString& code) {
    if (DataForm == nullptr) return true;  // without the data module no category is split on a guess
    // Either an actual entry or a budget month is enough for a category to count as holding data.
    return DataForm->GetActualCatFirstDate(code) > 0 || !DataForm->GetBudgetCatFirstMonth(code).isEmpty();
  };
  const auto newKey = [list](const QString& fix) { return list->NewKey(fix, 0, 99999); };
  const int moved = MoveTreeRows(rows, Index1, Level1, Index2, Level2, Categories, hasData, newKey);
  if (moved < 0) return -1;
  ClearUndoInfo();
  list->Assign(rows);
  if (DataForm != nullptr) {
    if (Categories) DataForm->CategoryWrite();
    else DataForm->AccountWrite();
  }
  // The move shifts row indexes, so this comes before ParentRowOpen, which looks rows up in the
  // index list.
  SetIndexList(Categories);
  if (DataForm != nullptr && AccountList != nullptr && CategoryList != nullptr)
    DataForm->BaseViewDisp(*AccountList, *CategoryList, TDispUnit(DispUnit), ColSize, std::span<const TDateTime>(ColDates));
  ParentRowOpen(Categories, moved);
  return moved;
}

// Climbs from the row to its ancestors, innermost first, and toggles only those marked '+', so
// folders already open stay open. The row itself is not toggled.
void TBaseViewFrame::ParentRowOpen(bool Categories, int Index) {
  TStringListEs* list = Categories ? CategoryList : AccountList;
  if (list == nullptr || Index < 0 || Index >= list->Count()) return;
  int i = Index;
  while (GetParentIndex(*list, u'1', i)) {
    const QString& row = (*list)[i];
    if (!row.isEmpty() && row[0] == u'+') {
      const std::vector<Integer>& index = Categories ? CatIndexList : AccIndexList;
      // Stays -1 when the parent has no grid row, as when it lies inside a folder that is still
      // closed; SBtnChange then has only the list index to go by.
      int gridRow = -1;
      const int rows = (Categories ? CatGrid : AccGrid)->RowCount();
      for (int r = 0; r < rows && r < int(index.size()); ++r)
        if (index[std::size_t(r)] == i) gridRow = r;
      SBtnChange(Categories, gridRow, i);
    }
    // A parent at level '1' or above ends the climb.
    if (row.size() > 1 && row[1] <= u'1') break;
  }
}

// Opens the parents of the row with this key, then selects its name cell. An unknown key does
// nothing.
void TBaseViewFrame::ShowNewRow(bool Categories, const QString& Code) {
  TStringListEs* list = Categories ? CategoryList : AccountList;
  if (list == nullptr) return;
  const int index = list->IndexOfKey(Code);
  if (index < 0) return;
  ParentRowOpen(Categories, index);
  const std::vector<Integer>& rows = Categories ? CatIndexList : AccIndexList;
  TDrawGrid* grid = Categories ? CatGrid : AccGrid;
  for (int r = grid->FixedRows(); r < grid->RowCount() && r < int(rows.size()); ++r) {
    if (rows[std::size_t(r)] != index) continue;
    // A row outside the view is left unselected rather than scrolled to: with TopRow 5 and 10
    // visible rows, only rows 5 to 14 qualify.
    if (r >= grid->TopRow() && r < grid->TopRow() + grid->VisibleRowCount()) SelectCellAt(grid, 0, r);
    return;
  }
}
