/*
 * Runs the dialog that enters one income, expense or transfer many times over a series of dates.
 * The first page collects the fields, while the codes and signed amounts behind them are kept in
 * FixAccNo, FixCatNo, FixAValue and FixCValue. NextBtnClick takes the amount again, lets ParmCheck
 * refuse bad input and fills the preview grid; OKBtnClick then writes the previewed dates to the
 * register. The order matters, because OKBtnClick does not repeat the checks and relies on the
 * amounts and preview left by NextBtnClick.
 */
#include "entry/Fixation.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/FieldButtons.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "data/AmountRange.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/BulkCalls.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "data/Notes.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "platform/MessageDlg.h"
#include "store/TypeDef.h"

namespace nk {

const char16_t* const kFixationTitle = u"    一括簡易入力(定期的に発生する収入･支出･資金移動を一括で入力します)";

QString StartDateQuestion(const QString& startDate, const QString& accountName) {
  const QString cr = QStringLiteral("\r");
  return QStringLiteral("アカウント(口座)の開始日： ") + startDate + QStringLiteral(" より前の日付が設定されています。") + cr +
         cr + QStringLiteral("アカウントの開始日より前の日付のデータを登録すると、アカウントの開始日が自動的に") +
         QStringLiteral("変更されますので、データ登録後に開始残高を正しい金額に修正してください。") + cr + cr +
         QStringLiteral("　・アカウントの開始残高の変更方法：") + cr + QStringLiteral("　　　マネービュアー上で ") +
         accountName + QStringLiteral(" をダブルクリックし、") + cr +
         QStringLiteral("　　　「変更」ボタンをクリックしてから、開始残高を変更します。") + cr + cr +
         QStringLiteral("データを登録してもいいですか？");
}

}  // namespace nk

namespace {

constexpr int kFormWidth = 640;
constexpr int kFormHeight = 500;
constexpr int kLabelX = 20;
constexpr int kFieldX = 170;
const QString kZero8 = QStringLiteral("00000000");

// Falls back to 8 pixels while CharWidth is not set, so that the grid columns never get a zero
// character width.
int Cw() { return CharWidth > 0 ? CharWidth : 8; }

// A pick-list command row that makes a new account or category (second code character "N").
bool IsNewRow(const QString& code) { return code.size() > 1 && code[1] == u'N'; }

// Makes the disabled sunken box that stands in for a field whose interval rule is not chosen. It
// starts hidden and without a place; FormShow gives it the geometry of its field.
QLabel* BlankPanel(QWidget* parent) {
  auto* p = new QLabel(parent);
  p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  p->setEnabled(false);
  p->hide();
  return p;
}

}  // namespace

TFixationForm::TFixationForm(QWidget* AOwner)
    : TBulkForm(AOwner, QString::fromUtf16(nk::kFixationTitle), QStringLiteral("h55"), kFormWidth, kFormHeight) {
  // Characters 3 to 10 of a pick row are its code, the same eight that LPopupSelected cuts out
  // with mid(2, 8); the two have to agree.
  AccList.KeyPos = CatList.KeyPos = 3;
  AccList.KeyLen = CatList.KeyLen = 8;
  BuildParmPage();
  const int cw = Cw();
  Grid->SetColumns({6 * cw, 10 * cw + 6, 30 * cw + 6, 22 * cw + 6, 13 * cw + 6},
                   {QStringLiteral("No."), QStringLiteral("日 付"), QStringLiteral("カテゴリー"),
                    QStringLiteral("アカウント"), QStringLiteral("金 額")});
  Grid->Align = {nk::BulkAlign::Centre, nk::BulkAlign::Centre, nk::BulkAlign::Left, nk::BulkAlign::Left,
                 nk::BulkAlign::Right};
  Grid->AmountFont = {false, false, false, false, true};
}

