/*
 * Enters one budget amount for one category over a series of months. The user gives a start month,
 * an interval, a count, a category, an amount and an optional memo. NextBtnClick checks them and
 * lists one preview row per month, and OKBtnClick adds the lines to the main window's register
 * grid and has them written. OK takes the months from the preview but the category, amount and
 * memo from the fields, so both pages must still belong together at that point. FixCatNo holds the
 * category code, while CatEdit only shows its name.
 */
#include "entry/BudFixa.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/FieldButtons.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "data/AmountRange.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/BulkCalls.h"
#include "entry/FixSeries.h"
#include "store/BudgetMonths.h"
#include "store/Data.h"
#include "data/Notes.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "platform/MessageDlg.h"
#include "store/TypeDef.h"

namespace {

constexpr int kFormWidth = 600;
constexpr int kFormHeight = 400;
constexpr int kLabelX = 20;
constexpr int kFieldX = 170;

// Falls back to 8 pixels while CharWidth has no positive value, so the column widths never
// collapse.
int Cw() { return CharWidth > 0 ? CharWidth : 8; }

}  // namespace

// Builds the fields and lays out the preview columns. The starting values are set by FormShow.
TBudFixaForm::TBudFixaForm(QWidget* AOwner)
    : TBulkForm(AOwner, QStringLiteral("予算の一括簡易入力"), QStringLiteral("h28"), kFormWidth, kFormHeight) {
  // The key is the eight characters from the third one of a row, the same part that CatBtnClick
  // cuts out with mid(2, 8).
  CatList.KeyPos = 3;
  CatList.KeyLen = 8;
  QWidget* p = ParmPanel;
  nk::MakeLabel(p, QStringLiteral("日付と回数"), 4, 0);
  int y = 22;
  nk::MakeLabel(p, QStringLiteral("年  月 :"), kLabelX, y + 1);
  DateEdit = AddEdit(p, 100, y, 76, etDate, 7, &DateBtn, 1);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm"));
  nk::MakeLabel(p, QStringLiteral("から"), 200, y + 1);
  IntervalGroup = new TRadioGroupEs(p);
  IntervalGroup->setGeometry(250, y - 10, 240, 40);
  IntervalGroup->SetCaption(QStringLiteral(" "));
  IntervalGroup->SetColumns(3);
  IntervalGroup->SetItems({QStringLiteral(" 毎月"), QStringLiteral(" 隔月"), QStringLiteral(" 毎年")});
  IntervalGroup->SetItemIndex(0);
  IntervalGroup->OnClick = [this](QObject*) { BoldCheckedRadio(IntervalGroup); };
  y += 36;
  CountEdit = AddEdit(p, 100, y, 56, etNum, 4, nullptr, -1);
  CountEdit->SetDisplayFormat(QStringLiteral("0"));
  nk::MakeLabel(p, QStringLiteral("回分"), 160, y + 1);
  y += 44;
  nk::MakeLabel(p, QStringLiteral("カテゴリー（分類） :"), kLabelX, y + 1);
  CatEdit = AddEdit(p, kFieldX, y, 300, etStr, 0, &CatBtn, 0);
  // The name can't be typed, so it changes only together with FixCatNo and the two stay in step.
  CatEdit->setReadOnly(true);
  y += 30;
  nk::MakeLabel(p, QStringLiteral("金額 :"), kLabelX, y + 1);
  ValueEdit = AddEdit(p, kFieldX, y, 140, etNum, 15, &ValueBtn, 2);
  ValueEdit->SetDisplayFormat(QStringLiteral("0"));
  y += 34;
  nk::MakeLabel(p, QStringLiteral("*必要に応じて、メモを入力してください。"), kFieldX, y);
  y += 20;
  nk::MakeLabel(p, QStringLiteral("メ　モ :"), kLabelX, y + 1);
  NotesEdit = AddEdit(p, kFieldX, y, 340, etStr, 60, &NotesBtn, 0);

  connect(DateBtn, &QToolButton::clicked, this, [this] { CalBtnClick(); });
  connect(CatBtn, &QToolButton::clicked, this, [this] { CatBtnClick(); });
  connect(ValueBtn, &QToolButton::clicked, this, [this] { CalcBtnClick(); });
  connect(NotesBtn, &QToolButton::clicked, this, [this] { NotesBtnClick(); });
  // The five editors share one key handler, which tells them apart by the sender.
  for (TEditEs* e : {DateEdit, CountEdit, CatEdit, ValueEdit, NotesEdit})
    e->OnKeyDown = [this](QObject* s, int& k, TShiftState sh) { EditKeyDown(s, k, sh); };
  // A memo longer than kNotesTextLength is cut when the field is left, so the user sees the text
  // that will be stored.
  NotesEdit->OnExit = [this](QObject*) { NotesEdit->setText(nk::LeftWhole(NotesEdit->text(), nk::kNotesTextLength)); };
  DateEdit->OnDblClickEs = [this](QObject*) { CalBtnClick(); };
  CatEdit->OnDblClickEs = [this](QObject*) { CatBtnClick(); };
  ValueEdit->OnDblClickEs = [this](QObject*) { CalcBtnClick(); };
  NotesEdit->OnDblClickEs = [this](QObject*) { NotesBtnClick(); };

  // Widths follow the character width: at 8 pixels the columns are 48, 62, 262 and 110 wide.
  const int cw = Cw();
  Grid->SetColumns({6 * cw, 7 * cw + 6, 32 * cw + 6, 13 * cw + 6},
                   {QStringLiteral("No."), QStringLiteral("年 月"), QStringLiteral("カテゴリー"), QStringLiteral("金 額")});
  // Align and AmountFont hold one entry per column, in the order of SetColumns above, so a new
  // column needs an entry in each.
  Grid->Align = {nk::BulkAlign::Centre, nk::BulkAlign::Centre, nk::BulkAlign::Left, nk::BulkAlign::Right};
  Grid->AmountFont = {false, false, false, true};
}

