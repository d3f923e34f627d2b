/*
 * Turns deposit and card details into TAB rows and back; the writers join the fields by position
 * and the readers fetch them by the same 1-based numbers, so a field added or moved on one side
 * needs the same change on the other.
 */
#include "entry/AccountInfo.h"

#include <QStringList>

#include "store/Funcs.h"

namespace nk {

namespace {

int IndexField(const QString& row, int n) { return GetTabField(row, n).trimmed().toInt(); }

int DayField(const QString& row, int n) {
  // toInt gives 0 for text that is no number, so "abc", an empty field and "32" all end as 0,
  // while "31" stays 31.
  const int day = IndexField(row, n);
  return day >= 1 && day <= 31 ? day : 0;
}

}  // namespace

QString DepositInfoRow(const DepositInfo& i) {
  return QStringList{i.bankName, i.branchName, QString::number(i.accountType), i.accountNo, i.telephone, i.rateText}
      .join(u'\t');
}

DepositInfo DepositInfoFromRow(const QString& row) {
  DepositInfo i;
  i.bankName = GetTabField(row, 1);
  i.branchName = GetTabField(row, 2);
  i.accountType = IndexField(row, 3);
  i.accountNo = GetTabField(row, 4);
  i.telephone = GetTabField(row, 5);
  i.rateText = GetTabField(row, 6);
  return i;
}

QString CardInfoRow(const CardInfo& i) {
  return QStringList{i.issuer, i.telephone, i.limitText, QString::number(i.closingDay), QString::number(i.payDay),
                     QString::number(i.holidayType)}
      .join(u'\t');
}

CardInfo CardInfoFromRow(const QString& row) {
  CardInfo i;
  i.issuer = GetTabField(row, 1);
  i.telephone = GetTabField(row, 2);
  i.limitText = GetTabField(row, 3);
  i.closingDay = DayField(row, 4);
  i.payDay = DayField(row, 5);
  i.holidayType = IndexField(row, 6);
  return i;
}

}  // namespace nk
