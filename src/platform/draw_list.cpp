// What a frame shows: the sprites in draw order, a pressed button squashed,
// the answers to a finger (draw_effects.h) drawn over what they answer.
#include "platform/engine.h"

#include <algorithm>

namespace platform {

// A pressed button squashes what it draws, its children too, about its own
// position; only the drawing, so hit tests and scripts see the real object.
void Engine::squashPressed(const GameObject& o, Vec3 corners[4]) const {
  for (const GameObject* p = &o; p; p = p->parent()) {
    const Button* b = p->get<Button>();
    if (!b) continue;
    Vec2 k = b->squash(time_);
    if (k.x == 1 && k.y == 1) return;
    Vec3 c = p->position();
    for (int i = 0; i < 4; ++i)
      corners[i] = {c.x + (corners[i].x - c.x) * k.x, c.y + (corners[i].y - c.y) * k.y, corners[i].z};
    return;
  }
}

void Engine::drawList(std::vector<Drawable>& out, std::vector<ParticleDraw>* particles) const {
  out.clear();
  each<SpriteRenderer>([&](const SpriteRenderer& r) {
    if (r.sprite().empty() || r.color().a <= 0) return;
    const GameObject& o = *r.gameObject();
    Drawable d{&o, &r, {}, r.color(), r.order(), o.position().z};
    r.corners(d.corners);
    squashPressed(o, d.corners);
    if (!drawEffects.empty()) drawEffects.apply(o, time_, d.corners);
    Bounds b{d.corners[0], d.corners[0]};
    for (auto& p : d.corners) b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), 0},
                              b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), 0};
    if (b.max.x - b.min.x <= 1e-6f || b.max.y - b.min.y <= 1e-6f) return;
    out.push_back(d);
  });
  if (particles)
    each<ParticleSystem>([&](const ParticleSystem& p) {
      if (p.particles().empty()) return;
      if (auto it = particlePresets.find(p.preset); it != particlePresets.end())
        particles->push_back({&p, &it->second, 50});
    });
  std::stable_sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.object->serial() < b.object->serial();
  });
  if (!drawEffects.empty()) drawEffects.addShadows(out, time_);
}

}  // namespace platform
