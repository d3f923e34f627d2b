#pragma once
// TBackupForm: the small progress window shown while a packed data-set file is written or read.
// A borderless, stay-on-top window: an optional splash image at the top and below it a band with
// the packed file's name, the entry in work, its position "%d/%d" and the progress bar. Escape
// closes it, which the packer and unpacker take as the user's cancel.
#include <QDialog>
#include <QString>
#include <QtGlobal>

class QLabel;

// The tick (nk::Ticks) at which the current progress window appeared: its bar fills no faster
// than that time allows.
extern qint64 ProgressStartTick;
class QProgressBar;

class TBackupForm : public QDialog {
  Q_OBJECT
 public:
  // Height of the band below the image; width of the window when no image is shown.
  static constexpr int kBandHeight = 100;
  static constexpr int kPlainWidth = 360;
  // The bar fills at most one step per kMsPerStep since ProgressStartTick (full after 500 ms);
  // a step that leaves it past the half waits kPauseMs, so that the last entries of a short run
  // can be read.
  static constexpr int kMsPerStep = 5;
  static constexpr int kPauseMs = 100;
  // The least time the window shows.
  static constexpr int kMinShowMs = 500;

  // Builds the window (with the image at splashImage when that is not empty and loads) and shows
  // it, centred in the work area of the screen that holds owner (the primary screen without one).
  TBackupForm(QWidget* owner, const QString& caption, const QString& splashImage);
  ~TBackupForm() override;

  // Moves the bar to Percent (0..100), or to where the time since ProgressStartTick allows when
  // that is less; past the half, then waits kPauseMs.
  void SetProgress(int Percent);
  // Keeps the window up until kMinShowMs have passed since ProgressStartTick, the bar running
  // full meanwhile, and sets it full once more.
  void WaitOutMinimum();

  // Shows the entry in work and its position.
  void SetEntry(const QString& name, int position, int count);

  QLabel* Image1 = nullptr;
  QLabel* Msg1 = nullptr;  // the packed file's name
  QLabel* Msg2 = nullptr;  // the entry in work, right-aligned
  QLabel* Msg3 = nullptr;  // "%d/%d"
  QLabel* Icon1 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;

 private:
  bool cursorSet_ = false;
};
