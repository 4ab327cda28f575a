#pragma once
// The one walk over the engine's current frame that every backend draws
// with: sprites in draw order, particle effects among them by sorting order,
// and cut-outs (SpriteRenderer::cutsFrom), handed to a DrawBackend as
// textured quads in output pixels.
//
// Textures follow the scene: an image is uploaded when it is first drawn,
// and when another scene comes in, the textures it does not name are
// released, so only one scene's art is held (a phone never needs more). No
// decoded copy is kept after upload.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/draw_backend.h"
#include "platform/engine.h"

namespace platform {

// Under the scene, where no sprite covers the view.
constexpr Tint kViewClear{250, 236, 222, 255};

Tint toTint(Color c);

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
  // The sprites of this scene left out so far for want of their picture.
  const std::set<std::string>& missingImages() const { return reported_; }

 private:
  struct Texture {
    int width = 0, height = 0;       // level 0
    std::vector<TextureRef> levels;  // empty when the image is missing
  };
  // One thing to draw: a sprite (drawables_[index]) or an effect
  // (particles_[index]), in the order they go onto the view.
  struct Item {
    bool sprite;
    size_t index;
    int order;
  };
  const Texture& load(Engine& e, const SpriteInfo& info);
  // A new scene (or engine): release what it does not name.
  void followScene(Engine& e);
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
  std::set<std::string> reported_;           // sprites logged as missing
  std::vector<Drawable> drawables_;
  std::vector<ParticleDraw> particles_;
  std::vector<Item> items_;
  const Camera* camera_ = nullptr;
  ViewRect view_;
};

}  // namespace platform
