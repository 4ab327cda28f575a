#include "components/hints.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "frame/game.h"

namespace components {

namespace {

bool shown(const GameObject& o) { return o.activeInHierarchy() && o.localScale().x != 0; }

// Where a hand's gesture stands and what it does there.
struct Aim {
  std::string tool{};  // empty: `at` is a point; else `at` is from this tool
  Vec3 at{};
  Vec3 by{};        // where the gesture goes, from where it starts
  float time = 0;   // of one stroke; 0: the hand stands still
  platform::LoopType loop = platform::LoopType::None;
  const char* clip = nullptr;  // a clip hand: its anchor goes there instead
};

void begin(GameObject& hand, const Aim& aim);

// The gesture a hand (or the pulse a button) is showing, kept on the object
// itself so that it goes with the object's scene.
class HintGesture : public platform::Component {
 public:
  const char* typeName() const override { return "HintGesture"; }
  platform::Tween gesture;
  Vec3 restScale{};  // a pulsing object's own scale
  Aim aim;
  Vec3 from{};  // where the gesture started

  // A gesture on a tool starts over wherever the tool goes, also while the
  // hand is hidden: a hand shown again when the tool is let go would
  // otherwise come back where the tool used to be.
  void update() override {
    if (aim.tool.empty()) return;
    GameObject* tool = game::find(aim.tool);
    if (!tool) return;
    Vec3 d = tool->position() + aim.at - from;
    if (std::abs(d.x) > kMoved || std::abs(d.y) > kMoved) begin(*gameObject(), Aim(aim));
  }

 private:
  static constexpr float kMoved = 0.01f;
};

HintGesture& gestureOf(GameObject& o) {
  auto* g = o.get<HintGesture>();
  return g ? *g : *o.addComponent<HintGesture>();
}

void stopOn(GameObject& o) {
  if (auto* g = o.get<HintGesture>()) {
    g->gesture.kill();
    g->aim.tool.clear();
  }
}

void begin(GameObject& hand, const Aim& aim) {
  HintGesture& g = gestureOf(hand);
  g.gesture.kill();
  g.aim = aim;
  Vec3 at = aim.at;
  if (!aim.tool.empty()) {
    GameObject* tool = game::find(aim.tool);
    if (!tool) return;
    at = tool->position() + aim.at;
  }
  g.from = at;
  if (aim.clip) {
    if (GameObject* anchor = hand.parent()) anchor->setPosition(at);
    if (auto* k = hand.get<platform::KeyframeAnimation>()) {
      k->clip = aim.clip;
      k->restart();
    }
    return;
  }
  hand.setPosition(at);
  if (aim.time > 0) g.gesture = game::tweens().move(&hand, at + aim.by, aim.time).loops(-1, aim.loop);
}

void show(const char* hand, const Aim& aim, float scale, float delay) {
  std::string name = hand;
  GameObject* h = game::find(name);
  if (!h) return;
  stopOn(*h);
  game::scaleNow(h, {scale, scale, scale}, delay).onStart([name, aim] {
    if (GameObject* h = game::find(name)) begin(*h, aim);
  });
}

// Shown and on screen: a batch waiting off screen is not the next step yet.
bool inView(const GameObject& o) {
  const platform::Camera& c = game::engine().camera;
  Vec3 p = o.position();
  return shown(o) && std::abs(p.x - c.center.x) < c.worldWidth() / 2 &&
         std::abs(p.y - c.center.y) < c.worldHeight / 2;
}

// The scenes' own hands; one in view already shows the way.
constexpr const char* kSceneHands[] = {"hand", "hand1", "hand2", "hand11"};

bool sceneHandInView(const char* idleHand) {
  for (const char* name : kSceneHands)
    if (GameObject* h = game::find(name); h && name != std::string_view(idleHand) && shown(*h)) return true;
  return false;
}

// Still moving, or riding on something that moves (a strip sliding in, a
// button scaling up): the hand would point where it was, and a pulse would
// take a passing scale for the object's own.
bool atRest(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    // A button's own breathing is not a move.
    auto* g = p->get<HintGesture>();
    size_t own = g && g->gesture.alive() ? 1 : 0;
    if (game::tweens().countFor(p) > own) return false;
  }
  return true;
}

// Where the fingertip of the hand sprite points from its centre.
constexpr Vec3 kTip{0.12f, -0.12f, 0};
constexpr float kIdleHandScale = 0.8f;
constexpr int kIdleHandOrder = 60;

}  // namespace

