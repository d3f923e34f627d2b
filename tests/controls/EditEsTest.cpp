#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QTest>
#include <QMenu>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

#include "controls/EditEs.h"
#include "platform/DateTime.h"
#include "platform/MessageDlg.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/TestSupport.h"
#include "tests/common/UserInput.h"

namespace {

// A window with the field under test and a second field to move the focus to.
struct EditFixture : ::testing::Test {
  QWidget window;
  TEditEs* field = new TEditEs(&window);
  TEditEs* other = new TEditEs(&window);
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(field);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
    Leave();  // the window gave the field the focus when it showed
  }
  void Enter() {
    field->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  void Leave() {
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
  }
  // Types into the focused field (all of its text selected after entering).
  void Type(const QString& keys) { QTest::keyClicks(field, keys); }
};

TEST_F(EditFixture, AmountsGroupThousandsWhileTyping) {
  struct Case {
    QString typed, shown;
  } cases[] = {{"1234567", "1,234,567"}, {"-1234", "-1,234"}, {"-123", "-123"},
               {"+123", "+123"},         {"1234.5678", "1,234.5678"}, {"12a3", "123"},
               {"1 234", "1,234"}};  // a blank typed last is trimmed off before the next digit
  field->SetEditType(etNum);
  for (const Case& c : cases) {
    field->clear();
    Type(c.typed);
    EXPECT_EQ(field->text(), c.shown) << c.typed.toStdString();
    EXPECT_EQ(field->cursorPosition(), c.shown.size()) << "caret stays after the last digit typed";
  }
  // A digit typed in the middle keeps the caret right after it.
  field->setText("1,234");
  field->setCursorPosition(1);
  Type("9");
  EXPECT_EQ(field->text(), "19,234");
  EXPECT_EQ(field->cursorPosition(), 2);
  field->setText("123,456");
  field->setCursorPosition(7);
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(field->text(), "12,345");
  EXPECT_EQ(field->cursorPosition(), 6);
  // A blank typed between digits makes no figure to group: the text shows without separators,
  // none among the blanks, until leaving reads it.
  field->setText("1,234");
  field->setCursorPosition(3);
  Type(" ");
  EXPECT_EQ(field->text(), "12 34");
  EXPECT_EQ(field->cursorPosition(), 3);
}

// An amount wider than its field is drawn as "#" marks while the field lacks the focus (a read-only
// figure, or one set by the program), never cut at one end; with the focus, or for other text,
// the text is drawn as it is. The text itself stays whole.
TEST_F(EditFixture, AnAmountWiderThanItsFieldShowsMarksWithoutTheFocus) {
  const QString huge = "900,000,000,000,000";
  const struct {
    const char* name;
    TEditType type;
    bool readOnly, focused;
    QString text;
    bool marks;
  } cases[] = {
      {"read-only amount", etNum, true, false, huge, true},
      {"amount without the focus", etNum, false, false, huge, true},
      {"amount being edited", etNum, false, true, huge, false},
      {"amount that fits", etNum, true, false, "75,488", false},
      {"text", etStr, true, false, "ローン明細のとても長い名前の口座です", false},
  };
  window.resize(300, window.height());
  field->setFixedWidth(110);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    field->SetEditType(c.type);
    field->setReadOnly(c.readOnly);
    field->SetTextWhole(c.text);
    c.focused ? Enter() : Leave();
    EXPECT_EQ(field->text(), c.text);
    QString drawn;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(field)) drawn += t.text;
    if (c.marks) {
      EXPECT_FALSE(drawn.isEmpty());
      EXPECT_EQ(drawn, QString(drawn.size(), u'#'));
      EXPECT_EQ(field->ShownText(), drawn);
    } else {
      EXPECT_EQ(field->ShownText(), c.text);
      EXPECT_FALSE(drawn.contains(u'#'));
    }
  }
}

