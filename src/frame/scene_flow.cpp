#include "frame/scene_flow.h"

#include "frame/ads_handler.h"
#include "frame/game.h"
#include "frame/parents_gate.h"
#include "frame/sound_settings.h"
#include "platform/ads.h"
#include "platform/scene_data.h"
#include "platform/system.h"

namespace frame {

namespace {

using G = GameManager;
using B = BackRule;

constexpr Reset kCandyMixing[] = {{&G::FlavBlue}, {&G::Flavrainbow}, {&G::Flavstrwberry}, {&G::Flavlemon},
                                  {&G::Flavbubble}, {&G::FlavApple},   {&G::Anim}};
constexpr Reset kCandyMold[] = {{&G::selectmold}};
constexpr Reset kCandyStick[] = {{&G::selctstick}};
constexpr Reset kDough[] = {{&G::A}, {&G::B}, {&G::C}, {&G::D}, {&G::E}, {&G::EggA}, {&G::EggB}, {&G::Anim}};
constexpr Reset kRolling[] = {{&G::Anim}};
constexpr Reset kFrying[] = {{&G::donut1},          {&G::donut2},          {&G::donut3},          {&G::donut4},
                             {&G::DonutReact1, true}, {&G::DonutReact2, true}, {&G::DonutReact3, true},
                             {&G::DonutReact4, true}, {&G::Do1},           {&G::Do2},             {&G::Do3},
                             {&G::Do4}};
constexpr Reset kDecorating[] = {{&G::A}, {&G::B}, {&G::C}};
constexpr Reset kGummyMixing[] = {{&G::Anim},      {&G::GummyFlavor}, {&G::GummyBlue},
                                  {&G::GummyKivi}, {&G::GummyOrange}, {&G::GummyStraw}};
constexpr Reset kGummyFilling[] = {{&G::gummyBowl}};
constexpr Reset kGummyCoating[] = {{&G::GummyA}, {&G::GummyB}, {&G::GummyC}, {&G::GummyD}};

// Scene 1's Next depends on the recipe, and the final scenes' Next turns
// the sweet into the eating view: their controllers decide.
const std::array<SceneRow, 17> kTable{{
    {0, "Script0", 1, B::Pressed, -1, {}},
    {1, "Script1Selection", std::nullopt, B::Pressed, 0, {}},
    {2, "Scenemixingcandy", 3, B::Pressed, 1, kCandyMixing},
    {3, "ScriptSlection", 4, B::Pressed, 2, kCandyMold},
    {4, "GillterADD", 5, B::Pressed, 3, {}},
    {5, "StickSelection", 6, B::Pressed, 4, kCandyStick},
    {6, "ScriptFreezing", 7, B::Pressed, 5, {}},
    {7, "ScriptTopping", std::nullopt, B::None, 0, {}, false, true, "par4", true},
    {8, "Script1", 9, B::Pressed, 1, kDough},
    {9, "Script3", 10, B::Pressed, 8, kRolling},
    {10, "Script4", 11, B::Pressed, 9, kFrying},
    {11, "Script5", std::nullopt, B::Pressed, 10, kDecorating, true, true, "glitter2"},
    {12, "GummyMixing", 13, B::Pressed, 1, kGummyMixing},
    {13, "ScriptSeleGumy", 14, B::Pressed, 12, {}},
    {14, "ScriptAddGummy", 15, B::Pressed, 13, kGummyFilling},
    {15, "ScriptGummyFreezerrrr", 16, B::Pressed, 14, {}},
    {16, "ScriptGumyToping", std::nullopt, B::Pressed, 15, kGummyCoating, true, true},
}};

bool carries(const platform::ObjectDef& o, const std::string& type) {
  for (auto& c : o.components)
    if (c.type == type) return true;
  for (auto& child : o.children)
    if (carries(child, type)) return true;
  return false;
}

}  // namespace

const std::array<SceneRow, 17>& sceneTable() { return kTable; }

const SceneRow& row(int index) { return kTable.at(size_t(index)); }

const SceneRow* rowOf(const std::string& controller) {
  for (auto& r : kTable)
    if (controller == r.controller) return &r;
  return nullptr;
}

const SceneRow& rowFor(const std::string& controller) {
  static const SceneRow kNone{-1, "", std::nullopt, BackRule::None, 0, {}};
  const SceneRow* r = rowOf(controller);
  return r ? *r : kNone;
}

std::string checkSceneController(int index, const platform::SceneDef& def) {
  if (index < 0 || size_t(index) >= kTable.size()) return {};
  const char* want = kTable[size_t(index)].controller;
  for (auto& o : def.objects)
    if (carries(o, want)) return {};
  return def.file + ": scene " + std::to_string(index) + " needs its controller \"" + want +
         "\" on one of its objects, and no object carries it";
}

void resetSceneState(const SceneRow& r) {
  GameManager& g = GameManager::Instance();
  for (const Reset& f : r.resets) {
    if (f.flag) g.*f.flag = f.value != 0;
    if (f.number) g.*f.number = f.value;
  }
}

void sceneStart(const SceneRow& r) {
  if (r.initTweens) game::tweens().init();
  resetSceneState(r);
  applySoundSettings();
  if (r.videoAd) AdsHandler::Instance().ShowPlimsyAd();
}

void checkBack(const SceneRow& r) {
  // Back closes the gate or the ad card that is up, and does nothing else.
  if (parentsGateUp() || platform::houseCardUp(game::engine())) return;
  if (r.back != BackRule::Pressed || !game::engine().input.keyPressed(platform::kKeyBack)) return;
  if (r.backTo < 0)
    game::engine().system.quit();
  else
    game::loadScene(r.backTo);
}

void loadNext(const SceneRow& r) {
  if (r.next) game::loadScene(*r.next);
}

void home() { game::loadScene(0); }
void reply() { game::loadScene(1); }
void back() { game::loadScene(1); }

void rate() {
  auto& e = game::engine();
  e.system.openUrl(platform::buildUrl(game::config("storeBase"), "/store/apps/details", {{"id", e.system.appId()}}));
}

void takeBitesBack(const SceneRow& r) {
  if (r.reEffect) r.reSound ? game::playEffect(r.reEffect) : game::playParticles(r.reEffect);
  game::GameObject* c = game::find("Container");
  if (!c) return;
  // Copy first: destroying edits the child list at the end of the frame.
  for (auto& child : std::vector(c->children())) game::engine().destroy(child.get());
}

}  // namespace frame
