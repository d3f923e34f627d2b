// Stand-in for the Edy card reader library in tests: exports EdyReadExec as the real reader
// does, and plays a script instead of reading a card.
//
// NK_EDY_SCRIPT names a text file of one line per call, each call taking (and removing) the first:
//   <result> <carry in yen> <order> [<file>]
// The call sets the carry and order it was given, copies <file> (when given) to
// dataFolder + "Temp/DLFile.TXT" and returns <result>; with no line left it returns -1.
// NK_EDY_LOG names a file that gets one line per call:
//   "call carry=<raw carry in> order=<order in> stale=<0|1> folder=<dataFolder>"
// (stale: the history file existed when the call began).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>

namespace {

int Play(int64_t* carry, int32_t* lastOrder, const char* dataFolder) {
  const QString folder = QString::fromUtf8(dataFolder);
  const QString history = folder + QStringLiteral("Temp/DLFile.TXT");
  const QString logPath = QString::fromLocal8Bit(qgetenv("NK_EDY_LOG"));
  if (!logPath.isEmpty()) {
    QFile log(logPath);
    if (log.open(QIODevice::Append))
      log.write("call carry=" + QByteArray::number(static_cast<qlonglong>(*carry)) + " order=" +
                QByteArray::number(*lastOrder) + " stale=" + (QFile::exists(history) ? "1" : "0") +
                " folder=" + QByteArray(dataFolder) + "\n");
  }
  QFile script(QString::fromLocal8Bit(qgetenv("NK_EDY_SCRIPT")));
  if (!script.open(QIODevice::ReadOnly)) return -1;
  QList<QByteArray> lines = script.readAll().split('\n');
  script.close();
  while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
  if (lines.isEmpty()) return -1;
  const QList<QByteArray> f = lines.takeFirst().simplified().split(' ');
  if (script.open(QIODevice::WriteOnly | QIODevice::Truncate)) script.write(lines.join('\n'));
  const int result = f.value(0).toInt();
  *carry = f.value(1).toLongLong() * 10000;
  *lastOrder = f.value(2).toInt();
  if (f.size() > 3) {
    QFile::remove(history);
    QFile::copy(QString::fromLocal8Bit(f.value(3)), history);
  }
  return result;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int EdyReadExec(int64_t* carry, int32_t* lastOrder,
                                                                  const char* dataFolder) {
  try {
    return Play(carry, lastOrder, dataFolder);
  } catch (...) {
    return -1;
  }
}
