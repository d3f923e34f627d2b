/*
 * Runs the budget copy dialog from its first showing to the stored lines. FormShow sets the
 * starting values, and NextBtnClick checks the fields and has DataForm fill the preview Grid.
 * OKBtnClick then moves those preview rows into the main window's register grid and has them
 * written. Nothing reaches the register before OK, and OK works from the preview alone, so the
 * preview must have been filled first. SDate1, SDate2, SCount11 and SCount12 hold the values
 * behind the editors, and ParmCheck refreshes them before they are used.
 */
#include "entry/BudCopy.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsControls.h"
#include "controls/FieldButtons.h"
#include "controls/ProgBar.h"
#include "controls/ShutGrid.h"
#include "data/CataloguePickLists.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/BudMake.h"
#include "entry/BulkCalls.h"
#include "entry/FixSeries.h"
#include "store/BudgetMonths.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/TypeDef.h"

// A register line takes two grid rows, so Row must be the first row of a line and moves on by two
// for each copy. Row 0 of BudGrid is its title, so its data runs from row 1. Register rows from
// Row on are overwritten, and what lies past the last copy is cut off.
int ActGridAddCopyLines(TFileGrid* Grid, int Row, TFileGrid* BudGrid) {
  // The running total, worked wide: budget lines of both signs that take it past the range's end
  // and back leave every later total exact; a total beyond the range shows at its end.
  nk::WideSum total;
  int lineNo = 0;
  // The first line stands in rows 1 and 2, so only from row 3 on is there a line above to
  // continue. Its number is in column 6 of its second row, Row - 1. For Row 1 both the total and
  // the numbering start from zero.
  if (Row >= 3) {
    total = nk::RegisterBalanceBefore(*Grid, Row);
    lineNo = ParseInt(Grid->Cells(6, Row - 1));
  }
  const QString e;
  const int rows = BudGrid->RowCount() - 1;
  for (int r = 1; r <= rows; ++r) {
    const Currency a = Currency::FromDouble(ParseFloat(BudGrid->Cells(3, r)));
    total += a;
    ++lineNo;
    // The zero key marks the line as new, not yet stored. Each line carries its own amount and the
    // total after it: with 1000 before, amounts of 500 and -200 give totals of 1500 and 1300.
    ActGridSetLine(Grid, Row, QStringLiteral("00000000"), BudGrid->Cells(1, r), BudGrid->Cells(2, r), e,
                   nk::CurrencyText(a), e, nk::CurrencyPairText(a, total.Within()), e, e, BudGrid->Cells(5, r), e, e, e,
                   QString::number(lineNo));
    Row += 2;
  }
  // Row now stands just past the last copy, which is exactly the row count needed: three copies
  // from row 5 end in row 10, and Row is 11.
  Grid->SetRowCount(Row);
  // With nothing copied into an empty register only the title row is left, and it is then not set
  // as fixed.
  if (Grid->RowCount() > 1) Grid->SetFixedRows(1);
  return rows;
}

namespace {

constexpr int kFormWidth = 620;
constexpr int kFormHeight = 560;
constexpr int kCatRowHeight = 18;  // the category rows, lower than the other check lists

}  // namespace

