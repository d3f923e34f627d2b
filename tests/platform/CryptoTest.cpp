// PBKDF2-HMAC-SHA256 against published vectors (RFC 4231 for HMAC, RFC 7914 section 11 for
// PBKDF2) and Python's hashlib.pbkdf2_hmac.
#include "platform/Crypto.h"

#include <gtest/gtest.h>

namespace {

TEST(Crypto, HmacSha256MatchesPublishedVectors) {
  // RFC 4231 test cases 2 and 6 (a key longer than one block is hashed first).
  EXPECT_EQ(nk::HmacSha256("Jefe", "what do ya want for nothing?").toHex(),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(nk::HmacSha256(QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First").toHex(),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(Crypto, Pbkdf2MatchesPublishedVectors) {
  struct Case {
    QByteArray password, salt;
    int iterations, length;
    QByteArray hex;
  } cases[] = {
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd5"
       "09112041d3a19783"},
      {"Password", "NaCl", 80000, 64,
       "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078"
       "478f62b397f33c8d"},
      // hashlib.pbkdf2_hmac('sha256', b'x'*100, b'salt', 2, 20): a long password and a cut block.
      {QByteArray(100, 'x'), "salt", 2, 20, "d43a18cd77bafc1a4b0c6025dbbf29c7e6d67acc"},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::Pbkdf2HmacSha256(c.password, c.salt, c.iterations, c.length).toHex(), c.hex);
  EXPECT_TRUE(nk::Pbkdf2HmacSha256("p", "s", 0, 32).isEmpty());
}

TEST(Crypto, ComparisonAndRandomBytes) {
  EXPECT_TRUE(nk::ConstantTimeEquals("abc", "abc"));
  EXPECT_FALSE(nk::ConstantTimeEquals("abc", "abd"));
  EXPECT_FALSE(nk::ConstantTimeEquals("abc", "abcd"));
  const QByteArray a = nk::RandomBytes(16), b = nk::RandomBytes(16);
  EXPECT_EQ(a.size(), 16);
  EXPECT_NE(a, b);
}

}  // namespace
