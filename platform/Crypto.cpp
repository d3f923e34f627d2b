#include "platform/Crypto.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <cstring>

namespace nk {
namespace {

constexpr int kBlockSize = 64;   // SHA-256 block
constexpr int kDigestSize = 32;  // SHA-256 output

// The two padded keys of HMAC, computed once per key: a PBKDF2 run hashes with the same key
// hundreds of thousands of times.
struct HmacKey {
  QByteArray inner;
  QByteArray outer;

  explicit HmacKey(QByteArrayView key) {
    QByteArray k = key.size() > kBlockSize ? QCryptographicHash::hash(key, QCryptographicHash::Sha256)
                                           : key.toByteArray();
    k.resize(kBlockSize, '\0');
    inner.resize(kBlockSize);
    outer.resize(kBlockSize);
    for (int i = 0; i < kBlockSize; ++i) {
      inner[i] = char(k[i] ^ 0x36);
      outer[i] = char(k[i] ^ 0x5c);
    }
  }

  QByteArray Mac(QCryptographicHash& h, QByteArrayView message) const {
    h.reset();
    h.addData(inner);
    h.addData(message);
    const QByteArray innerDigest = h.result();
    h.reset();
    h.addData(outer);
    h.addData(innerDigest);
    return h.result();
  }
};

}  // namespace

QByteArray HmacSha256(QByteArrayView key, QByteArrayView message) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  return HmacKey(key).Mac(h, message);
}

QByteArray Pbkdf2HmacSha256(QByteArrayView password, QByteArrayView salt, int iterations, int keyLength) {
  if (iterations <= 0 || keyLength <= 0) return {};
  const HmacKey key(password);
  QCryptographicHash h(QCryptographicHash::Sha256);
  QByteArray out;
  out.reserve(keyLength);
  for (quint32 block = 1; out.size() < keyLength; ++block) {
    // U1 = PRF(P, S || INT(block)); T = U1 ^ U2 ^ ... ^ Uc.
    QByteArray first = salt.toByteArray();
    const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
    first.append(index, 4);
    QByteArray u = key.Mac(h, first);
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
      u = key.Mac(h, u);
      for (int j = 0; j < kDigestSize; ++j) t[j] = char(t[j] ^ u[j]);
    }
    out.append(t.constData(), std::min<qsizetype>(kDigestSize, keyLength - out.size()));
  }
  return out;
}

QByteArray RandomBytes(int count) {
  QByteArray bytes(count, '\0');
  for (int i = 0; i < count; ++i) bytes[i] = char(QRandomGenerator::system()->bounded(256));
  return bytes;
}

bool ConstantTimeEquals(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace nk
