/*
 * Builds the modal settings dialog shared by two kinds of report, with a pair of period fields and
 * a check list of coded lines, and hands the result back through key strings. The constructor lays
 * out the controls; SetPeriods and a filled ViewKeyList and ViewKeyStr must follow before the
 * first show, when FormShow turns the codes into check states. Clicks then change the period
 * indexes and SelectList, and OK turns the checks back into codes. RunViewSet runs the dialog, and
 * its Accepted callback is the place to call TakeChoice, while the form still exists.
 */
#include "reports/views/ViewSetForm.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "controls/EditEs.h"
#include "controls/FieldButtons.h"
#include "controls/PopList.h"
#include "controls/ShutGrid.h"
#include "platform/EnterKey.h"
#include "platform/Fonts.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kButtonTop = 8;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 20;
// Help and Cancel stand 6 pixels apart (8 + 75 + 6 = 89), and OK ends 8 pixels before the right
// edge (249 + 75 = 324 of 332).
constexpr int kHelpLeft = 8;
constexpr int kCancelLeft = 89;
constexpr int kOkLeft = 249;
constexpr int kBulletWidth = 9;
constexpr int kBulletHeight = 17;

// No layout manages these labels, so each is sized to its text here and has to be sized again if
// its font changes later.
QLabel* TextViewSet(QWidget* parent, const QString& text, int x, int y) {
  auto* label = new QLabel(text, parent);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// Both fields start at the first field's place with a placeholder text; the constructor moves the
// second one, and SetPeriods sets the final widths and captions.
TEditEs* PeriodEdit(QWidget* parent, const char* name) {
  auto* edit = new TEditEs(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::ClickFocus);  // no tab stop
  edit->setMaxLength(10);
  edit->setFont(nk::PixelFont(QStringLiteral("ＭＳ ゴシック"), 13));
  edit->setText(QStringLiteral("yyyy年度"));
  edit->setGeometry(nk::repo::kPeriodEditLeft, nk::repo::kPeriodEditTop, 66, nk::repo::kPeriodEditHeight);
  return edit;
}

// Position and length must agree with KeyPos and KeyLen in the constructor: codes cut here are
// looked up there through IndexOfKey.
QString CodeOfViewSet(const QString& line) { return nk::CopyText(line, 3, 8); }

}  // namespace

namespace nk::repo {

QString KeyStrOf(const QStringList& lines, const std::vector<uint8_t>& states, bool (*take)(uint8_t)) {
  QStringList codes;
  // Only the common length is read: with 5 lines and 3 states the last two lines are left out.
  const size_t n = std::min(static_cast<size_t>(lines.size()), states.size());
  for (size_t i = 0; i < n; ++i)
    if (take(states[i])) codes << CodeOfViewSet(lines[static_cast<qsizetype>(i)]);
  return JoinSemicolonFields(codes);
}

QStringList ViewKeyLines(const QStringList& rows, bool skipNew) {
  QStringList lines;
  lines.reserve(rows.size());
  for (const QString& row : rows) {
    // Character 4 of a row is the second character of its code, which begins at character 3.
    if (skipNew && nk::CopyText(row, 4, 1) == u"N") continue;
    QString rest = row;
    QString first, second;
    CutField(rest, QStringLiteral("\t"), first);
    CutField(rest, QStringLiteral("\t"), second);
    lines << JoinTabFields(first, second);
  }
  return lines;
}

// Each code toggles the state its line has at that moment, after the codes before it have spread
// to their groups, so the states must start at 0.
void RestoreChecks(const TStringListEs& list, std::vector<uint8_t>& states, const QString& keyStr) {
  QString rest = keyStr;
  while (!rest.isEmpty()) {
    QString code;
    CutSemicolonField(rest, code);
    const int index = list.IndexOfKey(code);
    if (index < 0 || static_cast<size_t>(index) >= states.size()) continue;
    states[static_cast<size_t>(index)] = ToggledCheckState(states[static_cast<size_t>(index)]);
    PropagateCheck(list.Lines(), states, index);
  }
}

// Changed is only ever set, not cleared, so one flag can gather the result over a run of calls.
void CopyOpenState(const QString& Line, TStringListEs& List, bool& Changed) {
  if (Line.isEmpty()) return;
  const int index = List.IndexOfKey(CodeOfViewSet(Line));
  if (index < 0) return;
  QString target = List[index];
  if (target.isEmpty() || target[0] == Line[0]) return;
  target[0] = Line[0];
  List.Put(index, target);
  Changed = true;
}

// From the range 3 to 5, choosing 7 as the first gives 7 to 7, choosing 2 as the last gives 2 to
// 2, and choosing 4 as the first gives 4 to 5.
PeriodRange ChoosePeriod(PeriodRange range, bool firstField, int index) {
  if (firstField) {
    range.First = index;
    if (range.Last < range.First) range.Last = range.First;
  } else {
    range.Last = index;
    if (range.Last < range.First) range.First = range.Last;
  }
  return range;
}

// The modal window goes first, because a dialog opened over it needs it as parent; without one the
// active window serves, which may be null.
QWidget* ViewSetOwner() {
  QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr ? modal : QApplication::activeWindow();
}

// Returns a reference to the one stored function, so assigning to the result replaces the run for
// every later dialog.
TModalRun& ViewSetModalRun() {
  static TModalRun run = [](QDialog* dialog) { return dialog->exec(); };
  return run;
}

void ResetViewSetModalRun() {
  ViewSetModalRun() = [](QDialog* dialog) { return dialog->exec(); };
}

TViewSetForm::TViewSetForm(const QString& title, const QString& listHint, int height, int listTop, int listHeight,
                           QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(ProgramTitle);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setFont(nk::PixelFont(QStringLiteral("MS UI Gothic"), 12));
  setFixedSize(kViewSetWidth, height);
  ViewKeyList.KeyPos = 3;
  ViewKeyList.KeyLen = 8;

  HeaderPanel = new QLabel(title, this);
  HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
  HeaderPanel->setGeometry(0, 0, kViewSetWidth, kViewSetHeaderHeight);
  HeaderPanel->setAlignment(Qt::AlignCenter);
  HeaderPanel->setFont(nk::PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 13, true));
  HeaderPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  HeaderPanel->setAutoFillBackground(true);

