// Scene 10, frying: four donuts dropped into the oil, each fried by its own
// clip, then scooped out with the slotted spoon "Chamach" onto the tray.
// The four donuts are one numbered family: each step takes the number.
#include <array>

#include "frame/game.h"
#include "lines/donut/drag.h"

namespace lines::donut {

using frame::GameManager;
using frame::member;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

constexpr std::array<Vec3, 4> kInOil{{
    {-1.256f, -0.6655f, 0}, {0.8218f, -0.6655f, 0}, {-0.614f, -2.064f, 0}, {1.237f, -1.975f, 0}}};

// The skimmer comes to rest wholly on the screen, its handle reaching to
// the left edge and its head above the pan's rim, where a finger finds it.
constexpr float kSkimmerRestX = -0.75f;

std::string donut(int n) { return "Donut" + std::to_string(n); }

// Tray donut n: the object tagged "Tag" n.
platform::GameObject* onTray(int n) { return game::engine().findWithTag("Tag" + std::to_string(n)); }

bool all(const std::array<frame::Flag, 4>& family) {
  for (int n = 1; n <= 4; ++n)
    if (!*member(family, n)) return false;
  return true;
}

}  // namespace

// --- into the oil ---------------------------------------------------------------------

void Drag::intoOil(int n) {
  components::acceptDrop(*this, {.reparent = true, .hand = n == 1 ? "hand1" : nullptr});
  auto keep = std::static_pointer_cast<Drag>(shared_from_this());
  tweens().move(gameObject(), kInOil[size_t(n - 1)], 0.5f).onComplete([keep, n] { keep->musical(n); });
}

void Drag::musical(int n) {
  game::playAudio("Fry");
  game::playParticles("WhiteSmoke");
  platform::SpriteAnimator* clip = game::animator(donut(n));
  if (!clip) return;
  clip->play();
  game::playParticles("OilPart");
  auto keep = std::static_pointer_cast<Drag>(shared_from_this());
  clip->setCompleted([keep, n](platform::SpriteAnimator& a, const platform::AnimClip& c) { keep->DonutanimComp(n, a, c); });
}

void Drag::DonutanimComp(int n, platform::SpriteAnimator&, const platform::AnimClip&) {
  *member(frame::kDonutFried, n) = true;
  // Each golden donut twinkles as it is done.
  game::playEffect("Gold" + std::to_string(n));
  if (!all(frame::kDonutFried)) return;
  tweens().moveX(find("Chamach"), kSkimmerRestX, 1).onComplete([] { components::showHand("hand2", 0.8f); });
  game::setSprite("Tray1", "tray-1");
}

// --- scooping --------------------------------------------------------------------------

void Drag::scoop(int n) {
  game::playAudio("Dip");
  game::playParticles("ScoopSpark");
  game::scaleNow(find(donut(n)), {0, 0, 0});
  game::scaleNow(find("DO"), {0.6f, 0.6f, 0.6f});
  *member(frame::kDonutInOil, n) = false;
  *member(frame::kDonutScooped, n) = true;
  if (n >= 2) game::logInfo("react=False");
  // The spoon found a donut: now the hand points at the tray.
  components::hideHand("hand2");
  components::showHand("hand11", 0.8f);
}

// Every scooped donut is shown on the tray while the spoon is over it. Only
// a donut that is not on the tray yet plops, and the last one ends the
// step once: the spoon waits over the tray for many frames.
void Drag::ontoTray() {
  for (int n = 1; n <= 4; ++n) {
    if (!*member(frame::kDonutScooped, n)) continue;
    platform::GameObject* t = onTray(n);
    bool landing = t && t->localScale().x == 0;
    if (landing) game::playAudio("Dip");
    platform::Tween show = game::scaleNow(t, {0.6f, 0.6f, 0.6f});
    if (landing) show.onComplete(bind(&Drag::SpoonDone));
    game::scaleNow(find("DO"), {0, 0, 0});
    components::hideHand("hand11");
  }
}

void Drag::SpoonDone() {
  if (removed() || !all(frame::kDonutScooped)) return;
  components::consume(*this);
  tweens().moveX(find("Chamach"), 8, 1);
  game::playEffect("TrayCheer");
  tweens().scale(find("Next"), {0.8f, 0.8f, 0.8f}, 1).delay(1);
}

}  // namespace lines::donut
