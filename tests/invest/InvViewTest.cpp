// The investment analysis view on its own, offscreen: opened on two investment accounts with yen
// and dollar brands, driven by mouse clicks and keys while its event loop runs.
#include "tests/invest/InvViewFixture.h"

#include "common/UserInput.h"
#include "tests/viewers/SlidePictures.h"
#include "viewers/DiaryGlyphs.h"
#include "viewers/GridSlide.h"
#include "common/Pixels.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"

#include <QElapsedTimer>

namespace nktest {
namespace {

TEST_F(InvViewTest, OpensWithTheHoldingsOfBothAccountsAndSwitchesAnalysisAndKind) {
  frame_->FrameInit();
  EXPECT_EQ(frame_->InvType, itHolder);
  EXPECT_EQ(frame_->HDateEdit->AsDateTime(), nk::Today());
  EXPECT_EQ(Names(), QStringList({"-1 証券", "+2 トヨタ自動車", "+2 トヨタ自動車:信売", "-1 証券２", "+2 ソニーグループ",
                                  "+2 米国株ファンド", ".1 TOTAL"}));
  EXPECT_EQ(frame_->InvestGrid->ColCount(), 15);
  Save("inv_holder");

  Run({Choose(frame_->InvTypeCombo, 2)});
  EXPECT_EQ(frame_->InvType, itReally);
  EXPECT_EQ(frame_->InvTypeCombo->Caption(), " パフォーマンス（実績）");
  EXPECT_EQ(frame_->InvestGrid->ColCount(), 18);
  Save("inv_really");

  Run({Choose(frame_->InvTypeCombo, 1)});
  EXPECT_EQ(frame_->InvType, itExpect);
  // The forecast opens position holdings: their open positions carry the forecast.
  EXPECT_TRUE(Names().contains(".3 2024/04/01"));
  Save("inv_expect");

  const int nameWidth = frame_->InvestGrid->ColWidths(0);
  Run({Choose(frame_->InvKindCombo, 1)});
  EXPECT_EQ(frame_->InvKind, ikBrand);
  EXPECT_EQ(frame_->InvestGrid->ColWidths(1), 0);
  EXPECT_GT(frame_->InvestGrid->ColWidths(0), nameWidth);
  EXPECT_EQ(Names().first(), "-1 株式");

  // Closing writes the analysis and kind; the viewer is asked to come back.
  bool returned = false;
  nk::InvViewServices().ReturnToViewer = [&] { returned = true; };
  Run({[&] { QTest::mouseClick(frame_->CloseBtn, Qt::LeftButton); }});
  EXPECT_TRUE(returned);
  EXPECT_EQ(Setting("InvType"), "1");
  EXPECT_EQ(Setting("InvKind"), "1");
  frame_->FrameInit();
  EXPECT_EQ(frame_->InvType, itExpect);
}

TEST_F(InvViewTest, ADateChangeKeepsAClosedGroupClosedAndAKindChangeOpensItAgain) {
  frame_->FrameInit();
  ASSERT_EQ(Names().value(3), "-1 証券２");
  // A click on the tree mark of the second account closes it.
  Run({[&] { QTest::mouseClick(GridView(), Qt::LeftButton, {}, CellPoint(0, 4, 8)); }});
  EXPECT_EQ(Names().value(3), "+1 証券２");
  EXPECT_EQ(Names().size(), 5);

  // A new evaluation date typed into the field: the tables are rebuilt, the group stays closed.
  const int rebuilds = frame_->RebuildCount();
  Run({[&] {
         // (A click in the date field opens the calendar, as a double click does.)
         frame_->HDateEdit->setFocus();
         QTest::keyClick(frame_->HDateEdit, Qt::Key_Home);
         QTest::keyClick(frame_->HDateEdit, Qt::Key_End, Qt::ShiftModifier);
         QTest::keyClicks(frame_->HDateEdit, "2024/02/15");
         QTest::keyClick(frame_->HDateEdit, Qt::Key_Return);
       }});
  EXPECT_EQ(frame_->InvestDate, nk::EncodeDate(2024, 2, 15));
  EXPECT_EQ(frame_->RebuildCount(), rebuilds + 1);
  // Before the sale and the fund purchase: 300 held, the closed account still closed.
  EXPECT_EQ(Names().value(2), "+1 証券２");
  EXPECT_EQ(GetTabField((*frame_->InvestList)[frame_->IndexList[2]], 8), "300");

  Run({Choose(frame_->InvKindCombo, 1), Choose(frame_->InvKindCombo, 0)});
  EXPECT_EQ(Names().value(2), "-1 証券２");

  // A holding row opens to its trades.
  Run({[&] { QTest::mouseClick(GridView(), Qt::LeftButton, {}, CellPoint(0, 2, 20)); }});
  EXPECT_EQ(Names().value(2), ".3 2024/01/10");
}

TEST_F(InvViewTest, AResizedColumnIsStoredAndResizingItBackDeletesTheKey) {
  frame_->FrameInit();
  const int col = 4;
  const TRect title = frame_->InvestGrid->CellRect(col, 0);
  const int y = (title.Top + title.Bottom) / 2;
  const auto drag = [&](int from, int to) {
    return [this, from, to, y] {
      QTest::mousePress(GridView(), Qt::LeftButton, {}, QPoint(from, y));
      QTest::mouseMove(GridView(), QPoint(to, y));
      QTest::mouseRelease(GridView(), Qt::LeftButton, {}, QPoint(to, y));
    };
  };
  const int wider = title.Right + 3 * CharWidth10;
  Run({drag(title.Right, wider)});
  EXPECT_EQ(Setting("FieldLength1"), "22,4,6,5,16,13,13,13,0,0,13,0,13,13,13");
  EXPECT_EQ(frame_->InvestGrid->ColWidths(col), 16 * CharWidth10 + 6);

  Run({drag(wider, title.Right)});
  EXPECT_EQ(Setting("FieldLength1"), "<none>");

  // Squeezed to nothing: length 0, drawn 4 pixels wide; the menu entry gives the default back.
  const int left = frame_->InvestGrid->CellRect(col, 0).Left;
  Run({drag(title.Right, left + 2)});
  EXPECT_EQ(InvFieldInfo[itHolder].FieldLength[col], 0);
  EXPECT_EQ(frame_->InvestGrid->ColWidths(col), 4);
  frame_->InvLenPopMenu->trigger();
  EXPECT_EQ(Setting("FieldLength1"), "<none>");
  EXPECT_EQ(frame_->InvestGrid->ColWidths(col), 13 * CharWidth10 + 6);
}

// Stored widths no drag gives (a damaged settings file): the view shows those columns at their
// default width instead of closing them or making them wider than any screen.
TEST_F(InvViewTest, DamagedStoredWidthsShowTheDefault) {
  IniWriteString(nk::WorkSettingsFile(), QStringLiteral("INVEST"), QStringLiteral("FieldLength1"),
                 QStringLiteral("22,-4,6,5,100000,13,13,13,0,0,13,0,13,13,2000000000"));
  LoadInvFieldInfo();
  frame_->FrameInit();
  for (int col : {1, 4, 14}) {
    SCOPED_TRACE(col);
    EXPECT_EQ(InvFieldInfo[itHolder].FieldLength[col], InvFieldInfo[itHolder].DefaultFieldLength[col]);
    if (col < frame_->InvestGrid->ColCount()) {
      EXPECT_EQ(frame_->InvestGrid->ColWidths(col), nk::inv::ColumnPixelWidth(InvFieldInfo[itHolder].DefaultFieldLength[col],
                                                                               InvFieldInfo[itHolder].DefaultFieldLength[col]));
    }
  }
}

// A settings file that cannot be written: each write of the view's settings (a column sized, the
// default widths from the menu, the view closed) tells the user, and the widths stay as chosen
// through the layouts; once the file can be written again, the next write stores them.
TEST_F(InvViewTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheWidthsStay) {
  frame_->FrameInit();
  const QString settings = TempDBPath + "Nokaru.BTF";
  const QByteArray saved = ReadAllBytes(settings);
  ASSERT_TRUE(QFile::remove(settings));
  ASSERT_TRUE(QDir().mkpath(settings));  // a folder in the file's place
  const QString failed = "データの設定ファイルに書き込めませんでした。\r[INVEST] の変更はまだファイルに書き込まれていません。\r" + settings;
  const auto drag = [this](int col, int dx) {
    return [this, col, dx] {
      const TRect title = frame_->InvestGrid->CellRect(col, 0);
      const int y = (title.Top + title.Bottom) / 2;
      QTest::mousePress(GridView(), Qt::LeftButton, {}, QPoint(title.Right, y));
      QTest::mouseMove(GridView(), QPoint(title.Right + dx, y));
      QTest::mouseRelease(GridView(), Qt::LeftButton, {}, QPoint(title.Right + dx, y));
    };
  };
  const struct {
    const char* step;
    std::function<void()> run;
    int length4;  // the width of column 4 afterwards, in characters
  } steps[] = {
      {"a column sized", drag(4, 3 * CharWidth10), 16},
      {"default widths", [this] { frame_->InvLenPopMenu->trigger(); }, 13},
      {"sized again", drag(4, 3 * CharWidth10), 16},
      {"view closed", [this] { QTest::mouseClick(frame_->CloseBtn, Qt::LeftButton); }, 16},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    nktest::ScopedMessageResponder answers;
    Run({s.run});
    EXPECT_EQ(answers.Texts(), QStringList{failed});
    EXPECT_EQ(InvFieldInfo[itHolder].FieldLength[4], s.length4);
    EXPECT_EQ(frame_->InvestGrid->ColWidths(4), s.length4 * CharWidth10 + 6);
  }
  // The file back: closing the view writes its choices and the widths kept in the program; the
  // next column sized adds its own width.
  ASSERT_TRUE(QDir(settings).removeRecursively());
  ASSERT_TRUE(WriteAllBytes(settings, saved));
  nktest::ScopedMessageResponder answers;
  Run({[this] { QTest::mouseClick(frame_->CloseBtn, Qt::LeftButton); }});
  EXPECT_EQ(Setting("InvType"), "0");
  EXPECT_EQ(Setting("FieldLength1"), "22,4,6,5,16,13,13,13,0,0,13,0,13,13,13");
  Run({drag(5, 2 * CharWidth10)});
  EXPECT_TRUE(answers.Texts().isEmpty());
  EXPECT_EQ(Setting("FieldLength1"), "22,4,6,5,16,15,13,13,0,0,13,0,13,13,13");
}

TEST_F(InvViewTest, ARateNoticeRightAfterAReshowDoesNotRebuildTheSameDateAgain) {
  frame_->FrameInit();
  const int before = frame_->RebuildCount();
  frame_->FrameReshow();
  frame_->OnRateChanged(frame_);
  EXPECT_EQ(frame_->RebuildCount(), before + 1);
  // A notice on its own takes the date again and rebuilds.
  Run({[] {}});
  frame_->OnRateChanged(frame_);
  EXPECT_EQ(frame_->RebuildCount(), before + 2);
  // With the field emptied the date shown last stays, never day 0.
  const TDateTime shown = frame_->InvestDate;
  frame_->HDateEdit->clear();
  frame_->OnRateChanged(frame_);
  EXPECT_EQ(frame_->InvestDate, shown);
  EXPECT_EQ(frame_->HDateEdit->AsDateTime(), shown);
}

// The horizontal bar scrolls only the width the columns lack: clicks on its right arrow stop
// once the last column stands at the right edge, and do nothing when every column fits.
TEST_F(InvViewTest, TheHorizontalBarScrollsOnlyTheWidthTheColumnsLack) {
  struct Case {
    int width;
    bool fits;
  } cases[] = {{1800, true}, {760, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    window_->resize(c.width, 560);
    frame_->setGeometry(0, 0, c.width, 560);
    frame_->FrameInit();
    Run({[] {}});
    TGridEs* grid = frame_->InvestGrid;
    const int fixed = grid->FixedCols();
    const int last = grid->ColCount() - 1;
    const auto rightEdge = [&] {
      const TRect r = grid->CellRect(last, 0);
      return r.IsEmpty() ? -1 : r.Right;
    };
    ASSERT_EQ(grid->LeftCol(), fixed);
    EXPECT_EQ(rightEdge() >= 0 && rightEdge() <= grid->ClientWidth(), c.fits);
    QScrollBar* bar = frame_->InvestHBar;
    EXPECT_EQ(bar->isEnabled(), !c.fits);
    const QPoint arrow(bar->width() - 4, bar->height() / 2);
    std::vector<std::function<void()>> clicks(grid->ColCount(), [&] { UserClick(bar, arrow); });
    Run(clicks);
    const int edge = rightEdge();
    ASSERT_GE(edge, 0) << "the last column shows";
    EXPECT_LE(edge, grid->ClientWidth());
    if (c.fits) {
      EXPECT_EQ(grid->LeftCol(), fixed) << "nothing moved";
    } else {
      EXPECT_GT(grid->LeftCol(), fixed);
      // No empty band wider than the column scrolled out last: one step back would not fit.
      EXPECT_GT(edge + grid->ColWidths(grid->LeftCol() - 1), grid->ClientWidth());
      EXPECT_EQ(bar->value(), bar->maximum());
      EXPECT_EQ(bar->value(), grid->LeftCol() - fixed + 1);
    }
    Save(QStringLiteral("inv_hbar_%1").arg(c.width));
  }
}

// A step of the horizontal bar slides the grid's picture left by the width of the column leaving,
// a quarter of it each 10 ms, before the next column shows at the left.
TEST_F(InvViewTest, TheHorizontalBarSlidesTheColumnsInFourSteps) {
  struct SlideSettingsGuard {
    ~SlideSettingsGuard() { nk::GridSlides() = {}; }
  } guard;
  window_->resize(760, 560);
  frame_->setGeometry(0, 0, 760, 560);
  frame_->FrameInit();
  Run({[] {}});
  TGridEs* grid = frame_->InvestGrid;
  const int fixed = grid->FixedCols();
  ASSERT_EQ(grid->LeftCol(), fixed);
  ASSERT_TRUE(frame_->InvestHBar->isEnabled());
  const int x0 = grid->CellRect(fixed, 0).Left;
  const int step = grid->ColWidths(fixed) / 4;
  const QImage before = Picture(grid);
  std::vector<QImage> frames;
  QElapsedTimer clock;
  nk::GridSlides().OnStep = [&] { frames.push_back(Picture(grid)); };
  QScrollBar* bar = frame_->InvestHBar;
  clock.start();
  Run({[&] { UserClick(bar, QPoint(bar->width() - 4, bar->height() / 2)); }});
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_GE(clock.elapsed(), 40);
  for (int k = 0; k < 4; ++k) {
    const int moved = step * (k + 1);
    const int w = before.width() - x0 - moved;
    EXPECT_TRUE(SamePixels(frames[k].copy(x0, 0, w, before.height()), before.copy(x0 + moved, 0, w, before.height())))
        << "step " << k + 1;
  }
  EXPECT_EQ(grid->LeftCol(), fixed + 1);
  EXPECT_EQ(bar->value(), 2);
}

// A press on a group row's name draws its tree mark pressed only left of the text indent, where
// the release opens or closes the group; a press on the name leaves the mark as it is.
TEST_F(InvViewTest, TheTreeMarkIsDrawnPressedOnlyLeftOfTheIndent) {
  frame_->FrameInit();
  Run({[] {}});
  ASSERT_EQ(Names().value(1), "+2 トヨタ自動車");
  const struct {
    int dx;
    bool pressedLook;
  } cases[] = {{60, false}, {20, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    const QRect cell = frame_->InvestGrid->CellRect(0, 2).ToQRect();
    const QImage before = GridView()->grab(cell).toImage();
    QImage held;
    Run({[&] { UserPress(GridView(), CellPoint(0, 2, c.dx)); },
         [&] {
           held = GridView()->grab(cell).toImage();
           UserRelease(GridView(), CellPoint(0, 2, c.dx));
         }});
    EXPECT_EQ(held != before, c.pressedLook);
  }
  EXPECT_EQ(Names().value(1), "-2 トヨタ自動車") << "the release left of the indent opened it";
}

// The tree marks take the colours of every other tree: the check-button colour inside, the button
// shadow at the bottom and right.
TEST_F(InvViewTest, TheTreeMarkIsFilledInTheCheckButtonColour) {
  const TSchemeColors saved = SchemeColors;
  SchemeColors.CheckButtonColor = RGBColor(0, 168, 203) | 0x02000000;
  SchemeColors.SchemeColor2 = RGBColor(255, 240, 200) | 0x02000000;
  frame_->FrameInit();
  Run({[] {}});
  ASSERT_EQ(Names().value(1), "+2 トヨタ自動車");
  const QRect cell = frame_->InvestGrid->CellRect(0, 2).ToQRect();
  const QImage image = GridView()->grab(cell).toImage();
  const int l = 34 - 15, t = cell.height() / 2 - 5;  // the 10 x 10 box left of the level-2 indent
  EXPECT_EQ(image.pixelColor(l + 1, t + 1), QColor(0, 168, 203)) << "fill";
  EXPECT_EQ(image.pixelColor(l + 9, t + 6), nk::ToQColor(clBtnShadow)) << "right edge";
  EXPECT_EQ(image.pixelColor(l + 6, t + 9), nk::ToQColor(clBtnShadow)) << "bottom edge";
  SchemeColors = saved;
}

// A right click on a group's mark opens and closes the group like a left click; right of the
// indent it does nothing.
TEST_F(InvViewTest, ARightClickOnAGroupsMarkTogglesIt) {
  frame_->FrameInit();
  Run({[] {}});
  ASSERT_EQ(Names().value(1), "+2 トヨタ自動車");
  Run({[&] { UserClick(GridView(), CellPoint(0, 2, 60), Qt::RightButton); }});
  EXPECT_EQ(Names().value(1), "+2 トヨタ自動車");
  Run({[&] { UserClick(GridView(), CellPoint(0, 2, 20), Qt::RightButton); }});
  EXPECT_EQ(Names().value(1), "-2 トヨタ自動車");
  Run({[&] { UserClick(GridView(), CellPoint(0, 2, 20), Qt::RightButton); }});
  EXPECT_EQ(Names().value(1), "+2 トヨタ自動車");
}

// Closing and opening a group slides the rows below it once per descendant shown while it is
// open; the trades inside its closed holdings are not shown and add no slide.
TEST_F(InvViewTest, AGroupSlidesOnlyItsShownDescendants) {
  frame_->FrameInit();
  Run({[] {}});
  ASSERT_EQ(Names().value(0), "-1 証券");
  ASSERT_EQ(Names().value(1), "+2 トヨタ自動車");
  ASSERT_EQ(Names().value(2), "+2 トヨタ自動車:信売");
  // Each slide lays one picture of the grid over it.
  struct CoverCounter : QObject {
    int covers = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(e)->child()->isWidgetType()) ++covers;
      return false;
    }
  } counter;
  GridView()->installEventFilter(&counter);
  for (const char* expected : {"+1 証券", "-1 証券"}) {
    SCOPED_TRACE(expected);
    counter.covers = 0;
    Run({[&] { QTest::mouseClick(GridView(), Qt::LeftButton, {}, CellPoint(0, 1, 8)); }});
    EXPECT_EQ(Names().value(0), expected);
    EXPECT_EQ(counter.covers, 2);
  }
  GridView()->removeEventFilter(&counter);
}

// The calendar and report buttons show their pictures.
TEST_F(InvViewTest, TheDateAndReportButtonsShowTheirPictures) {
  frame_->FrameInit();
  Run({[] {}});
  const struct {
    QWidget* button;
    const char* picture;
  } cases[] = {{frame_->HDateBtn, "Btn_EditCal.Bmp"}, {frame_->ReportBtn, "Btn_Report.Bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    const QImage shot = c.button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = nk::DiaryGlyph(QString::fromLatin1(c.picture)).toImage();
    bool shown = false;
    for (int y = 0; y + picture.height() <= shot.height() && !shown; ++y)
      for (int x = 0; x + picture.width() <= shot.width() && !shown; ++x)
        shown = ShowsPicture(shot, QPoint(x, y), picture);
    EXPECT_TRUE(shown);
  }
  Save("inv_buttons");
}

// Values keep two pixels clear of the line at their cell's right edge: the "%" of a ROI too.
TEST_F(InvViewTest, ValuesKeepClearOfTheirRightEdge) {
  window_->resize(1800, 560);  // every column in sight
  frame_->setGeometry(0, 0, 1800, 560);
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 2)});
  ASSERT_EQ(frame_->InvType, itReally);
  TGridEs* grid = frame_->InvestGrid;
  ASSERT_EQ(InvFieldInfo[itReally].FieldName[grid->ColCount() - 1], "ROI(%)");
  const QImage image = GridView()->grab().toImage();
  Save("inv_really_roi");
  QStringList touching;
  for (int row = 1; row < grid->RowCount(); ++row)
    for (int col = 4; col < grid->ColCount(); ++col) {
      if (grid->ColWidths(col) <= 4) continue;  // a column squeezed to nothing shows no value
      const TRect r = grid->CellRect(col, row);
      ASSERT_FALSE(r.IsEmpty());
      ASSERT_LE(r.Right, grid->ClientWidth()) << "column " << col << " in sight";
      const QColor back = image.pixelColor(r.Right - 3, r.Top + 1);
      bool clear = true;
      for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
        for (int x = r.Right - 3; x <= r.Right - 2; ++x) clear = clear && image.pixelColor(x, y) == back;
      if (!clear) touching << QStringLiteral("%1:%2").arg(col).arg(row);
    }
  EXPECT_TRUE(touching.isEmpty()) << touching.join(u' ').toStdString();
}

