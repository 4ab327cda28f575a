#include "platform/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

constexpr float kDegrees = 180.f / 3.14159265f;

SDL_Texture* sdl(TextureRef t) { return reinterpret_cast<SDL_Texture*>(t); }
SDL_FPoint minus(SDL_FPoint a, SDL_FPoint b) { return {a.x - b.x, a.y - b.y}; }
float length(SDL_FPoint v) { return std::hypot(v.x, v.y); }

// Angles a hair off a right angle (rounding in the transforms) are taken as
// the right angle, so that upright sprites take the plain copy path.
double snapAngle(double a) {
  double r = std::round(a / 90.0) * 90.0;
  return std::abs(a - r) < 1e-3 ? r : a;
}

// Layers hold colour already multiplied by alpha (what blending onto a clear
// layer gives). A cut-out scales what is there by one minus its alpha; a
// layer goes onto the view as premultiplied colour.
const SDL_BlendMode kErase =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
// Painting onto a layer: the mask's premultiplied colour, as much as the
// layer is there, over what the layer has; the layer's alpha stays.
const SDL_BlendMode kAtop =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
const SDL_BlendMode kPremultiplied =
    SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);

Uint32 scaled(Uint32 p, Uint32 keep) {  // every byte times keep / 255
  Uint32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) out |= (((p >> shift & 0xFF) * keep + 127) / 255) << shift;
  return out;
}

Uint32 unpremultiplied(Uint32 p) {
  Uint32 a = p >> 24;
  if (a == 0) return 0;
  if (a == 255) return p;
  Uint32 out = a << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= std::min<Uint32>(255, ((p >> shift & 0xFF) * 255 + a / 2) / a) << shift;
  return out;
}

}  // namespace

SdlDraw::~SdlDraw() { releaseLayers(); }

void SdlDraw::releaseLayers() {
  for (SDL_Texture* l : layers_) SDL_DestroyTexture(l);
  layers_.clear();
  if (mask_) SDL_DestroyTexture(mask_);
  mask_ = nullptr;
}

ByteOrder SdlDraw::pixelOrder() const {
  // The texture format's bytes in memory, so levels upload as they are made.
  static_assert(kTextureFormat == SDL_PIXELFORMAT_BGRA32, "a little-endian texture format");
  return ByteOrder::Bgra;
}

TextureRef SdlDraw::makeTexture(int width, int height, const unsigned char* pixels, std::string& error) {
  SDL_Texture* tex = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!tex) return error = SDL_GetError(), nullptr;
  SDL_UpdateTexture(tex, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return reinterpret_cast<TextureRef>(tex);
}

void SdlDraw::freeTexture(TextureRef t) { SDL_DestroyTexture(sdl(t)); }

void SdlDraw::beginView(const ViewRect& view, Tint clear) {
  view_ = view;
  target(nullptr);
  SDL_Rect local{0, 0, view.w, view.h};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderFillRect(renderer_, &local);
}

void SdlDraw::endView() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  // Layers are kept while bites are on screen; a view without any frees them.
  if (!layered_) releaseLayers();
  layered_ = false;
}

void SdlDraw::target(SDL_Texture* layer) {
  SDL_SetRenderTarget(renderer_, layer);
  if (layer) return;  // a layer is the view's size: its whole area
  SDL_Rect area{view_.x, view_.y, view_.w, view_.h}, local{0, 0, view_.w, view_.h};
  SDL_RenderSetViewport(renderer_, &area);
  SDL_RenderSetClipRect(renderer_, &local);
}

void SdlDraw::drawQuad(TextureRef tex, const Vec2 corners[4], Tint tint) {
  SDL_Texture* t = sdl(tex);
  SDL_FPoint px[4];
  for (int i = 0; i < 4; ++i) px[i] = {corners[i].x, corners[i].y};
  SDL_Color c{tint.r, tint.g, tint.b, tint.a};
  SDL_FPoint across = minus(px[1], px[0]), up = minus(px[3], px[0]);
  float w = length(across), h = length(up);
  if (w < 1e-3f || h < 1e-3f) return;
  if (std::abs(across.x * up.x + across.y * up.y) <= 1e-3f * w * h) {
    // A rectangle, turned or mirrored: the copy path filters on every
    // renderer, the software one included.
    double angle = snapAngle(std::atan2(double(across.y), double(across.x)) * kDegrees);
    // Pixel rows run downwards, so an unmirrored sprite has "up" turning
    // anticlockwise from "across".
    bool mirrored = across.x * up.y - across.y * up.x > 0;
    SDL_FRect r{(px[0].x + px[2].x - w) / 2, (px[0].y + px[2].y - h) / 2, w, h};
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    if (angle == 0 && !mirrored)
      SDL_RenderCopyF(renderer_, t, nullptr, &r);
    else
      SDL_RenderCopyExF(renderer_, t, nullptr, &r, angle, nullptr, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  // Sheared by a parent's uneven scale: two triangles.
  static const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  static const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {px[i], c, uv[i]};
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_RenderGeometry(renderer_, t, v, 4, indices, 6);
}

// --- layers for cut-outs ------------------------------------------------------------

SDL_Texture* SdlDraw::layer(size_t i) {
  auto make = [&] {
    SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, view_.w, view_.h);
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
  };
  auto fits = [&](SDL_Texture* t) {
    int w = 0, h = 0;
    return t && SDL_QueryTexture(t, nullptr, nullptr, &w, &h) == 0 && w == view_.w && h == view_.h;
  };
  if (layers_.size() <= i) layers_.resize(i + 1, nullptr);
  if (!fits(layers_[i])) {
    if (layers_[i]) SDL_DestroyTexture(layers_[i]);
    layers_[i] = make();
  }
  return layers_[i];
}

bool SdlDraw::customBlend() {
  if (custom_ < 0) {
    SDL_Texture* probe = layer(0);
    custom_ = probe && SDL_SetTextureBlendMode(probe, kErase) == 0 && SDL_SetTextureBlendMode(probe, kAtop) == 0 &&
              SDL_SetTextureBlendMode(probe, kPremultiplied) == 0;
  }
  return custom_ == 1;
}

void SdlDraw::pushLayer() {
  customBlend();
  layered_ = true;
  SDL_Texture* l = layer(open_);
  if (!l) return;  // no layer: what follows lands on the view, uncut
  ++open_;
  target(l);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
}

void SdlDraw::eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  count = std::min(count, int(open_));
  if (count <= 0) return;
  if (!customBlend()) return eraseOnPixels(count, t, corners, tint);
  SDL_SetTextureBlendMode(sdl(t), kErase);
  for (size_t i = open_ - size_t(count); i < open_; ++i) {
    target(layers_[i]);
    drawQuad(t, corners, tint);
  }
  SDL_SetTextureBlendMode(sdl(t), SDL_BLENDMODE_BLEND);
  target(layers_[open_ - 1]);
}

