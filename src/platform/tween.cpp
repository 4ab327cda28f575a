// Value animations. Every running tween is one plain record in a vector kept
// in start order, so an update is a single forward sweep without virtual
// calls, reference counts or allocation. Handles name a slot plus its
// generation; the slot knows where its record currently sits in the sweep.
//
// Re-entrancy: callbacks run in the middle of the sweep and may start, kill
// or clear tweens and destroy objects. A tween started by a callback joins
// the end of the same sweep and gets its first, zero-time update there, so
// "a zero duration completes in the frame it was started" holds for tweens
// started from callbacks as well. No reference into the records is kept
// across a callback; the sweep works by index.
#include "platform/tween.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite.h"

namespace platform {

namespace {

// Frame times are sums of float dts; a delay of 0.5 s reached by thirty
// 1/60 s steps must run out on the thirtieth, not one frame late.
constexpr float kTimeEps = 1e-5f;
constexpr float kTwoPi = 6.28318530717958647692f;

enum class Kind : uint8_t {
  Move, MoveX, MoveY,
  Rotate,          // absolute world euler, short way per axis
  RotateBy,        // not yet started; becomes one of the four below
  RotateByLocalZ,  // adds to the local z angle
  RotateByWorldZ,  // adds to the world z angle of an object only turned about z
  RotateByLocal,   // general case, by quaternions
  RotateByWorld,
  Scale, ScaleX, Punch, Jump, Fade,
};

enum Flag : uint8_t {
  kFresh = 1,        // not updated yet: its first update is zero-time
  kStarted = 2,      // delay over, start value captured
  kDead = 4,
  kSnap = 8,
  kHasStart = 16,
  kHasComplete = 32,
  kWorld = 64,       // rotateBy about the world axes
  kKeepXY = 128,     // rotate: only z is given, x and y are read at start
};

}  // namespace

struct Tweens::Impl {
  // Hot data: everything the sweep reads for one tween, 72 bytes. Time is
  // kept as a clock reading, so a running tween's record is only read,
  // never written, by the sweep.
  struct Rec {
    ObjectHandle target;  // never a raw pointer: the object may be freed
    double begin;    // the manager's clock when the first play begins (start frame + delay)
    float delay;
    float duration;
    uint32_t slot;
    int32_t loops;   // plays in all; < 0 for ever
    Vec3 a, b;       // start and end (by, punch: the kind's vector)
    Vec3 c;          // rotate: the short-way delta; jump and punch: power or
                     // elasticity, count; rotateBy by quaternions: start w
    Kind kind;
    Ease ease;
    LoopType loopType;
    uint8_t flags;
  };
  static constexpr uint32_t kNoCalls = UINT32_MAX;
  struct Slot {
    uint32_t gen = 0;
    uint32_t index = 0;  // where the record sits in live
    uint32_t calls = kNoCalls;  // its callbacks in `calls`, when it has any
  };
  struct Callbacks {
    Callback onStart, onComplete;
  };

  Tweens* owner;
  double clock = 0;  // sum of every update's dt
  std::vector<Rec> live;
  std::vector<Slot> slots;
  // Only tweens given a callback have an entry: starting one touches no
  // more memory than its record and slot, so a first frame that starts
  // thousands does not wait on fresh pages of empty callbacks.
  std::vector<Callbacks> calls;
  std::vector<uint32_t> freeCalls;
  std::vector<uint32_t> freeSlots;
  size_t aliveCount = 0;
  bool busy = false;          // inside a sweep or a compaction
  bool needsCompact = false;  // a record behind the sweep died during it
  // During a sweep, live[gapBegin, gapEnd) are stale copies of records that
  // already moved down; scans skip them.
  size_t gapBegin = 0, gapEnd = 0;

  explicit Impl(Tweens* o) : owner(o) {}

  bool inGap(size_t i) const { return i >= gapBegin && i < gapEnd; }

  // The callbacks of a slot, made on first use.
  Callbacks& callbacksOf(uint32_t slot) {
    uint32_t& c = slots[slot].calls;
    if (c == kNoCalls) {
      if (freeCalls.empty()) {
        c = uint32_t(calls.size());
        calls.emplace_back();
      } else {
        c = freeCalls.back();
        freeCalls.pop_back();
      }
    }
    return calls[c];
  }

