/*
 * Rasterises textured quads on the CPU into float planes of premultiplied RGBA. The drawing calls
 * share cover(), which maps output pixels back into the texture and hands each tinted sample to a
 * blend function. drawQuad() blends into the newest layer, or into the base when there is none,
 * while erasing and painting change the newest layers in place. picture() reads the base alone, so
 * flattenLayers() has to come first for layered drawing to show.
 */
#include "platform/soft_draw.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Premultiplied bytes: bilinear sampling then needs no weighting by alpha.
struct BackendTexture {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

// Sides are raised to at least 1. base_ is sized from width_ and height_, so those two must stay
// declared before it.
SoftDraw::SoftDraw(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), base_(size_t(width_) * height_ * 4, 0.f) {}

SoftDraw::~SoftDraw() = default;

// Copies width * height * 4 bytes of straight-alpha pixels; the result lives until freeTexture().
TextureRef SoftDraw::makeTexture(int width, int height, const unsigned char* pixels, std::string& error) {
  if (width <= 0 || height <= 0 || !pixels) return error = "an empty picture", nullptr;
  auto* t = new BackendTexture{width, height, std::vector<unsigned char>(pixels, pixels + size_t(width) * height * 4)};
  for (size_t i = 0; i < t->pixels.size(); i += 4) {
    unsigned a = t->pixels[i + 3];
    // Adding 127 rounds to nearest: colour 200 at alpha 127 is 99.6 and is stored as 100.
    for (size_t c = 0; c < 3; ++c) t->pixels[i + c] = (unsigned char)((t->pixels[i + c] * a + 127) / 255);
  }
  return t;
}

void SoftDraw::freeTexture(TextureRef t) { delete t; }

void SoftDraw::beginView(const ViewRect& view, Tint clear) {
  view_ = view;
  // Layers not flattened by now are lost.
  layers_.clear();
  int x0 = std::max(0, view.x), y0 = std::max(0, view.y);
  int x1 = std::min(width_, view.x + view.w), y1 = std::min(height_, view.y + view.h);
  float a = clear.a / 255.f, c[4] = {clear.r / 255.f * a, clear.g / 255.f * a, clear.b / 255.f * a, a};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) std::copy(c, c + 4, &base_[(size_t(y) * width_ + x) * 4]);
}

// Corners run bottom-left, bottom-right, top-right, top-left. The mapping uses three of them, so
// the quad must be a parallelogram; corner 1 only widens the search box.
template <class Fn>
void SoftDraw::cover(TextureRef t, const Vec2 corners[4], Tint tint, Fn fn) {
  if (!t) return;
  // The picture's top-left corner and its two edges, in output pixels.
  Vec2 o{corners[3].x + view_.x, corners[3].y + view_.y};
  Vec2 across{corners[2].x - corners[3].x, corners[2].y - corners[3].y};
  Vec2 down{corners[0].x - corners[3].x, corners[0].y - corners[3].y};
  float det = across.x * down.y - across.y * down.x;
  // A quad without area would divide by zero below.
  if (std::fabs(det) < 1e-6f) return;
  float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
  for (int i = 0; i < 3; ++i) {
    float x = corners[i].x + view_.x, y = corners[i].y + view_.y;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // Clipping to the output keeps each index given to `fn` inside the planes.
  int x0 = std::max(0, int(std::floor(minX))), x1 = std::min(width_, int(std::ceil(maxX)));
  int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height_, int(std::ceil(maxY)));
  const float k[4] = {tint.r / 255.f, tint.g / 255.f, tint.b / 255.f, tint.a / 255.f};
  const int w = t->width, h = t->height;
  // Clamping repeats the border texels, since sampling near an edge asks for column -1 or w.
  auto texel = [&](int x, int y, int c) {
    return float(t->pixels[(size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)) * 4 + c]);
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float dx = x + 0.5f - o.x, dy = y + 0.5f - o.y;
      // Solves d = u * across + v * down. With across (10, 0), down (0, 20) and d (5, 5), det is
      // 200, u 0.5 and v 0.25.
      float u = (dx * down.y - dy * down.x) / det, v = (across.x * dy - across.y * dx) / det;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      // Texel centres lie at halves: u 0.5 in a width of 4 gives 1.5, an even mix of texels 1 and
      // 2.
      float tx = u * w - 0.5f, ty = v * h - 0.5f;
      int ix = int(std::floor(tx)), iy = int(std::floor(ty));
      float fx = tx - ix, fy = ty - iy, px[4];
      for (int c = 0; c < 4; ++c) {
        float top = texel(ix, iy, c) * (1 - fx) + texel(ix + 1, iy, c) * fx;
        float bottom = texel(ix, iy + 1, c) * (1 - fx) + texel(ix + 1, iy + 1, c) * fx;
        // Premultiplied: the tint's alpha scales the colour too.
        px[c] = (top * (1 - fy) + bottom * fy) / 255.f * k[c] * (c < 3 ? k[3] : 1.f);
      }
      if (px[3] > 0) fn(size_t(y) * width_ + x, px);
    }
}