// Lays the page out from top to bottom with a running y, so a changed step moves everything below
// it: date at 22, interval rules at 54 and 82, count at 114, holiday rule at 146, category at 212,
// account at 242 and amount at 272. The handlers are connected at the end, once all fields and
// buttons exist.
void TFixationForm::BuildParmPage() {
  QWidget* p = ParmPanel;
  nk::MakeLabel(p, QStringLiteral("日付と回数"), 4, 0);
  int y = 22;
  nk::MakeLabel(p, QStringLiteral("日  付 :"), kLabelX, y + 1);
  DateEdit = AddEdit(p, 100, y, 96, etDate, 10, &DateBtn, 1);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  nk::MakeLabel(p, QStringLiteral("から"), 220, y + 1);

  y += 32;
  IntervalBtn1 = new QRadioButton(p);
  IntervalBtn1->setGeometry(100, y, 18, 22);
  DaysEdit = AddEdit(p, 120, y, 44, etNum, 4, nullptr, -1);
  DaysEdit->SetDisplayFormat(QStringLiteral("0"));
  DaysLabel = nk::MakeLabel(p, QStringLiteral("日ごと"), 168, y + 1);
  DaysLabel->installEventFilter(this);  // a click on the label chooses its rule
  IntervalBtn2 = new QRadioButton(QStringLiteral("毎月"), p);
  IntervalBtn2->setGeometry(250, y, 56, 22);
  DayEdit1 = AddEdit(p, 310, y, 64, etStr, 0, &DayBtn1, 0);
  // Read-only, as the text must be an item of the day list: Series finds the day by looking this
  // text up there.
  DayEdit1->setReadOnly(true);
  y += 28;
  IntervalBtn3 = new QRadioButton(QStringLiteral("隔月"), p);
  IntervalBtn3->setGeometry(250, y, 56, 22);
  DayEdit2 = AddEdit(p, 310, y, 64, etStr, 0, &DayBtn2, 0);
  DayEdit2->setReadOnly(true);
  IntervalBtn4 = new QRadioButton(QStringLiteral("毎年"), p);
  IntervalBtn4->setGeometry(410, y, 56, 22);
  MMDDPanel = new QLabel(p);
  MMDDPanel->setGeometry(468, y, 80, 22);
  MMDDPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  MMDDPanel->setAlignment(Qt::AlignCenter);
  MMDDPanel->setEnabled(false);
  DaysEditText = BlankPanel(p);
  DayEdit1Text = BlankPanel(p);
  DayEdit2Text = BlankPanel(p);
  IntervalBtn2->setChecked(true);
  // Qt emits clicked for a user's click but not for setChecked, so code that chooses a rule itself
  // has to call IntervalBtnClick afterwards, as DaysLabelClick does.
  for (QRadioButton* b : {IntervalBtn1, IntervalBtn2, IntervalBtn3, IntervalBtn4})
    connect(b, &QRadioButton::clicked, this, [this] { IntervalBtnClick(); });

  y += 32;
  CountEdit = AddEdit(p, 100, y, 56, etNum, 4, nullptr, -1);
  CountEdit->SetDisplayFormat(QStringLiteral("0"));
  nk::MakeLabel(p, QStringLiteral("回分"), 160, y + 1);

  y += 32;
  RestTypeGroup = new TRadioGroupEs(p);
  RestTypeGroup->setGeometry(kLabelX, y, 420, 56);
  RestTypeGroup->SetCaption(QStringLiteral("日付が休日の場合の扱い :"));
  RestTypeGroup->SetColumns(3);
  RestTypeGroup->SetItems({QStringLiteral("翌日"), QStringLiteral("前日"), QStringLiteral("当日")});
  RestTypeGroup->SetItemIndex(nk::kRestSameDay);
  RestTypeGroup->OnClick = [this](QObject*) { BoldCheckedRadio(RestTypeGroup); };

  y += 66;
  nk::MakeLabel(p, QStringLiteral("カテゴリー（分類） :"), kLabelX, y + 1);
  CatEdit = AddEdit(p, kFieldX, y, 300, etStr, 0, &CatBtn, 0);
  CatEdit->setReadOnly(true);
  y += 30;
  nk::MakeLabel(p, QStringLiteral("アカウント（口座） :"), kLabelX, y + 1);
  AccEdit = AddEdit(p, kFieldX, y, 300, etStr, 0, &AccBtn, 0);
  AccEdit->setReadOnly(true);
  y += 30;
  nk::MakeLabel(p, QStringLiteral("金額 :"), kLabelX, y + 1);
  AValueEdit = AddEdit(p, kFieldX, y, 140, etNum, 15, &AValueBtn, 2);
  AValueEdit->SetDisplayFormat(QStringLiteral("0"));
  y += 30;
  nk::MakeLabel(p, QStringLiteral("メ　モ :"), kLabelX, y + 1);
  NotesEdit = AddEdit(p, kFieldX, y, 360, etStr, 120, &NotesBtn, 0);
  y += 30;
  nk::MakeLabel(p, QStringLiteral("グループ :"), kLabelX, y + 1);
  GroupEdit = AddEdit(p, kFieldX, y, 200, etStr, 40, &GroupBtn, 0);
  y += 28;
  NotesGroupLabel = nk::MakeLabel(p, QStringLiteral("*必要に応じて、メモとグループを入力してください。"), kFieldX, y);

  connect(DateBtn, &QToolButton::clicked, this, [this] { CalBtnClick(); });
  connect(DayBtn1, &QToolButton::clicked, this, [this] { DayBtnClick(DayEdit1); });
  connect(DayBtn2, &QToolButton::clicked, this, [this] { DayBtnClick(DayEdit2); });
  connect(CatBtn, &QToolButton::clicked, this, [this] { CatBtnClick(); });
  connect(AccBtn, &QToolButton::clicked, this, [this] { AccBtnClick(); });
  connect(AValueBtn, &QToolButton::clicked, this, [this] { CalcBtnClick(); });
  connect(NotesBtn, &QToolButton::clicked, this, [this] { NotesBtnClick(); });
  connect(GroupBtn, &QToolButton::clicked, this, [this] { GroupBtnClick(); });
  for (TEditEs* e : {DateEdit, DaysEdit, DayEdit1, DayEdit2, CountEdit, CatEdit, AccEdit, AValueEdit, NotesEdit, GroupEdit}) {
    // All fields share these two handlers, which tell the fields apart by sender; a new field
    // needs its entry in this list and, if it has a button, in EditKeyDown.
    e->OnExit = [this](QObject* s) { EditExit(s); };
    e->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  }
  DateEdit->OnDblClickEs = [this](QObject*) { CalBtnClick(); };
  DayEdit1->OnDblClickEs = [this](QObject*) { DayBtnClick(DayEdit1); };
  DayEdit2->OnDblClickEs = [this](QObject*) { DayBtnClick(DayEdit2); };
  CatEdit->OnDblClickEs = [this](QObject*) { CatBtnClick(); };
  AccEdit->OnDblClickEs = [this](QObject*) { AccBtnClick(); };
  AValueEdit->OnDblClickEs = [this](QObject*) { CalcBtnClick(); };
  NotesEdit->OnDblClickEs = [this](QObject*) { NotesBtnClick(); };
  GroupEdit->OnDblClickEs = [this](QObject*) { GroupBtnClick(); };
}

