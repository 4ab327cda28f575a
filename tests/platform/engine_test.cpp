// The engine's frame contract: what runs when, what a destroy or a scene
// load does to the rest of the frame, pointer routing and lifetimes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "engine_fixture.h"

namespace platform {
namespace {

// A probe component writes the engine's calls into a list of strings, and the tests compare that
// list, or the state of the engine, with what a short JSON scene should give. A test sets its
// scenes first, then calls start(), which builds a new engine and loads scene 0, then steps time
// with frame(), pointer() or advance(). This pointer joins the two sides: the fixture aims it at
// its own list before a test starts an engine and clears it before that engine goes. Calling
// start() again replaces the engine, so references and object pointers from the earlier one must
// not be used afterwards.
std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
  // With no list attached the text is dropped, so a component can still be called while the
  // fixture is being torn down.
  if (g_trace) g_trace->push_back(s);
}

// Records the engine's calls and offers a few operations to scene data.
class Probe : public Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(TypeBuilder<Probe>& t) {
    // The names given here are the keys and operation names scene JSON uses: "label" beside "type"
    // in a component, "ping" and "count" as the "op" of a button or the "call" of a keyframe
    // event.
    t.field("label", &Probe::label);
    t.field("other", &Probe::other);
    t.op("ping", &Probe::ping);
    // Takes the "arg" of the scene data as its int, so "arg": 3 on a target labelled "t" is traced
    // as "t.count3".
    t.op("count", &Probe::count);
  }
  void start() override { trace(label + ".start"); }
  void update() override { trace(label + ".update"); }
  void onPointerDown() override {
    trace(label + ".down");
    // Runs after the trace above, so whatever the handler records lands behind ".down" in the
    // list. A probe without a handler leaves it empty, and calling an empty std::function would
    // throw.
    if (onDown) onDown(*this);
  }
  void onPointerDrag() override { trace(label + ".drag"); }
  void onPointerUp() override { trace(label + ".up"); }
  void ping() { trace(label + ".ping"); }
  void count(int n) { trace(label + ".count" + std::to_string(n)); }
  // Not described as an operation: tests reach it through bind(), to see whether a bound callback
  // still arrives once its component or object is gone.
  void later() { trace(label + ".later"); }
  // Has the parameters a SpriteAnimator hands its completed handler, so that it can be bound to
  // setCompleted directly.
  void clipDone(SpriteAnimator&, const AnimClip&) { trace(label + ".clip"); }

  // Stays in place when the scene gives no label, which is why one test below looks for
  // "probe.later".
  std::string label = "probe";
  ObjectRef other;
  // Gets the probe itself, so that a handler can remove the very component whose call it is
  // running in.
  std::function<void(Probe&)> onDown;
};
SUGARPLUM_COMPONENT(Probe, "Probe")

class EngineTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // Set before a test calls start(), because components start while the scene loads and those
    // first calls belong in the list.
    g_trace = &calls;
  }
  void TearDown() override {
    // Detached before the base class destroys the engine, so nothing that happens during that
    // destruction is recorded.
    g_trace = nullptr;
    EngineFixture::TearDown();
  }
  // Looks among inactive objects too. The object must exist, since the lookup is dereferenced at
  // once; an object without a Probe gives null.
  Probe* probe(const std::string& object) { return engine_->findAny(object)->get<Probe>(); }
  std::vector<std::string> calls;
};

// The handler asks for a destroy and a load in the middle of a frame. Seeing "victim.update" after
// "handler.end" shows that both waited: the doomed object still had its update in that frame.
TEST_F(EngineTest, DestroyAndLoadWaitForTheEndOfTheFrame) {
  scene(0, R"({"objects": [
    {"name": "Hit", "sprite": "box", "collider": true, "components": [{"type": "Probe", "label": "hit"}]},
    {"name": "Victim", "position": [3, 0, 0], "components": [{"type": "Probe", "label": "victim"}]}]})");
  scene(1, R"({"objects": [{"name": "Next"}]})");
  Engine& e = start();
  bool stillThere = false;
  // Captures locals by reference, which works because the handler runs inside the pointer() call
  // below, while they are alive.
  probe("Hit")->onDown = [&](Probe&) {
    e.destroy(e.find("Victim"));
    e.requestLoad(1);
    // The rest of the handler still runs, and sees the world unchanged.
    stillThere = e.find("Victim") != nullptr;
    trace("handler.end");
  };
  // One call is one whole frame: press, handler, updates, and at its end the destroy and the load.
  pointer(true, {0, 0, 0});
  EXPECT_TRUE(stillThere);
  // The scene started as it loaded. Same frame: update and the rest ran
  // after the handler; the victim was gone before the new scene came in.
  std::vector<std::string> want = {"hit.start", "victim.start", "hit.down", "handler.end", "hit.update",
                                   "victim.update"};
  // The list was not cleared after start(), so it opens with the two starts. "Next" carries no
  // probe and adds nothing.
  EXPECT_EQ(calls, want);
  EXPECT_EQ(e.sceneIndex(), 1);
  // findAny also sees inactive objects, so a victim that was merely hidden would fail here.
  EXPECT_EQ(e.findAny("Victim"), nullptr);
  EXPECT_NE(e.find("Next"), nullptr);
}

// A scene's start as the controllers write it: a sprite built from earlier
// choices, an object taken away, an entrance.
class Opener : public Component {
 public:
  SUGARPLUM_TYPE()
  void start() override {
    trace("opener.start");
    Engine& e = Engine::current();
    // Changes the sprite from the scene's "f1" to "f2", so the test can tell a started scene from
    // one that was only loaded.
    e.find("Shown")->get<SpriteRenderer>()->setSprite("f2");
    e.destroy(e.find("Gone"));
    // One unit in one second, which makes x the share of the second that has passed.
    e.tweens.move(gameObject(), {1, 0, 0}, 1);
  }
  void update() override { trace("opener.update"); }
};
SUGARPLUM_COMPONENT(Opener, "Opener")