  Rec* find(uint32_t slot, uint32_t gen) {
    if (slot >= slots.size() || slots[slot].gen != gen) return nullptr;
    return &live[slots[slot].index];
  }

  Tween start(Kind kind, GameObject* o, Vec3 b, float duration) {
    if (!o) return {};  // a destroyed target (empty handle) is dropped by the next update, silently
    uint32_t slot;
    if (freeSlots.empty()) {
      slot = uint32_t(slots.size());
      slots.push_back({});
    } else {
      slot = freeSlots.back();
      freeSlots.pop_back();
    }
    slots[slot].index = uint32_t(live.size());
    // Filled in place: building it on the stack and copying it in made
    // starting a third slower.
    Rec& r = live.emplace_back();
    r.target = o->handle();
    r.begin = 0;
    r.delay = 0;
    r.duration = std::isfinite(duration) && duration > 0 ? duration : 0.f;
    r.slot = slot;
    r.loops = 1;
    r.a = {};
    r.b = b;
    r.c = {};
    r.kind = kind;
    r.ease = kDefaultEase;
    r.loopType = LoopType::None;
    r.flags = kFresh;
    ++aliveCount;
    return Tween(owner, slot, slots[slot].gen);
  }

  // Ends a record without calling anything; its slot is freed when the
  // record leaves the vector.
  void markDead(Rec& r) {
    if (r.flags & kDead) return;
    r.flags |= kDead;
    ++slots[r.slot].gen;
    --aliveCount;
  }

  void kill(Rec& r, size_t index) {
    if (r.flags & kDead) return;
    markDead(r);
    if (busy && index < gapBegin) needsCompact = true;
  }

  void release(uint32_t slot) {
    // Captured state dies after the slot is consistent again, since its
    // destructors may start or kill tweens.
    Callbacks old;
    if (uint32_t c = slots[slot].calls; c != kNoCalls) {
      old = std::move(calls[c]);
      calls[c] = {};
      freeCalls.push_back(c);
      slots[slot].calls = kNoCalls;
    }
    freeSlots.push_back(slot);
  }

  // Moves the live records down over the dead ones, keeping their order.
  void compact() {
    if (busy) {
      needsCompact = true;
      return;
    }
    busy = true;
    do {
      needsCompact = false;
      size_t w = 0;
      for (size_t i = 0; i < live.size(); ++i) {
        gapBegin = w;
        gapEnd = i;
        if (live[i].flags & kDead)
          release(live[i].slot);
        else
          keep(i, w);
      }
      live.resize(w);
      gapBegin = gapEnd = 0;
    } while (needsCompact);
    busy = false;
  }

  static void capture(Rec& r, GameObject* o) {
    switch (r.kind) {
      case Kind::Move:
      case Kind::Jump:
        r.a = o->position();
        break;
      case Kind::MoveX:
        r.a.x = o->position().x;
        break;
      case Kind::MoveY:
        r.a.y = o->position().y;
        break;
      case Kind::Rotate:
        r.a = o->euler();
        if (r.flags & kKeepXY) r.b = {r.a.x, r.a.y, r.b.z};
        r.c = {deltaDegrees(r.a.x, r.b.x), deltaDegrees(r.a.y, r.b.y), deltaDegrees(r.a.z, r.b.z)};
        break;
      case Kind::RotateBy: {
        // Keep plain z turns as sums of angles: exact, and a turn of 720
        // degrees really spins twice.
        Vec3 by = r.b;
        bool zOnly = by.x == 0 && by.y == 0;
        Quat q = o->worldRotation();
        if (zOnly && !(r.flags & kWorld)) {
          r.kind = Kind::RotateByLocalZ;
          r.a = o->localEuler();
        } else if (zOnly && std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f) {
          r.kind = Kind::RotateByWorldZ;
          r.a = o->euler();
        } else {
          r.kind = (r.flags & kWorld) ? Kind::RotateByWorld : Kind::RotateByLocal;
          r.a = {q.x, q.y, q.z};
          r.c.x = q.w;
          break;
        }
        r.b = r.a + Vec3{0, 0, by.z};
        break;
      }
      case Kind::Scale:
      case Kind::Punch:
        r.a = o->localScale();
        break;
      case Kind::ScaleX:
        r.a.x = o->localScale().x;
        break;
      case Kind::Fade: {
        auto* sr = o->get<SpriteRenderer>();
        r.a.x = sr ? sr->color().a : 1.f;
        break;
      }
      default:
        break;
    }
  }

