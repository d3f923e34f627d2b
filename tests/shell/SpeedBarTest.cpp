// The speed bar: positions from the layout keys, the keys written when missing or broken, the
// caption layout, the two toggles through the bar's pop-up menu, the bar's height kept with the
// data set, the font-size caption and the buttons' commands.
#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "platform/IniFile.h"
#include "platform/Fonts.h"
#include "shell/IconSet.h"
#include "shell/SpeedBar.h"
#include "shell/SpeedBarGlyphs.h"
#include "store/Common.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/ShellDataSetFixture.h"

namespace {

using nk::IconIndexSet;

// Joins the left edges in control order, not in order on the bar; -1 stands for a hidden control.
QString Lefts(const nk::SpeedBarPlacement& p) {
  QStringList parts;
  for (int left : p.left) parts << QString::number(left);
  return parts.join(QLatin1Char(','));
}

// Entry k of a set is the place of control k on the bar. In the last case control 11 has place 2,
// control 12 place 3 and control 7 place 4, so their lefts run 60, 108, 158 although control 7
// comes first in the joined text.
TEST(SpeedBarLayout, PositionsOfTheShownControls) {
  // A button advances by 44, its 30 pixels plus 14. Control 7, the font size box, gets 4 pixels
  // more in front: 234 + 44 + 4 = 282. It is 58 wide, so the next control starts at 282 + 58 + 14
  // = 354. Places 101 and 102 hide the last two controls.
  EXPECT_EQ(Lefts(nk::PlaceSpeedBar(nk::kDefaultIconIndex)), QStringLiteral("14,58,102,146,190,234,282,354,398,442,-1,-1"));
  // The net-bank button after the handheld button: 442 + 44 + 2.
  EXPECT_EQ(Lefts(nk::PlaceSpeedBar({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 102})),
            QStringLiteral("14,58,102,146,190,234,282,354,398,442,488,-1"));
  // Both import buttons, then the combo last.
  EXPECT_EQ(Lefts(nk::PlaceSpeedBar({1, 101, 102, 103, 104, 105, 4, 106, 107, 108, 2, 3})),
            QStringLiteral("14,-1,-1,-1,-1,-1,158,-1,-1,-1,60,108"));
}

// A usable set has a count of exactly 12, and its places below 100 run 1, 2, 3 and so on with no
// gap or repeat. Places from 100 hide a control and need not follow one another, and a set that
// shows nothing is still usable.
TEST(SpeedBarLayout, WhichSetsAreUsedAsTheyStand) {
  struct Case {
    const char* name;
    int count;
    IconIndexSet index;
    bool valid;
  };
  // The two bad-count rows carry the default places, so only the count can make them fail. In the
  // gap row place 4 is absent while 11 is used; in the repeat row two controls claim place 3.
  const Case cases[] = {
      {"default", 12, nk::kDefaultIconIndex, true},
      {"count missing", 0, nk::kDefaultIconIndex, false},
      {"count 11", 11, nk::kDefaultIconIndex, false},
      {"all hidden", 12, {101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}, true},
      {"any hidden position from 100", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 250}, true},
      {"gap", 12, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 101, 102}, false},
      {"repeat", 12, {1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 101, 102}, false},
      {"between 13 and 99", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 40}, false},
      {"missing key (0)", 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 101, 102}, false},
      {"negative", 12, {-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 101, 102}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::ValidIconIndex(c.count, c.index), c.valid) << c.name;
    // A bad set is replaced as a whole by the default. No part of it is kept or repaired.
    EXPECT_EQ(nk::EffectiveIconIndex(c.count, c.index), c.valid ? c.index : nk::kDefaultIconIndex) << c.name;
  }
}

// The setting counts in tenths of the normal size, so 10 reads as 100 % and 6 as 60 %.
TEST(SpeedBarLayout, FontSizeCaption) {
  EXPECT_EQ(nk::FontSizeItemText(10), QStringLiteral("100 %"));
  EXPECT_EQ(nk::FontSizeItemText(6), QStringLiteral("60 %"));
}

// --- On the window -----------------------------------------------------------------------

