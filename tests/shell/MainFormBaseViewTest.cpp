// The money viewer in the main window opens the real register: a second click on a cell (and
// Enter on it) shows the register with that cell's lines.
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <memory>

#include "MainWindowFixture.h"
#include "common/TestSupport.h"
#include "common/Steps.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "viewers/BudView.h"
#include "entry/Actual.h"
#include "entry/BudSearch.h"
#include "entry/Category.h"
#include "shell/MainForm.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "tests/data/CatalogueFixture.h"
#include "viewers/BaseView.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/Calendar.h"
#include "viewers/Diary.h"
#include "viewers/ViewPop.h"
#include "controls/FileGrid.h"
#include "viewers/ViewerCalls.h"

namespace {

class BaseViewInMainWindow : public nktest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    nktest::FillCatalogue();
    data = std::make_unique<TDataForm>();
    DataForm = data.get();
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             data->ActualTable, data->BudgetTable, data->NotesTable, data->TradeTable, data->ViewerTable, data->MRateTable,
             data->BRateTable, data->DiaryTable})
      t->CreateTable();
    SystemStartDate = nk::EncodeDate(2020, 1, 1);
    CurMonthStart = nk::EncodeDate(2024, 5, 1);
    ViewerLimitDate = nk::EncodeDate(2030, 1, 1);
    StartDayOfMonth = 1;
    StartMonthOfYear = 1;
    MonthOfStartDay = QStringLiteral("Current");
    DecimalMode = 0;
    MRateCacheClear();
    BRateCacheClear();
    FldLength = 10;
    BaseNameSize = 10;
    TotalMode = 1 | 4 | 8 | 16 | 32;
    ViewLineMode = 3;
    MinusColor = clRed;
    AccIndexList.assign(64, 0);
    CatIndexList.assign(64, 0);
    AccSectionCount = 3;
    const char* food[][2] = {{"2024/05/02", "-820"}, {"2024/05/07", "-1280"}, {"2024/05/07", "-3450"}, {"2024/05/18", "-960"}};
    for (auto& f : food) Store(QString::fromLatin1(f[0]), QStringLiteral("1A000001"), QStringLiteral("7A000001"), QString(f[1]).toLongLong());
    Store(QStringLiteral("2024/05/24"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 250000);
    data->ViewerMake(false);
    nk::ViewerServices().LastDataDate = [] { return nk::EncodeDate(2024, 5, 31); };
    ViewDate = nk::EncodeDate(2024, 5, 7);
    DispUnit = duMonthly;
  }
  void TearDown() override {
    MainForm = nullptr;
    form.reset();
    nk::ResetBaseViewCalls();
    nk::ResetViewerCalls();
    DataForm = nullptr;
    data.reset();
    MainWindowTest::TearDown();
  }
  void Store(const QString& date, const QString& acc, const QString& cat, int64_t amount) {
    TActData l;
    ActDataClear(l);
    l.JDate = date;
    l.AccNo = acc;
    l.CatNo = cat;
    l.AValue = Currency::FromInt(amount);
    l.ActType = QStringLiteral("0000000");
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    data->ActualWrite(actNo, l, moved, renewed);
  }
  // The main window at 1100 x 640 showing the money viewer, set up as the program starts it.
  TMainForm& OpenViewer() {
    TMainForm& f = MakeForm();
    MainForm = &f;
    f.resize(1100, 640);
    CalcGridMetrics();
    f.FrameTypeChange(ftViewer, vtBase);
    f.BaseView->FrameInit();
    return f;
  }
  int GridRow(TDrawGrid* g, const TStringListEs* list, const std::vector<Integer>& index, const char* code) {
    for (int r = 0; r < g->RowCount() && r < int(index.size()); ++r)
      if ((*list)[index[std::size_t(r)]].mid(2, 8) == QLatin1String(code)) return r;
    return -1;
  }
  // The register shown from a cell gives its date editor the keys from the event loop, which on
  // a loaded machine is some while after the click: wait for that rather than for a fixed time.
  static void WaitForTheEditor(TActualFrame* reg) {
    (void)QTest::qWaitFor([&] { return FrameType == ftActual && QApplication::focusWidget() == reg->Edit; },
                          nktest::kWindowWaitMs);
  }
  std::unique_ptr<TDataForm> data;
};

