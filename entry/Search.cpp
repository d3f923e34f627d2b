/*
 * Runs the dialog that searches the actual data by date, amount, memo, account, category, group
 * and check mark. Ticking a criterion's box enables its fields, and at least one box must be
 * ticked before the search button works. SearchBtnClick starts from wide-open defaults, narrows
 * them by the ticked criteria into SearchInfo, has the ranges checked and passes the query to
 * FinishSearch. The free functions in nk turn rows, marks and texts into criteria without touching
 * the form. One form object serves each call; its fields are filled on the first show and
 * afterwards keep what the user entered.
 */
#include "entry/Search.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/HelpDisp.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/ShutGrid.h"
#include "controls/TreeRows.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "data/Periods.h"
#include "entry/Actual.h"
#include "entry/BulkCalls.h"
#include "entry/EntryDialog.h"
#include "entry/SearchLists.h"
#include "platform/DisabledWhile.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

// --- The criteria ------------------------------------------------------------------------------

namespace nk {

// Criteria that leave every range open. SearchBtnClick overwrites just the parts whose box is
// ticked, so the bounds here must stay in ascending order: SearchRangeMessage compares them even
// for criteria that are off. ActCheck -1 means the check mark is not a criterion, as distinct from
// 0, which SearchActCheck returns for lines without a mark.
TSearchInfo DefaultSearchInfo() {
  TSearchInfo info;
  info.Date1 = EncodeDate(1980, 1, 1);
  info.Date2 = EncodeDate(2100, 1, 1);
  info.Value1 = Currency::FromInt(-99999999999999);
  info.Value2 = Currency::FromInt(99999999999999);
  info.ActCheck = -1;
  return info;
}

// Builds the account or category criterion as codes joined by semicolons, with none before the
// first or after the last. The marks belong to the rows of list by position, so both must come
// from the same fill of the dialog. Codes are not made unique: a member shared by two checked rows
// appears twice.
QString SearchCodesOf(const TStringListEs& list, const std::vector<uint8_t>& marks, const TStringListEs& catalogue) {
  // Only the rows the user checked: a row checked through its group is already among the codes
  // its group expands to.
  const QStringList checked = DirectlyCheckedCodes(list.Lines(), marks);
  // A ticked list criterion with no row checked yields this marker rather than an empty join.
  if (checked.isEmpty()) return kSearchNoData;
  // The dialog's rows do not carry a calculation row's members; the catalogue does.
  QStringList codes;
  for (const QString& code : checked) codes << GetCalcMembers(catalogue, code);
  return codes.join(u';');
}

// Builds the group criterion with a kTab before each name and one after the last, so every name is
// enclosed on both sides. Checking the .1000000 row and a group named Food gives tab, tab, Food,
// tab; with nothing checked the result is a single tab.
QString SearchGroupsOf(const QStringList& rows, const std::vector<uint8_t>& marks) {
  QString groups;
  // Both lengths bound the loop, so rows without a mark are ignored rather than read past the end
  // of marks.
  for (int i = 0; i < rows.size() && i < static_cast<int>(marks.size()); ++i) {
    const QString& row = rows[i];
    const uint8_t mark = marks[static_cast<size_t>(i)];
    // Rows that don't begin with a dot, such as the -1000000 heading, are never names, whatever
    // their mark.
    if (!row.startsWith(u'.') || (mark != 1 && mark != 2)) continue;
    // The .1000000 row stands for an empty group name, so its caption must not get into the
    // criterion.
    const QString name = row.startsWith(u".1000000") ? QString() : GetTabField(row, 2).trimmed();
    groups += kTab + name;
  }
  return groups + kTab;
}

// Maps the radio choice and the combo row to one number: 0 for lines without a mark, 1 to 5 for
// one particular mark, 99 for any mark. Row 0 of the combo, and -1 when nothing is selected, both
// give 99.
int SearchActCheck(bool withMark, int comboIndex) {
  if (!withMark) return 0;
  return comboIndex >= 1 && comboIndex <= 5 ? comboIndex : 99;
}

// Strips spaces, full-width spaces (U+3000) and tabs from both ends and keeps those inside. For
// two spaces, "A B" and one space, b stops at 2 and e at 5, leaving the three characters "A B". A
// text of blanks alone comes back empty.
QString TrimSearchWord(const QString& text) {
  const auto blank = [](QChar c) { return c == u' ' || c == u'\u3000' || c == u'\t'; };
  int b = 0, e = static_cast<int>(text.size());
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.mid(b, e - b);
}

// Returns the first complaint about the ranges, or an empty string when the search may go on. The
// empty flags mean that both ends of a range are blank; a single blank end keeps its default. An
// end date of 1979/12/31 alone is therefore refused, because the default start is 1980/01/01.
// Equal bounds pass.
QString SearchRangeMessage(bool dateOn, bool datesEmpty, bool valueOn, bool valuesEmpty, const TSearchInfo& info) {
  if (dateOn && datesEmpty) return QStringLiteral("日付の範囲を指定してください。");
  if (info.Date1 > info.Date2) return QStringLiteral("日付の範囲指定で、検索終了日が検索開始日より前になっています。");
  if (valueOn && valuesEmpty) return QStringLiteral("金額の範囲を指定してください。");
  if (info.Value2 < info.Value1) return QStringLiteral("金額の範囲指定で、金額が大小が逆になっています。");
  return QString();
}

}  // namespace nk

