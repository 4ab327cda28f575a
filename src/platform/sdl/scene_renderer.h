#pragma once
// Draws the engine's current frame (sprites in draw order, then particle
// effects among them by sorting order) into a rectangle of an SDL renderer.
// The same code serves the window and the offscreen PNGs.
//
// Textures follow the scene: an image is uploaded when it is first drawn,
// and when another scene comes in, the textures it does not name are
// released, so only one scene's art is held (a phone never needs more). No
// decoded copy is kept after upload.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/sdl/picture.h"
#include "platform/sdl/view.h"

namespace platform::sdl {

// The format SDL's software blitters and most GPUs take fast.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Under the scene, where no sprite covers the view.
constexpr SDL_Color kViewClear{250, 236, 222, 255};

class SceneRenderer {
 public:
  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Fills `view` with the scene; outside it nothing is touched. A sprite
  // whose image is missing is left out and logged once, by name.
  void draw(Engine& engine, const ViewRect& view);
  // Lets go of every texture (the pictures are done with).
  void releaseAll();

 private:
  struct Texture {
    int width = 0, height = 0;         // level 0
    std::vector<SDL_Texture*> levels;  // empty when the image is missing
  };
  const Texture& load(Engine& e, const SpriteInfo& info);
  // A new scene (or engine): release what it does not name.
  void followScene(Engine& e);
  void release(Texture& t);
  // The level that suits `across` x `up` output pixels; null when missing.
  static SDL_Texture* pick(const Texture& t, float across, float up);
  // Corners bottom-left, bottom-right, top-right, top-left in output pixels.
  void drawQuad(SDL_Texture* t, const SDL_FPoint px[4], SDL_Color c);
  void drawSprite(Engine& e, const Drawable& d);
  void drawParticles(Engine& e, const ParticleDraw& p);
  SDL_FPoint toPixels(Vec3 world) const;

  SDL_Renderer* renderer_;
  const Engine* engine_ = nullptr;  // the scene the textures are for
  int scene_ = -1;
  long frame_ = 0;
  std::map<std::string, Texture> textures_;  // by image path
  std::set<std::string> reported_;           // sprites logged as missing
  std::vector<Drawable> drawables_;
  std::vector<ParticleDraw> particles_;
  const Camera* camera_ = nullptr;
  ViewRect view_;
};

SDL_Color toSdl(Color c);

}  // namespace platform::sdl
