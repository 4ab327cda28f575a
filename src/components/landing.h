#pragma once
// Where a decoration thrown onto a sweet lands: on the sweet's own picture
// (its pixels, not its box, so never in a donut's hole or beside a heart),
// with a little of the sweet all round it, where nothing drawn over the
// sweet hides it, off every button, and as far from the decorations
// already on it as a few good tries find.
#include <optional>
#include <span>

#include "components/drag_frame.h"
#include "platform/game_object.h"

namespace components {

struct LandingRule {
  // The sweet's body: its sprite is the shape. The other layers of the
  // sweet (its parent's other children: frost, glitter, an outline) and its
  // own children lie on it and hide nothing.
  const platform::GameObject* sweet = nullptr;
  float margin = 0;  // world units of the sweet wanted all round the point
  // Where points are drawn when the sweet's picture cannot be read (only
  // the buttons and what covers the sweet are kept clear then).
  Box fallback{};
};

// A landing point for the next decoration, the seed deciding; none when no
// try found one.
std::optional<platform::Vec3> pickLanding(const LandingRule& rule, std::span<const platform::Vec3> taken,
                                          unsigned seed);

// The grains `emitter` pours stay on the sweet whose body is `body`: over
// its top they are in the air, under it only on its own picture (a grain
// that falls off it, or into a hole, goes).
void keepGrainsOn(platform::GameObject* emitter, platform::GameObject* body);

}  // namespace components
