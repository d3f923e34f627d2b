#pragma once
// What today's status hands to the report library for "今日の状況　報告書": the page as shown,
// one value per line.
#include <QStringList>

class TInfoViewFrame;

namespace nk {

// The 66 lines of the report's data file: the status date, the three modes and the period; the
// nine balance texts and the change of net worth; the twelve income, expense and cash-flow
// texts; for each of the five over-budget ranks its category code, budget, actual and percent;
// for each of the five largest expenses and the rest the colour of its box, its code(s) and its
// amount. Empty ranks give empty lines.
QStringList InfoViewReportLines(const TInfoViewFrame& frame);

}  // namespace nk
