/*
 * Keeps one entry of start times and amounts per touched object and works out from it, at draw
 * time, how corners are enlarged, squashed or shifted. lift, settle, glideHome and jiggle only
 * write entries, through entryOf; nothing is advanced from frame to frame, since apply and
 * addShadows derive everything from `now`. The draw list runs apply on its drawings before sorting
 * and addShadows after, so shadows come from corners that already carry the effects.
 */
#include "platform/draw_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/sprite.h"
#include "platform/tween.h"

namespace platform {

namespace {
// A start so far back that an effect begun then counts as long over.
constexpr double kNever = -1e9;
constexpr float kTurn = 6.28318530718f;

float progress(double now, double since, float duration) {
  return std::clamp(float((now - since) / duration), 0.f, 1.f);
}

// Scales the corners about `c` by kx across and ky up.
void scaleAbout(Vec3 corners[4], Vec3 c, float kx, float ky) {
  for (int i = 0; i < 4; ++i)
    corners[i] = {c.x + (corners[i].x - c.x) * kx, c.y + (corners[i].y - c.y) * ky, corners[i].z};
}

float area(const Vec3 c[4]) {
  Vec3 a = c[1] - c[0], b = c[3] - c[0];
  return std::fabs(a.x * b.y - a.y * b.x);
}

bool within(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}
}  // namespace

// Also drops entries of dead objects and finished ones of other objects. As this can shift or
// regrow the vector, a reference into entries_ holds only until the next call.
DrawEffects::Entry& DrawEffects::entryOf(const GameObject& o, double now) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.object.get() || (e.object.get() != &o && idle(e, now)); });
  for (Entry& e : entries_)
    if (e.object.get() == &o) return e;
  Entry& e = entries_.emplace_back();
  e.object = o.handle();
  return e;
}

const DrawEffects::Entry* DrawEffects::find(const GameObject& o) const {
  for (const Entry& e : entries_)
    if (e.object.get() == &o) return &e;
  return nullptr;
}

float DrawEffects::lift(const Entry& e, double now) {
  float duration = e.liftTo > e.liftFrom ? kLiftTime : kSettleTime;
  float u = progress(now, e.liftAt, duration);
  return e.liftFrom + (e.liftTo - e.liftFrom) * applyEase(Ease::OutQuad, u);
}

// A held item has liftTo 1, so its entry is kept however long it is held.
bool DrawEffects::idle(const Entry& e, double now) {
  return e.liftTo == 0 && now - e.liftAt >= kSettleTime && now - e.glideAt >= kGlideTime &&
         now - e.jiggleAt >= kJiggleTime;
}

void DrawEffects::lift(const GameObject& o, double now) {
  Entry& e = entryOf(o, now);
  // Read before liftTo and liftAt change, since the amount comes from them: an item caught again
  // at 0.4 rises from 0.4 without a jump.
  e.liftFrom = lift(e, now);
  e.liftTo = 1;
  e.liftAt = now;
  // Caught again on its way home: it is where the finger holds it.
  e.glideAt = kNever;
}

void DrawEffects::settle(const GameObject& o, double now) {
  const Entry* found = find(o);
  // A repeated settle must not restart the fall.
  if (!found || found->liftTo == 0) return;
  Entry& e = entryOf(o, now);
  e.liftFrom = lift(e, now);
  e.liftTo = 0;
  e.liftAt = now;
}

void DrawEffects::glideHome(const GameObject& o, Vec3 from, double now) {
  Entry& e = entryOf(o, now);
  // Needs `o` to be home already: let go at x = 3 with home at x = 1, the offset is 2, which apply
  // shrinks to 0.
  e.glideBy = from - o.position();
  e.glideBy.z = 0;
  e.glideAt = now;
}

