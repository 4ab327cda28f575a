/*
 * Carries the drag behaviour that draggable components share: callback lists, hit areas, the grip
 * on an object, rubbing a tool to drive a pot's clip, and accepting a drop. A drag goes from
 * pickUp through follow to release, with stroke called on the frames where a tool is rubbed. The
 * grip keeps the offset to the finger, the home position and the last pose, and stroke compares
 * that pose with the present one to tell rubbing from resting. Whether the clip has been started
 * is kept in GameManager's Anim, outside any single drag.
 */
#include "components/drag_frame.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <cmath>

#include "frame/game.h"
#include "frame/game_manager.h"

namespace components {

namespace {
// What counts as the tool really moving between two stroke frames. Any
// finger movement shows as a change of position beyond the engine's own
// floor. A turn counts only from half a degree per frame on: the upright
// turn a spoon starts on every frame eases out in ever smaller steps (a
// few percent of the remaining tilt per frame), and that settling must not
// keep the clip playing under a finger that has stopped.
constexpr float kStill = 1e-3f;
constexpr float kTurn = 0.5f;

bool shifted(Vec3 a, Vec3 b) {
  return std::fabs(a.x - b.x) > kStill || std::fabs(a.y - b.y) > kStill || std::fabs(a.z - b.z) > kStill;
}
bool turned(Vec3 a, Vec3 b) {
  return std::fabs(platform::deltaDegrees(a.x, b.x)) > kTurn ||
         std::fabs(platform::deltaDegrees(a.y, b.y)) > kTurn ||
         std::fabs(platform::deltaDegrees(a.z, b.z)) > kTurn;
}
}  // namespace

// --- events ------------------------------------------------------------------

DragEvent::Callback DragEvent::make(std::function<void()> fn) {
  // The returned pointer is the callback's identity: unsubscribe compares pointers, so two
  // callbacks made from the same function are different subscriptions.
  return std::make_shared<const std::function<void()>>(std::move(fn));
}

// Lists are never changed in place: `edit` builds a new one from the list it is given, and the
// swap succeeds only if no other writer came first. `edit` may run several times, so it must have
// no side effects; returning the same pointer means there is nothing to change.
template <class Edit>
void DragEvent::replace(Edit edit) {
  std::shared_ptr<const List> seen = list_.load();
  for (;;) {
    std::shared_ptr<const List> next = edit(seen);
    if (next == seen) return;
    // On failure `seen` is reloaded with what the other writer left.
    if (list_.compare_exchange_weak(seen, next)) return;
  }
}

// A null callback is dropped here because fire() calls every entry unchecked.
void DragEvent::subscribe(Callback cb) {
  if (!cb) return;
  replace([&](const std::shared_ptr<const List>& old) {
    auto next = std::make_shared<List>(old ? *old : List{});
    next->push_back(cb);
    return std::shared_ptr<const List>(std::move(next));
  });
}

void DragEvent::unsubscribe(const Callback& cb) {
  replace([&](const std::shared_ptr<const List>& old) {
    if (!old) return old;
    // Searching from the back removes the latest of several equal subscriptions, and only that
    // one.
    auto it = std::find(old->rbegin(), old->rend(), cb);
    if (it == old->rend()) return old;
    auto next = std::make_shared<List>(*old);
    // Turns the reverse position into a forward index: in a list of three with the match at index
    // 1, the distance to rend() is 2, less 1 gives 1.
    next->erase(next->begin() + (std::distance(it, old->rend()) - 1));
    return std::shared_ptr<const List>(std::move(next));
  });
}

// Works on the list as it was at the start, so callbacks may subscribe or unsubscribe meanwhile.
// Such a change counts from the next fire; a callback just removed can still run in this one.
void DragEvent::fire() const {
  std::shared_ptr<const List> l = list_.load();
  if (!l) return;
  for (auto& cb : *l) (*cb)();
}

size_t DragEvent::subscribers() const {
  auto l = list_.load();
  return l ? l->size() : 0;
}

// --- areas -------------------------------------------------------------------

Vec3 Box::clamp(Vec3 p) const { return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY), p.z}; }