// --- The check-mark combo ---------------------------------------------------------------------

void CheckMarkComboBoxDrawItem(QPainter& painter, const QRect& rect, int index, const QString& text, bool selected,
                               bool enabled) {
  // Shared by the drop-down rows and the closed combo, so both look alike. The index decides
  // whether a mark is drawn: 1 to 5 have one, while 0 and -1 show text alone.
  const QPalette pal = QApplication::palette();
  painter.fillRect(rect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  QColor color = selected ? QColor(Qt::white) : pal.color(QPalette::Text);
  // Comes after the selection colour so that a disabled item is grey even when selected.
  if (!enabled) color = pal.color(QPalette::Disabled, QPalette::Text);
  int textLeft = 10;
  if (index >= 1 && index <= 5) {
    // The images count from 0 and the combo rows from 1. A null image is replaced by a drawn mark.
    const QImage& bmp = ActCheckBmp[static_cast<size_t>(index - 1)];
    const QImage mark = bmp.isNull() ? DrawnActCheckMark(index) : bmp;
    painter.drawImage(QRect(rect.left() + 4, rect.top() + (rect.height() - 16) / 2, 16, 16), mark);
    // The mark covers 4 to 20 pixels from the left, so the text starts at 25 to clear it.
    textLeft = 25;
  }
  painter.setPen(color);
  painter.drawText(rect.adjusted(textLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

namespace {

constexpr int kFormWidth = 1000;
constexpr int kFormHeight = 640;
// Three lists of 316 with gaps of 12, starting at x 12, end at 984 and so fit the form width of
// 1000. Widening a list means checking this sum again.
constexpr int kListTop = 252;      // top of the three check lists
constexpr int kListHeight = 322;
constexpr int kListWidth = 316;    // 292 or 300 of column plus the bar and the frame
constexpr int kListRows = nk::ShutGridFitRows(kListHeight - 2);

class MarkComboDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    CheckMarkComboBoxDrawItem(*painter, option.rect, index.row(), index.data().toString(),
                              (option.state & QStyle::State_Selected) != 0, (option.state & QStyle::State_Enabled) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // At least 20 high, so that the 16-pixel mark fits with 2 pixels above and below; the width is
    // left as computed.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(0, 20));
  }
};

// The closed combo paints its current item the same way.
class MarkComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the frame and the arrow; the text is blanked here because the mark and the
    // caption are drawn separately into the edit field's rectangle.
    opt.currentText.clear();
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    CheckMarkComboBoxDrawItem(p, r, currentIndex(), currentText(), false, isEnabled());
  }
};

nk::KeptSearchForm<TSearchForm> g_searchForm;  // the kept form

}  // namespace

// --- The form ----------------------------------------------------------------------------------

TSearchForm::TSearchForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("SearchForm"));
  setWindowTitle(ProgramTitle);
  setFixedSize(kFormWidth, kFormHeight);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // Set once, ahead of the first fill. The length equals that of the row keys ResetCriteria passes
  // on, such as 1H900000.
  AccList.KeyPos = CatList.KeyPos = 3;
  AccList.KeyLen = CatList.KeyLen = 8;
  nk::MakeEntryHeader(this, QStringLiteral("アクチュアルデータの検索"), kFormWidth);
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
  CheckBox1 = box(QStringLiteral("日付"), 12, y, "CheckBox1");
  DateEdit1 = edit(etDate, 110, y, 90, 10, "DateEdit1");
  DateBtn1 = button(nk::FieldGlyph::Calendar, DateEdit1, "DateBtn1");
  nk::MakeLabel(this, QStringLiteral("から"), 224, y + 1);
  DateEdit2 = edit(etDate, 260, y, 90, 10, "DateEdit2");
  DateBtn2 = button(nk::FieldGlyph::Calendar, DateEdit2, "DateBtn2");
  nk::MakeLabel(this, QStringLiteral("まで"), 374, y + 1);
  for (TEditEs* e : {DateEdit1, DateEdit2}) e->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));

  CheckBox4 = box(QStringLiteral("金額"), 500, y, "CheckBox4");
  ValueEdit1 = edit(etNum, 598, y, 120, 13, "ValueEdit1");
  ValueBtn1 = button(nk::FieldGlyph::Calculator, ValueEdit1, "ValueBtn1");
  nk::MakeLabel(this, QStringLiteral("から"), 742, y + 1);
  ValueEdit2 = edit(etNum, 778, y, 120, 13, "ValueEdit2");
  ValueBtn2 = button(nk::FieldGlyph::Calculator, ValueEdit2, "ValueBtn2");
  nk::MakeLabel(this, QStringLiteral("まで"), 922, y + 1);
  for (TEditEs* e : {ValueEdit1, ValueEdit2}) {
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetDecimal(static_cast<uint8_t>(BaseMTypeDecimals));
    e->SetLargeDecimal(4);
  }

  y += 34;
  CheckBox6 = box(QStringLiteral("メ　モ"), 12, y, "CheckBox6");
  // Addresses of the members, so that one loop can create the three fields; they land at x 110,
  // 406 and 702.
  TEditEs** notes[3] = {&NotesEdit1, &NotesEdit2, &NotesEdit3};
  QToolButton** notesBtns[3] = {&NotesBtn1, &NotesBtn2, &NotesBtn3};
  for (int i = 0; i < 3; ++i) {
    const int x = 110 + i * 296;
    const QByteArray name = "NotesEdit" + QByteArray::number(i + 1);
    const QByteArray btnName = "NotesBtn" + QByteArray::number(i + 1);
    *notes[i] = edit(etStr, x, y, 200, 60, name.constData());
    *notesBtns[i] = button(nk::FieldGlyph::Popup, *notes[i], btnName.constData());
    nk::MakeLabel(this, QStringLiteral("を含む"), x + 224, y + 1);
  }

  y += 34;
  CheckBox7 = box(QStringLiteral("チェック"), 12, y, "CheckBox7");
  ActCheckGroup = nk::MakeSearchRadioGroup(this, {QStringLiteral("チェック有り"), QStringLiteral("チェック無し")}, 110, y - 7,
                                 240, "ActCheckGroup");
  CheckMarkComboBox = new MarkComboBox(this);
  CheckMarkComboBox->setObjectName(QStringLiteral("CheckMarkComboBox"));
  CheckMarkComboBox->setItemDelegate(new MarkComboDelegate(CheckMarkComboBox));
  CheckMarkComboBox->addItem(QStringLiteral("すべてのチェックマーク"));
  // The captions end in a full-width digit. Row i must stay mark i, since both the drawing and
  // SearchActCheck use the row number as the mark number.
  for (int i = 1; i <= 5; ++i) CheckMarkComboBox->addItem(QStringLiteral("チェックマーク") + QChar(0xFF10 + i));
  CheckMarkComboBox->setGeometry(364, y, 200, 24);

  y = 214;
  const QStringList checkItems = {QStringLiteral("全てチェック"), QStringLiteral("全てクリア")};
  // One column of the lower half: where to store its controls and which rows its grid shows. The
  // pointers refer to members of the form, so they remain valid after the constructor returns.
  struct ListPlace {
    QCheckBox** box;
    const char* boxName;
    const char16_t* caption;
    TShutGridFrame** frame;
    TRadioGroupEs** group;
    const char* groupName;
    QStringList* rows;
    const char* gridName;
    int colWidth;
  };
  const ListPlace places[3] = {
      {&CheckBox2, "CheckBox2", u"アカウント", &AccFrame, &AccCheckGroup, "AccCheckGroup", &AccRows, "AccGrid", 292},
      {&CheckBox3, "CheckBox3", u"カテゴリー", &CatFrame, &CatCheckGroup, "CatCheckGroup", &CatRows, "CatGrid", 300},
      {&CheckBox5, "CheckBox5", u"グループ", &GroupFrame, &GrpCheckGroup, "GrpCheckGroup", &GroupList, "GroupGrid", 292}};
  for (int i = 0; i < 3; ++i) {
    const ListPlace& p = places[i];
    const int x = 12 + i * (kListWidth + 12);
    *p.box = box(QString::fromUtf16(p.caption), x, y, p.boxName);
    *p.group = nk::MakeSearchRadioGroup(this, checkItems, x + 100, y - 7, kListWidth - 100, p.groupName);
    *p.frame = nk::MakeCheckListFrame(this, p.rows, QLatin1String(p.gridName), p.colWidth, x, kListTop);
    (*p.frame)->resize(kListWidth, kListHeight);
    (*p.frame)->STypeShow = i < 2;
    // The handlers below outlive the local table, so they capture these copied pointers and not p.
    TShutGridFrame* frame = *p.frame;
    TRadioGroupEs* group = *p.group;
    group->OnClick = [this, frame, group](QObject*) { ListCheckGroupClick(frame, group); };
    frame->OnCheckMarkChanged = [this, frame, group](QObject*, int) { ListCheckChanged(frame, group); };
  }

  const int by = kFormHeight - nk::kEntryButtonHeight - 14;
  const int bx = kFormWidth - 3 * (nk::kEntryButtonWidth + 8) - 6;
  SearchBtn = nk::MakeEntryButton(this, QStringLiteral("検索"), bx, by, "SearchBtn");
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), bx + nk::kEntryButtonWidth + 8, by, "CancelBtn");
  HelpBtn = nk::MakeEntryButton(this, QStringLiteral("ヘルプ"), bx + 2 * (nk::kEntryButtonWidth + 8), by, "HelpBtn");
  connect(SearchBtn, &QPushButton::clicked, this, [this] { SearchBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h45"), this); });

  ActCheckGroup->OnClick = [this](QObject*) { UpdateMarkCombo(); };
  AttachPicker(DateEdit1, DateBtn1, &TSearchForm::DateBtnClick);
  AttachPicker(DateEdit2, DateBtn2, &TSearchForm::DateBtnClick);
  AttachPicker(ValueEdit1, ValueBtn1, &TSearchForm::ValueBtnClick);
  AttachPicker(ValueEdit2, ValueBtn2, &TSearchForm::ValueBtnClick);
  AttachPicker(NotesEdit1, NotesBtn1, &TSearchForm::NotesBtnClick);
  AttachPicker(NotesEdit2, NotesBtn2, &TSearchForm::NotesBtnClick);
  AttachPicker(NotesEdit3, NotesBtn3, &TSearchForm::NotesBtnClick);
}

TSearchForm::~TSearchForm() = default;

// Gives a field three ways to open its picker: the button, the Down key and a double click. The
// member pointer selects which picker, so date, amount and memo fields share this wiring.
void TSearchForm::AttachPicker(TEditEs* edit, QToolButton* button, void (TSearchForm::*open)(TEditEs*)) {
  connect(button, &QToolButton::clicked, this, [this, edit, open] { (this->*open)(edit); });
  edit->OnKeyDown = [this, edit, open](QObject*, int& key, TShiftState shift) {
    // Down with Ctrl or Shift is left to the field; Alt is not tested, so Alt+Down opens the
    // picker too.
    if (key != Qt::Key_Down || (shift & (ssCtrl | ssShift))) return;
    // Cleared before the picker opens, so that the key counts as used.
    key = 0;
    (this->*open)(edit);
  };
  edit->OnDblClickEs = [this, edit, open](QObject*) { (this->*open)(edit); };
}

void TSearchForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Filled only on the first show, which is why a later search starts with the previous criteria.
  // The flag drops before the fill, so the fill cannot be entered twice.
  if (Fresh) {
    Fresh = false;
    ResetCriteria();
  }
  CheckBox1->setFocus();
}