void TBudFixaForm::showEvent(QShowEvent* event) {
  TBulkForm::showEvent(event);
  // Only the first show event sets up the fields. A later one would otherwise clear what has been
  // entered.
  if (!Shown) {
    Shown = true;
    FormShow();
  }
}

QWidget* TBudFixaForm::FirstField() const { return DateEdit; }

void TBudFixaForm::FormShow() {
  setEnabled(false);
  ShowParmPage();
  // The zero code stands for no category chosen. ParmCheck refuses it and NotesBtnClick does
  // nothing while it is set.
  FixCatNo = QStringLiteral("00000000");
  for (TEditEs* e : {DateEdit, CountEdit, CatEdit, ValueEdit, NotesEdit}) e->clear();
  ValueEdit->SetDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
  ValueEdit->SetLargeDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
  BoldCheckedRadio(IntervalGroup);
  // Enabled before the focus is set, as a disabled widget cannot take it.
  setEnabled(true);
  DateEdit->setFocus();
}

void TBudFixaForm::EditKeyDown(QObject* Sender, int& Key, TShiftState Shift) {
  // The category field is read-only, so the keys that would move about in its text are swallowed.
  // Down is let through to open the list below.
  if (Sender == CatEdit && (Key == Qt::Key_Up || Key == Qt::Key_Left || Key == Qt::Key_Right)) {
    Key = 0;
    return;
  }
  // Only Down without Ctrl or Shift opens a picker.
  if (Key != Qt::Key_Down || (Shift & (ssCtrl | ssShift))) return;
  QToolButton* button = Sender == DateEdit    ? DateBtn
                        : Sender == CatEdit   ? CatBtn
                        : Sender == ValueEdit ? ValueBtn
                        : Sender == NotesEdit ? NotesBtn
                                              : nullptr;
  // CountEdit has no button, so its Down key goes on unchanged.
  if (button == nullptr) return;
  Key = 0;
  // click() emits the button's clicked signal, so the key takes the same path as the mouse, and a
  // disabled button does nothing.
  button->click();
}

void TBudFixaForm::CalBtnClick() {
  if (!MonthPopup) return;
  MonthPopup->Execute(this, DateEdit, [this](QObject*, TDateTime date) {
    DateEdit->SetAsDateTime(date);
    DateEdit->setFocus();
    DateEdit->selectAll();
  });
}

void TBudFixaForm::CalcBtnClick() {
  if (!CalcPopup) return;
  CalcPopup->Execute(this, ValueEdit, [this](QObject*, long double value) {
    ValueEdit->SetAsFloat(value);
    ValueEdit->setFocus();
    ValueEdit->selectAll();
  });
}

// The list is built anew at each opening, so it shows the categories as they are now. PickRows is
// a member because the popup is given its address and the choice comes back as an index into it.
void TBudFixaForm::CatBtnClick() {
  MakeCatPickList(CatList, 1, u'9');
  PickRows = CatList.Lines();
  ExecuteLPopList(CatEdit, &PickRows, CatList.IndexOfKey(FixCatNo),
                  [this](QObject*, int i) {
                    // An index outside the list leaves the category as it was.
                    if (i < 0 || i >= PickRows.size()) return;
                    // The code follows the first two characters: a row beginning with ".26A000000"
                    // gives "6A000000".
                    FixCatNo = PickRows[i].mid(2, 8);
                    CatEdit->setText(GetCatName(FixCatNo, QStringLiteral("/")));
                  },
                  nullptr, u'1');
}

void TBudFixaForm::NotesBtnClick() {
  QString key;
  CodeOrZero(FixCatNo, key);
  // The memos offered belong to a category, so the list does not open before one is chosen.
  if (IsZeroText(key)) return;
  PickNotes(NotesEdit, key, NextBtn);
}

