// nkbench: the program's data path over one data-set file, without a window, timed.
//
//   nkbench open FILE.bts [--password-file PW.txt] [--totals OUT.csv] [--register CODE]
//                         [--view UNIT OUT.csv] [--save COPY.bts] [--rebuild]
//                         [--import text|statement|agr|btp FILE [--convert CONV.txt] [--cancel-at N]]
//                         [--graph NAME --from yyyy/mm/dd --to yyyy/mm/dd --out OUT.png [--pdf OUT.pdf]]
//                         [--report NAME --from yyyy/mm/dd --to yyyy/mm/dd --out OUT.{slk,txt,csv,htm}]
//                         [--from2 yyyy/mm/dd --to2 yyyy/mm/dd]
//                         [--register CODE --report NAME [--from .. --to ..] --out OUT.{slk,txt,csv,htm}]
//   nkbench open FILE.bts [--password-file PW.txt] --request REQUEST.BTF --out OUT
//
// Opens FILE.bts as the program does (the data module's open: a fresh work folder, unpacking
// with the index rebuild of each table, password and in-use entry; then the settings and lists
// and the table check, which rebuilds a missing viewer table), and then, as asked:
//   --totals    the viewer table's monthly period entries as "code,yyyy-mm,amount" lines, sorted
//               by code and month; the amount in yen with up to four decimals, the month that of
//               the accounting month's first day;
//   --register  opens the register window of account CODE over its whole life (its read into its
//               grid and the first paint) and prints "rows N", the rows its lines take (two per
//               journal line, two for the opening line);
//   --rebuild   runs the data rebuild's ten steps (the rebuild dialog's list) one after another,
//               each timed as its own phase "rebuild.<step>", then "rebuild" for all ten;
//   --view      fills the money viewer's matrices in display unit UNIT (day, week, month,
//               quarter, half or year) for every view from the data's first period to the one
//               that holds the last data date (the long units have one view of all data), and
//               writes what they hold as "code,yyyy-mm-dd,amount" lines sorted by code and date:
//               per row code of the account and category trees and per period column (by its
//               first day), the account's balance at the column's end or the category's amount
//               in the column, in the base currency; cells of 0 are left out;
//   --import    brings FILE into the data set through its import window as the main window's
//               import command does (see ImportRun.h), before the totals, views and save;
//               prints "stored N" (journal lines added), "rows N" (the import list's grid rows),
//               "loaded peak <MiB> MB" (the peak memory before the store) and the phases
//               "import.load" and "import.store"; --convert writes conversion entries first
//               ("acc" or "cat", the outside name, the code, tab-separated lines);
//               --cancel-at clicks Cancel on the store's progress window once N lines are done
//               and prints "cancelled".
//   --save      saves the data set under the new name COPY.bts through the save sequence.
//   --graph     writes the graph request NAME (the graph's menu name) over --from .. --to as the
//               program writes it, with every asset and liability account as a key (every
//               income and expense category for the category graphs and the ABC analysis),
//               runs it through the graph library's request reader and data module, draws the
//               graph window's first page into OUT.png (1600 x 900) with the program's font
//               substitutions and, with --pdf, prints all its pages into OUT.pdf through the
//               graph preview; prints "pages N". Only graphs whose window is built can be drawn.
//   --report    writes the report request NAME (the report's menu name) over --from .. --to as
//               the report menu writes it when only the period is changed (its option page at
//               its defaults), hands it over as the menu does (lists flushed, request and rows
//               files written) to the report library's request reader and data step, and writes
//               the report's file into OUT through the same writer as the report window's file
//               button, its format by the extension. Only reports whose file writer has joined
//               the library can be written.
//   --from2, --to2  the second period of the period comparisons (期間比較表, 期間比較グラフ).
//   --register CODE --report NAME  the register's list report instead: the register of CODE
//               (an account or category; a category's budget lines for "予算データ　報告書")
//               opened over --from .. --to (its whole life without them, as --register alone)
//               and its report button pressed, the library's file written into OUT.
//   --request   runs a given request file through the library its REPORTNAME belongs to (see
//               RequestFile.h); it takes no other run beside it.
// The password is read from the first line of a file ("-" for standard input), never from the
// command line, where any user of the machine could read it.
//
// Standard output: one line per phase that ran, "<phase> <ms> ms cpu <ms> ms" (wall time, then
// the processor time of all the process's threads), for "unpack" (unpacking and
// the per-table index rebuild the unpacker calls), "index" (settings, lists, table and index
// check), "viewer" (rebuild of a missing viewer table), "register", "view" (all fills of --view,
// whose count is printed as "views N"), the rebuild's steps and "rebuild", and "save"; then
// "graph" (request, data and drawing), "report" (request, data step and file), "peak <MiB> MB".
// The program's messages go to standard error. Exit status 0, 1 when the data set could not be
// opened, read or saved, or a request was refused, 2 for a wrong command line.
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/GraphRequest.h"
#include "bench/nkbench/ImportRun.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "bench/nkbench/RequestFile.h"
#include "controls/ProgBar.h"
#include "graphs/GraphWindows.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfHeadless.h"
#include "platform/Fonts.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/views/ViewReports.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueTrees.h"
#include "data/ReportRequest.h"
#include "entry/Actual.h"
#include "shell/MainFormCalls.h"
#include "shell/Mente.h"
#include "store/AtomicFile.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerPeriods.h"