// Builds the controls and connects them. The category rows, dates and counts are filled in later
// by FormShow.
TBudCopyForm::TBudCopyForm(QWidget* AOwner)
    : TBulkForm(AOwner, QStringLiteral("予算のコピー"), QStringLiteral("h80"), kFormWidth, kFormHeight) {
  // The key is the eight characters from the third one of a row, counted from 1. CatSelStr and the
  // search for the root rows in FormShow both depend on these two settings.
  CatList.KeyPos = 3;
  CatList.KeyLen = 8;
  QWidget* p = ParmPanel;
  int y = 8;
  nk::MakeLabel(p, QStringLiteral("コピー元 :"), 16, y + 1);
  DateEdit1 = AddEdit(p, 100, y, 76, etDate, 7, &DateBtn1, 1);
  DateEdit1->SetDisplayFormat(QStringLiteral("yyyy/mm"));
  nk::MakeLabel(p, QStringLiteral("から"), 200, y + 1);
  IntervalBtn11 = new QRadioButton(p);
  IntervalBtn11->setGeometry(240, y, 18, 22);
  CountEdit11 = AddEdit(p, 260, y, 48, etNum, 4, nullptr, -1);
  CountEdit11->SetDisplayFormat(QStringLiteral("0"));
  nk::MakeLabel(p, QStringLiteral("ヶ月"), 312, y + 1);
  IntervalBtn12 = new QRadioButton(p);
  IntervalBtn12->setGeometry(360, y, 18, 22);
  CountEdit12 = AddEdit(p, 380, y, 48, etNum, 4, nullptr, -1);
  CountEdit12->SetDisplayFormat(QStringLiteral("0"));
  nk::MakeLabel(p, QStringLiteral("年間"), 432, y + 1);
  y += 34;
  nk::MakeLabel(p, QStringLiteral("コピー先 :"), 16, y + 1);
  DateEdit2 = AddEdit(p, 100, y, 76, etDate, 7, &DateBtn2, 1);
  DateEdit2->SetDisplayFormat(QStringLiteral("yyyy/mm"));
  y += 38;
  Label4 = nk::MakeLabel(p, QStringLiteral("コピーするカテゴリー"), 16, y);
  ShortHelpBtn1 = new TShortHelpBtn(p);
  ShortHelpBtn1->setGeometry(Label4->geometry().right() + 4, y + 2, 16, 16);
  ShortHelpBtn1->SetHelpItems({QStringLiteral("予算データをコピーしたいカテゴリーを"), QStringLiteral("チェックしてください。")});
  y += 22;
  CatFrame = new TShutGridFrame(p);
  CatFrame->setGeometry(16, y, 340 + nk::kShutBarWidth, p->height() - y - 4);
  CatFrame->GridName = QStringLiteral("CatGrid");
  CatFrame->Selectable = true;
  CatFrame->SelectShow = true;
  CatFrame->DblClickEnabled = true;
  // The frame keeps the address of CatRows, so FormShow may replace its contents, but the member
  // must live as long as the frame uses it.
  CatFrame->List = &CatRows;

  IntervalBtn11->setChecked(true);
  connect(IntervalBtn11, &QRadioButton::clicked, this, [this] { IntervalBtnClick(); });
  connect(IntervalBtn12, &QRadioButton::clicked, this, [this] { IntervalBtnClick(); });
  connect(DateBtn1, &QToolButton::clicked, this, [this] { CalBtnClick(DateEdit1); });
  connect(DateBtn2, &QToolButton::clicked, this, [this] { CalBtnClick(DateEdit2); });
  for (TEditEs* e : {DateEdit1, DateEdit2, CountEdit11, CountEdit12}) e->OnExit = [this](QObject* s) { EditExit(s); };
  for (TEditEs* e : {DateEdit1, DateEdit2}) {
    // Plain Down opens the month calendar. With Ctrl or Shift the key is left as it came.
    e->OnKeyDown = [this, e](QObject*, int& k, TShiftState sh) {
      if (k != Qt::Key_Down || (sh & (ssCtrl | ssShift))) return;
      k = 0;
      CalBtnClick(e);
    };
    e->OnDblClickEs = [this, e](QObject*) { CalBtnClick(e); };
  }
  nk::SetBudgetPreviewColumns(Grid, false);
}

void TBudCopyForm::showEvent(QShowEvent* event) {
  TBulkForm::showEvent(event);
  // A window can be shown more than once in its life. The flag keeps a later show event from
  // resetting what the user has entered.
  if (!Shown) {
    Shown = true;
    FormShow();
  }
}

QWidget* TBudCopyForm::FirstField() const { return DateEdit1; }

