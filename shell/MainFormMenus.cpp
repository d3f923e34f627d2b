// The main window's View, report-and-graph, Budget, Currency, Investment, Option and Help menus
// (the Diary menu's items are in MainFormDiary.cpp). Each top menu recomputes its items when it
// opens: enabled = the rule of MenuEnablingFor AND a command that exists in the program. Items
// whose window is not part of the program yet are disabled and do nothing.
#include "shell/MainFormMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/ReportKind.h"
#include "invest/BrandSet.h"
#include "invest/MTypeSet.h"
#include "invest/Rate.h"
#include "platform/UrlOpen.h"
#include "shell/About.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"
#include "viewers/BudView.h"
#include "viewers/ViewerRules.h"

namespace nk {

// Pure rule table for the menus: it derives each flag from the state alone and touches no widget.
// ViewerMenuClick and MenuOpening combine most flags with a test that the matching call is wired,
// so a true flag here means allowed in this view, not yet possible. A new menu rule belongs here,
// where it can be tested without a window.
MenuEnabling MenuEnablingFor(const MenuState& s) {
  MenuEnabling e;
  const FrameState& f = s.frame;
  const bool viewer = f.frame == ftViewer;
  const bool actual = f.frame == ftActual;
  const bool base = viewer && f.view == vtBase;
  const bool bud = viewer && f.view == vtBud;
  const bool info = viewer && f.view == vtInfo;
  const bool inv = viewer && f.view == vtInv;
  const bool baseOrBud = base || bud;
  const bool baseOrInv = base || inv;
  const bool actualLines = actual && f.budgetMode == amActual;
  const bool budgetLines = actual && f.budgetMode == amBudget;
  // The flags taken from bar (font size, report menus, Palm, net bank, Agurippa) reuse the speed
  // bar's own rules, so a menu item and its button cannot disagree. Change such a rule in
  // FrameControlsFor, not here.
  const FrameControls bar = FrameControlsFor(f);

  e.dispUnit = baseOrBud;
  e.fontMenu = bar.enabled[sbFontSize];
  e.accLen = base;
  e.fldLen = baseOrBud;
  e.budActMode = bud;
  e.speedBar = f.frame != ftNone;
  e.rokuyo = base && (s.dispUnit == duMonthly || s.dispUnit == duWeekly);
  e.totalMode = base;
  e.accSType = base;
  e.accGraphDisp = base && !s.accGraphListEmpty;
  e.accGraph = base;
  // The investment view offers the reset for its types below 3, the register in either budget
  // mode. The flag steers visibility; ViewerMenuClick decides separately whether the item is
  // enabled.
  e.colWidthResetVisible = (inv && s.invType < 3) || actual;
  e.viewLevel = baseOrBud;
  // The way back to the money viewer: from the budget viewer, from today's status, or from a
  // register that was opened out of the money viewer. A register opened from another view leaves
  // it off.
  e.baseView = bud || info || (actual && s.registerFromBaseView);
  e.inve = base && s.existBrandAcc;

  e.reportMenus = bar.enabled[sbReport];
  e.baseViewReport = base;
  e.budViewReport = bud;
  e.infoViewReport = info;
  e.invViewReport = inv;
  e.actualReport = actualLines;
  e.budgetReport = budgetLines;
  // Each of these needs the report menus to be allowed and also an account of the matching kind.
  // graph09 copies report10, so the loan report and the loan graph appear together.
  e.report10 = e.reportMenus && s.existLoanAcc;
  e.graph09 = e.report10;
  e.report25 = e.reportMenus && s.existBrandAcc;
  e.report24 = e.reportMenus && s.existStockBrandAcc;

  e.budMake = bud;
  e.budCopy = bud;
  // In the register the list type picks the item: with budget lines, type 2 allows the bulk entry
  // and type 1 the search. The fixation and search flags below use the same two numbers for actual
  // lines, so in a register of type 2 exactly one of budFixa and fixation is on, depending on the
  // budget mode.
  e.budFixa = bud || (budgetLines && f.actualListType == 2);
  e.budSearch = bud || (budgetLines && f.actualListType == 1);
  // Type 7 alone is not enough in the register: its import button must be ready too. Export has no
  // such condition and is allowed for any budget register.
  e.budImport = bud || (budgetLines && f.actualListType == 7 && f.importBtnReady);
  e.budExport = bud || budgetLines;

  e.mTypeSet = base;
  e.mRate = baseOrInv;
  e.brandSet = base;
  e.bRate = baseOrInv && s.brandPreselected;
  e.invest = base && s.existBrandAcc;
  // The S variants sit in the Investment menu and are narrower than their twins in the report
  // menu: they also require the money viewer or the investment view.
  e.report25S = e.reportMenus && baseOrInv && s.existBrandAcc;
  e.report24S = e.reportMenus && baseOrInv && s.existStockBrandAcc;

  e.fixation = baseOrBud || (actualLines && f.actualListType == 2);
  e.palm = bar.enabled[sbPalm];
  e.netBank = bar.enabled[sbNetBank];
  e.agurippa = bar.enabled[sbAgurippa];
  e.edy = base;
  e.groupSet = base;
  e.notesSet = base;
  e.search = baseOrBud || (actualLines && f.actualListType == 1);
  e.iconSet = viewer && f.view != vtInv;
  e.cashSet = e.iconSet;

  // The update check stays reachable with no frame shown at all, unlike the flags above that ask
  // for a particular view.
  e.verUpdate = f.frame == ftNone || base;
  return e;
}

// Maps a stored name length to the tag of the menu item to tick, rounding odd sizes up: 7 ticks 8,
// 3 ticks 4, 19 and 50 tick 20. Outside 0 to 99 it returns -1, which CheckTag takes as no tick.
// From 0 to 99 the result is one of the tags BuildMainMenus gives the items.
int AccLenCheckTag(int size) {
  if (size < 0 || size > 99) return -1;
  if (size <= 4) return 4;
  if (size >= 19) return 20;
  return size % 2 == 0 ? size : size + 1;  // 5-6 -> 6, ..., 17-18 -> 18
}

// Maps a stored amount width to the tag to tick. The items have no tag 8 or 12, so these go up to
// 9 and 13; widths of 5 or less tick the smallest item. A width below 0 or above 15 gives -1 and
// leaves all items unticked.
int FldLenCheckTag(int length) {
  if (length < 0 || length > 15) return -1;
  if (length <= 5) return 5;
  if (length == 8) return 9;
  if (length == 12) return 13;
  return length;
}

// Rewrites the open or closed mark in a list row: character 0 is '+' for a closed node or '-' for
// an open one, character 1 is the level. Rows with another mark, such as the '.' of a leaf, come
// back unchanged, as do rows shorter than two characters. Tag 9 opens all, 0 closes all, and 1 to
// 3 open down to that level.
QString ViewLevelRow(const QString& row, int tag) {
  if (row.size() < 2) return row;
  const QChar s = row.at(0);
  const int d = row.at(1).digitValue();
  QChar next = s;
  if (tag == 0) {
    // Closing all turns just the level 1 rows to '+'. Deeper rows keep their own mark, so they
    // show as they were when the user opens the top node again.
    if (s == QLatin1Char('-') && d == 1) next = QLatin1Char('+');
  } else if (tag == 9) {
    // digitValue gives -1 for a character that is not a digit, so the lower bound keeps rows
    // without a level from being changed.
    if (s == QLatin1Char('+') && d >= 0 && d <= 9) next = QLatin1Char('-');
  } else if (tag >= 1 && tag <= 3) {
    // With tag 2, a closed row "+1" or "+2" becomes open and an open row "-3" is closed. Rows at
    // level 4 and deeper keep their mark, since the closed level 3 above them hides them.
    if (s == QLatin1Char('+') && d >= 0 && d <= tag) next = QLatin1Char('-');
    else if (s == QLatin1Char('-') && d == tag + 1) next = QLatin1Char('+');
  }
  if (next == s) return row;
  QString out = row;
  out[0] = next;
  return out;
}

// Turns a font caption in percent into the size: "100 %" gives 100 / 10 = 10, " 90 %" gives 9.
// Text without leading digits gives 0, which FontSizeComboSelected rejects as below 6.
int FontSizeOfItem(const QString& item) {
  // Lenient: the leading digits count, whatever follows.
  int value = 0;
  bool any = false;
  for (const QChar c : item.trimmed()) {
    if (!c.isDigit()) break;
    value = value * 10 + c.digitValue();
    any = true;
    // Stopping here keeps a long run of digits from overflowing the int; the result is then far
    // above 18 and the caller refuses it.
    if (value > 100000) break;
  }
  return any ? value / 10 : 0;
}

namespace {

// Ties a menu item's object name to a report kind. Two names may share a kind: the S items of the
// Investment menu stand for the same reports as their twins in the report menu.
struct ReportItem {
  const char* name;
  ReportKind report;
};
// The report and graph items in menu order, with the report kind each stands for.
const ReportItem kReportItems[] = {
    {"ReportMenu01", ReportKind::AccountTotals},
    {"ReportMenu02", ReportKind::AccountDetail},
    {"ReportMenu03", ReportKind::CategoryTotals},
    {"ReportMenu04", ReportKind::CategoryDetail},
    {"ReportMenu05", ReportKind::CashFlow},
    {"ReportMenu06", ReportKind::CashFlowDetail},
    {"ReportMenu07", ReportKind::BudgetActual},
    {"ReportMenu08", ReportKind::Abc},
    {"ReportMenu09", ReportKind::PeriodCompare},
    {"ReportMenu10", ReportKind::LoanDetail},
    {"ReportMenu11", ReportKind::Diary},
    {"ReportMenu25", ReportKind::BrandTrades},
    {"ReportMenu24", ReportKind::BrandGains},
    {"ReportMenu25S", ReportKind::BrandTrades},
    {"ReportMenu24S", ReportKind::BrandGains},
    {"GraphMenu01", ReportKind::AccountTrendGraph},
    {"GraphMenu02", ReportKind::AccountShareTrendGraph},
    {"GraphMenu10", ReportKind::AccountShareGraph},
    {"GraphMenu03", ReportKind::CategoryTrendGraph},
    {"GraphMenu04", ReportKind::CategoryShareTrendGraph},
    {"GraphMenu05", ReportKind::BudgetActualGraph},
    {"GraphMenu06", ReportKind::AbcGraph},
    {"GraphMenu07", ReportKind::PeriodCompareGraph},
    {"GraphMenu08", ReportKind::YearOverYearGraph},
    {"GraphMenu09", ReportKind::LoanGraph},
};

}  // namespace

// Looks the object name up in kReportItems and returns the report's title, the same text that
// ReportMenuClick hands to the report dialog. An unlisted name gives an empty string, so a new
// report item needs its row in the table or it gets a caption of dots alone.
QString ReportNameOfItem(const QString& itemName) {
  for (const ReportItem& item : kReportItems)
    if (itemName == QLatin1String(item.name)) return TitleOf(item.report);
  return {};
}

// One shared set of calls, built on first use and returned by reference, so replacing OpenUrl here
// changes what the manual and web page commands do. The function reports by its bool result
// whether the opener accepted the address, and both commands show a message when it is false.
HelpCalls& HelpServices() {
  static HelpCalls calls = [] {
    HelpCalls c;
    c.OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return c;
  }();
  return calls;
}

// Puts the desktop opener back after OpenUrl has been replaced; the set itself stays the same
// object, so references to it remain good.
void ResetHelpCalls() {
  HelpServices().OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

// The name is appended without a separator, so ProgramPath has to end with one. ManualMenuClick
// relies on the same.
QString SetupIniFileName() { return ProgramPath + QStringLiteral("NKSetup.ini"); }

// The setup file is read anew at each call, so an edited address counts without a restart.
// Trimming makes a value of blanks count as missing, which WebMenuClick then reports.
QString WebPageAddress() {
  return IniReadString(SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("WebPage"), QString()).trimmed();
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

namespace {

// Searches the direct entries of one menu, not its submenus; MenuItem is the search through the
// whole menu bar. Returns null when the name is absent.
QAction* FindItem(QMenu* menu, const char* name) {
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

// The object name is the key by which MenuItem and the enabling code find the item again, so it
// must be unique in the menu bar. The name is copied into a QString here, which is why callers may
// pass the characters of a temporary byte array.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
  QAction* a = menu->addAction(caption);
  a->setObjectName(QLatin1String(name));
  return a;
}

// The name goes on the submenu's action as well as on the menu, because MenuItem searches actions:
// it finds the submenu's entry, and menu() on that leads to the submenu.
QMenu* AddSub(QMenu* menu, const char* name, const QString& caption) {
  QMenu* sub = menu->addMenu(caption);
  sub->setObjectName(QLatin1String(name));
  sub->menuAction()->setObjectName(QLatin1String(name));
  return sub;
}

// A checkable item in an exclusive group, its Tag kept as the action's data.
QAction* AddRadio(QMenu* menu, QActionGroup* group, const char* name, const QString& caption, int tag) {
  QAction* a = AddItem(menu, name, caption);
  a->setCheckable(true);
  a->setData(tag);
  group->addAction(a);
  return a;
}

// Ticks the item whose data equals the tag and unticks the others; a negative tag clears them all.
// Entries that are not checkable, such as separators and the automatic item, are skipped.
// setChecked emits toggled but not triggered, so ticking here does not run the item's command.
void CheckTag(QMenu* menu, int tag) {
  for (QAction* a : menu->actions())
    if (a->isCheckable()) a->setChecked(a->data().toInt() == tag && tag >= 0);
}

// Window updates of the main window are locked while the views are shown again, and unlocked
// whatever happens.
class UpdatesLock {
 public:
  // Holds painting back from construction to the end of the enclosing scope, so the steps of a
  // reshow don't flicker. Locks must not be nested on one widget: the destructor turns updates on
  // without looking at the earlier state, so the inner one would end the outer lock early.
  explicit UpdatesLock(QWidget* w) : w_(w) { w_->setUpdatesEnabled(false); }
  ~UpdatesLock() { w_->setUpdatesEnabled(true); }
 private:
  // Not owned; the widget has to outlive the lock.
  QWidget* w_;
};


// Stores the value in the SYSTEM section of the working settings file and raises DataChanged, so
// even a change of font size counts as a change to the data. Callers therefore return first when
// the value is the same as before.
void WriteSystemSetting(const char* key, int value) {
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QLatin1String(key), value);
  DataChanged = true;
}

// Calls the function if it is wired; calling an empty std::function would throw. It also serves
// for calls that are no reshow, such as ending the register's cell edit.
void Reshow(const std::function<void()>& call) {
  if (call) call();
}

}  // namespace

// Builds the items once and sets their first state. The top menus, the speed-bar buttons and the
// calendar, panel and layout items must exist already, because they are moved or read here. Code
// that finds items by name, such as BuildMasterDataCommands, has to run afterwards; its opening
// handlers are then also connected later and run after those connected here.
void TMainForm::BuildMainMenus() {
  const auto sep = [](QMenu* m) { m->addSeparator(); };

  // --- View menu: the items built elsewhere are taken out and put back in menu order.
  QAction* calcurator = FindItem(ViewerMenu, "CalcuratorMenu");
  // removeAction detaches an action without deleting it, so the same objects, with their
  // connections and shortcuts, can be appended again at their place further down.
  for (QAction* a : {calcurator, CalendarMenu, BtnPanelMenu, BtnCaptionMenu}) ViewerMenu->removeAction(a);

  QMenu* dispUnit = AddSub(ViewerMenu, "DispUnitMenu", QStringLiteral("表示単位の切り替え(&U)"));
  auto* dispGroup = new QActionGroup(dispUnit);
  const char* const unitCaptions[] = {"　日　　別　", "　週　　間　", "　月　　間　", "　四 半 期　", "　半　　期　", "　年　　間　"};
  // The tags run from 0 to 5 while DispUnit counts from 1, so ViewerMenuClick subtracts 1 before
  // it ticks an item.
  for (int i = 0; i < 6; ++i)
    connect(AddRadio(dispUnit, dispGroup, QStringLiteral("DispUnit%1Menu").arg(i).toLatin1().constData(),
                     QString::fromUtf8(unitCaptions[i]), i),
            &QAction::triggered, this, [this, i] { DispUnitMenuClick(i); });
  QMenu* font = AddSub(ViewerMenu, "FontMenu", QStringLiteral("文字の大きさの切り替え(&P)"));
  auto* fontGroup = new QActionGroup(font);
  // The tag is the font size and the caption ten times that in percent: 9 reads " 90 %", 12 reads
  // "120 %". The command finds its size through the caption, so the text without blanks must match
  // an entry of the font combo.
  for (int tag : {6, 7, 8, 9, 10, 11, 12, 14, 18}) {
    QAction* a = AddRadio(font, fontGroup, QStringLiteral("Font%1Menu").arg(tag).toLatin1().constData(),
                          QStringLiteral("%1 %").arg(tag * 10, 3), tag);
    connect(a, &QAction::triggered, this, [this, a] { FontMenuClick(a); });
  }
  QMenu* accLen = AddSub(ViewerMenu, "AccLenMenu", QStringLiteral("口座名の表示文字数(&A)"));
  auto* accGroup = new QActionGroup(accLen);
  for (int tag : {4, 6, 8, 10, 12, 14, 16, 18, 20}) {
    QAction* a = AddRadio(accLen, accGroup, QStringLiteral("AccLen%1Menu").arg(tag).toLatin1().constData(),
                          QStringLiteral("%1 文字").arg(tag, 2), tag);
    connect(a, &QAction::triggered, this, [this, tag] { AccLenMenuClick(tag); });
  }
  sep(accLen);
  // The automatic item passes -1, which the command replaces by a computed size. It is not
  // checkable; after use, the tick goes to the fixed item nearest the computed size as
  // AccLenCheckTag rounds it.
  connect(AddItem(accLen, "AccLenAutoMenu", QStringLiteral("自動調整")), &QAction::triggered, this,
          [this] { AccLenMenuClick(-1); });
  QMenu* fldLen = AddSub(ViewerMenu, "FldLenMenu", QStringLiteral("金額の表示桁数(&W)"));
  auto* fldGroup = new QActionGroup(fldLen);
  // The widths for 4 to 12 digits with their thousands separators: 6 digits and one separator make
  // 7, 7 digits and two make 9, 10 digits and three make 13. The object name and caption carry the
  // digit count, the tag the width, so both sequences must stay in step.
  const int fldTags[] = {5, 6, 7, 9, 10, 11, 13, 14, 15};
  for (int i = 0; i < 9; ++i) {
    const int tag = fldTags[i];
    QAction* a = AddRadio(fldLen, fldGroup, QStringLiteral("FldLen%1Menu").arg(i + 4).toLatin1().constData(),
                          QStringLiteral("%1 桁").arg(i + 4, 2), tag);
    connect(a, &QAction::triggered, this, [this, tag] { FldLenMenuClick(tag); });
  }
  sep(fldLen);
  connect(AddItem(fldLen, "FldLenAutoMenu", QStringLiteral("自動調整")), &QAction::triggered, this,
          [this] { FldLenMenuClick(-1); });
  QMenu* budAct = AddSub(ViewerMenu, "BudActModeMenu", QStringLiteral("列の表示(&T)"));
  auto* budGroup = new QActionGroup(budAct);
  const char* const budCaptions[] = {"予算のみを表示する(&A)", "実績のみを表示する(&B)", "予算、実績を表示する(&C)",
                                     "予算、実績、差額を表示する(&D)", "予算、実績、差額、達成率を表示する(&E)",
                                     "予算、実績、達成率を表示する(&F)"};
  for (int i = 0; i < 6; ++i)
    connect(AddRadio(budAct, budGroup, QStringLiteral("BudActMode%1Menu").arg(i).toLatin1().constData(),
                     QString::fromUtf8(budCaptions[i]), i),
            &QAction::triggered, this, [this, i] { BudActModeMenuClick(i); });
  sep(ViewerMenu);
  QMenu* viewLevel = AddSub(ViewerMenu, "ViewLevelMenu", QStringLiteral("ビュアー表示レベル(&D)"));
  // The tags are those ViewLevelRow understands. They are paired with the captions by position, so
  // an entry added or moved here needs the same change in levelCaptions.
  const std::pair<const char*, int> levels[] = {{"ViewLevel9Menu", 9}, {"ViewLevel0Menu", 0}, {"ViewLevel1Menu", 1},
                                                {"ViewLevel2Menu", 2}, {"ViewLevel3Menu", 3}};
  const char* const levelCaptions[] = {"すべて開く", "すべて閉じる", "第１レベルまで開く", "第２レベルまで開く", "第３レベルまで開く"};
  for (int i = 0; i < 5; ++i) {
    const int tag = levels[i].second;
    connect(AddItem(viewLevel, levels[i].first, QString::fromUtf8(levelCaptions[i])), &QAction::triggered, this,
            [this, tag] { ViewLevelMenuClick(tag); });
  }
  connect(AddItem(ViewerMenu, "ColWidthResetMenu", QStringLiteral("列幅を規定値に戻す(&H)")), &QAction::triggered, this,
          [this] { ColWidthResetMenuClick(); });
  sep(ViewerMenu);
  // Created without a caption because the wording depends on the current setting; ViewerMenuClick
  // fills it in at each opening. The total columns, the account type and the graph display items
  // are handled the same way.
  QAction* rokuyo = AddItem(ViewerMenu, "RokuyoMenu", QString());
  connect(rokuyo, &QAction::triggered, this, [] { Reshow(nk::MainFormServices().BaseViewRokuyoClick); });
  QMenu* totalMode = AddSub(ViewerMenu, "TotalModeMenu", QStringLiteral("合計列の表示(&T)"));
  for (int i = 0; i < 5; ++i)
    connect(AddItem(totalMode, QStringLiteral("TotalMode%1Menu").arg(i).toLatin1().constData(), QString()), &QAction::triggered,
            this, [i] {
              // The call is looked up when the item is clicked, not when the menu is built, so a
              // view may wire or replace it later. The view report items below do the same.
              if (const auto& click = nk::MainFormServices().BaseViewTotalModeClick) click(i);
            });
  connect(AddItem(ViewerMenu, "AccSTypeMenu", QString()), &QAction::triggered, this, [this] { AccSTypeMenuClick(); });
  connect(AddItem(ViewerMenu, "AccGraphDispMenu", QString()), &QAction::triggered, this, [this] { AccGraphDispMenuClick(); });
  // Gets no command here: BuildMasterDataCommands finds it by this name and connects it.
  AddItem(ViewerMenu, "AccGraphMenu", QStringLiteral("口座残高推移グラフの設定(&S)．．．"));
  sep(ViewerMenu);
  connect(AddItem(ViewerMenu, "BaseViewMenu", QStringLiteral("マネービュアー")), &QAction::triggered, this,
          [this] { BaseViewMenuClick(); });
  connect(AddItem(ViewerMenu, "BudViewMenu", QStringLiteral("予算ビュアー")), &QAction::triggered, this,
          [this] { BudViewMenuClick(); });
  InfoMenu = AddItem(ViewerMenu, "InfoMenu", QStringLiteral("今日の状況"));
  connect(InfoMenu, &QAction::triggered, this, [this] { InfoMenuClick(); });
  connect(AddItem(ViewerMenu, "InveMenu", QStringLiteral("投資の分析")), &QAction::triggered, this,
          [this] { InvestMenuClick(); });
  sep(ViewerMenu);
  ViewerMenu->addAction(CalendarMenu);
  ViewerMenu->addAction(calcurator);
  sep(ViewerMenu);
  ViewerMenu->addAction(BtnPanelMenu);
  ViewerMenu->addAction(BtnCaptionMenu);
  Q_UNUSED(rokuyo);

  // --- Report and graph menu.
  QMenu* report = AddSub(ReportMenu0, "ReportMenu", QStringLiteral("レポート"));
  QMenu* graph = AddSub(ReportMenu0, "GraphMenu", QStringLiteral("グラフ"));
  const auto reportItem = [this](QMenu* menu, const char* name) {
    QString caption = nk::ReportNameOfItem(QLatin1String(name)) + QStringLiteral("．．．");
    // Comparing the first 12 characters catches both ReportMenu25 and ReportMenu25S. The special
    // wording affects the caption alone; the click still passes the title from ReportNameOfItem.
    if (qstrncmp(name, "ReportMenu25", 12) == 0) caption = QStringLiteral("銘柄別運用取引明細  報告書．．．");
    QAction* a = AddItem(menu, name, caption);
    // The lambda keeps the bare pointer, so name must live as long as the action. String literals
    // do, as passed by the callers here; the characters of a temporary byte array, as used for the
    // numbered items above, would not.
    connect(a, &QAction::triggered, this, [this, name] { ReportMenuClick(nk::ReportNameOfItem(QLatin1String(name))); });
    return a;
  };
  for (const char* name : {"ReportMenu01", "ReportMenu02", "ReportMenu03", "ReportMenu04", "ReportMenu05", "ReportMenu06",
                           "ReportMenu07", "ReportMenu08", "ReportMenu09", "ReportMenu10", "ReportMenu11"})
    reportItem(report, name);
  sep(report);
  reportItem(report, "ReportMenu25");
  reportItem(report, "ReportMenu24");
  for (const char* name : {"GraphMenu01", "GraphMenu02", "GraphMenu10", "GraphMenu03", "GraphMenu04", "GraphMenu05",
                           "GraphMenu06", "GraphMenu07", "GraphMenu08", "GraphMenu09"})
    reportItem(graph, name);
  sep(ReportMenu0);
  // The view reports run the report output of the view shown; those not yet in the program stay
  // disabled.
  connect(AddItem(ReportMenu0, "BaseViewReportMenu", nk::TitleOf(nk::ReportKind::MoneyViewer)), &QAction::triggered, this,
          [] {
            if (const auto& out = nk::MainFormServices().BaseViewReportOut) out();
          });
  connect(AddItem(ReportMenu0, "BudViewReportMenu", nk::TitleOf(nk::ReportKind::BudgetViewer)), &QAction::triggered, this,
          [] {
            if (const auto& out = nk::MainFormServices().BudViewReportOut) out();
          });
  connect(AddItem(ReportMenu0, "InfoViewReportMenu", nk::TitleOf(nk::ReportKind::TodayStatus)), &QAction::triggered, this,
          [] {
            if (const auto& out = nk::MainFormServices().InfoViewReportOut) out();
          });
  connect(AddItem(ReportMenu0, "InvViewReportMenu", nk::TitleOf(nk::ReportKind::Invest)), &QAction::triggered, this,
          [] {
            if (const auto& out = nk::MainFormServices().InvViewReportOut) out();
          });
  // Both items run the same register output and differ in caption, picked by the first letter of
  // the name. MenuOpening enables one or the other by the budget mode.
  for (const char* item : {"ActualReportMenu", "BudgetReportMenu"})
    connect(AddItem(ReportMenu0, item, nk::TitleOf(item[0] == 'A' ? nk::ReportKind::ActualData : nk::ReportKind::BudgetData)),
            &QAction::triggered, this, [] {
              if (const auto& out = nk::MainFormServices().ActualReportOut) out();
            });

  // --- Budget menu.
  connect(AddItem(BudgetMenu, "BudgetViewMenu", QStringLiteral("予算ビュアーの表示(&B)")), &QAction::triggered, this,
          [this] { BudViewMenuClick(); });
  sep(BudgetMenu);
  AddItem(BudgetMenu, "BudMakeMenu", QStringLiteral("予算の自動作成(&M)．．．"));
  AddItem(BudgetMenu, "BudFixaMenu", QStringLiteral("予算の一括簡易入力(&K)．．．"));
  AddItem(BudgetMenu, "BudCopyMenu", QStringLiteral("予算のコピー(&C)．．．"));
  sep(BudgetMenu);
  AddItem(BudgetMenu, "BudSearchMenu", QStringLiteral("予算の検索(&F)．．．"));
  sep(BudgetMenu);
  AddItem(BudgetMenu, "BudImportMenu", QStringLiteral("予算データの読み込み--Import--(&I)．．．"));
  AddItem(BudgetMenu, "BudExportMenu", QStringLiteral("予算データの書き出し--Export--(&E)．．．"));

  // --- Currency menu.
  connect(AddItem(MTypeMenu, "MTypeSetMenu", QStringLiteral("通貨の編集(&M)．．．")), &QAction::triggered, this,
          [] { ExecuteMTypeSet(); });
  sep(MTypeMenu);
  connect(AddItem(MTypeMenu, "MRateMenu", QStringLiteral("通貨レートの入力(&R)．．．")), &QAction::triggered, this,
          [this] { MRateMenuClick(); });
  connect(AddItem(MTypeMenu, "MRateUpdateMenu", QStringLiteral("本日の通貨レート(&T)．．．")), &QAction::triggered, this,
          [this] { RateUpdateMenuClick(rtMType); });
  sep(MTypeMenu);
  connect(AddItem(MTypeMenu, "MRateImportMenu", QStringLiteral("通貨レートの読み込み--Import--(&I)．．．")), &QAction::triggered,
          this, [this] { RateImportMenuClick(rtMType); });
  connect(AddItem(MTypeMenu, "MRateExportMenu", QStringLiteral("通貨レートの書き出し--Export--(&E)．．．")), &QAction::triggered,
          this, [this] { RateExportMenuClick(rtMType); });

  // --- Investment menu.
  connect(AddItem(TradeMenu, "BrandSetMenu", QStringLiteral("銘柄の編集(&B)．．．")), &QAction::triggered, this,
          [] { ExecuteBrandSet(); });
  sep(TradeMenu);
  connect(AddItem(TradeMenu, "BRateMenu", QStringLiteral("相場価格の入力(&R)．．．")), &QAction::triggered, this,
          [this] { BRateMenuClick(); });
  connect(AddItem(TradeMenu, "BRateUpdateMenu", QStringLiteral("本日の相場価格(&T)．．．")), &QAction::triggered, this,
          [this] { RateUpdateMenuClick(rtBrand); });
  sep(TradeMenu);
  connect(AddItem(TradeMenu, "BRateImportMenu", QStringLiteral("相場価格の読み込み--Import--(&I)．．．")), &QAction::triggered,
          this, [this] { RateImportMenuClick(rtBrand); });
  connect(AddItem(TradeMenu, "BRateExportMenu", QStringLiteral("相場価格の書き出し--Export--(&E)．．．")), &QAction::triggered,
          this, [this] { RateExportMenuClick(rtBrand); });
  sep(TradeMenu);
  connect(AddItem(TradeMenu, "InvestMenu", QStringLiteral("投資の分析(&V)")), &QAction::triggered, this,
          [this] { InvestMenuClick(); });
  sep(TradeMenu);
  reportItem(TradeMenu, "ReportMenu25S");
  reportItem(TradeMenu, "ReportMenu24S");

  // --- Option menu: the layout dialog built with the speed bar keeps its place among the rest.
  OptionMenu->removeAction(IconSetMenu);
  // The shortcut also works while the menu is closed, when its enabled state may be out of date;
  // MenuShortcutRules refreshes the state before the key takes effect.
  AddItem(OptionMenu, "FixationMenu", QStringLiteral("定期的な収入・支出・資金移動を一括で入力する(&K)．．．"))
      ->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
  sep(OptionMenu);
  AddItem(OptionMenu, "NetBankMenu", QStringLiteral("インターネットからダウンロードした電子明細の取り込み(&B)．．．"));
  AddItem(OptionMenu, "AgurippaMenu", QStringLiteral("Agurippa電子明細の取り込み(&A)．．．"));
  AddItem(OptionMenu, "PalmMenu", QStringLiteral("Palmからのデータ取り込み(&P)．．．"));
  AddItem(OptionMenu, "EdyMenu", QStringLiteral("電子マネー：Edyからのデータ取り込み(&E)．．．"));
  sep(OptionMenu);
  AddItem(OptionMenu, "SearchMenu", QStringLiteral("アクチュアルデータの検索(&F)．．．"));
  sep(OptionMenu);
  // This item, the memo item and the cash-flow item below are connected by name in
  // BuildMasterDataCommands.
  AddItem(OptionMenu, "GroupSetMenu", QStringLiteral("グループの編集(&G)．．．"));
  AddItem(OptionMenu, "NotesSetMenu", QStringLiteral("メモデータの編集(&N)．．．"));
  sep(OptionMenu);
  OptionMenu->addAction(IconSetMenu);
  AddItem(OptionMenu, "CashSetMenu", QStringLiteral("キャッシュフローに含めるアカウントの設定(&C)．．．"));

  // --- Help menu.
  connect(AddItem(HelpMenu, "ManualMenu", QStringLiteral("マニュアル(&M)")), &QAction::triggered, this,
          [this] { ManualMenuClick(); });
  connect(AddItem(HelpMenu, "WebMenu", QStringLiteral("ORVIK Web ページ(&W)")), &QAction::triggered, this,
          [this] { WebMenuClick(); });
  sep(HelpMenu);
  connect(AddItem(HelpMenu, "VerUpdateMenu", QStringLiteral("アップデートの確認(&U)")), &QAction::triggered, this,
          [this] { VerUpdateMenuClick(); });
  sep(HelpMenu);
  connect(AddItem(HelpMenu, "AboutMenu", QStringLiteral("バージョン情報(&A)")), &QAction::triggered, this,
          [this] { AboutMenuClick(); });

  WireBulkEntry();
  WireSearch();

  // Openings, connected after the ones of the speed bar, the calendar and the layout dialog so
  // that the wired-and-allowed state is the last word.
  connect(ViewerMenu, &QMenu::aboutToShow, this, [this] { ViewerMenuClick(); });
  for (QMenu* m : {ReportMenu0, BudgetMenu, MTypeMenu, TradeMenu, OptionMenu, HelpMenu})
    connect(m, &QMenu::aboutToShow, this, [this] { MenuOpening(); });
  // Both handlers run once now, so that captions, ticks and enabled states are right before a menu
  // is first opened.
  ViewerMenuClick();
  MenuOpening();
}

// Searches all actions below the menu bar, submenus included, and returns the first with this name
// or null. The set helpers accept a null; code that uses the result directly relies on
// BuildMainMenus having created the item.
QAction* TMainForm::MenuItem(const char* name) const {
  for (QAction* a : MainMenu->findChildren<QAction*>())
    if (a->objectName() == QLatin1String(name)) return a;
  return nullptr;
}

// Collects what MenuEnablingFor needs. Questions to a view are asked only while that view is shown
// and its call is wired; otherwise the field keeps its default.
nk::MenuState TMainForm::CurrentMenuState() const {
  nk::MenuState s;
  nk::MainFormCalls& calls = nk::MainFormServices();
  s.frame.frame = FrameType;
  s.frame.view = ViewType;
  s.frame.budgetMode = BudgetMode;
  s.frame.actualListType = ActualListType;
  s.frame.importBtnReady = FrameType == ftActual && calls.ActualImportBtnReady && calls.ActualImportBtnReady();
  s.dispUnit = DispUnit;
  // While the register is shown, ViewType still holds the viewer it came from, which is what makes
  // this test possible.
  s.registerFromBaseView = FrameType == ftActual && ViewType == vtBase;
  s.accGraphListEmpty = AccGraphList.isEmpty();
  if (FrameType == ftViewer && ViewType == vtInv && calls.InvViewInvType) s.invType = calls.InvViewInvType();
  // Without a frame the account and brand lists are not consulted and these flags stay at their
  // defaults. An empty default brand means there is no brand the price items could open on.
  if (FrameType != ftNone) {
    s.existBrandAcc = AccountList != nullptr && ExistBrandAcc();
    s.existStockBrandAcc = AccountList != nullptr && ExistStockBrandAcc();
    s.existLoanAcc = AccountList != nullptr && ExistLoanAcc();
    QString brand;
    if (BrandList != nullptr) GetDefaultBrand(true, brand);
    s.brandPreselected = !brand.isEmpty();
  }
  return s;
}

// Brings the whole View menu up to date: enabled state, visibility, ticks and the captions that
// name the next action. It runs at each opening, once at build time, and through
// MenuShortcutRules. Several items are used without a null test, so it must not run before
// BuildMainMenus has added them.
void TMainForm::ViewerMenuClick() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  const nk::MenuEnabling e = nk::MenuEnablingFor(CurrentMenuState());
  const auto set = [this](const char* name, bool on) {
    if (QAction* a = MenuItem(name)) a->setEnabled(on);
  };
  const bool viewerFrames = bool(calls.BaseViewFrameReshow);
  // Each item also needs the handler of the frame it acts on.
  const bool budViewer = FrameType == ftViewer && ViewType == vtBud;
  set("DispUnitMenu", e.dispUnit && bool(budViewer ? calls.BudViewDispUnitSelected : calls.BaseViewDispUnitSelected));
  // If the budget viewer's unit cannot be asked it counts as 0, which becomes tag -1 below and
  // ticks nothing.
  const int budUnit = budViewer && calls.BudViewDispUnit ? calls.BudViewDispUnit() : 0;
  // The day and week units are hidden in the budget viewer, which leaves month to year.
  for (int i = 0; i < 2; ++i)
    MenuItem(QStringLiteral("DispUnit%1Menu").arg(i).toLatin1().constData())->setVisible(!budViewer);
  // For example, a unit of 3 gives tag 2 and ticks the month item.
  CheckTag(MenuItem("DispUnitMenu")->menu(), (budViewer ? budUnit : DispUnit) - 1);
  set("BudActModeMenu", e.budActMode && bool(calls.BudViewDispUnitChange));
  MenuItem("BudActModeMenu")->setVisible(e.budActMode);
  CheckTag(MenuItem("BudActModeMenu")->menu(), BudActMode);
  set("FontMenu", e.fontMenu);
  // The size is compared with the tags directly; a size without an item of its own, such as 13,
  // leaves the submenu without a tick.
  CheckTag(MenuItem("FontMenu")->menu(), FontSize);
  set("AccLenMenu", e.accLen);
  CheckTag(MenuItem("AccLenMenu")->menu(), nk::AccLenCheckTag(BaseNameSize));
  set("FldLenMenu", e.fldLen);
  set("FldLenAutoMenu", e.fldLen);
  CheckTag(MenuItem("FldLenMenu")->menu(), nk::FldLenCheckTag(FldLength));
  set("ViewLevelMenu", e.viewLevel);

  QAction* rokuyo = MenuItem("RokuyoMenu");
  // The caption names what a click will do, not the present state: while the setting is on it
  // offers to hide. The other display switches below follow the same pattern.
  rokuyo->setText(RokuyoMode != 0 ? QStringLiteral("六曜を表示しない(&Y)") : QStringLiteral("六曜を表示する(&Y)"));
  rokuyo->setEnabled(e.rokuyo && bool(calls.BaseViewRokuyoClick));
  QAction* total = MenuItem("TotalModeMenu");
  total->setVisible(e.totalMode);
  total->setEnabled(e.totalMode && bool(calls.BaseViewTotalModeClick));
  const char* const totalCaptions[] = {"合計", "月計", "予算", "予算差", "予算％"};
  for (int i = 0; i < 5; ++i) {
    QAction* a = MenuItem(QStringLiteral("TotalMode%1Menu").arg(i).toLatin1().constData());
    // TotalMode is a bit mask with bit i for item i. A value of 5 (bits 0 and 2) means that the
    // first and third columns are shown, so those two items offer to hide and the rest offer to
    // show.
    const bool on = (TotalMode & (1 << i)) != 0;
    a->setText(QString::fromUtf8(totalCaptions[i]) + (on ? QStringLiteral("を表示しない") : QStringLiteral("を表示する")) +
               QStringLiteral("(&%1)").arg(QChar(char16_t(u'A' + i))));
    // The monthly total has a meaning of its own only beside weekly columns, so its item is shown
    // for that unit alone.
    if (i == 1) a->setVisible(DispUnit == duWeekly);
  }
  QAction* accSType = MenuItem("AccSTypeMenu");
  accSType->setVisible(e.accSType);
  accSType->setEnabled(e.accSType);
  accSType->setText(AccSTypeMode != 0 ? QStringLiteral("アカウントタイプを表示しない(&E)")
                                      : QStringLiteral("アカウントタイプを表示する(&E)"));
  QAction* graphDisp = MenuItem("AccGraphDispMenu");
  const bool graphShown = BaseView != nullptr && BaseView->AccGraphMode;
  graphDisp->setText(graphShown ? QStringLiteral("口座残高推移グラフを表示しない(&G)")
                                : QStringLiteral("口座残高推移グラフを表示する(&G)"));
  graphDisp->setEnabled(e.accGraphDisp && BaseView != nullptr);
  QAction* colReset = MenuItem("ColWidthResetMenu");
  colReset->setVisible(e.colWidthResetVisible);
  // Outside the register the investment view's call is tested. In the other viewers that says
  // nothing about them, but there the line above has hidden the item.
  colReset->setEnabled(bool(FrameType == ftActual ? calls.ActualColWidthReset : calls.InvViewColWidthReset));

  set("BaseViewMenu", e.baseView && viewerFrames);
  set("BudViewMenu", BudViewBtn->isEnabled());
  set("InfoMenu", InfoBtn->isEnabled());
  set("InveMenu", e.inve && bool(calls.InvViewFrameInit));
  // Copies the button's state instead of working it out again, so the speed bar must be up to date
  // before this runs.
  CalendarMenu->setEnabled(CalendarBtn->isEnabled());
  set("CalcuratorMenu", CalcuratorBtn->isEnabled());
}

// Refreshes the items of all the remaining menus, whichever of them is opening. Items inside the
// report and graph submenus need no test for the report dialog, as their submenu is disabled
// without it; the two S items lie in the Investment menu and test it themselves.
void TMainForm::MenuOpening() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  const nk::MenuEnabling e = nk::MenuEnablingFor(CurrentMenuState());
  const auto set = [this](const char* name, bool on) {
    if (QAction* a = MenuItem(name)) a->setEnabled(on);
  };
  // Report and graph items: the report menu dialog joins with the report library.
  const bool reports = bool(calls.ExecutePrnMenu);
  set("ReportMenu", e.reportMenus && reports);
  set("GraphMenu", e.reportMenus && reports);
  set("ReportMenu10", e.report10);
  set("GraphMenu09", e.graph09);
  set("ReportMenu25", e.report25);
  set("ReportMenu24", e.report24);
  set("ReportMenu25S", e.report25S && reports);
  set("ReportMenu24S", e.report24S && reports);
  // The budget mode then splits this flag, so at most one of the two register report items is
  // enabled.
  const bool inRegister = FrameType == ftActual && bool(calls.ActualReportOut);
  set("ActualReportMenu", inRegister && BudgetMode != amBudget);
  set("BudgetReportMenu", inRegister && BudgetMode == amBudget);
  set("InfoViewReportMenu", FrameType == ftViewer && ViewType == vtInfo && bool(calls.InfoViewReportOut));
  set("InvViewReportMenu", FrameType == ftViewer && ViewType == vtInv && bool(calls.InvViewReportOut));
  set("BudViewReportMenu", FrameType == ftViewer && ViewType == vtBud && bool(calls.BudViewReportOut));
  set("BaseViewReportMenu", FrameType == ftViewer && ViewType == vtBase && bool(calls.BaseViewReportOut));