TEST_F(EditFixture, KeyFilterOfNumbers) {
  struct Case {
    TEditType type;
    QString text;
    int selStart, selLength;
    QChar key;
    bool accepted;
  } cases[] = {
      {etInt, "12", 2, 0, ',', false},  {etInt, "12", 2, 0, '.', false},   {etInt, "12", 2, 0, 'a', false},
      {etInt, "12", 2, 0, u'１', false}, {etNum, "1.5", 3, 0, '.', false},  {etNum, "1.5", 0, 3, '.', true},
      {etNum, "15", 1, 0, '-', false},  {etNum, "-15", 0, 0, '-', false},  {etNum, "15", 0, 0, '-', true},
      {etNum, "15", 0, 2, '+', true},   {etNum, " ", 1, 0, '-', true},     {etNum, "1", 1, 0, ',', true},
      {etStr, "", 0, 0, u'１', true},    {etDate, "", 0, 0, 'x', true},     {etInt, "5", 1, 0, ' ', true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::EditKeyAccepted(c.type, c.key, c.text, c.selStart, c.selLength), c.accepted)
        << c.type << " '" << c.text.toStdString() << "' " << QString(c.key).toStdString();
  }
  // A rejected character still reaches OnKeyPress, as the null character.
  field->SetEditType(etInt);
  QList<QChar> seen;
  field->OnKeyPress = [&](QObject*, QChar& k) { seen.append(k); };
  Type("1x");
  EXPECT_EQ(field->text(), "1");
  EXPECT_EQ(seen, (QList<QChar>{'1', QChar()}));
}

// Delete and Backspace come with the control characters X11 gives them (U+007F, "\b"): in every
// type of field they delete, and no control character is ever typed into the text.
TEST_F(EditFixture, DeleteAndBackspaceDeleteAndTypeNothing) {
  struct Case {
    TEditType type;
    QString text;
    int caret;
    int key;
    QString expected;
  } cases[] = {
      {etStr, "abc", 0, Qt::Key_Delete, "bc"},          {etStr, "abc", 3, Qt::Key_Backspace, "ab"},
      {etInt, "123", 0, Qt::Key_Delete, "23"},          {etInt, "123", 3, Qt::Key_Backspace, "12"},
      {etNum, "1.5", 1, Qt::Key_Delete, "15"},          {etNum, "1.5", 2, Qt::Key_Backspace, "15"},
      {etDate, "2024/05/06", 0, Qt::Key_Delete, "024/05/06"},
      {etDate, "2024/05/06", 10, Qt::Key_Backspace, "2024/05/0"},
  };
  for (const Case& c : cases) {
    field->SetEditType(c.type);
    Enter();
    field->setText(c.text);
    field->setCursorPosition(c.caret);
    nktest::UserKey(field, c.key);
    EXPECT_EQ(field->text(), c.expected) << c.type << " '" << c.text.toStdString() << "' key " << c.key;
    Leave();
  }
  // Ctrl with a letter brings its control character too; it never lands in the text.
  field->SetEditType(etStr);
  Enter();
  field->setText("ab");
  field->setCursorPosition(1);
  nktest::UserKey(field, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "ab");
  // Nor does one in composed text.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf16(u"x\u007f\u0001y"));
  QApplication::sendEvent(field, &commit);
  EXPECT_EQ(field->text(), "axyb");
}

// Text pasted with Ctrl+V keeps no tab or other control character once the field is left: names
// and codes end up in tab-separated rows.
TEST_F(EditFixture, APastedControlCharacterIsNotKept) {
  struct Case {
    TEditType type;
    QString pasted, kept;
  } cases[] = {
      {etStr, QString::fromUtf16(u"食費\t外食"), QString::fromUtf16(u"食費外食")},
      {etNone, QString::fromUtf16(u"a\u0001b "), "ab "},
  };
  for (const Case& c : cases) {
    field->SetEditType(c.type);
    Enter();
    field->clear();
    QApplication::clipboard()->setText(c.pasted);
    nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
    Leave();
    EXPECT_EQ(field->text(), c.kept) << c.type;
  }
}

