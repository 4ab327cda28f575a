// Scene 7, candy: toppings, serving and eating. The candy made in scenes 2
// to 6 is decorated with the face placer (FacePlacer on "Placer"),
// served, and eaten bite by bite.
//
//   start     the candy from the game state; the first hint
//   trays     showToffees() / showSprinkles() switch the two trays
//   hints     the hand shows the next thing to touch, a moment after the
//             child's last touch
//   serving   next(): controls go, decorations freeze, "Bg" becomes edible
#include <set>
#include <string>
#include <vector>

#include "components/plain_drag.h"
#include "components/hints.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_look.h"
#include "lines/candy/scene07_face_placer.h"
#include "platform/sprite.h"

namespace lines::candy {

using game::find;
using game::GameObject;
using game::tweens;
using game::Vec3;

namespace {

using components::Gesture;
using components::HintStep;
using P = FacePlacer;

const P* placer() {
  GameObject* p = find("Placer");
  return p ? p->get<P>() : nullptr;
}

// What the placer still lacks: a toffee, a sprinkle, eyes, ears.
template <bool P::*Done>
bool lacks(const GameObject&) {
  const P* s = placer();
  return s && !(s->*Done);
}

// Served (the controls are gone) and not bitten yet.
bool waitsForABite(const GameObject&) {
  GameObject* bites = find("Container");
  return !find("Canvas") && bites && bites->childCount() == 0;
}

// In the order a child meets them: a toffee (from its tray, which opens
// first), a sprinkle (the serve button then peeks in), eyes, ears, serve;
// once served, the candy itself until the first bite. A tray's items are in
// view only while the tray is open.
constexpr HintStep kSteps[] = {
    {.gesture = Gesture::Tap, .object = "Toffee2", .waits = lacks<&P::toffeeOn>},
    {.gesture = Gesture::Tap, .object = "CandyBtn", .waits = lacks<&P::toffeeOn>},
    {.gesture = Gesture::Tap, .object = "Sprinkle2", .waits = lacks<&P::sprinkleOn>},
    {.gesture = Gesture::Tap, .object = "SprinkleBtn", .waits = lacks<&P::sprinkleOn>},
    {.gesture = Gesture::Tap, .object = "EyeIcon1", .waits = lacks<&P::eyesOn>},
    {.gesture = Gesture::Tap, .object = "EarIcon1", .waits = lacks<&P::earsOn>},
    {.gesture = Gesture::Tap, .object = "Button"},
    {.gesture = Gesture::Tap, .object = "Ice", .waits = waitsForABite},
};

// The hand waits only a moment, so it follows the child rather than
// leading every tap; the scene's own hand shows it.
constexpr components::IdleOptions kHinting{.seconds = 1, .hand = "hand"};

}  // namespace

class ToppingsScene : public frame::SceneController<ToppingsScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ToppingsScene>& t) {
    describeFinalScene(t);
    t.needs({"Button", "Bg", "DepthMask", "Container", "Home", "Reply"});
    t.field("toppingss", &ToppingsScene::trays);
    t.op("candy", &ToppingsScene::showToffees);
    t.op("sprinkle", &ToppingsScene::showSprinkles);
  }

  std::vector<platform::ObjectRef> trays;  // 0: the sprinkles, 1: the toffees

  // The candy as it was made; a scene started on its own shows choice 1.
  void begin() {
    game::setSprite("Liq", syrupSprite());
    game::setSprite("Gli", glitterSprite());
    game::setSprite("Stick", stickSprite());
    game::setSprite("Ice", "ice-shape-" + std::to_string(moldChoice()));
    components::idleHints(kSteps, kHinting);
  }

  void showToffees() { showTray(1, 0); }
  void showSprinkles() { showTray(0, 1); }

  // The player leaves this scene only through its end-screen buttons, so
  // there is no Back check.
  void update() override { sparkleOnLanding(); }

  // Serving: the controls go, the decorations freeze where they are, the
  // candy becomes edible and the end screen comes in.
  void next() {
    if (served_) return;
    served_ = true;
    for (const char* n : {"Canvas", "Button", "CandyBtn", "SprinkleBtn"}) game::destroy(n);
    // The placer stays so that eyes or ears still hopping land on the face,
    // but it no longer takes the taps: they are bites now.
    if (GameObject* placer = find("Placer")) placer->removeComponent<platform::BoxCollider>();
    auto& e = game::engine();
    if (GameObject* bg = find("Bg")) {
        e.addComponent(bg, "EatRect");
      e.addComponent(bg, "EatScript");
      e.addComponent(bg, "AlbumCamera");
    }
    if (GameObject* parent = find("ToppingParent"))
      for (auto& child : parent->children()) {
        child->removeComponent<components::PlainDrag>();
        child->removeComponent<platform::BoxCollider>();
      }
    tweens().moveY(find("Text"), 4.2f, 0.5f).delay(0.5f);
    const char* buttons[] = {"Home", "Reply", "Rate"};
    for (int i = 0; i < 3; ++i) tweens().scale(find(buttons[i]), {1, 1, 1}, 0.5f).delay(0.6f + 0.2f * float(i));
    game::playEffect("Trail");
  }

 private:
  static constexpr float kHop = 1;  // the placer's hop, seconds

  bool served_ = false;
  std::set<long> seen_;               // serials of the copies already seen

  void showTray(size_t on, size_t off) {
    game::playAudio("Click");
    if (off < trays.size() && trays[off]) trays[off]->setActive(false);
    if (on < trays.size() && trays[on]) trays[on]->setActive(true);
  }

  // Toffees and sprinkles land without a callback of their own: each new
  // one gets a squash, a twinkle and a tink when its one-second hop ends.
  // A flying eye or ear hides as it lands, where the face takes it over
  // (it would otherwise hang in front of the face until it goes).
  void sparkleOnLanding() {
    GameObject* parent = find("ToppingParent");
    if (!parent) return;
    for (auto& child : parent->children()) {
      GameObject* c = child.get();
      if (!seen_.insert(c->serial()).second) continue;
      if (!c->get<components::PlainDrag>()) {
        game::scaleNow(c, {}, kHop);
        continue;
      }
      tweens().punchScale(c, {0.3f, 0.3f, 0}, 0.4f, 6, 1).delay(kHop).onStart([c] {
        if (GameObject* fx = find("Landed")) fx->setPosition(c->position());
        game::playEffect("Landed");
      });
    }
  }
};

SUGARPLUM_COMPONENT(ToppingsScene, "ScriptTopping")

}  // namespace lines::candy
