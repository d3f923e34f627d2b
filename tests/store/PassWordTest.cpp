// The data-set password: its stored form, the check before opening and the password command,
// driven through the password window's test responder.
#include "store/PassWord.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>
#include <QWindow>

#include <deque>

#include "common/TestSupport.h"
#include "common/TextFit.h"
#include "common/UserInput.h"
#include "platform/Cp932.h"
#include "platform/Fonts.h"
#include "store/PassWordForm.h"

namespace {

constexpr int kFast = 1000;  // iterations for stored values made by the tests themselves

const QString kWrong = QStringLiteral("パスワードが違っています。正しいパスワードを入力してください。");
const QString kThree = QStringLiteral("パスワードの入力が３回失敗しました。はじめからやり直してください。");

struct PasswordWindowShown {
  QString title, prompt;
  bool masked;
  bool rulesShown, removalHintShown;
};

// Answers the password windows from a script of (typed text, result) and records each window.
class ScriptedWindows {
 public:
  explicit ScriptedWindows(std::deque<std::pair<QString, int>> script) : script_(std::move(script)) {
    nk::SetPassWordFormResponder([this](TPassWordForm& form) {
      shown.push_back({form.windowTitle(), form.Label1->text(), form.PassWordEdit->echoMode() == QLineEdit::Password,
                       !form.Label2->isHidden(), !form.Label3->isHidden()});
      EXPECT_TRUE(form.PassWordEdit->text().isEmpty());
      if (script_.empty()) return int(mrCancel);
      auto [text, result] = script_.front();
      script_.pop_front();
      form.PassWordEdit->setText(text);
      return result;
    });
  }
  ~ScriptedWindows() { nk::SetPassWordFormResponder({}); }
  bool Finished() const { return script_.empty(); }
  std::vector<PasswordWindowShown> shown;

