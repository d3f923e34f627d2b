/*
 * Collects search criteria for budget lines and hands them to the data module as one TSearchInfo.
 * Each of the four check boxes governs a group of fields: it enables them while checked, and
 * SearchBtnClick reads only the checked groups. The form outlives a search, so the Fresh flag
 * decides whether a showing starts with reset criteria or with those left from the last time. The
 * category list and its check-all radio group follow each other, with silent radio updates keeping
 * them from triggering one another.
 */
#include "entry/BudSearch.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "data/CataloguePickLists.h"
#include "data/Periods.h"
#include "entry/Actual.h"
#include "entry/BulkCalls.h"
#include "entry/EntryDialog.h"
#include "entry/Search.h"
#include "entry/SearchLists.h"
#include "platform/DisabledWhile.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kFormWidth = 840;
constexpr int kFormHeight = 500;
constexpr int kListLeft = 456;
constexpr int kListTop = 126;
constexpr int kListColumn = 338;
constexpr int kListWidth = kListColumn + nk::kShutBarWidth + 2;
constexpr int kListHeight = 312;
// Derived from the list height, here 312 - 2 = 310 pixels, so a change to kListHeight resizes the
// frame and its row count together.
constexpr int kListRows = nk::ShutGridFitRows(kListHeight - 2);
constexpr int kRowStep = 34;

nk::KeptSearchForm<TBudSearchForm> g_budSearchForm;  // the kept form

}  // namespace

