#pragma once
// Key derivation for stored secrets: PBKDF2 (RFC 8018) over HMAC-SHA256, built on Qt's SHA-256.
// A password is never stored in a form from which it can be read back; only the derived key
// and the random salt it was derived with are kept.
#include <QByteArray>
#include <QByteArrayView>

namespace nk {

// HMAC-SHA256 of message under key (RFC 2104).
QByteArray HmacSha256(QByteArrayView key, QByteArrayView message);

// PBKDF2-HMAC-SHA256: keyLength bytes derived from password and salt with the given number of
// iterations. Empty when iterations or keyLength is not positive.
QByteArray Pbkdf2HmacSha256(QByteArrayView password, QByteArrayView salt, int iterations, int keyLength);

// Random bytes from the operating system's generator (for salts).
QByteArray RandomBytes(int count);

// Compares two byte strings in time that depends only on their lengths, so that a comparison
// of a derived key with a stored one tells nothing through its timing.
bool ConstantTimeEquals(QByteArrayView a, QByteArrayView b);

}  // namespace nk
