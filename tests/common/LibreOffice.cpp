#include "common/LibreOffice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "common/TestSupport.h"

namespace nktest {

QList<QStringList> RunLibreOffice(const QString& File, const QString& Filter, const QString& FilterOptions) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) {
    ADD_FAILURE() << "LibreOffice (soffice) is not installed; it is listed in scripts/packages.txt";
    return {};
  }
  const QString tag = QFileInfo(File).fileName();
  const QString out = MakeScratchSubdir(QStringLiteral("lo_") + tag);
  const QString profile = MakeScratchSubdir(QStringLiteral("lo_profile_") + tag);
  QStringList args = {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                      QStringLiteral("--norestore")};
  if (!Filter.isEmpty())
    args << QStringLiteral("--infilter=") + Filter + (FilterOptions.isEmpty() ? QString() : u':' + FilterOptions);
  // Tab-separated, double quotes, UTF-8 (76).
  args << QStringLiteral("--convert-to") << QStringLiteral("csv:Text - txt - csv (StarCalc):9,34,76")
       << QStringLiteral("--outdir") << out << File;
  QProcess p;
  p.start(soffice, args);
  if (!p.waitForFinished(180000) || p.exitCode() != 0) {
    ADD_FAILURE() << "LibreOffice failed on " << File.toStdString() << ": " << p.readAllStandardError().toStdString();
    return {};
  }
  QFile csv(out + u'/' + QFileInfo(File).completeBaseName() + QStringLiteral(".csv"));
  if (!csv.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "LibreOffice wrote nothing for " << File.toStdString();
    return {};
  }
  QList<QStringList> rows;
  for (QString line : QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    line.remove(u'\r');
    QStringList cells = line.split(u'\t');
    for (QString& c : cells)
      if (c.size() >= 2 && c.startsWith(u'"') && c.endsWith(u'"'))
        c = c.mid(1, c.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    rows << cells;
  }
  return rows;
}

}  // namespace nktest
