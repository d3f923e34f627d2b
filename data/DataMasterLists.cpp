// Master lists of the data module: the catalogue lists and their sections of the data set's
// settings file TempDBPath + "Nokaru.BTF".
//
//   [ACCOUNT] [CATEGORY] [MTYPE] [BRAND]   COUNT=n, then keys 1..n, each one list row as comma text
//   [ACCGRAPH]  the same for AccGraphList, plus AccGraphIndex (-1), AccGraphMode (0) and
//               AccGraphHeight (70, read only)
//   [ACCINFO]   one key per account code (data/AccInfo.h)
//
// Every write ends with the matching read, so the section and the list agree and the derived
// rows are in place. A write that fails is reported and the list is kept as it is in memory: it
// is not read back from the old section, which would silently undo the user's edit.
#include <QStringList>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/MasterListLinks.h"
#include "data/Periods.h"
#include "store/SettingsWriteFailure.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

namespace nk {

MasterListLinks& MasterLinks() {
  static MasterListLinks links;
  return links;
}

AccGraphSettings& CurrentAccGraphSettings() {
  static AccGraphSettings settings;
  return settings;
}

}  // namespace nk

namespace {

// The tree rebuilds write the lists through the data module.
const bool kTreesWired = [] {
  nk::CatalogueServices().AccountWrite = [] {
    if (DataForm) DataForm->AccountWrite();
  };
  nk::CatalogueServices().CategoryWrite = [] {
    if (DataForm) DataForm->CategoryWrite();
  };
  return true;
}();

const QString kAccGraph = QStringLiteral("ACCGRAPH");


// Writes one list section; on failure tells the user and leaves the list (and DataChanged set,
// so the next save writes it again).
template <typename List>
bool WriteListSection(const QString& section, const List& list) {
  const QString file = nk::WorkSettingsFile();
  if (WriteIniList(file, section, list, 0)) return true;
  DataChanged = true;
  nk::ShowSettingsWriteFailed(section);
  return false;
}

void GrowIndexList(std::vector<Integer>& indexList, int rows) {
  if (static_cast<int>(indexList.size()) < rows) indexList.resize(rows);
}

// Start of the accounting month of budget month M ("yyyy/mm"): its start day in that month,
// moved back one month when the month is named after the month it ends in ("Next").
bool BudgetMonthStart(const QString& month, TDateTime& start) {
  TDateTime d = ParseDate(month + u'/' + QString::number(StartDayOfMonth));
  if (d == 0) {
    // A start day the month does not have (the 31st of April): take the day the accounting
    // months use for it instead of no date at all.
    const int year = ParseInt(month.left(4));
    const int mon = ParseInt(month.mid(5, 2));
    d = year > 0 && mon >= 1 && mon <= 12 ? MonthDayDate(year, mon, StartDayOfMonth, true) : 0;
  }
  if (d == 0) return false;
  start = GetPeriodDate(duMonthly, MonthOfStartDay == QLatin1String("Current") ? 0 : -1, d);
  return true;
}

// SystemStartDate moved back to the accounting month of budget month M when M lies before it.
bool MoveSystemStartTo(const QString& month) {
  if (month.isEmpty() || !(month < GetMonthName(SystemStartDate))) return false;
  TDateTime start;
  if (!BudgetMonthStart(month, start)) return false;
  SystemStartDate = start;
  return true;
}

// Closes the table on leaving when it opened it.
class ViewerTableUse {
 public:
  explicit ViewerTableUse(TViewerTable* table) : table_(table), opened_(!table->Active()) {
    if (opened_) table_->Open(1);
  }
  ~ViewerTableUse() {
    try {
      if (opened_ && table_->Active()) table_->Close();
    } catch (...) {
    }
  }

 private:
  TViewerTable* table_;
  bool opened_;
};

QString FirstBudgetMonth() {
  const nk::MasterListLinks& links = nk::MasterLinks();
  return links.BudgetFirstMonth ? links.BudgetFirstMonth() : QString();
}

}  // namespace

void TDataForm::AccountRead() {
  // A data set just opened brings its own [ACCINFO], which the rebuild reads.
  nk::InvalidateAccInfoCache();
  ReadIniList(nk::WorkSettingsFile(), QStringLiteral("ACCOUNT"), *AccountList, 0);
  RebuildAccountRows();
  MoveSystemStartTo(FirstBudgetMonth());
  GrowIndexList(AccIndexList, AccountList->Count());
}

bool TDataForm::AccountWrite() {
  if (!WriteListSection(QStringLiteral("ACCOUNT"), *AccountList)) return false;
  AccountRead();
  if (EnsureSystemCategories()) CategoryWrite();
  DataChanged = true;
  return true;
}

void TDataForm::CategoryRead() {
  ReadIniList(nk::WorkSettingsFile(), QStringLiteral("CATEGORY"), *CategoryList, 0);
  EnsureSystemCategories();
  GrowIndexList(CatIndexList, CategoryList->Count());
  // The money viewer freezes one heading per level-'1' row: their number follows the list.
  int headings = 0;
  for (const QString& row : CategoryList->Lines())
    if (row.size() > 1 && row[1] == u'1') ++headings;
  CatSectionCount = headings;
}

bool TDataForm::CategoryWrite() {
  if (!WriteListSection(QStringLiteral("CATEGORY"), *CategoryList)) return false;
  CategoryRead();
  DataChanged = true;
  return true;
}

