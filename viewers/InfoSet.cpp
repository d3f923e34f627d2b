/*
 * Lets the user tick which accounts of one class count in today's status, and stores the codes of
 * the rows left out. ExecuteInfoSet copies the rows of the class into the dialog's AccList;
 * showing the dialog turns them into Lines and the start marks of the check frame, and OK writes
 * the marks back into field 4 of AccList. Row i therefore has to be the same row in AccList, Lines
 * and SelectList. Once the dialog is accepted, ExecuteInfoSet merges the marked codes with those
 * of the other class and writes the text if it differs.
 */
#include "viewers/InfoSet.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "controls/ShutGrid.h"
#include "controls/TStringListEs.h"
#include "controls/TreeRows.h"
#include "data/Catalogue.h"
#include "platform/EnterKey.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/DiaryGlyphs.h"

namespace {

constexpr int kColumnWidth = 308;
constexpr int kGridRows = 12;
constexpr int kFrameLeft = 16;
constexpr int kFrameTop = 62;
constexpr int kFormWidth = kFrameLeft * 2 + kColumnWidth + nk::kShutBarWidth + 2;
constexpr int kButtonWidth = 84;

bool IsAccountRow(const QString& row) {
  const QChar kind = nk::CodeKind(nk::RowCode(row));
  return kind == u'A' || kind == u'I' || kind == u'S';
}

}  // namespace

namespace nk {

QString InfoAccStrAfter(const QString& Old, QChar AccType, const QStringList& Marked) {
  QStringList assets, liabilities;
  // Empty parts are skipped because code.at(0) needs a character to read. With Old
  // "1A000001;2A000005", class '1' and Marked "1A000003", the old asset code is dropped and the
  // result is "1A000003;2A000005".
  for (const QString& code : Old.split(u';', Qt::SkipEmptyParts)) {
    if (code.at(0) == AccType) continue;
    (code.at(0) == u'1' ? assets : liabilities).append(code);
  }
  (AccType == u'1' ? assets : liabilities).append(Marked);
  return (assets + liabilities).join(u';');
}

// Each account row carries its own stored mark, so the group rule of a click must not push a
// left-out account's state onto the rows below it (a holding of a left-out investment account is
// kept on its own). Only the folders, which hold no choice of their own, follow their members.
std::vector<uint8_t> InfoSetStartMarks(const QStringList& Lines) {
  std::vector<uint8_t> marks(static_cast<size_t>(Lines.size()), 0);
  for (int i = 0; i < Lines.size(); ++i)
    if (IsAccountRow(Lines.at(i)) && GetTabField(Lines.at(i), 4).isEmpty()) marks[static_cast<size_t>(i)] = 1;
  // Works from the bottom up, so a nested folder has its state before the folder above it reads
  // it. The last row is passed over, as no member can stand below it.
  for (int g = static_cast<int>(Lines.size()) - 2; g >= 0; --g) {
    if (IsAccountRow(Lines.at(g))) continue;
    const int end = TreeSubtreeEnd(Lines, g);
    if (end <= g + 1) continue;
    const QChar direct = TreeLevel(Lines.at(g + 1));
    bool anyOut = false;
    bool anyIn = false;
    // Looks at the rows one level down; deeper rows reach this folder just through the state of a
    // folder between them. Members 1 and 0 give 3 (partly checked), all 1 give 1, all 0 give 0,
    // and a member at 3 counts as both.
    for (int m = g + 1; m < end; ++m) {
      if (TreeLevel(Lines.at(m)) != direct) continue;
      const uint8_t state = marks[static_cast<size_t>(m)];
      if (state == 0 || state == 3) anyOut = true;
      if (state == 1 || state == 3) anyIn = true;
    }
    marks[static_cast<size_t>(g)] = !anyOut ? 1 : (anyIn ? 3 : 0);
  }
  return marks;
}

}  // namespace nk

