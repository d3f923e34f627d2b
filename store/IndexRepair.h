#pragma once
// Runs a whole-table operation; when the table reports damage (EStructureError) its indexes are
// rebuilt and the operation runs once more. A rebuild up front would rewrite the whole table
// every time.
#include "store/BTree2.h"

namespace nk {

template <typename Table, typename Op>
void WithIndexRepair(Table* table, Op op) {
  try {
    op();
  } catch (const EStructureError&) {
    table->CreateIndex();
    op();
  }
}

}  // namespace nk