TEST_F(BaseViewInMainWindow, SecondClickOnACellOpensTheRegisterOnItsLines) {
  TMainForm& f = OpenViewer();
  TBaseViewFrame* v = f.BaseView;
  ASSERT_NE(v, nullptr);
  const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  ASSERT_GT(row, 0);
  // The 7th of May holds two 食費 lines.
  int col = -1;
  for (int c = v->CatGrid->LeftCol(); c < v->CatGrid->ColCount(); ++c)
    if (ColDates[std::size_t(c - 2)] == nk::EncodeDate(2024, 5, 7)) col = c;
  ASSERT_GE(col, 2);
  const TRect r = v->CatGrid->CellRect(col, row);
  ASSERT_FALSE(r.IsEmpty());
  const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  RunWindow([&] { QTest::mouseClick(v->CatGrid->viewport(), Qt::LeftButton, {}, at); });
  EXPECT_EQ(FrameType, ftViewer);
  f.grab().save(QStringLiteral("/tmp/nk_baseview_selected.png"));
  RunWindow([&] { QTest::mouseClick(v->CatGrid->viewport(), Qt::LeftButton, {}, at); });
  EXPECT_EQ(FrameType, ftActual);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.ActualFrame);
  auto* reg = static_cast<TActualFrame*>(f.ActualFrame);
  EXPECT_EQ(reg->ActObjRec.Code.mid(2, 8), QStringLiteral("7A000001"));
  EXPECT_EQ(reg->ActObjRec.Date1, nk::EncodeDate(2024, 5, 7));
  EXPECT_EQ(reg->ActObjRec.Date2, nk::EncodeDate(2024, 5, 8));
  QStringList amounts;
  for (int rr = 1; rr < reg->Grid->RowCount(); ++rr) {
    const QString key = reg->Grid->Cells(0, rr);
    if (key.size() == 12 && key != QLatin1String("000000000000")) amounts << reg->Grid->Cells(1, rr);
  }
  EXPECT_EQ(amounts.size(), 2) << amounts.join(u',').toStdString();
  f.grab().save(QStringLiteral("/tmp/nk_baseview_register.png"));
}

// However the register is opened from a cell, its date editor has the keys: a date typed at
// once goes into the new line. A double click on the selected cell opens it with the first click;
// the second click is that double click's, not a click on the register.
TEST_F(BaseViewInMainWindow, TheRegisterOpenedFromACellTakesTheTypedDate) {
  TMainForm& f = OpenViewer();
  TBaseViewFrame* v = f.BaseView;
  auto* reg = static_cast<TActualFrame*>(f.ActualFrame);
  QWindow* window = f.windowHandle();
  // The second click of a double click as the window system brings it, stamped a moment after
  // the first (the first is UserClick's, on QTest's clock: its press stood the double-click
  // spacing that QTest adds after a release before lastMouseTimestamp): the press, the
  // double-click event, the release. They reach the program only after its loop has run on for
  // longer than the double-click interval, as on a busy machine: the stamps decide, not the time
  // the program takes to get to them.
  const auto secondOfDouble = [&](QWidget* viewport, QPoint at) {
    const QPoint inWindow = viewport->mapTo(&f, at);
    const quint64 stamp = quint64(QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval + 120);
    const QDeadlineTimer busy(QGuiApplication::styleHints()->mouseDoubleClickInterval() * 3 / 2);
    while (!busy.hasExpired()) QTest::qWait(10);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, QPointF(inWindow), window->mapToGlobal(QPointF(inWindow)), Qt::LeftButton,
                    t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      e.setTimestamp(stamp);
      QApplication::sendEvent(window, &e);
    }
  };
  const auto editorHasTheKeys = [&] {
    WaitForTheEditor(reg);
    ASSERT_EQ(FrameType, ftActual);
    RunWindow([&] {
      ASSERT_EQ(QApplication::focusWidget(), reg->Edit);
      EXPECT_EQ(reg->EditCol, 1);
    });
  };
  enum How { secondClick, doubleClickOnSelected, doubleClick };
  for (How how : {secondClick, doubleClickOnSelected, doubleClick}) {
    SCOPED_TRACE(int(how));
    if (FrameType != ftViewer) RunWindow([&] { nktest::UserClick(reg->CloseBtn); });
    ASSERT_EQ(FrameType, ftViewer);
    v->GridSelLeave();
    const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
    ASSERT_GT(row, 0);
    const QPoint at = v->CatGrid->CellRect(v->CatGrid->LeftCol() + 2, row).ToQRect().center();
    if (how == doubleClickOnSelected) RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    if (how == secondClick) RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    else RunWindow([&] { secondOfDouble(v->CatGrid->viewport(), at); });
    editorHasTheKeys();
  }

  // The budget viewer's selected budget cell, double-clicked: the same.
  RunWindow([&] { nktest::UserClick(reg->CloseBtn); });
  RunWindow([&] { nktest::UserClick(f.BudViewBtn, QPoint(15, 15)); });
  ASSERT_EQ(ViewType, vtBud);
  TBudViewFrame* b = f.BudView;
  int row = -1;
  for (int r = 1; r < b->BudGrid->RowCount(); ++r)
    if (b->GetRowData(r).mid(2, 8) == QLatin1String("7A000001")) row = r;
  ASSERT_GT(row, 0);
  const QPoint at = b->BudGrid->CellRect(b->BudGrid->LeftCol(), row).ToQRect().center();
  RunWindow([&] { nktest::UserClick(b->BudGrid->viewport(), at); });
  RunWindow([&] { nktest::UserClick(b->BudGrid->viewport(), at); });
  RunWindow([&] { secondOfDouble(b->BudGrid->viewport(), at); });
  editorHasTheKeys();
}

