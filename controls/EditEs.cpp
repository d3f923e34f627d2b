#include "controls/EditEs.h"
#include "controls/WholeCharacters.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>

#include "controls/AmountFit.h"
#include "platform/Currency.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

const QString kThousands = QStringLiteral("n");

// The field whose key or input-method event is being handled: a text change there is the
// user's typing, not a text the window sets.
const QLineEdit* g_typingInto = nullptr;

struct TypingScope {
  const QLineEdit* saved;
  explicit TypingScope(const QLineEdit* edit) : saved(g_typingInto) { g_typingInto = edit; }
  ~TypingScope() { g_typingInto = saved; }
};

// Characters up to U+0020 off both ends (blanks and control characters, as the field has always
// trimmed; full-width blanks stay).
QString TrimControls(const QString& s) {
  qsizetype b = 0;
  qsizetype e = s.size();
  while (b < e && s[b].unicode() <= 32) ++b;
  while (e > b && s[e - 1].unicode() <= 32) --e;
  return s.mid(b, e - b);
}

// A control character (U+0000–U+001F, U+007F–U+009F) is never part of a field's text.
bool IsControl(QChar c) { return c.category() == QChar::Other_Control; }

bool IsSign(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('+'); }

// A sign may go first: into an empty field, over the whole text, or at the start when no sign
// follows the selection.
bool SignAccepted(const QString& text, int selStart, int selLength) {
  if (TrimControls(text).isEmpty()) return true;
  if (selLength >= text.size()) return true;
  if (selStart != 0) return false;
  const int after = selStart + selLength;
  return after >= text.size() || !IsSign(text[after]);
}

uint32_t SteadyTicks() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return static_cast<uint32_t>(clock.elapsed());
}

}  // namespace

