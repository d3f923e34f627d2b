#pragma once
// The words a window gives for a date it does not store: a day before 1980/01/01 or from
// 2100/01/01 on (the days the program holds, platform/DateTime.h), or a text that is no day.
#include <QString>
#include <QStringView>

#include "platform/DateTime.h"

namespace nk {

// "1980年より前の日付は登録できません。", "2100年以降の日付は登録できません。", NoDateText for
// no date; empty for a held day.
QString HeldDayRefusal(HeldDateFault Fault, const QString& NoDateText = QStringLiteral("日付を入力してください。"));
// The same for a date (0: no date).
QString HeldDayRefusal(TDateTime Date, const QString& NoDateText = QStringLiteral("日付を入力してください。"));

}  // namespace nk
