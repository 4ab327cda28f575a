#pragma once
// Hint hands, written once for every scene.
//
//   showing   a hand is shown and hidden by a zero-length scale change, so a
//             hint can be due after a delay like any other value animation
//   gestures  where the hand stands and what it does there: points, glides
//             from a thing to its target, rubs back and forth, taps; a
//             button pulses. A new gesture of a hand replaces the old one.
//   clips     hands that hang from an anchor and play their gesture as a
//             looping keyframe clip of their own (drawn in the scene file)
//   idle      after a few seconds without input the next step of the scene
//             is shown by a hand of its own, until the child acts
//
// A child who cannot read learns what to do from watching the hand, so the
// idle hint shows the gesture itself rather than only where to look.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frame/unlocks.h"
#include "platform/engine.h"

namespace components {

using platform::GameObject;
using platform::Vec3;

// --- showing ----------------------------------------------------------------

void showHand(const char* hand, float scale = 1, float delay = 0);
void hideHand(const char* hand);

// Shows `hand` at `scale` after `delay`, unless by then the object it points
// at is taken: `waitsFor` is gone or `waits` no longer holds for it. A quick
// child may drop an object before its hint is due, and the hint must not
// then point at nothing.
void showHintFor(const char* hand, const char* waitsFor, float scale, float delay,
                 bool (*waits)(const GameObject&));

// Whether `o` or one of its children still carries a T (a drag script that
// a drop takes off).
template <class T>
bool carries(const GameObject& o) {
  if (o.get<T>()) return true;
  for (auto& c : o.children())
    if (c->get<T>()) return true;
  return false;
}

// Whether `o` can be picked up now: it still carries its drag script T and
// its collider takes touches (scenes wake an object by enabling it).
template <class T>
bool takesDrag(const GameObject& o) {
  auto* c = o.get<platform::BoxCollider>();
  return c && c->enabled() && carries<T>(o);
}

// Whether a tap on `o` does something now: its button is interactable, or
// without a button its collider is enabled.
bool takesTap(const GameObject& o);

// --- gestures ---------------------------------------------------------------

// Shown at `at` after `delay`, standing still.
void pointAt(const char* hand, Vec3 at, float scale = 1, float delay = 0);
// Shown at `from`, then gliding to `to` over and over: drag this there.
void glide(const char* hand, Vec3 from, Vec3 to, float scale = 1, float delay = 0);
// Shown at `at`, then going back and forth by `by`: rub here.
void rub(const char* hand, Vec3 at, Vec3 by, float scale = 1, float delay = 0);
// Shown at `at`, then pressing down on it and lifting again: tap here.
void tap(const char* hand, Vec3 at, float scale = 1, float delay = 0);
// Stops whatever gesture `hand` shows; it stays where it is.
void stopGesture(const char* hand);

// On a tool that can be left anywhere (a spoon let go on the pot's edge):
// the rub starts at `offset` from the tool and starts over wherever the tool
// goes, also while the hand is hidden, so it comes back on the tool.
void rubOn(const char* hand, const char* tool, Vec3 offset, Vec3 by, float scale = 1, float delay = 0);

// The object's scale breathes a little above its own, until stopPulse puts
// it back. An object that is hidden (scale 0) does not pulse.
void pulse(const char* object);
void stopPulse(const char* object);

// --- clips ------------------------------------------------------------------

// Puts the anchor (parent) of `hand` at `at` and starts its clip `clip` over.
void aimClip(const char* hand, Vec3 at, const char* clip);
// The same at `offset` from `tool`, following the tool as rubOn does.
void aimClipOn(const char* hand, const char* tool, Vec3 offset, const char* clip);

// Every hint hand of the running scene that is in the picture now: the
// scenes' own and the idle hint's. A photo of what the child made leaves
// them out.
std::vector<GameObject*> handsShowing();

// --- idle -------------------------------------------------------------------

enum class Gesture { Glide, Rub, Tap, Pulse };

// One step a scene waits for. The hand starts at `object`; a glide goes to
// `target` (an object) or else to `to`; a rub strokes by `to`.
struct HintStep {
  Gesture gesture = Gesture::Tap;
  const char* object = nullptr;
  const char* target = nullptr;
  Vec3 to{0.6f, 0, 0};
  // Whether the step is still to do, asked only while the object is in view
  // (active, scale not 0, on screen) and at rest (no value animation on
  // it); null: whenever it is.
  bool (*waits)(const GameObject&) = nullptr;
};

// How long a scene lets a child think before it shows the way, and with
// which hand. A scene whose first step nothing else points at shows it
// sooner: `first` is the wait before any input came.
struct IdleOptions {
  float seconds = 3;
  std::optional<float> first{};
  const char* hand = "HintHand";
};

// The step a scene waits for now, or nothing.
using NextStep = std::function<std::optional<HintStep>()>;

// The first step of `steps` (in the order a player meets them) still to do.
NextStep firstWaiting(std::span<const HintStep> steps);

// A step's test for the item of choice N of chooser C: open, and its button
// takes taps. A hint never leads a child to an item behind an ad.
template <frame::Chooser C, int N>
bool offers(const GameObject& item) {
  return frame::isOpen(C, N) && takesTap(item);
}
// The idle step: tap item N while it is offered.
template <frame::Chooser C, int N>
constexpr HintStep tapWhenOpen(const char* item) {
  return {.gesture = Gesture::Tap, .object = item, .waits = offers<C, N>};
}

// The idle timer of the running scene. Any pointer or Back key input, and
// a card or gate holding the input, starts it over and stops the idle hint
// at once; after `options.seconds` without
// input the next step is shown by `options.hand` (while none of the scene's
// own hands is in view, which then already shows the way) or by a pulse.
// A step that stops waiting meanwhile (its object leaves, or a scene hand
// comes in) is taken back, and the next one shown.
class IdleHint : public platform::Component {
 public:
  const char* typeName() const override { return "IdleHint"; }
  static constexpr float kSettleSeconds = 0.6f;
  NextStep next;
  IdleOptions options;

  void update() override;
  bool showing() const { return shown_.has_value(); }

 private:
  void show(const HintStep& s);
  bool stillWaits(const HintStep& s) const;
  void stop();
  float idle_ = 0;
  bool touched_ = false;  // any input since the scene started
  std::optional<HintStep> shown_;
  // The step that is next, and for how long it has been: a step is shown
  // only once it has held still a moment, so that a hand the scene itself
  // brings in just after (with a short delay) is not doubled.
  std::string next_;
  float nextFor_ = 0;
};

// Gives the running scene its idle hint, with the hand it needs (made here
// unless the scene has one of that name). Called once from a scene's
// start-up.
void idleHints(NextStep next, IdleOptions options = {});
inline void idleHints(std::span<const HintStep> steps, IdleOptions options = {}) {
  idleHints(firstWaiting(steps), options);
}

}  // namespace components
