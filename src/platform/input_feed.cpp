/*
 * Two states are kept side by side: what the backend last reported and what the engine was last
 * given. pointer() and key() update the first and queue events, and apply() replays them into the
 * second.
 */
#include "platform/input_feed.h"

#include "platform/engine.h"

namespace platform {

void InputFeed::pointer(bool pressed, Vec2 view) {
  if (paused_) return;
  pressed_ = pressed;
  queue_.push_back({false, 0, pressed, view});
}

void InputFeed::key(int code, bool held) {
  if (paused_) return;
  if (held == (held_.count(code) > 0)) return;  // auto-repeat
  if (held)
    held_.insert(code);
  else
    held_.erase(code);
  queue_.push_back({true, code, held, {}});
}

void InputFeed::setPaused(bool paused) {
  paused_ = paused;
  // The engine lets go of the pointer and keys itself; the feed starts over
  // from nothing held.
  queue_.clear();
  pressed_ = appliedPressed_ = false;
  held_.clear();
  appliedKeys_.clear();
}

void InputFeed::apply(Input& input) {
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    bool changed;
    if (e.isKey) {
      changed = e.on != (appliedKeys_.count(e.code) > 0);
      if (e.on)
        appliedKeys_.insert(e.code);
      else
        appliedKeys_.erase(e.code);
      input.setKey(e.code, e.on);
    } else {
      changed = e.on != appliedPressed_;
      appliedPressed_ = e.on;
      input.setPointer(e.on, e.pos);
    }
    // A move with the button unchanged does not end the loop: press, move and release queued
    // together give the press in one call, the move and release in the next.
    if (changed) return;
  }
}

}  // namespace platform
