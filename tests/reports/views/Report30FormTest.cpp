// The money-viewer report window driven by a user's mouse and keys while it runs its modal
// loop: paging by buttons and keys through row and column pages, the font-size combo, a tree
// mark, the settings dialog, the splitters; printed to a PDF read back with pdftotext; with
// screenshots (NK_SCREENSHOT_DIR).
#include <set>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/DrawnTexts.h"
#include "common/Pixels.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"
#include "data/Periods.h"
#include "controls/ProgBar.h"
#include "platform/DrawGrid.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "data/AmountRange.h"
#include "data/ReportKind.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/views/ViewReports.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportPrint.h"
#include "reports/views/BaseViewSet.h"
#include "reports/views/Report30Table.h"
#include "reports/views/ViewSetForm.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "tests/reports/views/Report30Fixture.h"
#include "tests/reports/views/ViewSetFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

class Report30FormTest : public Report30Test {
 protected:
  void SetUp() override {
    Report30Test::SetUp();
    request_.Bounds = {0, 0, 1200, 900};
    WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"));
  }
  void TearDown() override {
    ResetViewSetModalRun();
    ReportPrint() = ReportPrintCalls();
    nk::ResetLifecycleLinks();
  }
  static void Grab(TReport30Form* f, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    f->ReportPagePanel->grab().save(dir + QStringLiteral("/page_") + name);
    f->grab().save(dir + QStringLiteral("/window_") + name);
  }
  static int RowOf(const TReport30Form& f, bool cat, const char* code) {
    const int index = (cat ? CategoryList : AccountList)->IndexOfKey(QString::fromLatin1(code));
    for (size_t r = 0; r < f.ValueList.size(); ++r)
      if (f.ValueList[r].IsCategory == cat && f.ValueList[r].ListIndex == index) return static_cast<int>(r);
    return -1;
  }
  static QPoint CellPoint(TReport30Form& f, int col, int row, int x = -1) {
    const TRect c = f.DetailGrid->CellRect(col, row);
    return QPoint(x >= 0 ? c.Left + x : (c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
  }
  // Opens the combo's list with a click, moves to item Index with the arrow keys and takes it
  // with Enter.
  static void ChooseFromCombo(QComboBox* combo, int index) {
    UserClick(combo);
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->isVisible()) << "the combo's list did not open";
    const int from = combo->currentIndex();
    for (int k = from; k < index; ++k) UserKey(view, Qt::Key_Down);
    for (int k = from; k > index; --k) UserKey(view, Qt::Key_Up);
    UserKey(view, Qt::Key_Return);
  }
  bool Run(std::vector<std::function<void(QWidget*)>> steps) {
    ReadRequestFile();
    return RunOnModal([this] { ShowReport30(request_); }, steps);
  }
  TReport30Form* form = nullptr;
  std::function<void(QWidget*)> Take() {
    return [this](QWidget* w) {
      form = qobject_cast<TReport30Form*>(w);
      ASSERT_NE(form, nullptr);
      // The window as wide as the design's (the offscreen screen is smaller).
      form->setWindowState(Qt::WindowNoState);
      form->resize(1220, 725);
    };
  }
};

// A budget difference past what an amount holds (a total of 900,000,000,000,000 against a budget
// of -900,000,000,000,000), with the report reached as a request reaches it (the dispatcher, then
// the window): worked out only when its page is drawn, it is told once then, over the window;
// nothing over the fixture's own amounts.
TEST_F(Report30FormTest, AStoppedDifferenceIsToldOnceOverTheWindowAndNoneOtherwise) {
  ResetReportUnits();
  RegisterViewReports();
  const std::optional<nk::ReportKind> kind = nk::KindOfTitle(request_.Title);
  ASSERT_TRUE(kind);
  const int food = CategoryList->IndexOfKey(QStringLiteral("7A000001"));
  ASSERT_GE(food, 0);
  const int accounts = AccountList->Count();
  const int n = March2024Days().size() - 1;
  for (const bool past : {true, false}) {
    WriteViewHandOff(1, March2024Days(), 5, QStringLiteral("構成比;実績額;月計;予算額;予算差;予算％"), 0, 0,
                     [&](QList<QStringList>& rows) {
                       if (!past) return;
                       rows[2 + accounts + food][n + 1] = QStringLiteral("900,000,000,000,000");
                       rows[2 + accounts + food].last() = QStringLiteral("-900,000,000,000,000");
                     });
    ReadRequestFile();
    ReportWork work;
    ScopedMessageResponder messages;
    const auto told = [&] { return int(messages.Texts().count(nk::SumBeyondRangeMessage())); };
    bool toldOverWindow = false;
    const bool ran = RunOnModal([&] { RunReportWindow(*kind, request_, work); },
                                {[&](QWidget* w) {
                                  EXPECT_TRUE(w->isVisible()) << past;
                                  // The first page holds the days; the differences are on the last.
                                  UserKey(w, Qt::Key_End);
                                  if (past) toldOverWindow = QTest::qWaitFor([&] { return told() > 0; }, 10000);
                                  UserClick(static_cast<TReport30Form*>(w)->CloseBtn);
                                }});
    EXPECT_TRUE(ran) << past;
    EXPECT_EQ(toldOverWindow, past);
    EXPECT_EQ(told(), past ? 1 : 0) << messages.Texts().join(u'\n').toStdString();
  }
  ResetReportUnits();
}

TEST_F(Report30FormTest, PagesRunThroughColumnPagesAndRowPagesByButtonsAndKeys) {
  FontSize = 14;  // rows too high for one page
  int columnPages = 0, rowPages = 0;
  const bool ran = Run(
      {Take(),
       [&](QWidget*) {
         columnPages = form->SPageCount;
         rowPages = static_cast<int>(form->PageList.size());
         EXPECT_GE(columnPages, 3) << "31 days do not fit one page";
         EXPECT_GE(rowPages, 2);
         EXPECT_EQ(form->PageCount, columnPages * rowPages);
         EXPECT_EQ(form->StartCol, 0) << "the first page holds the names";
         EXPECT_FALSE(form->SpeedButton4->isEnabled());
         EXPECT_TRUE(form->SpeedButton6->isEnabled());
         EXPECT_EQ(form->PagePanel->text(), QStringLiteral("ﾍﾟｰｼﾞ: 1 / %1").arg(form->PageCount));
         Grab(form, QStringLiteral("report30_first.png"));
         UserClick(form->SpeedButton6);
       },
       [&](QWidget*) {
         EXPECT_EQ(form->PageIndex, 1);
         EXPECT_GT(form->StartCol, 1) << "a later column page has no name column";
         EXPECT_EQ(form->RowPageIndex(), 0);
         Grab(form, QStringLiteral("report30_columns.png"));
         UserKey(form, Qt::Key_End);
       },
       [&](QWidget*) {
         EXPECT_EQ(form->PageIndex, form->PageCount - 1);
         EXPECT_FALSE(form->SpeedButton7->isEnabled());
         EXPECT_TRUE(form->ValueList.front().IsCategory) << "the last row page holds categories";
         Grab(form, QStringLiteral("report30_last.png"));
         UserKey(form, Qt::Key_PageUp);
       },
       [&](QWidget*) {
         EXPECT_EQ(form->PageIndex, form->PageCount - 2);
         UserKey(form, Qt::Key_Home);
       },
       [&](QWidget*) {
         EXPECT_EQ(form->PageIndex, 0);
         UserKey(form, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

TEST_F(Report30FormTest, ATreeMarkClosesItsGroupAndTheFontSizeRecutsThePages) {
  int rowsBefore = 0, pagesBefore = 0;
  const bool ran = Run(
      {Take(),
       [&](QWidget*) {
         rowsBefore = static_cast<int>(form->ValueList.size());
         pagesBefore = form->PageCount;
         const int bank = RowOf(*form, false, "1F000001");
         ASSERT_GE(bank, 0);
         ASSERT_GE(RowOf(*form, false, "1A000001"), 0);
         const int indent = LevelIndent(u'2', form->ChrWidth, 0);
         UserClick(form->DetailGrid->viewport(), CellPoint(*form, 0, bank, indent - 8));
       },
       [&](QWidget*) {
         EXPECT_EQ(AccountList->DataOfKey("1F000001").at(0), u'+');
         EXPECT_EQ(RowOf(*form, false, "1A000001"), -1) << "the closed group hides its accounts";
         EXPECT_LT(static_cast<int>(form->ValueList.size()), rowsBefore + 1);
         EXPECT_EQ(form->PageIndex, 0);
         Grab(form, QStringLiteral("report30_closed.png"));
         ChooseFromCombo(form->GFontSizeCombo, 8);  // 180 %
       },
       [&](QWidget*) {
         EXPECT_EQ(form->GFontSize, 18);
         EXPECT_EQ(form->GFontSizeCombo->currentText(), QStringLiteral("180 %"));
         EXPECT_GT(form->PageCount, pagesBefore) << "bigger rows and columns need more pages";
         EXPECT_EQ(form->PageIndex, 0);
         Grab(form, QStringLiteral("report30_large.png"));
         ChooseFromCombo(form->GOrientationCombo, 0);
       },
       [&](QWidget*) {
         EXPECT_LT(form->ReportPagePanel->width(), form->ReportPagePanel->height()) << "portrait";
         EXPECT_EQ(ReportLayout.Orientation, poPortrait);
         UserClick(form->ViewVLineCheckBox);
       },
       [&](QWidget*) {
         EXPECT_EQ(form->ViewLineMode, 1);
         UserKey(form, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

// A tree mark is drawn, and swaps, only in the name column of the first column page; on a later
// column page the first grid column holds amounts, and a click at its left edge leaves the
// groups as they are.
TEST_F(Report30FormTest, ATreeMarkSwapsOnlyWhereItIsDrawn) {
  struct Case {
    const char* what;
    TSpeedButtonEs* TReportForm::*pageButton;
    int page;
    QChar state;  // of the bank's group afterwards
  };
  const Case cases[] = {
      {"a later column page", &TReport30Form::SpeedButton6, 1, u'-'},
      {"the first column page", &TReport30Form::SpeedButton4, 0, u'+'},
  };
  std::vector<std::function<void(QWidget*)>> steps{Take()};
  for (const Case& c : cases) {
    steps.push_back([this, &c](QWidget*) { UserClick(form->*c.pageButton); });
    steps.push_back([this, &c](QWidget*) {
      SCOPED_TRACE(c.what);
      ASSERT_EQ(form->PageIndex, c.page);
      const int bank = RowOf(*form, false, "1F000001");
      ASSERT_GE(bank, 0);
      UserClick(form->DetailGrid->viewport(), CellPoint(*form, 0, bank, LevelIndent(u'2', form->ChrWidth, 0) - 8));
    });
    steps.push_back([this, &c](QWidget*) {
      SCOPED_TRACE(c.what);
      // An amount's lines may have opened: they close with Esc.
      if (nk::repo::ViewPopForm != nullptr && nk::repo::ViewPopForm->isVisible())
        UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
      EXPECT_EQ(AccountList->DataOfKey("1F000001").at(0), c.state);
      EXPECT_EQ(RowOf(*form, false, "1A000001") >= 0, c.state == u'-');
      EXPECT_EQ(form->PageIndex, c.page);
    });
  }
  steps.push_back([this](QWidget*) { UserKey(form, Qt::Key_Escape); });
  EXPECT_TRUE(Run(steps));
}

// The tree marks on the screen: a group's box silver with its white sign, a leaf's dark dot, and
// no box over the first character of the title rows.
TEST_F(Report30FormTest, TreeMarksShowSilverBoxesLeafDotsAndNoneOnTheTitleRow) {
  const bool ran = Run({Take(), [&](QWidget*) {
    const QImage grid = form->DetailGrid->viewport()->grab().toImage();
    // The box of a mark at X: 10 x 10 from X - 15, centred on the row.
    const auto boxOf = [&](const char* code) {
      const int row = RowOf(*form, false, code);
      EXPECT_GE(row, 0) << code;
      const TRect c = form->DetailGrid->CellRect(0, std::max(0, row));
      const QChar level = AccountList->DataOfKey(QString::fromLatin1(code)).at(1);
      return QPoint(c.Left + LevelIndent(level, form->ChrWidth, 0) - 15, (c.Top + c.Bottom) / 2 - 5);
    };
    const QPoint bank = boxOf("1F000001");  // an open group
    EXPECT_EQ(grid.pixelColor(bank + QPoint(2, 2)), QColor(192, 192, 192)) << "the box";
    EXPECT_EQ(grid.pixelColor(bank + QPoint(4, 4)), QColor(Qt::white)) << "its minus sign";
    const QPoint leaf = boxOf("1A000001");
    EXPECT_EQ(grid.pixelColor(leaf + QPoint(5, 5)), QColor(70, 70, 70)) << "a leaf's dot";
    // The title row: its silver ground, its title from 4 pixels in, no white of a mark's edges.
    const TRect title = form->DetailGrid->CellRect(0, RowOf(*form, false, "0H900000"));
    int white = 0;
    for (int y = title.Top + 1; y < title.Bottom - 1; ++y)
      for (int x = title.Left; x < title.Left + 4; ++x) white += grid.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    EXPECT_EQ(white, 0);
    // The calculation heading's name reads in black on the light grey of its level.
    const TRect calc = form->DetailGrid->CellRect(0, RowOf(*form, false, "4H900000"));
    int ink = 0;
    for (int y = calc.Top + 1; y < calc.Bottom - 1; ++y)
      for (int x = calc.Left + LevelIndent(u'1', form->ChrWidth, 0) + 4; x < calc.Right; ++x)
        ink += qGray(grid.pixel(x, y)) < 96 ? 1 : 0;
    EXPECT_GT(ink, 20) << "計算アカウント is drawn in black";
    Grab(form, QStringLiteral("report30_marks.png"));
    UserKey(form, Qt::Key_Escape);
  }});
  EXPECT_TRUE(ran);
}

TEST_F(Report30FormTest, TheSettingsDialogNarrowsThePeriodsButTheTotalsStay) {
  // A click on the settings button opens the dialog in a modal loop of its own inside the
  // report's: its steps run from that inner loop (the report's next step waits until it has
  // closed). The first period comes from its pick list: a click on the field, five rows down
  // with the arrow key, Enter; then OK.
  QString totalBefore, chosenFirst, chosenLast;
  bool listOpened = false, dialogRan = false;
  const bool ran = Run(
      {Take(),
       [&](QWidget*) {
         EXPECT_EQ(form->Table.ColSizeG(), 31);
         totalBefore = form->Table.ValueText(true, CatRow("7A000001"), 33, false);
         TViewSetForm* set = nullptr;
         dialogRan = RunOnModal([&] { UserClick(form->ViewSetBtn); },
                                {[&](QWidget* d) {
                                   set = qobject_cast<TViewSetForm*>(d);
                                   ASSERT_NE(set, nullptr);
                                   UserClick(set->PeriodEdit1);
                                 },
                                 [&](QWidget*) {
                                   QWidget* list = OpenPopup();
                                   ASSERT_NE(list, nullptr) << "the period's pick list did not open";
                                   listOpened = true;
                                   for (int k = 0; k < 5; ++k) UserKey(list, Qt::Key_Down);
                                   UserKey(list, Qt::Key_Return);
                                 },
                                 [&](QWidget*) {
                                   EXPECT_EQ(OpenPopup(), nullptr);
                                   chosenFirst = set->PeriodEdit1->text();
                                   chosenLast = set->PeriodEdit2->text();
                                   const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
                                   if (!dir.isEmpty()) set->grab().save(dir + QStringLiteral("/report30_settings.png"));
                                   UserClick(set->OkBtn);
                                 }});
       },
       [&](QWidget*) {
         EXPECT_TRUE(dialogRan);
         EXPECT_TRUE(listOpened);
         EXPECT_EQ(chosenFirst, form->PopupList.value(5)) << chosenFirst.toStdString();
         EXPECT_EQ(chosenLast, form->PopupList.value(30)) << chosenLast.toStdString();
         EXPECT_EQ(form->Table.PeriodIndex1, 5);
         EXPECT_EQ(form->Table.ColSizeG(), 26);
         const int firstTotal = form->Table.ColSizeG() + 2;
         EXPECT_EQ(form->Table.ValueText(true, CatRow("7A000001"), firstTotal, false), totalBefore)
             << "the totals cover every period of the file";
         EXPECT_EQ(form->PageIndex, 0);
         EXPECT_GE(RowOf(*form, true, "7A000001") + RowOf(*form, false, "1A000001"), 0) << "the rows stay chosen";
         EXPECT_GT(form->PageCount, 0);
         Grab(form, QStringLiteral("report30_narrowed.png"));
         UserKey(form, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

TEST_F(Report30FormTest, ASplitterDropSavesAWidthOnlyWhenItChangesAndAMarginAlways) {
  const auto drag = [this](int i, int dx) {
    const int x = form->SplitPosition[i] + dx;
    UserMove(form->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
    UserPress(form->Splitter[i], QPoint(3, 5));
    UserMove(form->TitlePanel, QPoint(x, 5));
    UserRelease(form->TitlePanel, QPoint(x, 5));
  };
  int stored = 0;
  SettingsChanged = false;  // what an earlier test left
  // The window placed at its new size before the first press (a drag measures screen x).
  const bool ran = Run({Take(), [](QWidget*) {},
                        [&](QWidget*) {
                          stored = ReportLayout.FieldLength[2];
                          drag(3, 2);  // the carry column's end, less than half a character
                        },
                        [&](QWidget*) {
                          EXPECT_EQ(ReportLayout.FieldLength[2], stored) << "rounds back to the stored width";
                          EXPECT_FALSE(SettingsChanged);
                          drag(3, 3 * form->ChrWidth);
                        },
                        [&](QWidget*) {
                          EXPECT_EQ(ReportLayout.FieldLength[2], stored + 3);
                          EXPECT_TRUE(SettingsChanged);
                          SettingsChanged = false;
                          drag(0, 8);
                        },
                        [&](QWidget*) {
                          EXPECT_TRUE(SettingsChanged) << "a margin always saves";
                          const nk::MemIniFile ini(nk::WorkSettingsFile());
                          EXPECT_TRUE(ini.ReadString("REPORT30", "FieldLength", "").contains(QString::number(stored + 3)));
                          UserKey(form, Qt::Key_Escape);
                        }});
  EXPECT_TRUE(ran);
}

// The right margin dragged inwards six characters, then again once the blank after the table is
// gone: each drop stores the margin where the splitter was let go.
TEST_F(Report30FormTest, TheRightMarginMovesInwardsWhateverTheBlankBeforeIt) {
  const auto drag = [this](int i, int x) {
    UserMove(form->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
    UserPress(form->Splitter[i], QPoint(3, 5));
    UserMove(form->TitlePanel, QPoint(x, 5));
    UserRelease(form->TitlePanel, QPoint(x, 5));
  };
  const auto marginAt = [this](int x) { return ScreenToMillimeters(form->ReportPagePanel->width() - x); };
  double first = 0, second = 0, wantFirst = 0, wantSecond = 0, sixChars = 0;
  int blankAfter = -1;
  const bool ran = Run({Take(), [](QWidget*) {},
                        [&](QWidget*) {
                          const int n = form->SplitCount;
                          const int x = form->SplitPosition[n - 1] - 6 * form->ChrWidth;
                          sixChars = ScreenToMillimeters(6 * form->ChrWidth);
                          wantFirst = marginAt(x);
                          drag(n - 1, x);
                        },
                        [&](QWidget*) {
                          first = ReportLayout.RightMargin;
                          // The blank after the table dragged shut.
                          const int n = form->SplitCount;
                          drag(n - 2, form->SplitPosition[n - 1]);
                        },
                        [&](QWidget*) {
                          blankAfter = ReportLayout.FieldLength[4];
                          const int n = form->SplitCount;
                          const int x = form->SplitPosition[n - 1] - 6 * form->ChrWidth;
                          wantSecond = marginAt(x);
                          drag(n - 1, x);
                        },
                        [&](QWidget*) {
                          second = ReportLayout.RightMargin;
                          UserKey(form, Qt::Key_Escape);
                        }});
  EXPECT_TRUE(ran);
  EXPECT_NEAR(first, wantFirst, 0.05);
  EXPECT_GT(first, 10.0 + sixChars - 1);
  EXPECT_EQ(blankAfter, 0);
  EXPECT_NEAR(second, wantSecond, 0.05);
  EXPECT_GT(second, first + sixChars - 1);
}

// Over the title strip every splitter shows silver, the margins' and the column boundaries'.
TEST_F(Report30FormTest, EverySplitterOfTheTitleStripIsSilver) {
  std::vector<QRgb> fills;
  int count = 0;
  const bool ran = Run({Take(), [](QWidget*) {},
                        [&](QWidget*) { UserMove(form->TitlePaintBox, QPoint(5, 5)); },
                        [&](QWidget*) {
                          count = form->SplitCount;
                          ASSERT_TRUE(form->Splitter[0]->isVisible()) << "the adjustment mode";
                          const QImage strip = form->TitlePanel->grab().toImage();
                          Grab(form, QStringLiteral("report30_splitters.png"));
                          for (int i = 0; i < count; ++i)
                            fills.push_back(strip.pixel(form->Splitter[i]->x() + 3, strip.height() / 2) & 0xFFFFFF);
                          UserKey(form, Qt::Key_Escape);
                        }});
  EXPECT_TRUE(ran);
  ASSERT_GE(count, 5);
  for (int i = 0; i < count; ++i) EXPECT_EQ(fills[size_t(i)], 0xC0C0C0u) << "splitter " << i;
}

// A table that fills its room exactly: the end of its last column meets the start of the blank
// after it. A press there takes the table's end, so the last column can be narrowed.
TEST_F(Report30FormTest, WhereTheTableMeetsTheBlankAfterItAPressTakesTheTablesEnd) {
  int n = 0, at = -1, moved = -1, blankAfter = -1, cw = 0;
  bool met = false;
  QWidget* pressed = nullptr;
  const bool ran = Run(
      {Take(), [](QWidget*) {},
       [&](QWidget*) {
         // A right margin and a blank after the table (whole characters) that meet the last column.
         for (int tenths = 50; tenths <= 250 && !met; ++tenths) {
           ReportLayout.RightMargin = tenths / 10.0f;
           ReportLayout.FieldLength[4] = 0;
           form->FormShow();
           form->FormResize();
           n = form->SplitCount;
           cw = form->ChrWidth;
           const int gap = form->SplitPosition[size_t(n - 1)] - form->SplitPosition[size_t(n - 3)];
           if (gap < cw || gap % cw != 0) continue;
           ReportLayout.FieldLength[4] = gap / cw;
           form->FormShow();
           form->FormResize();
           n = form->SplitCount;
           met = form->SplitPosition[size_t(n - 3)] == form->SplitPosition[size_t(n - 2)];
         }
         ASSERT_TRUE(met);
         at = form->SplitPosition[size_t(n - 3)];
         UserMove(form->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
       },
       [&](QWidget*) {
         pressed = form->TitlePanel->childAt(at, 5);
         ASSERT_NE(pressed, nullptr);
         UserPress(pressed, pressed->mapFrom(form->TitlePanel, QPoint(at, 5)));
         UserMove(form->TitlePanel, QPoint(at - 2 * cw, 5));
         moved = form->Splitter[size_t(n - 3)]->x() + 3;
         blankAfter = form->Splitter[size_t(n - 2)]->x() + 3;
         UserMove(form->TitlePanel, QPoint(at, 5));
         UserRelease(form->TitlePanel, QPoint(at, 5));
         UserKey(form, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
  ASSERT_TRUE(met);
  EXPECT_EQ(moved, at - 2 * cw) << "the last column narrowed";
  EXPECT_EQ(blankAfter, at) << "the blank after the table stays";
}

// While a splitter is dragged: widening a column moves the columns to its right along, a
// boundary stops at its left neighbour and at the start of the blank after the table, the
// margins stop at the printer's edges, the left margin takes the table along. Each drag is
// checked before the release and taken back to where it began, so nothing is stored.
TEST_F(Report30FormTest, ADraggedSplitterMovesTheColumnsToItsRightAlong) {
  struct Geo {
    std::vector<int> p;  // the boundaries as laid out
    int n, cw, lo, hi;
  };
  struct Case {
    const char* what;
    std::function<int(const Geo&)> index;
    std::function<int(const Geo&)> x;  // where the mouse goes
    // Every splitter's left expected: first .. last move by d, none past the blank's start.
    std::function<int(const Geo&)> first, last, d;
  };
  const auto at = [](int i) { return [i](const Geo&) { return i; }; };
  const auto tableEnd = [](const Geo& g) { return g.n - 3; };
  const auto blank = [](const Geo& g) { return g.n - 2; };
  const Case cases[] = {
      {"a period column widened", at(3), [](const Geo& g) { return g.p[3] + 2 * g.cw; }, at(3), tableEnd,
       [](const Geo& g) { return 2 * g.cw; }},
      {"a period column narrowed past its left neighbour", at(3), [](const Geo& g) { return g.p[2] - 10; }, at(3),
       tableEnd, [](const Geo& g) { return g.p[2] - g.p[3]; }},
      {"a column widened past the blank's start", at(3), [](const Geo& g) { return g.p[g.n - 2] + 40; }, at(3),
       tableEnd, [](const Geo& g) { return g.p[g.n - 2] - g.p[3]; }},
      {"the name column's end", at(2), [](const Geo& g) { return g.p[2] + g.cw; }, at(2), tableEnd,
       [](const Geo& g) { return g.cw; }},
      {"the table's end alone", tableEnd, [](const Geo& g) { return g.p[g.n - 4] - 5; }, tableEnd, tableEnd,
       [](const Geo& g) { return g.p[g.n - 4] - g.p[g.n - 3]; }},
      {"the blank's start moves left past the table's end", blank, [](const Geo& g) { return g.p[g.n - 3] - 30; },
       blank, blank, [](const Geo& g) { return g.p[g.n - 3] - 30 - g.p[g.n - 2]; }},
      {"the right margin moves left past the blank's start", [](const Geo& g) { return g.n - 1; },
       [](const Geo& g) { return g.p[g.n - 2] - 2 * g.cw; }, [](const Geo& g) { return g.n - 1; },
       [](const Geo& g) { return g.n - 1; }, [](const Geo& g) { return g.p[g.n - 2] - 2 * g.cw - g.p[g.n - 1]; }},
      {"the left margin takes the table along", at(0), [](const Geo& g) { return g.p[0] + g.cw; }, at(0), tableEnd,
       [](const Geo& g) { return g.cw; }},
      {"the left margin stops at the printer's edge", at(0), [](const Geo&) { return 0; }, at(0), tableEnd,
       [](const Geo& g) { return g.lo - g.p[0]; }},
      {"the right margin alone, up to the printer's edge", [](const Geo& g) { return g.n - 1; },
       [](const Geo& g) { return g.hi + 6; }, [](const Geo& g) { return g.n - 1; }, [](const Geo& g) { return g.n - 1; },
       [](const Geo& g) { return g.hi - g.p[g.n - 1]; }},
  };
  SettingsChanged = false;
  // The window placed at its new size before the first press (a drag measures screen x).
  std::vector<std::function<void(QWidget*)>> steps{Take(), [](QWidget*) {}};
  for (const Case& c : cases)
    steps.push_back([this, &c, &cases](QWidget*) {
      SCOPED_TRACE(c.what);
      Geo g{form->SplitPosition, form->SplitCount, form->ChrWidth, PrinterToScreenX(PrinterEx->LeftMargin()),
            form->TitlePanel->width() - PrinterToScreenX(PrinterEx->RightMargin())};
      ASSERT_GE(g.n, 8);
      const int i = c.index(g), first = c.first(g), last = c.last(g), d = c.d(g);
      UserMove(form->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
      UserPress(form->Splitter[i], QPoint(3, 5));
      UserMove(form->TitlePanel, QPoint(c.x(g), 5));
      for (int j = 0; j < g.n; ++j) {
        // The table's boundaries stop at the blank's start.
        const int cap = j <= g.n - 3 ? std::max(g.p[g.n - 2], g.p[j]) : g.p[j] + d;
        const int want = j >= first && j <= last ? std::min(g.p[j] + d, cap) : g.p[j];
        EXPECT_EQ(form->Splitter[j]->x() + 3, want) << "boundary " << j;
      }
      if (&c == cases) Grab(form, QStringLiteral("report30_drag.png"));
      UserMove(form->TitlePanel, QPoint(g.p[i], 5));
      UserRelease(form->TitlePanel, QPoint(g.p[i], 5));
      EXPECT_EQ(form->SplitPosition, g.p);
      EXPECT_FALSE(SettingsChanged);
    });
  steps.push_back([this](QWidget*) { UserKey(form, Qt::Key_Escape); });
  EXPECT_TRUE(Run(steps));
}

TEST_F(Report30FormTest, AnAmountUnderTheMouseIsTheOneToDrillInto) {
  const bool ran = Run(
      {Take(),
       [&](QWidget*) {
         const int food = RowOf(*form, true, "7A000001");
         ASSERT_GE(food, 0);
         UserMove(form->DetailGrid->viewport(), CellPoint(*form, 4, food));  // the third day
       },
       [&](QWidget*) {
         EXPECT_EQ(form->GridCol, 4);
         EXPECT_EQ(form->GridRow, RowOf(*form, true, "7A000001"));
         const TObjRec rec = form->FillObjRec(true, CatRow("7A000001"), form->LogicalColumn(4));
         EXPECT_EQ(rec.Code, QStringLiteral(".27A000001"));
         EXPECT_TRUE(rec.KeyNoStr.contains(QStringLiteral("7A000001")));
         EXPECT_EQ(rec.Date1, EncodeDate(2024, 3, 3));
         EXPECT_EQ(rec.Date2, EncodeDate(2024, 3, 4));
         EXPECT_EQ(rec.DispUnit, duDaily);
         // A total column covers the month.
         const TObjRec total = form->FillObjRec(true, CatRow("7A000001"), form->Table.ColSizeG() + 2);
         EXPECT_EQ(total.Date1, EncodeDate(2024, 3, 1));
         EXPECT_EQ(total.Date2, EncodeDate(2024, 4, 1));
         EXPECT_EQ(total.DispUnit, duMonthly);
         Grab(form, QStringLiteral("report30_hot.png"));
         // The right button pressed and released on the amount: the cell is no longer held down.
         const QPoint amount = CellPoint(*form, 4, RowOf(*form, true, "7A000001"));
         UserPress(form->DetailGrid->viewport(), amount, Qt::RightButton);
         EXPECT_TRUE(form->GridBtnOn);
         UserRelease(form->DetailGrid->viewport(), amount, Qt::RightButton);
         EXPECT_FALSE(form->GridBtnOn);
         UserMove(form->DetailGrid->viewport(), CellPoint(*form, 0, RowOf(*form, true, "7A000001")));
       },
       [&](QWidget*) {
         EXPECT_EQ(form->GridCol, -1) << "a name is not an amount";
         UserKey(form, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

TEST_F(Report30FormTest, PrintedPagesShowTitlePagePeriodsAndCategories) {
  nk::SetProgBarWindowless(true);
  ScopedPdfPrinter pdfPrinter(600, QMarginsF(4, 4, 4, 4));
  const QString pdf = UserPath + QStringLiteral("マネー.pdf");
  nk::LifecycleLinks().FileDialog = [pdf](const nk::FileDialogRequest&) { return pdf; };
  RegisterReportPrinting();
  int pages = 0;
  const bool ran = Run({Take(),
                        [&](QWidget*) {
                          pages = form->PageCount;
                          UserClick(form->PrintBtn);
                        },
                        [&](QWidget*) {
                          EXPECT_EQ(form->PageIndex, 0) << "printing keeps the page shown";
                          UserClick(form->CloseBtn);
                        }});
  EXPECT_TRUE(ran);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
  p.waitForFinished(60000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(u' ').remove(u'\u3000');
  EXPECT_TRUE(text.contains(QStringLiteral("マネービュアー報告書")));
  EXPECT_TRUE(text.contains(QStringLiteral("ページ:1")));
  EXPECT_TRUE(text.contains(QStringLiteral("ページ:%1").arg(pages)));
  EXPECT_TRUE(text.contains(QStringLiteral("3月"))) << "the month at the first period";
  EXPECT_TRUE(text.contains(QStringLiteral("Fri"))) << "weekdays";
  EXPECT_TRUE(text.contains(QStringLiteral("食費")));
  EXPECT_TRUE(text.contains(QStringLiteral("繰越額")));
  EXPECT_EQ(text.count(QStringLiteral("\f")) + 1 >= pages, true);
}

// The year view of a year starting in April: the first month's column and January carry the
// year of their own month ("24年" over April 2024, "25年" over January 2025), as the viewer shows it.
TEST_F(Report30FormTest, TheYearViewHeadsJanuaryWithItsOwnYear) {
  WriteViewHandOff(3, FiscalMonths(), 2, QStringLiteral("実績額"));
  nk::SetProgBarWindowless(true);
  ScopedPdfPrinter pdfPrinter(600, QMarginsF(4, 4, 4, 4));
  const QString pdf = UserPath + QStringLiteral("年表示.pdf");
  nk::LifecycleLinks().FileDialog = [pdf](const nk::FileDialogRequest&) { return pdf; };
  RegisterReportPrinting();
  const bool ran = Run({Take(), [&](QWidget*) { UserClick(form->PrintBtn); },
                        [&](QWidget*) {
                          Grab(form, QStringLiteral("report30_year.png"));
                          UserClick(form->CloseBtn);
                        }});
  EXPECT_TRUE(ran);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
  p.waitForFinished(60000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  // Every month of the year lies in fiscal 2024: only a month's own year gives "25年".
  EXPECT_TRUE(text.contains(QStringLiteral("24年"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("25年"))) << text.toStdString();
}

// Quarters of months that start on the 25th and are named after the month they end in: the
// quarter from 2024/03/25 is the fiscal year's first (April to June) and carries "24年度", in the
// window's heading and in the file's year line, though it starts in March.
TEST_F(Report30FormTest, AQuarterHeadsItsFiscalYearByItsAccountingMonth) {
  StartMonthOfYear = 4;
  StartDayOfMonth = 25;
  MonthOfStartDay = QStringLiteral("Next");
  const QList<TDateTime> quarters = {EncodeDate(2023, 12, 25), EncodeDate(2024, 3, 25), EncodeDate(2024, 6, 25),
                                     EncodeDate(2024, 9, 25)};
  ASSERT_EQ(GetMonthName(quarters[1]), QStringLiteral("2024/04"));
  EXPECT_EQ(PeriodHeadingTexts(4, quarters[1], false).value(0), GetYearName(quarters[1]) + QStringLiteral("年"));
  EXPECT_EQ(PeriodHeadingTexts(4, quarters[2], false).value(0), QString());
  WriteViewHandOff(4, quarters, 2, QStringLiteral("実績額"));
  const bool ran = Run({Take(), [&](QWidget*) {
                          StartMonthOfYear = 4;
                          StartDayOfMonth = 25;
                          MonthOfStartDay = QStringLiteral("Next");
                          form->TitlePaintBox->update();
                          QStringList texts;
                          for (const DrawnText& t : TextsDrawnBy(form->TitlePaintBox)) texts << t.text;
                          // The first quarter is labelled as the page's first; the second by its month.
                          EXPECT_EQ(texts.count(GetYearName(quarters[1]).mid(2) + QStringLiteral("年度")), 1)
                              << texts.join(u'|').toStdString();
                          UserClick(form->CloseBtn);
                        }});
  EXPECT_TRUE(ran);
}

// The budget ratio is red below 100 % on income rows and above it on expense rows; calculation
// categories keep theirs black whatever their side. Three yearly periods: every column on one
// column page; the calculation group opened so its rows show on the last page.
TEST_F(Report30FormTest, OnlyIncomeAndExpenseRowsColourTheirBudgetRatio) {
  const QList<TDateTime> years = {EncodeDate(2022, 4, 1), EncodeDate(2023, 4, 1), EncodeDate(2024, 4, 1),
                                  EncodeDate(2025, 4, 1)};
  WriteViewHandOff(6, years, 5, QStringLiteral("構成比;実績額;予算額;予算差;予算％"));
  MinusColor = clRed;
  const int calc = CatRow("9H900000");
  CategoryList->Put(calc, u'-' + (*CategoryList)[calc].mid(1));
  const auto budgetRatio = [](int row) {
    const Currency bud = ViewBudget(row);
    return bud.IsZero() ? 100.0 : double(ViewAmount(true, row, 4).raw) / double(bud.raw) * 100.0;
  };
  struct Case {
    const char* code;
    bool red;
  };
  std::vector<Case> cases;
  for (const char* code : {"6A000001", "7A000001", "9A600001", "9A600002", "9A700003"}) {
    const int row = CatRow(code);
    const double r = budgetRatio(row);
    const bool outOfLine = code[0] == '6' ? r < 100 : r > 100;
    cases.push_back({code, code[0] != '9' && outOfLine && !ViewBudget(row).IsZero()});
  }
  bool sawRed = false;
  std::set<std::string> seen;
  const bool ran = Run({Take(), [&](QWidget*) {
    // Page by page with the page key: each case's cell where its page shows it.
    for (int p = 0; p < form->PageCount; ++p) {
      if (p > 0) UserKey(form, Qt::Key_PageDown);
      ASSERT_EQ(form->PageIndex, p);
      int col = -1;
      for (int q = 0; q < form->DetailGrid->ColCount(); ++q)
        if (form->Table.IsTotalColumn(form->LogicalColumn(q)) &&
            form->Table.KindOfColumn(form->LogicalColumn(q)) == ttBudRatio)
          col = q;
      if (col < 0) continue;
      const QImage page = form->ReportPagePanel->grab().toImage();
      for (const Case& c : cases) {
        const int row = RowOf(*form, true, c.code);
        if (row < 0) continue;
        seen.insert(c.code);
        const TRect r = form->DetailGrid->CellRect(col, row);
        const QPoint at = form->DetailGrid->viewport()->mapTo(form->ReportPagePanel, QPoint(r.Left, r.Top));
        const QRect cell(at, QSize(r.Right - r.Left, r.Bottom - r.Top));
        EXPECT_EQ(InkCount(page, cell, IsRed) > 0, c.red) << c.code;
        sawRed = sawRed || c.red;
        if (c.code[0] == '9') Grab(form, QStringLiteral("report30_ratios.png"));
      }
    }
    UserKey(form, Qt::Key_Escape);
  }});
  EXPECT_EQ(seen.size(), cases.size()) << "every case's budget ratio on some page";
  EXPECT_TRUE(ran);
  EXPECT_TRUE(sawRed) << "some income or expense ratio is out of line";
  bool calcOutOfLine = false;  // a calculation row whose side would make it red
  for (const char* code : {"9A600001", "9A600002", "9A700003"}) {
    const double r = budgetRatio(CatRow(code));
    calcOutOfLine = calcOutOfLine || (!ViewBudget(CatRow(code)).IsZero() && (code[2] == '6' ? r < 100 : r > 100));
  }
  EXPECT_TRUE(calcOutOfLine);
}

// The settings dialog's clicks, borrowed from the dialog's own tests.
struct SettingsClicks : ViewSetTest {
  using ViewSetTest::ClickBox;
};

// With an expense category left out in the settings dialog, the export's progress runs over every
// row outside closed groups that is not an 'N' row: its total, and a step for each of them.
TEST_F(Report30FormTest, FileProgressStepsEveryRowOutsideClosedGroups) {
  // The oracle: every line but 'N' lines, passing over the lines under a closed ('+') line
  // (deeper levels, field 1's second character, up to the next line of its level or above).
  int visited = 0;
  for (const TStringListEs* list : {AccountList, CategoryList})
    for (int i = 0; i < list->Count();) {
      const QString& line = (*list)[i];
      if (line.size() > 3 && line[3] != u'N') ++visited;
      int next = i + 1;
      if (line.startsWith(u'+'))
        while (next < list->Count() && (*list)[next][1] > line[1]) ++next;
      i = next;
    }
  const QString out = UserPath + QStringLiteral("マネー.txt");
  QFile::remove(out);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter != nullptr) *r.chosenFilter = nk::rfText;
    return out;
  };
  ViewSetModalRun() = [](QDialog* dialog) {
    auto* set = static_cast<TViewSetForm*>(dialog);
    return RunModal(dialog, {[set] { SettingsClicks::ClickBox(set, QStringLiteral("7A000001")); },
                             [set] { UserClick(set->OkBtn); }});
  };
  nk::SetProgBarWindowless(false);  // the progress keeps its count only with its window
  ScopedMessageResponder ok(mrOk);
  const bool ran = Run({Take(), [&](QWidget*) { UserClick(form->ViewSetBtn); },
                        [&](QWidget*) {
                          ASSERT_EQ(RowOf(*form, true, "7A000001"), -1) << "the category is left out";
                          UserClick(form->FileOutBtn);
                        },
                        [&](QWidget*) { UserClick(form->CloseBtn); }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(QFile::exists(out));
  EXPECT_DOUBLE_EQ(nk::ProgBarProgress().StepSize, visited / 100.0);
  EXPECT_EQ(nk::ProgBarProgress().DoneCount, visited);
}

}  // namespace
}  // namespace nktest