TEST_F(EngineTest, ASceneLoadedAtTheEndOfAFrameIsDrawnStarted) {
  scene(0, R"({"objects": [{"name": "Hit", "sprite": "box", "collider": true,
                           "components": [{"type": "Probe", "label": "hit"}]}]})");
  scene(1, R"({"objects": [{"name": "Opener", "components": [{"type": "Opener"}]},
                           {"name": "Shown", "sprite": "f1"}, {"name": "Gone", "sprite": "box"}]})");
  Engine& e = start();
  probe("Hit")->onDown = [&](Probe&) { e.requestLoad(1); };
  // Drops "hit.start", leaving just the calls of the frame that loads the next scene.
  calls.clear();
  pointer(true, {0, 0, 0});
  // What the backend draws after this frame: the new scene as its start
  // left it, before any of its updates.
  EXPECT_EQ(calls, (std::vector<std::string>{"hit.down", "hit.update", "opener.start"}));
  EXPECT_EQ(e.find("Shown")->get<SpriteRenderer>()->sprite(), "f2");
  // The destroy asked for in the new scene's own start is already carried out when the loading
  // frame ends; no further frame is needed.
  EXPECT_EQ(e.findAny("Gone"), nullptr);
  // Its tweens keep their time: the first, zero-time step is the next
  // frame's, so a one-second move ends 61 frames after the load.
  GameObject* opener = e.find("Opener");
  EXPECT_EQ(opener->position().x, 0);
  // These 60 frames are one step of zero time and 59 real ones, so the move stands at about 59/60
  // and x is still below 1. The next frame completes it.
  for (int i = 0; i < 60; ++i) e.frame();
  EXPECT_LT(opener->position().x, 1);
  e.frame();
  EXPECT_EQ(opener->position().x, 1);
  // Counts over the load and all 61 frames: having been started by the load, the component must
  // not be started again by the frames that follow.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "opener.start"), 1);
}

TEST_F(EngineTest, PointerDownDragEveryHeldFrameThenUp) {
  scene(0, R"({"objects": [{"name": "Hit", "sprite": "box", "collider": true,
                           "components": [{"type": "Probe", "label": "p"}]}]})");
  start();
  // Four frames, one for each pointer() call: the first presses, the next two hold, the last
  // lifts. A held frame gives a drag and not a second down.
  pointer(true, {0, 0, 0});
  pointer(true, {0, 0, 0});   // not moving still drags
  pointer(true, {2, 2, 0});   // off the object still drags: the finger went down on it
  pointer(false, {2, 2, 0});
  // Updates come every frame and would hide the order of the pointer calls, so they and the start
  // are left out.
  std::vector<std::string> handlers;
  for (auto& c : calls)
    if (c != "p.update" && c != "p.start") handlers.push_back(c);
  EXPECT_EQ(handlers, (std::vector<std::string>{"p.down", "p.drag", "p.drag", "p.up"}));
}