// What a paste puts into a field: a number field only a number (the line break that ends a
// copied cell aside), a text field one line.
TEST(EditPasteRule, ANumberFieldTakesANumberAndATextFieldOneLine) {
  struct Case {
    TEditType type;
    const char16_t* clip;
    bool accepted;
    const char16_t* text;
    bool linesLeft;
  } cases[] = {
      {etNum, u"1,234.5", true, u"1,234.5", false},
      {etNum, u" -1234\r\n", true, u"-1234", false},
      {etNum, u"1e20", true, u"1e20", false},
      {etNum, u"1,234,567.5", true, u"1,234,567.5", false},
      {etNum, u"-1,234e3", true, u"-1,234e3", false},
      // Separators out of grouping places ("12,34" may be a decimal comma), blanks between
      // digits, signs inside, letters: no figure the reading could take for sure.
      {etNum, u"12,34", false, u"", false},
      {etNum, u"1,,234", false, u"", false},
      {etNum, u",123", false, u"", false},
      {etNum, u"0,5", false, u"", false},
      {etNum, u"-00,123円", false, u"", false},
      {etInt, u"0,123", false, u"", false},
      {etNum, u"1.234,5", false, u"", false},
      {etNum, u" 1 2 ", false, u"", false},
      {etNum, u"1 234円", false, u"", false},
      {etNum, u"12-3", false, u"", false},
      {etNum, u"--5", false, u"", false},
      {etNum, u"abc", false, u"", false},
      {etNum, u"1２3", false, u"", false},
      {etInt, u"1,00", false, u"", false},
      {etInt, u"1 2", false, u"", false},
      {etNum, u"1,234 円", true, u"1,234", false},
      {etNum, u"1,23\r\n,\r\n12,3\r\n,123", false, u"", false},
      {etNum, u"12\t34", false, u"", false},
      {etNum, u"1.2.3", false, u"", false},
      {etNum, u"12-", false, u"", false},
      {etNum, u"１２３", false, u"", false},
      {etNum, u",", false, u"", false},
      {etNum, u"", false, u"", false},
      {etInt, u"42\n", true, u"42", false},
      {etInt, u"1,000", true, u"1000", false},
      {etNum, u"1,234円", true, u"1,234", false},
      {etNum, u"\\1,234-", false, u"", false},
      {etNum, u"¥1,234.5 ", true, u"1,234.5", false},
      {etNum, u"1,234円 (2個)", false, u"", false},
      {etNum, u"合計1,234円", false, u"", false},
      {etInt, u"12個", true, u"12", false},
      {etInt, u"1.5個", false, u"", false},
      {etInt, u"12個\r\n34個", false, u"", false},
      {etStr, u"家賃\r\n6月分", true, u"家賃", true},
      {etStr, u"家賃\n", true, u"家賃", false},
      {etNone, u"a\rb\nc", true, u"a", true},
      {etDate, u"2024/05/01\r\n", true, u"2024/05/01", false},
  };
  for (const Case& c : cases) {
    const nk::PasteRule r = nk::PastedEditText(c.type, QString::fromUtf16(c.clip));
    EXPECT_EQ(r.Accepted, c.accepted) << QString::fromUtf16(c.clip).toStdString();
    if (r.Accepted) EXPECT_EQ(r.Text, QString::fromUtf16(c.text)) << QString::fromUtf16(c.clip).toStdString();
    EXPECT_EQ(r.LinesLeft, c.linesLeft) << QString::fromUtf16(c.clip).toStdString();
  }
}

// Ctrl+V of a figure written with its unit puts in the figure the field reads from it; a text
// the field would read as another number leaves the field as it was, with the message.
TEST_F(EditFixture, APastedFigureWithItsUnitGoesInAndAnotherNumberIsRefused) {
  nktest::ScopedMessageResponder boxes;
  struct Case {
    TEditType type;
    const char16_t* clip;
    const char16_t* kept;
    bool told;
  } cases[] = {
      {etNum, u"1,234円", u"1,234", false},
      {etNum, u"\\12,000\r\n", u"12,000", false},
      {etInt, u"12個", u"12", false},
      {etInt, u"1,000", u"1000", false},
      {etInt, u"1.5個", u"500", true},
      {etNum, u"1,234円\r\n5,678円", u"500", true},
      {etNum, u"12\t34", u"500", true},
      {etNum, u"(1,234)", u"500", true},
  };
  for (const Case& c : cases) {
    const QString clip = QString::fromUtf16(c.clip);
    field->SetEditType(c.type);
    field->setText(QStringLiteral("500"));
    Enter();
    nk::ClearShownMessages();
    QApplication::clipboard()->setText(clip);
    nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
    Leave();
    EXPECT_EQ(field->text(), QString::fromUtf16(c.kept)) << clip.toStdString();
    EXPECT_EQ(boxes.Texts(), c.told ? QStringList{nk::PasteNotNumberMessage()} : QStringList()) << clip.toStdString();
  }
}

