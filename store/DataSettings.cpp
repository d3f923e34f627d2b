// The data set's own settings: [SYSTEM] of the work folder's "Nokaru.BTF" read into the
// program-wide settings after an open, and the few values kept in memory written back before
// every save.
#include "controls/CompoEsCalc.h"
#include "platform/IniFile.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/SettingRanges.h"

namespace {

const QString kSystem = QStringLiteral("SYSTEM");
constexpr int kPanelShown = 52;
constexpr int kPanelCollapsed = 3;
// The mark a click in the register's check-mark column sets: 1 to 5. Any other stored value
// (a damaged or hand-edited file) would write no mark, or a character that is no mark, into the
// lines the user clicks.
constexpr nk::SettingRange kCurCheckNoSetting{"CurCheckNo", 1, 1, 5};

}  // namespace

void TDataForm::InitRead() {
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  if (links.DetachResizeHandlers) links.DetachResizeHandlers();

  // A missing or unreadable file leaves the object empty: every key takes its default.
  const nk::MemIniFile ini(nk::WorkSettingsFile());
  const auto num = [&ini](const char* key, int def) { return ini.ReadInteger(kSystem, QLatin1String(key), def); };
  const auto text = [&ini](const char* key, const char* def) {
    return ini.ReadString(kSystem, QLatin1String(key), QString::fromUtf8(def));
  };

  DataUserName = text("UserName", "利用者名未定義");
  StartMonthOfYear = nk::ReadSystemSetting(ini, nk::kStartMonthOfYearSetting);
  StartDayOfMonth = nk::ReadSystemSetting(ini, nk::kStartDayOfMonthSetting);
  StartDayOfWeek = nk::ReadSystemSetting(ini, nk::kStartDayOfWeekSetting);
  MonthOfStartDay = text("MonthOfStartDay", "Current");
  DispUnit = nk::ReadSystemSetting(ini, nk::kDispUnitSetting);  // a stored 0 reads as 1, as any value outside
  FontSize = nk::ReadSystemSetting(ini, nk::kFontSizeSetting);
  FldLength = nk::ReadSystemSetting(ini, nk::kFldLengthSetting);
  BaseNameSize = nk::ReadSystemSetting(ini, nk::kBaseNameSizeSetting);
  AccGridHeight = num("AccGridHeight", 136);
  if (links.SetButtonPanelHeight)
    links.SetButtonPanelHeight(num("BtnPanelVisible", 0) != 0 ? kPanelCollapsed : kPanelShown);
  DiaryFontSize = nk::ReadSystemSetting(ini, nk::kDiaryFontSizeSetting);
  BtnCaption = num("BtnCaption", 1) != 0;
  ViewLineMode = nk::ReadSystemSetting(ini, nk::kViewLineModeSetting);
  const QString totalMode = text("TotalMode", "実績額;月計;予算額;予算差;予算％;構成比");
  RokuyoMode = nk::ReadSystemSetting(ini, nk::kRokuyoModeSetting);
  BudActMode = nk::ReadSystemSetting(ini, nk::kBudActModeSetting);
  AccSTypeMode = num("AccSTypeMode", 1);
  RateMsg = num("RateMsg", 1) != 0;
  if (links.SetCurCheckNo) links.SetCurCheckNo(nk::ReadSystemSetting(ini, kCurCheckNoSetting));
  nk::ApplyAmountSettings(num("MinusCheck", 0), num("TaxRate", 5), num("TaxMode", 0), num("DecimalMode", 0));
  NotesOrder = num("NotesOrder", 1);
  ClassOrder = num("ClassOrder", 0);
  CashAccStr = text("CashAccStr", "");
  SetColorScheme(num("ColorPattern", 1), num("ShutBtnColor", 0));

  ViewType = vtBase;
  TotalMode = nk::TotalModeFromText(totalMode);

  const TDateTime today = nk::Today();
  CurMonthStart = nk::FiscalPeriodStart(duMonthly, 0, today);
  CurYearStart = nk::FiscalPeriodStart(duYearly, 0, today);
  ViewerLimitDate = nk::FiscalPeriodStart(duYearly, 3, today);
  ViewDate = today;

  CalcGridMetrics();
  HandheldFileList.clear();
  if (links.AttachViewerResizeHandler) links.AttachViewerResizeHandler();
}

bool TDataForm::InitWrite(bool /*IsNewData*/) {
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  nk::MemIniFile ini(nk::WorkSettingsFile());
  ini.WriteString(kSystem, QStringLiteral("DataVersion"), QStringLiteral("Ver. 6.2"));
  ini.WriteString(kSystem, QStringLiteral("SaveDate"), nk::DateTimeToText(nk::Now()));
  ini.WriteString(kSystem, QStringLiteral("AccessDate"), nk::DateToText(SessionDate));
  ini.WriteInteger(kSystem, QStringLiteral("DispUnit"), DispUnit);
  ini.WriteInteger(kSystem, QStringLiteral("AccGridHeight"), AccGridHeight);
  const int panel = links.ButtonPanelHeight ? links.ButtonPanelHeight() : kPanelShown;
  ini.WriteInteger(kSystem, QStringLiteral("BtnPanelVisible"), panel > 9 ? 0 : 1);
  ini.WriteString(kSystem, QStringLiteral("TotalMode"), nk::TotalModeToText(TotalMode));
  ini.WriteInteger(kSystem, QStringLiteral("CurCheckNo"), links.CurCheckNo ? links.CurCheckNo() : 1);
  // A settings file that could not be read is never replaced by the few keys above.
  const bool written = !ini.LoadFailed() && ini.UpdateFile();

  HandheldFileList.clear();
  DataChanged = true;
  return written;
}

namespace nk {

void ApplyAmountSettings(int MinusCheck, int Tax, int Mode, int Decimals) {
  MinusColor = MinusCheck == 0 ? TColor(255) : TColor(0);
  TaxRate = Tax < 0 ? 0 : Tax;
  TaxMode = Mode;
  DecimalMode = Decimals;
  if (CalcPopup) {
    CalcPopup->SetTaxRate(TaxRate);
    CalcPopup->SetTaxMode(TaxMode);
  }
  SetRoundMode(DecimalMode);
}

}  // namespace nk
