/*
 * Picks the refusal text for a date or its fault; the date overload takes its range texts from the
 * fault one.
 */
#include "store/HeldDays.h"

namespace nk {

QString HeldDayRefusal(HeldDateFault Fault, const QString& NoDateText) {
  switch (Fault) {
    case HeldDateFault::NoDate: return NoDateText;
    case HeldDateFault::Early: return QStringLiteral("1980年より前の日付は登録できません。");
    case HeldDateFault::Late: return QStringLiteral("2100年以降の日付は登録できません。");
    case HeldDateFault::None: break;
  }
  return QString();
}

QString HeldDayRefusal(TDateTime Date, const QString& NoDateText) {
  // Must come first: 0 also lies before the first held day and would be told as early.
  if (Date == 0) return NoDateText;
  if (Date < FirstHeldDay()) return HeldDayRefusal(HeldDateFault::Early);
  if (Date >= NoHeldDay()) return HeldDayRefusal(HeldDateFault::Late);
  return QString();
}

}  // namespace nk
