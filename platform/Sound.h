#pragma once
// Short sounds the program plays without waiting (the chime after an Edy card was read). The
// stack has no multimedia library: the sound goes through one replaceable call, whose default
// hands the file to the system's own player when one is installed and otherwise stays silent.
// Tests replace the call to see which sound was asked for.
#include <QString>

#include <functional>

namespace nk {

struct SoundCalls {
  // Starts playing the wave file and returns at once; a missing file or player plays nothing.
  std::function<void(const QString& waveFile)> PlayAsync;
};

SoundCalls& SoundServices();
// Back to the default player.
void ResetSoundCalls();

// Plays through SoundServices().
void PlaySoundAsync(const QString& waveFile);

}  // namespace nk
