// The speed bar of the main window: its controls and labels, the caption and icon layouts, the
// bar and caption toggles with their menu items, and the layout keys of the settings file.
#include "shell/SpeedBar.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>

#include <algorithm>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "platform/Color.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "shell/IconSet.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/SpeedBarGlyphs.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"

namespace nk {
namespace {

// Section of the settings file that holds the layout keys read and written below.
const QString kSystem = QStringLiteral("SYSTEM");
constexpr int kFirstLeft = 14;
constexpr int kButtonStep = 44;
// Both steps leave 14 pixels to the next control: 72 - 58 for the combo, 44 - 30 for a button.
constexpr int kComboStep = 72;
constexpr int kComboGap = 4;
constexpr int kImportGap = 2;  // before and after the net-bank and Agurippa buttons

// True when the positions of one row are exactly first .. first + count - 1.
bool RowComplete(std::vector<int> positions, int first) {
  // The vector is taken by value, so sorting leaves the caller's order alone. {3, 1, 2} from 1 is
  // complete; {1, 3} fails at the second place, where 2 is expected. An empty row counts as
  // complete.
  std::sort(positions.begin(), positions.end());
  for (size_t i = 0; i < positions.size(); ++i)
    if (positions[i] != first + static_cast<int>(i)) return false;
  return true;
}

}  // namespace

// Only positions below 100 are checked. Hidden ones are dropped unseen, so repeated storage places
// do not make a set invalid, and a set that hides all twelve controls is valid.
bool ValidIconIndex(int iconCount, const IconIndexSet& index) {
  // ReadIconCount gives 0 for a missing key, so a file without a stored layout is rejected here.
  if (iconCount != 12) return false;
  std::vector<int> shown;
  for (int p : index)
    if (p < kIconHidden) shown.push_back(p);
  return RowComplete(shown, 1);
}

// Only picks the set to use and stores nothing; ApplyIconLayout is the one that writes the default
// back.
IconIndexSet EffectiveIconIndex(int iconCount, const IconIndexSet& index) {
  return ValidIconIndex(iconCount, index) ? index : kDefaultIconIndex;
}

IconIndexSet ReadIconIndex(const MemIniFile& ini) {
  IconIndexSet index{};
  // The 0 of a missing key is below kIconHidden, so it counts as a shown position and makes
  // ValidIconIndex fail. One lost key therefore discards the whole layout instead of hiding one
  // control.
  for (int k = 1; k <= 12; ++k) index[k - 1] = ini.ReadInteger(kSystem, QStringLiteral("IconIndex%1").arg(k), 0);
  return index;
}

int ReadIconCount(const MemIniFile& ini) { return ini.ReadInteger(kSystem, QStringLiteral("IconCount"), 0); }

// The set is stored as given, without a validity check; an invalid one is replaced by the default
// the next time ApplyIconLayout reads it.
bool WriteIconIndex(const QString& fileName, const IconIndexSet& index) {
  MemIniFile ini(fileName);
  if (ini.LoadFailed()) return false;
  ini.WriteInteger(kSystem, QStringLiteral("IconCount"), 12);
  for (int k = 1; k <= 12; ++k) ini.WriteInteger(kSystem, QStringLiteral("IconIndex%1").arg(k), index[k - 1]);
  return ini.UpdateFile();
}

// Turns "position of each control" into "control at each position", then walks the positions with
// a running x. The default set gives 14, 58, 102, 146, 190, 234 for controls 1 to 6, then 282 for
// the combo (278 + 4), and 354, 398, 442 for controls 8 to 10; 11 and 12 keep -1.
SpeedBarPlacement PlaceSpeedBar(const IconIndexSet& index) {
  SpeedBarPlacement placement;
  placement.left.fill(-1);
  int order[12] = {};  // control number at each position 1..12
  int n = 0;
  for (int k = 1; k <= 12; ++k) {
    const int p = index[k - 1];
    // Keeps order[] within its bounds for any input: 0, negative and hidden positions are passed
    // over and their controls stay at -1.
    if (p > 0 && p <= 12) {
      order[p - 1] = k;
      ++n;
    }
  }
  int x = kFirstLeft;
  for (int pos = 0; pos < 12; ++pos) {
    const int k = order[pos];
    // An unused position does not advance x, so the controls after it close up.
    if (k == 0) continue;
    const bool import = k == 11 || k == 12;
    if (k == kFontSizeControl) x += kComboGap;
    if (import) x += kImportGap;
    placement.left[k - 1] = x;
    // With both import buttons shown after the default ten, x is 486: the first stands at 488, x
    // becomes 488 + 44 + 2 = 534, and the second stands at 536.
    x += (k == kFontSizeControl ? kComboStep : kButtonStep) + (import ? kImportGap : 0);
  }
  return placement;
}

// With captions a 30 pixel button ends at 35, just above the labels at kBtnLabelTop (37).
int SpeedButtonTop(bool captions) { return captions ? 5 : 9; }

// A FontSize of 9 gives "90 %", 12 gives "120 %".
QString FontSizeItemText(int fontSize) { return QString::number(fontSize * 10) + QStringLiteral(" %"); }

}  // namespace nk

