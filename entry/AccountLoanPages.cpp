// The account wizard's loan pages (Panel_Loan1 .. Panel_Loan4), the loan confirmation page
// Panel_DispLoan, their pickers and handlers, the payments computed as the user types and the
// hand-off to the loan window. The LoanData row and the checks are entry/AccountLoan.h.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/FieldDisplay.h"
#include "controls/LPopList.h"
#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/RegisterRows.h"
#include "entry/Account.h"
#include "entry/AccountCalls.h"
#include "entry/ActualCalls.h"
#include "entry/Category.h"
#include "platform/CurrencyChecked.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

using nk::AccPage;

namespace {

// Shared by the labels, fields and radio buttons of the entry pages, so that a caption and its
// field placed at the same y line up.
constexpr int kRowH = 24;

// The parent owns the label, as with the other widgets built by these helpers, so nobody deletes
// it by hand.
QLabel* LoanLabel(QWidget* parent, const QString& text, int x, int y, int w = 130) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, kRowH);
  return l;
}

TEditEs* LoanEdit(QWidget* parent, int x, int y, int w, TEditType type = etStr) {
  auto* e = new TEditEs(parent);
  e->setGeometry(x, y, w, kRowH);
  e->SetEditType(type);
  return e;
}

// The position is taken from the field, so the field needs its geometry first: at x 60 with width
// 240 the button lands at 301. Without a focus policy a click leaves the focus in the field, which
// is why LoanPopupBtnClick clears the focus itself.
QToolButton* LoanButton(QWidget* parent, TEditEs* edit, nk::FieldGlyph glyph) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  b->setIcon(nk::FieldGlyphIcon(glyph));
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(edit->x() + edit->width() + 1, edit->y() + 1, 20, kRowH - 2);
  return b;
}

TRadioGroupEs* Group(QWidget* parent, const QString& caption, const QStringList& items, int columns, int x, int y, int w,
                     int h) {
  auto* g = new TRadioGroupEs(parent);
  g->SetCaption(caption);
  g->SetColumns(columns);
  g->SetItems(items);
  g->setGeometry(x, y, w, h);
  return g;
}

// A group without a choice has index -1 and gives an empty text instead of reading outside the
// list.
QString ItemText(TRadioGroupEs* g) {
  const int i = g->ItemIndex();
  return i >= 0 && i < g->Items().size() ? g->Items().at(i) : QString();
}

// The background is set by hand along with the enabled state, so that a locked field looks like
// the surrounding form. The button may be null for a field that has none.
void SetFieldState(TEditEs* edit, QToolButton* btn, bool on) {
  edit->setEnabled(on);
  QPalette p = edit->palette();
  p.setColor(QPalette::Base, on ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button));
  edit->setPalette(p);
  if (btn != nullptr) btn->setEnabled(on);
}

// Both colour roles are set because the function serves labels, which draw with WindowText, as
// well as radio buttons.
void SetCaptionColor(QWidget* w, bool black) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, black ? QColor(Qt::black) : QColor(Qt::gray));
  p.setColor(QPalette::ButtonText, black ? QColor(Qt::black) : QColor(Qt::gray));
  w->setPalette(p);
}

