#pragma once
// Where a backend hands in the pointer and keys. A queue that lets at most
// one press or release through per frame, so a tap quicker than a frame
// still arrives as a press in one frame and a release in the next. While
// the game is paused (the window or app is away) nothing is queued: input
// made then would otherwise play out all at once on return.
#include <deque>
#include <set>

#include "platform/math.h"

namespace platform {

class Input;

class InputFeed {
 public:
  // Pointer position in logical view pixels (origin bottom-left).
  void pointer(bool pressed, Vec2 view);
  void key(int code, bool held);
  // Paused: what is queued goes, and nothing is taken until unpaused.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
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
  bool paused_ = false;
  bool pressed_ = false;  // as queued
  std::set<int> held_;    // as queued
  bool appliedPressed_ = false;
  std::set<int> appliedKeys_;
};

}  // namespace platform
