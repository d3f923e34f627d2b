/*
 * Runs the dialog that adds, changes or deletes a calculation row of the account or category list,
 * and builds the tab-separated text of that row. ExecuteAccCalc hands the caller's index and row
 * to the form, calls FormShow to fill the controls, runs the dialog and copies both values back.
 * OKBtnClick checks the input, changes the list in memory and has DataForm write it before
 * closing. EditMode, RowIndex and RowData must be set before FormShow, which reads the mode and
 * the row. Rows and ListFrame->SelectList run in parallel, one check mark per row.
 */
#include "entry/AccCalc.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "data/CataloguePickLists.h"
#include "entry/EntryCalls.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

constexpr int kColumnWidth = 308;
// Used both to place the buttons below the list and in FrameInit, so the two must agree.
constexpr int kGridRows = 12;
constexpr int kFieldLeft = 130;

const char* const kAccountRule =
    "計算アカウントは表示専用のアカウントです。チェックマークをつけたアカウントの合計を求めます。資産と負債のアカウントを同時に"
    "指定した場合、チェックした資産アカウントの合計から、チェックした負債アカウントの合計を引いた金額が表示されます。";
const char* const kCategoryRule =
    "計算カテゴリーは表示専用のカテゴリーです。チェックマークをつけたカテゴリーの合計を求めます。収入と支出のカテゴリーを同時に"
    "指定した場合、チェックした収入カテゴリーの合計から、チェックした支出の合計を引いた金額が表示されます。";

// "アカウント" or "カテゴリー" in the dialog's texts.
QString Noun(bool accounts) { return accounts ? QStringLiteral("アカウント") : QStringLiteral("カテゴリー"); }

}  // namespace

namespace nk {

// One member starting with 1 (accounts) or 6 (categories) decides the prefix: accounts starting
// with 2 and 1 together give 4A1, accounts starting with 2 alone give 4A2. An empty member list
// counts as not positive.
QString CalcCodePrefix(bool accounts, const QStringList& members) {
  const QChar plus = accounts ? u'1' : u'6';
  const bool positive = std::any_of(members.begin(), members.end(), [&](const QString& m) { return m.startsWith(plus); });
  if (accounts) return positive ? QStringLiteral("4A1") : QStringLiteral("4A2");
  return positive ? QStringLiteral("9A6") : QStringLiteral("9A7");
}

// The first field is ten characters: two leading ones, then an eight-character code that begins
// with the prefix. A stored field is kept while its prefix still fits, so a changed name leaves
// the code alone. When the members change the prefix, say from 4A1 to 4A2, a new code is taken. An
// empty storedFirst fails the length test and so gets a new code too.
QString CalcRow(bool accounts, const TStringListEs& list, const QString& storedFirst, const QString& name,
                const QString& comment, const QStringList& members) {
  const QString prefix = CalcCodePrefix(accounts, members);
  QString first = storedFirst;
  if (first.size() != 10 || first.mid(2, 3) != prefix) first = QStringLiteral(".2") + list.NewKey(prefix, 0, 99999);
  // For a category the comment field is left empty rather than left out, so the members stay in
  // field 5, where FormShow reads them.
  return JoinTabFields(first, name, accounts ? comment : QString(), accounts ? QStringLiteral("4A") : QStringLiteral("9A"),
                       members.join(u';'));
}

}  // namespace nk