  // Budget, currency, investment and option dialogs not yet in the program stay disabled.
  set("BudgetViewMenu", BudViewBtn->isEnabled());
  set("BudMakeMenu", e.budMake);
  set("BudFixaMenu", e.budFixa && bool(calls.OpenRegister));
  set("BudCopyMenu", e.budCopy && bool(calls.OpenRegister));
  set("FixationMenu", e.fixation && bool(calls.OpenRegister));
  set("MTypeSetMenu", e.mTypeSet);
  set("BrandSetMenu", e.brandSet);
  set("BudSearchMenu", e.budSearch && bool(calls.OpenRegister));
  set("NetBankMenu", e.netBank && bool(calls.DownLoadMenuClick));
  set("AgurippaMenu", e.agurippa && bool(calls.DownLoadMenuClick));
  set("PalmMenu", e.palm && bool(calls.PalmMenuClick));
  set("EdyMenu", e.edy);
  set("SearchMenu", e.search && bool(calls.OpenRegister));
  set("BudImportMenu", e.budImport);
  set("BudExportMenu", e.budExport);
  // Entry, update, import and export of rates share one rule per kind, currency here and brand in
  // the next loop.
  for (const char* name : {"MRateMenu", "MRateUpdateMenu", "MRateImportMenu", "MRateExportMenu"}) set(name, e.mRate);
  for (const char* name : {"BRateMenu", "BRateUpdateMenu", "BRateImportMenu", "BRateExportMenu"}) set(name, e.bRate);
  set("InvestMenu", e.invest && bool(calls.InvViewFrameInit));
  IconSetMenu->setEnabled(e.iconSet);

