#pragma once
// The one record of the player's choices and of the step flags of the scene
// being played. It is not a scene object and is never saved: a fresh start
// of the app begins with every field at false or 0.
#include <array>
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

// Numbered families of fields (donut 1 to 4, gummy row 1 to 4, ...), so that
// one step taking the number serves the whole family. Item n is at n - 1.
using Flag = bool GameManager::*;
using Count = int32_t GameManager::*;
inline constexpr std::array<Flag, 4> kDonutFried{&GameManager::donut1, &GameManager::donut2, &GameManager::donut3,
                                                 &GameManager::donut4};
inline constexpr std::array<Flag, 4> kDonutInOil{&GameManager::DonutReact1, &GameManager::DonutReact2,
                                                 &GameManager::DonutReact3, &GameManager::DonutReact4};
inline constexpr std::array<Flag, 4> kDonutScooped{&GameManager::Do1, &GameManager::Do2, &GameManager::Do3,
                                                   &GameManager::Do4};
inline constexpr std::array<Flag, 4> kGummyFlavours{&GameManager::GummyBlue, &GameManager::GummyKivi,
                                                    &GameManager::GummyOrange, &GameManager::GummyStraw};
inline constexpr std::array<Count, 4> kGummyDips{&GameManager::GummyA, &GameManager::GummyB, &GameManager::GummyC,
                                                 &GameManager::GummyD};

// Member n (1-based) of a family, or null when n is outside it.
template <class M, size_t N>
auto* member(const std::array<M, N>& family, int n) {
  GameManager& g = GameManager::Instance();
  return n >= 1 && size_t(n) <= N ? &(g.*family[size_t(n - 1)]) : nullptr;
}

}  // namespace frame
