// The account detail window over an investment account taken whole (its deposit, holdings and
// unsettled cash together, as the menu's key for the account's row): shares moved out to another
// account and back, and shares sold with their cash staying in the account, priced at other
// figures on other days. For a month, a quarter and a year the report closes on the figure the
// account totals report shows for the same day and the next period opens on it, in the account's
// own currency and in yen; every line's deposit or withdrawal is the step of the balance column
// beside it, and the total row sums those columns. (The shares a line moved were counted as a
// number of shares, not their value: 証券２ closed March at -8,510 where the account totals and
// April's opening read -25,000.) Every row of the account totals adds up from its opening to its
// closing, the dollar account's own-currency row too (its yen shares' trades were counted in yen
// there beside its dollars). A calculated account holding one of the accounts alone does the same.
#include <functional>
#include <map>

#include "data/LineRecords.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/Printer.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/ledger/AccountTotals.h"
#include "reports/ledger/Report01.h"
#include "reports/ledger/Report02.h"
#include "store/FuncsScreen.h"
#include "store/Funcs.h"
#include "tests/common/UserInput.h"
#include "tests/reports/ledger/Report02Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

class Report02FolderTest : public Report02Test {
 protected:
  void SetUp() override {
    Report02Test::SetUp();
    CreatePrinterEx().SetPaperSize(kPaperA4, kOrientationPortrait);
    nk::InstallFontSubstitutions();  // the Japanese fonts the program maps at start-up
    int height = 0;
    GetDigitSize(9, ReportCharWidth, height);
    ASSERT_TRUE(CreateUnicodeFile(TempDBPath + QStringLiteral("Nokaru.BTF")));
  }
  // Over the fixture's trades (100 shares bought in 証券２ in January, 30 of them moved to 証券 in
  // February, 20 sold in 証券２ on 2024/03/10): 10 moved back on 2024/03/25, and 5 of 証券's sold
  // on 2024/04/12 for $70 that stay in its deposit. The share is 1,800 yen, 1,950 from 2024/03/20
  // and 2,100 from 2024/04/15; a dollar 150 yen, 140 from 2024/03/10.
  void BookMore() override {
    form_->PutMRate("US", "2024/03/10", 140);
    form_->PutBRate("10001", "2024/03/20", 1950);
    form_->PutBRate("10001", "2024/04/15", 2100);
    MRateCacheClear();
    BRateCacheClear();
    WriteSteps({{"2024/03/25", ttMove, "10001", 10, 0, 0, 0, 0, true, 501},
                {"2024/04/12", ttSell, "10001", 5, 1960, 70, 0, 0, false, 502}});
  }
  // The account's key as the menu writes it: its code, name and the codes of its rows.
  static QString FolderKey(const QString& code) {
    const int at = AccountList->IndexOfKey(code);
    const QString row = (*AccountList)[at];
    QStringList members{code};
    for (int j = at + 1; j < AccountList->Count() && (*AccountList)[j].at(1) > row.at(1); ++j)
      members << (*AccountList)[j].mid(2, 8);
    return code + u'\t' + GetTabField(row, 2) + u'\t' + members.join(u';');
  }

  // The account detail window over Key for the period, paged through with real keys: its rows.
  std::vector<TReport02Row> DetailRows(const QString& key, const QString& date1, const QString& date2, int order1) {
    request_.SetTitle(nk::TitleOf(nk::ReportKind::AccountDetail));
    ReportLayout.RequestTitle = request_.Title;
    ReportLayout.LayoutID = QStringLiteral("REPORT02");
    SetLayoutDefaults();
    LoadLayout(true);
    request_.Bounds = {0, 0, 1280, 1000};
    request_.Date1 = date1;
    request_.Date2 = date2;
    request_.Order1 = order1;
    if (module_->ReportTable2->Active()) module_->ReportTable2->Close();
    Make({key});
    std::vector<TReport02Row> rows;
    int pages = 0;
    std::vector<std::function<void(QWidget*)>> steps;
    for (int page = 0; page < 4; ++page)
      steps.push_back([&](QWidget* w) {
        auto* shown = qobject_cast<TReport02Form*>(w);
        ASSERT_NE(shown, nullptr);
        if (shown->PageIndex == pages && pages < shown->PageCount) {
          rows.insert(rows.end(), shown->ValueList.begin(), shown->ValueList.end());
          ++pages;
        }
        UserKey(w, Qt::Key_PageDown);
      });
    steps.push_back([&](QWidget* w) {
      const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
      if (!dir.isEmpty()) w->grab().save(dir + QStringLiteral("/report02_folder_%1_%2.png").arg(key.left(8), date2.left(7).remove(u'/')));
      UserKey(w, Qt::Key_Escape);
    });
    ScopedMessageResponder answers;
    EXPECT_TRUE(RunOnModal([this] { ShowReport02(request_, work_); }, steps));
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
    module_->ReportTable2->Close();
    return rows;
  }