  set("VerUpdateMenu", e.verUpdate && bool(calls.ExecuteVerUpdateMenu));
}

// --- View commands -----------------------------------------------------------------------

void TMainForm::FontMenuClick(QAction* item) {
  ClearUndoInfo();
  // Goes through the combo's list so that menu and speed bar share FontSizeComboSelected. The
  // caption is padded to three places, hence the trimming; a text the combo does not have gives -1
  // and nothing happens.
  const int index = static_cast<int>(FontSizeCombo->MenuItems().indexOf(item->text().trimmed()));
  if (index >= 0) FontSizeComboSelected(index);
}

// Applies the chosen entry of the font list: checks it, stores the size, recomputes the metrics,
// then redraws the view shown. The menu command ends up here too.
void TMainForm::FontSizeComboSelected(int Index) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  // The register's cell edit ends first, whatever size is chosen; its undo goes with the rest.
  if (FrameType == ftActual) Reshow(calls.ActualEndCellEdit);
  ClearUndoInfo();
  const QStringList& items = FontSizeCombo->MenuItems();
  if (Index < 0 || Index >= items.size()) return;
  // Done before the size is compared, so the combo shows the chosen entry even when nothing else
  // changes.
  FontSizeCombo->SetItemIndex(Index);
  const int size = nk::FontSizeOfItem(items.at(Index));
  // An unreadable caption gives 0 and stops here, as does the size already in use; neither writes
  // a setting nor marks the data as changed.
  if (size < 6 || size > 18 || size == FontSize) return;
  FontSize = size;
  WriteSystemSetting("FontSize", size);
  // Row heights and character widths follow the size in every view.
  CalcGridMetrics();
  // Taken after the metrics and before the first reshow; it stays in force to the end of the
  // function, across whichever branch runs.
  UpdatesLock lock(this);
  if (FrameType == ftViewer && ViewType == vtBase) Reshow(calls.BaseViewFrameReshow);
  if (FrameType == ftViewer && ViewType == vtBud) Reshow(calls.BudViewFrameReshow);
  if (FrameType == ftActual) {
    Reshow(calls.ActualFontSizeChange);
    // The viewer behind the register takes the new size when the register closes.
    ViewReshowNeeded = true;
  }
}

