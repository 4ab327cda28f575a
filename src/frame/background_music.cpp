#include "frame/background_music.h"

#include "frame/game.h"

namespace frame {

// Its source is the one heard at the music level.
void BackgroundMusic::start() {
  game::engine().keepAcrossLoads(gameObject());
  if (auto* a = gameObject()->get<platform::AudioSource>()) a->music = true;
}

platform::AudioSource* music() { return game::audio("BGS"); }

SUGARPLUM_COMPONENT(BackgroundMusic, "BGS")

}  // namespace frame
