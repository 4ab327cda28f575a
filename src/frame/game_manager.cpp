/*
 * Gives access to the one record of choices and step flags, and to a table that maps each field's
 * name to its member pointer. A tool looks a name up with field and applies the pointer it gets to
 * Instance.
 */
#include "frame/game_manager.h"

namespace frame {

GameManager& GameManager::Instance() {
  static GameManager instance;
  return instance;
}

const std::vector<GameManager::Field>& GameManager::fields() {
  using G = GameManager;
  // Kept by hand: a field added to the class also needs a row here, or field will not find it. The
  // member's type decides which alternative the variant holds, bool or int32_t.
  static const std::vector<Field> table = {
      {"A", &G::A}, {"B", &G::B}, {"C", &G::C}, {"D", &G::D}, {"E", &G::E},
      {"EggA", &G::EggA}, {"EggB", &G::EggB}, {"Anim", &G::Anim},
      {"donut1", &G::donut1}, {"donut2", &G::donut2}, {"donut3", &G::donut3}, {"donut4", &G::donut4},
      {"DonutReact1", &G::DonutReact1}, {"DonutReact2", &G::DonutReact2},
      {"DonutReact3", &G::DonutReact3}, {"DonutReact4", &G::DonutReact4},
      {"Do1", &G::Do1}, {"Do2", &G::Do2}, {"Do3", &G::Do3}, {"Do4", &G::Do4},
      {"FlavBlue", &G::FlavBlue}, {"Flavrainbow", &G::Flavrainbow}, {"Flavstrwberry", &G::Flavstrwberry},
      {"Flavlemon", &G::Flavlemon}, {"Flavbubble", &G::Flavbubble}, {"FlavApple", &G::FlavApple},
      {"Gliterss", &G::Gliterss}, {"selectmold", &G::selectmold}, {"Flavorsss", &G::Flavorsss},
      {"AddGlitter", &G::AddGlitter}, {"selctstick", &G::selctstick},
      {"Selectmenuthings", &G::Selectmenuthings}, {"GummyFlavor", &G::GummyFlavor},
      {"GummyBlue", &G::GummyBlue}, {"GummyKivi", &G::GummyKivi}, {"GummyOrange", &G::GummyOrange},
      {"GummyStraw", &G::GummyStraw}, {"Gummymold", &G::Gummymold}, {"gummyBowl", &G::gummyBowl},
      {"GummyA", &G::GummyA}, {"GummyB", &G::GummyB}, {"GummyC", &G::GummyC}, {"GummyD", &G::GummyD},
  };
  return table;
}

// Names are compared exactly, including case: "gummyBowl" is found, "GummyBowl" gives null. The
// result points into the static table, so callers may keep it.
const GameManager::Field* GameManager::field(const std::string& name) {
  for (auto& f : fields())
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace frame