void TDataForm::BaseMTypeRead() {
  ReadIniList(nk::WorkSettingsFile(), QStringLiteral("MTYPE"), *MTypeList, 0);
  // One empty rate entry per currency.
  MRateCache.assign(MTypeList->Count(), TMRatePeriod{});
}

bool TDataForm::BaseMTypeWrite() {
  if (!WriteListSection(QStringLiteral("MTYPE"), *MTypeList)) return false;
  BaseMTypeRead();
  DataChanged = true;
  return true;
}

void TDataForm::BaseBrandRead() {
  ReadIniList(nk::WorkSettingsFile(), QStringLiteral("BRAND"), *BrandList, 0);
  // One empty price entry per brand.
  BRateCache.assign(BrandList->Count(), TBRatePeriod{});
}

bool TDataForm::BaseBrandWrite() {
  if (!WriteListSection(QStringLiteral("BRAND"), *BrandList)) return false;
  BaseBrandRead();
  DataChanged = true;
  return true;
}

void TDataForm::BaseAccGraphRead() {
  const QString file = nk::WorkSettingsFile();
  ReadIniList(file, kAccGraph, AccGraphList, 0);
  const nk::MemIniFile ini(file);
  nk::AccGraphSettings& s = nk::CurrentAccGraphSettings();
  s.Index = ini.ReadInteger(kAccGraph, QStringLiteral("AccGraphIndex"), -1);
  s.Mode = ini.ReadInteger(kAccGraph, QStringLiteral("AccGraphMode"), 0) != 0;
  s.Height = ini.ReadInteger(kAccGraph, QStringLiteral("AccGraphHeight"), 70);
  // A graph that is no longer in the list is shown as none, until the next write stores that.
  if (s.Index < 0 || s.Index >= AccGraphList.size()) {
    s.Index = -1;
    s.Mode = false;
  }
  s.MenuItems.clear();
  for (const QString& row : AccGraphList) s.MenuItems << GetTabField(row, 1);
  s.MenuItems << nk::kAccGraphSettingsItem;
  s.Caption = s.Index >= 0 ? s.MenuItems[s.Index] : QString();
  if (nk::AccGraphView* view = nk::MasterLinks().GraphView) view->SetAccGraph(s.Index, s.Mode, s.Height, s.MenuItems, s.Caption);
}

bool TDataForm::BaseAccGraphWrite() {
  const QString file = nk::WorkSettingsFile();
  if (!WriteListSection(kAccGraph, AccGraphList)) return false;
  nk::AccGraphSettings& s = nk::CurrentAccGraphSettings();
  if (const nk::AccGraphView* view = nk::MasterLinks().GraphView) {
    s.Index = view->AccGraphIndex();
    s.Mode = view->AccGraphMode();
  }
  // The viewer's choice is a preference: a failure to store it is not worth a message.
  nk::MemIniFile ini(file);
  if (!ini.LoadFailed()) {
    ini.WriteInteger(kAccGraph, QStringLiteral("AccGraphIndex"), s.Index);
    ini.WriteInteger(kAccGraph, QStringLiteral("AccGraphMode"), s.Mode ? 1 : 0);
    ini.UpdateFile();
  }
  DataChanged = true;
  return true;
}

bool TDataForm::AccDateChanged(const QString& JDate, const QString& JAccNo, const QString& JCatNo, bool& Changed) {
  bool result = false;
  const TDateTime lineDate = ParseDate(JDate);
  const auto moveStart = [&](const QString& code) {
    QString row, invCode;
    int index;
    FindInvestAccRow(code, row, index, invCode);
    // An unreadable line date is before nothing.
    if (index < 0 || lineDate == 0 || !(lineDate < ParseDate(GetTabField(row, 6)))) return;
    UpdateViewerAccount(index, emDel);
    AccountList->Put(index, SetTabField(row, 6, FormatDateText(lineDate)));
    // The write reads the list back and rebuilds it, so the rows below an investment account
    // take the new date; rows may have moved meanwhile.
    AccountWrite();
    UpdateViewerAccount(nk::IndexOfCode(*AccountList, invCode), emAdd);
    Changed = true;
    result = true;
  };
  moveStart(JAccNo);
  const QChar catClass = nk::CodeClass(JCatNo);
  if (catClass == u'1' || catClass == u'2') moveStart(JCatNo);
  const QString month = FirstBudgetMonth();
  if (!month.isEmpty()) result = BudDateChanged(month, Changed) || result;
  return result;
}

bool TDataForm::BudDateChanged(const QString& BDate, bool& Changed) {
  if (!MoveSystemStartTo(BDate)) return false;
  Changed = true;
  return true;
}

void TDataForm::UpdateViewerAccount(int Index, TEditMode EditMode) {
  if (Index < 0 || Index >= AccountList->Count()) return;
  // The stores that move a start date may hold the viewer table open already.
  ViewerTableUse use(ViewerTable);
  const auto post = [&](const QString& row) {
    PutViewerAccValue(EditMode, row);
    PutViewerAccCarry(EditMode, row);
  };
  const QString row = (*AccountList)[Index];
  if (GetTabField(row, 4) != QLatin1String("13")) {
    post(row);
    return;
  }
  // An investment account's opening values are those of its deposit and brand rows.
  const QChar level = nk::RowLevel(row);
  for (int i = Index + 1; i < AccountList->Count() && nk::RowLevel((*AccountList)[i]) > level; ++i) {
    const QString child = (*AccountList)[i];
    if (IsLeafAccRow(child)) post(child);
  }
}
