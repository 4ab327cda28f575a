// Scene 16, gummy: sugar coating, serving and eating.
//
//   start-up            the gummies take the chosen shape and colour
//   the sugar spoon     Spoon, Bahir
//   dipping             Candy(k), CandyUp(k), the fifth dip
//   settling            taryBahir and its callbacks, trayyy
//   presentation        next
#include <string>

#include "components/drag_frame.h"
#include "components/eating.h"
#include "components/hints.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "lines/gummy/draggummy.h"
#include "lines/gummy/gummy_names.h"

namespace lines::gummy {

using game::find;
using game::tweens;
using platform::Vec3;

namespace {

constexpr int kDips = 5;
// Where the next gummy waits to be taken, once it has slid in.
constexpr float kWaitingX = 2.23f;
// The row the sugared gummies rise to, evenly across the screen and all of
// each one on it.
constexpr Vec3 kRow[] = {{-2.25f, 3.5f, 1}, {-0.75f, 3.5f, 1}, {0.75f, 3.5f, 1}, {2.25f, 3.5f, 1}};

using components::Gesture;
using components::HintStep;

// A gummy on the tray, no longer dragged, waiting for its dips.
bool waitsToDip(const platform::GameObject& o) { return !waitsToBeTaken(o) && components::takesTap(o); }

// Served (Next is gone) and not bitten yet.
bool waitsForABite(const platform::GameObject&) {
  platform::GameObject* bites = find("Container");
  return !find("Next") && bites && bites->childCount() == 0;
}

constexpr HintStep onTray(const char* gummy) {
  return {.gesture = Gesture::Glide, .object = gummy, .target = "Tray", .waits = takesNow};
}
constexpr HintStep dip(const char* gummy) { return {.gesture = Gesture::Tap, .object = gummy, .waits = waitsToDip}; }

// The sugar into the bowl, the spoon, then each gummy as it slides in: onto
// the tray and dipped; Next; a first bite.
constexpr HintStep kIdleSteps[] = {
    {.gesture = Gesture::Glide, .object = "SugarPack", .target = "SugarBowl", .waits = takesNow},
    {.gesture = Gesture::Tap, .object = "SugarSpoon", .waits = components::takesTap},
    onTray("Liq1"), dip("Liq1"), onTray("Liq2"), dip("Liq2"),
    onTray("Liq3"), dip("Liq3"), onTray("Liq4"), dip("Liq4"),
    {.gesture = Gesture::Pulse, .object = "Next"},
    {.gesture = Gesture::Tap, .object = "LiqFinal", .waits = waitsForABite},
};

}  // namespace

class ScriptGumyToping : public frame::SceneController<ScriptGumyToping> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<ScriptGumyToping>& t) {
    describeFinalScene(t);
    // The sugar spoon wakes up once its hint has shown; the last sugared
    // gummy's rise brings Next.
    t.needs({"SugarPack", "hand", "SugarSpoon", "Liq1", "Liq2", "Liq3", "Liq4", "Liq11", "Liq22", "Liq33", "Liq44",
             "Next", "Bg", "DepthMask", "Container", "Home", "Reply"});
    t.op("Spoon", &ScriptGumyToping::Spoon);
    t.op("Candy1", &ScriptGumyToping::Candyk<1>);
    t.op("Candy2", &ScriptGumyToping::Candyk<2>);
    t.op("Candy3", &ScriptGumyToping::Candyk<3>);
    t.op("Candy4", &ScriptGumyToping::Candyk<4>);
    t.op("CandyUp1", &ScriptGumyToping::CandyUpk<1>);
    t.op("CandyUp2", &ScriptGumyToping::CandyUpk<2>);
    t.op("CandyUp3", &ScriptGumyToping::CandyUpk<3>);
    t.op("CandyUp4", &ScriptGumyToping::CandyUpk<4>);
    t.op("trayyy", &ScriptGumyToping::trayyy);
  }

  void begin() {
    ensureChoices();
    components::aimClip("hand1", {1.6f, 1.2f, 0}, "Pour");
    components::showHintFor("hand1", "SugarPack", 0.7f, 2.5f, waitsToBeTaken);
    const std::string gummy = gummySprite();
    for (int k = 1; k <= 4; ++k) {
      game::setSprite(liq(k), gummy);
      game::setSprite(liqSet(k), gummy);
    }
    game::setSprite("LiqFinal", gummy);
    game::setSprite("LiqFinal1", gummy);
    components::idleHints(kIdleSteps);
  }

  // --- the sugar spoon spreads the sugar over the tray ------------------------------

  void Spoon() {
    components::hideHand("hand");
    game::setButtonEnabled("SugarSpoon", false);
    game::setKeyframesEnabled("SugarSpoon", true);
    game::playAudio("FP");
    tweens().scale(find("SugarInside"), {0, 0, 0}, 3).delay(0.5f).ease(game::Ease::Linear);
    tweens().fade(find("TraySugar"), 1, 4).delay(0.5f);
    platform::GameObject* spoon = find("SugarSpoon");
    constexpr float kStrokes[] = {0.73f, -1.79f, 0.73f, -1.79f};
    for (int i = 0; i < 4; ++i) {
      platform::Tween t = tweens().moveY(spoon, kStrokes[i], 1).delay(float(i)).ease(game::Ease::Linear);
      if (i == 3) t.onComplete(bind(&ScriptGumyToping::Bahir));
    }
  }

  void Bahir() {
    game::setKeyframesEnabled("SugarSpoon", false);
    tweens().moveX(find("SugarSpoon"), -8, 1).onStart(bind(&ScriptGumyToping::parttask));
    slideIn(1);
  }

  // --- dipping: five taps on the gummy on the tray ------------------------------------

  template <int K>
  void Candyk() { Candy(K); }
  template <int K>
  void CandyUpk() { CandyUp(K); }

  void Candy(int k) {
    int* dips = frame::member(frame::kGummyDips, k);
    if (!dips) return;
    ++*dips;
    if (k == 1) game::logInfo("Liq" + std::to_string(*dips));
    game::setKeyframesEnabled(liq(k), true);
    if (auto* s = game::sprite(liq(k))) s->setOrder(2);
    game::playAudio("Dunk");
    if (*dips == kDips) sugared(k);
  }

  void CandyUp(int k) {
    game::setKeyframesEnabled(liq(k), false);
    if (auto* s = game::sprite(liq(k))) s->setOrder(5);
  }

  // --- settling ----------------------------------------------------------------------------

  void taryBahir() {
    game::setKeyframesEnabled("Tray", true);
    tweens().moveX(find("Tray"), -8, 1);
    for (int k = 1; k <= 4; ++k) {
      platform::GameObject* g = find(liqSet(k));
      float d = 0.5f * float(k);
      tweens().moveY(g, 0.43f, 1).delay(d).onStart(bind(&ScriptGumyToping::Soundip));
      platform::Tween punch = tweens().punchScale(g, {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.2f).delay(d);
      if (k == 4) punch.onStart(bind(&ScriptGumyToping::Btn)).onComplete(bind(&ScriptGumyToping::finalTask));
    }
  }

  void trayyy() {
    game::setKeyframesEnabled("Tray", false);
    if (platform::GameObject* tray = find("Tray")) tray->setLocalEuler({0, 0, 0});
  }

  void parttask() { game::playEffect("TaskParticles"); }
  void Soundip() { game::playAudio("Dip"); }
  void finalTask() { game::playEffect("TP"); }
  void Btn() { tweens().scale(find("Next"), {0.8f, 0.8f, 0.8f}, 1).delay(1); }

  // --- the presentation: the finished gummies drop in, then the end buttons -----------

  void next() {
    for (const char* n : {"Liq11", "Liq22", "Liq33", "Liq44", "Next"}) game::destroy(n);
    game::destroy("SugarBowl");  // the empty bowl would sit behind the end buttons
    auto bounce = game::Ease::OutBounce;
    // Both finished gummies drop in together.
    tweens().moveY(find("LiqFinal"), 0, 2).delay(1).ease(bounce);
    tweens().moveY(find("LiqFinal1"), 0, 2).delay(1).ease(bounce);
    tweens().moveY(find("Text"), 4.07f, 1).delay(1.2f).ease(bounce);
    tweens().moveY(find("Home"), 2.82f, 1).delay(1.7f).ease(bounce);
    tweens().moveY(find("Reply"), 2.82f, 1).delay(2.2f).ease(bounce);
    tweens().moveY(find("Rate"), 2.82f, 1).delay(2.7f).ease(bounce);
    if (platform::GameObject* bg = find("Bg")) {
      bg->addComponent<components::BiteMarks>();
      bg->addComponent<components::BiteInput>();
    }
    game::playParticles("glitter5");
    game::playAudio("welldone");
  }

 private:
  // Gummy k is done: its sugared copy rises to the row and the next one
  // slides in.
  void sugared(int k) {
    const std::string g = liq(k), done = liqSet(k);
    game::setButtonEnabled(g, false);
    if (platform::GameObject* o = find(g)) o->removeComponent<platform::KeyframeAnimation>();
    components::hideHand("hand11");
    game::destroy(g);
    game::scaleNow(find(done), {1, 1, 1});
    if (auto* s = game::sprite(done)) s->setOrder(k <= 2 ? 5 : 2);
    platform::Tween rise = tweens().move(find(done), kRow[k - 1], 1).delay(0.5f).ease(game::Ease::Linear);
    rise.onStart(bind(&ScriptGumyToping::parttask));
    if (k < 4)
      slideIn(k + 1, 1.5f);
    else
      rise.onComplete(bind(&ScriptGumyToping::taryBahir));
  }

  // The next gummy slides in from the right and the hint points at it.
  void slideIn(int k, float handDelay = 1) {
    tweens().moveX(find(liq(k)), kWaitingX, 1).delay(0.5f);
    components::aimClip("hand2", {kWaitingX, 0.63f, 0}, "Drag");
    components::showHintFor("hand2", liq(k).c_str(), 0.7f, handDelay, waitsToBeTaken);
  }
};

SUGARPLUM_COMPONENT(ScriptGumyToping, "ScriptGumyToping")

}  // namespace lines::gummy
