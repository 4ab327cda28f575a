#pragma once
// What every draggable object shares: the grip on the finger, the three
// notification events, drop areas, the name-keyed dispatch rows of the line
// drag scripts, and rub to progress (stirring and rolling a tool over a pot
// plays the pot's clip while the tool really moves).
//
// The line scripts (Drag, Drag50, Drag60, Draggummy) and PlainDrag each hold
// one DragFrame and add only their own tables and branches on top of it.
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/hints.h"
#include "platform/engine.h"

namespace components {

using platform::GameObject;
using platform::Vec3;

// A parameterless callback list that anyone may subscribe to at any time.
// The list itself is immutable; a change swaps in a new one with a
// compare-and-swap, retried until no other writer came in between.
class DragEvent {
 public:
  using Callback = std::shared_ptr<const std::function<void()>>;
  // Callbacks are told apart by identity, so keep the handle to unsubscribe.
  static Callback make(std::function<void()> fn);
  void subscribe(Callback cb);
  // Removes the last subscription of `cb`; nothing when it is not subscribed.
  void unsubscribe(const Callback& cb);
  // Calls every subscriber in order; a list nobody joined costs nothing.
  void fire() const;
  size_t subscribers() const;

 private:
  using List = std::vector<Callback>;
  template <class Edit>
  void replace(Edit edit);
  std::atomic<std::shared_ptr<const List>> list_;
};

// An axis-aligned box: inclusive where it clamps, strict where it tests.
struct Box {
  float minX, maxX, minY, maxY;
  bool containsStrict(Vec3 p) const { return minX < p.x && p.x < maxX && minY < p.y && p.y < maxY; }
  Vec3 clamp(Vec3 p) const;
  // Where along the straight path from `from` to `to` (0 to 1) it first lies
  // strictly inside; none when it never does (touching a bound is outside).
  std::optional<float> entry(Vec3 from, Vec3 to) const;
};

// Where a position must lie for a row to run: a fixed box, or the rendered
// box of a named object read at the moment of the test (no object, no hit).
// In a numbered row the name may hold '#', which stands for the number.
//
// A container's drawn box ends at its rim, but a child holds a bottle over
// the pot, not in it: `above` lets the area reach that far over the box's
// top. `around` widens it on every side, for a small thing that a tool
// need only pass over.
struct Area {
  Box box{};
  const char* boundsOf = nullptr;
  float headroom = 0;
  float margin = 0;
  static constexpr Area fixed(Box b) { return {b, nullptr}; }
  static constexpr Area of(const char* object) { return {{}, object}; }
  constexpr Area above(float h) const {
    Area a = *this;
    a.headroom = h;
    return a;
  }
  constexpr Area around(float m) const {
    Area a = *this;
    a.margin = m;
    return a;
  }
  bool containsStrict(Vec3 p, int number = 0) const;
  std::optional<float> entry(Vec3 from, Vec3 to, int number = 0) const;
};

// Whether `name` is `pattern` with its '#' replaced by `number` (a pattern
// without '#' must match exactly).
bool matchesNumbered(const std::string& name, const char* pattern, int number);
// `pattern` with its '#' replaced by `number`.
std::string numbered(const char* pattern, int number);

// One row of a line script's drag dispatch. Rows are independent of one
// another: every row whose test holds runs, in table order.
//
// A row with `family` N stands for N rows in a row, numbered 1 to N (four
// donuts, four cavities): '#' in its name and area is that number, its
// condition and its step receive it.
template <class Script>
struct DragRow {
  const char* name = nullptr;  // the object's exact name, or null
  const char* tag = nullptr;   // or its tag
  Area area{};
  void (Script::*step)() = nullptr;
  // A further condition, or null; gets the row's number (0 outside a family).
  bool (*when)(const GameObject&, int number) = nullptr;
  int family = 0;
  void (Script::*numberedStep)(int number) = nullptr;

  bool holds(const GameObject& o, int number = 0) const {
    return applies(o, number) && area.containsStrict(o.position(), number);
  }
  // All but the area: the object's name or tag and the condition.
  bool applies(const GameObject& o, int number = 0) const {
    if (name && !matchesNumbered(o.name(), name, number)) return false;
    if (tag && o.tag() != tag) return false;
    return !when || when(o, number);
  }
  // Calls `fn(number)` for each row this one stands for.
  template <class Fn>
  void each(Fn&& fn) const {
    if (family <= 0) return fn(0);
    for (int n = 1; n <= family; ++n) fn(n);
  }
  void run(Script& s, int number) const {
    if (numberedStep)
      (s.*numberedStep)(number);
    else if (step)
      (s.*step)();
  }
};

// A stirring or rolling tool and what it drives.
struct StirTool {
  const char* name;
  Box clamp;          // where the tool can be dragged
  Box zone;           // where it works (strict)
  const char* pot;    // the object whose clip the strokes play
  const char* working = nullptr;  // the tool's sprite while it works; null: unchanged
  const char* idle = nullptr;     // and when it is let go
  const char* sound = nullptr;
  const char* hand = nullptr;     // the hint it hides while working
  bool removesHand = false;       // gone for good instead of hidden
  bool upright = false;           // turns back upright over 1 s on every frame in the zone
  const char* removes = nullptr;  // an object taken away on every frame in the zone
  bool potKeyframesEachFrame = true;  // else only on frames that move the tool
  bool quiet = false;             // writes only "Grinder" to the log
  bool stays = false;             // left where it is let go, not sent home
  const char* releaseHand = nullptr;  // a hint set to releaseHandScale on release
  float releaseHandScale = 0;
};

// What a line adds to the first stroke and how its step ends.
struct StrokeHooks {
  // Starts the pot's clip; by default its default clip from the start.
  std::function<void()> startClip;
  // The line's own first-stroke effects (hiding what went into the pot).
  std::function<void()> firstStroke;
  platform::SpriteAnimator::CompletedHandler completed;
};

// Where the finger is, in the world, at the pointer's depth (0).
Vec3 fingerInWorld();

// The kit's own answers to a finger, each a sound on an object the engine
// keeps, so that no scene needs objects for them: an item picked up, an item
// let go where nothing takes it floating home, a drop taken (in the frame
// of the drop; what the step does next may sound later).
struct OwnSound {
  const char* object;
  const char* sound;
};
inline constexpr OwnSound kPickUpSound{"PickUpSound", "lift"};
inline constexpr OwnSound kHomeSound{"HomeSound", "boing"};
inline constexpr OwnSound kTakenSound{"TakenSound", "taken"};
void play(OwnSound s);

class DragFrame {
 public:
  Vec3 offset{};  // object minus finger, taken when the finger goes down
  DragEvent pressed;
  DragEvent dragged;
  DragEvent lifted;
  Vec3 home{};  // line scripts: where the object goes back to

