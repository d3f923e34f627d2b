// The View, report, Budget, Currency, Investment, Option and Help menus: their rules as tables,
// and the menus clicked through the menu bar while the window runs its loop.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "MainWindowFixture.h"
#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "invest/InvestCalls.h"
#include "invest/RateExport.h"
#include "shell/About.h"
#include "tests/data/CatalogueFixture.h"
#include "shell/MainFormMenus.h"
#include "data/ReportRequest.h"
#include "shell/PrnMenu.h"
#include "store/Common.h"

namespace {

// The name width is rounded up to the next width that has an item: 5 marks 6 and 19 marks 20.
// Widths from 20 to 99 stay with the widest item, and -1 stands for no mark, as for 100 or a
// negative size.
TEST(MenuRules, NameWidthCheckMark) {
  const struct {
    int size, tag;
  } cases[] = {{0, 4}, {4, 4}, {5, 6}, {6, 6}, {11, 12}, {17, 18}, {18, 18}, {19, 20}, {25, 20}, {99, 20}, {100, -1}, {-1, -1}};
  for (const auto& c : cases) EXPECT_EQ(nk::AccLenCheckTag(c.size), c.tag) << c.size;
}

// The tags skip 8 and 12, so a width of 8 marks 9 and 12 marks 13. Unlike the name width, a value
// past the last tag is not held at it: 16 gives no mark.
TEST(MenuRules, AmountWidthCheckMark) {
  const struct {
    int length, tag;
  } cases[] = {{0, 5}, {5, 5}, {6, 6}, {7, 7}, {8, 9}, {9, 9}, {10, 10}, {11, 11}, {12, 13}, {13, 13}, {14, 14}, {15, 15}, {16, -1}};
  for (const auto& c : cases) EXPECT_EQ(nk::FldLenCheckTag(c.length), c.tag) << c.length;
}

// A row begins with its state, "-" for open and "+" for closed, followed by its level digit. Tag 0
// closes level 1 only and tag 9 opens whatever is closed. A tag between them opens its own level,
// closes the one below and leaves deeper rows alone: with tag 3, "+3" becomes "-3" and "-4"
// becomes "+4". A row starting with "." and an empty row come back unchanged.
TEST(MenuRules, TreeLevelRewritesStateByLevel) {
  const struct {
    const char* row;
    int tag;
    const char* expected;
  } cases[] = {
      {"-1A0000001", 0, "+1A0000001"}, {"-2A0000001", 0, "-2A0000001"}, {".1A0000001", 0, ".1A0000001"},
      {"+1A0000001", 9, "-1A0000001"}, {"+3A0000001", 9, "-3A0000001"}, {"+1A0000001", 1, "-1A0000001"},
      {"-2A0000001", 1, "+2A0000001"}, {"-3A0000001", 1, "-3A0000001"}, {"+2A0000001", 1, "+2A0000001"},
      {"+3A0000001", 3, "-3A0000001"}, {"-4A0000001", 3, "+4A0000001"}, {"", 1, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nk::ViewLevelRow(QString::fromUtf8(c.row), c.tag), QString::fromUtf8(c.expected)) << c.row << " " << c.tag;
}

// The second pass works on the result of the first, since the rows themselves are the only place
// where the state is kept.
TEST(MenuRules, CloseAllThenLevelOneKeepsDeeperRows) {
  QStringList rows = {"-1A", "-2B", "-3C", "+3D"};
  // Only "-1A" changes here, to "+1A". The deeper rows keep their own states, ready for when their
  // parent opens again.
  for (QString& r : rows) r = nk::ViewLevelRow(r, 0);
  EXPECT_EQ(rows, (QStringList{"+1A", "-2B", "-3C", "+3D"}));
  for (QString& r : rows) r = nk::ViewLevelRow(r, 1);
  // Level 1 opens, level 2 closes, level 3 keeps what it had.
  EXPECT_EQ(rows, (QStringList{"-1A", "+2B", "-3C", "+3D"}));
}

// The size is the percentage divided by ten. The leading space has to be accepted because the
// two-digit captions are padded with it, and text without a number gives 0.
TEST(MenuRules, FontSizeOfComboItem) {
  EXPECT_EQ(nk::FontSizeOfItem(QStringLiteral("120 %")), 12);
  EXPECT_EQ(nk::FontSizeOfItem(QStringLiteral(" 60 %")), 6);
  EXPECT_EQ(nk::FontSizeOfItem(QStringLiteral("abc")), 0);
}

TEST(MenuRules, EnablingPerState) {
  // Sets only what describes the frame; everything else in the state keeps its default unless a
  // case changes it below.
  const auto state = [](TFrameType ft, TViewType vt, TActualMode mode = amActual, int type = 0) {
    nk::MenuState s;
    s.frame.frame = ft;
    s.frame.view = vt;
    s.frame.budgetMode = mode;
    s.frame.actualListType = type;
    return s;
  };
  nk::MenuState none = state(ftNone, vtBase);
  nk::MenuState base = state(ftViewer, vtBase);
  nk::MenuState bud = state(ftViewer, vtBud);
  nk::MenuState inv = state(ftViewer, vtInv);
  nk::MenuState budList = state(ftActual, vtBud, amBudget, 2);
  nk::MenuState search = state(ftActual, vtBase, amActual, 1);

  struct Row {
    const char* what;
    nk::MenuState s;
    // A pointer to member lets one loop check a different flag in each row.
    bool nk::MenuEnabling::*item;
    bool expected;
  };
  // Must come before the table, because each row holds a copy of its state and would not see a
  // later change. The brand flag is enough for the invest item but not for bRate, which stays
  // disabled in the same state.
  base.existLoanAcc = true;
  base.existBrandAcc = true;
  const Row rows[] = {
      {"verUpdate none", none, &nk::MenuEnabling::verUpdate, true},
      {"verUpdate base", base, &nk::MenuEnabling::verUpdate, true},
      {"verUpdate bud", bud, &nk::MenuEnabling::verUpdate, false},
      {"accLen base", base, &nk::MenuEnabling::accLen, true},
      {"accLen bud", bud, &nk::MenuEnabling::accLen, false},
      {"fldLen bud", bud, &nk::MenuEnabling::fldLen, true},
      {"budActMode bud", bud, &nk::MenuEnabling::budActMode, true},
      {"budActMode base", base, &nk::MenuEnabling::budActMode, false},
      {"rokuyo monthly", base, &nk::MenuEnabling::rokuyo, true},
      {"mRate inv", inv, &nk::MenuEnabling::mRate, true},
      {"mRate bud", bud, &nk::MenuEnabling::mRate, false},
      {"bRate without brand", base, &nk::MenuEnabling::bRate, false},
      {"invest with brand rows", base, &nk::MenuEnabling::invest, true},
      {"report10 loans", base, &nk::MenuEnabling::report10, true},
      {"report10 none", none, &nk::MenuEnabling::report10, false},
      {"budFixa budget register 2", budList, &nk::MenuEnabling::budFixa, true},
      {"budSearch budget register 2", budList, &nk::MenuEnabling::budSearch, false},
      {"budExport budget register", budList, &nk::MenuEnabling::budExport, true},
      {"search actual register 1", search, &nk::MenuEnabling::search, true},
      {"fixation actual register 1", search, &nk::MenuEnabling::fixation, false},
      {"iconSet inv", inv, &nk::MenuEnabling::iconSet, false},
      {"baseView bud", bud, &nk::MenuEnabling::baseView, true},
      {"baseView base", base, &nk::MenuEnabling::baseView, false},
      {"colWidthReset register", search, &nk::MenuEnabling::colWidthResetVisible, true},
  };
  for (const Row& r : rows) EXPECT_EQ(nk::MenuEnablingFor(r.s).*(r.item), r.expected) << r.what;
  // A copy of base that differs in the display unit alone, so the rokuyo item, enabled for base in
  // the table, is disabled here by the unit and nothing else.
  nk::MenuState weekly = base;
  weekly.dispUnit = duYearly;
  EXPECT_FALSE(nk::MenuEnablingFor(weekly).rokuyo);
}

// The lookup goes by the item's object name, not by its caption. An "S" at the end is part of that
// name, and an unknown name gives an empty title instead of an error.
TEST(MenuRules, ReportNames) {
  EXPECT_EQ(nk::ReportNameOfItem(QStringLiteral("ReportMenu03")), QStringLiteral("カテゴリー(分類)の合計　報告書"));
  EXPECT_EQ(nk::ReportNameOfItem(QStringLiteral("ReportMenu25S")), QStringLiteral("銘柄別運用取引明細　報告書"));
  EXPECT_EQ(nk::ReportNameOfItem(QStringLiteral("GraphMenu09")), QStringLiteral("ローン支払推移グラフ"));
  EXPECT_TRUE(nk::ReportNameOfItem(QStringLiteral("Nothing")).isEmpty());
}

TEST(AboutBox, SystemInformationLines) {
  const nk::SystemFacts f = nk::SystemFactsFromMeminfo(QStringLiteral(
      "MemTotal:        8388608 kB\nMemFree:  100 kB\nMemAvailable:    2097152 kB\nSwapTotal:       1048576 kB\n"
      "SwapFree:         524288 kB\n"));
  // The kB figures are divided by 1024: 8388608 becomes 8192. Free memory comes from MemAvailable,
  // 2097152 / 1024 = 2048, and not from the MemFree line, which is set to 100 to tell them apart.
  // The load is the part in use, (8192 - 2048) / 8192 = 75 %.
  EXPECT_EQ(f.totalMB, 8192);
  EXPECT_EQ(f.freeMB, 2048);
  EXPECT_EQ(f.memoryLoad, 75);
  const QStringList lines = nk::AboutInfoLines(QStringLiteral("Ver. 6.10.032"), QStringLiteral("Ver. 6.2"), f);
  ASSERT_EQ(lines.size(), 15);
  EXPECT_EQ(lines[0], QStringLiteral("システムバージョン： Ver. 6.10.032"));
  EXPECT_EQ(lines[1], QStringLiteral("データバージョン： Ver. 6.2"));
  EXPECT_EQ(lines[6], QStringLiteral("使用中のメモリの割合： 75%"));
  EXPECT_EQ(lines[7], QStringLiteral("物理メモリのバイト数： 8192MB"));
  // The page file figures come from the swap lines: 524288 kB of SwapFree are shown as 512MB.
  EXPECT_EQ(lines[10], QStringLiteral("ページングファイルの空きバイト数： 512MB"));
  EXPECT_EQ(lines[14], QString(45, QLatin1Char('-')));
  // Text without a MemTotal line leaves the total at 0, the case where a percentage of it has no
  // meaning.
  EXPECT_TRUE(nk::SystemFactsFromMeminfo(QString()).totalMB == 0);
}

// The box has no buttons: leaving it by Esc answers cancel (2), as every dialog of the program.
TEST(AboutBox, EscAnswersCancel) {
  // Starts at a value that is not the cancel answer, so the check below fails if the box never
  // returned one.
  int result = -1;
  EXPECT_TRUE(nktest::RunOnModal([&] { result = ExecuteAbout(); }, {[](QWidget* w) { nktest::UserKey(w, Qt::Key_Escape); }}));
  EXPECT_EQ(result, mrCancel);
}

// --- The menus, clicked ------------------------------------------------------------------

class MainFormMenus : public nktest::MainWindowTest {
 protected:
  void TearDown() override {
    nk::ResetHelpCalls();
    MainWindowTest::TearDown();
  }
  // Clicks the menu bar title of Top, then each item of Path in turn (submenus open on the click),
  // as the user does, while the window runs its loop. Returns the enabled states met on the way.
  void Click(QMenu* top, const QStringList& path) {
    RunWindow([&] {
      // A pop-up another test left open would take the click.
      for (int i = 0; i < 5 && QApplication::activePopupWidget() != nullptr; ++i) QApplication::activePopupWidget()->close();
      QMenuBar* bar = form->menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top->menuAction()).center());
      // The wait is needed because the items are found by their position in the menu, which has to
      // be on screen before it can take a click.
      EXPECT_TRUE(QTest::qWaitFor([top] { return top->isVisible(); }, 2000)) << top->objectName().toStdString();
      QTest::qWaitForWindowExposed(top, nktest::kWindowWaitMs);
      QMenu* menu = top;
      Shot(top);
      for (const QString& name : path) {
        QAction* item = form->MenuItem(name.toLatin1().constData());
        // A failed ASSERT returns from this lambda only. The calling test goes on after Click, so
        // its own checks still run.
        ASSERT_NE(item, nullptr) << name.toStdString();
        // Noted before the click, as the click may run a whole dialog and change the state. The
        // list grows over all calls in a test.
        enabledOnTheWay << item->isEnabled();
        QTest::mouseMove(menu, menu->actionGeometry(item).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        // Each further name is then clicked inside the submenu just opened, since action positions
        // are relative to their own menu. For FontMenu and Font12Menu the first click lands in the
        // View menu and the second in the font menu.
        if (item->menu() != nullptr) {
          menu = item->menu();
          EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << name.toStdString();
          QTest::qWaitForWindowExposed(menu, nktest::kWindowWaitMs);
          Shot(menu);
        }
      }
      // A chosen item closes its menus by itself. With an empty path, or one that ends on a
      // submenu, up to two levels are still open here, and each call closes the front one.
      if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
      if (QApplication::activePopupWidget() != nullptr) QApplication::activePopupWidget()->close();
    });
  }
  // With NK_SHOT set, the menu's picture goes to /tmp for a look.
  static void Shot(QMenu* menu) {
    if (qEnvironmentVariableIsSet("NK_SHOT"))
      menu->grab().save(QStringLiteral("/tmp/i33-%1.png").arg(menu->objectName()));
  }
  // Opens Top and closes it again: the opening handler ran.
  void Open(QMenu* top) { Click(top, {}); }
  // Reads the state as it was last set. The tests open the menu first, so that its opening handler
  // has worked it out for the current frame.
  bool Enabled(const char* name) { return form->MenuItem(name)->isEnabled(); }
  QList<bool> enabledOnTheWay;
};

TEST_F(MainFormMenus, EightMenusInOrderWithTheirCaptions) {
  TMainForm& f = MakeForm();
  QStringList titles;
  for (QAction* a : f.menuBar()->actions()) titles << a->text();
  // The two menus in front of these eight are left out of the comparison.
  EXPECT_EQ(titles.mid(2), (QStringList{"表示(&V)", "ﾚﾎﾟｰﾄ＆ｸﾞﾗﾌ(&R)", "予算(&B)", "通貨(&M)", "投資(&I)", "日記(&D)",
                                        "ｵﾌﾟｼｮﾝ(&O)", "ﾍﾙﾌﾟ(&H)"}));
  QStringList help;
  for (QAction* a : f.HelpMenu->actions())
    if (!a->isSeparator()) help << a->text();
  EXPECT_EQ(help, (QStringList{"マニュアル(&M)", "ORVIK Web ページ(&W)", "アップデートの確認(&U)", "バージョン情報(&A)"}));
  // The padding space is part of the caption, the same form FontSizeOfItem has to read.
  EXPECT_EQ(f.MenuItem("Font6Menu")->text(), QStringLiteral(" 60 %"));
  EXPECT_EQ(f.MenuItem("AccLen4Menu")->text(), QStringLiteral(" 4 文字"));
  EXPECT_EQ(f.MenuItem("FldLen7Menu")->text(), QStringLiteral(" 7 桁"));
  // The item carries a width in characters, not its digit count: seven digits with their
  // separators, as in 1,234,567, take 9. The check mark and the stored setting both go by this
  // number.
  EXPECT_EQ(f.MenuItem("FldLen7Menu")->data().toInt(), 9);
  // This caption has two plain spaces before the last word where the next one has a single wide
  // space. The difference is expected as it stands, so the two must not be made alike.
  EXPECT_EQ(f.MenuItem("ReportMenu25")->text(), QStringLiteral("銘柄別運用取引明細  報告書．．．"));
  EXPECT_EQ(f.MenuItem("ReportMenu24")->text(), QStringLiteral("銘柄別譲渡損益明細　報告書．．．"));
}

// Marks and enabled states are worked out when a menu opens, so each change of a setting or frame
// is followed by opening the menu again before anything is read.
TEST_F(MainFormMenus, OpeningSetsCheckMarksAndDisablesUnwiredItems) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  f.FrameTypeChange(ftViewer, vtBase);
  // 25 has no item of its own and falls to the widest, 20. A field length of 16 is past the last
  // tag, so no amount width may be marked.
  BaseNameSize = 25;
  FldLength = 16;
  FontSize = 12;
  Open(f.ViewerMenu);
  EXPECT_TRUE(f.MenuItem("AccLen20Menu")->isChecked());
  for (const char* name : {"AccLen4Menu", "FldLen4Menu", "FldLen12Menu"}) EXPECT_FALSE(f.MenuItem(name)->isChecked()) << name;
  EXPECT_TRUE(f.MenuItem("Font12Menu")->isChecked());
  // Beyond the range of the name widths, so the mark set by the first opening has to be taken away
  // again. The field length of 8 rounds up to 9.
  BaseNameSize = 100;
  FldLength = 8;
  Open(f.ViewerMenu);
  EXPECT_FALSE(f.MenuItem("AccLen20Menu")->isChecked());
  EXPECT_TRUE(f.MenuItem("FldLen7Menu")->isChecked());  // the item of Tag 9
  EXPECT_TRUE(Enabled("AccLenMenu"));
  EXPECT_TRUE(Enabled("DispUnitMenu"));  // the money viewer's own unit change
  EXPECT_TRUE(Enabled("RokuyoMenu"));  // the money viewer's rokuyo line, in the day unit

