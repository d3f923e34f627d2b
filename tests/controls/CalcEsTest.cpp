#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "common/DrawnTexts.h"
#include "common/ProgramFonts.h"
#include "common/TextPrinters.h"
#include "controls/CompoEsCalc.h"
#include "platform/Fonts.h"
#include "store/Funcs.h"

namespace {

// Presses the keys of `keys`, each character as the keyboard would ('=' for equals).
QString CalcKeys(nk::CalcEngine& e, const char* keys) {
  for (const char* p = keys; *p; ++p) e.Press(nk::CalcEngine::KeyOfChar(QChar(*p)));
  return e.Display();
}

TEST(CalcEngineTest, KeySequences) {
  struct Case {
    const char* keys;
    int taxRate;
    int taxMode;
    const char* display;
  } cases[] = {
      {"1000%", 8, 0, "1,080"},
      {"999%", 8, 0, "1,078.92"},
      {"999%", 8, 1, "1,079"},
      {"999%", 8, 2, "1,078"},
      {"999%", 8, 3, "1,079"},
      {"200+10%", 8, 0, "226.8"},  // the pending plus first, then the tax on the sum
      {"200+10%", 0, 0, "220"},
      {"200-10%", 0, 0, "180"},
      {"200*10%", 0, 0, "20"},
      {"200/10%", 0, 0, "2,000"},
      {"50%", 0, 0, "50"},
      {"5/0=", 0, 0, "5"},                 // division by zero leaves the accumulator
      {"9999999999+1=", 0, 0, "Overflow"},
      {"0-1000000000=", 0, 0, "Overflow"},
      {"0-999999999=", 0, 0, "-999,999,999"},
      {"5-8=", 0, 0, "-3"},
      {"1234567", 0, 0, "1,234,567"},
      {"12345678901", 0, 0, "1,234,567,890"},  // 13 characters: further digits are ignored
      {"123456789.1234", 0, 0, "123,456,789.1"},
      {"5+*3=", 0, 0, "15"},                 // the second operator replaces the first
      {"1.2.3", 0, 0, "1.23"},               // a second point is ignored
      {".5", 0, 0, "0.5"},
      {"005", 0, 0, "5"},
      {"0.05", 0, 0, "0.05"},
      {"2*3==", 0, 0, "6"},                  // = twice does not repeat the operation
      {"1/3=", 0, 0, "0.3333333333"},
      {"1000/3=", 0, 0, "333.333333333"},    // cut to 13 characters
      {"1234b", 0, 0, "123"},
      {"1.25b", 0, 0, "1.2"},
      {"5b", 0, 0, "0"},
      {"5+3e7=", 0, 0, "12"},                // clear entry keeps the pending operation
      {"5+3c2=", 0, 0, "2"},                 // clear all forgets it
      {"1,5", 0, 0, "15"},                   // characters without a key are ignored
  };
  for (const Case& k : cases) {
    nk::CalcEngine e(k.taxRate, k.taxMode);
    e.Start(QString());
    EXPECT_EQ(CalcKeys(e, k.keys), QString(k.display)) << k.keys << " tax " << k.taxRate << "/" << k.taxMode;
  }
}

TEST(CalcEngineTest, OverflowThenEqualsEvaluatesToZero) {
  nk::CalcEngine e;
  e.Start(QString());
  CalcKeys(e, "9999999999+1=");
  EXPECT_TRUE(e.IsOverflow());
  CalcKeys(e, "=");
  EXPECT_EQ(e.Display(), "0");
  EXPECT_EQ(e.DisplayValue(), 0);
}

TEST(CalcEngineTest, PendingOperatorAndStart) {
  nk::CalcEngine e;
  e.Start("\\1,234.5");
  EXPECT_EQ(e.Display(), "1,234.5");
  EXPECT_FALSE(e.Typing());
  CalcKeys(e, "+");
  EXPECT_EQ(e.PendingOperator(), nk::ckPlus);
  EXPECT_EQ(e.Accumulator(), 1234.5L);
  CalcKeys(e, "1");
  EXPECT_TRUE(e.Typing());
  CalcKeys(e, "=");
  EXPECT_EQ(e.PendingOperator(), 0);
  EXPECT_EQ(e.Display(), "1,235.5");

  e.Start(QString());
  EXPECT_EQ(e.Display(), "");  // a field without a value opens on an empty display

  // A long grouped figure is read whole, not cut after twenty characters with its separators.
  for (const char* shown : {"123,456,789,012,345.5", "-900,000,000,000,000.5"}) {
    e.Start(shown);
    EXPECT_EQ(e.Display(), shown);
    EXPECT_EQ(e.DisplayValue(), ParseFloat(QString(shown).remove(u',')));
  }
}

TEST(CalcEngineTest, DisplayFormat) {
  struct Case {
    long double x;
    const char* text;
  } cases[] = {{0, ""},       {1234.5L, "1,234.5"}, {-1234567, "-1,234,567"}, {-123, "-123"},
               {0.1L, "0.1"}, {1e9L, "1,000,000,000"}, {12.00000000001L, "12"}};
  for (const Case& k : cases) EXPECT_EQ(nk::CalcEngine::FormatDisplay(k.x), QString(k.text)) << k.text;
}

TEST(CalcFormTest, LayoutWithAndWithoutTitle) {
  nk::CalcForm plain(0, 0, false);
  EXPECT_EQ(plain.size(), QSize(121, 185));
  EXPECT_EQ(plain.KeyRect(0), QRect(12, 128, 49, 25));
  EXPECT_EQ(plain.KeyRect(nk::ckEquals), QRect(12, 152, 97, 25));
  EXPECT_EQ(plain.KeyRect(nk::ckPercent), QRect(84, 32, 25, 25));
  EXPECT_EQ(plain.KeyRect(7), QRect(12, 56, 25, 25));
  EXPECT_TRUE(plain.KeyRect(-1).isNull());

  nk::CalcForm titled(8, 0, true);
  EXPECT_EQ(titled.size(), QSize(121, 207));
  EXPECT_EQ(titled.KeyRect(0), QRect(12, 150, 49, 25));
  EXPECT_EQ(titled.KeyRect(-1), QRect(101, 5, 16, 16));
  EXPECT_EQ(titled.MenuRect(2), QRect(16, 22 + 77, 89, 24));

  // The title label's text stands at the label's top-left corner (3, 3).
  const QFontMetrics title(nk::MakeFont("ＭＳ Ｐゴシック", 11));
  bool found = false;
  for (const nktest::DrawnText& t : nktest::TextsDrawnBy(&titled)) {
    if (t.text != "電卓") continue;
    found = true;
    EXPECT_EQ(t.at.toPoint(), QPoint(3, 3 + title.ascent()));
  }
  EXPECT_TRUE(found);
}

TEST(CalcFormTest, ClicksAndKeys) {
  nk::CalcForm f(0, 0, false);
  f.Engine().Start(QString());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.KeyRect(7).center());
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.KeyRect(nk::ckTimes).center());
  QTest::keyClicks(&f, "6");
  EXPECT_EQ(f.Engine().PendingOperator(), nk::ckTimes);
  QTest::keyClick(&f, Qt::Key_Return);
  EXPECT_EQ(f.Engine().Display(), "42");
  EXPECT_TRUE(f.IsFinished());
  EXPECT_TRUE(f.Chosen());
}

