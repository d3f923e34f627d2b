#pragma once
// Fills a file-backed grid as one bulk update that ends however the filling ends.
#include "controls/FileGrid.h"

namespace nk {

// BeginUpdate at construction. End() ends the update and lets its write error reach the caller;
// a guard left without End() (a read that failed half-way) still ends the update, and its write
// error, if any, gives way to the failure already on its way.
class FileGridUpdate {
 public:
  explicit FileGridUpdate(TFileGrid* grid) : grid_(grid) { grid_->BeginUpdate(); }
  ~FileGridUpdate() {
    if (!grid_) return;
    try {
      grid_->EndUpdate();
    } catch (...) {
    }
  }
  FileGridUpdate(const FileGridUpdate&) = delete;
  FileGridUpdate& operator=(const FileGridUpdate&) = delete;

  void End() {
    TFileGrid* g = grid_;
    grid_ = nullptr;
    g->EndUpdate();
  }

 private:
  TFileGrid* grid_;
};

}  // namespace nk