void DrawEffects::jiggle(const GameObject& o, double now, std::span<GameObject* const> along) {
  // The base: the bottom of the picture, which stays put on what it stands on.
  Vec3 base{};
  if (auto* r = o.get<SpriteRenderer>(); r && !r->sprite().empty()) base.y = r->bounds().min.y - o.position().y;
  // One pivot, base and start time for all of them, so they deform as a single picture.
  auto start = [&](const GameObject& target) {
    Entry& e = entryOf(target, now);
    e.pivot = o.handle();
    e.base = base;
    e.jiggleAt = now;
  };
  start(o);
  for (GameObject* a : along)
    if (a && a != &o) start(*a);
}

float DrawEffects::liftOf(const GameObject& o, double now) const {
  const Entry* e = find(o);
  return e ? lift(*e, now) : 0;
}

bool DrawEffects::jiggling(const GameObject& o, double now) const {
  const Entry* e = find(o);
  return e && now - e->jiggleAt < kJiggleTime;
}

void DrawEffects::apply(const GameObject& o, double now, Vec3 corners[4]) const {
  for (const GameObject* p = &o; p; p = p->parent()) {
    const Entry* e = find(*p);
    if (!e) continue;
    if (float a = lift(*e, now); a > 0) {
      float k = 1 + kLiftGrow * a;
      scaleAbout(corners, p->position(), k, k);
    }
    if (float t = float(now - e->jiggleAt); t < kJiggleTime)
      if (const GameObject* pivot = e->pivot.get()) {
        // A fading cosine: at t = 0 w is 0.08, so 1.08 wide and 0.92 high; half a period later, at
        // 0.085 s, w is about -0.066, narrow and tall.
        float w = kJiggle * (1 - t / kJiggleTime) * std::cos(kTurn * t / kJigglePeriod);
        scaleAbout(corners, pivot->position() + e->base, 1 + w, 1 - w);
      }
    if (float t = float(now - e->glideAt); t < kGlideTime) {
      // OutBack passes 1 before it ends, so the offset briefly changes sign and the picture
      // overshoots home a little.
      Vec3 by = e->glideBy * (1 - applyEase(Ease::OutBack, t / kGlideTime));
      for (int i = 0; i < 4; ++i) corners[i] = corners[i] + by;
    }
  }
}

void DrawEffects::addShadows(std::vector<Drawable>& sorted, double now) const {
  for (const Entry& e : entries_) {
    const GameObject* item = e.object.get();
    float a = item ? lift(e, now) : 0;
    if (a <= 0) continue;
    // The list's size stands for "none found yet".
    size_t first = sorted.size(), largest = sorted.size();
    for (size_t i = 0; i < sorted.size(); ++i) {
      const Drawable& d = sorted[i];
      if (d.sprite->layeredFrom() || !within(d.object, *item)) continue;
      first = std::min(first, i);
      if (largest == sorted.size() || area(d.corners) > area(sorted[largest].corners)) largest = i;
    }
    if (first == sorted.size()) continue;
    // A few silhouettes, each a little wider and fainter, make its edge soft.
    Drawable shadow = sorted[largest];
    Vec3 centre = (shadow.corners[0] + shadow.corners[2]) * 0.5f;
    Vec3 by{kShadowOffset.x * a, kShadowOffset.y * a, 0};
    // The alpha of one layer, such that all of them stacked give the full darkness: for an opaque,
    // fully lifted item 1 - 0.78^(1/3), about 0.08 each, adds up to 0.22.
    float alpha = 1 - std::pow(1 - kShadowAlpha * a * shadow.color.a, 1.f / kShadowLayers);
    // Under the item's lowest drawing, where the list stays sorted.
    shadow.order = sorted[first].order;
    shadow.depth = sorted[first].depth;
    shadow.color = {0, 0, 0, alpha};
    std::array<Drawable, kShadowLayers> layers;
    for (int j = 0; j < kShadowLayers; ++j) {
      layers[size_t(j)] = shadow;
      Vec3* c = layers[size_t(j)].corners;
      scaleAbout(c, centre, 1 + kShadowSpread * float(j), 1 + kShadowSpread * float(j));
      for (int i = 0; i < 4; ++i) c[i] = c[i] + by;
    }
    sorted.insert(sorted.begin() + long(first), layers.begin(), layers.end());
  }
}

}  // namespace platform
