#include "reports/frame/ReportRequestRead.h"

#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <exception>

#include "controls/TStringListEs.h"
#include "data/CatalogueTree.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "data/RequestChecks.h"
#include "data/RequestSettings.h"
#include "platform/IniFile.h"
#include "print/Printer.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kSystem = QStringLiteral("SYSTEM");
const QString kReport = QStringLiteral("REPORT");
const QString kKeyList = QStringLiteral("KEYLIST");

QPointer<QWidget>& Caller() {
  static QPointer<QWidget> caller;
  return caller;
}

// The raw scan of the request's lines (see the header). KeyList gets a place for every n up to
// the last key the file holds; a file whose numbers run past its own lines is damaged, and its
// keys are taken in order without the empty places. A damaged COUNT or KEYn costs nothing.
void ScanKeyLines(const QStringList& lines, int count) {
  QMap<int, QString> keys;
  bool inReport = false, inKeyList = false;
  for (const QString& line : lines) {
    if (line.startsWith(u'[')) {
      const QString section = line.toUpper();
      inReport = section == QLatin1String("[REPORT]");
      inKeyList = section == QLatin1String("[KEYLIST]");
      continue;
    }
    QString value = line, name;
    CutField(value, QStringLiteral("="), name);
    name = name.toUpper();
    if (inReport && name == QLatin1String("GROUPLIST")) {
      GroupList = nk::SplitCommaText(value);
    } else if (inKeyList && name != QLatin1String("KEYCOUNT") && name.startsWith(QLatin1String("KEY"))) {
      const int n = ParseInt(name.mid(3, 99));
      if (n < 1 || n > count) continue;
      const QStringList fields = nk::SplitCommaText(value);
      keys.insert(n, JoinTabFields(fields.value(0), fields.value(1), fields.value(2)));
    }
  }
  KeyList.clear();
  const int last = keys.isEmpty() ? 0 : keys.lastKey();
  if (last > lines.size()) {
    KeyList = keys.values();
    return;
  }
  for (int n = 1; n <= last; ++n) KeyList.append(keys.value(n, QStringLiteral("\t\t")));
}

bool PrunesByStartDate() {
  const std::optional<ReportKind> kind = CurrentReportKind();
  return kind == ReportKind::AccountTotals || kind == ReportKind::AccountDetail || kind == ReportKind::LoanDetail ||
         ((kind == ReportKind::BrandTrades || kind == ReportKind::BrandGains) && Order1 == 0);
}

}  // namespace

QWidget* CallerWindow() { return Caller().data(); }

void ReadReportSettings(const nk::MemIniFile& ini) {
  const auto num = [&ini](const char* key, int def) { return ini.ReadInteger(kSystem, QLatin1String(key), def); };
  nk::ReadRequestSettings(ini);
  PrinterType = num("PrinterType", 0);
  BaseNameSize = num("BaseNameSize", 8);
  AccSTypeMode = num("AccSTypeMode", 1);
  nk::ApplyAmountSettings(num("MinusCheck", 0), num("TaxRate", 5), num("TaxMode", 0), num("DecimalMode", 0));
  CurMonthStart = GetPeriodDate(duMonthly, 0, nk::Today());
}

void ReadMasterLists(const nk::MemIniFile& settings) { nk::ReadRequestMasterLists(settings); }

bool ReadReportRequest() {
  const QString path = nk::ReportRequestPath();
  if (!QFileInfo(path).isFile()) return false;
  const nk::MemIniFile ini(path);
  if (ini.LoadFailed()) return false;
  const auto text = [&ini](const char* key) { return ini.ReadString(kReport, QLatin1String(key), QString()); };
  const auto num = [&ini](const char* key, int def) { return ini.ReadInteger(kReport, QLatin1String(key), def); };
  ReportName = text("REPORTNAME");
  ReportDate1 = text("REPORTDATE1");
  ReportDate2 = text("REPORTDATE2");
  ReportSDate1 = text("REPORTSDATE1");
  ReportSDate2 = text("REPORTSDATE2");
  CatLevel = num("CATLEVEL", 3);
  Order1 = num("ORDER1", 0);
  Order2 = num("ORDER2", 0);
  Order3 = num("ORDER3", 0);
  const QString start = text("SystemStartDate");
  SystemStartDate = start.isEmpty() ? 0 : ParseDate(start);
  if (CurrentReportKind() == ReportKind::Invest) InvType = static_cast<uint8_t>(num("InvType", 0));
  const nk::RequestBounds bounds = nk::ReadRequestBounds(text("Bounds"));
  ::ReportBounds = {bounds.left, bounds.top, bounds.width, bounds.height};
  SelectGroup = text("SELECTGROUP");

  const int count = std::max(0, ini.ReadInteger(kKeyList, QStringLiteral("COUNT"), 0));
  GroupList.clear();
  ScanKeyLines(ini.GetStrings(), count);
  nk::DropRepeatedKeys(KeyList);
  return true;
}

