#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"

namespace {

TEST(BtnLabelEs, AutoSizeKeepsTheEdgeOfItsAlignment) {
  const TRect before(100, 10, 164, 28);
  struct Case {
    TAlignment alignment;
    TRect expected;
  } cases[] = {
      {taLeftJustify, TRect(100, 10, 184, 34)},
      {taRightJustify, TRect(80, 10, 164, 34)},
      {taCenter, TRect(90, 10, 174, 34)},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::BtnLabelAutoBounds(before, 80, 20, c.alignment), c.expected) << c.alignment;
  EXPECT_EQ(nk::BtnLabelAutoBounds(TRect(-3, 0, 0, 10), 0, 0, taCenter).Left, -3) << "halves truncate toward zero";

  QWidget parent;
  TBtnLabelEs label(&parent);
  label.setGeometry(100, 10, 64, 18);
  label.SetAlignment(taRightJustify);
  label.SetAutoSize(true);
  label.SetCaption("short");
  const int right = label.geometry().right();
  label.SetCaption("a much longer caption");
  EXPECT_EQ(label.geometry().right(), right);
  EXPECT_GT(label.width(), 64);
}

TEST(BtnLabelEs, ReleaseDropsTheFrameUntilTheNextMove) {
  QWidget parent;
  TBtnLabelEs label(&parent);
  int clicks = 0;
  label.OnClick = [&](QObject*) { ++clicks; };
  parent.show();
  QTest::mouseMove(&label, QPoint(5, 5));
  EXPECT_TRUE(label.HoverShown());
  QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(label.ButtonHeld());
  QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(label.HoverShown());
  EXPECT_EQ(clicks, 1);
  QTest::mouseMove(&label, QPoint(6, 5));
  EXPECT_TRUE(label.HoverShown());
}

struct RadioFixture : ::testing::Test {
  QWidget window;
  TRadioGroupEs* group = new TRadioGroupEs(&window);
  int clicks = 0;
  void SetUp() override {
    new QVBoxLayout(&window);
    window.layout()->addWidget(group);
    group->SetItems({"一", "二", "三"});
    group->OnClick = [this](QObject*) { ++clicks; };
    window.show();
  }
};

TEST_F(RadioFixture, WithoutDeleteKeyNoIndexThereIsAlwaysAChoice) {
  group->SetItemIndex(2);
  clicks = 0;
  group->SetItemIndex(-1);
  EXPECT_EQ(group->ItemIndex(), 0);
  group->Buttons(0)->setFocus();
  QTest::keyClick(group->Buttons(0), Qt::Key_Delete);
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(clicks, 1) << "only the change to the first button clicked";
}

// Only a change of the choice is told: clicking or pressing Space on the item already chosen
// leaves the window as it was (a report would otherwise re-apply its level and lose the user's
// open branches).
TEST_F(RadioFixture, OnlyAChangedChoiceIsTold) {
  group->SetItemIndex(1);
  clicks = 0;
  nktest::UserClick(group->Buttons(1));
  EXPECT_EQ(clicks, 0) << "click on the chosen item";
  group->Buttons(1)->setFocus();
  nktest::UserKey(group->Buttons(1), Qt::Key_Space);
  EXPECT_EQ(clicks, 0) << "Space on the chosen item";
  nktest::UserClick(group->Buttons(2));
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1) << "click on another item";
  nktest::UserClick(group->Buttons(2));
  EXPECT_EQ(clicks, 1) << "the same item again";
}

