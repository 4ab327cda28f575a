#pragma once
// Where the portrait view sits in an output of any size (window, PNG, a tile
// of the contact sheet), and the mapping between output pixels and the
// engine's logical view pixels.
#include "platform/math.h"

namespace platform {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;  // output pixels, origin top-left
  float scale = 1;                 // output pixels per logical pixel
};

// The largest rectangle with the logical view's aspect, centred in the
// output; the rest is letterbox.
ViewRect fitView(int outW, int outH, Vec2 logical);

// Output pixel (origin top-left) to logical view pixel (origin bottom-left).
Vec2 outputToView(const ViewRect& v, Vec2 logical, Vec2 out);

// Logical view pixel to output pixel relative to the view rectangle.
inline Vec2 viewToRect(const ViewRect& v, Vec2 logical, Vec2 view) {
  return {view.x * v.scale, (logical.y - view.y) * v.scale};
}

}  // namespace platform