void TFixationForm::showEvent(QShowEvent* event) {
  TBulkForm::showEvent(event);
  // Resets the fields at the first showing only; a later show event, for instance after the window
  // was minimized, must not wipe what the user has typed.
  if (!Shown) {
    Shown = true;
    FormShow();
  }
}

QWidget* TFixationForm::FirstField() const { return DateEdit; }

bool TFixationForm::eventFilter(QObject* watched, QEvent* event) {
  // The click is only observed: the event still goes on to the base class and the label.
  if (watched == DaysLabel && event->type() == QEvent::MouseButtonRelease) DaysLabelClick();
  return TBulkForm::eventFilter(watched, event);
}

// Brings the page to its starting state. The remembered texts are set before IntervalBtnClick,
// which copies them into the visible fields, and the amount is cleared before SetAmountDecimals,
// so that it stays empty instead of being formatted as a number.
void TFixationForm::FormShow() {
  setEnabled(false);
  ShowParmPage();
  for (auto [panel, field] : {std::pair{DaysEditText, DaysEdit}, std::pair{DayEdit1Text, DayEdit1},
                              std::pair{DayEdit2Text, DayEdit2}}) {
    panel->setGeometry(field->geometry());
    panel->clear();
  }
  // DaysText and DayText hold the interval and the day while their fields are blanked by another
  // rule. DayText stays empty until a start date suggests a day or the user picks one.
  DaysText = QStringLiteral("1");
  DayText.clear();
  FixAccNo = FixCatNo = kZero8;
  FixAValue = FixCValue = Currency();
  for (TEditEs* e : {DateEdit, DaysEdit, DayEdit1, DayEdit2, CountEdit, CatEdit, AccEdit, AValueEdit, NotesEdit, GroupEdit})
    e->clear();
  RestTypeGroup->SetItemIndex(nk::kRestSameDay);
  BoldCheckedRadio(RestTypeGroup);
  SetAmountDecimals(BaseMTypeDecimals);
  IntervalBtnClick();
  // The form has to be enabled before the next line, since Qt gives no focus to a disabled widget.
  setEnabled(true);
  DateEdit->setFocus();
}

