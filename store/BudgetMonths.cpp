#include "store/BudgetMonths.h"

namespace nk {

BudgetMonthPlace PlaceOfBudgetMonth(QStringView Month) {
  // Compared as text, as the register compares its month cells: "yyyy/mm" sorts by time.
  const QStringView month = Month.left(7);
  if (month < u"1980/01") return BudgetMonthPlace::Early;
  if (month >= u"2100/01") return BudgetMonthPlace::Late;
  return BudgetMonthPlace::Inside;
}

QString BudgetMonthRefusal(BudgetMonthPlace Place) {
  switch (Place) {
    case BudgetMonthPlace::Early:
      return QStringLiteral("1980年より前の日付は登録できません。");
    case BudgetMonthPlace::Late:
      return QStringLiteral("2100年以降の日付は登録できません。");
    case BudgetMonthPlace::Inside:
      break;
  }
  return QString();
}

QString BudgetMonthRefusal(QStringView Month) { return BudgetMonthRefusal(PlaceOfBudgetMonth(Month)); }

}  // namespace nk
