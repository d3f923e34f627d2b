// The budget-viewer report window reached as the main program reaches it (the request and rows
// the budget viewer writes, run through the report library's request body), driven by a user's
// keys and mouse while it runs its modal loop: paging across row and column pages, a group's
// tree mark, the hot cell that opens its lines, the settings dialog's column choice; printed to
// a PDF read back by pdftotext; screenshots of the pages (NK_SCREENSHOT_DIR).
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QAbstractItemView>
#include <QPushButton>

#include "common/Steps.h"
#include "common/UserInput.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "platform/DrawGrid.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/views/BudViewSet.h"
#include "reports/views/Report31.h"
#include "reports/views/ViewReports.h"
#include "store/DataLifecycle.h"
#include "store/NKTable.h"
#include "viewers/ViewPop.h"
#include "store/FuncsScreen.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/views/Report31Fixture.h"
#include "tests/reports/views/ViewSetFixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// The settings dialog's clicks, borrowed from the dialog's own tests.
struct SettingsClicks : ViewSetTest {
  using ViewSetTest::ClickBox;
};

class Report31FormTest : public Report31Test {
 protected:
  void SetUp() override {
    Report31Test::SetUp();
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(4, 4, 4, 4));
    nk::SetProgBarWindowless(true);
    ResetReportUnits();
    RegisterViewReports();
    RegisterReportPrinting();
    nk::SetMessageResponder([](const nk::MessageRecord&) { return int(mrOk); });
    nk::ClearShownMessages();
  }
  void TearDown() override {
    ReportPrint() = ReportPrintCalls();
    ResetReportUnits();
    ResetViewSetModalRun();
    nk::ResetLifecycleLinks();
    nk::SetMessageResponder(nullptr);
    printer_.reset();
  }
  static void Grab(TReportForm* form, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (dir.isEmpty() || form == nullptr) return;
    form->grab().save(dir + QStringLiteral("/r31_window_") + name);
    form->ReportPagePanel->grab().save(dir + QStringLiteral("/r31_page_") + name);
  }
  // Runs the library's request body with the steps on the window it opens.
  bool Open(TReport31Form*& form, std::vector<std::function<void(QWidget*)>> steps) {
    steps.insert(steps.begin(), [&form](QWidget* w) {
      form = qobject_cast<TReport31Form*>(w);
      ASSERT_NE(form, nullptr) << "the budget-viewer report window opened";
    });
    return RunOnModal([this] { ExecuteReportRequest(0); }, steps);
  }
  static int GridRowOf(const TReport31Form& f, int listRow) {
    for (size_t r = 0; r < f.ValueList.size(); ++r)
      if (f.ValueList[r] == listRow) return int(r);
    return -1;
  }
  static QPoint CellPoint(const TReport31Form& f, int col, int row, int x = -1) {
    const TRect c = f.DetailGrid->CellRect(col, row);
    return QPoint(x >= 0 ? c.Left + x : (c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
  }
  std::unique_ptr<ScopedPdfPrinter> printer_;
};

TEST_F(Report31FormTest, PagesThroughRowAndColumnPagesWithKeys) {
  FillYear();
  WriteRequest(3, 5, 0, 3);
  TReport31Form* form = nullptr;
  const bool ran = Open(form, {
      [&](QWidget*) {
        EXPECT_EQ(form->windowTitle(), "予算ビュアー　報告書");
        EXPECT_EQ(ReportLayout.LayoutID, "REPORT31");
        // Twelve months of budget, actual and ratio, and the total group, on landscape pages:
        // every column page begins with a whole group.
        EXPECT_EQ(form->Cols.Count(), 1 + 12 * 3 + 3);
        ASSERT_GE(form->SPageCount, 2);
        for (const QString& e : form->SPageList) {
          int c = 0, end = 0;
          ColumnPageRange(e, c, end);
          EXPECT_TRUE(c == 0 || form->Cols.GroupStart(c)) << e.toStdString();
        }
        EXPECT_EQ(form->PageCount, int(form->PageList.size()) * form->SPageCount);
        EXPECT_EQ(form->ValueList.front(), nktest::rRoot);
        EXPECT_EQ(form->PagePanel->text().trimmed(), QStringLiteral("ﾍﾟｰｼﾞ: 1 / %1").arg(form->PageCount));
        Grab(form, "1.png");
        UserKey(form, Qt::Key_PageDown);
      },
      [&](QWidget*) {
        EXPECT_EQ(form->PageIndex, 1);
        EXPECT_GT(form->StartCol, 0) << "the second column page";
        Grab(form, "2.png");
        UserKey(form, Qt::Key_End);
      },
      [&](QWidget*) {
        EXPECT_EQ(form->PageIndex, form->PageCount - 1);
        EXPECT_EQ(form->EndCol, form->Cols.Count()) << "the total group on the last column page";
        Grab(form, "last.png");
        UserKey(form, Qt::Key_Home);
      },
      [&](QWidget*) {
        EXPECT_EQ(form->PageIndex, 0);
        UserClick(form->CloseBtn);
      },
  });
  EXPECT_TRUE(ran);
}

// A larger body font and portrait paper: fewer groups a page, still whole groups, the names and
// amounts fitting their cells (screenshots).
TEST_F(Report31FormTest, FontSizeAndOrientationRecutThePages) {
  FillYear();
  WriteRequest(3, 4, 0, 3);
  TReport31Form* form = nullptr;
  int pagesBefore = 0;
  const bool ran = Open(form, {
      [&](QWidget*) {
        pagesBefore = form->SPageCount;
        // 100 % to 140 %: the list opened with a click, three rows down, Return.
        UserClick(form->GFontSizeCombo);
        for (int k = 0; k < 3; ++k) UserKey(form->GFontSizeCombo->view(), Qt::Key_Down);
        UserKey(form->GFontSizeCombo->view(), Qt::Key_Return);
      },
      [&](QWidget*) {
        EXPECT_EQ(form->GFontSize, 14);
        EXPECT_GT(form->SPageCount, pagesBefore);
        Grab(form, "font140.png");
        UserClick(form->GOrientationCombo);
        UserKey(form->GOrientationCombo->view(), Qt::Key_Up);
        UserKey(form->GOrientationCombo->view(), Qt::Key_Return);
      },
      [&](QWidget*) {
        EXPECT_EQ(ReportLayout.Orientation, poPortrait);
        EXPECT_LT(form->ReportPagePanel->width(), form->ReportPagePanel->height());
        for (const QString& e : form->SPageList) {
          int c = 0, end = 0;
          ColumnPageRange(e, c, end);
          EXPECT_TRUE(c == 0 || form->Cols.GroupStart(c)) << e.toStdString();
          EXPECT_TRUE(end == form->Cols.Count() || form->Cols.GroupStart(end)) << e.toStdString();
        }
        Grab(form, "portrait.png");
        UserClick(form->CloseBtn);
      },
  });
  EXPECT_TRUE(ran);
}

TEST_F(Report31FormTest, TreeMarkClosesAGroupAndTheHotCellOpensItsMonth) {
  FillYear();
  WriteRequest(3, 4, 1);
  TReport31Form* form = nullptr;
  int rowsBefore = 0;
  const bool ran = Open(form, {
      [&](QWidget*) {
        EXPECT_EQ(form->Cols.Count(), 1 + 12 * 3) << "the viewer's closed totals leave no total group";
        EXPECT_EQ(form->ViewLineMode, 2) << "vertical rules as the viewer has them";
        EXPECT_TRUE(form->ViewVLineCheckBox->isChecked());
        EXPECT_FALSE(form->ViewHLineCheckBox->isChecked());
        rowsBefore = int(form->ValueList.size());
        const int food = GridRowOf(*form, nktest::rFood);
        ASSERT_GE(food, 0);
        // The mark sits at the level's indent; a click left of it closes the group.
        const int indent = LevelIndent(u'2', form->ChrWidth, 0);
        UserClick(form->DetailGrid->viewport(), CellPoint(*form, 0, food, indent - 6));
      },
      [&](QWidget*) {
        EXPECT_TRUE(form->Data.BaseBudList[nktest::rFood].startsWith(u'+'));
        EXPECT_EQ(int(form->ValueList.size()), rowsBefore - 2);
        EXPECT_EQ(GridRowOf(*form, nktest::rEatOut), -1);
        // May's budget of the housing row: hot, framed; its lines are the budget's of May.
        const int housing = GridRowOf(*form, nktest::rHousing);
        UserMove(form->DetailGrid->viewport(), CellPoint(*form, 4, housing));
      },
      [&](QWidget*) {
        EXPECT_EQ(form->GridCol, 4);
        EXPECT_EQ(form->GridRow, GridRowOf(*form, nktest::rHousing));
        const TObjRec rec = form->FillObjRec(nktest::rHousing, 4);
        EXPECT_EQ(rec.Code, ".27A000002");
        EXPECT_EQ(rec.Date1, nk::EncodeDate(2024, 5, 1));
        EXPECT_EQ(rec.Date2, nk::EncodeDate(2024, 6, 1));
        EXPECT_EQ(rec.DispUnit, duMonthly);
        EXPECT_TRUE(rec.KeyNoStr.contains("7A000002"));
        // A click asks for the budget's lines beside the whole cell, level with its top (the
        // data set's budget table is empty here: the list finds no line).
        {
          TBudgetTable budget(nullptr, TempDBPath);
          budget.CreateTable();
        }
        const int housingRow = GridRowOf(*form, nktest::rHousing);
        UserClick(form->DetailGrid->viewport(), CellPoint(*form, 4, housingRow));
        ASSERT_NE(nk::repo::ViewPopForm, nullptr);
        const TRect cell = form->DetailGrid->CellRect(4, housingRow);
        const QPoint top = form->DetailGrid->viewport()->mapToGlobal(QPoint(cell.Left, cell.Top));
        EXPECT_EQ(nk::repo::ViewPopForm->PopRect.topLeft(), top);
        EXPECT_EQ(nk::repo::ViewPopForm->PopRect.height(), cell.Bottom - cell.Top);
        if (nk::repo::ViewPopForm->isVisible()) UserKey(nk::repo::ViewPopForm->Grid, Qt::Key_Escape);
        // The difference column opens nothing.
        UserMove(form->DetailGrid->viewport(), CellPoint(*form, 6, GridRowOf(*form, nktest::rHousing)));
      },
      [&](QWidget*) {
        EXPECT_EQ(form->GridCol, -1);
        Grab(form, "closed.png");
        UserKey(form, Qt::Key_Escape);
      },
  });
  EXPECT_TRUE(ran);
}

TEST_F(Report31FormTest, SettingsDialogChoosesTheColumns) {
  FillYear();
  WriteRequest(3, 5, 0);
  TReport31Form* form = nullptr;
  ViewSetModalRun() = [](QDialog* dialog) {
    auto* set = static_cast<TBudViewSetForm*>(dialog);
    EXPECT_EQ(set->BudActMode, 5);
    return RunModal(dialog, {ChooseComboItem(set->BudActModeCombo, 0),
                             [set] { EXPECT_EQ(set->BudActModeCombo->Caption(), "予算のみ"); },
                             [set] { UserClick(set->OkBtn); }});
  };
  const bool ran = Open(form, {
      [&](QWidget*) { UserClick(form->ViewSetBtn); },
      [&](QWidget*) {
        EXPECT_EQ(form->BudActMode, 0);
        EXPECT_EQ(form->Cols.Count(), 1 + 12 + 1) << "one budget column a month and the total";
        EXPECT_EQ(form->PageIndex, 0);
        Grab(form, "budgetonly.png");
        UserClick(form->CloseBtn);
      },
  });
  EXPECT_TRUE(ran);
}

TEST_F(Report31FormTest, PrintedPagesCarryTitleNamesAndAmounts) {
  FillYear();
  WriteRequest(3, 4, 1);
  const QString pdf = UserPath + QStringLiteral("budget.pdf");
  QFile::remove(pdf);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest&) { return pdf; };
  nk::LifecycleLinks().PrintDialog = [](nk::PrintDialogRequest& r) {
    r.fromPage = 1;
    r.toPage = 2;
    return true;
  };
  TReport31Form* form = nullptr;
  int shownPage = -1;
  const bool ran = Open(form, {
      [&](QWidget*) { UserKey(form, Qt::Key_PageDown); },
      [&](QWidget*) {
        shownPage = form->PageIndex;
        SetPrinter(1, form->PageCount, form->FromPage, form->ToPage);
        ReportPrint().Print(*form);
      },
      [&](QWidget*) {
        EXPECT_EQ(form->PageIndex, shownPage) << "printing keeps the page shown";
        UserClick(form->CloseBtn);
      },
  });
  EXPECT_TRUE(ran);
  ASSERT_TRUE(QFile::exists(pdf));
  if (qEnvironmentVariableIsSet("NK_SCREENSHOT_DIR"))
    QFile::copy(pdf, qEnvironmentVariable("NK_SCREENSHOT_DIR") + QStringLiteral("/r31_printed.pdf"));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(text.contains(QStringLiteral("予算ビュアー　報告書")) || text.contains(QStringLiteral("予算ビュアー 報告書")))
      << text.left(400).toStdString();
  for (const char* s : {"給与", "水道光熱費", "通信費", "5月", "予 算", "実 績", "318,500", "-1,500"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
}

// The boundary after a ratio column sizes the ratio columns, the one after the name column the
// name; the columns to the right follow; dropping a splitter where it was saves nothing.
TEST_F(Report31FormTest, SplittersSizeRatioAndNameColumns) {
  FillYear();
  WriteRequest(3, 5, 0);
  TReport31Form* form = nullptr;
  auto stored = [] {
    return nk::MemIniFile(nk::WorkSettingsFile()).ReadString("REPORT31", "FieldLength", "(none)");
  };
  const bool ran = Open(form, {
      [&](QWidget*) {
        ASSERT_EQ(form->StartCol, 0);
        const std::vector<int> start = form->SplitPosition;
        const int ratio = ReportLayout.FieldLength[3];
        // Splitter 5 ends logical column 3, the first ratio column.
        ASSERT_EQ(form->Cols.Kind(3), nk::bkRate);
        UserMove(form->TitlePaintBox, QPoint(5, 5));
        ASSERT_TRUE(form->Splitter[5]->isVisible());
        UserPress(form->Splitter[5], QPoint(3, 5));
        UserMove(form->TitlePanel, QPoint(start[5], 5));
        UserRelease(form->TitlePanel, QPoint(start[5], 5));
        EXPECT_EQ(stored(), "(none)") << "dropped where it was";
        const int d = 2 * form->ChrWidth;
        UserMove(form->TitlePaintBox, QPoint(5, 5));
        UserPress(form->Splitter[5], QPoint(3, 5));
        UserMove(form->TitlePanel, QPoint(start[5] + d, 5));
        EXPECT_EQ(form->Splitter[4]->x(), start[4] - 3);
        // While dragged, the columns to its right move along by as much.
        for (int j = 6; j <= form->SplitCount - 3; ++j)
          EXPECT_EQ(form->Splitter[j]->x(), std::min(start[j] + d, start[form->SplitCount - 2]) - 3) << j;
        EXPECT_EQ(form->Splitter[form->SplitCount - 2]->x(), start[form->SplitCount - 2] - 3);
        UserRelease(form->TitlePanel, QPoint(start[5] + d, 5));
        EXPECT_EQ(ReportLayout.FieldLength[3], ratio + 2);
        EXPECT_NE(stored(), "(none)");
        EXPECT_EQ(form->SplitPosition[5] - form->SplitPosition[4], (ratio + 2) * form->ChrWidth + 6);
        EXPECT_EQ(form->SplitPosition[6] - form->SplitPosition[5], start[6] - start[5]) << "the columns after follow";
        // The name column: no padding counted.
        const int name = ReportLayout.FieldLength[1];
        const std::vector<int> now = form->SplitPosition;
        UserMove(form->TitlePaintBox, QPoint(5, 5));
        UserPress(form->Splitter[2], QPoint(3, 5));
        UserMove(form->TitlePanel, QPoint(now[2] - 3 * form->ChrWidth, 5));
        UserRelease(form->TitlePanel, QPoint(now[2] - 3 * form->ChrWidth, 5));
        EXPECT_EQ(ReportLayout.FieldLength[1], name - 3);
        EXPECT_EQ(form->SplitPosition[2] - form->SplitPosition[1], (name - 3) * form->ChrWidth);
        UserClick(form->CloseBtn);
      },
  });
  EXPECT_TRUE(ran);
}

// The file button writes the sheet in the format chosen in the save dialog.
TEST_F(Report31FormTest, FileButtonWritesTheShownRows) {
  FillYear();
  WriteRequest(3, 2, 1);
  const QString out = UserPath + QStringLiteral("予算.csv");
  QFile::remove(out);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter != nullptr) *r.chosenFilter = rfCsv;
    return out;
  };
  TReport31Form* form = nullptr;
  const bool ran = Open(form, {
      [&](QWidget*) {
        // Close the food group first: the file leaves its rows out as the window does.
        const int indent = LevelIndent(u'2', form->ChrWidth, 0);
        UserClick(form->DetailGrid->viewport(), CellPoint(*form, 0, GridRowOf(*form, nktest::rFood), indent - 6));
      },
      [&](QWidget*) { UserClick(form->FileOutBtn); },
      [&](QWidget*) { UserClick(form->CloseBtn); },
  });
  EXPECT_TRUE(ran);
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(nk::repo::DecodeRowsText(f.readAll()).toUtf8()).split("\r\n");
  EXPECT_EQ(lines.value(0), "予算ビュアー　報告書");
  EXPECT_TRUE(lines.value(6).startsWith(",予算データ,,\"予 算\",実績差,")) << lines.value(6).toStdString();
  EXPECT_TRUE(lines.value(11).startsWith("＋,食費,")) << lines.value(11).toStdString();
  EXPECT_TRUE(lines.value(12).startsWith("・,住居費,")) << lines.value(12).toStdString();
}

