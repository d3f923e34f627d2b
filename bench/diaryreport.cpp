// The diary report over ten years of daily entries:
//
//   bench_diaryreport [RUNS]
//
// A scratch data set gets a diary entry for every day of 2015..2024 (3,653 days, each a title and
// two to five lines of Japanese text, some long enough to wrap). Each run goes from the report's
// data step (the days of the period from the diary table) to the first paint of the window's
// rows: the day list read, the window made and shown, every day read and wrapped at the text
// column to page the report, page 1 built and painted. Then, in the open window of the first
// run, pages spread over the report (at most 60) are shown (rows read and painted: paging) and
// painted again as they are (painting a page), and the titles-only option is switched on and off
// (every day read again). Prints the fastest, median and slowest of RUNS (default 7) in
// milliseconds for each. A small timed program.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/ReportWindowTiming.h"
#include "bench/nkbench/BenchSession.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "platform/DrawGrid.h"
#include "reports/frame/DiaryKeys.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/Report11.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// A day's diary: a title and 2..5 lines, every seventh day one long paragraph.
QString DayText(int n) {
  static const char* const kLines[] = {"朝から雨。電車が遅れて会社に着いたのは九時過ぎだった。",
                                       "スーパーで特売の卵と牛乳を買う。",
                                       "夕食はカレー。子どもたちがおかわりをした。",
                                       "家計簿をつけて、今月の食費が予算を少し超えていることに気づいた。",
                                       "週末は実家に帰る予定。お土産を考えておくこと。"};
  QStringList lines{QStringLiteral("%1日目の日記").arg(n)};
  for (int i = 0; i < 2 + n % 4; ++i) lines << QString::fromUtf8(kLines[(n + i) % 5]);
  if (n % 7 == 0) lines << QString::fromUtf8(kLines[n % 5]).repeated(6);
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  nk::SetProgBarWindowless(true);
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
  QDir().mkpath(TempDBPath);
  CreateUnicodeFile(TempDBPath + QStringLiteral("Nokaru.BTF"));
  TDataForm diary;
  diary.SetTableName(TempDBPath);
  diary.DiaryTable->CreateTable();
  nk::repo::DiaryDataForm = &diary;
  const TDateTime first = nk::EncodeDate(2015, 1, 1);
  const TDateTime last = nk::EncodeDate(2024, 12, 31);
  int days = 0;
  for (TDateTime d = first; d <= last; d += 1) {
    if (!diary.DiaryWrite(FormatDateText(d), DayText(++days))) {
      std::fprintf(stderr, "bench_diaryreport: the diary cannot be written\n");
      return 1;
    }
  }

  nk::repo::StartReportLibrary();
  nk::repo::ReportCall request;
  request.SetTitle(QStringLiteral("日記　報告書"));
  request.Date1 = FormatDateText(first);
  request.Date2 = FormatDateText(last);
  int h = 0;
  GetDigitSize(9, ReportCharWidth, h);
  ReportLayout.LayoutID = QStringLiteral("REPORT11");
  ReportLayout.RequestTitle = request.Title;
  SetLayoutDefaults();
  LoadLayout(false);

  std::vector<double> firstPaint, titles;
  nkbench::PageFigures pages;
  QElapsedTimer timer;
  for (int run = 0; run < runs; ++run) {
    timer.start();
    nk::repo::ReportWork work;
    if (!nk::repo::MakeDiaryKeyList(request, work.KeyList)) return 1;
    nk::repo::TReport11Form form(request, work);
    nkbench::RunToFirstPaint(form, timer, firstPaint, [&] {
      if (run != 0) return;
      nkbench::MeasurePages(form, true, pages);
      for (int i = 0; i < 2; ++i)
        titles.push_back(nkbench::Elapsed([&] {
          form.TitleCheckBox->setChecked(!form.TitleCheckBox->isChecked());
          form.TitleCheckBoxClick();
          form.DetailGrid->viewport()->repaint();
        }));
    });
  }
  std::printf("diary %s .. %s, %d days, %d pages, %d measured\n", qPrintable(request.Date1), qPrintable(request.Date2),
              days, pages.pageCount, pages.measured);
  nkbench::Summary("first paint", firstPaint);
  nkbench::Summary("paging", pages.paging);
  nkbench::Summary("painting", pages.painting);
  nkbench::Summary("titles only", titles);
  nk::repo::DiaryDataForm = nullptr;
  return firstPaint.size() == static_cast<size_t>(runs) ? 0 : 1;
}