// A font size chosen from the View menu while a register cell is being edited: the edit ends
// first (its text in the grid, the editor hidden, the grid focused) and nothing is left to undo,
// also when the size chosen is the one shown.
TEST_F(BaseViewInMainWindow, FontSizeChosenInTheRegisterEndsTheCellEditFirst) {
  TMainForm& f = OpenViewer();
  TBaseViewFrame* v = f.BaseView;
  auto* reg = static_cast<TActualFrame*>(f.ActualFrame);
  const auto chooseFont = [&](int tag) {
    RunWindow([&] {
      QMenuBar* bar = f.menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f.ViewerMenu->menuAction()).center());
      ASSERT_TRUE(QTest::qWaitFor([&] { return f.ViewerMenu->isVisible(); }, 2000));
      QAction* font = f.MenuItem("FontMenu");
      ASSERT_TRUE(font->isEnabled());
      QTest::mouseMove(f.ViewerMenu, f.ViewerMenu->actionGeometry(font).center());
      QTest::mouseClick(f.ViewerMenu, Qt::LeftButton, {}, f.ViewerMenu->actionGeometry(font).center());
      QMenu* sizes = font->menu();
      ASSERT_TRUE(QTest::qWaitFor([&] { return sizes->isVisible(); }, 2000));
      QAction* item = f.MenuItem(QStringLiteral("Font%1Menu").arg(tag).toLatin1().constData());
      QTest::mouseMove(sizes, sizes->actionGeometry(item).center());
      QTest::mouseClick(sizes, Qt::LeftButton, {}, sizes->actionGeometry(item).center());
    });
  };
  const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  ASSERT_GT(row, 0);
  const QPoint at = v->CatGrid->CellRect(v->CatGrid->LeftCol() + 2, row).ToQRect().center();
  const int shown = FontSize;
  for (int tag : {shown, shown == 12 ? 14 : 12}) {
    SCOPED_TRACE(tag);
    if (FrameType == ftActual) RunWindow([&] { nktest::UserClick(reg->CloseBtn); });
    ASSERT_EQ(FrameType, ftViewer);
    v->GridSelLeave();
    RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    ASSERT_EQ(FrameType, ftActual);
    WaitForTheEditor(reg);
    RunWindow([&] {
      ASSERT_EQ(QApplication::focusWidget(), reg->Edit);
      reg->Edit->selectAll();
      QTest::keyClicks(reg->Edit, "2024/05/09");
    });
    ASSERT_TRUE(reg->Panel->isVisible());
    chooseFont(tag);
    EXPECT_EQ(FontSize, tag);
    EXPECT_FALSE(reg->Panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), reg->Grid);
    QString name, text;
    Integer col = 0, undoRow = 0;
    GetUndoInfo(name, text, col, undoRow);
    EXPECT_TRUE(name.isEmpty()) << name.toStdString();
  }
  FontSize = shown;  // later tests of this program start from the usual size
}

