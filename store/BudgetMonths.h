#pragma once
// The months a budget line may take, one range for every window that makes budget lines (the
// budget register, its bulk entry and periodic entry, the copy, the automatic budget and the
// text import): 1980/01 to 2099/12, as the budget register has always taken them.
#include <QString>
#include <QStringView>

namespace nk {

enum class BudgetMonthPlace {
  Inside,  // 1980/01 .. 2099/12
  Early,   // before 1980/01
  Late,    // 2100/01 or later
};

// Where a month given as "yyyy/mm" (or a date "yyyy/mm/dd": its month counts) lies.
BudgetMonthPlace PlaceOfBudgetMonth(QStringView Month);
// The register's words for a month outside the range ("1980年より前の日付は登録できません。",
// "2100年以降の日付は登録できません。"); empty for a month inside.
QString BudgetMonthRefusal(BudgetMonthPlace Place);
QString BudgetMonthRefusal(QStringView Month);

}  // namespace nk
