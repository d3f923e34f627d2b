// How the settings dialogs look over a large household data set: their sizes and captions, the
// texts fitting at the grid font sizes a user can choose, the check list's fixed colours whatever
// colour scheme the data set has, and a group without lines showing its box. The grabs are saved
// under /tmp for a look.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "BigTrees.h"
#include "ViewSetFixture.h"
#include "common/TextFit.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/BaseViewSet.h"
#include "reports/views/BudViewSet.h"
#include "store/Common.h"
#include "viewers/BudViewRules.h"

namespace {

using nk::repo::TBaseViewSetForm;
using nk::repo::TBudViewSetForm;

QRgb Rgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

class ViewSetLookTest : public nktest::ViewSetTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ViewSetTest::SetUp();
    QStringList categories = nktest::BigCategoryRows(20, 14);
    categories << QStringLiteral("-27F000099\t予備費\t\t7F");  // a group with no line below it
    AccountList->Assign(nktest::BigAccountRows(20, 14));
    CategoryList->Assign(categories);
    FontSize = GetParam();
  }
  void TearDown() override {
    FontSize = 10;
    ViewSetTest::TearDown();
  }
  QStringList periods = nktest::MonthCaptions();
};

TEST_P(ViewSetLookTest, MoneyViewerDialogHasItsSizesCaptionsAndFits) {
  TBaseViewSetForm* form = nullptr;
  QSize size, listSize;
  QString header, title;
  QStringList faults;
  int rows = 0, lines = 0;
  int first = 0, last = 11;
  QString keyStr = QStringLiteral("1F000001;7F000002"), keyNoStr;
  Drive(form, {[&] { ClickMark(form, "1F000001"); },
               [&] { ClickText(form, "1A000003"); },
               [&] {
                 size = form->size();
                 listSize = form->ViewKeyFrame->size();
                 header = form->HeaderPanel->text();
                 title = form->windowTitle();
                 rows = form->ViewKeyFrame->Grid->RowCount();
                 lines = static_cast<int>(form->GridLines.size());
                 faults = nktest::TextFitFaults(form);
                 form->grab().save(QStringLiteral("/tmp/viewset_base_%1.png").arg(GetParam()));
               },
               [&] { nktest::UserClick(form->PeriodEdit1); },
               [&] {
                 if (QWidget* list = nktest::OpenPopup())
                   list->grab().save(QStringLiteral("/tmp/viewset_base_pick_%1.png").arg(GetParam()));
               },
               [&] { ChoosePopupRow(3); }});
  nk::repo::ExecuteBaseViewSet(periods, first, last, keyStr, keyNoStr);
  EXPECT_EQ(size, QSize(nk::repo::kViewSetWidth, nk::repo::kBaseViewSetHeight));
  EXPECT_EQ(listSize, QSize(258, 242));
  EXPECT_EQ(header, "マネービュアー報告書の設定");
  EXPECT_EQ(title, "ノカル６");
  EXPECT_EQ(lines, 305 + 305 - 1);  // the new-row line left out
  EXPECT_EQ(rows, 2 + 20 + 14 + 2 + 4 + 21);  // closed folders hide their lines, one opened
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_P(ViewSetLookTest, BudgetViewerDialogHasItsSizesCaptionsAndFits) {
  TBudViewSetForm* form = nullptr;
  QSize size, listSize;
  QString header;
  QStringList faults;
  int first = 0, last = 11, mode = 2;
  TStringListEs budList;
  budList.KeyPos = 3;
  budList.KeyLen = 8;
  int sections = 0;
  budList.Assign(nk::MakeBudRows(CategoryList->Lines(), sections));
  QString keyStr = QStringLiteral("7F000003"), keyNoStr;
  Drive(form, {[&] {
                 size = form->size();
                 listSize = form->ViewKeyFrame->size();
                 header = form->HeaderPanel->text();
                 faults = nktest::TextFitFaults(form);
                 form->grab().save(QStringLiteral("/tmp/viewset_bud_%1.png").arg(GetParam()));
               },
               [&] { nktest::UserClick(form->BudActModeCombo, QPoint(10, 10)); },
               [&] {
                 if (QWidget* popup = form->BudActModeCombo->PopupWidget()) {
                   form->grab().save(QStringLiteral("/tmp/viewset_bud_combo_%1.png").arg(GetParam()));
                   popup->grab().save(QStringLiteral("/tmp/viewset_bud_combo_list_%1.png").arg(GetParam()));
                   nktest::UserKey(popup, Qt::Key_Escape);
                 }
               }});
  nk::repo::ExecuteBudViewSet(periods, first, last, mode, budList, keyStr, keyNoStr);
  EXPECT_EQ(size, QSize(nk::repo::kViewSetWidth, nk::repo::kBudViewSetHeight));
  EXPECT_EQ(listSize, QSize(258, 202));
  EXPECT_EQ(header, "予算ビュアー報告書の設定");
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(FontSizes, ViewSetLookTest, ::testing::Values(10, 18));

class ViewSetColourTest : public nktest::ViewSetTest {};

// The library's start-up sets the check list's colours; the data set's scheme (a pattern other
// than the default) never reaches them.
TEST_F(ViewSetColourTest, TreeMarksAndTheSelectedRowKeepTheirColoursAndAnEmptyGroupShowsItsBox) {
  SetShutGridColor(0x0280FFFF, 0x02C5D7DD, clSilver, 0x02FFFFE0);  // the main program's defaults
  SetColorScheme(2, 0);
  nk::repo::FinishReportLibrary();
  nk::repo::StartReportLibrary();
  nktest::FillCatalogue();  // the start-up made the lists anew
  CategoryList->Insert(CategoryList->IndexOfKey("9H900000"), QStringLiteral("-27F000099\t予備費\t\t7F"));

  TBaseViewSetForm* form = nullptr;
  QImage grid, reserveGrid;
  TRect folder, reserve;
  int folderIndent = 0;
  int first = 0, last = 3;
  QString keyStr = QStringLiteral("7F000099"), keyNoStr;
  Drive(form, {[&] { ClickText(form, "1A000001"); },
               [&] {
                 grid = form->ViewKeyFrame->Grid->viewport()->grab().toImage();
                 folder = form->ViewKeyFrame->Grid->CellRect(0, RowOf(form, "1F000001"));
                 folderIndent = IndentOf(form, "1F000001");
                 grid.save(QStringLiteral("/tmp/viewset_colours.png"));
               },
               [&] { ScrollToShow(form, "7F000099"); },
               [&] {
                 reserveGrid = form->ViewKeyFrame->Grid->viewport()->grab().toImage();
                 reserve = form->ViewKeyFrame->Grid->CellRect(0, RowOf(form, "7F000099"));
                 reserveGrid.save(QStringLiteral("/tmp/viewset_empty_group.png"));
               },
               [&] { nktest::UserClick(form->CancelBtn); }});
  nk::repo::ExecuteBaseViewSet(nktest::MonthCaptions(), first, last, keyStr, keyNoStr);
  ASSERT_FALSE(grid.isNull());
  // The folder's tree mark: a 10-pixel box whose inside is filled with the mark colour.
  const int markLeft = folder.Left + folderIndent + 3;
  const int markTop = (folder.Top + folder.Bottom) / 2 - 5;
  EXPECT_EQ(grid.pixel(markLeft + 2, markTop + 2), Rgb(nk::repo::kReportLevelMarkColor));
  // The selected line (the one below the folder) has its background right of its text.
  EXPECT_EQ(grid.pixel(folder.Right - 12, folder.Top + nk::kShutRowHeight + 3), Rgb(nk::repo::kReportSelectRowColor));
  // The group without lines shows its (checked) box: green tick pixels in the box column.
  ASSERT_FALSE(reserve.IsEmpty());
  ASSERT_TRUE(reserveGrid.rect().contains(QRect(reserve.Left, reserve.Top, 18, 16)));
  int green = 0;
  for (int y = reserve.Top; y < reserve.Top + 16; ++y)
    for (int x = reserve.Left + 2; x < reserve.Left + 18; ++x) {
      const QRgb p = reserveGrid.pixel(x, y);
      green += qGreen(p) > 100 && qRed(p) < 90 && qBlue(p) < 90 ? 1 : 0;
    }
  EXPECT_GT(green, 5);
}

// The check column shows a line's mark bare on its strip: nothing for an unchecked line, the
// tick alone (no box around it) for a checked one.
TEST_F(ViewSetColourTest, AnUncheckedLineShowsNoBoxAndACheckedOneItsBareTick) {
  TBaseViewSetForm* form = nullptr;
  QImage grid;
  TRect unchecked, checked;
  int first = 0, last = 3;
  QString keyStr = QStringLiteral("1A000001"), keyNoStr;
  Drive(form, {[&] {
                 grid = form->ViewKeyFrame->Grid->viewport()->grab().toImage();
                 unchecked = form->ViewKeyFrame->Grid->CellRect(0, RowOf(form, "1A000002"));
                 checked = form->ViewKeyFrame->Grid->CellRect(0, RowOf(form, "1A000001"));
                 grid.save(QStringLiteral("/tmp/viewset_marks.png"));
               },
               [&] { nktest::UserClick(form->CancelBtn); }});
  nk::repo::ExecuteBaseViewSet(nktest::MonthCaptions(), first, last, keyStr, keyNoStr);
  ASSERT_FALSE(grid.isNull());
  ASSERT_FALSE(unchecked.IsEmpty());
  ASSERT_FALSE(checked.IsEmpty());
  const QRgb strip = qRgb(0xFF, 0xFE, 0xF4);
  const auto stripPixels = [&](const TRect& cell) {
    int n = 0;
    for (int y = cell.Top; y < cell.Top + 16; ++y)
      for (int x = cell.Left; x < cell.Left + 20; ++x) n += grid.pixel(x, y) == strip ? 1 : 0;
    return n;
  };
  EXPECT_EQ(stripPixels(unchecked), 20 * 16) << "an unchecked line draws nothing on its strip";
  // The checked line's tick: green pixels, and no grey frame along the box's top edge.
  int green = 0, frame = 0;
  for (int y = checked.Top; y < checked.Top + 16; ++y)
    for (int x = checked.Left + 2; x < checked.Left + 18; ++x) {
      const QRgb p = grid.pixel(x, y);
      green += qGreen(p) > 100 && qRed(p) < 90 && qBlue(p) < 90 ? 1 : 0;
    }
  for (int x = checked.Left + 4; x < checked.Left + 16; ++x) frame += grid.pixel(x, checked.Top + 2) == strip ? 0 : 1;
  EXPECT_GT(green, 5);
  EXPECT_EQ(frame, 0) << "no box drawn around the tick";
}

}  // namespace
