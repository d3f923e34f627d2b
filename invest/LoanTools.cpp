// The loan window's recalculation tools: prepayment, rate change, payment change and account
// change. Each works out the state of the loan at a chosen date from the grid, builds a shortened
// loan row for the rest of the loan, lets the loan arithmetic compute it into the work table and
// reads it into the grid behind the rows already in place; then the interest from that date on
// is recomputed from the grid itself.
#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FieldDisplay.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CataloguePickLists.h"
#include "data/RegisterRows.h"
#include "invest/Loan.h"
#include "invest/LoanCalc.h"
#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "platform/EnterKey.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"

namespace {

const QString kPaid = QStringLiteral("払込済");

QLabel* MarkLabel(QWidget* parent, int which, int x, int y) {
  auto* l = new QLabel(parent);
  l->setPixmap(QPixmap::fromImage(nk::LoanMark(which)));
  l->setGeometry(x, y, 24, 24);
  return l;
}

QLabel* TextLabel(QWidget* parent, const QString& text, int x, int y, int w) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(x, y, w, 20);
  return l;
}

// Owned by a tool input: its button is usable exactly while the input is (deleting disables
// every input, and its calculator or list would still write into it).
class EnabledFollower : public QObject {
 public:
  // The follower is a child of the field, so it lives exactly as long as the raw field_ pointer it
  // holds. The state is copied once here because the filter reports later changes only; a field
  // disabled before this call would otherwise keep a usable button.
  EnabledFollower(QWidget* field, QPushButton* button) : QObject(field), field_(field), button_(button) {
    button->setEnabled(field->isEnabled());
  }

 protected:
  // Returning false lets the event go on to the field, which must still react to its own change.
  // The button is held by a QPointer because it has its own lifetime under the parent widget: once
  // it is deleted the pointer reads as null and the test skips it.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange && button_) button_->setEnabled(field_->isEnabled());
    return false;
  }

 private:
  QWidget* field_;
  QPointer<QPushButton> button_;
};

void FollowEnabled(QWidget* field, QPushButton* button) { field->installEventFilter(new EnabledFollower(field, button)); }

// A field filled only from its pick list: Left, Up and Right do nothing; Down opens the list.
TEditEs* PickField(QWidget* parent, int x, int y, int w, const std::function<void(TEditEs*)>& opener) {
  auto* e = new TEditEs(parent);
  // Both the key handler and the button run long after this function has returned, so the opener
  // is captured by value. The two share one function, so key and mouse open the same list in the
  // same way.
  const std::function<void()> open = [opener, e] { opener(e); };
  e->setGeometry(x, y, w, 20);
  e->setReadOnly(true);
  // Setting key to 0 marks the keystroke as used. Plain Down is swallowed and opens the list,
  // while Down with Ctrl or Shift is passed on with its key unchanged. The field is read-only, so
  // text gets in through SetAsString in the list's callback.
  e->OnKeyDown = [open](QObject*, int& key, TShiftState shift) {
    if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right) key = 0;
    if (key == Qt::Key_Down && !(shift & (ssCtrl | ssShift))) {
      key = 0;
      open();
    }
  };
  auto* b = new QPushButton(parent);
  b->setGeometry(x + w + 1, y, 18, 20);
  b->setIcon(QIcon(QPixmap::fromImage(nk::LoanMark(31))));
  b->setFocusPolicy(Qt::NoFocus);
  FollowEnabled(e, b);
  QObject::connect(b, &QPushButton::clicked, parent, [open] { open(); });
  return e;
}

TEditEs* AmountField(QWidget* parent, int x, int y, int w) {
  auto* e = new TEditEs(parent);
  e->SetEditType(etNum);
  e->setMaxLength(15);
  e->setGeometry(x, y, w, 20);
  return e;
}

// An input amount with its calculator button (shown and hidden with the field).
TEditEs* InputAmount(QWidget* parent, int x, int y, int w, TCalcEs* calc, QWidget* form) {
  TEditEs* e = AmountField(parent, x, y, w);
  auto* b = new QPushButton(parent);
  nk::FollowVisibility(e, {b});
  b->setGeometry(x + w + 1, y, 18, 20);
  b->setIcon(QIcon(QPixmap::fromImage(nk::LoanMark(32))));
  b->setFocusPolicy(Qt::NoFocus);
  FollowEnabled(e, b);
  // The calculator hands its result back through the callback, which may run after this handler is
  // left, so the field pointer is captured by value. The value is set as a number and not as text,
  // so that the field applies its own decimals.
  QObject::connect(b, &QPushButton::clicked, parent,
                   [e, calc, form] { calc->Execute(form, e, [e](QObject*, long double v) { e->SetAsFloat(v); }); });
  return e;
}

// The small help button beside an input, with its fixed explanation.
TShortHelpBtn* HelpAt(QWidget* parent, int x, int y, const QStringList& lines) {
  auto* help = new TShortHelpBtn(parent);
  help->setGeometry(x, y, 16, 16);
  help->SetHelpItems(lines);
  return help;
}

// A field holding nothing but spaces counts as not set. This is what tells an empty rate from a
// typed 0, which AsFloat alone could not do.
bool IsSet(TEditEs* e) { return !TrimSpaces(e->text()).isEmpty(); }

}  // namespace

