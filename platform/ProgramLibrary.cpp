#include "platform/ProgramLibrary.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <memory>

namespace nk {

LibraryFunction ProgramLibraryFunction(const QString& path, const char* symbol, const QString& what, QString& error) {
  // Never destroyed, so the libraries stay reachable until the program ends.
  static QHash<QString, QLibrary*>& loaded = *new QHash<QString, QLibrary*>;
  QLibrary* lib = loaded.value(path);
  if (lib == nullptr) {
    if (!QFileInfo(path).isFile()) {
      error = QStringLiteral("%1のライブラリ「%2」が見つかりません。\rこのファイルがないため、この機能は利用できません。").arg(what, path);
      return nullptr;
    }
    auto candidate = std::make_unique<QLibrary>(path);
    if (!candidate->load()) {
      error = QStringLiteral("%1のライブラリ「%2」を読み込めませんでした。\rファイルが壊れているか、このシステム用のものではありません。")
                  .arg(what, path);
      return nullptr;
    }
    lib = candidate.release();
    loaded.insert(path, lib);
  }
  const LibraryFunction proc = lib->resolve(symbol);
  if (proc == nullptr) error = QStringLiteral("%1のライブラリ「%2」に %3 がありません。").arg(what, path, QLatin1String(symbol));
  return proc;
}

}  // namespace nk
