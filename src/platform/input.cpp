/*
 * Compares the raw state with the previous frame's, so a second beginFrame() in one frame would
 * wipe out its presses and releases.
 */
#include "platform/input.h"

namespace platform {

void Input::setKey(int code, bool held) {
  if (held)
    rawKeys_.insert(code);
  else
    rawKeys_.erase(code);
}

void Input::beginFrame() {
  bool was = held_;
  held_ = rawPressed_;
  down_ = held_ && !was;
  up_ = !held_ && was;
  cancelled_ = up_ && rawCancelled_;
  rawCancelled_ = false;
  pos_ = rawPos_;
  keysPressed_.clear();
  for (int k : rawKeys_)
    if (!keysHeld_.count(k)) keysPressed_.insert(k);
  // Copied last: the loop above needs the previous frame's keys.
  keysHeld_ = rawKeys_;
}

}  // namespace platform