void TBudCopyForm::FormShow() {
  setEnabled(false);
  ShowParmPage();
  MakeCatPickList(CatList, 1, u'9');
  CatRows = CatList.Lines();
  // One state per category row, all unchecked. This must match CatRows in size before the root
  // rows are checked below.
  CatFrame->SelectList.assign(static_cast<size_t>(CatRows.size()), 0);
  CatFrame->Grid->SetColCount(1);
  CatFrame->Grid->SetColWidths(0, 320);
  CatFrame->Grid->SetDefaultRowHeight(kCatRowHeight);
  CatFrame->FrameInit(nk::ShutGridFitRows(ParmPanel->height() - CatFrame->y() - 4, kCatRowHeight));
  // These two root rows start checked. A root that is missing from the list is passed over.
  for (const char* root : {"6H900000", "7H900000"}) {
    const int i = CatList.IndexOfKey(QLatin1String(root));
    if (i >= 0) CatFrame->CheckMarkChange(i);
  }
  SCount11 = SCount12 = 1;
  SDate1 = GetPeriodDate(duMonthly, 0, nk::Today());
  SDate2 = GetPeriodDate(duMonthly, 1, nk::Today());
  DateEdit1->setText(GetMonthName(SDate1));
  DateEdit2->setText(GetMonthName(SDate2));
  // The dates are read back from the month text, so they hold the same values that leaving the
  // editors would give.
  SDate1 = DateEdit1->AsDateTime();
  SDate2 = DateEdit2->AsDateTime();
  IntervalBtn11->setChecked(true);
  // setChecked does not emit clicked, so the handler is called here to enable the right count
  // field and show its number.
  IntervalBtnClick();
  setEnabled(true);
  // The form must be enabled again by now, as a disabled widget cannot take the focus.
  DateEdit1->setFocus();
}

// Enables the count of the chosen unit and empties the other. The emptied number stays in SCount11
// or SCount12, so going from 6 months to years and back shows 6 again.
void TBudCopyForm::IntervalBtnClick() {
  const bool months = IntervalBtn11->isChecked();
  const auto show = [](TEditEs* edit, bool on, int count) {
    edit->setEnabled(on);
    nk::SetFieldColor(edit, on, clSilver);
    if (on) edit->SetAsInteger(count);
    else edit->clear();
  };
  show(CountEdit11, months, SCount11);
  show(CountEdit12, !months, SCount12);
}

void TBudCopyForm::EditExit(QObject* Sender) {
  if (Sender == DateEdit1) SDate1 = DateEdit1->AsDateTime();
  else if (Sender == DateEdit2) SDate2 = DateEdit2->AsDateTime();
  else if (Sender == CountEdit11) SCount11 = CountEdit11->AsInteger();
  else if (Sender == CountEdit12) SCount12 = CountEdit12->AsInteger();
}

// A chosen month goes only into the editor. SDate1 or SDate2 follows when the field is left, or
// when ParmCheck reads it.
void TBudCopyForm::CalBtnClick(TEditEs* Edit) {
  if (!MonthPopup) return;
  MonthPopup->Execute(this, Edit, [Edit](QObject*, TDateTime date) {
    Edit->SetAsDateTime(date);
    Edit->setFocus();
    Edit->selectAll();
  });
}

// The length is in months whichever unit is chosen: 2 years give 24.
int TBudCopyForm::PeriodLength() const { return IntervalBtn11->isChecked() ? SCount11 : 12 * SCount12; }

QString TBudCopyForm::CatSelStr() const {
  QStringList codes;
  for (int i = 0; i < CatList.Count(); ++i) {
    // A row without an entry in SelectList counts as unchecked. With no row checked the result is
    // an empty string.
    const uint8_t state = static_cast<size_t>(i) < CatFrame->SelectList.size() ? CatFrame->SelectList[static_cast<size_t>(i)] : 0;
    if (state == 1 || state == 2) codes << CatList.Key(i);
  }
  return codes.join(u';');
}

