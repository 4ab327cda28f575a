/*
 * Queues pointer and key changes and replays them into Input, stopping after each real change. The
 * mouse and touch calls first settle who holds the pointer, then go through pointer(), which
 * records the state as queued. apply() keeps its own record of what Input was given, since the
 * queue may run ahead of it.
 */
#include "platform/input_feed.h"

#include "platform/input.h"

namespace platform {

void InputFeed::pointer(bool pressed, Vec2 view) {
  if (paused_) return;
  pressed_ = pressed;
  at_ = view;
  queue_.push_back({false, 0, pressed, view});
}

void InputFeed::mouseMove(Vec2 view) {
  if (holder_ != Holder::Finger) pointer(holder_ == Holder::Mouse, view);
}

void InputFeed::mouseButton(bool down, Vec2 view) {
  // Also drops a button event that changes nothing, such as the up of a press ignored while a
  // finger held the pointer.
  if (holder_ == Holder::Finger || down == (holder_ == Holder::Mouse)) return;
  holder_ = down ? Holder::Mouse : Holder::None;
  pointer(down, view);
}

void InputFeed::touchDown(long long finger, Vec2 view) {
  if (holder_ != Holder::None) return;  // a second finger, or the mouse is down
  holder_ = Holder::Finger;
  finger_ = finger;
  pointer(true, view);
}

void InputFeed::touchMove(long long finger, Vec2 view) {
  if (heldBy(finger)) pointer(true, view);
}

void InputFeed::touchUp(long long finger, Vec2 view) {
  if (!heldBy(finger)) return;
  holder_ = Holder::None;
  pointer(false, view);
}

void InputFeed::touchCancel(long long finger) {
  if (heldBy(finger)) cancelPointer();
}

void InputFeed::cancelPointer() {
  if (paused_ || !pressed_) return;
  holder_ = Holder::None;
  pressed_ = false;
  queue_.push_back({false, 0, false, at_, true});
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
  // touchDown() and mouseButton() set the holder even while paused, so unpausing has to clear it
  // too.
  holder_ = Holder::None;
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
      if (e.cancel)
        input.cancelPointer();
      else
        input.setPointer(e.on, e.pos);
    }
    // Moves are no change: of a queued press, move, move, release, the first call hands over the
    // press and the second all the rest.
    if (changed) return;
  }
}

}  // namespace platform
