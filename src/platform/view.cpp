/*
 * Scales and centres a logical view inside an output, and undoes that for single points.
 */
#include "platform/view.h"

#include <algorithm>
#include <cmath>

namespace platform {

ViewRect fitView(int outW, int outH, Vec2 logical) {
  ViewRect v;
  // Leaves a zero-sized rectangle with scale 1, which outputToView can still divide by.
  if (outW <= 0 || outH <= 0 || logical.x <= 0 || logical.y <= 0) return v;
  v.scale = std::min(outW / logical.x, outH / logical.y);
  v.w = std::min(outW, int(std::lround(logical.x * v.scale)));
  v.h = std::min(outH, int(std::lround(logical.y * v.scale)));
  v.x = (outW - v.w) / 2;
  v.y = (outH - v.h) / 2;
  return v;
}

Vec2 outputToView(const ViewRect& v, Vec2 logical, Vec2 out) {
  return {(out.x - v.x) / v.scale, logical.y - (out.y - v.y) / v.scale};
}

}  // namespace platform
