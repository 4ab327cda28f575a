/*
 * Keeps its object across scene loads and finds the "BGS" audio source.
 */
#include "frame/bgs.h"

#include "frame/game.h"

namespace frame {

void BGS::start() { game::engine().keepAcrossLoads(gameObject()); }

platform::AudioSource* music() { return game::audio("BGS"); }

SUGARPLUM_COMPONENT(BGS)

}  // namespace frame
