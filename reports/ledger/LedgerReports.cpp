/*
 * Ties each ledger report to the report dispatcher. The table in ReportUnits() maps a window unit
 * to two functions, one that shows the window and one that writes the report's file without it,
 * and the shared printing is registered after the table is filled. A unit that has no entry here
 * gets neither function from this code.
 */
#include "reports/ledger/LedgerReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportPrint.h"
#include "reports/ledger/Report01.h"
#include "reports/ledger/Report01File.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report02File.h"
#include "reports/ledger/Report03.h"
#include "reports/ledger/Report03File.h"
#include "reports/ledger/Report04.h"
#include "reports/ledger/Report04File.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report05File.h"
#include "reports/ledger/Report07.h"
#include "reports/ledger/Report07File.h"
#include "reports/ledger/Report08.h"
#include "reports/ledger/Report08File.h"
#include "reports/ledger/Report09.h"
#include "reports/ledger/Report09File.h"
#include "reports/ledger/Report10.h"
#include "reports/ledger/Report10File.h"
#include "reports/ledger/Report24.h"
#include "reports/ledger/Report24File.h"
#include "reports/ledger/Report11.h"
#include "reports/ledger/Report11File.h"

namespace nk::repo {

// Entries are assigned by key, so running this again stores the same functions in the same places.
void RegisterLedgerReports() {
  // One line per report window unit, in unit order: its window and its report's file without
  // the window (nkbench --report).
  auto& windows = ReportUnits().windows;
  // The window function stands first and the file function second. Both take the request and its
  // work data, and the file function also takes the output path and an error text to fill.
  windows[ReportWindow::Report01] = {ShowReport01, WriteReport01File};
  windows[ReportWindow::Report02] = {ShowReport02, WriteReport02File};
  windows[ReportWindow::Report03] = {ShowReport03, WriteReport03File};
  windows[ReportWindow::Report04] = {ShowReport04, WriteReport04File};
  windows[ReportWindow::Report05] = {ShowReport05, WriteReport05File};
  windows[ReportWindow::Report07] = {ShowReport07, WriteReport07File};
  windows[ReportWindow::Report08] = {ShowReport08, WriteReport08File};
  windows[ReportWindow::Report09] = {ShowReport09, WriteReport09File};
  windows[ReportWindow::Report10] = {ShowReport10, WriteReport10File};
  // The key ties a report to its functions, not the position of the line, so Report24 may stand
  // before Report11.
  windows[ReportWindow::Report24] = {ShowReport24, WriteReport24File};
  windows[ReportWindow::Report11] = {ShowReport11, WriteReport11File};
  // Every report window prints and previews through the one print layout.
  RegisterReportPrinting();
}

}  // namespace nk::repo
