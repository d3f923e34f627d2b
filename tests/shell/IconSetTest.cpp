// The tool-bar layout dialog: drop positions and moves as tables, then the dialog itself driven
// by mouse presses, moves and releases on its icons, its pop-up menu and its buttons while it
// runs modally; and its opening from the Option menu.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "controls/CompoEsControls.h"
#include "platform/IniFile.h"
#include "shell/IconSet.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

using nk::IconIndexSet;

QString IconText(const IconIndexSet& index) {
  QStringList parts;
  for (int p : index) parts << QString::number(p);
  return parts.join(QLatin1Char(','));
}

TEST(IconLayout, PlacesOfTheTwoRows) {
  EXPECT_EQ(nk::IconPlace(1), QPoint(61, 88));
  EXPECT_EQ(nk::IconPlace(12), QPoint(61 + 48 * 11, 88));
  EXPECT_EQ(nk::IconPlace(101), QPoint(61, 216));
  EXPECT_EQ(nk::IconPlace(103), QPoint(61 + 96, 216));
}

// The starting layout has ten icons on the bar, positions 1 to 10, and two in the storage row, 101
// and 102. An expected position is one more than the number of other icons in the target row whose
// left edge is at or left of the drop. Icon 5 dropped at x 61 meets icon 1's edge at 61 and
// becomes 2; at x 60 it becomes 1. The result can therefore never leave a gap at the end of a row.
TEST(IconLayout, DropsAndMoves) {
  const IconIndexSet def = nk::kDefaultIconIndex;
  struct Case {
    const char* name;
    IconIndexSet start;
    int k;
    QPoint drop;  // top-left of the icon when released
    int position;
    const char* after;
  };
  // Entry k of each expected list is the new position of icon k. The icons behind the gap in the
  // old row close up, and those at or after the target in the new row make room: when icon 12 goes
  // to position 1, icons 1 to 10 become 2 to 11 while icon 11 stays at 101.
  const Case cases[] = {
      {"icon 1 to the far right of the storage row", def, 1, {61 + 48 * 8, 216}, 103, "103,1,2,3,4,5,6,7,8,9,101,102"},
      {"icon 5 with its left edge at 61", def, 5, {61, 88}, 2, "1,3,4,5,2,6,7,8,9,10,101,102"},
      {"icon 5 with its left edge at 60", def, 5, {60, 88}, 1, "2,3,4,5,1,6,7,8,9,10,101,102"},
      {"released where it was picked up", def, 5, {48 * 5 + 13, 88}, 5, "1,2,3,4,5,6,7,8,9,10,101,102"},
      {"moved a little within its slot", def, 5, {48 * 5 + 13 + 20, 88 + 10}, 5, "1,2,3,4,5,6,7,8,9,10,101,102"},
      {"stored icon far right on the bar", def, 11, {600, 88}, 11, "1,2,3,4,5,6,7,8,9,10,11,101"},
      {"stored icon far beyond the window", def, 12, {20000, 90}, 11, "1,2,3,4,5,6,7,8,9,10,101,11"},
      {"bar icon far right stays last", def, 2, {20000, 88}, 10, "1,10,2,3,4,5,6,7,8,9,101,102"},
      {"stored icon to the front of the bar", def, 12, {0, 0}, 1, "2,3,4,5,6,7,8,9,10,11,101,1"},
      {"stored icon to the end of its row", def, 11, {61 + 48 * 6, 300}, 102, "1,2,3,4,5,6,7,8,9,10,102,101"},
      {"bar icon to the front of the storage row", def, 10, {10, 140}, 101, "1,2,3,4,5,6,7,8,9,101,102,103"},
  };
  for (const Case& c : cases) {
    // The position comes from the layout before the move, and the move is then applied to that
    // same layout, so both functions are checked as the pair they form during a drop.
    const int position = nk::DropPosition(c.start, c.k, c.drop);
    EXPECT_EQ(position, c.position) << c.name;
    EXPECT_EQ(IconText(nk::MovedIcon(c.start, c.k, position)), QLatin1String(c.after)) << c.name;
  }
}