class SpeedBar : public nktest::MainWindowTest {
 protected:
  // The given lines come straight after the section header and UserName, so they belong to
  // [SYSTEM]. They need their own CRLF endings.
  void WriteSettings(const QByteArray& system) {
    nktest::WriteAllBytes(SettingsFile(), "[SYSTEM]\r\nUserName=Yamada\r\n" + system);
  }
  QString Stored(const QString& key) {
    return nk::MemIniFile(SettingsFile()).ReadString(QStringLiteral("SYSTEM"), key, QStringLiteral("<none>"));
  }
  // Thirteen values: the count first, then the places of controls 1 to 12.
  QString StoredLayout() {
    QStringList values{Stored(QStringLiteral("IconCount"))};
    for (int k = 1; k <= 12; ++k) values << Stored(QStringLiteral("IconIndex%1").arg(k));
    return values.join(QLatin1Char(','));
  }
  // Reads the positions from the real controls, in control order with "-" for a hidden one.
  // isHidden() reports the control's own state, so this also works while the window is not on
  // screen, where isVisible() would be false.
  static QString ShownLefts(TMainForm& f) {
    QStringList parts;
    for (int k = 1; k <= 12; ++k) {
      QWidget* control = f.SpeedBarControl(k);
      parts << (control->isHidden() ? QStringLiteral("-") : QString::number(control->x()));
    }
    return parts.join(QLatin1Char(','));
  }
  // Right-clicks the bar like a user and returns the pop-up menu that opened.
  QMenu* OpenBarMenu(TMainForm& f) {
    // The point must hit bare bar in both states: x = 600 is right of the default layout's last
    // button, which starts at 442, and y = 1 is still inside the bar when it is only 3 pixels
    // high.
    const QPoint inBar = f.BtnPanel->mapTo(&f, QPoint(600, 1));
    // The click goes to the native window, so Qt itself finds the widget under the point. The
    // window handle must exist by then, which is why the callers do this inside RunWindow.
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, inBar);
    // Null when no popup opened or when it is not a menu, so callers compare the result with
    // BtnPopMenu before they click in it.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  // actionGeometry() is in the menu's own coordinates, and so is the click. The menu must be open
  // and the item visible for the point to mean anything.
  static void ClickItem(QMenu* menu, QAction* item) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
  }
};

TEST_F(SpeedBar, MissingKeysAreWrittenAsTheDefaultAndTheBarFollowsThem) {
  WriteSettings("DispUnit=3\r\n");
  TMainForm& f = MakeForm();
  f.ApplyIconLayout();
  // Applying the layout to a file without the keys also writes them: the count, ten shown places,
  // and 101 and 102 for the two hidden controls.
  EXPECT_EQ(StoredLayout(), QStringLiteral("12,1,2,3,4,5,6,7,8,9,10,101,102"));
  EXPECT_EQ(Stored(QStringLiteral("DispUnit")), QStringLiteral("3"));  // the rest of the file stays
  EXPECT_EQ(ShownLefts(f), QStringLiteral("14,58,102,146,190,234,282,354,398,442,-,-"));
  for (int k = 1; k <= 12; ++k) {
    QLabel* label = f.SpeedBarLabel(k);
    QWidget* control = f.SpeedBarControl(k);
    EXPECT_EQ(label->isHidden(), control->isHidden()) << k;
    // A label is centred under its control, whatever the two widths are, and is hidden together
    // with it.
    EXPECT_EQ(label->x(), control->x() + (control->width() - label->width()) / 2) << k;
    EXPECT_EQ(label->y(), 37) << k;
    // Control 7, the font size box, sits 6 pixels lower than the buttons.
    EXPECT_EQ(control->y(), k == 7 ? 11 : 5) << k;
  }
  EXPECT_EQ(f.AccountBtn->size(), QSize(30, 30));
  EXPECT_EQ(f.FontSizeCombo->width(), 58);
}

