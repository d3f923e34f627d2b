#include "graphs/GrfRequest.h"

#include <QFile>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueTree.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "data/RequestChecks.h"
#include "data/RequestSettings.h"
#include "graphs/GrfGlobals.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "print/Hatching.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

const QString kSystem = QStringLiteral("SYSTEM");

}  // namespace

void ReadGraphSettings() {
  const nk::MemIniFile ini(nk::WorkSettingsFile());
  nk::ReadRequestSettings(ini);
  nk::PrinterType = ini.ReadInteger(kSystem, QStringLiteral("PrinterType"), 0);
  DecimalMode = ini.ReadInteger(kSystem, QStringLiteral("DecimalMode"), 0);
  SetRoundMode(DecimalMode);
  const TDateTime today = nk::Today();
  CurMonthStart = GetPeriodDate(duMonthly, 0, today);
  ViewerLimitDate = GetPeriodDate(duYearly, 3, today);
}

void ReadGraphLists() { nk::ReadRequestMasterLists(nk::MemIniFile(nk::WorkSettingsFile())); }

QRect ParseReportBounds(const QString& text) {
  const nk::RequestBounds b = nk::ReadRequestBounds(text);
  return QRect(b.left, b.top, b.width, b.height);
}

bool ReadGraphRequest(const QString& requestFile, nk::ReportRequest& read, GraphRequest& graph) {
  if (!nk::ReadReportFile(requestFile, read)) return false;
  SystemStartDate = read.StartDate();
  graph = GraphRequest();
  static_cast<nk::RequestScope&>(graph) = nk::RequestScopeOf(read);
  graph.Title = read.reportName;
  graph.Kind = nk::KindOfTitle(read.reportName);
  return true;
}

void SetYearOverYearDates(GraphRequest& graph) {
  if (!graph.Is({Kind::YearOverYearGraph})) return;
  graph.Year = nk::YearOf(ParseDate(graph.Date1));
  const auto start = [](int year) { return MonthDayDate(year, StartMonthOfYear, StartDayOfMonth, true); };
  TDateTime first = start(graph.Year - 1);
  TDateTime next = start(graph.Year + 1);
  // A year at an end of the calendar has no start before or after it (MonthDayDate gives 0): the
  // period runs from the calendar's first or to its last day.
  if (MonthOfStartDay != u"Current") {
    if (first != 0) first = nk::IncMonth(first, -1);
    if (next != 0) next = nk::IncMonth(next, -1);
  }
  graph.Date1 = first != 0 ? FormatDateText(first) : QStringLiteral("0001/01/01");
  graph.Date2 = next != 0 ? FormatDateText(next - 1) : QStringLiteral("9999/12/31");
}

QStringList ReadRequestLines(const QString& requestFile, bool& ok) {
  QFile file(requestFile);
  ok = file.open(QIODevice::ReadOnly);
  if (!ok) return {};
  const QByteArray bytes = file.readAll();
  QString text;
  if (bytes.startsWith("\xFF\xFE")) text = nk::FromUtf16LE(bytes.constData() + 2, bytes.size() - 2);
  else if (bytes.startsWith("\xEF\xBB\xBF")) text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  else text = nk::FromAnsi(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

void ScanKeyList(const nk::ReportRequest& read, QStringList& Keys) {
  Keys.clear();
  // A number the file lacks leaves no line: it would carry no code and stand for every line.
  for (const QStringList& fields : read.keyList)
    if (!fields.isEmpty()) Keys.append(JoinTabFields(fields.value(0), fields.value(1), fields.value(2)));
}

void DropEmptyKeyLines(QStringList& Keys) {
  Keys.removeIf([](const QString& line) { return GetTabField(line, 1).trimmed().isEmpty(); });
  nk::DropRepeatedKeys(Keys);
}

QString GraphPeriodFault(const GraphRequest& graph) {
  // The composition pie's one date is its evaluation date; the period's end the menu hands on
  // with it is no end the user set, so an evaluation date past it is no fault (each must still
  // be a date).
  if (graph.Is({Kind::AccountShareGraph}) && nk::IsRequestDateText(graph.Date2) && graph.Date2 < graph.Date1)
    return nk::RequestPeriodFault(graph.Date1, QString(), graph.SDate1, graph.SDate2);
  return nk::RequestPeriodFault(graph.Date1, graph.Date2, graph.SDate1, graph.SDate2);
}

void SetEndRateMode(GraphRequest& graph) {
  graph.EndRateMode = graph.Is({Kind::AccountTrendGraph, Kind::AccountShareTrendGraph}) && graph.Order3 == 1;
}

void PruneKeyList(const GraphRequest& graph, QStringList& Keys) {
  if (!graph.Is({Kind::AccountTrendGraph, Kind::AccountShareTrendGraph, Kind::AccountShareGraph, Kind::LoanGraph})) return;
  // A request with only its one date, REPORTDATE1, is held against that: compared with an empty
  // period end every account would be left out.
  QString periodEnd = graph.Date2.isEmpty() ? graph.Date1 : graph.Date2;
  // The composition pie shows the balances at its evaluation date, which the user may set past
  // the period's end that the menu hands on with it: an account opened by that date has its share.
  if (graph.Is({Kind::AccountShareGraph}) && graph.Date1 > periodEnd) periodEnd = graph.Date1;
  // One pass that keeps the order: the list may be long.
  Keys.removeIf([&periodEnd](const QString& line) {
    const QString code = GetTabField(line, 1);
    if (code.size() < 2 || code[1] != u'A') return false;
    QString row, invCode;
    int index = -1;
    FindInvestAccRow(code, row, index, invCode);
    // An account the list does not hold is left alone: nothing says when it opens.
    return !row.isEmpty() && row.size() >= 2 && row[1] >= u'2' && GetTabField(row, 6) > periodEnd;
  });
}

}  // namespace nkgrf