// Each row is spliced into the JSON of A and B, which otherwise share sprite and place. Rows cover
// the order first, then depth, then scene order on a tie, and then three ways for B to drop out
// although its order is higher: inactive, scaled to nothing, or with its collider off.
TEST_F(EngineTest, HitTestPicksTheTopmostDrawnObject) {
  // Equal boxes on top of each other; which one is drawn last wins.
  struct Case {
    const char* a;
    const char* b;
    const char* winner;
  } cases[] = {
      {R"("order": 1)", R"("order": 2)", "B"},
      {R"("order": 3)", R"("order": 2)", "A"},
      {R"("order": 0, "position": [0, 0, 1])", R"("order": 0, "position": [0, 0, 2])", "A"},  // nearer
      {R"("order": 0)", R"("order": 0)", "B"},                                                // scene order
      {R"("order": 0)", R"("order": 9, "active": false)", "A"},
      {R"("order": 0)", R"("order": 9, "scale": 0)", "A"},
      {R"("order": 0)", R"("order": 9, "collider": {"enabled": false})", "A"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    std::string b = c.b;
    // A row that brings its own "collider" must not also get the default one, or the object would
    // hold the same key twice.
    bool ownCollider = b.find("collider") != std::string::npos;
    scene(0, std::string(R"({"objects": [{"name": "A", "sprite": "box", "collider": true, )") + c.a +
                 R"(}, {"name": "B", "sprite": "box", )" + (ownCollider ? "" : R"("collider": true, )") + c.b +
                 "}]}");
    Engine& e = start();
    // Slightly off the centre but well inside a one-unit box, so A and B both lie under the point
    // unless the row takes one out.
    GameObject* hit = e.hitTest(e.camera.worldToScreen({0.2f, 0.1f, 0}));
    // Stops the test here on null, because the next line reads the name through this pointer.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), c.winner);
    // A point on the view but outside both boxes must give null and not the nearest object.
    EXPECT_EQ(e.hitTest(e.camera.worldToScreen({2.5f, 4, 0})), nullptr);
  }
}

TEST_F(EngineTest, ChangedFlagIsRaisedOnlyByAVisibleChange) {
  // Every change acts on "O", the child of "P". The last row moves just the parent, which must
  // raise the child's flag because its place in the world changes with it.
  struct Case {
    const char* what;
    std::function<void(GameObject&)> change;
    bool raised;
  } cases[] = {
      {"same position", [](GameObject& o) { o.setPosition(o.position()); }, false},
      {"tiny drift", [](GameObject& o) { o.setPosition(o.position() + Vec3{1e-5f, 0, 0}); }, false},
      {"move", [](GameObject& o) { o.setPosition({0.5f, 0, 0}); }, true},
      {"rotate", [](GameObject& o) { o.setEuler({0, 0, 10}); }, true},
      {"full turn is no turn", [](GameObject& o) { o.setEuler({0, 0, 360}); }, false},
      {"scale", [](GameObject& o) { o.setLocalScale({2, 2, 2}); }, true},
      {"parent moves", [](GameObject& o) { o.parent()->setPosition({1, 1, 0}); }, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    scene(0, R"({"objects": [{"name": "P", "children": [{"name": "O"}]}]})");
    // A new engine for each row, so that one row's move or turn is not the starting point of the
    // next.
    Engine& e = start();
    GameObject* o = e.find("O");
    // Lowered by hand first, so that whatever loading did to the flag does not count as the row's
    // change.
    o->setHasChanged(false);
    c.change(*o);
    EXPECT_EQ(o->hasChanged(), c.raised);
  }
}

TEST_F(EngineTest, RemovedComponentGetsNoCallsButItsCallbacksStillRun) {
  scene(0, R"({"objects": [{"name": "Hit", "sprite": "box", "collider": true,
                           "components": [{"type": "Probe", "label": "p"}]},
                          {"name": "Other", "position": [2, 0, 0]}]})");
  Engine& e = start();
  Probe* p = probe("Hit");
  p->onDown = [&](Probe& self) {
    // A drop step: schedule a callback on another object, then remove self.
    e.tweens.move(e.find("Other"), {2, 1, 0}, 0.1f).onComplete(self.bind(&Probe::later));
    self.gameObject()->removeComponent(&self);
    self.gameObject()->removeComponent(&self);  // twice is harmless
  };
  // The press delivers ".down", and the handler removes the probe during that call.
  pointer(true, {0, 0, 0});
  EXPECT_EQ(e.find("Hit")->get<Probe>(), nullptr);
  // Forgets the start and the press, so the comparison below covers just the time after the
  // removal.
  calls.clear();
  // The 0.1 second tween, about six steps, ends well within these ten held frames, each of which
  // would have been a drag for a probe still attached.
  for (int i = 0; i < 10; ++i) pointer(true, {0, 0, 0});
  pointer(false, {0, 0, 0});
  // No drag, no up, no update after the removal; the callback ran once.
  EXPECT_EQ(calls, std::vector<std::string>{"p.later"});
}

TEST_F(EngineTest, TweensOfDestroyedObjectsAreDropped) {
  scene(0, R"({"objects": [{"name": "O", "components": [{"type": "Probe"}]}]})");
  Engine& e = start();
  GameObject* o = e.find("O");
  e.tweens.move(o, {5, 0, 0}, 1).onComplete(o->get<Probe>()->bind(&Probe::later));
  // Destroyed at half a second, halfway through the one-second move, so the tween loses its target
  // before it could complete.
  e.destroy(o, 0.5f);
  // 90 frames are 1.5 seconds, past both the destroy at 0.5 and the time the move would have
  // ended.
  for (int i = 0; i < 90; ++i) e.frame();
  EXPECT_EQ(e.findAny("O"), nullptr);
  // The tween must leave the running list too; a silent one that stayed would pass the callback
  // check below.
  EXPECT_EQ(e.tweens.running(), 0u);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "probe.later"), 0);
}