// A usable order is applied and left as stored. A broken one is replaced on the bar and in the
// file too, so the stored keys are compared as well as the positions.
TEST_F(SpeedBar, StoredOrderIsUsedAndBrokenOrdersGiveWayToTheDefault) {
  struct Case {
    const char* name;
    QByteArray keys;
    const char* lefts;
    const char* stored;
  };
  const Case cases[] = {
      {"net-bank button shown", "IconCount=12\r\nIconIndex1=1\r\nIconIndex2=2\r\nIconIndex3=3\r\nIconIndex4=4\r\nIconIndex5=5\r\n"
                               "IconIndex6=6\r\nIconIndex7=7\r\nIconIndex8=8\r\nIconIndex9=9\r\nIconIndex10=10\r\nIconIndex11=11\r\nIconIndex12=102\r\n",
       "14,58,102,146,190,234,282,354,398,442,488,-", "12,1,2,3,4,5,6,7,8,9,10,11,102"},
      {"a gap", "IconCount=12\r\nIconIndex1=1\r\nIconIndex2=3\r\nIconIndex3=4\r\nIconIndex4=5\r\nIconIndex5=6\r\n"
                "IconIndex6=7\r\nIconIndex7=8\r\nIconIndex8=9\r\nIconIndex9=10\r\nIconIndex10=11\r\nIconIndex11=101\r\nIconIndex12=102\r\n",
       "14,58,102,146,190,234,282,354,398,442,-,-", "12,1,2,3,4,5,6,7,8,9,10,101,102"},
      {"a position of 50", "IconCount=12\r\nIconIndex1=50\r\n", "14,58,102,146,190,234,282,354,398,442,-,-",
       "12,1,2,3,4,5,6,7,8,9,10,101,102"},
  };
  for (const Case& c : cases) {
    WriteSettings(c.keys);
    // The settings are written before the window is made and its layout applied, so each round
    // starts from that case's keys.
    TMainForm& f = MakeForm();
    f.ApplyIconLayout();
    EXPECT_EQ(ShownLefts(f), QLatin1String(c.lefts)) << c.name;
    EXPECT_EQ(StoredLayout(), QLatin1String(c.stored)) << c.name;
  }
}

// Without captions the controls move down 4 pixels, the buttons from 5 to 9 and the font size box
// from 11 to 15. Turning captions on again brings back only the labels whose control is shown.
TEST_F(SpeedBar, CaptionsOffLowerTheButtonsAndHideEveryLabel) {
  BtnCaption = false;
  TMainForm& f = MakeForm();
  f.ApplyIconLayout();
  f.ApplyBtnCaption();
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(f.SpeedBarControl(k)->y(), k == 7 ? 15 : 9) << k;
    EXPECT_TRUE(f.SpeedBarLabel(k)->isHidden()) << k;
  }
  BtnCaption = true;
  f.ApplyBtnCaption();
  EXPECT_EQ(f.AccountBtn->y(), 5);
  EXPECT_FALSE(f.AccountBtnLabel->isHidden());
  EXPECT_TRUE(f.AgurippaBtnLabel->isHidden());  // its button is hidden
}

