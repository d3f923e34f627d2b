/*
 * Shows one non-modal calculator window and passes its clicks, typed characters and clipboard
 * commands to an nk::CalcEngine. Mouse clicks on keys and typed characters meet in CalcBtnClick,
 * which presses the engine and then has ShowState copy the engine's display and pending operation
 * to the widgets. The edit panel works as a small mode: while it is open, the next key only closes
 * it. A state record that outlives the windows holds the current window and the last position;
 * ExecuteCalc reads it to raise or create a window, and closeEvent updates it.
 */
#include "shell/Calc.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include "platform/Fonts.h"
#include "shell/MainForm.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

// Client geometry (pixels at 96 dpi). The window with its border is kCalcWindowWidth wide, which
// the speed bar uses to centre it under its button.
constexpr int kClientWidth = 121;
constexpr int kClientHeight = 185;
constexpr int kCalcWindowWidth = 129;
constexpr int kKeySize = 25;
// One pixel less than the key size, so neighbouring keys share a border line. The fourth column
// starts at 12 + 3 * 24 = 84 and ends at 109.
constexpr int kKeyPitch = 24;
constexpr int kKeyLeft = 12;
constexpr int kKeyTop = 32;
constexpr QRect kDisplayRect(6, 9, 107, 18);
// One pixel larger than the display on each side, so the sunken edge stays visible around it.
constexpr QRect kBevelRect(5, 8, 109, 20);
// The height is three buttons of kKeyPitch, 3 * 24 = 72.
constexpr QRect kEditPanelRect(16, 29, 89, 72);

const char* const kTagProperty = "CalcTag";

// State of the unit for the whole run.
struct CalcUnitState {
  QPointer<TCalcForm> window;  // the calculator while it exists
  bool shown = false;          // a calculator is shown
  QPoint position;             // where the next one opens
  bool positionKept = false;   // position holds a place
};

// The QPointer in the state turns null by itself when the window is destroyed, so no destructor
// has to clear it.
CalcUnitState& Unit() {
  static CalcUnitState state;
  return state;
}

}  // namespace