namespace nk {

QString NormalizedEditText(const EditFormat& format, const QString& text) {
  switch (format.EditType) {
    case etInt: {
      if (TrimControls(text).isEmpty()) return QString();
      const int n = ParseInt(text);
      return n != 0 ? QString::number(n) : format.DisplayFormat;
    }
    case etNum: {
      if (TrimControls(text).isEmpty()) return QString();
      const long double v = ParseShownAmount(text);
      // A figure past what an amount holds is left as it was typed: written out whole it would
      // read back as another number (only its first twenty characters are read), and each
      // leaving would change it again. The window that takes it refuses it with its message.
      Currency within;
      if (!Currency::FromDoubleChecked(v, within)) return text;
      if (format.DisplayFormat.isEmpty()) return FormatValue(format.Decimal, format.LargeDecimal, kThousands, v, QString());
      const QString zero = format.DisplayFormat == QLatin1String("0") ? QString() : format.DisplayFormat;
      return FormatValueZero(zero, format.Decimal, format.LargeDecimal, v, kThousands, QString());
    }
    case etDate:
      return FormatDateText(format.DisplayFormat, ParseDate(text, format.DisplayFormat));
    case etStr:
    case etNone: {
      qsizetype cut = text.indexOf(QLatin1Char('\r'));
      if (cut < 0) cut = text.indexOf(QLatin1Char('\n'));
      QString line = cut < 0 ? text : text.left(cut);
      // A pasted tab or other control character would be stored in a name or a code: the
      // catalogue rows are tab-separated, so none is kept.
      line.removeIf([](QChar c) { return IsControl(c); });
      return line;
    }
  }
  return text;
}

namespace {

// Where the number reading of a count (ParseInt) or an amount (ParseFloat) stops in Text: it
// takes digits, a sign and blanks before them, "," between them, and for an amount one point,
// an exponent and a leading yen mark. A blank after a digit ends the number: the reading would
// join "1 2" into 12, a figure the text does not show.
qsizetype NumberEnd(TEditType Type, const QString& Text) {
  const bool amount = Type == etNum;
  bool digits = false, point = false, sign = false, exponent = false, exponentDigits = false;
  qsizetype i = 0;
  if (amount && i < Text.size() && (Text[i] == u'\\' || Text[i] == u'\u00A5')) ++i;
  for (; i < Text.size(); ++i) {
    const char16_t c = Text[i].unicode();
    const bool digit = c >= u'0' && c <= u'9';
    if (exponent) {
      if (digit) exponentDigits = true;
      else if (!((c == u'+' || c == u'-') && !exponentDigits)) break;
      continue;
    }
    if (digit) digits = true;
    else if ((c == u'+' || c == u'-') && !digits && !point && !sign) sign = true;
    else if (c == u' ' && digits) break;
    else if (c == u' ' || c == u',' || (amount && c == u'"')) continue;
    else if (amount && c == u'.' && !point) point = true;
    else if (amount && (c == u'e' || c == u'E')) exponent = true;
    else break;
  }
  return i;
}

// Whether the separators of a figure stand where grouping puts them: after every third digit
// of the whole part, counted from its end, and nowhere else. "12,34" or "0,5" (a decimal
// comma?) or "1,,234" shows no figure the reading could take for sure; grouping never puts a
// separator after a leading zero.
bool SeparatorsInPlace(const QString& Figure) {
  if (!Figure.contains(u',')) return true;
  static const QRegularExpression grouped(QStringLiteral("^[+-]?[1-9][0-9]{0,2}(?:,[0-9]{3})+([.eE][^,]*)?$"));
  return grouped.match(Figure).hasMatch();
}

// The number the reading takes from the front of Text, written as typing it would be (no
// blanks or quotes, no yen mark; a count without separators); empty when it holds no digit or
// a separator out of place.
QString LeadingNumber(TEditType Type, const QString& Text) {
  QString figure = Text.left(NumberEnd(Type, Text));
  figure.removeIf([](QChar c) { return c == u' ' || c == u'"' || c == u'\\' || c == u'\u00A5'; });
  if (!SeparatorsInPlace(figure)) return QString();
  if (Type == etInt) figure.remove(u',');
  const bool digit = std::any_of(figure.cbegin(), figure.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  return digit ? figure : QString();
}

// Whether the rest of a text after its number holds another figure, a sign or a control
// character: the text then shows a number the reading would not give.
bool HoldsOtherFigures(const QString& Rest) {
  return std::any_of(Rest.cbegin(), Rest.cend(), [](QChar c) {
    return c.isDigit() || c == u'+' || c == u'-' || c == u'\u2212' || c == u'\uFF0B' || c == u'\uFF0D' ||
           c.category() == QChar::Other_Control;
  });
}

}  // namespace

PasteRule PastedEditText(TEditType Type, const QString& Clip) {
  PasteRule r;
  // A cell copied from a spreadsheet or a line from a text ends in a line break: that break is
  // no second line.
  qsizetype end = Clip.size();
  while (end > 0 && (Clip[end - 1] == u'\r' || Clip[end - 1] == u'\n')) --end;
  const QString body = Clip.left(end);
  if (Type == etInt || Type == etNum) {
    // A number as typing it gives (a count: digits; an amount: separators and one point too),
    // and an amount written with an exponent, which the amount's reading takes.
    static const QRegularExpression count(QStringLiteral("^[+-]?[0-9]+$"));
    static const QRegularExpression amount(QStringLiteral("^[+-]?(?=[0-9,]*[0-9]|[0-9,]*\\.[0-9])[0-9,]*(\\.[0-9]*)?([eE][+-]?[0-9]+)?$"));
    const QString t = body.trimmed();
    const QRegularExpression& number = Type == etInt ? count : amount;
    r.Accepted = number.match(t).hasMatch() && SeparatorsInPlace(t);
    if (r.Accepted) {
      r.Text = t;
      return r;
    }
    // A number with words around it ("1,234円", "12個"): the figure the field's reading takes,
    // when it is the whole figure the text shows. Several lines, control characters, a second
    // figure or a sign after the number would be read as another number: refused.
    const QString figure = LeadingNumber(Type, t);
    r.Accepted = !figure.isEmpty() && number.match(figure).hasMatch() && !HoldsOtherFigures(t.mid(NumberEnd(Type, t))) &&
                 (Type == etInt ? ParseInt(t) == ParseInt(figure) : ParseShownAmount(t) == ParseShownAmount(figure));
    if (r.Accepted) r.Text = figure;
    return r;
  }
  qsizetype cut = body.indexOf(u'\r');
  const qsizetype lf = body.indexOf(u'\n');
  if (cut < 0 || (lf >= 0 && lf < cut)) cut = lf;
  r.Text = cut < 0 ? body : body.left(cut);
  r.LinesLeft = cut >= 0;
  return r;
}

QString PasteNotNumberMessage() { return QStringLiteral("数値ではない文字列は貼り付けできません。"); }

QString PasteTooLongMessage() { return QStringLiteral("桁数が多すぎるため貼り付けできません。"); }

bool TypesACharacter(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

namespace {

class TypedCharacters : public QObject {
 public:
  TypedCharacters(QObject* parent, std::function<bool(QKeyEvent*)> take) : QObject(parent), take_(std::move(take)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    return TypesACharacter(*key) && take_(key);
  }

 private:
  std::function<bool(QKeyEvent*)> take_;
};

}  // namespace

void OnTypedCharacter(QWidget* grid, std::function<bool(QKeyEvent*)> take) {
  if (grid != nullptr) grid->installEventFilter(new TypedCharacters(grid, std::move(take)));
}

QString PasteOneLineMessage() { return QStringLiteral("複数行の文字列のため、最初の行だけを貼り付けました。"); }

void PasteIntoEdit(QLineEdit* Edit) {
  if (auto* es = qobject_cast<TEditEs*>(Edit)) es->PasteFrom();
  else if (Edit) Edit->paste();
}

bool EditKeyAccepted(TEditType type, QChar key, const QString& text, int selStart, int selLength) {
  if (key.unicode() <= 32) return true;
  if (type != etInt && type != etNum) return true;
  if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) return true;
  if (IsSign(key)) return SignAccepted(text, selStart, selLength);
  if (type == etNum) {
    if (key == QLatin1Char(',')) return true;
    if (key == QLatin1Char('.')) return !text.contains(QLatin1Char('.')) || selLength >= text.size();
  }
  return false;
}

QString RegroupThousands(const QString& text, int& caret) {
  QString t = TrimControls(text);
  QString plain;
  plain.reserve(t.size());
  int newCaret = caret;
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] == QLatin1Char(',')) {
      if (i < caret) --newCaret;
      continue;
    }
    plain += t[i];
  }
  caret = newCaret;
  // Only a figure is grouped: a sign, digits and one point (or the start of one, as typed).
  // Anything else (an exponent pasted in, a blank typed between digits) shows without
  // separators: put among its letters they would show a figure that is not there ("1,e20").
  static const QRegularExpression figure(QStringLiteral("^[+-]?[0-9]*(\\.[0-9]*)?$"));
  if (!figure.match(plain).hasMatch()) return plain;
  const qsizetype point = plain.indexOf(QLatin1Char('.'));
  qsizetype p = point < 0 ? plain.size() + 1 : point + 1;  // 1-based position of the point
  // Only the whole part is grouped; a leading sign is not a digit.
  while (p > 5 || (p == 5 && !plain.isEmpty() && !IsSign(plain[0]))) {
    p -= 3;
    plain.insert(p - 1, QLatin1Char(','));
    if (p <= caret) ++caret;
  }
  return plain;
}

}  // namespace nk

