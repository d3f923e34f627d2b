#pragma once
// Shared set-up of the fuzz targets: a Qt core application, message boxes answered without a
// window, and a scratch folder on a memory file system that goes with the process.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <ftw.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/MessageDlg.h"

namespace nkfuzz {

// Removes a folder with everything in it, links not followed (plain C: it also runs while the
// process dies).
inline void RemoveTree(const char* path) {
  const auto remove = [](const char* p, const struct stat*, int, struct FTW*) {
    std::remove(p);
    return 0;  // go on with the rest
  };
  nftw(path, remove, 16, FTW_DEPTH | FTW_PHYS);
}

// The process's scratch folder, "nkfuzz-<pid>-XXXXXX" on a memory file system (the readers sync
// what they write). It goes when the process ends: at exit, when a sanitizer reports, and when a
// check fails; scripts/fuzz.sh removes it by the process id after a timeout or a crash.
inline char* ScratchPath() {
  static char path[256] = {};
  return path;
}
inline void RemoveScratch() {
  if (ScratchPath()[0] != 0) RemoveTree(ScratchPath());
}
inline const QString& Scratch() {
  static const QString dir = [] {
    const QByteArray base = QDir("/dev/shm").exists() ? QByteArray("/dev/shm") : QDir::tempPath().toLocal8Bit();
    QByteArray pattern = base + "/nkfuzz-" + QByteArray::number(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data()) || size_t(pattern.size()) >= 256) {
      std::fprintf(stderr, "fuzz check failed: no scratch folder\n");
      std::abort();
    }
    std::memcpy(ScratchPath(), pattern.constData(), size_t(pattern.size()) + 1);
    std::atexit(RemoveScratch);
    __sanitizer_set_death_callback(RemoveScratch);
    return QString::fromLocal8Bit(pattern);
  }();
  return dir;
}

// Stops the run with a message: libFuzzer saves the input that got here.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  RemoveScratch();
  std::abort();
}
#define NKFUZZ_CHECK(cond) \
  do {                     \
    if (!(cond)) ::nkfuzz::Fail(#cond); \
  } while (0)

inline void Init() {
  static int argc = 1;
  static char name[] = "nkfuzz";
  static char* argv[] = {name, nullptr};
  setenv("NK_NO_MODAL", "1", 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("HOME", Scratch().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", Scratch().toLocal8Bit().constData(), 1);
  static QCoreApplication app(argc, argv);
  nk::SetMessageResponder([](const nk::MessageRecord&) { return int(mrOk); });
}

// With NKFUZZ_VERBOSE=1 set, targets say how each input ended (to check that seeds are valid).
inline bool Verbose() {
  static const bool on = std::getenv("NKFUZZ_VERBOSE") != nullptr;
  return on;
}
inline void Say(const QString& text) {
  if (Verbose()) std::fprintf(stderr, "nkfuzz: %s\n", text.toLocal8Bit().constData());
}

// Forgets the boxes the last input raised (the list would otherwise grow without end).
inline void ForgetMessages() { nk::ClearShownMessages(); }

// Text of the input bytes read as UTF-16LE code units (any unit, lone surrogates included).
inline QString Utf16Text(const uint8_t* data, size_t size) {
  QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
  std::memcpy(text.data(), data, size / 2 * 2);  // the input need not be aligned for char16_t
  return text;
}

inline bool WriteFile(const QString& path, const char* data, size_t size) {
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace nkfuzz