// Each step starts from the state the one before it left: captions off, bar hidden, bar shown,
// then hidden again from the register.
TEST_F(SpeedBar, BothTogglesThroughTheBarsPopupMenu) {
  WireStandInFrames();
  WriteSettings("BtnCaption=1\r\n");
  TMainForm& f = MakeForm();
  // A shown viewer is what enables the menu items. The log is cleared next, so that opening the
  // viewer does not count in the later comparison.
  f.FrameTypeChange(ftViewer, vtBase);
  log.clear();

  RunWindow([&] {
    QMenu* menu = OpenBarMenu(f);
    // ASSERT inside the lambda leaves only the lambda, which keeps ClickItem from using a null
    // menu; the checks after RunWindow still run.
    ASSERT_EQ(menu, f.BtnPopMenu);
    EXPECT_EQ(f.BtnPanelPopMenu->text(), QStringLiteral("スピードバーを表示しない(&B)"));
    EXPECT_EQ(f.BtnCaptionPopMenu->text(), QStringLiteral("ボタン名称を表示しない(&L)"));
    EXPECT_TRUE(f.BtnCaptionPopMenu->isVisible());
    EXPECT_TRUE(f.BtnPanelPopMenu->isEnabled());
    ClickItem(menu, f.BtnCaptionPopMenu);
  });
  // The caption choice takes effect in the global, in the settings file and on the bar at once,
  // and marks the data set as changed.
  EXPECT_FALSE(BtnCaption);
  EXPECT_EQ(Stored(QStringLiteral("BtnCaption")), QStringLiteral("0"));
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(f.AccountBtn->y(), 9);
  EXPECT_TRUE(f.AccountBtnLabel->isHidden());

  // Cleared so that hiding the bar has to set the mark by itself.
  DataChanged = false;
  RunWindow([&] {
    QMenu* menu = OpenBarMenu(f);
    ASSERT_EQ(menu, f.BtnPopMenu);
    EXPECT_EQ(f.BtnCaptionPopMenu->text(), QStringLiteral("ボタン名称を表示する(&L)"));
    ClickItem(menu, f.BtnPanelPopMenu);
  });
  EXPECT_EQ(f.BtnPanel->height(), 3);
  EXPECT_TRUE(DataChanged);
  // The log was last cleared before the caption toggle, so this single entry also shows that
  // changing the captions does not reshow the viewer; changing the bar's height does.
  EXPECT_EQ(log, QStringList({"BaseReshow"}));

  // A hidden bar offers only to show it again.
  RunWindow([&] {
    QMenu* menu = OpenBarMenu(f);
    ASSERT_EQ(menu, f.BtnPopMenu);
    EXPECT_EQ(f.BtnPanelPopMenu->text(), QStringLiteral("スピードバーを表示する(&B)"));
    EXPECT_FALSE(f.BtnCaptionPopMenu->isVisible());
    ClickItem(menu, f.BtnPanelPopMenu);
  });
  EXPECT_EQ(f.BtnPanel->height(), 52);

  // The register shown: the viewer it came from and the register are shown again.
  log.clear();
  // ViewType names the viewer behind the register, and its reshow comes first in the log.
  ViewType = vtBud;
  f.FrameTypeChange(ftActual, vtBud);
  f.BtnPanelMenuClick();
  EXPECT_EQ(log, QStringList({"BudReshow", "ActualReshow"}));

  // With no data set the items are disabled; the View menu follows the same rules.
  f.FrameTypeChange(ftNone, vtBase);
  // Runs the popup's handler directly, as no menu needs to open to check the enabled states.
  f.BtnPopMenuPopup();
  EXPECT_FALSE(f.BtnPanelPopMenu->isEnabled());
  EXPECT_FALSE(f.BtnCaptionPopMenu->isEnabled());
  emit f.ViewerMenu->aboutToShow();
  EXPECT_FALSE(f.BtnPanelMenu->isEnabled());
  // The click made from the register hid the bar again, so the text offers to show it and the
  // caption item is gone.
  EXPECT_EQ(f.BtnPanelMenu->text(), QStringLiteral("スピードバーを表示する(&B)"));
  EXPECT_FALSE(f.BtnCaptionMenu->isVisible());
}

// The silver, gray and white lines lie inside the bar's own height: shown, the frames start 52
// pixels below its top; hidden, the bar is nothing but those three lines.
TEST_F(SpeedBar, EdgeLinesLieWithinTheBarsHeight) {
  WireStandInFrames();
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  // The pass for 52 ends by hiding the bar through its menu, which sets up the pass for 3. The
  // order of the heights therefore matters.
  for (int height : {52, 3}) {
    // Pending layout and resize events must be handled before the height and the frame position
    // are measured.
    QApplication::processEvents();
    ASSERT_EQ(f.BtnPanel->height(), height);
    const QImage bar = f.BtnPanel->grab().toImage();
    // The rows are counted from the bottom, so at height 3 these are rows 0, 1 and 2, the whole
    // bar. The column x = 600 is clear of the buttons.
    EXPECT_EQ(QColor(bar.pixel(600, height - 3)), QColor(192, 192, 192)) << height;
    EXPECT_EQ(QColor(bar.pixel(600, height - 2)), QColor(128, 128, 128)) << height;
    EXPECT_EQ(QColor(bar.pixel(600, height - 1)), QColor(255, 255, 255)) << height;
    EXPECT_EQ(f.FramePanel->mapTo(&f, QPoint()).y(), f.BtnPanel->mapTo(&f, QPoint()).y() + height) << height;
    if (height == 52) {
      RunWindow([&] {
        QMenu* menu = OpenBarMenu(f);
        ASSERT_EQ(menu, f.BtnPopMenu);
        ClickItem(menu, f.BtnPanelPopMenu);
      });
    }
  }
}

