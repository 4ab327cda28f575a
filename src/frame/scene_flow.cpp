/*
 * Drives the order of the scenes from one table: where Next and Back lead, which GameManager
 * fields a scene starts with, and whether it ends a recipe. A controller finds its row by its type
 * name, then passes it to sceneStart once, to checkBack on its updates and to loadNext or
 * takeBitesBack on a button. The check functions compare the table with the scene catalogue, the
 * registered controllers and the scene files, and return a message for the first mismatch or an
 * empty string.
 */
#include "frame/scene_flow.h"

#include "frame/advertising.h"
#include "frame/game.h"
#include "frame/album.h"
#include "frame/parents_gate.h"
#include "frame/sound_settings.h"
#include "platform/ads.h"
#include "platform/registry.h"
#include "platform/scene_data.h"
#include "platform/system.h"

namespace frame {

namespace {

using G = GameManager;

// The reset lists overlap, since scenes reuse fields: Anim is also cleared for the dough, rolling
// and gummy mixing scenes. An entry without a value relies on the default of Reset.
constexpr Reset kCandyMixing[] = {{&G::FlavBlue}, {&G::Flavrainbow}, {&G::Flavstrwberry}, {&G::Flavlemon},
                                  {&G::Flavbubble}, {&G::FlavApple},   {&G::Anim}};
constexpr Reset kCandyMold[] = {{&G::selectmold}};
constexpr Reset kCandyStick[] = {{&G::selctstick}};
constexpr Reset kDough[] = {{&G::A}, {&G::B}, {&G::C}, {&G::D}, {&G::E}, {&G::EggA}, {&G::EggB}, {&G::Anim}};
constexpr Reset kRolling[] = {{&G::Anim}};
// The DonutReact flags start at true here, while the other frying flags take the default.
constexpr Reset kFrying[] = {{&G::donut1},          {&G::donut2},          {&G::donut3},          {&G::donut4},
                             {&G::DonutReact1, true}, {&G::DonutReact2, true}, {&G::DonutReact3, true},
                             {&G::DonutReact4, true}, {&G::Do1},           {&G::Do2},             {&G::Do3},
                             {&G::Do4}};
// A, B and C were also used by the dough scene, so they must be cleared again before decorating.
constexpr Reset kDecorating[] = {{&G::A}, {&G::B}, {&G::C}};
constexpr Reset kGummyMixing[] = {{&G::Anim},      {&G::GummyFlavor}, {&G::GummyBlue},
                                  {&G::GummyKivi}, {&G::GummyOrange}, {&G::GummyStraw}};
constexpr Reset kGummyFilling[] = {{&G::gummyBowl}};
constexpr Reset kGummyCoating[] = {{&G::GummyA}, {&G::GummyB}, {&G::GummyC}, {&G::GummyD}};

// Scene 1's Next depends on the recipe, and the final scenes' Next turns
// the sweet into the eating view: their controllers decide.
const SceneRow kTable[] = {
    {.index = 0, .controller = "Script0", .next = 1, .backTo = kQuit},
    {.index = 1, .controller = "Script1Selection", .backTo = 0},
    {.index = 2, .controller = "Scenemixingcandy", .next = 3, .backTo = 1, .resets = kCandyMixing},
    {.index = 3, .controller = "ScriptSlection", .next = 4, .backTo = 2, .resets = kCandyMold},
    {.index = 4, .controller = "GillterADD", .next = 5, .backTo = 3},
    {.index = 5, .controller = "StickSelection", .next = 6, .backTo = 4, .resets = kCandyStick},
    {.index = 6, .controller = "ScriptFreezing", .next = 7, .backTo = 5},
    {.index = 7,
     .controller = "ScriptTopping",
     .backTo = std::nullopt,
     .initTweens = false,
     .end = EndScreen{.takeBackEffect = "par4", .takeBackSound = true}},
    {.index = 8, .controller = "Script1", .next = 9, .backTo = 1, .resets = kDough},
    {.index = 9, .controller = "Script3", .next = 10, .backTo = 8, .resets = kRolling},
    {.index = 10, .controller = "Script4", .next = 11, .backTo = 9, .resets = kFrying},
    {.index = 11,
     .controller = "Script5",
     .backTo = 10,
     .resets = kDecorating,
     .end = EndScreen{.takeBackEffect = "glitter2"}},
    {.index = 12, .controller = "GummyMixing", .next = 13, .backTo = 1, .resets = kGummyMixing},
    {.index = 13, .controller = "ScriptSeleGumy", .next = 14, .backTo = 12},
    {.index = 14, .controller = "ScriptAddGummy", .next = 15, .backTo = 13, .resets = kGummyFilling},
    {.index = 15, .controller = "ScriptGummyFreezerrrr", .next = 16, .backTo = 14},
    {.index = 16, .controller = "ScriptGumyToping", .backTo = 15, .resets = kGummyCoating, .end = EndScreen{}},
};

// Searches the object itself first, then its children to any depth, so a controller may sit on a
// nested object.
bool carries(const platform::ObjectDef& o, const std::string& type) {
  for (auto& c : o.components)
    if (c.type == type) return true;
  for (auto& child : o.children)
    if (carries(child, type)) return true;
  return false;
}

// The result points into the given table, so it is good only as long as that table lives.
const SceneRow* rowIn(std::span<const SceneRow> table, int index) {
  for (auto& r : table)
    if (r.index == index) return &r;
  return nullptr;
}

// Names a row in messages, for example "scene 3 (ScriptSlection)".
std::string scene(const SceneRow& r) { return "scene " + std::to_string(r.index) + " (" + r.controller + ")"; }

// The first rule `r` breaks within `table`, or empty.
std::string brokenRule(const SceneRow& r, std::span<const SceneRow> table) {
  const platform::TypeInfo* type = platform::Registry::global().find(r.controller);
  if (!type) return scene(r) + ": no component type of that name is registered";
  if (!type->op("next")) return scene(r) + ": its controller offers no \"next\"";
  for (auto& other : table) {
    // The row is told from the others by address, so r must be an element of table; a copy would
    // be reported as its own duplicate.
    if (&other == &r) continue;
    if (other.index == r.index) return scene(r) + ": the index is in the table twice";
    // Controllers find their row by name and rowOf stops at the first match, so a second row with
    // the same name would never be used.
    if (std::string(other.controller) == r.controller)
      return scene(r) + ": scene " + std::to_string(other.index) + " has the same controller";
  }
  // Scene 2 passes with Next 3, as 3 is greater than 2 and has a row. A row without a Next skips
  // the rule.
  if (r.next && (*r.next <= r.index || !rowIn(table, *r.next)))
    return scene(r) + ": Next goes to scene " + std::to_string(*r.next) +
           "; it only goes forward, to a scene of the table";
  // kQuit is let through before the comparison, because it stands for leaving the app and not for
  // a scene.
  if (r.backTo && *r.backTo != kQuit && (*r.backTo >= r.index || !rowIn(table, *r.backTo)))
    return scene(r) + ": Back goes to scene " + std::to_string(*r.backTo) +
           "; it only goes back, to a scene of the table";
  if (r.end && r.next) return scene(r) + ": a final scene's Next serves the sweet, so it names no next scene";
  // The "Re" operation is the sign of a final controller, as describeFinalScene registers it and
  // describeController does not. Row and controller must agree in both directions.
  if (bool(r.end) != bool(type->op("Re")))
    return scene(r) + (r.end ? ": a final scene's controller offers the end screen (describeFinalScene)"
                             : ": only a final scene (with `end`) offers the end screen");
  return {};
}

}  // namespace

std::span<const SceneRow> sceneTable() { return kTable; }

const SceneRow* row(int index) { return rowIn(kTable, index); }

const SceneRow* rowOf(const std::string& controller) {
  for (auto& r : kTable)
    if (controller == r.controller) return &r;
  return nullptr;
}

// An unknown name gets an empty row with no Next and no Back. It is static, so a controller can
// keep a pointer to it as it does to a table row.
const SceneRow& rowFor(const std::string& controller) {
  static const SceneRow kNone{.index = -1, .controller = "", .backTo = std::nullopt};
  const SceneRow* r = rowOf(controller);
  return r ? *r : kNone;
}

// Checks both directions, catalogue entries without a row first, then rows without an entry. A
// row's own rules are tested only once it is known to be listed.
std::string checkSceneTable(std::span<const SceneRow> table, const std::vector<platform::SceneEntry>& catalogue) {
  const std::string where = "the scene catalogue and the scene table (src/frame/scene_flow.cpp) disagree: ";
  for (auto& entry : catalogue)
    if (!rowIn(table, entry.index))
      return where + "scene " + std::to_string(entry.index) + " (" + entry.file + ") has no row in the table";
  for (auto& r : table) {
    bool listed = false;
    for (auto& entry : catalogue) listed = listed || entry.index == r.index;
    if (!listed) return where + scene(r) + " has no file in the catalogue";
    if (std::string why = brokenRule(r, table); !why.empty()) return "the scene table: " + why;
  }
  return {};
}

std::string checkSceneList(const std::vector<platform::SceneEntry>& catalogue) {
  return checkSceneTable(kTable, catalogue);
}

// An index without a row passes here, since checkSceneList already reports it.
std::string checkSceneController(int index, const platform::SceneDef& def) {
  const SceneRow* r = row(index);
  if (!r) return {};
  for (auto& o : def.objects)
    if (carries(o, r->controller)) return {};
  return def.file + ": scene " + std::to_string(index) + " needs its controller \"" + r->controller +
         "\" on one of its objects, and no object carries it";
}

// An entry names a flag or a number through a member pointer, and the null one is skipped. A flag
// becomes true for any value but 0.
void resetSceneState(const SceneRow& r) {
  GameManager& g = GameManager::Instance();
  for (const Reset& f : r.resets) {
    if (f.flag) g.*f.flag = f.value != 0;
    if (f.number) g.*f.number = f.value;
  }
}

// Runs before the controller's begin(), which therefore sees the fields already reset.
void sceneStart(const SceneRow& r) {
  // Its pictures are read while this one plays. A scene whose controller
  // chooses its Next (the recipe choice) may lead to any scene whose Back
  // returns to it.
  std::vector<int> upcoming;
  // Scene 1 names no Next, so it gets scenes 2, 8 and 12, the rows whose Back is 1. For the final
  // scenes 7, 11 and 16 no row matches and the list stays empty.
  if (r.next) upcoming.push_back(*r.next);
  else
    for (const SceneRow& s : kTable)
      if (s.backTo == r.index && s.index > r.index) upcoming.push_back(s.index);
  game::engine().setUpcomingScenes(std::move(upcoming));
  if (r.initTweens) game::tweens().init();
  resetSceneState(r);
  applySoundSettings();
  // The presence of `end` decides, not its contents: scene 16 has a default EndScreen and counts
  // as final too.
  if (r.end) Advertising::instance().showVideo();
}

// Called on a controller's updates. The gate's object is destroyed only at the end of the frame,
// so the press that closes it does not also leave the scene.
void checkBack(const SceneRow& r) {
  // Back closes the gate or the ad card that is up, and does nothing else.
  if (parentsGateUp() || albumOpen() || platform::houseCardUp(game::engine())) return;
  // A row without backTo, such as scene 7, ignores the key. This test must come before backTo is
  // read below.
  if (!r.backTo || !game::engine().input.keyPressed(platform::kKeyBack)) return;
  if (*r.backTo == kQuit)
    game::engine().system.quit();
  else
    game::loadScene(*r.backTo);
}

// A row without a Next does nothing here; such scenes bring their own `next`.
void loadNext(const SceneRow& r) {
  if (r.next) game::loadScene(*r.next);
}

void goHome() { game::loadScene(0); }
void playAgain() { game::loadScene(1); }
void backToRecipes() { game::loadScene(1); }

void openStorePage() {
  auto& e = game::engine();
  e.system.openUrl(platform::buildUrl(game::config("storeBase"), "/store/apps/details", {{"id", e.system.appId()}}));
}

// The effect plays even when there is no "Container" to empty. Only its children are destroyed,
// and the container stays for later bites.
void takeBitesBack(const SceneRow& r) {
  // The effect is null as well when the row has no `end`, so this one test also guards the use of
  // r.end below.
  if (const char* effect = r.end ? r.end->takeBackEffect : nullptr)
    r.end->takeBackSound ? game::playEffect(effect) : game::playParticles(effect);
  game::GameObject* c = game::find("Container");
  if (!c) return;
  // Copy first: destroying edits the child list at the end of the frame.
  for (auto& child : std::vector(c->children())) game::engine().destroy(child.get());
}

}  // namespace frame