// Monthly is the fallback rather than a test of its own button, so there is a valid rule even if
// no button were checked.
nk::FixInterval TFixationForm::Interval() const {
  if (IntervalBtn1->isChecked()) return nk::FixInterval::EveryNDays;
  if (IntervalBtn3->isChecked()) return nk::FixInterval::EveryOtherMonth;
  if (IntervalBtn4->isChecked()) return nk::FixInterval::Yearly;
  return nk::FixInterval::Monthly;
}

// Reads the series afresh from the fields at each call, without checking it; ParmCheck, the
// preview and the final write therefore see the same values as long as the fields are not changed
// in between.
nk::FixSeriesParams TFixationForm::Series() const {
  nk::FixSeriesParams s;
  s.start = DateEdit->AsDateTime();
  s.count = CountEdit->AsInteger();
  s.interval = Interval();
  s.days = DaysEdit->AsInteger();
  const TEditEs* dayEdit = s.interval == nk::FixInterval::EveryOtherMonth ? DayEdit2 : DayEdit1;
  // Item 0 is day 1, so "末 日" at index 30 becomes 31. A blank day field is not found, giving -1 +
  // 1 = 0, and the next line takes the start date's own day instead.
  s.dayOfMonth = static_cast<int>(nk::FixDayList().indexOf(dayEdit->text())) + 1;
  if (s.dayOfMonth <= 0) s.dayOfMonth = nk::DayOf(s.start);
  s.restType = RestTypeGroup->ItemIndex();
  return s;
}

// Shows the field of the chosen rule and puts blank boxes over the others. The fields are refilled
// from DaysText and DayText, so a value survives switching to another rule and back, and the two
// monthly rules share one day. The yearly rule has no field of its own: it shows the start date's
// month and day, 2024/03/05 giving "3月5日".
void TFixationForm::IntervalBtnClick() {
  const nk::FixInterval rule = Interval();
  const bool days = rule == nk::FixInterval::EveryNDays;
  const bool monthly = rule == nk::FixInterval::Monthly;
  const bool other = rule == nk::FixInterval::EveryOtherMonth;
  DaysEdit->setVisible(days);
  DaysEditText->setVisible(!days);
  DaysEdit->setText(days ? DaysText : QString());
  DayEdit1->setVisible(monthly);
  DayEdit1Text->setVisible(!monthly);
  DayEdit1->setText(monthly ? DayText : QString());
  DayBtn1->setEnabled(monthly);
  DayEdit2->setVisible(other);
  DayEdit2Text->setVisible(!other);
  DayEdit2->setText(other ? DayText : QString());
  DayBtn2->setEnabled(other);
  const TDateTime start = DateEdit->AsDateTime();
  MMDDPanel->setText(rule == nk::FixInterval::Yearly && start != 0
                         ? QString::number(nk::MonthOf(start)) + QStringLiteral("月") + QString::number(nk::DayOf(start)) +
                               QStringLiteral("日")
                         : QString());
}

// Focus comes last because DaysEdit is hidden until IntervalBtnClick has shown it.
void TFixationForm::DaysLabelClick() {
  IntervalBtn1->setChecked(true);
  IntervalBtnClick();
  DaysEdit->setFocus();
}

// Derives the suggested day from the start date: 2024/04/29 gives "２９日", while 2024/04/30, the
// last of its month, gives "末 日" so that later occurrences follow the month ends. A day picked
// earlier is replaced. Without a date the remembered day stays as it is.
void TFixationForm::DateLeft() {
  const TDateTime start = DateEdit->AsDateTime();
  if (start == 0) return;
  DayText = nk::FixDayList().value(nk::FixDayIndexOf(start));
  IntervalBtnClick();
}

// The value is read before the decimals change and written back afterwards, so the same amount is
// shown in the new format. An empty field stays empty; writing back its 0 would look like an
// amount the user had entered.
void TFixationForm::SetAmountDecimals(int Decimals) {
  const long double v = AValueEdit->text().isEmpty() ? 0 : AValueEdit->AsFloat();
  const bool empty = AValueEdit->text().isEmpty();
  AValueEdit->SetDecimal(static_cast<uint8_t>(Decimals));
  AValueEdit->SetLargeDecimal(static_cast<uint8_t>(Decimals));
  if (!empty) AValueEdit->SetAsFloat(v);
}

// The sign follows the category chosen at the time the amount is taken: the field always shows
// the amount as a positive number, and expense and paying sides are stored negative.
void TFixationForm::AmountFromField() {
  // With 5000 in the field, a code starting with "6" gives 5000, while "7", or an account code
  // starting with "1" or "2", gives -5000.
  FixAValue = nk::FixSignedAmount(AValueEdit->text().isEmpty() ? 0 : AValueEdit->AsFloat(), FixCatNo);
}