// ---------------------------------------------------------------------------------------------

namespace {

// Fixed texts of one control. The two names are Latin-1 object names; caption and hint are UTF-8
// and must be converted as such.
struct ControlInfo {
  const char* name;
  const char* labelName;
  const char* caption;
  const char* hint;
};

// Entry i describes control i + 1. The order must match the buttons and labels arrays in
// BuildSpeedBar, the IconIndex keys and the glyph file table, since all of them are joined by this
// number alone.
const ControlInfo kControls[12] = {
    {"AccountBtn", "AccountBtnLabel", "口座", "新しくアカウントを登録します"},
    {"CalendarBtn", "CalendarBtnLabel", "ｶﾚﾝﾀﾞｰ", "カレンダーを表示します"},
    {"BudViewBtn", "BudViewBtnLabel", "予算", "予算を表示します"},
    {"InfoBtn", "InfoBtnLabel", "状況", "今日の状況を表示します"},
    {"ReportBtn", "ReportBtnLabel", "ﾚﾎﾟｰﾄ", "レポートを作成し、印刷します"},
    {"BRateBtn", "BRateBtnLabel", "銘柄", "銘柄の設定および相場価格を入力します"},
    {"FontSizeCombo", "FontSizeLabel", "文字ｻｲｽﾞ", "表示する文字の大きさを切り替えます"},
    {"SearchBtn", "SearchBtnLabel", "検索", "アクチュアルデータを検索します"},
    {"CalcuratorBtn", "CalcuratorBtnLabel", "電卓", "電卓を表示します"},
    {"PalmBtn", "PalmBtnLabel", "Palm", "Palm版ミニノカルのデータをノカルに取り込みます"},
    {"NetBankBtn", "NetBankBtnLabel", "ﾈｯﾄﾊﾞﾝｸ", "ネットバンキングでダウンロードしたデータをノカルに取り込みます"},
    {"AgurippaBtn", "AgurippaBtnLabel", "ｱｸﾞﾘｯﾊﾟ", "アグリッパデータをノカルに取り込みます"},
};

// A caption label under a control; a click on it runs OnClick (set for the report and search
// labels only) while the label is enabled.
class BtnLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // Empty unless set, and an empty one makes the label ignore clicks.
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    // The release must fall inside the label, so a press that is dragged off it is cancelled, as
    // with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick) OnClick();
  }
};

// Calls a member of the call table when it is wired.
template <typename F, typename... A>
void CallIfWired(const F& f, A... args) {
  // The entry is tested at the moment of the call. The handlers fetch it from MainFormServices on
  // each click, so the table may be filled after the bar has been built.
  if (f) f(args...);
}

// The main window's body and its button panel take the scheme's window colour. Of the body only
// the page shown while no view is in front is coloured: the views keep the colours they set.
void ApplySchemeToSpeedBar() {
  // The hook is a plain function without a window of its own, so it goes through the global and
  // has to cope with no main window or one that is partly built.
  if (MainForm == nullptr) return;
  if (MainForm->BtnPanel != nullptr) MainForm->BtnPanel->SetColor(nk::kSchemeWindowColor);
  if (QWidget* body = MainForm->NoFramePage) {
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, nk::ToQColor(nk::kSchemeWindowColor));
    body->setPalette(palette);
    // Without this Qt does not paint a child widget's background from its palette, and the new
    // colour would not show.
    body->setAutoFillBackground(true);
  }
}

}  // namespace

