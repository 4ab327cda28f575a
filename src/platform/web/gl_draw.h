#pragma once
// Drawing on WebGL 2: textured quads with a tint into a view of the canvas,
// and framebuffer layers for cut-outs, blended as the desktop's layers are
// (premultiplied colour in a layer, erasing scales by one minus alpha).
#include <GLES3/gl3.h>

#include <vector>

#include "platform/draw_backend.h"

namespace platform::web {

class GlDraw : public DrawBackend {
 public:
  GlDraw();
  ~GlDraw() override;
  // The canvas's size in pixels, before each frame.
  void setOutput(int w, int h) { outW_ = w, outH_ = h; }
  // Fills the whole canvas (the letterbox) before the view is drawn.
  void clearOutput(Tint c);

  ByteOrder pixelOrder() const override { return ByteOrder::Rgba; }
  TextureRef makeTexture(int width, int height, const unsigned char* pixels, std::string& error) override;
  void freeTexture(TextureRef t) override;
  void beginView(const ViewRect& view, Tint clear) override;
  void drawQuad(TextureRef t, const Vec2 corners[4], Tint tint) override;
  void endView() override;
  void pushLayer() override;
  void eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) override;
  void paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) override;
  void flattenLayers() override;
  void present() override {}

 private:
  struct Layer {
    GLuint fbo = 0, tex = 0;
    int w = 0, h = 0;
  };
  void target(int layer);  // -1: the canvas's view
  void quad(GLuint tex, const Vec2 corners[4], const float uv[8], Tint tint);
  void releaseLayers();

  GLuint program_ = 0, buffer_ = 0, vao_ = 0;
  GLint tintAt_ = -1, sizeAt_ = -1, premultiplyAt_ = -1;
  int outW_ = 1, outH_ = 1;
  ViewRect view_;
  std::vector<Layer> layers_;
  size_t open_ = 0;
  bool layered_ = false;
};

}  // namespace platform::web