  Open(f.BudgetMenu);
  EXPECT_FALSE(Enabled("BudMakeMenu"));
  Open(f.MTypeMenu);
  EXPECT_TRUE(Enabled("MRateMenu"));
  EXPECT_TRUE(Enabled("MTypeSetMenu"));
  Open(f.HelpMenu);
  EXPECT_TRUE(Enabled("AboutMenu"));
  EXPECT_TRUE(Enabled("VerUpdateMenu"));
  // The opening handler checks whether the report dialog is wired, so without the call the submenu
  // is disabled and cannot be entered.
  nk::MainFormServices().ExecutePrnMenu = nullptr;
  Open(f.ReportMenu0);
  EXPECT_FALSE(Enabled("ReportMenu"));  // no report menu dialog wired
  Open(f.TradeMenu);
  EXPECT_FALSE(Enabled("InvestMenu"));  // no brand-holding rows
  EXPECT_TRUE(Enabled("BrandSetMenu"));  // the brand list, in the money viewer
  Open(f.OptionMenu);
  EXPECT_TRUE(Enabled("IconSetMenu"));
  EXPECT_TRUE(Enabled("SearchMenu"));  // the money viewer searches journal lines
  // Nothing is read from this menu; Open itself checks that it comes up.
  Open(f.DiaryMenu);

