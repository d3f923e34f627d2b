// Currency rates and brand prices: the value in force on a date with its cache entry, the base
// currency, storing a value, and rewriting a whole series.
#include <gtest/gtest.h>

#include <map>

#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/MoneyConvert.h"
#include "platform/CurrencyChecked.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

void MakeList(TStringListEs*& list, int pos, int len, const QStringList& rows) {
  if (!list) list = new TStringListEs;
  list->Clear();
  list->KeyPos = pos;
  list->KeyLen = len;
  QStringList tabbed;
  for (QString r : rows) tabbed << r.replace(u'|', u'\t');
  list->Assign(tabbed);
}

class RatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BaseMTypeKey = QStringLiteral("JP");
    BaseMTypeDecimals = 0;
    DecimalMode = 0;
    CashAccStr.clear();  // no cash accounts: the dollar deposit is not one
    MakeList(MTypeList, 1, 2, {"JP|円|￥|0|JPY", "US|ドル|$|2|USD", "EU|ユーロ|€|2|EUR"});
    MakeList(BrandList, 1, 5, {"10001|トヨタ|7203|1|JP|1|1|", "20001|ファンド||1|JP|1|3|"});
    MakeList(AccountList, 3, 8, {"-00H900000|root||0H"});
    MakeList(CategoryList, 3, 8, {"-05H900000|root||5H"});
    MRateCache.assign(3, {});
    BRateCache.assign(2, {});
    TempDBPath = nktest::MakeScratchSubdir("work") + "/";
    form = new TDataForm;
    DataForm = form;
    form->SetTableName(TempDBPath);
    for (auto* t : std::initializer_list<nk::TRecordTableBase*>{form->ActualTable, form->TradeTable, form->MRateTable,
                                                                form->BRateTable, form->ViewerTable})
      t->CreateTable();
    form->SRateTable->SetTableName(TempDBPath + "SRate");
    form->SRateTable->CreateTable();
    CurMonthStart = ParseDate("2024/06/01");
    ViewerLimitDate = ParseDate("2027/04/01");
  }
  void TearDown() override {
    DataForm = nullptr;
    delete form;
  }
  void Store(const char* key, double rate) {
    form->MRateTable->Open(1);
    form->MRateTable->Append();
    form->MRateTable->SetMKey(QString::fromLatin1(key));
    form->MRateTable->SetMRate(rate);
    form->MRateTable->Post();
    form->MRateTable->Close();
  }
  TDataForm* form = nullptr;
};

TEST_F(RatesTest, ValueInForceAndItsCacheEntry) {
  Store("US2024/01/10", 100);
  Store("US2024/03/01", 110);
  Store("EU2023/01/01", 150);  // another currency on both sides of the key range must not leak in
  struct Case {
    const char* date;
    double rate;
  } cases[] = {{"2024/01/09", 100}, {"2024/01/10", 100}, {"2024/02/29", 100}, {"2024/03/01", 110}, {"2030/12/31", 110}};
  for (const Case& c : cases) {
    MRateCache.assign(3, {});
    EXPECT_EQ(form->GetMRate("US", c.date), c.rate) << c.date;
  }
  MRateCache.assign(3, {});
  form->GetMRate("US", "2024/02/29");
  EXPECT_EQ(MRateCache[1].Date1, "2024/01/10");
  EXPECT_EQ(MRateCache[1].Date2, "2024/03/01");
  EXPECT_EQ(MRateCache[1].MRate, 100);
  // Before the first value the earliest is used, but the entry covers no date.
  form->GetMRate("US", "2024/01/09");
  EXPECT_EQ(MRateCache[1].Date1, MRateCache[1].Date2);
  EXPECT_EQ(form->GetMRate("EU", "2024/05/01"), 150);
  EXPECT_EQ(MRateCache[2].Date2, "2100/01/01");
}

TEST_F(RatesTest, BaseCurrencyAndUnknownKeys) {
  Store("JP2024/01/10", 3);
  EXPECT_EQ(form->GetMRate("JP", "2024/05/01"), 1.0);
  EXPECT_EQ(form->GetMRate("XX", "2024/05/01"), 1.0);
  EXPECT_EQ(form->GetBRate("99999", "2024/05/01"), 0.0);
  EXPECT_EQ(form->GetMRate("US", "2024/05/01"), 0.0);  // nothing stored
  EXPECT_EQ(ToBaseValue("US", "2024/05/01", Currency::FromInt(10)), Currency{});
}