// Returns the fraction of the path at which it gets inside, 0 when it starts there. Going from x =
// -1 to 3 through a box from 0 to 2, with y inside throughout, gives the span 0.25 to 0.75 and so
// 0.25.
std::optional<float> Box::entry(Vec3 from, Vec3 to) const {
  // The open box's slab on each axis cuts the path to an open span of it.
  float lo = 0, hi = 1;
  auto slab = [&](float a, float b, float min, float max) {
    float d = b - a;
    // Without movement on this axis there is nothing to divide by. A coordinate outside or on the
    // edge empties the span for good, since lo never falls below 0 and hi never rises.
    if (d == 0) {
      if (!(min < a && a < max)) hi = -1;
      return;
    }
    float t0 = (min - a) / d, t1 = (max - a) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0), hi = std::min(hi, t1);
  };
  slab(from.x, to.x, minX, maxX);
  slab(from.y, to.y, minY, maxY);
  // The comparison is strict, so a path that only touches a corner does not enter.
  if (!(lo < hi)) return std::nullopt;
  return lo;
}

namespace {
// The area's box as it is now (an object's rendered box, grown as the
// area says), or none.
std::optional<Box> boxOf(const Area& a, int number) {
  // A named object's drawn bounds replace the fixed box. If it has no sprite there is no box, and
  // both Area tests then report no hit.
  Box b = a.box;
  if (a.boundsOf) {
    auto* r = game::sprite(numbered(a.boundsOf, number));
    if (!r) return std::nullopt;
    platform::Bounds drawn = r->bounds();
    b = {drawn.min.x, drawn.max.x, drawn.min.y, drawn.max.y};
  }
  return Box{b.minX - a.margin, b.maxX + a.margin, b.minY - a.margin, b.maxY + a.margin + a.headroom};
}
}  // namespace

bool Area::containsStrict(Vec3 p, int number) const {
  std::optional<Box> b = boxOf(*this, number);
  return b && b->containsStrict(p);
}

std::optional<float> Area::entry(Vec3 from, Vec3 to, int number) const {
  std::optional<Box> b = boxOf(*this, number);
  return b ? b->entry(from, to) : std::nullopt;
}

bool matchesNumbered(const std::string& name, const char* pattern, int number) {
  std::string_view pat(pattern), n(name);
  size_t hash = pat.find('#');
  if (hash == std::string_view::npos) return n == pat;
  std::string_view head = pat.substr(0, hash), tail = pat.substr(hash + 1);
  // The length test keeps head and tail from sharing characters: "aba" must not match "ab#ba".
  if (n.size() < head.size() + tail.size() || !n.starts_with(head) || !n.ends_with(tail)) return false;
  std::string_view digits = n.substr(head.size(), n.size() - head.size() - tail.size());
  int got = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), got);
  // Empty digits already fail in from_chars, so front() is not reached on them. Leading zeros are
  // refused: for "Cup#" and 5, "Cup5" matches but "Cup05" does not.
  return ec == std::errc() && end == digits.data() + digits.size() && digits.front() != '0' && got == number;
}

std::string numbered(const char* pattern, int number) {
  std::string s(pattern);
  if (size_t hash = s.find('#'); hash != std::string::npos) s.replace(hash, 1, std::to_string(number));
  return s;
}

// --- the grip ------------------------------------------------------------------

Vec3 fingerInWorld() {
  auto& e = game::engine();
  platform::Vec2 p = e.input.pointerPosition();
  return e.camera.screenToWorld({p.x, p.y, 0});
}

void play(OwnSound s) { game::engine().playOwnSound(s.object, s.sound); }

void DragFrame::grab(GameObject& o, bool lifts) {
  offset = o.position() - fingerInWorld();
  // The pose at the grab is the baseline for the first stroke's comparison.
  pose_ = {o.position(), o.euler()};
  game::setCursorVisible(false);
  auto& e = game::engine();
  if (lifts) e.drawEffects.lift(o, e.time());
}

void DragFrame::pickUp(GameObject& o, bool lifts) {
  game::tweens().init();
  // Home must be noted here, before the object is moved, because release() puts it back there.
  // grab() alone leaves home as it was.
  home = o.position();
  grab(o, lifts);
}

void DragFrame::follow(GameObject& o, const StirTool* tool) {
  Vec3 t = target();
  o.setPosition(tool ? tool->clamp.clamp(t) : t);
}

