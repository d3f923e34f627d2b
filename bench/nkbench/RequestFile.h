#pragma once
// nkbench's run of a given request file: "nkbench open FILE.bts --request REQUEST.BTF --out OUT
// [--password-file PW.txt]". The file is put in place of "Temp/Report.BTF" byte for byte, as the
// program would have written it, and read by the library its REPORTNAME belongs to (a graph
// name: the graph library, any other: the report library) through that library's own reader,
// data step and writer: a graph's first page drawn into OUT (PNG, 1600 x 900), a report's file
// written into OUT (its format by the extension). So damaged or hostile requests can be tried
// from the command line and kept as cases.
//
// Standard output: "request answered" or "request refused" (the library's message on standard
// error), then "request <ms> ms cpu <ms> ms" and "peak <MiB> MB". Exit status 0 when answered, 1
// when refused, when the data set cannot be opened or the request file not put in place, 2 for a
// wrong command line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>

#include "bench/nkbench/BenchSession.h"
#include "controls/ProgBar.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfHeadless.h"
#include "platform/IniFile.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/views/ViewReports.h"

namespace nkbench {

struct RequestRun {
  QString file;          // the data set
  QString passwordFile;  // its password's file, or empty
  QString request;       // the request file to run
  QString out;           // the graph's image or the report's file
};

// The request run's command line, or nothing when the arguments hold no --request (then they
// belong to the other runs). A wrong request command line sets error.
inline std::optional<RequestRun> ParseRequestRun(const QStringList& args, QString& error) {
  if (!args.contains(QStringLiteral("--request"))) return std::nullopt;
  RequestRun run;
  if (args.size() < 3 || args.at(1).compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
    error = QStringLiteral("the first argument is the command \"open\", then the data-set file");
    return run;
  }
  run.file = args.at(2);
  for (qsizetype i = 3; i < args.size(); i += 2) {
    const QString& name = args.at(i);
    QString* target = name == QLatin1String("--request")         ? &run.request
                      : name == QLatin1String("--out")           ? &run.out
                      : name == QLatin1String("--password-file") ? &run.passwordFile
                                                                 : nullptr;
    if (target == nullptr || i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
      error = QStringLiteral("--request takes only --out and --password-file beside it: ") + name;
      return run;
    }
    *target = args.at(i + 1);
  }
  if (run.request.isEmpty() || run.out.isEmpty()) error = QStringLiteral("--request takes REQUEST.BTF --out OUT");
  return run;
}

// Puts the request in place and runs it through its library; true when the library answered
// with its output, false when it refused (its message is on standard error). ok is false when
// the request could not be put in place.
inline bool RunRequestFile(const RequestRun& run, bool& ok) {
  ok = false;
  const QString target = nk::ReportRequestPath();
  QDir().mkpath(QFileInfo(target).absolutePath());
  QFile::remove(target);
  if (!QFile::copy(run.request, target)) return false;
  ok = true;
  nk::SetProgBarWindowless(true);
  const QString out = QFileInfo(run.out).absoluteFilePath();
  // The library a request belongs to: the graph library knows its graphs by name; the report
  // library reads every other name (and refuses those it does not know).
  const QString name = nk::MemIniFile(target).ReadString(nk::kReportSection, nk::kReportNameKey, {});
  if (const std::optional<nk::ReportKind> kind = nk::KindOfTitle(name); kind && nkgrf::FindGraph(*kind) != nullptr) {
    const nkgrf::HeadlessResult drawn = nkgrf::RunGraphHeadless(out, QSize(1600, 900), QString());
    if (!drawn.ok) std::fprintf(stderr, "nkbench: graph not drawn: %s\n", drawn.error.toUtf8().constData());
    return drawn.ok;
  }
  nk::repo::RegisterLedgerReports();
  nk::repo::RegisterViewReports();
  QString error;
  const bool written = nk::repo::RunReportFileExec(out, error);
  if (!written) std::fprintf(stderr, "nkbench: report not written: %s\n", error.toUtf8().constData());
  return written;
}

}  // namespace nkbench
