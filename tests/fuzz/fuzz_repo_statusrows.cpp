// The today's-status report's rows file and the investment tables' rows: the input is
// "Temp/RepoData.BTF" as today's status writes it (UTF-16LE after FF FE, one value a line; UTF-8
// and ANSI are read too). Its lines are read as the status page, whose pie and file rows are
// made, and the same lines as the rows of the investment tables, whose cells and pages are made.
// Beyond surviving any bytes: a file of fewer than 66 lines is no page; the pie has a boundary
// per leading non-zero row and draws only positive rows; the pages of the tables start at
// increasing shown lines and hold no more rows than fit.
#include <QDir>
#include <QFile>

#include "FuzzSupport.h"
#include "data/ReportRequest.h"
#include "print/ExportWriter.h"
#include "reports/frame/RepoDataFile.h"
#include "reports/views/Report34File.h"
#include "reports/views/Report34Rows.h"
#include "reports/views/Report35Rows.h"
#include "store/OutsideAmountText.h"
#include "store/TypeDef.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  UserPath = nkfuzz::Scratch() + "/user/";
  QDir().mkpath(UserPath + "Temp");
  return 0;
}

namespace {

void StatusPage(const QStringList& lines) {
  const std::optional<nk::repo::StatusPage> page = nk::repo::ReadStatusPage(lines);
  NKFUZZ_CHECK(page.has_value() == (lines.size() >= nk::repo::kStatusLineCount));
  if (!page) return;
  // No amount the page and the files show is a plain figure past the range (the marks instead).
  const auto shownPast = [](const QString& t) {
    const bool bracketed = t.startsWith(u'(') && t.endsWith(u')');
    return nk::OutsideWideText(bracketed ? t.mid(1, t.size() - 2) : t).Beyond();
  };
  for (const QString& t : page->Carry) NKFUZZ_CHECK(!shownPast(t));
  for (const QString& t : page->Payment) NKFUZZ_CHECK(!shownPast(t));
  for (const QString& t : page->Cash) NKFUZZ_CHECK(!shownPast(t));
  for (const nk::repo::StatusBudgetRow& b : page->Budget) NKFUZZ_CHECK(!shownPast(b.Budget) && !shownPast(b.Actual));
  for (const nk::repo::StatusExpenseRow& e : page->Expense) NKFUZZ_CHECK(!shownPast(e.Amount));
  NKFUZZ_CHECK(!shownPast(page->NetWorth));
  std::array<nk::WideSum, 6> values;
  for (size_t k = 0; k < 6; ++k) values[k] = page->Expense[k].Value;
  const std::vector<nk::repo::StatusPiePoint> points = nk::repo::StatusPiePoints(values);
  NKFUZZ_CHECK(points.size() >= 1 && points.size() <= 7);
  for (size_t k = 1; k < points.size(); ++k) {
    NKFUZZ_CHECK(!values[k - 1].IsZero());
    if (points[k].Drawn) NKFUZZ_CHECK(values[k - 1].raw > 0);
  }
  nk::ReportFileType = 1 + static_cast<int>(lines.size() % 4);
  nk::OpenReportFile(nk::ReportWorkFile());
  nk::repo::WriteStatusFile(*page, nk::repo::StatusFileTexts{});
  nk::CloseReportFile();
}

void InvestRows(QStringList lines) {
  for (QString& l : lines) l.replace(u',', u'\t');
  for (const QString& l : lines) {
    const nk::repo::InvestLine line = nk::repo::SplitInvestLine(l);
    for (int t = 0; t < 3; ++t) {
      const nk::repo::InvestTable table = nk::repo::InvestTableOf(t);
      for (int c = 1; c <= 14; ++c) (void)nk::repo::InvestCellText(table, line, c, c % 8, c % 2 == 0);
    }
  }
  const int height = 20 * (1 + static_cast<int>(lines.size() % 7));
  const QStringList pages = nk::repo::BuildInvestPages(lines, height);
  int last = -1;
  for (const QString& p : pages) {
    const int start = p.toInt();
    NKFUZZ_CHECK(start > last && start < lines.size());
    last = start;
    NKFUZZ_CHECK(nk::repo::InvestPageRows(lines, start, height).size() <= static_cast<size_t>(height / 20));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = nk::RepoDataPath();
  if (!nkfuzz::WriteFile(path, reinterpret_cast<const char*>(data), size)) nkfuzz::Fail("cannot write input");
  const std::optional<QStringList> lines = nk::repo::ReadRowsFileLines(path);
  NKFUZZ_CHECK(lines.has_value());
  StatusPage(*lines);
  InvestRows(*lines);
  nkfuzz::ForgetMessages();
  return 0;
}