// A figure pasted into a grouped figure joins it and is grouped afresh; a figure with an exponent
// shows without separators.
TEST_F(EditFixture, APasteIntoAGroupedFigureIsGroupedWithIt) {
  nktest::ScopedMessageResponder boxes;
  struct Case {
    const char* start;
    int caret;
    const char* clip;
    const char* shown;
  } cases[] = {{"1,234", 5, "5", "12,345"},
               {"", 0, "1,234e3", "1234e3"},
               {"1,234", 1, "1,000", "11,000,234"},
               {"1,234", 5, "1.5.2", "1,234"}};
  field->SetEditType(etNum);
  for (const Case& c : cases) {
    Enter();
    field->setText(c.start);
    field->setCursorPosition(c.caret);
    QApplication::clipboard()->setText(c.clip);
    nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), c.shown) << c.clip;
  }
  // A figure longer than the length limit goes in whole, never cut into another figure; the
  // limit holds typing again once the text fits it.
  field->setMaxLength(7);
  const struct {
    const char* start;
    const char* clip;
    const char* shown;
  } limited[] = {{"", "123456789", "123,456,789"}, {"12", "3456789012", "123,456,789,012"}, {"", "-1,234", "-1,234"}};
  nk::ClearShownMessages();
  for (const auto& c : limited) {
    Enter();
    field->setText(c.start);
    field->setCursorPosition(static_cast<int>(field->text().size()));
    QApplication::clipboard()->setText(c.clip);
    nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), c.shown) << c.clip;
  }
  EXPECT_TRUE(boxes.Texts().isEmpty());
  field->selectAll();
  Type("12345678");
  EXPECT_EQ(field->text(), "123,456");
  // Over a selection the paste replaces it, as within the limit.
  field->setText("5,000");
  field->selectAll();
  QApplication::clipboard()->setText("123456789");
  nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(field->text(), "123,456,789");
}

// An editor the window sets up afresh (a grid's editor moved to a memo column) takes the limit
// the window gives it, also after a figure was pasted past the limit of the column before.
TEST_F(EditFixture, ALimitTheWindowSetsAfterALongPasteHolds) {
  nktest::ScopedMessageResponder boxes;
  field->SetEditType(etNum);
  field->setMaxLength(10);
  Enter();
  QApplication::clipboard()->setText("123456789012345");
  nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(field->text(), "123,456,789,012,345");
  field->SetEditType(etStr);
  field->setMaxLength(40);
  field->SetAsString("memo");
  field->setCursorPosition(4);
  Type(QString(40, u'x'));
  EXPECT_EQ(field->text().size(), 40);
  EXPECT_EQ(field->maxLength(), 40);
}

