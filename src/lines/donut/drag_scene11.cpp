// Scene 11, decorating: the glitter bottle emptied over the donut.
#include <array>

#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/donut/drag.h"

namespace lines::donut {

using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {
// The bottle shakes its glitter out along these points, one per second.
constexpr std::array<Vec3, 4> kShake{{{0.476f, 0.668f, 0}, {-0.215f, 1.704f, 0}, {0.388f, 2.884f, 0}, {1.958f, 2.521f, 0}}};
}  // namespace

void Drag::pourGlitter() {
  components::consume(*this);
  // The tilt waits half a second and takes another half, so topi starts one second after this
  // call.
  tweens().rotate(find("Bottle"), {0, 0, 80}, 0.5f).delay(0.5f).onComplete(bind(&Drag::topi));
  game::destroy("hand1");
}

void Drag::topi() {
  // One number picks both sprite and effect: with Gliterss at 3 they are "glitter-3" and "P3".
  const std::string n = std::to_string(GameManager::Instance().Gliterss);
  game::scaleNow(find("Cap"), {0, 0, 0});
  game::setSprite("Gli", "glitter-" + n);
  tweens().fade(find("Gli"), 1, 3).delay(0.5f);
  game::playEffect("P" + n);
  platform::GameObject* bottle = find("Bottle");
  // The moves start at 0, 1, 2 and 3 seconds and last 0.5 each, so the last ends at 3.5, together
  // with the fade (0.5 + 3).
  for (size_t i = 0; i < kShake.size(); ++i) {
    platform::Tween t = tweens().move(bottle, kShake[i], 0.5f).delay(float(i));
    // Only the last move carries the callback, so bottlebahir runs once per pour.
    if (i + 1 == kShake.size()) t.onComplete(bind(&Drag::bottlebahir));
  }
}

void Drag::bottlebahir() {
  GameManager& g = GameManager::Instance();
  // Set before the test below, so the button grows in here only if A and B were already true.
  g.C = true;
  tweens().moveX(find("Bottle"), 8, 1).delay(1);
  if (!(g.A && g.B && g.C)) return;
  game::logInfo("DOne Sprite");
  tweens().scale(find("Button"), {0.8f, 0.8f, 1}, 1).delay(1).ease(platform::Ease::OutBounce);
}

}  // namespace lines::donut
