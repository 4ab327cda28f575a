#include "frame/script1_selection.h"

#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_flow.h"

namespace frame {

void Script1Selection::describe(platform::TypeBuilder<Script1Selection>& t) {
  t.field("Menus", &Script1Selection::Menus);
  t.op("next", &Script1Selection::next);
}

void Script1Selection::start() { game::tweens().init(); }

void Script1Selection::update() { checkBack(1); }

// The first scene of the chosen recipe; nothing before a choice.
void Script1Selection::next() {
  switch (GameManager::Instance().Selectmenuthings) {
    case 1: game::loadScene(2); break;
    case 2: game::loadScene(8); break;
    case 3: game::loadScene(12); break;
    default: break;
  }
}

SUGARPLUM_COMPONENT(Script1Selection)

}  // namespace frame