// A tag of 0 or more is the length itself, a negative one asks for the automatic length. An
// unchanged result returns early without writing. The money viewer is reshown without a test of
// the frame because the menu rule offers the item there alone.
void TMainForm::AccLenMenuClick(int Tag) {
  ClearUndoInfo();
  const int size = Tag >= 0 ? Tag : GetAutoBaseNameSize();
  if (size == BaseNameSize) return;
  BaseNameSize = size;
  WriteSystemSetting("BaseNameSize", size);
  UpdatesLock lock(this);
  Reshow(nk::MainFormServices().BaseViewFrameReshow);
}

void TMainForm::FldLenMenuClick(int Tag) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  ClearUndoInfo();
  // The automatic width is worked out from the current column size, so the same item can give
  // another result after the columns have changed.
  const int length = Tag >= 0 ? Tag : GetAutoFldLength(ColSize);
  if (length == FldLength) return;
  FldLength = length;
  WriteSystemSetting("FldLength", length);
  UpdatesLock lock(this);
  if (FrameType == ftViewer) Reshow(ViewType == vtBud ? calls.BudViewFrameReshow : calls.BaseViewFrameReshow);
  // In the register a fixed width is shown at once, while an automatic one is stored without a
  // reshow.
  if (FrameType == ftActual && Tag >= 0) Reshow(calls.ActualFrameReshow);
}