  // World position; most animated objects sit at the top of the scene.
  static void place(GameObject* o, Vec3 p) {
    if (o->parent())
      o->setPosition(p);
    else
      o->setLocalPosition(p);
  }

  // One world coordinate (y when `y`, else x) at eased progress e; the other
  // two stay where they are.
  static void placeAlong(GameObject* o, bool y, const Rec& r, float e) {
    float a = y ? r.a.y : r.a.x, b = y ? r.b.y : r.b.x;
    float v = e == 1.f ? b : a + (b - a) * e;
    if (o->parent()) {
      Vec3 p = o->position();
      (y ? p.y : p.x) = v;
      o->setPosition(p);
    } else if (y) {
      o->setLocalY(v);
    } else {
      o->setLocalX(v);
    }
  }

  // u: raw progress of the current play, already turned for a ping-pong
  // way back. u == 1 writes the exact end value.
  static void apply(Rec& r, GameObject* o, float u) {
    float e = easeHot(r.ease, u);
    // Rotations go by the stored short-way delta, the rest straight.
    auto value = [&] { return e == 1.f ? r.b : r.a + (r.b - r.a) * e; };
    auto value1 = [&](float a, float b) { return e == 1.f ? b : a + (b - a) * e; };
    switch (r.kind) {
      case Kind::Move:
        place(o, value());
        break;
      case Kind::MoveX:
      case Kind::MoveY:
        placeAlong(o, r.kind == Kind::MoveY, r, e);
        break;
      case Kind::Rotate:
        o->setEuler(e == 1.f ? r.b : r.a + r.c * e);
        break;
      case Kind::RotateByWorldZ:
        o->setEuler(value());
        break;
      case Kind::RotateByLocalZ:
        o->setLocalEuler(value());
        break;
      case Kind::RotateByLocal:
      case Kind::RotateByWorld: {
        Quat q0{r.c.x, r.a.x, r.a.y, r.a.z};
        Quat d = Quat::fromEuler(r.b * e);
        o->setEuler((r.kind == Kind::RotateByLocal ? q0 * d : d * q0).toEuler());
        break;
      }
      case Kind::Scale:
        o->setLocalScale(value());
        break;
      case Kind::ScaleX: {
        Vec3 s = o->localScale();
        s.x = value1(r.a.x, r.b.x);
        o->setLocalScale(s);
        break;
      }
      case Kind::Punch: {
        if (e == 1.f) {
          o->setLocalScale(r.a);
          break;
        }
        // A sine of n periods whose backward lobes are scaled by the
        // elasticity, fading out linearly so it ends on the start scale.
        float s = std::sin(kTwoPi * r.c.y * e);
        if (s < 0) s *= r.c.x;
        o->setLocalScale(r.a + r.b * (s * (1.f - e)));
        break;
      }
      case Kind::Jump: {
        if (u >= 1.f) {
          place(o, r.b);
          break;
        }
        // The hops are even in time; the line under them follows the ease.
        Vec3 p = r.a + (r.b - r.a) * e;
        float h = u * r.c.y;
        h -= std::floor(h);
        p.y += r.c.x * 4.f * h * (1.f - h);
        if (r.flags & kSnap) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        place(o, p);
        break;
      }
      case Kind::Fade:
        if (auto* sr = o->get<SpriteRenderer>()) sr->setAlpha(value1(r.a.x, r.b.x));
        break;
      case Kind::RotateBy:
        break;
    }
  }