// The calendar's jump moves the selected cell, from a period or a summary column, to the period
// column of the chosen day on the same row.
TEST_F(BaseViewInMainWindow, TheCalendarsJumpTakesTheSelectionToTheChosenDay) {
  TMainForm& f = OpenViewer();
  TBaseViewFrame* v = f.BaseView;
  const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  ASSERT_GT(row, 0);
  struct Case {
    const char* what;
    TDrawGrid* grid;
    int col;
  } cases[] = {{"period", v->CatGrid, v->CatGrid->LeftCol()}, {"summary", v->CatGridS, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunWindow([&] { nktest::UserClick(c.grid->viewport(), c.grid->CellRect(c.col, row).ToQRect().center()); });
    ASSERT_EQ(v->SelectCell.Grid, c.grid);
    const bool ran = nktest::RunOnModal([&] { nktest::UserClick(f.CalendarBtn, QPoint(15, 15)); },
        {[](QWidget* w) {
           auto* cal = static_cast<TCalendarForm*>(w);
           cal->DateEdit->setFocus();
           cal->DateEdit->selectAll();
           QTest::keyClicks(cal->DateEdit, "2024/05/20");
         },
         [](QWidget* w) { nktest::UserClick(static_cast<TCalendarForm*>(w)->OKBtn); }});
    ASSERT_TRUE(ran);
    EXPECT_EQ(ViewDate, nk::EncodeDate(2024, 5, 20));
    EXPECT_EQ(v->SelectCell.Grid, v->CatGrid);
    EXPECT_EQ(v->SelectCell.Row, row);
    ASSERT_GE(v->SelectCell.Col, 2);
    EXPECT_EQ(ColDates[std::size_t(v->SelectCell.Col - 2)], nk::EncodeDate(2024, 5, 20));
  }
}

// A register goes back to the viewer it was opened from, whichever way it was opened and closed:
// the money viewer's cell to the money viewer; the budget viewer's cell (a second click, Enter,
// a line of its pop-up list) and its budget search to the budget viewer, by the close button,
// Esc or the speed bar's budget viewer button.
TEST_F(BaseViewInMainWindow, ClosingTheRegisterReturnsToTheViewerItCameFrom) {
  nktest::ScopedMessageResponder answers;
  TMainForm& f = OpenViewer();
  ViewPopForm = new TViewPopForm(&f);
  auto* reg = static_cast<TActualFrame*>(f.ActualFrame);
  // A second click on the food line's cell of a period column (or of the first summary column).
  const auto openFromMoneyViewer = [&](bool totals) {
    TBaseViewFrame* v = f.BaseView;
    const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
    ASSERT_GT(row, 0);
    TDrawGrid* grid = totals ? v->CatGridS : v->CatGrid;
    const TRect r = grid->CellRect(totals ? 0 : grid->LeftCol(), row);
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    RunWindow([&] { nktest::UserClick(grid->viewport(), at); });
    RunWindow([&] { nktest::UserClick(grid->viewport(), at); });
  };
  enum How { bySecondClick, byEnter, byPopUpList, byBudgetSearch, bySecondClickOnTotals };
  // The food line's cell of the budget viewer's first budget column (or of its totals grid),
  // selected by one click.
  const auto budgetCell = [&](bool totals = false) -> QPoint {
    RunWindow([&] { nktest::UserClick(f.BudViewBtn, QPoint(15, 15)); });
    EXPECT_EQ(ViewType, vtBud);
    TBudViewFrame* b = f.BudView;
    int row = -1;
    for (int r = 1; r < b->BudGrid->RowCount(); ++r)
      if (b->GetRowData(r).mid(2, 8) == QLatin1String("7A000001")) row = r;
    EXPECT_GT(row, 0);
    TGridEs* grid = totals ? b->BudGridS : b->BudGrid;
    const QPoint at = grid->CellRect(grid->LeftCol(), row).ToQRect().center();  // a budget column
    RunWindow([&] { nktest::UserClick(grid->viewport(), at); });
    return at;
  };
  const auto openFromBudgetViewer = [&](How how) {
    const QPoint at = budgetCell(how == bySecondClickOnTotals);
    TBudViewFrame* b = f.BudView;
    switch (how) {
      case bySecondClick: RunWindow([&] { nktest::UserClick(b->BudGrid->viewport(), at); }); break;
      case bySecondClickOnTotals: RunWindow([&] { nktest::UserClick(b->BudGridS->viewport(), at); }); break;
      case byEnter: RunWindow([&] { nktest::UserKey(b->BudGrid, Qt::Key_Return); }); break;
      case byPopUpList: {  // the budget lines typed by the cases before it
        RunWindow([&] { nktest::UserClick(b->BudGrid->viewport(), at, Qt::RightButton); });
        ASSERT_TRUE(ViewPopForm->isVisible());
        const QPoint line = ViewPopForm->Grid->CellRect(1, 1).ToQRect().center();
        RunWindow([&] { nktest::UserClick(ViewPopForm->Grid->viewport(), line); });
        break;
      }
      case byBudgetSearch: {
        const bool ran = nktest::RunOnModal([&] { nktest::UserClick(f.SearchBtn, QPoint(15, 15)); },
            {[](QWidget* w) { nktest::UserClick(static_cast<TBudSearchForm*>(w)->CheckBox1, QPoint(6, 8)); },
             [](QWidget* w) {
               auto* from = w->findChild<QLineEdit*>(QStringLiteral("DateEdit1"));
               from->setFocus();
               from->selectAll();
               QTest::keyClicks(from, "2024/01");
             },
             [](QWidget* w) { nktest::UserClick(static_cast<TBudSearchForm*>(w)->SearchBtn); }});
        EXPECT_TRUE(ran);
        ASSERT_EQ(FrameType, ftActual);
        return;
      }
    }
    ASSERT_EQ(FrameType, ftActual);
    EXPECT_EQ(BudgetMode, amBudget);
    // A budget line typed into it: the viewer it goes back to has its figures to refill.
    RunWindow([&] {
      reg->Edit->selectAll();
      QTest::keyClicks(reg->Edit, "2024/05");
      QTest::keyClick(reg->Edit, '\r');
    });
    RunWindow([&] { QTest::keyClick(QApplication::focusWidget(), '\r'); });
    RunWindow([&] {
      QTest::keyClicks(QApplication::focusWidget(), "3000");
      QTest::keyClick(QApplication::focusWidget(), '\r');
    });
  };
  enum Close { byCloseButton, byEsc, byBudViewBtn };
  struct Case {
    const char* name;
    std::function<void()> open;
    Close close;
    TViewType view;
    QWidget* frame;
    bool fromTotals = false;
  } cases[] = {
      {"money viewer, close button", [&] { openFromMoneyViewer(false); }, byCloseButton, vtBase, f.BaseViewFrame},
      {"money viewer, Esc", [&] { openFromMoneyViewer(false); }, byEsc, vtBase, f.BaseViewFrame},
      {"money viewer's totals, close button", [&] { openFromMoneyViewer(true); }, byCloseButton, vtBase, f.BaseViewFrame, true},
      {"money viewer's totals, Esc", [&] { openFromMoneyViewer(true); }, byEsc, vtBase, f.BaseViewFrame, true},
      {"budget viewer, second click, close button", [&] { openFromBudgetViewer(bySecondClick); }, byCloseButton, vtBud, f.BudViewFrame},
      {"budget viewer, second click, Esc", [&] { openFromBudgetViewer(bySecondClick); }, byEsc, vtBud, f.BudViewFrame},
      {"budget viewer, second click, budget viewer button", [&] { openFromBudgetViewer(bySecondClick); }, byBudViewBtn, vtBud, f.BudViewFrame},
      {"budget viewer, Enter, close button", [&] { openFromBudgetViewer(byEnter); }, byCloseButton, vtBud, f.BudViewFrame},
      {"budget viewer, Enter, Esc", [&] { openFromBudgetViewer(byEnter); }, byEsc, vtBud, f.BudViewFrame},
      {"budget viewer, Enter, budget viewer button", [&] { openFromBudgetViewer(byEnter); }, byBudViewBtn, vtBud, f.BudViewFrame},
      {"budget viewer, pop-up list, close button", [&] { openFromBudgetViewer(byPopUpList); }, byCloseButton, vtBud, f.BudViewFrame},
      {"budget viewer, pop-up list, Esc", [&] { openFromBudgetViewer(byPopUpList); }, byEsc, vtBud, f.BudViewFrame},
      {"budget viewer, pop-up list, budget viewer button", [&] { openFromBudgetViewer(byPopUpList); }, byBudViewBtn, vtBud, f.BudViewFrame},
      {"budget viewer, budget search, close button", [&] { openFromBudgetViewer(byBudgetSearch); }, byCloseButton, vtBud, f.BudViewFrame},
      {"budget viewer, budget search, Esc", [&] { openFromBudgetViewer(byBudgetSearch); }, byEsc, vtBud, f.BudViewFrame},
      {"budget viewer's totals, second click, close button", [&] { openFromBudgetViewer(bySecondClickOnTotals); }, byCloseButton, vtBud, f.BudViewFrame, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    ASSERT_EQ(FrameType, ftActual);
    ASSERT_EQ(f.FramePanel->currentWidget(), f.ActualFrame);
    switch (c.close) {
      case byCloseButton: RunWindow([&] { nktest::UserClick(reg->CloseBtn); }); break;
      case byEsc: RunWindow([&] { nktest::UserKey(reg->Grid, Qt::Key_Escape); }); break;
      case byBudViewBtn: RunWindow([&] { nktest::UserClick(f.BudViewBtn, QPoint(15, 15)); }); break;
    }
    QApplication::processEvents();
    EXPECT_EQ(FrameType, ftViewer);
    EXPECT_EQ(ViewType, c.view);
    EXPECT_EQ(f.FramePanel->currentWidget(), c.frame);
    // The viewer's grid that holds the selection takes the keys: the money viewer's category
    // grid or its summary grid the register came from, the budget viewer's budget or totals grid.
    QWidget* grid = c.view == vtBase ? (c.fromTotals ? static_cast<QWidget*>(f.BaseView->CatGridS) : f.BaseView->CatGrid)
                    : c.fromTotals ? f.BudView->BudGridS : f.BudView->BudGrid;
    EXPECT_EQ(f.focusWidget(), grid);
    if (ViewType == vtBud) RunWindow([&] { nktest::UserClick(f.BudView->CloseBtn); });
    ASSERT_EQ(ViewType, vtBase);
  }
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'\n').toStdString();
  delete ViewPopForm;
  ViewPopForm = nullptr;
}

// A line stored in the register reaches past the viewer's columns: closing the register makes
// the year columns of the all-years view anew (a column for the new year) and lets the next-date
// button of the year view go on, as the data now go beyond its last column.
TEST_F(BaseViewInMainWindow, ClosingTheRegisterRemakesTheYearColumnsAndTheNextDateButton) {
  nktest::ScopedMessageResponder answers(mrOk);
  nk::ViewerServices().LastDataDate = [] { return DataForm->GetActualLastDate(); };
  TMainForm& f = MakeForm();
  MainForm = &f;
  f.resize(1800, 640);  // every column in view: the next-date button does not scroll
  CalcGridMetrics();
  auto* reg = static_cast<TActualFrame*>(f.ActualFrame);
  // The data reach today at least: the years are counted from this year Y on.
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(nk::Today(), y, m, d);
  struct Case {
    const char* what;
    TDispUnit unit;
    TDateTime viewDate;
    QString lineDate;  // the date of the line typed into the register
    int columnsBefore, columnsAfter;
    bool nextBefore, nextAfter;  // the next-date button enabled
  };
  const Case cases[] = {
      // Y+2 shown, the data end in Y: nothing after; a line in Y+2 reaches past Y+3's start.
      {"year view of Y+2", duYearly, nk::EncodeDate(y + 2, 3, 1), QStringLiteral("%1/06/10").arg(y + 2), 12, 12,
       false, true},
      // From 2020 to the data's last year and one more; a line in Y+3 adds a column.
      {"all years", duAllYear, nk::EncodeDate(2024, 5, 7), QStringLiteral("%1/03/10").arg(y + 3), y + 2 - 2020 + 2,
       y + 3 - 2020 + 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DispUnit = c.unit;
    ViewDate = c.viewDate;
    f.FrameTypeChange(ftViewer, vtBase);
    f.BaseView->FrameInit();
    TBaseViewFrame* v = f.BaseView;
    EXPECT_EQ(ColSize, c.columnsBefore);
    EXPECT_EQ(v->LeftColMax, 2);
    EXPECT_EQ(v->NextDateBtn->isEnabled(), c.nextBefore);
    const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
    ASSERT_GT(row, 0);
    const QPoint at = v->CatGrid->CellRect(v->CatGrid->LeftCol(), row).ToQRect().center();
    RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at); });
    ASSERT_EQ(FrameType, ftActual);
    WaitForTheEditor(reg);
    // Each step once the register has placed its editor.
    const auto step = [&](const std::function<void()>& act) {
      QTest::qWait(40);
      RunWindow(act);
    };
    step([&] {
      ASSERT_EQ(QApplication::focusWidget(), reg->Edit);
      ASSERT_EQ(reg->EditCol, 1);
      reg->Edit->selectAll();
      QTest::keyClicks(reg->Edit, c.lineDate);
      QTest::keyClick(reg->Edit, '\r');
    });
    step([&] { QTest::keyClick(QApplication::focusWidget(), '\r'); });  // the category
    step([&] { QTest::keyClick(QApplication::focusWidget(), '\r'); });  // the account
    step([&] { QTest::keyClicks(QApplication::focusWidget(), "1500"); });
    step([&] { nktest::UserClick(reg->CloseBtn); });
    ASSERT_EQ(FrameType, ftViewer);
    EXPECT_EQ(DataForm->GetActualLastDate(), nk::TextToDate(c.lineDate));
    EXPECT_EQ(v->LeftColMax, 2);
    EXPECT_EQ(ColSize, c.columnsAfter);
    EXPECT_EQ(v->AccGrid->ColCount(), c.columnsAfter + 2);
    EXPECT_EQ(v->NextDateBtn->isEnabled(), c.nextAfter);
  }

  // The budget viewer in all years: a budget line of Y+4 adds a column when its register closes.
  RunWindow([&] { nktest::UserClick(f.BudViewBtn, QPoint(15, 15)); });
  ASSERT_EQ(ViewType, vtBud);
  TBudViewFrame* b = f.BudView;
  ASSERT_EQ(b->DispUnit, duAllYear);
  EXPECT_EQ(b->FColSize, y + 3 - 2020 + 2);
  int row = -1;
  for (int r = 1; r < b->BudGrid->RowCount(); ++r)
    if (b->GetRowData(r).mid(2, 8) == QLatin1String("7A000001")) row = r;
  ASSERT_GT(row, 0);
  const QPoint at = b->BudGrid->CellRect(b->BudGrid->LeftCol(), row).ToQRect().center();
  RunWindow([&] { nktest::UserClick(b->BudGrid->viewport(), at); });
  RunWindow([&] { nktest::UserClick(b->BudGrid->viewport(), at); });
  ASSERT_EQ(FrameType, ftActual);
  ASSERT_EQ(BudgetMode, amBudget);
  WaitForTheEditor(reg);
  RunWindow([&] {
    ASSERT_EQ(QApplication::focusWidget(), reg->Edit);
    reg->Edit->selectAll();
    QTest::keyClicks(reg->Edit, QStringLiteral("%1/03").arg(y + 4));
    QTest::keyClick(reg->Edit, '\r');
  });
  QTest::qWait(40);
  RunWindow([&] { QTest::keyClick(QApplication::focusWidget(), '\r'); });  // the category
  QTest::qWait(40);
  RunWindow([&] { QTest::keyClicks(QApplication::focusWidget(), "3000"); });
  QTest::qWait(40);
  RunWindow([&] { nktest::UserClick(reg->CloseBtn); });
  ASSERT_EQ(FrameType, ftViewer);
  ASSERT_EQ(ViewType, vtBud);
  EXPECT_EQ(b->FColSize, y + 4 - 2020 + 2);
  EXPECT_EQ(b->BudGrid->ColCount(), b->FColSize * b->FColSizeS + 2);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'\n').toStdString();
}