// Creates the controls and their labels, wires the clicks, and lays the bar out with the default
// set. The settings file is not read here; ApplyIconLayout does that later. Must run before
// BuildSpeedBarMenus, which connects to BtnPanel.
void TMainForm::BuildSpeedBar() {
  BtnPanel = new TPanelEs(this);
  BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
  BtnPanel->setFrameShape(QFrame::NoFrame);
  // A fixed height also sets maximumHeight, which the toggle, the menu items and the lifecycle
  // links read as the state of the bar.
  BtnPanel->setFixedHeight(nk::kBtnPanelShownHeight);
  BtnPanel->SetColor(clWhite);
  BtnPanel->setContextMenuPolicy(Qt::CustomContextMenu);
  BtnPanelPaintBox = new QWidget(BtnPanel);
  BtnPanelPaintBox->setObjectName(QStringLiteral("BtnPanelPaintBox"));
  BtnPanelPaintBox->setGeometry(0, 0, 1, 1);

  QFont labelFont(QStringLiteral("ＭＳ Ｐゴシック"));
  labelFont.setPixelSize(nk::kBtnLabelHeight);
  // Addresses of the members to fill, in control order. The null entry is control 7 and makes the
  // loop create the combo instead of a button.
  TSpeedButtonEs** buttons[12] = {&AccountBtn, &CalendarBtn, &BudViewBtn, &InfoBtn, &ReportBtn, &BRateBtn,
                                  nullptr,     &SearchBtn,   &CalcuratorBtn, &PalmBtn, &NetBankBtn, &AgurippaBtn};
  QLabel** labels[12] = {&AccountBtnLabel, &CalendarBtnLabel,   &BudViewBtnLabel, &InfoBtnLabel,
                         &ReportBtnLabel,  &BRateBtnLabel,      &FontSizeLabel,   &SearchBtnLabel,
                         &CalcuratorBtnLabel, &PalmBtnLabel,    &NetBankBtnLabel, &AgurippaBtnLabel};
  for (int i = 0; i < 12; ++i) {
    const ControlInfo& info = kControls[i];
    QWidget* control = nullptr;
    if (buttons[i] != nullptr) {
      auto* button = new TSpeedButtonEs(BtnPanel);
      button->setFixedSize(nk::kSpeedButtonSize, nk::kSpeedButtonSize);
      *buttons[i] = button;
      control = button;
    } else {
      FontSizeCombo = new TComboEs(BtnPanel);
      FontSizeCombo->setFixedSize(nk::kFontSizeComboWidth, nk::kFontSizeComboHeight);
      QStringList items;
      // Sizes in the unit of FontSize. ShowFontSizeItem finds the current one by comparing the
      // text, so both must build it with FontSizeItemText.
      for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 18}) items << nk::FontSizeItemText(size);
      FontSizeCombo->SetMenuItems(items);
      FontSizeCombo->SetAlignment(taCenter);
      control = FontSizeCombo;
    }
    control->setObjectName(QLatin1String(info.name));
    control->setToolTip(QString::fromUtf8(info.hint));
    // Provisional place: the x comes from the placement below, the final top from ApplyBtnCaption.
    control->move(0, nk::SpeedButtonTop(true));
    controls_[i] = control;

    auto* label = new BtnLabel(QString::fromUtf8(info.caption), BtnPanel);
    label->setObjectName(QLatin1String(info.labelName));
    label->setFont(labelFont);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // The caption's font is kBtnLabelHeight pixels; its line is a pixel taller (the descent).
    label->resize(label->sizeHint().width(), std::max(nk::kBtnLabelHeight, label->sizeHint().height()));
    label->move(0, nk::kBtnLabelTop);
    *labels[i] = label;
    labels_[i] = label;
  }

  AccountBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().AccAddMenuClick); };
  CalendarBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().CalendarMenuClick); };
  BudViewBtn->OnClick = [this](QObject*) { BudViewMenuClick(); };
  InfoBtn->OnClick = [this](QObject*) { InfoMenuClick(); };
  ReportBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().ReportBtnClick); };
  BRateBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().BRateMenuClick); };
  // Passes on the index of the chosen item, not the font size, so the handler depends on the order
  // of the list above.
  FontSizeCombo->OnSelected = [](QObject*, int index) {
    CallIfWired(nk::MainFormServices().FontSizeComboSelected, index);
  };
  SearchBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().SearchBtnClick); };
  CalcuratorBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().CalcuratorMenuClick); };
  PalmBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().PalmMenuClick); };
  // Both import buttons use the same call; the number tells it which one was clicked.
  NetBankBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().DownLoadMenuClick, 4); };
  AgurippaBtn->OnClick = [](QObject*) { CallIfWired(nk::MainFormServices().DownLoadMenuClick, 5); };
  // The cast is valid because the loop above created every label as a BtnLabel. The report label
  // calls the same entry as its button.
  static_cast<BtnLabel*>(ReportBtnLabel)->OnClick = [] { CallIfWired(nk::MainFormServices().ReportBtnClick); };
  // The search label calls the menu's entry, while the button calls SearchBtnClick.
  static_cast<BtnLabel*>(SearchBtnLabel)->OnClick = [] { CallIfWired(nk::MainFormServices().SearchMenuClick); };

  nk::AddColorSchemeHook(&ApplySchemeToSpeedBar);
  nk::IconIndexSet defaults = nk::kDefaultIconIndex;
  const nk::SpeedBarPlacement placement = nk::PlaceSpeedBar(defaults);
  for (int k = 1; k <= 12; ++k) {
    QWidget* control = controls_[k - 1];
    control->setVisible(defaults[k - 1] < nk::kIconHidden);
    // A hidden control has left -1 and keeps its old x.
    if (placement.left[k - 1] >= 0) control->move(placement.left[k - 1], control->y());
    // isHidden tells whether the control itself was hidden. isVisible would also be false for
    // every control while the window has not been shown yet.
    labels_[k - 1]->setVisible(!control->isHidden());
    // Comes after the move, because the label is centred on the control's current x.
    CenterBtnLabel(labels_[k - 1], control);
  }
  // Last step: hides the labels again if captions are off and sets the tops to match.
  ApplyBtnCaption();
}