// A count has no exponent: its length limit is the largest count the window takes, so a paste
// longer than the limit is refused with a message and the field keeps its text; one that fits
// goes in, also over a selection.
TEST_F(EditFixture, ACountLongerThanItsFieldIsRefusedAsPasted) {
  nktest::ScopedMessageResponder boxes;
  field->SetEditType(etInt);
  field->setMaxLength(4);
  const struct {
    const char* start;
    bool selectAll;
    const char* clip;
    const char* shown;
    bool refused;
  } cases[] = {{"12", false, "123456", "12", true},
               {"12", false, "345", "12", true},
               {"", false, "1,234", "1234", false},
               {"99", true, "1234", "1234", false},
               {"", false, "12345個", "", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    nk::ClearShownMessages();
    Enter();
    field->setText(c.start);
    if (c.selectAll) field->selectAll();
    else field->setCursorPosition(static_cast<int>(field->text().size()));
    QApplication::clipboard()->setText(c.clip);
    nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_EQ(boxes.Texts(), c.refused ? QStringList{nk::PasteTooLongMessage()} : QStringList());
    EXPECT_EQ(field->maxLength(), 4);
  }
}

// The field's own menu pastes by the same rule as the keys: lines of figures into an amount
// field are refused with the message, a number goes in.
TEST_F(EditFixture, TheFieldsMenuPastesByThePasteRule) {
  nktest::ScopedMessageResponder boxes;
  field->SetEditType(etNum);
  struct Case {
    const char16_t* clip;
    const char16_t* kept;
    bool told;
  } cases[] = {{u"1,23\n,\n12,3", u"500", true}, {u"2345\r\n", u"2,345", false}};
  for (const Case& c : cases) {
    Enter();
    field->setText(QStringLiteral("500"));
    field->selectAll();
    nk::ClearShownMessages();
    QApplication::clipboard()->setText(QString::fromUtf16(c.clip));
    const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    bool found = false;
    nktest::AnswerPopup(
        [] { return qobject_cast<QMenu*>(nktest::OpenPopup()); },
        [&](QWidget* w) {
          auto* menu = static_cast<QMenu*>(w);
          for (QAction* a : menu->actions())
            if (a->text().endsWith(pasteKey)) {
              found = true;
              nktest::UserClick(menu, menu->actionGeometry(a).center());
              return;
            }
          menu->close();
        },
        [&] { nktest::UserPress(field, QPoint(5, 5), Qt::RightButton); });
    nktest::UserRelease(field, QPoint(5, 5), Qt::RightButton);
    EXPECT_TRUE(found);
    EXPECT_EQ(field->text(), QString::fromUtf16(c.kept));
    EXPECT_EQ(boxes.Texts(), c.told ? QStringList{nk::PasteNotNumberMessage()} : QStringList());
  }
}

TEST_F(EditFixture, InputMethodTextPassesTheSameFilter) {
  field->SetEditType(etNum);
  Enter();
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf16(u"１２3４5"));
  QApplication::sendEvent(field, &commit);
  EXPECT_EQ(field->text(), "35");
  other->SetEditType(etStr);
  QInputMethodEvent kana;
  kana.setCommitString(QString::fromUtf16(u"かな１"));
  QApplication::sendEvent(other, &kana);
  EXPECT_EQ(other->text(), QString::fromUtf16(u"かな１"));
}

TEST_F(EditFixture, LeavingNormalisesByType) {
  struct Case {
    TEditType type;
    QString displayFormat;
    uint8_t decimal;
    QString text, shown;
  } cases[] = {
      {etDate, "yyyy/mm/dd", 0, "not a date", ""},
      {etDate, "yyyy/mm/dd", 0, "2021.5.3", "2021/05/03"},
      {etNum, "0", 2, "0", "0.00"},
      {etNum, "0", 2, "", ""},
      {etNum, "0", 0, "0", "0"},
      {etNum, "", 0, "0", ""},
      {etNum, "", 2, "1234.5", "1,234.50"},
      {etInt, "-", 0, "0", "-"},
      {etInt, "", 0, "1,234", "1234"},
      {etStr, "", 0, QString::fromUtf16(u"abc　 　"), "abc"},
      {etNone, "", 0, QString::fromUtf16(u"abc　 "), QString::fromUtf16(u"abc　 ")},
      {etStr, "", 0, "first\r\nsecond", "first"},
      {etNone, "", 0, "first\nsecond", "first"},
  };
  for (const Case& c : cases) {
    field->SetEditType(c.type);
    field->SetDisplayFormat(c.displayFormat);
    field->SetDecimal(c.decimal);
    Enter();
    field->setText(c.text);
    Leave();
    EXPECT_EQ(field->text(), c.shown) << c.text.toStdString();
  }
}

TEST_F(EditFixture, ModifiedOnlyWhenLeavingWithOtherText) {
  field->SetEditType(etNum);
  field->SetLargeDecimal(2);
  field->setText("1234.50");
  Enter();
  EXPECT_EQ(field->text(), "1,234.5") << "normalised on entering";
  EXPECT_EQ(field->selectedText(), "1,234.5");
  field->SetModified(false);
  Leave();
  EXPECT_FALSE(field->Modified());
  Enter();
  field->SetAsString("99");
  Leave();
  EXPECT_TRUE(field->Modified());
}

