#include "reports/views/Report31Data.h"

#include <algorithm>

#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "store/OutsideAmountText.h"
#include "reports/frame/RepoDataFile.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/SettingRanges.h"

namespace nk::repo {

namespace {

const QString kCannotRead =
    QStringLiteral("予算ビュアーのデータ「RepoData.BTF」を読み込めませんでした。\r報告書を作成できません。");
const QString kShort = QStringLiteral(
    "予算ビュアーのデータ「RepoData.BTF」が途中で切れています（%1 行目）。\r報告書を作成できません。");
const QString kNoRows = QStringLiteral("予算ビュアーのカテゴリーがありません。\r報告書を作成できません。");

constexpr int kMaxColSize = 1 << 20;

// An amount of the rows file (outside text: one beyond what Currency holds is taken at its limit).
Currency Amount(const QString& text) { return nk::OutsideAmountText(text); }

}  // namespace

TBudReportData::TBudReportData() {
  BaseBudList.KeyPos = 3;
  BaseBudList.KeyLen = 8;
}

bool ParseBudRows(const QList<QStringList>& Lines, TBudReportData& Data, QString& Error) {
  const int rows = Data.Rows();
  const int colSize = Data.ColSize;
  // A line is checked before anything is sized from it, so a damaged file never makes the
  // report reserve room for amounts it does not hold.
  auto lineOk = [&](qsizetype line, qsizetype items) {
    if (line < Lines.size() && Lines[line].size() >= items) return true;
    Error = kShort.arg(line + 1);
    return false;
  };
  if (colSize < 0 || !lineOk(0, qsizetype(colSize) + 1)) {
    if (Error.isEmpty()) Error = kShort.arg(1);
    return false;
  }
  if (Lines.size() < 1 + 2 * qsizetype(rows)) return lineOk(Lines.size(), 1);
  Data.DateL.assign(size_t(colSize) + 1, TDateTime());
  for (int k = 0; k <= colSize; ++k) Data.DateL[size_t(k)] = ParseDate(Lines[0][k].trimmed());
  Data.CatValue.assign(size_t(rows) * size_t(colSize + 3), Currency());
  Data.BudValue.assign(size_t(rows) * size_t(colSize + 2), Currency());
  for (int p = 0; p < rows; ++p) {
    const qsizetype actual = 2 * qsizetype(p) + 1, budget = actual + 1;
    if (!lineOk(actual, qsizetype(colSize) + 3) || !lineOk(budget, qsizetype(colSize) + 2)) return false;
    for (int l = 0; l < colSize + 3; ++l)
      Data.CatValue[size_t(p) * size_t(colSize + 3) + size_t(l)] = Amount(Lines[actual][l]);
    for (int l = 0; l < colSize + 2; ++l)
      Data.BudValue[size_t(p) * size_t(colSize + 2) + size_t(l)] = Amount(Lines[budget][l]);
  }
  return true;
}

bool ReadBudReportData(const nk::MemIniFile& request, const QString& SettingsPath, const QString& RowsPath,
                       TBudReportData& Data, QString& Error) {
  ReadIniList(request, QStringLiteral("BUDGET"), Data.BaseBudList, 0);
  Data.DispUnit = request.ReadInteger(nk::kReportSection, nk::kDispUnitKey, 3);
  // A period count beyond what any view has is a damaged request; the rows check then fails.
  Data.ColSize = std::clamp(request.ReadInteger(nk::kReportSection, nk::kColSizeKey, 0), 0, kMaxColSize);
  const nk::MemIniFile settings(SettingsPath);
  Data.ViewLineMode = nk::ReadSystemSetting(settings, nk::kViewLineModeSetting);
  Data.BudActMode = nk::ReadSystemSetting(settings, nk::kBudActModeSetting);
  Data.GridSOpened = settings.ReadInteger(QStringLiteral("SYSTEM"), QStringLiteral("GridSOpened"), 0);
  if (Data.BaseBudList.IsEmpty()) {
    Error = kNoRows;
    return false;
  }
  const std::optional<QList<QStringList>> lines = ReadRowsFileFields(RowsPath);
  if (!lines) {
    Error = kCannotRead;
    return false;
  }
  return ParseBudRows(*lines, Data, Error);
}

}  // namespace nk::repo