TEST(CalcFormTest, WaysOfClosing) {
  struct Case {
    const char* name;
    bool titled;
    std::function<void(nk::CalcForm&)> act;
    bool finished;
    bool chosen;
  } cases[] = {
      {"right arrow", false, [](nk::CalcForm& f) { QTest::keyClick(&f, Qt::Key_Right); }, true, false},
      {"left arrow", false, [](nk::CalcForm& f) { QTest::keyClick(&f, Qt::Key_Left); }, true, false},
      {"escape", false, [](nk::CalcForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, true, false},
      {"release outside", false, [](nk::CalcForm& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(-5, 40)); }, true,
       false},
      {"equals key", false, [](nk::CalcForm& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, f.KeyRect(20).center()); },
       true, true},
      {"enter on overflow", false,
       [](nk::CalcForm& f) {
         QTest::keyClicks(&f, "9999999999+1");
         QTest::keyClick(&f, Qt::Key_Return);
       },
       false, false},
      {"enter without callback", true, [](nk::CalcForm& f) { QTest::keyClick(&f, Qt::Key_Enter); }, false, false},
      {"close button", true, [](nk::CalcForm& f) { QTest::mouseClick(&f, Qt::LeftButton, {}, f.KeyRect(-1).center()); },
       true, false},
  };
  for (const Case& k : cases) {
    nk::CalcForm f(0, 0, k.titled);
    f.Engine().Start("5");
    k.act(f);
    EXPECT_EQ(f.IsFinished(), k.finished) << k.name;
    EXPECT_EQ(f.Chosen(), k.chosen) << k.name;
  }
}

