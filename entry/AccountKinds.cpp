/*
 * Answers the account wizard's questions about a kind code, a page, an edit mode and a caller tag
 * from one constant table and fixed rules, keeping no state between calls. FindAccountKind
 * searches the table, and KindHasBalance uses it to decide whether the walk through the pages
 * visits Base2. NextAccPage and PrevAccPage are two switches that mirror each other, so a page
 * added to a path needs its case in both. ConfirmPageOf must name the same page at which
 * NextAccPage ends for that kind.
 */
#include "entry/AccountKinds.h"

#include "data/CataloguePickLists.h"

namespace nk {

const std::array<AccountKindInfo, 10>& AccountKinds() {
  static const std::array<AccountKindInfo, 10> kinds = {{
      {"11", "現金口座", '1', "1A0", "現金口座の設定", "現金口座の名前", "開始日付 :", "開始残高 :", true, true},
      {"12", "預金口座", '1', "1A0", "預金口座の設定", "預金口座の名前", "開始日付 :", "開始残高 :", true, true},
      {"13", "投資口座", '1', "1A0", "投資口座の設定", "投資口座の名前", "開始日付 :", "開始残高：預り金残高 :", true, true},
      {"19", "その他資産口座", '1', "1A0", "その他資産口座の設定", "その他資産口座の名前", "開始日付 :", "開始残高：資産額 :",
       true, false},
      {"1F", "資産統合アカウント", '1', "1F0", "資産統合アカウントの設定", "統合アカウントの名前", "", "", false, false},
      {"1I", "銘柄整理", '1', "1I0", "銘柄整理の設定", "銘柄整理の名前", "", "", false, false},
      {"21", "カード口座", '2', "2A0", "カード口座の設定", "カード口座の名前", "開始日付 :", "開始残高：負債額 :", false, false},
      {"22", "ローン口座", '2', "2A0", "ローン口座の設定", "ローン口座の名前", "ローン借入日 :", "ローン借入額 :", false, false},
      {"29", "その他負債口座", '2', "2A0", "その他負債口座の設定", "その他負債口座の名前", "開始日付 :", "開始残高：負債額 :",
       false, false},
      {"2F", "負債統合アカウント", '2', "2F0", "負債統合アカウントの設定", "統合アカウントの名前", "", "", false, false},
  }};
  return kinds;
}

// The pointer leads into the static table, so it stays valid while the program runs and the caller
// must not delete it.
const AccountKindInfo* FindAccountKind(const QString& sType) {
  for (const AccountKindInfo& k : AccountKinds())
    if (sType == QLatin1String(k.code)) return &k;
  return nullptr;
}

bool KindHasBalance(const QString& sType) {
  const AccountKindInfo* k = FindAccountKind(sType);
  // The null check has to come first, because a code outside the table has no label to look at.
  return k != nullptr && k->carryLabel[0] != '\0';
}

bool IsConfirmPage(AccPage page) {
  return page == AccPage::Disp || page == AccPage::DispBank || page == AccPage::DispInve ||
         page == AccPage::DispCard || page == AccPage::DispLoan;
}

AccPage ConfirmPageOf(const QString& sType) {
  if (sType == u"12") return AccPage::DispBank;
  if (sType == u"13") return AccPage::DispInve;
  if (sType == u"21") return AccPage::DispCard;
  if (sType == u"22") return AccPage::DispLoan;
  return AccPage::Disp;
}

AccPage NextAccPage(const QString& sType, AccPage page) {
  switch (page) {
    case AccPage::Menu: return AccPage::Base1;
    // A kind without a balance has nothing to enter on Base2 and goes straight to its confirmation
    // page. PrevAccPage makes the same choice for Disp on the way back.
    case AccPage::Base1: return KindHasBalance(sType) ? AccPage::Base2 : AccPage::Disp;
    case AccPage::Base2:
      if (sType == u"12") return AccPage::Bank;
      if (sType == u"13") return AccPage::Inve;
      if (sType == u"21") return AccPage::Card;
      if (sType == u"22") return AccPage::Loan1;
      return AccPage::Disp;
    case AccPage::Bank: return AccPage::DispBank;
    case AccPage::Inve: return AccPage::DispInve;
    case AccPage::Card: return AccPage::DispCard;
    case AccPage::Loan1: return AccPage::Loan2;
    case AccPage::Loan2: return AccPage::Loan3;
    case AccPage::Loan3: return AccPage::Loan4;
    case AccPage::Loan4: return AccPage::DispLoan;
    // The confirmation pages land here and return themselves, so the walk stops there.
    default: return page;
  }
}

AccPage PrevAccPage(const QString& sType, AccPage page) {
  switch (page) {
    case AccPage::DispLoan: return AccPage::Loan4;
    case AccPage::DispCard: return AccPage::Card;
    case AccPage::DispInve: return AccPage::Inve;
    case AccPage::DispBank: return AccPage::Bank;
    case AccPage::Disp: return KindHasBalance(sType) ? AccPage::Base2 : AccPage::Base1;
    case AccPage::Loan4: return AccPage::Loan3;
    case AccPage::Loan3: return AccPage::Loan2;
    case AccPage::Loan2: return AccPage::Loan1;
    case AccPage::Loan1: case AccPage::Card: case AccPage::Inve: case AccPage::Bank: return AccPage::Base2;
    case AccPage::Base2: return AccPage::Base1;
    default: return AccPage::Menu;
  }
}

KindButtonState KindButtonsFor(const QString& calledForm, TEditMode mode, bool investExists) {
  KindButtonState s;
  for (const AccountKindInfo& k : AccountKinds()) s.enabled << QLatin1String(k.code);
  // Outside adding, the caller tag and investExists play no part and the ten codes stay enabled.
  if (mode != emAdd) return s;
  if (calledForm == u"Trading" || calledForm == u"EdyLoad") {
    const QString only = calledForm == u"Trading" ? QStringLiteral("13") : QStringLiteral("19");
    s.enabled = {only};
    s.checked = only;
    s.skipMenu = calledForm == u"EdyLoad";
    return s;
  }
  // For callers other than Viewer the folders, the brand clean-up and the loan are taken out,
  // which leaves 11, 12, 13, 19, 21 and 29.
  if (calledForm != u"Viewer")
    for (const char* code : {"1F", "2F", "1I", "22"}) s.enabled.removeAll(QLatin1String(code));
  if (!investExists) s.enabled.removeAll(QStringLiteral("1I"));
  return s;
}

bool KindPagesBuilt(const QString& sType) { return FindAccountKind(sType) != nullptr; }

bool IsTermsEditable(const QString& sType, TEditMode mode, TDateTime actFirstDate, int cashAccountCount) {
  // The loan is decided first: the later tests would let a loan without journal lines be changed
  // after it was added.
  if (sType == u"22") return mode == emAdd;
  if (mode == emAdd) return true;
  if (actFirstDate > 0) return false;
  return sType != u"11" || cashAccountCount > 1;
}

QString CurrencyForTag(const QString& calledForm, const QString& baseMType) {
  for (const char* tag : {"Moving-ActImport:", "Moving-DownLoad:", "Moving-EdyLoad:"}) {
    const QString t = QLatin1String(tag);
    if (calledForm.startsWith(t)) {
      // Two characters are taken after the colon, so "Moving-DownLoad:US" gives "US". A tag that
      // ends sooner falls back to the base currency.
      const QString code = calledForm.mid(t.size(), 2);
      return code.size() == 2 ? code : baseMType;
    }
  }
  return baseMType;
}

QString AddCashAcc(const QString& list, const QString& code) {
  // Whole entries are compared, so a code that is merely part of a longer entry does not count as
  // present.
  if (list.split(u';').contains(code)) return list;
  return list.isEmpty() ? code : list + u';' + code;
}

QString RemoveCashAcc(const QString& list, const QString& code) {
  QStringList items = list.split(u';');
  const qsizetype i = items.indexOf(code);
  // Splitting an empty list yields one empty entry, which an empty code would match; hence the
  // second test.
  if (i < 0 || code.isEmpty()) return list;
  items.removeAt(i);
  return items.join(u';');
}

int DayListNumber(const QString& text) {
  if (text.isEmpty()) return 0;
  QStringList days;
  MakeFixedPickList(days, 2, QChar());
  // indexOf gives -1 for an unknown text, and adding 1 turns that into 0 and a position into a day
  // number.
  return static_cast<int>(days.indexOf(text)) + 1;
}

QString DayListText(int day) {
  if (day < 1 || day > 31) return QString();
  QStringList days;
  MakeFixedPickList(days, 2, QChar());
  return days.value(day - 1);
}

}  // namespace nk
