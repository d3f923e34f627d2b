#pragma once
// TCalcForm: the desk calculator of the main window. A small non-modal window that stays on top
// while the user works: four operations with an accumulator, a percent key that adds the
// consumption tax ("+税") when the data set has a tax rate, a 13-character display, and cut, copy
// and paste of the display through the edit panel that a click on the display opens.
//
// At most one calculator exists; ExecuteCalc only brings an open one forward. The window frees
// itself when closed and remembers where it was, so the next one opens there (for the whole
// run of the program). The arithmetic is nk::CalcEngine (controls/CompoEsCalc.h), shared with
// the pop-up calculator of the amount fields.
#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>

#include "controls/AmountFit.h"
#include "controls/CompoEsCalc.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class TCalcForm : public QDialog {
  Q_OBJECT

 public:
  TCalcForm(int taxRate, int taxMode, QWidget* parent = nullptr);

  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  // A key by its tag: 0..9 digits, 10 point, 12 clear, 13 clear entry, 14 back space,
  // 15 percent or plus tax, 16..19 the operations, 20 equals.
  void CalcBtnClick(int Tag);
  // A typed character; Esc closes the window.
  void FormKeyPress(QChar Key);

  // The key of a tag (nullptr for 11 and unknown tags).
  QToolButton* Key(int Tag) const;

  // State the Part names.
  bool CalcMode() const { return FEngine.Typing(); }
  int CalcOper() const { return FEngine.PendingOperator(); }
  long double CalcNum0() const { return FEngine.Accumulator(); }

  // Components.
  nk::TAmountLabel* CalcNum = nullptr;  // the display ("#" marks for a figure wider than it)
  QFrame* Bevel1 = nullptr;   // its frame
  QFrame* EditPanel = nullptr;
  QPushButton* CutBtn = nullptr;
  QPushButton* CopyBtn = nullptr;
  QPushButton* PasteBtn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildKeys();
  void BuildEditPanel();
  void ShowState();
  void CalcNumMouseUp();
  void EditCommand(int item);

  nk::CalcEngine FEngine;
  int FTaxRate;
  std::array<QToolButton*, 21> FKeys{};
};

// Opens the calculator at (Left, Top) in screen coordinates the first time in this run, else where
// the last one was closed; brings an open one forward instead. The tax rate (percent) and tax mode
// (0 none, 1 half up, 2 down, 3 up) apply to the window made now.
void ExecuteCalc(int Left, int Top, int TaxRate, int TaxMode);

namespace nk {

// The display text of a value: "0" for 0; otherwise up to ten decimals without trailing zeros
// and a "," before every group of three digits of the whole part.
QString FormatCalcValue(long double Value);

// The calculator window while it is open, else nullptr.
TCalcForm* CalcWindow();
// Where the calculator opens below a speed-bar button at screen rectangle button: centred under
// it as the window of 129 pixels the layout assumes (x rounded toward zero).
QPoint CalcPlaceBelow(const QRect& button);
// Forgets the remembered position and closes an open calculator (the state at start-up; tests).
void ResetCalcState();

}  // namespace nk
