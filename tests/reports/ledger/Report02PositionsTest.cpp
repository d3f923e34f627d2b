// The account detail window over an investment account whose margin positions were opened and
// closed in the period (and, in the yen account, part of a holding sold): the account's own rows
// (its deposit, holdings and unsettled cash together) add up from the opening through the in and
// out totals to the closing, in the account's own currency and in yen, for the dollar account
// "証券" and the yen one "証券２", paged through with real keys. (The buy-back's amount was counted
// twice, as cash and as a movement inside the account: 440 + 154.28 - 417.14 for 317.14.) Also a key
// holding only the deposit and the unsettled cash, as a calculated account may: the closing's profit
// was counted on the deposit and again in the cash (200 + 50 - 150 for 50).
#include <functional>

#include "data/LineRecords.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/Printer.h"
#include "reports/ledger/Report02.h"
#include "store/FuncsScreen.h"
#include "store/Funcs.h"
#include "tests/common/UserInput.h"
#include "tests/reports/ledger/Report02Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

class Report02PositionsTest : public Report02Test {
 protected:
  void SetUp() override {
    Report02Test::SetUp();
    CreatePrinterEx().SetPaperSize(kPaperA4, kOrientationPortrait);
    nk::InstallFontSubstitutions();  // the Japanese fonts the program maps at start-up
    int height = 0;
    GetDigitSize(9, ReportCharWidth, height);
    LoadLayout(true);
    request_.Bounds = {0, 0, 1280, 1000};
  }
  // Sold short on 2024/02/05 and bought back on 2024/03/15; bought on 2024/04/02 and sold back on
  // 2024/04/20, in both investment accounts; a dollar is 150 yen, 140 from 2024/03/10, 160 from
  // 2024/04/10.
  void BookMore() override {
    form_->PutMRate("US", "2024/03/10", 140);
    form_->PutMRate("US", "2024/04/10", 160);
    MRateCacheClear();
    WriteSteps({{"2024/02/05", ttCreSell, "10001", 10, 2000, 200, 0, 0, false, 401},
                {"2024/03/15", ttBuyBack, "10001", 10, 1500, 150, 0, 1, false, 402},
                {"2024/02/05", ttCreSell, "10001", 10, 2000, 20000, 0, 0, true, 403},
                {"2024/03/15", ttBuyBack, "10001", 10, 1500, 15000, 0, 3, true, 404},
                {"2024/04/02", ttCreBuy, "10001", 10, 2000, 200, 0, 0, false, 405},
                {"2024/04/20", ttSellBack, "10001", 10, 2500, 250, 0, 5, false, 406},
                {"2024/04/02", ttCreBuy, "10001", 10, 2000, 20000, 0, 0, true, 407},
                {"2024/04/20", ttSellBack, "10001", 10, 2500, 25000, 0, 7, true, 408}});
  }
  // The account's key as the menu writes it: its code, name and the codes of its rows.
  // With cashOnly, of its rows only the deposit and the unsettled cash: a key without the positions.
  static QString FolderKey(const QString& code, bool cashOnly = false) {
    const int at = AccountList->IndexOfKey(code);
    const QString row = (*AccountList)[at];
    QStringList members{code};
    for (int j = at + 1; j < AccountList->Count() && (*AccountList)[j].at(1) > row.at(1); ++j) {
      const QString member = (*AccountList)[j].mid(2, 8);
      if (!cashOnly || member.at(1) == u'S' || member.at(2) == u'4') members << member;
    }
    return code + u'\t' + GetTabField(row, 2) + u'\t' + members.join(u';');
  }
};

TEST_F(Report02PositionsTest, AnAccountWithClosedPositionsAddsUpFromOpeningToClosing) {
  struct Case {
    const char* what;
    const char* account;
    const char* date1;
    const char* date2;
    int order1;  // 0 the account's own currency, 1 yen
    bool cashOnly = false;
  } cases[] = {
      {"dollar buy-back, dollars", "1A000003", "2024/03/01", "2024/03/31", 0},
      {"dollar buy-back, yen", "1A000003", "2024/03/01", "2024/03/31", 1},
      {"dollar sell-back, dollars", "1A000003", "2024/04/01", "2024/04/30", 0},
      {"dollar sell-back, yen", "1A000003", "2024/04/01", "2024/04/30", 1},
      {"yen buy-back", "1A000010", "2024/03/01", "2024/03/31", 0},
      {"yen buy-back, yen chosen", "1A000010", "2024/03/01", "2024/03/31", 1},
      {"yen sell-back", "1A000010", "2024/04/01", "2024/04/30", 0},
      {"yen sell-back, yen chosen", "1A000010", "2024/04/01", "2024/04/30", 1},
      {"dollar buy-back, deposit and cash", "1A000003", "2024/03/01", "2024/03/31", 0, true},
      {"dollar buy-back, deposit and cash, yen", "1A000003", "2024/03/01", "2024/03/31", 1, true},
      {"dollar sell-back, deposit and cash", "1A000003", "2024/04/01", "2024/04/30", 0, true},
      {"yen buy-back, deposit and cash", "1A000010", "2024/03/01", "2024/03/31", 0, true},
      {"yen sell-back, deposit and cash", "1A000010", "2024/04/01", "2024/04/30", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    request_.Date1 = QLatin1String(c.date1);
    request_.Date2 = QLatin1String(c.date2);
    request_.Order1 = c.order1;
    Make({FolderKey(QLatin1String(c.account), c.cashOnly)});
    ScopedMessageResponder answers;
    TReport02Form* shown = nullptr;
    std::vector<TReport02Row> rows;
    int pages = 0;
    std::vector<std::function<void(QWidget*)>> steps;
    for (int page = 0; page < 4; ++page)
      steps.push_back([&](QWidget* w) {
        shown = qobject_cast<TReport02Form*>(w);
        ASSERT_NE(shown, nullptr);
        if (shown->PageIndex == pages) {
          rows.insert(rows.end(), shown->ValueList.begin(), shown->ValueList.end());
          ++pages;
        }
        UserKey(w, Qt::Key_PageDown);
      });
    steps.push_back([&](QWidget* w) {
      const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
      if (!dir.isEmpty()) w->grab().save(dir + QStringLiteral("/report02_positions_%1.png").arg(&c - cases));
      UserKey(w, Qt::Key_Escape);
    });
    ASSERT_TRUE(RunOnModal([this] { ShowReport02(request_, work_); }, steps));
    EXPECT_EQ(pages, shown->PageCount);
    const TReport02Row* opening = nullptr;
    const TReport02Row* total = nullptr;
    for (const TReport02Row& r : rows) {
      if (r.ActNo == u"SYSLINE1") opening = &r;
      if (r.ActNo == u"TOTLINE0") total = &r;
    }
    ASSERT_NE(opening, nullptr);
    ASSERT_NE(total, nullptr);
    // Opening + in - out (valuation included) = closing, the balance the running rows end on.
    EXPECT_EQ(CurrencyText((opening->Carry + total->Value1 + total->Value2).Within()), CurrencyText(total->Carry))
        << CurrencyText(opening->Carry).toStdString() << " + " << CurrencyText(total->Value1).toStdString() << " - "
        << CurrencyText(-total->Value2).toStdString();
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
    module_->ReportTable2->Close();
  }
}

}  // namespace
}  // namespace nktest
