#pragma once
// Fills a file-backed grid as one bulk update; a read that fails half-way still ends the update
// (its write error, if any, gives way to the failure already on its way).
#include "controls/FileGrid.h"

namespace nk {

struct FileGridUpdate {
  TFileGrid* grid;
  explicit FileGridUpdate(TFileGrid* g) : grid(g) { grid->BeginUpdate(); }
  FileGridUpdate(const FileGridUpdate&) = delete;
  FileGridUpdate& operator=(const FileGridUpdate&) = delete;
  void End() {
    TFileGrid* g = grid;
    grid = nullptr;
    g->EndUpdate();
  }
  ~FileGridUpdate() {
    if (!grid) return;
    try {
      grid->EndUpdate();
    } catch (...) {
    }
  }
};

}  // namespace nk