// Copies what the user typed into the values kept outside the fields. This happens on leaving a
// field, so code that needs the amount earlier, such as TransferChosen, calls AmountFromField
// itself.
void TFixationForm::EditExit(QObject* Sender) {
  if (Sender == DateEdit) {
    DateLeft();
  } else if (Sender == DaysEdit) {
    DaysText = DaysEdit->text();
  } else if (Sender == AValueEdit) {
    AmountFromField();
  } else if (Sender == NotesEdit) {
    NotesEdit->setText(nk::LeftWhole(NotesEdit->text(), nk::kNotesTextLength));
  }
}

// Setting Key to 0 marks a key as used up. The pick fields swallow Up, Left and Right; Ctrl+A on
// the category opens the transfer dialog if there is one; plain Down presses the button of the
// field, so keyboard and mouse take the same path.
void TFixationForm::EditKeyDown(QObject* Sender, int& Key, TShiftState Shift) {
  const bool pick = Sender == DayEdit1 || Sender == DayEdit2 || Sender == AccEdit || Sender == CatEdit;
  if (pick && (Key == Qt::Key_Up || Key == Qt::Key_Left || Key == Qt::Key_Right)) {
    Key = 0;
    return;
  }
  if (Sender == CatEdit && (Shift & ssCtrl) && Key == Qt::Key_A && nk::BulkEntryServices().ExecuteMovingForLine) {
    Key = 0;
    TransferChosen();
    return;
  }
  if (Key != Qt::Key_Down || (Shift & (ssCtrl | ssShift))) return;
  QToolButton* button = Sender == DateEdit     ? DateBtn
                        : Sender == DayEdit1   ? DayBtn1
                        : Sender == DayEdit2   ? DayBtn2
                        : Sender == AccEdit    ? AccBtn
                        : Sender == CatEdit    ? CatBtn
                        : Sender == AValueEdit ? AValueBtn
                        : Sender == GroupEdit  ? GroupBtn
                        : Sender == NotesEdit  ? NotesBtn
                                               : nullptr;
  // The count and interval fields have no button, and a day button is disabled while its rule is
  // not chosen; Down then keeps its normal meaning.
  if (button == nullptr || !button->isEnabled()) return;
  Key = 0;
  button->click();
}

void TFixationForm::CalBtnClick() {
  if (!CalendarPopup) return;
  CalendarPopup->Execute(this, DateEdit, [this](QObject*, TDateTime date) {
    DateEdit->SetAsDateTime(date);
    // Setting the date from code is not an exit from the field, so the day suggestion is refreshed
    // here.
    DateLeft();
    focusNextChild();
  });
}

void TFixationForm::CalcBtnClick() {
  if (!CalcPopup) return;
  CalcPopup->Execute(this, AValueEdit, [this](QObject*, long double value) {
    // Only the field changes here; FixAValue follows when the field is left, or at the latest in
    // NextBtnClick.
    AValueEdit->SetAsFloat(value);
    AValueEdit->setFocus();
    AValueEdit->selectAll();
  });
}

// Serves both day fields. The choice is stored in DayText as well as in the field, since
// IntervalBtnClick rewrites the field from DayText at the next change of rule.
void TFixationForm::DayBtnClick(TEditEs* Edit) {
  PickRows = nk::FixDayList();
  const int current = static_cast<int>(PickRows.indexOf(Edit->text()));
  ExecutePopList(Edit, PickRows, current, [this, Edit](QObject*, int index) {
    if (index < 0 || index >= PickRows.size()) return;
    Edit->setText(PickRows[index]);
    DayText = PickRows[index];
    CountEdit->setFocus();
  }, nullptr, false);
}

// Offers the categories together with the commands for a transfer and a new category. The loop
// that removes commands runs from the end, so a deletion does not shift rows still to be looked
// at. PickRows is copied after the removals, because LPopupSelected uses the chosen index on it.
void TFixationForm::CatBtnClick() {
  const nk::BulkEntryCalls& calls = nk::BulkEntryServices();
  MakeCatPickList(CatList, 0, u'9');
  if (CatList.Count() > 1) CatList.Delete(1);  // the trade command
  // Rows whose dialog is not in the program are not offered.
  for (int i = CatList.Count() - 1; i >= 0; --i) {
    const QString code = CatList.Key(i);
    if ((code.startsWith(u'M') && !calls.ExecuteMovingForLine) || (IsNewRow(code) && !calls.ExecuteCategory))
      CatList.Delete(i);
  }
  PickRows = CatList.Lines();
  // LPopupSelected decides by sender whether a category or an account was picked, so a missing
  // sender is replaced by the field that opened the list.
  ExecuteLPopList(CatEdit, &PickRows, CatList.IndexOfKey(FixCatNo),
                  [this](QObject* s, int i) { LPopupSelected(s == nullptr ? CatEdit : s, i); }, nullptr, u'9');
}