// Fills the form without showing it. It shares Fresh with showEvent, so whichever runs first does
// the fill and the other leaves the fields alone.
void TSearchForm::FormShow() {
  if (!Fresh) return;
  Fresh = false;
  ResetCriteria();
}

// Brings the form to its starting state: all boxes clear, the lists reloaded, the current monthly
// period in the date fields. The enabling of the fields comes last, when both boxes and lists have
// their final state.
void TSearchForm::ResetCriteria() {
  SearchInfo = nk::DefaultSearchInfo();
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7}) b->setChecked(false);
  const TDateTime start = GetPeriodDate(duMonthly, 0, nk::Today());
  // The end is the day before the next period starts: with periods starting on 1 May and 1 June,
  // the fields show 1 May to 31 May.
  const TDateTime end = GetPeriodDate(duMonthly, 1, nk::Today()) - 1;
  DateEdit1->SetAsDateTime(start);
  DateEdit2->SetAsDateTime(end);
  for (TEditEs* e : {ValueEdit1, ValueEdit2, NotesEdit1, NotesEdit2, NotesEdit3}) e->clear();
  CheckMarkComboBox->setCurrentIndex(0);
  // Uses the silent setter because OnClick of the three list groups is wired to change the checks
  // of their rows.
  for (TRadioGroupEs* g : {AccCheckGroup, CatCheckGroup, GrpCheckGroup, ActCheckGroup}) nk::SetRadioSilently(g, 0);

  // Without an open data set there are no lists to pick from.
  AccList.Clear();
  CatList.Clear();
  if (AccountList != nullptr) MakeAccPickList(AccList, 4, QString());
  // The frame was given the address of AccRows, so the rows are replaced in place. They must
  // remain an exact copy of AccList, because the frame's marks are later applied to AccList's
  // lines by position.
  AccRows = AccList.Lines();
  nk::ShowSearchList(AccFrame, AccRows, {QStringLiteral("1H900000"), QStringLiteral("2H900000")}, 2, kListRows);
  if (CategoryList != nullptr) MakeCatPickList(CatList, 4, u'9');
  CatRows = CatList.Lines();
  nk::ShowSearchList(CatFrame, CatRows, {QStringLiteral("6H900000"), QStringLiteral("7H900000")}, 2, kListRows);
  QStringList groups;
  if (DataForm != nullptr) DataForm->GroupSetRead(groups);
  GroupList = nk::GroupChoiceRows(groups);
  QStringList groupKeys{QStringLiteral(".1000000")};
  // The -1000000 key is passed only when the data set has groups.
  if (!groups.isEmpty()) groupKeys << QStringLiteral("-1000000");
  nk::ShowSearchList(GroupFrame, GroupList, groupKeys, 0, kListRows);

  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7}) SetControlsEnabled(b);
  UpdateSearchBtn();
}

