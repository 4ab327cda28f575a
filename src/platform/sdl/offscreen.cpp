/*
 * Draws the engine's scenes into a memory surface and writes the result as PNG files, either one
 * frame or a sheet with a numbered tile for each catalogue scene. OffscreenRenderer owns the
 * surface, the software renderer on it and the scene drawing on top; image() copies the pixels out
 * and writePng stores them. A renderer that could not be made reports it through error(), which
 * callers read before drawing. Both entry points write their picture even when sprites are
 * missing, and then still return false with the reason.
 */
#include "platform/sdl/offscreen.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include <stb_image_write.h>

#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

namespace {

// 5x7 digits, one row per byte, the low five bits left to right.
constexpr unsigned char kDigits[10][7] = {
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}, {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}, {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}, {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}, {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
};

constexpr SDL_Color kSheetBack{46, 36, 52, 255};
constexpr SDL_Color kLabel{255, 244, 214, 255};
constexpr int kTileW = 270, kTileH = 480, kColumns = 6, kGap = 8, kLabelBand = 30;

}  // namespace

// If the surface fails, no renderer is tried and renderer_ stays null, so one test covers both
// failures. The drawing methods then do nothing.
OffscreenRenderer::OffscreenRenderer(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    error_ = std::string("cannot make a ") + std::to_string(width) + "x" + std::to_string(height) +
             " offscreen renderer: " + SDL_GetError();
    return;
  }
  backend_ = std::make_unique<SdlDraw>(renderer_);
  scene_ = std::make_unique<SceneDraw>(*backend_);
}

// Taken down in reverse order of making: the scene drawing uses the backend, the backend the
// renderer, and the renderer the surface. The surface is not freed with its renderer, so it has
// its own call.
OffscreenRenderer::~OffscreenRenderer() {
  scene_.reset();  // its textures belong to the renderer
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::clear(SDL_Color c) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void OffscreenRenderer::drawScene(Engine& engine) { drawScene(engine, {0, 0, width_, height_}); }

void OffscreenRenderer::drawScene(Engine& engine, const SDL_Rect& area) {
  if (!renderer_) return;
  // The view is fitted to the size of the area alone, as if it began at 0,0, and then moved to the
  // area's corner.
  ViewRect v = fitView(area.w, area.h, engine.camera.screenSize);
  v.x += area.x;
  v.y += area.y;
  scene_->draw(engine, v);
}

void OffscreenRenderer::drawSceneAround(Engine& engine, const std::string& background, SDL_Color bars) {
  if (!renderer_) return;
  ViewRect v = fitView(width_, height_, engine.camera.screenSize);
  scene_->drawAround(engine, v, {width_, height_, background, {bars.r, bars.g, bars.b, bars.a}});
}

void OffscreenRenderer::drawNumber(int value, int centreX, int top, int scale, SDL_Color c) {
  if (!renderer_) return;
  std::string text = std::to_string(value);
  // A digit is five font pixels wide plus one of space, and the space after the last digit is not
  // counted. For 12 at scale 3 the advance is 18 and the width 2 * 18 - 3 = 33, so drawing starts
  // 16 pixels left of the centre.
  int advance = 6 * scale, x = centreX - (int(text.size()) * advance - scale) / 2;
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  for (char ch : text) {
    if (ch < '0' || ch > '9') continue;
    // The leftmost column is bit 0x10, and shifting it right by the column number gives the bit to
    // test. Each set bit becomes a square of scale by scale pixels.
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (kDigits[ch - '0'][row] & (0x10 >> col)) {
          SDL_Rect px{x + col * scale, top + row * scale, scale, scale};
          SDL_RenderFillRect(renderer_, &px);
        }
    x += advance;
  }
}

void OffscreenRenderer::setTextureBudget(size_t bytes) {
  if (scene_) scene_->setBudget(bytes);
}

void OffscreenRenderer::releaseTextures() {
  if (scene_) scene_->releaseAll();
}

std::string OffscreenRenderer::missingImages() const {
  std::string names;
  if (scene_)
    for (auto& n : scene_->missingImages()) names += (names.empty() ? "\"" : ", \"") + n + "\"";
  return names;
}

// Alpha is dropped and the rows are packed without padding, whatever the surface's pitch. Without
// a surface the image stays empty, which writePng refuses.
Image OffscreenRenderer::image() const {
  Image img;
  if (!surface_) return img;
  img.width = width_;
  img.height = height_;
  // Widened before multiplying, so that a large picture does not overflow int.
  img.rgb.resize(size_t(width_) * height_ * 3);
  SDL_LockSurface(surface_);
  SDL_ConvertPixels(width_, height_, kTextureFormat, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_RGB24,
                    img.rgb.data(), width_ * 3);
  SDL_UnlockSurface(surface_);
  return img;
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
  if (image.rgb.empty()) return error = path + ": nothing was rendered", false;
  // Cleared so that an error left by an earlier call is not reported as the reason; if it is still
  // zero after a failure, the message gives none.
  errno = 0;
  if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3))
    return error = path + ": cannot be written" + (errno ? std::string(": ") + std::strerror(errno) : ""), false;
  return true;
}