// Builds the four tool tabs one after the other and connects them at the end. Each tab has its
// inputs on the left and one calculation button; the item index of its radio group, where it has
// one, is read as a number by the Prepare methods, so the order of the captions is part of the
// logic.
void TLoanForm::BuildToolPages() {
  auto dateList = [this](bool rate) {
    return [this, rate](TEditEs* field) {
      // The dates are worked out anew at each opening, so the list follows the grid as it stands.
      // The callback keeps its own copy, so the index it receives belongs to the list that was
      // shown. A field text that is not in the list gives index -1, which is raised to 0 to start
      // at the top.
      const QStringList dates = ToolDates(rate);
      ExecutePopList(
          field, dates, std::max(0, static_cast<int>(dates.indexOf(field->text()))),
          [this, field, dates](QObject*, int i) {
            if (i >= 0 && i < dates.size()) field->SetAsString(dates[i]);
            EnableToolButtons();
          },
          nullptr, false);
    };
  };
  auto nextMark = [](QWidget* p, int y) { MarkLabel(p, 20, 560, y); };

  // Prepayment.
  QWidget* p = TabSheet3;
  MarkLabel(p, 11, 12, 8);
  TextLabel(p, QStringLiteral("臨時返済日"), 40, 10, 110);
  ExtraDateEdit = PickField(p, 150, 10, 90, dateList(false));
  HelpAt(p, 262, 12, {QStringLiteral("臨時返済を行う返済日を一覧から選びます。")});
  MarkLabel(p, 12, 12, 38);
  TextLabel(p, QStringLiteral("臨時返済額"), 40, 40, 110);
  ExtraValueEdit = InputAmount(p, 150, 40, 110, Calc, this);
  HelpAt(p, 282, 42,
         {QStringLiteral("臨時返済日に返済する元金の合計です。"),
          QStringLiteral("（その日の通常の元金返済分を含めます）")});
  ExtraValueBLabel = TextLabel(p, QStringLiteral("内、ボーナス返済充当分"), 305, 40, 140);
  ExtraValueBEdit = InputAmount(p, 445, 40, 110, Calc, this);
  nk::FollowVisibility(ExtraValueBEdit, {HelpAt(p, 577, 42, {QStringLiteral("臨時返済額のうち、ボーナス返済分の"),
                                                               QStringLiteral("元金に充てる金額です。")})});
  MarkLabel(p, 13, 12, 70);
  ExtraGroup = new TRadioGroupEs(p);
  ExtraGroup->SetCaption(QStringLiteral(" "));
  // Item 0 keeps the installment and looks for a new count, item 1 keeps the count and works out a
  // new installment, item 2 finds the count first and then fits the installment to it.
  // NewCountAndPay switches on these same numbers.
  ExtraGroup->SetItems({QStringLiteral("毎回の返済額はそのままで、返済回数をへらす"),
                        QStringLiteral("返済回数はそのままで、毎回の返済額をへらす"),
                        QStringLiteral("毎回の返済額を同程度の金額として再計算する")});
  ExtraGroup->setGeometry(40, 68, 400, 84);
  nextMark(p, 120);
  LoanCalcBtn1 = new QPushButton(QStringLiteral("計算（臨時返済）"), p);
  LoanCalcBtn1->setGeometry(590, 118, 170, 28);
  nk::PressOnEnter(LoanCalcBtn1);

  // Rate change.
  p = TabSheet4;
  MarkLabel(p, 11, 12, 8);
  TextLabel(p, QStringLiteral("新しい利率(%)"), 40, 10, 110);
  PayRateEdit = InputAmount(p, 150, 10, 90, Calc, this);
  HelpAt(p, 262, 12, {QStringLiteral("変更後の年利（％）を入力します。")});
  // Narrows the 15 characters that AmountField has set, since this input holds a percentage and
  // not an amount.
  PayRateEdit->setMaxLength(8);
  PayRateEdit->SetDecimal(2);
  PayRateEdit->SetLargeDecimal(6);
  TextLabel(p, QStringLiteral("現在の利率(%)"), 305, 10, 100);
  CurPayRateEdit = AmountField(p, 405, 10, 90);
  CurPayRateEdit->setReadOnly(true);
  // The rate keeps its 2 to 6 decimals also when the field is left (a field leaves in its format).
  CurPayRateEdit->SetDecimal(2);
  CurPayRateEdit->SetLargeDecimal(6);
  MarkLabel(p, 12, 12, 38);
  TextLabel(p, QStringLiteral("変更適用日"), 40, 40, 110);
  PayRateDateEdit = PickField(p, 150, 40, 90, dateList(true));
  HelpAt(p, 262, 42,
         {QStringLiteral("新しい利率を適用する日を一覧から選びます。"),
          QStringLiteral("返済日の翌日から新しい利率になります。")});
  MarkLabel(p, 13, 12, 70);
  PayRateGroup = new TRadioGroupEs(p);
  PayRateGroup->SetCaption(QStringLiteral(" "));
  PayRateGroup->SetItems({QStringLiteral("毎回の返済額はそのままで、返済回数を変更する"),
                          QStringLiteral("返済回数はそのままで、毎回の返済額を変更する"),
                          QStringLiteral("毎回の返済額を同程度の金額として再計算する")});
  PayRateGroup->setGeometry(40, 68, 400, 84);
  nextMark(p, 120);
  LoanCalcBtn2 = new QPushButton(QStringLiteral("利率の更新"), p);
  LoanCalcBtn2->setGeometry(590, 118, 170, 28);
  nk::PressOnEnter(LoanCalcBtn2);

  // Payment change.
  p = TabSheet5;
  MarkLabel(p, 11, 12, 8);
  TextLabel(p, QStringLiteral("毎月の返済額"), 40, 10, 110);
  MonthPayValueEdit = InputAmount(p, 150, 10, 110, Calc, this);
  HelpAt(p, 282, 12,
         {QStringLiteral("元利均等は利子を含む毎回の返済額、"), QStringLiteral("元金均等は毎回の元金返済額です。")});
  TextLabel(p, QStringLiteral("現在の返済額"), 305, 10, 100);
  CurMonthPayValueEdit = AmountField(p, 405, 10, 110);
  CurMonthPayValueEdit->setReadOnly(true);
  BonusPayValueLabel = TextLabel(p, QStringLiteral("ボーナス月の返済額"), 40, 36, 110);
  BonusPayValueEdit = InputAmount(p, 150, 36, 110, Calc, this);
  nk::FollowVisibility(BonusPayValueEdit, {HelpAt(p, 282, 38, {QStringLiteral("ボーナス月に返済する金額です。")})});
  CurBonusPayValueLabel = TextLabel(p, QStringLiteral("現在の返済額"), 305, 36, 100);
  CurBonusPayValueEdit = AmountField(p, 405, 36, 110);
  CurBonusPayValueEdit->setReadOnly(true);
  // What stands below the bonus row moves up into its place for a loan without a bonus part.
  const QObjectList aboveDate = p->children();
  MarkLabel(p, 12, 12, 62);
  TextLabel(p, QStringLiteral("変更適用日"), 40, 64, 110);
  PayValueDateEdit = PickField(p, 150, 64, 90, dateList(false));
  HelpAt(p, 262, 66, {QStringLiteral("新しい返済額を適用する返済日を一覧から選びます。")});
  MarkLabel(p, 13, 12, 94);
  PayValueGroup = new TRadioGroupEs(p);
  PayValueGroup->SetCaption(QStringLiteral(" "));
  // Only two choices here, and they are not those of the other groups: item 0 works out a new
  // count from the typed installment, item 1 keeps the count and leaves what remains to the last
  // payment. PreparePayChange tests for item 0 alone.
  PayValueGroup->SetItems({QStringLiteral("毎回の返済額はそのままで、返済回数を変更する"),
                           QStringLiteral("返済回数はそのままで、残額を最終回に返済する")});
  PayValueGroup->setGeometry(40, 92, 400, 60);
  // Whatever was created since the aboveDate copy was taken is remembered with its present y, so
  // that it can be moved up and later put back. The next mark and the button are created after
  // this loop and therefore stay where they are; a new control that should move must be created
  // before it.
  for (QObject* o : p->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !aboveDate.contains(o)) PayChangeLower.emplace_back(w, w->y());
  nextMark(p, 120);
  LoanCalcBtn3 = new QPushButton(QStringLiteral("計算（返済額変更）"), p);
  LoanCalcBtn3->setGeometry(590, 118, 170, 28);
  nk::PressOnEnter(LoanCalcBtn3);

  // Account change.
  p = TabSheet6;
  TextLabel(p, QStringLiteral("現在の返済口座"), 40, 10, 110);
  CurPayAccEdit = new TEditEs(p);
  CurPayAccEdit->setGeometry(150, 10, 200, 20);
  CurPayAccEdit->setReadOnly(true);
  MarkLabel(p, 11, 12, 38);
  TextLabel(p, QStringLiteral("新しい返済口座"), 40, 40, 110);
  NewPayAccEdit = PickField(p, 150, 40, 200, [this](TEditEs* field) { AccountPickList(field); });
  MarkLabel(p, 12, 12, 68);
  TextLabel(p, QStringLiteral("変更適用日"), 40, 70, 110);
  PayAccDateEdit = PickField(p, 150, 70, 90, dateList(false));
  HelpAt(p, 262, 72, {QStringLiteral("新しい返済口座を使い始める返済日を"), QStringLiteral("一覧から選びます。")});
  nextMark(p, 120);
  LoanCalcBtn4 = new QPushButton(QStringLiteral("返済口座の更新"), p);
  LoanCalcBtn4->setGeometry(590, 118, 170, 28);
  nk::PressOnEnter(LoanCalcBtn4);

  // The handlers are attached only now because EnableToolButtons touches the inputs and buttons of
  // all four tabs. Attached while the tabs were still being built, a change would reach pointers
  // that are not set yet.
  for (TEditEs* e : {ExtraDateEdit, ExtraValueEdit, ExtraValueBEdit, PayRateEdit, PayRateDateEdit, MonthPayValueEdit,
                     BonusPayValueEdit, PayValueDateEdit, NewPayAccEdit, PayAccDateEdit})
    e->OnChange = [this](QObject*) { EnableToolButtons(); };
  for (TRadioGroupEs* g : {ExtraGroup, PayRateGroup, PayValueGroup})
    g->OnClick = [this](QObject*) { EnableToolButtons(); };
  ExtraGroup->SetItemIndex(0);
  PayRateGroup->SetItemIndex(1);
  PayValueGroup->SetItemIndex(1);
  connect(LoanCalcBtn1, &QPushButton::clicked, this, [this] { LoanCalcBtn1Click(); });
  connect(LoanCalcBtn2, &QPushButton::clicked, this, [this] { LoanCalcBtn2Click(); });
  connect(LoanCalcBtn3, &QPushButton::clicked, this, [this] { LoanCalcBtn3Click(); });
  connect(LoanCalcBtn4, &QPushButton::clicked, this, [this] { LoanCalcBtn4Click(); });
}

