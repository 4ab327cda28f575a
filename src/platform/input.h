#pragma once
// The pointer and keys as the game sees them in one frame: whether the one
// pointer went down, is held or went up, where it is, and which keys are
// held or were pressed. The input feed sets the raw state; the engine turns
// it into this frame's at the start of each frame.
#include <set>

#include "platform/math.h"

namespace platform {

constexpr int kKeyBack = 27;  // Escape; the phone's Back button

class Input {
 public:
  // Backend side: the state of the one pointer and the keys right now.
  void setPointer(bool pressed, Vec2 screen) {
    rawPressed_ = pressed, rawPos_ = screen;
    if (pressed) rawCancelled_ = false;
  }
  // The system took the pointer back (an edge swipe, a call): it goes up
  // where it last was, and what it held is abandoned, not released.
  void cancelPointer() { rawPressed_ = false, rawCancelled_ = true; }
  void setKey(int code, bool held);
  // Nothing is pressed or held any more (focus went or came back); a press
  // held meanwhile is taken back as by the system.
  void letGo() { cancelPointer(), rawKeys_.clear(); }

  // Game side, valid for the current frame.
  bool pointerDown() const { return down_; }  // went down this frame
  bool pointerHeld() const { return held_; }
  bool pointerUp() const { return up_; }      // went up this frame
  // It went up because the system took it back: no tap, no drop.
  bool pointerCancelled() const { return cancelled_; }
  Vec2 pointerPosition() const { return pos_; }  // screen pixels, origin bottom-left
  bool keyHeld(int code) const { return keysHeld_.count(code) > 0; }
  bool keyPressed(int code) const { return keysPressed_.count(code) > 0; }
  bool cursorVisible() const { return cursorVisible_; }
  void setCursorVisible(bool v) { cursorVisible_ = v; }
  // While set, the game sees no pointer (an ad card holds the input).
  void setCaptured(bool c) { captured_ = c; }
  bool captured() const { return captured_; }

  void beginFrame();

 private:
  bool rawPressed_ = false, down_ = false, held_ = false, up_ = false;
  bool rawCancelled_ = false, cancelled_ = false;
  Vec2 rawPos_{}, pos_{};
  std::set<int> rawKeys_, keysHeld_, keysPressed_;
  bool cursorVisible_ = true;
  bool captured_ = false;
};

}  // namespace platform