// Returns true when the input is refused, after one message and with the focus on the field
// concerned. Values are read straight from the editors, so one typed and not yet left counts too.
bool TBudFixaForm::ParmCheck() {
  const auto fail = [](const QString& text, QWidget* field) {
    ShowInfoMessage(text);
    field->setFocus();
    return true;
  };
  const TDateTime start = DateEdit->AsDateTime();
  const int count = CountEdit->AsInteger();
  if (DateEdit->text().trimmed().isEmpty() || start == 0) return fail(QStringLiteral("日付を入力してください。"), DateEdit);
  const QString outside = nk::BudgetMonthRefusal(nk::FormatDateTime(u"yyyy/mm", start));
  if (!outside.isEmpty()) return fail(outside, DateEdit);
  if (count <= 0) return fail(QStringLiteral("回数を入力してください。"), CountEdit);
  if (IsZeroText(FixCatNo)) return fail(QStringLiteral("カテゴリー(分類)を指定してください。"), CatEdit);
  // The range is checked first, so the conversion to Currency below is reached only by an amount
  // that fits.
  if (!nk::AmountFits(ValueEdit->AsFloat())) {
    ShowInfoMessage(nk::AmountBeyondRangeMessage());
    ValueEdit->setFocus();
    return true;
  }
  // An amount that turns into zero as Currency is refused like an empty field.
  if (ValueEdit->text().isEmpty() || Currency::FromDouble(ValueEdit->AsFloat()) == Currency())
    return fail(QStringLiteral("金額を入力してください。"), ValueEdit);
  const int step = nk::IntervalStepMonths(IntervalGroup->ItemIndex());
  // The span runs from the first month to the last, both included: 5 entries at a step of 2 cover
  // 4 * 2 + 1 = 9 months, so a start in 2025/01 ends in 2025/09. A single entry covers 1 month,
  // the start itself.
  if (nk::PlaceOfBudgetMonth(nk::LastMonthOf(start, (count - 1) * step + 1)) != nk::BudgetMonthPlace::Inside)
    return fail(QStringLiteral("最後の日付が2100年以降になっています。"), DateEdit);
  return false;
}

void TBudFixaForm::NextBtnClick() {
  if (ParmCheck()) return;
  const int count = CountEdit->AsInteger();
  // Gives one month per entry, already spaced by the interval. The loop below reads months[k - 1],
  // so it relies on getting count of them.
  const QStringList months =
      nk::MonthSeries(DateEdit->AsDateTime(), count, nk::IntervalStepMonths(IntervalGroup->ItemIndex()));
  Grid->SetCells(3, 0, nk::FixAmountHeader(FixCatNo, true));
  const QString category = GetCatName(FixCatNo, QStringLiteral("/"));
  // One row more than the count, for the title in row 0.
  Grid->SetRowCount(count + 1);
  Grid->SetFixedRows(1);
  for (int k = 1; k <= count; ++k) {
    // The amount is shown as it was typed. Its sign is settled only in OKBtnClick.
    const QString cells[] = {QString::number(k), months[k - 1], category, ValueEdit->text()};
    Grid->SetRowCells(k, cells, 4);
  }
  ShowPreviewPage();
  Grid->FillRestWidth(2);
}

// Carries the preview into the register. Without a register frame it returns at once and the
// dialog stays open with its entries.
void TBudFixaForm::OKBtnClick() {
  TActualFrame* frame = nk::BulkEntryServices().ActualFrame ? nk::BulkEntryServices().ActualFrame() : nullptr;
  if (frame == nullptr) return;
  SetWorking(true);
  TFileGrid* grid = frame->Grid;
  const int row = nk::RegisterInsertRow(grid);
  QStringList months;
  // Starts at 1 to pass the title row. The months come from the preview, so exactly the rows shown
  // are entered.
  for (int r = 1; r < Grid->RowCount(); ++r) months << Grid->Cells(1, r);
  // The category decides how the typed amount is signed, and the one result is used for all the
  // months.
  const Currency amount = nk::BudgetSignedAmount(ValueEdit->AsFloat(), FixCatNo);
  // The zero key marks the lines as new. They must be in the register grid before
  // WriteRegisterLines goes through them from row on.
  ActGridAddFixLines(grid, row, months, QStringLiteral("00000000"), FixCatNo, amount, Currency(), NotesEdit->text(),
                     QString());
  nk::WriteRegisterLines(this, grid, row, static_cast<int>(months.size()), QStringLiteral("一括入力データを書き込んでいます。"),
                         true, true);
  SetWorking(false);
  accept();
}

// Runs the dialog modally and returns mrOk when it was accepted, mrCancel when it was closed any
// other way.
int ExecuteBudFixa() {
  auto* form = new TBudFixaForm(QApplication::activeWindow());
  const int result = form->exec() == QDialog::Accepted ? mrOk : mrCancel;
  delete form;
  QApplication::processEvents();
  return result;
}
