// Stand-in for the report and graph libraries in tests: exports ReportExec and GraphExec as the
// real libraries do. Each call appends one line to NK_STANDIN_DIR/StandIn.log:
//   "<export> parent=<0|1> repodata=<0|1>"
// (parent: the window id names a widget of the host; repodata: Temp/RepoData.BTF existed), and
// copies the request file to NK_STANDIN_DIR/StandIn.<export>.BTF. The result is the number in
// NK_STANDIN_RESULT (0 when unset).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <cstdlib>

namespace {

int Record(const char* exportName, intptr_t windowId) {
  const QString dir = QString::fromLocal8Bit(qgetenv("NK_STANDIN_DIR"));
  const QString temp = QString::fromLocal8Bit(qgetenv("NK_STANDIN_TEMP"));
  if (!dir.isEmpty()) {
    QFile log(dir + QStringLiteral("/StandIn.log"));
    if (log.open(QIODevice::Append)) {
      const bool parent = windowId != 0 && QWidget::find(static_cast<WId>(windowId)) != nullptr;
      const bool rows = QFile::exists(temp + QStringLiteral("/RepoData.BTF"));
      log.write(QByteArray(exportName) + " parent=" + (parent ? "1" : "0") + " repodata=" + (rows ? "1" : "0") + "\n");
    }
    const QString copy = dir + QStringLiteral("/StandIn.") + QLatin1String(exportName) + QStringLiteral(".BTF");
    QFile::remove(copy);
    QFile::copy(temp + QStringLiteral("/Report.BTF"), copy);
  }
  return qEnvironmentVariableIntValue("NK_STANDIN_RESULT");
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int ReportExec(intptr_t windowId) {
  try {
    return Record("ReportExec", windowId);
  } catch (...) {
    return 0;
  }
}

extern "C" __attribute__((visibility("default"))) int GraphExec(intptr_t windowId) {
  try {
    Record("GraphExec", windowId);
  } catch (...) {
  }
  return 0;
}
