// Statement import of a large file: an OFX statement (one element a line, or the XML form all on
// one line), an AnserWeb statement or an Agurippa file of 20 or 200 MB of ordinary transactions.
// Parse: the parser alone writes the intermediate file. Load: the file opened in the import
// window, parsed and read into the window's grid. Counters: the milliseconds, the lines, and the
// peak resident memory of the process in MB against the file's size. Run one case per process for
// the peak (--benchmark_filter='Parse/0/20$'). Arg 0 is the format: 0 OFX, 1 OFX on one line,
// 2 AnserWeb, 3 Agurippa; arg 1 the size in MB.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include "bench/BenchMain.h"
#include "bench/DownLoadWindowLoad.h"
#include "bench/LargeFiles.h"
#include "bench/MeasureToggle.h"
#include "controls/FileGrid.h"
#include "exchange/AgurippaFile.h"
#include "exchange/AnserWebFile.h"
#include "exchange/DownLoad.h"
#include "exchange/OfxFile.h"
#include "platform/Cp932.h"
#include "store/TypeDef.h"

namespace {

using nkbench::PeakMb;

QString gFolder;

const char* const kExtensions[] = {"OFX", "OFX", "API", "AGR"};

QByteArray OfxTransaction(qint64 n, const QByteArray& end) {
  const QByteArray date = QString("2024%1%2").arg(n % 12 + 1, 2, 10, QChar('0')).arg(n % 28 + 1, 2, 10, QChar('0')).toUtf8();
  return "<STMTTRN>" + end + "<TRNTYPE>DEBIT" + end + "<DTPOSTED>" + date + "000000[+9:JST]" + end + "<TRNAMT>-" +
         QByteArray::number(n % 900 + 1) + end + "<FITID>" + QByteArray::number(n) + end + "<NAME>" +
         QString("店名%1").arg(n % 200, 3, 10, QChar('0')).toUtf8() + end + "<MEMO>振込 &amp; 引落" + end + "</STMTTRN>" +
         end;
}

// A statement of about `mb` MB in `format`.
QString WriteStatement(int format, qint64 mb) {
  const QString path = gFolder + QStringLiteral("/statement%1_%2.%3").arg(format).arg(mb).arg(kExtensions[format]);
  const qint64 bytes = mb << 20;
  switch (format) {
    case 0:
    case 1: {
      const QByteArray end = format == 0 ? "\r\n" : "";
      const QByteArray head = format == 0 ? "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:UTF-8\r\n\r\n"
                                          : "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?OFX OFXHEADER=\"200\"?>";
      return nkbench::WriteLargeFile(path, bytes,
                                     head + "<OFX>" + end + "<BANKMSGSRSV1>" + end + "<BANKACCTFROM>" + end +
                                         "<BANKID>0001" + end + "<ACCTID>555" + end + "</BANKACCTFROM>" + end +
                                         "<BANKTRANLIST>" + end,
                                     [end](qint64 n) { return OfxTransaction(n, end); },
                                     "</BANKTRANLIST>" + end + "</BANKMSGSRSV1>" + end + "</OFX>\r\n");
    }
    case 2:
      return nkbench::WriteLargeFile(path, bytes, {}, [](qint64 n) {
        return nk::ToAnsi(QStringLiteral("明細\t\t\t\t\t\tみずほ銀行\t本店\t1234567\t\t\t\t出金\t\t\t%1\t%2\t0\t0\t%3\t\t店名%4\r\n")
                              .arg(n % 12 + 1)
                              .arg(n % 28 + 1)
                              .arg(n % 900 + 1)
                              .arg(n % 200));
      });
    default:
      return nkbench::WriteLargeFile(
          path, bytes, nk::ToAnsi(QStringLiteral("あぐりっぱ\r\n<START_CP_BANK_ORD>\r\nみずほ銀行,本店,1234567\r\n")),
          [](qint64 n) {
            return nk::ToAnsi(QStringLiteral("2024/%1/%2,店名%3,0,,%4\r\n")
                                  .arg(n % 12 + 1, 2, 10, QChar('0'))
                                  .arg(n % 28 + 1, 2, 10, QChar('0'))
                                  .arg(n % 200)
                                  .arg(n % 900 + 1));
          },
          nk::ToAnsi(QStringLiteral("<END_CP_BANK_ORD>\r\n")));
  }
}

int ParseFile(int format, const QString& file) {
  switch (format) {
    case 0:
    case 1: return ReadOfxFile(file);
    case 2: return ReadAnserWebFile(file);
    default: return ReadAgurippaFile(file);
  }
}

void Parse(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const QString file = WriteStatement(format, state.range(1));
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    NK_MEASURE_BEGIN();
    state.counters["lines"] = ParseFile(format, file);
    NK_MEASURE_END();
    state.counters["parse_ms"] = clock.elapsed();
  }
  state.counters["file_MB"] = QFile(file).size() / 1048576.0;
  state.counters["peak_MB"] = PeakMb();
}
BENCHMARK(Parse)
    ->ArgsProduct({{0, 1, 2, 3}, {20, 200}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(1);
// A small file for an instruction count under callgrind (--instr-atstart=no).
BENCHMARK(Parse)->ArgsProduct({{0, 1, 2, 3}, {1}})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

void Load(benchmark::State& state) {
  const int format = static_cast<int>(state.range(0));
  const QString file = WriteStatement(format, state.range(1));
  nkbench::LoadIntoDownLoadWindow(state, file, format == 3 ? 5 : 4);
}
BENCHMARK(Load)->ArgsProduct({{0, 1, 2, 3}, {20, 200}})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = [] {
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
    ResourcePath = QStringLiteral(NK_BENCH_RESOURCE_DIR);
  };
  return nkbench::RunBenchmarks(argc, argv, gFolder, run);
}
