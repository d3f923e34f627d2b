#pragma once
// nkbench's --import: a file brought into the opened data set through its import window as the
// main window's import commands bring it: the register opened as the empty import list of every
// account, the window made, the file loaded (the text import then its 次へ step), 取り込み
// pressed, and the register's ImportDone. Every question is answered Yes and every notice OK, as
// a user who goes on; the boxes still go to standard error, one a line.
#include <QString>

namespace nkbench {

struct ImportRun {
  QString kind;     // text (a TXT or CSV file of journal lines), statement (OFX or API), agr, btp
  QString file;
  QString convert;  // a file of conversion entries written first: "acc|cat<TAB>outside name<TAB>code"
  int cancelAt = 0;  // above 0: Cancel clicked on the store's progress window once this many lines are done
};

struct ImportResult {
  bool ran = false;      // the window was made and its steps run
  int stored = 0;        // journal lines after less journal lines before
  int registerRows = 0;  // rows of the import list after the store
  double loadMs = 0, storeMs = 0, loadCpuMs = 0, storeCpuMs = 0;
  double loadPeakMiB = 0;  // the process's peak memory when the file was loaded, before the store
  bool cancelClicked = false;
};

// Runs the import; false with error when the run cannot start (an unknown kind, a missing
// conversion file).
bool RunImport(const ImportRun& run, ImportResult& result, QString& error);

}  // namespace nkbench