void TMainForm::BuildSpeedBarMenus() {
  // The toggle items are created without text; SpeedBarMenuItems gives them the wording that fits
  // the current state.
  BtnPanelMenu = ViewerMenu->addAction(QString(), this, [this] { BtnPanelMenuClick(); });
  BtnPanelMenu->setObjectName(QStringLiteral("BtnPanelMenu"));
  BtnCaptionMenu = ViewerMenu->addAction(QString(), this, [this] { BtnCaptionMenuClick(); });
  BtnCaptionMenu->setObjectName(QStringLiteral("BtnCaptionMenu"));
  // Refreshed on each opening, since the bar height can also change without a click here, through
  // the link set in LinkButtonPanelHeight.
  connect(ViewerMenu, &QMenu::aboutToShow, this, [this] { SpeedBarMenuItems(BtnPanelMenu, BtnCaptionMenu); });

  IconSetMenu = OptionMenu->addAction(QStringLiteral("アイコンの設定(&I)．．．"), this, [this] { IconSetMenuClick(); });
  IconSetMenu->setObjectName(QStringLiteral("IconSetMenu"));
  // The same condition is tested again in IconSetMenuClick; keep the two alike.
  connect(OptionMenu, &QMenu::aboutToShow, this,
          [this] { IconSetMenu->setEnabled(FrameType == ftViewer && ViewType != vtInv); });

  BtnPopMenu = new QMenu(this);
  BtnPopMenu->setObjectName(QStringLiteral("BtnPopMenu"));
  BtnPanelPopMenu = BtnPopMenu->addAction(QString(), this, [this] { BtnPanelMenuClick(); });
  BtnPanelPopMenu->setObjectName(QStringLiteral("BtnPanelPopMenu"));
  BtnCaptionPopMenu = BtnPopMenu->addAction(QString(), this, [this] { BtnCaptionMenuClick(); });
  BtnCaptionPopMenu->setObjectName(QStringLiteral("BtnCaptionPopMenu"));
  connect(BtnPanel, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    // Texts are refreshed before the menu is shown. The signal gives the point in BtnPanel's
    // coordinates, while popup needs screen coordinates.
    BtnPopMenuPopup();
    BtnPopMenu->popup(BtnPanel->mapToGlobal(pos));
  });
  SpeedBarMenuItems(BtnPanelMenu, BtnCaptionMenu);
  SpeedBarMenuItems(BtnPanelPopMenu, BtnCaptionPopMenu);
}

