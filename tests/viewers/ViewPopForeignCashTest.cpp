// The money viewer's pop-up list of 純資産 when it holds the unsettled cash of a dollar investment
// account: a short sale of 2024/02/05 bought back on 2024/03/15, a dollar 150 yen, 140 from
// 2024/03/10. The list opened by a right click on 純資産's March cell moves the buy-back's cash once,
// at the day's rate, and its carry, totals and valuation end on the viewer's own March balance.
#include "BaseViewFixture.h"

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/FileGrid.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "store/Data.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/ViewPop.h"
#include "viewers/ViewerMatrices.h"

namespace {

using nktest::ParsedDate;

class ViewPopForeignCashTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    savedUser_ = UserPath;
    UserPath = nktest::MakeScratchSubdir("baseview_cash") + "/";
    MTypeList->Assign(QStringList{QStringLiteral("JP\t円\t￥\t0\tJPY"), QStringLiteral("US\t米ドル\t$\t2\tUSD")});
    BrandList->KeyPos = 1;
    BrandList->KeyLen = 5;
    BrandList->Assign(QStringList{QStringLiteral("10001\tトヨタ\t7203\t0\tJP\t1\t0\t0")});
    // The dollar investment account after the bank, and its unsettled cash among 純資産's members.
    const QStringList rows = {
        QStringLiteral("-21A000003\t証券\t\t13\tUS\t2023/04/01\t0"),
        QStringLiteral(".31A400003\t預り金\t00000\t14\t\t2023/04/01\t0"),
        QStringLiteral(".31A500005\tトヨタ:信売\t10001\t16\t\t2023/04/01\t0"),
        QStringLiteral(".31S400003\t未決済金\t\t1S\t\t2023/04/01\t"),
    };
    int at = AccountList->IndexOfKey(QStringLiteral("1A000002")) + 1;
    for (const QString& row : rows) AccountList->Insert(at++, row);
    const int net = AccountList->IndexOfKey(QStringLiteral("4A100001"));
    AccountList->Put(net, QStringLiteral(".24A100001\t純資産\t\t4A\t1A000001;1A000002;2A000007;1S400003"));
    form->PutMRate("US", "2023/04/01", 150);
    form->PutMRate("US", "2024/03/10", 140);
    MRateCacheClear();
    form->NotesTable->CreateTable();
    nktest::ScopedMessageResponder answers(mrOk);
    const auto trade = [&](const char* no, const char* date, TTRType type, double price, int64_t dollars,
                           const char* related) {
      TTradeData d;
      d.RDate = QString::fromLatin1(date);
      d.AccNo = QStringLiteral("1A400003");
      d.CatNo = QStringLiteral("00000000");
      d.Brand = QStringLiteral("10001");
      d.TRType = type;
      d.BCount = 10;
      d.BBRate = price;
      d.IValue = Currency::FromInt(dollars);
      d.RActNo = QString::fromLatin1(related);
      bool changed = false;
      form->TradeWrite(QString::fromLatin1(no), d, changed);
    };
    trade("000004010000", "2024/02/05", ttCreSell, 2000, 200, "");
    trade("000004020000", "2024/03/15", ttBuyBack, 1500, 150, "000004010000");
    form->ViewerMake(false);
  }
  void TearDown() override {
    BaseViewFrameTest::TearDown();
    UserPath = savedUser_;
    BrandList->Clear();
  }
  QString savedUser_;

  // 純資産's March list opened by a right click on its cell, read back: the moved totals ("in out"),
  // the carry, totals and valuation worked into one figure, the last balance, and the rows.
  struct MarchList {
    QString moved, last;
    nk::WideSum worked;  // the carry, in less out, valuation gains less losses
    QStringList rows;
  };
  MarchList OpenMarch() {
    MarchList list;
    TViewPopForm pop(frame);
    TObjRec shown;
    nk::ResetBaseViewCalls();
    nk::BaseViewServices().ViewPopShow = [&](const TObjRec& rec, bool, const QRect& rect, int size) {
      shown = rec;
      pop.ViewPopShow(frame, amActual, rec, rect, size);
    };
    struct Reset {
      ~Reset() { nk::ResetBaseViewCalls(); }
    } reset;
    DispUnit = duMonthly;
    ViewDate = ParsedDate("2024/03/15");
    AccGridHeight = 400;
    frame->FrameInit();
    TDrawGrid* g = frame->AccGrid;
    const int net = GridRowOf("4A100001", false);
    EXPECT_GT(net, 0);
    if (net <= 0) return list;
    const TDateTime march = ParsedDate("2024/03/01");
    for (int col = g->LeftCol(); col < g->ColCount() && shown.Date1 != march; ++col) {
      const TRect r = g->CellRect(col, net);
      EXPECT_GT(r.Bottom, r.Top) << "純資産's row is out of sight";
      if (pop.isVisible()) Run([&] { nktest::UserKey(pop.Grid, Qt::Key_Escape); });
      Run([&] { nktest::UserClick(g->viewport(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), Qt::RightButton); });
    }
    EXPECT_TRUE(pop.isVisible());
    EXPECT_EQ(shown.Date1, march);
    EXPECT_TRUE(shown.KeyNoStr.contains(u"1S400003")) << shown.KeyNoStr.toStdString();
    for (int r = 1; r < pop.Grid->RowCount(); ++r) {
      const QString key = pop.Grid->Cells(0, r);
      list.rows << key + u' ' + pop.Grid->Cells(1, r) + u' ' + pop.Grid->Cells(4, r) + u' ' + pop.Grid->Cells(5, r);
      if (key == u"SYSLINE1") list.worked += Amount(GetSemicolonField(pop.Grid->Cells(5, r), 1));
      if (key == u"TOTLINE1")
        list.moved = nk::CurrencyText(Amount(pop.Grid->Cells(4, r))) + u' ' + nk::CurrencyText(Amount(pop.Grid->Cells(5, r)));
      if (key == u"TOTLINE1" || key == u"TOTLINE3") {
        list.worked += Amount(pop.Grid->Cells(4, r));
        list.worked -= Amount(pop.Grid->Cells(5, r));
      }
      if (!key.startsWith(u"TOTLINE")) list.last = GetSemicolonField(pop.Grid->Cells(5, r), 2);
    }
    if (pop.isVisible()) Run([&] { nktest::UserKey(pop.Grid, Qt::Key_Escape); });
    return list;
  }
  static Currency Amount(const QString& text) { return Currency::FromDouble(double(ParseFloat(text))); }
  // The balance the viewer shows for 純資産 in March.
  static Currency ViewerMarch() {
    const TDateTime end = ParsedDate("2024/03/31");
    int month = 1;
    while (month < ColSize && !(end < ColDates[std::size_t(month)])) ++month;
    return GetAccViewValue(AccountList->IndexOfKey(QStringLiteral("4A100001")), month);
  }
};