// Builds and wires the controls only. Their contents come from ResetCriteria at the first showing,
// so the fields and the category list are still unfilled after construction.
TBudSearchForm::TBudSearchForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("BudSearchForm"));
  setWindowTitle(ProgramTitle);
  setFixedSize(kFormWidth, kFormHeight);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Key() must yield the eight-character category code of each line; SearchCodesOf gets this list
  // to turn marked rows into codes.
  CatList.KeyPos = 3;
  CatList.KeyLen = 8;
  nk::MakeEntryHeader(this, QStringLiteral("検索条件の設定"), kFormWidth);
  nk::MakeExplanation(this, QStringLiteral("検索したい項目をチェックしてから検索条件を指定してください。"), 12, 50,
                      kFormWidth - 24, 28);

  const auto box = [this](const QString& text, int x, int y, const char* name) {
    return static_cast<TCheckBoxEs*>(nk::MakeSearchBox(this, text, x, y, name, [this](QCheckBox* b) { CheckBoxClick(b); }));
  };
  const auto edit = [this](TEditType type, int x, int y, int w, int maxLen, const char* name) {
    return nk::MakeSearchEdit(this, type, x, y, w, maxLen, name);
  };
  const auto button = [this](nk::FieldGlyph glyph, TEditEs* e, const char* name) {
    return nk::MakeSearchFieldButton(this, glyph, e, name);
  };

  int y = 90;
  CheckBox1 = box(QStringLiteral("年 月"), 12, y, "CheckBox1");
  DateEdit1 = edit(etDate, 110, y, 76, 7, "DateEdit1");
  DateBtn1 = button(nk::FieldGlyph::Calendar, DateEdit1, "DateBtn1");
  nk::MakeLabel(this, QStringLiteral("から"), 210, y + 1);
  DateEdit2 = edit(etDate, 246, y, 76, 7, "DateEdit2");
  DateBtn2 = button(nk::FieldGlyph::Calendar, DateEdit2, "DateBtn2");
  nk::MakeLabel(this, QStringLiteral("まで"), 346, y + 1);
  for (TEditEs* e : {DateEdit1, DateEdit2}) e->SetDisplayFormat(QStringLiteral("yyyy/mm"));

  y += kRowStep;
  CheckBox4 = box(QStringLiteral("金 額"), 12, y, "CheckBox4");
  ValueEdit1 = edit(etNum, 110, y, 110, 13, "ValueEdit1");
  ValueBtn1 = button(nk::FieldGlyph::Calculator, ValueEdit1, "ValueBtn1");
  nk::MakeLabel(this, QStringLiteral("から"), 244, y + 1);
  ValueEdit2 = edit(etNum, 280, y, 110, 13, "ValueEdit2");
  ValueBtn2 = button(nk::FieldGlyph::Calculator, ValueEdit2, "ValueBtn2");
  nk::MakeLabel(this, QStringLiteral("まで"), 414, y + 1);
  for (TEditEs* e : {ValueEdit1, ValueEdit2}) {
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetDisplayFormat(QStringLiteral("0"));
    e->SetDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
    e->SetLargeDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
  }

  y += kRowStep;
  CheckBox6 = box(QStringLiteral("メ モ"), 12, y, "CheckBox6");
  // Addresses of the members, so that the loop can create each memo field and button and store it
  // in its own member.
  TEditEs** notes[3] = {&NotesEdit1, &NotesEdit2, &NotesEdit3};
  QToolButton** notesBtns[3] = {&NotesBtn1, &NotesBtn2, &NotesBtn3};
  // The three memo rows sit 30 pixels apart, closer than the main rows: y is 90 + 2 * 34 = 158
  // here, which gives 158, 188 and 218.
  for (int i = 0; i < 3; ++i) {
    const int ny = y + i * 30;
    const QByteArray name = "NotesEdit" + QByteArray::number(i + 1);
    const QByteArray btnName = "NotesBtn" + QByteArray::number(i + 1);
    *notes[i] = edit(etStr, 110, ny, 250, 60, name.constData());
    *notesBtns[i] = button(nk::FieldGlyph::Popup, *notes[i], btnName.constData());
    nk::MakeLabel(this, QStringLiteral("を含む"), 384, ny + 1);
  }

  CheckBox3 = box(QStringLiteral("カテゴリー"), kListLeft, 90, "CheckBox3");
  CatCheckGroup = nk::MakeSearchRadioGroup(this, {QStringLiteral("全てチェック"), QStringLiteral("全てクリア")},
                                           kListLeft + 100, 83, kListWidth - 100, "CatCheckGroup");
  // The frame is given the address of CatRows, so that member has to live as long as the frame and
  // is refilled in place rather than replaced.
  CatFrame = nk::MakeCheckListFrame(this, &CatRows, QStringLiteral("CatGrid"), kListColumn, kListLeft, kListTop);
  CatFrame->resize(kListWidth, kListHeight);
  CatCheckGroup->OnClick = [this](QObject*) { CatCheckGroupClick(); };
  CatFrame->OnCheckMarkChanged = [this](QObject*, int) { CheckMarkChanged(); };

  const int by = kFormHeight - nk::kEntryButtonHeight - 14;
  // Places the three buttons from the right edge: each takes its width plus 8, and the further 6
  // leaves 14 pixels beside the last one, the same margin as below the row.
  const int bx = kFormWidth - 3 * (nk::kEntryButtonWidth + 8) - 6;
  SearchBtn = nk::MakeEntryButton(this, QStringLiteral("検索"), bx, by, "SearchBtn");
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), bx + nk::kEntryButtonWidth + 8, by, "CancelBtn");
  HelpBtn = nk::MakeEntryButton(this, QStringLiteral("ヘルプ"), bx + 2 * (nk::kEntryButtonWidth + 8), by, "HelpBtn");
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h29"), this); });

  // A double click opens the picker of a month field only.
  AttachPicker(DateEdit1, DateBtn1, &TBudSearchForm::DateBtnClick, true);
  AttachPicker(DateEdit2, DateBtn2, &TBudSearchForm::DateBtnClick, true);
  AttachPicker(ValueEdit1, ValueBtn1, &TBudSearchForm::ValueBtnClick, false);
  AttachPicker(ValueEdit2, ValueBtn2, &TBudSearchForm::ValueBtnClick, false);
  AttachPicker(NotesEdit1, NotesBtn1, &TBudSearchForm::NotesBtnClick, false);
  AttachPicker(NotesEdit2, NotesBtn2, &TBudSearchForm::NotesBtnClick, false);
  AttachPicker(NotesEdit3, NotesBtn3, &TBudSearchForm::NotesBtnClick, false);
}

TBudSearchForm::~TBudSearchForm() = default;

// Binds one field to one picker method, so that its button, its key and optionally a double click
// all run the same code with that field as the target.
void TBudSearchForm::AttachPicker(TEditEs* edit, QToolButton* button, void (TBudSearchForm::*open)(TEditEs*),
                                  bool onDoubleClick) {
  connect(button, &QToolButton::clicked, this, [this, edit, open] { (this->*open)(edit); });
  edit->OnKeyDown = [this, edit, open](QObject*, int& key, TShiftState shift) {
    // Down with Ctrl or Shift is left to the field itself. Alt is not tested, so Alt+Down opens
    // the picker as well.
    if (key != Qt::Key_Down || (shift & (ssCtrl | ssShift))) return;
    // Clearing the key before the picker opens marks it as used, so the field does not act on it
    // too.
    key = 0;
    (this->*open)(edit);
  };
  if (onDoubleClick) edit->OnDblClickEs = [this, edit, open](QObject*) { (this->*open)(edit); };
}

void TBudSearchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Later showings of the kept form skip the reset, so the previous criteria are still there to be
  // refined. The focus goes to the first box either way.
  if (Fresh) {
    Fresh = false;
    ResetCriteria();
  }
  CheckBox1->setFocus();
}

// Puts every criterion back to its start: boxes unchecked, both months set to the current one, the
// other fields empty and the category list read anew. The list is rebuilt here because the
// categories may differ from those of an earlier form.
void TBudSearchForm::ResetCriteria() {
  SearchInfo = nk::DefaultSearchInfo();
  for (QCheckBox* b : {CheckBox1, CheckBox3, CheckBox4, CheckBox6}) b->setChecked(false);
  const QString month = GetMonthName(GetPeriodDate(duMonthly, 0, nk::Today()));
  DateEdit1->setText(month);
  DateEdit2->setText(month);
  for (TEditEs* e : {ValueEdit1, ValueEdit2, NotesEdit1, NotesEdit2, NotesEdit3}) e->clear();
  // Set silently so that CatCheckGroupClick does not run over the rows while the list is about to
  // be replaced.
  nk::SetRadioSilently(CatCheckGroup, 0);
  // Without an open data set there are no categories to pick from.
  CatList.Clear();
  if (CategoryList != nullptr) MakeCatPickList(CatList, 5, u'9');
  // Has to follow the filling of CatList and precede ShowSearchList, which shows these lines.
  CatRows = CatList.Lines();
  nk::ShowSearchList(CatFrame, CatRows, {QStringLiteral("6H900000"), QStringLiteral("7H900000")}, 2, kListRows);
  // Applied explicitly because unchecking a box that is already unchecked signals no change, and
  // the fields of a new form would otherwise keep their initial state.
  for (QCheckBox* b : {CheckBox1, CheckBox3, CheckBox4, CheckBox6}) SetControlsEnabled(b);
  UpdateSearchBtn();
}

// Enables or disables the fields and buttons belonging to one box. The texts are not cleared, so
// an entry comes back into use when its box is checked again.
void TBudSearchForm::SetControlsEnabled(QCheckBox* box) {
  const bool on = box->isChecked();
  const auto fields = [on](std::initializer_list<QWidget*> list) {
    for (QWidget* w : list) nk::SetSearchFieldState(w, on);
  };
  if (box == CheckBox1) {
    fields({DateEdit1, DateEdit2});
    DateBtn1->setEnabled(on);
    DateBtn2->setEnabled(on);
  } else if (box == CheckBox4) {
    fields({ValueEdit1, ValueEdit2});
    ValueBtn1->setEnabled(on);
    ValueBtn2->setEnabled(on);
  } else if (box == CheckBox6) {
    fields({NotesEdit1, NotesEdit2, NotesEdit3});
    for (QToolButton* b : {NotesBtn1, NotesBtn2, NotesBtn3}) b->setEnabled(on);
  } else if (box == CheckBox3) {
    CatFrame->SetEnabled(on);
    CatCheckGroup->setEnabled(on);
  }
}

void TBudSearchForm::CheckBoxClick(QCheckBox* box) {
  // The fields are switched before the focus moves, since a disabled widget takes no focus. The
  // category box moves no focus.
  SetControlsEnabled(box);
  if (box->isChecked()) {
    if (box == CheckBox1) DateEdit1->setFocus();
    else if (box == CheckBox4) ValueEdit1->setFocus();
    else if (box == CheckBox6) NotesEdit1->setFocus();
  }
  UpdateSearchBtn();
}

void TBudSearchForm::UpdateSearchBtn() {
  // A search needs at least one criterion; with all four boxes unchecked the button stays
  // disabled.
  SearchBtn->setEnabled(CheckBox1->isChecked() || CheckBox3->isChecked() || CheckBox4->isChecked() ||
                        CheckBox6->isChecked());
}

void TBudSearchForm::CatCheckGroupClick() {
  // The form takes no input while the marks of the top rows are being changed.
  nk::DisabledWhile(this, [this] { nk::CheckTopRows(CatFrame, CatCheckGroup->ItemIndex()); });
}