// A rate or price table that cannot be read gives no value of 0: the error reaches the caller
// and the cache stays empty, so the next look-up reads again.
TEST_F(RatesTest, ATableThatCannotBeReadRaisesInsteadOfGivingZero) {
  Store("US2024/01/10", 100);
  for (TBTree* table : std::initializer_list<TBTree*>{form->MRateTable, form->BRateTable})
    ASSERT_TRUE(nktest::WriteAllBytes(table->TableName() + ".BTF", QByteArray(40, 'x')));
  EXPECT_ANY_THROW(form->GetMRate("US", "2024/05/01"));
  EXPECT_ANY_THROW(form->GetBRate("10001", "2024/05/01"));
  EXPECT_TRUE(MRateCache[1].Date1.isEmpty());
  EXPECT_TRUE(BRateCache[0].Date1.isEmpty());
  EXPECT_FALSE(form->MRateTable->Active());
}

TEST_F(RatesTest, PutMRateStoresChangesAndDeletes) {
  form->PutMRate("US", "2024/02/01", 120);
  EXPECT_EQ(form->GetMRate("US", "2024/02/15"), 120);
  EXPECT_TRUE(form->MRateExist("US"));
  DataChanged = false;
  form->PutMRate("US", "2024/02/01", 120);  // the value already in force: nothing stored
  EXPECT_FALSE(DataChanged);
  form->PutMRate("US", "2024/04/01", 125.5);
  EXPECT_EQ(form->GetMRate("US", "2024/03/31"), 120);
  EXPECT_EQ(form->GetMRate("US", "2024/04/01"), 125.5);
  form->PutMRate("US", "2024/02/01", 0);  // deletes that date; the later value is now the earliest
  EXPECT_EQ(form->GetMRate("US", "2024/02/15"), 125.5);
  form->MRateDelete("US", nullptr);
  EXPECT_FALSE(form->MRateExist("US"));
}

TEST_F(RatesTest, ConversionsRoundToTheTargetCurrency) {
  Store("US2024/01/01", 150.123);
  const char* d = "2024/05/01";
  EXPECT_EQ(ToBaseValue("US", d, Currency::FromDouble(10.5)), Currency::FromInt(1576));   // 1576.29 -> 1576
  EXPECT_EQ(ToBaseValue("JP", d, Currency::FromDouble(10.5)), Currency::FromInt(11));     // half away from zero
  EXPECT_EQ(ConvertMTypeValue("JP", "US", d, Currency::FromInt(1000)), Currency::FromDouble(6.66));
  EXPECT_EQ(ConvertMTypeValue("JP", "EU", d, Currency::FromInt(1000)), Currency{});  // no rate: 0
  EXPECT_EQ(GetBrandUnit("10001"), 1);
  EXPECT_EQ(GetBrandUnit("20001"), 1000);
  EXPECT_EQ(GetBrandUnit("10001", "4"), 10000);
}

TEST_F(RatesTest, WriteReplacesTheSeries) {
  Store("US2024/01/01", 100);
  Store("US2024/02/01", 105);
  Store("US2024/03/01", 110);
  form->RateSWrite(ParseDate("2024/01/01"), 100);
  form->RateSWrite(ParseDate("2024/03/01"), 111);
  form->RateSWrite(ParseDate("2024/04/01"), 115);
  form->MRateWrite("US");
  EXPECT_EQ(form->GetMRate("US", "2024/02/15"), 100);  // February's value dropped
  EXPECT_EQ(form->GetMRate("US", "2024/03/15"), 111);
  EXPECT_EQ(form->GetMRate("US", "2024/04/15"), 115);
  form->MRateRead("US", nullptr);
  form->SRateTable->Open(1);
  EXPECT_EQ(form->SRateTable->RecordCount(), 3);
  form->SRateTable->Close();
}

// A rate change takes out and posts again what the rate converts: the table afterwards equals a
// rebuild under the new rate.
TEST_F(RatesTest, RateChangeLeavesTheViewerTableAsARebuildWould) {
  MakeList(AccountList, 3, 8, {"-00H900000|root||0H", ".21A000003|ドル預金||12|US|2023/12/01|50"});
  MakeList(CategoryList, 3, 8, {"-05H900000|root||5H", ".16A000001|給与||6A"});
  StartDayOfMonth = 1;
  Store("US2024/01/01", 100);
  form->ActualTable->Open(1);
  int n = 0;
  for (const char* date : {"2024/01/15", "2024/02/20", "2024/04/02"}) {
    form->ActualTable->Append();
    form->ActualTable->SetJKey(QString::fromLatin1(date) + "0000" + QStringLiteral("%1").arg(++n, 8, 10, QChar(u'0')) + "0000");
    form->ActualTable->SetJAccNo("1A000003");
    form->ActualTable->SetJCatNo("6A000001");
    form->ActualTable->SetJActType("0000000");
    form->ActualTable->SetJAValue(Currency::FromDouble(12.5));
    form->ActualTable->Post();
  }
  form->ActualTable->Close();
  const auto read = [&] {
    std::map<QString, int64_t> t;
    form->ViewerTable->Open(1);
    for (bool more = form->ViewerTable->RecordCount() > 0; more; more = form->ViewerTable->Next())
      t[form->ViewerTable->VKey()] = form->ViewerTable->VValue().raw;
    form->ViewerTable->Close();
    return t;
  };
  form->ViewerMake(false);
  form->PutMRate("US", "2024/02/01", 120);
  const auto posted = read();
  EXPECT_EQ(posted.at("12024/02/016A000001"), Currency::FromInt(1500).raw);
  form->ViewerMake(false);
  EXPECT_EQ(read(), posted);
}

