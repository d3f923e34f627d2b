#include "store/PassWord.h"

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QStringList>

#include <optional>

#include "platform/Cp932.h"
#include "platform/Crypto.h"
#include "platform/MessageDlg.h"
#include "store/PassWordForm.h"

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// Bounds for a stored iteration count: the settings file may be damaged or hostile, and a huge
// count would hang the opening.
constexpr int kMinIterations = 1;
constexpr int kMaxIterations = 10000000;
constexpr int kAttempts = 3;

const char* const kEnterPassWord = "パスワードを入力してください。";
const char* const kEnterCurrent = "現在のパスワードを入力してください。";
const char* const kEnterAgain = "確認のため、再度パスワードを入力してください。";
const char* const kWrongPassWord = "パスワードが違っています。正しいパスワードを入力してください。";
const char* const kThreeFailures = "パスワードの入力が３回失敗しました。はじめからやり直してください。";
const char* const kAskChange = "パスワードを変更しますか？";
const char* const kTooLong = "パスワードは20桁以内にしてください。";
const char* const kFullWidth = "パスワードに全角文字は使用できません。";
const char* const kRemoved = "パスワードは解除されました。";
const char* const kChanged = "新しいパスワードが設定されました。";
const char* const kSet = "パスワードが設定されました。";
const char* const kUncheckable =
    "このデータのパスワードは、このプログラムでは確認できない形式で保存されています。\r\rデータを開くことはできません。";
const char* const kRulesChange = "※使用できる文字は、半角の英数字20桁以内。　　　 英大文字と英小文字は区別されます。";
const char* const kRulesNew =
    "※使用できる文字は、半角の英数字20桁以内。　　　 英大文字と英小文字は区別されます。　　　　　　　 例：A と a は区別されます。";

// The point of the last check or change; the windows are centred on its monitor.
QPoint LastPoint;

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

void Tell(const char* utf8, TMsgDlgType type) { MessageDlg(Text(utf8), type, mbOK); }

struct StoredKey {
  int iterations;
  QByteArray salt;
  QByteArray key;
};

std::optional<StoredKey> ParseStored(const QString& stored) {
  const QStringList parts = stored.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != kScheme) return std::nullopt;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  if (!ok || iterations < kMinIterations || iterations > kMaxIterations) return std::nullopt;
  auto hex = [](const QString& s) -> std::optional<QByteArray> {
    if (s.isEmpty() || s.size() % 2 != 0) return std::nullopt;
    for (QChar c : s)
      if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return std::nullopt;
    return QByteArray::fromHex(s.toLatin1());
  };
  const auto salt = hex(parts[2]);
  const auto key = hex(parts[3]);
  if (!salt || !key || key->size() != kKeyBytes) return std::nullopt;
  return StoredKey{iterations, *salt, *key};
}

// An entry holding a character the code page has no code for is never the password: its ANSI
// form would hold '?' in that place and match a password with a real '?' there.
bool Matches(const QString& entry, const StoredKey& stored) {
  if (!nk::IsAnsiEncodable(entry)) return false;
  const QByteArray key = nk::Pbkdf2HmacSha256(nk::ToAnsi(entry), stored.salt, stored.iterations, kKeyBytes);
  return nk::ConstantTimeEquals(key, stored.key);
}

// Up to three masked entries, each tested by accept. 0 when one passes, -1 on cancel or after
// the third wrong entry (with its message).
template <typename Accept>
int AskThreeTimes(const QString& caption, const char* prompt, Accept accept) {
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    QString entry;
    if (InputPassWord(caption, Text(prompt), entry) != mrOk) return -1;
    if (accept(entry)) return 0;
    Tell(attempt < kAttempts ? kWrongPassWord : kThreeFailures, mtWarning);
  }
  return -1;
}

// The typed text holds something a new password may not: a double-byte character, or one
// that the ANSI code page cannot hold (it would be stored as '?').
bool HasWideCharacter(const QString& text) { return HasFullWidthChar(nk::ToAnsi(text)) || !nk::IsAnsiSafe(text); }

}  // namespace