  // The point the object follows this frame; the offset carries its depth.
  Vec3 target() const { return fingerInWorld() + offset; }

  // Finger down on a PlainDrag: the grip, the system pointer hidden, and
  // the object drawn lifted (a tool, held where it works, is not).
  void grab(GameObject& o, bool lifts = true);
  // Finger down on a line script's object: also its home.
  void pickUp(GameObject& o, bool lifts);
  // A drag frame: the object goes to the finger, clamped for a tool.
  void follow(GameObject& o, const StirTool* tool);
  // Finger lifted from a line script's object: it settles, a tool stops its
  // stroke, and all but the tools that stay are home at once. One that was
  // carried away is drawn floating back, with a boing unless it is a tool.
  void release(GameObject& o, const StirTool* tool);

  // Runs the rows that hold for `o`, in order. A row's step may remove the
  // drag component; the remaining rows of the frame still run.
  //
  // A quick flick carries the object over a narrow area between two frames.
  // When no row holds where it is now, its path since `from` is tested: the
  // object is put back where it first came into an area from outside, as if
  // the frame had caught it there (so what it does next starts from there,
  // not from past the area), and the rows of that area (several when they
  // share that point) run in table order. Only that first area, so a flick
  // across a family of areas takes one number. A path that starts inside an
  // area is leaving it, not entering. An area whose rows do not take the
  // object (they leave its drag component on) only sees it pass: it goes on
  // with the finger.
  template <class Script>
  static void runRows(Script& s, GameObject& o, std::span<const DragRow<Script>> rows, Vec3 from) {
    bool ran = false;
    for (auto& r : rows)
      r.each([&](int n) {
        if (r.holds(o, n)) r.run(s, n), ran = true;
      });
    Vec3 to = o.position();
    if (ran || (from.x == to.x && from.y == to.y)) return;
    // Which rows apply is settled where the object is now, before it is
    // put back: each row entered, with where along the path.
    struct Entered {
      const DragRow<Script>* row;
      int number;
      float at;
    };
    std::vector<Entered> entered;
    float first = 2;
    for (auto& r : rows)
      r.each([&](int n) {
        if (!r.applies(o, n) || r.area.containsStrict(from, n)) return;
        if (std::optional<float> t = r.area.entry(from, to, n)) {
          entered.push_back({&r, n, *t});
          first = std::min(first, *t);
        }
      });
    if (entered.empty()) return;
    o.setPosition(platform::lerp(from, to, first));
    for (const Entered& e : entered)
      if (e.at <= first + kSameEntry) e.row->run(s, e.number);
    if (!s.removed()) o.setPosition(to);
  }

  // Rub to progress: one drag frame of `tool` inside its zone.
  void stroke(GameObject& tool, const StirTool& t, const StrokeHooks& hooks);
  // Whether this frame counts as the tool moving; see drag_frame.cpp.
  bool strokeMoved(const GameObject& tool) const;

 private:
  static constexpr float kSameEntry = 1e-5f;
  // World units: let go nearer home than this, the object was only touched.
  static constexpr float kCarried = 0.15f;
  struct Pose {
    Vec3 position, euler;
  };
  Pose pose_{};  // of the tool at its last stroke frame (or pick-up)
};

// Stops the stroke of a tool that is let go: pot clip paused, idle sprite,
// pot keyframes off, sound paused, the release hint.
void stopStroke(const StirTool& t);

// A drop step takes the drag component off its object, so the step runs once
// and the object neither follows the finger nor goes home. No release comes
// for it, so a held object gives the system pointer back here, and settles.
void consume(platform::Component& drag);
// What the start of a drop step does besides consuming the object.
struct DropOptions {
  bool reparent = false;         // taken out of its group, under "Tabletop"
  bool removeKeyframes = false;  // its attention animation removed
  const char* hand = nullptr;    // this hint hand hidden
};
// The usual start of a drop step, which also answers the drop at once with
// kTakenSound:
//   acceptDrop(*this, {.reparent = true, .hand = "hand1"});
void acceptDrop(platform::Component& drag, DropOptions options);

// A clip-completed handler that keeps `self` alive and calls fn on it (not
// once self's object has been destroyed).
template <class T>
platform::SpriteAnimator::CompletedHandler clipHandler(T& self,
                                                       void (T::*fn)(platform::SpriteAnimator&,
                                                                     const platform::AnimClip&)) {
  return self.bind(fn);
}

}  // namespace components