// An amount with the currency's decimals and thousands grouping; 0 shows as "0" (the opening
// balance on the confirmation page is a figure, never a blank).
QString FormatMoney(Currency value, const QString& mtype) {
  // The clamp comes before the cast, as a negative number of decimals would otherwise wrap to a
  // large unsigned value.
  const auto d = static_cast<uint8_t>(std::clamp(GetMTypeDecimals(mtype), 0, 4));
  return FormatValueZero(QString(), d, d, value.ToExtended(), QStringLiteral("n"), QString());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

void TAccountForm::BuildLoanPages() {
  // Creates the entry pages first, then attaches the shared field handling, and builds the
  // confirmation page last. The handling is attached near the end because its lists name fields
  // from several pages, which must exist by then.
  nk::AccountLoanFields& l = Loan;
  // Panel_Loan1: the borrowed amount, the repayment account and the interest category.
  Panel_Loan1 = NewPage();
  auto* h1 = LoanLabel(Panel_Loan1, QStringLiteral("借り入れた金額の処理方法 :"), 16, 8, 300);
  QFont bold = h1->font();
  bold.setBold(true);
  h1->setFont(bold);
  // The three radio buttons exclude one another through their common parent, the page. Another
  // radio button placed directly on this page would join the same choice.
  l.ValueTypeRadioBtn1 = new QRadioButton(QStringLiteral("他の口座を指定して入金する"), Panel_Loan1);
  l.ValueTypeRadioBtn1->setGeometry(32, 34, 260, kRowH);
  l.ValueAccNoEdit = LoanEdit(Panel_Loan1, 60, 60, 240);
  l.ValueAccNoBtn = LoanButton(Panel_Loan1, l.ValueAccNoEdit, nk::FieldGlyph::Popup);
  l.ValueTypeRadioBtn2 = new QRadioButton(QStringLiteral("カテゴリーを指定して支出する"), Panel_Loan1);
  l.ValueTypeRadioBtn2->setGeometry(32, 92, 260, kRowH);
  l.ValueCatNoEdit = LoanEdit(Panel_Loan1, 60, 118, 240);
  l.ValueCatNoBtn = LoanButton(Panel_Loan1, l.ValueCatNoEdit, nk::FieldGlyph::Popup);
  l.ValueTypeRadioBtn3 = new QRadioButton(QStringLiteral("なにもしない"), Panel_Loan1);
  l.ValueTypeRadioBtn3->setGeometry(32, 150, 260, kRowH);
  auto* h2 = LoanLabel(Panel_Loan1, QStringLiteral("元金返済と利息の支払いを行う口座"), 16, 196, 300);
  h2->setFont(bold);
  LoanLabel(Panel_Loan1, QStringLiteral("返済口座"), 32, 226);
  l.LoanPayAccNoEdit = LoanEdit(Panel_Loan1, 160, 226, 240);
  l.LoanPayAccNoBtn = LoanButton(Panel_Loan1, l.LoanPayAccNoEdit, nk::FieldGlyph::Popup);
  LoanLabel(Panel_Loan1, QStringLiteral("利息カテゴリー"), 32, 258);
  l.LoanPayCatNoEdit = LoanEdit(Panel_Loan1, 160, 258, 240);
  l.LoanPayCatNoBtn = LoanButton(Panel_Loan1, l.LoanPayCatNoEdit, nk::FieldGlyph::Popup);
  // The clicked signal comes from the user and not from setChecked. Code that sets a button itself
  // therefore has to call ValueTypeRadioBtnClick afterwards, as ClearLoanPages and LoadLoanData
  // do.
  for (QRadioButton* b : {l.ValueTypeRadioBtn1, l.ValueTypeRadioBtn2, l.ValueTypeRadioBtn3})
    connect(b, &QRadioButton::clicked, this, [this] { ValueTypeRadioBtnClick(); });

  // Panel_Loan2: bonus repayments.
  Panel_Loan2 = NewPage();
  l.BonusTypeGroup = Group(Panel_Loan2, QStringLiteral(" "),
                           {QStringLiteral("ボーナス返済を併用しない"), QStringLiteral("ボーナス返済を併用する")}, 1, 24, 12,
                           300, 64);
  l.BonusTotalLabel = LoanLabel(Panel_Loan2, QStringLiteral("ボーナス返済総額\n(元金充当分)"), 32, 96, 150);
  l.BonusTotalLabel->setFixedHeight(36);
  l.BonusTotalEdit = LoanEdit(Panel_Loan2, 190, 100, 150, etNum);
  l.BonusTotalEdit->setMaxLength(15);
  l.BonusTotalBtn = LoanButton(Panel_Loan2, l.BonusTotalEdit, nk::FieldGlyph::Calculator);
  l.BonusMonthGroup = Group(Panel_Loan2, QStringLiteral("ボーナス返済月"),
                            {QStringLiteral("6･12月"), QStringLiteral("7･1月"), QStringLiteral("8･2月")}, 3, 24, 150, 330, 52);
  // Recalculation hangs on the groups whose values enter the payments. The interest timing,
  // holiday, day count and remainder groups get no handler, since CalcPayValues does not use them.
  l.BonusTypeGroup->OnClick = [this](QObject*) { BonusTypeGroupClick(); };
  l.BonusMonthGroup->OnClick = [this](QObject*) { CalcPayValues(); };

  // Panel_Loan3: method, count, rate, payment day, first payment and the payments.
  Panel_Loan3 = NewPage();
  l.LoanTypeGroup = Group(Panel_Loan3, QStringLiteral("元利金の返済方法"), {QStringLiteral("元利均等"), QStringLiteral("元金均等")},
                          2, 16, 2, 226, 54);
  l.RateTypeGroup = Group(Panel_Loan3, QStringLiteral("利息の支払方法"), {QStringLiteral("後利"), QStringLiteral("先利")}, 2, 258,
                          2, 226, 54);
  LoanLabel(Panel_Loan3, QStringLiteral("返済回数"), 24, 64);
  l.PayCountEdit = LoanEdit(Panel_Loan3, 150, 64, 60, etInt);
  // Four digits can be typed, so 1000 or more may be entered here; check 9 of CheckLoanTerms
  // refuses it later.
  l.PayCountEdit->setMaxLength(4);
  LoanLabel(Panel_Loan3, QStringLiteral("回"), 214, 64, 20);
  LoanLabel(Panel_Loan3, QStringLiteral("利率：年利"), 24, 92);
  l.PayRateEdit = LoanEdit(Panel_Loan3, 150, 92, 80, etNum);
  l.PayRateEdit->setMaxLength(8);
  l.PayRateEdit->SetDecimal(2);
  l.PayRateEdit->SetLargeDecimal(6);
  LoanLabel(Panel_Loan3, QStringLiteral("％"), 234, 92, 20);
  LoanLabel(Panel_Loan3, QStringLiteral("返済間隔"), 260, 64, 80);
  l.IntervalText = LoanLabel(Panel_Loan3, QStringLiteral("毎月"), 350, 64, 60);
  LoanLabel(Panel_Loan3, QStringLiteral("毎月の返済日"), 260, 92, 90);
  l.PayDayEdit = LoanEdit(Panel_Loan3, 350, 92, 70);
  // The day is picked from a list and not typed, because DayListNumber finds it by comparing the
  // exact text of an item.
  l.PayDayEdit->setReadOnly(true);
  l.PayDayEdit->setProperty("alwaysReadOnly", true);
  l.PayDayBtn = LoanButton(Panel_Loan3, l.PayDayEdit, nk::FieldGlyph::Popup);
  l.FirstTypeGroup = Group(Panel_Loan3, QStringLiteral("初回返済日"), {QStringLiteral("当月返済日"), QStringLiteral("次月返済日")},
                           2, 16, 122, 468, 54);
  LoanLabel(Panel_Loan3, QStringLiteral("毎月の返済額"), 24, 184);
  l.MonthPayValueEdit = LoanEdit(Panel_Loan3, 150, 184, 140, etNum);
  l.MonthPayValueEdit->setMaxLength(15);
  l.MonthPayValueBtn = LoanButton(Panel_Loan3, l.MonthPayValueEdit, nk::FieldGlyph::Calculator);
  l.BonusPayValueLabel = LoanLabel(Panel_Loan3, QStringLiteral("（ボーナス分）"), 24, 212);
  l.BonusPayValueEdit = LoanEdit(Panel_Loan3, 150, 212, 140, etNum);
  l.BonusPayValueEdit->setMaxLength(15);
  l.BonusPayValueBtn = LoanButton(Panel_Loan3, l.BonusPayValueEdit, nk::FieldGlyph::Calculator);
  // These items follow the base currency for the time being. SetUnitTypeItems replaces them once
  // the currency of the account is known.
  l.UnitTypeGroup = Group(Panel_Loan3, QStringLiteral("返済額の最小単位"), nk::UnitTypeItems(BaseMTypeDecimals), 5, 16, 244, 468, 54);
  l.LoanTypeGroup->OnClick = [this](QObject*) { LoanTypeGroupClick(); };
  l.FirstTypeGroup->OnClick = [this](QObject*) { CalcPayValues(); };
  l.UnitTypeGroup->OnClick = [this](QObject*) { CalcPayValues(); };

  // Panel_Loan4: holidays, day count and the remainder.
  Panel_Loan4 = NewPage();
  l.RestTypeGroup = Group(Panel_Loan4, QStringLiteral("返済日が休日の場合の扱い"),
                          {QStringLiteral("翌日"), QStringLiteral("前日"), QStringLiteral("当日")}, 3, 24, 16, 440, 50);
  l.DateTypeGroup = Group(Panel_Loan4, QStringLiteral("借入日を日数計算に含めるか、含めないかの指定"),
                          {QStringLiteral("含める(両端)"), QStringLiteral("含めない(片端)")}, 2, 24, 84, 440, 50);
  l.OddTypeGroup = Group(Panel_Loan4, QStringLiteral("端数処理"), {QStringLiteral("初回に繰入れ"), QStringLiteral("最終回に繰入れ")},
                         2, 24, 152, 440, 50);

  // Field buttons, the Down key and double clicks, and the exit handling.
  const auto wire = [this](TEditEs* edit, QToolButton* btn, bool popup) {
    // One action serves the button, the double click and the Down key, so they obey the same
    // conditions. A button on a disabled page counts as disabled in Qt, which keeps the pickers
    // and the calculator shut while the terms are locked.
    const auto press = [this, edit, btn, popup] {
      if (!btn->isEnabled() || !edit->isVisible() || !edit->isEnabled()) return;
      if (popup) {
        // The payment day is the one popup field here that holds no account or category code, so
        // it does not go through LoanPopupBtnClick.
        if (edit == Loan.PayDayEdit) PopupBtnClick(edit, btn);
        else LoanPopupBtnClick(edit, btn);
      } else {
        CalcBtnClick(edit, btn);
      }
    };
    connect(btn, &QToolButton::clicked, this, press);
    edit->OnDblClickEs = [press](QObject*) { press(); };
    edit->OnKeyDown = [press](QObject*, int& key, TShiftState shift) {
      // Down with Ctrl or Shift is left to the field.
      if (key == Qt::Key_Down && (shift & (ssCtrl | ssShift)) == 0) {
        key = 0;
        press();
      }
    };
  };
  for (auto [e, b] : {std::pair{l.ValueAccNoEdit, l.ValueAccNoBtn}, std::pair{l.ValueCatNoEdit, l.ValueCatNoBtn},
                      std::pair{l.LoanPayAccNoEdit, l.LoanPayAccNoBtn}, std::pair{l.LoanPayCatNoEdit, l.LoanPayCatNoBtn},
                      std::pair{l.PayDayEdit, l.PayDayBtn}}) {
    e->setReadOnly(true);
    e->setProperty("alwaysReadOnly", true);
    wire(e, b, true);
  }
  for (auto [e, b] : {std::pair{l.BonusTotalEdit, l.BonusTotalBtn}, std::pair{l.MonthPayValueEdit, l.MonthPayValueBtn},
                      std::pair{l.BonusPayValueEdit, l.BonusPayValueBtn}})
    wire(e, b, false);
  // DateEdit and CarryEdit lie outside the four loan pages, and their OnExit is replaced here.
  // LoanEditExit therefore starts by leaving when the kind is not a loan.
  for (TEditEs* e : {DateEdit, CarryEdit, l.BonusTotalEdit, l.PayCountEdit, l.PayDayEdit, l.PayRateEdit,
                     l.MonthPayValueEdit, l.BonusPayValueEdit})
    e->OnExit = [this, e](QObject*) { LoanEditExit(e); };
  // The unit matters to the user with equal principal only; LoanTypeGroupClick shows the group
  // when that method is chosen.
  l.UnitTypeGroup->hide();
  l.UnitTypeGroup->SetItemIndex(1);

  BuildDispLoanPage();
}

// Each value label is stored in Loan.Disp under a text key, and FillLoanConfirmPage reaches it by
// the same key. A key has to be changed in both places together.
void TAccountForm::BuildDispLoanPage() {
  Panel_DispLoan = NewPage();
  auto& d = Loan.Disp;
  QFont small = Panel_DispLoan->font();
  small.setPixelSize(12);
  // Six round-cornered sub-panels of caption : value rows.
  const auto panel = [this](int x, int y, int w, int h) {
    auto* p = new QFrame(Panel_DispLoan);
    p->setGeometry(x, y, w, h);
    p->setObjectName(QStringLiteral("LoanSubPanel"));
    // The selector by object name keeps the border and background on the frame. A plain rule
    // without it would pass on to the labels inside.
    p->setStyleSheet(QStringLiteral("#LoanSubPanel { border: 1px solid #8098b0; border-radius: 12px; background: #f4f8fc; }"));
    return p;
  };
  // A value wider than its place (a long account name) is cut with "…" and shown whole in its tool
  // tip: the wizard's fixed size leaves the six panels no room for a second line of each.
  const auto row = [&](QFrame* p, int y, const QString& caption, const QString& key, int capW = 92) {
    auto* c = new QLabel(caption, p);
    c->setFont(small);
    c->setGeometry(10, y, capW, 18);
    auto* v = new QLabel(p);
    v->setFont(small);
    v->setGeometry(12 + capW, y, p->width() - capW - 20, 18);
    d[key] = v;
  };
  QFrame* a = panel(6, 4, 240, 98);
  auto* kind = new QLabel(a);
  kind->setGeometry(10, 4, 220, 18);
  QFont bold = small;
  bold.setBold(true);
  kind->setFont(bold);
  d[QStringLiteral("kind")] = kind;
  new QLabel(QStringLiteral("名前"), a);
  // The label just created is the last child of its type, so this line must stay directly behind
  // the creation. A label added in between would be moved instead.
  a->findChildren<QLabel*>().last()->setGeometry(10, 26, 60, 20);
  // This field and CommentEditL are second copies for the confirmation page; FillLoanConfirmPage
  // fills them from NameEdit and CommentEdit.
  NameEditL = new TEditEs(a);
  NameEditL->setGeometry(72, 25, 158, 22);
  NameEditL->setMaxLength(20);
  new QLabel(QStringLiteral("コメント"), a);
  a->findChildren<QLabel*>().last()->setGeometry(10, 50, 60, 20);
  CommentEditL = new TEditEs(a);
  CommentEditL->setGeometry(72, 49, 158, 22);
  row(a, 76, QStringLiteral("通貨タイプ"), QStringLiteral("mtype"), 60);
  QFrame* b = panel(6, 106, 240, 84);
  row(b, 6, QStringLiteral("ローン借入日"), QStringLiteral("date"));
  row(b, 24, QStringLiteral("ローン借入額"), QStringLiteral("carry"));
  new QLabel(QStringLiteral("開始日付"), b);
  b->findChildren<QLabel*>().last()->setGeometry(10, 42, 92, 18);
  b->findChildren<QLabel*>().last()->setFont(small);
  // DateTextL and CarryTextL show the start date and opening balance of the account, apart from
  // the borrowing date and amount above them. They also hold data: ExecuteLoanWindow builds the
  // account row from their texts and writes the returned values back into them.
  DateTextL = new QLabel(b);
  DateTextL->setGeometry(104, 42, 128, 18);
  DateTextL->setFont(small);
  new QLabel(QStringLiteral("開始残高"), b);
  b->findChildren<QLabel*>().last()->setGeometry(10, 60, 92, 18);
  b->findChildren<QLabel*>().last()->setFont(small);
  CarryTextL = new QLabel(b);
  CarryTextL->setGeometry(104, 60, 128, 18);
  CarryTextL->setFont(small);
  QFrame* c = panel(6, 194, 240, 84);
  row(c, 6, QStringLiteral("借入金の処理"), QStringLiteral("value"));
  row(c, 24, QStringLiteral("返済口座"), QStringLiteral("payacc"));
  // The interest category (its group's name and its own) takes the line below its caption: beside
  // it, the template's "利息・手数料など/借入金利息" was cut.
  row(c, 42, QStringLiteral("利息カテゴリー"), QStringLiteral("paycat"));
  d[QStringLiteral("paycat")]->setGeometry(22, 60, c->width() - 32, 18);
  QFrame* e = panel(6, 282, 240, 72);
  row(e, 6, QStringLiteral("ボーナス返済総額"), QStringLiteral("bonustotal"), 100);
  row(e, 24, QStringLiteral("ボーナス返済月"), QStringLiteral("bonusmonth"), 100);
  row(e, 42, QStringLiteral("ボーナス返済額"), QStringLiteral("bonuspay"), 100);
  QFrame* m = panel(252, 4, 242, 150);
  row(m, 6, QStringLiteral("返済方法"), QStringLiteral("method"));
  row(m, 24, QStringLiteral("利息の支払方法"), QStringLiteral("timing"));
  row(m, 42, QStringLiteral("返済回数"), QStringLiteral("count"));
  row(m, 60, QStringLiteral("年利"), QStringLiteral("rate"));
  row(m, 78, QStringLiteral("返済日"), QStringLiteral("payday"));
  row(m, 96, QStringLiteral("初回返済日"), QStringLiteral("first"));
  row(m, 114, QStringLiteral("毎月の返済額"), QStringLiteral("monthpay"));
  QFrame* r = panel(252, 158, 242, 66);
  row(r, 6, QStringLiteral("休日の扱い"), QStringLiteral("rest"));
  row(r, 24, QStringLiteral("日数計算"), QStringLiteral("datetype"));
  row(r, 42, QStringLiteral("端数処理"), QStringLiteral("odd"));
}

// ---------------------------------------------------------------------------------------------
// Loading and reading the pages

void TAccountForm::LoadLoanPages() {
  // Date and balance must be read before anything is loaded. DateEdit and CarryEdit hold the
  // account's values at this point, and LoadLoanData then puts the borrowing date and amount into
  // the same two fields.
  const QString date = DateEdit->text();
  // The balance field shows an opening balance of 0 empty; the confirmation page shows "0".
  const QString carry = FormatMoney(Currency::FromDouble(CarryEdit->AsFloat()), AccMType);
  if (EditMode != emAdd) {
    DateTextL->setText(date);
    CarryTextL->setText(carry);
    LoadLoanData(GetAccInfo(SAccNo));
  } else {
    ClearLoanPages();
    DateTextL->clear();
    CarryTextL->clear();
    // This has to follow ClearLoanPages, which empties LoanActNo. Without a data form the number
    // stays empty.
    LoanActNo = DataForm != nullptr ? DataForm->GetNewMActNo(false) : QString();
  }
  const bool terms = IsTermsEditable();
  // Panel_Base2 is locked with the loan pages because it carries the borrowing date and amount.
  // For a loan this means that the terms are open while adding and closed afterwards.
  for (QWidget* p : {Panel_Base2, Panel_Loan1, Panel_Loan2, Panel_Loan3, Panel_Loan4}) p->setEnabled(terms);
}

// Brings the pages to the state of a new loan: codes, texts, group choices and terms in force
// together. A field added to the loan pages needs its reset here, or the value of the loan shown
// before would remain.
void TAccountForm::ClearLoanPages() {
  nk::AccountLoanFields& l = Loan;
  DateEdit->clear();
  CarryEdit->clear();
  LoanActNo.clear();
  l.ValueTypeRadioBtn1->setChecked(true);
  ValueAccNo.clear();
  ValueCatNo.clear();
  LoanPayAccNo.clear();
  LoanPayCatNo.clear();
  for (TEditEs* e : {l.ValueAccNoEdit, l.ValueCatNoEdit, l.LoanPayAccNoEdit, l.LoanPayCatNoEdit}) e->clear();
  // The interest category: the first expense category named "借入金利子", else 7A800000.
  for (const QString& row : CategoryList->Lines())
    if (nk::RowCode(row).startsWith(u'7') && GetTabField(row, 2) == u"借入金利子") {
      LoanPayCatNo = nk::RowCode(row);
      break;
    }
  // The fallback is taken only when that code is in the list. If neither is found the category
  // stays empty, and check 5 asks for it once the rate is above 0.
  if (LoanPayCatNo.isEmpty() && CategoryList->IndexOfKey(QStringLiteral("7A800000")) >= 0) LoanPayCatNo = QStringLiteral("7A800000");
  if (!LoanPayCatNo.isEmpty()) l.LoanPayCatNoEdit->setText(GetCatName(LoanPayCatNo, QStringLiteral("/")));
  // Setting the groups can run their handlers, and a calculation in the middle would mix old and
  // cleared values.
  FCalcSuspended = true;
  l.BonusTypeGroup->SetItemIndex(0);
  l.BonusTotalEdit->clear();
  l.BonusMonthGroup->DeleteKeyNoIndex = true;
  l.BonusMonthGroup->SetItemIndex(-1);
  l.LoanTypeGroup->SetItemIndex(0);
  l.RateTypeGroup->SetItemIndex(0);
  l.PayCountEdit->clear();
  l.PayRateEdit->clear();
  l.PayDayEdit->clear();
  l.FirstTypeGroup->SetItemIndex(0);
  // The items come before the index, as SetUnitTypeItems puts back whatever index was selected
  // earlier.
  SetUnitTypeItems(GetMTypeDecimals(AccMType));
  l.UnitTypeGroup->SetItemIndex(1);
  l.UnitTypeGroup->hide();
  l.MonthPayValueEdit->clear();
  l.BonusPayValueEdit->clear();
  l.RestTypeGroup->SetItemIndex(0);
  l.DateTypeGroup->SetItemIndex(0);
  l.OddTypeGroup->SetItemIndex(0);
  New_LoanPayAccNo.clear();
  New_PayCount = 0;
  New_PayRate = 0;
  New_MonthPayValue = Currency();
  New_BonusPayValue = Currency();
  // Released before the handlers run, unlike in LoadLoanData: no payments have to be preserved
  // here. With an empty count CalcPayValues leaves both payment fields blank.
  FCalcSuspended = false;
  BonusTypeGroupClick();
  LoanTypeGroupClick();
  ValueTypeRadioBtnClick();
  SetFirstPayCaptions();
}

// Gathers the pages into one struct for the calculation, the checks, the confirmation page and the
// row. Account and category codes come from the members, because their fields show names. The
// terms in force are passed on as they were loaded; MakeLoanData decides whether the page values
// replace them.
nk::LoanPageValues TAccountForm::LoanPageValues() const {
  const nk::AccountLoanFields& l = Loan;
  nk::LoanPageValues v;
  v.loanDate = DateEdit->text();
  v.amount = Currency::FromDouble(CarryEdit->AsFloat());
  v.loanActNo = LoanActNo;
  v.valueType = l.ValueTypeRadioBtn1->isChecked() ? 0 : l.ValueTypeRadioBtn2->isChecked() ? 1 : 2;
  v.valueAccNo = ValueAccNo;
  v.valueCatNo = ValueCatNo;
  v.payAccNo = LoanPayAccNo;
  v.payCatNo = LoanPayCatNo;
  v.bonus = l.BonusTypeGroup->ItemIndex() == 1;
  v.bonusTotal = Currency::FromDouble(l.BonusTotalEdit->AsFloat());
  v.bonusMonth = l.BonusMonthGroup->ItemIndex();
  // A group without a choice gives -1, which is raised to 0 here. The bonus month keeps its -1,
  // since check 7 relies on it to find a missing choice.
  v.loanType = std::max(0, l.LoanTypeGroup->ItemIndex());
  v.rateType = std::max(0, l.RateTypeGroup->ItemIndex());
  v.payCount = static_cast<int>(ParseInt(l.PayCountEdit->text()));
  v.payRate = static_cast<double>(ParseFloat(l.PayRateEdit->text()));
  v.payDay = nk::DayListNumber(l.PayDayEdit->text());
  v.firstType = l.FirstTypeGroup->ItemIndex() == 1 ? 1 : 0;
  // Passed on without a limit; LoanTypeGroupClick has already replaced an index outside 0 to 4 by
  // 1.
  v.unitType = l.UnitTypeGroup->ItemIndex();
  v.monthPay = Currency::FromDouble(l.MonthPayValueEdit->AsFloat());
  v.bonusPay = Currency::FromDouble(l.BonusPayValueEdit->AsFloat());
  v.restType = std::max(0, l.RestTypeGroup->ItemIndex());
  v.dateType = std::max(0, l.DateTypeGroup->ItemIndex());
  v.oddType = std::max(0, l.OddTypeGroup->ItemIndex());
  v.newPayAccNo = New_LoanPayAccNo;
  v.newPayCount = New_PayCount;
  v.newPayRate = New_PayRate;
  v.newMonthPay = New_MonthPayValue;
  v.newBonusPay = New_BonusPayValue;
  return v;
}

QString TAccountForm::MakeLoanData() const { return nk::MakeLoanData(LoanPageValues(), IsTermsEditable()); }

// Fills the pages from a row in three stages: the original terms, then the terms in force over
// them, then the handlers that set which fields are enabled and visible. It runs when an existing
// loan is opened and again after the loan window returns.
void TAccountForm::LoadLoanData(const QString& data) {
  nk::AccountLoanFields& l = Loan;
  const nk::LoanPageValues v = nk::LoadLoanData(data);
  // The payments come as loaded (the loan window built its schedule with them): nothing is
  // recomputed while the pages are filled.
  FCalcSuspended = true;
  DateEdit->setText(v.loanDate);
  CarryEdit->SetAsFloat(v.amount.ToExtended());
  LoanActNo = v.loanActNo;
  (v.valueType == 0 ? l.ValueTypeRadioBtn1 : v.valueType == 1 ? l.ValueTypeRadioBtn2 : l.ValueTypeRadioBtn3)->setChecked(true);
  ValueAccNo = v.valueAccNo;
  ValueCatNo = v.valueCatNo;
  LoanPayAccNo = v.payAccNo;
  LoanPayCatNo = v.payCatNo;
  l.LoanPayAccNoEdit->setText(LoanPayAccNo.isEmpty() ? QString() : GetAccName(LoanPayAccNo, 0));
  l.LoanPayCatNoEdit->setText(LoanPayCatNo.isEmpty() ? QString() : GetCatName(LoanPayCatNo, QStringLiteral("/")));
  l.BonusTypeGroup->SetItemIndex(v.bonus ? 1 : 0);
  if (v.bonus) l.BonusTotalEdit->SetAsFloat(v.bonusTotal.ToExtended());
  else l.BonusTotalEdit->clear();
  l.BonusMonthGroup->DeleteKeyNoIndex = true;
  l.BonusMonthGroup->SetItemIndex(v.bonusMonth);
  l.LoanTypeGroup->SetItemIndex(v.loanType);
  l.RateTypeGroup->SetItemIndex(v.rateType);
  l.PayCountEdit->setText(v.payCount > 0 ? QString::number(v.payCount) : QString());
  // A stored rate of 0 and a missing rate both load as 0. Looking at field 14 itself keeps them
  // apart: the first shows as a figure and the second as an empty field.
  if (v.payRate != 0 || !GetTabField(data, 14).isEmpty()) l.PayRateEdit->SetAsFloat(v.payRate);
  else l.PayRateEdit->clear();
  l.PayDayEdit->setText(nk::DayListText(v.payDay));
  l.FirstTypeGroup->SetItemIndex(v.firstType);
  // The items of the currency must be in place before the loaded index is set, since refilling the
  // group restores the index it had before.
  SetUnitTypeItems(GetMTypeDecimals(AccMType));
  l.UnitTypeGroup->SetItemIndex(v.unitType);
  l.UnitTypeGroup->setVisible(v.loanType == 1);
  l.MonthPayValueEdit->SetAsFloat(v.monthPay.ToExtended());
  l.BonusPayValueEdit->SetAsFloat(v.bonusPay.ToExtended());
  l.RestTypeGroup->SetItemIndex(v.restType);
  l.DateTypeGroup->SetItemIndex(v.dateType);
  l.OddTypeGroup->SetItemIndex(v.oddType);
  New_LoanPayAccNo = v.newPayAccNo;
  New_PayCount = v.newPayCount;
  New_PayRate = v.newPayRate;
  New_MonthPayValue = v.newMonthPay;
  New_BonusPayValue = v.newBonusPay;
  // The terms in force replace the shown ones.
  if (!New_LoanPayAccNo.isEmpty()) l.LoanPayAccNoEdit->setText(GetAccName(New_LoanPayAccNo, 0));
  if (New_PayCount != 0) l.PayCountEdit->setText(QString::number(New_PayCount));
  if (New_PayRate != 0) l.PayRateEdit->SetAsFloat(New_PayRate);
  if (New_MonthPayValue != Currency()) l.MonthPayValueEdit->SetAsFloat(New_MonthPayValue.ToExtended());
  if (New_BonusPayValue != Currency()) l.BonusPayValueEdit->SetAsFloat(New_BonusPayValue.ToExtended());
  BonusTypeGroupClick();
  LoanTypeGroupClick();
  ValueTypeRadioBtnClick();
  SetFirstPayCaptions();
  // Released after the handlers, because BonusTypeGroupClick and LoanTypeGroupClick end in
  // CalcPayValues. While adding, that call would clear the loaded payments and work out new ones.
  FCalcSuspended = false;
}

// ---------------------------------------------------------------------------------------------
// Computed values and captions

void TAccountForm::CalcPayValues() {
  // Locked terms must return before the fields are cleared, or the payments of an existing loan
  // would vanish from the page.
  if (FCalcSuspended || SType != u"22" || !IsTermsEditable()) return;
  nk::AccountLoanFields& l = Loan;
  // Both fields are emptied before the conditions below are tested, so leaving early shows blanks
  // and not payments that belong to earlier input.
  l.MonthPayValueEdit->clear();
  l.BonusPayValueEdit->clear();
  const nk::AccountCalls& calls = nk::AccountServices();
  if (!calls.CalcPayValue) return;
  const nk::LoanPageValues v = LoanPageValues();
  const int decimals = GetMTypeDecimals(AccMType);
  // The loan is split into two parts, each paid off by itself. With an amount of 3,000,000 and a
  // bonus total of 600,000, the monthly payments cover 2,400,000 and the bonus payments 600,000.
  const Currency b = v.bonus ? v.bonusTotal : Currency();
  if (v.payCount <= 0) return;
  // The borrowing less the bonus part: beyond what an amount holds, no payment is worked out.
  bool principalStopped = false;
  const Currency principal = (v.amount - b).Within(principalStopped);
  // If the subtraction already left the range, the largest raw value is used in place of a
  // calculation, so the test below reports it with the same message.
  const Currency month = principalStopped ? Currency::FromRaw(INT64_MAX)
                                          : calls.CalcPayValue(v.payCount, v.loanType, v.unitType, principal, v.payRate, decimals);
  // A payment computed beyond what an amount holds stopped at the range's end: none is shown.
  if (nk::AtRangeEnd(month)) {
    MessageDlg(nk::AmountBeyondRangeMessage(), mtInformation, mbOK);
    return;
  }
  if (month != Currency()) l.MonthPayValueEdit->SetAsFloat(month.ToExtended());
  // The monthly payment is already on the page at this point and stays there when the bonus part
  // cannot be worked out.
  if (!v.bonus || !calls.GetFirstPayDate || !calls.GetBonusCount) return;
  const TDateTime first = calls.GetFirstPayDate(v.payDay, v.firstType, nk::TextToDate(v.loanDate));
  // With no month chosen the index is -1, and the first pair of months is assumed for the count.
  const int n = calls.GetBonusCount(v.payCount, v.payDay, std::max(0, v.bonusMonth), first);
  if (n <= 0) return;
  // Bonus payments lie six months apart where the ordinary ones lie one month apart, so one period
  // bears six times the interest: a yearly rate of 2.4 is passed as 14.4. The count is that of the
  // bonus payments, n, and not payCount.
  const Currency bonus = calls.CalcPayValue(n, v.loanType, v.unitType, b, v.payRate * 6, decimals);
  if (nk::AtRangeEnd(bonus)) {
    MessageDlg(nk::AmountBeyondRangeMessage(), mtInformation, mbOK);
    return;
  }
  if (bonus != Currency()) l.BonusPayValueEdit->SetAsFloat(bonus.ToExtended());
}

// The index is carried over the refill, so the choice keeps its place in the list: with index 1,
// going from 0 to 2 decimals turns "1000" into "10". The earlier state of FCalcSuspended is put
// back, not simply false, because LoadLoanData calls this while its own suspension is still
// running.
void TAccountForm::SetUnitTypeItems(int decimals) {
  TRadioGroupEs* g = Loan.UnitTypeGroup;
  const int index = g->ItemIndex();
  const bool suspended = FCalcSuspended;
  FCalcSuspended = true;
  g->SetItems(nk::UnitTypeItems(decimals));
  g->SetItemIndex(index);
  FCalcSuspended = suspended;
}

// Updates captions and index without calculating. The index can move from this month to the next,
// which changes the first payment date, so a caller whose payments should follow calls
// CalcPayValues afterwards.
void TAccountForm::SetFirstPayCaptions() {
  TRadioGroupEs* g = Loan.FirstTypeGroup;
  const int day = nk::DayListNumber(Loan.PayDayEdit->text());
  const TDateTime date = DateEdit->text().isEmpty() ? 0 : nk::TextToDate(DateEdit->text());
  // DayListNumber gives 0 when no day is chosen; less 1 this is -1, which selects the plain
  // captions without dates.
  const nk::FirstPayCaptions c = nk::FirstPayCaptionsFor(date, day - 1, g->ItemIndex());
  const bool suspended = FCalcSuspended;
  FCalcSuspended = true;
  // Asked before the items are replaced and the button is disabled, because a disabled widget
  // loses the focus and the answer would then be false.
  const bool focused = g->Buttons(0) != nullptr && g->Buttons(0)->hasFocus();
  g->SetItems({c.item0, c.item1});
  g->SetItemIndex(c.index);
  if (QRadioButton* b0 = g->Buttons(0)) b0->setEnabled(c.item0Enabled);
  // Keyboard users stay in the group: the focus goes to the choice that is still open.
  if (focused && !c.item0Enabled && g->Buttons(1) != nullptr) g->Buttons(1)->setFocus();
  FCalcSuspended = suspended;
}

// ---------------------------------------------------------------------------------------------
// Handlers

void TAccountForm::ValueTypeRadioBtnClick() {
  nk::AccountLoanFields& l = Loan;
  const bool acc = l.ValueTypeRadioBtn1->isChecked();
  const bool cat = l.ValueTypeRadioBtn2->isChecked();
  // Switching the handling locks a field and blanks its text but keeps ValueAccNo and ValueCatNo.
  // Going back to the earlier choice shows its name again, and MakeLoanData writes only the code
  // that fits the selected handling.
  SetFieldState(l.ValueAccNoEdit, l.ValueAccNoBtn, acc);
  SetFieldState(l.ValueCatNoEdit, l.ValueCatNoBtn, cat);
  l.ValueAccNoEdit->setText(acc && !ValueAccNo.isEmpty() ? GetAccName(ValueAccNo, 0) : QString());
  l.ValueCatNoEdit->setText(cat && !ValueCatNo.isEmpty() ? GetCatName(ValueCatNo, QStringLiteral("/")) : QString());
  SetCaptionColor(l.ValueTypeRadioBtn1, acc);
  SetCaptionColor(l.ValueTypeRadioBtn2, cat);
  SetCaptionColor(l.ValueTypeRadioBtn3, !acc && !cat);
}

void TAccountForm::BonusTypeGroupClick() {
  nk::AccountLoanFields& l = Loan;
  const bool on = l.BonusTypeGroup->ItemIndex() == 1;
  SetFieldState(l.BonusTotalEdit, l.BonusTotalBtn, on);
  l.BonusMonthGroup->setEnabled(on);
  SetCaptionColor(l.BonusTotalLabel, on);
  // When the bonus is switched on without a month, the first pair is selected. The calculation is
  // held back here since it runs once at the end of the handler anyway.
  if (on && l.BonusMonthGroup->ItemIndex() < 0) {
    const bool suspended = FCalcSuspended;
    FCalcSuspended = true;
    l.BonusMonthGroup->SetItemIndex(0);
    FCalcSuspended = suspended;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{l.BonusPayValueLabel, l.BonusPayValueEdit, l.BonusPayValueBtn})
    w->setVisible(on);
  // Switching the bonus off leaves the typed total in its field. It no longer counts, because
  // CalcPayValues takes it only when v.bonus is set.
  CalcPayValues();
}

void TAccountForm::LoanTypeGroupClick() {
  nk::AccountLoanFields& l = Loan;
  const bool principal = l.LoanTypeGroup->ItemIndex() == 1;
  const bool suspended = FCalcSuspended;
  FCalcSuspended = true;
  if (!principal) {
    // Equal payments: interest in arrears and the remainder in the last payment only.
    l.RateTypeGroup->SetItemIndex(0);
    l.OddTypeGroup->SetItemIndex(1);
  }
  // The selections were moved above before these buttons are disabled, so no choice remains
  // selected that the user could not pick. With equal principal both open up again.
  if (QRadioButton* b = l.RateTypeGroup->Buttons(1)) b->setEnabled(principal);
  if (QRadioButton* b = l.OddTypeGroup->Buttons(0)) b->setEnabled(principal);
  l.UnitTypeGroup->setVisible(principal);
  // LoanPageValues hands this index on unchecked, so it is brought into the range of the five
  // items here.
  if (l.UnitTypeGroup->ItemIndex() < 0 || l.UnitTypeGroup->ItemIndex() > 4) l.UnitTypeGroup->SetItemIndex(1);
  FCalcSuspended = suspended;
  CalcPayValues();
}

void TAccountForm::LoanEditExit(TEditEs* edit) {
  if (SType != u"22") return;
  nk::AccountLoanFields& l = Loan;
  // A loan amount beyond the range is refused as it is left: the payments are not computed
  // from it.
  const bool amount =
      edit == CarryEdit || edit == l.BonusTotalEdit || edit == l.MonthPayValueEdit || edit == l.BonusPayValueEdit;
  if (amount && !nk::AmountFits(edit->AsFloat())) {
    MessageDlg(nk::AmountBeyondRangeMessage(), mtInformation, mbOK);
    // The field may be left because its page was closed; the focus is brought back only while the
    // field can be seen.
    if (edit->isVisible()) {
      edit->setFocus();
      edit->selectAll();
    }
    return;
  }
  // The captions go first: they may move the first payment to the next month, and the calculation
  // below reads that choice.
  if (edit == DateEdit || edit == l.PayDayEdit) SetFirstPayCaptions();
  // The two payment fields are not in this list, as CalcPayValues would erase an amount the user
  // has just typed into them. The rate counts for equal payments only; with equal principal a
  // change of rate leaves the payment fields as they are.
  if (edit == DateEdit || edit == CarryEdit || edit == l.BonusTotalEdit || edit == l.PayCountEdit || edit == l.PayDayEdit ||
      (edit == l.PayRateEdit && l.LoanTypeGroup->ItemIndex() == 0))
    CalcPayValues();
}

// The accounts of a loan must share its currency, which is also what the picker offers. After a
// change of currency, accounts that no longer match are dropped, code and name together, while the
// categories are kept because they are not tied to a currency here.
void TAccountForm::LoanMTypeChanged() {
  if (SType != u"22") return;
  nk::AccountLoanFields& l = Loan;
  if (!ValueAccNo.isEmpty() && GetAccMType(ValueAccNo) != AccMType) {
    ValueAccNo.clear();
    l.ValueAccNoEdit->clear();
  }
  if (!LoanPayAccNo.isEmpty() && GetAccMType(LoanPayAccNo) != AccMType) {
    LoanPayAccNo.clear();
    l.LoanPayAccNoEdit->clear();
  }
  SetUnitTypeItems(GetMTypeDecimals(AccMType));
  CalcPayValues();
}

void TAccountForm::LoanPopupBtnClick(TEditEs* edit, QToolButton* btn) {
  nk::AccountLoanFields& l = Loan;
  if (QWidget* w = focusWidget()) w->clearFocus();  // the field being left runs its exit handling
  const bool account = edit == l.ValueAccNoEdit || edit == l.LoanPayAccNoEdit;
  // The pointer leads to a member of the form and not to a local, so the callback can still write
  // through it after this method has returned.
  QString* code = edit == l.ValueAccNoEdit ? &ValueAccNo
                  : edit == l.LoanPayAccNoEdit ? &LoanPayAccNo
                  : edit == l.ValueCatNoEdit ? &ValueCatNo
                                             : &LoanPayCatNo;
  TStringListEs* list = account ? AccList : CatList;
  if (account) {
    MakeAccPickList(*list, 8, AccMType);
    if (list->Count() == 0) {
      MessageDlg(IsBaseMType(AccMType)
                     ? QStringLiteral("現金または預金口座が登録されていません。\r現金または預金口座を先に作成してください。")
                     : QStringLiteral("ローン口座と同じ通貨の現金または預金口座が登録されていません。\rローン口座と同じ通貨の現金または預金口座を先に作成してください。"),
                 mtInformation, mbOK);
      return;
    }
  } else {
    MakeCatPickList(*list, 9, u'9');
    OpenCatSection(*list, u'7');
  }
  // The rows are copied into a member because the popup receives their address and the callback
  // reads them again.
  FLPopItems = list->Lines();
  // Stays at -1 when the field has no code or its code is no longer offered. In a row the code is
  // the eight characters after the first two.
  int current = -1;
  for (int i = 0; i < FLPopItems.size(); ++i)
    if (!code->isEmpty() && FLPopItems[i].mid(2, 8) == *code) current = i;
  ExecuteLPopList(
      edit, &FLPopItems, current,
      [this, edit, code, account](QObject*, int index) {
        // An index outside the list leaves code and text as they were.
        if (index < 0 || index >= FLPopItems.size()) return;
        const QString row = FLPopItems[index];
        const QString chosen = row.mid(2, 8);
        // An N in the second place of a category code marks a row that creates a category instead
        // of naming one.
        if (!account && chosen.size() >= 2 && chosen[1] == u'N') {
          int catIndex = CategoryList->IndexOfKey(QStringLiteral("7N900000"));
          // The new row starts from the section digit of the chosen one: for 7 it is ".27A000000".
          // After the dialog the code is read from the row again, so the value set here is just a
          // starting point.
          QString catRow = QStringLiteral(".2") + chosen.left(1) + QStringLiteral("A0") + QStringLiteral("00000");
          // Without OK the previous category stays in force, since the code is written only after
          // this test.
          if (ExecuteCategory(QStringLiteral("Account"), emAdd, catIndex, catRow) != mrOk) {
            edit->setFocus();
            return;
          }
          *code = catRow.mid(2, 8);
        } else {
          *code = chosen;
        }
        edit->setText(account ? GetAccName(*code, 0) : GetCatName(*code, QStringLiteral("/")));
        edit->setFocus();
      },
      btn, u'9');
}

// ---------------------------------------------------------------------------------------------
// Confirmation and the loan window

void TAccountForm::FillLoanConfirmPage() {
  nk::AccountLoanFields& l = Loan;
  // Long values (an account or category with its group, a long name) are cut with "…" and
  // shown whole in the tool tip.
  auto& d = l.Disp;
  // The struct decides which texts apply, while the texts themselves are copied from the fields.
  // The page therefore shows amounts and dates just as they were entered, and has to be filled
  // again after each change to the pages.
  const nk::LoanPageValues v = LoanPageValues();
  nk::SetFittedText(d[QStringLiteral("kind")], GetTypeName(SType, false, QString()));
  NameEditL->setText(NameEdit->text());
  CommentEditL->setText(CommentEdit->text());
  nk::SetFittedText(d[QStringLiteral("mtype")], MTypeEdit->text());
  nk::SetFittedText(d[QStringLiteral("date")], DateEdit->text());
  nk::SetFittedText(d[QStringLiteral("carry")], CarryEdit->text());
  QString value;
  if (v.valueType == 0) value = l.ValueAccNoEdit->text() + QStringLiteral("に入金");
  else if (v.valueType == 1) value = l.ValueCatNoEdit->text() + QStringLiteral("の支出");
  else value = QStringLiteral("なにもしない");
  nk::SetFittedText(d[QStringLiteral("value")], value);
  nk::SetFittedText(d[QStringLiteral("payacc")], l.LoanPayAccNoEdit->text());
  nk::SetFittedText(d[QStringLiteral("paycat")], l.LoanPayCatNoEdit->text());
  // The field may still hold a total from before the bonus was switched off, so the text is shown
  // only when the bonus is in use.
  nk::SetFittedText(d[QStringLiteral("bonustotal")], v.bonus ? l.BonusTotalEdit->text() : QString());
  nk::SetFittedText(d[QStringLiteral("bonusmonth")], v.bonus ? ItemText(l.BonusMonthGroup) : QString());
  nk::SetFittedText(d[QStringLiteral("bonuspay")], v.bonus ? l.BonusPayValueEdit->text() : QString());
  nk::SetFittedText(d[QStringLiteral("method")], ItemText(l.LoanTypeGroup));
  nk::SetFittedText(d[QStringLiteral("timing")], ItemText(l.RateTypeGroup));
  nk::SetFittedText(d[QStringLiteral("count")], l.PayCountEdit->text());
  nk::SetFittedText(d[QStringLiteral("rate")], l.PayRateEdit->text());
  nk::SetFittedText(d[QStringLiteral("payday")], QStringLiteral("毎月") + l.PayDayEdit->text());
  nk::SetFittedText(d[QStringLiteral("first")], ItemText(l.FirstTypeGroup));
  nk::SetFittedText(d[QStringLiteral("monthpay")], l.MonthPayValueEdit->text());
  nk::SetFittedText(d[QStringLiteral("rest")], ItemText(l.RestTypeGroup));
  nk::SetFittedText(d[QStringLiteral("datetype")], ItemText(l.DateTypeGroup));
  nk::SetFittedText(d[QStringLiteral("odd")], ItemText(l.OddTypeGroup));
}

// Returns true when the user has to go back to the pages, with the right page and field already
// shown, and false when the loan may go on.
bool TAccountForm::CheckLoanInput() {
  const nk::LoanPageValues v = LoanPageValues();
  nk::LoanCheck c = nk::CheckLoanTerms(v, CarryLabel->text());
  int from = 15;
  // A failed check skips the loop. Otherwise the questions are asked one after the other: OK to 15
  // sets from to 16 and clears c, so the loop goes round once more; Cancel leaves it with the
  // question still in c.
  while (c.number == 0) {
    c = nk::LoanQuestion(v, from);
    if (c.number == 0) return false;
    if (MessageDlg(c.message, mtWarning, mbOKCancel) == mrOk) {
      // Question 16 ends with OK: the loan window opens.
      if (c.number == 16) return false;
      from = c.number + 1;
      c = {};
      continue;
    }
    break;
  }
  // A question has already been shown in the loop, so only the plain checks are reported here.
  if (!c.question) MessageDlg(c.message, mtInformation, mbOK);
  nk::AccountLoanFields& l = Loan;
  // The wizard is made usable again, with the button captions of an entry page, before the page is
  // changed. A disabled form could not take the focus set below.
  setEnabled(true);
  PrevBtn->setText(QStringLiteral("戻る"));
  NextBtn->setText(QStringLiteral("次へ"));
  PrevBtn->setVisible(true);
  // The page has to be visible before the focus is set, because a field on a hidden page cannot
  // receive it.
  ShowPage(c.page);
  QWidget* focus = nullptr;
  switch (c.field) {
    case nk::LoanField::Carry: focus = CarryEdit; break;
    case nk::LoanField::Date: focus = DateEdit; break;
    case nk::LoanField::ValueAcc: focus = l.ValueAccNoEdit; break;
    case nk::LoanField::ValueCat: focus = l.ValueCatNoEdit; break;
    case nk::LoanField::PayAcc: focus = l.LoanPayAccNoEdit; break;
    case nk::LoanField::PayCat: focus = l.LoanPayCatNoEdit; break;
    case nk::LoanField::BonusTotal: focus = l.BonusTotalEdit; break;
    case nk::LoanField::BonusMonth: focus = l.BonusMonthGroup; break;
    case nk::LoanField::PayCount: focus = l.PayCountEdit; break;
    case nk::LoanField::PayRate: focus = l.PayRateEdit; break;
    case nk::LoanField::PayDay: focus = l.PayDayEdit; break;
    default: break;
  }
  if (focus != nullptr) focus->setFocus();
  return true;
}

// Hands the account row and the loan row to the loan window and takes both back changed. The
// result is 0 when no loan window is registered and also when the window answers mrRetry, so the
// caller treats the two alike.
int TAccountForm::ExecuteLoanWindow() {
  nk::ActualCalls& calls = nk::ActualServices();
  if (!calls.ExecuteLoan) return 0;
  QString loanData = MakeLoanData();
  // A changed account keeps its row code. A new one has none yet, so it is composed from AccType:
  // for 2 it is ".22A099999".
  QString row = EditMode != emAdd ? GetTabField(AccData, 1)
                                  : QStringLiteral(".2") + AccType + QStringLiteral("A0") + QStringLiteral("99999");
  const QString carry = CarryTextL->text();
  // Fields 2 to 7 must follow in the order of an account row, since the values are read back by
  // number. The balance is shown as a positive debt and kept as a negative one, so 500,000 on the
  // page goes into the row as -500,000; an empty balance stays empty.
  row += u'\t' + NameEdit->text() + u'\t' + CommentEdit->text() + u'\t' + SType + u'\t' + AccMType + u'\t' + DateTextL->text() +
         u'\t' + (carry.isEmpty() ? QString() : nk::CurrencyText(-Currency::FromDouble(ParseShownAmount(carry))));
  // The wizard takes no input while the loan window is open.
  setEnabled(false);
  const int result = calls.ExecuteLoan(QStringLiteral("Account"), EditMode, row, LoanGrid, loanData, Currency(), nk::Today());
  setEnabled(true);
  DateTextL->setText(GetTabField(row, 6));
  const QString stored = GetTabField(row, 7);
  // The sign is turned back, so the page shows the debt as a positive figure again.
  CarryTextL->setText(stored.isEmpty() ? QString() : FormatMoney(-Currency::FromDouble(ParseFloat(stored)), AccMType));
  // The window may have changed the terms, so the pages are reloaded whatever the result was. This
  // comes before FillConfirmPages, which copies its texts from the reloaded fields.
  LoadLoanData(loanData);
  FillConfirmPages();
  return result == mrRetry ? 0 : result;
}

// Saves a changed name or comment of an existing loan without touching its terms. When both are
// the same as before, nothing is written.
void TAccountForm::StoreLoanNameOnly() {
  const QString name = NameEdit->text(), comment = CommentEdit->text();
  if (name == GetTabField(AccData, 2) && comment == GetTabField(AccData, 3)) return;
  if (name != GetTabField(AccData, 2)) {
    // The categories that belong to the loan are found by code: the first digit of the account,
    // then its last five, behind 6A or 7A. Account "2A000012" gives the tail "200012" and the
    // categories "6A200012" and "7A200012".
    const QString tail = SAccNo.left(1) + SAccNo.mid(3, 5);
    for (const QString& prefix : {QStringLiteral("6A"), QStringLiteral("7A")}) {
      const int i = CategoryList->IndexOfKey(prefix + tail);
      // A loan need not have both categories; a missing one is passed over.
      if (i < 0) continue;
      // The row is split, changed in one place and joined again, so its other fields are kept.
      // List index 1 is field 2 in the counting of GetTabField.
      QStringList f = (*CategoryList)[i].split(u'\t');
      while (f.size() < 2) f << QString();
      f[1] = name;
      CategoryList->Put(i, f.join(u'\t'));
    }
  }
  QStringList f = AccData.split(u'\t');
  while (f.size() < 3) f << QString();
  f[1] = name;
  f[2] = comment;
  AccData = f.join(u'\t');
  // The position is looked up by code at this moment, since AccData does not say where its row
  // stands in the list.
  const int index = nk::IndexOfCode(*AccountList, SAccNo);
  if (index >= 0) AccountList->Put(index, AccData);
  if (DataForm != nullptr) {
    // Both lists are changed in memory first and then written together, so a renamed loan and its
    // categories are saved under the same name.
    DataForm->AccountWrite();
    DataForm->CategoryWrite();
  }
  // Comes last, so that the viewer is redrawn from the updated lists.
  nk::AccountServices().ViewerReshow();
}
