#include "reports/frame/ReportRequestRead.h"

#include <QFileInfo>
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
#include "print/Hatching.h"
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
#include "store/SettingRanges.h"

namespace nk::repo {

namespace {

const QString kSystem = QStringLiteral("SYSTEM");

QPointer<QWidget>& Caller() {
  static QPointer<QWidget> caller;
  return caller;
}

bool PrunesByStartDate(std::optional<ReportKind> kind, int Order1) {
  return kind == ReportKind::AccountTotals || kind == ReportKind::AccountDetail || kind == ReportKind::LoanDetail ||
         ((kind == ReportKind::BrandTrades || kind == ReportKind::BrandGains) && Order1 == 0);
}

}  // namespace

QWidget* CallerWindow() { return Caller().data(); }

void ReadReportSettings(const nk::MemIniFile& ini) {
  const auto num = [&ini](const char* key, int def) { return ini.ReadInteger(kSystem, QLatin1String(key), def); };
  nk::ReadRequestSettings(ini);
  PrinterType = num("PrinterType", 0);
  // A value outside what the program writes reads as the default, as in the program.
  BaseNameSize = nk::ReadSystemSetting(ini, nk::kBaseNameSizeSetting);
  AccSTypeMode = num("AccSTypeMode", 1);
  // The money viewer's ruling and its rokuyo line under the days.
  ViewLineMode = nk::ReadSystemSetting(ini, nk::kViewLineModeSetting);
  RokuyoMode = nk::ReadSystemSetting(ini, nk::kRokuyoModeSetting);
  nk::ApplyAmountSettings(num("MinusCheck", 0), num("TaxRate", 5), num("TaxMode", 0), num("DecimalMode", 0));
  CurMonthStart = GetPeriodDate(duMonthly, 0, nk::Today());
}

void ReadMasterLists(const nk::MemIniFile& settings) { nk::ReadRequestMasterLists(settings); }

bool ReadReportRequest(ReportCall& Request, ReportWork& Work) {
  nk::ReportRequest request;
  if (!nk::ReadReportFile(nk::ReportRequestPath(), request)) return false;
  Request = ReportCallOf(request);
  SystemStartDate = request.StartDate();
  Work = ReportWork();
  // The key lines as written (KEY1 on, without gaps, as the program writes them); no empty lines
  // are made up for a COUNT larger than the keys given.
  for (const QStringList& fields : request.keyList)
    Work.KeyList.append(JoinTabFields(fields.value(0), fields.value(1), fields.value(2)));
  nk::DropRepeatedKeys(Work.KeyList);
  return true;
}

QString ReportPeriodFault(const ReportCall& Request) {
  return nk::RequestPeriodFault(Request.Date1, Request.Date2, Request.SDate1, Request.SDate2);
}

void PruneKeyList(const ReportCall& Request, QStringList& Keys) {
  if (AccountsByType(Request)) RegroupAccountsByType(Keys);
  if (!PrunesByStartDate(Request.Kind, Request.Order1)) return;
  // One pass that keeps the order: the list may be long.
  const QString periodEnd = Request.Date2;
  Keys.removeIf([&periodEnd](const QString& line) {
    const QString code = GetTabField(line, 1);
    if (code.size() < 2 || code[1] != u'A') return false;
    QString row, investCode;
    int index = -1;
    FindInvestAccRow(code, row, index, investCode);
    // A top-level account is never dropped, whatever its start date.
    return index >= 0 && row.size() >= 2 && row[1] >= u'2' && GetTabField(row, 6) > periodEnd;
  });
  DropEmptyFolders(Keys, AccountsByType(Request));
}

namespace {

// Steps 1 to 14 of a request: the library started, the settings, lists and request read into
// Request and its key lines into Work, the key list pruned, the layout loaded. The report's kind,
// or none after the user was told why not.
std::optional<ReportKind> PrepareRequest(intptr_t Handle, ReportCall& Request, ReportWork& Work) {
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
  if (!ReadReportRequest(Request, Work)) {
    ShowInfoMessage(QStringLiteral("レポートの依頼ファイル「Report.BTF」を読み込めませんでした。\rレポートを作成できません。"));
    return std::nullopt;
  }
  if (const QString fault = ReportPeriodFault(Request); !fault.isEmpty()) {
    ShowInfoMessage(fault + QStringLiteral("\rレポートを作成できません。"));
    return std::nullopt;
  }
  PruneKeyList(Request, Work.KeyList);

  const std::optional<ReportKind> kind = Request.Kind;
  const QString layoutId = kind ? LayoutIdOf(*kind, Request.Order3, Request.InvType) : QString();
  // An investment analysis of an unknown kind is told like an unknown report, not left silent.
  if (layoutId.isEmpty()) {
    ShowInfoMessage(QStringLiteral("Layout ID Error"));
    return std::nullopt;
  }
  ReportLayout.LayoutID = layoutId;
  ReportLayout.RequestTitle = Request.Title;
  ReportLayout.RequestFieldNames = Request.Sections().ReadString(nk::kReportSection, nk::kHeaderTitleKey, QString());
  SetLayoutDefaults();
  PrinterEx->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
  LoadLayout(true);
  return kind;
}

}  // namespace

int ExecuteReportRequest(intptr_t Handle) {
  try {
    ReportCall request;
    ReportWork work;
    const std::optional<ReportKind> kind = PrepareRequest(Handle, request, work);
    if (!kind) return 0;
    // The data module lives while the data step and the window run, and goes however they end.
    DataModuleScope dataModule;
    ViewPopScope drillDown(Caller(), request, work);
    RunReportWindow(*kind, request, work);
  } catch (const std::exception& error) {
    ShowInfoMessage(QStringLiteral("レポートの作成中にエラーが発生しました。\r%1").arg(QString::fromLocal8Bit(error.what())));
  } catch (...) {
    ShowInfoMessage(QStringLiteral("レポートの作成中にエラーが発生しました。"));
  }
  return SettingsChanged ? 1 : 0;
}

bool ExecuteReportFileRequest(const QString& OutPath, QString& Error) {
  try {
    ReportCall request;
    ReportWork work;
    const std::optional<ReportKind> kind = PrepareRequest(0, request, work);
    if (!kind) {
      Error = QStringLiteral("the request was refused");
      return false;
    }
    DataModuleScope dataModule;
    return RunReportFile(*kind, request, work, OutPath, Error);
  } catch (const std::exception& error) {
    Error = QString::fromUtf8(error.what());
  } catch (...) {
    Error = QStringLiteral("unknown error");
  }
  return false;
}

}  // namespace nk::repo
