#pragma once
// The chain of the 17 scenes, as one table: each scene's controller, where
// its Next leads, what its Back key does, which step flags it clears when it
// starts, and what its end screen plays. Controllers read their row from
// here (see scene_controller.h) instead of spelling their index.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "frame/game_manager.h"

namespace platform {
struct SceneDef;
}

namespace frame {

enum class BackRule {
  // One press goes back one scene: it fires on the frame the key goes down,
  // so a key still held when the previous scene loaded this one (or a long
  // press) never walks on.
  Pressed,
  None,  // the key is ignored
};

// One game-state field back to its start value when a scene starts.
struct Reset {
  bool GameManager::*flag = nullptr;
  int32_t GameManager::*number = nullptr;
  int value = 0;
  constexpr Reset(bool GameManager::*f, bool v = false) : flag(f), value(v) {}
  constexpr Reset(int32_t GameManager::*n, int v = 0) : number(n), value(v) {}
};

struct SceneRow {
  int index;
  const char* controller;   // the component type its scene file must carry
  std::optional<int> next;  // what Next loads; none: the controller decides
  BackRule back;
  int backTo;               // -1: quit the app
  std::span<const Reset> resets;
  // Every controller initialises the value animations when its scene starts
  // but the candy toppings, which rely on an earlier scene of the run.
  bool initTweens = true;
  // The final scenes ask for a video (or the banner) when they start.
  bool videoAd = false;
  // The final scenes' `Re` (take every bite back) plays this object's
  // particles, and its sound when reSound is set.
  const char* reEffect = nullptr;
  bool reSound = false;
};

const std::array<SceneRow, 17>& sceneTable();
// The row of scene `index`; the row of the controller type `controller`.
const SceneRow& row(int index);
const SceneRow* rowOf(const std::string& controller);
// As rowOf, but a controller missing from the table gets a row that loads
// nothing and ignores Back.
const SceneRow& rowFor(const std::string& controller);

// Why the scene file `def` cannot be scene `index` (it lacks the controller
// the table names), or empty.
std::string checkSceneController(int index, const platform::SceneDef& def);

// What every controller does when its scene starts: the value animations
// initialised (where the row says so) and the scene's step flags cleared.
void sceneStart(const SceneRow& r);
void resetSceneState(const SceneRow& r);
// The per-frame Back-key check.
void checkBack(const SceneRow& r);
// `next` of the scenes whose Next simply loads the following scene.
void loadNext(const SceneRow& r);

// End-screen operations of the three final scenes.
void home();
void reply();
void back();
void rate();
// Takes every bite back: plays the row's effect, then removes all children
// of "Container" at once.
void takeBitesBack(const SceneRow& r);

}  // namespace frame
