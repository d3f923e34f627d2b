/*
 * Holds the tool-bar layout as one position number per control, below kIconHidden for the visible
 * row and above it for the storage row, and lets the user edit it by dragging or by menu. A drag
 * ends in DropPosition while a menu choice computes its target directly; both then go through
 * MoveIcon, which renumbers the layout with MovedIcon and has PlaceIcons set the icons from it.
 * The arithmetic relies on both rows running without gaps, so the form compacts what it reads.
 * Edits stay in IconIndex until OK writes them.
 */
#include "shell/IconSet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <vector>

#include "controls/CompoEsControls.h"
#include "controls/HelpDisp.h"
#include "platform/EnterKey.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/SpeedBarGlyphs.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

bool InToolRow(int p) { return p < kIconHidden; }
bool SameRow(int a, int b) { return InToolRow(a) == InToolRow(b); }
// The tool-bar row has twelve slots: a drop further right counts as slot 13, past every icon,
// so a far drop never reaches the hidden range.
constexpr int kLastSlot = 13;

}  // namespace

// The two offsets give both rows the same left edges: position 1 lies at 48 * 1 + 13 = 61 and
// position 101 at 48 * 101 - 4787 = 61.
QPoint IconPlace(int p) {
  if (InToolRow(p)) return {kIconSlotStep * p + 13, kToolRowTop};
  return {kIconSlotStep * p - 4787, kStorageRowTop};
}

int ToolRowCount(const IconIndexSet& index, int except) {
  int n = 0;
  for (int k = 1; k <= 12; ++k) n += k != except && InToolRow(index[k - 1]) ? 1 : 0;
  return n;
}

int StorageRowCount(const IconIndexSet& index, int except) {
  int n = 0;
  for (int k = 1; k <= 12; ++k) n += k != except && !InToolRow(index[k - 1]) ? 1 : 0;
  return n;
}

// Finds an insertion place as if icon k still stood in its row, limits it to the end of the target
// row, then allows for k leaving its old place. With all twelve icons shown, the icon at 3 dropped
// at x 400 gives 339 / 48 + 2 = 9, within the limit, and ends at 8.
int DropPosition(const IconIndexSet& index, int k, QPoint drop) {
  const int v = index[k - 1];
  // S and H leave k out, so they are the last positions held by the other icons of the two rows.
  const int S = ToolRowCount(index, k);
  const int H = kIconHidden + StorageRowCount(index, k);
  // The icon goes behind the slot in which its left edge lies: x 61 to 108 gives 2, x 109 gives 3.
  // Dropped exactly on its own slot s it gets s + 1 here and s again after the last step.
  int c = drop.x() < kIconSlotLeft ? 1 : std::min((drop.x() - kIconSlotLeft) / kIconSlotStep + 2, kLastSlot);
  if (drop.y() >= kStorageRowFrom) c += kIconHidden;
  // One limit for each pairing of old and new row, so that a far drop lands right behind the last
  // icon and leaves no gap. Inside a row the limit is one higher (S + 2, H + 2) because the last
  // step takes 1 off again.
  if (v < kIconHidden && c < kIconHidden && c > S + 1) c = S + 2;
  if (v > kIconHidden && c < kIconHidden && c > S) c = S + 1;
  if (v < kIconHidden && c > kIconHidden && c > H) c = H + 1;
  if (v > kIconHidden && c > kIconHidden && c > H + 1) c = H + 2;
  // Within its own row the icon leaves its old place first.
  if (SameRow(v, c) && v < c) c -= 1;
  return c;
}

// Position c is meant for the layout after k has been taken out, so the old row must close up
// before the new one opens. Moving the icon at 1 to 2 in a row of three turns the others from 2
// and 3 into 1 and 2, then the second of them into 3.
IconIndexSet MovedIcon(IconIndexSet index, int k, int c) {
  const int v = index[k - 1];
  for (int j = 1; j <= 12; ++j)
    if (j != k && SameRow(index[j - 1], v) && index[j - 1] > v) --index[j - 1];
  index[k - 1] = c;
  for (int j = 1; j <= 12; ++j)
    if (j != k && SameRow(index[j - 1], c) && index[j - 1] >= c) ++index[j - 1];
  return index;
}

