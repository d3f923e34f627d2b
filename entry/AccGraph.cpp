/*
 * Builds and runs the modal dialog that names one balance-trend graph and ticks the accounts it
 * adds up. ExecuteAccGraph copies the caller's values into a form, lets FormShow fill the controls
 * before exec starts, and copies the values back only when the result is mrOk. Rows and
 * ListFrame->SelectList run in parallel, one mark for each account row: FormShow sizes and ticks
 * them together, and OkBtnClick turns them back into member codes.
 */
#include "entry/AccGraph.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/HelpDisp.h"
#include "controls/ShutGrid.h"
#include "data/CataloguePickLists.h"
#include "entry/EntryDialog.h"
#include "platform/MessageDlg.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

constexpr int kColumnWidth = 308;
constexpr int kGridRows = 12;
constexpr int kFieldLeft = 150;

}  // namespace

// Lays the controls out from top to bottom with y as the running position, so a control inserted
// higher up moves those that take their position from y after it. An account code is the eight
// characters from the third on in a row, which is what KeyPos and KeyLen give to AccList.
TAccGraphForm::TAccGraphForm(QWidget* AOwner) : QDialog(AOwner) {
  setObjectName(QStringLiteral("AccGraphForm"));
  setWindowTitle(ProgramTitle);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  AccList.KeyPos = 3;
  AccList.KeyLen = 8;
  const int frameWidth = kColumnWidth + nk::kShutBarWidth + 2;
  const int width = frameWidth + 2 * nk::kEntryMargin + kFieldLeft;
  HeaderPanel = nk::MakeEntryHeader(this, QString(), width);
  int y = nk::kEntryHeaderHeight + 12;
  nk::MakeRoundFramedExplanation(this,
                      QStringLiteral("口座残高推移グラフは、チェックしたアカウントの残高を合算してグラフで表示します。"
                                     "負債アカウントは、マイナス値として扱われます。"),
                      nk::kEntryMargin, y, width - 2 * nk::kEntryMargin, 48);
  y += 60;
  NameLabel = new QLabel(QStringLiteral("口座残高推移グラフの名前"), this);
  NameLabel->setGeometry(nk::kEntryMargin, y, kFieldLeft - 4, 22);
  NameEdit = new QLineEdit(this);
  NameEdit->setObjectName(QStringLiteral("NameEdit"));
  NameEdit->setGeometry(nk::kEntryMargin + kFieldLeft, y, frameWidth, 22);
  NameEdit->setAttribute(Qt::WA_InputMethodEnabled, true);
  y += 28;
  MemberLabel = nk::MakeArrowTitle(this, QStringLiteral("集計するアカウント"), nk::kEntryMargin, y, kFieldLeft - 4, 22);
  ListFrame = nk::MakeCheckListFrame(this, &Rows, QStringLiteral("AccGrid"), kColumnWidth, nk::kEntryMargin + kFieldLeft, y);
  ListFrame->NonCheckShow = true;
  ListFrame->STypeShow = true;
  // The button row is placed below kGridRows list rows, and FormShow passes the same constant to
  // FrameInit; the two must stay equal or the list and the buttons no longer fit together.
  const int buttons = y + kGridRows * nk::kShutRowHeight + 2 + 14;
  const int right = width - nk::kEntryMargin;
  HelpBtn = nk::MakeEntryButton(this, QStringLiteral("ヘルプ"), right - nk::kEntryButtonWidth, buttons, "HelpBtn");
  CancelBtn = nk::MakeEntryButton(this, QStringLiteral("キャンセル"), right - 2 * nk::kEntryButtonWidth - 6, buttons,
                                  "CancelBtn");
  OkBtn = nk::MakeEntryButton(this, QStringLiteral("OK"), right - 3 * nk::kEntryButtonWidth - 12, buttons, "OkBtn");
  setFixedSize(width, buttons + nk::kEntryButtonHeight + 12);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { ExecuteHelpDisp(QStringLiteral("h21"), this); });
}

