#pragma once
// Answers to a finger drawn over objects without moving them. As with a
// pressed button's squash, only the picture changes: hit tests, drop areas,
// value animations and scripts all see each object where it really is, so
// none of this can fight a scene's own animations.
//
//   lift    a held item is drawn a little larger over a soft shadow, and
//           settles back when it is let go or taken
//   glide   an item sent home at once is drawn gliding there from where it
//           was let go
//   jiggle  a touched picture squashes and stretches on its base; what lies
//           on it goes along
//
// An effect on an object is drawn on its children too, and effects of an
// object and of its ancestors add up.
#include <span>
#include <vector>

#include "platform/drawable.h"

namespace platform {

class DrawEffects {
 public:
  static constexpr float kLiftGrow = 0.1f;  // a lifted item is drawn this much larger
  static constexpr float kLiftTime = 0.1f, kSettleTime = 0.15f;
  static constexpr Vec2 kShadowOffset{0.07f, -0.14f};  // the light is top-left
  static constexpr float kShadowAlpha = 0.22f;  // where it is darkest
  static constexpr int kShadowLayers = 3;
  static constexpr float kShadowSpread = 0.035f;  // each layer this much wider
  static constexpr float kGlideTime = 0.3f;
  static constexpr float kJiggle = 0.08f;  // the squash's first size, of the picture's
  static constexpr float kJiggleTime = 0.5f, kJigglePeriod = 0.17f;

  void lift(const GameObject& o, double now);
  void settle(const GameObject& o, double now);
  // `o` has just been put back home from `from` (world).
  void glideHome(const GameObject& o, Vec3 from, double now);
  // `o` and the objects `along` it jiggle together about o's base.
  void jiggle(const GameObject& o, double now, std::span<GameObject* const> along = {});

  // How far `o` is drawn lifted, 0 (resting) to 1.
  float liftOf(const GameObject& o, double now) const;
  bool jiggling(const GameObject& o, double now) const;

  // Engine side of the draw list: the corners of a drawing of `o` as the
  // effects on it and its ancestors draw them.
  void apply(const GameObject& o, double now, Vec3 corners[4]) const;
  // Puts the shadow of each lifted item into the sorted list, under the
  // item's lowest drawing: the silhouette of its largest one.
  void addShadows(std::vector<Drawable>& sorted, double now) const;
  bool empty() const { return entries_.empty(); }

 private:
  struct Entry {
    ObjectHandle object;
    // lift: its amount moves from `liftFrom` toward `liftTo` since `liftAt`
    float liftFrom = 0, liftTo = 0;
    double liftAt = -1e9;
    // glide: drawn at `glideBy` from where it is, shrinking to nothing
    Vec3 glideBy{};
    double glideAt = -1e9;
    // jiggle: about `pivot`'s position plus `base`
    ObjectHandle pivot;
    Vec3 base{};
    double jiggleAt = -1e9;
  };
  Entry& entryOf(const GameObject& o, double now);
  const Entry* find(const GameObject& o) const;
  static float lift(const Entry& e, double now);
  static bool idle(const Entry& e, double now);
  std::vector<Entry> entries_;
};

}  // namespace platform