// --- showing ----------------------------------------------------------------

void showHand(const char* hand, float scale, float delay) {
  game::scaleNow(game::find(hand), {scale, scale, scale}, delay);
}

void hideHand(const char* hand) { game::scaleNow(game::find(hand), {0, 0, 0}); }

// A zero-length change to the hidden scale carries the delay; its end shows
// the hand only if the object still waits.
void showHintFor(const char* hand, const char* waitsFor, float scale, float delay,
                 bool (*waits)(const GameObject&)) {
  game::scaleNow(game::find(hand), {0, 0, 0}, delay)
      .onComplete([hand = std::string(hand), target = std::string(waitsFor), scale, waits] {
        GameObject* o = game::find(target);
        GameObject* h = game::find(hand);
        if (o && h && (!waits || waits(*o))) h->setLocalScale({scale, scale, scale});
      });
}

bool takesTap(const GameObject& o) {
  if (auto* b = o.get<platform::Button>()) return b->interactable;
  auto* c = o.get<platform::BoxCollider>();
  return c && c->enabled();
}

// --- gestures ---------------------------------------------------------------

constexpr float kRubTime = 0.5f;

void pointAt(const char* hand, Vec3 at, float scale, float delay) { show(hand, {.at = at}, scale, delay); }

void glide(const char* hand, Vec3 from, Vec3 to, float scale, float delay) {
  show(hand, {.at = from, .by = to - from, .time = 1.4f, .loop = platform::LoopType::Restart}, scale, delay);
}

void rub(const char* hand, Vec3 at, Vec3 by, float scale, float delay) {
  show(hand, {.at = at, .by = by, .time = kRubTime, .loop = platform::LoopType::PingPong}, scale, delay);
}

void rubOn(const char* hand, const char* tool, Vec3 offset, Vec3 by, float scale, float delay) {
  show(hand, {.tool = tool, .at = offset, .by = by, .time = kRubTime, .loop = platform::LoopType::PingPong}, scale,
       delay);
}

void tap(const char* hand, Vec3 at, float scale, float delay) {
  show(hand, {.at = at, .by = {0.06f, -0.1f, 0}, .time = 0.35f, .loop = platform::LoopType::PingPong}, scale, delay);
}

void stopGesture(const char* hand) {
  if (GameObject* h = game::find(hand)) stopOn(*h);
}

void pulse(const char* object) {
  GameObject* o = game::find(object);
  if (!o || !shown(*o)) return;
  HintGesture& g = gestureOf(*o);
  if (g.gesture.alive()) return;
  g.restScale = o->localScale();
  g.gesture = game::tweens().scale(o, g.restScale * 1.08f, 0.5f).ease(game::Ease::InOutSine).loops(-1, platform::LoopType::PingPong);
}

void stopPulse(const char* object) {
  GameObject* o = game::find(object);
  auto* g = o ? o->get<HintGesture>() : nullptr;
  if (!g || !g->gesture.alive()) return;
  g->gesture.kill();
  o->setLocalScale(g->restScale);
}

// --- clips ------------------------------------------------------------------

std::vector<GameObject*> handsShowing() {
  std::vector<std::string> names(std::begin(kSceneHands), std::end(kSceneHands));
  if (GameObject* idle = game::find("IdleHint"))
    if (auto* h = idle->get<IdleHint>()) names.push_back(h->options.hand);
  std::vector<GameObject*> out;
  for (const std::string& n : names)
    if (GameObject* h = game::find(n); h && h->activeInHierarchy() && std::find(out.begin(), out.end(), h) == out.end())
      out.push_back(h);
  return out;
}