TEST_F(InvViewTest, ChoosingTheShownAnalysisAgainKeepsTheCaptionAndTheList) {
  frame_->FrameInit();
  Run({[&] { UserChooseComboItem(frame_->InvTypeCombo, 2); }});
  ASSERT_EQ(frame_->InvType, itReally);
  const QStringList names = Names();
  Run({[&] { UserChooseComboItem(frame_->InvTypeCombo, 2); }});
  EXPECT_EQ(frame_->InvTypeCombo->Caption(), " パフォーマンス（実績）");
  EXPECT_EQ(Names(), names);
}

// A click in the vertical bar's track moves one row less than a page, so the last row of the
// page before stays in sight; the thumb is a page long.
TEST_F(InvViewTest, ATrackClickKeepsTheLastRowOfThePageBefore) {
  window_->resize(1180, 176);
  frame_->setGeometry(0, 0, 1180, 176);
  frame_->FrameInit();
  Run({[] {}});
  TGridEs* grid = frame_->InvestGrid;
  QScrollBar* bar = frame_->InvestVBar;
  const int rows = static_cast<int>(frame_->IndexList.size()) - 1;
  const int visible = (grid->ClientHeight() - grid->RowHeights(0)) / nk::kInvRowHeight;
  ASSERT_GE(visible, 2);
  ASSERT_LT(visible + visible - 1, rows) << "room for a whole move";
  ASSERT_TRUE(bar->isEnabled());
  EXPECT_EQ(bar->pageStep(), visible);
  EXPECT_EQ(bar->maximum(), rows - visible + 1);
  ASSERT_EQ(grid->TopRow(), 1);
  Run({[&] { UserClick(bar, QPoint(bar->width() / 2, bar->height() - 20)); }});
  EXPECT_EQ(grid->TopRow(), visible);
  EXPECT_EQ(bar->value(), visible);
  Run({[&] { UserClick(bar, QPoint(bar->width() / 2, 20)); }});
  EXPECT_EQ(grid->TopRow(), 1);
}

