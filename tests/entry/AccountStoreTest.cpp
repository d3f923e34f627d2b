// Storing accounts over the journal fixture: new codes and where new rows go in the tree, the
// input checks in their order, the loan checks of a deletion, the rate check, the [ACCINFO]
// details, the cash-flow list and the viewer table kept in step with a full rebuild.
#include <QDir>
#include <QFile>
#include <QWidget>

#include "data/AccInfo.h"
#include "entry/AccountCalls.h"
#include "entry/AccountInfo.h"
#include "data/Catalogue.h"
#include "entry/AccountStore.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

class AccountStoreTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    nk::ResetAccountCalls();
    nk::InvalidateAccInfoCache();
    nk::AccountServices().ExecuteRate = [this](const QString& tag, TRateType, const QString& key, TDateTime) {
      rateCalls << tag + ":" + key;
      return rateAnswer;
    };
    // The list as the data module keeps it (read back once), and the viewer table built from it.
    form_->AccountWrite();
    form_->ViewerMake(false);
  }
  void TearDown() override {
    nk::ResetAccountCalls();
    JournalTest::TearDown();
  }
  static nk::AccountEntry Entry(const char* kind, const QString& name, const QString& date = "2024/05/01",
                                int64_t carry = 0, const QString& mtype = "JP") {
    nk::AccountEntry e;
    e.calledForm = "Viewer";
    e.sType = QString::fromLatin1(kind);
    e.name = name;
    e.accMType = mtype;
    e.dateText = date;
    e.carry = Currency::FromInt(carry);
    return e;
  }
  QStringList Viewer() {
    QStringList out;
    TViewerTable& v = *form_->ViewerTable;
    nk::OpenedTable open(v, 1);
    for (v.First(); !v.Eof(); v.Next()) out << v.VKey() + "=" + nk::CurrencyText(v.VValue());
    return out;
  }
  QStringList rateCalls;
  int rateAnswer = mrCancel;
};

TEST_F(AccountStoreTest, NewCodesExtendTheKindsPrefix) {
  AccountList->Insert(14, ".21A000011\t財布\t\t11\tJP\t2024/01/01\t0");
  EXPECT_EQ(nk::NewAccountCode(*AccountList, "11"), "1A000012");
  EXPECT_EQ(nk::NewAccountCode(*AccountList, "29"), "2A000009");
  EXPECT_EQ(nk::NewAccountCode(*AccountList, "2F"), "2F000001");
  EXPECT_EQ(nk::NewAccountCode(*AccountList, "1I"), "1I000002");
  AccountList->Delete(AccountList->IndexOfKey("1I000001"));
  EXPECT_EQ(nk::NewAccountCode(*AccountList, "1I"), "1I000001");
}

TEST_F(AccountStoreTest, NewRowsGoToTheirPlaceInTheTree) {
  struct Case {
    const char* kind;
    const char* selected;  // code of the row the viewer passed ("" none)
    int expectIndex;
    QChar expectLevel;
  };
  // Index after the subtree of a code, as the main window passes it.
  const auto after = [](const char* code) { return FindKeyLevelEnd(*AccountList, QString::fromLatin1(code)); };
  const int assetsEnd = AccountList->IndexOfKey("2H900000");
  const Case cases[] = {
      {"11", "", assetsEnd, u'2'},          // no selection: end of the own section
      {"21", "1A000001", AccountList->IndexOfKey("4H900000"), u'2'},  // other section: end of its own
      {"11", "1A000003", after("1A000003"), u'2'},  // after an investment account's sub rows
      {"12", "1A000001", after("1A000001"), u'3'},  // inside a folder: the row's level
      {"1I", "", after("1A000003"), u'3'},  // clean-up row: end of the first investment account
      {"1I", "1A000009", after("1A000003"), u'3'},
  };
  for (const Case& c : cases) {
    const QString sel = QString::fromLatin1(c.selected);
    int index = sel.isEmpty() ? -1 : FindKeyLevelEnd(*AccountList, sel);
    const QString row = sel.isEmpty() ? QString() : AccountList->DataOfKey(sel);
    QChar level;
    nk::PlaceNewAccount(QString::fromLatin1(c.kind), row, index, level);
    EXPECT_EQ(index, c.expectIndex) << c.kind << " after " << c.selected;
    EXPECT_EQ(level, c.expectLevel) << c.kind << " after " << c.selected;
  }
}

