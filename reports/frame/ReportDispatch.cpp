#include "reports/frame/ReportDispatch.h"

#include <QStringList>

#include "reports/frame/TypeDef.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

namespace {

const QString kInvestReport = QStringLiteral("投資の分析　報告書");

const ReportEntry kReports[] = {
    {QStringLiteral("アカウント(口座)の合計　報告書"), DataStep::ReportTable, QStringLiteral("Report01")},
    {QStringLiteral("アカウント(口座)の明細　報告書"), DataStep::ReportTable2, QStringLiteral("Report02")},
    {QStringLiteral("カテゴリー(分類)の合計　報告書"), DataStep::ReportTable, QStringLiteral("Report03")},
    {QStringLiteral("カテゴリー(分類)の明細　報告書"), DataStep::ReportTable2, QStringLiteral("Report04")},
    {QStringLiteral("キャッシュフロー　報告書"), DataStep::ReportTable, QStringLiteral("Report05")},
    {QStringLiteral("キャッシュフロー　詳細　報告書"), DataStep::ReportTable, QStringLiteral("Report05")},
    {QStringLiteral("予算・実績対比"), DataStep::ReportTable, QStringLiteral("Report07")},
    {QStringLiteral("ＡＢＣ分析"), DataStep::ReportTable, QStringLiteral("Report08")},
    {QStringLiteral("期間比較表"), DataStep::ReportTable, QStringLiteral("Report09")},
    {QStringLiteral("ローン明細　報告書"), DataStep::ReportTable2, QStringLiteral("Report10")},
    {QStringLiteral("日記　報告書"), DataStep::DiaryKeys, QStringLiteral("Report11")},
    {QStringLiteral("銘柄別運用取引明細　報告書"), DataStep::InvestList, QStringLiteral("Report24")},
    {QStringLiteral("銘柄別譲渡損益明細　報告書"), DataStep::InvestList, QStringLiteral("Report24")},
    {QStringLiteral("マネービュアー　報告書"), DataStep::None, QStringLiteral("Report30")},
    {QStringLiteral("予算ビュアー　報告書"), DataStep::None, QStringLiteral("Report31")},
    {QStringLiteral("今日の状況　報告書"), DataStep::None, QStringLiteral("Report34")},
    {kInvestReport, DataStep::None, QStringLiteral("Report35")},
    {QStringLiteral("アクチュアルデータ　報告書"), DataStep::None, QStringLiteral("Report41")},
    {QStringLiteral("予算データ　報告書"), DataStep::None, QStringLiteral("Report42")},
};

// The layout of each report, in table order; REPORT01B and the investment layouts by option.
const char* const kLayouts[] = {"REPORT01", "REPORT02", "REPORT03", "REPORT04", "REPORT05", "REPORT06", "REPORT07",
                                "REPORT08", "REPORT09", "REPORT10", "REPORT11", "REPORT25", "REPORT24", "REPORT30",
                                "REPORT31", "REPORT34", "",         "REPORT41", "REPORT42"};

const QString kNoData = QStringLiteral("対象データはありませんでした。");

bool StepAvailable(const ReportEntry& entry) {
  const ReportUnitCalls& calls = ReportUnits();
  switch (entry.step) {
    case DataStep::None: return true;
    case DataStep::ReportTable: return static_cast<bool>(calls.MakeReportTable);
    case DataStep::ReportTable2: return calls.MakeReportTable && calls.ReportTable2;
    case DataStep::DiaryKeys: return calls.MakeDiaryKeyList && calls.DiaryTable;
    case DataStep::InvestList: return static_cast<bool>(calls.MakeInvestList);
  }
  return false;
}

// Opens a table for the time the window is shown and closes it however the window ends.
class OpenTable {
 public:
  explicit OpenTable(const std::function<void(bool)>& table) : table_(table) {
    if (table_) table_(true);
  }
  ~OpenTable() {
    if (table_) table_(false);
  }
  OpenTable(const OpenTable&) = delete;
  OpenTable& operator=(const OpenTable&) = delete;

 private:
  std::function<void(bool)> table_;
};

}  // namespace

const ReportEntry* FindReport(const QString& name) {
  for (const ReportEntry& entry : kReports)
    if (entry.name == name) return &entry;
  return nullptr;
}

QString LayoutIdOf(const QString& name, int order3, int invType) {
  for (size_t i = 0; i < std::size(kReports); ++i) {
    if (kReports[i].name != name) continue;
    if (i == 0 && order3 == 1) return QStringLiteral("REPORT01B");
    if (name == kInvestReport)
      return invType >= 0 && invType <= 4 ? QStringLiteral("REPORT%1").arg(35 + invType) : QString();
    return QString::fromLatin1(kLayouts[i]);
  }
  return QString();
}

QString WindowOf(const ReportEntry& entry, int invType) {
  if (entry.name != kInvestReport) return entry.window;
  if (invType == 3) return QStringLiteral("Report38");
  if (invType == 4) return QStringLiteral("Report39");
  return entry.window;
}

ReportUnitCalls& ReportUnits() {
  static ReportUnitCalls calls;
  return calls;
}

void ResetReportUnits() { ReportUnits() = ReportUnitCalls(); }

bool RunReportFile(const ReportEntry& entry, const QString& outPath, QString& error) {
  const ReportUnitCalls& calls = ReportUnits();
  const auto write = calls.WriteReportFile.value(WindowOf(entry, InvType));
  if (!write || !StepAvailable(entry)) {
    error = QStringLiteral("no file writer for ") + entry.name;
    return false;
  }
  if (entry.step == DataStep::InvestList) {
    if (KeyList.isEmpty() || !calls.MakeInvestList()) {
      error = kNoData;
      return false;
    }
    return write(outPath, error);
  }
  if (entry.step == DataStep::DiaryKeys) {
    if (!calls.MakeDiaryKeyList()) {
      error = kNoData;
      return false;
    }
    OpenTable diary(calls.DiaryTable);
    return write(outPath, error);
  }
  if (entry.step != DataStep::None) {
    if (KeyList.isEmpty() || !calls.MakeReportTable()) {
      error = kNoData;
      return false;
    }
  }
  OpenTable second(entry.step == DataStep::ReportTable2 ? calls.ReportTable2 : std::function<void(bool)>());
  return write(outPath, error);
}

void RunReportWindow(const ReportEntry& entry) {
  const ReportUnitCalls& calls = ReportUnits();
  const auto window = calls.ShowReport.value(WindowOf(entry, InvType));
  if (!window || !StepAvailable(entry)) {
    ShowInfoMessage(QStringLiteral("「%1」はまだ利用できません。").arg(entry.name));
    return;
  }
  if (entry.step == DataStep::DiaryKeys) {
    if (!calls.MakeDiaryKeyList()) return;
    OpenTable diary(calls.DiaryTable);
    window();
    return;
  }
  if (entry.step == DataStep::None) {
    window();
    return;
  }
  if (KeyList.isEmpty()) {
    ShowInfoMessage(kNoData);
    return;
  }
  if (entry.step == DataStep::InvestList) {
    if (calls.MakeInvestList()) window();
    return;
  }
  if (!calls.MakeReportTable()) return;
  OpenTable second(entry.step == DataStep::ReportTable2 ? calls.ReportTable2 : std::function<void(bool)>());
  window();
}

}  // namespace nk::repo