TEST(IconLayout, MenuItemsAtTheEndsOfEachRow) {
  const IconIndexSet def = nk::kDefaultIconIndex;
  struct Case {
    int k;
    bool show, hide, right, left;
  };
  // Show and hide depend on the row the icon is in; right and left depend on whether it has a
  // neighbour on that side within the same row.
  const Case cases[] = {
      {1, false, true, true, false},    // first of the bar
      {5, false, true, true, true},
      {10, false, true, false, true},   // last of the bar
      {11, true, false, true, false},   // first of the storage row
      {12, true, false, false, true},   // last of the storage row
  };
  for (const Case& c : cases) {
    const nk::IconMenuState s = nk::IconMenuFor(def, c.k);
    EXPECT_EQ(s.show, c.show) << c.k;
    EXPECT_EQ(s.hide, c.hide) << c.k;
    EXPECT_EQ(s.right, c.right) << c.k;
    EXPECT_EQ(s.left, c.left) << c.k;
  }
}

TEST(IconLayout, StorageRowRunsWithoutGaps) {
  // Storage positions keep their order but are renumbered from 101: icon 12 at 100 comes before
  // icon 11 at 250, so they become 101 and 102. The bar positions pass through unchanged.
  EXPECT_EQ(IconText(nk::CompactStorageRow({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 250, 100})), QStringLiteral("1,2,3,4,5,6,7,8,9,10,102,101"));
}

// --- The dialog --------------------------------------------------------------------------

class IconSetDialog : public nktest::MainWindowTest {
 protected:
  // Writes the whole file anew, with the position of icon k under IconIndexk. UserName is there so
  // that a test can check that storing a layout leaves other keys alone.
  void WriteLayout(const IconIndexSet& index) {
    QByteArray text = "[SYSTEM]\r\nUserName=Yamada\r\nIconCount=12\r\n";
    for (int k = 1; k <= 12; ++k) text += QStringLiteral("IconIndex%1=%2\r\n").arg(k).arg(index[k - 1]).toUtf8();
    nktest::WriteAllBytes(SettingsFile(), text);
  }
  // Opens the file again on every call, so it reports what reached the disk. A missing key shows
  // up as "-" in the joined text.
  QString StoredLayout() {
    const nk::MemIniFile ini(SettingsFile());
    QStringList values;
    for (int k = 1; k <= 12; ++k) values << ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("IconIndex%1").arg(k), QStringLiteral("-"));
    return values.join(QLatin1Char(','));
  }
  // Runs ExecuteIconSet; `act` works on the dialog from inside its modal loop.
  int Run(const std::function<void(TIconSetForm&)>& act) {
    // The call is queued before ExecuteIconSet blocks, and the modal loop then delivers it. The
    // act has to close the dialog with one of its buttons, because Run returns only once that loop
    // ends.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TIconSetForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      act(*dialog);
    });
    return ExecuteIconSet();
  }
  // Drags icon k so that its top-left ends at `target`: press, move, release.
  static void Drag(TIconSetForm& d, int k, QPoint target) {
    TPaintBoxEs* box = d.Icon(k);
    const QPoint grip(20, 15);
    const QPoint start = box->pos();
    QTest::mousePress(box, Qt::LeftButton, {}, grip);
    // Mouse points are relative to the icon, which travels with the mouse. The first move covers
    // half the way; the second is worked out from where the icon now stands. For icon 1 from
    // (61,88) to (445,230) the first step is (192,71), and from (253,159) the same step remains.
    QTest::mouseMove(box, grip + (target - start) / 2);
    QTest::mouseMove(box, grip + (target - box->pos()));
    QTest::mouseRelease(box, Qt::LeftButton, {}, grip);
  }
  static QString Layout(const TIconSetForm& d) { return IconText(d.Layout()); }
};