TEST_F(AccountStoreTest, ChecksRunInTheirOrder) {
  struct Case {
    const char* kind;
    TEditMode mode;
    const char16_t* name;
    const char* mtype;
    const char* date;
    int64_t carry;
    TDateTime firstLine;
    int failed;
  };
  const TDateTime may10 = nk::EncodeDate(2024, 5, 10);
  const Case cases[] = {
      {"11", emAdd, u"　 ", "JP", "", 0, 0, 1},  // blanks only: the name first
      {"11", emAdd, u"財布", "", "", 0, 0, 2},
      {"11", emAdd, u"財布", "JP", "", 0, 0, 3},
      {"11", emAdd, u"財布", "JP", "2024/13/45", 0, 0, 3},  // no date at all
      {"11", emAdd, u"財布", "JP", "1979/12/31", 0, 0, 4},
      {"11", emAdd, u"財布", "JP", "2100/01/01", 0, 0, 5},
      {"11", emRep, u"財布", "JP", "2024/05/11", 0, may10, 6},
      {"11", emRep, u"財布", "JP", "2024/05/10", 0, may10, 0},
      {"21", emAdd, u"カード", "JP", "2024/05/01", -5, 0, 7},
      {"29", emAdd, u"前借り", "JP", "2024/05/01", 5, 0, 0},
      {"1F", emAdd, u"まとめ", "", "", 0, 0, 0},  // folders have no balance fields
  };
  for (const Case& c : cases) {
    nk::AccountEntry e = Entry(c.kind, QString::fromUtf16(c.name), c.date, c.carry, c.mtype);
    e.editMode = c.mode;
    e.actFirstDate = c.firstLine;
    const nk::AccountCheck r = nk::CheckAccountEntry(e, "現金口座の名前", "開始日付 :");
    EXPECT_EQ(r.number, c.failed) << c.kind << " " << c.date;
  }
  nk::AccountEntry e = Entry("11", "");
  EXPECT_EQ(nk::CheckAccountEntry(e, "現金口座の名前", "開始日付 :").message, "現金口座の名前を入力してください。");
  EXPECT_EQ(nk::CheckAccountEntry(e, "現金口座の名前", "開始日付 :").page, nk::AccPage::Base1);
  e = Entry("11", "x", "2024/05/11");
  e.editMode = emRep;
  e.actFirstDate = may10;
  EXPECT_EQ(nk::CheckAccountEntry(e, "n", "d").message,
            "このアカウントのアクチュアルデータの、最も古い日付： 2024/05/10より新しい日付は設定できません。");
  e = Entry("21", "x", "2024/05/01", -1);
  EXPECT_TRUE(nk::CheckAccountEntry(e, "n", "d").question);
}

TEST_F(AccountStoreTest, LoansGuardTheirAccounts) {
  // The loan pays its borrowed amount into 1A000009 and repays from 1A000001; a line of the loan
  // (number 00000001) names 1A000002.
  ASSERT_TRUE(nk::WriteAccInfo("2A000008", "2015/04/01\t30000000\t00000001\t0\t1A000009\t1A000001"));
  TActData line = Line("2015/05/27", "2A000008", "1A000002", 100000, "0010000");
  QString actNo = "000000010001";
  bool moved = false, renewed = false;
  form_->ActualWrite(actNo, line, moved, renewed);
  EXPECT_EQ(nk::LoanUseMessage("1A000009"),
            "この口座はローン：住宅ローン の入金口座に設定されています。\r\rローン口座を削除してから、この口座を削除してください。");
  EXPECT_EQ(nk::LoanUseMessage("1A000001"),
            "この口座はローン：住宅ローン の返済口座に設定されています。\r\rローン：住宅ローン の返済口座を変更してから、削除して"
            "ください。");
  EXPECT_EQ(nk::LoanUseMessage("1A000002"),
            "この口座はローン：住宅ローン の返済口座に使用されています。\r\rローン：住宅ローン の返済口座を変更してから、削除して"
            "ください。");
  EXPECT_EQ(nk::LoanUseMessage("2A000007"), "");
  EXPECT_EQ(nk::LoanUseMessage("1A000003"), "");
}

