// Scene 11, donut: decorating, serving and eating. Candies and icing are
// thrown on by the decoration placer (ToppingScript on "Placer"); the
// controller runs the panels, the glitter choice with its locks, and the
// serving that turns the donut into the eating view.
#include <vector>

#include "components/plain_drag.h"
#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "frame/unlocks.h"
#include "lines/donut/drag.h"

namespace lines::donut {

using frame::Chooser;
using frame::GameManager;
using game::find;
using game::tweens;

namespace {

using components::Gesture;
using components::HintStep;

// A part of the decoration not done yet, whose button takes taps.
template <bool GameManager::*Done>
bool lacks(const platform::GameObject& o) {
  return !(GameManager::Instance().*Done) && components::takesTap(o);
}

// An open item of a part not done yet.
template <bool GameManager::*Done, Chooser C, int N>
bool offersFor(const platform::GameObject& o) {
  return lacks<Done>(o) && components::offers<C, N>(o);
}

// Served (the panels are gone) and not bitten yet.
bool waitsForABite(const platform::GameObject&) {
  platform::GameObject* bites = find("Container");
  return !find("Canvas") && bites && bites->childCount() == 0;
}

// Candies, icing, glitter, each from its panel (an item is in view only
// while its panel is open, else the panel's button), the glitter bottle
// over the donut, serve; then a first bite.
constexpr HintStep kIdleSteps[] = {
    {.gesture = Gesture::Tap, .object = "CandyItem2", .waits = offersFor<&GameManager::A, Chooser::DonutCandy, 2>},
    {.gesture = Gesture::Tap, .object = "Candy", .waits = lacks<&GameManager::A>},
    {.gesture = Gesture::Tap, .object = "IcingItem2", .waits = offersFor<&GameManager::B, Chooser::Icing, 2>},
    {.gesture = Gesture::Tap, .object = "Ice", .waits = lacks<&GameManager::B>},
    {.gesture = Gesture::Tap, .object = "GlitterItem2", .waits = offersFor<&GameManager::C, Chooser::DonutGlitter, 2>},
    {.gesture = Gesture::Tap, .object = "Gliterry", .waits = lacks<&GameManager::C>},
    {.gesture = Gesture::Glide, .object = "Bottle", .target = "Donut50", .waits = components::takesDrag<Drag>},
    {.gesture = Gesture::Pulse, .object = "Button"},
    {.gesture = Gesture::Tap, .object = "Donut50", .waits = waitsForABite},
};

// Where the glitter bottle comes to rest: its body wholly on the screen.
constexpr float kBottleRestX = 2.3f;

}  // namespace

class Script5 : public frame::SceneController<Script5> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Script5>& t) {
    describeFinalScene(t);
    t.needs({"Bottle", "Donut50", "Button", "Bg", "DepthMask", "Container", "Home", "Reply"});
    t.field("toippingss", &Script5::toippingss);
    t.field("iconsG", &Script5::iconsG);
    t.op("GlitterSS", &Script5::GlitterSS);
    t.op("candy", &Script5::candy);
    t.op("ice", &Script5::ice);
    t.op("Gliter", &Script5::Gliter);
  }

  std::vector<platform::ObjectRef> toippingss;  // candy, icing and glitter panels
  std::vector<platform::ObjectRef> iconsG;      // locks of glitters 1, 4, 7, 9

  void begin() {
    removeicons();
    components::showHand("hand2", 0.8f, 1);
    components::idleHints(kIdleSteps);
  }

  // The hint at the candies goes once anything is on the donut, the hint
  // to eat with the first bite.
  void update() override {
    SceneController::update();
    const GameManager& g = GameManager::Instance();
    if ((g.A || g.B || g.C) && find("hand2")) game::destroy("hand2");
    platform::GameObject* bites = find("Container");
    if (bites && !bites->children().empty() && find("hand11")) game::destroy("hand11");
  }

  void removeicons() { frame::refreshIcons(Chooser::DonutGlitter, iconsG); }

  // --- panels ---------------------------------------------------------------------------
  void candy() { showPanel(0); }
  void ice() { showPanel(1); }
  void Gliter() { showPanel(2); }

  // --- glitter ----------------------------------------------------------------------------
  void GlitterSS(int select) {
    GameManager::Instance().Gliterss = select;
    if (select < 1 || select > 9) return;
    frame::choose(Chooser::DonutGlitter, select, [&] { applyGlitter(select); }, [this] { showchar(); });
  }

  void showchar() {
    frame::unlockByInterstitial(Chooser::DonutGlitter, GameManager::Instance().Gliterss, [this] { removeicons(); });
  }

  // --- serving: the eating view and the end screen -------------------------------------------
  void next() {
    for (const char* n : {"Canvas", "Gliterry", "Candy", "Ice", "Button"}) game::destroy(n);
    auto& e = game::engine();
    if (platform::GameObject* bg = find("Bg")) {
      e.addComponent(bg, "EatRect");
      e.addComponent(bg, "EatScript");
    }
    // The decorations stay where they are, and taps on them reach the donut.
    if (platform::GameObject* parent = find("ToppingParent"))
      for (auto& child : parent->children()) {
        child->removeComponent<components::PlainDrag>();
        child->removeComponent<platform::BoxCollider>();
      }
    tweens().moveY(find("Text"), 4.09f, 2).delay(0.5f).ease(game::Ease::OutBounce);
    for (const char* n : {"Home", "Reply", "Rate"})
      tweens().moveY(find(n), 2.86f, 2).delay(1).ease(game::Ease::OutBounce);
    game::playEffect("TP");
    components::showHand("hand11", 0.8f, 2.5f);
  }

 private:
  void showPanel(size_t shown) {
    for (size_t i = 0; i < toippingss.size() && i < 3; ++i)
      if (platform::GameObject* p = toippingss[i].get()) p->setActive(i == shown);
  }

  void applyGlitter(int n) {
    if (toippingss.size() > 2)
      if (platform::GameObject* panel = toippingss[2].get()) panel->setActive(false);
    game::destroy("Gliterry");
    game::playAudio("11");
    components::showHand("hand1", 0.7f, 2);
    tweens().moveX(find("Bottle"), kBottleRestX, 1).delay(1).ease(game::Ease::Linear);
    const std::string s = std::to_string(n);
    // The bottle's second child is its body, the third its top.
    if (platform::GameObject* bottle = find("Bottle"); bottle && bottle->children().size() > 2) {
      if (auto* body = bottle->children()[1]->get<platform::SpriteRenderer>()) body->setSprite("glitter-bottle-" + s);
      if (auto* top = bottle->children()[2]->get<platform::SpriteRenderer>()) top->setSprite("glitter-bottle-top-" + s);
    }
    game::setSprite("Gli", "glitter-" + s);
  }
};

SUGARPLUM_COMPONENT(Script5, "Script5")

}  // namespace lines::donut