void TLoanForm::AccountPickList(TEditEs* Field) {
  MakeAccPickList(*AccList, 8, S_MType);
  // The list is given a pointer to these lines, so they are kept in a member: a local would be
  // gone once this method returns, while the callback can still come later.
  AccPickLines = AccList->Lines();
  ExecuteLPopList(
      Field, &AccPickLines, AccList->IndexOfKey(NewPayAccNo),
      [this, Field](QObject*, int i) {
        if (i < 0 || i >= AccList->Count()) return;
        // The account number is the eight characters from position 2 of the list line, and the
        // second tab field is the text shown. NewPayAccNo is the real choice; the text in the
        // field is display only, and both the button and the check look at the number.
        NewPayAccNo = AccList->Strings(i).mid(2, 8);
        Field->SetAsString(GetTabField(AccList->Strings(i), 2));
        EnableToolButtons();
      },
      nullptr, u'9');
}

void TLoanForm::ClearToolFields() {
  for (TEditEs* e : {ExtraDateEdit, ExtraValueEdit, ExtraValueBEdit, PayRateEdit, CurPayRateEdit, PayRateDateEdit,
                     MonthPayValueEdit, BonusPayValueEdit, CurMonthPayValueEdit, CurBonusPayValueEdit, PayValueDateEdit,
                     CurPayAccEdit, NewPayAccEdit, PayAccDateEdit})
    e->SetAsString(QString());
  // Has to be emptied together with the field. Left over, the number of an earlier choice would
  // keep the account tool usable while its field looks blank.
  NewPayAccNo.clear();
}

// A quick test that decides whether the buttons can be pressed; CheckToolInput repeats it with
// messages and adds the rules that need explaining. In delete mode it returns at once, so that no
// change of a field can switch a button on again.
void TLoanForm::EnableToolButtons() {
  if (EditMode == emDel) return;
  const bool bonus = S_BonusTotal > Currency();
  // An amount of 0 passes, so a prepayment can also be calculated with nothing paid on the chosen
  // day. Only the date has to be filled in.
  LoanCalcBtn1->setEnabled(IsSet(ExtraDateEdit) && ExtraValueEdit->AsFloat() >= 0 && ExtraValueBEdit->AsFloat() >= 0);
  LoanCalcBtn2->setEnabled(IsSet(PayRateEdit) && PayRateEdit->AsFloat() >= 0 && IsSet(PayRateDateEdit));
  LoanCalcBtn3->setEnabled(MonthPayValueEdit->AsFloat() > 0 && (!bonus || BonusPayValueEdit->AsFloat() > 0) &&
                           IsSet(PayValueDateEdit));
  LoanCalcBtn4->setEnabled(!NewPayAccNo.isEmpty() && IsSet(PayAccDateEdit));
}

// Lists the dates a tool may start from: the payment dates still open, each once. For the rate
// change they are turned into first days of a new rate, which is why PrepareRateChange takes one
// day off again.
QStringList TLoanForm::ToolDates(bool RateChange) {
  TFileGrid* g = Grid();
  QStringList dates;
  bool firstQualifies = false;
  for (int row = 2; row < g->RowCount(); ++row) {
    if (!HasDate(row) || IsPaidRow(row)) continue;
    // A row directly above a paid one is left out too, for instance a monthly row whose bonus row
    // of the same day is already paid. Starting there would rewrite a paid row.
    if (row + 1 < g->RowCount() && IsPaidRow(row + 1)) continue;
    // Monthly and bonus rows of one day stand next to each other with the same date text, so
    // comparing with the row above is enough to list the day once.
    if (row > 2 && g->Cells(1, row) == g->Cells(1, row - 1)) continue;
    if (dates.isEmpty()) firstQualifies = row == 2;
    dates << g->Cells(1, row);
  }
  if (!RateChange) return dates;
  // When the very first payment is still open, the new rate may hold from the borrowing itself, so
  // the loan date is put in front.
  if (S_RateType == 0 && firstQualifies) dates.prepend(nk::DateToText(S_LoanDate));
  // A new rate starts on the day after a payment. With the loan on day 10, payments on days 40, 70
  // and 100 and S_DateType 0, the list 10, 40, 70, 100 becomes 10, 41, 71, 101; the first entry
  // stays, as it is the loan date. With S_DateType 1 it would become 11.
  for (int i = 0; i < dates.size(); ++i)
    if (i > 0 || S_DateType == 1) dates[i] = nk::DateToText(nk::TextToDate(dates[i]) + 1);
  // The day after the last payment has no interest left to change, so it is dropped: 101 in the
  // example above.
  if (!dates.isEmpty()) dates.removeLast();
  return dates;
}

