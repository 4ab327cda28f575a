/*
 * pointer() and key() queue events and track the newest state, from which releaseAll() queues the
 * missing releases; apply() replays the queue in order against its own record of what the engine
 * was given.
 */
#include "platform/sdl/input_feed.h"

namespace platform::sdl {

void InputFeed::pointer(bool pressed, Vec2 view) {
  pressed_ = pressed;
  last_ = view;
  queue_.push_back({false, 0, pressed, view});
}

void InputFeed::key(int code, bool held) {
  if (held == (held_.count(code) > 0)) return;  // auto-repeat
  if (held)
    held_.insert(code);
  else
    held_.erase(code);
  queue_.push_back({true, code, held, {}});
}

void InputFeed::releaseAll() {
  if (pressed_) pointer(false, last_);
  // Loops over a copy because key() erases from held_.
  for (int code : std::set<int>(held_)) key(code, false);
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
    // Pointer moves alone change nothing, so a move and a press pass together while the release
    // behind them waits.
    if (changed) return;
  }
}

}  // namespace platform::sdl