// Makes the controls of one criterion follow its box. Their contents stay when the box is cleared,
// so ticking it again brings back the earlier entry; SearchBtnClick ignores them meanwhile.
void TSearchForm::SetControlsEnabled(QCheckBox* box) {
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
  } else if (box == CheckBox2 || box == CheckBox3 || box == CheckBox5) {
    TShutGridFrame* frame = box == CheckBox2 ? AccFrame : box == CheckBox3 ? CatFrame : GroupFrame;
    TRadioGroupEs* group = box == CheckBox2 ? AccCheckGroup : box == CheckBox3 ? CatCheckGroup : GrpCheckGroup;
    frame->SetEnabled(on);
    group->setEnabled(on);
  } else if (box == CheckBox7) {
    ActCheckGroup->setEnabled(on);
    // The combo depends on the radio choice as well as on the box, so it has its own rule.
    UpdateMarkCombo();
  }
}

// A newly ticked box moves the focus to its first field, after SetControlsEnabled, since a
// disabled widget cannot take the focus. The three list boxes keep the focus where it is.
void TSearchForm::CheckBoxClick(QCheckBox* box) {
  SetControlsEnabled(box);
  if (box->isChecked()) {
    if (box == CheckBox1) DateEdit1->setFocus();
    else if (box == CheckBox4) ValueEdit1->setFocus();
    else if (box == CheckBox6) NotesEdit1->setFocus();
    else if (box == CheckBox7 && ActCheckGroup->ItemIndex() >= 0) ActCheckGroup->Buttons(ActCheckGroup->ItemIndex())->setFocus();
  }
  UpdateSearchBtn();
}

