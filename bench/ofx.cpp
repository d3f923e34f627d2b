// Statement import: an OFX statement of 10,000 transactions parsed into DLFile.TXT, loaded into
// the review grid (conversion tables looked up, the equal stored line searched per line with
// GetSameActNo) and stored through a register grid into a journal of 100,000 lines. Every fifth
// transaction equals a stored line and is left out as already stored. The progress window is
// windowless and no message box is shown (every row has its category and account).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "data/Journal.h"
#include "bench/BenchMain.h"
#include "bench/BenchJournalSet.h"
#include "bench/MeasureToggle.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "exchange/ConvertName.h"
#include "exchange/DownLoad.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/OfxFile.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

QString gFolder;

void WriteTables() {
  QStringList cat;
  for (int i = 0; i < 200; ++i) cat << QString("店名%1\t%2").arg(i, 3, 10, QChar('0')).arg(i % 5 == 0 ? "6A000001" : "7A000001");
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
}

// The journal's line i (as MakeJournal writes it with AccountEvery 5): its date and amount.
struct JournalLine {
  QString date;
  int amount;
};
JournalLine StoredLine(int i, int lines) {
  const TDateTime start = nk::EncodeDate(2015, 1, 1);
  const double days = nk::EncodeDate(2025, 1, 1) - start;
  const bool income = i % 7 == 0;
  return {nk::DateToText(start + std::floor(days * i / lines)), income ? 2000 : -(i % 900) - 1};
}

QString WriteStatement(int lines) {
  QByteArray text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n\r\n<OFX>\r\n"
                    "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<CURDEF>JPY\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
                    "<ACCTID>555\r\n<ACCTTYPE>SAVINGS\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
  for (int i = 0; i < 10000; ++i) {
    QString date, name;
    int amount = 0;
    if (i % 5 == 0) {
      // Equal to a stored line of the bank account (line numbers not divisible by 5).
      const int stored = (i * 9) % lines | 1;
      const JournalLine l = StoredLine(stored % 5 == 0 ? stored + 2 : stored, lines);
      date = l.date;
      amount = l.amount;
      name = amount > 0 ? "店名000" : "店名001";
    } else {
      date = QString("2024/%1/%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0'));
      const int shop = i % 200;
      name = QString("店名%1").arg(shop, 3, 10, QChar('0'));
      amount = shop % 5 == 0 ? 1000 + i : -(i % 900) - 1;
    }
    text += "<STMTTRN>\r\n<TRNTYPE>OTHER\r\n<DTPOSTED>" + date.remove('/').toUtf8() + "000000[+9:JST]\r\n<TRNAMT>" +
            QByteArray::number(amount) + "\r\n<FITID>" + QByteArray::number(i) + "\r\n<NAME>" + name.toUtf8() +
            "\r\n<MEMO>振込 &amp; 引落\r\n</STMTTRN>\r\n";
  }
  text += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
  const QString path = gFolder + "/statement.OFX";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  return path;
}

void BM_OfxImport10000(benchmark::State& state) {
  nkbench::MakeCatalogue();
  const int journal = 100000;
  auto form = nkbench::MakeJournal(gFolder, journal, 5);
  WriteTables();
  const QString file = WriteStatement(journal);
  for (auto _ : state) {
    state.PauseTiming();
    TFileGrid reg;
    reg.SetColCount(7);
    reg.SetRowCount(1);
    nk::ExchangeServices().RegisterGrid = [&reg] { return &reg; };
    ActualListType = 4;
    state.ResumeTiming();

    QElapsedTimer clock;
    clock.start();
    const int parsed = ReadOfxFile(file);
    const double parseMs = clock.elapsed();
    TDownLoadForm dialog(nullptr);
    dialog.LoadFile(file);  // parses again, then loads
    const double loadMs = clock.elapsed() - parseMs;
    dialog.AccessBtnClick();
    state.counters["parse_ms"] = parseMs;
    state.counters["parse_load_ms"] = loadMs;

    state.PauseTiming();
    int marked = 0;
    for (int v : dialog.CheckList) marked += v;
    state.counters["transactions"] = parsed;
    state.counters["already_stored"] = marked;
    state.counters["lines_stored"] = (reg.RowCount() - 1) / 2;
    state.ResumeTiming();
  }
  nk::ResetExchangeCalls();
  DataForm = nullptr;
}
BENCHMARK(BM_OfxImport10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

// Parsing alone: 8,000 SGML transactions with one element a line, and the same file with no
// line break after the header (banks do send such files; the time must not grow faster than
// the file). Arg 0: line breaks, 1: one line.
void BM_OfxParseSgml8000(benchmark::State& state) {
  const bool oneLine = state.range(0) == 1;
  QByteArray text = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nENCODING:UTF-8\r\nCHARSET:NONE\r\n\r\n";
  const QByteArray end = oneLine ? "" : "\r\n";
  text += "<OFX>" + end + "<BANKMSGSRSV1>" + end + "<STMTTRNRS>" + end + "<STMTRS>" + end + "<BANKACCTFROM>" + end +
          "<BANKID>0001" + end + "<ACCTID>555" + end + "</BANKACCTFROM>" + end + "<BANKTRANLIST>" + end;
  for (int i = 0; i < 8000; ++i) {
    const QByteArray date = QString("2024%1%2").arg(i % 12 + 1, 2, 10, QChar('0')).arg(i % 28 + 1, 2, 10, QChar('0')).toUtf8();
    text += "<STMTTRN>" + end + "<TRNTYPE>OTHER" + end + "<DTPOSTED>" + date + "000000[+9:JST]" + end + "<TRNAMT>-" +
            QByteArray::number(i % 900 + 1) + end + "<FITID>" + QByteArray::number(i) + end + "<NAME>" +
            QString("店名%1").arg(i % 200, 3, 10, QChar('0')).toUtf8() + end + "<MEMO>振込 &amp; 引落" + end +
            "</STMTTRN>" + end;
  }
  text += "</BANKTRANLIST>" + end + "</STMTRS>" + end + "</STMTTRNRS>" + end + "</BANKMSGSRSV1>" + end + "</OFX>\r\n";
  const QString path = gFolder + (oneLine ? "/oneline.OFX" : "/lines.OFX");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(text);
  f.close();
  int parsed = 0;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    parsed = ReadOfxFile(path);
    NK_MEASURE_END();
  }
  state.counters["transactions"] = parsed;
}
BENCHMARK(BM_OfxParseSgml8000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  return nkbench::RunBenchmarks(argc, argv, gFolder, {.setUp = [] {
                                  QDir().mkpath(UserPath + "Temp");
                                  ResourcePath = QStringLiteral(NK_BENCH_RESOURCE_DIR);
                                }});
}
