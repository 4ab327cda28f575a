/*
 * Places a hint hand, scales it up after a delay and can loop a move on it. The three public calls
 * differ only in target, time and loop type, and all pass through show. The running tween is
 * stored on the hand, so the next hint can find and kill it.
 */
#include "lines/candy/hints.h"

#include <string>

#include "frame/game.h"

namespace lines::candy {

namespace {

// The gesture a hand is showing, kept on the hand itself so that it goes
// with the hand's scene.
class HintGesture : public platform::Component {
 public:
  SUGARPLUM_TYPE(HintGesture)
  platform::Tween gesture;
};

void stopGesture(platform::GameObject& hand) {
  if (auto* g = hand.get<HintGesture>()) g->gesture.kill();
}

void show(const char* hand, platform::Vec3 at, float scale, float delay, float gestureTime, platform::Vec3 to,
          platform::LoopType loop) {
  std::string name = hand;
  platform::GameObject* h = game::find(name);
  if (!h) return;
  stopGesture(*h);
  // The callback takes the name, not the pointer, because the hand may be destroyed during the
  // delay.
  game::scaleNow(h, {scale, scale, scale}, delay).onStart([name, at, to, gestureTime, loop] {
    platform::GameObject* h = game::find(name);
    if (!h) return;
    // Killed a second time, since another hint may have started its gesture while this one waited.
    stopGesture(*h);
    h->setPosition(at);
    if (gestureTime <= 0) return;
    auto* g = h->get<HintGesture>();
    if (!g) g = h->addComponent<HintGesture>();
    g->gesture = game::tweens().move(h, to, gestureTime).loops(-1, loop);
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