TEST_F(RadioFixture, DeleteKeyClearsTheChoiceAndClicksOnce) {
  group->DeleteKeyNoIndex = true;
  group->SetItemIndex(1);
  clicks = 0;
  QTest::keyClick(group->Buttons(1), Qt::Key_Delete);
  EXPECT_EQ(group->ItemIndex(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(group->Buttons(i)->isChecked());
  EXPECT_EQ(clicks, 1);
  group->SetItemIndex(0);
  EXPECT_EQ(group->ItemIndex(), 0) << "the buttons stay exclusive afterwards";
  group->Buttons(2)->click();
  EXPECT_EQ(group->ItemIndex(), 2);
}

// New items reach the buttons there are: a window may set them while one of the buttons is
// being clicked (its focus change makes another field refill the group), so the clicked button
// must live on, take its new caption and take the click.
TEST_F(RadioFixture, ItemsSetDuringAClickKeepTheClickedButton) {
  auto* field = new QLineEdit(&window);
  window.layout()->addWidget(field);
  struct Refill : QObject {
    TRadioGroupEs* group;
    QStringList items;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::FocusOut) group->SetItems(items);
      return false;
    }
  } refill;
  refill.group = group;
  field->installEventFilter(&refill);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  struct Case {
    QStringList items;
    int click;
  } cases[] = {{{"い", "ろ", "は"}, 1}, {{"甲", "乙"}, 0}, {{"Ａ", "Ｂ", "Ｃ", "Ｄ"}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items.join(u',').toStdString());
    refill.items = c.items;
    field->setFocus();
    QApplication::processEvents();
    QPointer<QRadioButton> clicked = group->Buttons(c.click);
    ASSERT_NE(clicked, nullptr);
    clicks = 0;
    nktest::UserClick(clicked, QPoint(6, clicked->height() / 2));
    QApplication::processEvents();
    ASSERT_FALSE(clicked.isNull()) << "the clicked button lives on";
    EXPECT_EQ(group->Buttons(c.click), clicked.data());
    EXPECT_EQ(group->Items(), c.items);
    EXPECT_EQ(clicked->text(), c.items[c.click]);
    EXPECT_EQ(group->ItemIndex(), c.click);
    EXPECT_TRUE(clicked->hasFocus());
    EXPECT_EQ(clicks, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList shown;
    for (QRadioButton* b : group->findChildren<QRadioButton*>()) shown << b->text();
    EXPECT_EQ(shown.size(), c.items.size()) << "surplus buttons are gone";
    for (int i = 0; i < int(c.items.size()); ++i) EXPECT_TRUE(group->Buttons(i)->isVisible()) << i;
  }
}

TEST(EnterKeyNextFocus, CheckBoxAndRadioGroupPassTheFocusOn) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* check = new TCheckBoxEs(&window);
  auto* group = new TRadioGroupEs(&window);
  auto* last = new TCheckBoxEs(&window);
  layout->addWidget(check);
  layout->addWidget(group);
  layout->addWidget(last);
  group->SetItems({"a", "b"});
  group->SetItemIndex(0);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  check->setFocus();
  QTest::keyClick(check, Qt::Key_Return);
  EXPECT_FALSE(check->isChecked());
  EXPECT_TRUE(group->Buttons(0)->hasFocus());
  QTest::keyClick(group->Buttons(0), Qt::Key_Return);
  EXPECT_TRUE(last->hasFocus());
  check->EnterKeyNextFocus = false;
  check->setFocus();
  QTest::keyClick(check, Qt::Key_Return);
  EXPECT_TRUE(check->hasFocus());
}

// Only a typed Enter passes the focus on: Ctrl+Enter and Alt+Enter leave it where it is, while
// Shift+Enter still types Enter.
TEST(EnterKeyNextFocus, EnterWithCtrlOrAltKeepsTheFocus) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* check = new TCheckBoxEs(&window);
  auto* group = new TRadioGroupEs(&window);
  auto* last = new TCheckBoxEs(&window);
  layout->addWidget(check);
  layout->addWidget(group);
  layout->addWidget(last);
  group->SetItems({"現金", "カード"});
  group->SetItemIndex(0);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  struct Case {
    QWidget* from;
    Qt::KeyboardModifiers modifiers;
    QWidget* focus;
  } cases[] = {
      {check, Qt::ControlModifier, check},
      {check, Qt::AltModifier, check},
      {check, Qt::ShiftModifier, group->Buttons(0)},
      {group->Buttons(0), Qt::ControlModifier, group->Buttons(0)},
      {group->Buttons(0), Qt::AltModifier, group->Buttons(0)},
      {group->Buttons(0), Qt::ShiftModifier, last},
  };
  for (const Case& c : cases) {
    c.from->setFocus();
    QApplication::processEvents();
    nktest::UserKey(c.from, Qt::Key_Return, c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.from->metaObject()->className() << " " << int(c.modifiers);
  }
}

TEST(ShortHelpBtn, PopupPlacementKeepsInsideTheWorkArea) {
  const TRect area(0, 0, 1920, 1040);
  // Centred below the button.
  EXPECT_EQ(nk::HelpPopupRect(Bounds(500, 100, 16, 16), 84, 12, 2, area), Bounds(458, 116, 100, 36));
  // Next to the right edge: shifted left to end at the area's edge.
  EXPECT_EQ(nk::HelpPopupRect(Bounds(1900, 100, 16, 16), 84, 12, 2, area), Bounds(1820, 116, 100, 36));
  // At the bottom: moved up; at the left: moved right.
  EXPECT_EQ(nk::HelpPopupRect(Bounds(0, 1030, 16, 16), 84, 12, 2, area), Bounds(0, 1004, 100, 36));
  // Larger than a small work area beside a second monitor: starts at the area's corner, so its
  // text begins on the screen.
  const TRect small(1920, 0, 2020, 60);
  EXPECT_EQ(nk::HelpPopupRect(Bounds(1990, 40, 16, 16), 184, 12, 4, small), Bounds(1920, 0, 200, 68));
}

