#include "entry/AccountStore.h"

#include <QStringList>

#include <algorithm>
#include <QWidget>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/RegisterRows.h"
#include "entry/AccountCalls.h"
#include "entry/AccountHoldings.h"
#include "platform/MessageDlg.h"
#include "store/BTree2.h"
#include "store/IndexRepair.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace nk {

namespace {

const QString kWait = QStringLiteral("Wait a moment..");

QChar AccTypeOf(const QString& sType) {
  const AccountKindInfo* k = FindAccountKind(sType);
  return k != nullptr ? QChar(QLatin1Char(k->accType)) : QChar(u'1');
}

bool IsFolderKind(const QString& sType) { return sType == u"1F" || sType == u"2F" || sType == u"1I"; }

bool IsCashKind(const QString& sType) {
  return sType == u"11" || sType == u"12" || sType == u"13" || sType == u"19";
}

// The code CashAccStr holds for the account: an investment account's deposit row.
QString CashCode(const QString& sType, const QString& code) {
  if (sType != u"13") return code;
  QString deposit;
  GetTradeAccNo(code, QStringLiteral("00000"), ttNone, deposit);
  return deposit.isEmpty() ? code : deposit;
}

void WriteCashAccStr() {
  IniWriteString(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("CashAccStr"),
                 CashAccStr);
}

// The wait box over the form (which it disables) for one scope.
class WaitBox {
 public:
  explicit WaitBox(QWidget* form) : form_(form) { Show(); }
  ~WaitBox() { Hide(); }
  void Show() {
    if (shown_) return;
    ShowWaitMessage(kWait, form_);
    shown_ = true;
  }
  void Hide() {
    if (!shown_) return;
    HideWaitMessage();
    shown_ = false;
  }
  void ShowAgain() { RestoreWaitBox(); }

 private:
  QWidget* form_;
  bool shown_ = false;
};

}  // namespace

bool MTypeRateRegistered(const QString& mtype, const QString& date) {
  if (IsBaseMType(mtype)) return true;
  if (DataForm == nullptr || MTypeList == nullptr) return false;
  DataForm->GetMRate(mtype, date);
  const int i = MTypeList->IndexOfKey(mtype);
  if (i < 0 || i >= static_cast<int>(MRateCache.size())) return false;
  const TMRatePeriod& p = MRateCache[static_cast<size_t>(i)];
  return !p.Date1.isEmpty() && p.Date1 <= date && date < p.Date2 && p.MRate > 0;
}

