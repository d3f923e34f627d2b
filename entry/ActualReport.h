#pragma once
// The register's report button: the request of the report of the shown lines ("アクチュアル
// データ　報告書" or "予算データ　報告書") and its data rows, handed to the report library
// through the one report hand-off (data/ReportRequest.h).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TFileGrid;

namespace nk {

// One row per register line whose key (column 0 of its first row) is not zero text - stored
// lines and the opening line, never new ones - in grid order: the 7 cells of the line's first
// row, then the 7 of its second. rowStep, when given, is called once for every grid row below the
// title row, before the row is looked at.
QList<QStringList> RegisterReportRows(TFileGrid& grid, const std::function<void()>& rowStep = {});
// The comma text of the column titles 0 to 6 (row 0); budget lines leave out column 3.
QString RegisterHeaderTitle(TFileGrid& grid, bool budget);

}  // namespace nk