  // In the budget viewer the currency and brand items that were enabled above must go off.
  f.FrameTypeChange(ftViewer, vtBud);
  Open(f.MTypeMenu);
  EXPECT_FALSE(Enabled("MRateMenu"));
  EXPECT_FALSE(Enabled("MTypeSetMenu"));
  Open(f.TradeMenu);
  EXPECT_FALSE(Enabled("BrandSetMenu"));
}

TEST_F(MainFormMenus, FontItemWritesTheSizeOnceAndReshows) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  f.FrameTypeChange(ftViewer, vtBase);
  Click(f.ViewerMenu, {"FontMenu", "Font12Menu"});
  EXPECT_EQ(FontSize, 12);
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(IniReadInteger(SettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("FontSize"), 0), 12);
  EXPECT_TRUE(log.contains(QStringLiteral("BaseReshow")));
  // The speed bar's combo shows the same setting and has to follow a choice made in the menu.
  EXPECT_EQ(f.FontSizeCombo->Caption(), QStringLiteral("120 %"));

  // The same size again writes nothing.
  DataChanged = false;
  log.clear();
  // A planted value that differs from the size in memory. If the second click wrote the setting,
  // 99 would be replaced by 12.
  IniWriteInteger(SettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("FontSize"), 99);
  Click(f.ViewerMenu, {"FontMenu", "Font12Menu"});
  EXPECT_FALSE(DataChanged);
  EXPECT_EQ(IniReadInteger(SettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("FontSize"), 0), 99);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MainFormMenus, WidthAndAccountTypeItemsWriteTheirSettings) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  f.FrameTypeChange(ftViewer, vtBase);
  // Start values that differ from those chosen below, because choosing a setting already in force
  // may write nothing, as with the font size.
  BaseNameSize = 10;
  FldLength = 10;
  AccSTypeMode = 0;
  Click(f.ViewerMenu, {"AccLenMenu", "AccLen16Menu"});
  Click(f.ViewerMenu, {"FldLenMenu", "FldLen10Menu"});
  Click(f.ViewerMenu, {"AccSTypeMenu"});
  // The default of -1 is none of the expected values, so a key that was never written cannot pass.
  const auto read = [this](const char* key) {
    return IniReadInteger(SettingsFile(), QStringLiteral("SYSTEM"), QLatin1String(key), -1);
  };
  EXPECT_EQ(read("BaseNameSize"), 16);
  // Ten digits are stored as 13, the item's width with separators.
  EXPECT_EQ(read("FldLength"), 13);
  EXPECT_EQ(read("AccSTypeMode"), 1);
  // The caption names the action that a click would do, and it is set on opening. After the click
  // the mode is already 1, but the text still offers to show the types; only the next opening
  // turns it into the offer to hide them.
  EXPECT_EQ(f.MenuItem("AccSTypeMenu")->text(), QStringLiteral("アカウントタイプを表示する(&E)"));
  Open(f.ViewerMenu);
  EXPECT_EQ(f.MenuItem("AccSTypeMenu")->text(), QStringLiteral("アカウントタイプを表示しない(&E)"));
}

