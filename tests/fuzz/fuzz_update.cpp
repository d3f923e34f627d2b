// The update archive as the update check handles a download: its Ed25519 signature checked,
// then the archive unpacked into its own folder. The input is the archive. Under the program's
// built-in key no signature the input carries may pass; signed here with a test key (a server
// that signs what it should not), the archive must unpack inside its folder only, with no link,
// or leave nothing behind. Files written are limited to 1 MiB each so that a bomb cannot fill
// the memory file system.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>
#include <sys/resource.h>

#include <csignal>

#include "FuzzSupport.h"
#include "shell/VerUpdate.h"

namespace {

EVP_PKEY* TestKey() {
  static EVP_PKEY* key = [] {
    unsigned char seed[32];
    for (int i = 0; i < 32; ++i) seed[i] = static_cast<unsigned char>(i * 7 + 1);
    return EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed, sizeof seed);
  }();
  return key;
}

QByteArray TestPublicKey() {
  unsigned char raw[32];
  size_t length = sizeof raw;
  if (EVP_PKEY_get_raw_public_key(TestKey(), raw, &length) != 1) nkfuzz::Fail("no test key");
  return QByteArray(reinterpret_cast<const char*>(raw), qsizetype(length));
}

QByteArray Sign(const QByteArray& data) {
  unsigned char signature[64];
  size_t length = sizeof signature;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  const bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, TestKey()) == 1 &&
                  EVP_DigestSign(ctx, signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                                 size_t(data.size())) == 1;
  EVP_MD_CTX_free(ctx);
  if (!ok) nkfuzz::Fail("cannot sign");
  return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
  const rlimit limit{1 << 20, 1 << 20};
  setrlimit(RLIMIT_FSIZE, &limit);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray archive(reinterpret_cast<const char*>(data), qsizetype(size));
  const QByteArray builtIn = nk::UpdateServices().PublicKey;
  const QByteArray testKey = TestPublicKey();
  // The input's last 64 bytes as its own signature: no key accepts what was not signed with it.
  const QByteArray carried = archive.right(64), body = archive.left(archive.size() - 64);
  NKFUZZ_CHECK(!nk::VerifyEd25519(body, carried, builtIn));
  const QByteArray signature = Sign(archive);
  NKFUZZ_CHECK(nk::VerifyEd25519(archive, signature, testKey));
  NKFUZZ_CHECK(!nk::VerifyEd25519(archive, signature, builtIn));
  if (!archive.isEmpty()) {
    QByteArray changed = archive;
    changed[qsizetype(data[0]) % changed.size()] = char(changed[qsizetype(data[0]) % changed.size()] ^ 1);
    NKFUZZ_CHECK(!nk::VerifyEd25519(changed, signature, testKey));
  }

  const QString root = nkfuzz::Scratch() + "/update";
  const QString zip = root + "/nk6_update.zip";
  const QString folder = root + "/nk6_update";
  QDir(root).removeRecursively();
  QDir().mkpath(root);
  if (!nkfuzz::WriteFile(zip, archive.constData(), size)) nkfuzz::Fail("cannot write input");
  const bool ok = nk::UnpackArchive(zip, folder);
  nkfuzz::Say(QStringLiteral("update: unpacked %1").arg(ok));
  // Beside the archive there is its folder at most; in the folder plain files and folders only.
  const QStringList beside = QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  NKFUZZ_CHECK(beside == QStringList{"nk6_update.zip"} || beside == QStringList({"nk6_update", "nk6_update.zip"}));
  if (ok) {
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QFileInfo entry(it.next());
      NKFUZZ_CHECK(!entry.isSymLink() && (entry.isFile() || entry.isDir()));
    }
  } else {
    NKFUZZ_CHECK(!QFileInfo::exists(folder));
  }
  QDir(root).removeRecursively();
  nkfuzz::ForgetMessages();
  return 0;
}
