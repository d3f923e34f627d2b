// nkbench: the program's data path over one data-set file, without a window, timed.
//
//   nkbench open FILE.bts [--password-file PW.txt] [--totals OUT.csv] [--register CODE]
//                         [--save COPY.bts]
//
// Opens FILE.bts as the program does (the data module's open: a fresh work folder, unpacking
// with the index rebuild of each table, password and in-use entry; then the settings and lists
// and the table check, which rebuilds a missing viewer table), and then, as asked:
//   --totals    the viewer table's monthly period entries as "code,yyyy-mm,amount" lines, sorted
//               by code and month; the amount in yen with up to four decimals, the month that of
//               the accounting month's first day;
//   --register  reads the register of account CODE over its whole life and prints "rows N", the
//               rows of the register grid (two per journal line, two for the opening line);
//   --save      saves the data set under the new name COPY.bts through the save sequence.
// The password is read from the first line of a file ("-" for standard input), never from the
// command line, where any user of the machine could read it.
//
// Standard output: one line per phase that ran, "<phase> <ms> ms cpu <ms> ms" (wall time, then
// the processor time of all the process's threads), for "unpack" (unpacking and
// the per-table index rebuild the unpacker calls), "index" (settings, lists, table and index
// check), "viewer" (rebuild of a missing viewer table), "register" and "save"; then "peak <MiB> MB".
// The program's messages go to standard error. Exit status 0, 1 when the data set could not be
// opened, read or saved, 2 for a wrong command line.
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "shell/MainFormCalls.h"
#include "store/AtomicFile.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

struct Options {
  QString file;
  QString passwordFile;
  QString totals;
  QString registerCode;
  QString save;
};

void Say(const QString& text) { std::fprintf(stderr, "nkbench: %s\n", text.toUtf8().constData()); }

int Usage(const QString& why) {
  Say(why);
  std::fprintf(stderr,
               "usage: nkbench open FILE.bts [--password-file FILE] [--totals OUT.csv] [--register CODE] "
               "[--save COPY.bts]\n");
  return 2;
}

std::optional<Options> Parse(const QStringList& args, QString& error) {
  if (args.size() < 3 || args.at(1).compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
    error = QStringLiteral("the first argument is the command \"open\", then the data-set file");
    return std::nullopt;
  }
  Options o;
  o.file = args.at(2);
  for (qsizetype i = 3; i < args.size(); ++i) {
    const QString& name = args.at(i);
    QString* target = name == QLatin1String("--totals")          ? &o.totals
                      : name == QLatin1String("--register")      ? &o.registerCode
                      : name == QLatin1String("--save")          ? &o.save
                      : name == QLatin1String("--password-file") ? &o.passwordFile
                                                                 : nullptr;
    if (target == nullptr || i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
      error = QStringLiteral("unknown option or missing value: ") + name;
      return std::nullopt;
    }
    *target = args.at(++i);
  }
  return o;
}

bool ReadPassword(const QString& file, QString& password) {
  QFile in;
  if (file == QLatin1String("-")) {
    if (!in.open(stdin, QIODevice::ReadOnly)) return false;
  } else {
    in.setFileName(file);
    if (!in.open(QIODevice::ReadOnly)) return false;
  }
  QString line = QString::fromUtf8(in.readLine());
  while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r'))) line.chop(1);
  password = line;
  return true;
}

// Yen with up to four decimals, no trailing zeros: "-1234.5", "0.0001", "300000".
QString YenText(Currency value) {
  const int64_t magnitude = value.raw < 0 ? -value.raw : value.raw;
  QString text = QString::number(magnitude / Currency::kScale);
  if (const int64_t fraction = magnitude % Currency::kScale; fraction != 0) {
    QString digits = QStringLiteral("%1").arg(fraction, 4, 10, QLatin1Char('0'));
    while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
    text += QLatin1Char('.') + digits;
  }
  return value.raw < 0 ? QLatin1Char('-') + text : text;
}

// The period entries ("1" + first day of the accounting month + code) as CSV lines sorted by
// code, then month.
QByteArray PeriodTotalsCsv(TViewerTable& viewer) {
  struct Entry {
    QString code, month;
    Currency value;
  };
  std::vector<Entry> entries;
  viewer.Open(1);
  try {
    viewer.Find(QStringLiteral("1"));
    for (; !viewer.Eof(); viewer.Next()) {
      const QString key = viewer.VKey();
      if (!key.startsWith(QLatin1Char('1'))) break;
      entries.push_back({key.mid(11, 8), key.mid(1, 4) + QLatin1Char('-') + key.mid(6, 2), viewer.VValue()});
    }
  } catch (...) {
    viewer.Close();
    throw;
  }
  viewer.Close();
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.code, a.month) < std::tie(b.code, b.month);
  });
  QByteArray text;
  for (const Entry& e : entries)
    text += (e.code + QLatin1Char(',') + e.month + QLatin1Char(',') + YenText(e.value) + QLatin1Char('\n')).toUtf8();
  return text;
}