namespace {

struct Options {
  QString file;
  QString passwordFile;
  QString totals;
  QString registerCode;
  QString viewUnit;
  QString view;
  QString save;
  bool rebuild = false;
  QString graph;   // graph name (REPORTNAME)
  QString report;  // report name (REPORTNAME)
  QString from, to;
  QString from2, to2;  // the second period (期間比較表, 期間比較グラフ)
  QString out, pdf;
  nkbench::ImportRun import;  // kind empty: no import
  QString cancelAt;
};

const QString kActualListReport = QStringLiteral("アクチュアルデータ　報告書");
const QString kBudgetListReport = QStringLiteral("予算データ　報告書");

void Say(const QString& text) { std::fprintf(stderr, "nkbench: %s\n", text.toUtf8().constData()); }

int Usage(const QString& why) {
  Say(why);
  std::fprintf(stderr,
               "usage: nkbench open FILE.bts [--password-file FILE] [--totals OUT.csv] [--register CODE] "
               "[--view day|week|month|quarter|half|year OUT.csv] [--save COPY.bts] [--rebuild] "
               "[--import text|statement|agr|btp FILE [--convert CONV.txt] [--cancel-at N]] "
               "[--graph NAME --from yyyy/mm/dd --to yyyy/mm/dd --out OUT.png [--pdf OUT.pdf]] "
               "[--report NAME --from yyyy/mm/dd --to yyyy/mm/dd --out OUT.slk|.txt|.csv|.htm] "
               "[--from2 yyyy/mm/dd --to2 yyyy/mm/dd] "
               "[--register CODE --report NAME [--from yyyy/mm/dd --to yyyy/mm/dd] --out OUT.slk|.txt|.csv|.htm]\n"
               "       nkbench open FILE.bts [--password-file FILE] --request REQUEST.BTF --out OUT\n");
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
    if (name == QLatin1String("--rebuild")) {
      o.rebuild = true;
      continue;
    }
    if (name == QLatin1String("--import")) {
      if (i + 2 >= args.size() || args.at(i + 2).isEmpty()) {
        error = QStringLiteral("--import takes a kind (text, statement, agr, btp) and a file");
        return std::nullopt;
      }
      o.import.kind = args.at(++i);
      o.import.file = QFileInfo(args.at(++i)).absoluteFilePath();
      continue;
    }
    if (name == QLatin1String("--view")) {
      if (i + 2 >= args.size() || args.at(i + 2).isEmpty()) {
        error = QStringLiteral("--view takes a display unit and an output file");
        return std::nullopt;
      }
      static const QStringList kUnits = {"day", "week", "month", "quarter", "half", "year"};
      if (!kUnits.contains(args.at(i + 1), Qt::CaseInsensitive)) {
        error = QStringLiteral("unknown display unit: ") + args.at(i + 1);
        return std::nullopt;
      }
      o.viewUnit = args.at(++i);
      o.view = args.at(++i);
      continue;
    }
    QString* target = name == QLatin1String("--totals")          ? &o.totals
                      : name == QLatin1String("--register")      ? &o.registerCode
                      : name == QLatin1String("--save")          ? &o.save
                      : name == QLatin1String("--password-file") ? &o.passwordFile
                      : name == QLatin1String("--graph")         ? &o.graph
                      : name == QLatin1String("--report")        ? &o.report
                      : name == QLatin1String("--from")          ? &o.from
                      : name == QLatin1String("--to")            ? &o.to
                      : name == QLatin1String("--from2")         ? &o.from2
                      : name == QLatin1String("--to2")           ? &o.to2
                      : name == QLatin1String("--out")           ? &o.out
                      : name == QLatin1String("--pdf")           ? &o.pdf
                      : name == QLatin1String("--convert")       ? &o.import.convert
                      : name == QLatin1String("--cancel-at")     ? &o.cancelAt
                                                                 : nullptr;
    if (target == nullptr || i + 1 >= args.size() || args.at(i + 1).isEmpty()) {
      error = QStringLiteral("unknown option or missing value: ") + name;
      return std::nullopt;
    }
    *target = args.at(++i);
  }
  const bool graphPart = !o.from.isEmpty() || !o.to.isEmpty() || !o.out.isEmpty() || !o.pdf.isEmpty() ||
                         !o.from2.isEmpty() || !o.to2.isEmpty();
  if ((!o.import.convert.isEmpty() || !o.cancelAt.isEmpty()) && o.import.kind.isEmpty()) {
    error = QStringLiteral("--convert and --cancel-at belong to --import");
    return std::nullopt;
  }
  if (!o.cancelAt.isEmpty()) {
    bool number = false;
    o.import.cancelAt = o.cancelAt.toInt(&number);
    if (!number || o.import.cancelAt <= 0) {
      error = QStringLiteral("--cancel-at takes a count of lines above 0");
      return std::nullopt;
    }
  }
  if (!o.graph.isEmpty() && !o.report.isEmpty()) {
    error = QStringLiteral("--graph and --report cannot run together");
    return std::nullopt;
  }
  if (graphPart && o.graph.isEmpty() && o.report.isEmpty()) {
    error = QStringLiteral("--from, --to, --from2, --to2, --out and --pdf belong to --graph or --report");
    return std::nullopt;
  }
  static const QRegularExpression date(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$"));
  if ((!o.from2.isEmpty() || !o.to2.isEmpty()) &&
      (!date.match(o.from2).hasMatch() || !date.match(o.to2).hasMatch())) {
    error = QStringLiteral("--from2 and --to2 go together, each yyyy/mm/dd");
    return std::nullopt;
  }
  if (!o.graph.isEmpty()) {
    if (!date.match(o.from).hasMatch() || !date.match(o.to).hasMatch() || o.out.isEmpty()) {
      error = QStringLiteral("--graph takes --from yyyy/mm/dd --to yyyy/mm/dd --out OUT.png");
      return std::nullopt;
    }
  }
  if (!o.report.isEmpty() && !o.registerCode.isEmpty()) {
    // The register's list report: the period is the register's, its whole life by default.
    static const QRegularExpression file(QStringLiteral("\\.(slk|txt|csv|htm)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const bool period = o.from.isEmpty() && o.to.isEmpty()
                            ? true
                            : date.match(o.from).hasMatch() && date.match(o.to).hasMatch();
    if ((o.report != kActualListReport && o.report != kBudgetListReport) || !period || !file.match(o.out).hasMatch() ||
        !o.pdf.isEmpty() || !o.from2.isEmpty()) {
      error = QStringLiteral("--register CODE --report takes \"アクチュアルデータ　報告書\" or \"予算データ　報告書\", "
                             "[--from yyyy/mm/dd --to yyyy/mm/dd] and --out OUT.slk|.txt|.csv|.htm");
      return std::nullopt;
    }
  } else if (!o.report.isEmpty()) {
    static const QRegularExpression file(QStringLiteral("\\.(slk|txt|csv|htm)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (!date.match(o.from).hasMatch() || !date.match(o.to).hasMatch() || !file.match(o.out).hasMatch() ||
        !o.pdf.isEmpty()) {
      error = QStringLiteral("--report takes --from yyyy/mm/dd --to yyyy/mm/dd --out OUT.slk|.txt|.csv|.htm");
      return std::nullopt;
    }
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
  // Unsigned: the negative end of the range has no positive counterpart in 64 signed bits.
  const uint64_t magnitude = value.raw < 0 ? uint64_t(0) - uint64_t(value.raw) : uint64_t(value.raw);
  QString text = QString::number(magnitude / Currency::kScale);
  if (const uint64_t fraction = magnitude % Currency::kScale; fraction != 0) {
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
// earlier) to the day after the last line, opened as the register window opens it (its own read
// into its own grid, then the first paint); the number of grid rows its lines take (two per
// journal line, two for the opening line), or -1 for an unknown code.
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
  TActualFrame frame;
  frame.resize(900, 700);
  frame.show();
  frame.FrameShow(obj, QString(), QString());
  frame.Grid->viewport()->repaint();
  // The window adds an empty line for a new entry after the lines read.
  return 2 * std::max((frame.Grid->RowCount() - 1) / 2 - 1, 0);
}

// The list report of the register of CODE (an account or a category; budget lines for the
// budget list) over from .. to (empty: from the data set's first day, or the account's start
// when earlier, to the day after the last line), written into out: the register opened as the
// viewer opens it, then its report button pressed; the hand-off runs as in the program, only the
// library's window is replaced by its file writer. False with error when it was not written.
bool WriteRegisterReport(const QString& code, const QString& name, const QString& from, const QString& to,
                         const QString& out, QString& error) {
  const bool budget = name == kBudgetListReport;
  const TStringListEs* list = AccountList->IndexOfKey(code) >= 0 ? AccountList : CategoryList;
  const int index = list->IndexOfKey(code);
  if (index < 0 || (budget && list != CategoryList)) {
    error = budget ? QStringLiteral("no category ") + code : QStringLiteral("no account or category ") + code;
    return false;
  }
  const QString row = list->Strings(index);
  TObjRec obj;
  obj.Code = row.left(10);
  obj.KeyNoStr = list == AccountList ? code : GetCalcMembers(*list, code);
  if (!from.isEmpty()) {
    obj.Date1 = ParseDate(from);
    obj.Date2 = ParseDate(to) + 1;
  } else {
    TDateTime first = list == AccountList ? ParseDate(GetTabField(row, 6)) : 0;
    if (SystemStartDate != 0 && (first == 0 || SystemStartDate < first)) first = SystemStartDate;
    obj.Date1 = first;
    obj.Date2 = std::max(DataForm->GetActualLastDate(), first) + 1;
  }
  BudgetMode = budget ? amBudget : amActual;
  ActualListType = 0;
  TActualFrame frame;
  frame.resize(900, 700);
  frame.show();
  frame.FrameShow(obj, QString(), QString());
  FrameType = ftActual;  // the main window's frame switch, which shows the register

  bool called = false, written = false;
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t, QString&) {
    called = true;
    written = nk::repo::RunReportFileExec(QFileInfo(out).absoluteFilePath(), error);
    return 0;
  };
  frame.ReportBtn->click();
  nk::ResetReportLibraryCalls();
  if (!called && error.isEmpty()) error = QStringLiteral("the register made no request (see its message)");
  return written;
}

// The report request of the menu handed over as the menu's Next button does, the library's
// window replaced by its file writer.
bool WriteMenuReport(const Options& o, QString& error) {
  const nk::ReportRequest request = nkbench::MenuReportRequest(o.report, o.from, o.to, o.from2, o.to2);
  // The brand reports read the trades: the menu settles their pending position moves first.
  if (o.report.startsWith(QStringLiteral("銘柄別"))) DataForm->TradeMoveDecCheck();
  bool written = false;
  nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t, QString&) {
    written = nk::repo::RunReportFileExec(QFileInfo(o.out).absoluteFilePath(), error);
    return 0;
  };
  const int result = nk::ExecuteReportRequest(request);
  nk::ResetReportLibraryCalls();
  if (result < 0 && error.isEmpty()) error = QStringLiteral("the request could not be handed over");
  return written;
}

// The display unit named on the command line (one of those Parse accepts).
TDispUnit ViewUnitOf(const QString& name) {
  const QString n = name.toLower();
  return n == u"day"       ? duMonthly
         : n == u"week"    ? duWeekly
         : n == u"month"   ? duYearly
         : n == u"quarter" ? duQuarter
         : n == u"half"    ? duHalfYear
         : n == u"year"    ? duAllYear
                           : duDaily;
}

// Every view of the unit over the data's whole period, filled one after another; the cells as
// CSV lines sorted by code and date. views receives the number of fills.
QByteArray ViewCsv(TDispUnit unit, int& views) {
  struct Cell {
    QString code;
    TDateTime date;
    Currency value;
  };
  std::vector<Cell> cells;
  const TDateTime last = DataForm->GetActualLastDate();
  const bool longUnit = unit == duQuarter || unit == duHalfYear || unit == duAllYear;
  views = 0;
  for (TDateTime view = SystemStartDate; view <= last;) {
    const int cs = std::max(1, GetColSize(unit, view));
    FillColDates(unit, view, cs, ColDates);
    DataForm->BaseViewDisp(*AccountList, *CategoryList, unit, cs, ColDates);
    ++views;
    for (int r = 0; r < AccountList->Count(); ++r)
      for (int c = 1; c <= cs; ++c)
        if (const Currency v = GetAccViewValue(r, c); !v.IsZero())
          cells.push_back({AccountList->Strings(r).mid(2, 8), ColDates[std::size_t(c - 1)], v});
    for (int r = 0; r < CategoryList->Count(); ++r)
      for (int c = 1; c <= cs; ++c)
        if (const Currency v = GetCatViewValue(r, c); !v.IsZero())
          cells.push_back({CategoryList->Strings(r).mid(2, 8), ColDates[std::size_t(c - 1)], v});
    if (longUnit || !(ColDates[std::size_t(cs)] > view)) break;
    view = ColDates[std::size_t(cs)];
  }
  std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
    return std::tie(a.code, a.date) < std::tie(b.code, b.date);
  });
  QByteArray text;
  for (const Cell& e : cells)
    text += (e.code + QLatin1Char(',') + FormatDateText(QStringLiteral("yyyy-mm-dd"), e.date) + QLatin1Char(',') +
             YenText(e.value) + QLatin1Char('\n'))
                .toUtf8();
  return text;
}

// The run of a given request file: open, then the request through its library, timed.
int RunRequest(int argc, char** argv, const nkbench::RequestRun& run) {
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!run.passwordFile.isEmpty()) {
    QString password;
    if (!ReadPassword(run.passwordFile, password)) {
      Say(QStringLiteral("the password file cannot be read: ") + run.passwordFile);
      return 1;
    }
    session.SetPassword(password);
  }
  if (!session.OpenDataSet("nkbench", QFileInfo(run.file).absoluteFilePath().toLocal8Bit().constData()))
    return 1;
  QElapsedTimer timer;
  const double cpuStart = nkbench::CpuMs();
  timer.start();
  bool placed = false;
  const bool answered = nkbench::RunRequestFile(run, placed);
  const double wall = nkbench::Ms(timer), cpu = nkbench::CpuMs() - cpuStart;
  if (!placed) {
    Say(QStringLiteral("the request file cannot be put in place: ") + run.request);
    return 1;
  }
  std::printf("request %s\n", answered ? "answered" : "refused");
  std::printf("request %.1f ms cpu %.1f ms\n", wall, cpu);
  std::printf("peak %.1f MB\n", nkbench::PeakMiB());
  if (answered) return 0;
  // The library's own message is already out; a script learns of the refusal by the status.
  Say(QStringLiteral("request refused: ") + run.request);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // The graph windows fill the graph library's tables, for --graph and for a graph's --request.
  nkgrf::RegisterGraphWindows();
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QFile::decodeName(argv[i]);
  QString error;
  if (const std::optional<nkbench::RequestRun> run = nkbench::ParseRequestRun(args, error))
    return error.isEmpty() ? RunRequest(argc, argv, *run) : Usage(error);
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

  if (!options->import.kind.isEmpty()) {
    nkbench::ImportResult imported;
    if (!nkbench::RunImport(options->import, imported, error)) return Usage(error);
    phases.push_back({"import.load", {imported.loadMs, imported.loadCpuMs}});
    phases.push_back({"import.store", {imported.storeMs, imported.storeCpuMs}});
    std::printf("stored %d\nrows %d\nloaded peak %.1f MB\n", imported.stored, imported.registerRows,
                imported.loadPeakMiB);
    if (imported.cancelClicked) std::printf("cancelled\n");
  }

  if (!options->totals.isEmpty() && !WriteTotals(options->totals)) {
    Say(QStringLiteral("the totals cannot be written: ") + options->totals);
    return 1;
  }

  if (!options->registerCode.isEmpty() && options->report.isEmpty()) {
    start();
    const int rows = ReadRegister(options->registerCode);
    phases.push_back({"register", lap()});
    if (rows < 0) {
      Say(QStringLiteral("no account ") + options->registerCode);
      return 1;
    }
    std::printf("rows %d\n", rows);
  }

  if (options->rebuild) {
    // The phase names must outlive the loop: phases keep the pointers.
    static std::vector<QByteArray> names;
    const std::vector<nk::RebuildStep> steps = nk::DataRebuildSteps();
    names.reserve(steps.size());
    Span total;
    for (const nk::RebuildStep& step : steps) {
      names.push_back(QByteArray("rebuild.") + step.name);
      start();
      step.run();
      const Span span = lap();
      total.wall += span.wall;
      total.cpu += span.cpu;
      phases.push_back({names.back().constData(), span});
    }
    phases.push_back({"rebuild", total});
  }

  if (!options->view.isEmpty()) {
    const TDispUnit unit = ViewUnitOf(options->viewUnit);
    start();
    int views = 0;
    const QByteArray text = ViewCsv(unit, views);
    phases.push_back({"view", lap()});
    nk::AtomicFileWriter out(options->view);
    if (!(out.Open() && out.Write(text.constData(), std::size_t(text.size())) && out.Commit())) {
      Say(QStringLiteral("the view cannot be written: ") + options->view);
      return 1;
    }
    std::printf("views %d\n", views);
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

  if (!options->graph.isEmpty()) {
    nk::SetProgBarWindowless(true);
    const bool categories = options->graph.startsWith(QStringLiteral("カテゴリー")) || options->graph == nkgrf::kAbc ||
                            options->graph == nkgrf::kBudget || options->graph == nkgrf::kCompare ||
                            options->graph == nkgrf::kYearOverYear;
    const QList<QStringList> keys = categories ? nkbench::GraphKeys(*CategoryList, true, -1)
                                               : nkbench::GraphKeys(*AccountList, false, -1);
    // The program's fonts, as NK6 maps them at its start.
    nk::InstallFontSubstitutions();
    start();
    if (!nkbench::WriteGraphRequest(options->graph, options->from, options->to, keys, options->from2,
                                    options->to2)) {
      Say(QStringLiteral("the graph request cannot be written"));
      return 1;
    }
    const nkgrf::HeadlessResult drawn = nkgrf::RunGraphHeadless(
        QFileInfo(options->out).absoluteFilePath(), QSize(1600, 900),
        options->pdf.isEmpty() ? QString() : QFileInfo(options->pdf).absoluteFilePath());
    phases.push_back({"graph", lap()});
    if (!drawn.ok) {
      Say(QStringLiteral("graph not drawn: ") + drawn.error);
      return 1;
    }
    std::printf("pages %d\n", drawn.pages);
  }

  if (!options->report.isEmpty()) {
    nk::SetProgBarWindowless(true);
    nk::repo::RegisterLedgerReports();
    nk::repo::RegisterViewReports();
    start();
    QString reportError;
    const bool written =
        options->registerCode.isEmpty()
            ? WriteMenuReport(*options, reportError)
            : WriteRegisterReport(options->registerCode, options->report, options->from, options->to, options->out,
                                  reportError);
    phases.push_back({"report", lap()});
    if (!written) {
      Say(QStringLiteral("report not written: ") + reportError);
      return 1;
    }
  }

  for (const Phase& p : phases) std::printf("%s %.1f ms cpu %.1f ms\n", p.name, p.span.wall, p.span.cpu);
  std::printf("peak %.1f MB\n", nkbench::PeakMiB());
  return 0;
}