TAccGraphForm::~TAccGraphForm() = default;

void TAccGraphForm::reject() { done(mrCancel); }

// Fills the dialog from EditMode and AccGraphData, so both must be set before the call. For
// deletion the name and the list are locked and the focus goes to OK, since there is nothing left
// to type.
void TAccGraphForm::FormShow() {
  switch (EditMode) {
    case emAdd: HeaderPanel->setText(QStringLiteral("新しい口座残高推移グラフを登録する")); break;
    case emRep: HeaderPanel->setText(QStringLiteral("口座残高推移グラフを変更する")); break;
    case emDel: HeaderPanel->setText(QStringLiteral("口座残高推移グラフを削除する")); break;
  }
  const bool deleting = EditMode == emDel;
  NameEdit->setText(GetTabField(AccGraphData, 1));
  NameEdit->setCursorPosition(0);  // a long title shows its start, not its end
  NameEdit->setReadOnly(deleting);
  NameEdit->setFocusPolicy(deleting ? Qt::NoFocus : Qt::StrongFocus);
  NameEdit->setStyleSheet(deleting ? QStringLiteral("background: palette(button);") : QStringLiteral("background: #ffffff;"));
  AccList.Clear();
  if (AccountList != nullptr) MakeAccPickList(AccList, 2, QString());
  Rows = AccList.Lines();
  // Gives each row a zero mark before CheckCodes ticks the stored members, so no mark of an
  // earlier filling is left.
  ListFrame->SelectList.assign(static_cast<size_t>(Rows.size()), 0);
  // A new graph has an empty member field; SkipEmptyParts turns it into no codes at all instead of
  // one empty code.
  nk::CheckCodes(Rows, ListFrame->SelectList, GetTabField(AccGraphData, 2).split(u';', Qt::SkipEmptyParts));
  ListFrame->FrameInit(kGridRows);
  ListFrame->SetEnabled(!deleting);
  if (deleting) OkBtn->setFocus();
  else NameEdit->setFocus();
}

// Deleting needs no checks and ends with mrOk; the caller removes the row. Otherwise a name that
// is not just spaces and at least one member are required. The spaces are trimmed for the test
// only: the name is stored as typed.
void TAccGraphForm::OkBtnClick() {
  if (EditMode == emDel) {
    done(mrOk);
    return;
  }
  if (TrimSpaces(NameEdit->text()).isEmpty()) {
    ShowInfoMessage(QStringLiteral("グラフに名前を付けてください。"));
    NameEdit->setFocus();
    return;
  }
  const QStringList members = nk::DirectlyCheckedCodes(Rows, ListFrame->SelectList);
  if (members.isEmpty()) {
    ShowInfoMessage(QStringLiteral("集計するアカウントを指定してください。"));
    ListFrame->Grid->setFocus();
    return;
  }
  GraphMode = true;
  const QString data = NameEdit->text() + u'\t' + members.join(u';');
  if (data == AccGraphData) {  // nothing changed: the caller's mode stays (its own OK sets it)
    done(mrCancel);
    return;
  }
  AccGraphData = data;
  DataChanged = true;
  done(mrOk);
}

// The inner block destroys the form before processEvents runs. The owner is the modal dialog now
// open, such as the graph list, and the main window only when there is none.
int ExecuteAccGraph(TEditMode EditMode, bool& GraphMode, QString& AccGraphData) {
  int result = mrCancel;
  {
    QWidget* owner = QApplication::activeModalWidget();
    TAccGraphForm form(owner != nullptr ? owner : nk::LifecycleLinks().MainWindow);
    form.EditMode = EditMode;
    form.GraphMode = GraphMode;
    form.AccGraphData = AccGraphData;
    form.FormShow();
    result = form.exec();
    if (result == mrOk) {
      GraphMode = form.GraphMode;
      AccGraphData = form.AccGraphData;
    }
  }
  QApplication::processEvents();
  return result;
}