TEST_F(IconSetDialog, DraggingByMouse) {
  struct Case {
    const char* name;
    int k;
    QPoint target;
    const char* after;
  };
  // The targets lie a little off the row lines, such as y 230 against 216, so the later check of
  // the icon's place shows that a drop snaps to its slot.
  const Case cases[] = {
      {"icon 1 into the storage row", 1, {61 + 48 * 8, 230}, "103,1,2,3,4,5,6,7,8,9,101,102"},
      {"icon 5 to left edge 61", 5, {61, 90}, "1,3,4,5,2,6,7,8,9,10,101,102"},
      {"icon 5 to left edge 60", 5, {60, 90}, "2,3,4,5,1,6,7,8,9,10,101,102"},
      {"a stored icon far right on the bar", 12, {640, 95}, "1,2,3,4,5,6,7,8,9,10,101,11"},
  };
  for (const Case& c : cases) {
    // OK stores the moved layout, so the default has to be written again before the next case.
    WriteLayout(nk::kDefaultIconIndex);
    QString seen;
    QPoint placed;
    const int result = Run([&](TIconSetForm& d) {
      Drag(d, c.k, c.target);
      seen = Layout(d);
      placed = d.Icon(c.k)->pos();
      QTest::mouseClick(d.OkBtn, Qt::LeftButton);
    });
    EXPECT_EQ(result, mrOk) << c.name;
    EXPECT_EQ(seen, QLatin1String(c.after)) << c.name;
    // The icon's entry in the layout is turned back into a place: position 103 for icon 1 means
    // (157,216).
    EXPECT_EQ(placed, nk::IconPlace(seen.split(QLatin1Char(','))[c.k - 1].toInt())) << c.name;
    EXPECT_EQ(StoredLayout(), QLatin1String(c.after)) << c.name;
    EXPECT_TRUE(DataChanged) << c.name;
    // The flag is global and would otherwise still be set from this case when the next one checks
    // it.
    DataChanged = false;
  }
}

TEST_F(IconSetDialog, ADropAtThePickupPlaceChangesNothingAndPlaceholdersFillTheEmptySlots) {
  WriteLayout(nk::kDefaultIconIndex);
  Run([&](TIconSetForm& d) {
    TPaintBoxEs* box = d.Icon(5);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Layout(d), QStringLiteral("1,2,3,4,5,6,7,8,9,10,101,102"));
    EXPECT_EQ(box->pos(), QPoint(253, 88));
    // With ten icons on the bar, slots 11 and 12 are empty and show their placeholders.
    for (int s = 1; s <= 12; ++s) EXPECT_EQ(d.Dummy(s)->isVisible(), s > 10) << s;
    Drag(d, 3, {200, 250});  // one more stored: slot 10 empties
    EXPECT_TRUE(d.Dummy(10)->isVisible());
    QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
  });
}

TEST_F(IconSetDialog, PopupMenuItemsAtTheRowEndsAndTheirMoves) {
  WriteLayout(nk::kDefaultIconIndex);
  struct Case {
    int k;
    bool show, hide, right, left;
    const char* choose;  // item chosen
    const char* after;
  };
  // Right and left swap an icon with its neighbour. Hide and show append it to the other row: icon
  // 10 becomes 103 behind the two stored icons, and icon 11 becomes 11 while icon 12 closes up to
  // 101.
  const Case cases[] = {
      {1, false, true, true, false, "右に移す", "2,1,3,4,5,6,7,8,9,10,101,102"},
      {10, false, true, false, true, "表示しない", "1,2,3,4,5,6,7,8,9,103,101,102"},
      {11, true, false, true, false, "表示する", "1,2,3,4,5,6,7,8,9,10,11,101"},
      {12, true, false, false, true, "左に移す", "1,2,3,4,5,6,7,8,9,10,102,101"},
  };
  for (const Case& c : cases) {
    Run([&](TIconSetForm& d) {
      QTest::mouseClick(d.Icon(c.k), Qt::RightButton, {}, QPoint(20, 20));
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_EQ(menu, d.IconPopMenu) << c.k;
      EXPECT_EQ(d.ShowPopMenu->isEnabled(), c.show) << c.k;
      EXPECT_EQ(d.HidePopMenu->isEnabled(), c.hide) << c.k;
      EXPECT_EQ(d.RightPopMenu->isEnabled(), c.right) << c.k;
      EXPECT_EQ(d.LeftPopMenu->isEnabled(), c.left) << c.k;
      for (QAction* item : menu->actions()) {
        if (item->text() != QString::fromUtf8(c.choose)) continue;
        // The item is clicked at its own rectangle in the open menu, so the choice takes the same
        // route as a user's.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
      }
      EXPECT_EQ(Layout(d), QLatin1String(c.after)) << c.k;
      // Cancel leaves the file as it was, so one WriteLayout before the loop serves all the cases.
      QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
    });
  }
}

