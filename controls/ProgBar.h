#pragma once
// The one progress window of the program. Long operations drive it through the plain routines
// below; the window itself is private to this unit, so exactly one exists at a time and callers
// never hold it. Work below a caller-given minimum shows no window at all; above it the window
// appears at the open and stays up at least half a second from then: a close before that leaves
// it standing, its bar running full, until the time is up (or another window appears), while the
// caller goes on at once.
//
// Protocol: one ProgBarOpen or ProgBarOpenDate, any number of ProgBarStep, exactly one
// ProgBarClose. A message box shown meanwhile is enclosed in ProgBarHide ... ProgBarShow so the
// stay-on-top window does not cover it. Every open and step lets the application process its
// pending events, so callers must expect other windows' paint, timer and input handling in between.
#include <QDialog>
#include <QString>

#include <cstdint>

#include "platform/DateTime.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace nk {

// The bookkeeping of one progress run, apart from any window: how much work is done and how many
// of the bar's 100 steps that is worth.
struct ProgBarCounter {
  int FormType = 0;        // 0 = count mode (ProgBarOpen), 1 = date mode (ProgBarOpenDate)
  int64_t DoneCount = 0;   // units of work done, or days into the range in date mode
  int BarPosition = 0;     // bar steps shown so far; may pass 100 (the bar then stays full)
  double StepSize = 0;     // units of work per bar step: total / 100
  TDateTime StartDate = 0; // range of a date-mode run
  TDateTime EndDate = 0;

  // Count mode: adds Count, or with IsAbsolute raises the done count to Count (never lowers it).
  void AddCount(int count, bool isAbsolute);
  // Date mode: the done count becomes the days from the start date to `date`, both counted.
  void ReachDate(TDateTime date);
  // The bar position the done count calls for: the first position p >= BarPosition for which
  // DoneCount > p x StepSize no longer holds. A run with no work per step (StepSize <= 0)
  // fills the bar once instead of stepping forever.
  int TargetPosition() const;
};

// Days from start to end, both counted (rounded to whole days); 0 or less when end < start.
int64_t ProgBarDays(TDateTime startDate, TDateTime endDate);

}  // namespace nk

// The window: a message line, a small picture and a bar of 100 steps. A cancel button is offered
// only where the caller asks for it (nk::ProgBarOfferCancel); the hourglass cursor is on from the window's first showing until it is destroyed.
class TProgBarForm : public QDialog {
  Q_OBJECT
 public:
  explicit TProgBarForm(QWidget* parent = nullptr);
  ~TProgBarForm() override;
  // Takes the hourglass cursor away (the work is done; the window may still be standing).
  void EndHourGlass();

  QLabel* MsgLabel = nullptr;
  QLabel* Image1 = nullptr;
  QPushButton* DummyBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool FHourGlass = false;  // this window has put up the hourglass cursor
};

void ProgBarOpen(QWidget* Form, const QString& Caption, int Total, int MinTotal, bool Cancelable);
void ProgBarOpenDate(QWidget* Form, const QString& Caption, int MinDays, TDateTime StartDate,
                     TDateTime EndDate, bool Cancelable);
bool ProgBarStep(const QString& Text, int Count, bool IsAbsolute);
bool ProgBarCancelled();
void ProgBarClose();
void ProgBarHide();
void ProgBarShow();

namespace nk {

// The open progress window, or none (also none when the last open stayed below its minimum, and
// after the close while the closed window waits out its minimum showing time).
TProgBarForm* ProgBarWindow();
// For a process that runs the data path without a screen (the benchmark driver): opens keep the
// bookkeeping but never make a window, so nothing waits out a window's minimum showing time.
void SetProgBarWindowless(bool windowless);
// The bookkeeping of the last open.
const ProgBarCounter& ProgBarProgress();
// Shows the Cancel button on the window the last open made (nothing without one). A click on it,
// Escape or the close box then sets the cancelled flag, which ProgBarStep returns and
// ProgBarCancelled reports until the next open; the caller stops at its next step and closes.
void ProgBarOfferCancel();
// The last open's window offers its Cancel button.
bool ProgBarCancelOffered();

}  // namespace nk
