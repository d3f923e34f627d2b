#pragma once
// The room a day of the journal has for new lines. A new line takes the order after the day's last
// line; when that order is taken but the day holds fewer lines than it can, TDataForm::GetNewJOrder
// numbers the day's lines again "0001".. in their order first (every reference to a line goes by its
// number, which stays), so a day takes lines up to its count wherever its last order stands.
#include <QString>

class TDataForm;

namespace nk {

// True when date Date takes Count new lines, leaving out the lines of main number LeavingMainNo
// (which go before the new ones are written). ACTUAL open on index 1; the cursor moves.
bool JournalDayTakes(TDataForm& Data, const QString& Date, int Count, const QString& LeavingMainNo = QString());

}  // namespace nk