TEST_F(MainFormMenus, CurrencyRateWithoutForeignCurrencySaysSo) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  f.FrameTypeChange(ftViewer, vtBase);
  // Takes the message in place of a user, so it has to exist before the click that brings the
  // message up.
  nktest::ScopedMessageResponder responder;
  Click(f.MTypeMenu, {"MRateMenu"});
  EXPECT_EQ(responder.Texts(), QStringList{QStringLiteral("登録されている通貨はありません。")});
}

// The day's rates, import and export items open their dialogs on the preselected key; the
// brand items wait for a shown brand.
TEST_F(MainFormMenus, RateItemsOpenTheirDialogs) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  f.FrameTypeChange(ftViewer, vtBase);
  // Starts from fresh lists, so the one currency added next is the one the export dialog can
  // preselect. Its second field is the name that dialog shows.
  nktest::MakeCatalogueLists();
  MTypeList->Add(QStringLiteral("US\t米ドル\t$\t2\tUSD"));
  QStringList seen;
  QTimer watch;
  watch.setInterval(20);
  // An open dialog holds up Click until it is closed, so the dialogs are handled from a timer that
  // keeps firing in their own event loop. Each is noted by class name and then rejected, which
  // lets Click return.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // A rejected dialog is hidden at once, so this check also keeps one dialog from being noted
    // twice.
    if (d == nullptr || !d->isVisible()) return;
    QString shown = QString::fromLatin1(d->metaObject()->className());
    // Only the export dialog adds its key, which proves that the currency or brand was
    // preselected.
    if (auto* e = qobject_cast<TRateExportForm*>(d)) shown += u' ' + e->KeyEdit->text();
    seen << shown;
    d->reject();
  });
  watch.start();
  Click(f.MTypeMenu, {"MRateUpdateMenu"});
  Click(f.MTypeMenu, {"MRateImportMenu"});
  Click(f.MTypeMenu, {"MRateExportMenu"});
  Click(f.MTypeMenu, {"MTypeSetMenu"});
  EXPECT_EQ(seen, (QStringList{"TRateUpdateForm", "TRateImportForm", "TRateExportForm 米ドル", "TMTypeSetForm"}));
  Open(f.TradeMenu);
  // With an empty brand list the three items have nothing to work on. The row added below is
  // enough to enable them at the next opening.
  for (const char* name : {"BRateUpdateMenu", "BRateImportMenu", "BRateExportMenu"}) EXPECT_FALSE(Enabled(name)) << name;
  BrandList->Add(QStringLiteral("10001\tトヨタ\t7203\t0\t\t1\t0\t0"));
  seen.clear();
  Click(f.TradeMenu, {"BRateUpdateMenu"});
  Click(f.TradeMenu, {"BRateExportMenu"});
  Click(f.TradeMenu, {"BrandSetMenu"});
  EXPECT_EQ(seen, (QStringList{"TRateUpdateForm", "TRateExportForm トヨタ", "TBrandSetForm"}));
  seen.clear();
  // This click is made outside RunWindow. The dialog's own loop keeps the watch timer running, so
  // the entry is there when the call returns.
  QTest::mouseClick(f.BRateBtn, Qt::LeftButton, {}, f.BRateBtn->rect().center());  // the speed bar's brand button
  EXPECT_EQ(seen, QStringList{"TBrandSetForm"});
  // Four clicks in the currency menu and three in the investment menu. Open adds nothing because
  // its path is empty, and the button is not a menu item.
  EXPECT_EQ(enabledOnTheWay, (QList<bool>{true, true, true, true, true, true, true}));
  nktest::MakeCatalogueLists();  // empty again for the tests after
}