namespace {

// The stored details of kinds 12, 13, 21 and 22; false when they could not be written (reported).
bool WriteKindInfo(const AccountEntry& e, const QString& code) {
  bool written = true;
  if (e.sType == u"12" || e.sType == u"21") written = nk::WriteAccInfo(code, e.accInfoRow);
  else if (e.sType == u"13") written = WriteInvestInfo(code, e.holdings, e.accMType);
  else if (e.sType == u"22") written = nk::WriteAccInfo(code, e.loanData);
  if (written) return true;
  MessageDlg(QStringLiteral("アカウントの詳細情報を書き込めませんでした。") + QStringLiteral("\r\r") +
                 QStringLiteral("データファイルを確認してから、もう一度登録してください。"),
             mtError, mbOK);
  return false;
}

// The rates of the account's currency and, for an investment account, of its brands'
// currencies at the start date; false when a rate window was cancelled. The brands' currencies
// are checked for an investment account in the base currency too, not only for one in a foreign
// currency: its starting holdings in a foreign-currency brand are valued in the base currency at
// that date's rate all the same, and without it they would enter the viewer at no value.
bool CheckEntryRates(const AccountEntry& e, QWidget* form) {
  if (!KindHasBalance(e.sType)) return true;
  QStringList currencies;
  if (!IsBaseMType(e.accMType)) currencies << e.accMType;
  if (e.sType == u"13")
    for (const QString& m : HoldingsCurrencies(e.holdings))
      if (!currencies.contains(m)) currencies << m;
  for (const QString& m : currencies)
    if (CheckRates(m, e.dateText, form) < 0) return false;
  return true;
}

// False, after saying which date, when a day has no room for the lines the loan's schedule
// writes; asked before the old schedule and its lines go, so a refused schedule loses nothing.
bool LoanDaysTakeSchedule(const AccountEntry& e, const QString& accData) {
  if (e.sType != u"22" || DataForm == nullptr || e.loanGrid == nullptr) return true;
  const QString full = DataForm->LoanFullDay(e.loanGrid, accData, e.loanData);
  if (full.isEmpty()) return true;
  ShowInfoMessage(nk::DayFullMessage(full), ProgramTitle);
  return false;
}

// The loan's schedule and journal lines from the grid the loan window returned.
void WriteLoan(const AccountEntry& e) {
  if (e.sType != u"22" || DataForm == nullptr || e.loanGrid == nullptr) return;
  bool changed = false;
  WithIndexRepair(DataForm->ActualTable, [&] { DataForm->LoanWrite(e.loanGrid, e.accData, e.loanData, changed); });
  if (changed) DataForm->AccountWrite();
}

int StoreAdd(AccountEntry& e, QWidget* form) {
  WaitBox wait(form);
  int index = e.accIndex;
  QChar level = u'2';
  PlaceNewAccount(e.sType, e.accData, index, level);
  const QString code = NewAccountCode(*AccountList, e.sType);
  const QChar state = e.sType == u"13" ? u'-' : u'.';
  const QString field1 = IsFolderKind(e.sType) && e.sType != u"1I" ? QStringLiteral(".2") + code : state + QString(level) + code;
  const QString row = AccountRowText(field1, e);
  // The wait level stays up while the rates are asked (a rate window takes the box away while
  // it shows); the box comes back for the storing.
  if (!CheckEntryRates(e, form) || !LoanDaysTakeSchedule(e, row)) return 0;
  wait.ShowAgain();
  index = std::clamp(index, 0, AccountList->Count());
  AccountList->Insert(index, row);
  if (!WriteKindInfo(e, code)) {
    AccountList->Delete(index);
    return 0;
  }
  e.accData = row;
  if (DataForm != nullptr) DataForm->AccountWrite();
  // Reading the list back may have rebuilt derived rows: find the new row again.
  e.accIndex = IndexOfCode(*AccountList, code);
  if (e.accIndex >= 0) e.accData = (*AccountList)[e.accIndex];
  WriteLoan(e);
  if (IsCashKind(e.sType) && e.cashChecked) {
    CashAccStr = AddCashAcc(CashAccStr, CashCode(e.sType, code));
    WriteCashAccStr();
  }
  if (KindHasBalance(e.sType) && DataForm != nullptr && e.accIndex >= 0)
    DataForm->UpdateViewerAccount(e.accIndex, emAdd);
  AccountServices().ViewerReshow();
  return 1;
}

int StoreChange(AccountEntry& e, QWidget* form) {
  WaitBox wait(form);
  const int index = IndexOfCode(*AccountList, RowCode(e.accData));
  if (index < 0) return 0;
  const QString oldRow = (*AccountList)[index];
  const QString code = RowCode(oldRow);
  const QString row = AccountRowText(GetTabField(oldRow, 1), e);
  // The rates are asked before anything changes, so a cancelled rate window leaves the account
  // (and a loan's schedule) as it was.
  // The wait level stays up while the rates are asked (a rate window takes the box away while
  // it shows); the box comes back for the storing.
  if (!CheckEntryRates(e, form) || !LoanDaysTakeSchedule(e, row)) return 0;
  wait.ShowAgain();
  if (e.sType == u"22" && DataForm != nullptr && e.loanGrid != nullptr)
    WithIndexRepair(DataForm->LoanTable, [&] { DataForm->LoanDelete(code, false, index); });
  const bool balance = KindHasBalance(e.sType) && DataForm != nullptr;
  if (balance) DataForm->UpdateViewerAccount(index, emDel);
  AccountList->Put(index, row);
  if (!WriteKindInfo(e, code)) {
    AccountList->Put(index, oldRow);
    if (balance) DataForm->UpdateViewerAccount(index, emAdd);
    return 0;
  }
  if (DataForm != nullptr) DataForm->AccountWrite();
  e.accIndex = IndexOfCode(*AccountList, code);
  e.accData = e.accIndex >= 0 ? (*AccountList)[e.accIndex] : row;
  WriteLoan(e);
  if (IsCashKind(e.sType)) {
    const QString cash = CashCode(e.sType, code);
    const bool listed = CodeInList(cash, CashAccStr);
    if (e.cashChecked != listed) {
      CashAccStr = e.cashChecked ? AddCashAcc(CashAccStr, cash) : RemoveCashAcc(CashAccStr, cash);
      WriteCashAccStr();
      if (DataForm != nullptr) DataForm->ViewerCashUpdate();
    }
  }
  if (balance && e.accIndex >= 0) DataForm->UpdateViewerAccount(e.accIndex, emAdd);
  AccountServices().ViewerReshow();
  return 1;
}

int StoreDelete(AccountEntry& e, QWidget* form) {
  const int index = IndexOfCode(*AccountList, RowCode(e.accData));
  if (index < 0) return 0;
  const QString code = RowCode((*AccountList)[index]);
  const QChar level = RowLevel((*AccountList)[index]);
  if (e.sType == u"22" && DataForm != nullptr)
    WithIndexRepair(DataForm->LoanTable, [&] { DataForm->LoanDelete(code, true, index); });
  else if (KindHasBalance(e.sType) && DataForm != nullptr)
    WithIndexRepair(DataForm->ActualTable, [&] { DataForm->ActualDelete(code); });
  WaitBox wait(form);
  if (KindHasBalance(e.sType) && DataForm != nullptr) DataForm->UpdateViewerAccount(index, emDel);
  AccountList->Delete(index);
  // The details of the account go with it (a key left behind is only unused text); an
  // investment account takes its sub rows, starting trades and settled closing trades along.
  if (e.sType == u"13") DeleteInvestExtras(code, e.backIndexStr, index, level);
  else if (e.sType == u"12" || e.sType == u"21" || e.sType == u"22") DeleteAccInfo(code);
  if (DataForm != nullptr) DataForm->AccountWrite();
  if (IsCashKind(e.sType)) {
    const QString cash = CashCode(e.sType, code);
    if (CodeInList(cash, CashAccStr)) {
      CashAccStr = RemoveCashAcc(CashAccStr, cash);
      WriteCashAccStr();
    }
  }
  e.accIndex = index;
  AccountServices().ViewerReshow();
  return 1;
}

}  // namespace

