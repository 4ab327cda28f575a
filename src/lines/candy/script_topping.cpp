// Scene 7, candy: toppings, serving and eating. The candy made in scenes 2
// to 6 is decorated with the face placer (ToppingScriptA on "Placer"),
// served, and eaten bite by bite.
//
//   start     the candy from the game state; the first hint
//   panels    candy() / sprinkle() switch the two trays
//   hints     every frame: the hand shows the next thing to touch
//   serving   next(): controls go, decorations freeze, "Bg" becomes edible
#include <set>
#include <string>
#include <vector>

#include "components/drag_a.h"
#include "components/topping_script_a.h"
#include "frame/game.h"
#include "frame/scene_controller.h"
#include "lines/candy/candy_look.h"
#include "platform/sprite.h"

namespace lines::candy {

using game::find;
using game::GameObject;
using game::tweens;
using game::Vec3;

namespace {

bool active(const char* name) { return find(name) != nullptr; }

}  // namespace

class ScriptTopping : public frame::SceneController<ScriptTopping> {
 public:
  SUGARPLUM_TYPE(ScriptTopping)
  static void describe(platform::TypeBuilder<ScriptTopping>& t) {
    describeFinalScene(t);
    t.field("toppingss", &ScriptTopping::toppingss);
    t.op("candy", &ScriptTopping::candy);
    t.op("sprinkle", &ScriptTopping::sprinkle);
  }

  std::vector<platform::ObjectRef> toppingss;  // 0: sprinkle panel, 1: candy panel

  // The candy as it was made; a scene started on its own shows choice 1.
  void begin() {
    game::setSprite("Liq", syrupSprite());
    game::setSprite("Gli", glitterSprite());
    game::setSprite("Stick", stickSprite());
    game::setSprite("Ice", "ice-shape-" + std::to_string(moldChoice()));
  }

  void candy() { showPanel(1, 0); }
  void sprinkle() { showPanel(0, 1); }

  // The player leaves this scene only through its end-screen buttons, so
  // there is no Back check; the frame only keeps the hints going.
  void update() override {
    sparkleOnLanding();
    hint();
  }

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
    }
    if (GameObject* parent = find("ToppingParent"))
      for (auto& child : parent->children()) {
        child->removeComponent<components::DragA>();
        child->removeComponent<platform::BoxCollider>();
      }
    tweens().moveY(find("Text"), 4.2f, 0.5f).delay(0.5f);
    const char* buttons[] = {"Home", "Reply", "Rate"};
    for (int i = 0; i < 3; ++i) tweens().scale(find(buttons[i]), {1, 1, 1}, 0.5f).delay(1.f + 0.5f * float(i));
    game::playEffect("Trail");
  }

 private:
  static constexpr double kHintDelay = 1.0;
  static constexpr float kHop = 1;  // the placer's hop, seconds

  bool served_ = false;
  bool bitten_ = false;  // once a bite is taken the eating hint is done
  std::set<long> seen_;               // serials of the copies already seen
  std::string hintAt_;                // what the hand points at now
  double hintSince_ = 0;

  void showPanel(size_t on, size_t off) {
    game::playAudio("Click");
    if (off < toppingss.size() && toppingss[off]) toppingss[off]->setActive(false);
    if (on < toppingss.size() && toppingss[on]) toppingss[on]->setActive(true);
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
      if (!c->get<components::DragA>()) {
        game::scaleNow(c, {}, kHop);
        continue;
      }
      tweens().punchScale(c, {0.3f, 0.3f, 0}, 0.4f, 6, 1).delay(kHop).onStart([c] {
        if (GameObject* fx = find("Landed")) fx->setPosition(c->position());
        game::playEffect("Landed");
      });
    }
  }

  // The next thing to touch, in the order a child meets them: a toffee, a
  // sprinkle (the serve button then peeks in), eyes, ears, serve; once
  // served, the candy itself until the first bite.
  std::string nextTarget() const {
    if (served_) return bitten_ ? "" : "Ice";
    GameObject* placer = find("Placer");
    auto* s = placer ? placer->get<components::ToppingScriptA>() : nullptr;
    if (!s) return "";
    if (!s->A) return active("CandyPanel") ? "Toffee2" : "CandyBtn";
    if (!s->B) return active("SprinklePanel") ? "Sprinkle2" : "SprinkleBtn";
    if (!s->C) return "EyeIcon1";
    if (!s->D) return "EarIcon1";
    return "Button";
  }

  // The hand waits a moment on each new target, so it follows the child
  // rather than leading every tap, and steps aside while a finger is down.
  void hint() {
    GameObject* bites = find("Container");
    if (served_ && bites && bites->childCount() > 0) bitten_ = true;
    std::string target = nextTarget();
    double now = game::engine().time();
    if (target != hintAt_) hintAt_ = target, hintSince_ = now;
    GameObject* hand = find("hand");
    GameObject* at = target.empty() ? nullptr : find(target);
    bool show = at && now - hintSince_ >= kHintDelay && !game::engine().input.pointerHeld();
    if (!hand) return;
    if (show) hand->setPosition(at->position() + Vec3{0.12f, -0.12f, 0});
    if (show != (hand->localScale().x > 0)) game::scaleNow(hand, show ? Vec3{0.8f, 0.8f, 0.8f} : Vec3{});
  }
};

SUGARPLUM_COMPONENT(ScriptTopping)

}  // namespace lines::candy
