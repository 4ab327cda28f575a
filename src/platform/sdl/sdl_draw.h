#pragma once
// The drawing calls of the core's scene walk on an SDL renderer: the
// window's (accelerated, or software as a fallback) and the offscreen one.
#include <vector>

#include <SDL.h>

#include "platform/draw_backend.h"

namespace platform::sdl {

// The format SDL's software blitters and most GPUs take fast.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

class SdlDraw final : public DrawBackend {
 public:
  explicit SdlDraw(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlDraw() override;
  SdlDraw(const SdlDraw&) = delete;
  SdlDraw& operator=(const SdlDraw&) = delete;

  ByteOrder pixelOrder() const override;
  TextureRef makeTexture(int width, int height, const unsigned char* pixels, std::string& error) override;
  void freeTexture(TextureRef t) override;
  void beginView(const ViewRect& view, Tint clear) override;
  void drawQuad(TextureRef t, const Vec2 corners[4], Tint tint) override;
  void endView() override;
  void pushLayer() override;
  void eraseLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) override;
  void paintLayers(int count, TextureRef t, const Vec2 corners[4], Tint tint) override;
  void flattenLayers() override;
  void present() override { SDL_RenderPresent(renderer_); }

 private:
  // Layers are as big as the view and kept for the next frame.
  SDL_Texture* layer(size_t i);
  void releaseLayers();
  // Points drawing at a layer, or at the view when null.
  void target(SDL_Texture* layer);
  // Without custom blend modes (the software renderer) erasing and
  // flattening are done on the layer's pixels.
  bool customBlend();
  void eraseOnPixels(int count, TextureRef t, const Vec2 corners[4], Tint tint);
  // Draws the quad alone into the clear mask, over the box it covers (false
  // when that box is empty or there is no mask).
  bool quadIntoMask(TextureRef t, const Vec2 corners[4], Tint tint, SDL_Rect& box);
  void readPixels(SDL_Texture* t, const SDL_Rect& r, std::vector<Uint32>& out);

  SDL_Renderer* renderer_;
  ViewRect view_;
  std::vector<SDL_Texture*> layers_;
  SDL_Texture* mask_ = nullptr;
  size_t open_ = 0;
  bool layered_ = false;  // this view used layers
  int custom_ = -1;  // unknown until the first layer
  std::vector<Uint32> pixels_, maskPixels_;
};

}  // namespace platform::sdl