// After rates or prices were stored, the rate dialogs' redraw reaches the money viewer.
TEST_F(MainFormMenus, RateDialogsRedrawTheMoneyViewer) {
  MakeForm();
  WireStandInFrames();
  nk::WireRateCalls();
  // Called directly, as a dialog would after storing, so no rates have to be entered.
  nk::InvestServices().RateReshow();
  EXPECT_TRUE(log.contains(QStringLiteral("BaseReshow")));
  // The wired calls lead to this test's window and must not be left for later tests.
  nk::ResetInvestCalls();
}

TEST_F(MainFormMenus, ReportItemOpensTheReportMenuOnItsName) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  QStringList asked;
  // Stands in for the report dialog and notes the title it is given. The answer 2 is the cancel
  // value of the program's dialogs.
  nk::MainFormServices().ExecutePrnMenu = [&](QString& name) {
    asked << name;
    return 2;
  };
  f.FrameTypeChange(ftViewer, vtBase);
  // The item name is turned into the report's title on the way, so ReportMenu03 arrives under the
  // title checked in the ReportNames test.
  Click(f.ReportMenu0, {"ReportMenu", "ReportMenu03"});
  Click(f.ReportMenu0, {"GraphMenu", "GraphMenu10"});
  EXPECT_EQ(asked, (QStringList{"カテゴリー(分類)の合計　報告書", "アカウント(口座)構成比グラフ"}));
}