std::function<uint32_t()> TEditEs::TickSource;

TEditEs::TEditEs(QWidget* parent) : QLineEdit(parent) {
  nk::CheckWholeCharacters(this);  // its key, composition, paste and drop handlers cut the input
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (FTypingLimit >= 0 && maxLength() != FRaisedLimit) {
      // The window set a limit of its own since (a grid editor moved to another column): that
      // one holds, not the one the long text replaced.
      FTypingLimit = -1;
    } else if (FTypingLimit >= 0 && text().size() <= FTypingLimit) {
      setMaxLength(FTypingLimit);
      FTypingLimit = -1;
    }
    Change();
    // A text the window sets while the user is elsewhere, or into a field that cannot be typed
    // into, shows from its start (a long name its beginning, not its end).
    if ((!hasFocus() || isReadOnly()) && g_typingInto != this) setCursorPosition(0);
  });
}

void TEditEs::SetEditType(TEditType value) {
  if (value == FFormat.EditType) return;
  FFormat.EditType = value;
  setAlignment((value == etNum ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

int TEditEs::AsInteger() const { return ParseInt(text()); }

void TEditEs::SetAsInteger(int value) {
  SetTextKeepModified(value != 0 ? QString::number(value) : FFormat.DisplayFormat);
}

long double TEditEs::AsFloat() const { return ParseShownAmount(text()); }

void TEditEs::SetAsFloat(long double value) {
  if (value != 0) {
    SetTextKeepModified(FormatValue(FFormat.Decimal, FFormat.LargeDecimal, kThousands, value, QString()));
  } else if (FFormat.DisplayFormat != QLatin1String("0")) {
    SetTextKeepModified(FFormat.DisplayFormat);
  } else {
    SetTextKeepModified(FormatValueZero(QString(), FFormat.Decimal, FFormat.LargeDecimal, 0, kThousands, QString()));
  }
}

TDateTime TEditEs::AsDateTime() const { return ParseDate(text(), FFormat.DisplayFormat); }

void TEditEs::SetAsDateTime(TDateTime value) { SetTextKeepModified(FormatDateText(FFormat.DisplayFormat, value)); }

void TEditEs::Loaded() { selectAll(); }

void TEditEs::PasteFrom(int Mode) {
  if (isReadOnly()) return;
  const QClipboard::Mode mode = Mode == 1 ? QClipboard::Selection : QClipboard::Clipboard;
  PasteText(QGuiApplication::clipboard()->text(mode));
}

void TEditEs::PasteText(const QString& Clip) {
  if (isReadOnly() || Clip.isEmpty()) return;
  nk::PasteRule rule = nk::PastedEditText(FFormat.EditType, Clip);
  const bool figure = FFormat.EditType == etInt || FFormat.EditType == etNum;
  // The field's text as the paste leaves it.
  const QString around = QString(text()).remove(hasSelectedText() ? selectionStart() : cursorPosition(),
                                                static_cast<int>(selectedText().size()));
  const QString whole = QString(around).insert(hasSelectedText() ? selectionStart() : cursorPosition(), rule.Text);
  if (rule.Accepted && figure) {
    // With the text around it, an amount still holds one point and a sign only at its start,
    // as typing it would.
    // (A field showing its zero text, a word, is left to the reading, as typing into it is.)
    // The separators are the field's own: it groups the figure afresh once the paste is in.
    const auto figureOnly = [](QString t) { return t.remove(u','); };
    const bool numberAround =
        TrimControls(around).isEmpty() || nk::PastedEditText(FFormat.EditType, figureOnly(around)).Accepted;
    if (numberAround) rule.Accepted = nk::PastedEditText(FFormat.EditType, figureOnly(whole)).Accepted;
  }
  if (!rule.Accepted) {
    ShowInfoMessage(nk::PasteNotNumberMessage());
    return;
  }
  // Qt cuts a paste at the length limit: a figure cut short is another figure. A pasted amount
  // goes in whole, as a text the window sets does (the window's range check reads all of it);
  // the limit holds typing again once the text fits it. A count has no exponent: its limit is
  // the largest count the window takes (payments, column widths), so a longer one is refused.
  if (FFormat.EditType == etInt && whole.size() > maxLength()) {
    ShowInfoMessage(nk::PasteTooLongMessage());
    return;
  }
  if (figure && whole.size() > maxLength()) {
    // (Qt sets the text afresh for a new limit, which drops the selection the paste replaces.)
    const int selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selLength = static_cast<int>(selectedText().size());
    RaiseLimit(static_cast<int>(whole.size()));
    setSelection(selStart, selLength);
  }
  insert(FittingWhole(rule.Text));
  if (rule.LinesLeft) ShowInfoMessage(nk::PasteOneLineMessage());
}

void TEditEs::SetTextWhole(const QString& value) {
  // Qt's setText cuts a text at maxLength, which would misread a long amount set by the window.
  if (value.size() > maxLength()) RaiseLimit(static_cast<int>(value.size()));
  setText(value);
}

QString TEditEs::FittingWhole(const QString& s, int replaced) const {
  const qsizetype room = maxLength() - text().size() + selectedText().size() + replaced;
  return nk::LeftWhole(s, room);
}

void TEditEs::RaiseLimit(int length) {
  if (FTypingLimit < 0) FTypingLimit = maxLength();
  FRaisedLimit = length;
  setMaxLength(length);
}

void TEditEs::SetTextKeepModified(const QString& value) {
  if (value == text()) return;
  const bool modified = isModified();
  SetTextWhole(value);
  setModified(modified);
}

bool TEditEs::UnreadableDate() const {
  TDateTime date = 0;
  return FKeepUnreadableDate && FFormat.EditType == etDate && !text().trimmed().isEmpty() &&
         !TryParseDate(text().trimmed(), date, FFormat.DisplayFormat);
}

void TEditEs::Normalize() {
  if (UnreadableDate()) return;
  FNormalizing = true;
  SetTextKeepModified(nk::NormalizedEditText(FFormat, text()));
  FNormalizing = false;
}

uint32_t TEditEs::Ticks() const { return TickSource ? TickSource() : SteadyTicks(); }

// ---------------------------------------------------------------------------------------------

void TEditEs::DoEnter() {
  Normalize();
  // All selected; a field that cannot be typed into keeps showing the start of its text.
  if (isReadOnly()) setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
  else selectAll();
  TempText = text();
  FEntered = true;
  if (OnEnter) OnEnter(this);
}

void TEditEs::DoExit() {
  QString t = UnreadableDate() ? text() : nk::NormalizedEditText(FFormat, text());
  if (FFormat.EditType == etStr) t = TrimRightSpaces(t);
  FNormalizing = true;
  SetTextKeepModified(t);
  FNormalizing = false;
  if (text() != TempText) setModified(true);
  deselect();
  FEntered = false;
  if (OnExit) OnExit(this);
}

void TEditEs::Change() {
  if (FInChange) return;
  if (FFormat.EditType == etNum) {
    int caret = cursorPosition();
    const QString grouped = nk::RegroupThousands(text(), caret);
    if (grouped != text()) {
      FInChange = true;
      SetTextKeepModified(grouped);
      FInChange = false;
    }
    setCursorPosition(caret);
  }
  if (OnChange) OnChange(this);
}

void TEditEs::KeyPress(QChar& Key) {
  if (Key == QLatin1Char('\r')) {
    if (FEnterKeyNextFocus) {
      Key = QChar();
      // The next control in tab order of the window that holds the field.
      focusNextChild();
      return;
    }
    Normalize();
  } else if (!nk::EditKeyAccepted(FFormat.EditType, Key, text(), selectionStart() < 0 ? cursorPosition() : selectionStart(),
                                  static_cast<int>(selectedText().size()))) {
    Key = QChar();
  }
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TEditEs::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
  // The clock counts from the program's start, not from the system's: a mouse-up in the first
  // half second must not pair with "no mouse-up yet" (0) into a double click.
  const uint32_t t = Ticks();
  if (MouseUpTime != 0 && t - MouseUpTime < 500u) {
    MouseUpTime = 0;
    if (OnDblClickEs) OnDblClickEs(this);
  } else {
    MouseUpTime = t == 0 ? 1 : t;
  }
}

// ---------------------------------------------------------------------------------------------
// Qt plumbing

// Pop-ups opened beside the field (calculator, calendars, pick lists) and switching windows do
// not count as leaving it: the field keeps its text and selection as they were.
static bool CountsAsFocusChange(Qt::FocusReason reason) {
  return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The first focus of a window arrives as its activation: the field is entered all the same.
void TEditEs::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (CountsAsFocusChange(event->reason()) || !FEntered) DoEnter();
}

namespace {

// The room a line edit gives its text: the style's contents rectangle less the text margins and
// the 2 pixels QLineEdit keeps on each side.
QRect TextRoom(const QLineEdit& e, QStyleOptionFrame& opt) {
  QRect r = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e);
  r = r.marginsRemoved(e.textMargins());
  return r.adjusted(2, 0, -2, 0);
}

}  // namespace

QString TEditEs::ShownText() const {
  const QString whole = displayText();
  if (EditType() != etNum || hasFocus() || whole.isEmpty()) return whole;
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  return nk::AmountTextInWidth(whole, fontMetrics(), TextRoom(*this, opt).width());
}

void TEditEs::paintEvent(QPaintEvent* event) {
  const QString shown = ShownText();
  if (shown == displayText()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame opt;
  initStyleOption(&opt);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
  p.drawText(TextRoom(*this, opt), static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::AlignVCenter,
             shown);
}

void TEditEs::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (CountsAsFocusChange(event->reason())) DoExit();
}

void TEditEs::keyPressEvent(QKeyEvent* event) {
  const TypingScope typing(this);
  int key = event->key();
  if (OnKeyDown) OnKeyDown(this, key, nk::ShiftStateOf(event->modifiers()));
  QString typed = event->text();
  // X11 gives Delete the text U+007F: it deletes, it types nothing.
  if (typed == QChar(0x7f)) typed.clear();
  if (typed.isEmpty() && event->matches(QKeySequence::Paste)) {  // Shift+Insert
    PasteFrom();
    event->accept();
    return;
  }
  if (typed.isEmpty()) {
    // Moving keys keep Qt's handling unless the key-down handler took them.
    if (key != 0) QLineEdit::keyPressEvent(event);
    return;
  }
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter || (typed.size() == 1 && typed[0].unicode() < 32)) {
    // Enter, Backspace, Escape and Ctrl shortcuts: the character goes through KeyPress, then,
    // unless swallowed, the key keeps Qt's handling (Enter and Escape reach the window's default
    // and cancel buttons that way).
    QChar k = enter ? QChar(u'\r') : typed[0];
    KeyPress(k);
    if (k.isNull()) {
      event->accept();
      return;
    }
    if (event->matches(QKeySequence::Paste)) {
      PasteFrom();
      event->accept();
      return;
    }
    if (key != 0) QLineEdit::keyPressEvent(event);
    return;
  }
  // insert() ignores read-only: a read-only field takes its value from its pick list or
  // calendar only, so typed characters reach the key-press handler and go no further.
  // A character of two units goes in whole: its first half alone would be a half character.
  QString pending;
  for (QChar ch : typed) {
    QChar k = ch;
    KeyPress(k);
    if (k.isNull() || isReadOnly() || IsControl(k)) continue;
    pending += k;
    if (k.isHighSurrogate()) continue;
    if (const QString fits = FittingWhole(pending); !fits.isEmpty()) insert(fits);
    pending.clear();
  }
  if (const QString fits = FittingWhole(pending); !fits.isEmpty()) insert(fits);
  event->accept();
}

void TEditEs::keyReleaseEvent(QKeyEvent* event) {
  int key = event->key();
  if (OnKeyUp) OnKeyUp(this, key, nk::ShiftStateOf(event->modifiers()));
  QLineEdit::keyReleaseEvent(event);
}

// Text composed with an input method (full-width digits, kana) passes the same filter as typed
// characters, one character at a time.
void TEditEs::inputMethodEvent(QInputMethodEvent* event) {
  const TypingScope typing(this);
  const QString commit = event->commitString();
  if (commit.isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString accepted;
  for (QChar ch : commit) {
    QChar k = ch;
    KeyPress(k);
    if (!k.isNull() && !IsControl(k)) accepted += k;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(FittingWhole(accepted, event->replacementLength()), event->replacementStart(),
                           event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

// The field's own menu pastes by the field's paste rule too.
void TEditEs::contextMenuEvent(QContextMenuEvent* event) {
  QPointer<QMenu> menu = createStandardContextMenu();
  if (!menu) return;
  // Qt names the menu's items only by their (translated) texts, each ending in its key.
  const QString pasteKey = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  for (QAction* a : menu->actions()) {
    if (a->objectName() != QLatin1String("edit-paste") && !a->text().endsWith(pasteKey)) continue;
    a->disconnect();
    connect(a, &QAction::triggered, this, [this] { PasteFrom(); });
  }
  menu->exec(event->globalPos());
  delete menu;
}

// Text dropped on the field goes in as a paste does.
void TEditEs::dropEvent(QDropEvent* event) {
  if (isReadOnly() || !event->mimeData()->hasText()) {
    QLineEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  deselect();
  setCursorPosition(cursorPositionAt(event->position().toPoint()));
  PasteText(event->mimeData()->text());
}

void TEditEs::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (OnMouseDown) {
    const QPoint p = event->position().toPoint();
    OnMouseDown(this, nk::MouseButtonOf(event->button()), nk::ShiftStateOf(event->modifiers(), event->buttons()),
                p.x(), p.y());
  }
}

void TEditEs::mouseReleaseEvent(QMouseEvent* event) {
  // The X11 selection pasted with the middle button goes by the field's paste rule.
  if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    PasteFrom(1);
    event->accept();
  } else {
    QLineEdit::mouseReleaseEvent(event);
  }
  const QPoint p = event->position().toPoint();
  if (OnClick && event->button() == Qt::LeftButton && rect().contains(p)) OnClick(this);
  MouseUp(nk::MouseButtonOf(event->button()), nk::ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}