// A calculation section below the expenses: its heading on the light grey of level 1 reads in
// black; the type mark of its row stands centred in the last 14 widths of ChrWidth - 1 at the
// 10-point body font.
TEST_F(Report31FormTest, CalculationHeadingReadsBlackAndTheTypeMarkStandsInItsBox) {
  budList.Add(QStringLiteral("-19H900000\t計算カテゴリー"));
  budList.Add(QStringLiteral(".29A700001\t支出合計"));
  const int heading = budList.Count() - 2, calc = budList.Count() - 1;
  FillYear();
  for (int m = 1; m <= kMonths; ++m) Put(calc, m, -166000, m <= 8 ? -160000 : 0);
  AccSTypeMode = 1;
  WriteRequest(3, 5, 0);
  TReport31Form* form = nullptr;
  const bool ran = Open(form, {[&](QWidget*) {
    ASSERT_EQ(form->GFontSize, 10);
    const QImage grid = form->DetailGrid->viewport()->grab().toImage();
    const auto dark = [&](int x, int y) { return qGray(grid.pixel(x, y)) < 96; };
    // The heading's name: from right of its mark to where the type mark's room begins.
    const TRect h = form->DetailGrid->CellRect(0, GridRowOf(*form, heading));
    int ink = 0;
    for (int y = h.Top + 1; y < h.Bottom - 1; ++y)
      for (int x = h.Left + LevelIndent(u'1', form->ChrWidth, 0) + 4; x < h.Right - 12 * form->ChrWidth; ++x)
        ink += dark(x, y) ? 1 : 0;
    EXPECT_GT(ink, 20) << "the heading's name is drawn in black";
    // The type mark "(支出)" in grey: the middle of its ink is the middle of its box.
    const TRect c = form->DetailGrid->CellRect(0, GridRowOf(*form, calc));
    int left = -1, right = -1;
    for (int x = c.Right - 14 * form->ChrWidth; x < c.Right - 1; ++x)
      for (int y = c.Top + 1; y < c.Bottom - 1; ++y)
        if (qGray(grid.pixel(x, y)) < 160) {
          if (left < 0) left = x;
          right = x;
        }
    ASSERT_GE(left, 0) << "a type mark is drawn";
    const int box = 14 * (form->ChrWidth - 1);
    EXPECT_NEAR((left + right) / 2.0, c.Right - box / 2.0, 2.0);
    Grab(form, "calc.png");
    UserKey(form, Qt::Key_Escape);
  }});
  EXPECT_TRUE(ran);
}