IconIndexSet CompactStorageRow(IconIndexSet index) {
  std::vector<std::pair<int, int>> stored;  // position, control
  for (int k = 1; k <= 12; ++k)
    if (!InToolRow(index[k - 1])) stored.emplace_back(index[k - 1], k);
  // Equal positions are ordered by control number, so duplicates get separate places too: 100, 105
  // and 105 become 101, 102 and 103.
  std::sort(stored.begin(), stored.end());
  for (size_t i = 0; i < stored.size(); ++i) index[stored[i].second - 1] = kIconHidden + 1 + static_cast<int>(i);
  return index;
}

// Needs gapless rows: S and H count k as well, and only then are they the positions of the last
// icon in each row.
IconMenuState IconMenuFor(const IconIndexSet& index, int k) {
  const int v = index[k - 1];
  const int S = ToolRowCount(index);
  const int H = kIconHidden + StorageRowCount(index);
  IconMenuState state;
  state.show = v > kIconHidden - 1;
  state.hide = v < kIconHidden;
  state.right = v != S && v != H;
  state.left = v != 1 && v != kIconHidden + 1;
  return state;
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

namespace {

// Entry k - 1 belongs to control k; FormCreate pairs it with SpeedBarIcon(k), so the order must
// follow the control numbers. The text is decoded as UTF-8.
const char* const kIconCaptions[12] = {"口座", "ｶﾚﾝﾀﾞｰ", "予算", "状況", "ﾚﾎﾟｰﾄ", "銘柄",
                                       "文字ｻｲｽﾞ", "検索", "電卓", "Palm", "ﾈｯﾄﾊﾞﾝｸ", "ｱｸﾞﾘｯﾊﾟ"};
constexpr TColor kStorageColor = RGBColor(220, 235, 255);  // pale blue behind the storage row
// The strip surrounds the icons: it starts 8 pixels left of the first slot (61), its height is 41
// + 2 * 8, and it ends at 639, just past the twelfth icon's right edge at 61 + 11 * 48 + 41 = 630.
constexpr int kStripLeft = 53;
constexpr int kStripWidth = 586;
constexpr int kStripHeight = 57;

// An icon picture with its caption in the bottom 12 pixels of a 41 x 41 box.
void PaintIconBox(TPaintBoxEs* box, const QImage& bitmap, const QString& caption, int fontSize) {
  TCanvas* canvas = box->Canvas();
  if (canvas == nullptr) return;
  canvas->Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
  canvas->Font.Size = fontSize;
  canvas->Font.Color = clBlack;
  canvas->Brush.Style = bsClear;
  // 20 is the middle of the 41 pixel box, so a picture 32 wide starts at x 4.
  if (!bitmap.isNull()) canvas->Draw(20 - bitmap.width() / 2, 0, bitmap);
  TRect r(0, box->height() - 12, box->width(), box->height());
  canvas->DrawText(caption, r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

QLabel* TextLabel(const QString& text, QWidget* parent, int x, int y, int pixelSize, bool bold) {
  auto* label = new QLabel(text, parent);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  // No layout manages these labels, so each takes its size from its text once the font is set.
  label->adjustSize();
  label->move(x, y);
  return label;
}

// A framed strip behind one row of icons.
TPaintBoxEs* Strip(QWidget* parent, int top, TColor color) {
  auto* strip = new TPaintBoxEs(parent);
  strip->setGeometry(kStripLeft, top, kStripWidth, kStripHeight);
  strip->OnPaint = [strip, color](QObject*) {
    TCanvas* canvas = strip->Canvas();
    if (canvas == nullptr) return;
    canvas->Brush.Color = color;
    canvas->Brush.Style = bsSolid;
    canvas->FillRect(TRect(0, 0, strip->width(), strip->height()));
    DrawRoundFrame(*canvas, clBtnFace, clGray, clWhite, strip->width(), strip->height());
  };
  return strip;
}

}  // namespace

TIconSetForm::TIconSetForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("IconSetForm"));
  setWindowTitle(ProgramTitle);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);
  setFixedSize(680, 330);

  TextLabel(QStringLiteral("ツールバーのアイコン配置の変更"), this, 16, 12, 16, true);
  TextLabel(QStringLiteral("ツールバーに表示するアイコンをドラッグして配置してください。"), this, 28, 40, 12, false);
  TextLabel(QStringLiteral("ドラッグしてレイアウト"), this, kStripLeft, 64, 12, true);
  Strip(this, nk::kToolRowTop - 8, clWhite)->setObjectName(QStringLiteral("PaintBox1"));
  TextLabel(QStringLiteral("左右にドラッグすると順番も変更できます。エリアの外にドラッグすると取り除かれます。"), this,
            kStripLeft, 156, 12, false);
  Strip(this, nk::kStorageRowTop - 8, kStorageColor)->setObjectName(QStringLiteral("PaintBox2"));

  const auto button = [this](const QString& caption, const char* name, int x) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 288, 90, 26);
    nk::PressOnEnter(b);
    return b;
  };
  DefaultBtn = button(QStringLiteral("初期値に戻す"), "DefaultBtn", kStripLeft);
  OkBtn = button(QStringLiteral("OK"), "OkBtn", 355);
  CancelBtn = button(QStringLiteral("キャンセル"), "CancelBtn", 450);
  HelpBtn = button(QStringLiteral("ヘルプ"), "HelpBtn", 549);
  OkBtn->setDefault(true);
  connect(DefaultBtn, &QPushButton::clicked, this, [this] { DefaultBtnClick(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });

  IconPopMenu = new QMenu(this);
  IconPopMenu->setObjectName(QStringLiteral("IconPopMenu"));
  ShowPopMenu = IconPopMenu->addAction(QStringLiteral("表示する"));
  HidePopMenu = IconPopMenu->addAction(QStringLiteral("表示しない"));
  RightPopMenu = IconPopMenu->addAction(QStringLiteral("右に移す"));
  LeftPopMenu = IconPopMenu->addAction(QStringLiteral("左に移す"));
  connect(IconPopMenu, &QMenu::triggered, this, [this](QAction* item) { IconPopMenuClick(item); });

  // Comes after the strips, since Qt stacks later siblings on top and the icons have to lie over
  // them.
  FormCreate();
}

