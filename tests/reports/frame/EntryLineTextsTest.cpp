// The entry-line texts of the reports: the category column and the cells of journal lines in
// the report modes, over the trade fixture's catalogue with a dollar rate and brand prices.
#include <functional>

#include "data/CatalogueNames.h"
#include "data/LineRecords.h"
#include "data/ReportRequest.h"
#include "platform/Color.h"
#include "platform/Gdi.h"
#include "reports/frame/EntryLineTexts.h"
#include "data/ReportKind.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "tests/reports/frame/RDataFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

const QString kListReport = QStringLiteral("アクチュアルデータ　報告書");

class EntryLineTexts : public RepoDataTest {
 protected:
  void SetUp() override {
    RepoDataTest::SetUp();
    form_->PutMRate(QStringLiteral("US"), QStringLiteral("2024/06/01"), 160);
    MRateCacheClear();
    scope_ = std::make_unique<DataModuleScope>();
  }
  void TearDown() override {
    scope_.reset();
    request_.SetTitle(QString());
    request_.Order1 = 0;
    request_.PeriodEndValuation = false;
    request_.Date2.clear();
    RepoDataTest::TearDown();
  }
  static TActData Entry(const char* acc, const char* cat, int64_t amount, TTRType type = ttNone, double count = 0,
                        int64_t iValue = 0) {
    TActData l;
    ActDataClear(l);
    l.JDate = QStringLiteral("2024/03/05");
    l.AccNo = QString::fromLatin1(acc);
    l.CatNo = QString::fromLatin1(cat);
    l.AValue = Currency::FromInt(amount);
    l.TRType = type;
    l.BCount = count;
    l.IValue = Currency::FromInt(iValue);
    if (type != ttNone) {
      l.ActType = QStringLiteral("0001000");
      l.Brand = QStringLiteral("10001");
    }
    return l;
  }
  std::unique_ptr<DataModuleScope> scope_;
};

