#pragma once
// The details of deposit (kind 12) and card (kind 21) accounts kept in [ACCINFO] of the data
// set's settings file, one TAB row per account (stored as comma text by data/AccInfo.h):
//   deposit: institution, branch, account type (0 "普通", 1 "当座", 2 "その他", -1 none),
//            account number, telephone, yearly rate as the field shows it
//   card:    issuer, telephone, limit as the field shows it (separators kept), closing day,
//            payment day (1 .. 31, 31 = month end, 0 = none), holiday rule (0 "翌日", 1 "前日",
//            2 "当日")
#include <QString>

namespace nk {

struct DepositInfo {
  QString bankName;     // financial institution
  QString branchName;   // branch
  int accountType = 0;  // index of BankAccTypeGroup; -1 none chosen
  QString accountNo;    // account number
  QString telephone;    // telephone number
  QString rateText;     // yearly interest rate, the field's text
};

struct CardInfo {
  QString issuer;       // card issuer
  QString telephone;    // telephone number
  QString limitText;    // credit limit, the field's text
  int closingDay = 0;   // 1 .. 31, 0 none
  int payDay = 0;       // 1 .. 31, 0 none
  int holidayType = 0;  // index of CardHolidayTypeGroup
};

// TAB rows as [ACCINFO] keeps them, and back (a missing or short row reads as empty fields and
// index 0; a day outside 1 .. 31 reads as 0).
QString DepositInfoRow(const DepositInfo& info);
DepositInfo DepositInfoFromRow(const QString& row);
QString CardInfoRow(const CardInfo& info);
CardInfo CardInfoFromRow(const QString& row);

}  // namespace nk
