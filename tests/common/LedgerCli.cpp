/*
 * Runs two command-line programs as child processes and blocks until each ends: a generator that
 * is told where to write a journal, and ledger, whose balance report is parsed into amounts by
 * account number.
 */
#include "tests/common/LedgerCli.h"

#include <QProcess>
#include <QRegularExpression>

namespace nktest {

bool GenerateLedgerSet(const QString& genPath, const QString& set, const QString& journal, const QStringList& args,
                       QString& error) {
  QProcess gen;
  gen.start(genPath, QStringList{set} << args << QStringLiteral("--ledger") << journal);
  // A program that cannot start, runs over two minutes, crashes or returns a nonzero code counts
  // as failed.
  if (!gen.waitForFinished(120000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
    error = QString::fromUtf8(gen.readAllStandardError()) + gen.errorString();
    return false;
  }
  return true;
}

QMap<QString, Currency> LedgerBalances(const QString& journal, const QStringList& arguments) {
  QProcess ledger;
  ledger.start(QStringLiteral("ledger"), QStringList{QStringLiteral("-f"), journal}
                                             << arguments << QStringLiteral("bal") << QStringLiteral("--flat")
                                             << QStringLiteral("--no-total") << QStringLiteral("--empty"));
  QMap<QString, Currency> out;
  // A failed run gives an empty map, the same as a report with no matching line.
  if (!ledger.waitForFinished(60000) || ledger.exitCode() != 0) return out;
  // For example, "-1,234 JPY  Assets:1A000001" gives key 1A000001 and value -1234; lines of
  // another shape are skipped.
  static const QRegularExpression line(QStringLiteral("^\\s*(-?[0-9,]+) JPY\\s+\\w+:(\\w{8})\\s*$"));
  for (const QString& text : QString::fromUtf8(ledger.readAllStandardOutput()).split(u'\n')) {
    const QRegularExpressionMatch m = line.match(text);
    if (m.hasMatch()) out.insert(m.captured(2), Currency::FromInt(m.captured(1).remove(u',').toLongLong()));
  }
  return out;
}

}  // namespace nktest