TCalcRowForm::TCalcRowForm(QWidget* AOwner, bool Accounts) : QDialog(AOwner), accounts_(Accounts) {
  setObjectName(Accounts ? QStringLiteral("AccCalcForm") : QStringLiteral("CatCalcForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  // Input methods are off for the dialog and switched on again for each text field below.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  // The same place in a row that mid(2, 8) takes the code from in OKBtnClick.
  CheckList.KeyPos = 3;
  CheckList.KeyLen = 8;
  const int frameWidth = kColumnWidth + nk::kShutBarWidth + 2;
  const int width = frameWidth + 2 * nk::kEntryMargin + kFieldLeft;
  HeaderPanel = nk::MakeEntryHeader(this, QString(), width);
  int y = nk::kEntryHeaderHeight + 12;
  nk::MakeRoundFramedExplanation(this, QString::fromUtf8(Accounts ? kAccountRule : kCategoryRule), nk::kEntryMargin, y,
                      width - 2 * nk::kEntryMargin, 82);
  y += 94;
  NameLabel = new QLabel(QStringLiteral("計算") + Noun(Accounts) + QStringLiteral("の名前"), this);
  NameLabel->setGeometry(nk::kEntryMargin, y, kFieldLeft - 4, 22);
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  NameEdit->setGeometry(nk::kEntryMargin + kFieldLeft, y, frameWidth, 22);
  NameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
  y += 28;
  // Made for accounts only, which is why the later code tests CommentEdit for null.
  if (Accounts) {
    CommentLabel = new QLabel(QStringLiteral("コメント"), this);
    CommentLabel->setGeometry(nk::kEntryMargin, y, kFieldLeft - 4, 22);
    CommentEdit = new QLineEdit(this);
    CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
    CommentEdit->setGeometry(nk::kEntryMargin + kFieldLeft, y, frameWidth, 22);
    CommentEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
    y += 28;
  }
  MemberLabel = nk::MakeArrowTitle(this, QStringLiteral("集計する") + Noun(Accounts), nk::kEntryMargin, y, kFieldLeft - 4, 22);
  // The frame is given the address of Rows, which is filled only later, in FormShow.
  ListFrame = nk::MakeCheckListFrame(this, &Rows, Accounts ? QStringLiteral("AccGrid") : QStringLiteral("CatGrid"),
                                     kColumnWidth, nk::kEntryMargin + kFieldLeft, y);
  ListFrame->NonCheckShow = true;
  ListFrame->STypeShow = Accounts;
  const int buttons = y + kGridRows * nk::kShutRowHeight + 2 + 14;
  const int right = width - nk::kEntryMargin;
  HelpBtn = nk::MakeEntryButton(this, QStringLiteral("ヘルプ"), right - nk::kEntryButtonWidth, buttons, "HelpBtn");
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), right - 2 * nk::kEntryButtonWidth - 6, buttons,
                                  "CancelBtn");
  OKBtn = nk::MakeEntryButton(this, QStringLiteral("OK"), right - 3 * nk::kEntryButtonWidth - 12, buttons, "OKBtn");
  setFixedSize(width, buttons + nk::kEntryButtonHeight + 12);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
}

TCalcRowForm::~TCalcRowForm() = default;

// Escape and the cancel button both arrive here, so exec returns mrCancel instead of Qt's own
// rejected code.
void TCalcRowForm::reject() { done(mrCancel); }

void TCalcRowForm::FormShow() {
  const QString noun = QStringLiteral("計算") + Noun(accounts_);
  // An added row starts from a text without tabs, so it has no name or comment to show.
  QString row = QStringLiteral(".000000000");
  // The window caption names the operation; the header repeats it when adding or changing and
  // reads "…の削除" when deleting, as in the category dialog.
  QString caption;
  switch (EditMode) {
    case emAdd: caption = QStringLiteral("新しい") + noun + QStringLiteral("を作る"); break;
    case emRep:
      caption = noun + QStringLiteral("を変更する");
      row = RowData;
      break;
    case emDel:
      caption = noun + QStringLiteral("を削除する");
      row = RowData;
      break;
  }
  setWindowTitle(caption);
  HeaderPanel->setText(EditMode == emDel ? noun + QStringLiteral("の削除") : caption);
  const bool deleting = EditMode == emDel;
  NameEdit->setText(GetTabField(row, 2));
  if (CommentEdit != nullptr) CommentEdit->setText(GetTabField(row, 3));
  for (QLineEdit* e : {NameEdit, CommentEdit}) {
    if (e == nullptr) continue;
    e->setCursorPosition(0);  // a long name shows its start, not its end
    e->setReadOnly(deleting);
    e->setStyleSheet(deleting ? QStringLiteral("background: palette(button);") : QStringLiteral("background: #ffffff;"));
    e->setFocusPolicy(deleting ? Qt::NoFocus : Qt::StrongFocus);
  }
  CheckList.Clear();
  if (AccountList != nullptr && CategoryList != nullptr) {
    if (accounts_) MakeAccPickList(CheckList, 2, QString());
    else MakeCatPickList(CheckList, 3, u'9');
  }
  Rows = CheckList.Lines();
  // One unset mark per row, sized before CheckCodes sets the marks of the stored members.
  ListFrame->SelectList.assign(static_cast<size_t>(Rows.size()), 0);
  // Field 5 holds the member codes joined by semicolons; skipping empty parts makes an empty field
  // yield no code at all.
  if (EditMode != emAdd) nk::CheckCodes(Rows, ListFrame->SelectList, GetTabField(row, 5).split(u';', Qt::SkipEmptyParts));
  ListFrame->FrameInit(kGridRows);
  ListFrame->SetEnabled(!deleting);
  // While deleting, the name field takes no focus, so the OK button gets it.
  if (deleting) OKBtn->setFocus();
  else NameEdit->setFocus();
}

