#pragma once
// The money-viewer report benchmarks' account and category lists: 300 rows each in the trees of
// tests/reports/views/BigTrees.h, keyed by their codes as the program keys them.
#include "controls/TStringListEs.h"
#include "store/TypeDef.h"
#include "tests/reports/views/BigTrees.h"

namespace nkbench {

inline void MakeBigTreeLists() {
  for (TStringListEs** list : {&AccountList, &CategoryList}) {
    if (*list == nullptr) *list = new TStringListEs;
    (*list)->KeyPos = 3;
    (*list)->KeyLen = 8;
  }
  AccountList->Assign(nktest::BigAccountRows(20, 14));
  CategoryList->Assign(nktest::BigCategoryRows(20, 14));
}

}  // namespace nkbench