TEST_F(SpeedBar, FontSizeComboShowsTheSettingOrItsTextAlone) {
  TMainForm& f = MakeForm();
  FontSize = 10;
  f.FormShow(&f);  // no data set: nothing shown yet
  struct Case {
    int fontSize;
    int item;
    const char* caption;
  };
  // Size 6 is item 0 and 10 is item 4, but 18 is item 8, so the item does not follow from the size
  // by subtraction. 13 is not in the list: no item is selected, yet the caption still shows 130 %.
  const Case cases[] = {{10, 4, "100 %"}, {6, 0, "60 %"}, {18, 8, "180 %"}, {13, -1, "130 %"}};
  for (const Case& c : cases) {
    FontSize = c.fontSize;
    // The box is filled only with a data set open, so the name is set just for the call.
    DataFileName = UserPath + QStringLiteral("家計.nk6");
    f.FormShow(&f);
    DataFileName.clear();
    EXPECT_EQ(f.FontSizeCombo->ItemIndex(), c.item) << c.fontSize;
    EXPECT_EQ(f.FontSizeCombo->Caption(), QString::fromUtf8(c.caption)) << c.fontSize;
  }
}

TEST_F(SpeedBar, ButtonsAndLabelsRunTheirCommands) {
  WireStandInFrames();
  WireSpeedBarCommands();
  // Places 1 to 12 show the two import buttons as well, which the default layout hides and which
  // could not be clicked then.
  WriteSettings("IconCount=12\r\nIconIndex1=1\r\nIconIndex2=2\r\nIconIndex3=3\r\nIconIndex4=4\r\nIconIndex5=5\r\n"
                "IconIndex6=6\r\nIconIndex7=7\r\nIconIndex8=8\r\nIconIndex9=9\r\nIconIndex10=10\r\nIconIndex11=11\r\nIconIndex12=12\r\n");
  TMainForm& f = MakeForm();
  f.ApplyIconLayout();
  f.FrameTypeChange(ftViewer, vtBase);
  log.clear();
  RunWindow([&] {
    // The point (15, 15) is the middle of a 30 by 30 button. The casts give the list one common
    // element type.
    for (QWidget* button : {static_cast<QWidget*>(f.AccountBtn), static_cast<QWidget*>(f.CalendarBtn),
                            static_cast<QWidget*>(f.ReportBtn), static_cast<QWidget*>(f.BRateBtn),
                            static_cast<QWidget*>(f.SearchBtn), static_cast<QWidget*>(f.CalcuratorBtn),
                            static_cast<QWidget*>(f.PalmBtn), static_cast<QWidget*>(f.NetBankBtn),
                            static_cast<QWidget*>(f.AgurippaBtn)})
      QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseClick(f.ReportBtnLabel, Qt::LeftButton, {}, QPoint(3, 5));
    QTest::mouseClick(f.SearchBtnLabel, Qt::LeftButton, {}, QPoint(3, 5));
    QTest::mouseClick(f.AccountBtnLabel, Qt::LeftButton, {}, QPoint(3, 5));  // a plain label
  });
  // Nine buttons give nine entries, and the labels add two. The search label runs SearchMenu where
  // its button runs Search, and the account label adds nothing.
  EXPECT_EQ(log, QStringList({"AccAdd", "Calendar", "Report", "BRate", "Search", "Calc", "Palm", "DownLoad 4",
                              "DownLoad 5", "Report", "SearchMenu"}));

  // Disabled controls do nothing.
  f.FrameTypeChange(ftNone, vtBase);
  log.clear();
  RunWindow([&] {
    QTest::mouseClick(f.AccountBtn, Qt::LeftButton, {}, QPoint(15, 15));
    QTest::mouseClick(f.ReportBtnLabel, Qt::LeftButton, {}, QPoint(3, 5));
    QTest::mouseClick(f.CalcuratorBtn, Qt::LeftButton, {}, QPoint(15, 15));
  });
  // The calculator needs no data set, so its button still works; the account button and the report
  // label stay silent.
  EXPECT_EQ(log, QStringList({"Calc"}));
}

