#pragma once
// The one record of the player's choices and of the step flags of the scene
// being played. It is not a scene object and is never saved: a fresh start
// of the app begins with every field at false or 0.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace frame {

class GameManager {
 public:
  // Created on first use, never replaced or cleared.
  static GameManager& Instance();

  bool A = false, B = false, C = false, D = false, E = false;
  bool EggA = false, EggB = false;
  bool Anim = false;
  bool donut1 = false, donut2 = false, donut3 = false, donut4 = false;
  bool DonutReact1 = false, DonutReact2 = false, DonutReact3 = false, DonutReact4 = false;
  bool Do1 = false, Do2 = false, Do3 = false, Do4 = false;
  bool FlavBlue = false, Flavrainbow = false, Flavstrwberry = false, Flavlemon = false,
       Flavbubble = false, FlavApple = false;
  int32_t Gliterss = 0;
  int32_t selectmold = 0;
  int32_t Flavorsss = 0;
  int32_t AddGlitter = 0;
  int32_t selctstick = 0;
  int32_t Selectmenuthings = 0;
  int32_t GummyFlavor = 0;
  bool GummyBlue = false, GummyKivi = false, GummyOrange = false, GummyStraw = false;
  int32_t Gummymold = 0;
  int32_t gummyBowl = 0;
  int32_t GummyA = 0, GummyB = 0, GummyC = 0, GummyD = 0;

  // Every field by its name, for playthrough scripts and tools.
  struct Field {
    const char* name;
    std::variant<bool GameManager::*, int32_t GameManager::*> member;
  };
  static const std::vector<Field>& fields();
  static const Field* field(const std::string& name);
};

}  // namespace frame