void TIconSetForm::FormCreate() {
  for (int k = 1; k <= 12; ++k) {
    IconBitmap[k - 1] = nk::SpeedBarIcon(k);
    IconCaption[k - 1] = QString::fromUtf8(kIconCaptions[k - 1]);
  }
  DummyBitmap = nk::DummyIcon();
  // The placeholders are made before the icons so that they lie below them. They stay hidden until
  // PlaceIcons knows which slots are empty.
  for (int s = 1; s <= 12; ++s) {
    auto* dummy = new TPaintBoxEs(this);
    dummy->setGeometry(nk::IconPlace(s).x(), nk::kToolRowTop, nk::kIconBoxSize, nk::kIconBoxSize);
    dummy->OnPaint = [this, dummy](QObject*) { DummyPanelPaint(dummy); };
    dummy->hide();
    DummyPanel[s - 1] = dummy;
  }
  for (int k = 1; k <= 12; ++k) {
    auto* box = new TPaintBoxEs(this);
    box->setObjectName(QStringLiteral("IconPanel%1").arg(k));
    box->resize(nk::kIconBoxSize, nk::kIconBoxSize);
    box->setCursor(Qt::PointingHandCursor);
    box->setProperty("Tag", k - 1);
    box->OnPaint = [this, k](QObject*) { IconPanelPaint(k); };
    box->OnMouseDown = [this, k](QObject*, TMouseButton button, TShiftState, int x, int y) {
      IconPanelMouseDown(k, button, QPoint(x, y));
    };
    box->OnMouseMove = [this, k](QObject*, TShiftState, int x, int y) { IconPanelMouseMove(k, QPoint(x, y)); };
    box->OnMouseUp = [this, k](QObject*, TMouseButton button, TShiftState, int, int) {
      // A right click opened the menu and began no drag, so its release must not end one.
      if (button != mbRight) IconPanelMouseUp(k);
    };
    IconPanel[k - 1] = box;
  }
  // The speed bar wrote a valid layout when the data set was opened; anything else shows the
  // default, so the rows never hold gaps or doubles.
  const nk::MemIniFile ini(nk::WorkSettingsFile());
  IconIndex = nk::CompactStorageRow(nk::EffectiveIconIndex(nk::ReadIconCount(ini), nk::ReadIconIndex(ini)));
}

// Setting the icons out again is harmless on a repeated show, because PlaceIcons works from
// IconIndex alone.
void TIconSetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  PlaceIcons();
}

QWidget* TIconSetForm::Dummy(int slot) const { return DummyPanel[slot - 1]; }