// Works like CatBtnClick, and also fills the shared PickRows, so the rows are valid only for the
// list opened last.
void TFixationForm::AccBtnClick() {
  const nk::BulkEntryCalls& calls = nk::BulkEntryServices();
  MakeAccPickList(AccList, 0, QString());
  if (!calls.ExecuteAccount)
    for (int i = AccList.Count() - 1; i >= 0; --i)
      if (IsNewRow(AccList.Key(i))) AccList.Delete(i);
  PickRows = AccList.Lines();
  ExecuteLPopList(AccEdit, &PickRows, AccList.IndexOfKey(FixAccNo),
                  [this](QObject* s, int i) { LPopupSelected(s == nullptr ? AccEdit : s, i); }, nullptr, u'9');
}

// Lets the transfer dialog choose both accounts and both amounts, starting from the present
// values. The results come back in local variables and are taken over only on mrOk, so cancelling
// leaves the entry unchanged; the focus goes to the account field either way.
void TFixationForm::TransferChosen() {
  nk::BulkEntryCalls& calls = nk::BulkEntryServices();
  if (!calls.ExecuteMovingForLine) return;
  AmountFromField();
  QString actType = QStringLiteral("0000000"), acc, cat;
  Currency a, c;
  if (calls.ExecuteMovingForLine(QStringLiteral("Fixation"), FixAccNo, FixCatNo, FixAValue, FixCValue, actType, acc, cat,
                                 a, c) == mrOk) {
    FixAccNo = acc;
    FixCatNo = cat;
    FixAValue = a;
    FixCValue = c;
    // The dialog's account is always the paying one.
    if (FixAValue > Currency()) SwapAccCatValue(FixAccNo, FixCatNo, FixAValue, FixCValue);
    // Done after the swap, since the decimals must be those of the account that ended up on the
    // paying side.
    SetAmountDecimals(GetMTypeDecimals(GetAccMType(FixAccNo)));
    // The paying side is stored negative and shown positive: -10000 appears as 10000.
    AValueEdit->SetAsFloat((-FixAValue).ToExtended());
    AccEdit->setText(GetAccName(FixAccNo, 0));
    QString text;
    // FixCatNo can now be an account code, so the text comes from the routine that names the other
    // side of a line, as in the preview.
    GetActCatName(FixCatNo, QStringLiteral("0000000"), QString(), text, ttNone, FixAValue);
    CatEdit->setText(text);
  }
  AccEdit->setFocus();
}

// Handles the choice from both lists. A category row can be the command for a new category, the
// transfer command or a plain category, so the two commands are tested before the code is stored.
// A cancelled dialog leaves the earlier choice in place, and an index outside PickRows does
// nothing.
void TFixationForm::LPopupSelected(QObject* Sender, int Index) {
  if (Index < 0 || Index >= PickRows.size()) return;
  nk::BulkEntryCalls& calls = nk::BulkEntryServices();
  const QString code = PickRows[Index].mid(2, 8);
  if (Sender == CatEdit) {
    if (IsNewRow(code)) {
      int index = CategoryList->IndexOfKey(code.startsWith(u'6') ? QStringLiteral("6N900000") : QStringLiteral("7N900000"));
      // For a code starting with "6" this gives ".26A000000": level 2, section 6. After mrOk the
      // dialog has replaced it with the stored row, from which the new code is read.
      QString row = QStringLiteral(".2") + code.left(1) + QStringLiteral("A000000");
      if (calls.ExecuteCategory && calls.ExecuteCategory(QStringLiteral("Fixation"), emAdd, index, row) == mrOk) {
        FixCatNo = row.mid(2, 8);
        CatEdit->setText(GetCatName(FixCatNo, QStringLiteral("/")));
        // The new category is stored already and stays even if this dialog is cancelled, so the
        // flag is set here and not in OKBtnClick.
        ViewReshowNeeded = true;
        AccEdit->setFocus();
      } else {
        CatEdit->setFocus();
      }
      return;
    }
    if (code.startsWith(u'M')) {
      TransferChosen();
      return;
    }
    // Neither amount is touched here; NextBtnClick takes the sign anew, and ParmCheck drops a
    // second amount left over from an earlier transfer.
    FixCatNo = code;
    CatEdit->setText(GetCatName(FixCatNo, QStringLiteral("/")));
    AccEdit->setFocus();
    return;
  }
  if (Sender == AccEdit) {
    QString acc = code;
    if (IsNewRow(code)) {
      int index = -1;
      QString row;
      if (!calls.ExecuteAccount || calls.ExecuteAccount(QStringLiteral("Fixation"), emAdd, index, row) != mrOk) {
        AccEdit->setFocus();
        return;
      }
      acc = row.mid(2, 8);
      ViewReshowNeeded = true;
    }
    FixAccNo = acc;
    AccEdit->setText(GetAccName(FixAccNo, 0));
    // The number of decimals follows the currency of the chosen account; an amount already typed
    // is kept.
    SetAmountDecimals(GetMTypeDecimals(GetAccMType(FixAccNo)));
    AValueEdit->setFocus();
  }
}

