#pragma once
// The one walk over the engine's current frame that every backend draws
// with: sprites in draw order, particle effects among them by sorting order,
// and cut-outs (SpriteRenderer::cutsFrom), handed to a DrawBackend as
// textured quads in output pixels.
//
// Textures follow the scene: an image is uploaded when it is first drawn,
// or ahead of that, a picture a frame, when the scene flow names the scenes
// that may come next (Engine::upcomingScenes), so a scene change finds its
// pictures ready. Textures stay across scenes while they fit the budget;
// past it, those used longest ago that the running scene does not name go
// first. No decoded copy is kept after upload.
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_backend.h"
#include "platform/engine.h"

namespace platform {

// Under the scene, where no sprite covers the view.
constexpr Tint kViewClear{250, 236, 222, 255};

// What the textures may hold: with it the contact sheet (every scene in
// turn) stays within the memory it took when each scene released the last
// one's art, and the pictures of a recipe's last few scenes stay for Back
// and for the next round.
constexpr size_t kTextureBudget = size_t(22) << 20;

Tint toTint(Color c);

// The part of the engine's current frame between the world points `from`
// (bottom-left) and `to` (top-right), drawn by the scene walk into a
// `width` x `height` picture in memory (SoftDraw): the same on every
// backend, and nothing is read back from a screen.
PictureLevel drawRegion(Engine& engine, Vec2 from, Vec2 to, int width, int height);

class SceneDraw {
 public:
  explicit SceneDraw(DrawBackend& backend);
  ~SceneDraw();
  SceneDraw(const SceneDraw&) = delete;
  SceneDraw& operator=(const SceneDraw&) = delete;

  // Fills `view` with the scene; outside it nothing is touched. A sprite
  // whose image is missing is left out and logged once, by name.
  void draw(Engine& engine, const ViewRect& view);
  // The rest of an output of outW x outH around the view (a screen taller
  // or wider than the game's): the picture of `background` (the scene's
  // backdrop) grown about the view's centre until it covers the output, so
  // the bars show the kitchen rather than a flat colour. The bars are
  // cleared to `clear` first, and left so when that object shows no sprite.
  struct Around {
    int outW = 0, outH = 0;
    std::string background;
    Tint clear{};
  };
  // The view as draw() fills it, and the bars around it.
  void drawAround(Engine& engine, const ViewRect& view, const Around& around);
  // Lets go of every texture (the pictures are done with).
  void releaseAll();
  // Bytes of textures held at most; the running scene's own art is held
  // even when it alone is more. 0 keeps one scene's art, as a phone short
  // of memory would, and reads nothing ahead.
  void setBudget(size_t bytes) { budget_ = bytes; }
  size_t heldBytes() const { return held_; }
  // Whether the picture at `path` (as Engine::scenePictures names it) is
  // uploaded.
  bool holds(const std::string& path) const;
  // The sprites of this scene left out so far for want of their picture.
  const std::set<std::string>& missingImages() const { return reported_; }

 private:
  struct Texture {
    int width = 0, height = 0;       // level 0
    std::vector<TextureRef> levels;  // empty when the image is missing
    size_t bytes = 0;
    long used = 0;        // when last drawn or read ahead, by useClock_
    bool named = false;   // by the running scene
  };
  // One thing to draw: a sprite (drawables_[index]) or an effect
  // (particles_[index]), in the order they go onto the view.
  struct Item {
    bool sprite;
    size_t index;
    int order;
  };
  const Texture& load(Engine& e, const SpriteInfo& info);
  // Uploads the picture at `path`; false (nothing kept) when it cannot be.
  bool upload(const std::string& path, Texture& t, ByteOrder order, std::string& error);
  bool uploadMade(const PictureLevel& picture, Texture& t, std::string& error);
  // Where a sprite's picture comes from: a made picture's name, else a path.
  static std::string source(const Engine& e, const SpriteInfo& info);
  // A new scene (or engine): mark what it names, then trim.
  void followScene(Engine& e);
  // Releases what the scene does not name, longest unused first, until the
  // rest fits the budget; only what was last used before `before`.
  void trim(long before = std::numeric_limits<long>::max());
  // One picture of the upcoming scenes, when one is left and fits.
  void readAhead();
  void release(Texture& t);
  // The level that suits `across` x `up` output pixels; null when missing.
  static TextureRef pick(const Texture& t, float across, float up);
  // The picture and corners of a sprite; false when it has none.
  bool spriteQuad(Engine& e, const Drawable& d, TextureRef& t, Vec2 px[4]);
  void drawSprite(Engine& e, const Drawable& d);
  void drawParticles(Engine& e, const ParticleDraw& p);
  void drawItem(Engine& e, const Item& item);
  void drawWithCutOuts(Engine& e);
  void drawBars(Engine& e, const ViewRect& view, const Around& around);
  Vec2 toPixels(Vec3 world) const;

  DrawBackend& backend_;
  const Engine* engine_ = nullptr;  // the scene the textures are for
  int scene_ = -1;
  long frame_ = 0;
  std::map<std::string, Texture> textures_;  // by image path
  size_t budget_ = kTextureBudget;
  size_t held_ = 0;
  long useClock_ = 0;
  std::vector<std::string> ahead_;  // pictures of the upcoming scenes still to read
  size_t aheadNext_ = 0;
  long aheadFrom_ = 0;  // useClock_ when the scene came: what is used since stays
  int uploadsThisDraw_ = 0;
  std::set<std::string> reported_;           // sprites logged as missing
  std::vector<Drawable> drawables_;
  std::vector<ParticleDraw> particles_;
  std::vector<Item> items_;
  const Camera* camera_ = nullptr;
  ViewRect view_;
};

}  // namespace platform