// Returns true when the input is refused, after telling the user why, and false when the tool may
// go on. The click handlers therefore leave on true. The order of the tests decides which message
// appears first when several things are wrong.
bool TLoanForm::CheckToolInput(int Kind) {
  auto fail = [](const QString& m) {
    ShowInfoMessage(m, ProgramTitle);
    return true;
  };
  switch (Kind) {
    case 1:
      if (!IsSet(ExtraDateEdit)) return fail(QStringLiteral("臨時返済日を指定してください。"));
      if (ExtraValueEdit->AsFloat() < 0) return fail(QStringLiteral("臨時返済額を入力してください。"));
      if (ExtraValueBEdit->AsFloat() < 0) return fail(QStringLiteral("ボーナス返済充当分を入力してください。"));
      if (!nk::AmountFits(ExtraValueEdit->AsFloat()) || !nk::AmountFits(ExtraValueBEdit->AsFloat()))
        return fail(nk::AmountBeyondRangeMessage());
      // The bonus share is contained in the prepayment, not added to it. The click handler takes
      // the monthly share as the difference and relies on this test to keep it from going below 0.
      if (ExtraValueBEdit->AsFloat() > ExtraValueEdit->AsFloat())
        return fail(
            QStringLiteral("ボーナス返済充当分が、臨時返済額を超えています。\r\r"
                           "「臨時返済額＝月別返済充当分＋ボーナス返済充当分」となります。"));
      return false;
    case 2:
      if (!IsSet(PayRateEdit)) return fail(QStringLiteral("新しい利率を入力してください。"));
      if (PayRateEdit->AsFloat() < 0) return fail(QStringLiteral("新しい利率は正数にしてください。"));
      // Only S_LoanType 0 refuses a rate of 0; with S_LoanType 1 a rate of 0 is accepted.
      if (S_LoanType == 0 && PayRateEdit->AsFloat() == 0)
        return fail(QStringLiteral("元利均等方式の利率は 0 にはできません。"));
      if (!IsSet(PayRateDateEdit)) return fail(QStringLiteral("変更適用日を指定してください。"));
      return false;
    case 3:
      if (MonthPayValueEdit->AsFloat() <= 0) return fail(QStringLiteral("毎月の返済額を入力してください。"));
      if (S_BonusTotal > Currency() && BonusPayValueEdit->AsFloat() <= 0)
        return fail(QStringLiteral("ボーナス月の返済額を入力してください。"));
      if (!nk::AmountFits(MonthPayValueEdit->AsFloat()) || !nk::AmountFits(BonusPayValueEdit->AsFloat()))
        return fail(nk::AmountBeyondRangeMessage());
      if (!IsSet(PayValueDateEdit)) return fail(QStringLiteral("変更適用日を指定してください。"));
      return false;
    case 4: {
      if (NewPayAccNo.isEmpty()) return fail(QStringLiteral("新しい返済口座を指定してください。"));
      if (!IsSet(PayAccDateEdit)) return fail(QStringLiteral("変更適用日を指定してください。"));
      const TDateTime start = AccStartDate(NewPayAccNo);
      const QString from = PayAccDateEdit->text();
      // Each dated row from the chosen day on will be paid from the new account, so none of them
      // may lie before the day that account begins. The first comparison is between texts and
      // relies on the date text sorting in date order; the second compares real dates.
      for (int row = 2; row < Grid()->RowCount(); ++row)
        if (HasDate(row) && Grid()->Cells(1, row) >= from && RowDate(row) < start)
          return fail(QStringLiteral("返済日が返済口座の開始日付： ") + nk::DateToText(start) +
                      QStringLiteral(" より前になっています。"));
      return false;
    }
    default:
      return false;
  }
}

namespace {

// The scan of the grid for the date D: rows before D count as paid; with the rate change
// (Mode 1) rows on D too with their own principal, with the payment change (Mode 2) with the new
// installments. The first row on or after D is the start row.
struct ScanInput {
  TDateTime D = 0;
  int Mode = 0;                 // 0 prepayment, 1 rate change, 2 payment change
  Currency NewMonth, NewBonus;  // the payment change's M and N
};

}  // namespace

// Fills Tool from the grid in one pass. Totals and rate must be set before the call, and MonthPaid
// and BonusPaid are added to, not reset: the prepayment puts its own amounts there first. StartRow
// stays -1 when no dated row lies on or after D, which the callers treat as failure.
static void ScanLoan(TLoanForm& f, const ScanInput& in) {
  TLoanForm::ToolState& t = f.Tool;
  TFileGrid* g = f.Grid();
  t.StartRow = -1;
  // Starts at -1 so that the payment on the start row is not counted among those that follow it:
  // with 24 numbered monthly rows from the start row on, Count ends at 23.
  t.Count = -1;
  t.MonthPay = t.BonusPay = Currency();
  // What was paid is summed exactly: a schedule may hold principals of both signs (they can be
  // typed so), and paid sums that pass the range's end on the way and come back stay true.
  const auto pay = [&](bool bonus, nk::WideSum principal) { (bonus ? t.BonusPaid : t.MonthPaid) += principal; };
  bool monthSeen = false, bonusSeen = false;
  for (int row = 2; row < g->RowCount(); ++row) {
    if (!f.HasDate(row)) continue;
    const TDateTime date = f.RowDate(row);
    const bool bonus = f.IsBonusRow(row);
    // What counts as paid is decided by the date alone, not by the paid mark. Such a row adds its
    // principal and takes no part in the start row, the count or the installments.
    if (date < in.D) {
      pay(bonus, f.Amount(3, row));
      continue;
    }
    // With the prepayment a row on D adds nothing here, because the amounts typed by the user
    // stand for that day's whole principal and are already in the sums.
    if (date == in.D && in.Mode == 1) pay(bonus, f.Amount(3, row));
    if (date == in.D && in.Mode == 2) {
      const int64_t months = bonus ? 6 : 1;
      // The rest is read before this row's principal is added, so the interest is taken on the
      // balance the payment meets. A new installment of 50,000 with 1,000 interest repays 49,000.
      // A bonus row is charged six months at once. With S_LoanType 1 the installment is principal
      // already and nothing is taken off.
      const Currency rest = (bonus ? t.BonusRest() : t.MonthRest()).Within();
      nk::WideSum principal = bonus ? in.NewBonus : in.NewMonth;
      if (f.S_LoanType == 0) principal -= CalcLoanInterest(static_cast<Integer>(months), f.S_Decimal, 1, t.Rate, rest);
      pay(bonus, principal);
    }
    if (t.StartRow < 0) t.StartRow = row;
    if (!bonus && ParseInt(g->Cells(0, row)) > 0) ++t.Count;
    // The first monthly and the first bonus row from the start row on give the current
    // installments. For S_LoanType 1 that is the principal column, otherwise the column of the
    // whole payment.
    const Currency installment = f.S_LoanType == 1 ? f.Amount(3, row) : f.Amount(5, row);
    if (bonus && !bonusSeen) {
      bonusSeen = true;
      t.BonusPay = installment;
    } else if (!bonus && !monthSeen) {
      monthSeen = true;
      t.MonthPay = installment;
    }
  }
  // No row of that kind, or one with amount 0, leaves the installment at 0; the value the loan
  // window holds is used instead.
  if (t.MonthPay == Currency()) t.MonthPay = f.New_MonthPayValue;
  if (t.BonusPay == Currency()) t.BonusPay = f.New_BonusPayValue;
}

// The rests the installments are worked out from, and the borrowing left (stored with the new
// terms): past what an amount holds nothing is worked out, and the range message says why.
bool TLoanForm::RestsWithinRange() {
  const ToolState& t = Tool;
  // Without a bonus part the bonus rest is not looked at, so it cannot refuse a loan that never
  // uses it. The message is shown here, and a caller that gets false just leaves.
  const bool withBonus = S_BonusTotal > Currency();
  if (t.MonthRest().Beyond() || (withBonus && t.BonusRest().Beyond()) ||
      (S_LoanTotal - t.MonthPaid - t.BonusPaid).Beyond())
    return ShowInfoMessage(nk::AmountBeyondRangeMessage(), ProgramTitle), false;
  return true;
}