TEST_F(EditFixture, TypedAccessors) {
  field->SetEditType(etNum);
  field->SetDecimal(0);
  field->SetLargeDecimal(2);
  field->SetAsFloat(1234.5L);
  EXPECT_EQ(field->text(), "1,234.5");
  EXPECT_DOUBLE_EQ(static_cast<double>(field->AsFloat()), 1234.5);
  field->SetAsFloat(0);
  EXPECT_EQ(field->text(), "") << "zero with no zero text";
  field->SetDisplayFormat("0");
  field->SetDecimal(2);
  field->SetAsFloat(0);
  EXPECT_EQ(field->text(), "0.00");
  field->SetEditType(etInt);
  field->SetDisplayFormat("なし");
  field->SetAsInteger(0);
  EXPECT_EQ(field->text(), QString::fromUtf16(u"なし"));
  field->SetAsInteger(-42);
  EXPECT_EQ(field->AsInteger(), -42);
  field->SetEditType(etDate);
  field->SetDisplayFormat("yyyy/mm");
  field->SetAsDateTime(nk::EncodeDate(2021, 5, 3));
  EXPECT_EQ(field->text(), "2021/05");
  field->SetAsDateTime(0);
  EXPECT_EQ(field->text(), "");
}

// The length limit stops typing only: an amount the window sets is shown and read whole, and
// the limit holds for typing again once the text fits it.
TEST_F(EditFixture, ALongAmountSetByTheWindowIsKeptWhole) {
  struct Case {
    uint8_t decimals;
    long double value;
    const char* text;
  };
  const Case cases[] = {
      {0, 1000000000000.0L, "1,000,000,000,000"},
      {2, 1234567890.25L, "1,234,567,890.25"},
      {0, -123456789012.0L, "-123,456,789,012"},
      // Longer than the twenty characters a number is read from, separators and all.
      {4, 12345678901234.5678L, "12,345,678,901,234.5678"},
  };
  field->SetEditType(etNum);
  field->setMaxLength(15);
  for (const Case& c : cases) {
    field->SetDecimal(c.decimals);
    field->SetLargeDecimal(c.decimals);
    field->SetAsFloat(c.value);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_DOUBLE_EQ(static_cast<double>(field->AsFloat()), static_cast<double>(c.value)) << c.text;
  }
  field->SetDecimal(0);
  field->SetLargeDecimal(0);
  // An amount past the range (a pasted "1e20" shown whole) never reads as one within it.
  field->SetAsFloat(1e20L);
  EXPECT_EQ(field->text(), "100,000,000,000,000,000,000");
  EXPECT_GE(field->AsFloat(), 1e19L);
  field->SetAsFloat(5);
  EXPECT_EQ(field->maxLength(), 15);
  Enter();
  Type("1234567890123456789");
  EXPECT_LE(field->text().size(), 15) << field->text().toStdString();
}

// A figure past what an amount holds, typed or pasted, shows as it went in however often the
// field is left and entered: written out whole it used to read back one digit shorter each time.
// It still reads as a figure past the range, for the window to refuse.
TEST_F(EditFixture, AnAmountPastTheRangeIsNeverRewrittenOnLeaving) {
  struct Case {
    const char* name;
    std::function<void()> put;
    QString shown;
  } cases[] = {
      {"pasted 1e20",
       [this] {
         QApplication::clipboard()->setText(QStringLiteral("1e20"));
         nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
       },
       "1e20"},  // as it went in: an exponent is no figure to group
      {"typed twenty-one digits", [this] { Type("100000000000000000000"); }, "100,000,000,000,000,000,000"},
      {"typed with a sign and decimals", [this] { Type("-12345678901234567.5"); }, "-12,345,678,901,234,567.5"},
  };
  field->SetEditType(etNum);
  field->SetDecimal(0);
  field->SetLargeDecimal(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    field->setText(QString());
    Enter();
    c.put();
    for (int time = 0; time < 3; ++time) {
      Leave();
      EXPECT_EQ(field->text(), c.shown) << "left " << time + 1;
      Enter();
      EXPECT_EQ(field->text(), c.shown) << "entered " << time + 1;
    }
    EXPECT_GE(std::fabs(field->AsFloat()), 1e16L);
  }
  // Within the range leaving still writes the figure out.
  field->setText(QString());
  Enter();
  Type("922337203685477");
  Leave();
  EXPECT_EQ(field->text(), "922,337,203,685,477");
}

