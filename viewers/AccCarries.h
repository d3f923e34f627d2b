#pragma once
// Every account's balance at one date in one walk of the journal: the carries at the month
// start from the viewer table, then the lines of the month up to the date posted per code.
#include <QHash>
#include <QString>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TDataForm;

namespace nk {

// For every leaf row of AccountList: the amount TDataForm::GetAccCarry(code, start, ToDate,
// ToDate + 1, ...) gives (before ToDate; an account starting on ToDate brings its opening
// balance, one starting later has none). The tables are opened by the caller.
QHash<QString, Currency> AccCarriesAt(TDataForm& Form, TDateTime ToDate);
// The same balances whole, past the range too, for sums worked from them (today's status).
QHash<QString, WideSum> AccCarriesWideAt(TDataForm& Form, TDateTime ToDate);

}  // namespace nk
