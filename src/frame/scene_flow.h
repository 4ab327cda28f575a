#pragma once
// The chain of scenes, as one table: each scene's controller, where its Next
// leads, what its Back key does, which step flags it clears when it starts,
// and whether it is a final scene with the end screen. The catalogue
// (assets/scenes/catalogue.json) gives each index its file; this table gives
// it its behaviour; checkSceneList joins the two at start-up. Controllers
// read their row from here (see scene_controller.h) instead of spelling
// their index.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/game_manager.h"

namespace platform {
struct SceneDef;
struct SceneEntry;
}  // namespace platform

namespace frame {

// One game-state field back to its start value when a scene starts.
struct Reset {
  bool GameManager::*flag = nullptr;
  int32_t GameManager::*number = nullptr;
  int value = 0;
  constexpr Reset(bool GameManager::*f, bool v = false) : flag(f), value(v) {}
  constexpr Reset(int32_t GameManager::*n, int v = 0) : number(n), value(v) {}
};

// What a final scene adds: its Next serves the sweet to eat, it asks for a
// video (or the banner) when it starts, and the end screen's buttons.
struct EndScreen {
  // Taking every bite back (`Re`) plays this object's particles, and its
  // sound too when takeBackSound is set.
  const char* takeBackEffect = nullptr;
  bool takeBackSound = false;
};

inline constexpr int kQuit = -1;  // where Back goes from the menu: out of the app

// One scene. Written with its field names; the rules every row keeps are
// checked at start-up by checkSceneList:
//   - each index once, and the same indices as the catalogue;
//   - the controller is a registered component type that offers `next`,
//     and no two rows name the same one;
//   - Next only goes forward, to a scene of the table;
//   - Back goes back: backTo is an earlier scene of the table, or kQuit;
//   - a final scene (with `end`) has no fixed Next and its controller
//     offers `Re`; any other scene's controller does not.
struct SceneRow {
  int index;
  const char* controller;  // the component type its scene file must carry
  std::optional<int> next = {};  // what Next loads; none: the controller decides
  // Where one press of Back goes (see checkBack); none: the key is ignored.
  std::optional<int> backTo;
  std::span<const Reset> resets = {};
  // Every controller initialises the value animations when its scene starts
  // but the candy toppings, which rely on an earlier scene of the run.
  bool initTweens = true;
  std::optional<EndScreen> end = {};
};

std::span<const SceneRow> sceneTable();
// The row of scene `index`, or null; the row of the controller type
// `controller`, or null.
const SceneRow* row(int index);
const SceneRow* rowOf(const std::string& controller);
// As rowOf, but a controller missing from the table gets a row that loads
// nothing and ignores Back.
const SceneRow& rowFor(const std::string& controller);

// Whether `table` keeps the rules above against `catalogue`: empty, or the
// first rule broken, naming the scene.
std::string checkSceneTable(std::span<const SceneRow> table, const std::vector<platform::SceneEntry>& catalogue);
// The same for the game's own table; the app refuses to start without it.
std::string checkSceneList(const std::vector<platform::SceneEntry>& catalogue);

// Why the scene file `def` cannot be scene `index` (it lacks the controller
// the table names), or empty.
std::string checkSceneController(int index, const platform::SceneDef& def);

// What every controller does when its scene starts: the value animations
// initialised (where the row says so) and the scene's step flags cleared.
void sceneStart(const SceneRow& r);
void resetSceneState(const SceneRow& r);
// The per-frame Back-key check. One press goes back one scene: it fires on
// the frame the key goes down, so a key still held when the previous scene
// loaded this one (or a long press) never walks on.
void checkBack(const SceneRow& r);
// `next` of the scenes whose Next simply loads the following scene.
void loadNext(const SceneRow& r);

// End-screen operations of the three final scenes.
void goHome();
void playAgain();      // the recipe choice
void backToRecipes();  // the same
void openStorePage();  // the game's page, to rate it
// Takes every bite back: plays the end screen's effect, then removes all
// children of "Container" at once.
void takeBitesBack(const SceneRow& r);

}  // namespace frame