  BodyPanel = new QFrame(this);
  BodyPanel->setObjectName(QStringLiteral("BodyPanel"));
  BodyPanel->setGeometry(0, kViewSetHeaderHeight, kViewSetWidth, height - kViewSetHeaderHeight - kViewSetButtonPanelHeight);
  static_cast<QFrame*>(BodyPanel)->setFrameStyle(QFrame::Panel | QFrame::Raised);

  AddBullet(kViewSetIndent, 9);
  Label2 = TextViewSet(BodyPanel, QStringLiteral("対象期間を指定してください。"), kViewSetTextLeft, 11);
  PeriodLabel1 = TextViewSet(BodyPanel, QStringLiteral("期間："), kViewSetIndent, 36);
  PeriodEdit1 = PeriodEdit(BodyPanel, "PeriodEdit1");
  PeriodLabel2 = TextViewSet(BodyPanel, QStringLiteral("～"), 143, 36);
  QFont bold = PeriodLabel2->font();
  // The label was sized in the normal weight, so it is measured again once bold.
  bold.setBold(true);
  PeriodLabel2->setFont(bold);
  PeriodLabel2->adjustSize();
  PeriodEdit2 = PeriodEdit(BodyPanel, "PeriodEdit2");
  PeriodEdit2->move(160, kPeriodEditTop);
  for (TEditEs* edit : {PeriodEdit1, PeriodEdit2}) edit->OnClick = [this](QObject* s) { PeriodEditClick(s); };

  AddBullet(kViewSetIndent, listTop - 22);
  TitleLabel = TextViewSet(BodyPanel, listHint, kViewSetTextLeft, listTop - 20);

  ViewKeyFrame = new TShutGridFrame(BodyPanel);
  ViewKeyFrame->setObjectName(QStringLiteral("ViewKeyFrame"));
  ViewKeyFrame->setGeometry(kViewSetIndent, listTop, kViewSetListWidth, listHeight);
  ViewKeyFrame->Grid->SetColCount(1);
  ViewKeyFrame->Grid->SetFixedRows(0);
  ViewKeyFrame->Grid->SetFixedCols(0);
  ViewKeyFrame->Grid->setFont(nk::PixelFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
  // The frame holds the address of GridLines, so the list is refilled in place and OK reads the
  // same lines the frame shows.
  ViewKeyFrame->List = &GridLines;

  BtnPanel = new QFrame(this);
  BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
  BtnPanel->setGeometry(0, height - kViewSetButtonPanelHeight, kViewSetWidth, kViewSetButtonPanelHeight);
  auto* bevel = new QFrame(BtnPanel);  // the line on top of the buttons
  bevel->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  bevel->setGeometry(0, 0, kViewSetWidth, 2);
  OkBtn = new QPushButton(QStringLiteral("OK"), BtnPanel);
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), BtnPanel);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), BtnPanel);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn->setGeometry(kHelpLeft, kButtonTop, kButtonWidth, kButtonHeight);
  CancelBtn->setGeometry(kCancelLeft, kButtonTop, kButtonWidth, kButtonHeight);
  OkBtn->setGeometry(kOkLeft, kButtonTop, kButtonWidth, kButtonHeight);
  HelpBtn->setEnabled(false);  // no help pages for these dialogs
  for (QPushButton* b : {OkBtn, CancelBtn, HelpBtn}) {
    // Push buttons in a QDialog are auto-default otherwise, and Enter in another control could
    // then click one of them.
    b->setAutoDefault(false);
    nk::PressOnEnter(b);
  }
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

TViewSetForm::~TViewSetForm() = default;

