#pragma once
// Trades over the journal fixture: the trade categories and a second investment account are
// added to the catalogue, the dollar has a rate, and helpers write trades and read back the
// TRADE records, the journal lines and the viewer totals as texts.
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/RegisterRows.h"
#include "tests/data/JournalFixture.h"

namespace nktest {

// The deposit rows of the catalogue's dollar investment account and of the yen one added here.
inline const QString kDeposit = QStringLiteral("1A400003");
inline const QString kDeposit2 = QStringLiteral("1A400010");

class TradeFixture : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    for (const char* code : {"6A910000", "6A920000", "6A990000", "7A910000", "7A920000", "7A930000", "7A990000"}) {
      const QString c = QString::fromLatin1(code);
      CategoryList->Add(".2" + c + "\t" + c + "\t\t" + c.left(2));
    }
    AccountList->Insert(AccountList->IndexOfKey("1A000009"),
                        QStringLiteral("-21A000010\t証券２\t\t13\tJP\t2019/05/01\t0"));
    AccountList->Insert(AccountList->IndexOfKey("1A000009"),
                        QStringLiteral(".31A400010\t預り金\t00000\t14\t\t2019/05/01\t0"));
    form_->PutMRate("US", "2015/01/01", 150);
  }

  static TTradeData Trade(const QString& date, TTRType type, const QString& brand, double count, double price,
                          int64_t iValue = 0, const QString& acc = kDeposit) {
    TTradeData d;
    d.RDate = date;
    d.AccNo = acc;
    d.CatNo = QStringLiteral("00000000");
    d.Brand = brand;
    d.TRType = type;
    d.BCount = count;
    d.BBRate = price;
    d.IValue = Currency::FromInt(iValue);
    return d;
  }
  bool Write(const QString& no, const TTradeData& d) {
    bool accChanged = false;
    form_->TradeWrite(no, d, accChanged);
    return accChanged;
  }

  // "sub-number AccNo CatNo ActType AValue CValue" of every journal line of a main number, in
  // number order; every line when mainNo is empty.
  QStringList Lines(const QString& mainNo = QString()) {
    QStringList out;
    TActualTable& a = *form_->ActualTable;
    nk::OpenedTable open(a, 2);
    for (a.First(); !a.Eof(); a.Next()) {
      const QString key = a.JKey();
      if (!mainNo.isEmpty() && nk::KeyMainNo(key) != mainNo) continue;
      out << QStringList{mainNo.isEmpty() ? nk::KeyActNo(key) : nk::KeyActNo(key).mid(8), a.JAccNo(), a.JCatNo(),
                         a.JActType(), nk::CurrencyText(a.JAValue()), nk::CurrencyText(a.JCValue())}
                 .join(' ');
    }
    return out;
  }
  // "position key + date, line number, trade type code, RAccNo, RCatNo, RActNo, quantity,
  // price, RIValue, RBValue, costs" of every TRADE record in line-number order.
  QStringList Records() {
    QStringList out;
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 2);
    for (t.First(); !t.Eof(); t.Next())
      out << QStringList{t.RKey().left(16), t.RKey().mid(16), t.RTrade(), t.RAccNo(), t.RCatNo(), t.RActNo(),
                         nk::QuantityText(t.RBCount()), nk::QuantityText(t.RBBRate()), nk::CurrencyText(t.RIValue()),
                         nk::CurrencyText(t.RBValue()), nk::CurrencyText(t.RICost1()), nk::CurrencyText(t.RICost2()),
                         nk::CurrencyText(t.RICost3())}
                 .join(' ');
    return out;
  }
  // "key=value" of every viewer entry in key order.
  QStringList Viewer() {
    QStringList out;
    TViewerTable& v = *form_->ViewerTable;
    nk::OpenedTable open(v, 1);
    for (v.First(); !v.Eof(); v.Next()) out << v.VKey() + "=" + nk::CurrencyText(v.VValue());
    return out;
  }
};

}  // namespace nktest
