#pragma once
// Decoration placers: the player picks a decoration from a panel, which arms
// the placer for that kind, and the next touch on the sweet throws a copy
// of it from the finger onto its place with a hop. The two placers (the
// donut's and the stick's DecorationPlacer, and the candy face's FacePlacer
// in lines/candy/scene07_face_placer.h) share this mechanism; each is a table
// of modes plus its own landing and unlock callbacks.
//
// Choosing item n of a mode stores n as the mode's pending item first; an
// open item arms the mode (log "Started Bool", the mode's sound), a locked
// one asks for its video when online (a finished one opens the item and
// chooses it at once), else logs "Error No Internet Connection" and gives
// the lock's offline cue. Either way the placing step follows, as it does
// on a touch of the placer's collider: inside the +-12 square it logs
// "Started Eating" and places one copy per armed mode, in table order.
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "components/drag_frame.h"
#include "components/landing.h"
#include "frame/game.h"
#include "frame/unlocks.h"
#include "platform/registry.h"
#include "platform/scene_data.h"

namespace components {

template <class Script>
struct PlacerMode {
  std::vector<platform::TemplateRef> Script::*templates;  // indexed by item number
  int Script::*pending;
  bool Script::*armed;
  std::optional<frame::Chooser> locks{};  // the unlock table's chooser; none: all free
  std::vector<platform::ObjectRef> Script::*icons = nullptr;  // its lock icons
  const char* sound = nullptr;          // played when armed
  const char* target = nullptr;         // the hop's end: this object's position,
  Box random{};                         // or a uniform point of this box (x drawn first),
  const char* onto = nullptr;           // or, with this, a point of that sweet's own picture
                                        // (landing.h; the box only where it cannot be read)
  float margin = 0;                     // how much sweet a copy wants all round its point
  float spin = 0;                       // degrees turned during the hop (second library)
  bool staysArmed = false;
  void (Script::*before)() = nullptr;   // before the copy is made
  void (Script::*after)() = nullptr;    // after its hop has started
  void (Script::*landing)() = nullptr;
  float lifetime = 0;                   // seconds until the copy goes; 0: it stays
};

template <class Script>
class Placer : public platform::Component {
 public:
  Vec3 touchedAt{};  // the finger's world position at the last placing step
  DragEvent touched;  // at the end of every placing step

  // The choose operation of mode `m` for item `n`.
  void choose(const PlacerMode<Script>& m, int n) {
    self().*m.pending = n;
    auto confirm = [&] {
      self().*m.armed = true;
      confirmed_[indexOf(m)] = n;
      game::logInfo("Started Bool");
      if (m.sound) game::playAudio(m.sound);
    };
    // A video that answers at once has chosen the item (and placed it)
    // before this choose goes on.
    const long placed = placings_;
    if (m.locks)
      frame::choose(*m.locks, n, self().*m.icons, confirm, [&] { askForVideo(m, n); });
    else
      confirm();
    if (placings_ == placed) place();
  }

  // The lock icons of every locked mode follow the store.
  void refreshLocks() {
    for (const PlacerMode<Script>& m : Script::modes())
      if (m.locks) frame::refreshIcons(*m.locks, self().*m.icons);
  }

  void onPointerDown() override { place(); }
  // The pointer hidden by the placing step comes back when the finger lifts.
  void onPointerUp() override { game::setCursorVisible(true); }

  void place() {
    ++placings_;
    Vec3 w = fingerInWorld();
    touchedAt = w;
    if (-12 < w.x && w.x < 12 && -12 < w.y && w.y < 12) {
      game::logInfo("Started Eating");
      for (const PlacerMode<Script>& m : Script::modes())
        if (self().*m.armed) placeCopy(m, w);
    }
    game::setCursorVisible(false);
    touched.fire();
  }

 private:
  // A finished video opens item n and chooses it, as a second tap would.
  void askForVideo(const PlacerMode<Script>& m, int n) {
    auto me = std::static_pointer_cast<Script>(this->shared_from_this());
    frame::showRewardedVideo([me, mode = &m, n](int result) {
      if (frame::handleShowResult(result, *mode->locks, n, [&] { me->refreshLocks(); })) me->choose(*mode, n);
    });
  }

  Script& self() { return static_cast<Script&>(*this); }
  static size_t indexOf(const PlacerMode<Script>& m) { return size_t(&m - Script::modes().data()); }

  std::array<int, 8> confirmed_{};  // by mode: the last item that was open when chosen
  long placings_ = 0;
  std::vector<std::pair<long, Vec3>> spots_;  // where each copy still on went: its serial and its point

  // The landing points of the copies still there, for the next to keep clear of.
  std::vector<Vec3> landed() {
    GameObject* parent = game::find("ToppingParent");
    std::erase_if(spots_, [&](const auto& s) {
      if (!parent) return true;
      for (auto& c : parent->children())
        if (c->serial() == s.first) return false;
      return true;
    });
    std::vector<Vec3> out;
    for (auto& s : spots_) out.push_back(s.second);
    return out;
  }

  void placeCopy(const PlacerMode<Script>& m, Vec3 w) {
    int n = self().*m.pending;
    // The pending item is stored before its lock is tested: a mode that
    // stays armed must not place a later choice that was locked when it was
    // made, until its finished video chooses it.
    if (m.locks && confirmed_[indexOf(m)] != n) return;
    // The scene data sizes each list to its family; a number outside it is ignored.
    const std::vector<platform::TemplateRef>& list = self().*m.templates;
    const platform::ObjectDef* def = n >= 1 && size_t(n) < list.size() ? list[size_t(n)] : nullptr;
    if (!def) return;
    if (m.before) (self().*m.before)();
    auto& e = game::engine();
    GameObject* copy = e.instantiate(*def, {w.x, w.y, 0}, game::find("ToppingParent"));
    game::logInfo("Started Toppings");
    Vec3 to{};
    if (m.target) {
      if (GameObject* t = game::find(m.target)) to = t->position();
    } else {
      float x = e.randomRange(m.random.minX, m.random.maxX);
      float y = e.randomRange(m.random.minY, m.random.maxY);
      to = {x, y, 0};
      if (const GameObject* sweet = m.onto ? game::find(m.onto) : nullptr) {
        // The same two draws seed the search, so the engine's stream goes on
        // as before (the parents' gate and the rest draw from it too).
        unsigned bx = 0, by = 0;
        std::memcpy(&bx, &x, sizeof bx), std::memcpy(&by, &y, sizeof by);
        unsigned seed = bx * 2654435761u ^ by;
        if (auto spot = pickLanding({sweet, m.margin, m.random}, landed(), seed)) to = *spot;
      }
      spots_.push_back({copy->serial(), to});
    }
    platform::Tween hop = game::tweens().jump(copy, to, 1, 1, 1, false);
    if (m.landing) hop.onComplete(bind(m.landing));
    if (m.spin != 0) platform::rotateBy(game::tweens(), copy, {{"z", m.spin}, {"time", 1.f}, {"easetype", 23.f}});
    if (!m.staysArmed) self().*m.armed = false;
    if (m.after) (self().*m.after)();
    if (m.lifetime > 0) e.destroy(copy, m.lifetime);
  }
};

}  // namespace components
