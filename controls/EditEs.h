#pragma once
// TEditEs: the one-line input field of every window. Its EditType decides which typed characters
// it takes (keyboard and input method alike), how the text is normalised when the field gains and
// loses the focus, and, for amounts, keeps thousands separators in step while the user types.
// Values are read and written through AsInteger, AsFloat and AsDateTime, so that windows never
// format numbers or dates themselves. Enter moves to the next control; two mouse-ups within
// 500 ms raise OnDblClickEs (the windows open the calculator, calendars or pick lists with it).
#include <QLineEdit>

class QKeyEvent;

#include <cstdint>
#include <functional>

#include "platform/DateTime.h"
#include "platform/Events.h"

enum TEditType { etStr, etInt, etNum, etDate, etNone };

namespace nk {

// The rules of the field as pure functions (the field applies them; tests call them directly).
struct EditFormat {
  TEditType EditType = etStr;
  uint8_t Decimal = 0;       // fewest decimals shown by etNum
  uint8_t LargeDecimal = 0;  // most decimals kept by etNum
  QString DisplayFormat;     // etDate: the date format; etInt, etNum: the zero text
};

// The text as the field shows it after entering, leaving or Enter (without the trailing-blank
// trim that leaving an etStr field adds).
QString NormalizedEditText(const EditFormat& format, const QString& text);

// Whether a typed character may go into a field of that type, given the text and selection.
bool EditKeyAccepted(TEditType type, QChar key, const QString& text, int selStart, int selLength);

// What a paste of Clip puts into a field of Type: an amount or count field takes a number, or the
// figure its reading takes from a number written with words ("1,234円" gives 1,234), unless the
// text shows another figure (several lines, a control character, a second number, a blank
// between digits, separators out of their grouping places); every other field one line.
// Accepted false: the field takes nothing. LinesLeft: a text field took the first of several
// lines.
struct PasteRule {
  bool Accepted = true;
  QString Text;
  bool LinesLeft = false;
};
PasteRule PastedEditText(TEditType Type, const QString& Clip);
// The message of a paste an amount or count field refuses, of a count longer than its field
// takes, and of one a text field cut to a line.
QString PasteNotNumberMessage();
QString PasteTooLongMessage();
QString PasteOneLineMessage();

// A paste into the focused edit (the Edit menu's command): a TEditEs takes it by its rule.
void PasteIntoEdit(QLineEdit* Edit);

// Whether a key types a character into a field: printable text, with neither Ctrl, Alt nor Meta
// held.
bool TypesACharacter(const QKeyEvent& event);
// Hands each key press on `grid` that types a character to `take` before the grid sees it; the
// grid gets the key only when `take` returns false. A grid whose cell editor is placed a turn of
// the event loop after the cursor moved gives the editor the keys typed in that turn with it.
void OnTypedCharacter(QWidget* grid, std::function<bool(QKeyEvent*)> take);

// The amount text with its separators put back after a change; a text that is no figure (an
// exponent, a blank between digits) is given without separators. caret is the number of
// characters before the caret and is moved with the text.
QString RegroupThousands(const QString& text, int& caret);

}  // namespace nk

