#pragma once
// The data-set password: asked for whenever a data set is opened, kept in [SYSTEM] PassWord of
// the data set's settings file. It guards the opening in this program; the data set itself is
// not encrypted.
//
// Stored form: empty when the data set has no password, otherwise
//   "pbkdf2-sha256$<iterations>$<salt, hex>$<key, hex>"
// the PBKDF2-HMAC-SHA256 key (32 bytes) of the whole password in the ANSI code page under a
// random 16-byte salt. The password cannot be read back from it, and an entry is accepted only
// when its key equals the stored one in full. There is no other code that opens a data set.
// A value of any other form (the scrambled form of earlier editions) cannot be checked: the
// user is told so and the data set is not opened.
//
// Passwords: at most 20 bytes, half-width characters only (no double-byte character, nothing
// the ANSI code page cannot hold); upper and lower case differ.
#include <QByteArray>
#include <QString>

// Iterations for new passwords: about a second of work per guess on a desktop of 2025.
inline constexpr int kPassWordIterations = 600000;
inline constexpr int kPassWordMaxBytes = 20;

// The stored form of Plain (ANSI bytes) under a new random salt; empty for an empty Plain.
QString EncodePassWord(const QByteArray& Plain, int iterations = kPassWordIterations);

// True when Text (ANSI bytes) holds a double-byte character.
bool HasFullWidthChar(const QByteArray& Text);

// Asks for a password with masked entry. Returns mrOk or mrCancel and the entry as typed.
int InputPassWord(const QString& Caption, const QString& Prompt, QString& Entry);

// Asks for a new password in plain view; Current is the stored value (only whether it is empty
// matters). Returns mrOk or mrCancel and the entry as typed.
int InputNewPassWord(const QString& Caption, const QString& Current, QString& PassWord);

// Before a data set opens: 0 = may open (no password, or the right one within three attempts),
// -1 = refused. The windows are centred on the monitor that holds (X, Y).
int CheckPassWord(const QString& Caption, const QString& Stored, int X, int Y);

// The password command: sets, changes or removes the password. 0 with Stored replaced by the new
// stored form (empty when removed), -1 when cancelled or refused (Stored unchanged).
int ChangePassWord(const QString& Caption, QString& Stored, int X, int Y);

namespace nk {

// True when entry (the typed text) is the password whose stored form is stored.
bool VerifyPassWord(const QString& entry, const QString& stored);

// True when stored is empty or a stored form this program can check.
bool IsCheckablePassWord(const QString& stored);

}  // namespace nk