QString ReportPeriodFault() { return nk::RequestPeriodFault(ReportDate1, ReportDate2, ReportSDate1, ReportSDate2); }

void SetPeriodEndValuation() {
  const std::optional<ReportKind> kind = CurrentReportKind();
  PeriodEndValuation = (kind == ReportKind::AccountTotals && Order3 == 1) ||
                       (kind == ReportKind::AccountDetail && Order1 == 1 && Order3 == 1);
}

void PruneKeyList() {
  if (CurrentReportKind() == ReportKind::AccountTotals && Order1 == 1) RegroupAccountsByType();
  if (!PrunesByStartDate()) return;
  // One pass that keeps the order: the list may be long.
  KeyList.removeIf([](const QString& line) {
    const QString code = GetTabField(line, 1);
    if (code.size() < 2 || code[1] != u'A') return false;
    QString row, investCode;
    int index = -1;
    FindInvestAccRow(code, row, index, investCode);
    // A top-level account is never dropped, whatever its start date.
    return index >= 0 && row.size() >= 2 && row[1] >= u'2' && GetTabField(row, 6) > ReportDate2;
  });
  DropEmptyFolders(KeyList);
}

namespace {

// Steps 1 to 14 of a request: the library started, the settings, lists and request read, the key
// list pruned, the layout loaded. The report's kind, or none after the user was told why not.
std::optional<ReportKind> PrepareRequest(intptr_t Handle) {
  StartReportLibrary();
  CreatePrinterEx().SetPaperSize(kPaperA4, kOrientationPortrait);
  SettingsChanged = false;
  Caller() = Handle != 0 ? QWidget::find(static_cast<WId>(Handle)) : nullptr;
  if (!QFileInfo(nk::ReportRequestPath()).isFile()) {
    ShowInfoMessage(QStringLiteral("レポートの依頼ファイル「Report.BTF」がありません。\rレポートを作成できません。"));
    return std::nullopt;
  }
  {
    // The settings file is read once for the settings and the four master lists.
    const nk::MemIniFile settings(nk::WorkSettingsFile());
    ReadReportSettings(settings);
    ReadMasterLists(settings);
  }
  if (!ReadReportRequest()) {
    ShowInfoMessage(QStringLiteral("レポートの依頼ファイル「Report.BTF」を読み込めませんでした。\rレポートを作成できません。"));
    return std::nullopt;
  }
  if (const QString fault = ReportPeriodFault(); !fault.isEmpty()) {
    ShowInfoMessage(fault + QStringLiteral("\rレポートを作成できません。"));
    return std::nullopt;
  }
  SetPeriodEndValuation();
  PruneKeyList();

  const std::optional<ReportKind> kind = CurrentReportKind();
  const QString layoutId = kind ? LayoutIdOf(*kind, Order3, InvType) : QString();
  if (layoutId.isEmpty()) {
    ShowInfoMessage(QStringLiteral("Layout ID Error"));
    return std::nullopt;
  }
  ReportLayout.LayoutID = layoutId;
  SetLayoutDefaults();
  PrinterEx->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
  LoadLayout(true);
  return kind;
}

}  // namespace

int ExecuteReportRequest(intptr_t Handle) {
  try {
    const std::optional<ReportKind> kind = PrepareRequest(Handle);
    if (!kind) return 0;
    // The data module lives while the data step and the window run, and goes however they end.
    DataModuleScope dataModule;
    ViewPopScope drillDown(Caller());
    RunReportWindow(*kind);
  } catch (const std::exception& error) {
    ShowInfoMessage(QStringLiteral("レポートの作成中にエラーが発生しました。\r%1").arg(QString::fromLocal8Bit(error.what())));
  } catch (...) {
    ShowInfoMessage(QStringLiteral("レポートの作成中にエラーが発生しました。"));
  }
  return SettingsChanged ? 1 : 0;
}

bool ExecuteReportFileRequest(const QString& OutPath, QString& Error) {
  try {
    const std::optional<ReportKind> kind = PrepareRequest(0);
    if (!kind) {
      Error = QStringLiteral("the request was refused");
      return false;
    }
    DataModuleScope dataModule;
    return RunReportFile(*kind, OutPath, Error);
  } catch (const std::exception& error) {
    Error = QString::fromUtf8(error.what());
  } catch (...) {
    Error = QStringLiteral("unknown error");
  }
  return false;
}

}  // namespace nk::repo
