#pragma once
// Eating the served sweet: each tap on it takes a bite (a bite mark that
// cuts the sweet away where it lies, a crunch, and after the first bite the
// buttons to make it whole again and to go back grow in). The serving step
// adds EatScript and EatRect to the background "Bg"; `Re` of the final
// scene removes the marks under "Container" again.
//
// Rotstion swings a decorative object back and forth for as long as it lives.
#include <memory>

#include "components/drag_frame.h"

namespace components {

class EatRect : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<EatRect>& t);
  float xay = 0, yay = 0;  // the last bite asked for

  void start() override;
  // A bite at world (x, y): a copy of "DepthMask" under "Container", when
  // the point is on the sweet (strictly inside its box).
  void AddMask(float x, float y);
};

class EatScript : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  Vec3 screenPoint{};  // its depth 0 is the pointer's
  Vec3 offset{};       // the finger's world position at the last tap
  DragEvent ActionDownEvent, ActionMoveEvent, ActionUpEvent;
  // Its own mask maker: AddMask needs nothing of the object it sits on.
  std::shared_ptr<EatRect> fsScript = std::make_shared<EatRect>();

  void onPointerDown() override;
  void onPointerUp() override;
};

class Rotstion : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Rotstion>& t);
  float rotationvalue = 0;  // swing amplitude about z, degrees
  float time = 0.5f;        // one swing

  void start() override;
};

}  // namespace components