// A right click on a cell opens the program's pop-up list beside it with the cell's lines.
TEST_F(BaseViewInMainWindow, RightClickOpensThePopUpList) {
  TMainForm& f = OpenViewer();
  ViewPopForm = new TViewPopForm(&f);
  TBaseViewFrame* v = f.BaseView;
  const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  int col = -1;
  for (int c = v->CatGrid->LeftCol(); c < v->CatGrid->ColCount(); ++c)
    if (ColDates[std::size_t(c - 2)] == nk::EncodeDate(2024, 5, 7)) col = c;
  ASSERT_GE(col, 2);
  const TRect r = v->CatGrid->CellRect(col, row);
  RunWindow([&] {
    QTest::mouseClick(v->CatGrid->viewport(), Qt::RightButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
  });
  EXPECT_TRUE(ViewPopForm->isVisible());
  EXPECT_EQ(ViewPopForm->PopObjRec.Date1, nk::EncodeDate(2024, 5, 7));
  int lines = 0;
  for (int rr = 1; rr <= ViewPopForm->RowMax; ++rr)
    if (!ViewPopForm->Grid->Cells(0, rr).startsWith(QLatin1String("SYS"))) ++lines;
  EXPECT_EQ(lines, 2);
  // Beside the cell: right of it, or left of it when the screen ends first.
  const int cellLeft = v->CatGrid->viewport()->mapToGlobal(QPoint(r.Left, 0)).x();
  const int cellRight = v->CatGrid->viewport()->mapToGlobal(QPoint(r.Right, 0)).x();
  const QRect g = ViewPopForm->geometry();
  EXPECT_TRUE(g.left() == cellRight || g.right() + 1 == cellLeft) << g.left() << " " << g.right() << " " << cellLeft;
  ViewPopForm->grab().save(QStringLiteral("/tmp/nk_baseview_popup.png"));
  delete ViewPopForm;
  ViewPopForm = nullptr;
}

// Tab and Shift+Tab in the money viewer: the focus goes to the other side of the selected
// cell's grid, and row 1 of the same column there is selected; nothing moves without a
// selection. A choice in the unit box leaves the keys with the grid.
TEST_F(BaseViewInMainWindow, TabJumpsBetweenTheAccountAndTheCategorySide) {
  TMainForm& f = OpenViewer();
  // The wait box of the unit change leaves no window active on this test platform (a window
  // manager would give the activation back); the main window is the program in front.
  QApplication::setActiveWindow(&f);
  TBaseViewFrame* v = f.BaseView;
  const int cash = GridRow(v->AccGrid, AccountList, AccIndexList, "1A000001");
  ASSERT_GT(cash, 1);
  const int col = v->AccGrid->LeftCol() + 1;
  const auto at = [](TDrawGrid* g, int c, int r) { return g->CellRect(c, r).ToQRect().center(); };
  struct Case {
    const char* name;
    TDrawGrid* click;  // a cell clicked first (null: none)
    QPoint clickAt;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    TDrawGrid* grid;  // the selected cell's grid and column after the key (row 1), null: none
    int col;
  } cases[] = {
      {"no selection: nothing moves", nullptr, {}, Qt::Key_Tab, {}, nullptr, -1},
      {"an account period cell", v->AccGrid, at(v->AccGrid, col, cash), Qt::Key_Tab, {}, v->CatGrid, col},
      {"back from the category side", nullptr, {}, Qt::Key_Tab, {}, v->AccGrid, col},
      {"Shift+Tab", nullptr, {}, Qt::Key_Backtab, Qt::ShiftModifier, v->CatGrid, col},
      {"an account summary cell", v->AccGridS, at(v->AccGridS, 0, cash), Qt::Key_Tab, {}, v->CatGridS, 0},
      {"back to the account summary", nullptr, {}, Qt::Key_Tab, {}, v->AccGridS, 0},
      {"an account name", v->AccGrid, at(v->AccGrid, 0, cash), Qt::Key_Tab, {}, v->CatGrid, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.click != nullptr) RunWindow([&] { nktest::UserClick(c.click->viewport(), c.clickAt); });
    QWidget* focus = QApplication::focusWidget();
    RunWindow([&] { nktest::UserKey(&f, c.key, c.mods); });
    EXPECT_EQ(v->SelectCell.Grid, c.grid);
    if (c.grid == nullptr) {
      EXPECT_EQ(QApplication::focusWidget(), focus);
      continue;
    }
    EXPECT_EQ(v->SelectCell.Col, c.col);
    EXPECT_EQ(v->SelectCell.Row, 1);
    EXPECT_EQ(QApplication::focusWidget(), c.grid);
    EXPECT_EQ(v->ActiveGrid, c.grid == v->AccGrid || c.grid == v->AccGridS ? btAcc : btCat);
  }
  f.grab().save(QStringLiteral("/tmp/nk_baseview_tab.png"));

  // The unit chosen again in its box: the grid keeps the keys, Down moves the selection.
  const int food = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), at(v->CatGrid, col, food)); });
  ASSERT_EQ(v->SelectCell.Row, food);
  RunWindow([&] { nktest::UserChooseComboItem(v->DispUnitCombo, DispUnit - 1); });
  EXPECT_EQ(QApplication::focusWidget(), v->CatGrid);
  RunWindow([&] { nktest::UserKey(&f, Qt::Key_Down); });
  EXPECT_GT(v->SelectCell.Row, food);
  EXPECT_EQ(v->SelectCell.Grid, v->CatGrid);
}

