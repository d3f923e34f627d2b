#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace nktest {

QString ScratchDir() { return qEnvironmentVariable("NK_TEST_SCRATCH"); }

QString MakeScratchSubdir(const QString& name) {
  QString path = ScratchDir() + "/" + name;
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return path;
}

QByteArray ReadAllBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

bool WriteAllBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return f.write(bytes) == bytes.size();
}

#ifndef NK_FIXTURE_DIR
#define NK_FIXTURE_DIR "tests/fixtures"
#endif

QString FixturePath(const QString& relative) {
  return QStringLiteral(NK_FIXTURE_DIR) + "/" + relative;
}

}  // namespace nktest