  // Progress of the play that `t` seconds after the start falls in, already
  // turned for a ping-pong way back, and whether the last play has ended.
  static float progress(const Rec& r, double t, bool& done) {
    int total = r.loops < 0 ? -1 : std::max(r.loops, 1);
    double dur = r.duration;
    done = false;
    double play = 0;
    float u;
    if (dur <= 0) {
      // A zero-length play ends at once; endless ones just sit on the end.
      if (total < 0) return 1.f;
      play = total - 1;
      done = true;
      u = 1.f;
    } else if (t < dur - kTimeEps) {
      u = float(t) / r.duration;
    } else {
      play = std::floor((t + kTimeEps) / dur);
      if (total >= 0 && play >= total) {
        play = total - 1;
        done = true;
        u = 1.f;
      } else {
        u = float(std::max(0.0, t - play * dur) / dur);
      }
    }
    bool back = r.loopType == LoopType::PingPong && std::fmod(play, 2.0) != 0;
    return back ? 1.f - u : u;
  }

  // One tween's share of a sweep; false when it is over.
  bool step(size_t i) {
    Rec* r = &live[i];
    if (r->flags & kDead) return false;
    GameObject* o = r->target.get();
    if (!o) {
      markDead(*r);
      return false;
    }
    if (r->flags & kFresh) {
      r->begin = clock + r->delay;
      r->flags &= uint8_t(~kFresh);
    }
    double t = clock - r->begin;
    if (!(r->flags & kStarted)) {
      if (t < -double(kTimeEps)) return true;
      capture(*r, o);
      r->flags |= kStarted;
      if (r->flags & kHasStart) {
        r->flags &= uint8_t(~kHasStart);
        auto fn = std::move(callbacksOf(r->slot).onStart);
        fn();
        r = &live[i];
        if (r->flags & kDead) return false;
        o = r->target.get();
        if (!o) {
          markDead(*r);
          return false;
        }
      }
    }
    bool done;
    float u = progress(*r, std::max(t, 0.0), done);
    apply(*r, o, u);
    if (!done) return true;
    markDead(*r);
    if (r->flags & kHasComplete) {
      auto fn = std::move(callbacksOf(r->slot).onComplete);
      fn();
    }
    return false;
  }

  // The default curve is by far the most used; spare it the call.
  static float easeHot(Ease e, float u) {
    if (e == Ease::OutQuad) return 1.f - (1.f - u) * (1.f - u);  // as in ease.cpp
    return applyEase(e, u);
  }

  void keep(size_t i, size_t& w) {
    if (w != i) {
      live[w] = live[i];
      slots[live[w].slot].index = uint32_t(w);
    }
    ++w;
  }

