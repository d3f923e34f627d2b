#pragma once
// A report's SYLK file as LibreOffice reads it: converted headless to CSV (UTF-8) and split into
// rows of fields, with a number's text made comparable to what a window shows (separators and
// a leading "+" dropped, two decimals).
#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace nktest {

inline QStringList SplitCsvLine(const QString& line) {
  QStringList out;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    if (quoted) {
      if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') field += u'"', ++i;
      else if (c == u'"') quoted = false;
      else field += c;
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u',') {
      out << field;
      field.clear();
    } else {
      field += c;
    }
  }
  out << field;
  return out;
}

// Converts SylkPath (copied into Dir as report.slk) and returns the CSV rows.
inline QList<QStringList> OfficeCsvRows(const QString& SylkPath, const QString& Dir) {
  const QString slk = Dir + QStringLiteral("/report.slk");
  QFile::remove(slk);
  EXPECT_TRUE(QFile::copy(SylkPath, slk));
  QProcess p;
  p.start(QStringLiteral("soffice"),
          {QStringLiteral("-env:UserInstallation=file://") + Dir + QStringLiteral("/profile"), QStringLiteral("--headless"),
           QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
           QStringLiteral("--outdir"), Dir, slk});
  EXPECT_TRUE(p.waitForStarted(20000)) << "soffice (LibreOffice) is needed";
  EXPECT_TRUE(p.waitForFinished(120000));
  QFile csv(Dir + QStringLiteral("/report.csv"));
  EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << p.readAllStandardError().toStdString();
  QList<QStringList> rows;
  for (const QString& line : QString::fromUtf8(csv.readAll()).split(u'\n')) {
    QString l = line;
    if (l.endsWith(u'\r')) l.chop(1);
    rows << SplitCsvLine(l);
  }
  return rows;
}

// A cell's text made comparable: numbers as "1234.00", any other text trimmed.
inline QString ComparableCell(const QString& Text) {
  QString t = Text.trimmed();
  t.remove(u',');
  if (t.startsWith(u'+')) t.remove(0, 1);
  bool ok = false;
  const double v = t.toDouble(&ok);
  return ok ? QString::number(v, 'f', 2) : t;
}

}  // namespace nktest