void TCalcRowForm::OKBtnClick() {
  TStringListEs* list = accounts_ ? AccountList : CategoryList;
  // Without the list or the data form nothing is changed and the dialog stays open.
  if (list == nullptr || DataForm == nullptr) return;
  const QStringList members = nk::DirectlyCheckedCodes(Rows, ListFrame->SelectList);
  if (EditMode != emDel) {
    // Trimming serves this test only; the name is stored as typed.
    if (TrimSpaces(NameEdit->text()).isEmpty()) {
      ShowInfoMessage(QStringLiteral("名前を入力してください。"));
      NameEdit->setFocus();
      return;
    }
    if (members.isEmpty()) {
      ShowInfoMessage(QStringLiteral("集計する") + Noun(accounts_) + QStringLiteral("を指定してください。"));
      ListFrame->Grid->setFocus();
      return;
    }
  }
  const QString comment = CommentEdit != nullptr ? CommentEdit->text() : QString();
  // The row concerned: at RowIndex when that still holds it, else found by its code.
  int at = RowIndex;
  if (EditMode != emAdd && (at < 0 || at >= list->Count() || list->Key(at) != RowData.mid(2, 8)))
    at = list->IndexOfKey(RowData.mid(2, 8));
  switch (EditMode) {
    case emAdd: {
      RowData = nk::CalcRow(accounts_, *list, QString(), NameEdit->text(), comment, members);
      // Keeps the insert position within the list: with 5 rows, 9 becomes 5, which appends, and -1
      // becomes 0.
      RowIndex = std::clamp(RowIndex, 0, list->Count());
      list->Insert(RowIndex, RowData);
      break;
    }
    case emRep:
      // The row is no longer in the list: leave before anything is written, with the dialog still
      // open.
      if (at < 0) return;
      // The first field comes from the list rather than from RowData, so CalcRow judges the code
      // as it stands now.
      RowData = nk::CalcRow(accounts_, *list, GetTabField(list->Strings(at), 1), NameEdit->text(), comment, members);
      list->Put(at, RowData);
      RowIndex = at;
      break;
    case emDel:
      if (at < 0) return;
      list->Delete(at);
      // The index now names the row that followed the deleted one, or equals the row count when
      // the last row went.
      RowIndex = at;
      if (nk::EntryServices().ClearViewerSelection) nk::EntryServices().ClearViewerSelection();
      break;
  }
  // Reached only after the list has changed, since the failed checks above return first.
  if (accounts_) DataForm->AccountWrite();
  else DataForm->CategoryWrite();
  done(mrOk);
}

void TCalcRowForm::HelpBtnClick() { ExecuteHelpDisp(accounts_ ? QStringLiteral("h1") : QStringLiteral("h63"), this); }

// AccIndex and AccData go both ways. After OK they describe the row added, changed or deleted;
// after a cancel they come back as they were passed, because only OKBtnClick changes them.
int ExecuteAccCalc(const QString& CalledForm, TEditMode EditMode, int& AccIndex, QString& AccData) {
  int result = mrCancel;
  {
    TAccCalcForm form(nk::LifecycleLinks().MainWindow);
    form.CalledForm = CalledForm;
    form.EditMode = EditMode;
    form.RowIndex = AccIndex;
    form.RowData = AccData;
    form.FormShow();
    result = form.exec();
    AccIndex = form.RowIndex;
    AccData = form.RowData;
  }
  // The inner block has already destroyed the form, so waiting events, such as repaints of the
  // windows behind it, are handled before the caller goes on.
  QApplication::processEvents();
  return result;
}