// A particular mark can be chosen only while the box is ticked and the radio stands on "with a
// mark" (item 0). Called on changes of either.
void TSearchForm::UpdateMarkCombo() {
  CheckMarkComboBox->setEnabled(CheckBox7->isChecked() && ActCheckGroup->ItemIndex() == 0);
}

void TSearchForm::UpdateSearchBtn() {
  bool any = false;
  for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7}) any = any || b->isChecked();
  SearchBtn->setEnabled(any);
}

// The radio's direction of the link between a list and its group: item 0 checks all rows, item 1
// clears them. ListCheckChanged is the way back.
void TSearchForm::ListCheckGroupClick(TShutGridFrame* frame, TRadioGroupEs* group) {
  nk::DisabledWhile(this, [frame, group] { nk::CheckTopRows(frame, group->ItemIndex()); });
}

// Shows in the radio what the rows now amount to. Setting it silently keeps it from running
// ListCheckGroupClick, which would overwrite the single check the user has just made.
void TSearchForm::ListCheckChanged(TShutGridFrame* frame, TRadioGroupEs* group) {
  nk::SetRadioSilently(group, nk::TopRowsCheckItem(frame));
}

void TSearchForm::DateBtnClick(TEditEs* edit) {
  if (!CalendarPopup) return;
  // The callback holds the bare edit pointer, which stays valid as long as the form. Selecting the
  // whole text lets the user type over the picked date at once.
  CalendarPopup->Execute(this, edit, [edit](QObject*, TDateTime date) {
    edit->SetAsDateTime(date);
    edit->setFocus();
    edit->selectAll();
  });
}

