/*
 * Turns two stored switches into engine sound levels of 0 or 1. A change is stored before it is
 * applied, because applySoundSettings reads both switches back from the store.
 */
#include "frame/sound_settings.h"

#include "frame/game.h"

namespace frame {

namespace {

constexpr int kOff = 1;

const char* keyOf(SoundSetting s) { return s == SoundSetting::Music ? "MusicOff" : "EffectsOff"; }

}  // namespace

bool soundOn(SoundSetting s) { return game::storedInt(keyOf(s)) != kOff; }

void setSoundOn(SoundSetting s, bool on) {
  game::storeInt(keyOf(s), on ? 0 : kOff);
  applySoundSettings();
}

void applySoundSettings() {
  game::engine().soundLevels = {soundOn(SoundSetting::Music) ? 1.f : 0.f, soundOn(SoundSetting::Effects) ? 1.f : 0.f};
}

}  // namespace frame
