#pragma once
// The data step of the two brand reports (the trade detail by brand and the capital gains by
// brand): the library's investment tables rebuilt to the period end, the realised list of every
// trade grouped by brand position (ORDER1 1) or by brand-holding account (ORDER1 0) into the
// call's InvestList, and its KeyList (reports/frame/ReportWork.h) rewritten line by line into the
// summary of its group:
//   1 key as requested   2 name as requested
//   3 quantity carried into the period   4 its book value (base currency)   5 its average price
//   6 realised gain of the period's sales   7 trades in the period   8 sales among them
// Groups with nothing carried in and no trade in the period are dropped.
//
// Trade lines (".3", 31 fields) and group lines ("+2", 30 fields) are the program's realised list
// (TDataForm::InvestListMake, level '2'); the capital-gains report leaves the income trades out.
#include <QString>
#include <QStringList>

#include "controls/TStringListEs.h"
#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

class TDataForm;

// The group key of key line Line in the list's key slice: by brand the key's position kind
// and the brand's index "0000", by account the account's index "000000" (-1 for a code not in
// the list, which matches no line).
QString InvestGroupKey(const QString& Line, int Order);
// Index of the group's first line in List, -1 for none; the group runs while a line's key equals
// GroupKey.
int InvestGroupStart(const TStringListEs& List, const QString& GroupKey);

// Sale types of the brand reports: sales, dividends, interest, distributions, redemptions,
// closings of a position and other income.
bool IsInvestSaleCode(const QString& Code);

// The summary of one requested group over List (the realised list), as the 8 fields above.
QStringList InvestKeySummary(const TStringListEs& List, const QString& Key, const QString& Name, int Order,
                             const QString& Date1);

// The whole step on Form's tables: builds Work's InvestList and rewrites its KeyList (the
// request's period, ORDER1 and kind); false after telling the user when nothing is left to
// show.
bool MakeInvestList(TDataForm& Form, const ReportCall& Request, ReportWork& Work);

}  // namespace nk::repo
