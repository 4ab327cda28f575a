#pragma once
// The view: an orthographic camera over a portrait world 10 units high, and
// where a finger meets what an object draws on it.
#include <optional>

#include "platform/math.h"

namespace platform {

class GameObject;

// Orthographic camera of a portrait view whose height is 10 world units.
class Camera {
 public:
  Vec2 screenSize{540, 960};  // pixels of the logical view
  float worldHeight = 10;
  Vec2 center{0, 0};
  float pixelsPerUnit() const { return screenSize.y / worldHeight; }
  float worldWidth() const { return screenSize.x / pixelsPerUnit(); }
  // Screen pixels (origin bottom-left) to world; z passes through.
  Vec3 screenToWorld(Vec3 screen) const;
  Vec2 worldToScreen(Vec3 world) const;
  // The world rectangle the view shows; the window's letterbox only adds
  // bars around it, whatever the window's shape.
  Bounds visible() const;
};

// The world box of what an object draws: its sprite's, else just its position.
Bounds drawnBounds(const GameObject& o);
// Where a finger meets an object: the centre of the part of its drawing on
// the visible view. None when none of it is there: no finger reaches it.
std::optional<Vec3> fingerPoint(const Camera& cam, const GameObject& o);

}  // namespace platform