// Works out count and installments for the rest of the loan from what ScanLoan has put into Tool.
// Item 0 changes only the count, item 1 only the installments, item 2 the count and then, for
// S_LoanType 0, the installments; another value, such as the -1 of the rate change, stops after
// the range check.
bool TLoanForm::NewCountAndPay(int Item) {
  ToolState& t = Tool;
  if (!RestsWithinRange()) return false;
  const bool withBonus = S_BonusTotal > Currency();
  const Currency rest = t.MonthRest().Within();
  const Currency bonusRest = withBonus ? t.BonusRest().Within() : Currency();
  auto countKeepingPay = [&]() {
    if (S_LoanType == 1) {
      if (t.MonthPay <= Currency()) return false;
      // Both amounts have the same scale, so the raw division gives a plain number of payments.
      // The remainder is dropped: 1,000,000 at 300,000 gives 3. A rest smaller than one
      // installment gives 0, which the callers judge.
      t.Count = static_cast<int>(rest.raw / t.MonthPay.raw);
      return true;
    }
    // Without interest every count answers an installment of 0, so the search would stop at 2
    // and leave the rest to one oversized last payment: the rest takes the installments it needs.
    if (t.Rate <= 0) {
      if (t.MonthPay <= Currency()) return false;
      // Rounded up without adding first: a rest near the range's end would wrap round.
      const int64_t needed = rest.raw / t.MonthPay.raw + (rest.raw % t.MonthPay.raw > 0 ? 1 : 0);
      // 1,000,000 at 300,000 needs 4 payments, the last one smaller. The limits match those of the
      // search below, which also gives at least 2 and at most 1000.
      t.Count = static_cast<int>(std::clamp<int64_t>(needed, 2, 1000));
      return true;
    }
    // Takes the smallest count whose calculated installment is no higher than the present one. If
    // even 999 payments are not enough, n ends at 1000; an installment that does not cover the
    // interest also ends there.
    int n = 2;
    for (; n < 1000; ++n)
      if (CalcPayValue(n, 0, S_UnitType, rest, t.Rate, S_Decimal) <= t.MonthPay) break;
    t.Count = n;
    return true;
  };
  // Must run after Count is settled, since the number of bonus payments is counted within it. The
  // monthly arithmetic is used with six times the rate because a bonus installment covers six
  // months. Without a bonus part or a start row, BonusPay keeps its value.
  auto bonusPay = [&]() {
    if (S_BonusTotal <= Currency() || t.StartRow < 2) return;
    const TDateTime first = GetFirstPayDate(S_PayDay, -1, RowDate(t.StartRow));
    const Integer bonusCount = GetBonusCount(t.Count, S_PayDay, S_BonusMonth, first);
    t.BonusPay = CalcPayValue(bonusCount, S_LoanType, S_UnitType, bonusRest, t.Rate * 6, S_Decimal);
  };
  switch (Item) {
    case 0:
      // Leaves before the range test at the end, because no installment has been calculated here.
      return countKeepingPay();
    case 1:
      t.MonthPay = CalcPayValue(t.Count, S_LoanType, S_UnitType, rest, t.Rate, S_Decimal);
      bonusPay();
      break;
    case 2:
      if (!countKeepingPay()) return false;
      if (S_LoanType == 0) {
        // The count found is a whole number, so the present installment hardly ever fits it
        // exactly. If 24 is the first count to come in at or under 50,000, at 49,200 say, the
        // installment becomes 49,200.
        t.MonthPay = CalcPayValue(t.Count, 0, S_UnitType, rest, t.Rate, S_Decimal);
        bonusPay();
      }
      break;
    default:
      return true;
  }
  // A payment computed beyond what an amount holds stopped at the range's end: not stored.
  if (nk::AtRangeEnd(t.MonthPay) || nk::AtRangeEnd(t.BonusPay))
    return ShowInfoMessage(nk::AmountBeyondRangeMessage(), ProgramTitle), false;
  return true;
}

// Checks and prepares a prepayment on D, of which A goes to the monthly part and B to the bonus
// part. Returns false if it cannot be done, mostly after a message; the grid is only read here, so
// a refusal leaves the schedule as it was.
bool TLoanForm::PrepareExtraPay(TDateTime D, Currency A, Currency B) {
  Tool = ToolState();
  Tool.MonthTotal = S_MonthTotal;
  Tool.BonusTotal = S_BonusTotal;
  // Set before the scan, which adds the principal of the earlier rows. Afterwards each sum holds
  // everything repaid up to and including D.
  Tool.MonthPaid = A;
  Tool.BonusPaid = B;
  ScanLoan(*this, {D, 0, {}, {}});
  if (Tool.StartRow < 2) return false;
  Tool.Rate = static_cast<double>(ParseFloat(Grid()->Cells(2, Tool.StartRow)));
  const int item = ExtraGroup->ItemIndex();
  if (!NewCountAndPay(item)) return false;
  // BonusPaid already contains B, so B is added back to show the bonus balance before this
  // prepayment. With a bonus total of 600,000, 100,000 repaid earlier and B at 50,000, the sum is
  // 150,000 and the message names 500,000, the most that B may be.
  const nk::WideSum bonusLeft = B + S_BonusTotal - Tool.BonusPaid;
  const QString tail = ExtraDateEdit->text() + QStringLiteral("現在のボーナス分残高は ") + (bonusLeft.Beyond() ? nk::AmountOverflowText() : MoneyText(bonusLeft.Within())) +
                       QStringLiteral(" です。");
  const nk::WideSum paid = Tool.MonthPaid + Tool.BonusPaid;
  const Currency rest = (nk::WideSum(S_LoanTotal) - paid).Within();
  // The amounts are checked before the count: an amount beyond the balance leaves no count
  // either, and would otherwise fail without a word.
  if (S_LoanTotal.raw < paid.raw)
    return ShowInfoMessage(QStringLiteral("臨時返済額が残高を超えています。"), ProgramTitle), false;
  // The whole prepayment can be within the balance while its monthly share is not, since the two
  // parts are repaid separately. The wording depends on whether a bonus share was entered at all.
  if (S_BonusTotal > Currency() && Tool.MonthPaid > nk::WideSum(S_MonthTotal)) {
    const QString head =
        B == Currency()
            ? QStringLiteral("毎回分の返済充当分が毎回分残高を超えています。ボーナス返済充当分を入力してください。")
            : QStringLiteral("毎回分の返済充当分が毎回分残高を超えています。ボーナス返済充当分を変更してください。");
    return ShowInfoMessage(head + u'\r' + tail, ProgramTitle), false;
  }
  if (Tool.BonusPaid > nk::WideSum(S_BonusTotal))
    return ShowInfoMessage(QStringLiteral("ボーナス返済充当分がボーナス分残高を超えています。\r") + tail, ProgramTitle),
           false;
  // Keeping the installment leaves no payment when the prepayment repays everything; that is
  // the end of the loan, not a failure.
  if (Tool.Count <= 0 && rest != Currency()) return false;
  if (Tool.Count > kLoanCountLargest) return ShowInfoMessage(LoanCountTooLargeMessage(), ProgramTitle), false;
  // With nothing left, or with S_LoanType 1, no installment containing interest has to be worked
  // out, so the rate does not matter.
  if (rest == Currency() || S_LoanType == 1) return true;
  // Item 0 gets by without interest, as its count comes from a plain division. Items 1 and 2 need
  // a rate above 0 and otherwise end at the message below. Item 2 is also refused if one month's
  // interest on the rest uses up the whole installment.
  if (item == 0 || Tool.Rate > 0) {
    if (item == 2 && CalcLoanInterest(1, S_Decimal, 1, Tool.Rate, Tool.MonthRest().Within()) >= Tool.MonthPay)
      return ShowInfoMessage(QStringLiteral("利子支払額が毎月の返済額より大きくなるため計算できません。\r\r"
                                            "「返済回数はそのままで、毎回の返済額を変更する」 "
                                            "にするか、臨時返済日の利率を小さくしてください。"),
                             ProgramTitle),
             false;
    return true;
  }
  return ShowInfoMessage(
             QStringLiteral("臨時返済日の利率が０になっています。\r\r元利均等の場合は、利率は０にはできません。\r"
                            "臨時返済日の利率を入力してください。"),
             ProgramTitle),
         false;
}

