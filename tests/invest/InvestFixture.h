#pragma once
// Trades for the investment computations: the trade fixture's catalogue (a dollar investment
// account "証券" and a yen one "証券２"), yen and dollar brand prices, helpers that write a trade
// sequence through TradeWrite and read the work tables back.
#include <vector>

#include "data/RegisterRows.h"
#include "store/Data.h"
#include "tests/data/TradeFixture.h"

namespace nktest {

// One record of a work table as stored.
struct InvRecord {
  QString key, accNo, bAccNo, brand, rActNo;
  TTRType type = ttNone;
  double bCount = 0, bBRate = 0, sCount = 0, sBRate = 0, sBRateA = 0, sBRateB = 0, pCount = 0;
  Currency iValue, bValue, iCost, bCost, sValue, sValueA, sValueB;
};

inline std::vector<InvRecord> ReadInvest(TInvestTable& t) {
  std::vector<InvRecord> out;
  nk::OpenedTable open(t, 1);
  for (t.First(); !t.Eof(); t.Next()) {
    InvRecord r;
    r.key = t.IKey();
    r.accNo = t.IAccNo();
    r.bAccNo = t.IBAccNo();
    r.brand = t.IBrand();
    r.rActNo = t.IRActNo();
    r.type = CodeToTRType(t.ITrade());
    r.bCount = t.IBCount();
    r.bBRate = t.IBBRate();
    r.iValue = t.IIValue();
    r.bValue = t.IBValue();
    r.iCost = t.IICost();
    r.bCost = t.IBCost();
    r.sCount = t.ISCount();
    r.sValue = t.ISValue();
    r.sValueA = t.ISValueA();
    r.sValueB = t.ISValueB();
    r.sBRate = t.ISBRate();
    r.sBRateA = t.ISBRateA();
    r.sBRateB = t.ISBRateB();
    r.pCount = t.IPCount();
    out.push_back(r);
  }
  return out;
}

// One trade of a sequence.
struct Step {
  const char* date;
  TTRType type;
  const char* brand;
  double count;
  double price;
  int64_t iValue = 0;        // amount in the account's currency (dollar account: dollars)
  int64_t cost = 0;          // fees, account currency
  int closes = 0;            // buy-back / sell-back: the 1-based step it closes
  bool second = false;       // in the yen account "証券２" instead of the dollar account
  int number = 0;            // trade main number; 0: the step's 1-based position
};

class InvestFixture : public TradeFixture {
 protected:
  void SetUp() override {
    TradeFixture::SetUp();
    form_->InvestATable->CreateTable();
    form_->InvestBTable->CreateTable();
    form_->PutBRate("10001", "2024/01/01", 1800);
    form_->PutBRate("20001", "2024/01/01", 12500);
  }
  static QString No(int n) { return QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')) + QStringLiteral("0000"); }
  void WriteSteps(const std::vector<Step>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& s = steps[i];
      TTradeData d = Trade(QString::fromLatin1(s.date), s.type, QString::fromLatin1(s.brand), s.count, s.price,
                           s.iValue, s.second ? kDeposit2 : kDeposit);
      d.ICost1 = Currency::FromInt(s.cost);
      if (s.type == ttMove) d.CatNo = s.second ? kDeposit : kDeposit2;  // the giving account
      if (s.closes > 0) {
        const Step& c = steps[s.closes - 1];
        d.RActNo = No(c.number ? c.number : s.closes);
      }
      Write(No(s.number ? s.number : static_cast<int>(i) + 1), d);
    }
  }
};

}  // namespace nktest
