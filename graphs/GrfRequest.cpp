#include "graphs/GrfRequest.h"

#include <QFile>
#include <QMap>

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
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

const QString kSystem = QStringLiteral("SYSTEM");
const QString kReport = QStringLiteral("REPORT");
const QString kKeyList = QStringLiteral("KEYLIST");

QString FieldText(const QStringList& items, int i) { return i < items.size() ? items[i] : QString(); }

}  // namespace

void ReadGraphSettings() {
  const nk::MemIniFile ini(nk::WorkSettingsFile());
  nk::ReadRequestSettings(ini);
  PrinterType = ini.ReadInteger(kSystem, QStringLiteral("PrinterType"), 0);
  DecimalMode = ini.ReadInteger(kSystem, QStringLiteral("DecimalMode"), 0);
  SetRoundMode(DecimalMode);
  const TDateTime today = nk::Today();
  CurMonthStart = GetPeriodDate(duMonthly, 0, today);
  ViewerLimitDate = GetPeriodDate(duYearly, 3, today);
}

void ReadGraphLists() { nk::ReadRequestMasterLists(nk::MemIniFile(nk::WorkSettingsFile())); }

void ParseReportBounds(const QString& text) {
  const nk::RequestBounds b = nk::ReadRequestBounds(text);
  ReportBounds = QRect(b.left, b.top, b.width, b.height);
}

int ReadGraphRequest(const QString& requestFile) {
  const nk::MemIniFile ini(requestFile);
  const auto text = [&ini](const char* key) { return ini.ReadString(kReport, QLatin1String(key), QString()); };
  ReportName = text("REPORTNAME");
  ReportDate1 = text("REPORTDATE1");
  ReportDate2 = text("REPORTDATE2");
  ReportSDate1 = text("REPORTSDATE1");
  ReportSDate2 = text("REPORTSDATE2");
  Order1 = ini.ReadInteger(kReport, QStringLiteral("ORDER1"), 0);
  Order3 = ini.ReadInteger(kReport, QStringLiteral("ORDER3"), 0);
  SystemStartDate = ParseDate(text("SystemStartDate"));
  ParseReportBounds(text("Bounds"));
  SelectGroup = text("SELECTGROUP");
  ReportYear = 0;
  return ini.ReadInteger(kKeyList, QStringLiteral("COUNT"), 0);
}

void SetYearOverYearDates() {
  if (!GraphIs({Kind::YearOverYearGraph})) return;
  ReportYear = nk::YearOf(ParseDate(ReportDate1));
  const auto start = [](int year) { return MonthDayDate(year, StartMonthOfYear, StartDayOfMonth, true); };
  TDateTime first = start(ReportYear - 1);
  TDateTime next = start(ReportYear + 1);
  if (MonthOfStartDay != u"Current") {
    first = nk::IncMonth(first, -1);
    next = nk::IncMonth(next, -1);
  }
  ReportDate1 = FormatDateText(first);
  ReportDate2 = FormatDateText(next - 1);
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

bool ScanKeyList(const QString& requestFile, int count) {
  GroupList.clear();
  KeyList.clear();
  bool ok = false;
  const QStringList lines = ReadRequestLines(requestFile, ok);
  if (!ok) return false;
  // The keys by number; a missing number leaves no place (it would carry no code and be dropped),
  // so a damaged COUNT or KEYn costs nothing.
  QMap<int, QString> keys;
  bool inReport = false, inKeyList = false;
  for (const QString& line : lines) {
    if (line.startsWith(u'[')) {
      const QString upper = line.toUpper();
      inReport = upper == u"[REPORT]";
      inKeyList = upper == u"[KEYLIST]";
      continue;
    }
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) continue;
    const QString name = line.left(eq).toUpper();
    const QString value = line.mid(eq + 1);
    if (inReport && name == u"GROUPLIST") {
      GroupList = nk::SplitCommaText(value);
    } else if (inKeyList && name != u"KEYCOUNT" && name.startsWith(QLatin1String("KEY"))) {
      const int n = ParseInt(name.mid(3));
      if (n < 1 || n > count) continue;
      WorkList = nk::SplitCommaText(value);
      keys.insert(n, JoinTabFields(FieldText(WorkList, 0), FieldText(WorkList, 1), FieldText(WorkList, 2)));
    }
  }
  KeyList = keys.values();
  return true;
}

void DropEmptyKeyLines() {
  KeyList.removeIf([](const QString& line) { return GetTabField(line, 1).trimmed().isEmpty(); });
  nk::DropRepeatedKeys(KeyList);
}

QString GraphPeriodFault() { return nk::RequestPeriodFault(ReportDate1, ReportDate2, ReportSDate1, ReportSDate2); }

void SetEndRateMode() { EndRateMode = GraphIs({Kind::AccountTrendGraph, Kind::AccountShareTrendGraph}) && Order3 == 1; }

void PruneKeyList() {
  if (!GraphIs({Kind::AccountTrendGraph, Kind::AccountShareTrendGraph, Kind::AccountShareGraph, Kind::LoanGraph})) return;
  // The composition pie's request has only its one date, REPORTDATE1: compared with an empty
  // period end every account would be left out.
  const QString periodEnd = ReportDate2.isEmpty() ? ReportDate1 : ReportDate2;
  // One pass that keeps the order: the list may be long.
  KeyList.removeIf([&periodEnd](const QString& line) {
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
