// Scene 14, filling the molds: the bowl is dragged over the mold four
// times and pours into the next cavity each time.
#include <string>

#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "lines/gummy/draggummy.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

constexpr Vec3 kBowlHome{1.1312f, 2, 0};

// By the cavities filled so far: where the bowl tilts, and the fill that
// its tilt ends with.
struct Cavity {
  Vec3 pourAt;
  void (Draggummy::*fill)();
  Vec3 liquidLeft;  // the bowl's liquid after this pour
};
constexpr Cavity kCavities[] = {
    {{0.366f, 2.17f, 0}, &Draggummy::FlavADDk<1>, {0.7f, 0.7f, 1}},
    {{1.76f, 2.17f, 0}, &Draggummy::FlavADDk<2>, {0.5f, 0.5f, 1}},
    {{0.366f, 0.51f, 0}, &Draggummy::FlavADDk<3>, {0.3f, 0.3f, 1}},
    {{1.76f, 0.51f, 0}, &Draggummy::FlavADDk<4>, {0, 0, 0}},
};

std::string mold() { return "Mold" + std::to_string(moldNumber()); }

}  // namespace

void Draggummy::pourBowl() {
  int filled = GameManager::Instance().gummyBowl;
  if (filled < 0 || filled > 3) return;
  components::consume(*this);
  components::hideHand("hand1");
  platform::GameObject* bowl = gameObject();
  tweens().move(bowl, kCavities[filled].pourAt, 1);
  tweens().rotate(bowl, {0, 0, 70}, 1).onComplete(bind(kCavities[filled].fill));
}

void Draggummy::FlavADD(int k) {
  if (k < 4) GameManager::Instance().gummyBowl = k;
  game::playEffect("Part" + std::to_string(colourNumber()));
  game::setSprite(liq(k), gummySprite());
  tweens()
      .scale(find(liq(k)), {1, 1, 1}, 2)
      .delay(0.2f)
      .onComplete(bind(k < 4 ? &Draggummy::wapis1 : &Draggummy::wapis2));
  tweens().scale(find("Liquid"), kCavities[k - 1].liquidLeft, 2).delay(0.2f);
}

void Draggummy::wapis1() {
  components::aimClip("hand1", kBowlHome, "Pour");
  components::showHand("hand1", 0.7f, 1);
  platform::GameObject* bowl = find("BowlAA");
  tweens().move(bowl, kBowlHome, 0.5f).delay(0.5f);
  tweens().rotate(bowl, {0, 0, 0}, 0.5f).delay(0.5f).onComplete(bind(&Draggummy::AddDrag));
}

// The cavity is done: the mold cheers and the bowl can be taken again.
void Draggummy::AddDrag() {
  int k = GameManager::Instance().gummyBowl;
  tweens().punchScale(find(mold()), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.2f);
  game::playEffect("PA" + std::to_string(k));
  if (platform::GameObject* bowl = find("BowlAA")) bowl->addComponent<Draggummy>();
}

// After the last cavity the bowl leaves and Next grows in.
void Draggummy::wapis2() {
  platform::GameObject* bowl = find("BowlAA");
  tweens().move(bowl, kBowlHome, 0.5f).delay(0.5f);
  tweens().rotate(bowl, {0, 0, 0}, 0.5f).delay(0.5f).onComplete(bind(&Draggummy::flavdonepart4));
  tweens().moveX(bowl, 8, 1).delay(1.5f);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 1).delay(1.5f);
}

void Draggummy::flavdonepart4() { game::playEffect("PA4"); }

}  // namespace lines::gummy
