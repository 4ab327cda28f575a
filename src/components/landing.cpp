#include "components/landing.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine.h"
#include "platform/media.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/sprite_shape.h"

namespace components {

using platform::Bounds;
using platform::GameObject;
using platform::SpriteRenderer;
using platform::Vec3;

namespace {

// The centre and a ring of eight around it: a decoration's footprint.
constexpr int kRing = 8;
// Enough tries that a thin sweet still gets its candidates, few enough to
// cost nothing at a tap.
constexpr int kTries = 600;
// Of the fitting points found, the one farthest from what is on already:
// more candidates spread better, but a fully random look needs some chance.
constexpr int kCandidates = 16;
constexpr float kOpaque = 0.5f;

bool within(const GameObject& o, const GameObject& root) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

bool inBox(const Bounds& b, Vec3 p, float grow) {
  return b.min.x - grow <= p.x && p.x <= b.max.x + grow && b.min.y - grow <= p.y && p.y <= b.max.y + grow;
}

// The sweet's shape and what stands in the way on it: buttons (their touch
// box) and the pictures drawn over it, other than its own layers and the
// decorations. Laid out once for all the tries of a placement.
struct Ground {
  std::optional<platform::PlacedMask> body;  // none: the picture cannot be read
  std::vector<Bounds> buttons;
  std::vector<platform::PlacedMask> over;
};

Ground groundOf(const GameObject& body, const SpriteRenderer& shape) {
  auto& shapes = platform::spriteShapes();
  Ground out{shapes.placed(shape)};
  const GameObject& sweet = body.parent() ? *body.parent() : body;
  const GameObject* decorations = sweet.engine()->find("ToppingParent");
  sweet.engine()->forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy() || within(o, sweet) || (decorations && within(o, *decorations))) return;
    if (o.get<platform::Button>()) {
      if (auto* c = o.get<platform::BoxCollider>())
        out.buttons.push_back(c->bounds());
      else if (auto* r = o.get<SpriteRenderer>())
        out.buttons.push_back(r->bounds());
    }
    if (auto* r = o.get<SpriteRenderer>())
      if (!r->sprite().empty() && !r->cutsFrom && r->color().a > 0 && r->order() > shape.order())
        if (auto m = shapes.placed(*r)) out.over.push_back(*m);
  });
  return out;
}

bool fits(const Ground& g, float margin, Vec3 p) {
  for (const Bounds& b : g.buttons)
    if (inBox(b, p, margin)) return false;
  for (int i = 0; i <= kRing; ++i) {
    Vec3 q = p;
    if (i > 0) {
      const float a = float(i) * 6.2831853f / kRing;
      q = {p.x + margin * std::cos(a), p.y + margin * std::sin(a), 0};
    }
    if (g.body && g.body->alphaAt(q) < kOpaque) return false;
    for (const platform::PlacedMask& m : g.over)
      if (inBox(m.box, q, 0) && m.alphaAt(q) >= kOpaque) return false;
  }
  return true;
}

// A small generator of its own, so a placement takes no more of the
// engine's random numbers than a plain random point did.
struct Draw {
  unsigned state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
};

}  // namespace

void keepGrainsOn(GameObject* emitter, GameObject* body) {
  auto* grains = emitter ? emitter->get<platform::ParticleSystem>() : nullptr;
  if (!grains || !body || !body->get<SpriteRenderer>()) return;
  grains->keepWhere = [sweet = platform::ObjectRef(body->shared_from_this())](Vec3 p) {
    const GameObject* b = sweet.get();
    auto shape = b ? platform::spriteShapes().placed(*b->get<SpriteRenderer>()) : std::nullopt;
    return !shape || p.y > shape->box.max.y || shape->alphaAt(p) >= kOpaque;
  };
}

std::optional<Vec3> pickLanding(const LandingRule& rule, std::span<const Vec3> taken, unsigned seed) {
  const SpriteRenderer* shape = rule.sweet ? rule.sweet->get<SpriteRenderer>() : nullptr;
  if (!shape) return std::nullopt;
  const Ground ground = groundOf(*rule.sweet, *shape);
  Box area = rule.fallback;
  if (const auto& b = ground.body) area = {b->box.min.x, b->box.max.x, b->box.min.y, b->box.max.y};
  Draw draw{seed};
  std::optional<Vec3> best;
  float bestGap = -1;
  int found = 0;
  for (int i = 0; i < kTries && found < kCandidates; ++i) {
    const float x = area.minX + (area.maxX - area.minX) * draw.next();
    const float y = area.minY + (area.maxY - area.minY) * draw.next();
    const Vec3 p{x, y, 0};
    if (!fits(ground, rule.margin, p)) continue;
    ++found;
    float gap = std::numeric_limits<float>::max();
    for (const Vec3& t : taken) gap = std::min(gap, std::hypot(t.x - p.x, t.y - p.y));
    if (gap > bestGap) best = p, bestGap = gap;
    if (taken.empty()) break;
  }
  return best;
}

}  // namespace components