bool TLoanForm::PrepareRateChange(double NewRate, TDateTime Date) {
  Tool = ToolState();
  Tool.MonthTotal = S_MonthTotal;
  Tool.BonusTotal = S_BonusTotal;
  Tool.Rate = NewRate;
  // Date is the first day of the new rate, so D is the payment day before it. The chosen loan date
  // itself and the day after it both lead to D on the loan date.
  const TDateTime D = Date > S_LoanDate ? Date - 1 : S_LoanDate;
  if (D == S_LoanDate) {
    // Start row 0 stands for a change from the borrowing on: there is nothing to scan, and
    // MakeRecalcLoanData and ToolCommonEnd both test for it.
    Tool.StartRow = 0;
    return true;
  }
  ScanLoan(*this, {D, 1, {}, {}});
  if (Tool.StartRow < 2) return false;
  // For S_LoanType 1 the radio choice is not used: -1 checks the range and changes neither count
  // nor installment, as the click handler then only writes the new rate into the rows.
  if (!NewCountAndPay(S_LoanType == 1 ? -1 : PayRateGroup->ItemIndex())) return false;
  if (Tool.Count <= 0) return false;
  if (Tool.Count > kLoanCountLargest) return ShowInfoMessage(LoanCountTooLargeMessage(), ProgramTitle), false;
  if (S_LoanType == 0 && PayRateGroup->ItemIndex() == 2 &&
      CalcLoanInterest(1, S_Decimal, 1, Tool.Rate, Tool.MonthRest().Within()) >= Tool.MonthPay)
    return ShowInfoMessage(
               QStringLiteral(
                   "利子支払額が毎月の返済額より大きくなるため計算できません。\r\r"
                   "「返済回数はそのままで、毎回の返済額を変更する」 にするか、臨時返済日の利率を小さくしてください。"),
               ProgramTitle),
           false;
  return true;
}

bool TLoanForm::PreparePayChange(TDateTime D, Currency M, Currency N) {
  Tool = ToolState();
  Tool.MonthTotal = S_MonthTotal;
  Tool.BonusTotal = S_BonusTotal;
  // The rate of the start row: the first row on or after D.
  for (int row = 2; row < Grid()->RowCount(); ++row)
    if (HasDate(row) && RowDate(row) >= D) {
      // Has to be known before ScanLoan runs, because the scan takes the interest off the new
      // installment for the row on D.
      Tool.Rate = static_cast<double>(ParseFloat(Grid()->Cells(2, row)));
      break;
    }
  ScanLoan(*this, {D, 2, M, N});
  if (Tool.StartRow < 2) return false;
  // Keeping the count works no new count, but the rests are worked from and stored all the same.
  if (!RestsWithinRange()) return false;
  // Replaces the old installments that the scan has read from the grid. The count search measures
  // against Tool.MonthPay, so the new value must be there before NewCountAndPay is called.
  Tool.MonthPay = M;
  Tool.BonusPay = N;
  if (PayValueGroup->ItemIndex() == 0 && !NewCountAndPay(0)) return false;
  Tool.MonthPay = M;
  // An installment below the interest can never repay the loan: said so before the count
  // (which then ran up to 1000) is judged.
  if (S_LoanType == 0 && PayValueGroup->ItemIndex() == 0 &&
      CalcLoanInterest(1, S_Decimal, 1, Tool.Rate, Tool.MonthRest().Within()) >= M)
    return ShowInfoMessage(
               QStringLiteral(
                   "利子支払額が毎月の返済額より大きくなるため計算できません。\r\r毎月の返済額を変更してください。"),
               ProgramTitle),
           false;
  if (S_BonusTotal > Currency() && CalcLoanInterest(1, S_Decimal, 1, Tool.Rate * 6, Tool.BonusRest().Within()) >= N)
    return ShowInfoMessage(QStringLiteral("ボーナス月の利子支払額が返済額より大きくなるため計算できません。\r\r"
                                          "ボーナス月の返済額を変更してください。"),
                           ProgramTitle),
           false;
  if (Tool.Count <= 0) return false;
  if (Tool.Count > kLoanCountLargest) return ShowInfoMessage(LoanCountTooLargeMessage(), ProgramTitle), false;
  return true;
}

// Makes a loan row for the rest of the loan from a copy of SLoanData, which itself stays
// unchanged. Field 2 is the whole amount still owed and field 9 the bonus share within it. With
// 10,000,000 borrowed and 2,000,000 monthly and 500,000 bonus principal repaid, field 2 becomes
// 7,500,000.
QString TLoanForm::MakeRecalcLoanData() {
  QString d = SLoanData;
  // Both inside the range: RestsWithinRange refuses rests past it (with no steps taken, nothing was paid).
  d = SetTabField(d, 2, nk::CurrencyText((S_LoanTotal - Tool.MonthPaid - Tool.BonusPaid).Within()));
  d = SetTabField(d, 9, nk::CurrencyText(Tool.BonusRest().Within()));
  d = SetTabField(d, 13, QString::number(Tool.Count));
  d = SetTabField(d, 14, nk::QuantityText(Tool.Rate));
  d = SetTabField(d, 18, nk::CurrencyText(Tool.MonthPay));
  d = SetTabField(d, 19, nk::CurrencyText(Tool.BonusPay));
  // The rest of the loan begins on the date of the start row. For a change from the borrowing on,
  // the loan keeps its own date and the two flags stay as they are in SLoanData.
  if (Tool.StartRow > 0) {
    d = SetTabField(d, 1, Grid()->Cells(1, Tool.StartRow));
    d = SetTabField(d, 21, QStringLiteral("1"));
    d = SetTabField(d, 22, QStringLiteral("1"));
  }
  return d;
}

void TLoanForm::ReadCalcInto(int Row) {
  // The rows in front of Row must exist before the calculated ones are read in behind them, which
  // matters when Row is just past the end of the grid.
  if (Grid()->RowCount() < Row) Grid()->SetRowCount(Row);
  DataForm->LCalcRead(Grid(), Row, New_LoanPayAccNo);
}