  // The account totals window for the period: the closing of every account row, by its code
  // ("M" rows: in the account's own currency).
  std::map<QString, Currency> TotalsClosings(const QString& date1, const QString& date2) {
    request_.SetTitle(QStringLiteral("アカウント(口座)の合計　報告書"));
    ReportLayout.RequestTitle = request_.Title;
    ReportLayout.LayoutID = QStringLiteral("REPORT01");
    SetLayoutDefaults();
    LoadLayout(true);
    request_.Date1 = date1;
    request_.Date2 = date2;
    request_.Order1 = 0;
    work_.KeyList.clear();
    for (const QString& code : {QStringLiteral("1A000003"), QStringLiteral("1A000010")}) work_.KeyList << FolderKey(code);
    {
      ScopedMessageResponder ok;
      EXPECT_TRUE(MakeReportTable(*module_, request_, work_));
    }
    std::map<QString, Currency> closings;
    std::vector<std::function<void(QWidget*)>> steps;
    for (int page = 0; page < 3; ++page)
      steps.push_back([&](QWidget* w) {
        auto* f = static_cast<TReport01Form*>(w);
        for (const TAccRow& r : f->ValueList) {
          closings[r.Code.left(1) + r.Code.mid(2, 8)] = r.Value[4];
          // Each account row adds up from its opening to its closing.
          if (r.Code.size() >= 10 && (r.Code.at(0) == u'.' || r.Code.at(0) == u'M' || r.Code.at(0) == u'-'))
            EXPECT_EQ(CurrencyText((r.Value[0] + r.Value[1] - r.Value[2] + r.Value[3]).Within()), CurrencyText(r.Value[4]))
                << r.Code.toStdString() << " " << date1.toStdString();
        }
        UserKey(w, Qt::Key_PageDown);
      });
    steps.push_back([&](QWidget* w) { UserKey(w, Qt::Key_Escape); });
    EXPECT_TRUE(RunOnModal([this] { ShowReport<TReport01Form>(request_, work_, nullptr); }, steps));
    return closings;
  }

  static const TReport02Row* Find(const std::vector<TReport02Row>& rows, const char* actNo) {
    for (const TReport02Row& r : rows)
      if (r.ActNo == QLatin1String(actNo)) return &r;
    return nullptr;
  }
  static double Number(QString text) { return text.isEmpty() ? 0 : double(ParseFloat(text.remove(u','))); }
};