 private:
  std::deque<std::pair<QString, int>> script_;
};

TEST(PassWord, StoredFormIsASaltedKeyOfTheWholePassword) {
  const QString a = EncodePassWord("Kakei2026", kFast);
  EXPECT_TRUE(QRegularExpression("^pbkdf2-sha256\\$1000\\$[0-9a-f]{32}\\$[0-9a-f]{64}$").match(a).hasMatch()) << a.toStdString();
  EXPECT_NE(EncodePassWord("Kakei2026", kFast), a);  // a new salt every time
  EXPECT_FALSE(a.contains("Kakei"));
  EXPECT_TRUE(EncodePassWord("").isEmpty());

  EXPECT_TRUE(nk::VerifyPassWord("Kakei2026", a));
  EXPECT_FALSE(nk::VerifyPassWord("kakei2026", a));  // case counts
  EXPECT_FALSE(nk::VerifyPassWord("Kakei202", a));
  const QString twenty = EncodePassWord("ABCDEFGHIJKLMNOPQRST", kFast);
  EXPECT_FALSE(nk::VerifyPassWord("ABCDEFGHIJKLMNOPQRSTU", twenty));  // compared in full, not 20 bytes
  EXPECT_TRUE(nk::VerifyPassWord("ABCDEFGHIJKLMNOPQRST", twenty));
}

TEST(PassWord, StoredValuesThatCannotBeCheckedAreRecognised) {
  const QString key64(64, QLatin1Char('0'));
  struct Case {
    QString stored;
    bool checkable;
  } cases[] = {
      {"", true},
      {EncodePassWord("x", kFast), true},
      {"0a1b2c3d", false},  // the scrambled form of earlier editions
      {"pbkdf2-sha256$0$00$" + key64, false},
      {"pbkdf2-sha256$999999999$00$" + key64, false},  // would hang the opening
      {"pbkdf2-sha256$1000$0g$" + key64, false},
      {"pbkdf2-sha256$1000$00$" + key64.left(62), false},
      {"pbkdf2-sha256$1000$$" + key64, false},
      {"pbkdf2-sha1$1000$00$" + key64, false},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::IsCheckablePassWord(c.stored), c.checkable) << c.stored.toStdString();
}

TEST(PassWord, FullWidthCharacters) {
  EXPECT_FALSE(HasFullWidthChar("abcXYZ019"));
  EXPECT_FALSE(HasFullWidthChar("\xB1\xB2"));  // half-width katakana are single bytes
  EXPECT_TRUE(HasFullWidthChar("ab\x82\x60"));  // "ab" + full-width A
}

TEST(PassWordCheck, NoPasswordOpensWithoutAWindow) {
  ScriptedWindows windows({});
  nktest::ScopedMessageResponder responder;
  EXPECT_EQ(CheckPassWord("ノカル６", "", 10, 10), 0);
  EXPECT_TRUE(windows.shown.empty());
  EXPECT_TRUE(responder.Texts().isEmpty());
}

TEST(PassWordCheck, ThreeAttemptsWithTheirMessages) {
  const QString stored = EncodePassWord("Secret", kFast);
  struct Case {
    std::deque<std::pair<QString, int>> script;
    int result;
    QStringList messages;
  } cases[] = {
      {{{"Secret", mrOk}}, 0, {}},
      {{{"secret", mrOk}, {"Secret", mrOk}}, 0, {kWrong}},
      {{{"a", mrOk}, {"b", mrOk}, {"Secret", mrOk}}, 0, {kWrong, kWrong}},
      {{{"a", mrOk}, {"b", mrOk}, {"c", mrOk}}, -1, {kWrong, kWrong, kThree}},
      {{{"a", mrOk}, {"Secret", mrCancel}}, -1, {kWrong}},
  };
  for (Case& c : cases) {
    ScriptedWindows windows(c.script);
    nktest::ScopedMessageResponder responder;
    EXPECT_EQ(CheckPassWord("ノカル６", stored, 100, 100), c.result);
    EXPECT_EQ(responder.Texts(), c.messages);
    EXPECT_TRUE(windows.Finished());
    for (const PasswordWindowShown& s : windows.shown) {
      EXPECT_EQ(s.title, "ノカル６");
      EXPECT_EQ(s.prompt, "パスワードを入力してください。");
      EXPECT_TRUE(s.masked);
      EXPECT_FALSE(s.rulesShown || s.removalHintShown);
    }
  }
}

// Shows the password window and types text into it key by key as the window system delivers
// keys (a character without a key of its own comes with its text alone), then presses Enter.
// Returns the window's result.
int TypeIntoWindow(TPassWordForm& form, const QString& text) {
  form.show();
  form.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&form, nktest::kWindowWaitMs));
  for (const uint cp : text.toUcs4()) {
    const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
    const bool ascii = cp < 0x80;
    const bool shift = ascii && (QChar(cp).isUpper() || cp == '?');
    const int key = ascii ? int(QChar(cp).toUpper().unicode()) : int(Qt::Key_unknown);
    QTest::sendKeyEvent(QTest::Click, form.windowHandle(), static_cast<Qt::Key>(key), ch,
                        shift ? Qt::ShiftModifier : Qt::NoModifier);
  }
  EXPECT_EQ(form.PassWordEdit->text(), text);
  nktest::UserKey(&form, Qt::Key_Return);
  const int result = form.result() == QDialog::Accepted ? mrOk : mrCancel;
  form.hide();
  return result;
}

