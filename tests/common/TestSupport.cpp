#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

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

ScopedMessageResponder::ScopedMessageResponder(int answer)
    : ScopedMessageResponder([answer](const nk::MessageRecord&) { return answer; }) {}

ScopedMessageResponder::ScopedMessageResponder(std::function<int(const nk::MessageRecord&)> fn) {
  nk::ClearShownMessages();
  nk::SetMessageResponder(std::move(fn));
}

ScopedMessageResponder::~ScopedMessageResponder() {
  nk::SetMessageResponder({});
  nk::ClearShownMessages();
}

QStringList ScopedMessageResponder::Texts() const {
  QStringList out;
  for (const auto& m : nk::ShownMessages()) out << m.text;
  return out;
}

}  // namespace nktest
