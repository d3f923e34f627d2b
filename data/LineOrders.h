#pragma once
// The order numbers that sort the lines of one day (journal) or one month (budget) run from
// "0001" to "9999": a day or month holding 9,999 lines takes no further line. These are the words
// that refuse one.
#include <QString>
#include <QStringList>

namespace nk {

// Lines a day or a month holds.
constexpr int kLinesPerOrderSpan = 9999;

// The refusal of a journal line dated `date` ("yyyy/mm/dd") on a full day.
QString DayFullMessage(const QString& date);
// The note at the end of a data rebuild that left lines as they were because their day had no
// room: one item a line ("yyyy/mm/dd（…）").
QString RebuildDayFullMessage(const QStringList& items);
// The refusal of a budget line of `month` ("yyyy/mm") in a full month.
QString MonthFullMessage(const QString& month);

}  // namespace nk
