/*
 * Answers a touch by measuring the area the object draws, collecting the active `along` objects
 * whose position lies in it, and passing both to the engine's jiggle effect before the giggle
 * plays.
 */
#include "components/touch_reply.h"

#include <algorithm>
#include <optional>

#include "frame/game.h"

namespace components {

namespace {
// The box of everything `o` draws, its children's pictures too.
std::optional<platform::Bounds> drawnBox(const GameObject& o) {
  // Stays empty when nothing is drawn; touched() then takes no object along, but the picture
  // itself still jiggles.
  std::optional<platform::Bounds> box;
  auto add = [&](const GameObject& p, auto& self) -> void {
    // An inactive object ends the walk here, so its whole subtree adds nothing.
    if (!p.activeInHierarchy()) return;
    if (auto* r = p.get<platform::SpriteRenderer>(); r && !r->sprite().empty()) {
      platform::Bounds b = r->bounds();
      // The first picture seeds the box, so the origin never stretches it.
      if (!box) box = b;
      box->min = {std::min(box->min.x, b.min.x), std::min(box->min.y, b.min.y), 0};
      box->max = {std::max(box->max.x, b.max.x), std::max(box->max.y, b.max.y), 0};
    }
    for (auto& c : p.children()) self(*c, self);
  };
  add(o, add);
  return box;
}
}  // namespace

void TouchReply::describe(platform::TypeBuilder<TouchReply>& t) { t.field("along", &TouchReply::along); }

void TouchReply::touched() {
  GameObject& o = *gameObject();
  std::optional<platform::Bounds> box = drawnBox(o);
  std::vector<GameObject*> on;
  for (const platform::ObjectRef& r : along)
    if (GameObject* a = r.get(); a && box && a->activeInHierarchy() && box->contains(a->position().x, a->position().y))
      on.push_back(a);
  auto& e = game::engine();
  e.drawEffects.jiggle(o, e.time(), on);
  play(kGiggle);
}

SUGARPLUM_COMPONENT(TouchReply, "TouchReply")

}  // namespace components
