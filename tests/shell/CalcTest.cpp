/*
 * Drives the calculator window with simulated mouse clicks and key presses and compares the text
 * on its display with the expected figures; two plain tests check number formatting and window
 * placement without a window. The fixture opens the window through ExecuteCalc, picks it up from
 * CalcWindow and clears the calculator's state before and after each test. Input is sent inside
 * WhileRunning, and most expectations are read once it has returned. Loops over cases reset the
 * state after each case, because an open window is kept by the next open, display included.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "common/DrawnTexts.h"
#include "common/ProgramFonts.h"
#include "common/TextPrinters.h"
#include "common/UserInput.h"
#include "controls/CompoEsCalc.h"
#include "shell/Calc.h"

namespace {

// Runs the event loop while `act` runs from a timer, as events arrive while the user works.
void WhileRunning(const std::function<void()>& act) {
  QEventLoop loop;
  // The zero timer fires only once exec is running, so quit always has a running loop to end; a
  // quit before exec would be lost. Capturing by reference holds because exec blocks until the
  // timer has run.
  QTimer::singleShot(0, [&] {
    act();
    loop.quit();
  });
  loop.exec();
}

// Tag of the key a character stands for ('=' equals, '%' percent).
int TagOf(char c) { return nk::CalcEngine::KeyOfChar(QChar(c)); }

struct CalcTest : ::testing::Test {
  void SetUp() override { nk::ResetCalcState(); }
  void TearDown() override { nk::ResetCalcState(); }

  // The arguments matter only when no window is open; otherwise the existing window comes back
  // with its display unchanged.
  TCalcForm* Open(int taxRate = 0, int taxMode = 0, QPoint at = QPoint(100, 100)) {
    ExecuteCalc(at.x(), at.y(), taxRate, taxMode);
    return nk::CalcWindow();
  }
  static QString Display(TCalcForm* form) { return form->CalcNum->text(); }
  // Each character goes through its tag to the button of that tag, so keys may hold only
  // characters that have a button.
  static void Click(TCalcForm* form, const char* keys) {
    for (const char* p = keys; *p; ++p) QTest::mouseClick(form->Key(TagOf(*p)), Qt::LeftButton);
  }
  // The characters go to the form itself, which takes the keyboard path instead of the buttons.
  static void Type(TCalcForm* form, const char* keys) {
    for (const char* p = keys; *p; ++p) QTest::keyClick(form, *p);
  }
};

// Separators belong to the whole part only. 1000.1 has no exact binary form, so its case also
// shows that no stray digits appear after the last real decimal.
TEST(FormatCalcValue, SeparatorsDecimalsAndZero) {
  const struct {
    long double value;
    const char* text;
  } cases[] = {{0, "0"},          {5, "5"},       {-123, "-123"},           {-1234, "-1,234"},
               {1234567, "1,234,567"}, {0.5L, "0.5"}, {1.25L, "1.25"}, {1000.1L, "1,000.1"}};
  for (const auto& c : cases) EXPECT_EQ(nk::FormatCalcValue(c.value), QString(c.text)) << c.text;
}

TEST_F(CalcTest, SequencesByClicksAndByTypedKeys) {
  // The limit of 13 counts characters as displayed, commas and minus sign included. 9,999,800,001
  // has 13 and passes, while 10,000,000,000 has 14 and overflows; -1,000,000,000 also has 14, but
  // -999,999,999 only 12.
  const struct {
    const char* keys;
    // With a tax rate, percent adds tax instead: 8% of 999 is 79.92, which mode 0 keeps, mode 1
    // brings to 80 and mode 2 to 79.
    int taxRate, taxMode;
    const char* display;
  } cases[] = {
      {"1234567", 0, 0, "1,234,567"},
      {"0.5", 0, 0, "0.5"},
      {"12345678901234", 0, 0, "1,234,567,890"},  // the fourteenth character is refused
      {"200+10%", 0, 0, "220"},                    // percent of the pending sum
      {"1000%", 8, 2, "1,080"},                    // plus tax, cut
      {"999%", 8, 2, "1,078"},                     // 79.92 cut to 79
      {"999%", 8, 1, "1,079"},
      {"999%", 8, 0, "1,078.92"},
      {"5/0=", 0, 0, "5"},                          // division by zero keeps the accumulator
      {"100000*100000=", 0, 0, "Overflow"},
      {"99999*99999=", 0, 0, "9,999,800,001"},
      {"0-1000000000=", 0, 0, "Overflow"},
      {"0-999999999=", 0, 0, "-999,999,999"},
      {"5+3e7=", 0, 0, "12"},                       // clear entry keeps the pending operation
      {"5+3c2=", 0, 0, "2"},                        // clear forgets it
      {"1234b", 0, 0, "123"},
  };
  for (const auto& c : cases) {
    for (bool byKeys : {false, true}) {
      TCalcForm* form = Open(c.taxRate, c.taxMode);
      ASSERT_NE(form, nullptr);
      WhileRunning([&] { byKeys ? Type(form, c.keys) : Click(form, c.keys); });
      EXPECT_EQ(Display(form), QString(c.display)) << c.keys << (byKeys ? " typed" : " clicked");
      // Without this the typed run would start on the display left by the clicked one, and the
      // next case would keep the old tax settings.
      nk::ResetCalcState();
    }
  }
}

TEST_F(CalcTest, PercentKeyCaptionAndPendingOperationKeyStaysDown) {
  TCalcForm* form = Open(8, 0);
  EXPECT_EQ(form->Key(nk::ckPercent)->text(), "+税");
  WhileRunning([&] { Click(form, "5+"); });
  EXPECT_TRUE(form->Key(nk::ckPlus)->isChecked());
  EXPECT_FALSE(form->Key(nk::ckTimes)->isChecked());
  // Nothing is calculated here: the 5 stays and only the operation changes, so 3= gives 5 * 3 =
  // 15.
  WhileRunning([&] { Click(form, "*"); });
  EXPECT_TRUE(form->Key(nk::ckTimes)->isChecked()) << "the new operation replaces the pending one";
  EXPECT_FALSE(form->Key(nk::ckPlus)->isChecked());
  WhileRunning([&] { Click(form, "3="); });
  EXPECT_EQ(Display(form), "15");
  // The loop relies on the tags of the four operations being consecutive, from plus to divide.
  for (int tag = nk::ckPlus; tag <= nk::ckDivide; ++tag) EXPECT_FALSE(form->Key(tag)->isChecked());
  nk::ResetCalcState();
  EXPECT_EQ(Open(0, 0)->Key(nk::ckPercent)->text(), "％");
}

TEST_F(CalcTest, EditPanelCutCopyPasteAndAKeyOnlyHidesIt) {
  TCalcForm* form = Open();
  QClipboard* clipboard = QGuiApplication::clipboard();
  // The clipboard outlives a single test, and leftover text could enable paste and open the panel.
  clipboard->clear();
  WhileRunning([&] { QTest::mouseClick(form->CalcNum, Qt::LeftButton); });
  EXPECT_FALSE(form->EditPanel->isVisible()) << "nothing to cut, copy or paste";

  WhileRunning([&] {
    Type(form, "1234");
    QTest::mouseClick(form->CalcNum, Qt::LeftButton);
  });
  ASSERT_TRUE(form->EditPanel->isVisible());
  EXPECT_TRUE(form->CutBtn->isEnabled());
  // The clipboard is still empty, so the panel opened for cut and copy alone.
  EXPECT_FALSE(form->PasteBtn->isEnabled());
  WhileRunning([&] { QTest::mouseClick(form->CopyBtn, Qt::LeftButton); });
  EXPECT_EQ(clipboard->text(), "1,234");
  EXPECT_FALSE(form->EditPanel->isVisible());
  EXPECT_EQ(Display(form), "1,234");

  WhileRunning([&] {
    QTest::mouseClick(form->CalcNum, Qt::LeftButton);
    QTest::mouseClick(form->CutBtn, Qt::LeftButton);
  });
  EXPECT_EQ(Display(form), "0");
  EXPECT_EQ(clipboard->text(), "1,234");

  // The display is 0 after the cut, so from here on the panel opens because of this text.
  clipboard->setText(QStringLiteral("5000.50"));
  WhileRunning([&] {
    QTest::mouseClick(form->CalcNum, Qt::LeftButton);
    QTest::keyClick(form, '7');  // only hides the panel
  });
  EXPECT_FALSE(form->EditPanel->isVisible());
  EXPECT_EQ(Display(form), "0");
  WhileRunning([&] {
    QTest::mouseClick(form->CalcNum, Qt::LeftButton);
    QTest::mouseClick(form->Key(1), Qt::LeftButton);  // a key below the panel only hides it too
  });
  EXPECT_FALSE(form->EditPanel->isVisible());
  EXPECT_EQ(Display(form), "0");
  WhileRunning([&] {
    QTest::mouseClick(form->CalcNum, Qt::LeftButton);
    QTest::mouseClick(form->PasteBtn, Qt::LeftButton);
  });
  EXPECT_EQ(Display(form), "5,000.5");
  WhileRunning([&] { Type(form, "+1="); });
  EXPECT_EQ(Display(form), "5,001.5") << "the pasted value is the display's value";
}

// Paste takes a figure by the rule the amount fields and the pop-up calculator paste with: a
// text they refuse is not offered (its leading digits are no figure it shows), a figure with
// its unit is.
TEST_F(CalcTest, PasteOffersOnlyWhatAnAmountFieldTakes) {
  const struct {
    const char16_t* clip;
    const char* shown;  // null: paste not offered
  } cases[] = {{u"12-3", nullptr},          {u" 1 2 ", nullptr}, {u"12,34", nullptr}, {u"１２３", nullptr},
               {u"2,500円\r\n", "2,500"}, {u"-1,234.5", "-1,234.5"}};
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const auto& c : cases) {
    const QString clip = QString::fromUtf16(c.clip);
    SCOPED_TRACE(clip.toStdString());
    TCalcForm* form = Open();
    clipboard->setText(clip);
    // A new window shows 0, which offers nothing to cut or copy, so the panel opens only if the
    // clipboard text can be pasted.
    WhileRunning([&] { nktest::UserClick(form->CalcNum); });
    EXPECT_EQ(form->EditPanel->isVisible(), c.shown != nullptr);
    EXPECT_EQ(form->PasteBtn->isEnabled(), c.shown != nullptr);
    if (c.shown != nullptr) {
      WhileRunning([&] { nktest::UserClick(form->PasteBtn); });
      EXPECT_EQ(Display(form), QString(c.shown));
    }
    nk::ResetCalcState();
  }
}

// A pasted value keeps every digit and its value: only typing is held to 13 characters. One wider
// than the display is drawn as "#" marks, never as its right end alone, and Back space takes its
// last digit, not all past the thirteenth character.
TEST_F(CalcTest, PasteKeepsEveryDigitOfTheValue) {
  const nktest::ScopedProgramFonts fonts;  // the display's font, as at the program's start
  // Equals applies the 13-character limit that pasting skips. 12,345,678,901 has 14 characters in
  // its whole part and overflows; 1,234.56789012 also has 14, but dropping its last decimal makes
  // it fit.
  const struct {
    const char* clip;
    const char* shown;
    const char* afterEquals;
    const char* afterBackSpace;
  } cases[] = {
      {"12345678901", "12,345,678,901", "Overflow", "1,234,567,890"},
      {"123456789012345", "123,456,789,012,345", "Overflow", "12,345,678,901,234"},
      {"1234.56789012", "1,234.56789012", "1,234.5678901", "1,234.5678901"},
      {"1,000,000,000,000,000,000", "1,000,000,000,000,000,000", "Overflow", "100,000,000,000,000,000"},
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const auto& c : cases) {
    TCalcForm* form = Open();
    clipboard->setText(QString::fromLatin1(c.clip));
    WhileRunning([&] {
      nktest::UserClick(form->CalcNum);
      nktest::UserClick(form->PasteBtn);
    });
    EXPECT_EQ(Display(form), QString(c.shown)) << c.clip;
    QString drawn;
    // The pieces are joined because the display may draw its text in more than one call.
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(form->CalcNum)) drawn += t.text;
    // The figure when it fits the display, else nothing but "#" marks.
    const bool fits =
        form->CalcNum->fontMetrics().horizontalAdvance(Display(form)) <= form->CalcNum->contentsRect().width();
    // The minimum of one mark makes a display that draws nothing fail, instead of matching an
    // empty string.
    EXPECT_EQ(drawn, fits ? Display(form) : QString(std::max<qsizetype>(1, drawn.size()), u'#')) << c.clip;
    // Only the 25-character figure passes this length; it makes sure that the case of a figure too
    // wide for the display is really exercised.
    if (QString(c.shown).size() > 20) {
      EXPECT_FALSE(fits) << c.clip;
    }
    WhileRunning([&] { nktest::UserKey(form, Qt::Key_Backspace); });
    EXPECT_EQ(Display(form), QString(c.afterBackSpace)) << c.clip;
    // Back space changed the value, so it is pasted again before Return, which acts as equals.
    WhileRunning([&] {
      nktest::UserClick(form->CalcNum);
      nktest::UserClick(form->PasteBtn);
    });
    WhileRunning([&] { nktest::UserKey(form, Qt::Key_Return); });
    EXPECT_EQ(Display(form), QString(c.afterEquals)) << c.clip;
    nk::ResetCalcState();
  }
}

TEST_F(CalcTest, DeleteIsNoTypedCharacterAndLeavesTheEditPanelOpen) {
  TCalcForm* form = Open();
  WhileRunning([&] {
    Type(form, "56");
    nktest::UserClick(form->CalcNum);
  });
  ASSERT_TRUE(form->EditPanel->isVisible());
  WhileRunning([&] { nktest::UserKey(form, Qt::Key_Delete); });
  EXPECT_TRUE(form->EditPanel->isVisible());
  EXPECT_EQ(Display(form), "56");
  // The key is used up by hiding the panel, so the display keeps 56 and does not become 5.
  WhileRunning([&] { nktest::UserKey(form, Qt::Key_Backspace); });
  EXPECT_FALSE(form->EditPanel->isVisible()) << "Backspace is a typed character";
  EXPECT_EQ(Display(form), "56");
}

TEST_F(CalcTest, OneWindowAtATimeAndAReopenComesBackInPlace) {
  TCalcForm* form = Open(0, 0, QPoint(120, 80));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "電卓");
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->pos(), QPoint(120, 80));
  WhileRunning([&] { Type(form, "42"); });

  ExecuteCalc(500, 500, 8, 0);
  EXPECT_EQ(nk::CalcWindow(), form) << "a second open only brings the window forward";
  EXPECT_EQ(Display(form), "42");

  // This place differs from both the first position and the one asked for below, so the reopened
  // window can only have it from the closed one.
  form->move(300, 200);
  WhileRunning([&] { QTest::keyClick(form, Qt::Key_Escape); });
  // A deletion deferred inside the local event loop may still be waiting after that loop has quit,
  // so it is carried out here. The form pointer must not be used afterwards.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(nk::CalcWindow(), nullptr);

  TCalcForm* again = Open(8, 0, QPoint(10, 10));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->pos(), QPoint(300, 200));
  EXPECT_EQ(Display(again), "0") << "a new window starts cleared";
  EXPECT_EQ(again->Key(nk::ckPercent)->text(), "+税") << "the tax rate is taken anew";
}

TEST(CalcPlaceBelow, CentredUnderTheButtonRoundingTowardZero) {
  EXPECT_EQ(nk::CalcPlaceBelow(QRect(200, 30, 40, 40)), QPoint(156, 70));   // (129 - 40) div 2 = 44
  // The button is wider than the window, so x moves right: 200 + 10 = 210. Rounding down would
  // give -11 and 211. The y value is the button's top plus its height, 30 + 20 = 50.
  EXPECT_EQ(nk::CalcPlaceBelow(QRect(200, 30, 150, 20)), QPoint(210, 50));  // -21 div 2 = -10
}

}  // namespace