// The mode is a 0 or 1 switch and 1 minus it flips it; any other stored value would not settle
// into these two.
void TMainForm::AccSTypeMenuClick() {
  AccSTypeMode = 1 - AccSTypeMode;
  WriteSystemSetting("AccSTypeMode", AccSTypeMode);
  if (FrameType == ftViewer && ViewType == vtBase) Reshow(nk::MainFormServices().BaseViewFrameReshow);
}

void TMainForm::ViewLevelMenuClick(int Tag) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  // Rewrites the marks in the list itself, so the open and closed state lives in the rows and not
  // in the grids. Rows that ViewLevelRow returns unchanged are not put back.
  const auto rewrite = [Tag](TStringListEs* list) {
    if (list == nullptr) return;
    for (int i = 0; i < list->Count(); ++i) {
      const QString row = nk::ViewLevelRow(list->Strings(i), Tag);
      if (row != list->Strings(i)) list->Put(i, row);
    }
  };
  if (FrameType == ftViewer && ViewType == vtBase) {
    rewrite(AccountList);
    rewrite(CategoryList);
    // The reshow's refill rebuilds the visible-row lists and repaints the four grids.
    Reshow(calls.BaseViewFrameReshow);
  } else if (FrameType == ftViewer && ViewType == vtBud && BudView != nullptr) {
    // Its own tree: a reshow would build it anew from the categories.
    rewrite(&BudView->BaseBudList);
    // The list of visible rows has to be rebuilt from the new marks before the two grids are
    // repainted, or they would draw the old selection of rows.
    BudView->SetIndexList();
    BudView->BudGrid->InvalidateGrid();
    BudView->BudGridS->InvalidateGrid();
  }
}

