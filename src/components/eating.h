#pragma once
// Eating the served sweet: each tap on it takes a bite (a bite mark that
// cuts the sweet away where it lies, a crunch, and after the first bite the
// buttons to make it whole again and to go back grow in). The serving step
// adds BiteInput and BiteMarks to the background "Bg"; `Re` of the final
// scene removes the marks under "Container" again.
#include <memory>

#include "components/drag_frame.h"

namespace components {

// The eating mask: where the bite marks are made.
class BiteMarks : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<BiteMarks>& t);
  float askedX = 0, askedY = 0;  // the last bite asked for

  void start() override;
  // A bite at world (x, y): a copy of "DepthMask" under "Container", when
  // the point is on the sweet (strictly inside its box).
  void bite(float x, float y);
  float left() const { return left_; }  // share of the sweet still there
  DragEvent allGone;                    // once, when almost nothing is left

 private:
  float left_ = 1;
};

// The bite input: a finger down on the sweet takes a bite there.
class BiteInput : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  Vec3 touchedAt{};  // the finger's world position at the last tap
  DragEvent bitten;  // after every tap
  bool lastBiteOnSweet = false;  // whether that tap bit the sweet or the air
  // Its own mask maker: bite() needs nothing of the object it sits on.
  std::shared_ptr<BiteMarks> marks = std::make_shared<BiteMarks>();

  void onPointerDown() override;
  void onPointerUp() override;
};

}  // namespace components