// --- the backend's headless entry points -----------------------------------------

bool renderToPng(Engine& engine, const std::string& path, std::string& error, int width, int height) {
  // Screenshots come one after another (every step of a playthrough), so one
  // renderer serves them all and keeps the scene's textures between them.
  static std::unique_ptr<OffscreenRenderer> r;
  // A change of size makes a new renderer, and with it the kept textures are lost.
  if (!r || r->width() != width || r->height() != height) r = std::make_unique<OffscreenRenderer>(width, height);
  if (!r->error().empty()) return error = r->error(), false;
  r->clear(kSheetBack);
  r->drawScene(engine);
  if (!writePng(r->image(), path, error)) return false;
  // Written anyway, but a picture of the game without some of its art is
  // no picture of the game.
  if (std::string missing = r->missingImages(); !missing.empty())
    return error = path + ": drawn without the pictures of " + missing, false;
  return true;
}

// Loads the scenes one after another into the given engine, so whatever was loaded before is
// replaced and the last scene that could be loaded stays.
bool contactSheet(Engine& engine, const std::string& path, float after, std::string& error) {
  const auto scenes = engine.scenes();
  if (scenes.empty()) return error = "the scene catalogue is empty", false;
  int columns = std::min(kColumns, int(scenes.size()));
  // Rounds up, so a part-filled last row counts: 14 scenes in 6 columns give 19 / 6 = 3 rows. The
  // sheet is then 6 * 270 + 7 * 8 = 1676 pixels wide and 3 * 510 + 4 * 8 = 1562 high.
  int rows = (int(scenes.size()) + columns - 1) / columns;
  OffscreenRenderer r(columns * kTileW + (columns + 1) * kGap, rows * (kTileH + kLabelBand) + (rows + 1) * kGap);
  if (!r.error().empty()) return error = r.error(), false;
  r.clear(kSheetBack);
  std::string failed;
  // Seconds become frames at 60 a second, so 0.5 gives 30. A negative time counts as none, and the
  // scene is drawn as loaded.
  int frames = std::max(0, int(std::lround(after * 60)));
  for (size_t i = 0; i < scenes.size(); ++i) {
    // Tiles fill the sheet row by row. The ninth scene, i = 8, is in column 2 of row 1, at x = 8 +
    // 2 * 278 = 564 and y = 8 + 518 = 526.
    int x = kGap + int(i % columns) * (kTileW + kGap), y = kGap + int(i / columns) * (kTileH + kLabelBand + kGap);
    if (std::string err = engine.loadScene(scenes[i].index); !err.empty()) {
      failed += (failed.empty() ? "" : "; ") + err;
    } else {
      for (int f = 0; f < frames; ++f) engine.frame();
      r.drawScene(engine, {x, y, kTileW, kTileH});
      if (std::string missing = r.missingImages(); !missing.empty())
        failed += (failed.empty() ? "scene " : "; scene ") + std::to_string(scenes[i].index) +
                  " without the pictures of " + missing;
    }
    // Drawn for failed scenes too, so an empty tile can be told from the others. The 21 is the
    // height of a digit, 7 rows at scale 3, which leaves 4 pixels above it in the band of 30.
    r.drawNumber(scenes[i].index, x + kTileW / 2, y + kTileH + (kLabelBand - 21) / 2, 3, kLabel);
  }
  r.releaseTextures();  // the last scene's art is not needed to write the sheet
  if (!writePng(r.image(), path, error)) return false;
  // The sheet is written anyway: a scene that did not load shows as an empty tile.
  if (!failed.empty()) return error = path + ": scenes not drawn whole: " + failed, false;
  return true;
}

}  // namespace platform::sdl
