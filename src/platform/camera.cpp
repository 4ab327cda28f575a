#include "platform/camera.h"

#include <algorithm>

#include "platform/sprite.h"

namespace platform {

Vec3 Camera::screenToWorld(Vec3 s) const {
  float ppu = pixelsPerUnit();
  return {center.x + (s.x - screenSize.x / 2) / ppu, center.y + (s.y - screenSize.y / 2) / ppu, s.z};
}

Vec2 Camera::worldToScreen(Vec3 w) const {
  float ppu = pixelsPerUnit();
  return {(w.x - center.x) * ppu + screenSize.x / 2, (w.y - center.y) * ppu + screenSize.y / 2};
}

Bounds Camera::visible() const {
  Vec3 half{worldWidth() / 2, worldHeight / 2, 0};
  Vec3 c{center.x, center.y, 0};
  return {c - half, c + half};
}

Bounds drawnBounds(const GameObject& o) {
  if (auto* r = o.get<SpriteRenderer>(); r && !r->sprite().empty()) return r->bounds();
  Vec3 p = o.position();
  return {p, p};
}

namespace {
// Cuts [lo, hi] to the view's [viewLo, viewHi] along one axis; false when
// nothing is left. A box that only grazes the edge shows nothing, while a
// bare point may lie on it.
bool clipToView(float& lo, float& hi, float viewLo, float viewHi) {
  bool point = lo == hi;
  lo = std::max(lo, viewLo), hi = std::min(hi, viewHi);
  return point ? lo <= hi : lo < hi;
}
}  // namespace

std::optional<Vec3> fingerPoint(const Camera& cam, const GameObject& o) {
  Bounds b = drawnBounds(o), v = cam.visible();
  if (!clipToView(b.min.x, b.max.x, v.min.x, v.max.x) || !clipToView(b.min.y, b.max.y, v.min.y, v.max.y))
    return std::nullopt;
  Vec3 c = b.center();
  return Vec3{c.x, c.y, 0};
}

}  // namespace platform