// The radio group is updated silently: an ordinary change would run CatCheckGroupClick, which
// would mark or clear the top rows and overwrite what the user just set.
void TBudSearchForm::CheckMarkChanged() { nk::SetRadioSilently(CatCheckGroup, nk::TopRowsCheckItem(CatFrame)); }

void TBudSearchForm::DateBtnClick(TEditEs* edit) {
  if (!MonthPopup) return;
  // The chosen date is written to the field that opened the popup, whichever of the two it is.
  // Selecting the text afterwards lets the next typed character replace it.
  MonthPopup->Execute(this, edit, [edit](QObject*, TDateTime date) {
    edit->SetAsDateTime(date);
    edit->setFocus();
    edit->selectAll();
  });
}

void TBudSearchForm::ValueBtnClick(TEditEs* edit) {
  if (!CalcPopup) return;
  CalcPopup->Execute(this, edit, [edit](QObject*, long double value) {
    edit->SetAsFloat(value);
    edit->setFocus();
    edit->selectAll();
  });
}

// The three memo fields share NotesList and PickRows, so these hold the lines of one pick list at
// a time.
void TBudSearchForm::NotesBtnClick(TEditEs* edit) { nk::OpenSearchMemoList(edit, amBudget, NotesList, PickRows); }

// Translates the checked groups into a TSearchInfo, keeps it in SearchInfo, and passes
// FinishSearch a range message and the function that reads the matching lines.
void TBudSearchForm::SearchBtnClick() {
  // Done before the form is disabled, so a refused amount returns to a form that still accepts
  // input. Amounts in an unchecked group do not block the search.
  if (CheckBox4->isChecked() && !nk::SearchAmountsFit({ValueEdit1, ValueEdit2})) return;
  setEnabled(false);
  // The destructor enables the form again on every way out of this method, an exception included,
  // so no exit needs its own call.
  struct Reenable {
    TBudSearchForm* f;
    ~Reenable() { f->setEnabled(true); }
  } reenable{this};

  // Starting from the defaults leaves unchecked groups and empty fields unrestricted by the user's
  // texts. With the first month empty and the second 2024/05, only Date2 is changed.
  TSearchInfo info = nk::DefaultSearchInfo();
  if (CheckBox1->isChecked()) {
    if (!DateEdit1->text().isEmpty()) info.Date1 = DateEdit1->AsDateTime();
    if (!DateEdit2->text().isEmpty()) info.Date2 = DateEdit2->AsDateTime();
  }
  // Codes are looked up against the full category list when one is loaded; otherwise the pick list
  // itself stands in for it.
  if (CheckBox3->isChecked()) info.CatStr = nk::SearchCodesOf(CatList, CatFrame->SelectList, CategoryList != nullptr ? *CategoryList : CatList);
  if (CheckBox4->isChecked()) {
    if (!ValueEdit1->text().isEmpty()) info.Value1 = Currency::FromDouble(ValueEdit1->AsFloat());
    if (!ValueEdit2->text().isEmpty()) info.Value2 = Currency::FromDouble(ValueEdit2->AsFloat());
  }
  if (CheckBox6->isChecked()) {
    info.Notes1 = nk::TrimSearchWord(NotesEdit1->text());
    info.Notes2 = nk::TrimSearchWord(NotesEdit2->text());
    info.Notes3 = nk::TrimSearchWord(NotesEdit3->text());
  }
  // Must be stored before FinishSearch, because the reading function below takes its criteria from
  // the member, not from the local copy.
  SearchInfo = info;

  // Whether the fields were empty is passed separately, since info alone cannot tell a default
  // limit from a typed one. Each range counts as empty only when both of its fields are, so one
  // filled end is enough.
  const QString message =
      nk::SearchRangeMessage(CheckBox1->isChecked(), DateEdit1->text().isEmpty() && DateEdit2->text().isEmpty(),
                             CheckBox4->isChecked(), ValueEdit1->text().isEmpty() && ValueEdit2->text().isEmpty(), info);
  nk::FinishSearch(*this, message, [this](TFileGrid* grid) { return DataForm->BudgetSearchRead(grid, SearchInfo); });
}

// --- The kept form ------------------------------------------------------------------------------

int ExecuteBudSearch() { return g_budSearchForm.Execute(); }

// The criteria go with the form: the next ExecuteBudSearch makes a new one whose Fresh flag is
// set, and it starts from the defaults.
void ReleaseBudSearch() { g_budSearchForm.Release(); }

TBudSearchForm* BudSearchFormInstance() { return g_budSearchForm.Instance(); }