// The conversions kept whole give, for every value that fits, the very amount the amount
// conversions give: a holding's quantity at its price rounded to the ten-thousandth first, then
// converted and rounded to the target's decimals; half-yen ties, fractional prices and negative
// quantities included.
TEST_F(RatesTest, ValuesKeptWholeRoundAsTheAmountConversionsWhereTheyFit) {
  MakeList(BrandList, 1, 5,
           {"10001|トヨタ|7203|1|JP|1|1|", "10002|アップル|AAPL|1|US|1|1|", "20001|ファンド||1|JP|1|3|"});
  BRateCache.assign(3, {});
  Store("US2024/01/01", 149.35);
  Store("US2024/03/01", 150.5);
  Store("EU2024/01/01", 161.07);
  form->PutBRate("10001", "2024/01/01", 1234.5);
  form->PutBRate("10001", "2024/03/01", 2802.25);
  form->PutBRate("10002", "2024/01/01", 187.37);
  form->PutBRate("10002", "2024/03/01", 0.0333);
  form->PutBRate("20001", "2024/01/01", 10234);
  form->PutBRate("20001", "2024/03/01", 9999.5);
  const double counts[] = {1, 3, 0.5, -0.5, -3, 7.77, 0.0001, -0.0001, 2.5e-5, 1.0 / 3, 123456.789, -98765.4321,
                           1e9, 3e10, 0.2, 0.6, 1.5, 2.5, -2.5, 12345678.9};
  const char* brands[] = {"10001", "10002", "20001"};
  const char* dates[] = {"2024/02/01", "2024/03/15"};
  const char* targets[] = {"JP", "US", "EU", "XX"};
  for (const char* d : dates) {
    for (const char* b : brands) {
      const QString brand = QString::fromLatin1(b);
      QString own;
      GetBrandMType(brand, own);
      for (double q : counts) {
        // The brand's own value as the amount conversions take it.
        const Currency ownValue =
            Currency::FromDouble(static_cast<long double>(q) * (form->GetBRate(brand, d) / GetBrandUnit(brand)));
        const Currency base = ToBaseValue(own, d, ownValue);
        EXPECT_EQ(GetBrandBaseValueWide(brand, d, q), nk::WideSum(base)) << b << " " << d << " " << q;
        EXPECT_EQ(GetBrandBaseValue(brand, d, q), base) << b << " " << d << " " << q;
        for (const char* t : targets) {
          const Currency converted = ConvertMTypeValue(own, t, d, ownValue);
          EXPECT_EQ(GetBrandMTypeValueWide(t, brand, d, q), nk::WideSum(converted)) << b << " " << t << " " << q;
          EXPECT_EQ(GetBrandMTypeValue(t, brand, d, q), converted) << b << " " << t << " " << q;
        }
      }
    }
    const int64_t raws[] = {5000, -5000, 15000, -15000, 1, -1, 4999, 5001, 33333, 123456789, -987654321,
                            900000000000000LL * 10000, -900000000000000LL * 10000 + 5000};
    for (int64_t r : raws) {
      const Currency a = Currency::FromRaw(r);
      for (const char* m : targets) {
        // Only a conversion that reaches the range's end is worked whole (and differs, on purpose).
        const Currency base = ToBaseValue(m, d, a);
        if (!nk::AtRangeEnd(base)) EXPECT_EQ(ToBaseValueWide(m, d, a), nk::WideSum(base)) << m << " " << r;
        for (const char* t : targets) {
          const Currency converted = ConvertMTypeValue(m, t, d, a);
          if (!nk::AtRangeEnd(converted))
            EXPECT_EQ(ConvertMTypeValueWide(m, t, d, a), nk::WideSum(converted)) << m << t << r;
        }
      }
    }
  }
}

}  // namespace
