#include "frame/parents_gate.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <string>
#include <utility>

#include "frame/game.h"
#include "platform/ads.h"

namespace frame {

namespace {

constexpr const char* kGate = "ParentsGate";
constexpr const char* kRequest = "GateRequest";
constexpr const char* kClose = "GateClose";
// Above the scene and the house banner, below an ad card.
constexpr int kOrder = platform::house::kCardOrder - 50;
// Presses a little outside a key or the cross still count: grown-up
// thumbs. A key's margin stays within the gaps between the keys.
constexpr float kKeySlack = 0.09f;
constexpr float kCloseSlack = 0.15f;
// The nine keys stand in three rows of three on the card, from its top left.
constexpr int kDigits = 9;
constexpr float kKeyStep = 1.3f;
constexpr float kTopRowY = 0.35f;
constexpr float kRequestY = 1.7f;
constexpr platform::Vec3 kCloseAt{2.05f, 3.05f, 0};

using platform::Vec3;

std::string keyName(int digit) { return "GateKey" + std::to_string(digit); }

// A number from 0 to n - 1. Headless runs draw from the engine's seeded
// numbers, so a playthrough can read what is asked; a player's game draws
// afresh, so the first gate of every launch is not the same.
int draw(int n) {
  auto& e = game::engine();
  if (e.headless) return std::min(n - 1, int(e.random01() * float(n)));
  static std::random_device device;
  return int(device() % unsigned(n));
}

// A sound that outlives the gate, which goes at once.
void playAfterClosing(const char* sound) {
  auto& e = game::engine();
  game::GameObject* o = e.create("GateSound");
  auto* a = o->addComponent<platform::AudioSource>();
  a->sound = sound;
  a->play();
  e.destroy(o, 1.5f);
}

class ParentsGate : public platform::Component {
 public:
  const char* typeName() const override { return "ParentsGate"; }
  ParentsGate(std::function<void()> pass, int asked) : pass_(std::move(pass)), asked_(asked) {}

  void update() override;
  void onDestroy() override { game::engine().input.setCaptured(false); }

 private:
  game::GameObject* part(const std::string& name) const { return gameObject()->findChild(name); }
  bool pointerOver(const std::string& name, float slack) const;
  int keyUnderFinger() const;  // its digit, or 0
  platform::Button* button(const std::string& name) const;
  void answer(int digit);
  void close();

  std::function<void()> pass_;
  int asked_;
  int pressedKey_ = 0;
  bool pressOnClose_ = false, closed_ = false;
};

bool ParentsGate::pointerOver(const std::string& name, float slack) const {
  game::GameObject* o = part(name);
  auto* r = o ? o->get<platform::SpriteRenderer>() : nullptr;
  if (!r) return false;
  auto& e = game::engine();
  platform::Bounds b = r->bounds();
  Vec3 w = e.camera.screenToWorld({e.input.pointerPosition().x, e.input.pointerPosition().y, 0});
  return b.min.x - slack <= w.x && w.x <= b.max.x + slack && b.min.y - slack <= w.y && w.y <= b.max.y + slack;
}

int ParentsGate::keyUnderFinger() const {
  for (int d = 1; d <= kDigits; ++d)
    if (pointerOver(keyName(d), kKeySlack)) return d;
  return 0;
}

platform::Button* ParentsGate::button(const std::string& name) const {
  game::GameObject* o = part(name);
  return o ? o->get<platform::Button>() : nullptr;
}

void ParentsGate::close() {
  closed_ = true;
  game::engine().input.setCaptured(false);
  game::engine().destroy(gameObject());
}

// The key asked for lets the grown-up through; any other closes the gate
// with the sound of a lock that stays shut.
void ParentsGate::answer(int digit) {
  auto pass = digit == asked_ ? std::move(pass_) : nullptr;
  close();
  if (!pass) return playAfterClosing("locked");
  game::playAudio("Dip");
  pass();
}

void ParentsGate::update() {
  if (closed_) return;
  auto& in = game::engine().input;
  if (in.keyPressed(platform::kKeyBack)) return close();
  if (in.pointerDown()) {
    pressedKey_ = keyUnderFinger();
    pressOnClose_ = !pressedKey_ && pointerOver(kClose, kCloseSlack);
    // Keys and cross answer a press as every button does.
    const std::string pressed = pressedKey_ ? keyName(pressedKey_) : pressOnClose_ ? kClose : "";
    if (auto* b = pressed.empty() ? nullptr : button(pressed)) b->answerPress();
  }
  if (!in.pointerUp()) return;
  int key = std::exchange(pressedKey_, 0);
  bool onClose = std::exchange(pressOnClose_, false);
  if (auto* b = key ? button(keyName(key)) : button(kClose)) b->letGo();
  // A tap counts where it began and ended: a finger that slides off a key,
  // or a touch the system took over, answers nothing.
  if (in.pointerCancelled()) return;
  if (key && keyUnderFinger() == key) return answer(key);
  if (onClose && pointerOver(kClose, kCloseSlack)) close();
}

game::GameObject* addPart(game::GameObject* gate, const std::string& name, const std::string& sprite, int order,
                          Vec3 at, Vec3 scale = {1, 1, 1}) {
  return game::engine().createSprite(name, gate, sprite, order, at, scale);
}

}  // namespace

// A shade over the view, the card, the request, the nine keys in a fresh
// order and the cross.
void askParents(std::function<void()> pass) {
  auto& e = game::engine();
  if (parentsGateUp()) return;
  const int asked = 1 + draw(kDigits);
  std::array<int, kDigits> digits;
  std::iota(digits.begin(), digits.end(), 1);
  for (int i = kDigits - 1; i > 0; --i) std::swap(digits[size_t(i)], digits[size_t(draw(i + 1))]);

  game::GameObject* gate = e.create(kGate);
  gate->setPosition({e.camera.center.x, e.camera.center.y, 0});
  gate->addComponent<ParentsGate>(std::move(pass), asked);
  addPart(gate, "GateShade", "ad-shade", kOrder, {}, {e.camera.worldWidth() + 0.5f, e.camera.worldHeight + 0.5f, 1});
  addPart(gate, "GateCard", "gate-card", kOrder + 1, {});
  addPart(gate, kRequest, "gate-ask-" + std::to_string(asked), kOrder + 2, {0, kRequestY, 0});
  // Buttons only for the answer every press gets: the gate takes the input.
  for (int i = 0; i < kDigits; ++i) {
    const int d = digits[size_t(i)];
    Vec3 at{float(i % 3 - 1) * kKeyStep, kTopRowY - float(i / 3) * kKeyStep, 0};
    addPart(gate, keyName(d), "gate-key-" + std::to_string(d), kOrder + 2, at)
        ->addComponent<platform::Button>()
        ->interactable = false;
  }
  addPart(gate, kClose, "ad-close", kOrder + 3, kCloseAt)->addComponent<platform::Button>()->interactable = false;
  e.input.setCaptured(true);
}

bool parentsGateUp() { return game::find(kGate) != nullptr; }

}  // namespace frame