// The memo list depends on the account, the category and the amount's sign side, which
// GetLineCatNo turns into one key; without a usable key no list opens.
void TFixationForm::NotesBtnClick() {
  QString key;
  GetLineCatNo(FixAccNo, FixCatNo, key, FixAValue);
  if (IsZeroText(key)) return;
  PickNotes(NotesEdit, key, GroupEdit);
}

void TFixationForm::GroupBtnClick() {
  // A fixed key is passed, so the groups offered do not depend on the account or category chosen.
  PickNotes(GroupEdit, kZero8, NextBtn);
}

// Returns true when the input is refused, not when it is good. The first failing test shows its
// message and puts the focus on the field concerned. FixAValue has to be current, so
// AmountFromField must run first, and later tests rely on earlier ones, for example on a start
// date being present.
bool TFixationForm::ParmCheck() {
  const auto fail = [](const char16_t* text, QWidget* field) {
    ShowInfoMessage(QString::fromUtf16(text));
    field->setFocus();
    return true;
  };
  const nk::FixSeriesParams s = Series();
  if (DateEdit->text().trimmed().isEmpty() || s.start == 0) return fail(u"日付を入力してください。", DateEdit);
  // Dates written as yyyy/mm/dd with leading zeros sort as text in calendar order, so comparing
  // strings is enough.
  if (nk::DateToText(s.start) < QStringLiteral("1980/01/01")) return fail(u"1980年より前の日付は登録できません。", DateEdit);
  if (s.interval == nk::FixInterval::EveryNDays && s.days <= 0) return fail(u"間隔日数を入力してください。", DaysEdit);
  if (s.count <= 0) return fail(u"回数を入力してください。", CountEdit);
  if (IsZeroText(FixCatNo)) return fail(u"カテゴリー(分類)を指定してください。", CatEdit);
  if (IsZeroText(FixAccNo)) return fail(u"アカウント(口座)を指定してください。", AccEdit);
  if (!nk::AmountFits(AValueEdit->AsFloat())) {
    ShowInfoMessage(nk::AmountBeyondRangeMessage());
    AValueEdit->setFocus();
    return true;
  }
  if (FixAValue == Currency()) return fail(u"金額を入力してください。", AValueEdit);
  // Tests the date after the holiday rule, which can move a start at the end of 2099 into 2100.
  if (ShiftToBusinessDay(s.restType, s.start) >= nk::EncodeDate(2100, 1, 1))
    return fail(u"2100年以降の日付は登録できません。", DateEdit);
  if (IsAccNo(FixCatNo) && FixCatNo == FixAccNo) return fail(u"同じアカウント(口座)間での資金移動はできません。", CatEdit);
  // A second amount has a meaning only for a transfer between accounts of different currencies.
  // One left from an earlier transfer is cleared when the category or account has been changed
  // since.
  if (FixCValue != Currency() && !(IsAccNo(FixCatNo) && GetAccMType(FixCatNo) != GetAccMType(FixAccNo)))
    FixCValue = Currency();
  // Only the last occurrence is tested, as it is the latest: a monthly series of 3 from 2099/11/15
  // on day 15 ends at 2100/01/15 and is refused. A result of 0 means that no such date exists.
  const TDateTime last = nk::FixLastDate(s);
  if (last == 0 || nk::DateToText(last) >= QStringLiteral("2100/01/01"))
    return fail(u"最後の日付が2100年以降になっています。", DateEdit);
  return false;
}