// Tweens hold their targets weakly and bound callbacks check their object:
// whatever refers to an object that a destroy or a scene load took away is
// dropped without a call, in every order, and nothing reads freed memory
// (the child objects here have no components, so nothing else keeps them).
TEST_F(EngineTest, WhatRefersToAGoneObjectIsDroppedInEveryOrder) {
  // One side of the grid: five ways to refer to something under "Parent". Paired with the seven
  // ways below to take it away, they give 35 runs, each on a new engine.
  struct Use {
    const char* what;
    std::function<void(Engine&, GameObject* kid, Probe& helper)> start;
  } uses[] = {
      {"tween on the child",
       [](Engine& e, GameObject* kid, Probe&) {
         e.tweens.move(kid, {1, 0, 0}, 0.5f).onComplete([] { ADD_FAILURE() << "completed"; });
       }},
      {"delayed tween on the child",
       [](Engine& e, GameObject* kid, Probe&) {
         // The 0.3 second delay is longer than the 0.1 second of the delayed destroy below, so the
         // child is gone before this tween may start.
         e.tweens.scale(kid, {2, 2, 2}, 0.2f).delay(0.3f).onStart([] { ADD_FAILURE() << "started"; });
       }},
      {"delayed destroy of the child", [](Engine& e, GameObject* kid, Probe&) { e.destroy(kid, 0.3f); }},
      {"bound callback of a component under the parent",
       [](Engine& e, GameObject*, Probe& helper) {
         // The tween's target is outside "Parent" and lives on when the parent is destroyed. It
         // runs to its end, and its callback must then find the helper's object gone.
         e.tweens.move(e.find("Other"), {0, 1, 0}, 0.3f).onComplete(helper.bind(&Probe::later));
       }},
      {"clip handler of a component under the parent",
       [](Engine& e, GameObject*, Probe& helper) {
         // The animator sits on "Other" too, so after a destroy of the parent the clip plays on,
         // while the handler belongs to the helper.
         auto* clip = e.find("Other")->get<SpriteAnimator>();
         clip->setCompleted(helper.bind(&Probe::clipDone));
         clip->play();
       }},
  };
  // The other side of the grid. Both orders of destroying parent and child are listed, because
  // destroying the parent takes the child with it and the second request then meets an object
  // already on its way out.
  struct Gone {
    const char* what;
    std::function<void(Engine&, GameObject* parent, GameObject* kid)> take;
  } gones[] = {
      {"parent destroyed", [](Engine& e, GameObject* p, GameObject*) { e.destroy(p); }},
      {"parent destroyed later", [](Engine& e, GameObject* p, GameObject*) { e.destroy(p, 0.1f); }},
      {"child, then parent", [](Engine& e, GameObject* p, GameObject* k) { e.destroy(k), e.destroy(p); }},
      {"parent, then child", [](Engine& e, GameObject* p, GameObject* k) { e.destroy(p), e.destroy(k); }},
      {"scene loaded at once", [](Engine& e, GameObject*, GameObject*) { e.loadScene(1); }},
      {"scene load requested", [](Engine& e, GameObject*, GameObject*) { e.requestLoad(1); }},
      {"parent destroyed, then a load", [](Engine& e, GameObject* p, GameObject*) { e.destroy(p), e.requestLoad(1); }},
  };
  scene(0, R"({"objects": [
    {"name": "Parent", "children": [{"name": "Kid"},
                                    {"name": "Helper", "components": [{"type": "Probe", "label": "helper"}]}]},
    {"name": "Other", "sprite": "f1", "animator": {"clips": [{"name": "c", "frames": ["f1", "f2"], "fps": 10}],
                                                   "default": "c"}}]})");
  scene(1, R"({"objects": [{"name": "Next"}]})");
  for (auto& use : uses)
    for (auto& gone : gones) {
      SCOPED_TRACE(std::string(use.what) + ", " + gone.what);
      Engine& e = start();
      // Runs one ordinary frame before the references are made; its trace is then cleared.
      e.frame();
      calls.clear();
      GameObject* parent = e.find("Parent");
      use.start(e, e.find("Kid"), *probe("Helper"));
      gone.take(e, parent, e.find("Kid"));
      // One second, longer than the longest use: 0.3 of delay plus 0.2 of tween, or a move of 0.5.
      for (int i = 0; i < 60; ++i) e.frame();
      EXPECT_EQ(e.findAny("Kid"), nullptr);
      EXPECT_EQ(e.tweens.running(), 0u);
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "helper.later"), 0);
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "helper.clip"), 0);
    }
}

// The frame skips the start walk while nothing changed; every way a
// component becomes startable must still start it, once.
TEST_F(EngineTest, ComponentsStartWhenTheyBecomeStartable) {
  scene(0, R"({"objects": [
    {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "off"}]},
    {"name": "Disabled", "components": [{"type": "Probe", "label": "disabled", "enabled": false}]},
    {"name": "Hidden", "active": false, "children": [
      {"name": "Moved", "components": [{"type": "Probe", "label": "moved"}]}]},
    {"name": "Plain"}]})");
  Engine& e = start();
  // Lets the engine settle, so that the steps below must wake the start walk from the state in
  // which it is skipped.
  for (int i = 0; i < 3; ++i) e.frame();
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* starts;
  } steps[] = {
      {"object activated", [&] { e.findAny("Off")->setActive(true); }, "off.start"},
      {"component enabled", [&] { e.findAny("Disabled")->get<Probe>()->setEnabled(true); }, "disabled.start"},
      {"moved out of an inactive parent", [&] { e.findAny("Moved")->setParent(nullptr); }, "moved.start"},
      {"component added", [&] { e.find("Plain")->addComponent<Probe>()->label = "added"; }, "added.start"},
  };
  for (auto& step : steps) {
    SCOPED_TRACE(step.what);
    calls.clear();
    // A frame before the change shows that the component was not startable yet; otherwise the
    // single start counted below could have come from an earlier cause.
    e.frame();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), step.starts), 0);
    step.change();
    // Two frames after the change: the first may start the component, the second would show a
    // repeated start as a count of 2.
    e.frame();
    e.frame();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), step.starts), 1);
  }
}

// all<T>() follows attaches, removals, moves and destroys in scene order;
// each<T>() leaves out what the frame does not drive.
TEST_F(EngineTest, TypedListsFollowTheSceneInSceneOrder) {
  scene(0, R"({"objects": [{"name": "A", "sprite": "box"},
    {"name": "G", "children": [{"name": "B", "sprite": "box", "audio": {"sound": "pop"}},
                               {"name": "C", "sprite": "box", "active": false}]},
    {"name": "D", "sprite": "box"}]})");
  Engine& e = start();
  // Joins the object names in list order, so "ABD" checks members and order at once. C is
  // inactive, so from the beginning it is in the full list but not in the driven one.
  auto names = [&](bool driven) {
    std::string out;
    if (driven)
      e.each<SpriteRenderer>([&](SpriteRenderer& r) { out += r.gameObject()->name(); });
    else
      for (auto* r : e.all<SpriteRenderer>()) out += r->gameObject()->name();
    return out;
  };
  // The steps build on one another. Moving A under G puts it after G's other children, from
  // "ABCED" to "BCEAD". Keeping E lists it last and takes it out of G, which is why E alone is
  // left when G is destroyed with B, C and A.
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* all;
    const char* driven;
  } steps[] = {
      {"as loaded", [] {}, "ABCD", "ABD"},
      {"disabled", [&] { e.find("B")->get<SpriteRenderer>()->setEnabled(false); }, "ABCD", "AD"},
      {"added under a parent", [&] { e.create("E", e.find("G"))->addComponent<SpriteRenderer>(); }, "ABCED", "AED"},
      {"moved under another parent", [&] { e.find("A")->setParent(e.find("G")); }, "BCEAD", "EAD"},
      {"kept across loads", [&] { e.keepAcrossLoads(e.find("E")); }, "BCADE", "ADE"},
      {"removed", [&] { e.find("D")->removeComponent<SpriteRenderer>(); }, "BCAE", "AE"},
      {"parent destroyed", [&] { e.destroy(e.find("G")), e.frame(); }, "E", "E"},
  };
  for (auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(names(false), step.all);
    EXPECT_EQ(names(true), step.driven);
  }
  e.frame();
  // The one audio source sat on B and went with G, so the list of another component type must have
  // followed the destroy as well.
  EXPECT_TRUE(e.all<AudioSource>().empty());
}