// --- Currency and brand rates --------------------------------------------------------------

namespace nk {

// The currency the rate items open on: the selected account's currency when it is a foreign one,
// else the first foreign currency of the list; empty when every currency is the base currency.
QString PreselectedMType(const QString& selectedAccMType) {
  // An account in the base currency has no rate to enter, so it falls through to the search of the
  // list.
  if (!selectedAccMType.isEmpty() && !IsBaseMType(selectedAccMType)) return selectedAccMType;
  if (MTypeList == nullptr) return {};
  for (int i = 0; i < MTypeList->Count(); ++i) {
    // The first two characters of a list row are the currency's key.
    const QString key = MTypeList->Strings(i).left(2);
    if (!IsBaseMType(key)) return key;
  }
  return {};
}

}  // namespace nk

// Gives the currency of the account selected in the money viewer, or an empty string when another
// view is shown, the selection is not in the account name grid, or the row cannot be read.
// PreselectedMType takes the empty string as no preference.
QString TMainForm::SelectedAccountMType() const {
  if (FrameType != ftViewer || ViewType != vtBase || BaseView == nullptr) return QString();
  if (BaseView->SelectCell.Grid != BaseView->AccGrid) return QString();
  QString row;
  int index = -1;
  if (!BaseView->GetRowData(BaseView->SelectCell.Row, 0, row, index)) return QString();
  // The code follows the mark and the level: a row ".24A000000" gives "4A000000". A row too short
  // for eight characters is answered with an empty string and not looked up.
  const QString code = row.mid(2, 8);
  return code.size() == 8 ? GetAccMType(code) : QString();
}