// The window's bar height is what the data module reads and sets when a data set is opened and
// saved.
void TMainForm::LinkButtonPanelHeight() {
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  // The former functions are kept for UnlinkButtonPanelHeight. Link once per unlink: a second call
  // would store this window's own functions as the former ones.
  previousSetPanelHeight_ = links.SetButtonPanelHeight;
  previousPanelHeight_ = links.ButtonPanelHeight;
  // Both functions capture this window, so they must be unlinked before it is destroyed.
  links.SetButtonPanelHeight = [this](int height) { BtnPanel->setFixedHeight(height); };
  links.ButtonPanelHeight = [this] { return BtnPanel->maximumHeight(); };
}

// Puts back the functions found by LinkButtonPanelHeight, so that the data module no longer
// reaches into this window.
void TMainForm::UnlinkButtonPanelHeight() {
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  links.SetButtonPanelHeight = previousSetPanelHeight_;
  links.ButtonPanelHeight = previousPanelHeight_;
}

// Controls count from 1 and the arrays from 0; a number outside 1..12 gives null.
QWidget* TMainForm::SpeedBarControl(int k) const { return k >= 1 && k <= 12 ? controls_[k - 1] : nullptr; }
QLabel* TMainForm::SpeedBarLabel(int k) const { return k >= 1 && k <= 12 ? labels_[k - 1] : nullptr; }

// --- Steps the window's lifecycle runs ---------------------------------------------------

void TMainForm::LoadSpeedBarGlyphs() {
  for (int k = 1; k <= 12; ++k) {
    // The combo is not a TSpeedButtonEs, so the cast below would be wrong for it.
    if (k == nk::kFontSizeControl) continue;
    auto* button = static_cast<TSpeedButtonEs*>(controls_[k - 1]);
    const QImage glyph = nk::SpeedBarGlyph(k);
    // A 48 pixel wide glyph gives columns 0..23 as the normal picture and 24..47 as the disabled
    // one.
    const int half = glyph.width() / 2;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(glyph.copy(0, 0, half, glyph.height())), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(glyph.copy(half, 0, half, glyph.height())), QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(QSize(half, glyph.height()));
    button->setAutoRaise(true);
  }
}

void TMainForm::ApplySpeedBarCaptions() { ApplyBtnCaption(); }
void TMainForm::LayoutSpeedBar() { ApplyIconLayout(); }

// Selects the item whose text matches FontSize. A size that is not in the list, such as 13, gives
// index -1, and "130 %" is then shown as plain caption text.
void TMainForm::ShowFontSizeItem() {
  const QString text = nk::FontSizeItemText(FontSize);
  const int index = static_cast<int>(FontSizeCombo->MenuItems().indexOf(text));
  FontSizeCombo->SetItemIndex(index);
  if (index < 0) FontSizeCombo->SetCaption(text);
}

// --- The two layouts ---------------------------------------------------------------------

void TMainForm::ApplyBtnCaption() {
  // A label shows only when captions are on and its control is on the bar.
  for (int i = 0; i < 12; ++i) labels_[i]->setVisible(BtnCaption && !controls_[i]->isHidden());
  const int top = nk::SpeedButtonTop(BtnCaption);
  for (int k = 1; k <= 12; ++k) {
    QWidget* control = controls_[k - 1];
    // Changes only the top; x belongs to ApplyIconLayout. The combo, 20 pixels high against 30, is
    // set 6 lower to stand near the middle of the row.
    control->move(control->x(), k == nk::kFontSizeControl ? top + 6 : top);
  }
}