void SdlDraw::readPixels(SDL_Texture* t, const SDL_Rect& r, std::vector<Uint32>& out) {
  out.resize(size_t(r.w) * size_t(r.h));
  target(t);
  SDL_RenderReadPixels(renderer_, &r, kTextureFormat, out.data(), r.w * 4);
}

bool SdlDraw::quadIntoMask(TextureRef t, const Vec2 corners[4], Tint tint, SDL_Rect& box) {
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
  }
  box = {std::max(0, int(std::floor(x0)) - 1), std::max(0, int(std::floor(y0)) - 1), 0, 0};
  box.w = std::min(view_.w, int(std::ceil(x1)) + 1) - box.x;
  box.h = std::min(view_.h, int(std::ceil(y1)) + 1) - box.y;
  if (box.w <= 0 || box.h <= 0) return false;
  auto fits = [&] {
    int w = 0, h = 0;
    return mask_ && SDL_QueryTexture(mask_, nullptr, nullptr, &w, &h) == 0 && w == view_.w && h == view_.h;
  };
  if (!fits()) {
    if (mask_) SDL_DestroyTexture(mask_);
    mask_ = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, view_.w, view_.h);
    if (!mask_) return false;
  }
  target(mask_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(renderer_, &box);
  drawQuad(t, corners, tint);
  return true;
}

// The cut-out's coverage is drawn into a clear mask; the layers' pixels under
// it are then scaled by what the mask leaves. Only the cut-out's box is read.
void SdlDraw::eraseOnPixels(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  SDL_Rect box;
  if (!quadIntoMask(t, corners, tint, box)) return;
  readPixels(mask_, box, maskPixels_);
  for (size_t i = open_ - size_t(count); i < open_; ++i) {
    readPixels(layers_[i], box, pixels_);
    for (size_t p = 0; p < pixels_.size(); ++p)
      if (Uint32 cover = maskPixels_[p] >> 24) pixels_[p] = scaled(pixels_[p], 255 - cover);
    SDL_UpdateTexture(layers_[i], &box, pixels_.data(), box.w * 4);
  }
  target(layers_[open_ - 1]);
}

// The quad goes into the clear mask first, which leaves its colour
// premultiplied; the mask then goes onto each layer as far as the layer is
// there.
void SdlDraw::paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) {
  count = std::min(count, int(open_));
  SDL_Rect box;
  if (count <= 0 || !quadIntoMask(t, corners, tint, box)) return;
  bool custom = customBlend();
  if (custom) SDL_SetTextureBlendMode(mask_, kAtop);
  else readPixels(mask_, box, maskPixels_);
  for (size_t i = open_ - size_t(count); i < open_; ++i) {
    if (custom) {
      target(layers_[i]);
      SDL_RenderCopy(renderer_, mask_, &box, &box);
      continue;
    }
    readPixels(layers_[i], box, pixels_);
    for (size_t p = 0; p < pixels_.size(); ++p) {
      Uint32 paint = maskPixels_[p], cover = paint >> 24, there = pixels_[p] >> 24;
      if (!cover || !there) continue;
      Uint32 kept = scaled(pixels_[p], 255 - cover), added = scaled(paint, there), out = there << 24;
      for (int shift = 0; shift < 24; shift += 8)
        out |= std::min<Uint32>(255, (kept >> shift & 0xFF) + (added >> shift & 0xFF)) << shift;
      pixels_[p] = out;
    }
    SDL_UpdateTexture(layers_[i], &box, pixels_.data(), box.w * 4);
  }
  if (custom) SDL_SetTextureBlendMode(mask_, SDL_BLENDMODE_BLEND);
  target(layers_[open_ - 1]);
}

void SdlDraw::flattenLayers() {
  bool custom = customBlend();
  if (!custom) {  // straight alpha for the standard blend
    SDL_Rect all{0, 0, view_.w, view_.h};
    for (size_t i = 0; i < open_; ++i) {
      readPixels(layers_[i], all, pixels_);
      for (Uint32& p : pixels_) p = unpremultiplied(p);
      SDL_UpdateTexture(layers_[i], nullptr, pixels_.data(), view_.w * 4);
    }
  }
  target(nullptr);
  SDL_Rect local{0, 0, view_.w, view_.h};
  for (size_t i = 0; i < open_; ++i) {
    SDL_SetTextureBlendMode(layers_[i], custom ? kPremultiplied : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, layers_[i], nullptr, &local);
  }
  open_ = 0;
}

}  // namespace platform::sdl