// Under one of its own descendants an object would be its own ancestor:
// setParent refuses that with an error and changes nothing; under its own
// ancestor or a stranger it moves.
TEST_F(EngineTest, SetParentRefusesADescendant) {
  scene(0, R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}]},
    {"name": "D"}]})");
  Engine& e = start();
  // Rows run on the same tree. The first three are refused and leave it as loaded; "C" then moves
  // from B up to A, and "D" goes under C where it now is.
  struct Case {
    const char* object;
    const char* newParent;
    const char* parentAfter;  // empty: a root
  } cases[] = {
      {"A", "B", ""}, {"A", "C", ""}, {"B", "C", "A"}, {"C", "A", "A"}, {"D", "C", "C"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " under " + c.newParent);
    // Remembered so that just the lines added by this one call are counted.
    size_t logged = e.log.lines().size();
    GameObject* o = e.findAny(c.object);
    GameObject* before = o->parent();
    o->setParent(e.findAny(c.newParent));
    EXPECT_EQ(o->parent() ? o->parent()->name() : "", c.parentAfter);
    // Refused means the parent is unchanged and the row expects something other than the parent
    // asked for. For "C" under "A" the parent goes from B to A, so it counts as a move and no line
    // may be logged.
    bool refused = o->parent() == before && std::string(c.parentAfter) != c.newParent;
    // Also guards back() below, which needs at least one line in the log.
    ASSERT_EQ(e.log.lines().size(), logged + (refused ? 1 : 0));
    if (refused)
      EXPECT_EQ(e.log.lines().back().text,
                "\"" + std::string(c.object) + "\" cannot be put under \"" + c.newParent + "\", which is inside it");
  }
}

// Game code loads through requestLoad, but a load at once from inside the
// frame must not leave the rest of the frame walking the old scene.
TEST_F(EngineTest, SceneLoadedAtOnceInsideTheFrameEndsItsWalks) {
  // One object for each kind of thing the frame advances: sprite clip, keyframes, sound and
  // particles. Whichever walk the load interrupts, later ones would still have had old objects to
  // visit.
  scene(0, R"({"objects": [
    {"name": "Clip", "sprite": "f1", "animator": {"clips": [{"name": "c", "frames": ["f1", "f2"], "fps": 10}]}},
    {"name": "Keys", "keyframes": {"clips": [{"name": "w", "length": 1, "scale": [[0, [1, 1, 1]], [1, [2, 2, 2]]]}]}},
    {"name": "Sound", "audio": {"sound": "pop", "loop": true, "playOnStart": true}},
    {"name": "Fx", "particles": {"preset": "sparkle", "playOnStart": true}}]})");
  scene(1, R"({"objects": [{"name": "Next"}]})");
  struct Case {
    const char* from;
    std::function<void(Engine&)> arm;
  } cases[] = {
      {"a tween completion",
       [](Engine& e) { e.tweens.move(e.find("Clip"), {1, 0, 0}, 0.1f).onComplete([&e] { e.loadScene(1); }); }},
      {"a clip-completed handler",
       [](Engine& e) {
         auto* clip = e.find("Clip")->get<SpriteAnimator>();
         clip->setCompleted([&e](SpriteAnimator&, const AnimClip&) { e.loadScene(1); });
         clip->play("c");
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.from);
    Engine& e = start();
    e.frame();
    c.arm(e);
    // Half a second, enough for the 0.1 second tween and for two clip frames at 10 a second, 0.2
    // seconds.
    for (int i = 0; i < 30; ++i) e.frame();
    EXPECT_EQ(e.sceneIndex(), 1);
    EXPECT_NE(e.find("Next"), nullptr);
    EXPECT_EQ(e.findAny("Sound"), nullptr);
  }
}

TEST_F(EngineTest, DelayedDestroyWaitsItsTime) {
  scene(0, R"({"objects": [{"name": "O"}]})");
  Engine& e = start();
  e.destroy(e.find("O"), 2);
  // Two seconds are 120 steps. After 119 the object is still there and the next frame takes it: a
  // delayed destroy counts its first frame in full, unlike a tween with its zero-time first step.
  for (int i = 0; i < 119; ++i) e.frame();
  EXPECT_NE(e.find("O"), nullptr);
  e.frame();
  EXPECT_EQ(e.find("O"), nullptr);
}

TEST_F(EngineTest, KeptObjectsSurviveLoadsAndAreNeverDuplicated) {
  scene(0, R"({"objects": [{"name": "Music", "unique": true}, {"name": "Menu"}]})");
  scene(1, R"({"objects": [{"name": "Other"}]})");
  Engine& e = start();
  e.keepAcrossLoads(e.find("Music"));
  e.loadScene(1);
  EXPECT_NE(e.find("Music"), nullptr);
  EXPECT_EQ(e.find("Menu"), nullptr);
  // Scene 0 names "Music" again while the kept one is alive. Being "unique", it must not be made a
  // second time.
  e.loadScene(0);
  int music = 0;
  // The final true includes inactive objects, so a hidden duplicate would be counted too.
  e.forEachObject([&](GameObject& o) { music += o.name() == "Music"; }, true);
  EXPECT_EQ(music, 1);
}