void TLoanForm::InsertRowBelow(int Row) {
  TFileGrid* g = Grid();
  g->SetRowCount(g->RowCount() + 1);
  // Goes from the bottom up so that no row is overwritten before it has been moved. With Row 5 and
  // eight rows, row 7 goes to 8 and 6 to 7, then row 6 becomes a copy of row 5. The caller gives
  // the copy its own number and principal.
  for (int r = g->RowCount() - 1; r > Row + 1; --r)
    for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, r, g->Cells(c, r - 1));
  for (int c = 0; c < g->ColCount(); ++c) g->SetCells(c, Row + 1, g->Cells(c, Row));
  // The last checked row moves down with the rest if it lay at or below the new row.
  if (LastCheckRow >= Row + 1) ++LastCheckRow;
}

// Monthly and bonus parts are two loans side by side, each with its own balance and last payment
// date. The walk begins at the first row even when StartRow is far down, because the balance there
// results from all rows before it; interest is written only from StartRow on.
void TLoanForm::RecalcInterest(int StartRow) {
  struct Track {
    TDateTime last = 0;
    // Exact: principals of both signs (they can be typed so) that take the balance past the
    // range's end and back leave it true.
    nk::WideSum balance;
    int rows = 0;
    int prev = -1;
    int lastRow = -1;
  };
  Track month{S_LoanDate, S_MonthTotal}, bonus{S_LoanDate, S_BonusTotal};
  TFileGrid* g = Grid();
  for (int row = 2; row < g->RowCount(); ++row) {
    if (!HasDate(row) || g->Cells(0, row).isEmpty()) continue;
    const bool isBonus = IsBonusRow(row);
    Track& t = isBonus ? bonus : month;
    int days = static_cast<int>(std::lround(RowDate(row) - t.last));
    // With S_DateType 0 the day of borrowing bears interest too, which concerns just the first
    // period of each part: from day 10 to day 40 it is 31 days and not 30.
    if (t.rows == 0 && S_DateType == 0) ++days;
    const double rate = static_cast<double>(ParseFloat(g->Cells(2, row)));
    // The first period has an odd length and is charged by days, as is each period with S_LoanType
    // 1. The others count as one whole month, or six for a bonus row, however many days lie
    // between the dates.
    const Currency interest = S_LoanType == 1 || t.rows == 0
                                  ? CalcLoanInterest(days, S_Decimal, 0, rate, t.balance.Within())
                                  : CalcLoanInterest(isBonus ? 6 : 1, S_Decimal, 1, rate, t.balance.Within());
    // With S_RateType 0 the interest of a period stands on the row that ends it. With S_RateType 1
    // it is paid in advance and so goes to the previous row of the same part; the first period has
    // no such row and its interest is not written.
    if (S_RateType == 0) {
      if (row >= StartRow) SetAmount(4, row, interest);
    } else if (t.prev >= 0 && t.prev >= StartRow) {
      SetAmount(4, t.prev, interest);
    }
    Currency principal = Amount(3, row);
    // No more can be repaid than is still owed: a principal of 100,000 on a balance of 80,000 is
    // cut to 80,000, and positive principals further down become 0. This also ends a schedule
    // whose rows were left in place after a prepayment. It is applied to rows before StartRow as
    // well.
    if (principal.raw > t.balance.raw) {
      principal = t.balance.Within();
      SetAmount(3, row, principal);
    }
    t.balance -= principal;
    t.prev = row;
    t.last = RowDate(row);
    ++t.rows;
    if (row >= StartRow) t.lastRow = row;
  }
  // Interest paid in advance belongs to the period that follows, and after the last row of each
  // part there is none.
  if (S_RateType == 1)
    for (const Track* t : {&month, &bonus})
      if (t->lastRow >= 0) SetAmount(4, t->lastRow, Currency());
}

// The common end of the tools that change amounts. The interest comes first because it can cut
// principals, so the balances and the count must be worked out after it. A balance left on the
// last row is reported, not refused: the new schedule stays in the grid.
void TLoanForm::ToolCommonEnd(int StartRow, const QString& Message, int CursorRow) {
  RecalcInterest(StartRow);
  LastCheckRow = FindLastCheckRow(0);
  New_PayCount = RecalcBalance(true);
  // A change from the borrow date (start row 0) works out no installments: the current ones
  // stay. Otherwise the worked-out ones hold, 0 too once a prepayment has repaid everything.
  if (Tool.StartRow > 0) {
    New_MonthPayValue = Tool.MonthPay;
    New_BonusPayValue = Tool.BonusPay;
  }
  const int last = LastScheduleRow();
  if (last >= 2 && Amount(6, last) != Currency()) ShowInfoMessage(Message, ProgramTitle);
  TFileGrid* g = Grid();
  // The upper bound is kept from falling below the lower one, as std::clamp demands, even for a
  // grid without schedule rows. The view begins two rows above the start row, so that the payments
  // before the change can be seen: start row 10 puts row 8 on top.
  const int row = std::clamp(CursorRow, 2, std::max(2, g->RowCount() - 1));
  g->SetTopRow(std::clamp(StartRow <= 2 ? 1 : StartRow - 2, 1, std::max(1, g->RowCount() - 1)));
  g->MoveTo(1, row);
  g->setFocus();
  LoanModified = true;
  g->InvalidateGrid();
  CheckPaintBox->update();
}

namespace {
const QString kEndMessageExtra = QStringLiteral(
    "最終返済日の残高が０になっていません。\rボーナス返済ができなくなっている可能性があります。\r"
    "臨時返済額(ボーナス返済充当分)を訂正して再計算するか、または直接元金返済額を入力して最終返済日の残高を ０ "
    "にしてください。");
const QString kEndMessageChange = QStringLiteral(
    "最終返済日の残高が ０ になっていません。\rボーナス返済ができなくなっている可能性があります。\r"
    "率変更月を訂正して再計算するか、または直接元金返済額を入力して最終返済日の残高を ０ にしてください。");

// The callers leave out columns 3 to 6, which hold the amounts, so the target row gets date, rate
// and the like but not another row's money.
void CopyRowCells(TFileGrid* g, int from, int to, std::initializer_list<int> cols) {
  for (int c : cols) g->SetCells(c, to, g->Cells(c, from));
}
}  // namespace