TEST_F(AccountStoreTest, ForeignStartWithoutRateAsksForItAndCancelStoresNothing) {
  const QStringList before = AccountList->Lines();
  ScopedMessageResponder answers(mrOk);
  nk::AccountEntry e = Entry("11", "ユーロ財布", "2024/05/01", 100, "EU");
  EXPECT_EQ(nk::StoreAccountEntry(e, nullptr), 0);
  EXPECT_EQ(rateCalls, QStringList{"Account:EU"});
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_EQ(answers.Texts()[0], "ユーロの2024/05/01の通貨レートは未登録です。\r\r2024/05/01の通貨レートを登録してください。");
  EXPECT_EQ(AccountList->Lines(), before);
  // A registered rate asks nothing.
  form_->PutMRate("EU", "2024/04/01", 160);
  rateCalls.clear();
  EXPECT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
  EXPECT_TRUE(rateCalls.isEmpty());
  EXPECT_EQ(GetTabField(e.accData, 5), "EU");
}

// The wait box's level stays up while a missing rate is asked for (the form stays disabled under
// the message and the rate window) and through the storing that follows; it goes, and the form
// takes input again, on every way out.
TEST_F(AccountStoreTest, TheWaitBoxStaysUpWhileAMissingRateIsAsked) {
  for (const int answer : {int(mrCancel), int(mrOk)}) {
    SCOPED_TRACE(answer);
    QWidget form;
    int levelAtMessage = -1, levelAtRates = -1;
    bool enabledAtRates = true, enabledWhileStoring = true;
    ScopedMessageResponder answers([&](const nk::MessageRecord&) {
      levelAtMessage = nk::WaitLevel();
      return static_cast<int>(mrOk);
    });
    nk::AccountServices().ExecuteRate = [&](const QString&, TRateType, const QString&, TDateTime) {
      levelAtRates = nk::WaitLevel();
      enabledAtRates = form.isEnabled();
      return answer;
    };
    nk::AccountServices().ViewerReshow = [&] { enabledWhileStoring = form.isEnabled(); };
    nk::AccountEntry e = Entry("11", "ユーロ財布", "2024/05/01", 100, "EU");
    EXPECT_EQ(nk::StoreAccountEntry(e, &form), answer == mrOk ? 1 : 0);
    EXPECT_EQ(levelAtMessage, 1);
    EXPECT_EQ(levelAtRates, 1);
    EXPECT_FALSE(enabledAtRates);
    if (answer == mrOk) EXPECT_FALSE(enabledWhileStoring);
    EXPECT_EQ(nk::WaitLevel(), 0);
    EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
    EXPECT_TRUE(form.isEnabled());
  }
}

TEST_F(AccountStoreTest, AddingThenDeletingKeepsViewerAndCashListInStep) {
  const QStringList viewer0 = Viewer();
  const QString cash0 = CashAccStr;
  nk::AccountEntry e = Entry("11", "財布", "2024/03/15", 12000);
  e.cashChecked = true;
  ASSERT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
  EXPECT_EQ(nk::RowCode(e.accData), "1A000010");
  EXPECT_EQ(e.accData, ".21A000010\t財布\t\t11\tJP\t2024/03/15\t12000");
  EXPECT_EQ((*AccountList)[e.accIndex], e.accData);
  EXPECT_EQ(CashAccStr, cash0 + ";1A000010");
  const QStringList afterAdd = Viewer();
  form_->ViewerMake(false);
  EXPECT_EQ(Viewer(), afterAdd);  // posting equals a rebuild

  // A line on the new account, then the deletion takes both away.
  Store(Line("2024/04/02", "1A000010", "7A000001", -500));
  nk::AccountEntry d;
  d.editMode = emDel;
  d.sType = "11";
  d.accData = e.accData;
  d.accIndex = e.accIndex;
  ASSERT_EQ(nk::StoreAccountEntry(d, nullptr), 1);
  EXPECT_EQ(AccountList->IndexOfKey("1A000010"), -1);
  EXPECT_EQ(CashAccStr, cash0);
  EXPECT_EQ(Viewer(), viewer0);
  form_->ViewerMake(false);
  EXPECT_EQ(Viewer(), viewer0);
}

