/*
 * Moves up to four gummies under the given mold, skipping absent ones; without the mold nothing
 * changes.
 */
#include "lines/gummy/gummy_names.h"

#include "frame/game.h"

namespace lines::gummy {

void gatherGummies(const std::string& mold, std::string (*name)(int)) {
  platform::GameObject* m = game::find(mold);
  if (!m) return;
  for (int k = 1; k <= 4; ++k)
    if (platform::GameObject* g = game::find(name(k))) g->setParent(m, false);
}

}  // namespace lines::gummy