void SoftDraw::drawQuad(TextureRef t, const Vec2 corners[4], Tint tint) {
  Plane& p = top();
  cover(t, corners, tint, [&](size_t i, const float* s) {
    // Source-over: half-transparent red (0.5, 0, 0, 0.5) on opaque white leaves (1, 0.5, 0.5, 1).
    float keep = 1 - s[3];
    for (int c = 0; c < 4; ++c) p[i * 4 + c] = s[c] + p[i * 4 + c] * keep;
  });
}

void SoftDraw::pushLayer() { layers_.emplace_back(size_t(width_) * height_ * 4, 0.f); }

void SoftDraw::eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  // A negative count touches no layer, and one too large stops at the oldest; the base is never
  // erased.
  size_t n = std::min(layers_.size(), size_t(std::max(0, count)));
  cover(t, corners, tint, [&](size_t i, const float* s) {
    for (size_t l = layers_.size() - n; l < layers_.size(); ++l)
      for (int c = 0; c < 4; ++c) layers_[l][i * 4 + c] *= 1 - s[3];
  });
}

// Drawn atop what each layer holds: its alpha stays, so the paint shows
// only where the layer has something.
void SoftDraw::paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  size_t n = std::min(layers_.size(), size_t(std::max(0, count)));
  cover(t, corners, tint, [&](size_t i, const float* s) {
    for (size_t l = layers_.size() - n; l < layers_.size(); ++l) {
      float* d = &layers_[l][i * 4];
      // White at alpha 0.5 over black at alpha 0.5 stores 0.25, which is mid grey once divided by
      // the kept alpha.
      for (int c = 0; c < 3; ++c) d[c] = s[c] * d[3] + d[c] * (1 - s[3]);
    }
  });
}

// Oldest layer first, so later ones end up on top.
void SoftDraw::flattenLayers() {
  for (const Plane& l : layers_)
    for (size_t i = 0; i < base_.size(); i += 4) {
      float keep = 1 - l[i + 3];
      for (int c = 0; c < 4; ++c) base_[i + c] = l[i + c] + base_[i + c] * keep;
    }
  layers_.clear();
}

PictureLevel SoftDraw::picture() const {
  PictureLevel out{width_, height_, std::vector<unsigned char>(base_.size())};
  for (size_t i = 0; i < base_.size(); i += 4) {
    // Undoes the premultiplying; a fully transparent pixel comes out black instead of dividing by
    // zero.
    float a = base_[i + 3];
    for (int c = 0; c < 3; ++c)
      out.pixels[i + c] = (unsigned char)std::lround(std::clamp(a > 0 ? base_[i + c] / a : 0.f, 0.f, 1.f) * 255);
    out.pixels[i + 3] = (unsigned char)std::lround(std::clamp(a, 0.f, 1.f) * 255);
  }
  return out;
}

}  // namespace platform