// A click on a day's diary button in the date header opens that day's diary; the speed bar takes
// the keys from the grid first, so the grid stays where it was when the diary closes.
TEST_F(BaseViewInMainWindow, TheDiaryButtonOpensTheDayAndTheSpeedBarTakesTheKeys) {
  TMainForm& f = OpenViewer();
  QApplication::setActiveWindow(&f);
  TBaseViewFrame* v = f.BaseView;
  const int cash = GridRow(v->AccGrid, AccountList, AccIndexList, "1A000001");
  ASSERT_GT(cash, 1);
  const int col = v->AccGrid->LeftCol() + 1;
  RunWindow([&] { nktest::UserClick(v->AccGrid->viewport(), v->AccGrid->CellRect(col, cash).ToQRect().center()); });
  ASSERT_EQ(f.focusWidget(), v->AccGrid);
  const QPoint button(ValueColWidth * 2 - 14, 14);  // the second visible day's button
  RunWindow([&] { nktest::UserClick(v->DatePaintBox, button); });
  const QList<TDiaryForm*> open = TDiaryForm::Windows();
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0]->DDate, ColDates[std::size_t(v->AccGrid->LeftCol() - 1)]);
  EXPECT_EQ(f.focusWidget(), f.BtnPanel);
  EXPECT_TRUE(nk::CloseDiaryWindows());
}

