#include "lines/candy/hints.h"

#include <map>
#include <string>

#include "frame/game.h"

namespace lines::candy {

namespace {

// The gesture each hand is showing. A handle outliving its scene is inert.
std::map<std::string, platform::Tween>& gestures() {
  static std::map<std::string, platform::Tween> g;
  return g;
}

void show(const char* hand, platform::Vec3 at, float scale, float delay, float gestureTime, platform::Vec3 to,
          platform::LoopType loop) {
  std::string name = hand;
  gestures()[name].kill();
  game::scaleNow(game::find(name), {scale, scale, scale}, delay).onStart([name, at, to, gestureTime, loop] {
    platform::GameObject* h = game::find(name);
    if (!h) return;
    gestures()[name].kill();
    h->setPosition(at);
    if (gestureTime > 0) gestures()[name] = game::tweens().move(h, to, gestureTime).loops(-1, loop);
  });
}

}  // namespace

void pointAt(const char* hand, platform::Vec3 at, float scale, float delay) {
  show(hand, at, scale, delay, 0, at, platform::LoopType::None);
}

void glide(const char* hand, platform::Vec3 from, platform::Vec3 to, float scale, float delay) {
  show(hand, from, scale, delay, 1.4f, to, platform::LoopType::Restart);
}

void rub(const char* hand, platform::Vec3 at, platform::Vec3 by, float scale, float delay) {
  show(hand, at, scale, delay, 0.5f, at + by, platform::LoopType::PingPong);
}

}  // namespace lines::candy
