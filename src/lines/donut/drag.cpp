#include "lines/donut/drag.h"

#include <optional>

#include "frame/game.h"

namespace lines::donut {

using components::Area;
using components::Box;
using components::StirTool;
using frame::GameManager;
using game::find;
using game::tweens;
using platform::Vec3;

namespace {

constexpr std::array<StirTool, 2> kTools{{
    {.name = "Bailna",
     .clamp = {0, 0.05f, -2.29f, 1.59f},
     .zone = {-2.8f, 2.4f, -3, 1.9f},
     .pot = "Dough",
     .sound = "1",
     .hand = "hand1",
     .removes = "Shad",
     .potKeyframesEachFrame = false,
     .releaseHand = "hand1",
     .releaseHandScale = 0.8f},
    {.name = "Spoon",
     .clamp = {-0.406f, 1.66f, -0.25f, 0.24f},
     .zone = {-2.98f, 2.98f, -3.42f, 0.42f},
     .pot = "PlateA",
     .working = "mixer-1",
     .idle = "mixer",
     .sound = "SS",
     .hand = "hand",
     .upright = true,
     .stays = true,
     .releaseHand = "hand"},
}};
const StirTool& kRollingPin = kTools[0];
const StirTool& kSpoon = kTools[1];

// Over the bowl: where the ingredients of scene 8 pour.
constexpr Box kBowl{-2.98f, 2.98f, -3.42f, 0.42f};
constexpr Box kOil{-3.09f, 3, 0.09f, 1.23f};

// The slotted spoon scoops only a donut that is still in the oil.
bool reacts1(const platform::GameObject&) { return GameManager::Instance().DonutReact1; }
bool reacts2(const platform::GameObject&) { return GameManager::Instance().DonutReact2; }
bool reacts3(const platform::GameObject&) { return GameManager::Instance().DonutReact3; }
bool reacts4(const platform::GameObject&) { return GameManager::Instance().DonutReact4; }

using R = Drag::Row;
constexpr std::array<R, 22> kRows{{
    {"Bailna", nullptr, nullptr, Area::fixed(kTools[0].zone), &Drag::roll},
    {"Spoon", nullptr, nullptr, Area::fixed(kTools[1].zone), &Drag::stir},
    {"Milk", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {"Baking", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {"Floor", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {"Chene", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {"Salt", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {"ButterP", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {"Egg", nullptr, nullptr, Area::fixed(kBowl), &Drag::pour},
    {nullptr, "Tray", nullptr, Area::fixed({-2.66f, 2.19f, -0.5f, 0.82f}), &Drag::trayDrop},
    {"Egg1", nullptr, nullptr, Area::fixed({-3, 3, -0.26f, 0.47f}), &Drag::pour},
    {"Cutter", nullptr, nullptr, Area::fixed({-3, 3, 2.16f, 2.54f}), &Drag::placeCutter},
    {"Donut1", nullptr, nullptr, Area::fixed(kOil), &Drag::intoOil},
    {"Donut2", nullptr, nullptr, Area::fixed(kOil), &Drag::intoOil},
    {"Donut3", nullptr, nullptr, Area::fixed(kOil), &Drag::intoOil},
    {"Donut4", nullptr, nullptr, Area::fixed(kOil), &Drag::intoOil},
    {"Chamach", nullptr, nullptr, Area::fixed({-2.61f, -0.36f, 1.05f, 1.51f}), &Drag::ontoTray},
    {"Chamach", nullptr, reacts1, Area::of("Donut1"), &Drag::scoop1},
    {"Chamach", nullptr, reacts2, Area::of("Donut2"), &Drag::scoop2},
    {"Chamach", nullptr, reacts3, Area::of("Donut3"), &Drag::scoop3},
    {"Chamach", nullptr, reacts4, Area::of("Donut4"), &Drag::scoop4},
    {"Bottle", nullptr, nullptr, Area::of("Donut50"), &Drag::pourGlitter},
}};

// Picking an ingredient up points "hand" at the bowl and plays its sound.
struct PickUp {
  const char* name;
  const char* sound;  // null for the spoon, whose hint its stroke hides
};
constexpr std::array<PickUp, 9> kPickUps{{
    {"Milk", "Mi"}, {"Baking", "B"}, {"Floor", "F"}, {"Chene", "Su"}, {"Salt", "S"},
    {"ButterP", "Bu"}, {"Egg", "E"}, {"Egg1", "E"}, {"Spoon", nullptr},
}};

const PickUp* pickUpOf(const std::string& name) {
  for (auto& p : kPickUps)
    if (name == p.name) return &p;
  return nullptr;
}

// How a dropped ingredient flies to its pouring pose: a move and a tilt side
// by side, the tilt's end pours; some lift a little while they pour.
struct PourStep {
  const char* name;
  bool reparent;
  Vec3 to;
  float time;
  std::optional<Vec3> tilt;  // without one, the move's end pours
  void (Drag::*then)();
  std::optional<Vec3> lift;  // over 1 s after 1 s
};
const std::array<PourStep, 8> kPours{{
    {"Milk", true, {1.1f, 0.15f, 0}, 1, Vec3{0, 180, -60}, &Drag::Dhoodh, Vec3{1.51f, 0.61f, 0}},
    {"Baking", true, {0.8f, 0.15f, 0}, 1, Vec3{0, 0, 70}, &Drag::bake, Vec3{1.12f, 0.61f, 0}},
    {"Floor", true, {-1.28f, 0.15f, 0}, 1, Vec3{0, 180, 70}, &Drag::ATA, Vec3{-1.129f, 0.56f, 0}},
    {"Chene", true, {1.1f, 0.15f, 0}, 1, Vec3{0, 0, 60}, &Drag::sugarchen, Vec3{1.51f, 0.61f, 0}},
    {"Salt", true, {-0.49f, 1.19f, 0}, 0.5f, Vec3{0, 0, 180}, &Drag::Namak, std::nullopt},
    {"ButterP", true, {-1.28f, 0.5f, 0}, 1, Vec3{0, 0, -70}, &Drag::butteer, std::nullopt},
    {"Egg", false, {-0.16f, 0.17f, 0}, 0.5f, std::nullopt, &Drag::eggie, std::nullopt},
    {"Egg1", false, {0.6f, 0.17f, 0}, 0.5f, std::nullopt, &Drag::eggie1, std::nullopt},
}};

// What is in the bowl before the spoon turns it all into dough.
constexpr const char* kBowlContents[] = {"milk", "BPowder", "Powder", "Anda", "Btr1",
                                         "Btr2", "Btr3",    "Anda1",  "Ch"};

// An ingredient tilted over the bowl: its flag, its pour effect, what
// grows (or shrinks) in the bowl, and the empty container's exit, whose
// start makes the bowl cheer.
struct Grow {
  const char* name = nullptr;
  Vec3 to{};
};
struct Poured {
  bool GameManager::*flag;  // null: the sugar is not needed for the eggs
  const char* effect;
  Grow grows[2];
  const char* container;
  float exitX, exitTime, exitDelay;
};
constexpr Poured kMilk{&GameManager::A, "M", {{"milk", {0.95f, 1, 1}}}, "Milk", 8, 1, 3};
constexpr Poured kBaking{&GameManager::B, "PF", {{"BPowder", {1, 1, 1}}}, "Baking", 8, 1, 4};
constexpr Poured kFlour{&GameManager::C, "FP", {{"Powder", {1, 1, 1}}}, "Floor", -8, 1, 4};
constexpr Poured kSugar{nullptr, "sugarP", {{"Sugar", {0, 0, 0}}, {"Ch", {1, 1, 1}}}, "Chene", 8, 1, 4};
constexpr Poured kSalt{&GameManager::E, "NamF", {}, "Salt", 8, 0.5f, 4};
constexpr Poured kButter{&GameManager::D, nullptr, {}, "ButterP", -8, 0.5f, 2};

void poured(Drag& self, const Poured& p) {
  if (p.flag) GameManager::Instance().*p.flag = true;
  if (p.effect) game::playEffect(p.effect);
  for (const Grow& g : p.grows)
    if (g.name) tweens().scale(find(g.name), g.to, 2).delay(0.5f);
  tweens().moveX(find(p.container), p.exitX, p.exitTime).delay(p.exitDelay).onStart(self.bind(&Drag::Taskparticles));
}

}  // namespace

void Drag::describe(platform::TypeBuilder<Drag>& t) {
  t.op("Dhoodh", &Drag::Dhoodh);
  t.op("bake", &Drag::bake);
  t.op("ATA", &Drag::ATA);
  t.op("sugarchen", &Drag::sugarchen);
  t.op("Namak", &Drag::Namak);
  t.op("butteer", &Drag::butteer);
  t.op("SoundButter", &Drag::SoundButter);
  t.op("Taskparticles", &Drag::Taskparticles);
  t.op("eggie", &Drag::eggie);
  t.op("eggie1", &Drag::eggie1);
  t.op("eggtask", &Drag::eggtask);
  t.op("pla", &Drag::pla);
}

const std::array<Drag::Row, 22>& Drag::rows() { return kRows; }

std::vector<int> Drag::rowsHolding(const platform::GameObject& o) {
  std::vector<int> out;
  for (size_t i = 0; i < kRows.size(); ++i)
    if (kRows[i].holds(o)) out.push_back(int(i) + 1);
  return out;
}

// --- the frame ------------------------------------------------------------------

void Drag::onPointerDown() {
  platform::GameObject& o = *gameObject();
  drag.pickUp(o);
  if (const PickUp* p = pickUpOf(o.name())) {
    components::showHand("hand");
    if (p->sound) game::playAudio(p->sound);
  }
  drag.ActionDownEvent.fire();
}

void Drag::onPointerDrag() {
  platform::GameObject& o = *gameObject();
  drag.follow(o, components::toolNamed(kTools, o.name()));
  components::DragFrame::runRows(*this, o, kRows);
  drag.ActionMoveEvent.fire();
}

void Drag::onPointerUp() {
  platform::GameObject& o = *gameObject();
  game::setCursorVisible(true);
  if (const PickUp* p = pickUpOf(o.name()); p && p->sound) components::hideHand("hand");
  drag.release(o, components::toolNamed(kTools, o.name()));
  drag.ActionUpEvent.fire();
}

// --- scene 8: pouring -------------------------------------------------------------

void Drag::pour() {
  platform::GameObject* o = gameObject();
  const PourStep* p = nullptr;
  for (auto& s : kPours)
    if (o->name() == s.name) p = &s;
  if (!p) return;
  components::acceptDrop(*this, p->reparent, true, "hand");
  platform::Tween move = tweens().move(o, p->to, p->time);
  if (p->tilt)
    tweens().rotate(o, *p->tilt, p->time).onComplete(bind(p->then));
  else
    move.onComplete(bind(p->then));
  if (p->lift) tweens().move(o, *p->lift, 1).delay(1);
}

void Drag::Dhoodh() { poured(*this, kMilk); }
void Drag::bake() { poured(*this, kBaking); }
void Drag::ATA() { poured(*this, kFlour); }
void Drag::sugarchen() { poured(*this, kSugar); }

void Drag::Namak() {
  poured(*this, kSalt);
  // The shaker shakes three times over the bowl.
  platform::GameObject* salt = find("Salt");
  tweens().jump(salt, {-0.49f, 1, 0}, 1, 1, 0.5f, false);
  tweens().jump(salt, {-0.49f, 1.19f, 0}, 1, 1, 0.5f, false).delay(1);
  tweens().jump(salt, {-0.49f, 1, 0}, 1, 1, 0.5f, false).delay(2);
}

void Drag::butteer() {
  poured(*this, kButter);
  if (platform::GameObject* butter = find("Butter")) {
    butter->setParent(find("Tabletop"));
    tweens().move(butter, {-0.321f, -0.89f, 0}, 0.5f).delay(0.5f);
    game::engine().destroy(butter, 1);
  }
  tweens().scale(find("Btr1"), {1, 1, 1}, 1).delay(1).ease(platform::Ease::OutBounce).onStart(bind(&Drag::SoundButter));
  for (const char* piece : {"Btr2", "Btr3"}) tweens().scale(find(piece), {1, 1, 1}, 1).delay(1).ease(platform::Ease::OutBounce);
}

void Drag::SoundButter() { game::playAudio("Dip"); }

void Drag::bowlCheer() {
  tweens().punchScale(find("Bowl"), {0.1f, 0.1f, 0.1f}, 0.1f, 1, 0.1f);
  game::playEffect("P");
}

void Drag::Taskparticles() {
  bowlCheer();
  const GameManager& g = GameManager::Instance();
  if (g.A && g.B && g.C) tweens().moveX(find("A"), 0.51f, 1).delay(4);
  if (g.C && g.D && g.E)
    for (const char* egg : {"Egg1", "Egg"})
      if (platform::GameObject* o = find(egg)) tweens().scale(o, {1, 1, 1}, 1).delay(2).ease(platform::Ease::OutBounce);
}

// --- scene 8: eggs and stirring -----------------------------------------------------

void Drag::crack(bool GameManager::*flag, const char* egg, const char* contents) {
  GameManager::Instance().*flag = true;
  game::playAudio("Break");
  game::setSprite(egg, "egg-1");
  game::scaleNow(find(contents), {1, 1, 1}, 0.5f).onComplete(bind(&Drag::eggtask));
  game::destroy(egg, 0.8f);
}

void Drag::eggie() { crack(&GameManager::EggA, "Egg", "Anda"); }
void Drag::eggie1() { crack(&GameManager::EggB, "Egg1", "Anda1"); }

void Drag::eggtask() {
  const GameManager& g = GameManager::Instance();
  if (g.EggA && g.EggB) {
    game::logInfo("Chamach");
    tweens().moveX(find("Spoon"), 0.77f, 1);
  }
  bowlCheer();
}

void Drag::stir() {
  components::StrokeHooks hooks;
  hooks.firstStroke = [] {
    for (const char* c : kBowlContents) game::scaleNow(find(c), {0, 0, 0});
  };
  hooks.completed = components::clipHandler(*this, &Drag::animation2Com);
  drag.stroke(*gameObject(), kSpoon, hooks);
}

void Drag::animation2Com(platform::SpriteAnimator&, const platform::AnimClip&) {
  platform::GameObject* spoon = find("Spoon");
  if (Drag* d = spoon ? spoon->get<Drag>() : nullptr) components::consume(*d);
  tweens().moveX(spoon, 8, 1).delay(1);
  game::setSprite("Spoon", "mixer-1");
  game::playEffect("Trail");
  if (auto* a = game::audio("SS")) a->pause();
  game::setKeyframesEnabled("PlateA", false);
  tweens().scale(find("Button"), {0.8f, 0.8f, 0.8f}, 1).delay(1);
}

// --- the tray (no scene of the line has one yet) --------------------------------------

void Drag::trayDrop() {
  components::consume(*this);
  game::destroy("hand");
  game::playAudio("Dip");
  tweens().jump(find("Mould"), {-0.47f, 0.72f, 0}, 1, 1, 1, false).onComplete(bind(&Drag::pla));
}

void Drag::pla() {
  if (auto* oven = game::sprite("Oven")) {
    oven->setSprite("Microwave-Close");
    oven->setOrder(4);
  }
  game::setButtonEnabled("Btn", true);
}

// --- scenes 9 to 11 ----------------------------------------------------------------------

void Drag::roll() {
  components::StrokeHooks hooks;
  hooks.completed = components::clipHandler(*this, &Drag::animation3Com);
  drag.stroke(*gameObject(), kRollingPin, hooks);
}

// The rolling pin's end (the pin leaves, the cutter comes) arrives with scene 9.
void Drag::animation3Com(platform::SpriteAnimator&, const platform::AnimClip&) {}
// The cutter's drop onto the dough arrives with scene 9.
void Drag::placeCutter() {}
// The raw donuts' drop into the oil arrives with scene 10.
void Drag::intoOil() {}
// Laying the scooped donuts on the tray arrives with scene 10.
void Drag::ontoTray() {}
void Drag::scoop1() { scoop(1); }
void Drag::scoop2() { scoop(2); }
void Drag::scoop3() { scoop(3); }
void Drag::scoop4() { scoop(4); }
// Scooping a fried donut out of the oil arrives with scene 10.
void Drag::scoop(int) {}
// Pouring the glitter over the donut arrives with scene 11.
void Drag::pourGlitter() {}

SUGARPLUM_COMPONENT(Drag)

}  // namespace lines::donut