TEST_F(EngineTest, FindIsExactAndSeesOnlyActiveObjects) {
  scene(0, R"({"objects": [{"name": "Spoon", "tag": "Tool"}, {"name": "Hidden", "active": false},
                          {"name": "Group", "active": false, "children": [{"name": "Inner"}]}]})");
  Engine& e = start();
  EXPECT_NE(e.find("Spoon"), nullptr);
  EXPECT_EQ(e.find("spoon"), nullptr);
  EXPECT_EQ(e.find("Hidden"), nullptr);
  // "Inner" is not inactive itself; its parent is, and that is enough to hide it from find() but
  // not from findAny().
  EXPECT_EQ(e.find("Inner"), nullptr);
  EXPECT_NE(e.findAny("Inner"), nullptr);
  EXPECT_EQ(e.findWithTag("Tool"), e.find("Spoon"));
  EXPECT_EQ(e.findWithTag("None"), nullptr);
}

// Lookups by name answer from an index; they must answer what a walk of
// the scene in its order would, after every kind of change to the tree.
TEST_F(EngineTest, LookupsByNameFollowMakingRenamingReparentingAndDestroying) {
  scene(0, R"({"objects": [{"name": "A", "children": [{"name": "First"}, {"name": "X"}]},
    {"name": "B", "active": false, "children": [{"name": "Inner"}]}, {"name": "C"}]})");
  scene(1, R"({"objects": [{"name": "Dup"}, {"name": "X"}]})");
  Engine& e = start();
  // The yardstick: the first object of that name in scene order, found without the index. Several
  // objects share "Dup" during the steps, so which one is first matters as much as whether one
  // exists.
  auto walk = [&](const std::string& name, bool inactive) {
    GameObject* found = nullptr;
    e.forEachObject([&](GameObject& o) {
      if (!found && o.name() == name) found = &o;
    }, inactive);
    return found;
  };
  // Held across steps while the object is renamed, given a child and hidden. It goes with "A" in
  // the step that destroys the group, so later steps must not use it.
  GameObject* x = e.find("X");
  // The steps share one tree and their order matters: each relies on names and places left by
  // those before it.
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"loaded", [] {}},
      {"a child renamed", [&] { e.find("First")->setName("Dup"); }},
      {"a new root of a name in use", [&] { e.create("Dup"); }},
      {"a hidden one renamed", [&] { e.findAny("Inner")->setName("Dup"); }},
      {"a new child", [&] { e.create("Dup", e.find("C")); }},
      {"the first of a name renamed", [&] { e.find("A")->child(0)->setName("Renamed"); }},
      {"another renamed to it", [&] { x->setName("Dup"); }},
      {"renamed to its own name", [&] { x->setName("Dup"); }},
      {"a root moved under a child", [&] {
         GameObject* root = nullptr;
         e.forEachObject([&](GameObject& o) {
           // Of the objects called "Dup", just the one made by create() without a parent is a
           // root. It goes under x and so is destroyed with "A" later.
           if (!root && !o.parent() && o.name() == "Dup") root = &o;
         });
         root->setParent(x);
       }},
      {"a hidden group shown", [&] { e.findAny("B")->setActive(true); }},
      {"a child hidden", [&] { x->setActive(false); }},
      {"a group destroyed", [&] {
         e.destroy(e.find("A"));
         e.frame();
       }},
      {"kept across a load", [&] {
         // "C" carries its "Dup" child into scene 1, which brings a "Dup" and an "X" of its own,
         // so kept and newly loaded names meet in the index.
         e.keepAcrossLoads(e.find("C"));
         // An ASSERT inside a lambda leaves only the lambda, so the comparisons after this step
         // still run if the load fails.
         ASSERT_EQ(e.loadScene(1), "");
       }},
      {"a kept child renamed", [&] { e.find("C")->child(0)->setName("X"); }},
  };
  for (auto& [what, step] : steps) {
    step();
    // Every name is asked for after every step, including ones a step did not touch and "Nope",
    // which no object ever has and which must give null.
    for (const char* name : {"A", "B", "C", "X", "First", "Inner", "Dup", "Renamed", "Nope"})
      for (bool inactive : {false, true})
        EXPECT_EQ(inactive ? e.findAny(name) : e.find(name), walk(name, inactive))
            << what << ": " << name << (inactive ? " (findAny)" : "");
  }
}

TEST_F(EngineTest, ButtonsCallTheirOperationOnClickOnly) {
  scene(0, R"({"objects": [
    {"name": "Target", "components": [{"type": "Probe", "label": "t"}]},
    {"name": "Btn", "sprite": "box", "button": {"onClick": {"target": "Target", "op": "count", "arg": 3},
                                                "pressDown": {"target": "Target", "op": "ping"}}}]})");
  Engine& e = start();
  pointer(true, {0, 0, 0});
  pointer(false, {0, 0, 0});
  pointer(true, {0, 0, 0});
  pointer(false, {2.5f, 4, 0});  // lifted elsewhere: no click
  // From here on neither the press nor the click may reach the target.
  e.find("Btn")->get<Button>()->interactable = false;
  pointer(true, {0, 0, 0});
  pointer(false, {0, 0, 0});
  std::vector<std::string> ops;
  for (auto& c : calls)
    if (c.find(".ping") != std::string::npos || c.find(".count") != std::string::npos) ops.push_back(c);
  // The first press and lift give "ping" and "count3"; the second press gives "ping" but its lift
  // off the button no click; the third gives nothing.
  EXPECT_EQ(ops, (std::vector<std::string>{"t.ping", "t.count3", "t.ping"}));
}