// The View menu's total-mode items switch the money viewer's summary columns.
TEST_F(BaseViewInMainWindow, ViewMenuTotalModeItemsSwitchTheSummaryColumns) {
  TMainForm& f = MakeForm();
  MainForm = &f;
  CalcGridMetrics();
  f.FrameTypeChange(ftViewer, vtBase);
  f.BaseView->FrameInit();
  f.ViewerMenuClick();
  QAction* total = f.MenuItem("TotalModeMenu");
  ASSERT_NE(total, nullptr);
  EXPECT_TRUE(total->isEnabled());
  const int columns = f.BaseView->AccGridS->ColCount();
  RunWindow([&] { f.MenuItem("TotalMode2Menu")->trigger(); });
  EXPECT_EQ(TotalMode & 4, 0);
  EXPECT_EQ(f.BaseView->AccGridS->ColCount(), columns - 1);
  EXPECT_TRUE(DataChanged);
}

}  // namespace

// The Edit menu on a selected category: a click on its name selects it, the change item opens
// the category dialog on it and the new name is stored under the same code.
TEST_F(BaseViewInMainWindow, EditMenuRenamesTheSelectedCategory) {
  TMainForm& f = OpenViewer();
  TBaseViewFrame* v = f.BaseView;
  const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  ASSERT_GT(row, 0);
  const TRect r = v->CatGrid->CellRect(0, row);
  RunWindow([&] {
    QTest::mouseClick(v->CatGrid->viewport(), Qt::LeftButton, {}, QPoint(r.Right - 8, (r.Top + r.Bottom) / 2));
  });
  bool shown = false;
  std::function<void(int)> answer = [&](int left) {
    auto* d = qobject_cast<TCategoryForm*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      if (left > 0) QTimer::singleShot(20, [&answer, left] { answer(left - 1); });
      return;
    }
    shown = true;
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("NameEdit"));
    EXPECT_EQ(edit->text(), QStringLiteral("食費"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Food"));
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  };
  RunWindow([&] {
    QMenuBar* bar = f.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(f.EditMenu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.EditMenu->isVisible(); }, 2000));
    QAction* item = f.MenuItem("CatRepMenu");
    ASSERT_TRUE(item->isEnabled());
    QTimer::singleShot(0, [&answer] { answer(100); });
    QTest::mouseClick(f.EditMenu, Qt::LeftButton, {}, f.EditMenu->actionGeometry(item).center());
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(CategoryList->DataOfKey(QStringLiteral("7A000001")), QStringLiteral(".27A000001\tFood\t\t7A"));
}