// Puts each icon where IconIndex says, whatever its present place. As the tool-bar row has no
// gaps, the empty slots are those after the last shown icon: with 9 shown, placeholders appear in
// slots 10 to 12.
void TIconSetForm::PlaceIcons() {
  int shown = 0;
  for (int k = 1; k <= 12; ++k) {
    IconPanel[k - 1]->move(nk::IconPlace(IconIndex[k - 1]));
    IconPanel[k - 1]->raise();
    if (IconIndex[k - 1] < nk::kIconHidden) ++shown;
  }
  for (int s = 1; s <= 12; ++s) DummyPanel[s - 1]->setVisible(s > shown);
}

void TIconSetForm::MoveIcon(int k, int c) {
  IconIndex = nk::MovedIcon(IconIndex, k, c);
  PlaceIcons();
}

// Changes the edited layout only; Cancel still discards it.
void TIconSetForm::DefaultBtnClick() {
  IconIndex = nk::kDefaultIconIndex;
  PlaceIcons();
}

void TIconSetForm::OkBtnClick() {
  // A settings file that cannot be written leaves the bar as the file holds it.
  nk::WriteIconIndex(nk::WorkSettingsFile(), IconIndex);
  // Set on each OK, even if no icon was moved.
  DataChanged = true;
  accept();
}

void TIconSetForm::HelpBtnClick() { ExecuteHelpDisp(QStringLiteral("h82"), this); }

// The right button opens the menu for icon k and remembers k in PopIcon, as the menu's signal
// carries just the chosen action. Any other button starts a drag.
void TIconSetForm::IconPanelMouseDown(int k, int button, QPoint point) {
  TPaintBoxEs* box = IconPanel[k - 1];
  if (button == mbRight) {
    const nk::IconMenuState state = nk::IconMenuFor(IconIndex, k);
    ShowPopMenu->setEnabled(state.show);
    HidePopMenu->setEnabled(state.hide);
    RightPopMenu->setEnabled(state.right);
    LeftPopMenu->setEnabled(state.left);
    PopIcon = k;
    IconPopMenu->popup(box->mapToGlobal(point));
    return;
  }
  IsMouseDown = true;
  MouseDownPoint = point;
  box->raise();
}

void TIconSetForm::IconPanelMouseMove(int k, QPoint point) {
  if (!IsMouseDown) return;
  TPaintBoxEs* box = IconPanel[k - 1];
  // point is relative to the box, which itself moves, so the difference to the pressed point is
  // added to its position. A box at 61 grabbed at x 10 goes to 81 when the pointer reports x 30,
  // and the grabbed pixel stays under the pointer.
  box->move(box->pos() + point - MouseDownPoint);
}

// The box's own position at release is the drop point. MoveIcon runs even when the position is
// unchanged, which snaps the box back into its slot.
void TIconSetForm::IconPanelMouseUp(int k) {
  if (!IsMouseDown) return;
  IsMouseDown = false;
  MoveIcon(k, nk::DropPosition(IconIndex, k, IconPanel[k - 1]->pos()));
}

void TIconSetForm::IconPanelPaint(int k) {
  PaintIconBox(IconPanel[k - 1], IconBitmap[k - 1], IconCaption[k - 1], k == nk::kFontSizeControl ? 7 : 8);
}

void TIconSetForm::DummyPanelPaint(QWidget* box) {
  PaintIconBox(static_cast<TPaintBoxEs*>(box), DummyBitmap, QString(), 8);
}

// Show and hide append to the end of the other row; k is not in that row yet, so its count plus 1
// is the first free position. Right and left swap k with its neighbour. The disabled menu items
// keep v + 1 and v - 1 inside the row.
void TIconSetForm::IconPopMenuClick(QAction* item) {
  const int k = PopIcon;
  if (k < 1 || k > 12) return;
  const int v = IconIndex[k - 1];
  if (item == ShowPopMenu) {
    MoveIcon(k, nk::ToolRowCount(IconIndex) + 1);
  } else if (item == HidePopMenu) {
    MoveIcon(k, nk::kIconHidden + nk::StorageRowCount(IconIndex) + 1);
  } else if (item == RightPopMenu) {
    MoveIcon(k, v + 1);
  } else if (item == LeftPopMenu) {
    MoveIcon(k, v - 1);
  }
}

int ExecuteIconSet() {
  TIconSetForm form(MainForm);
  if (MainForm != nullptr) {
    const QRect outer = MainForm->frameGeometry();
    // Centred over the main window including its frame; without a main window the placement is
    // left to Qt.
    form.move(outer.center() - QPoint(form.width() / 2, form.height() / 2));
  }
  const int result = form.exec() == QDialog::Accepted ? mrOk : mrCancel;
  QApplication::processEvents();
  return result;
}