// With the income section left out in the settings dialog, the export's progress runs over the
// rows outside closed groups (eleven), not only the rows it writes: its total, and a step for
// each of them.
TEST_F(Report31FormTest, FileProgressCountsTheRowsOutsideClosedGroups) {
  FillYear();
  WriteRequest(3, 2, 1);
  const QString out = UserPath + QStringLiteral("予算.txt");
  QFile::remove(out);
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter != nullptr) *r.chosenFilter = rfText;
    return out;
  };
  ViewSetModalRun() = [](QDialog* dialog) {
    auto* set = static_cast<TBudViewSetForm*>(dialog);
    return RunModal(dialog, {[set] { SettingsClicks::ClickBox(set, QStringLiteral("6H900000")); },
                             [set] { UserClick(set->OkBtn); }});
  };
  nk::SetProgBarWindowless(false);  // the progress keeps its count only with its window
  TReport31Form* form = nullptr;
  const bool ran = Open(form, {
      [&](QWidget*) { UserClick(form->ViewSetBtn); },
      [&](QWidget*) {
        ASSERT_EQ(GridRowOf(*form, nktest::rSalary), -1) << "the income rows are left out";
        UserClick(form->FileOutBtn);
      },
      [&](QWidget*) { UserClick(form->CloseBtn); },
  });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(QFile::exists(out));
  EXPECT_DOUBLE_EQ(nk::ProgBarProgress().StepSize, budList.Count() / 100.0);
  EXPECT_EQ(nk::ProgBarProgress().DoneCount, budList.Count());
}

TEST_F(Report31FormTest, DamagedHandOverGivesAMessageAndNoWindow) {
  FillYear();
  WriteRequest();
  QFile::remove(nk::RepoDataPath());
  const bool ran = RunOnModal([this] { ExecuteReportRequest(0); }, {[](QWidget*) {}});
  EXPECT_FALSE(ran) << "no window opened";
  ASSERT_FALSE(nk::ShownMessages().empty());
  EXPECT_TRUE(nk::ShownMessages().back().text.contains(QStringLiteral("RepoData.BTF")));
}

}  // namespace
}  // namespace nktest
