#pragma once
// The chain of the 17 scenes: where each scene's Next leads, what its Back
// key does, and the steps every scene controller shares.
#include <array>
#include <optional>

namespace frame {

enum class BackRule {
  Held,     // fires on every frame the key is down, also in the scene just loaded
  Pressed,  // fires only on the frame the key goes down
  None,     // the key is ignored
};

struct SceneFlow {
  int index;
  const char* controller;
  std::optional<int> next;  // what `next` loads; none for the three final scenes
  BackRule back;
  int backTo;  // -1: quit the app
};

const std::array<SceneFlow, 17>& sceneFlow();
const SceneFlow& flow(int index);

// The per-frame Back-key check of scene `index`.
void checkBack(int index);
// Start-up shared by every controller but scene 7's: initialise the value
// animations with default settings and clear the step flags the scene owns.
void sceneStart(int index);
// Clears the game-state fields that scene `index` owns.
void resetSceneState(int index);
// `next` of the scenes whose Next simply loads the following scene.
void loadNext(int index);

// End-screen operations of the three final scenes.
void home();
void reply();
void back();
void rate();
// Takes every bite back: removes all children of "Container" at once.
void removeBites();

}  // namespace frame
