#pragma once
// The pop-up calculator of the amount fields: a four-function pocket calculator with a pending
// operator, a percent key that becomes a "+税" (add consumption tax) key when a tax rate is set,
// cut, copy and paste of its 13-character display, and the result handed back through a
// callback when the user presses Enter or "＝".
//
// The arithmetic is CalcEngine, free of any window; CalcForm draws it and turns clicks and keys
// into key codes; TCalcEs is the program's component that opens it beside a field.
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

#include "controls/CompoEsPopup.h"

class QLineEdit;

// Result callback: Sender is the field the calculator was opened for, V the displayed value.
using TCalcEvent = std::function<void(QObject* Sender, long double V)>;

namespace nk {

// Key codes of the calculator; every key carries one.
enum CalcKeyCode : int {
  ckPoint = 10,       // digits are 0 .. 9
  ckClear = 12,       // clear all
  ckClearEntry = 13,
  ckBackSpace = 14,
  ckPercent = 15,     // "+税" while a tax rate is set
  ckPlus = 16,
  ckMinus = 17,
  ckTimes = 18,
  ckDivide = 19,
  ckEquals = 20,
};

// Typing and results never make the display longer than this; the field's value or a paste may
// be longer and is kept whole.
constexpr int kCalcDisplayMax = 13;
// Shown instead of results of 1e10 or more, or -1e9 or less.
inline constexpr char16_t kCalcOverflow[] = u"Overflow";

// Calculator arithmetic. Values are long double; the display is the text the user sees, and the
// value of the display is always read back from that text (as the user would read it).
class CalcEngine {
 public:
  CalcEngine(int taxRate = 0, int taxMode = 0) : FTaxRate(taxRate), FTaxMode(taxMode) {}

  // Starts from a field's text: nothing typed, no operator, accumulator 0.
  void Start(const QString& fieldText);
  // One key (codes 0 .. 20; 11 and unknown codes do nothing).
  void Press(int code);

  const QString& Display() const { return FDisplay; }
  // Cut and paste replace the display.
  void SetDisplay(const QString& text) { FDisplay = text; }
  long double DisplayValue() const;
  bool IsOverflow() const { return FDisplay == QStringView(kCalcOverflow); }

  bool Typing() const { return FCalcMode; }
  int PendingOperator() const { return FCalcOper; }  // 0 or ckPlus .. ckDivide
  long double Accumulator() const { return FCalcNum0; }
  bool TaxKey() const { return FTaxRate != 0; }

  // x with up to 10 decimals, trailing zeros and a bare point removed, "," every three digits
  // of the whole part; the empty text for 0.
  static QString FormatDisplay(long double x);
  // The value a paste of Clip gives the display, by the rule an amount field pastes with: a
  // text the field would refuse ("12-3", "１２３", "1 2") has no figure, 0.
  static long double PastedValue(const QString& clip);
  // Key code of a typed character, -1 for characters the calculator ignores.
  static int KeyOfChar(QChar c);

 private:
  void Operate(int code, const QString& typed);

  int FTaxRate = 0;
  int FTaxMode = 0;
  QString FDisplay;          // the display's text
  bool FCalcMode = false;    // a number is being typed
  int FCalcOper = 0;         // pending operator, 0 = none
  long double FCalcNum0 = 0; // the accumulator
};

// One key of the calculator window.
struct CalcKey {
  int Code = 0;       // key code, or -1 for the close button
  QRect Rect;         // in window coordinates
  QString Caption;
  int Group = 2;      // 1: stays down while its operator is pending; 2: down while held
};

// The calculator window. With a callback (Titled false) it has no title bar; without one it shows
// the title "電卓" and a close button and never delivers a result.
class CalcForm : public PopupForm {
  Q_OBJECT
 public:
  CalcForm(int taxRate, int taxMode, bool titled, QWidget* parent = nullptr);

  CalcEngine& Engine() { return FEngine; }
  const std::vector<CalcKey>& Keys() const { return FKeys; }
  // Key rectangle by code (-1: the close button); empty when there is no such key.
  QRect KeyRect(int code) const;
  QRect DisplayRect() const;
  bool MenuShown() const { return FMenuShown; }
  // Edit menu entries: 0 cut, 1 copy, 2 paste.
  QRect MenuRect(int item) const;
  bool MenuEnabled(int item) const { return FMenuEnabled[item]; }
  int TitleHeight() const { return FTitleHeight; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void PopupMouseDown(const QPoint& pos) override;
  void PopupMouseUp(const QPoint& pos) override;

 private:
  void BuildKeys();
  void PressKey(int code);
  // Index into FKeys of the key at pos in hit-test order, -1 when none.
  int KeyAt(const QPoint& pos) const;
  void ToggleMenu();
  bool MenuCommand(const QPoint& pos);

  CalcEngine FEngine;
  bool FTitled;
  int FTitleHeight;
  std::vector<CalcKey> FKeys;
  int FHeldKey = -1;       // index of a group-2 key drawn pressed while the button is held
  bool FMenuShown = false;
  bool FMenuEnabled[3] = {false, false, false};
};

}  // namespace nk

// The component the windows use: TaxRate (percent) and TaxMode (rounding of the tax: 0 none,
// 1 half up, 2 down, 3 up) come from the data set's settings.
class TCalcEs : public QObject {
  Q_OBJECT
 public:
  explicit TCalcEs(QObject* owner = nullptr);

  int TaxRate() const { return FTaxRate; }
  void SetTaxRate(int value);   // negative values are ignored
  int TaxMode() const { return FTaxMode; }
  void SetTaxMode(int value);   // values outside 0..3 are ignored

  // Opens the calculator for PEdit, starting from its value, and returns when it has closed.
  // CalledForm (may be null) is repainted once after the calculator shows. A confirmed result
  // calls Calcurated(PEdit, value) after the window has gone; without Calcurated the calculator
  // is a plain one with a title bar and delivers nothing. Does nothing while already open.
  void Execute(QWidget* CalledForm, QLineEdit* PEdit, TCalcEvent Calcurated);

  // The window while it is open (for tests and for the pop-up's own use).
  nk::CalcForm* Form() const { return FCalcForm; }

 private:
  nk::CalcForm* FCalcForm = nullptr;
  int FTaxRate = 0;
  int FTaxMode = 0;
};