void TFixationForm::NextBtnClick() {
  // The sign is taken again from the category shown now: one fixed when the amount was left
  // would store an income line with an expense sign after a later change of category.
  AmountFromField();
  if (ParmCheck()) return;
  const nk::FixSeriesParams s = Series();
  QString header = nk::FixAmountHeader(FixCatNo, false);
  const QString mtype = GetAccMType(FixAccNo);
  // An account in another currency gets that currency's text after the header, so the preview does
  // not pass for base-currency amounts.
  if (!mtype.isEmpty() && !IsBaseMType(mtype)) header += QStringLiteral(" <") + MTypeList->FieldOfKey(mtype, 3) + u'>';
  Grid->SetCells(4, 0, header);
  QString category;
  GetActCatName(FixCatNo, QStringLiteral("0000000"), QString(), category, ttNone, FixAValue);
  const QString account = GetAccName(FixAccNo, 0);
  const std::vector<TDateTime> dates = nk::FixDates(s);
  // One row more than there are occurrences, for the title row; occurrence k stands in row k and
  // its date in dates[k - 1].
  Grid->SetRowCount(s.count + 1);
  Grid->SetFixedRows(1);
  for (int k = 1; k <= s.count; ++k) {
    const QString cells[] = {QString::number(k), nk::DateToText(dates[static_cast<size_t>(k - 1)]), category, account,
                             AValueEdit->text()};
    Grid->SetRowCells(k, cells, 5);
  }
  ShowPreviewPage();
  Grid->FillRestWidth(2);
}

// True means the entry may go on. An account without a start date, or one starting on or before
// the first date, passes without a question: a start of 2024/04/01 is asked about for 2024/03/25
// but not for 2024/04/01.
bool TFixationForm::StartDateConfirmed(const QString& code, TDateTime first) {
  const QString start = AccountList->FieldOfKey(code, 6);
  if (start.isEmpty() || start <= nk::DateToText(first)) return true;
  return MessageDlg(nk::StartDateQuestion(start, AccountList->FieldOfKey(code, 2)), mtWarning, mbOKCancel) == mrOk;
}

// Writes the previewed lines to the register and closes the dialog. Without a register frame it
// does nothing and the dialog stays open. Once SetWorking(true) has been called, each way out has
// to call SetWorking(false), or the dialog would remain in its working state.
void TFixationForm::OKBtnClick() {
  TActualFrame* frame = nk::BulkEntryServices().ActualFrame ? nk::BulkEntryServices().ActualFrame() : nullptr;
  if (frame == nullptr) return;
  SetWorking(true);
  const nk::FixSeriesParams s = Series();
  const TDateTime first = ShiftToBusinessDay(s.restType, s.start);
  // For a transfer both accounts are checked, as each has its own start date; the second question
  // comes only after the first is accepted. Refusing either returns to the preview with nothing
  // written.
  if (!StartDateConfirmed(FixAccNo, first) || (IsAccNo(FixCatNo) && !StartDateConfirmed(FixCatNo, first))) {
    SetWorking(false);
    return;
  }
  TFileGrid* grid = frame->Grid;
  // Has to be found before the lines are added, because it depends on the register's present last
  // rows.
  const int row = nk::RegisterInsertRow(grid);
  QStringList dates;
  // The dates are taken from the preview rather than computed again, so exactly the dates the user
  // saw are written.
  for (int r = 1; r < Grid->RowCount(); ++r) dates << Grid->Cells(1, r);
  ActGridAddFixLines(grid, row, dates, FixAccNo, FixCatNo, FixAValue, FixCValue, NotesEdit->text(), GroupEdit->text());
  // The lines must already be in the register grid; the number of dates tells how many to write
  // from row on.
  nk::WriteRegisterLines(this, grid, row, static_cast<int>(dates.size()), QStringLiteral("一括入力データを書き込んでいます。"),
                         false, true);
  SetWorking(false);
  accept();
}

// Creates a new form for each call, so nothing typed earlier carries over. The form is deleted
// before the pending events are handled, which lets the windows behind it repaint before the
// caller continues.
int ExecuteFixation() {
  auto* form = new TFixationForm(QApplication::activeWindow());
  const int result = form->exec() == QDialog::Accepted ? mrOk : mrCancel;
  delete form;
  QApplication::processEvents();
  return result;
}
