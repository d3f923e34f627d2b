#pragma once
// What the money viewer hands to the report library for "マネービュアー　報告書": the request's
// keys and the rows of its column dates and value matrices, exactly as the viewer shows them.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace nk {

// "構成比" followed by ";" and the caption of each summary column switched on in TotalMode
// (bits 1, 2, 4, 8, 16: "実績額", "月計", "予算額", "予算差", "予算％").
QString MoneyViewerTotalModeText(uint8_t totalMode);
// [REPORT] keys after REPORTNAME, Bounds excepted: the column range, unit and column counts.
QList<QPair<QString, QString>> MoneyViewerReportKeys();
// The rows: the column dates; the opening balances; one line per account row (ColSize + 4
// values); one line per category row (ColSize + 3 values and the budget total).
QList<QStringList> MoneyViewerReportRows();

}  // namespace nk
