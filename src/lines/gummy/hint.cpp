#include "lines/gummy/hint.h"

#include <string>

#include "frame/game.h"
#include "lines/gummy/draggummy.h"

namespace lines::gummy {

namespace {
bool stillWaiting(const platform::GameObject& o) {
  if (o.get<Draggummy>()) return true;
  for (auto& c : o.children())
    if (c->get<Draggummy>()) return true;
  return false;
}
}  // namespace

void aimHint(const char* hand, platform::Vec3 at, const char* gesture) {
  platform::GameObject* h = game::find(hand);
  if (!h) return;
  if (platform::GameObject* anchor = h->parent()) anchor->setPosition(at);
  if (auto* k = h->get<platform::KeyframeAnimation>()) {
    k->clip = gesture;
    k->restart();
  }
}

// A zero-length change to the hidden scale carries the delay; its end
// shows the hand only if the object still waits.
void showHintFor(const char* hand, const char* waitsFor, float scale, float delay) {
  game::scaleNow(game::find(hand), {0, 0, 0}, delay)
      .onComplete([hand = std::string(hand), target = std::string(waitsFor), scale] {
        platform::GameObject* o = game::find(target);
        platform::GameObject* h = game::find(hand);
        if (o && h && stillWaiting(*o)) h->setLocalScale({scale, scale, scale});
      });
}

}  // namespace lines::gummy
