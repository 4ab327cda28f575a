#include "frame/parents_gate.h"

#include <algorithm>

#include "frame/game.h"
#include "platform/ads.h"

namespace frame {

namespace {

constexpr const char* kGate = "ParentsGate";
constexpr const char* kHold = "GateHold";
constexpr const char* kBar = "GateBar";
constexpr const char* kClose = "GateClose";
// Above the scene and the house banner, below an ad card.
constexpr int kOrder = platform::house::kCardOrder - 50;
// Presses a little outside a button still count: grown-up thumbs.
constexpr float kSlack = 0.15f;

using platform::Vec3;

class ParentsGate : public platform::Component {
 public:
  const char* typeName() const override { return "ParentsGate"; }
  explicit ParentsGate(std::function<void()> pass = nullptr) : pass_(std::move(pass)) {}

  void update() override;
  void onDestroy() override { game::engine().input.setCaptured(false); }

 private:
  game::GameObject* part(const char* name) const;
  bool pointerOver(const char* name) const;
  platform::Button* button(const char* name) const;
  void showHeld();
  void close();

  std::function<void()> pass_;
  float held_ = 0;
  bool holding_ = false, pressOnClose_ = false, closed_ = false;
};

game::GameObject* ParentsGate::part(const char* name) const { return gameObject()->findChild(name); }

bool ParentsGate::pointerOver(const char* name) const {
  game::GameObject* o = part(name);
  auto* r = o ? o->get<platform::SpriteRenderer>() : nullptr;
  if (!r) return false;
  auto& e = game::engine();
  platform::Bounds b = r->bounds();
  Vec3 w = e.camera.screenToWorld({e.input.pointerPosition().x, e.input.pointerPosition().y, 0});
  return b.min.x - kSlack <= w.x && w.x <= b.max.x + kSlack && b.min.y - kSlack <= w.y && w.y <= b.max.y + kSlack;
}

platform::Button* ParentsGate::button(const char* name) const {
  game::GameObject* o = part(name);
  return o ? o->get<platform::Button>() : nullptr;
}

void ParentsGate::showHeld() {
  if (game::GameObject* bar = part(kBar)) bar->setLocalScale({std::min(1.f, held_ / kGateHoldSeconds), 1, 1});
  // The hold button stays squashed for as long as the hold lasts.
  if (auto* hold = button(kHold); hold && !holding_) hold->letGo();
}

void ParentsGate::close() {
  closed_ = true;
  game::engine().input.setCaptured(false);
  game::engine().destroy(gameObject());
}

void ParentsGate::update() {
  if (closed_) return;
  auto& in = game::engine().input;
  if (in.keyPressed(platform::kKeyBack)) return close();
  if (in.pointerDown()) {
    holding_ = pointerOver(kHold);
    pressOnClose_ = pointerOver(kClose);
    held_ = 0;
    // Both answer a press as every button does.
    for (auto [pressed, name] : {std::pair{holding_, kHold}, std::pair{pressOnClose_, kClose}})
      if (auto* b = pressed ? button(name) : nullptr) b->answerPress();
  }
  // Only an unbroken hold on the button counts.
  if (holding_ && in.pointerHeld() && pointerOver(kHold))
    held_ += game::engine().deltaTime();
  else
    holding_ = false, held_ = 0;
  showHeld();
  if (held_ >= kGateHoldSeconds - 1e-4f) {
    auto pass = std::move(pass_);
    close();
    game::playAudio("Dip");
    if (pass) pass();
    return;
  }
  if (in.pointerUp()) {
    if (auto* b = button(kClose)) b->letGo();
    if (pressOnClose_ && pointerOver(kClose) && !in.pointerCancelled()) close();
    pressOnClose_ = false;
  }
}

game::GameObject* addPart(game::GameObject* gate, const char* name, const char* sprite, int order, Vec3 at,
                          Vec3 scale = {1, 1, 1}) {
  game::GameObject* o = game::engine().create(name, gate);
  o->setLocalPosition(at);
  o->setLocalScale(scale);
  auto* r = o->addComponent<platform::SpriteRenderer>();
  r->setSprite(sprite);
  r->setOrder(order);
  return o;
}

}  // namespace

// A shade over the view, the card with its words, the button to hold, the
// bar that fills while it is held and the cross.
void askParents(std::function<void()> pass) {
  auto& e = game::engine();
  if (parentsGateUp()) return;
  game::GameObject* gate = e.create(kGate);
  gate->setPosition({e.camera.center.x, e.camera.center.y, 0});
  gate->addComponent<ParentsGate>(std::move(pass));
  addPart(gate, "GateShade", "ad-shade", kOrder, {}, {e.camera.worldWidth() + 0.5f, e.camera.worldHeight + 0.5f, 1});
  addPart(gate, "GateCard", "gate-card", kOrder + 1, {});
  // Buttons only for the answer every press gets: the gate takes the input.
  addPart(gate, kHold, "gate-hold", kOrder + 2, {0, -0.45f, 0})->addComponent<platform::Button>()->interactable = false;
  addPart(gate, kBar, "gate-bar", kOrder + 2, {-1.7f, -1.78f, 0}, {0, 1, 1});
  addPart(gate, kClose, "ad-close", kOrder + 3, {2.05f, 2.6f, 0})->addComponent<platform::Button>()->interactable = false;
  e.input.setCaptured(true);
}

bool parentsGateUp() { return game::find(kGate) != nullptr; }

}  // namespace frame
