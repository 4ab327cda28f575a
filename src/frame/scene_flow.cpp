#include "frame/scene_flow.h"

#include "frame/game.h"
#include "frame/game_manager.h"
#include "platform/system.h"

namespace frame {

const std::array<SceneFlow, 17>& sceneFlow() {
  using B = BackRule;
  static const std::array<SceneFlow, 17> table = {{
      {0, "Script0", 1, B::Held, -1},
      {1, "Script1Selection", std::nullopt, B::Held, 0},  // next depends on the recipe
      {2, "Scenemixingcandy", 3, B::Held, 1},
      {3, "ScriptSlection", 4, B::Held, 2},
      {4, "GillterADD", 5, B::Held, 3},
      {5, "StickSelection", 6, B::Held, 4},
      {6, "ScriptFreezing", 7, B::Held, 5},
      {7, "ScriptTopping", std::nullopt, B::None, 0},
      {8, "Script1", 9, B::Pressed, 1},
      {9, "Script3", 10, B::Pressed, 8},
      {10, "Script4", 11, B::Held, 9},
      {11, "Script5", std::nullopt, B::Held, 10},
      {12, "GummyMixing", 13, B::Held, 1},
      {13, "ScriptSeleGumy", 14, B::Held, 12},
      {14, "ScriptAddGummy", 15, B::Held, 13},
      {15, "ScriptGummyFreezerrrr", 16, B::Held, 14},
      {16, "ScriptGumyToping", std::nullopt, B::Held, 15},
  }};
  return table;
}

const SceneFlow& flow(int index) { return sceneFlow().at(size_t(index)); }

void checkBack(int index) {
  const SceneFlow& f = flow(index);
  auto& in = game::engine().input;
  bool fire = f.back == BackRule::Held      ? in.keyHeld(platform::kKeyBack)
              : f.back == BackRule::Pressed ? in.keyPressed(platform::kKeyBack)
                                            : false;
  if (!fire) return;
  if (f.backTo < 0)
    game::engine().system.quit();
  else
    game::loadScene(f.backTo);
}

void resetSceneState(int index) {
  GameManager& g = GameManager::Instance();
  switch (index) {
    case 2:
      g.FlavBlue = g.Flavrainbow = g.Flavstrwberry = g.Flavlemon = g.Flavbubble = g.FlavApple = false;
      g.Anim = false;
      break;
    case 3: g.selectmold = 0; break;
    case 5: g.selctstick = 0; break;
    case 8:
      g.A = g.B = g.C = g.D = g.E = false;
      g.EggA = g.EggB = false;
      g.Anim = false;
      break;
    case 9: g.Anim = false; break;
    case 10:
      g.donut1 = g.donut2 = g.donut3 = g.donut4 = false;
      g.DonutReact1 = g.DonutReact2 = g.DonutReact3 = g.DonutReact4 = true;
      g.Do1 = g.Do2 = g.Do3 = g.Do4 = false;
      break;
    case 11: g.A = g.B = g.C = false; break;
    case 12:
      g.Anim = false;
      g.GummyFlavor = 0;
      g.GummyBlue = g.GummyKivi = g.GummyOrange = g.GummyStraw = false;
      break;
    case 14: g.gummyBowl = 0; break;
    case 16: g.GummyA = g.GummyB = g.GummyC = g.GummyD = 0; break;
    default: break;
  }
}

void sceneStart(int index) {
  game::tweens().init();
  resetSceneState(index);
}

void loadNext(int index) {
  if (auto n = flow(index).next) game::loadScene(*n);
}

void home() { game::loadScene(0); }
void reply() { game::loadScene(1); }
void back() { game::loadScene(1); }

void rate() {
  auto& e = game::engine();
  e.system.openUrl(platform::buildUrl(game::config("storeBase"), "/store/apps/details", {{"id", e.system.appId()}}));
}

void removeBites() {
  game::GameObject* c = game::find("Container");
  if (!c) return;
  // Copy first: destroying edits the child list at the end of the frame.
  for (auto& child : std::vector(c->children())) game::engine().destroy(child.get());
}

}  // namespace frame
