#pragma once
// A household's data set in the main window, for walks through the report and graph menus: the
// guide's wallet and a securities account holding a stock (tests/shell/ViewsFixture.h), then a
// bank account, a card and a home loan with its schedule, two years of monthly lines up to
// today (salary, rent, food, utilities, card purchases and payments, cash drawn), this year's
// budgets, the stock's prices and a sale, and diary days. Every date is counted back from today,
// so the menus' default periods (this year, last year) always hold data.
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/LineRecords.h"
#include "invest/Loan.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/shell/ViewsFixture.h"

namespace nktest {

class HouseholdTest : public ViewsTest {
 protected:
  // The data set, in a window on the money viewer.
  void OpenHousehold() {
    OpenTwoAccountDataSet();
    ScopedMessageResponder quiet(mrYes);
    CollectCodes();
    bank_ = AddAccount(QStringLiteral("1A0"), QStringLiteral("1H900000"), QStringLiteral("普通預金"), QStringLiteral("12"), 800000);
    card_ = AddAccount(QStringLiteral("2A0"), QStringLiteral("2H900000"), QStringLiteral("クレジットカード"), QStringLiteral("21"), 0);
    loan_ = AddAccount(QStringLiteral("2A0"), QStringLiteral("2H900000"), QStringLiteral("住宅ローン"), QStringLiteral("22"), 0);
    StoreMonths();
    StoreBudgets();
    StoreTrades();
    StoreDiary();
    StoreLoan();
    DataForm->ViewerMake(false);
    nk::MainFormServices().FrameReshow();
  }

  // The first day of the month `back` months before this one.
  static TDateTime MonthStart(int back) {
    int y = 0, m = 0, d = 0;
    nk::DecodeDate(nk::Today(), y, m, d);
    m -= back;
    while (m < 1) {
      m += 12;
      --y;
    }
    return nk::EncodeDate(y, m, 1);
  }
  static QString Day(int back, int day) { return nk::DateToText(MonthStart(back) + day - 1); }
  static bool Past(const QString& date) { return date <= nk::DateToText(nk::Today()); }

  QString Store(const QString& date, const QString& acc, const QString& cat, int64_t amount,
                const QString& type = QStringLiteral("0000000"), const QString& memo = QString()) {
    TActData l;
    ActDataClear(l);
    l.JDate = date;
    l.AccNo = acc;
    l.CatNo = cat;
    l.AValue = Currency::FromInt(amount);
    l.ActType = type;
    l.Notes = memo;
    QString actNo = QStringLiteral("000000000000");
    bool moved = false, renewed = false;
    DataForm->ActualWrite(actNo, l, moved, renewed);
    return actNo;
  }

  QString wallet_, securities_, deposit_, bank_, card_, loan_;
  QStringList income_, expense_;

 private:
  void CollectCodes() {
    for (const QString& row : AccountList->Lines()) {
      if (GetTabField(row, 2) == QStringLiteral("財布")) wallet_ = row.mid(2, 8);
      if (GetTabField(row, 2) == QStringLiteral("ネット証券")) securities_ = row.mid(2, 8);
      if (GetTabField(row, 4) == QStringLiteral("14")) deposit_ = row.mid(2, 8);
    }
    // The template's categories a household uses, by name.
    const auto category = [](const QString& name) {
      for (const QString& row : CategoryList->Lines())
        if (row.startsWith(u'.') && GetTabField(row, 2) == name) return row.mid(2, 8);
      ADD_FAILURE() << "no category " << name.toStdString();
      return QString();
    };
    for (const char* name : {"給料", "賞与"}) income_ << category(QString::fromUtf8(name));
    for (const char* name : {"食料品", "家賃", "電気代", "衣料品", "携帯電話", "外食", "借入金利息"})
      expense_ << category(QString::fromUtf8(name));
    ASSERT_FALSE(wallet_.isEmpty());
    ASSERT_FALSE(securities_.isEmpty());
    ASSERT_FALSE(deposit_.isEmpty());
  }

 protected:
  // An account of the given type after the rows of its class, stored with the list and posted;
  // in the base currency unless another is given.
  QString AddAccount(const QString& prefix, const QString& header, const QString& name, const QString& type,
                     int64_t opening, const QString& mtype = QString()) {
    const QString code = AccountList->NewKey(prefix, 0, 99999);
    const QString row = QStringList{QStringLiteral(".2") + code, name, QString(), type,
                                    mtype.isEmpty() ? BaseMTypeKey : mtype, Day(24, 1), QString::number(opening)}
                            .join(u'\t');
    int at = AccountList->IndexOfKey(header) + 1;
    while (at < AccountList->Count() && AccountList->Strings(at).at(1) > u'1') ++at;
    AccountList->Insert(at, row);
    EXPECT_TRUE(DataForm->AccountWrite());
    DataForm->UpdateViewerAccount(AccountList->IndexOfKey(code), emAdd);
    return code;
  }

 private:

  // Two years of a household's months, up to today.
  void StoreMonths() {
    const QString transfer = QStringLiteral("0000100");
    for (int back = 23; back >= 0; --back) {
      const int v = (23 - back) % 5;
      const auto line = [&](int day, const QString& acc, const QString& cat, int64_t amount,
                            const QString& type = QStringLiteral("0000000"), const QString& memo = QString()) {
        if (Past(Day(back, day))) Store(Day(back, day), acc, cat, amount, type, memo);
      };
      line(25, bank_, income_[0], 285000 + 1000 * v, QStringLiteral("0000000"), QStringLiteral("月給"));
      if (back % 6 == 0) line(10, bank_, income_[1], 120000, QStringLiteral("0000000"), QStringLiteral("賞与"));
      line(27, bank_, expense_[1], -85000, QStringLiteral("0000000"), QStringLiteral("家賃"));
      line(20, bank_, expense_[2], -(9800 + 700 * v), QStringLiteral("0000000"), QStringLiteral("電気料金"));
      line(2, wallet_, bank_, 40000, transfer, QStringLiteral("生活費の引出し"));
      for (int week = 0; week < 4; ++week)
        line(3 + 7 * week, wallet_, expense_[0], -(6200 + 350 * ((v + week) % 4)), QStringLiteral("0000000"),
             QStringLiteral("スーパー"));
      line(12, card_, expense_[3], -(15800 + 1200 * v), QStringLiteral("0000000"), QStringLiteral("通販"));
      line(15, card_, expense_[4], -(4200 + 300 * v));
      line(18, wallet_, expense_[5], -(2500 + 150 * v));
      line(26, card_, bank_, 20000 + 1500 * v, transfer, QStringLiteral("カード引落し"));
    }
  }

  void StoreBudgets() {
    int y = 0, m = 0, d = 0;
    nk::DecodeDate(nk::Today(), y, m, d);
    for (int month = 1; month <= 12; ++month) {
      const QString bdate = QStringLiteral("%1/%2").arg(y).arg(month, 2, 10, QLatin1Char('0'));
      const std::pair<QString, double> budgets[] = {{income_[0], 290000}, {expense_[0], -26000}, {expense_[1], -85000},
                                                    {expense_[2], -11000}, {expense_[3], -18000}, {expense_[4], -5000}};
      for (const auto& [cat, amount] : budgets) {
        TBudData b;
        b.BDate = bdate;
        b.CatNo = cat;
        b.Value = Currency::FromDouble(amount);
        QString key = QStringLiteral("00000000");
        bool order = false, changed = false;
        DataForm->BudDataWrite(key, b, order, changed);
      }
    }
  }

  // The stock's month-end prices, and half of the holding sold last month at a gain.
  void StoreTrades() {
    for (int back = 14; back >= 0; --back) DataForm->PutBRate(QStringLiteral("10001"), Day(back, 1), 2500 + 40 * (14 - back));
    TTradeData sale;
    sale.RDate = Day(1, 14);
    sale.CatNo = QStringLiteral("00000000");
    sale.Brand = QStringLiteral("10001");
    sale.TRType = ttSell;
    sale.BCount = 50;
    sale.BBRate = 2980;
    sale.IValue = Currency::FromInt(149000);
    sale.AccNo = deposit_;  // the money of a trade goes through the account's deposit row
    bool changed = false;
    DataForm->TradeWrite(DataForm->GetNewMActNo(false) + QStringLiteral("0000"), sale, changed);
  }

  void StoreDiary() {
    const QStringList days = {QStringLiteral("家族で動物園へ行った。帰りに夕食の買い物。"), QStringLiteral("車の点検。タイヤを交換した。"),
                              QStringLiteral("友人の結婚式。お祝いを包む。"), QStringLiteral("年末の大掃除を始めた。")};
    for (int i = 0; i < days.size(); ++i) EXPECT_TRUE(DataForm->DiaryWrite(Day(3 * i, 8), days[i]));
  }

  // 3,000,000 borrowed 23 months ago into the bank account, repaid by 25,000 of principal on the
  // 27th of each month for ten years with interest at 1.2 %,
  // stored as the account wizard stores a new loan.
  void StoreLoan() {
    QString accData = AccountList->Strings(AccountList->IndexOfKey(loan_));
    const QStringList terms = {Day(23, 5), QStringLiteral("3000000"), DataForm->GetNewMActNo(false), QStringLiteral("0"),
                               bank_, bank_, expense_[6], QStringLiteral("0"), QString(), QString(), QStringLiteral("1"),
                               QStringLiteral("0"), QStringLiteral("120"), QStringLiteral("1.2"), QStringLiteral("27"),
                               QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("25000"), QStringLiteral("0"),
                               QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("1"), QString(), QStringLiteral("0"),
                               QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString loanData = terms.join(u'\t');
    QTimer::singleShot(0, [] {
      if (TLoanForm* f = LoanFormInstance()) f->OKBtn->click();
    });
    TFileGrid* grid = nullptr;
    ScopedMessageResponder answers(mrYes);
    ASSERT_EQ(ExecuteLoan(QStringLiteral("Account"), emAdd, accData, grid, loanData, Currency(), 0), mrOk)
        << answers.Texts().join(u'|').toStdString();
    // The account row takes the dates and balance the loan window set, the loan its terms.
    AccountList->Put(AccountList->IndexOfKey(loan_), accData);
    ASSERT_TRUE(nk::WriteAccInfo(loan_, loanData));
    bool changed = false;
    DataForm->LoanWrite(grid, accData, loanData, changed);
    ReleaseLoan();
    EXPECT_TRUE(DataForm->AccountWrite());
  }
};

}  // namespace nktest
