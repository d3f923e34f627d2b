/*
 * Shows and edits the diary text of one day per window, and keeps the open windows in step with
 * each other. ExecuteDiary raises the window already on the requested day or builds, places and
 * shows a new one; the show event then loads the text through ShowDiary. Moving to another day and
 * closing both go through SaveDiary first, and a failed save stops either. Stepping through days
 * can bring two windows to the same day, so edits are mirrored between them, with FChangeAttached
 * telling user edits from text set by the program. The window list, the font size and the INI
 * settings are shared by the windows.
 */
#include "viewers/Diary.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <vector>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "platform/ScreenPlace.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/HeldDays.h"
#include "store/TypeDef.h"
#include "viewers/DataDiary.h"
#include "viewers/DiaryGlyphs.h"

namespace {

const QString kFormSection = QStringLiteral("FORM");
const QString kBoundsKey = QStringLiteral("DiaryBounds");
const QString kStateKey = QStringLiteral("DiaryState");
// The number before the space is ten times the point size: "120 %" means 12 points. FormCreate
// looks up the stored size by this exact text, and DiaryFontSizeComboSelected parses it back, so
// the format has to stay the same in all three places.
const QStringList kFontSizeItems = {QStringLiteral("60 %"),  QStringLiteral("70 %"),  QStringLiteral("80 %"),
                                    QStringLiteral("90 %"),  QStringLiteral("100 %"), QStringLiteral("110 %"),
                                    QStringLiteral("120 %"), QStringLiteral("140 %"), QStringLiteral("180 %")};

// Geometry of the top panel (pixels at 96 dpi).
constexpr int kBtnSize = 24;
constexpr int kDateEditWidth = 86;
// Comes to 4 * 24 + 86 + 22 + 8 = 212. The constructor's running x ends at 210, which leaves the
// same 2 pixel margin on the right as on the left. FormCreate also derives the minimum window
// width from it.
constexpr int kBtnPanelWidth = 4 * kBtnSize + kDateEditWidth + 22 + 8;

// Holds the open windows in order of creation without owning them: the constructor adds each one
// and the destructor takes it out. Being a local static, it exists from the first call on.
std::vector<TDiaryForm*>& Registry() {
  static std::vector<TDiaryForm*> windows;
  return windows;
}

// Built on each call, so the value UserPath has at that moment is used, not the one it had at
// program start.
QString UserIni() { return UserPath + QStringLiteral("Nokaru6.ini"); }

QColor DayColour(TDateTime day) {
  const int weekday = nk::DayOfWeek(day);
  // The red test comes first, so a holiday that falls on weekday 7 is red, not blue.
  if (weekday == 1 || !GetHolidayName(day).isEmpty()) return Qt::red;
  if (weekday == 7) return Qt::blue;
  return Qt::black;
}

// Converts points to pixels at 96 dpi. Adding 36, half of 72, rounds to the nearest pixel: 10
// points give 996 / 72 = 13, and 11 points give 1092 / 72 = 15.
int PixelsOfPoints(int points) { return (points * 96 + 36) / 72; }

}  // namespace