TEST_F(Report02FolderTest, ClosesOnTheAccountTotalsFigureAndOpensTheNextPeriodOnIt) {
  struct Case {
    const char* what;
    const char* account;
    const char* date1;
    const char* date2;
    const char* next1;  // the next period, whose opening is the closing
    const char* next2;
    int order1;  // 0 the account's own currency, 1 yen
    bool calculated = false;  // the key is a calculated account holding the account alone
  } cases[] = {
      {"yen account, a month", "1A000010", "2024/03/01", "2024/03/31", "2024/04/01", "2024/04/30", 0},
      {"yen account, a quarter", "1A000010", "2024/01/01", "2024/03/31", "2024/04/01", "2024/06/30", 0},
      {"yen account, a year", "1A000010", "2023/04/01", "2024/03/31", "2024/04/01", "2025/03/31", 0},
      {"yen account, April", "1A000010", "2024/04/01", "2024/04/30", "2024/05/01", "2024/05/31", 0},
      {"dollar account, a month, dollars", "1A000003", "2024/03/01", "2024/03/31", "2024/04/01", "2024/04/30", 0},
      {"dollar account, a month, yen", "1A000003", "2024/03/01", "2024/03/31", "2024/04/01", "2024/04/30", 1},
      {"dollar account, a quarter, yen", "1A000003", "2024/01/01", "2024/03/31", "2024/04/01", "2024/06/30", 1},
      {"dollar account, a year, dollars", "1A000003", "2023/04/01", "2024/03/31", "2024/04/01", "2025/03/31", 0},
      {"dollar account, April, dollars", "1A000003", "2024/04/01", "2024/04/30", "2024/05/01", "2024/05/31", 0},
      {"dollar account, April, yen", "1A000003", "2024/04/01", "2024/04/30", "2024/05/01", "2024/05/31", 1},
      {"calculated account of the yen account alone", "1A000010", "2024/03/01", "2024/03/31", "2024/04/01", "2024/04/30", 0,
       true},
      {"calculated account of the dollar account alone", "1A000003", "2024/01/01", "2024/03/31", "2024/04/01", "2024/06/30",
       0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString key = FolderKey(QLatin1String(c.account));
    if (c.calculated) {
      // A calculated account's key: its own code, then what its one member stands for.
      const QString code = QStringLiteral("4A100009");
      if (AccountList->IndexOfKey(code) < 0)
        AccountList->Insert(AccountList->IndexOfKey(QStringLiteral("4N900000")),
                            QStringLiteral(".24A100009\t証券の計\t\t4A\t") + QLatin1String(c.account));
      key = code + QStringLiteral("\t証券の計\t") + code + u';' + GetTabField(key, 3);
    }
    const std::vector<TReport02Row> rows = DetailRows(key, QLatin1String(c.date1), QLatin1String(c.date2), c.order1);
    const std::vector<TReport02Row> next = DetailRows(key, QLatin1String(c.next1), QLatin1String(c.next2), c.order1);
    const std::map<QString, Currency> totals = TotalsClosings(QLatin1String(c.date1), QLatin1String(c.date2));
    const TReport02Row* closing = Find(rows, "TOTLINE0");
    const TReport02Row* opening = Find(next, "SYSLINE1");
    ASSERT_NE(closing, nullptr);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(CurrencyText(closing->Carry), CurrencyText(opening->Carry));
    // The period's own opening, in and out (valuation included) meet the closing.
    const TReport02Row* carried = Find(rows, "SYSLINE1");
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(CurrencyText((carried->Carry + closing->Value1 + closing->Value2).Within()), CurrencyText(closing->Carry));
    // The account's own row in yen; its "M" row in its own currency.
    const bool own = c.order1 == 0 && QLatin1String(c.account) == u"1A000003" && !c.calculated;
    const auto total = totals.find((own ? u'M' : u'.') + QLatin1String(c.account));
    ASSERT_NE(total, totals.end()) << [&] {
      std::string t;
      for (const auto& [k, v] : totals) t += k.toStdString() + "=" + CurrencyText(v).toStdString() + " ";
      return t;
    }();
    EXPECT_EQ(CurrencyText(closing->Carry), CurrencyText(total->second));
    // Every line's deposit less its withdrawal is the step of the balance column, and the total
    // row's in and out are the sums of the columns (valuation rows included).
    const TReport02Row* before = nullptr;
    QString date;
    double in = 0, out = 0;
    for (const TReport02Row& r : rows) {
      if (r.ActNo.isEmpty() || r.ActNo == u"SYSLINE0" || r.ActNo.startsWith(u"TOTLINE")) continue;
      const TReport02Cells cells = Report02EntryCells(request_, r, date);
      date = r.ActData.JDate;
      in += Number(cells.in);
      out += Number(cells.out);
      if (before != nullptr && !r.ActNo.startsWith(u"SYSLINE"))
        EXPECT_DOUBLE_EQ(Number(cells.in) - Number(cells.out), (r.Carry - before->Carry).ToDouble())
            << r.ActData.JDate.toStdString() << " " << cells.category.toStdString() << " in " << cells.in.toStdString()
            << " out " << cells.out.toStdString();
      before = &r;
    }
    const TReport02Cells sums = Report02TotalCells(request_, *closing);
    EXPECT_DOUBLE_EQ(Number(sums.in), in);
    EXPECT_DOUBLE_EQ(Number(sums.out), out);
  }
}

}  // namespace
}  // namespace nktest