TEST_F(EntryLineTexts, CategoryColumn) {
  struct Case {
    const char* what;
    const char* catNo;
    const char* actType;
    TTRType type;
    int64_t amount;
    QString expected;
  };
  const Case cases[] = {
      {"a transfer of 0 yen", "1A000002", "0000100", ttNone, 0, "【資金移動】- 銀行:ドル預金 -"},
      {"money coming from the account", "1A000002", "0000100", ttNone, 5, "【資金移動】- 銀行:ドル預金から -"},
      {"money going to the account", "1A000002", "0000100", ttNone, -5, "【資金移動】- 銀行:ドル預金へ -"},
      {"a level-3 category under its level-2 parent", "6A000001", "0000000", ttNone, 100, "給与/基本給"},
      {"a level-2 category", "7A000001", "0000000", ttNone, -100, "食費"},
      {"no category", "00000000", "0000000", ttNone, -100, ""},
      {"a sale", "1A500004", "0001000", ttSell, 100, "【投資】トヨタ：売り"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString brand = c.type == ttNone ? QString() : QStringLiteral("10001");
    EXPECT_EQ(GetActCatName(c.catNo, c.actType, brand, c.type, Currency::FromInt(c.amount)), c.expected);
    EXPECT_EQ(GetActCatText(QStringLiteral("000000010000"), c.catNo, c.actType, c.type, brand,
                            Currency::FromInt(c.amount)),
              c.expected);
  }
  EXPECT_EQ(GetActCatText(QStringLiteral("SYSLINE0"), QStringLiteral("<繰越残高>"), "0000000", ttNone, {}, {}),
            "<繰越残高>");
  EXPECT_EQ(GetActCatText(QStringLiteral("TOTLINE0"), QStringLiteral("7A000001"), "0000000", ttNone, {}, {}), "食費");
}

TEST_F(EntryLineTexts, SystemLineCells) {
  struct Case {
    const char* what;
    uint8_t side;
    const char* actNo;
    int64_t amount;
    QString text;
    TColor color;
  };
  const Case cases[] = {
      {"deposit side, positive", 0, "SYSLINE2", 1500, "1,500", clBlack},
      {"withdrawal side, positive: nothing", 1, "SYSLINE2", 1500, "", clBlack},
      {"withdrawal side, negative", 1, "SYSLINE2", -1500, "1,500", clBlack},
      {"SYSLINE1 turns maroon with nothing written", 1, "SYSLINE1", 1500, "", clMaroon},
      {"SYSLINE1 on the deposit side", 0, "SYSLINE1", 1500, "1,500", clMaroon},
      {"zero", 0, "SYSLINE2", 0, "", clBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TFont font;
    QString text = QStringLiteral("old"), mtype;
    GetSysLineValueText(request_, c.side, QStringLiteral("1A000001"), c.actNo, text, &font, mtype,
                        Currency::FromInt(c.amount));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(font.Color, c.color);
    EXPECT_EQ(mtype, "JP");
  }
  QString text, mtype;
  GetSysLineValueText(request_, 0, QStringLiteral("1A000002"), QStringLiteral("SYSLINE2"), text, nullptr, mtype,
                      Currency::FromInt(12));
  EXPECT_EQ(text, "12.00");
  EXPECT_EQ(mtype, "US");
}

// One journal line's cell by report, option and side.
struct CellCase {
  const char* what;
  QString report;
  int order1;
  std::function<void(const nk::repo::ReportCall&, uint8_t, const QString&, const TActData&, QString&, TFont*, QString&)>
      routine;
  TActData line;
  uint8_t side;
  QString text;
  TColor color;
};

TEST_F(EntryLineTexts, JournalLineCells) {
  const QString detail = nk::TitleOf(nk::ReportKind::AccountDetail);
  const auto act = &nk::repo::GetActValueText;
  const auto brand = &nk::repo::GetBrandReportValueText;
  const auto credit = &nk::repo::GetCreditValueText;
  const TActData sale = Entry("1A400003", "1A500004", 380, ttSell, -20);
  const TActData creSell = Entry("1A400003", "1A500005", 0, ttCreSell, -30, 500);
  const TActData dollarFood = Entry("1A000002", "7A000001", -10);
  const TActData buy = Entry("1A400003", "1A500004", -1800, ttBuy, 100);
  const std::vector<CellCase> cases{
      {"a sale on the deposit side shows its amount", detail, 0, act, sale, 0, "380.00", clBlack},
      {"and its quantity on the withdrawal side, gray", detail, 0, act, sale, 1, "(20)", clGray},
      {"a margin sale opens no cell in the account detail", detail, 0, act, creSell, 0, "", clBlack},
      {"but shows its amount in the line list", kListReport, 0, act, creSell, 0, "500.00", clBlack},
      {"its quantity on the withdrawal side", detail, 0, act, creSell, 1, "(30)", clGray},
      {"an expense in its account's currency", detail, 0, act, dollarFood, 1, "10.00", clBlack},
      {"in the base currency with ORDER1 = 1", detail, 1, act, dollarFood, 1, "1,500", clBlack},
      {"ORDER1 = 1 of another report changes nothing", kListReport, 1, act, dollarFood, 1, "10.00", clBlack},
      {"an amount of 0 is an empty cell", detail, 0, act, Entry("1A000001", "7A000001", 0), 1, "", clBlack},
      {"a brand row's purchase shows its quantity", detail, 0, brand, buy, 0, "100", clBlack},
      {"its value in the base currency with ORDER1 = 1", detail, 1, brand, buy, 0, "180,000", clBlack},
      {"a purchase on the withdrawal side shows nothing", detail, 0, brand, buy, 1, "", clBlack},
      {"a sale's quantity on the withdrawal side", detail, 0, brand, sale, 1, "20", clBlack},
      {"a line of no brand row shows nothing", detail, 0, brand, dollarFood, 0, "", clBlack},
      {"a margin sale's amount on the unsettled-cash row", detail, 0, credit, creSell, 0, "500.00", clBlack},
      {"in the base currency with ORDER1 = 1", detail, 1, credit, creSell, 0, "75,000", clBlack},
      {"its quantity on the withdrawal side", detail, 1, credit, creSell, 1, "(30)", clGray},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.what);
    request_.SetTitle(c.report);
    request_.Order1 = c.order1;
    TFont font;
    QString text = QStringLiteral("old"), mtype;
    c.routine(request_, c.side, QString(), c.line, text, &font, mtype);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(font.Color, c.color);
  }
}

TEST_F(EntryLineTexts, PeriodEndValuationTakesThePeriodsLastRate) {
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountDetail));
  request_.Order1 = 1;
  request_.PeriodEndValuation = true;
  request_.Date2 = QStringLiteral("2024/06/30");
  QString text, mtype;
  GetActValueText(request_, 1, QString(), Entry("1A000002", "7A000001", -10), text, nullptr, mtype);
  EXPECT_EQ(text, "1,600");
  BaseValueText(request_, QStringLiteral("2024/03/05"), QStringLiteral("US"), text, Currency::FromInt(2));
  EXPECT_EQ(text, "320");
  BaseValueText(request_, QStringLiteral("2024/03/05"), QStringLiteral("US"), text, Currency());
  EXPECT_EQ(text, "");
}