void TLoanForm::LoanCalcBtn1Click() {
  // Switched off before anything else, here and in the other three handlers, so a second click
  // cannot apply the same change again. After a refusal too, it comes back only when
  // EnableToolButtons runs, for instance once an input is changed.
  LoanCalcBtn1->setEnabled(false);
  if (CheckToolInput(1)) return;
  const bool withBonus = S_BonusTotal > Currency();
  const Currency total = Currency::FromDouble(ExtraValueEdit->AsFloat());
  const Currency B = withBonus ? Currency::FromDouble(ExtraValueBEdit->AsFloat()) : Currency();
  const Currency A = (total - B).Within();  // 0 <= B <= total (CheckToolInput): never stops
  if (!PrepareExtraPay(nk::TextToDate(ExtraDateEdit->text()), A, B)) return;
  TFileGrid* g = Grid();
  const int start = Tool.StartRow;
  const int item = ExtraGroup->ItemIndex();
  const nk::WideSum rest = S_LoanTotal - Tool.MonthPaid - Tool.BonusPaid;
  auto ensureRows = [g](int rows) {
    if (g->RowCount() < rows) g->SetRowCount(rows);
  };
  // A new installment needs a newly calculated schedule. If the installment is kept or nothing is
  // left to repay, the other branch works on the rows in place. The amounts A and B are written
  // after reading over the start row, since reading would replace them.
  if (rest > Currency() && (item == 1 || item == 2)) {
    if (!CalcLoanSchedule(true, MakeRecalcLoanData(), S_MType)) return;
    // With interest in advance the start row already bears the interest of the next period, so the
    // calculated rows are read from the start row on and not behind it.
    if (S_RateType == 1) {
      if (B == Currency()) {
        ReadCalcInto(start);
        SetAmount(3, start, A);
      } else if (Tool.BonusRest() > Currency()) {
        ReadCalcInto(start);
        SetAmount(3, start, A);
        ensureRows(start + 2);
        SetAmount(3, start + 1, B);
      } else {
        // The bonus part is now repaid, so the calculated schedule has no bonus row for this day.
        // It is read one row lower, its first row is copied up to become the monthly row, and the
        // row it came from is turned into the bonus row.
        ReadCalcInto(start + 1);
        ensureRows(start + 2);
        CopyRowCells(g, start + 1, start, {0, 1, 2, 7, 8, 9});
        SetAmount(3, start, A);
        g->SetCells(0, start + 1, QStringLiteral("B000"));
        SetAmount(3, start + 1, B);
      }
    } else {
      // The start row keeps its own interest and only its principal changes. A bonus row is built
      // behind it where needed, and the calculated rows follow after whatever stands on this day.
      SetAmount(3, start, A);
      if (B != Currency()) {
        ensureRows(start + 2);
        CopyRowCells(g, start, start + 1, {1, 2, 7, 8, 9});
        g->SetCells(0, start + 1, QStringLiteral("B000"));
        SetAmount(3, start + 1, B);
        ReadCalcInto(start + 2);
      } else {
        ReadCalcInto(start + 1);
      }
    }
  } else {
    SetAmount(3, start, A);
    if (B > Currency()) {
      // This day may have no bonus row yet, and B needs one of its own. Without the insertion it
      // would overwrite the principal of the next monthly payment.
      if (start + 1 >= g->RowCount() || !IsBonusRow(start + 1)) {
        if (start + 1 >= g->RowCount()) ensureRows(start + 2);
        InsertRowBelow(start);
        g->SetCells(0, start + 1, QStringLiteral("B000"));
      }
      SetAmount(3, start + 1, B);
    }
    // With S_LoanType 1 the following rows can stay, as their principal does not depend on the
    // rate; RecalcInterest cuts them once the balance is used up. With S_LoanType 0 the split
    // between principal and interest changes, so they are calculated anew.
    if (S_LoanType == 0) {
      if (rest > Currency()) {
        if (!CalcLoanSchedule(true, MakeRecalcLoanData(), S_MType)) return;
      } else {
        // Everything is repaid. The work table is created afresh, so that reading it brings in no
        // payments left from an earlier calculation.
        TLCalcTable& calc = *DataForm->LCalcTable;
        if (calc.Active()) calc.Close();
        calc.CreateTable();
      }
      ReadCalcInto(B != Currency() ? start + 2 : start + 1);
    }
  }
  ToolCommonEnd(start, kEndMessageExtra, start);
}

void TLoanForm::LoanCalcBtn2Click() {
  LoanCalcBtn2->setEnabled(false);
  if (CheckToolInput(2)) return;
  const double rate = static_cast<double>(PayRateEdit->AsFloat());
  const TDateTime chosen = nk::TextToDate(PayRateDateEdit->text());
  if (!PrepareRateChange(rate, chosen)) return;
  const TDateTime D = chosen > S_LoanDate ? chosen - 1 : S_LoanDate;
  TFileGrid* g = Grid();
  const int start = Tool.StartRow;
  // The new rate begins behind the start row, or at the first schedule row if the change holds
  // from the borrowing on.
  int first = std::max(2, start + 1);
  // The bonus row of the same day stands directly behind the start row and still belongs to the
  // old rate, so it is passed over.
  if (S_RateType == 0 && first < g->RowCount() && HasDate(first) && RowDate(first) <= D) ++first;
  if (S_LoanType == 1) {
    // The principal payments do not depend on the rate, so writing the rate is enough;
    // ToolCommonEnd then works out the interest from it.
    for (int row = first; row < g->RowCount(); ++row) g->SetCells(2, row, nk::QuantityText(rate));
  } else {
    if (!CalcLoanSchedule(true, MakeRecalcLoanData(), S_MType)) return;
    ReadCalcInto(first);
  }
  New_PayRate = rate;
  ToolCommonEnd(std::max(start, 2), kEndMessageChange, S_RateType == 1 ? start : first);
}

void TLoanForm::LoanCalcBtn3Click() {
  LoanCalcBtn3->setEnabled(false);
  if (CheckToolInput(3)) return;
  const bool withBonus = S_BonusTotal > Currency();
  const Currency M = Currency::FromDouble(MonthPayValueEdit->AsFloat());
  const Currency N = withBonus ? Currency::FromDouble(BonusPayValueEdit->AsFloat()) : Currency();
  if (!PreparePayChange(nk::TextToDate(PayValueDateEdit->text()), M, N)) return;
  if (!CalcLoanSchedule(true, MakeRecalcLoanData(), S_MType)) return;
  TFileGrid* g = Grid();
  const int start = Tool.StartRow;
  if (S_RateType == 1) {
    // Looked up before the calculated rows are read in, because reading from the start row on can
    // replace the row that is asked about.
    const bool bonusNext = start + 1 < g->RowCount() && IsBonusRow(start + 1);
    ReadCalcInto(start);
    SetAmount(3, start, M);
    if (bonusNext && start + 1 < g->RowCount() && IsBonusRow(start + 1)) SetAmount(3, start + 1, N);
  } else {
    // The installment less its interest, both at least 0 (CheckToolInput; interest is never below 0).
    SetAmount(3, start, S_LoanType == 1 ? M : (M - Amount(4, start)).Within());
    if (start + 1 < g->RowCount() && IsBonusRow(start + 1)) {
      SetAmount(3, start + 1, S_LoanType == 1 ? N : (N - Amount(4, start + 1)).Within());
      ReadCalcInto(start + 2);
    } else {
      ReadCalcInto(start + 1);
    }
  }
  // ToolCommonEnd takes the loan's current installments from Tool, so the typed amounts must be
  // there when it is called.
  Tool.MonthPay = M;
  Tool.BonusPay = N;
  ToolCommonEnd(start, kEndMessageChange, start);
}

void TLoanForm::LoanCalcBtn4Click() {
  LoanCalcBtn4->setEnabled(false);
  if (CheckToolInput(4)) return;
  TFileGrid* g = Grid();
  const QString from = PayAccDateEdit->text();
  int first = -1;
  for (int row = 2; row < g->RowCount(); ++row) {
    // Paid rows keep the account they were paid from. The dates are compared as text here too,
    // with the chosen date included.
    if (!HasDate(row) || g->Cells(1, row) < from || IsPaidRow(row)) continue;
    g->SetCells(7, row, NewPayAccNo);
    if (first < 0) first = row;
  }
  // If no row was changed, the loan keeps its account and is not marked as modified.
  if (first < 0) return;
  // Later recalculations pass this number on when they read rows into the grid. No amounts change
  // with the account, so ToolCommonEnd is not needed here.
  New_LoanPayAccNo = NewPayAccNo;
  g->MoveTo(7, first);
  LoanModified = true;
  g->InvalidateGrid();
  CheckPaintBox->update();
}
