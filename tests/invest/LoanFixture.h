#pragma once
// Loan tests: a parameter row built field by field, and a data module over empty tables with
// the catalogue of the data tests (yen without decimals, a home loan 2A000008, deposits
// 1A000001 from 2020/01/01 and 1A000002 in dollars).
#include <QStringList>

#include "data/RegisterRows.h"
#include "store/NKTable.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

// The 27 fields of a loan parameter row; the defaults make a valid equal-payment loan.
struct LoanRow {
  QString date = "2024/01/10", total = "1000000", actNo = "00000100", valueType = "0", valueAcc = "1A000001",
          payAcc = "1A000001", payCat = "7A000001", bonusUsed = "0", bonus = "", bonusMonth = "", method = "0",
          rateType = "0", count = "12", rate = "1", payDay = "10", firstType = "1", unit = "0", monthPay = "0",
          bonusPay = "0", rest = "0", dateType = "0", odd = "1", curAcc = "", curCount = "0", curRate = "0",
          curMonth = "0", curBonus = "0";
  QString Text() const {
    return QStringList{date,       total,  actNo,    valueType, valueAcc, payAcc,   payCat,    bonusUsed, bonus,
                       bonusMonth, method, rateType, count,     rate,     payDay,   firstType, unit,      monthPay,
                       bonusPay,   rest,   dateType, odd,       curAcc,   curCount, curRate,   curMonth,  curBonus}
        .join('\t');
  }
};

class LoanFixture : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->LoanTable->CreateTable();
    form_->LCalcTable->CreateTable();
  }
  // "key principal interest" of every work-table row in key order.
  QStringList CalcRows() {
    QStringList out;
    TLCalcTable& c = *form_->LCalcTable;
    nk::OpenedTable open(c, 1);
    for (bool ok = c.First(); ok && !c.Eof(); ok = c.Next())
      out << c.Key() + ' ' + nk::CurrencyText(c.PayValue()) + ' ' + nk::CurrencyText(c.Interest());
    return out;
  }
};

}  // namespace nktest
