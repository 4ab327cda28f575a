/*
 * Finds sprites by name, places them in the world, plays frame clips and turns pointer events into
 * button clicks. An animator's advance() picks a frame and sets its name on the object's renderer,
 * which checks it against the engine's catalogue. The renderer's corners give the box that
 * colliders and picture replies fall back on. Components reach the engine through their game
 * object and do without it when they have none.
 */
#include "platform/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace platform {

namespace {
// The engine whose scene holds the component; none for one outside a scene.
Engine* engineOf(const Component& c) { return c.gameObject() ? c.gameObject()->engine() : nullptr; }
}  // namespace

const SpriteInfo* SpriteCatalogue::find(const std::string& name) const {
  // The scope's own sprite wins over a plain one of the same name.
  if (!scoped_.empty())
    if (auto it = scoped_.find(name); it != scoped_.end()) return it->second;
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

// Uses the scope passed in and ignores the one set on the catalogue, so it needs no index.
const SpriteInfo* SpriteCatalogue::find(const std::string& name, const std::string& scope) const {
  if (!scope.empty())
    if (auto it = sprites_.find(scope + "." + name); it != sprites_.end()) return &it->second;
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

SpriteCatalogue& SpriteCatalogue::operator=(const SpriteCatalogue& other) {
  if (this == &other) return *this;
  sprites_ = other.sprites_;
  // Cleared first, or setScope() would see an unchanged scope, return early and leave the index
  // empty. The index must be rebuilt because it points into this object's own sprites_.
  scope_.clear();
  scoped_.clear();
  setScope(other.scope_);
  return *this;
}

// The index is taken once, here, so a scope's sprites are to be added before it is set.
void SpriteCatalogue::setScope(const std::string& scope) {
  if (scope == scope_) return;
  scope_ = scope;
  scoped_.clear();
  if (scope.empty()) return;
  std::string prefix = scope + ".";
  // The map is sorted, so names sharing the prefix are neighbours. With scope "candy",
  // "candy.Shape1" is indexed as "Shape1"; the dot keeps "candyland.Shape1" out.
  for (auto it = sprites_.lower_bound(prefix); it != sprites_.end() && it->first.starts_with(prefix); ++it)
    scoped_.emplace(it->first.substr(prefix.size()), &it->second);
}

// Without an engine there is no catalogue to ask, and the name is taken unchecked.
void SpriteRenderer::setSprite(const std::string& name) {
  Engine* e = engineOf(*this);
  if (e && !e->sprites.has(name)) {
    e->log.error("Unknown sprite \"" + name + "\" on \"" +
                 (gameObject() ? gameObject()->name() : std::string("?")) + "\"");
    return;
  }
  sprite_ = name;
}

void SpriteRenderer::corners(Vec3 out[4]) const {
  const GameObject* o = gameObject();
  Engine* e = engineOf(*this);
  const SpriteInfo* info = e ? e->sprites.find(sprite_) : nullptr;
  if (!o || !info) {
    Vec3 p = o ? o->position() : Vec3{};
    for (int i = 0; i < 4; ++i) out[i] = p;
    return;
  }
  // The pivot is the local origin: width 2 with pivot 0.25 spans -0.5 to 1.5.
  float x0 = -info->pivot.x * info->size.x, x1 = x0 + info->size.x;
  float y0 = -info->pivot.y * info->size.y, y1 = y0 + info->size.y;
  // Mirrors the box about the pivot and keeps x0 on the left: -0.5 to 1.5 becomes -1.5 to 0.5.
  if (flipX) std::swap(x0, x1), x0 = -x0, x1 = -x1;
  const Vec3 local[4] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  for (int i = 0; i < 4; ++i) out[i] = o->localToWorld(local[i]);
}

static Bounds boxOf(const Vec3 c[4]) {
  Bounds b{c[0], c[0]};
  for (int i = 1; i < 4; ++i) {
    b.min = {std::min(b.min.x, c[i].x), std::min(b.min.y, c[i].y), std::min(b.min.z, c[i].z)};
    b.max = {std::max(b.max.x, c[i].x), std::max(b.max.y, c[i].y), std::max(b.max.z, c[i].z)};
  }
  return b;
}

Bounds SpriteRenderer::bounds() const {
  Vec3 c[4];
  corners(c);
  return boxOf(c);
}

Bounds BoxCollider::bounds() const {
  const GameObject* o = gameObject();
  if (!o) return {};
  if (!size) {
    if (auto* s = o->get<SpriteRenderer>()) {
      Bounds b = s->bounds();
      if (offset.x == 0 && offset.y == 0) return b;
      // Subtracting the position leaves the offset turned and scaled but not moved, ready to add
      // to a world box.
      Vec3 d = o->localToWorld({offset.x, offset.y, 0}) - o->position();
      return {b.min + d, b.max + d};
    }
    Vec3 p = o->position();
    return {p, p};
  }
  float hx = size->x / 2, hy = size->y / 2;
  const Vec3 local[4] = {{offset.x - hx, offset.y - hy, 0},
                         {offset.x + hx, offset.y - hy, 0},
                         {offset.x + hx, offset.y + hy, 0},
                         {offset.x - hx, offset.y + hy, 0}};
  Vec3 c[4];
  for (int i = 0; i < 4; ++i) c[i] = o->localToWorld(local[i]);
  return boxOf(c);
}

// --- sprite animator ---------------------------------------------------------

void SpriteAnimator::addClip(AnimClip c) {
  // Replacing in place keeps the order, which matters because play() falls back on the first clip.
  for (auto& existing : clips_)
    if (existing.name == c.name) {
      existing = std::move(c);
      return;
    }
  clips_.push_back(std::move(c));
}

// Points into clips_, so it may dangle after the next addClip().
const AnimClip* SpriteAnimator::clip(const std::string& name) const {
  for (auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

void SpriteAnimator::play() { play(default_.empty() && !clips_.empty() ? clips_[0].name : default_); }

// An unknown name leaves the clip now playing as it was.
void SpriteAnimator::play(const std::string& name) {
  if (!clip(name)) {
    if (Engine* e = engineOf(*this))
      e->log.error("Unknown clip \"" + name + "\" on \"" +
                   (gameObject() ? gameObject()->name() : std::string("?")) + "\"");
    return;
  }
  current_ = name;
  time_ = 0;
  // No frame has this number, so showFrame() sets the sprite even when a clip restarts on the
  // frame it was showing.
  frame_ = -1;
  playing_ = true;
  showFrame();
}

void SpriteAnimator::resume() {
  if (!current_.empty()) playing_ = true;
}

void SpriteAnimator::showFrame() {
  const AnimClip* c = clip(current_);
  if (!c || c->frames.empty()) return;
  // The small addition absorbs rounding in summed steps: 2.99995 counts as frame 3, not 2.
  int f = int(time_ * c->fps + 1e-4f);
  int n = int(c->frames.size());
  // Of 4 frames, index 5 wraps to 1 in a loop and holds at 3 otherwise.
  f = c->loop ? f % n : std::min(f, n - 1);
  if (f == frame_) return;
  frame_ = f;
  if (auto* r = gameObject() ? gameObject()->get<SpriteRenderer>() : nullptr)
    r->setSprite(c->frames[size_t(f)]);
}

void SpriteAnimator::advance(float dt) {
  if (!playing_) return;
  const AnimClip* c = clip(current_);
  if (!c) return;
  time_ += dt;
  if (!c->loop && time_ >= c->length()) {
    time_ = c->length();
    showFrame();
    // Cleared before the handler runs, so a play() made inside it stays in force.
    playing_ = false;
    // Copy: the handler may replace itself.
    if (auto h = completed_) h(*this, *c);
    return;
  }
  // Wrapping keeps the time small and precise; the length check avoids fmod by zero.
  if (c->loop && c->length() > 0) time_ = std::fmod(time_, c->length());
  showFrame();
}

// --- button -------------------------------------------------------------------

namespace {
// A squash a child sees at once: wider and lower while held, then a short
// damped wobble back to rest.
constexpr float kSquashX = 0.08f, kSquashY = -0.12f;
// Seconds. Half a period after release, at 0.11, the squash is about -0.21 of its full size:
// slightly narrow and tall. By 0.3 under 1% is left, so cutting it off there is not seen.
constexpr double kSpringTime = 0.3, kSpringPeriod = 0.22, kSpringDecay = 0.07;
}  // namespace

void Button::answerPress() {
  held_ = true;
  if (Engine* e = engineOf(*this)) e->playOwnSound(kPopObject, kPopSound);
}

void Button::letGo() {
  // Dragging off and then lifting both end up here; the second call must not restart the wobble.
  if (!held_) return;
  held_ = false;
  if (Engine* e = engineOf(*this)) releasedAt_ = e->time();
}

// While held the factors are 1.08 and 0.88. The far-past initial release time keeps an untouched
// button at rest.
Vec2 Button::squash(double now) const {
  float a = 1;
  if (!held_) {
    double t = now - releasedAt_;
    if (t < 0 || t >= kSpringTime) return {1, 1};
    a = float(std::exp(-t / kSpringDecay) * std::cos(2 * 3.14159265358979 * t / kSpringPeriod));
  }
  return {1 + kSquashX * a, 1 + kSquashY * a};
}

bool Button::swiped() const {
  Engine* e = engineOf(*this);
  if (!e) return false;
  Vec2 p = e->input.pointerPosition();
  float dx = p.x - pressedAt_.x, dy = p.y - pressedAt_.y;
  // Both sides are in pixels: at 100 pixels per unit the limit is 25, and a move of (15, 20),
  // exactly 25, is still a tap.
  float slop = kTapSlop * e->camera.pixelsPerUnit();
  return dx * dx + dy * dy > slop * slop;
}

void Button::onPointerDown() {
  // Decided at the press, so a button enabled under a resting finger does not click on release.
  armed_ = interactable;
  if (!interactable) return;
  Engine* e = engineOf(*this);
  if (e) pressedAt_ = e->input.pointerPosition();
  answerPress();
  if (!e || pressDown.op.empty()) return;
  e->invoke(pressDown, gameObject());
}

void Button::onPointerDrag() {
  if (!armed_ || !swiped()) return;
  // Coming back within the slop does not arm it again.
  armed_ = false;
  letGo();
}

void Button::onPointerUp() {
  // Measured again, as the last movement may have come without a drag event. The press state is
  // reset before onClick runs.
  bool wasArmed = armed_ && !swiped();
  armed_ = false;
  letGo();
  // Checked a second time because the button may have been disabled during the press.
  if (!wasArmed || !interactable || onClick.op.empty()) return;
  Engine* e = engineOf(*this);
  if (!e) return;
  // A click is down and up on the same object.
  Vec2 p = e->input.pointerPosition();
  if (e->hitTest(p) != gameObject()) return;
  e->invoke(onClick, gameObject());
}

Bounds PictureReply::box() const {
  const GameObject* o = gameObject();
  if (!o) return {};
  // The collider comes first, so its own size and offset decide where the picture can be touched.
  if (auto* c = o->get<BoxCollider>()) return c->bounds();
  if (auto* r = o->get<SpriteRenderer>(); r && !r->sprite().empty()) return r->bounds();
  return {o->position(), o->position()};
}

}  // namespace platform