TEST(ShortHelpBtn, ClickShowsTheLinesUntilAKeyAndAlwaysClicks) {
  QWidget window;
  auto* button = new TShortHelpBtn(&window);
  int clicks = 0;
  button->OnClick = [&](QObject*) { ++clicks; };
  window.show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1) << "no lines: no pop-up, still a click";

  button->SetHelpItems({"一行目", "二行目の説明"});
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QWidget* popup = button->PopupWidget();
    shown = popup && popup->isVisible() && popup->width() > 16;
    if (popup) QTest::keyClick(popup, Qt::Key_Space);
  });
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(shown);
  EXPECT_EQ(button->PopupWidget(), nullptr);
  EXPECT_EQ(clicks, 2);
}

// The question mark is drawn in grey: its darkest pixels are grey, none black.
TEST(ShortHelpBtn, TheQuestionMarkIsGrey) {
  QWidget window;
  window.resize(40, 40);
  auto* button = new TShortHelpBtn(&window);
  button->move(10, 10);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage image = button->grab().toImage();
  int darkest = 255, ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int g = qGray(image.pixel(x, y));
      darkest = std::min(darkest, g);
      if (g < 200) ++ink;
    }
  EXPECT_GT(ink, 5) << "a mark is drawn";
  EXPECT_GE(darkest, 110) << "no black ink";
  EXPECT_LE(darkest, 150) << "grey ink";
}

// The captions of the windows' speed buttons ("閉じる" of today's status and of the investment
// analysis, the budget viewer's "×" and "»", the report windows' "表示設定") are drawn in the
// button's text colour, black, as a working button's; only a disabled one is grey.
TEST(SpeedButtonEs, TheCaptionTakesTheButtonsTextColour) {
  struct Case {
    const char16_t* caption;
    int width, height;
  } cases[] = {{u"閉じる", 40, 26}, {u"×", 18, 18}, {u"»", 18, 18}, {u"表示設定", 64, 24}};
  for (const Case& c : cases) {
    const QString caption = QString::fromUtf16(c.caption);
    QWidget window;
    window.resize(c.width + 20, c.height + 20);
    auto* button = new TSpeedButtonEs(&window);
    button->setGeometry(10, 10, c.width, c.height);
    button->SetSCaption(caption);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto darkest = [button] {
      const QImage image = button->grab().toImage();
      int d = 255;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) d = std::min(d, qGray(image.pixel(x, y)));
      return d;
    };
    EXPECT_LE(darkest(), 40) << caption.toStdString() << ": black ink";
    button->setEnabled(false);
    const int disabled = darkest();
    EXPECT_GE(disabled, 90) << caption.toStdString() << ": a disabled caption is grey";
    EXPECT_LE(disabled, 150) << caption.toStdString();
  }
}

QImage Pattern(int w, int h, int seed) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 37 + seed) % 256, (y * 53 + seed) % 256, (x * y + seed) % 256));
  return img;
}

TEST(CrystalBmp, LaysOverAndRestoresExactly) {
  QImage surface = Pattern(40, 30, 7);
  const QImage before = surface;
  TCrystalBmp overlay;
  overlay.SetSize(10, 8);
  overlay.Image() = Pattern(10, 8, 99);
  overlay.Init(clWhite, SRCAND);
  overlay.Restore();
  EXPECT_EQ(surface, before) << "nothing laid over: nothing to restore";
  overlay.SaveDraw(5, 6, &surface);
  EXPECT_NE(surface, before);
  // With a white mask the composed image is background AND image.
  const QImage back = before.copy(5, 6, 10, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(surface.pixel(5 + x, 6 + y) & 0xFFFFFF, back.pixel(x, y) & overlay.Image().pixel(x, y) & 0xFFFFFF);
  overlay.Restore();
  EXPECT_EQ(surface, before);
}

TEST(CrystalBmp, GreyMaskLightensTheBackground) {
  TCrystalBmp overlay;
  overlay.SetSize(1, 1);  // white image: the lightened background shows as it is
  overlay.Init(RGBColor(160, 160, 160), SRCAND);
  QImage back(1, 1, QImage::Format_RGB32);
  back.setPixel(0, 0, qRgb(0, 100, 255));
  const QRgb out = overlay.Compose(back).pixel(0, 0);
  EXPECT_EQ(qRed(out), 255 - (255 * 160) / 255);
  EXPECT_EQ(qGreen(out), 255 - (155 * 160) / 255);
  EXPECT_EQ(qBlue(out), 255);
}

}  // namespace