// An emptied or unreadable evaluation date is date 0: the field shows nothing and the analysis
// holds nothing, never the figures of the date shown before; in every analysis.
TEST_F(InvViewTest, AnEmptiedOrUnreadableDateShowsAnEmptyAnalysis) {
  const struct Case {
    TInvType type;
    const char* typed;
  } cases[] = {{itHolder, ""}, {itHolder, "2026/13/01"}, {itExpect, ""}, {itReally, ""}, {itBRate, ""}, {itPFolio, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.typed);
    frame_->FrameInit();
    if (c.type != itHolder) Run({Choose(frame_->InvTypeCombo, c.type)});
    ASSERT_EQ(frame_->InvType, c.type);
    Run({[&] {
      frame_->HDateEdit->setFocus();
      QTest::keyClick(frame_->HDateEdit, Qt::Key_Home);
      QTest::keyClick(frame_->HDateEdit, Qt::Key_End, Qt::ShiftModifier);
      QTest::keyClick(frame_->HDateEdit, Qt::Key_Delete);
      QTest::keyClicks(frame_->HDateEdit, c.typed);
      QTest::keyClick(frame_->HDateEdit, Qt::Key_Return);
    }});
    EXPECT_EQ(frame_->InvestDate, 0);
    EXPECT_EQ(frame_->HDateEdit->text(), "");
    if (c.type == itHolder || c.type == itReally || c.type == itExpect)
      EXPECT_EQ(frame_->InvestList->Count(), 1) << Names().join(" | ").toStdString();
    Save(QStringLiteral("inv_date_empty_%1").arg(int(c.type)));
  }
}

TEST_F(InvViewTest, ADataSetWithoutTradesShowsOneEmptyRow) {
  for (auto* t : {form_->TradeTable}) t->CreateTable();
  frame_->FrameInit();
  EXPECT_EQ(frame_->InvestGrid->RowCount(), 2);
  EXPECT_EQ(frame_->InvestList->Count(), 1);
}

}  // namespace
}  // namespace nktest