TEST(CalcFormTest, EditMenuCutCopyPaste) {
  QClipboard* clip = QGuiApplication::clipboard();
  nk::CalcForm f(0, 0, false);
  const QPoint display = f.DisplayRect().center();

  // Nothing to cut and nothing worth pasting: no menu.
  f.Engine().Start(QString());
  clip->setText("abc");
  QTest::mouseClick(&f, Qt::LeftButton, {}, display);
  EXPECT_FALSE(f.MenuShown());

  // A text an amount field would not take offers nothing to paste either.
  for (const char16_t* refused : {u"12-3", u"１２３", u" 1 2 ", u"12,34", u"1,2,3"}) {
    clip->setText(QString::fromUtf16(refused));
    QTest::mouseClick(&f, Qt::LeftButton, {}, display);
    EXPECT_FALSE(f.MenuShown()) << QString::fromUtf16(refused).toStdString();
  }

  // Only paste.
  clip->setText("\\1,500");
  QTest::mouseClick(&f, Qt::LeftButton, {}, display);
  ASSERT_TRUE(f.MenuShown());
  EXPECT_FALSE(f.MenuEnabled(0));
  EXPECT_TRUE(f.MenuEnabled(2));
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.MenuRect(2).center());
  EXPECT_FALSE(f.MenuShown());
  EXPECT_EQ(f.Engine().Display(), "1,500");

  // Cut.
  QTest::mouseClick(&f, Qt::LeftButton, {}, display);
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.MenuRect(0).center());
  EXPECT_EQ(clip->text(), "1,500");
  EXPECT_EQ(f.Engine().Display(), "0");

  // A release on a disabled entry hides the menu and presses the key beneath it (keys overlap by
  // one pixel: the first in hit-test order wins, here 5 over 6).
  f.Engine().Start("7");
  clip->setText("0");
  QTest::mouseClick(&f, Qt::LeftButton, {}, display);
  ASSERT_TRUE(f.MenuShown());
  EXPECT_FALSE(f.MenuEnabled(2));
  QTest::mouseClick(&f, Qt::LeftButton, {}, f.MenuRect(2).center());
  EXPECT_FALSE(f.MenuShown());
  EXPECT_EQ(f.Engine().Display(), "5");

  // A second release on the display hides the menu again.
  QTest::mouseClick(&f, Qt::LeftButton, {}, display);
  EXPECT_TRUE(f.MenuShown());
  QTest::mouseClick(&f, Qt::LeftButton, {}, display);
  EXPECT_FALSE(f.MenuShown());
  EXPECT_FALSE(f.IsFinished());
}

// A figure wider than the display (the field's value, a paste) keeps every digit: it is drawn as
// "#" marks, never as its right end alone, and a key that shortens it or cannot add to it leaves
// a whole figure, not its first 13 characters.
TEST(CalcFormTest, AFigureWiderThanTheDisplayShowsMarksAndKeepsEveryDigit) {
  const nktest::ScopedProgramFonts fonts;  // the display's font, as at the program's start
  struct Case {
    const char* field;
    const char* clip;  // pasted after the keys when set
    const char* keys;
    const char* display;
    bool marks;  // drawn as "#" marks
  } cases[] = {
      {"12,345,678,901,234", nullptr, "", "12,345,678,901,234", true},
      {"1,234,567.891234", nullptr, "", "1,234,567.891234", true},
      {"12,345,678,901,234", nullptr, "b", "1,234,567,890,123", true},
      {"12,345,678,901.5", nullptr, "b", "12,345,678,901.", true},
      {"12,345,678,901", nullptr, "/12=", "1,028,806,575", false},  // back within the display
      {"", "123456789012345", "5", "123,456,789,012,345", true},    // pasted while typing
      {"", "123456789012345", "56", "123,456,789,012,345", true},   // a digit more is refused
      {"", "1e18", "5/1000000000=", "1,000,000,000", false},        // its every digit counts
      {"1,234,567", nullptr, "", "1,234,567", false},
      {"", nullptr, "9999999999", "9,999,999,999", false},          // the most typing gives
  };
  QClipboard* clip = QGuiApplication::clipboard();
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.field << " " << (k.clip ? k.clip : "") << " " << k.keys);
    nk::CalcForm f(0, 0, false);
    f.Engine().Start(QString::fromLatin1(k.field));
    const QString keys = QString::fromLatin1(k.keys);
    const qsizetype beforePaste = k.clip ? 1 : keys.size();
    const auto press = [&f](QStringView typed) { QTest::keyClicks(&f, typed.toString()); };
    press(QStringView(keys).left(beforePaste));
    if (k.clip) {
      clip->setText(QString::fromLatin1(k.clip));
      QTest::mouseClick(&f, Qt::LeftButton, {}, f.DisplayRect().center());
      QTest::mouseClick(&f, Qt::LeftButton, {}, f.MenuRect(2).center());
      press(QStringView(keys).mid(beforePaste));
    }
    EXPECT_EQ(f.Engine().Display(), QString::fromLatin1(k.display));
    EXPECT_FALSE(f.IsFinished());
    // What the display draws: the figure when it fits, else nothing but "#" marks.
    const QFontMetrics metrics(nk::MakeFont("ＭＳ ゴシック", 12));
    const bool fits = metrics.horizontalAdvance(f.Engine().Display()) <= f.DisplayRect().width() - 1;
    QString drawn;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(&f))
      if (f.DisplayRect().contains(QPoint(f.DisplayRect().center().x(), static_cast<int>(t.at.y()) - 4))) drawn += t.text;
    EXPECT_EQ(fits, !k.marks);
    EXPECT_EQ(drawn, fits ? f.Engine().Display() : QString(drawn.size(), u'#')) << drawn.toStdString();
    EXPECT_FALSE(drawn.isEmpty());
  }
}

