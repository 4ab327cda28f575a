#pragma once
// Where the candy line's hint hands stand, and the gesture they show. The
// kit's hints only scale a hand; a child who cannot read also needs to see
// where to act and how: a tap, a drag from the thing to its target, a rub.
// A new hint of a hand replaces the gesture it was showing.
#include "platform/engine.h"

namespace lines::candy {

// Shown at `at` (a zero-length scale change, as every hint) after `delay`.
void pointAt(const char* hand, platform::Vec3 at, float scale = 1, float delay = 0);
// Shown at `from`, then gliding to `to` over and over: drag this there.
void glide(const char* hand, platform::Vec3 from, platform::Vec3 to, float scale = 1, float delay = 0);
// Shown at `at`, then going back and forth by `by`: rub here.
void rub(const char* hand, platform::Vec3 at, platform::Vec3 by, float scale = 1, float delay = 0);

}  // namespace lines::candy