namespace nk {

// A stored size of zero or less falls back to half the work area, with a lower limit on the width.
// The window is centred across and gets about two thirds of the free height above it: 800 x 600 in
// a 1920 x 1040 area at 0,0 lands at left 560, top 440 / 3 * 2 = 292 in integer division.
QRect FirstDiaryBounds(const QRect& workArea, int storedWidth, int storedHeight) {
  const int width = storedWidth > 0 ? storedWidth : std::max(workArea.width() / 2, kDiaryMinFirstWidth);
  const int height = storedHeight > 0 ? storedHeight : workArea.height() / 2;
  const int left = workArea.left() + (workArea.width() - width) / 2;
  const int top = workArea.top() + ((workArea.height() - height) / 3) * 2;
  return {left, top, width, height};
}

// Moves the window, without resizing it, until at least kDiaryReachX pixels across and
// kDiaryReachY pixels down overlap the work area. A window that already does so is returned
// unchanged.
QRect ReachableDiaryBounds(QRect b, const QRect& wa) {
  // The edges are worked out as left + width because QRect::right() and bottom() give one pixel
  // less.
  const int waRight = wa.left() + wa.width(), waBottom = wa.top() + wa.height();
  if (b.left() + b.width() < wa.left() + kDiaryReachX) b.moveLeft(wa.left() - b.width() + kDiaryReachX);
  else if (b.left() > waRight - kDiaryReachX) b.moveLeft(waRight - kDiaryReachX);
  if (b.top() + b.height() < wa.top() + kDiaryReachY) b.moveTop(wa.top() - b.height() + kDiaryReachY);
  else if (b.top() > waBottom - kDiaryReachY) b.moveTop(waBottom - kDiaryReachY);
  return b;
}

// One shared instance handed out by reference, so that a viewer can put its callback here.
// RefreshTitleViews tests the link before calling it, so it may stay unset.
DiaryViewLinks& DiaryLinks() {
  static DiaryViewLinks links;
  return links;
}

// Asks each window to close, which runs closeEvent and so the save. The result is false if a
// window refused and still exists; the loop goes on to the remaining windows after a refusal.
bool CloseDiaryWindows() {
  bool allClosed = true;
  for (TDiaryForm* w : TDiaryForm::Windows()) {
    // The window deletes itself on close, so the guarded pointer tells a refusal from a window
    // that is already gone.
    QPointer<TDiaryForm> alive(w);
    if (!w->close() && alive) allClosed = false;
  }
  QCoreApplication::processEvents();
  return allClosed;
}

void AdoptDiaryWindows(QWidget* from) {
  for (TDiaryForm* w : TDiaryForm::Windows()) {
    if (w->parentWidget() != from) continue;
    // setParent hides a window and can lose its place and state, so both are read beforehand, put
    // back afterwards, and the window is shown again.
    const QRect bounds = w->geometry();
    const Qt::WindowStates state = w->windowState();
    w->setParent(LifecycleLinks().MainWindow, w->windowFlags());
    w->setGeometry(bounds);
    w->setWindowState(state);
    w->show();
  }
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

TDiaryForm::TDiaryForm(QWidget* parent, QWidget* Caller, TDateTime Day)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), CalledControl(Caller), DDate(Day) {
  setObjectName(QStringLiteral("DiaryForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  // From here on the window is seen by the loops over Windows(), so it has to be taken out again
  // in the destructor.
  Registry().push_back(this);
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  setFont(font);

  DiaryPanel = new QWidget(this);
  DiaryPanel->setObjectName(QStringLiteral("DiaryPanel"));
  FontSizeLabel = new QLabel(QStringLiteral("文字ｻｲｽﾞ"), DiaryPanel);
  FontSizeLabel->setGeometry(8, 6, 70, 16);
  DiaryFontSizeCombo = new TComboEs(DiaryPanel);
  DiaryFontSizeCombo->setGeometry(8, 24, 64, 22);
  DiaryFontSizeCombo->setToolTip(QStringLiteral("表示する文字の大きさを切り替えます"));
  DiaryFontSizeCombo->SetMenuItems(kFontSizeItems);
  WordWrapCheckBox = new QCheckBox(QStringLiteral("折り返し"), DiaryPanel);
  WordWrapCheckBox->setGeometry(80, 26, 80, 20);
  WordWrapCheckBox->setToolTip(QStringLiteral("右端で折り返す"));

  BtnPanel = new QWidget(DiaryPanel);
  BtnPanel->setObjectName(QStringLiteral("BtnPanel"));
  BtnPanel->resize(kBtnPanelWidth, kBtnSize + 4);
  auto button = [this](const char* name, const QString& hint, const QString& glyph) {
    auto* b = new QToolButton(BtnPanel);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setToolTip(hint);
    b->setIcon(QIcon(nk::DiaryGlyph(glyph)));
    // A button that takes no focus leaves it in the date field or the memo, so a click does not by
    // itself set off the date field's exit handling.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  PrevDiaryBtn = button("PrevDiaryBtn", QStringLiteral("前の日記"), QStringLiteral("Mark_PrevYear.Bmp"));
  PrevDayBtn = button("PrevDayBtn", QStringLiteral("前日の日記"), QStringLiteral("Mark_PrevMonth.Bmp"));
  DateEdit = new TEditEs(BtnPanel);
  DateEdit->setObjectName(QStringLiteral("DateEdit"));
  DateEdit->SetEditType(etDate);
  DateEdit->SetDisplayFormat(QStringLiteral("yyyy/mm/dd"));
  DateEdit->setMaxLength(10);
  DateEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
  DateBtn = button("DateBtn", QString(), QStringLiteral("Btn_EditCal.Bmp"));
  NextDayBtn = button("NextDayBtn", QStringLiteral("翌日の日記"), QStringLiteral("Mark_NextMonth.Bmp"));
  NextDiaryBtn = button("NextDiaryBtn", QStringLiteral("次の日記"), QStringLiteral("Mark_NextYear.Bmp"));
  int x = 2;
  for (QWidget* w : std::initializer_list<QWidget*>{PrevDiaryBtn, PrevDayBtn}) {
    w->setGeometry(x, 2, kBtnSize, kBtnSize);
    x += kBtnSize;
  }
  DateEdit->setGeometry(x + 2, 3, kDateEditWidth, 22);
  x += kDateEditWidth + 2;
  DateBtn->setGeometry(x, 3, 22, 22);
  x += 22 + 2;
  for (QWidget* w : std::initializer_list<QWidget*>{NextDayBtn, NextDiaryBtn}) {
    w->setGeometry(x, 2, kBtnSize, kBtnSize);
    x += kBtnSize;
  }

  DateLabel = new QLabel(DiaryPanel);
  DateLabel->setObjectName(QStringLiteral("DateLabel"));
  DateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  HolidayLabel = new QLabel(DiaryPanel);
  HolidayLabel->setObjectName(QStringLiteral("HolidayLabel"));
  HolidayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  DiaryMemo = new QPlainTextEdit(this);
  DiaryMemo->setObjectName(QStringLiteral("DiaryMemo"));
  DiaryMemo->setFrameShape(QFrame::Box);

  // The hidden Edit menu: its shortcuts act on the focused field.
  enum EditOp { Undo, Cut, Copy, Paste };
  const auto edit = [this](const QString& caption, QKeySequence key, EditOp op) {
    auto* a = new QAction(caption, this);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, op] {
      // focusWidget() is the child of this window that holds the focus. If it is neither a text
      // memo nor a line edit, the shortcut does nothing.
      if (auto* m = qobject_cast<QPlainTextEdit*>(focusWidget())) {
        if (op == Undo) m->undo();
        else if (op == Cut) m->cut();
        else if (op == Copy) m->copy();
        else m->paste();
      } else if (auto* l = qobject_cast<QLineEdit*>(focusWidget())) {
        if (op == Undo) l->undo();
        else if (op == Cut) l->cut();
        else if (op == Copy) l->copy();
        else nk::PasteIntoEdit(l);
      }
    });
    addAction(a);
  };
  edit(QStringLiteral("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), Undo);
  edit(QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X), Cut);
  edit(QStringLiteral("ｺﾋﾟｰ(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), Copy);
  edit(QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V), Paste);
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, &QWidget::close);

  // Text set by ShowDiary and MirrorFrom also raises textChanged. The flag is off during those, so
  // only other changes are passed on to windows on the same day.
  connect(DiaryMemo, &QPlainTextEdit::textChanged, this, [this] {
    if (FChangeAttached) DiaryMemoChange();
  });
  // clicked is raised by the user and not by setChecked, so setting the box from code does not
  // write the setting again.
  connect(WordWrapCheckBox, &QCheckBox::clicked, this, [this] { WordWrapCheckBoxClick(); });
  DiaryFontSizeCombo->OnSelected = [this](QObject*, int index) { DiaryFontSizeComboSelected(index); };
  // The day buttons stop at the first and the last day held (greyed there, see ShowDiary).
  connect(PrevDayBtn, &QToolButton::clicked, this, [this] {
    // The focus moves to the memo only when the day really changed; after a failed save it stays
    // where it was.
    if (nk::IsHeldDay(DDate - 1) && ChangeDay(DDate - 1)) DiaryMemo->setFocus();
  });
  connect(NextDayBtn, &QToolButton::clicked, this, [this] {
    if (nk::IsHeldDay(DDate + 1) && ChangeDay(DDate + 1)) DiaryMemo->setFocus();
  });
  connect(PrevDiaryBtn, &QToolButton::clicked, this, [this] {
    if (!DataForm) return;
    const TDateTime day = DataForm->PrevDiaryDate(DDate);
    // Getting the same day back means there is no other diary to go to in that direction, so
    // nothing is saved or reloaded.
    if (day != DDate) ChangeDay(day);
  });
  connect(NextDiaryBtn, &QToolButton::clicked, this, [this] {
    if (!DataForm) return;
    const TDateTime day = DataForm->NextDiaryDate(DDate);
    if (day != DDate) ChangeDay(day);
  });
  connect(DateBtn, &QToolButton::clicked, this, [this] { OpenDateCalendar(); });
  DateEdit->OnExit = [this](QObject*) { DateEditExit(); };
  DateEdit->OnDblClickEs = [this](QObject*) { OpenDateCalendar(); };
  DateEdit->OnKeyDown = [this](QObject*, int& key, TShiftState shift) {
    // Only Ctrl and Shift are ruled out, so Down together with Alt opens the calendar as well.
    if (key == Qt::Key_Down && (shift & (ssCtrl | ssShift)) == 0) {
      key = 0;
      OpenDateCalendar();
    }
  };
  FormCreate();
}

TDiaryForm::~TDiaryForm() {
  auto& windows = Registry();
  windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

// Returns a copy of the list, so a caller can close windows or create new ones while looping over
// it.
QList<TDiaryForm*> TDiaryForm::Windows() {
  const auto& windows = Registry();
  return QList<TDiaryForm*>(windows.begin(), windows.end());
}

void TDiaryForm::FormCreate() {
  setWindowTitle(ProgramTitle);
  // A size of 12 looks for "120 %" and selects that item. A size with no item, such as 13, is
  // shown as the caption "130 %" instead.
  const int index = static_cast<int>(kFontSizeItems.indexOf(QStringLiteral("%1 %").arg(DiaryFontSize * 10)));
  if (index >= 0) DiaryFontSizeCombo->SetItemIndex(index);
  else DiaryFontSizeCombo->SetCaption(QStringLiteral("%1 %").arg(DiaryFontSize * 10));
  ApplyFontSize(DiaryFontSize);
  const bool wrap = IniReadInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("DiaryWordWrap"), 0) == 1;
  ApplyWordWrap(wrap);
  WordWrapCheckBox->setChecked(wrap);
  setMinimumSize(kBtnPanelWidth + 16, nk::kDiaryPanelHeight + 60);
}

// The memo's scroll bars stand whether or not the text needs them: the vertical one always, the
// horizontal one while lines are not wrapped.
void TDiaryForm::ApplyWordWrap(bool on) {
  DiaryMemo->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  DiaryMemo->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
  DiaryMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TDiaryForm::ApplyFontSize(int points) {
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(PixelsOfPoints(points));
  DiaryMemo->setFont(font);
}

void TDiaryForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  DiaryPanel->setGeometry(0, 0, width(), nk::kDiaryPanelHeight);
  // The day buttons stay centred in the window.
  BtnPanel->move((width() - BtnPanel->width()) / 2, (nk::kDiaryPanelHeight - BtnPanel->height()) / 2);
  // 200 pixels wide and starting 208 from the right edge, which leaves a margin of 8.
  DateLabel->setGeometry(width() - 208, 6, 200, 18);
  HolidayLabel->setGeometry(width() - 208, 26, 200, 18);
  DiaryMemo->setGeometry(0, nk::kDiaryPanelHeight, width(), height() - nk::kDiaryPanelHeight);
}

void TDiaryForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A spontaneous show comes from the window system, for example when a minimised window is
  // restored. Reloading then would replace text that is still being edited.
  if (event->spontaneous()) return;
  ShowDiary();
  DiaryMemo->setFocus();
}

QStringList TDiaryForm::MemoLines() const { return DiaryMemo->toPlainText().split(QLatin1Char('\n')); }

// Gives the text with CR LF line ends, the form that is passed to DiaryWrite. DDiary holds the
// same form, so the two can be compared directly.
QString TDiaryForm::MemoText() const { return DiaryMemo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

// Loads the text of DDate and brings the date field, day buttons and labels into line with it. It
// replaces the memo without saving, so a caller that changes the day must save first, as ChangeDay
// does.
void TDiaryForm::ShowDiary() {
  FChangeAttached = false;
  const TDiaryForm* same = nullptr;
  for (const TDiaryForm* w : Windows())
    if (w != this && w->DDate == DDate) same = w;
  // Another window on this day may hold edits not yet stored, so its text is preferred to the
  // stored one.
  if (same) {
    DiaryMemo->setPlainText(same->DiaryMemo->toPlainText());
  } else {
    QStringList lines;
    if (DataForm) {
      try {
        DataForm->DiaryRead(nk::DateToText(DDate), &lines, 0);
      } catch (const std::exception& error) {
        MessageDlg(QStringLiteral("日記を読み込めませんでした。\r%1").arg(QString::fromLocal8Bit(error.what())), mtError, mbOK);
      }
    }
    DiaryMemo->setPlainText(lines.join(QLatin1Char('\n')));
  }
  DateEdit->SetAsDateTime(DDate);
  PrevDayBtn->setEnabled(nk::IsHeldDay(DDate - 1));
  NextDayBtn->setEnabled(nk::IsHeldDay(DDate + 1));
  RefreshLabels();
  // The text as shown becomes the baseline that SaveDiary compares with. It has to be taken after
  // the memo is filled, or an untouched diary would count as changed.
  DDiary = MemoText();
  DiaryMemo->moveCursor(QTextCursor::Start);
  FChangeAttached = true;
}

void TDiaryForm::RefreshLabels() {
  const QString rokuyo = GetRokuyo(DDate);
  DateLabel->setText(nk::DiaryDayText(DDate) + rokuyo);
  HolidayLabel->setText(GetHolidayName(DDate));
  const QString style = QStringLiteral("color: %1;").arg(DayColour(DDate).name());
  DateLabel->setStyleSheet(style);
  HolidayLabel->setStyleSheet(style);
}

// Returns true when the text is stored or was unchanged, false when it could not be stored. DDiary
// moves on only after a successful write, so a failed save is tried again the next time.
bool TDiaryForm::SaveDiary() {
  // Trailing lines that are blank (half- or full-width spaces only) are not kept.
  QTextDocument* doc = DiaryMemo->document();
  // Each pass removes one blank last line: "a", "", "  " shrinks to "a" in two passes. The removal
  // raises textChanged, so windows on the same day are trimmed too. A stored text that ended in
  // blank lines now differs from the baseline and is written back without them.
  while (doc->blockCount() > 0) {
    const QTextBlock last = doc->lastBlock();
    if (!TrimSpaces(last.text()).isEmpty()) break;
    if (doc->blockCount() == 1) {
      if (!last.text().isEmpty()) DiaryMemo->clear();
      break;
    }
    QTextCursor c(doc);
    // A block's length includes its separator, so this is the end of the previous line's text.
    // Selecting from there removes the line break along with the blank line.
    c.setPosition(last.previous().position() + last.previous().length() - 1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
  const QString text = MemoText();
  if (text == DDiary) return true;
  if (!DataForm) return false;
  try {
    if (!DataForm->DiaryWrite(nk::DateToText(DDate), text)) return false;
  } catch (const std::exception& error) {
    MessageDlg(QStringLiteral("%1 の日記を保存できませんでした。\r%2").arg(nk::DateToText(DDate), QString::fromLocal8Bit(error.what())),
               mtError, mbOK);
    return false;
  }
  DDiary = text;
  RefreshTitleViews();
  return true;
}

// Reports the new title to the viewer callback and to the control that opened the window, if that
// control implements the title interface; a null or other control gives a null cast and is passed
// over. Both are told DDate, so it must still be the day just saved.
void TDiaryForm::RefreshTitleViews() {
  if (const auto& viewer = nk::DiaryLinks().ViewerDayTitleChanged) viewer(DDate);
  if (auto* view = dynamic_cast<nk::TDiaryTitleView*>(CalledControl.data()))
    view->DiaryTitleChanged(DDate, TrimSpaces(nk::DiaryTitleOf(MemoLines())));
}

// The order matters: SaveDiary writes under DDate, so the old text must be stored before the day
// is replaced. On false the window stays on the old day with its text intact.
bool TDiaryForm::ChangeDay(TDateTime Day) {
  if (!SaveDiary()) return false;
  DDate = Day;
  ShowDiary();
  return true;
}

// Runs when the date field is left and after a pick in the calendar. Blank, unreadable and refused
// dates put DDate back in the field. It can run twice for one pick, but by then the field equals
// DDate, so the second run changes no day.
void TDiaryForm::DateEditExit() {
  if (DateEdit->text().trimmed().isEmpty()) {
    DateEdit->SetAsDateTime(DDate);
    RefreshLabels();
    return;
  }
  const TDateTime day = DateEdit->AsDateTime();
  if (day == 0) {
    DateEdit->SetAsDateTime(DDate);
    return;
  }
  if (!nk::IsHeldDay(day)) {  // no diary is kept for a day the program does not hold
    DateEdit->SetAsDateTime(DDate);
    ShowInfoMessage(nk::HeldDayRefusal(day));
    return;
  }
  // If the old day's text could not be saved, the window stays there, so the field has to show
  // that day again.
  if (day != DDate && !ChangeDay(day)) DateEdit->SetAsDateTime(DDate);
  DiaryMemo->setFocus();
}

void TDiaryForm::OpenDateCalendar() {
  if (!CalendarPopup) return;
  CalendarPopup->Execute(this, DateEdit, [this](QObject*, TDateTime day) {
    DateEdit->SetAsDateTime(day);
    DateEdit->selectAll();
    // Leaving the field loads the day; opened from the button, which takes no focus, the field
    // may never have had it, so it is left here.
    DateEditExit();
    DiaryMemo->setFocus();
  });
}

void TDiaryForm::WordWrapCheckBoxClick() {
  const bool on = WordWrapCheckBox->isChecked();
  // The setting is common to all diary windows, so the open ones follow at once. The stored value
  // is what FormCreate reads for later windows.
  for (TDiaryForm* w : Windows()) {
    const QSignalBlocker quiet(w->WordWrapCheckBox);
    w->WordWrapCheckBox->setChecked(on);
    w->ApplyWordWrap(on);
  }
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("DiaryWordWrap"), on ? 1 : 0);
  DataChanged = true;
}

void TDiaryForm::DiaryFontSizeComboSelected(int index) {
  const int size = ParseInt(kFontSizeItems.value(index).section(QLatin1Char(' '), 0, 0)) / 10;
  // The limits match the ends of the list, 60 % and 180 %. DiaryFontSize is shared, but only this
  // window's memo is redrawn here; later windows pick the size up in FormCreate.
  if (size < 6 || size > 18 || size == DiaryFontSize) return;
  DiaryFontSize = size;
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("DiaryFontSize"), size);
  DataChanged = true;
  ApplyFontSize(size);
}

void TDiaryForm::DiaryMemoChange() {
  // MirrorFrom switches off the target's own change handling, so the copy is not sent back here in
  // a loop.
  for (TDiaryForm* w : Windows())
    if (w != this && w->DDate == DDate) w->MirrorFrom(*this);
}

// Makes this memo's lines those of Source, line by line, so its own scroll position and caret
// stay where the user left them unless Source's caret line is out of view here.
void TDiaryForm::MirrorFrom(const TDiaryForm& source) {
  // DDiary is left alone, so the mirrored text counts as unsaved in this window too, and it writes
  // that text on its own save.
  FChangeAttached = false;
  const QStringList lines = source.MemoLines();
  QTextDocument* doc = DiaryMemo->document();
  QTextCursor c(doc);
  // Groups the edits into one undo step and one change notice, which comes at endEditBlock.
  // FChangeAttached must therefore stay off until after that call.
  c.beginEditBlock();
  for (int i = 0; i < lines.size(); ++i) {
    if (i >= doc->blockCount()) {
      c.movePosition(QTextCursor::End);
      c.insertText(QStringLiteral("\n") + lines[i]);
      continue;
    }
    const QTextBlock block = doc->findBlockByNumber(i);
    // Skipping equal lines limits the edit to what differs. With a, b, c in the source and a, x
    // here, line a is untouched, x is replaced by b, and c is appended.
    if (block.text() == lines[i]) continue;
    c.setPosition(block.position());
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    c.insertText(lines[i]);
  }
  // Cuts the surplus from the end of the last line to keep. MemoLines yields at least one line
  // even for an empty text, so that line always exists.
  if (doc->blockCount() > lines.size()) {
    const QTextBlock keep = doc->findBlockByNumber(static_cast<int>(lines.size()) - 1);
    c.setPosition(keep.position() + keep.length() - 1);
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
  c.endEditBlock();

  const QTextCursor theirs = source.DiaryMemo->textCursor();
  const int first = DiaryMemo->cursorForPosition(QPoint(0, 0)).blockNumber();
  const int lineHeight = std::max(1, DiaryMemo->fontMetrics().height());
  const int shown = DiaryMemo->viewport()->height() / lineHeight;
  const int caretLine = theirs.blockNumber();
  if (caretLine < first || caretLine >= first + shown) {
    QTextCursor mine(doc);
    // The last valid position is one less than characterCount, which also counts the final
    // separator.
    mine.setPosition(std::min(theirs.position(), doc->characterCount() - 1));
    DiaryMemo->setTextCursor(mine);
    DiaryMemo->ensureCursorVisible();
  }
  FChangeAttached = true;
}

void TDiaryForm::closeEvent(QCloseEvent* event) {
  // A text that could not be stored keeps its window open: closing it would lose the text.
  if (!SaveDiary()) {
    event->ignore();
    return;
  }
  WritePlacement();
  event->accept();
}

// Bounds are written only for a normal window, so closing one that is minimised or maximised keeps
// the last normal size for next time.
void TDiaryForm::WritePlacement() {
  nk::MemIniFile ini(UserIni());
  if (isMinimized()) {
    ini.WriteString(kFormSection, kStateKey, QStringLiteral("Min"));
  } else if (isMaximized()) {
    ini.WriteString(kFormSection, kStateKey, QStringLiteral("Max"));
  } else {
    const QRect g = geometry();
    ini.WriteString(kFormSection, kBoundsKey, QStringLiteral("%1,%2,%3,%4").arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height()));
    ini.WriteString(kFormSection, kStateKey, QStringLiteral("Normal"));
  }
  ini.UpdateFile();  // a placement that cannot be written never stops the close
}

// ---------------------------------------------------------------------------------------------

int ExecuteDiary(QWidget* CalledControl, TDateTime DDate) {
  // The time of day is dropped because windows are matched to days by comparing DDate for
  // equality.
  DDate = nk::DateOf(DDate);
  if (!nk::IsHeldDay(DDate)) return 0;  // no window for a day no diary may be kept for
  QRect bounds;
  TDiaryForm* rightMost = nullptr;
  for (TDiaryForm* w : TDiaryForm::Windows()) {
    if (w->DDate == DDate) {
      // Clears only the minimised flag, so a window that was maximised before comes back
      // maximised.
      if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
      w->raise();
      w->activateWindow();
      w->DiaryMemo->setFocus();
      return 0;
    }
    if (!rightMost || w->geometry().left() > rightMost->geometry().left()) rightMost = w;
  }
  int x = 0, y = 0;
  nk::MainWindowCentre(x, y);
  // GetWorkArea is given no position, so the monitor holding the main window's centre has to be
  // selected first.
  SelectMonitor(x, y);
  TRect area;
  GetWorkArea(area);
  const QRect workArea = area.ToQRect();
  if (rightMost) {
    // The cascade: the right-most window's size, 40 right and 32 down of it.
    const QRect g = rightMost->geometry();
    bounds = QRect(g.left() + nk::kDiaryNextOffsetX, g.top() + nk::kDiaryNextOffsetY, g.width(), g.height());
  } else {
    // The stored size is brought onto the current screens: a size of zero or one no screen
    // holds is no value (the cascade above takes an open window's size, which is one already).
    const QStringList stored = nk::MemIniFile(UserIni()).ReadString(kFormSection, kBoundsKey, QString()).split(QLatin1Char(','));
    // Only the width and height are taken from "left,top,width,height"; the position is worked out
    // afresh from the work area.
    bounds = nk::FirstDiaryBounds(workArea, ParseInt(stored.value(2)), ParseInt(stored.value(3)));
    bounds = nk::PlaceOnCurrentScreens(bounds, nk::FirstDiaryBounds(workArea, 0, 0));
  }
  bounds = nk::ReachableDiaryBounds(bounds, workArea);

  // A diary opened from a modal window lives beside it (and takes input while it runs); the
  // modal window hands it on to the main window when it closes.
  QWidget* parent = QApplication::activeModalWidget();
  if (!parent) parent = nk::LifecycleLinks().MainWindow;
  auto* form = new TDiaryForm(parent, CalledControl, DDate);
  // The normal bounds go in before the state, so a window opened maximised or minimised has a size
  // to return to.
  form->setGeometry(bounds);
  if (!rightMost) nk::KeepFrameOnScreen(form);  // the cascade keeps its own rule
  const QString state = nk::MemIniFile(UserIni()).ReadString(kFormSection, kStateKey, QStringLiteral("Normal"));
  if (state == QLatin1String("Max")) form->setWindowState(Qt::WindowMaximized);
  else if (state == QLatin1String("Min")) form->setWindowState(Qt::WindowMinimized);
  // This show triggers the loading of the text, since the constructor only builds the controls and
  // applies the settings.
  form->show();
  QCoreApplication::processEvents();
  return 0;
}
