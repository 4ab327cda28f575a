#pragma once
// The scene walk's drawing calls done by the CPU into pixels in memory: how
// the core draws a picture of its own (a photo of the served sweet) on any
// backend, the page's WebGL included, with nothing to read back from a GPU.
// Quads are sampled bilinearly; cut-out layers blend as the other backends'
// do (premultiplied colour in a layer, erasing scales by one minus alpha).
#include <vector>

#include "platform/draw_backend.h"

namespace platform {

class SoftDraw final : public DrawBackend {
 public:
  SoftDraw(int width, int height);
  ~SoftDraw() override;

  ByteOrder pixelOrder() const override { return ByteOrder::Rgba; }
  TextureRef makeTexture(int width, int height, const unsigned char* pixels, std::string& error) override;
  void freeTexture(TextureRef t) override;
  void beginView(const ViewRect& view, Tint clear) override;
  void drawQuad(TextureRef t, const Vec2 corners[4], Tint tint) override;
  void endView() override {}
  void pushLayer() override;
  void eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) override;
  void paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) override;
  void flattenLayers() override;
  void present() override {}

  // What was drawn: straight alpha, rows top to bottom.
  PictureLevel picture() const;

 private:
  using Plane = std::vector<float>;  // premultiplied RGBA
  // Calls `fn(index, r, g, b, a)` for every output pixel the quad covers,
  // with the tinted, premultiplied texel there.
  template <class Fn>
  void cover(TextureRef t, const Vec2 corners[4], Tint tint, Fn fn);
  Plane& top() { return layers_.empty() ? base_ : layers_.back(); }

  int width_, height_;
  ViewRect view_;
  Plane base_;
  std::vector<Plane> layers_;
};

}  // namespace platform