// Opens the rate window on the selected account's foreign currency, else on the first foreign one
// in the list. With base currency alone there is nothing to open, so the user gets a message
// instead.
void TMainForm::MRateMenuClick() {
  const QString key = nk::PreselectedMType(SelectedAccountMType());
  if (key.isEmpty()) {
    ShowInfoMessage(QStringLiteral("登録されている通貨はありません。"), ProgramTitle);
    return;
  }
  ExecuteRate(QStringLiteral("Viewer"), rtMType, key, 0);
}

// Uses the same default brand that CurrentMenuState tests for the enabled state, so the window
// opens on the brand that made the item available.
void TMainForm::BRateMenuClick() {
  QString brand;
  GetDefaultBrand(true, brand);
  if (brand.isEmpty()) {
    ShowInfoMessage(QStringLiteral("登録されている銘柄はありません。"), ProgramTitle);
    return;
  }
  ExecuteRate(QStringLiteral("Viewer"), rtBrand, brand, 0);
}

// --- Reports ------------------------------------------------------------------------------

void TMainForm::ReportMenuClick(const QString& reportName) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (!calls.ExecutePrnMenu) return;
  ClearUndoInfo();
  // A copy, because the dialog takes the name by reference; after a result of 4 it is compared
  // with the captions of the view reports.
  QString name = reportName;
  if (calls.ExecutePrnMenu(name) != 4) return;
  // The user chose a view report in the dialog: the item of that caption runs. The speed bar's
  // button comes here without the menu having opened, so the items take the view shown now.
  MenuOpening();
  for (const char* item : {"BaseViewReportMenu", "BudViewReportMenu", "InfoViewReportMenu", "InvViewReportMenu",
                           "ActualReportMenu", "BudgetReportMenu"}) {
    QAction* a = MenuItem(item);
    // The match is by full caption, so the name from the dialog must equal the title the item was
    // built with. The enabled test keeps a report of a view that is not shown from running.
    if (a->text() == name && a->isEnabled()) a->trigger();
  }
}

