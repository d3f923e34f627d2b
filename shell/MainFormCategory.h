#pragma once
// The main window's category commands (Edit menu, the money viewer's category pop-up): which
// category items the selected row enables and where a new category goes, as pure functions.
#include <QString>

#include <functional>

class TStringListEs;

namespace nk {

// What the category items do for the selected row of the category names.
struct CategoryItemState {
  bool sameLevel = false;  // CatAdd11Menu / CatAdd21Menu: a new category after the row's subtree
  bool child = false;      // CatAdd12Menu / CatAdd22Menu: a new category one level below the row
  bool change = false;     // CatRepMenu
  bool remove = false;     // CatDelMenu
};
// For a row of the category list (empty: no selection in the name column) and the next row the
// viewer shows (empty after the last). inUse tells whether journal lines or budgets use a code:
// a leaf that is used cannot become a parent, the lines would hang on a heading.
CategoryItemState CategoryItemsFor(const QString& row, const QString& nextRow,
                                   const std::function<bool(const QString& code)>& inUse);

// Where a new income or expense category of class cls goes. With a selected row of that class
// at level 2 or deeper (placeRow not empty on entry): after its subtree, one less for the
// class's new-row placeholder, and placeRow becomes the row whose level the new one takes (one
// deeper for a child). Otherwise before the class's placeholder, at level 2.
void NewCategoryPlace(QChar cls, bool child, const TStringListEs& list, int& index, QString& placeRow);

}  // namespace nk
