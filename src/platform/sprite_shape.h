#pragma once
// A sprite's own shape: how opaque its picture is at a point of the world,
// read from the picture's pixels. For putting things on a sweet (its
// outline, its hole), not for drawing.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

class SpriteRenderer;

// The alpha channel of a picture, rows top to bottom.
struct AlphaMask {
  int width = 0, height = 0;
  std::vector<unsigned char> alpha;
};

// A mask laid where its sprite is drawn at one moment, for many look-ups.
struct PlacedMask {
  const AlphaMask* mask = nullptr;
  Vec3 origin;              // the picture's bottom-left corner in the world
  Vec2 across, up;          // its bottom and left edges
  float det = 0;
  Bounds box;               // the world box it covers
  float alphaAt(Vec3 world) const;  // 0 to 1; 0 off the picture
};

// Masks read once per picture file and kept. A picture that cannot be read
// is tried again only a second of game time later: a page may still be
// drawing its art.
class SpriteShapes {
 public:
  // Null when the sprite is unknown or its picture cannot be read.
  const AlphaMask* mask(const SpriteRenderer& r);
  // The drawn sprite's opacity (0 to 1) at a world point, 0 off its box;
  // nothing when its picture cannot be read.
  std::optional<float> alphaAt(const SpriteRenderer& r, Vec3 world);
  // The same for many points while the sprite stays where it is.
  std::optional<PlacedMask> placed(const SpriteRenderer& r);

 private:
  struct Read {
    std::optional<AlphaMask> mask;
    double triedAt = 0;  // engine time of the last failed try
  };
  std::map<std::string, Read> byFile_;
};

// The one the game shares (the pictures never change while it runs).
SpriteShapes& spriteShapes();

}  // namespace platform
