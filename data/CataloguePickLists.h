#pragma once
// What the account and category pick lists hold. Each caller asks for a mode; the lists are
// tree rows of AccountList / CategoryList (key at 3, 8 characters), filtered and re-levelled
// for that caller, with the caller's extra entries (new-row entries, transfer and trade
// commands, group captions of report lists), and the fixed choice lists.
//
// Account pick-list rows: field 1, name, type mark, "1". Category pick-list rows: field 1,
// name. Added entries have two fields.
//
// Account modes (MakeAccPickList):
//   0 own accounts (no loans), investment accounts as their deposit rows, new-account entry
//   1 asset accounts except investment accounts (no liability row, not even the header)
//   2 all asset and liability rows, the rows below investment accounts and loans included
//   3 as 0, but investment accounts as themselves and no new-account entry
//   4 everything, calculation accounts included
//   5 report menu: as 4; calculation accounts only for the account reports that total them,
//     regrouped by asset / liability / both for the composition graphs
//   6 report menu: loan accounts only
//   7 report menu: investment accounts, brands and clean-up rows
//   8 cash, bank and other asset accounts and asset folders
//   9 investment accounts as leaves at level 2, new-account entry
// Category modes (MakeCatPickList): 0 register (with the transfer and trade commands and the
// new-row entries), 1 budgets, 3 calculation-category dialog, 4 search (transfers and
// calculation categories too), 5 budget search, 6 report menu, 9 expense categories with
// their new-row entry.
#include <QChar>
#include <QString>
#include <QStringList>

class TStringListEs;

// Title the user chose in the report menu; decides what the report pick lists hold.
extern QString SelectedReportName;

// List := the account rows of Mode; when MType is not empty only leaf rows of that currency.
void MakeAccPickList(TStringListEs& List, int Mode, const QString& MType);
// List := the category rows of Mode down to MaxLevel ("1".."9"; rows at MaxLevel become leaves).
void MakeCatPickList(TStringListEs& List, int Mode, QChar MaxLevel);
// List := the income ("6"), expense ("7") or both ("5") categories; for "6" and "7" followed by
// the transfer captions with the own accounts outside the cash flow, and the trade captions
// with every trade type (the category lists of the today's-status view).
void MakeCatClassList(TStringListEs& List, QChar Cls);
// Opens the section of class Cls and closes the other top sections.
void OpenCatSection(TStringListEs& List, QChar Cls);
// Removes header and folder rows left without rows below them. New-row entries and the
// transfer and trade commands are neither removed nor counted.
void DeleteEmptyFolders(TStringListEs& List);
// List := the fixed choice list Kind:
//   1 months, 2 days of month, 3 notice days, 4 weekdays, 5 counts 0..15, 6 price units,
//   12 currencies ("name(symbol)" TAB key; Opt "1": foreign only), 13 the currency definitions
//   of RESOURCE.BTF, 14 brands not retired ("name" TAB key; Opt "N"/"9" adds the new-brand
//   entry), 15 the trade types of brand kind Opt ("name" TAB code); any other Kind empty.
void MakeFixedPickList(QStringList& List, int Kind, QChar Opt);

namespace nk {
// The memo-group check list of the search and report dialogs: "-1000000" TAB "グループ" over the
// groups when there are any, then ".1000000" TAB "-グループなし-" (lines without a group).
QStringList GroupChoiceRows(const QStringList& groups);
}  // namespace nk
