#pragma once
// The pointer handlers of the four line drag scripts, written once. A line
// script is this frame plus its table (stirring tools, pick-up hints and
// dispatch rows) and the named branch methods the rows and callbacks call:
//
//   class DonutDrag : public components::LineDrag<DonutDrag> {
//    public:
//     SUGARPLUM_TYPE()
//     static const components::LineTable<DonutDrag>& table();
//     void pour();   // a row's step
//   };
//   SUGARPLUM_COMPONENT(DonutDrag, "Drag")   // in the .cpp
//
// Finger down: the grip and home position, the object drawn lifted (not a
// tool), the pick-up hint of the object's name, its pick-up sound (the
// name's own, or the kit's), pressed. Each drag frame: the object follows
// the finger (a tool clamped to its box), then every row that holds runs in
// table order, then dragged. Finger up: a last move the finger
// made in that frame as a drag frame, the hint hidden again, a tool stops
// its stroke, the object settles and goes home (floating back, with a
// boing) unless it is a tool that stays, then lifted. A touch the system
// takes back does the same without the last move. A drop step removes the
// component, so none of this runs for a consumed object.
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "components/drag_frame.h"
#include "frame/game.h"

namespace components {

// Picking up an object of this name shows the line's hint hand, pointing
// where the object goes, and plays the sound of its own object if it names
// one (instead of the kit's).
struct PickUp {
  const char* name;
  const char* sound = nullptr;
  bool hidesOnRelease = true;  // a tool's own release handles its hint
};

// A line script's whole table, written with its field names (any may be
// left out):
//   const LineTable<Drag> kTable{.tools = kTools, .pickUps = kPickUps, .rows = kRows};
template <class Script>
struct LineTable {
  std::span<const StirTool> tools{};        // stirring and rolling tools
  std::span<const PickUp> pickUps{};        // names that show the hint hand when picked up
  std::span<const DragRow<Script>> rows{};  // the dispatch, in the order the player meets it
  const char* hand = "hand";                // the pick-ups' hint hand
};

// A line's table laid end to end from its scenes' parts, in scene order:
// each scene keeps its rows in its own file, and a scene's rows run before
// those of the scenes after it. Which rows run for an object depends only on
// its name (or tag), so the join changes no scene's dispatch. The hint hand
// is the first part's.
template <class Script>
class JoinedTable {
 public:
  JoinedTable(std::initializer_list<LineTable<Script>> parts) {  // spans: copies are cheap
    for (const LineTable<Script>& p : parts) {
      tools_.insert(tools_.end(), p.tools.begin(), p.tools.end());
      pickUps_.insert(pickUps_.end(), p.pickUps.begin(), p.pickUps.end());
      rows_.insert(rows_.end(), p.rows.begin(), p.rows.end());
    }
    table_ = {.tools = tools_, .pickUps = pickUps_, .rows = rows_, .hand = parts.begin()->hand};
  }
  JoinedTable(const JoinedTable&) = delete;
  JoinedTable& operator=(const JoinedTable&) = delete;
  const LineTable<Script>& table() const { return table_; }

 private:
  std::vector<StirTool> tools_;
  std::vector<PickUp> pickUps_;
  std::vector<DragRow<Script>> rows_;
  LineTable<Script> table_;
};

template <class Script>
class LineDrag : public platform::Component {
 public:
  DragFrame drag;
  static constexpr float kStill = 1e-3f;  // world units: below it the finger did not move

  void onPointerDown() override {
    GameObject& o = *gameObject();
    drag.pickUp(o, !toolOf(o.name()));
    const PickUp* p = pickUpOf(o.name());
    if (p) showHand(table().hand);
    if (p && p->sound)
      game::playAudio(p->sound);
    else
      play(kPickUpSound);
    drag.pressed.fire();
  }

  void onPointerDrag() override {
    GameObject& o = *gameObject();
    const StirTool* tool = toolOf(o.name());
    // A tool rubs where it is: its path is not tested.
    Vec3 from = tool ? Vec3{} : o.position();
    drag.follow(o, tool);
    DragFrame::runRows(self(), o, table().rows, tool ? o.position() : from);
    drag.dragged.fire();
  }

  void onPointerUp() override {
    GameObject& o = *gameObject();
    game::setCursorVisible(true);
    // A flick whose finger lifts in the frame of its last move: the object
    // still travels that last stretch, and may be dropped on the way.
    if (!toolOf(o.name()) && moved(drag.target(), o.position())) {
      onPointerDrag();
      if (removed()) return;
    }
    letGo();
  }

  // Taken back by the system: nothing is dropped, not even on the way to
  // where the system last saw the finger.
  void onPointerCancel() override {
    game::setCursorVisible(true);
    letGo();
  }

  // What a release and a cancel both do; a script adds its own after it.
  virtual void letGo() {
    GameObject& o = *gameObject();
    if (const PickUp* p = pickUpOf(o.name()); p && p->hidesOnRelease) hideHand(table().hand);
    drag.release(o, toolOf(o.name()));
    drag.lifted.fire();
  }

  // The 1-based places in the dispatch of the rows that would run for `o`
  // as it is now (a family counts one place per number), for tests.
  static std::vector<int> rowsHolding(const GameObject& o) {
    std::vector<int> out;
    int place = 0;
    for (auto& r : table().rows)
      r.each([&](int n) {
        ++place;
        if (r.holds(o, n)) out.push_back(place);
      });
    return out;
  }

  // Places in the dispatch, a family counting one per number.
  static int places() {
    int n = 0;
    for (auto& r : table().rows) r.each([&](int) { ++n; });
    return n;
  }

  const StirTool* toolOf(const std::string& name) const {
    for (auto& t : table().tools)
      if (name == t.name) return &t;
    return nullptr;
  }

 private:
  static bool moved(Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) > kStill || std::fabs(a.y - b.y) > kStill; }
  static const LineTable<Script>& table() { return Script::table(); }
  Script& self() { return static_cast<Script&>(*this); }
  const PickUp* pickUpOf(const std::string& name) const {
    for (auto& p : table().pickUps)
      if (name == p.name) return &p;
    return nullptr;
  }
};

}  // namespace components
