#pragma once
// Window events reach the engine through a queue that lets at most one press
// or release through per frame, so a tap quicker than a frame still arrives
// as a press in one frame and a release in the next.
#include <deque>
#include <set>

#include "platform/engine.h"

namespace platform::sdl {

class InputFeed {
 public:
  // Pointer position in logical view pixels (origin bottom-left).
  void pointer(bool pressed, Vec2 view);
  void key(int code, bool held);
  // Lets go of the pointer and every key (the window lost focus).
  void releaseAll();
  // Hands queued events to the engine up to the first change of the pointer
  // or of a key; the rest wait for the next frame.
  void apply(Input& input);
  bool pressed() const { return pressed_; }

 private:
  struct Event {
    bool isKey;
    int code;
    bool on;
    Vec2 pos;
  };
  std::deque<Event> queue_;
  bool pressed_ = false;  // as queued
  Vec2 last_{};
  std::set<int> held_;    // as queued
  bool appliedPressed_ = false;
  std::set<int> appliedKeys_;
};

}  // namespace platform::sdl