TEST_F(AccountStoreTest, LiabilityBalanceIsStoredNegative) {
  nk::AccountEntry e = Entry("29", "前借り", "2024/02/01", 30000);
  ASSERT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
  EXPECT_EQ(GetTabField(e.accData, 7), "-30000");
  EXPECT_EQ(e.accData.left(2), ".2");
  // Changing it round-trips the shown positive amount.
  nk::AccountEntry c = e;
  c.editMode = emRep;
  c.name = "前借り金";
  ASSERT_EQ(nk::StoreAccountEntry(c, nullptr), 1);
  EXPECT_EQ(c.accData, ".22A000009\t前借り金\t\t29\tJP\t2024/02/01\t-30000");
}

TEST_F(AccountStoreTest, ChangingWithoutTouchingTheCashBoxKeepsTheList) {
  CashAccStr = "1A000009;1A000001";
  nk::AccountEntry e = Entry("11", "現金２", "2021/01/01");
  e.editMode = emRep;
  e.accData = AccountList->DataOfKey("1A000009");
  e.cashChecked = true;
  ASSERT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
  EXPECT_EQ(CashAccStr, "1A000009;1A000001");
  e.cashChecked = false;
  ASSERT_EQ(nk::StoreAccountEntry(e, nullptr), 1);
  EXPECT_EQ(CashAccStr, "1A000001");
}

TEST_F(AccountStoreTest, DetailsRoundTripThroughTheSettingsFile) {
  nk::AccountEntry bank = Entry("12", "給与口座");
  nk::DepositInfo d;
  d.bankName = "みずほ 銀行,本店";
  d.accountType = 1;
  d.rateText = "0.020";
  bank.accInfoRow = nk::DepositInfoRow(d);
  ASSERT_EQ(nk::StoreAccountEntry(bank, nullptr), 1);
  const nk::DepositInfo back = nk::DepositInfoFromRow(GetAccInfo(nk::RowCode(bank.accData)));
  EXPECT_EQ(back.bankName, d.bankName);
  EXPECT_EQ(back.accountType, 1);
  EXPECT_EQ(back.rateText, "0.020");

  nk::AccountEntry card = Entry("21", "Ｖカード");
  nk::CardInfo c;
  c.limitText = "1,000,000";
  c.payDay = nk::DayListNumber("末 日");
  c.closingDay = nk::DayListNumber("");
  card.accInfoRow = nk::CardInfoRow(c);
  ASSERT_EQ(nk::StoreAccountEntry(card, nullptr), 1);
  const QString code = nk::RowCode(card.accData);
  const QString file = QString::fromUtf8(ReadAllBytes(TempDBPath + "Nokaru.BTF"));
  EXPECT_TRUE(file.contains(code + "=,,\"1,000,000\",0,31,0")) << file.toStdString();
  const nk::CardInfo cb = nk::CardInfoFromRow(GetAccInfo(code));
  EXPECT_EQ(nk::DayListText(cb.payDay), "末 日");
  EXPECT_EQ(nk::DayListText(cb.closingDay), "");
  EXPECT_EQ(cb.limitText, "1,000,000");

  // Deleting the card takes its details with it.
  nk::AccountEntry del = card;
  del.editMode = emDel;
  ASSERT_EQ(nk::StoreAccountEntry(del, nullptr), 1);
  EXPECT_EQ(GetAccInfo(code), "");
}

TEST_F(AccountStoreTest, DetailsThatCannotBeWrittenStoreNoAccount) {
  // The settings file cannot be read (a folder in its place): the details cannot be written.
  QFile::remove(TempDBPath + "Nokaru.BTF");
  ASSERT_TRUE(QDir().mkpath(TempDBPath + "Nokaru.BTF"));
  const QStringList before = AccountList->Lines();
  ScopedMessageResponder answers(mrOk);
  nk::AccountEntry bank = Entry("12", "給与口座");
  bank.accInfoRow = "銀行\t\t0\t\t\t";
  EXPECT_EQ(nk::StoreAccountEntry(bank, nullptr), 0);
  EXPECT_EQ(AccountList->Lines(), before);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith("アカウントの詳細情報を書き込めませんでした。"));
  // A change whose details fail keeps the old row and its balances.
  const QStringList viewer0 = Viewer();
  nk::AccountEntry change = Entry("12", "普通預金２", "2020/01/01", 5000);
  change.editMode = emRep;
  change.accData = AccountList->DataOfKey("1A000001");
  EXPECT_EQ(nk::StoreAccountEntry(change, nullptr), 0);
  EXPECT_EQ(AccountList->Lines(), before);
  EXPECT_EQ(Viewer(), viewer0);
}

}  // namespace
}  // namespace nktest