TEST_F(EngineTest, SpriteBoundsFollowScaleRotationAndPivot) {
  scene(0, R"({"objects": [{"name": "W", "sprite": "wide", "position": [1, 1, 0], "scale": [2, 1, 1]},
                          {"name": "R", "sprite": "wide", "rotation": 90}]})");
  Engine& e = start();
  // Two units wide scaled by 2 is 4, centred on x = 1 by the pivot's 0.5, so -1 to 3. The height
  // of 1 rises from the pivot at y = 1 to 2.
  Bounds w = e.find("W")->get<SpriteRenderer>()->bounds();
  EXPECT_NEAR(w.min.x, -1, 1e-5);
  EXPECT_NEAR(w.max.x, 3, 1e-5);
  EXPECT_NEAR(w.min.y, 1, 1e-5);  // pivot at the bottom edge
  EXPECT_NEAR(w.max.y, 2, 1e-5);
  // Turned by 90 degrees, the width of 2 lies along y from -1 to 1, and the height, which rose
  // from the pivot, now points to the left, from 0 to -1.
  Bounds r = e.find("R")->get<SpriteRenderer>()->bounds();
  EXPECT_NEAR(r.min.x, -1, 1e-5);
  EXPECT_NEAR(r.max.x, 0, 1e-5);
  EXPECT_NEAR(r.min.y, -1, 1e-5);
  EXPECT_NEAR(r.max.y, 1, 1e-5);
}

TEST_F(EngineTest, CameraMapsThePortraitViewOntoTenUnits) {
  Engine& e = start();
  // Screen y grows upwards: 960 is the top edge at 5 units and 0 the bottom at -5, which makes 96
  // pixels a unit. The 270 pixels from the left edge to the middle are then 2.8125 units.
  Vec3 top = e.camera.screenToWorld({270, 960, 0});
  EXPECT_NEAR(top.y, 5, 1e-5);
  Vec3 corner = e.camera.screenToWorld({0, 0, 0});
  EXPECT_NEAR(corner.x, -2.8125f, 1e-4);
  EXPECT_NEAR(corner.y, -5, 1e-5);
  // There and back again must give the same point, so the two mappings are each other's inverse
  // away from edges and centre as well.
  Vec2 back = e.camera.worldToScreen({1.25f, -2, 0});
  Vec3 again = e.camera.screenToWorld({back.x, back.y, 0});
  EXPECT_NEAR(again.x, 1.25f, 1e-4);
  EXPECT_NEAR(again.y, -2, 1e-4);
}

// The view is 5.625 x 10 units about the origin; a finger meets a sprite at
// the centre of the part of it on the view, and misses what is all outside.
TEST_F(EngineTest, AFingerMeetsOnlyWhatShowsOnTheView) {
  scene(0, R"({"objects": [{"name": "In", "sprite": "box", "position": [1, 2, 0]},
                          {"name": "Half", "sprite": "box", "position": [2.8125, -4.5, 0]},
                          {"name": "Out", "sprite": "box", "position": [4, 0, 0]},
                          {"name": "Grazes", "sprite": "box", "position": [0, 5.5, 0]},
                          {"name": "Bare", "position": [-2.8125, 0, 0]},
                          {"name": "BareOut", "position": [-3, 0, 0]}]})");
  Engine& e = start();
  Bounds v = e.camera.visible();
  EXPECT_NEAR(v.min.x, -2.8125f, 1e-5);
  EXPECT_NEAR(v.max.y, 5, 1e-5);
  // "Half" spans x from 2.3125 to 3.3125 and the view ends at 2.8125, so the middle of what shows
  // is 2.5625. "Bare" has no sprite and is met at its own position, where lying exactly on the
  // edge still counts.
  struct Case {
    const char* name;
    std::optional<Vec3> at;
  } cases[] = {
      {"In", Vec3{1, 2, 0}},
      {"Half", Vec3{2.5625f, -4.5f, 0}},  // the left half shows
      {"Out", std::nullopt},
      {"Grazes", std::nullopt},  // its edge on the view's edge shows nothing
      {"Bare", Vec3{-2.8125f, 0, 0}},
      {"BareOut", std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<Vec3> at = fingerPoint(e.camera, *e.find(c.name));
    // Both must be present or both absent, which makes the dereferences below valid once the empty
    // case is skipped.
    ASSERT_EQ(at.has_value(), c.at.has_value());
    if (!at) continue;
    EXPECT_NEAR(at->x, c.at->x, 1e-5);
    EXPECT_NEAR(at->y, c.at->y, 1e-5);
  }
}

TEST_F(EngineTest, UnknownSpriteIsLoggedAndTheOldOneKept) {
  scene(0, R"({"objects": [{"name": "S", "sprite": "box"}]})");
  Engine& e = start();
  auto* r = e.find("S")->get<SpriteRenderer>();
  r->setSprite("nope");
  EXPECT_EQ(r->sprite(), "box");
  // back() needs a line to read, so the test ends here if nothing was logged.
  ASSERT_FALSE(e.log.lines().empty());
  EXPECT_EQ(e.log.lines().back().level, LogLevel::Error);
  EXPECT_NE(e.log.lines().back().text.find("nope"), std::string::npos);
}