// --- Help ---------------------------------------------------------------------------------

void TMainForm::ManualMenuClick() {
  const QString manual = ProgramPath + QStringLiteral("Manual.htm");
  // The desktop opener here may report success for a missing file and has no registry browser to
  // fall back on, so a missing manual is said before, and a failed opener after, the attempt.
  if (!QFileInfo::exists(manual)) {
    ShowInfoMessage(QStringLiteral("マニュアル「%1」が見つかりません。").arg(manual), ProgramTitle);
    return;
  }
  // fromLocalFile builds a proper file address; parsing the path as an address would misread a
  // drive letter as a scheme or a '#' as the start of a fragment.
  if (!nk::HelpServices().OpenUrl(QUrl::fromLocalFile(manual)))
    ShowInfoMessage(nk::NoHandlerMessage(QStringLiteral("HTML ファイル")), ProgramTitle);
}

// Two failures get different messages: no usable address in the setup file, and an address the
// desktop could not open.
void TMainForm::WebMenuClick() {
  // The home page's address comes from the installation settings: this build carries no maker's
  // address of its own, and the desktop opener stands in for the URL-moniker library.
  const QUrl url(nk::WebPageAddress());
  if (!url.isValid() || url.isEmpty()) {
    ShowInfoMessage(nk::NotInSetupMessage(QStringLiteral("Web ページのアドレス")), ProgramTitle);
    return;
  }
  if (!nk::HelpServices().OpenUrl(url)) ShowInfoMessage(nk::NoHandlerMessage(QStringLiteral("Web ページ")), ProgramTitle);
}

void TMainForm::VerUpdateMenuClick() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (!calls.ExecuteVerUpdateMenu) return;
  // A result of 1 closes the main window; any other result leaves the program running.
  if (calls.ExecuteVerUpdateMenu(UpdateFileName) == 1) close();
}

void TMainForm::AboutMenuClick() { ExecuteAbout(); }

// Called from RouteShortcutOverride, before Qt matches the key to an action. A disabled action
// does not answer its shortcut, so the states must be refreshed first: otherwise a key could be
// refused, or accepted, by the rules of a view no longer shown.
void TMainForm::MenuShortcutRules(const QKeyEvent* Event) {
  if (MainMenu == nullptr) return;
  const QKeySequence key(Event->keyCombination());
  bool isShortcut = false;
  for (const QAction* a : MainMenu->findChildren<QAction*>())
    if (!a->shortcut().isEmpty() && a->shortcut() == key) isShortcut = true;
  // Shortcut override events arrive for ordinary typing too; leaving here spares the refresh of
  // all menus at each keystroke.
  if (!isShortcut) return;
  // Each menu's own opening handlers (its rules, then those connected after them) run in the
  // order they run when the user opens it.
  for (QAction* top : MainMenu->actions())
    if (QMenu* menu = top->menu()) emit menu->aboutToShow();
}
