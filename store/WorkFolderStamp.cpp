/*
 * Writes the process id and a random UUID into a work folder's stamp file, keeps the same bytes in
 * memory, and later compares the two. Only one stamp is kept, so stamping a second folder disowns
 * the first.
 */
#include "store/WorkFolderStamp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUuid>

#include "store/AtomicFile.h"
#include "store/Common.h"

namespace nk {
namespace {

QByteArray& OwnStamp() {
  static QByteArray stamp;
  return stamp;
}

QString WithFinalSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace

QString WorkFolderStampFile(const QString& workFolder) { return WithFinalSlash(workFolder) + QStringLiteral("Owner.stamp"); }

bool StampWorkFolder(const QString& workFolder) {
  // The process and a random part: a copy that starts again after a crash never meets its old stamp.
  const QByteArray stamp = QByteArray::number(QCoreApplication::applicationPid()) + ' ' +
                           QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  // Forgotten before the write, so that a failure at any step below leaves WorkFolderIsOurs
  // answering false.
  OwnStamp().clear();
  AtomicFileWriter out(WorkFolderStampFile(workFolder), AtomicFileWriter::Durability::Scratch);
  if (!out.Open() || !out.Write(stamp.constData(), std::size_t(stamp.size())) || !out.Commit()) {
    out.Discard();
    return false;
  }
  OwnStamp() = stamp;
  return true;
}

bool WorkFolderIsOurs(const QString& workFolder) {
  // Without this, an empty stamp file would equal the empty stamp.
  if (OwnStamp().isEmpty()) return false;
  QFile file(WorkFolderStampFile(workFolder));
  // Asks for one byte more than the stamp so that a longer file differs: with 41 bytes kept, up to
  // 42 are read.
  return file.open(QIODevice::ReadOnly) && file.read(OwnStamp().size() + 1) == OwnStamp();
}

QString ForeignWorkFolderText(const QString& dataFile, const QString& workFolder) {
  return GetLongFileName(dataFile) + QStringLiteral("\r\r") +
         QStringLiteral("作業フォルダのデータが、このデータを開いたときのものではなくなっています。\r"
                        "（同じユーザーフォルダで、ほかの「ノカル６」がデータを開いた可能性があります）\r\r") +
         QDir::toNativeSeparators(workFolder);
}

}  // namespace nk
