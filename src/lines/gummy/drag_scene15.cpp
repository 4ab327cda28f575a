// Scene 15, freezing: the mold goes into the freezer, the bar runs, and the
// door opens on the set gummies.
#include "components/freezer.h"
#include "frame/game.h"
#include "lines/gummy/draggummy.h"
#include "lines/gummy/gummy_names.h"
#include "lines/gummy/script_gummy_freezerrrr.h"

namespace lines::gummy {

using game::find;
using game::tweens;

void Draggummy::intoFreezer(int) {
  if (ScriptGummyFreezerrrr* scene = freezingScene()) scene->takeOverMold();
  components::freezerDrop(*this, &Draggummy::baraf);
}

void Draggummy::baraf() { components::freezerRun(*this, &Draggummy::barcomp); }

// Set: the liquid gummies turn into the set ones, and the mold drops out.
void Draggummy::barcomp() {
  for (int k = 1; k <= 4; ++k) {
    game::setSprite(liqSet(k), gummySprite());
    game::scaleNow(find(liqSet(k)), {1, 1, 1});
    game::destroy(liq(k));
  }
  platform::GameObject* mold = find(freezerMold(moldNumber()));
  tweens().scale(mold, {0.9f, 0.9f, 0.9f}, 1).delay(0.5f).ease(game::Ease::InElastic);
  tweens().moveY(mold, -2.28f, 1).delay(0.5f).ease(game::Ease::InElastic);
  components::freezerOpen("Next");
}

}  // namespace lines::gummy