namespace nk {

QString FormatCalcValue(long double Value) {
  const QString text = CalcEngine::FormatDisplay(Value);
  return text.isEmpty() ? QStringLiteral("0") : text;
}

// closeEvent clears shown at once, but the window is destroyed later from the event loop; testing
// shown keeps a closed window from being handed out in between.
TCalcForm* CalcWindow() { return Unit().shown ? Unit().window.data() : nullptr; }

// For a button 25 wide at x 100, (129 - 25) / 2 = 52 puts the window at x 48. A button wider than
// 129 makes the difference negative and moves the window right.
QPoint CalcPlaceBelow(const QRect& button) {
  // Integer division rounds toward zero, as the layout's div does.
  return {button.left() - (kCalcWindowWidth - button.width()) / 2, button.top() + button.height()};
}

void ResetCalcState() {
  if (Unit().window) {
    Unit().window->close();
    // close() only schedules the deletion that WA_DeleteOnClose asks for; deleting here makes the
    // window go before the function returns.
    delete Unit().window.data();
  }
  // Must come after the close, since closeEvent writes the position into this state again.
  Unit() = CalcUnitState();
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

TCalcForm::TCalcForm(int taxRate, int taxMode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      FEngine(taxRate, taxMode),
      FTaxRate(taxRate) {
  setObjectName(QStringLiteral("CalcForm"));
  setWindowTitle(QStringLiteral("電卓"));
  // Nobody deletes the window after ExecuteCalc, so closing it has to free it.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));

  auto* frame = new QFrame(this);
  frame->setGeometry(1, 1, kClientWidth - 2, kClientHeight - 2);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setGeometry(kBevelRect);
  Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  CalcNum = new nk::TAmountLabel(this);
  CalcNum->setObjectName(QStringLiteral("CalcNum"));
  CalcNum->setGeometry(kDisplayRect);
  CalcNum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Without this the label would not paint the white Window colour set below.
  CalcNum->setAutoFillBackground(true);
  QPalette palette = CalcNum->palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, Qt::black);
  CalcNum->setPalette(palette);
  CalcNum->setIndent(2);
  CalcNum->installEventFilter(this);

  // The order matters: the panel is created after the keys and so lies above them, and FormCreate
  // needs the display and the percent key to exist.
  BuildKeys();
  BuildEditPanel();
  FormCreate(this);
}

// The tag of a key is at once the engine's key code, the index in FKeys and part of the object
// name. FKeys has 21 slots for 20 keys; slot 11 stays null.
void TCalcForm::BuildKeys() {
  struct KeyDef {
    int tag;
    int col, row, cols;
    const char16_t* caption;
  };
  static const KeyDef defs[] = {
      {nk::ckClear, 0, 0, 1, u"Ｃ"},  {nk::ckClearEntry, 1, 0, 1, u"C&E"}, {nk::ckBackSpace, 2, 0, 1, u"&BS"},
      {nk::ckPercent, 3, 0, 1, u"％"}, {7, 0, 1, 1, u"７"},                  {8, 1, 1, 1, u"８"},
      {9, 2, 1, 1, u"９"},             {nk::ckDivide, 3, 1, 1, u"÷"},       {4, 0, 2, 1, u"４"},
      {5, 1, 2, 1, u"５"},             {6, 2, 2, 1, u"６"},                  {nk::ckTimes, 3, 2, 1, u"×"},
      {1, 0, 3, 1, u"１"},             {2, 1, 3, 1, u"２"},                  {3, 2, 3, 1, u"３"},
      {nk::ckMinus, 3, 3, 1, u"－"},   {0, 0, 4, 2, u"０"},                  {nk::ckPoint, 2, 4, 1, u"．"},
      {nk::ckPlus, 3, 4, 1, u"＋"},    {nk::ckEquals, 0, 5, 4, u"＝"},
  };
  for (const KeyDef& d : defs) {
    auto* key = new QToolButton(this);
    key->setText(QString::fromUtf16(d.caption));
    // A wide key also covers the pitch of its extra columns: "０" spans two and is 25 + 24 = 49
    // wide, "＝" spans four and is 25 + 72 = 97 wide.
    key->setGeometry(kKeyLeft + d.col * kKeyPitch, kKeyTop + d.row * kKeyPitch, kKeySize + (d.cols - 1) * kKeyPitch,
                     kKeySize);
    // A key that took the focus would receive the typed characters; this way they keep reaching
    // the window's keyPressEvent.
    key->setFocusPolicy(Qt::NoFocus);
    key->setProperty(kTagProperty, d.tag);
    key->setObjectName(QStringLiteral("CalcBtn%1").arg(d.tag));
    // The operation keys stay down while their operation is pending.
    key->setCheckable(d.tag >= nk::ckPlus && d.tag <= nk::ckDivide);
    connect(key, &QToolButton::clicked, this, [this, tag = d.tag] { CalcBtnClick(tag); });
    FKeys[static_cast<size_t>(d.tag)] = key;
  }
}

void TCalcForm::BuildEditPanel() {
  EditPanel = new QFrame(this);
  EditPanel->setObjectName(QStringLiteral("EditPanel"));
  EditPanel->setGeometry(kEditPanelRect);
  EditPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  EditPanel->setAutoFillBackground(true);
  const QString captions[3] = {QStringLiteral("切り取り"), QStringLiteral("コピー"), QStringLiteral("貼り付け")};
  // Addresses of the member pointers, so the loop can fill them. The loop index is also the item
  // EditCommand expects: 0 cut, 1 copy, 2 paste.
  QPushButton** buttons[3] = {&CutBtn, &CopyBtn, &PasteBtn};
  const char* names[3] = {"CutBtn", "CopyBtn", "PasteBtn"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(captions[i], EditPanel);
    button->setObjectName(QLatin1String(names[i]));
    button->setGeometry(0, i * kKeyPitch, kEditPanelRect.width(), kKeyPitch);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, i] { EditCommand(i); });
    *buttons[i] = button;
  }
  EditPanel->hide();
}

QToolButton* TCalcForm::Key(int Tag) const {
  // Tag 11 passes this test and returns its empty slot, so callers must allow for nullptr within
  // the range too.
  if (Tag < 0 || Tag >= static_cast<int>(FKeys.size())) return nullptr;
  return FKeys[static_cast<size_t>(Tag)];
}

void TCalcForm::FormCreate(QObject*) {
  CalcNum->setFont(nk::MakeFont(GridFontName, 10));
  FKeys[nk::ckPercent]->setText(FTaxRate > 0 ? QStringLiteral("+税") : QStringLiteral("％"));
}

void TCalcForm::FormShow(QObject*) {
  EditPanel->hide();
  FEngine.Start(QString());
  FEngine.SetDisplay(QStringLiteral("0"));
  ShowState();
}

void TCalcForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when the window is restored; it
  // must not wipe a running calculation.
  if (!event->spontaneous()) FormShow(this);
}

void TCalcForm::closeEvent(QCloseEvent* event) {
  // pos() includes the window frame, as move() in ExecuteCalc does, so the next window opens at
  // the same place without drifting by the frame's size.
  Unit().position = pos();
  Unit().positionKept = true;
  Unit().shown = false;
  QDialog::closeEvent(event);
}