class TEditEs : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEditEs(QWidget* parent = nullptr);

  TEditType EditType() const { return FFormat.EditType; }
  // True while entering or leaving the field rewrites its text in normal form (the same value,
  // not an edit).
  bool Normalizing() const { return FNormalizing; }
  // A date the field cannot read stays as typed on entering and leaving, for its owner to refuse
  // (by default it is rewritten as no date).
  void SetKeepUnreadableDate(bool value) { FKeepUnreadableDate = value; }
  // Right-justifies amounts, left-justifies everything else.
  void SetEditType(TEditType value);
  uint8_t Decimal() const { return FFormat.Decimal; }
  void SetDecimal(uint8_t value) { FFormat.Decimal = value; }
  uint8_t LargeDecimal() const { return FFormat.LargeDecimal; }
  void SetLargeDecimal(uint8_t value) { FFormat.LargeDecimal = value; }
  const QString& DisplayFormat() const { return FFormat.DisplayFormat; }
  void SetDisplayFormat(const QString& value) { FFormat.DisplayFormat = value; }
  bool EnterKeyNextFocus() const { return FEnterKeyNextFocus; }
  void SetEnterKeyNextFocus(bool value) { FEnterKeyNextFocus = value; }

  QString AsString() const { return text(); }
  void SetAsString(const QString& value) { SetTextKeepModified(value); }
  // Sets a text whole, also one longer than the field's length limit: the limit stops typing,
  // and holds again once the text fits it.
  void SetTextWhole(const QString& value);
  // Lenient reading (0 for nothing numeric); 0 is written as DisplayFormat.
  int AsInteger() const;
  void SetAsInteger(int value);
  // Lenient reading of the whole text, separators aside (ParseShownAmount); writing groups
  // thousands with Decimal..LargeDecimal decimals, and writes a zero as DisplayFormat, or as "0" /
  // "0.00.." when DisplayFormat is "0".
  long double AsFloat() const;
  void SetAsFloat(long double value);
  // Read by DisplayFormat (0 for an invalid date); the zero date writes an empty text.
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value);

  // Pastes the clipboard's text (Mode: the clipboard or the X11 selection) by PastedEditText:
  // a text the field does not take leaves it as it was, with a message.
  void PasteFrom(int Mode = 0);
  void PasteText(const QString& Clip);

  // What the field draws: an amount field (etNum) without the focus whose figure is wider than
  // its room shows "#" marks (AmountTextInWidth), never a figure cut at one end; the text itself
  // stays whole. Otherwise the text.
  QString ShownText() const;

  bool Modified() const { return isModified(); }
  void SetModified(bool value) { setModified(value); }

  // The next mouse-up cannot complete a double click (called when an in-place field is set up
  // afresh for another grid cell).
  void ClearTickCount() { MouseUpTime = 0; }
  // Selects the whole text. Not run when a window is built: Qt shows the selection of a field
  // without the focus, and entering the field selects all of it anyway.
  void Loaded();

  // Milliseconds of a steady clock; tests replace the source to time double clicks.
  static std::function<uint32_t()> TickSource;

  TNotifyEvent OnDblClickEs;
  TNotifyEvent OnChange;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TNotifyEvent OnClick;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

 protected:
  virtual void DoEnter();
  virtual void DoExit();
  virtual void Change();
  // The key filter and Enter; a rejected character becomes the null character.
  virtual void KeyPress(QChar& Key);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Normalize();
  bool UnreadableDate() const;
  // setText clears Qt's modified flag; the field's Modified flag changes only where it says so.
  void SetTextKeepModified(const QString& value);
  // Lets a text of length stand whole: the limit typing had is kept to hold again once the text
  // fits it.
  void RaiseLimit(int length);
  // What of `s` the field has room for in place of its selection (and `replaced` units more),
  // cut on a whole character, so the field's own cut never parts one (which would cost the undo).
  QString FittingWhole(const QString& s, int replaced = 0) const;
  uint32_t Ticks() const;

  nk::EditFormat FFormat;
  bool FEnterKeyNextFocus = true;
  uint32_t MouseUpTime = 0;  // tick of the last mouse-up that did not complete a double click
  QString TempText;          // the text as it stood when the field last gained the focus
  bool FInChange = false;    // the text is being regrouped
  int FTypingLimit = -1;     // the length limit while a longer text set whole stands, else -1
  int FRaisedLimit = -1;     // the limit set for that longer text
  bool FKeepUnreadableDate = false;
  bool FNormalizing = false;  // the text is being rewritten in normal form on entering or leaving
  bool FEntered = false;     // entered and not left (switching windows or a pop-up is no leaving)
};