// A jump through the calendar takes the selected cell along: it stands on the chosen day, on
// its row, in view.
TEST_F(BaseViewInMainWindow, CalendarJumpMovesTheSelectionToTheDay) {
  TMainForm& f = OpenViewer();
  TBaseViewFrame* v = f.BaseView;
  const int row = GridRow(v->CatGrid, CategoryList, CatIndexList, "7A000001");
  ASSERT_GT(row, 0);
  int col = -1;
  for (int c = v->CatGrid->LeftCol(); c < v->CatGrid->ColCount(); ++c)
    if (ColDates[std::size_t(c - 2)] == nk::EncodeDate(2024, 5, 7)) col = c;
  ASSERT_GE(col, 2);
  RunWindow([&] { nktest::UserClick(v->CatGrid->viewport(), v->CatGrid->CellRect(col, row).ToQRect().center()); });
  ASSERT_EQ(v->SelectCell.Grid, v->CatGrid);
  bool ran = false;
  RunWindow([&] {
    ran = nktest::RunOnModal([&] { nktest::UserClick(f.CalendarBtn, QPoint(15, 15)); },
                             {[](QWidget* w) {
                                auto* c = static_cast<TCalendarForm*>(w);
                                c->DateEdit->setFocus();
                                c->DateEdit->selectAll();
                                QTest::keyClicks(c->DateEdit, "2024/06/20");
                                nktest::UserKey(c->DateEdit, Qt::Key_Tab);
                              },
                              [](QWidget* w) { nktest::UserClick(static_cast<TCalendarForm*>(w)->OKBtn); }});
  });
  EXPECT_TRUE(ran);
  EXPECT_EQ(ViewDate, nk::EncodeDate(2024, 6, 20));
  EXPECT_EQ(v->SelectCell.Grid, v->CatGrid);
  EXPECT_EQ(v->SelectCell.Row, row);
  ASSERT_GE(v->SelectCell.Col, 2);
  EXPECT_EQ(ColDates[std::size_t(v->SelectCell.Col - 2)], nk::EncodeDate(2024, 6, 20));
  EXPECT_GE(v->SelectCell.Col, v->CatGrid->LeftCol());
  EXPECT_LT(v->SelectCell.Col, v->CatGrid->LeftCol() + v->CatGrid->VisibleColCount());
  f.grab().save(QStringLiteral("/tmp/nk_calendar_jump.png"));
}