TEST_F(IconSetDialog, DefaultThenOkWritesTheDefaultAndCancelWritesNothing) {
  // A layout unlike the default, with icon 3 stored, so that the effect of the Default button can
  // be told from doing nothing.
  WriteLayout({2, 1, 101, 3, 4, 5, 6, 7, 8, 9, 10, 102});
  const QByteArray before = nktest::ReadAllBytes(SettingsFile());
  int result = Run([&](TIconSetForm& d) {
    Drag(d, 1, {61, 230});
    QTest::mouseClick(d.CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(nktest::ReadAllBytes(SettingsFile()), before);
  EXPECT_FALSE(DataChanged);

  result = Run([&](TIconSetForm& d) {
    // The second dialog starts from the file again; the drag that was cancelled has left no trace.
    EXPECT_EQ(Layout(d), QStringLiteral("2,1,101,3,4,5,6,7,8,9,10,102"));
    QTest::mouseClick(d.DefaultBtn, Qt::LeftButton);
    // Default moves the icons at once, before OK: icon 11 is back at the first storage place.
    EXPECT_EQ(d.Icon(11)->pos(), QPoint(61, 216));
    QTest::mouseClick(d.OkBtn, Qt::LeftButton);
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(StoredLayout(), QStringLiteral("1,2,3,4,5,6,7,8,9,10,101,102"));
  EXPECT_EQ(nk::MemIniFile(SettingsFile()).ReadString(QStringLiteral("SYSTEM"), QStringLiteral("UserName"), QString()),
            QStringLiteral("Yamada"));
  EXPECT_TRUE(DataChanged);
}

TEST_F(IconSetDialog, OpensFromTheOptionMenuAndTheBarFollowsOk) {
  WriteLayout(nk::kDefaultIconIndex);
  TMainForm& f = MakeForm();
  MainForm = &f;
  f.FrameTypeChange(ftViewer, vtInv);
  // Emitting the signal runs the menu's own update of its items without opening the menu.
  emit f.OptionMenu->aboutToShow();
  EXPECT_FALSE(f.IconSetMenu->isEnabled());
  f.FrameTypeChange(ftViewer, vtBase);
  f.ApplyIconLayout();
  bool dialogSeen = false;
  RunWindow([&] {
    // Queued before the clicks, because the click on the menu item does not return until the
    // dialog has closed.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<TIconSetForm*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialogSeen = true;
      Drag(*dialog, 12, {40, 95});  // the Agurippa button to the front
      QTest::mouseClick(dialog->OkBtn, Qt::LeftButton);
    });
    // The Option menu opened by the mouse, its item chosen by the mouse.
    QTest::mouseClick(f.MainMenu, Qt::LeftButton, {}, f.MainMenu->actionGeometry(f.OptionMenu->menuAction()).center());
    EXPECT_TRUE(f.IconSetMenu->isEnabled());
    QTest::mouseClick(f.OptionMenu, Qt::LeftButton, {}, f.OptionMenu->actionGeometry(f.IconSetMenu).center());
  });
  // Cleared before the checks, so that the global does not go on pointing at this test's form.
  MainForm = nullptr;
  EXPECT_TRUE(dialogSeen);
  EXPECT_EQ(StoredLayout(), QStringLiteral("2,3,4,5,6,7,8,9,10,11,101,1"));
  EXPECT_FALSE(f.AgurippaBtn->isHidden());
  // Icon 12 was dropped left of x 61 and took position 1, so its button now leads the bar. The
  // bar's own step is 46 pixels, not the dialog's 48.
  EXPECT_EQ(f.AgurippaBtn->x(), 16);
  EXPECT_EQ(f.AccountBtn->x(), 16 + 46);
}

}  // namespace
