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

// Masks read once per picture file and kept: a picture that cannot be read
// is remembered as such and not read again.
class SpriteShapes {
 public:
  // Null when the sprite is unknown or its picture cannot be read.
  const AlphaMask* mask(const SpriteRenderer& r);
  // The drawn sprite's opacity (0 to 1) at a world point, 0 off its box;
  // nothing when its picture cannot be read.
  std::optional<float> alphaAt(const SpriteRenderer& r, Vec3 world);

 private:
  std::map<std::string, std::optional<AlphaMask>> byFile_;
};

// The one the game shares (the pictures never change while it runs).
SpriteShapes& spriteShapes();

}  // namespace platform
