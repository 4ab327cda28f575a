#pragma once
// One row of the scene catalogue (assets/scenes/catalogue.json).
#include <string>

namespace platform {

struct SceneEntry {
  int index;
  std::string file;   // relative to the scenes folder
  std::string title;  // what the scene is, for people
};

}  // namespace platform