TEST_F(EditFixture, EnterMovesToTheNextControlOrNormalises) {
  field->SetEditType(etNum);
  Enter();
  Type("12");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(field->text(), "12");

  field->SetEnterKeyNextFocus(false);
  field->SetDisplayFormat("0");
  field->SetDecimal(2);
  Enter();
  QChar seen;
  field->OnKeyPress = [&](QObject*, QChar& k) { seen = k; };
  Type("5");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_TRUE(field->hasFocus());
  EXPECT_EQ(field->text(), "5.00");
  EXPECT_EQ(seen, QChar('\r'));
}

// A read-only field (a pick field, a calendar field) keeps the text it was given whatever is
// typed: the keys still reach the key handlers, which open the pick lists.
TEST_F(EditFixture, ReadOnlyFieldIgnoresTypedText) {
  struct Case {
    TEditType type;
    const char* shown;
  } cases[] = {{etStr, "４月"}, {etInt, "12"}, {etNum, "1,500"}, {etDate, "2026/12/14"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    field->SetEditType(c.type);
    field->SetAsString(QString::fromUtf8(c.shown));
    field->setReadOnly(true);
    QList<QChar> pressed;
    int downs = 0;
    field->OnKeyPress = [&](QObject*, QChar& k) { pressed.append(k); };
    field->OnKeyDown = [&](QObject*, int&, TShiftState) { ++downs; };
    Enter();
    const QString entered = field->text();  // as entering shows it (amounts without separators)
    for (int key : {int(Qt::Key_1), int(Qt::Key_0), int(Qt::Key_A), int(Qt::Key_Backspace)}) nktest::UserKey(field, key);
    EXPECT_EQ(field->text(), entered);
    EXPECT_FALSE(field->Modified());
    EXPECT_EQ(downs, 4);
    EXPECT_EQ(pressed.size(), 4);
    field->OnKeyPress = nullptr;
    field->OnKeyDown = nullptr;
    field->setReadOnly(false);
    Leave();
  }
}

TEST_F(EditFixture, DoubleClickIsTwoMouseUpsWithin500ms) {
  uint32_t now = 100000;
  TEditEs::TickSource = [&] { return now; };
  int raised = 0;
  field->OnDblClickEs = [&](QObject* sender) {
    EXPECT_EQ(sender, field);
    ++raised;
  };
  auto up = [&](uint32_t at) {
    now = at;
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(5, 5));
  };
  up(100000);
  up(100499);
  EXPECT_EQ(raised, 1);
  up(100599);
  EXPECT_EQ(raised, 1) << "a third mouse-up starts anew";
  up(101099);
  EXPECT_EQ(raised, 1) << "500 ms apart is too slow";
  field->ClearTickCount();
  up(101100);
  EXPECT_EQ(raised, 1) << "cleared: the next mouse-up cannot complete a double click";

  // The clock starts with the program: the very first mouse-ups are single clicks.
  auto* fresh = new TEditEs(field->parentWidget());
  fresh->OnDblClickEs = [&](QObject*) { ++raised; };
  for (uint32_t at : {0u, 600u, 1200u}) {
    now = at;
    QTest::mouseRelease(fresh, Qt::LeftButton, {}, QPoint(5, 5));
  }
  EXPECT_EQ(raised, 1) << "one click at the clock's start is no double click";
  now = 1300;
  QTest::mouseRelease(fresh, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(raised, 2);
  TEditEs::TickSource = nullptr;
}

}  // namespace

// The field a window opens on gets the focus with the window's activation: it is entered as by
// Tab (all of its value selected, the enter event raised), so typing replaces the value.
TEST(EditFirstFocus, TheFieldAWindowOpensOnIsEnteredAndTypingReplacesItsValue) {
  for (const bool dialog : {true, false}) {
    std::unique_ptr<QWidget> window(dialog ? new QDialog : new QWidget);
    auto* layout = new QVBoxLayout(window.get());
    auto* amount = new TEditEs(window.get());
    amount->SetEditType(etNum);
    amount->SetDisplayFormat(QStringLiteral("0"));
    amount->SetAsFloat(1000);
    layout->addWidget(amount);
    layout->addWidget(new TEditEs(window.get()));
    int entered = 0;
    amount->OnEnter = [&](QObject*) { ++entered; };
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), nktest::kWindowWaitMs));
    ASSERT_TRUE(amount->hasFocus()) << dialog;
    EXPECT_EQ(entered, 1) << dialog;
    EXPECT_EQ(amount->selectedText(), QStringLiteral("1,000")) << dialog;
    for (const int key : {Qt::Key_2, Qt::Key_0, Qt::Key_0, Qt::Key_0}) nktest::UserKey(amount, key);
    EXPECT_EQ(amount->text(), QStringLiteral("2,000")) << dialog;
  }
}