// The speed bar's report button opens the report menu without the menu bar's report menu ever
// opening: its view entry still runs the report of the view shown, here the register's.
TEST_F(MainFormMenus, TheReportButtonsViewEntryRunsTheRegistersReport) {
  nktest::FillCatalogue();  // the menu's list greys entries by the accounts
  TMainForm& f = MakeForm();
  MainForm = &f;  // the speed bar's button reaches the window through it
  WireStandInFrames();
  nk::MainFormServices().ActualReportOut = [this] { Log(QStringLiteral("ActualReport")); };
  f.FrameTypeChange(ftActual, vtBase);
  ASSERT_TRUE(f.ReportBtn->isEnabled());
  const QString entry = QStringLiteral("アクチュアルデータ　報告書");
  bool opened = false;
  RunWindow([&] {
    // The steps run in order on the open dialog: the first picks the entry, the second presses the
    // button that goes on.
    opened = nktest::RunOnModal([&] { nktest::UserClick(f.ReportBtn, QPoint(15, 15)); },
                                {[&](QWidget* w) {
                                   auto* menu = qobject_cast<TPrnMenuForm*>(w);
                                   ASSERT_NE(menu, nullptr);
                                   const QList<QListWidgetItem*> items = menu->MenuListBox->findItems(entry, Qt::MatchExactly);
                                   // Exactly one match is required, since the next line uses the
                                   // first without a further check.
                                   ASSERT_EQ(items.size(), 1);
                                   // visualItemRect gives viewport coordinates, so the click has
                                   // to go to the viewport and not to the list box.
                                   nktest::UserClick(menu->MenuListBox->viewport(), menu->MenuListBox->visualItemRect(items[0]).center());
                                 },
                                 [&](QWidget* w) { nktest::UserClick(qobject_cast<TPrnMenuForm*>(w)->NextBtn); }});
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(ReportName, entry);
  EXPECT_TRUE(log.contains(QStringLiteral("ActualReport")));
  // The window ends with the test, so the global pointer must not keep its address.
  MainForm = nullptr;
}

TEST_F(MainFormMenus, InvestmentReportAndUndoGoToTheAnalysisWhileItIsShown) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  nk::MainFormCalls& calls = nk::MainFormServices();
  calls.InvViewReportOut = [this] { Log(QStringLiteral("InvReport")); };
  calls.InvViewUndoEdit = [this] {
    Log(QStringLiteral("InvUndo"));
    // True reports that the analysis has dealt with the undo.
    return true;
  };
  // Elsewhere the item is disabled and the buffer of the analysis is not its business.
  f.FrameTypeChange(ftViewer, vtBase);
  Open(f.ReportMenu0);
  EXPECT_FALSE(Enabled("InvViewReportMenu"));
  // Buffers an edit under the analysis' name: text 100 at column 12, row 3. The buffer alone must
  // not send the undo there while the money viewer is in front.
  SetUndoInfo(QStringLiteral("InvGridEditChange"), QStringLiteral("100"), 12, 3);
  Click(f.EditMenu, {"UndoMenu"});
  EXPECT_FALSE(log.contains(QStringLiteral("InvUndo")));

  f.FrameTypeChange(ftViewer, vtInv);
  Click(f.ReportMenu0, {"InvViewReportMenu"});
  // Filled again, because the undo clicked in the money viewer may have emptied the buffer.
  SetUndoInfo(QStringLiteral("InvGridEditChange"), QStringLiteral("100"), 12, 3);
  Click(f.EditMenu, {"UndoMenu"});
  EXPECT_TRUE(log.contains(QStringLiteral("InvReport")));
  EXPECT_TRUE(log.contains(QStringLiteral("InvUndo")));
}

// Ctrl+Z, X, C and V reach the Edit menu's items without the menu ever opening: from a grid
// (here the analysis' undo) and from a focused edit, whose cut then goes through the item too
// (the item empties the undo buffer first).
TEST_F(MainFormMenus, EditShortcutsReachTheMenuItemsWithoutTheMenuOpening) {
  TMainForm& f = MakeForm();
  WireStandInFrames();
  // As the analysis: it undoes only its own buffered edit.
  nk::MainFormServices().InvViewUndoEdit = [this] {
    QString name, text;
    Integer col = 0, row = 0;
    GetUndoInfo(name, text, col, row);
    // An edit buffered under another name, or none at all, is declined, so a logged InvUndo proves
    // that the right entry was in the buffer.
    if (name != u"InvGridEditChange") return false;
    Log(QStringLiteral("InvUndo"));
    return true;
  };
  f.FrameTypeChange(ftViewer, vtInv);
  // The central widget owns the edit and deletes it, so the test does not.
  auto* edit = new TEditEs(f.centralWidget());
  edit->setGeometry(10, 10, 120, 24);
  edit->show();
  struct Case {
    const char* what;
    bool buffered;    // the undo buffer holds an analysis edit
    bool focusEdit;   // the edit (text "食費", all selected) has the focus
    bool typeFirst;   // "a" is typed into the edit over its selection first
    int key;
    const char* logged;
    const char* editText;
    // Copying leaves the buffer alone, while the undo and cut rows expect it empty afterwards.
    bool bufferKept;
  };
  const Case cases[] = {
      {"Ctrl+Z with an edit buffered", true, false, false, Qt::Key_Z, "InvUndo", "食費", false},
      {"Ctrl+Z with nothing buffered", false, false, false, Qt::Key_Z, "", "食費", false},
      // Undo works only from the buffer: a field's own typing stays when nothing is buffered.
      {"Ctrl+Z in the edit after typing, nothing buffered", false, true, true, Qt::Key_Z, "", "a", false},
      {"Ctrl+X in the edit", true, true, false, Qt::Key_X, "", "", false},
      {"Ctrl+C on the window without an edit", true, false, false, Qt::Key_C, "", "食費", true},
  };
  for (const Case& c : cases) {
    log.clear();
    edit->setText(QStringLiteral("食費"));
    edit->selectAll();
    // Emptied after the text is set, so the buffer holds only what this row puts in.
    ClearUndoInfo();
    if (c.buffered) SetUndoInfo(QStringLiteral("InvGridEditChange"), QStringLiteral("100"), 12, 3);
    RunWindow([&] {
      // Qt delivers a window's shortcuts only while that window is active.
      f.activateWindow();
      // Rows without the edit move the focus to the central widget, since an earlier row may have
      // left it in the edit.
      if (c.focusEdit) edit->setFocus();
      else f.centralWidget()->setFocus();
      // Gives the activation and the focus change time to take effect before keys are sent.
      QTest::qWait(20);
      // The text is still fully selected, so the typed letter replaces it and leaves "a".
      if (c.typeFirst) nktest::UserKey(edit, Qt::Key_A);
      // The key is given to the window and not to the edit; the row's focus decides what the menu
      // item acts on.
      nktest::UserKey(&f, c.key, Qt::ControlModifier);
    });
    EXPECT_EQ(log.join(u','), QLatin1String(c.logged)) << c.what;
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.editText)) << c.what;
    QString name, text;
    Integer col = 0, row = 0;
    GetUndoInfo(name, text, col, row);
    EXPECT_EQ(!name.isEmpty(), c.bufferKept) << c.what;
  }
}

