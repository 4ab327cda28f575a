/*
 * Finds how opaque a sprite's picture is at a world point. The sprite's image path keys a cache of
 * decoded alpha bytes, and placing pairs such a mask with the quad's current corners. A placed
 * mask borrows the cached alpha and goes stale once the sprite moves.
 */
#include "platform/sprite_shape.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/picture.h"
#include "platform/sprite.h"

namespace platform {

const AlphaMask* SpriteShapes::mask(const SpriteRenderer& r) {
  const GameObject* o = r.gameObject();
  Engine* e = o ? o->engine() : nullptr;
  const SpriteInfo* info = e ? e->sprites.find(r.sprite()) : nullptr;
  if (!info) return nullptr;
  const std::string path = e->generatedDir() + "/" + info->image;
  auto it = byFile_.find(path);
  if (it != byFile_.end() && (it->second.mask || e->time() < it->second.triedAt + 1)) {
    return it->second.mask ? &*it->second.mask : nullptr;
  }
  // Map nodes stay put as others are added, so mask pointers handed out earlier remain valid.
  Read& read = byFile_[path];
  std::string error;
  decodePicture(path, ByteOrder::Rgba, error, [&](const PictureLevel& l) {
    read.mask = AlphaMask{l.width, l.height, std::vector<unsigned char>(size_t(l.width) * size_t(l.height))};
    for (size_t i = 0; i < read.mask->alpha.size(); ++i) read.mask->alpha[i] = l.pixels[i * 4 + 3];
    return false;  // the full size is enough
  });
  read.triedAt = e->time();
  return read.mask ? &*read.mask : nullptr;
}

std::optional<PlacedMask> SpriteShapes::placed(const SpriteRenderer& r) {
  const AlphaMask* m = mask(r);
  if (!m || m->width <= 0 || m->height <= 0) return std::nullopt;
  Vec3 c[4];
  r.corners(c);
  // Corners 0, 1 and 3 are enough: a parallelogram's fourth follows from them.
  PlacedMask out{m, c[0], {c[1].x - c[0].x, c[1].y - c[0].y}, {c[3].x - c[0].x, c[3].y - c[0].y}};
  out.det = out.across.x * out.up.y - out.across.y * out.up.x;
  out.box = r.bounds();
  return out;
}

std::optional<float> SpriteShapes::alphaAt(const SpriteRenderer& r, Vec3 p) {
  auto m = placed(r);
  if (!m) return std::nullopt;
  return m->alphaAt(p);
}

float PlacedMask::alphaAt(Vec3 p) const {
  if (!mask || std::fabs(det) < 1e-12f) return 0;
  // The point in the quad's own axes, as the picture is laid on it: u
  // along the bottom edge, v up the left one.
  const float px = p.x - origin.x, py = p.y - origin.y;
  // Solves p = origin + u * across + v * up by Cramer's rule, so rotated or skewed quads work too.
  const float u = (px * up.y - py * up.x) / det, v = (across.x * py - across.y * px) / det;
  if (!(u >= 0 && u < 1 && v >= 0 && v < 1)) return 0;  // NaN too
  const int x = std::min(mask->width - 1, int(u * float(mask->width)));
  // Rows run top down while v runs up: with height 4, v = 0 gives 4, clamped to bottom row 3.
  const int y = std::min(mask->height - 1, int((1 - v) * float(mask->height)));
  return float(mask->alpha[size_t(y) * size_t(mask->width) + size_t(x)]) / 255.f;
}

SpriteShapes& spriteShapes() {
  static SpriteShapes shapes;
  return shapes;
}

}  // namespace platform