TEST_F(EntryLineTexts, AccountDecimals) {
  struct Case {
    const char* code;
    QString report;
    int order1;
    int amountDec, countDec;
    QString mtype;
  };
  const QString detail = nk::TitleOf(nk::ReportKind::AccountDetail);
  const Case cases[] = {
      {"1A000001", QString(), 0, 0, 0, "JP"},      {"1A000002", QString(), 0, 2, 2, "US"},
      {"1A400003", QString(), 0, 2, 2, "US"},      {"1A500004", QString(), 0, 0, 6, "JP"},
      {"7A000001", QString(), 0, 0, 0, "JP"},      {"1A000002", detail, 1, 0, 0, "US"},
      {"1A500004", detail, 1, 0, 0, "JP"}, {"1A000002", detail, 0, 2, 2, "US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.report.toStdString() + " " + std::to_string(c.order1));
    request_.SetTitle(c.report);
    request_.Order1 = c.order1;
    int amountDec = -1, countDec = -1;
    QString mtype;
    GetAccDecimal(request_, QString::fromLatin1(c.code), amountDec, countDec, mtype);
    EXPECT_EQ(amountDec, c.amountDec);
    EXPECT_EQ(countDec, c.countDec);
    EXPECT_EQ(mtype, c.mtype);
  }
}

TEST_F(EntryLineTexts, BrandsCountInTheirOwnCurrencyInTheAccountTotals) {
  EXPECT_EQ(GetBrandOwnValue(QStringLiteral("20001"), QStringLiteral("2024/03/01"), 2), Currency::FromInt(25000));
  EXPECT_EQ(GetBrandOwnValue(QStringLiteral("10001"), QStringLiteral("2024/03/01"), 3), Currency::FromInt(5400));
  EXPECT_EQ(GetBrandOwnValue(QStringLiteral("99999"), QStringLiteral("2024/03/01"), 3), Currency());

  // A purchase of three units of the dollar fund, seen from its brand row.
  TActData line = Entry("1A400003", "1A500007", -37500, ttBuy, 3);
  line.Brand = QStringLiteral("20001");
  line.CValue = Currency::FromInt(3);  // the brand row's side: its quantity
  TObjRec cell;
  cell.Code = QStringLiteral(".31A500007");
  cell.KeyNoStr = QStringLiteral("1A500007");
  Currency host, report;
  TActData hostLine = line, reportLine = line;
  const bool hostMatched = ::GetObjRecValue(cell, true, hostLine, host);
  ASSERT_TRUE(hostMatched);
  request_.SetTitle(QStringLiteral("カテゴリー(分類)の合計　報告書"));
  EXPECT_TRUE(nk::repo::GetObjRecValue(request_, cell, 1, reportLine, report));
  EXPECT_EQ(report, host) << "other reports count as the program does";
  request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountTotals));
  reportLine = line;
  EXPECT_TRUE(nk::repo::GetObjRecValue(request_, cell, 1, reportLine, report));
  EXPECT_EQ(report, GetBrandOwnValue(QStringLiteral("20001"), line.JDate, host.ToDouble()));
  EXPECT_EQ(report, Currency::FromInt(37500)) << "three units at 12,500 dollars";
  reportLine = line;
  Currency base, hostBase;
  hostLine = line;
  ::GetObjRecValue(cell, false, hostLine, hostBase);
  EXPECT_TRUE(nk::repo::GetObjRecValue(request_, cell, 0, reportLine, base));
  EXPECT_EQ(base, hostBase) << "Mode 0 stays in the base currency";
}

}  // namespace
}  // namespace nktest
