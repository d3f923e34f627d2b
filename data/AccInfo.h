#pragma once
// The [ACCINFO] section of the data set's settings file (TempDBPath + "Nokaru.BTF"): one key per
// account code, the value a comma text whose fields depend on the account's type:
//   bank account ("12")        bank name, branch name, account-kind index, account number,
//                              telephone, yearly interest rate
//   investment account ("13")  n, then n groups of 8 fields, one per starting holding: number,
//                              brand key, acquisition date, 2-digit trade code ("00" none),
//                              quantity, unit price, trade amount, fees
//   loan account ("22")        field 3 the 8-digit journal number of the loan's lines
//
// Registers and the account rebuild ask for an entry on every line, so the section is parsed
// once and kept; the copy is dropped when the file changes (another size, time or file) and
// whenever this layer writes the section or a data set is read.
#include <QString>
#include <QStringList>

#include <vector>

#include "store/TypeDef.h"

// The entry of AccNo as a TAB row; empty when there is none (or no file, or no section).
void GetAccInfo(const QString& AccNo, QString& Info);
QString GetAccInfo(const QString& AccNo);

namespace nk {

// Field numbers of the entries (from 1).
constexpr int kAccInfoLoanKeyNo = 3;        // loan: journal number of the loan's lines
constexpr int kAccInfoHoldingFields = 8;    // investment: fields of one starting holding

// One starting holding of an investment account.
struct AccInfoHolding {
  QString No;               // sequence number
  QString Brand;            // brand key
  QString Date;             // acquisition date
  TTRType TRType = ttNone;  // from the 2-digit trade code
  long double Quantity = 0; // quantity held (lenient number)
  QString Price;            // unit price, as stored
  QString Amount;           // trade amount, as stored
  QString Fees;             // fees, as stored
};

// The holdings of an investment account's entry (TAB row). The count in field 1 is believed
// only as far as whole groups of fields follow it; a negative or damaged count gives none.
std::vector<AccInfoHolding> AccInfoHoldings(const QString& info);

// Writes or deletes one entry (Info a TAB row, stored as comma text) and drops the kept copy.
// False when the file could not be written; the file then stays as it was.
bool WriteAccInfo(const QString& AccNo, const QString& Info);
bool DeleteAccInfo(const QString& AccNo);
// Drops the kept copy; the next GetAccInfo reads the file again.
void InvalidateAccInfoCache();

}  // namespace nk