  void sweep(float dt) {
    busy = true;
    clock += dt;
    size_t w = 0;
    for (size_t i = 0; i < live.size(); ++i) {
      // Targets are scattered over the heap; ask for one a few records
      // ahead (the transform sits past the name strings).
      if (i + 8 < live.size())
        if (const GameObject* ahead = live[i + 8].target.get())
          __builtin_prefetch(reinterpret_cast<const char*>(ahead) + 80);
      // Hot path: inside the first play nothing but the value can change,
      // no start, end, loop or callback to see to.
      Rec& r = live[i];
      GameObject* o = r.target.get();
      if ((r.flags & (kFresh | kDead | kStarted)) == kStarted && o) {
        double t = clock - r.begin;
        if (t < r.duration - kTimeEps) {
          float u = std::max(float(t), 0.f) / r.duration;
          if (r.kind == Kind::Move)
            place(o, r.a + (r.b - r.a) * easeHot(r.ease, u));
          else if (r.kind == Kind::MoveX || r.kind == Kind::MoveY)
            placeAlong(o, r.kind == Kind::MoveY, r, easeHot(r.ease, u));
          else
            apply(r, o, u);
          keep(i, w);
          continue;
        }
      }
      gapBegin = w;
      gapEnd = i;
      if (step(i)) {
        keep(i, w);
      } else {
        gapEnd = i + 1;
        release(live[i].slot);
      }
    }
    live.resize(w);
    gapBegin = gapEnd = 0;
    busy = false;
    if (needsCompact) compact();
  }

};

// --- handles -----------------------------------------------------------------

Tween& Tween::delay(float seconds) {
  if (auto* r = owner_ ? owner_->impl_->find(index_, gen_) : nullptr) {
    float d = std::isfinite(seconds) && seconds > 0 ? seconds : 0.f;
    if (!(r->flags & kFresh)) r->begin += d - r->delay;
    r->delay = d;
  }
  return *this;
}

Tween& Tween::ease(Ease e) {
  if (auto* r = owner_ ? owner_->impl_->find(index_, gen_) : nullptr) r->ease = e;
  return *this;
}

Tween& Tween::onStart(Callback fn) {
  if (!fn) return *this;
  if (auto* r = owner_ ? owner_->impl_->find(index_, gen_) : nullptr) {
    if (r->flags & kStarted) return *this;  // too late to ever fire
    owner_->impl_->callbacksOf(index_).onStart = std::move(fn);
    r->flags |= kHasStart;
  }
  return *this;
}

Tween& Tween::onComplete(Callback fn) {
  if (!fn) return *this;
  if (auto* r = owner_ ? owner_->impl_->find(index_, gen_) : nullptr) {
    owner_->impl_->callbacksOf(index_).onComplete = std::move(fn);
    r->flags |= kHasComplete;
  }
  return *this;
}

Tween& Tween::loops(int count, LoopType type) {
  if (auto* r = owner_ ? owner_->impl_->find(index_, gen_) : nullptr) {
    r->loops = count;
    r->loopType = type;
  }
  return *this;
}

bool Tween::alive() const { return owner_ && owner_->impl_->find(index_, gen_) != nullptr; }

void Tween::kill() {
  if (!owner_) return;
  Tweens::Impl& m = *owner_->impl_;
  if (auto* r = m.find(index_, gen_)) m.kill(*r, m.slots[index_].index);
}

// --- the manager -------------------------------------------------------------

Tweens::Tweens() : impl_(new Impl(this)) {}
Tweens::~Tweens() { delete impl_; }

void Tweens::init() { ++inits_; }

Tween Tweens::move(GameObject* o, Vec3 to, float duration) {
  return impl_->start(Kind::Move, o, to, duration);
}
Tween Tweens::moveX(GameObject* o, float x, float duration) {
  return impl_->start(Kind::MoveX, o, {x, 0, 0}, duration);
}
Tween Tweens::moveY(GameObject* o, float y, float duration) {
  return impl_->start(Kind::MoveY, o, {0, y, 0}, duration);
}
Tween Tweens::rotate(GameObject* o, Vec3 toEuler, float duration) {
  return impl_->start(Kind::Rotate, o, toEuler, duration);
}
Tween Tweens::rotateZ(GameObject* o, float toZ, float duration) {
  Tween t = impl_->start(Kind::Rotate, o, {0, 0, toZ}, duration);
  if (auto* r = impl_->find(t.index_, t.gen_)) r->flags |= kKeepXY;
  return t;
}
Tween Tweens::rotateBy(GameObject* o, Vec3 byEuler, float duration, Space space) {
  Tween t = impl_->start(Kind::RotateBy, o, byEuler, duration);
  if (auto* r = impl_->find(t.index_, t.gen_); r && space == Space::World) r->flags |= kWorld;
  return t;
}
Tween Tweens::scale(GameObject* o, Vec3 to, float duration) {
  return impl_->start(Kind::Scale, o, to, duration);
}
Tween Tweens::scaleX(GameObject* o, float x, float duration) {
  return impl_->start(Kind::ScaleX, o, {x, 0, 0}, duration);
}
Tween Tweens::punchScale(GameObject* o, Vec3 punch, float duration, int vibrato, float elasticity) {
  Tween t = impl_->start(Kind::Punch, o, punch, duration);
  if (auto* r = impl_->find(t.index_, t.gen_))
    r->c = {std::max(elasticity, 0.f), float(std::clamp(vibrato, 1, 1000)), 0};
  return t;
}
Tween Tweens::jump(GameObject* o, Vec3 end, float power, int jumps, float duration, bool snap) {
  Tween t = impl_->start(Kind::Jump, o, end, duration);
  if (auto* r = impl_->find(t.index_, t.gen_)) {
    r->c = {power, float(std::clamp(jumps, 1, 1000)), 0};
    if (snap) r->flags |= kSnap;
  }
  return t;
}
Tween Tweens::fade(GameObject* o, float alpha, float duration) {
  return impl_->start(Kind::Fade, o, {alpha, 0, 0}, duration);
}

void Tweens::update(float dt) {
  // An update from inside a callback would advance the same frame twice.
  if (impl_->busy) return;
  impl_->sweep(std::isfinite(dt) && dt > 0 ? dt : 0.f);
}

void Tweens::dropDestroyed() {
  Impl& m = *impl_;
  bool any = false;
  for (size_t i = 0; i < m.live.size(); ++i) {
    if (m.inGap(i)) continue;
    auto& r = m.live[i];
    if (!(r.flags & kDead) && !r.target.alive()) {
      m.kill(r, i);
      any = true;
    }
  }
  if (any) m.compact();
}

void Tweens::clear() {
  Impl& m = *impl_;
  for (size_t i = 0; i < m.live.size(); ++i)
    if (!m.inGap(i)) m.kill(m.live[i], i);
  m.compact();
}

size_t Tweens::running() const { return impl_->aliveCount; }

size_t Tweens::countFor(const GameObject* o) const {
  const Impl& m = *impl_;
  size_t n = 0;
  for (size_t i = 0; i < m.live.size(); ++i)
    if (!m.inGap(i) && m.live[i].target.get() == o && !(m.live[i].flags & kDead)) ++n;
  return n;
}

// --- the second library --------------------------------------------------------

namespace {

bool sameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::optional<float> number(const ArgValue& v) {
  if (auto* f = std::get_if<float>(&v)) return *f;
  const std::string& s = std::get<std::string>(v);
  float f = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return f;
}

struct RotationArgs {
  float z = 0;
  float time = 1;
  float delay = 0;
  LoopType loop = LoopType::None;
  Ease ease = Ease::OutExpo;  // that library's own default curve
};

RotationArgs parse(Args args) {
  RotationArgs out;
  for (auto& [key, value] : args) {
    if (sameWord(key, "z")) {
      if (auto f = number(value)) out.z = *f;
    } else if (sameWord(key, "time")) {
      if (auto f = number(value)) out.time = *f;
    } else if (sameWord(key, "delay")) {
      if (auto f = number(value)) out.delay = *f;
    } else if (sameWord(key, "looptype")) {
      if (auto* s = std::get_if<std::string>(&value)) {
        if (sameWord(*s, "loop")) out.loop = LoopType::Restart;
        else if (sameWord(*s, "pingpong")) out.loop = LoopType::PingPong;
        else if (sameWord(*s, "none")) out.loop = LoopType::None;
      } else if (auto f = number(value)) {
        int n = int(std::lround(*f));
        if (n >= 0 && n <= 2) out.loop = LoopType(n);
      }
    } else if (sameWord(key, "easetype")) {
      std::optional<Ease> e;
      if (auto f = number(value)) {
        e = easeFromNumber(int(std::lround(*f)));
      } else {
        const std::string& s = std::get<std::string>(value);
        e = sameWord(s, "spring") || sameWord(s, "easeSpring") ? Ease::OutBack : easeFromName(s);
      }
      if (e) out.ease = *e;
    }
  }
  return out;
}

Tween configure(Tween t, const RotationArgs& a) {
  t.delay(a.delay).ease(a.ease);
  if (a.loop != LoopType::None) t.loops(-1, a.loop);
  return t;
}

}  // namespace

Tween rotateTo(Tweens& t, GameObject* o, Args args) {
  RotationArgs a = parse(args);
  return configure(t.rotateZ(o, a.z, a.time), a);
}

Tween rotateBy(Tweens& t, GameObject* o, Args args) {
  RotationArgs a = parse(args);
  return configure(t.rotateBy(o, {0, 0, a.z}, a.time, Space::Local), a);
}

}  // namespace platform