// Returns true when the input is refused, and false when the copy may go on. Only the first fault
// found is reported, and the focus goes to its field.
bool TBudCopyForm::ParmCheck() {
  const auto fail = [](const QString& text, QWidget* field) {
    ShowInfoMessage(text);
    field->setFocus();
    return true;
  };
  // The fields' texts count as left: a value typed and not yet left is the one the user sees.
  SDate1 = DateEdit1->AsDateTime();
  SDate2 = DateEdit2->AsDateTime();
  // Only the chosen unit is read, because the other editor is empty and reading it would overwrite
  // the remembered count.
  if (IntervalBtn11->isChecked()) SCount11 = CountEdit11->AsInteger();
  else SCount12 = CountEdit12->AsInteger();
  const int length = PeriodLength();
  // A last month past the calendar's end has no text at all: it is late too.
  const auto late = [](const QString& month) {
    return month.isEmpty() || nk::PlaceOfBudgetMonth(month) == nk::BudgetMonthPlace::Late;
  };
  // The empty date and count are refused first, so the month checks below work on a real start and
  // a length of at least one.
  if (SDate1 == 0) return fail(QStringLiteral("コピー元の年月を入力してください。"), DateEdit1);
  if ((IntervalBtn11->isChecked() ? SCount11 : SCount12) < 1)
    return fail(QStringLiteral("コピー元の期間を入力してください。"), IntervalBtn11->isChecked() ? CountEdit11 : CountEdit12);
  if (SDate2 == 0) return fail(QStringLiteral("コピー先の年月を入力してください。"), DateEdit2);
  // The source is only read, so a month before 1980 may be named there.
  if (late(nk::DateToText(SDate1))) return fail(QStringLiteral("2100年以降の年月は指定できません。"), DateEdit1);
  // The length includes the first month: 12 months from 2099/01 end in 2099/12 and pass, while 13
  // reach 2100/01 and are refused.
  if (late(nk::LastMonthOf(SDate1, length))) return fail(QStringLiteral("最後の年月が2100年以降になっています。"), DateEdit1);
  // The destination takes the register's range and words before anything is written: a month
  // before 1980 refused line by line while the copy ran left a part of the copy stored.
  const QString outside = nk::BudgetMonthRefusal(nk::DateToText(SDate2));
  if (!outside.isEmpty()) return fail(outside, DateEdit2);
  if (late(nk::LastMonthOf(SDate2, length))) return fail(QStringLiteral("最後の年月が2100年以降になっています。"), DateEdit2);
  return false;
}

void TBudCopyForm::NextBtnClick() {
  if (ParmCheck()) return;
  // BudgetDataCopy fills the preview grid itself and returns the number of rows. Without a
  // DataForm the result counts as nothing to copy.
  const int rows = DataForm == nullptr ? 0
                                       : DataForm->BudgetDataCopy(Grid, nk::FormatDateTime(u"yyyy/mm", SDate1), nk::FormatDateTime(u"yyyy/mm", SDate2),
                                                                  PeriodLength(), CatSelStr());
  if (rows <= 0) {
    // Only the title row is kept, and the dialog stays on the parameter page so that other values
    // can be tried.
    Grid->SetRowCount(1);
    ShowInfoMessage(QStringLiteral("コピーする予算データはありません。"));
    return;
  }
  Grid->SetFixedRows(1);
  ShowPreviewPage();
}

// Here grid is the register's and Grid is the preview. The lines must stand in the register grid
// before WriteRegisterLines is given their first row and number. Without a register frame nothing
// happens and the dialog stays open.
void TBudCopyForm::OKBtnClick() {
  TActualFrame* frame = nk::BulkEntryServices().ActualFrame ? nk::BulkEntryServices().ActualFrame() : nullptr;
  if (frame == nullptr) return;
  SetWorking(true);
  TFileGrid* grid = frame->Grid;
  const int row = nk::RegisterInsertRow(grid);
  const int n = ActGridAddCopyLines(grid, row, Grid);
  nk::WriteRegisterLines(this, grid, row, n, QStringLiteral("予算データを登録しています。"), true, false);
  SetWorking(false);
  accept();
}

// Runs the dialog modally and returns mrOk only after OK was carried through, otherwise mrCancel.
int ExecuteBudCopy() {
  auto* form = new TBudCopyForm(QApplication::activeWindow());
  const int result = form->exec() == QDialog::Accepted ? mrOk : mrCancel;
  delete form;
  QApplication::processEvents();
  return result;
}
