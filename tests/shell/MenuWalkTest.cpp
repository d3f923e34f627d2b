// Every menu of the main window in each view a user meets, on a data set with a wallet and a
// securities account holding one stock: the menus are opened with the mouse, each item's enabled
// (or hidden) state is compared with the menu rules written as a table, and every enabled item is
// chosen once through the menu. Windows an item opens are closed again with Esc (or their close
// when Esc does nothing); message boxes are answered Cancel, so no command changes the data set.
#include <gtest/gtest.h>

#include <QAction>
#include "controls/CompoEsCombo.h"
#include <QMenu>
#include <QTest>

#include "data/CatalogueCodes.h"
#include "entry/Actual.h"
#include "platform/DateTime.h"
#include "platform/Fonts.h"
#include "tests/shell/ViewsFixture.h"

namespace nktest {
namespace {


// An item's state per view: '1' enabled, '0' disabled, '-' not shown (hidden itself, or in a
// submenu that is hidden or disabled), '?' decided by what the user selected or typed, not
// compared here.
struct Rule {
  const char* item;
  const char* states;
};

// The wallet and the securities account in the money viewer, a month shown by day, no balance
// graph, no loan, one stock held.
const Rule kRules[] = {
    // File menu.
    {"CreateMenu", "1111111"}, {"OpenMenu", "1111111"}, {"ReopenMenu", "???????"},
    {"DataFileMenu0", "???????"},
    {"RestoreMenu", "0111111"}, {"StoreMenu", "0111111"}, {"PassWordMenu", "0100000"}, {"InitMenu", "0100000"},
    {"RootSetMenu", "1100000"}, {"MenteMenu", "0100000"}, {"ActImportMenu", "0100000"}, {"ActExportMenu", "0100011"},
    {"BackupMenu", "1100000"}, {"UserBackupSaveMenu", "01-----"}, {"UserBackupOpenMenu", "11-----"},
    {"SystemBackupOpenMenu", "11-----"}, {"SkeletonMenu", "0100000"}, {"DBCloseMenu", "0100000"},
    {"CloseMenu", "1111111"},
    // Edit menu: text editing follows the focused field; the register's line items its lines.
    // Nothing is selected in the money viewer.
    {"UndoMenu", "00000??"}, {"CutMenu", "00000??"}, {"CopyMenu", "00000??"}, {"PasteMenu", "00000??"},
    {"LineCutMenu", "-----??"}, {"LineCopyMenu", "-----??"}, {"LinePasteMenu", "-----??"}, {"LineMoveMenu", "-----??"},
    {"LineUpMenu", "-----??"}, {"LineDownMenu", "-----??"},
    {"AllLineCatRepMenu", "-----??"}, {"AllLineCutMenu", "-----??"}, {"TodayCopyMenu", "-----??"},
    {"CheckOnMenu", "-----??"}, {"CheckOffMenu", "-----??"}, {"AllLineCheckOnMenu", "-----11"},
    {"AllLineCheckOffMenu", "-----??"}, {"CheckLineCatRepMenu", "-----??"}, {"CheckLineCutMenu", "-----??"},
    {"AccAddMenu", "-1-----"}, {"AccAdd1Menu", "-1-----"}, {"AccAdd3Menu", "-1-----"}, {"AccRepMenu", "-0-----"},
    {"AccDelMenu", "-0-----"}, {"AccPosMenu", "-0-----"}, {"AccMovMenu", "-------"},
    {"CatAddMenu", "-1-----"}, {"CatAdd1Menu", "-1-----"}, {"CatAdd2Menu", "-1-----"}, {"CatAdd10Menu", "-------"},
    {"CatAdd20Menu", "-------"}, {"CatAdd3Menu", "-1-----"}, {"CatRepMenu", "-0-----"}, {"CatDelMenu", "-0-----"},
    {"CatPosMenu", "-0-----"},
    // View menu.
    {"DispUnitMenu", "0110000"}, {"DispUnit0Menu", "-1-----"}, {"DispUnit1Menu", "-1-----"},
    {"DispUnit2Menu", "-11----"}, {"DispUnit3Menu", "-11----"}, {"DispUnit4Menu", "-11----"}, {"DispUnit5Menu", "-11----"},
    {"FontMenu", "0110011"}, {"Font6Menu", "-11--11"}, {"Font10Menu", "-11--11"}, {"Font18Menu", "-11--11"},
    {"AccLenMenu", "0100000"}, {"AccLen4Menu", "-1-----"}, {"AccLen20Menu", "-1-----"}, {"AccLenAutoMenu", "-1-----"},
    {"FldLenMenu", "0110000"}, {"FldLen4Menu", "-11----"}, {"FldLen12Menu", "-11----"}, {"FldLenAutoMenu", "-11----"},
    {"BudActModeMenu", "--1----"}, {"BudActMode0Menu", "--1----"}, {"BudActMode5Menu", "--1----"},
    {"ViewLevelMenu", "0110000"}, {"ViewLevel9Menu", "-11----"}, {"ViewLevel0Menu", "-11----"},
    {"ViewLevel3Menu", "-11----"}, {"ColWidthResetMenu", "----111"},
    {"RokuyoMenu", "0100000"}, {"TotalModeMenu", "-1-----"}, {"TotalMode0Menu", "-1-----"},
    {"TotalMode1Menu", "-------"}, {"TotalMode4Menu", "-1-----"}, {"AccSTypeMenu", "-1-----"},
    {"AccGraphDispMenu", "0000000"}, {"AccGraphMenu", "0100000"},
    {"BaseViewMenu", "0011011"}, {"BudViewMenu", "0100000"}, {"InfoMenu", "0100000"}, {"InveMenu", "0100000"},
    {"CalendarMenu", "0111100"}, {"CalcuratorMenu", "1111111"}, {"BtnPanelMenu", "0111111"},
    {"BtnCaptionMenu", "0111111"},
    // Report and graph menu.
    {"ReportMenu", "0111111"}, {"ReportMenu01", "-111111"}, {"ReportMenu07", "-111111"}, {"ReportMenu10", "-000000"},
    {"ReportMenu11", "-111111"}, {"ReportMenu25", "-111111"}, {"ReportMenu24", "-111111"},
    {"GraphMenu", "0111111"}, {"GraphMenu01", "-111111"}, {"GraphMenu08", "-111111"}, {"GraphMenu09", "-000000"},
    {"BaseViewReportMenu", "0100000"}, {"BudViewReportMenu", "0010000"}, {"InfoViewReportMenu", "0001000"},
    {"InvViewReportMenu", "0000100"}, {"ActualReportMenu", "0000011"}, {"BudgetReportMenu", "0000000"},
    // Budget menu.
    {"BudgetViewMenu", "0100000"}, {"BudMakeMenu", "0010000"}, {"BudFixaMenu", "0010000"}, {"BudCopyMenu", "0010000"},
    {"BudSearchMenu", "0010000"}, {"BudImportMenu", "0010000"}, {"BudExportMenu", "0010000"},
    // Currency and Investment menus.
    {"MTypeSetMenu", "0100000"}, {"MRateMenu", "0100100"}, {"MRateUpdateMenu", "0100100"},
    {"MRateImportMenu", "0100100"}, {"MRateExportMenu", "0100100"},
    {"BrandSetMenu", "0100000"}, {"BRateMenu", "0100100"}, {"BRateUpdateMenu", "0100100"},
    {"BRateImportMenu", "0100100"}, {"BRateExportMenu", "0100100"}, {"InvestMenu", "0100000"},
    {"ReportMenu25S", "0100100"}, {"ReportMenu24S", "0100100"},
    // Diary menu.
    {"DiaryTodayMenu", "0111111"}, {"DiaryListMenu", "0111111"}, {"DiarySearchMenu", "0111111"},
    // Option menu.
    {"FixationMenu", "0110000"}, {"NetBankMenu", "0100000"}, {"AgurippaMenu", "0100000"}, {"PalmMenu", "0100000"},
    {"EdyMenu", "0100000"}, {"SearchMenu", "0110010"}, {"GroupSetMenu", "0100000"}, {"NotesSetMenu", "0100000"},
    {"IconSetMenu", "0111000"}, {"CashSetMenu", "0111000"},
    // Help menu.
    {"ManualMenu", "1111111"}, {"WebMenu", "1111111"}, {"VerUpdateMenu", "1100000"}, {"AboutMenu", "1111111"},
};

// Items not chosen by the walk: they end the program or the data set, or open another one (their
// own tests do that).
bool NotChosen(const QString& item) {
  static const QStringList kept = {"CloseMenu", "DBCloseMenu", "CreateMenu", "OpenMenu", "ReopenMenu", "DataFileMenu0",
                                   "UserBackupOpenMenu", "SystemBackupOpenMenu", "RootSetMenu", "SkeletonMenu",
                                   "MenteMenu"};
  return kept.contains(item) || item.startsWith(QStringLiteral("DataFileMenu"));
}

class MenuWalk : public ViewsTest {};


const char* const kTopMenus[] = {"FileMenu", "EditMenu", "ViewerMenu", "ReportMenu0", "BudgetMenu",
                                 "MTypeMenu", "TradeMenu", "DiaryMenu", "OptionMenu", "HelpMenu"};

TEST_F(MenuWalk, EveryItemFollowsItsRuleInEveryView) {
  // No data set: the window before the data set is opened.
  auto answers = std::make_unique<ScopedMessageResponder>(mrOk);
  MakeWindow();
  ASSERT_EQ(FrameType, ftNone);
  std::map<QString, QChar> seen[kViews];
  for (const char* top : kTopMenus) seen[kNone].merge(Read(Top(top)));
  CloseWindow();

  OpenTwoAccountDataSet();
  answers = std::make_unique<ScopedMessageResponder>(mrOk);
  for (int v = kBase; v < kViews; ++v) {
    Enter(View(v));
    ASSERT_TRUE(InView(View(v))) << kViewNames[v] << " frame " << int(FrameType) << " view " << int(ViewType) << " list " << ActualListType;
    for (const char* top : kTopMenus) seen[v].merge(Read(Top(top)));
    Leave();
    ASSERT_TRUE(InView(kBase)) << kViewNames[v];
  }

  for (const Rule& rule : kRules) {
    const QString item = QLatin1String(rule.item);
    for (int v = 0; v < kViews; ++v) {
      const QChar expected = QLatin1Char(rule.states[v]);
      if (expected == u'?') continue;
      const auto it = seen[v].find(item);
      const QChar actual = it == seen[v].end() ? QChar(u'-') : it->second;
      EXPECT_EQ(actual, expected) << rule.item << " in the " << kViewNames[v];
    }
  }
  // Each item once in the main menu (a second item of the same name would go its own way).
  QStringList names;
  for (QAction* a : form->MainMenu->findChildren<QAction*>())
    if (!a->objectName().isEmpty() && a->menu() == nullptr) names << a->objectName();
  for (const QString& name : names)
    EXPECT_EQ(names.count(name), 1) << name.toStdString() << " is in the menus more than once";
}

TEST_F(MenuWalk, EveryEnabledItemCanBeChosenInEveryView) {
  // The messages a command shows are answered Cancel: it stops before it changes anything.
  auto answers = std::make_unique<ScopedMessageResponder>(mrCancel);
  MakeWindow();
  QStringList chosen;
  const auto chooseAll = [&](View v) {
    for (const char* top : kTopMenus) {
      const std::map<QString, QChar> items = Read(Top(top));
      for (const auto& [item, state] : items) {
        if (state != u'1' || NotChosen(item)) continue;
        const QStringList path = PathTo(Top(top), item);
        QAction* action = form->MenuItem(item.toLatin1().constData());
        if (path.isEmpty() || action == nullptr || action->menu() != nullptr) continue;
        if (!InView(v)) {
          Leave();
          Enter(v);
          if (!InView(v)) {
            ADD_FAILURE() << "could not go back to the " << kViewNames[v] << " after "
                          << (chosen.isEmpty() ? std::string() : chosen.last().toStdString());
            return;
          }
        }
        CloseWindowsAsTheyOpen();
        if (Choose(top, path)) chosen << QString::fromLatin1(kViewNames[v]) + QStringLiteral(": ") + item;
        QTest::qWait(20);
        closer_.reset();
        ASSERT_TRUE(form->isVisible()) << item.toStdString();
        ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << item.toStdString() << " left a window open";
      }
    }
  };
  chooseAll(kNone);
  CloseWindow();
  OpenTwoAccountDataSet();
  answers = std::make_unique<ScopedMessageResponder>(mrCancel);
  for (int v = kBase; v < kViews; ++v) {
    Leave();
    Enter(View(v));
    ASSERT_TRUE(InView(View(v))) << kViewNames[v] << " frame " << int(FrameType) << " view " << int(ViewType) << " list " << ActualListType;
    chooseAll(View(v));
  }
  // Something was chosen in every view; the Help items went to the desktop's handler.
  for (int v = 0; v < kViews; ++v)
    EXPECT_FALSE(chosen.filter(QString::fromLatin1(kViewNames[v]) + QStringLiteral(": ")).isEmpty()) << kViewNames[v];
  EXPECT_GE(opened.size(), 1);
  EXPECT_GE(updateChecks, 1);
  EXPECT_NE(FrameType, ftNone);
}

TEST_F(MenuWalk, ViewItemsActOnTheViewInFront) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);  // after the set-up, whose own answers end with it
  // Display units: the money viewer's own combo follows the item.
  ASSERT_TRUE(Choose("ViewerMenu", {"DispUnitMenu", "DispUnit3Menu"}));
  EXPECT_EQ(DispUnit, duQuarter);
  EXPECT_EQ(form->BaseView->DispUnitCombo->ItemIndex(), 3);
  EXPECT_EQ(form->BaseView->DispUnitCombo->Caption(), QStringLiteral("　四 半 期　"));
  ASSERT_TRUE(Choose("ViewerMenu", {"DispUnitMenu", "DispUnit0Menu"}));
  EXPECT_EQ(DispUnit, duMonthly);