QString NewAccountCode(const TStringListEs& list, const QString& sType) {
  const AccountKindInfo* k = FindAccountKind(sType);
  const QString prefix = k != nullptr ? QLatin1String(k->prefix) : QStringLiteral("1A0");
  return list.NewKey(prefix, 0, 99999);
}

void PlaceNewAccount(const QString& sType, const QString& selectedRow, int& index, QChar& level) {
  const TStringListEs& list = *AccountList;
  const QChar accType = AccTypeOf(sType);
  if (index >= 0 && CodeClass(RowCode(selectedRow)) != accType) index = -1;
  index = std::min(index, list.Count());
  // The row before the insertion point, and the investment account it belongs to (if any).
  const auto rowBefore = [&](int at) { return at > 0 ? list[at - 1] : QString(); };
  if (sType == u"1I") {
    QString found, invCode;
    int foundIndex = -1;
    if (index >= 0) {
      FindInvestAccRow(RowCode(rowBefore(index)), found, foundIndex, invCode);
      const QString sub = RowCode(found);
      if (!(GetTabField(found, 4) == u"13" || CodeSubKind(sub) == u'4' || CodeSubKind(sub) == u'5')) index = -1;
    }
    if (index < 0) {
      index = 0;
      for (int i = 0; i < list.Count(); ++i)
        if (GetTabField(list[i], 4) == u"13") {
          index = i + 1;
          break;
        }
    }
    const QString before = rowBefore(index);
    FindInvestAccRow(RowCode(before), found, foundIndex, invCode);
    if (GetTabField(found, 4) == u"13") {
      index = FindKeyLevelEnd(list, RowCode(found));
      level = QChar(RowLevel(found).unicode() + 1);
    } else {
      level = RowLevel(before);
      if (GetTabField(before, 4) == u"13") level = QChar(level.unicode() + 1);
    }
    if (level < u'2') level = u'2';
    return;
  }
  if (index < 0) {
    const int last = list.LastIndex(QString(accType));
    index = last + 1;
    if (last >= 0 && CodeKind(RowCode(list[last])) == u'N') index = last;
    level = u'2';
    return;
  }
  QString found, invCode;
  int foundIndex = -1;
  FindInvestAccRow(RowCode(rowBefore(index)), found, foundIndex, invCode);
  level = found.isEmpty() ? u'2' : RowLevel(found);
  if (level < u'2') level = u'2';
  while (index < list.Count() && RowLevel(list[index]) > level && CodeKind(RowCode(list[index])) != u'N') ++index;
}

QString AccountRowText(const QString& field1, const AccountEntry& e) {
  QStringList f{field1, e.name, e.comment, e.sType};
  if (KindHasBalance(e.sType)) {
    const bool liability = CodeClass(field1.mid(2, 8)) == u'2';
    f << e.accMType << e.dateText << CurrencyText(liability ? -e.carry : e.carry);
  }
  return f.join(u'\t');
}