TEST(CalcPlacementTest, BesideTheField) {
  const QRect area(0, 0, 1920, 1040);
  const QSize size(121, 185);
  struct Case {
    QRect field;
    QRect area;
    QPoint expected;
  } cases[] = {
      {QRect(100, 100, 80, 20), area, QPoint(80, 122)},         // centred, below
      {QRect(0, 100, 20, 20), area, QPoint(0, 122)},            // kept off the left edge
      {QRect(1900, 100, 20, 20), area, QPoint(1799, 122)},      // kept off the right edge
      {QRect(100, 1000, 80, 20), area, QPoint(80, 815)},        // no room below: above
      {QRect(1925, 100, 20, 20), QRect(1920, 0, 1920, 1080), QPoint(1920, 122)},  // second monitor
      {QRect(3830, 100, 20, 20), QRect(1920, 0, 1920, 1080), QPoint(3719, 122)},
  };
  for (const Case& k : cases) EXPECT_EQ(nk::PlacePopup(k.field, size, k.area), k.expected) << k.field.x();
}

TEST(CalcEsTest, TaxSettingsIgnoreBadValues) {
  TCalcEs calc;
  calc.SetTaxRate(8);
  calc.SetTaxRate(-1);
  EXPECT_EQ(calc.TaxRate(), 8);
  calc.SetTaxMode(3);
  calc.SetTaxMode(4);
  calc.SetTaxMode(-1);
  EXPECT_EQ(calc.TaxMode(), 3);
}

// Runs Execute with `act` performed on the open calculator.
void ExecuteWith(TCalcEs& calc, QLineEdit& edit, const TCalcEvent& callback, std::function<void(nk::CalcForm&)> act) {
  QTimer::singleShot(0, [&calc, act] {
    ASSERT_NE(calc.Form(), nullptr);
    act(*calc.Form());
  });
  // Never leave a test hanging in the calculator's loop. The timer goes with this call, so it
  // never fires into a later test with `calc` gone.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&calc] {
    if (calc.Form()) calc.Form()->Finish(false);
  });
  guard.start(5000);
  calc.Execute(nullptr, &edit, callback);
}

TEST(CalcEsTest, ExecuteDeliversAfterClosing) {
  TCalcEs calc;
  QLineEdit edit("1,000");
  QObject* sender = nullptr;
  long double value = -1;
  bool openWhenCalled = true;
  ExecuteWith(
      calc, edit,
      [&](QObject* s, long double v) {
        sender = s;
        value = v;
        openWhenCalled = calc.Form() != nullptr;
      },
      [](nk::CalcForm& f) {
        QTest::keyClicks(&f, "+5");
        QTest::keyClick(&f, Qt::Key_Return);
      });
  EXPECT_EQ(sender, &edit);
  EXPECT_EQ(value, 1005);
  EXPECT_FALSE(openWhenCalled);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(edit.text(), "1,000");  // the caller writes the result, not the calculator
}

TEST(CalcEsTest, RightArrowKeepsTheFieldAsItWas) {
  TCalcEs calc;
  QLineEdit edit("300");
  bool called = false;
  ExecuteWith(calc, edit, [&](QObject*, long double) { called = true; }, [](nk::CalcForm& f) {
    QTest::keyClicks(&f, "*2");
    QTest::keyClick(&f, Qt::Key_Right);
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(calc.Form(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