// Reads the layout from the settings file, repairs the file when the layout is invalid, and then
// places the controls. The order matters: controls are shown and moved first, because the labels
// follow their visibility and x.
void TMainForm::ApplyIconLayout() {
  const QString file = nk::WorkSettingsFile();
  nk::IconIndexSet index = nk::kDefaultIconIndex;
  bool valid = false;
  {
    // The block ends the reader's life before WriteIconIndex opens the same file.
    const nk::MemIniFile ini(file);
    const nk::IconIndexSet stored = nk::ReadIconIndex(ini);
    valid = nk::ValidIconIndex(nk::ReadIconCount(ini), stored);
    if (valid) index = stored;
  }
  // A write that fails is ignored: the bar still shows the default.
  if (!valid) nk::WriteIconIndex(file, index);
  const nk::SpeedBarPlacement placement = nk::PlaceSpeedBar(index);
  for (int k = 1; k <= 12; ++k) {
    QWidget* control = controls_[k - 1];
    control->setVisible(index[k - 1] < nk::kIconHidden);
    // Only x changes here; the top set by ApplyBtnCaption stays.
    if (placement.left[k - 1] >= 0) control->move(placement.left[k - 1], control->y());
  }
  for (int i = 0; i < 12; ++i) labels_[i]->setVisible(BtnCaption && !controls_[i]->isHidden());
  for (int i = 0; i < 12; ++i) CenterBtnLabel(labels_[i], controls_[i]);
}

void TMainForm::CenterBtnLabel(QWidget* Label, QWidget* Control) {
  // A 22 pixel label under a button at x 14 goes to 14 + (30 - 22) / 2 = 18. A wider one sticks
  // out evenly: 44 pixels give 14 - 7 = 7.
  Label->move(Control->x() + (Control->width() - Label->width()) / 2, nk::kBtnLabelTop);
}

// --- Toggles and their menu items --------------------------------------------------------

void TMainForm::BtnPanelMenuClick() {
  // The current height is the only record of the state: 52 is above 51 and becomes 3, and 3
  // becomes 52.
  const int height = BtnPanel->maximumHeight() > nk::kBtnPanelShownHeight - 1 ? nk::kBtnPanelHiddenHeight
                                                                                : nk::kBtnPanelShownHeight;
  BtnPanel->setFixedHeight(height);
  // The height is not written here but when the data set is saved, so the data set has to count as
  // changed.
  DataChanged = true;
  // The frames lay themselves out for the new client height.
  if (centralWidget()->layout() != nullptr) centralWidget()->layout()->activate();
  // View and frame are tested separately, and only those in front are asked to show themselves
  // again, after the layout above has given them their new size.
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (ViewType == vtBase) CallIfWired(calls.BaseViewFrameReshow);
  if (ViewType == vtBud) CallIfWired(calls.BudViewFrameReshow);
  if (FrameType == ftActual) CallIfWired(calls.ActualFrameReshow);
}

void TMainForm::BtnCaptionMenuClick() {
  BtnCaption = !BtnCaption;
  // Unlike the bar height, this setting goes to the file at once.
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("BtnCaption"), BtnCaption ? 1 : 0);
  DataChanged = true;
  ApplyBtnCaption();
}

void TMainForm::BtnPopMenuPopup() { SpeedBarMenuItems(BtnPanelPopMenu, BtnCaptionPopMenu); }

void TMainForm::SpeedBarMenuItems(QAction* panelItem, QAction* captionItem) const {
  // Any limit between the two heights, 3 and 52, would separate them. Each text names what a click
  // will do, not the present state.
  const bool tall = BtnPanel->maximumHeight() >= 40;
  panelItem->setText(tall ? QStringLiteral("スピードバーを表示しない(&B)") : QStringLiteral("スピードバーを表示する(&B)"));
  captionItem->setText(BtnCaption ? QStringLiteral("ボタン名称を表示しない(&L)") : QStringLiteral("ボタン名称を表示する(&L)"));
  // With the bar collapsed there are no captions to see, so their item is left out.
  captionItem->setVisible(tall);
  const bool open = FrameType == ftViewer || FrameType == ftActual;
  panelItem->setEnabled(open);
  captionItem->setEnabled(open);
}

void TMainForm::IconSetMenuClick() {
  // Repeated here because the menu item's enabled state is refreshed only when OptionMenu opens.
  if (FrameType != ftViewer || ViewType == vtInv) return;
  // Nothing is handed over from the dialog: ApplyIconLayout reads the layout from the settings
  // file again.
  if (ExecuteIconSet() == mrOk) ApplyIconLayout();
}
