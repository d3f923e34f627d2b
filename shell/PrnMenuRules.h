#pragma once
// The rules of the report and graph menu as pure functions: its entries and their pages, the
// refusals, the period a page opens on, the check of the option page and the parts of the
// request that the choices become (dates, GROUPLIST / SELECTGROUP, [KEYLIST] rows). The dialog
// (shell/PrnMenu.h) only asks them.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QWidget;

class TStringListEs;

namespace nk {

struct ReportRequest;

// --- Entries ------------------------------------------------------------------------------

QStringList PrnReportEntries();  // the 13 ledger reports, in list order
QStringList PrnGraphEntries();   // the 10 graphs, in list order
// The report of the view shown, empty when no data set is shown.
QString PrnViewEntry(TFrameType frame, TViewType view, bool budgetMode);
bool IsPrnGraphEntry(const QString& name);
bool IsPrnViewEntry(const QString& name);
// The description of an entry ("\r" breaks a line), empty for an unknown name.
QString PrnDescription(const QString& name);
// The images of a graph entry ("Image_Graph2.Bmp", ...), none for a report.
QStringList PrnGraphImages(const QString& name);
// Whether the entry is drawn grey: a loan entry without loan accounts, a brand report without
// its accounts.
bool PrnEntryGreyed(const QString& name);
// The refusal of an entry before its page opens, empty when it may open. fromMenuCommand: the
// wording of the menu command's refusal, otherwise that of the list's Next button.
QString PrnRefusal(const QString& name, bool fromMenuCommand);

// --- Option pages -------------------------------------------------------------------------

enum class PrnPeriodForm { Range, Months, TwoRanges, FiscalYear, OneDate };

struct PrnPage {
  PrnPeriodForm period = PrnPeriodForm::Range;
  QString periodTitle;
  int accMode = 0;              // MakeAccPickList mode 5, 6 or 7; 0: no account list
  QString accTitle;
  QString accChecks;            // pre-checked code sets: 'A' assets/liabilities, 'C' calculation
  bool categories = false;      // a category list
  QString catTitle;
  QString catChecks;            // 'I' income/expense, 'K' calculation categories
  bool levelChoice = false;     // the category level choice is shown
  bool levelAboveList = false;  // ... above the category list's title, in the lists' column
  bool groups = false;          // the memo-group list
  bool brandTree = false;       // the brand tree (the two brand reports)
  bool nonCheckShow = false;    // unchecked rows drawn dotted (the composition-trend graphs)
  QString note;                 // MsgLabel
  // Option groups: title and choices, empty title = not shown.
  QString o1Title;
  QStringList o1Items;
  int o1Default = 0;
  QString o2Title;
  QStringList o2Items;
  int o2Default = 0;
  bool o3 = false;              // the valuation choice
};

// The page of an entry; foreignOrBrand: some ordinary account is in a foreign currency or holds
// a brand; investment: some account is an investment account.
PrnPage PrnPageOf(const QString& name, bool foreignOrBrand, bool investment);
bool ForeignOrBrandAccountsExist();
bool InvestmentAccountExists();
// The codes checked when the page opens, from its set letters.
QStringList PrnPreCheckCodes(const QString& sets);

extern const QString kO3Title;
extern const QStringList kO3Items;

// The brand tree of the two brand reports: sections "投資銘柄(現物取引)", "投資銘柄(信用取引)" and
// "投資銘柄(金融商品)" (header rows "-1" TAB title), each with its brand rows (".2" + brand row,
// the name field replaced by its label); sections without brands are left out.
QStringList PrnBrandTree(bool stocksOnly);

// --- The period a page opens on ---------------------------------------------------------------

// What the money or budget viewer shows, for the period rule.
struct PrnViewerState {
  bool present = false;          // the money or budget viewer is shown and told its state
  TDispUnit unit = duMonthly;
  std::vector<TDateTime> dateL;  // DateL[0] .. DateL[ColSize]
  bool otherGrid = false;        // the selection lies outside the account and category grids (the budget grid)
  int selectedCol = -1;          // grid column of the selected cell (period columns from 2)
  bool budgetViewer = false;     // the budget viewer (its days rule does not apply)
};

struct PrnPeriod {
  QString date1, date2;          // DateEdit1 / DateEdit2 texts
  QString sdate1, sdate2;        // second range, empty unless shown
};

// SetPeriodPage's computation. frameViewer: FrameType is ftViewer; viewType the view shown.
PrnPeriod PrnPeriodFor(const QString& name, bool graphMode, const PrnViewerState& viewer, TFrameType frame,
                       TViewType view, TDateTime today, TDateTime viewDate);

// --- The check of the option page -----------------------------------------------------------

enum class PrnFocus { None, DateEdit1, DateEdit2, SDateEdit1, SDateEdit2, AccFrame, CatFrame, GroupFrame };

struct PrnChoices {
  QString name;
  QString date1, date2, sdate1, sdate2;
  bool accShown = false;
  QStringList accRows;
  std::vector<uint8_t> accStates;
  bool catShown = false;
  QStringList catRows;
  std::vector<uint8_t> catStates;
  bool groupShown = false;
  QStringList groupRows;
  std::vector<uint8_t> groupStates;
  int catLevel = 3;     // CatLevelGroup index
  int order1 = 0, order2 = 0;
  bool o1Shown = false, o2Shown = false;
  int order3 = 0;
  bool o3Usable = false;  // Order3Group visible and enabled
};

struct PrnCheckResult {
  QString message;  // empty: the choices pass
  PrnFocus focus = PrnFocus::None;
};

PrnCheckResult CheckPrnChoices(const PrnChoices& c);

// --- The request ----------------------------------------------------------------------------

// REPORTDATE1 / REPORTDATE2 of the choices.
void PrnReportDates(const PrnChoices& c, QString& date1, QString& date2);
// GROUPLIST keys and the SELECTGROUP summary (both empty when every group is checked).
void PrnGroupSelection(const QStringList& rows, const std::vector<uint8_t>& states, QStringList& keys,
                       QString& summary);
bool PrnWritesGroups(const QString& name);
// The [KEYLIST] rows (code, name, members) of the choices.
QList<QStringList> PrnKeyList(const PrnChoices& c);
// ORDER3 of the choices: 1 when the valuation choice is hidden or disabled.
inline int PrnOrder3(const PrnChoices& c) { return c.o3Usable ? c.order3 : 1; }
// The request of the choices for the report or graph c.name: its dates, options, the common
// keys (the window place by reference, or by the primary screen when null), the group selection
// of the reports that take it, and the key list. The library, window and rows are the caller's.
ReportRequest PrnReportRequest(const PrnChoices& c, const QWidget* reference);

}  // namespace nk