AccountCheck CheckAccountEntry(const AccountEntry& e, const QString& nameLabel, const QString& dateLabel) {
  const auto fail = [](int n, const QString& message, AccPage page, AccField field, bool question = false) {
    return AccountCheck{n, message, page, field, question};
  };
  QString bare = e.name;
  bare.remove(u' ').remove(u'\x3000');
  if (bare.isEmpty()) return fail(1, nameLabel + QStringLiteral("を入力してください。"), AccPage::Base1, AccField::Name);
  if (!KindHasBalance(e.sType)) return {};
  if (e.accMType.isEmpty())
    return fail(2, QStringLiteral("通貨タイプを指定してください。"), AccPage::Base2, AccField::MType);
  // A text that is no date counts as none: it would be stored as the account's start date.
  if (e.dateText.isEmpty() || TextToDate(e.dateText) == 0)
    return fail(3, dateLabel + QStringLiteral("を入力してください。"), AccPage::Base2, AccField::Date);
  if (e.dateText < u"1980/01/01")
    return fail(4, QStringLiteral("1980年より前の日付は設定できません。"), AccPage::Base2, AccField::Date);
  if (e.dateText >= u"2100/01/01")
    return fail(5, QStringLiteral("2100年以降の日付は設定できません。"), AccPage::Base2, AccField::Date);
  if (e.editMode == emRep && e.sType != u"22" && e.actFirstDate > 0 && TextToDate(e.dateText) > e.actFirstDate)
    return fail(6,
                QStringLiteral("このアカウントのアクチュアルデータの、最も古い日付： ") + DateToText(e.actFirstDate) +
                    QStringLiteral("より新しい日付は設定できません。"),
                AccPage::Base2, AccField::Date);
  if ((e.sType == u"21" || e.sType == u"29") && e.carry < Currency())
    return fail(7,
                QStringLiteral("開始残高は、負債額をマイナス記号を付けないで入力してください。\rマイナス値で入力すると資産金額とみな"
                               "されます。\r\rこのまま登録してもいいですか？"),
                AccPage::Base2, AccField::Carry, true);
  return {};
}

QString LoanUseMessage(const QString& code) {
  if (CodeClass(code) != u'1') return QString();
  for (const QString& row : AccountList->Lines()) {
    if (GetTabField(row, 4) != u"22") continue;
    const QString loanCode = RowCode(row);
    const QString loan = GetAccInfo(loanCode);
    const QString name = GetAccName(loanCode, 0);
    const QString head = QStringLiteral("この口座はローン：") + name;
    if (GetTabField(loan, 4) == u"0" && GetTabField(loan, 5) == code)
      return head + QStringLiteral(" の入金口座に設定されています。") + QStringLiteral("\r\r") +
             QStringLiteral("ローン口座を削除してから、この口座を削除してください。");
    const QString change = QStringLiteral("\r\r") + QStringLiteral("ローン：") + name +
                           QStringLiteral(" の返済口座を変更してから、削除してください。");
    if (GetTabField(loan, 6) == code) return head + QStringLiteral(" の返済口座に設定されています。") + change;
    const QString number = GetTabField(loan, kAccInfoLoanKeyNo);
    if (number.isEmpty() || IsZeroText(number) || DataForm == nullptr) continue;
    bool used = false;
    WithIndexRepair(DataForm->ActualTable, [&] {
      used = false;
      OpenedTable open(*DataForm->ActualTable, 2);
      TActualTable& a = *DataForm->ActualTable;
      for (a.Find(number); !a.Eof() && KeyMainNo(a.JKey()) == number && !used; a.Next())
        used = a.JAccNo() == code || a.JCatNo() == code;
    });
    if (used) return head + QStringLiteral(" の返済口座に使用されています。") + change;
  }
  return QString();
}

QString DeleteQuestion(const AccountEntry& e) {
  if (!KindHasBalance(e.sType) || e.actFirstDate <= 0) return QString();
  if (e.sType == u"22")
    return QStringLiteral("このローンアカウントを削除してもいいですか？\r\r削除するとアクチュアルデータも同時に削除されます。");
  return QStringLiteral(
      "このアカウントを使用しているアクチュアルデータが存在します。\r\r削除してもいいですか？\r削除するとアクチュアルデータ"
      "も同時に削除されます。");
}

int CheckRates(const QString& mtype, const QString& dateText, QWidget* form) {
  if (mtype.isEmpty() || IsBaseMType(mtype) || MTypeRateRegistered(mtype, dateText)) return 0;
  const QString name = GetTabField(RowOfCode(*MTypeList, mtype), 2);
  MessageDlg(name + QStringLiteral("の") + dateText + QStringLiteral("の通貨レートは未登録です。") + QStringLiteral("\r\r") +
                 dateText + QStringLiteral("の通貨レートを登録してください。"),
             mtInformation, mbOK);
  // The form comes back as it was: under the storing's wait box it stays disabled.
  const bool enabled = form != nullptr && form->isEnabled();
  if (form != nullptr) form->setEnabled(false);
  const int result = AccountServices().ExecuteRate(QStringLiteral("Account"), rtMType, mtype, TextToDate(dateText));
  if (form != nullptr) form->setEnabled(enabled);
  return result == mrOk ? 1 : -1;
}

int StoreAccountEntry(AccountEntry& e, QWidget* form) {
  if (AccountList == nullptr) return 0;
  switch (e.editMode) {
    case emAdd: return StoreAdd(e, form);
    case emRep: return StoreChange(e, form);
    case emDel: return StoreDelete(e, form);
  }
  return 0;
}

}  // namespace nk