// Runs through three stages: address and manual missing, both present but nothing to open them
// with, and both opened. The first two must each give their own message, the last none.
TEST_F(MainFormMenus, WebPageAndManualGoThroughTheDesktopOrSayWhy) {
  TMainForm& f = MakeForm();
  QList<QUrl> opened;
  nk::HelpServices().OpenUrl = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  const QString savedProgram = ProgramPath;
  // Points the program folder to the test's user folder, where a manual can be absent at first and
  // written later.
  ProgramPath = UserPath;
  {
    nktest::ScopedMessageResponder responder;
    Click(f.HelpMenu, {"WebMenu"});  // no address in the installation settings
    Click(f.HelpMenu, {"ManualMenu"});  // no manual in the program folder
    EXPECT_EQ(responder.Texts(),
              QStringList({QStringLiteral("設定ファイル「NKSetup.ini」にWeb ページのアドレスがないため、\rこの機能は利用できません。"),
                           QStringLiteral("マニュアル「%1Manual.htm」が見つかりません。").arg(ProgramPath)}));
    // With the address or the file missing, the desktop must not even be asked.
    EXPECT_TRUE(opened.isEmpty());
  }
  // From here on both targets exist, so the next messages can come only from the opener's refusal.
  IniWriteString(nk::SetupIniFileName(), QStringLiteral("SETUP"), QStringLiteral("WebPage"), QStringLiteral("https://example.org/nokaru/"));
  nktest::WriteAllBytes(ProgramPath + QStringLiteral("Manual.htm"), "<html></html>");
  {
    // Nothing on this system opens web pages or HTML files.
    nk::HelpServices().OpenUrl = [](const QUrl&) { return false; };
    nktest::ScopedMessageResponder responder;
    Click(f.HelpMenu, {"WebMenu"});
    Click(f.HelpMenu, {"ManualMenu"});
    EXPECT_EQ(responder.Texts(),
              QStringList({QStringLiteral("Web ページを開くプログラムがこのシステムに設定されていないため、\rこの機能は利用できません。"),
                           QStringLiteral("HTML ファイルを開くプログラムがこのシステムに設定されていないため、\rこの機能は利用できません。")}));
  }
  nk::HelpServices().OpenUrl = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  {
    nktest::ScopedMessageResponder responder;
    Click(f.HelpMenu, {"WebMenu"});
    Click(f.HelpMenu, {"ManualMenu"});
    EXPECT_TRUE(responder.Texts().isEmpty());
  }
  // Put back before the ASSERT below, which leaves the test at once if it fails.
  ProgramPath = savedProgram;
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://example.org/nokaru/")));
  // The manual has to go out as a file URL; a bare path would have no scheme and would not count
  // as local.
  EXPECT_TRUE(opened[1].isLocalFile());
}