// --- The bar's height kept with the data set ----------------------------------------------

class SpeedBarDataSet : public nktest::ShellDataSetTest {};

// Here form_ is the fixture's data module and form is the main window. InitWrite and InitRead
// carry the bar's state between the window and the settings file in the work folder.
TEST_F(SpeedBarDataSet, ASetSavedWithTheBarHiddenReopensHidden) {
  nktest::WriteAllBytes(TempDBPath + QStringLiteral("Nokaru.BTF"), "[SYSTEM]\r\nUserName=Yamada\r\n");
  FrameType = ftViewer;
  {
    // The first window is destroyed at the end of this block, so the second can learn the state
    // only from the file.
    TMainForm form;
    form.BtnPanelMenuClick();
    ASSERT_EQ(form.BtnPanel->height(), 3);
    form_->InitWrite(false);
    // The stored value runs against the key's name: "1" is written while the bar is hidden and "0"
    // while it is shown. Sets saved earlier depend on this meaning.
    EXPECT_EQ(nk::MemIniFile(TempDBPath + QStringLiteral("Nokaru.BTF")).ReadString(QStringLiteral("SYSTEM"), QStringLiteral("BtnPanelVisible"), QString()),
              QStringLiteral("1"));
  }
  TMainForm form;
  // A new window starts with the bar shown; it is InitRead that hides it.
  EXPECT_EQ(form.BtnPanel->height(), 52);
  form_->InitRead();
  EXPECT_EQ(form.BtnPanel->height(), 3);
  form.BtnPanelMenuClick();
  form_->InitWrite(false);
  EXPECT_EQ(nk::MemIniFile(TempDBPath + QStringLiteral("Nokaru.BTF")).ReadString(QStringLiteral("SYSTEM"), QStringLiteral("BtnPanelVisible"), QString()),
            QStringLiteral("0"));
  FrameType = ftNone;
}

}  // namespace

