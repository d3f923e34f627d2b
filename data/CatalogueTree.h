#pragma once
// Walks on the account and category trees that the catalogue accessors need: the parent of a
// row, the investment account above a deposit, brand-holding or clean-up row, and the sign test
// of calculation members. Rows are tree rows (data/Catalogue.h); a row's level is its second
// character, and a row's parent is the nearest row above it with a smaller level.
#include <QChar>
#include <QString>
#include <QStringList>

class TStringListEs;

// Moves Index to the parent of its row. False (Index unchanged) when Index is outside the list
// or the row's level is not above Level; otherwise Index moves to the nearest preceding row of
// a smaller level and the result tells whether that row's level is at least Level; false with
// Index 0 when there is no such row.
bool GetParentIndex(const QStringList& List, QChar Level, int& Index);
bool GetParentIndex(const TStringListEs& List, QChar Level, int& Index);

// Row and Index of Code in AccountList (Row empty, Index -1 when absent). For a deposit,
// unsettled-cash or brand-holding code (sub-kind "4" or "5") and for a clean-up code (kind "I")
// the walk goes up to the investment account (SType "13") above it, and Row, Index and InvCode
// are that account's; a walk that reaches no investment account stops at the last row it could
// reach from level "2" down (a brand row under a clean-up row ends at the clean-up row).
// InvCode is Code for every other row.
void FindInvestAccRow(const QString& Code, QString& Row, int& Index, QString& InvCode);
// The InvCode of FindInvestAccRow.
void GetInvestAccNo(const QString& Code, QString& InvCode);

// True when one of the ";"-joined member codes begins with "2" (liability) or "7" (expense):
// the calculation subtracts it.
bool HasMinusMember(const QString& Members);