  // The budget viewer: its units without day and week, and its columns written to the settings.
  Enter(kBud);
  ASSERT_TRUE(InView(kBud));
  ASSERT_TRUE(Choose("ViewerMenu", {"DispUnitMenu", "DispUnit5Menu"}));
  EXPECT_EQ(form->BudView->DispUnit, duAllYear);
  EXPECT_EQ(form->BudView->DispUnitCombo->Caption(), QStringLiteral("　年　　間　"));
  DataChanged = false;
  const int columns = form->BudView->BudGrid->ColCount();
  ASSERT_TRUE(Choose("ViewerMenu", {"BudActModeMenu", "BudActMode0Menu"}));
  EXPECT_EQ(BudActMode, 0);
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(IniReadInteger(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("BudActMode"), -1),
            0);
  EXPECT_TRUE(form->MenuItem("BudActMode0Menu")->isChecked());
  EXPECT_NE(form->BudView->BudGrid->ColCount(), columns);  // the budget columns only
  // Today's status was never offered here; the money viewer is.
  EXPECT_FALSE(form->MenuItem("InfoMenu")->isEnabled());
  ASSERT_TRUE(Choose("ViewerMenu", {"BaseViewMenu"}));
  EXPECT_TRUE(InView(kBase));

  // A register opened from a cell of the money viewer goes back to it by the View menu.
  Enter(kCellRegister);
  ASSERT_TRUE(InView(kCellRegister));
  ASSERT_TRUE(Choose("ViewerMenu", {"BaseViewMenu"}));
  EXPECT_TRUE(InView(kBase));