// The display and the operation keys as the engine holds them.
void TCalcForm::ShowState() {
  // The keys keep the display to 13 characters; a pasted value stays whole, so its value stays,
  // and shows "#" marks while it is wider than the display.
  CalcNum->setText(FEngine.Display());
  // A click toggles a checkable key by itself, so each of the four is set from the engine; at most
  // one stays down, and none when no operation is pending.
  for (int tag = nk::ckPlus; tag <= nk::ckDivide; ++tag) FKeys[static_cast<size_t>(tag)]->setChecked(FEngine.PendingOperator() == tag);
}

void TCalcForm::CalcBtnClick(int Tag) {
  if (EditPanel->isVisible()) {
    EditPanel->hide();
    ShowState();  // a key pressed down by the click springs back
    return;
  }
  FEngine.Press(Tag);
  ShowState();
}

void TCalcForm::FormKeyPress(QChar Key) {
  // The character is used up by closing the panel. That holds for Esc too: the first one hides the
  // panel and the second closes the window.
  if (EditPanel->isVisible()) {
    EditPanel->hide();
    return;
  }
  if (Key == QChar(u'\x1b')) {
    // Goes through closeEvent, which keeps the position for the next window.
    close();
    return;
  }
  int tag = nk::CalcEngine::KeyOfChar(Key);
  if (Key == QChar(u'\r')) tag = nk::ckEquals;
  // 0 is the tag of a digit, so only a negative result means that the character has no key.
  if (tag >= 0) CalcBtnClick(tag);
}

// The base class isn't called, so QDialog's own handling of Esc and Enter doesn't act; both go to
// the calculator instead.
void TCalcForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape: FormKeyPress(QChar(u'\x1b')); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: FormKeyPress(QChar(u'\r')); return;
    case Qt::Key_Backspace: FormKeyPress(QChar(u'\b')); return;
    default: break;
  }
  const QString text = event->text();
  // X11 gives Delete the text U+007F: it is a key, not a typed character, and leaves the panel.
  if (text.size() == 1 && text[0] != QChar(0x7f)) FormKeyPress(text[0]);
}

void TCalcForm::mouseReleaseEvent(QMouseEvent* event) {
  // A release anywhere but on the display only hides the edit panel.
  if (EditPanel->isVisible()) EditPanel->hide();
  QDialog::mouseReleaseEvent(event);
}

bool TCalcForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CalcNum && event->type() == QEvent::MouseButtonRelease) {
    CalcNumMouseUp();
    // Swallows the release. Passed on, it could reach mouseReleaseEvent of the dialog, which would
    // hide the panel that was just opened.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TCalcForm::CalcNumMouseUp() {
  if (EditPanel->isVisible()) {
    EditPanel->hide();
    return;
  }
  // A display of 0 can't be cut or copied. When the clipboard holds no usable amount either, the
  // panel doesn't open at all.
  const bool hasValue = FEngine.DisplayValue() != 0;
  const QString clip = QGuiApplication::clipboard()->text();
  // By the rule the amount fields and the pop-up calculator paste with: "12-3" is no 12.
  const bool canPaste = !clip.isEmpty() && nk::CalcEngine::PastedValue(clip) != 0;
  CutBtn->setEnabled(hasValue);
  CopyBtn->setEnabled(hasValue);
  PasteBtn->setEnabled(canPaste);
  if (hasValue || canPaste) {
    EditPanel->show();
    EditPanel->raise();
  }
}

void TCalcForm::EditCommand(int item) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (item == 0) {
    // The text comes from the engine, not from the label, which may be showing "#" marks for a
    // wide figure.
    clipboard->setText(FEngine.Display());
    FEngine.SetDisplay(QStringLiteral("0"));
  } else if (item == 1) {
    clipboard->setText(FEngine.Display());
  } else {
    // The clipboard is read again, as it may have changed since the panel opened. Going through
    // the value gives the display the calculator's own number format, whatever form the text had.
    FEngine.SetDisplay(nk::FormatCalcValue(nk::CalcEngine::PastedValue(clipboard->text())));
  }
  EditPanel->hide();
  ShowState();
}

// ---------------------------------------------------------------------------------------------

void ExecuteCalc(int Left, int Top, int TaxRate, int TaxMode) {
  CalcUnitState& unit = Unit();
  // Both are tested because a closed window may still await its deletion; shown is then false, and
  // a new window is made.
  if (unit.shown && unit.window) {
    unit.window->raise();
    unit.window->activateWindow();
    unit.window->setFocus();
    return;
  }
  auto* form = new TCalcForm(TaxRate, TaxMode, MainForm != nullptr ? static_cast<QWidget*>(MainForm) : nullptr);
  unit.window = form;
  // Left and Top count only until a position is kept; later calls open where the last window was
  // closed.
  if (!unit.positionKept) {
    unit.position = QPoint(Left, Top);
    unit.positionKept = true;
  }
  unit.shown = true;
  form->move(unit.position);
  form->show();
}
