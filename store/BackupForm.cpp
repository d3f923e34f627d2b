/*
 * Builds and drives a small progress window whose bar is held back by the clock. The constructor
 * lays out the controls and shows the window; callers then report entries through SetEntry and
 * progress through SetProgress, and can finish with WaitOutMinimum. Both timed methods measure
 * from the shared ProgressStartTick, which the form reads but does not set.
 */
#include "store/BackupForm.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QStyle>

#include <algorithm>

#include "platform/TickClock.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"

qint64 ProgressStartTick = 0;

namespace {

// Band layout in pixels, from the top of the band.
constexpr int kMargin = 18;
constexpr int kMsg1Top = 12;
constexpr int kMsg2Top = 34;
constexpr int kBarTop = 57;
constexpr int kBarHeight = 15;
constexpr int kTextHeight = 16;
constexpr int kPosWidth = 64;
constexpr int kIconSize = 16;


}  // namespace

TBackupForm::TBackupForm(QWidget* owner, const QString& caption, const QString& splashImage)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(caption);
  QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
  f.setPixelSize(12);
  setFont(f);

  Image1 = new QLabel(this);
  QPixmap splash;
  // A file that fails to load leaves the pixmap null, which gives the same plain layout as an
  // empty name.
  if (!splashImage.isEmpty()) splash.load(nk::ResolveFileCase(splashImage));
  const bool withImage = !splash.isNull();
  const int width = withImage ? splash.width() : kPlainWidth;
  const int bandTop = withImage ? splash.height() : 0;
  if (withImage) {
    Image1->setPixmap(splash);
    Image1->setGeometry(0, 0, splash.width(), splash.height());
  } else {
    Image1->hide();
  }
  setFixedSize(width, bandTop + kBandHeight);

  Msg1 = new QLabel(this);
  Msg1->setGeometry(kMargin, bandTop + kMsg1Top, width - 2 * kMargin, kTextHeight);
  Icon1 = new QLabel(this);
  Icon1->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(kIconSize, kIconSize));
  Icon1->setGeometry(kMargin, bandTop + kMsg2Top, kIconSize, kIconSize);
  Msg2 = new QLabel(this);
  Msg2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Fills the room between icon and position: at width 360 it starts at x 34, is 244 wide and ends
  // at 278, where Msg3 begins.
  Msg2->setGeometry(kMargin + kIconSize, bandTop + kMsg2Top, width - 2 * kMargin - kIconSize - kPosWidth, kTextHeight);
  Msg3 = new QLabel(this);
  Msg3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Msg3->setGeometry(width - kMargin - kPosWidth, bandTop + kMsg2Top, kPosWidth, kTextHeight);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setGeometry(kMargin, bandTop + kBarTop, width - 2 * kMargin, kBarHeight);

  // Centred in the work area of the monitor the program chose last, whatever the owner.
  TRect area;
  GetWorkArea(area);
  if (area.Width() > 0) move(area.Left + (area.Width() - width) / 2, area.Top + (area.Height() - height()) / 2);
  // Qt stacks override cursors, so this push needs exactly one restore; cursorSet_ makes the
  // destructor do it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cursorSet_ = true;
  show();
}

TBackupForm::~TBackupForm() {
  if (cursorSet_) QApplication::restoreOverrideCursor();
}

void TBackupForm::SetProgress(int Percent) {
  const qint64 elapsed = std::max<qint64>(0, nk::Ticks().Now() - ProgressStartTick);
  // Rounds to the nearest step: 253 ms gives 255 / 5 = 51. With Percent at 80 the bar then shows
  // 51 and, being past 50, costs a pause.
  const qint64 allowed = (elapsed + kMsPerStep / 2) / kMsPerStep;
  ProgressBar1->setValue(static_cast<int>(std::clamp<qint64>(std::min<qint64>(Percent, allowed), 0, 100)));
  if (ProgressBar1->value() > 50) nk::Ticks().Wait(kPauseMs);
}

void TBackupForm::WaitOutMinimum() {
  while (nk::Ticks().Now() - ProgressStartTick < kMinShowMs) {
    SetProgress(100);
    // Before the half the bar moves on with time alone: wait for its next step.
    if (ProgressBar1->value() <= 50) nk::Ticks().Wait(kMsPerStep);
  }
  // By now at least 500 ms have gone, so the time limit allows 100. This call also pauses for
  // kPauseMs, even when the loop never ran.
  SetProgress(100);
}

void TBackupForm::SetEntry(const QString& name, int position, int count) {
  Msg2->setText(name);
  Msg3->setText(QString::asprintf("%d/%d", position, count));
}