TEST_F(ViewPopForeignCashTest, TheBuyBacksCashMovesOnceAtTheDaysRate) {
  nktest::ScopedMessageResponder answers(mrOk);
  const MarchList list = OpenMarch();
  // $200 of unsettled cash settled at 140 yen (converted a second time it was 3,920,000).
  EXPECT_EQ(list.moved.toStdString(), "0 28000") << list.rows.join(u'\n').toStdString();
  EXPECT_EQ(nk::CurrencyText(list.worked.Within()).toStdString(), nk::CurrencyText(Amount(list.last)).toStdString());
  // The list ends on the balance the viewer shows for the month it was opened from.
  EXPECT_EQ(nk::CurrencyText(Amount(list.last)).toStdString(), nk::CurrencyText(ViewerMarch()).toStdString());
}

// 純資産 holding the investment account's deposit beside its unsettled cash (and its position too):
// the buy-back's profit, paid into the deposit, was counted there and again in the cash the
// closing moved, so the list's in and out totals did not meet its last balance.
TEST_F(ViewPopForeignCashTest, WithTheDepositTooTheInAndOutTotalsMeetTheLastBalance) {
  const struct {
    const char* what;
    const char* members;
  } cases[] = {
      {"deposit and cash", "1A000001;1A000002;2A000007;1A400003;1S400003"},
      {"deposit, position and cash", "1A000001;1A000002;2A000007;1A400003;1A500005;1S400003"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int net = AccountList->IndexOfKey(QStringLiteral("4A100001"));
    AccountList->Put(net, QStringLiteral(".24A100001\t純資産\t\t4A\t") + QLatin1String(c.members));
    {
      nktest::ScopedMessageResponder answers(mrOk);
      form->ViewerMake(false);
    }
    nktest::ScopedMessageResponder answers(mrOk);
    const MarchList list = OpenMarch();
    EXPECT_EQ(nk::CurrencyText(list.worked.Within()).toStdString(), nk::CurrencyText(Amount(list.last)).toStdString())
        << list.rows.join(u'\n').toStdString();
    EXPECT_EQ(nk::CurrencyText(Amount(list.last)).toStdString(), nk::CurrencyText(ViewerMarch()).toStdString());
  }
}

}  // namespace
