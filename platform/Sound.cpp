#include "platform/Sound.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace nk {

namespace {

// The ALSA player, started detached with the file as its only argument (no shell).
void PlayWithSystemPlayer(const QString& waveFile) {
  if (!QFileInfo(waveFile).isFile()) return;
  const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
  if (player.isEmpty()) return;
  QProcess::startDetached(player, {QStringLiteral("-q"), waveFile});
}

}  // namespace

SoundCalls& SoundServices() {
  static SoundCalls calls = [] {
    SoundCalls c;
    c.PlayAsync = PlayWithSystemPlayer;
    return c;
  }();
  return calls;
}

void ResetSoundCalls() { SoundServices().PlayAsync = PlayWithSystemPlayer; }

void PlaySoundAsync(const QString& waveFile) {
  if (SoundServices().PlayAsync) SoundServices().PlayAsync(waveFile);
}

}  // namespace nk
