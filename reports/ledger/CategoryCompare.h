#pragma once
// The difference and percentage columns of the two category reports that set two amounts side
// by side: budget against actual (budget, actual) and period comparison (first, second period).
// The difference is the later amount less the earlier one, turned round on expense lines so that
// a saving counts positive; the percentage of the budget report is the achievement of income, the
// reduction of expense and the ratio of calculated categories, that of the period comparison the
// second period as a share of the first on every page. Without an earlier amount the percentage
// is "---".
#include <QChar>
#include <QString>

#include "platform/Currency.h"
#include "reports/ledger/CategoryTree.h"

namespace nk::repo {

// Later - Earlier, negated on expense lines of a page of PageKeyType.
Currency CompareDifference(QChar PageKeyType, const QString& Code, nk::WideSum Earlier, nk::WideSum Later);
// A difference as shown: the amount with its minus sign, red when negative.
TCatAmount DifferenceCell(Currency Difference);

// Budget against actual: "---" without budget; on expense pages (budget - actual) / budget,
// else actual / budget, times 100 with 2 decimals; red when negative.
TCatAmount BudgetPercentCell(QChar PageKeyType, nk::WideSum Budget, nk::WideSum Actual);
// Period comparison: "---" without a first-period total, else second / first times 100; never red.
TCatAmount PeriodPercentCell(nk::WideSum First, nk::WideSum Second);

// A percentage as the reports write it (2 fixed decimals, thousands separators).
QString PercentText(long double Percent);

}  // namespace nk::repo