namespace {

// A character outside the basic plane takes two units: a field cut at its length limit drops it
// whole, however it comes in (typed, composed, pasted, dropped, set by the window), and keeps it
// whole where it fits.
TEST_F(EditFixture, ACutAtTheLengthLimitNeverKeepsHalfACharacter) {
  const QString smile = QString::fromUtf16(u"😀"), kanji = QString::fromUtf16(u"𠮷");
  const QString aa = QString::fromUtf16(u"ああ"), a = QString::fromUtf16(u"あ");
  enum How { Typed, Composed, Pasted, SetByWindow };
  const struct Case {
    const char* what;
    How how;
    QString start, input, kept;
  } cases[] = {
      {"typed into the last unit", Typed, aa, smile, aa},
      {"typed where it fits", Typed, a, smile, a + smile},
      {"typed, the second of its kind", Typed, a, kanji, a + kanji},
      {"composed into the last unit", Composed, a, QString::fromUtf16(u"い") + smile, QString::fromUtf16(u"あい")},
      {"composed where it fits", Composed, a, smile, a + smile},
      {"pasted into the last unit", Pasted, aa, smile, aa},
      {"pasted, one whole and one cut", Pasted, QString(), smile + smile, smile},
      {"set by the window", SetByWindow, QString(), aa + smile, aa},
  };
  nktest::ScopedMessageResponder boxes;
  for (const Case& c : cases) {
    field->setMaxLength(3);
    Enter();
    field->setText(c.start);
    field->setCursorPosition(static_cast<int>(field->text().size()));
    switch (c.how) {
      case Typed:
        nktest::UserKeyText(field, c.input);
        break;
      case Composed: {
        QInputMethodEvent commit;
        commit.setCommitString(c.input);
        QApplication::sendEvent(field, &commit);
        break;
      }
      case Pasted:
        QApplication::clipboard()->setText(c.input);
        nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
        break;
      case SetByWindow:
        field->setText(c.input);
        break;
    }
    EXPECT_EQ(field->text(), c.kept) << c.what;
    Leave();
  }
  // Typed one after another, two characters of two units fill a field of four.
  field->setMaxLength(4);
  Enter();
  field->clear();
  for (int i = 0; i < 3; ++i) nktest::UserKeyText(field, kanji);
  EXPECT_EQ(field->text(), kanji + kanji);
}

}  // namespace

namespace {

// A cut on a whole character leaves the field as Qt's own cut does: the caret right after what
// went in, and Ctrl+Z takes the whole input back.
TEST_F(EditFixture, AnInputCutOnAWholeCharacterCanBeUndone) {
  const QString smile = QString::fromUtf16(u"😀");
  enum How { Typed, Composed, Pasted };
  const struct Case {
    const char* what;
    How how;
  } cases[] = {{"typed", Typed}, {"composed", Composed}, {"pasted", Pasted}};
  nktest::ScopedMessageResponder boxes;
  for (const Case& c : cases) {
    field->setMaxLength(4);
    Enter();
    field->setText(QStringLiteral("ab"));
    field->setCursorPosition(1);
    const QString input = QStringLiteral("c") + smile;
    switch (c.how) {
      case Typed:
        nktest::UserKeyText(field, input);
        break;
      case Composed: {
        QInputMethodEvent composing(input, {});
        QApplication::sendEvent(field, &composing);
        QInputMethodEvent commit;
        commit.setCommitString(input);
        QApplication::sendEvent(field, &commit);
        break;
      }
      case Pasted:
        QApplication::clipboard()->setText(input);
        nktest::UserKey(field, Qt::Key_V, Qt::ControlModifier);
        break;
    }
    EXPECT_EQ(field->text(), QStringLiteral("acb")) << c.what;
    EXPECT_EQ(field->cursorPosition(), 2) << c.what;
    nktest::UserKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("ab")) << c.what << ": undo";
    Leave();
  }
}

}  // namespace