bool WriteTotals(const QString& file) {
  const QByteArray text = PeriodTotalsCsv(*DataForm->ViewerTable);
  nk::AtomicFileWriter out(file);
  return out.Open() && out.Write(text.constData(), std::size_t(text.size())) && out.Commit();
}

// The register of an account from the first day of the data set (or the account's start, when
// earlier) to the day after the last line; the number of its grid rows, or -1 for an unknown code.
int ReadRegister(const QString& code) {
  const int index = AccountList->IndexOfKey(code);
  if (index < 0) return -1;
  const QString row = AccountList->Strings(index);
  TObjRec obj;
  obj.Code = row.left(10);
  obj.KeyNoStr = code;
  TDateTime first = ParseDate(GetTabField(row, 6));
  if (SystemStartDate != 0 && (first == 0 || SystemStartDate < first)) first = SystemStartDate;
  obj.Date1 = first;
  obj.Date2 = std::max(DataForm->GetActualLastDate(), first) + 1;
  TFileGrid grid;
  grid.SetFixedRows(0);
  grid.SetRowCount(1);
  return DataForm->ActualRead(nullptr, rtAct, &grid, obj, 0);
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QFile::decodeName(argv[i]);
  QString error;
  const std::optional<Options> options = Parse(args, error);
  if (!options) return Usage(error);

  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!options->passwordFile.isEmpty()) {
    QString password;
    if (!ReadPassword(options->passwordFile, password)) {
      Say(QStringLiteral("the password file cannot be read: ") + options->passwordFile);
      return 1;
    }
    session.SetPassword(password);
  }

  // Wall time and processor time of each phase: on a busy machine the second shows what the
  // phase itself cost.
  struct Span {
    double wall = 0, cpu = 0;
  };
  struct Phase {
    const char* name;
    Span span;
  };
  std::vector<Phase> phases;
  QElapsedTimer timer;
  double cpuStart = 0;
  const auto start = [&] {
    cpuStart = nkbench::CpuMs();
    timer.start();
  };
  const auto lap = [&] { return Span{nkbench::Ms(timer), nkbench::CpuMs() - cpuStart}; };

  QString file = QFileInfo(options->file).absoluteFilePath();
  start();
  const bool loaded = DataForm->NKDataLoad(file);
  phases.push_back({"unpack", lap()});
  if (!loaded) {
    Say(QStringLiteral("not opened: ") + options->file);
    return 1;
  }
  DataFileName = file;

  // The table check runs the trade and journal rebuilds just before it rebuilds a missing viewer
  // table: the first of them marks where the "viewer" phase begins.
  std::optional<Span> viewerStart;
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  const std::function<void()> tradeRemake = links.TradeRemake;
  links.TradeRemake = [&] {
    if (!viewerStart) viewerStart = lap();
    if (tradeRemake) tradeRemake();
  };
  start();
  nk::MainFormServices().ReadOpenedDataSet();
  const Span read = lap();
  links.TradeRemake = tradeRemake;
  // A table check that failed has refused the data set (its message is out) and closed it.
  if (DataFileName.isEmpty()) {
    Say(QStringLiteral("not opened: ") + options->file);
    return 1;
  }
  phases.push_back({"index", viewerStart.value_or(read)});
  phases.push_back({"viewer", viewerStart ? Span{read.wall - viewerStart->wall, read.cpu - viewerStart->cpu} : Span{}});

  if (!options->totals.isEmpty() && !WriteTotals(options->totals)) {
    Say(QStringLiteral("the totals cannot be written: ") + options->totals);
    return 1;
  }

  if (!options->registerCode.isEmpty()) {
    start();
    const int rows = ReadRegister(options->registerCode);
    phases.push_back({"register", lap()});
    if (rows < 0) {
      Say(QStringLiteral("no account ") + options->registerCode);
      return 1;
    }
    std::printf("rows %d\n", rows);
  }

  if (!options->save.isEmpty()) {
    const QString copy = QFileInfo(options->save).absoluteFilePath();
    start();
    // Saving under a new name: refused when the copy is open elsewhere; the in-use entry moves
    // from the opened file to the copy.
    if (DataForm->CheckTargetInUse(copy)) {
      Say(QStringLiteral("not saved, in use: ") + options->save);
      return 1;
    }
    DataForm->DBConfigClose(DataFileName);
    DataFileName = copy;
    const bool saved = DataForm->DBSave(copy);
    phases.push_back({"save", lap()});
    if (!saved) {
      Say(QStringLiteral("not saved: ") + options->save);
      return 1;
    }
  }

  for (const Phase& p : phases) std::printf("%s %.1f ms cpu %.1f ms\n", p.name, p.span.wall, p.span.cpu);
  std::printf("peak %.1f MB\n", nkbench::PeakMiB());
  return 0;
}
