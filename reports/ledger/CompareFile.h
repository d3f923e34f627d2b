#pragma once
// The file rows the budget against actual and the period comparison reports share (seven export
// columns: a blank, the name, the earlier and later amounts, difference, percentage, a blank):
// the rows of a category or total line, and the run that writes a whole report into the work
// file. Their headings and group rows differ and are their own.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "platform/Currency.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

// The export columns' widths.
extern const QList<int> kCompareColumnWidths;

// The values of one line: the earlier and later amount (budget and actual, first and second
// period), the budget on an open parent's own code (Own, 0 in the period comparison) and the
// percentage as written (R).
struct TCompareValues {
  nk::WideSum Earlier;  // exact as the line carries them, narrowed where written
  nk::WideSum Later;
  nk::WideSum Own;
  QString Percent;
};

// A category or total line below level 1, or a level-1 total line.
void WriteCompareLineRow(const QString& Code, const QString& Name, const TCompareValues& V);
void WriteCompareGroupTotalRow(const QString& Code, const QString& Name, const TCompareValues& V);

// The heading rows: Left the text at the left of the first row (the period, the group label),
// TextLine the heading's third line in text files (empty: none).
void WriteCompareHeading(const QString& Title, const QString& Left, const QString& TextLine);

// Writes Lines (indices into Work's KeyList, see CatFileLines) under a progress window: Heading first,
// then Line for each. A write failure raises after the file and the progress window are closed.
void WriteCompareWorkFile(const ReportWork& Work, const std::vector<int>& Lines, const std::function<void()>& Heading,
                          const std::function<void(const QString&)>& Line);

}  // namespace nk::repo
