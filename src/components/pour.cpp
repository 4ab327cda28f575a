/*
 * Enables a named object's collider and keyframe animation, quietly skipping whichever of them is
 * absent.
 */
#include "components/pour.h"

namespace components {

void enableNext(const char* name) {
  GameObject* o = game::find(name);
  if (!o) return;
  if (auto* c = o->get<platform::BoxCollider>()) c->setEnabled(true);
  if (auto* k = o->get<platform::KeyframeAnimation>()) k->setEnabled(true);
}

}  // namespace components
