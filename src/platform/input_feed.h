#pragma once
// Where a backend hands in the pointer and keys. A queue that lets at most
// one press or release through per frame, so a tap quicker than a frame
// still arrives as a press in one frame and a release in the next. While
// the game is paused (the window or app is away) nothing is queued: input
// made then would otherwise play out all at once on return.
//
// The game has one pointer. A backend with a mouse and a touch screen hands
// in both as they come; whichever goes down first holds the pointer until
// it lifts, and meanwhile the other, and any second finger, is not heard.
#include <deque>
#include <set>

#include "platform/math.h"

namespace platform {

class Input;

class InputFeed {
 public:
  // The one pointer as it is: position in logical view pixels (origin
  // bottom-left), pressed or not.
  void pointer(bool pressed, Vec2 view);
  // The mouse: moving (the pointer follows it unless a finger holds it) and
  // its main button.
  void mouseMove(Vec2 view);
  void mouseButton(bool down, Vec2 view);
  // Fingers by the backend's id. An up is a finger lifted: the pointer lets
  // go where it was.
  void touchDown(long long finger, Vec2 view);
  void touchMove(long long finger, Vec2 view);
  void touchUp(long long finger, Vec2 view);
  // A touch the system took over (an edge swipe, a call): the game abandons
  // the press, a button springs back untapped and a carried thing goes
  // home. Where the system says the finger was does not count.
  void touchCancel(long long finger);
  // The same for whatever holds the pointer (the playthrough runner).
  void cancelPointer();
  void key(int code, bool held);
  // Paused: what is queued goes, and nothing is taken until unpaused. Both
  // ways nothing holds the pointer any more: the finger or button that was
  // down may come back up anywhere.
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
    bool cancel = false;
  };
  enum class Holder { None, Mouse, Finger };
  bool heldBy(long long finger) const { return holder_ == Holder::Finger && finger_ == finger; }

  std::deque<Event> queue_;
  bool paused_ = false;
  bool pressed_ = false;  // as queued
  Vec2 at_{};             // as queued
  std::set<int> held_;    // as queued
  bool appliedPressed_ = false;
  std::set<int> appliedKeys_;
  Holder holder_ = Holder::None;
  long long finger_ = 0;
};

}  // namespace platform