TEST_F(EngineTest, OnceClipCompletesOnceAndPauseHoldsIt) {
  scene(0, R"({"objects": [{"name": "A", "sprite": "f1",
     "animator": {"default": "c", "clips": [{"name": "c", "frames": ["f1", "f2"], "fps": 2}]}}]})");
  Engine& e = start();
  // At 2 pictures a second each one lasts 30 engine frames, so the clip is 60 frames long. The
  // frame counts below are placed inside those spans.
  auto* a = e.find("A")->get<SpriteAnimator>();
  int done = 0;
  a->setCompleted([&](SpriteAnimator&, const AnimClip&) { ++done; });
  a->play();
  // 20 of the first picture's 30 frames.
  for (int i = 0; i < 20; ++i) e.frame();
  EXPECT_EQ(e.find("A")->get<SpriteRenderer>()->sprite(), "f1");
  a->pause();
  // Twice the clip's whole length; if the pause let time through, it would have completed here.
  for (int i = 0; i < 120; ++i) e.frame();
  EXPECT_EQ(done, 0);
  a->resume();
  // 20 and 25 make 45 played frames, the middle of the second picture. Had the paused time
  // counted, the clip would be over.
  for (int i = 0; i < 25; ++i) e.frame();
  EXPECT_EQ(e.find("A")->get<SpriteRenderer>()->sprite(), "f2");
  // Long enough to pass the end at 60 and go on for more than another full clip, so a repeated
  // completion would show.
  for (int i = 0; i < 120; ++i) e.frame();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(EngineTest, KeyframeEventsCallNamedOperations) {
  scene(0, R"({"objects": [{"name": "T", "components": [{"type": "Probe", "label": "t"}]},
    {"name": "K", "keyframes": {"enabled": false, "clips": [{"name": "dip", "length": 0.5, "loop": false,
       "scale": [[0, [1, 1, 1]], [0.5, [2, 2, 2]]],
       "events": [{"time": 0.5, "call": "count", "target": "T", "arg": 7}]}]}}]})");
  Engine& e = start();
  auto* k = e.find("K")->get<KeyframeAnimation>();
  // Twice the clip's length with the component off: no event may fire.
  for (int i = 0; i < 60; ++i) e.frame();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "t.count7"), 0);  // off until switched on
  // Switching on again plays the clip anew, so each round adds one event. The trace is not cleared
  // between rounds, which is why the count equals the round.
  for (int round = 1; round <= 2; ++round) {
    k->setEnabled(true);
    // 40 frames are about 0.67 seconds, past the end at 0.5. The event sits exactly on that end
    // and must still fire, and fire once.
    for (int i = 0; i < 40; ++i) e.frame();
    k->setEnabled(false);
    e.frame();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "t.count7"), round);
    // The last key's scale stays after the clip has ended and the component is off.
    EXPECT_NEAR(e.find("K")->localScale().x, 2, 1e-4);
  }
}

// A backend's frame times become fixed steps: a remainder waits for the next
// frame, and after a stall the backlog is dropped, not played fast.
TEST_F(EngineTest, AdvanceTurnsFrameTimesIntoFixedSteps) {
  // In the first row each frame brings 0.021 against a step of about 0.0167, leaving 0.0043 over.
  // After the fourth the sum is 0.034, enough for two steps, and the pattern repeats. In the stall
  // row 2.5 seconds give four steps, one more comes with the next call although it adds no time,
  // and then nothing is left.
  struct Case {
    const char* name;
    std::vector<double> seconds;  // one advance() each
    std::vector<int> steps;       // what each ran
  };
  const Case cases[] = {
      {"48 frames a second", {0.021, 0.021, 0.021, 0.021, 0.021, 0.021, 0.021, 0.021}, {1, 1, 1, 2, 1, 1, 1, 2}},
      {"short frames add up", {0.004, 0.004, 0.004, 0.004, 0.004, 0.004, 0.004}, {0, 0, 0, 0, 1, 0, 0}},
      {"a slow frame", {0.06, 0.01}, {3, 1}},
      {"a long stall", {2.5, 0, 0}, {4, 1, 0}},
      // A 60 Hz display: one step a frame from the first, none held back.
      {"60 frames a second", std::vector<double>(600, 1.0 / 60), std::vector<int>(600, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine& e = start();
    std::vector<int> ran;
    // advance() returns how many steps it ran, which may be 0 when the time gathered so far is
    // less than one step.
    for (double s : c.seconds) ran.push_back(e.advance(s));
    EXPECT_EQ(ran, c.steps);
    long total = 0;
    for (int n : c.steps) total += n;
    EXPECT_EQ(e.frameCount(), total);
    // The engine's time counts steps taken and not the seconds passed in, so dropped backlog and
    // waiting remainders are absent from it.
    EXPECT_NEAR(e.time(), total * double(Engine::kFixedStep), 1e-9);
  }
}

TEST_F(EngineTest, AdvanceStepsNothingWhileAwayAfterAQuitOrPastTheHold) {
  Engine& e = start();
  // Just short of a step, so the time is held over. Added to the 0.002 below it would make 0.018
  // and a step, which is how the test sees that it was forgotten.
  EXPECT_EQ(e.advance(0.016), 0);
  e.setFocused(false);
  EXPECT_EQ(e.advance(1), 0);
  e.setFocused(true);
  EXPECT_EQ(e.advance(0.002), 0) << "the time before going away was kept";
  // The 0.002 since coming back was kept: with 0.015 it makes 0.017, one step.
  EXPECT_EQ(e.advance(0.015), 1);

  // One step has run, so the hold is at frame 3. The 0.06 seconds below are worth three steps, but
  // two reach the hold, and after that even a full second runs none.
  e.holdAt(e.frameCount() + 2);
  EXPECT_EQ(e.advance(0.06), 2);
  EXPECT_EQ(e.advance(1), 0);
  EXPECT_EQ(e.frameCount(), 3);

  // This start() destroys the engine behind e, so the rest uses the new reference.
  Engine& quitting = start();
  quitting.system.quit();
  EXPECT_EQ(quitting.advance(1), 0);
}

}  // namespace
}  // namespace platform