  // A balance graph defined: its item shows the graph panel and hides it again.
  QString wallet;
  for (const QString& row : AccountList->Lines())
    if (GetTabField(row, 2) == QStringLiteral("財布")) wallet = row.mid(2, 8);
  AccGraphList = QStringList{QStringLiteral("財布の残高\t") + wallet};
  // Stored as the settings dialog stores it.
  ASSERT_TRUE(DataForm->BaseAccGraphWrite());
  DataForm->BaseAccGraphRead();
  ASSERT_TRUE(Choose("ViewerMenu", {"AccGraphDispMenu"}));
  EXPECT_TRUE(form->BaseView->AccGraphMode);
  EXPECT_TRUE(form->BaseView->AccGraphPanel->isVisible());
  Read(Top("ViewerMenu"));
  EXPECT_EQ(form->MenuItem("AccGraphDispMenu")->text(), QStringLiteral("口座残高推移グラフを表示しない(&G)"));
  ASSERT_TRUE(Choose("ViewerMenu", {"AccGraphDispMenu"}));
  EXPECT_FALSE(form->BaseView->AccGraphMode);
  EXPECT_FALSE(form->BaseView->AccGraphPanel->isVisible());

  // An account row selected in the names: its position items move it.
  TBaseViewFrame* view = form->BaseView;
  int row = -1;
  for (int r = 1; r < view->AccGrid->RowCount() && row < 0; ++r) {
    QString text;
    int index = -1;
    if (view->GetRowData(r, 0, text, index) && GetTabField(text, 2) == QStringLiteral("財布")) row = r;
  }
  ASSERT_GT(row, 0);
  const TRect name = view->AccGrid->CellRect(0, row);
  UserClick(view->AccGrid->viewport(), QPoint(name.Right - 10, (name.Top + name.Bottom) / 2));
  const auto place = [&] {
    const int index = AccountList->IndexOfKey(wallet);
    return QString::number(index) + AccountList->Strings(index).left(2);
  };
  const QString before = place();
  const std::map<QString, QChar> edit = Read(Top("EditMenu"));
  ASSERT_EQ(edit.count(QStringLiteral("AccPosMenu")), 1u);
  EXPECT_EQ(edit.at(QStringLiteral("AccPosMenu")), u'1');
  EXPECT_EQ(edit.at(QStringLiteral("CatPosMenu")), u'0');  // nothing selected among the categories
  QString move;
  for (const char* item : {"AccPosDownMenu", "AccPosUpMenu", "AccLevelDownMenu", "AccLevelUpMenu"})
    if (move.isEmpty() && edit.count(QLatin1String(item)) && edit.at(QLatin1String(item)) == u'1') move = QLatin1String(item);
  ASSERT_FALSE(move.isEmpty());
  DataChanged = false;
  ASSERT_TRUE(Choose("EditMenu", {"AccPosMenu", move}));
  EXPECT_NE(place(), before) << move.toStdString();
  EXPECT_TRUE(DataChanged);
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// The Edit menu's なし stands inside チェックマークを付ける, as in the register's own pop-up
// menu: a mark set through the submenu is taken away through it.
TEST_F(MenuWalk, TheCheckMarkSubmenuEndsWithNone) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  Enter(kCellRegister);
  ASSERT_TRUE(InView(kCellRegister));
  auto* reg = form->findChild<TActualFrame*>();
  ASSERT_NE(reg, nullptr);
  // The lunch line, clicked on its date.
  int top = -1;
  for (int r = 1; r + 1 < reg->Grid->RowCount() && top < 0; r += 2)
    if (!reg->Grid->Cells(2, r).isEmpty() && !IsZeroText(reg->Grid->Cells(0, r)) && !IsSysLine(reg->Grid->Cells(0, r), 0))
      top = r;
  ASSERT_GT(top, 0);
  const TRect cell = reg->Grid->CellRect(1, top);
  UserClick(reg->Grid->viewport(), QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
  ASSERT_EQ(reg->CurrentRow, top);
  const auto mark = [&] { return reg->Grid->Cells(0, top + 1).section(u';', 0, 0).mid(1, 1); };
  ASSERT_TRUE(Choose("EditMenu", {"CheckOnMenu", "Check1OnMenu"}));
  EXPECT_EQ(mark(), QStringLiteral("1"));
  EXPECT_TRUE(Choose("EditMenu", {"CheckOnMenu", "CheckOffMenu"}));
  EXPECT_EQ(mark(), QStringLiteral("0"));
  const QList<QAction*> top_items = form->EditMenu->actions();
  EXPECT_FALSE(top_items.contains(form->MenuItem("CheckOffMenu"))) << "not an item of the Edit menu itself";
}

// A search from the menu opens its register on the last line, as the imports and the register's
// own search do.
TEST_F(MenuWalk, TheSearchRegisterOpensOnItsLastLine) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  // A second line of this month, so that the first and the last line differ.
  QString wallet, food;
  for (const QString& row : AccountList->Lines())
    if (GetTabField(row, 2) == QStringLiteral("財布")) wallet = row.mid(2, 8);
  for (const QString& row : CategoryList->Lines())
    if (food.isEmpty() && row.mid(2, 2) == QStringLiteral("7A")) food = row.mid(2, 8);
  TActData dinner;
  ActDataClear(dinner);
  dinner.JDate = nk::DateToText(nk::StartOfTheMonth(nk::Today()));
  dinner.AccNo = wallet;
  dinner.CatNo = food;
  dinner.AValue = Currency::FromInt(-1200);
  dinner.ActType = QStringLiteral("0000000");
  QString actNo = QStringLiteral("000000000000");
  bool moved = false, renewed = false;
  DataForm->ActualWrite(actNo, dinner, moved, renewed);
  Enter(kSearchRegister);
  ASSERT_TRUE(InView(kSearchRegister));
  auto* reg = form->findChild<TActualFrame*>();
  ASSERT_NE(reg, nullptr);
  ASSERT_GE(reg->Grid->RowCount(), 5) << "two lines found";
  EXPECT_EQ(reg->CurrentRow, reg->Grid->RowCount() - 2);
}

