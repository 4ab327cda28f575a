#pragma once
// The gummy scenes' hint hands hang from an anchor: the anchor is put where
// the gesture starts, and the hand's looping keyframe clip plays the gesture
// itself (a drag to where the object goes, a rub, a tap).
#include "platform/engine.h"

namespace lines::gummy {

// Puts the anchor of `hand` at `at` and starts its clip `gesture` over.
// Showing and hiding stay zero-length scale changes of the hand.
void aimHint(const char* hand, platform::Vec3 at, const char* gesture);

// Shows `hand` at `scale` after `delay`, unless by then the object it points
// at is taken: `waitsFor` is gone, or neither it nor a child of it carries a
// drag script any more. A quick child may drop an object before its hint
// is due, and the hint must not then point at nothing.
void showHintFor(const char* hand, const char* waitsFor, float scale, float delay);

}  // namespace lines::gummy