TEST_F(MainFormMenus, AboutBoxOpensFromHelpAndShowsSystemInformation) {
  TMainForm& f = MakeForm();
  IniWriteString(SettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("DataVersion"), QStringLiteral("Ver. 6.2"));
  nktest::ScopedMessageResponder responder;
  QString version;
  // Acts once the box runs (tried every 20 ms for a few seconds under load).
  std::function<void(int)> whenShown;
  // A std::function held by name, so that the lambda can start itself again. It is captured by
  // reference and has to outlive the timers, which is why it is declared outside the lambda.
  whenShown = [&](int tries) {
    auto* about = qobject_cast<TAboutForm*>(QApplication::activeModalWidget());
    if (about == nullptr) {
      // 250 tries at 20 ms give about five seconds before it gives up.
      if (tries > 0) QTimer::singleShot(20, [&, tries] { whenShown(tries - 1); });
      return;
    }
    QTest::qWaitForWindowExposed(about, nktest::kWindowWaitMs);
    version = about->PrgVerLabel->text();
    if (qEnvironmentVariableIsSet("NK_SHOT")) about->grab().save(QStringLiteral("/tmp/i33-about.png"));
    QTest::mouseClick(about->PrgVerLabel, Qt::LeftButton);  // the left button shows nothing
    QTest::mouseClick(about->PrgVerLabel, Qt::RightButton);
    // Ends the box's loop. Without it Click would not return and the checks below would not be
    // reached.
    about->reject();
  };
  // Armed before the click, because Click does not come back while the box is open.
  QTimer::singleShot(20, [&] { whenShown(250); });
  Click(f.HelpMenu, {"AboutMenu"});
  EXPECT_EQ(version, QStringLiteral("Ver. 6.10.032"));
  // One message for two clicks: the right button brought it and the left brought none.
  ASSERT_EQ(responder.Texts().size(), 1);
  // The message joins the information lines with carriage returns, with the data version taken
  // from the setting written above.
  EXPECT_TRUE(responder.Texts()[0].startsWith(QStringLiteral("システムバージョン： Ver. 6.10.032\rデータバージョン： Ver. 6.2\r")));
}

}  // namespace
