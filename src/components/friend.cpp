#include "components/friend.h"

#include <algorithm>
#include <cmath>

#include "components/eating.h"
#include "frame/game.h"
#include "platform/media.h"
#include "platform/sprite.h"

namespace components {

namespace {

// Where the parts sit on the friend, in its own units (the body's art).
constexpr Vec3 kEyes[2] = {{-0.18f, -0.035f, 0}, {0.18f, -0.035f, 0}};
constexpr float kPupilReach[2] = {0.05f, 0.055f};  // inside the eye's white, x and y
constexpr Vec3 kShoulders[2] = {{-0.46f, -0.235f, 0}, {0.46f, -0.235f, 0}};
constexpr const char* kPupils[2] = {"FriendEyeL", "FriendEyeR"};

// Arms, degrees: hanging, thrown up in a cheer.
constexpr float kArmsDown[2] = {215, -35};
constexpr float kArmsUp[2] = {130, 50};

// A mouthful takes a little under a second, so a child biting at a
// steady pace sees it chew through each bite.
constexpr float kChewSeconds = 0.9f;
constexpr float kChewFrame = 0.15f;
constexpr float kSmackSeconds = 0.4f;
constexpr float kCheerSeconds = 2.4f;
constexpr float kHopSeconds = 0.45f;
constexpr int kHops = 3;
constexpr float kHopHeight = 0.22f;

// The end buttons bounce forward once the bite's own grow has played out.
constexpr float kButtonsAfter = 1.6f;
constexpr int kButtonsInFront = 60;  // over the confetti

constexpr float kPi = 3.14159265f;

}  // namespace

void Friend::describe(platform::TypeBuilder<Friend>& t) {
  t.field("eatsAlong", &Friend::eatsAlong);
  t.field("lookAt", &Friend::lookAt);
  t.field("size", &Friend::size);
}

GameObject* Friend::part(const char* name) const { return gameObject()->findChild(name); }

void Friend::setMouth(const char* sprite) {
  if (GameObject* m = part("FriendMouth"))
    if (auto* r = m->get<platform::SpriteRenderer>(); r && r->sprite() != sprite) r->setSprite(sprite);
}

void Friend::setArms(float left, float right, float seconds) {
  const float to[2] = {left, right};
  const char* arms[2] = {"FriendArmL", "FriendArmR"};
  for (int i = 0; i < 2; ++i)
    if (GameObject* a = part(arms[i])) {
      if (seconds <= 0)
        a->setLocalEuler({0, 0, to[i]});
      else
        game::tweens().rotateZ(a, to[i], seconds).ease(platform::Ease::OutBack);
    }
}

void Friend::play(const char* sound) {
  if (GameObject* o = part(sound))
    if (auto* a = o->get<platform::AudioSource>()) a->play();
}

void Friend::start() {
  game::tweens().init();
  setArms(kArmsDown[0], kArmsDown[1], 0);
  setMouth("friend-mouth-smile");
  seated_ = !eatsAlong;
}

void Friend::update() {
  float dt = game::engine().deltaTime();
  moodTime_ += dt;
  if (eatsAlong && !input_.lock())
    if (GameObject* bg = game::find("Bg"))
      if (auto* in = bg->get<BiteInput>()) comeIn(*in);
  follow();

  GameObject* o = gameObject();
  float squash = 0, hop = 0;
  switch (mood_) {
    case Mood::Rest:
    case Mood::Pointing:
      break;
    case Mood::Chewing:
      setMouth(int(moodTime_ / kChewFrame) % 2 ? "friend-mouth-smile" : "friend-mouth-chew");
      squash = 0.05f * std::sin(moodTime_ * 2 * kPi / (2 * kChewFrame));
      if (moodTime_ >= kChewSeconds) {
        mood_ = Mood::Smacking;
        moodTime_ = 0;
        setMouth("friend-mouth-smack");
        play("FriendSmack");
      }
      break;
    case Mood::Smacking:
      if (moodTime_ >= kSmackSeconds) {
        mood_ = Mood::Rest;
        setMouth("friend-mouth-smile");
      }
      break;
    case Mood::Cheering:
      if (moodTime_ < kHopSeconds * kHops) hop = kHopHeight * std::abs(std::sin(kPi * moodTime_ / kHopSeconds));
      if (moodTime_ >= kCheerSeconds) {
        mood_ = Mood::Rest;
        setMouth("friend-mouth-smile");
        setArms(kArmsDown[0], kArmsDown[1], 0.3f);
      }
      break;
  }
  // Squash and hop only once it sits (its coming in owns the scale till
  // then), and about the place and size it had when they began, so that a
  // screen may move it between times.
  bool moving = seated_ && (squash != 0 || hop != 0);
  if (moving && !moving_) {
    seatPos_ = o->localPosition();
    seatScale_ = o->localScale();
  }
  if (moving || moving_) {
    o->setLocalScale({seatScale_.x * (1 + squash), seatScale_.y * (1 - squash), seatScale_.z});
    o->setLocalPosition(seatPos_ + Vec3{0, hop, 0});
  }
  moving_ = moving;
}

// The pupils turn toward the finger's last place (the sweet, before any
// touch), each within its eye.
void Friend::follow() {
  auto& in = game::engine().input;
  if (in.pointerHeld()) fingerSeen_ = true;
  Vec3 target = fingerSeen_ ? fingerInWorld() : lookAt;
  for (int i = 0; i < 2; ++i) {
    GameObject* pupil = part(kPupils[i]);
    if (!pupil) continue;
    Vec3 eye = kEyes[i];
    Vec3 d = target - gameObject()->localToWorld(eye);
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Near the eye the pupil looks less far, so it never jumps across.
    float reach = len > 1e-4f ? std::min(1.f, len / 0.5f) / len : 0;
    pupil->setLocalPosition(eye + Vec3{d.x * reach * kPupilReach[0], d.y * reach * kPupilReach[1], 0});
  }
}

void Friend::comeIn(BiteInput& input) {
  input_ = std::static_pointer_cast<BiteInput>(input.shared_from_this());
  std::weak_ptr<Component> self = weak_from_this();
  auto call = [self](void (Friend::*fn)()) {
    return DragEvent::make([self, fn] {
      if (auto s = self.lock())
        if (GameObject* o = s->gameObject(); o && !o->destroyed()) (static_cast<Friend&>(*s).*fn)();
    });
  };
  onBite_ = call(&Friend::bitten);
  onGone_ = call(&Friend::allGone);
  input.bitten.subscribe(onBite_);
  input.marks->allGone.subscribe(onGone_);
  game::tweens()
      .scale(gameObject(), {size, size, size}, 0.5f)
      .delay(0.6f)
      .ease(platform::Ease::OutBack)
      .onComplete([self] {
        if (auto s = self.lock()) static_cast<Friend&>(*s).seated_ = true;
      });
}

// The sweet outlives the friend on other screens' terms (a scene's own
// destroy), so the friend takes its ears back when it goes.
void Friend::onDestroy() {
  if (auto in = input_.lock()) {
    in->bitten.unsubscribe(onBite_);
    in->marks->allGone.unsubscribe(onGone_);
  }
}

// A bite in the air is no mouthful; while cheering it keeps cheering.
void Friend::bitten() {
  auto in = input_.lock();
  if (!in || !in->lastBiteOnSweet || mood_ == Mood::Cheering) return;
  chew();
}

void Friend::chew() {
  mood_ = Mood::Chewing;
  moodTime_ = 0;
  setMouth("friend-mouth-chew");
  play("FriendChew");
}

void Friend::cheer() {
  mood_ = Mood::Cheering;
  moodTime_ = 0;
  setMouth("friend-mouth-open");
  setArms(kArmsUp[0], kArmsUp[1], 0.25f);
  play("FriendCheer");
}

void Friend::point(Vec3 at) {
  mood_ = Mood::Pointing;
  moodTime_ = 0;
  setMouth("friend-mouth-open");
  int side = at.x < gameObject()->position().x ? 0 : 1;
  Vec3 d = at - gameObject()->localToWorld(kShoulders[side]);
  float angle = std::atan2(d.y, d.x) * 180 / kPi;
  setArms(side == 0 ? angle : kArmsDown[0], side == 1 ? angle : kArmsDown[1], 0.3f);
}

void Friend::allGone() {
  cheer();
  celebrate();
}

void Friend::celebrate() {
  game::playEffect("Party");
  if (GameObject* shine = game::find("Shine")) {
    game::tweens().fade(shine, 0.9f, 0.5f);
    game::playParticles("Shine");
  }
  for (const char* name : {"ReEat", "Back"}) {
    GameObject* b = game::find(name);
    if (!b) continue;
    if (auto* r = b->get<platform::SpriteRenderer>()) r->setOrder(std::max(r->order(), kButtonsInFront));
    game::tweens().punchScale(b, {0.25f, 0.25f, 0}, 0.6f, 4, 0.6f).delay(kButtonsAfter);
  }
}

SUGARPLUM_COMPONENT(Friend, "FriendScript")

}  // namespace components