void aimClip(const char* hand, Vec3 at, const char* clip) {
  if (GameObject* h = game::find(hand)) begin(*h, {.at = at, .clip = clip});
}

void aimClipOn(const char* hand, const char* tool, Vec3 offset, const char* clip) {
  if (GameObject* h = game::find(hand)) begin(*h, {.tool = tool, .at = offset, .clip = clip});
}

// --- idle -------------------------------------------------------------------

NextStep firstWaiting(std::span<const HintStep> steps) {
  return [steps]() -> std::optional<HintStep> {
    for (auto& s : steps) {
      GameObject* o = game::find(s.object);
      if (o && inView(*o) && atRest(*o) && (!s.waits || s.waits(*o))) return s;
    }
    return std::nullopt;
  };
}

void IdleHint::update() {
  auto& in = game::engine().input;
  // A card or the parents' gate over the scene holds the input: no hint
  // shows the way under it, least of all through the gate.
  if (in.captured() || in.pointerDown() || in.pointerHeld() || in.pointerUp() || in.keyPressed(platform::kKeyBack)) {
    idle_ = 0;
    touched_ = true;
    if (shown_) stop();
    return;
  }
  float dt = game::engine().deltaTime();
  idle_ += dt;
  std::optional<HintStep> s = next ? next() : std::nullopt;
  std::string_view now = s ? s->object : "";
  if (now == next_) {
    nextFor_ += dt;
  } else {
    next_ = now;
    nextFor_ = 0;
  }
  // An earlier step may have come back (its strip stopped moving): the hand
  // always shows the first thing still to do.
  if (shown_ && (now != shown_->object || !stillWaits(*shown_))) stop();
  float wait = touched_ ? options.seconds : options.first.value_or(options.seconds);
  if (shown_ || !s || idle_ < wait || nextFor_ < kSettleSeconds || !stillWaits(*s)) return;
  show(*s);
}

// Whatever the scene's steps say, a step shows only on an object at rest:
// a pulse on a button still growing would take the passing size for its
// own, and one that starts growing again is let be until it stands still.
bool IdleHint::stillWaits(const HintStep& s) const {
  GameObject* o = game::find(s.object);
  if (!o || !inView(*o) || !atRest(*o) || (s.waits && !s.waits(*o))) return false;
  return s.gesture == Gesture::Pulse || !sceneHandInView(options.hand);
}

void IdleHint::show(const HintStep& s) {
  if (s.gesture == Gesture::Pulse) {
    pulse(s.object);
    shown_ = s;
    return;
  }
  GameObject* o = game::find(s.object);
  if (!o || sceneHandInView(options.hand)) return;
  const char* hand = options.hand;
  Vec3 at = o->position() + kTip;
  switch (s.gesture) {
    case Gesture::Glide: {
      GameObject* t = s.target ? game::find(s.target) : nullptr;
      glide(hand, at, (t ? t->position() + kTip : s.to), kIdleHandScale);
      break;
    }
    case Gesture::Rub: rub(hand, at, s.to, kIdleHandScale); break;
    default: tap(hand, at, kIdleHandScale); break;
  }
  shown_ = s;
}

void IdleHint::stop() {
  if (shown_->gesture == Gesture::Pulse) {
    stopPulse(shown_->object);
  } else {
    stopGesture(options.hand);
    hideHand(options.hand);
  }
  shown_.reset();
}

void idleHints(NextStep next, IdleOptions options) {
  auto& e = game::engine();
  GameObject* root = e.create("IdleHint");
  auto* idle = root->addComponent<IdleHint>();
  idle->next = std::move(next);
  idle->options = options;
  if (game::find(options.hand)) return;
  GameObject* hand = e.create(options.hand, root);
  hand->setLocalScale({0, 0, 0});
  auto* r = hand->addComponent<platform::SpriteRenderer>();
  r->setSprite("hand");
  r->setOrder(kIdleHandOrder);
}

}  // namespace components