namespace {

// The window with an open data set: the bar with captions, without captions, and hidden; then
// the layout dialog. With NK_SCREENSHOT_DIR set, the pictures are written there for a look.
class SpeedBarScreens : public nktest::MainWindowTest {};

TEST_F(SpeedBarScreens, WindowAndDialog) {
  nk::InstallFontSubstitutions();
  // The substitutions are the process's: the tests after this one measure with the fonts they
  // started with.
  const struct Restore {
    // Being a destructor, this also runs when an ASSERT ends the test early. The dialog is created
    // later and so is destroyed first, while the substitutions still hold. A family substituted by
    // InstallFontSubstitutions but not listed here would stay for later tests.
    ~Restore() {
      for (const char* family : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝"})
        QFont::removeSubstitutions(QString::fromUtf8(family));
    }
  } restore;
  WireStandInFrames();
  WireSpeedBarCommands();
  // Stands in for reading the data set, so FormShow goes on as after a successful opening though
  // the test writes no such file.
  nk::MainFormServices().ReadOpenedDataSet = [] { return true; };
  nktest::WriteAllBytes(SettingsFile(), "[SYSTEM]\r\nIconCount=12\r\nIconIndex1=1\r\nIconIndex2=2\r\nIconIndex3=3\r\n"
                                        "IconIndex4=4\r\nIconIndex5=5\r\nIconIndex6=6\r\nIconIndex7=7\r\nIconIndex8=8\r\n"
                                        "IconIndex9=9\r\nIconIndex10=10\r\nIconIndex11=11\r\nIconIndex12=101\r\n");
  TMainForm& f = MakeForm();
  f.resize(760, 300);
  DataFileName = UserPath + QStringLiteral("山田家の家計.nk6");
  DataUserName = QStringLiteral("山田 太郎");
  CurMonthStart = 0;  // no monthly backup due
  f.FormShow(&f);
  DataFileName.clear();
  const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
  // The picture is taken and checked even when no folder is set, so drawing the window is tested
  // in ordinary runs too.
  const auto shoot = [&](QWidget& w, const char* name) {
    const QImage shot = w.grab().toImage();
    EXPECT_FALSE(shot.isNull()) << name;
    if (!dir.isEmpty()) shot.save(dir + QLatin1Char('/') + QLatin1String(name));
    return shot;
  };
  EXPECT_EQ(FrameType, ftViewer);
  // The opened data set's layout: the net-bank button after the handheld one.
  EXPECT_FALSE(f.NetBankBtn->isHidden());
  EXPECT_EQ(f.NetBankBtn->x(), 488);
  EXPECT_TRUE(f.AgurippaBtn->isHidden());
  EXPECT_EQ(f.FontSizeCombo->Caption(), QStringLiteral("100 %"));
  shoot(f, "speedbar-captions.png");
  f.BtnCaptionMenuClick();
  shoot(f, "speedbar-no-captions.png");
  f.BtnPanelMenuClick();
  EXPECT_EQ(f.BtnPanel->height(), 3);
  shoot(f, "speedbar-hidden.png");
  // Undoes both toggles, so the dialog opens over a bar with its captions.
  f.BtnPanelMenuClick();
  f.BtnCaptionMenuClick();

  TIconSetForm dialog(&f);
  // show() returns at once, where a modal run would wait for a user.
  dialog.show();
  shoot(dialog, "iconset.png");
}

}  // namespace

namespace {

class SpeedBarPictures : public nktest::MainWindowTest {};

TEST_F(SpeedBarPictures, FilesWhenPresentDrawnOtherwise) {
  QDir().mkpath(ResourcePath);
  // A picture of 40 by 20 differs from the 48 by 24 of the drawn ones, so the size alone tells
  // which source was used.
  QImage two(40, 20, QImage::Format_RGB32);
  two.fill(Qt::red);
  ASSERT_TRUE(two.save(ResourcePath + QStringLiteral("btn_account.bmp"), "BMP"));  // found regardless of case
  // This file exists but cannot be decoded, which must lead to the drawn picture just as a missing
  // file does.
  nktest::WriteAllBytes(ResourcePath + QStringLiteral("Btn_Calendar.Bmp"), "not a picture");
  struct Case {
    int k;
    QSize glyph;
    QSize icon;
  };
  const Case cases[] = {
      {1, QSize(40, 20), QSize(20, 20)},  // the file, its left half in the dialog
      {2, QSize(48, 24), QSize(24, 24)},  // unreadable: drawn
      {3, QSize(48, 24), QSize(24, 24)},  // missing: drawn
      {7, QSize(48, 24), QSize(24, 24)},  // the font-size mark is used whole
  };
  // The dialog's icon is half as wide as the glyph: 40 by 20 gives 20 by 20, and 48 by 24 gives 24
  // by 24.
  for (const Case& c : cases) {
    EXPECT_EQ(nk::SpeedBarGlyph(c.k).size(), c.glyph) << c.k;
    EXPECT_EQ(nk::SpeedBarIcon(c.k).size(), c.icon) << c.k;
  }
  EXPECT_EQ(nk::DummyIcon().size(), QSize(24, 24));
}

TEST_F(SpeedBarPictures, ColourSchemeGreysTheBar) {
  TMainForm& f = MakeForm();
  EXPECT_EQ(f.BtnPanel->Color(), clWhite);
  // SetColorScheme is given no window and reaches the bar through this global. It is set back to
  // null right after, so that it does not outlive the test's window.
  MainForm = &f;
  SetColorScheme(1, 0);
  MainForm = nullptr;
  EXPECT_EQ(f.BtnPanel->Color(), nk::kSchemeWindowColor);
}

}  // namespace