void TSearchForm::ValueBtnClick(TEditEs* edit) {
  if (!CalcPopup) return;
  CalcPopup->Execute(this, edit, [edit](QObject*, long double value) {
    edit->SetAsFloat(value);
    edit->setFocus();
    edit->selectAll();
  });
}

void TSearchForm::NotesBtnClick(TEditEs* edit) { nk::OpenSearchMemoList(edit, amActual, NotesList, PickRows); }

// Collects the criteria in a local copy, stores it as SearchInfo and runs the search. Criteria
// whose box is clear keep their defaults, even if their fields hold text.
void TSearchForm::SearchBtnClick() {
  // Tested while the form is still enabled and before SearchInfo changes, so a refusal leaves
  // everything as it was.
  if (CheckBox4->isChecked() && !nk::SearchAmountsFit({ValueEdit1, ValueEdit2})) return;
  setEnabled(false);
  // Enables the form again on every way out, exceptions included.
  struct Reenable {
    TSearchForm* f;
    ~Reenable() { f->setEnabled(true); }
  } reenable{this};

  TSearchInfo info = nk::DefaultSearchInfo();
  if (CheckBox1->isChecked()) {
    // A blank end keeps its default: a start of 2024/04/01 alone searches up to 2100/01/01.
    if (!DateEdit1->text().isEmpty()) info.Date1 = DateEdit1->AsDateTime();
    if (!DateEdit2->text().isEmpty()) info.Date2 = DateEdit2->AsDateTime();
  }
  // Calculation rows are expanded through the full catalogue; the pick list itself stands in when
  // no catalogue is loaded.
  if (CheckBox2->isChecked()) info.AccStr = nk::SearchCodesOf(AccList, AccFrame->SelectList, AccountList != nullptr ? *AccountList : AccList);
  if (CheckBox3->isChecked()) info.CatStr = nk::SearchCodesOf(CatList, CatFrame->SelectList, CategoryList != nullptr ? *CategoryList : CatList);
  if (CheckBox4->isChecked()) {
    if (!ValueEdit1->text().isEmpty()) info.Value1 = Currency::FromDouble(ValueEdit1->AsFloat());
    if (!ValueEdit2->text().isEmpty()) info.Value2 = Currency::FromDouble(ValueEdit2->AsFloat());
  }
  if (CheckBox5->isChecked()) info.GroupStr = nk::SearchGroupsOf(GroupList, GroupFrame->SelectList);
  if (CheckBox6->isChecked()) {
    info.Notes1 = nk::TrimSearchWord(NotesEdit1->text());
    info.Notes2 = nk::TrimSearchWord(NotesEdit2->text());
    info.Notes3 = nk::TrimSearchWord(NotesEdit3->text());
  }
  // The combo row counts only with "with a mark": row 3 gives 3, but after switching to "without"
  // the result is 0 although the combo still stands on row 3.
  if (CheckBox7->isChecked()) info.ActCheck = nk::SearchActCheck(ActCheckGroup->ItemIndex() == 0, CheckMarkComboBox->currentIndex());
  // Must precede FinishSearch, whose callback reads the member and not the local copy. Criteria
  // refused by the range check are stored too.
  SearchInfo = info;

  const QString message =
      nk::SearchRangeMessage(CheckBox1->isChecked(), DateEdit1->text().isEmpty() && DateEdit2->text().isEmpty(),
                             CheckBox4->isChecked(), ValueEdit1->text().isEmpty() && ValueEdit2->text().isEmpty(), info);
  nk::FinishSearch(*this, message, [this](TFileGrid* grid) { return DataForm->ActualSearchRead(grid, SearchInfo); });
}

// --- The kept form ------------------------------------------------------------------------------

int ExecuteSearch() { return g_searchForm.Execute(); }

void ReleaseSearch() { g_searchForm.Release(); }

TSearchForm* SearchFormInstance() { return g_searchForm.Instance(); }