void DragFrame::release(GameObject& o, const StirTool* tool) {
  auto& e = game::engine();
  e.drawEffects.settle(o, e.time());
  if (tool) stopStroke(*tool);
  if (tool && tool->stays) return;
  Vec3 from = o.position();
  // The object is home at once; the glide is given the old position to start from. A move shorter
  // than kCarried gets neither glide nor sound.
  o.setPosition(home);
  if (std::hypot(from.x - home.x, from.y - home.y) < kCarried) return;
  e.drawEffects.glideHome(o, from, e.time());
  if (!tool) play(kHomeSound);
}

// --- rub to progress -----------------------------------------------------------

bool DragFrame::strokeMoved(const GameObject& tool) const {
  if (!tool.hasChanged()) return false;
  return shifted(pose_.position, tool.position()) || turned(pose_.euler, tool.euler());
}

void DragFrame::stroke(GameObject& tool, const StirTool& t, const StrokeHooks& hooks) {
  auto& g = frame::GameManager::Instance();
  game::logInfo("Grinder");
  if (t.upright) game::tweens().rotate(&tool, {0, 0, 0}, 1);
  if (auto* a = t.sound ? game::audio(t.sound) : nullptr; a && !a->isPlaying()) a->play();
  if (t.hand) t.removesHand ? game::destroy(t.hand) : hideHand(t.hand);
  if (t.removes) game::destroy(t.removes);
  if (t.potKeyframesEachFrame) game::setKeyframesEnabled(t.pot, true);

  bool moved = strokeMoved(tool);
  // Stored only after the comparison, and on still frames too, so movement is measured from one
  // stroke to the next and tiny steps do not add up.
  pose_ = {tool.position(), tool.euler()};
  platform::SpriteAnimator* clip = game::animator(t.pot);
  if (!moved) {
    if (clip) clip->pause();
    if (!t.quiet) game::logInfo("Spoon NO");
    return;
  }
  auto setWorking = [&] {
    if (t.working) game::setSprite(t.name, t.working);
    if (!t.potKeyframesEachFrame) game::setKeyframesEnabled(t.pot, true);
  };
  // Anim stays set after the first moving stroke, so later ones resume the clip instead of
  // starting it over, and hand it the completed hook.
  if (!g.Anim) {
    if (hooks.startClip)
      hooks.startClip();
    else if (clip)
      clip->play();
    setWorking();
    if (hooks.firstStroke) hooks.firstStroke();
    g.Anim = true;
  } else {
    if (!t.quiet) game::logInfo("Resume");
    setWorking();
    if (clip) {
      clip->resume();
      clip->setCompleted(hooks.completed);
    }
  }
  if (!t.quiet) game::logInfo("Spoon Yes");
  tool.setHasChanged(false);
}

// Pauses the clip and leaves Anim alone, so the next moving stroke carries on from where this one
// stopped.
void stopStroke(const StirTool& t) {
  if (auto* clip = game::animator(t.pot)) clip->pause();
  if (t.idle) game::setSprite(t.name, t.idle);
  game::setKeyframesEnabled(t.pot, false);
  if (auto* a = t.sound ? game::audio(t.sound) : nullptr) a->pause();
  if (t.releaseHand) showHand(t.releaseHand, t.releaseHandScale);
}

// --- drops and hints -------------------------------------------------------------

void consume(platform::Component& drag) {
  GameObject* o = drag.gameObject();
  if (!o || drag.removed()) return;
  auto& e = game::engine();
  // grab() hid the cursor, and a component removed in mid-press will not handle the release that
  // would show it again.
  if (e.pressedObject() == o) game::setCursorVisible(true);
  e.drawEffects.settle(*o, e.time());
  o->removeComponent(&drag);
}

void acceptDrop(platform::Component& drag, DropOptions options) {
  GameObject* o = drag.gameObject();
  if (!o) return;
  if (options.reparent) o->setParent(game::find("Tabletop"));
  // Read before consume() removes the component, so that the sound plays only for a drag that was
  // still active.
  bool taken = !drag.removed();
  consume(drag);
  if (taken) play(kTakenSound);
  if (options.removeKeyframes) o->removeComponent<platform::KeyframeAnimation>();
  if (options.hand) hideHand(options.hand);
}

}  // namespace components