void TViewSetForm::AddBullet(int x, int y) {
  auto* bullet = new QLabel(BodyPanel);
  QPixmap mark = nk::TitleMark().scaled(kBulletWidth, kBulletWidth, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPixmap cell(kBulletWidth, kBulletHeight);
  cell.fill(Qt::transparent);
  // The painter is a temporary that ends with this statement, so the cell is finished before
  // setPixmap takes it. A mark 9 pixels high is drawn at (17 - 9) / 2 = 4.
  QPainter(&cell).drawPixmap(0, (kBulletHeight - mark.height()) / 2, mark);
  bullet->setPixmap(cell);
  bullet->setGeometry(x, y, kBulletWidth, kBulletHeight);
}

// Takes the indexes as given, without putting them in order; an index outside the list shows an
// empty field. QRect::right() is left + width - 1, hence the + 1: with a first field 66 wide at
// 72, the "～" goes to 137 + 1 + 4 = 142.
void TViewSetForm::SetPeriods(const QStringList& PeriodList, int Index1, int Index2) {
  PopupList = PeriodList;
  PeriodIndex1 = Index1;
  PeriodIndex2 = Index2;
  const int width = TextWidthIn(PopupList.value(0), QStringLiteral("ＭＳ ゴシック"), 10, 0) + 6;
  PeriodEdit1->resize(width, kPeriodEditHeight);
  PeriodEdit2->resize(width, kPeriodEditHeight);
  PeriodLabel2->move(PeriodEdit1->geometry().right() + 1 + kPeriodGap, PeriodLabel2->y());
  PeriodEdit2->move(PeriodLabel2->geometry().right() + 1 + kPeriodGap, kPeriodEditTop);
  PeriodEdit1->setText(PopupList.value(PeriodIndex1));
  PeriodEdit2->setText(PopupList.value(PeriodIndex2));
}

void TViewSetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, such as on restoring a minimized window.
  // Filling the list again then, or on a second show, would throw away the user's checks.
  if (FShown || event->spontaneous()) return;
  FShown = true;
  FormShow();
}

void TViewSetForm::FormShow() {
  GridLines = ViewKeyList.Lines();
  TShutGridFrame* frame = ViewKeyFrame;
  frame->Grid->SetColWidths(0, kViewSetColumnWidth);
  frame->DblClickEnabled = true;
  frame->Selectable = true;
  // RestoreChecks skips any line beyond the end of the states, so the list needs its full length
  // of zeros first.
  frame->SelectList.assign(static_cast<size_t>(GridLines.size()), 0);
  RestoreChecks(ViewKeyList, frame->SelectList, ViewKeyStr);
  frame->FrameInit(0);
  frame->Grid->setFocus();
}

void TViewSetForm::PeriodEditClick(QObject* Sender) {
  auto* edit = qobject_cast<TEditEs*>(Sender);
  if (edit == nullptr) return;
  // The click gave the field the focus; it is passed on before the pick list opens. The list's
  // starting entry is found by the field's text, -1 when no caption matches.
  focusNextChild();
  ExecutePopList(edit, PopupList, static_cast<int>(PopupList.indexOf(edit->text())),
                 [this](QObject* s, int i) { PopupSelected(s, i); }, nullptr, true);
}

void TViewSetForm::PopupSelected(QObject* Sender, int Index) {
  if (Sender != PeriodEdit1 && Sender != PeriodEdit2) return;
  const PeriodRange range = ChoosePeriod({PeriodIndex1, PeriodIndex2}, Sender == PeriodEdit1, Index);
  PeriodIndex1 = range.First;
  PeriodIndex2 = range.Last;
  // Both fields are rewritten, since ChoosePeriod may have moved the other end too.
  PeriodEdit1->setText(PopupList.value(PeriodIndex1));
  PeriodEdit2->setText(PopupList.value(PeriodIndex2));
}

void TViewSetForm::OkBtnClick() {
  // Only directly checked lines count here.
  ViewKeyStr = CheckedKeyStr(GridLines, ViewKeyFrame->SelectList);
  if (!ViewKeyStr.isEmpty()) {
    accept();
    return;
  }
  ShowInfoMessage(QStringLiteral("出力するアカウント・カテゴリーにチェックマークを付けてください。"));
}

QString TViewSetForm::ViewKeyNoStr() const { return MarkedKeyStr(GridLines, ViewKeyFrame->SelectList); }

// The key strings are compared as text, so the same codes in another order count as a change.
// KeyNoStr is not compared, only refreshed along with the rest.
bool TViewSetForm::TakeChoice(bool Changed, int& Index1, int& Index2, QString& KeyStr, QString& KeyNoStr) const {
  if (!Changed && PeriodIndex1 == Index1 && PeriodIndex2 == Index2 && ViewKeyStr == KeyStr) return false;
  Index1 = PeriodIndex1;
  Index2 = PeriodIndex2;
  KeyStr = ViewKeyStr;
  KeyNoStr = ViewKeyNoStr();
  return true;
}

// Accepted may read the form, so the form is released only after it has run. Pending events, such
// as repaints of the windows the dialog covered, are then handled before the caller goes on.
int RunViewSet(std::unique_ptr<TViewSetForm> Form, const std::function<bool()>& Accepted) {
  int result = 2;
  if (ViewSetModalRun()(Form.get()) == QDialog::Accepted && Accepted()) result = 1;
  Form.reset();
  QApplication::processEvents();
  return result;
}

}  // namespace nk::repo
