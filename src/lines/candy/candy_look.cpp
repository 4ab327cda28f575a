/*
 * Builds the sprite names for the chosen candy from the GameManager's choices, each passed through
 * chosenOr1 first, so an unset or out-of-range number becomes 1 before it reaches a name.
 */
#include "lines/candy/candy_look.h"

#include "frame/game_manager.h"

namespace lines::candy {

namespace {
const frame::GameManager& state() { return frame::GameManager::Instance(); }
}  // namespace

int chosenOr1(int value, int count) { return value >= 1 && value <= count ? value : 1; }

int moldChoice() { return chosenOr1(state().selectmold, 3); }
int flavourChoice() { return chosenOr1(state().Flavorsss, 6); }
int glitterChoice() { return chosenOr1(state().AddGlitter, 9); }
int stickChoice() { return chosenOr1(state().selctstick, 9); }

std::string moldSprite() { return "module-" + std::to_string(moldChoice()); }
std::string syrupSprite() {
  return "Shape" + std::to_string(moldChoice()) + "Color" + std::to_string(flavourChoice());
}
// Only the mold is range-checked here; n goes into the name as given. With mold 3, kOn[2] makes
// glitter 4 "glitter-4-bear".
std::string glitterSprite(int n) {
  static const char* const kOn[] = {"heart", "star", "bear"};
  return "glitter-" + std::to_string(n) + "-" + kOn[moldChoice() - 1];
}
std::string glitterSprite() { return glitterSprite(glitterChoice()); }
std::string stickSprite() { return "stick-in-mould-" + std::to_string(stickChoice()); }
std::string frostSprite() { return "candy-frost-" + std::to_string(moldChoice()); }

}  // namespace lines::candy