TEST(PassWordCheck, AnEntryWithACharacterTheCodePageLacksNeverMatches) {
  // The password holds a real '?': an entry whose character has no code in the code page must
  // not pass for it, neither when opening nor when a new password is confirmed.
  const QString password = "Secret?9";
  const QString stored = EncodePassWord(nk::ToAnsi(password), kFast);
  struct Case {
    QString typed;
    bool opens;
  } cases[] = {
      {"Secret?9", true},
      {"Secret😀9", false},
      {"Secreté9", false},
      {"Secret한9", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    {  // opening: the first window gets the typed entry, a second one (after the message) Cancel
      int windows = 0;
      nk::SetPassWordFormResponder([&](TPassWordForm& form) {
        return ++windows == 1 ? TypeIntoWindow(form, c.typed) : int(mrCancel);
      });
      nktest::ScopedMessageResponder responder;
      EXPECT_EQ(CheckPassWord("ノカル６", stored, 0, 0), c.opens ? 0 : -1);
      EXPECT_EQ(responder.Texts(), c.opens ? QStringList() : QStringList{kWrong});
      nk::SetPassWordFormResponder({});
    }
    {  // confirming a new password: typed plainly first, then the entry under test
      int windows = 0;
      nk::SetPassWordFormResponder([&](TPassWordForm& form) {
        ++windows;
        if (windows == 1) return TypeIntoWindow(form, password);
        return windows == 2 ? TypeIntoWindow(form, c.typed) : int(mrCancel);
      });
      nktest::ScopedMessageResponder responder;
      QString fresh;
      EXPECT_EQ(ChangePassWord("パスワード", fresh, 0, 0), c.opens ? 0 : -1);
      EXPECT_EQ(fresh.isEmpty(), !c.opens);
      if (!c.opens) EXPECT_EQ(responder.Texts(), QStringList{kWrong});
      nk::SetPassWordFormResponder({});
    }
  }
}

TEST(PassWordCheck, AStoredValueOfAnotherFormIsRefusedWithAReason) {
  ScriptedWindows windows({{"anything", mrOk}});
  nktest::ScopedMessageResponder responder;
  EXPECT_EQ(CheckPassWord("ノカル６", "3c2f1a", 0, 0), -1);
  EXPECT_TRUE(windows.shown.empty());
  ASSERT_EQ(responder.Texts().size(), 1);
  EXPECT_TRUE(responder.Texts()[0].contains("確認できない形式"));
}

TEST(PassWordChange, SettingAFirstPassword) {
  // An empty entry is refused and asked again; full-width or foreign characters likewise.
  ScriptedWindows windows({{"", mrOk}, {"ＡＢＣ", mrOk}, {"abc€", mrOk}, {"ＡＢＣＤＥＦＧＨＩＪＫ", mrOk},
                           {"Kakei2026", mrOk}, {"Kakei2026", mrOk}});
  nktest::ScopedMessageResponder responder;
  QString stored;
  ASSERT_EQ(ChangePassWord("パスワード", stored, 0, 0), 0);
  EXPECT_TRUE(nk::VerifyPassWord("Kakei2026", stored));
  EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$600000$"));
  EXPECT_EQ(responder.Texts(), QStringList({"パスワードを入力してください。", "パスワードに全角文字は使用できません。",
                                            "パスワードに全角文字は使用できません。", "パスワードは20桁以内にしてください。",
                                            "パスワードが設定されました。"}));
  ASSERT_EQ(windows.shown.size(), 6u);
  EXPECT_EQ(windows.shown[0].prompt, "パスワードを入力してください。");
  EXPECT_FALSE(windows.shown[0].masked);
  EXPECT_TRUE(windows.shown[0].rulesShown);
  EXPECT_FALSE(windows.shown[0].removalHintShown);
  EXPECT_EQ(windows.shown[5].prompt, "確認のため、再度パスワードを入力してください。");
  EXPECT_TRUE(windows.shown[5].masked);
}

TEST(PassWordChange, ChangingAndRemoving) {
  const QString old = EncodePassWord("OldOne", kFast);
  {
    ScriptedWindows windows({{"OldOne", mrOk}, {"NewOne", mrOk}, {"NewOne", mrOk}});
    nktest::ScopedMessageResponder responder(mrOk);
    QString stored = old;
    ASSERT_EQ(ChangePassWord("パスワード", stored, 0, 0), 0);
    EXPECT_TRUE(nk::VerifyPassWord("NewOne", stored));
    EXPECT_EQ(responder.Texts(), QStringList({"パスワードを変更しますか？", "新しいパスワードが設定されました。"}));
    EXPECT_EQ(responder.Shown()[0].buttons, mbOKCancel);
    ASSERT_EQ(windows.shown.size(), 3u);
    EXPECT_EQ(windows.shown[0].prompt, "現在のパスワードを入力してください。");
    EXPECT_EQ(windows.shown[1].prompt, "新しいパスワードを入力してください。");
    EXPECT_TRUE(windows.shown[1].removalHintShown);
  }
  {  // removal: no confirmation is asked for an empty new entry
    ScriptedWindows windows({{"OldOne", mrOk}, {"", mrOk}});
    nktest::ScopedMessageResponder responder(mrOk);
    QString stored = old;
    ASSERT_EQ(ChangePassWord("パスワード", stored, 0, 0), 0);
    EXPECT_TRUE(stored.isEmpty());
    EXPECT_EQ(responder.Texts(), QStringList({"パスワードを変更しますか？", "パスワードは解除されました。"}));
    EXPECT_TRUE(windows.Finished());
  }
}

TEST(PassWordChange, CancelsAndFailuresLeaveTheStoredValue) {
  const QString old = EncodePassWord("OldOne", kFast);
  struct Case {
    const char* what;
    int question;
    std::deque<std::pair<QString, int>> script;
    QStringList messages;
  } cases[] = {
      {"question declined", mrCancel, {}, {"パスワードを変更しますか？"}},
      {"current wrong three times", mrOk, {{"a", mrOk}, {"b", mrOk}, {"c", mrOk}},
       {"パスワードを変更しますか？", kWrong, kWrong, kThree}},
      {"new entry cancelled", mrOk, {{"OldOne", mrOk}, {"x", mrCancel}}, {"パスワードを変更しますか？"}},
      {"confirmation wrong three times", mrOk,
       {{"OldOne", mrOk}, {"NewOne", mrOk}, {"a", mrOk}, {"b", mrOk}, {"c", mrOk}},
       {"パスワードを変更しますか？", kWrong, kWrong, kThree}},
      {"confirmation cancelled", mrOk, {{"OldOne", mrOk}, {"NewOne", mrOk}, {"NewOne", mrCancel}},
       {"パスワードを変更しますか？"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedWindows windows(c.script);
    nktest::ScopedMessageResponder responder(c.question);
    QString stored = old;
    EXPECT_EQ(ChangePassWord("パスワード", stored, 0, 0), -1);
    EXPECT_EQ(stored, old);
    EXPECT_EQ(responder.Texts(), c.messages);
    EXPECT_TRUE(windows.Finished());
  }
}

}  // namespace

namespace {

// The lines a word-wrapping label shows, each without its leading and trailing blanks.
QStringList ShownLines(const QLabel* label) {
  QStringList lines;
  for (const QString& paragraph : label->text().split(u'\n')) {
    QTextLayout layout(paragraph, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(label->contentsRect().width());
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  return lines;
}

}  // namespace

// The window that asks for a new password, with and without a password set: its rules and the
// removal hint break their lines where the texts' padding ends a line, and no text runs into
// another.
TEST(PassWordWindow, RulesAndRemovalHintShowTheirLinesApart) {
  nk::InstallFontSubstitutions();
  struct Case {
    const char* current;
    QStringList rules, hint;  // hint: empty when it is not shown
  };
  const Case cases[] = {
      {"", {"※使用できる文字は、半角の英数字20桁以内。", "英大文字と英小文字は区別されます。", "例：A と a は区別されます。"}, {}},
      {"pbkdf2-sha256$1000$00$00",
       {"※使用できる文字は、半角の英数字20桁以内。", "英大文字と英小文字は区別されます。"},
       {"※パスワードを解除するときは、何も入力しないで", "ＯＫボタンを押して下さい。"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    QStringList rules, hint, faults;
    nk::SetPassWordFormResponder([&](TPassWordForm& form) {
      form.show();
      QApplication::processEvents();
      rules = ShownLines(form.Label2);
      if (form.Label3->isVisible()) hint = ShownLines(form.Label3);
      faults = nktest::TextFitFaults(&form);
      form.hide();
      return int(mrCancel);
    });
    QString entry;
    EXPECT_EQ(InputNewPassWord(QStringLiteral("パスワード"), QString::fromUtf8(c.current), entry), mrCancel);
    nk::SetPassWordFormResponder({});
    EXPECT_EQ(rules.join(u'|').toStdString(), c.rules.join(u'|').toStdString());
    EXPECT_EQ(hint.join(u'|').toStdString(), c.hint.join(u'|').toStdString());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
  }
}