QString EncodePassWord(const QByteArray& Plain, int iterations) {
  if (Plain.isEmpty()) return {};
  const QByteArray salt = nk::RandomBytes(kSaltBytes);
  const QByteArray key = nk::Pbkdf2HmacSha256(Plain, salt, iterations, kKeyBytes);
  return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$') +
         QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + QString::fromLatin1(key.toHex());
}

bool HasFullWidthChar(const QByteArray& Text) {
  for (char c : Text)
    if (nk::IsAnsiLeadByte(static_cast<unsigned char>(c))) return true;
  return false;
}

int InputPassWord(const QString& Caption, const QString& Prompt, QString& Entry) {
  TPassWordForm form;
  form.setWindowTitle(Caption);
  form.PlaceLabels(67, 67);
  form.Label1->setText(Prompt);
  form.Label2->hide();
  form.Label3->hide();
  form.SetMasked(true);
  const int result = form.Run(LastPoint.x(), LastPoint.y());
  Entry = form.PassWordEdit->text();
  return result;
}

int InputNewPassWord(const QString& Caption, const QString& Current, QString& PassWord) {
  TPassWordForm form;
  form.setWindowTitle(Caption);
  if (!Current.isEmpty()) {
    form.PlaceLabels(34, 54);
    form.Label1->setText(Text("新しいパスワードを入力してください。"));
    form.SetRules(Text(kRulesChange));
    form.Label3->show();
  } else {
    form.PlaceLabels(51, 71);
    form.Label1->setText(Text(kEnterPassWord));
    form.SetRules(Text(kRulesNew));
    form.Label3->hide();
  }
  form.SetMasked(false);
  const int result = form.Run(LastPoint.x(), LastPoint.y());
  PassWord = form.PassWordEdit->text();
  return result;
}

int CheckPassWord(const QString& Caption, const QString& Stored, int X, int Y) {
  if (Stored.isEmpty()) return 0;
  LastPoint = QPoint(X, Y);
  const auto stored = ParseStored(Stored);
  if (!stored) {
    Tell(kUncheckable, mtError);
    return -1;
  }
  return AskThreeTimes(Caption, kEnterPassWord, [&](const QString& entry) { return Matches(entry, *stored); });
}

int ChangePassWord(const QString& Caption, QString& Stored, int X, int Y) {
  LastPoint = QPoint(X, Y);
  const bool hadPassWord = !Stored.isEmpty();
  if (hadPassWord) {
    if (MessageDlg(Text(kAskChange), mtWarning, mbOKCancel) != mrOk) return -1;
    const auto stored = ParseStored(Stored);
    if (!stored) {
      Tell(kUncheckable, mtError);
      return -1;
    }
    if (AskThreeTimes(Caption, kEnterCurrent, [&](const QString& entry) { return Matches(entry, *stored); }) != 0)
      return -1;
  }

  QString fresh;
  for (;;) {
    if (InputNewPassWord(Caption, Stored, fresh) != mrOk) return -1;
    if (nk::ToAnsi(fresh).size() > kPassWordMaxBytes) {
      Tell(kTooLong, mtWarning);
    } else if (HasWideCharacter(fresh)) {
      Tell(kFullWidth, mtWarning);
    } else if (fresh.isEmpty() && !hadPassWord) {
      Tell(kEnterPassWord, mtWarning);
    } else {
      break;
    }
  }

  if (!fresh.isEmpty()) {
    // The new password is still in memory: the confirmation is compared with it directly.
    const QByteArray wanted = nk::ToAnsi(fresh);
    if (AskThreeTimes(Caption, kEnterAgain,
                      [&](const QString& entry) {
                        return nk::IsAnsiEncodable(entry) && nk::ConstantTimeEquals(nk::ToAnsi(entry), wanted);
                      }) != 0)
      return -1;
  }

  const QString encoded = EncodePassWord(nk::ToAnsi(fresh));
  Tell(fresh.isEmpty() ? kRemoved : hadPassWord ? kChanged : kSet, mtInformation);
  Stored = encoded;
  return 0;
}

namespace nk {

bool VerifyPassWord(const QString& entry, const QString& stored) {
  if (stored.isEmpty()) return entry.isEmpty();
  const auto key = ParseStored(stored);
  return key && Matches(entry, *key);
}

bool IsCheckablePassWord(const QString& stored) { return stored.isEmpty() || ParseStored(stored).has_value(); }

}  // namespace nk