// The font size chosen in the register lays it out anew (rows and character width) and the
// money viewer takes it when the register closes; the tree levels rewrite the budget viewer's
// own tree.
TEST_F(MenuWalk, FontSizeAndTreeLevelsReachTheViewInFront) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  Enter(kCellRegister);
  ASSERT_TRUE(InView(kCellRegister));
  auto* reg = form->findChild<TActualFrame*>();
  ASSERT_NE(reg, nullptr);
  const int rowBefore = reg->Grid->DefaultRowHeight(), charBefore = CharWidth;
  ASSERT_TRUE(Choose("ViewerMenu", {"FontMenu", "Font14Menu"}));
  EXPECT_EQ(FontSize, 14);
  EXPECT_GT(CharWidth, charBefore);
  EXPECT_GT(reg->Grid->DefaultRowHeight(), rowBefore);
  EXPECT_EQ(reg->Grid->DefaultRowHeight(), RowHeight);
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR")) form->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + "/register_140.png");
  Leave();
  ASSERT_TRUE(InView(kBase));
  const QFont wanted = nk::MakeFont(GridFontName, 14);
  for (TDrawGrid* g : {form->BaseView->AccGrid, form->BaseView->CatGrid})
    EXPECT_EQ(g->font().pixelSize(), wanted.pixelSize());
  // An account row of the money viewer is as high as the register's rows.
  int wallet = -1;
  for (int r = 1; r < form->BaseView->AccGrid->RowCount() && wallet < 0; ++r) {
    QString text;
    int index = -1;
    if (form->BaseView->GetRowData(r, 0, text, index) && GetTabField(text, 2) == QStringLiteral("財布")) wallet = r;
  }
  ASSERT_GT(wallet, 0);
  EXPECT_EQ(form->BaseView->AccGrid->RowHeights(wallet), RowHeight);

  Enter(kBud);
  ASSERT_TRUE(InView(kBud));
  TBudViewFrame* bud = form->BudView;
  // The levels of the rows the budget viewer shows.
  const auto shownLevels = [bud] {
    QString levels;
    for (int r = 1; r < bud->BudGrid->RowCount(); ++r) levels += bud->GetRowData(r).mid(1, 1);
    return levels;
  };
  struct Case {
    const char* item;
    bool deeperShown;  // a row below the first level is shown
  };
  const Case cases[] = {{"ViewLevel0Menu", false}, {"ViewLevel9Menu", true}, {"ViewLevel1Menu", true}, {"ViewLevel0Menu", false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(Choose("ViewerMenu", {"ViewLevelMenu", c.item})) << c.item;
    const QString levels = shownLevels();
    EXPECT_FALSE(levels.isEmpty()) << c.item;
    bool deeper = false;
    for (QChar l : levels) deeper = deeper || l > u'1';
    EXPECT_EQ(deeper, c.deeperShown) << c.item << " " << levels.toStdString();
  }
}

}  // namespace
}  // namespace nktest
