// Scene 6, freezing: the mold dragged into the freezer goes through the
// shared freezer step; inside, the syrup sets and the candy drops out.
#include "components/freezer.h"
#include "lines/candy/candy_look.h"
#include "lines/candy/drag60.h"

namespace lines::candy {

using game::find;

void Drag60::intoFreezer() {
  components::freezerDrop(*this, &Drag60::baraf);
  game::playParticles("10");  // a puff of cold as it goes in
}

void Drag60::baraf() { components::freezerRun(*this, &Drag60::barcomp); }

void Drag60::barcomp() {
  game::destroy("Liq");
  components::freezerOpen("Btn");
  game::setSprite("Liqnew", syrupSprite());
  game::scaleNow(find("Liqnew"), {1, 1, 1});
  // The same syrup, set: a frosty sheen shows that it froze.
  game::tweens().scale(find("Frost"), {1, 1, 1}, 0.5f).ease(game::Ease::OutBack);
  platform::GameObject* mold = find("Mold");
  game::tweens().moveY(mold, -2.21f, 1).delay(0.5f).ease(game::Ease::OutBounce);
  // It went in squashed into the freezer's depth; it comes out whole.
  game::tweens().scale(mold, {1, 1, 1}, 1).delay(0.5f).ease(game::Ease::OutBounce);
}

}  // namespace lines::candy