TInfoSetForm::TInfoSetForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InfoSetForm"));
  setWindowTitle(ProgramTitle);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  AccList = new TStringListEs;
  AccList->KeyPos = 3;
  AccList->KeyLen = 8;

  auto* header = new QLabel(QStringLiteral("今日の状況のアカウント設定"), this);
  header->setGeometry(0, 0, kFormWidth, 30);
  header->setIndent(10);
  header->setStyleSheet(QStringLiteral("background: #ffffff; font-weight: bold; border-bottom: 1px solid #a0a0a0;"));
  auto* mark = new QLabel(this);
  mark->setPixmap(nk::DiaryGlyph(QStringLiteral("Mark_Title.Bmp")));
  mark->setGeometry(kFrameLeft, 38, 16, 16);
  auto* hint = new QLabel(QStringLiteral("チェックしたアカウントの残高がタイプ別に表示されます。"), this);
  hint->setGeometry(kFrameLeft + 20, 38, kFormWidth - kFrameLeft - 24, 16);

  AccFrame = new TShutGridFrame(this);
  AccFrame->setObjectName(QStringLiteral("AccFrame"));
  AccFrame->move(kFrameLeft, kFrameTop);
  AccFrame->Grid->SetColCount(1);
  AccFrame->Grid->SetColWidths(0, kColumnWidth);
  AccFrame->GridName = QStringLiteral("InfoAccGrid");
  AccFrame->List = &Lines;
  AccFrame->TitleList = {QStringLiteral("アカウント")};
  AccFrame->DblClickEnabled = true;
  AccFrame->Selectable = true;

  const int buttonsTop = kFrameTop + kGridRows * nk::kShutRowHeight + 2 + 12;
  OkBtn = new QPushButton(QStringLiteral("OK"), this);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  HelpBtn = new QPushButton(QStringLiteral("ヘルプ"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  // Three buttons of 84 and two gaps of 6 take 264 pixels, so the last button ends kFrameLeft
  // short of the form's right edge.
  int x = kFormWidth - kFrameLeft - 3 * kButtonWidth - 12;
  for (QPushButton* b : {OkBtn, CancelBtn, HelpBtn}) {
    b->setGeometry(x, buttonsTop, kButtonWidth, 26);
    nk::PressOnEnter(b);
    x += kButtonWidth + 6;
  }
  setFixedSize(kFormWidth, buttonsTop + 38);
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
}

TInfoSetForm::~TInfoSetForm() { delete AccList; }

void TInfoSetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, as when a minimised window is restored;
  // refilling then would throw away the ticks made so far.
  if (event->spontaneous()) return;
  Lines.clear();
  for (int i = 0; i < AccList->Count(); ++i) Lines.append((*AccList)[i]);
  AccFrame->SelectList = nk::InfoSetStartMarks(Lines);
  AccFrame->FrameInit(kGridRows);
  AccFrame->Grid->setFocus();
}

// States 1 and 2 clear field 4, the others (0 and the partly checked 3) set it to "1". Folder rows
// are written too, but InfoSetStartMarks works their state out from the members and does not read
// that field.
void TInfoSetForm::OkBtnClick() {
  for (int i = 0; i < AccList->Count() && i < static_cast<int>(AccFrame->SelectList.size()); ++i) {
    const uint8_t state = AccFrame->SelectList[static_cast<size_t>(i)];
    const bool checked = state == 1 || state == 2;
    AccList->Put(i, SetTabField((*AccList)[i], 4, checked ? QString() : QStringLiteral("1")));
  }
  accept();
}

int ExecuteInfoSet(QChar AccType, const TStringListEs& InfoAccList, QWidget* parent) {
  TInfoSetForm form(parent);
  form.AccType = AccType;
  for (int i = 0; i < InfoAccList.Count(); ++i)
    if (nk::CodeClass(nk::RowCode(InfoAccList[i])) == AccType) form.AccList->Add(InfoAccList[i]);
  if (form.AccList->Count() == 0) {
    ShowInfoMessage(AccType == u'1' ? QStringLiteral("資産アカウントは作成されていません。")
                                    : QStringLiteral("負債アカウントは作成されていません。"));
    return 0;
  }
  int result = 2;
  if (form.exec() == QDialog::Accepted) {
    QStringList marked;
    for (int i = 0; i < form.AccList->Count(); ++i)
      if (!GetTabField((*form.AccList)[i], 4).isEmpty()) marked.append(nk::RowCode((*form.AccList)[i]));
    const QString file = nk::WorkSettingsFile();
    const QString old = IniReadString(file, QStringLiteral("SYSTEM"), QStringLiteral("InfoAccStr"), QString());
    const QString now = nk::InfoAccStrAfter(old, AccType, marked);
    // The texts are compared, so OK without a real change leaves the result at 2 and DataChanged
    // untouched; the same codes stored in another order do count as a change.
    if (now != old) {
      IniWriteString(file, QStringLiteral("SYSTEM"), QStringLiteral("InfoAccStr"), now);
      DataChanged = true;
      result = 1;
    }
  }
  QApplication::processEvents();
  return result;
}
