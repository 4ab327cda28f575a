#pragma once
// The menu's music and sound-effects switches. Kept in the device's
// key-value store like the unlocks (a key holding 1 means switched off, so a
// fresh install plays everything) and applied as the engine's sound levels,
// which every backend's mixer honours.
namespace frame {

enum class SoundSetting { Music, Effects };

bool soundOn(SoundSetting s);
void setSoundOn(SoundSetting s, bool on);
// The stored switches onto the engine's levels; every scene does this when
// it starts, so a scene started on its own obeys them too.
void applySoundSettings();

}  // namespace frame
