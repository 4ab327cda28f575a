#pragma once
// Rendering without a display: SDL's software renderer on a memory surface.
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/draw.h"
#include "platform/sdl/sdl_draw.h"

namespace platform::sdl {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows top to bottom
};

class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Empty when the surface and renderer were made.
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Fills the whole surface with `c`.
  void clear(SDL_Color c);
  // The engine's current frame, letterboxed into `area` (all of it by default).
  void drawScene(Engine& engine);
  void drawScene(Engine& engine, const SDL_Rect& area);
  // The frame over the whole surface, the bars beside or above the view
  // filled with the picture of `background` (SceneDraw::drawAround).
  void drawSceneAround(Engine& engine, const std::string& background, SDL_Color bars);
  // Digits 0-9 of a built-in 5x7 font, `scale` pixels per font pixel,
  // centred on x, top at y.
  void drawNumber(int value, int centreX, int top, int scale, SDL_Color c);
  Image image() const;
  // Lets go of the scene's textures; the next draw uploads them again.
  void releaseTextures();
  // See SceneDraw::setBudget.
  void setTextureBudget(size_t bytes);
  // The sprites the scene was drawn without, for want of their picture:
  // "\"a\", \"b\"", or empty.
  std::string missingImages() const;

 private:
  int width_, height_;
  std::string error_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDraw> backend_;
  std::unique_ptr<SceneDraw> scene_;
};

bool writePng(const Image& image, const std::string& path, std::string& error);

}  // namespace platform::sdl
