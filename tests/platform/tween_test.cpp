/*
 * Drives the tween scheduler by hand, one update per frame, and checks the values written to the
 * targets, the order of callbacks and the lifetime of handles. A call such as move queues a tween
 * and returns a handle, through which ease, delay, loops and callbacks are set before the next
 * update. The first update a tween sees passes no time for it, so the expected values count from
 * the second one. Tests that loop over cases give each case its own scheduler, so nothing left
 * running reaches the next. The last tests start tweens from named arguments instead and expect
 * the same timing.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/sprite.h"

namespace platform {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // The fixture keeps a reference to each object, so the raw pointers handed to tweens stay valid
  // for the whole test, even after the local shared_ptr has gone out of scope.
  std::shared_ptr<GameObject> make(const char* name = "o") {
    auto o = std::make_shared<GameObject>(name);
    objects_.push_back(o);
    return o;
  }
  // If a tween was queued just before, the first of these frames is its start frame: run(0.5f, 4)
  // then gives it 1.5 s, not 2.
  void run(float dt, int frames) {
    for (int i = 0; i < frames; ++i) tw.update(dt);
  }

  Tweens tw;
  std::vector<std::string> calls;

 private:
  std::vector<std::shared_ptr<GameObject>> objects_;
};

// --- timing contract ---------------------------------------------------------

TEST_F(TweenTest, ZeroDurationCompletesInTheStartFrame) {
  auto o = make();
  tw.move(o.get(), {5, 1, 0}, 0)
      .onStart([&] { calls.push_back("start"); })
      .onComplete([&] { calls.push_back("complete"); });
  tw.update(1 / 60.f);
  EXPECT_EQ(o->position(), (Vec3{5, 1, 0}));
  // Both callbacks fire in a single update, and onStart still comes first.
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
  EXPECT_EQ(tw.running(), 0u);
}

TEST_F(TweenTest, FirstUpdateIsZeroTimeThenFramesAddUpAndOvershootLandsExactly) {
  auto o = make();
  int completes = 0;
  Tween t = tw.move(o.get(), {10, 0, 0}, 1).ease(Ease::Linear).onComplete([&] { ++completes; });
  tw.update(0.4f);  // the start frame: no time passes
  EXPECT_FLOAT_EQ(o->position().x, 0);
  tw.update(0.4f);
  EXPECT_FLOAT_EQ(o->position().x, 4);
  tw.update(0.4f);
  EXPECT_FLOAT_EQ(o->position().x, 8);
  tw.update(0.4f);  // overshoots
  // 1.2 s have passed for a tween of 1 s. The exact comparison demands the end value itself, not
  // an interpolation that comes close to it.
  EXPECT_EQ(o->position().x, 10.f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.alive());
  // Further frames must not complete it a second time.
  run(0.4f, 3);
  EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, DelayRunsOutOnTheFrameItsTimeHasPassedSinceTheStartFrame) {
  auto o = make();
  bool started = false;
  tw.move(o.get(), {1, 0, 0}, 1).delay(0.5f).onStart([&] { started = true; });
  tw.update(1 / 60.f);  // start frame
  // 29 frames make about 0.483 s, one frame short of the delay.
  run(1 / 60.f, 29);
  EXPECT_FALSE(started);
  tw.update(1 / 60.f);  // 30 / 60 s after the start frame
  EXPECT_TRUE(started);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayRunsOut) {
  auto o = make();
  tw.move(o.get(), {10, 0, 0}, 1).delay(0.5f).ease(Ease::Linear);
  tw.update(0.25f);
  tw.update(0.25f);
  o->setPosition({4, 0, 0});  // something else moves it during the delay
  tw.update(0.25f);           // delay over: starts from 4
  EXPECT_FLOAT_EQ(o->position().x, 4);
  tw.update(0.5f);
  // Half way from 4 to 10 is 7. Had the start been read when the tween was queued, at x 0, this
  // would be 5.
  EXPECT_FLOAT_EQ(o->position().x, 7);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  auto o = make();
  tw.move(o.get(), {8, 0, 0}, 1);
  tw.update(0.5f);
  tw.update(0.5f);
  EXPECT_FLOAT_EQ(o->position().x, 8 * applyEase(Ease::OutQuad, 0.5f));
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and 8 * 0.75 = 6. The plain number guards against
  // applyEase and the tween being wrong together.
  EXPECT_FLOAT_EQ(o->position().x, 6);
}

TEST_F(TweenTest, CallbacksRunStartThenCompleteOnceEvenWithLoops) {
  auto o = make();
  tw.move(o.get(), {1, 0, 0}, 0.5f)
      .loops(3, LoopType::Restart)
      .onStart([&] { calls.push_back("start"); })
      .onComplete([&] { calls.push_back("complete"); });
  // Three plays of 0.5 s need 1.5 s and these frames give 2.9 s, so every play ends well within
  // the run.
  run(0.1f, 30);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenTest, ZeroDurationTweenStartedFromACallbackAppliesInTheSameUpdate) {
  auto a = make("a"), b = make("b");
  tw.move(a.get(), {1, 0, 0}, 0).onComplete([&] {
    calls.push_back("a");
    // Queued while the scheduler is in the middle of its sweep: the sweep has to pick up tweens
    // added behind it, and adding one must not disturb the one whose callback is running.
    tw.move(b.get(), {3, 0, 0}, 0).onComplete([&] { calls.push_back("b"); });
  });
  tw.update(0.1f);
  EXPECT_EQ(b->position().x, 3.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(TweenTest, TweenStartedFromACallbackGetsAZeroTimeFirstUpdate) {
  auto a = make("a"), b = make("b");
  b->setPosition({2, 0, 0});
  bool bStarted = false;
  tw.move(a.get(), {1, 0, 0}, 0.5f).onComplete([&] {
    tw.move(b.get(), {12, 0, 0}, 1).ease(Ease::Linear).onStart([&] { bStarted = true; });
  });
  tw.update(0.25f);  // the start frame
  tw.update(0.25f);
  EXPECT_FALSE(bStarted);
  tw.update(0.25f);  // a completes, b starts within this pass without advancing
  EXPECT_TRUE(bStarted);
  // The 0.25 s of this pass belong to a. Charged to b as well, they would put it at 2 + 10 * 0.25
  // = 4.5.
  EXPECT_FLOAT_EQ(b->position().x, 2);
  tw.update(0.5f);
  EXPECT_FLOAT_EQ(b->position().x, 7);
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingThemselves) {
  auto a = make("a"), b = make("b"), c = make("c");
  int bCompletes = 0;
  Tween early = tw.move(c.get(), {5, 0, 0}, 1);  // behind the killer in the sweep
  // Declared ahead of the assignment because the lambda captures it by reference. The callback
  // runs only in update, when the handle has been filled in.
  Tween self;
  self = tw.move(a.get(), {1, 0, 0}, 1).onStart([&] { self.kill(); }).onComplete([&] {
    calls.push_back("self completed");
  });
  Tween later;
  // The killer has zero duration, so it fires in the first update, after early has been swept and
  // before later has had its turn.
  tw.move(a.get(), {1, 0, 0}, 0).onComplete([&] {
    later.kill();
    early.kill();
  });
  later = tw.move(b.get(), {9, 0, 0}, 0).onComplete([&] { ++bCompletes; });
  tw.update(0.1f);
  run(0.5f, 4);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(bCompletes, 0);
  // later has zero duration too and would have put b at 9 in that same update, so 0 shows that it
  // never ran.
  EXPECT_EQ(b->position().x, 0.f);
  EXPECT_EQ(tw.running(), 0u);
  EXPECT_FALSE(early.alive());
}

TEST_F(TweenTest, YoungerTweenWritesLastAlsoAfterItsSlotIsReused) {
  auto o = make();
  tw.move(o.get(), {1, 0, 0}, 0);
  tw.move(o.get(), {1, 0, 0}, 0);
  tw.update(0);  // frees two slots; they are handed out again in reverse
  tw.move(o.get(), {2, 0, 0}, 1);
  tw.move(o.get(), {3, 0, 0}, 1);  // the younger, whatever slot it got
  run(0.5f, 4);
  // Both tweens end in the same frame and write the same object, so the last write wins. The sweep
  // must therefore go by age and not by slot number.
  EXPECT_EQ(o->position().x, 3.f);
}

TEST_F(TweenTest, HandlesFollowTheirTweenWhenOthersAreRemoved) {
  auto a = make("a"), b = make("b"), c = make("c");
  Tween ta = tw.move(a.get(), {1, 0, 0}, 1);
  Tween tb = tw.move(b.get(), {1, 0, 0}, 1);
  Tween tc = tw.move(c.get(), {1, 0, 0}, 1);
  ta.kill();
  tw.update(0.1f);  // b and c move down over a
  // tc was handed out before the move, so it has to find its tween in the new place. A handle that
  // kept the old position would miss it or hit another tween.
  tc.kill();
  EXPECT_TRUE(tb.alive());
  EXPECT_FALSE(tc.alive());
  EXPECT_EQ(tw.countFor(b.get()), 1u);
  EXPECT_EQ(tw.countFor(c.get()), 0u);
  run(0.5f, 3);
  EXPECT_EQ(b->position().x, 1.f);
  // The one update c received was its start frame, which passes no time, so it never left 0.
  EXPECT_EQ(c->position().x, 0.f);
}

TEST_F(TweenTest, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
  auto o = make();
  Tween old = tw.move(o.get(), {1, 0, 0}, 0);
  tw.update(0);
  Tween fresh = tw.move(o.get(), {2, 0, 0}, 1);
  old.kill();
  // Each of these would show if it reached the new tween: a delay of 5 s would keep it from
  // arriving within the 1.5 s below, and endless loops would keep it alive.
  old.delay(5).ease(Ease::InBack).loops(-1, LoopType::PingPong);
  EXPECT_TRUE(fresh.alive());
  run(0.5f, 4);
  EXPECT_EQ(o->position().x, 2.f);
  EXPECT_FALSE(fresh.alive());
}

// --- destroyed targets -------------------------------------------------------

TEST_F(TweenTest, TweensOfDestroyedObjectsAreDroppedSilently) {
  auto o = make(), p = make("p"), q = make("q");
  auto fail = [&] { ADD_FAILURE() << "callback of a dropped tween"; };
  tw.move(o.get(), {1, 0, 0}, 1).onStart(fail).onComplete(fail);
  tw.move(p.get(), {1, 0, 0}, 1).delay(1).onStart(fail).onComplete(fail);
  tw.move(o.get(), {7, 0, 0}, 0).onStart(fail).onComplete(fail);
  // A live target among the dropped ones: its tween must still run in the same sweep.
  tw.move(q.get(), {2, 0, 0}, 0);
  // The object is only flagged here; the shared_ptr keeps its memory, so the scheduler can still
  // read the flag.
  o->markDestroyed();
  tw.update(0.1f);
  EXPECT_EQ(o->position(), (Vec3{}));
  EXPECT_EQ(q->position().x, 2.f);
  EXPECT_EQ(tw.countFor(o.get()), 0u);
  // p was alive during the update and its tween is still waiting out its delay.
  EXPECT_EQ(tw.countFor(p.get()), 1u);
  p->markDestroyed();
  // Removes tweens of flagged objects without an update, so no time passes and no callback runs.
  tw.dropDestroyed();
  EXPECT_EQ(tw.countFor(p.get()), 0u);
  EXPECT_EQ(tw.running(), 0u);
  // Gives a tween that was wrongly kept the time to run its failing callback.
  run(0.5f, 4);
}

TEST_F(TweenTest, CallbackDestroyingALaterTargetDropsItsTween) {
  auto a = make("a"), b = make("b");
  // b is flagged after the sweep has begun, so the target has to be checked when its tween's turn
  // comes, not once at the start of the update.
  tw.move(a.get(), {1, 0, 0}, 0).onComplete([&] { b->markDestroyed(); });
  tw.move(b.get(), {1, 0, 0}, 0).onComplete([&] { ADD_FAILURE(); });
  tw.update(0.1f);
  EXPECT_EQ(b->position(), (Vec3{}));
  EXPECT_EQ(tw.running(), 0u);
}

// --- loops -------------------------------------------------------------------

TEST_F(TweenTest, PingPongForEverSwingsBetweenStartAndEnd) {
  auto o = make();
  bool completed = false;
  Tween t = tw.move(o.get(), {10, 0, 0}, 1)
                .ease(Ease::Linear)
                .loops(-1, LoopType::PingPong)
                .onComplete([&] { completed = true; });
  tw.update(0);
  tw.update(0.5f);
  EXPECT_FLOAT_EQ(o->position().x, 5);
  tw.update(0.75f);  // past the end, on the way back
  // 1.25 s is 0.25 into the second play, which runs backwards: 10 - 2.5 = 7.5.
  EXPECT_FLOAT_EQ(o->position().x, 7.5f);
  run(0.25f, 404);  // 102.25 s in: on the way out again
  // The 102 whole plays done are an even number, so this one runs outwards: 0.25 * 10 = 2.5. The
  // tolerance is wider because rounding adds up over some 400 frames.
  EXPECT_NEAR(o->position().x, 2.5f, 1e-3f);
  EXPECT_TRUE(t.alive());
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, FiniteLoopsEndExactlyAndCompleteOnce) {
  struct Case {
    LoopType type;
    int count;
    float endX;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 10},
      {LoopType::PingPong, 2, 0},  // there and back
      {LoopType::PingPong, 3, 10},
      {LoopType::None, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " count " << c.count);
    Tweens local;
    auto o = make();
    int completes = 0;
    local.move(o.get(), {10, 0, 0}, 1)
        .ease(Ease::Linear)
        .loops(c.count, c.type)
        .onComplete([&] { ++completes; });
    local.update(0);
    // A play takes four steps of 0.25 s, so this stops at count - 0.5 seconds. For count 3 that is
    // 10 steps, or 2.5 s. Half way is x 5 whichever direction the play has.
    for (int i = 0; i < 4 * (c.count - 1) + 2; ++i)
      local.update(0.25f);  // half a play before the end
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(o->position().x, 5);
    local.update(0.3f);
    local.update(0.3f);
    // An even number of ping-pong plays ends back at the start, an odd number at the target.
    EXPECT_EQ(o->position().x, c.endX);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, RestartBeginsEachPlayFromTheStart) {
  auto o = make();
  tw.move(o.get(), {8, 0, 0}, 1).ease(Ease::Linear).loops(3, LoopType::Restart);
  tw.update(0);
  tw.update(1.25f);
  // The 0.25 s beyond the first play carry over into the second: 8 * 0.25 = 2.
  EXPECT_FLOAT_EQ(o->position().x, 2);
}

// --- eases -------------------------------------------------------------------

const Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,      Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,   Ease::OutExpo,    Ease::InOutExpo,    Ease::InCirc,
    Ease::OutCirc,   Ease::InOutCirc, Ease::InBack,     Ease::OutBack,      Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(Ease, EveryEaseIsPinnedAtItsEndsAndKnownByItsName) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(easeName(e));
    // Exact at both ends, since tweens are expected to begin and land on their values without
    // rounding.
    EXPECT_EQ(applyEase(e, 0.f), 0.f);
    EXPECT_EQ(applyEase(e, 1.f), 1.f);
    EXPECT_EQ(easeFromName(easeName(e)), e);
  }
}

TEST(Ease, InAndOutMirrorEachOtherAndInOutIsPointSymmetric) {
  // Families in enum order: in, out, in-out.
  for (int f = 0; f < 10; ++f) {
    // The casts depend on the order of the enum: f = 0 gives 1, 2, 3 and f = 9 gives 28, 29, 30.
    // An ease inserted among them would break the grouping.
    Ease in = Ease(1 + 3 * f), out = Ease(2 + 3 * f), inOut = Ease(3 + 3 * f);
    SCOPED_TRACE(easeName(in));
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f}) {
      // An out ease is its in ease turned about the centre. For the quadratic pair at t = 0.3:
      // 0.09 + 0.91 = 1.
      EXPECT_NEAR(applyEase(in, t) + applyEase(out, 1 - t), 1.f, 1e-5f) << t;
      EXPECT_NEAR(applyEase(inOut, t) + applyEase(inOut, 1 - t), 1.f, 1e-5f) << t;
    }
    // In eases start slow, out eases start fast.
    EXPECT_LT(applyEase(in, 0.3f), 0.3f);
    EXPECT_GT(applyEase(out, 0.3f), 0.3f);
    EXPECT_NEAR(applyEase(inOut, 0.5f), 0.5f, 1e-5f);
  }
  EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.3f), 0.3f);
}

TEST(Ease, CurvesHaveTheirCharacter) {
  EXPECT_FLOAT_EQ(applyEase(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(applyEase(Ease::OutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(applyEase(Ease::InQuint, 0.5f), 1 / 32.f);
  // Back and elastic curves leave the range 0 to 1 on the way, so a tweened value may pass its
  // start or its end. Code that uses the result must not count on that range.
  EXPECT_LT(applyEase(Ease::InBack, 0.2f), 0.f);
  EXPECT_GT(applyEase(Ease::OutBack, 0.7f), 1.f);
  EXPECT_GT(applyEase(Ease::OutElastic, 0.15f), 1.f);
  EXPECT_FLOAT_EQ(applyEase(Ease::OutBounce, 1 / 2.75f), 1.f);  // first touch-down
}

TEST(Ease, NamesAreReadInEveryUsualSpelling) {
  const std::pair<const char*, std::optional<Ease>> cases[] = {
      {"linear", Ease::Linear},         {"Linear", Ease::Linear},
      {"outBounce", Ease::OutBounce},   {"OutBounce", Ease::OutBounce},
      {"easeOutBounce", Ease::OutBounce}, {"out-bounce", Ease::OutBounce},
      {"EASEINOUTQUAD", Ease::InOutQuad}, {"in_out_elastic", Ease::InOutElastic},
      {"bounce", std::nullopt},         {"", std::nullopt},
      {"ease", std::nullopt},
  };
  for (auto& [name, want] : cases) {
    SCOPED_TRACE(name);
    // Case, hyphens, underscores and a leading "ease" make no difference. A family without a
    // direction, such as "bounce", is ambiguous and gives no ease, and neither does "ease" with
    // nothing after it.
    EXPECT_EQ(easeFromName(name), want);
  }
}

TEST(Ease, SecondLibraryNumbers) {
  const std::pair<int, std::optional<Ease>> cases[] = {
      {0, Ease::InQuad},     {12, Ease::InSine},    {21, Ease::Linear},
      {22, Ease::OutBack},   {23, Ease::InBounce},  {27, Ease::OutBack},
      {31, Ease::InOutElastic}, {32, std::nullopt}, {-1, std::nullopt},
  };
  for (auto& [n, want] : cases) {
    SCOPED_TRACE(n);
    // This numbering is not the enum's own, so a plain cast would pick the wrong curve. Two
    // numbers may share an ease, as 22 and 27 do, and numbers outside the table, here -1 and 32,
    // give nothing.
    EXPECT_EQ(easeFromNumber(n), want);
  }
}

// --- the kinds of tween ------------------------------------------------------

TEST_F(TweenTest, MoveXAndMoveYRunSideBySide) {
  auto o = make();
  o->setPosition({1, 2, 3});
  tw.moveX(o.get(), 5, 1);
  tw.moveY(o.get(), -4, 0.5f);
  // 1.2 s of counted time: the y tween ends half way through the x tween, which must then leave y
  // at -4.
  run(0.3f, 5);
  EXPECT_EQ(o->position(), (Vec3{5, -4, 3}));
}

TEST_F(TweenTest, MovesAlongOneAxisKeepTheOtherCoordinatesOnTheWay) {
  // On a root and under a turned, scaled parent; both axes at once, so
  // each sees the other's writes.
  for (bool parented : {false, true}) {
    auto parent = make("parent"), o = make();
    parent->setPosition({1, 1, 0});
    parent->setLocalEuler({0, 0, 90});
    parent->setLocalScale({2, 2, 1});
    if (parented) o->setParent(parent.get());
    // Set after the parent, and in world space, so both rounds start from the same place. Under a
    // parent turned by 90 degrees, world x lies along the local y axis, so writing one local
    // coordinate alone would move the object the wrong way.
    o->setPosition({1, 2, 3});
    tw.moveX(o.get(), 5, 1).ease(Ease::Linear);
    tw.moveY(o.get(), -4, 1).ease(Ease::Linear);
    run(0.25f, 3);  // the start frame, then half way
    Vec3 p = o->position();
    EXPECT_NEAR(p.x, 3, 1e-4f) << (parented ? "parented" : "root");
    EXPECT_NEAR(p.y, -1, 1e-4f) << (parented ? "parented" : "root");
    EXPECT_NEAR(p.z, 3, 1e-4f) << (parented ? "parented" : "root");
  }
}

TEST_F(TweenTest, ACallbackStaysWithItsTweenWhenSlotsAreReused) {
  auto o = make();
  // Queued and killed before any update; the next frame frees its slot together with the callback
  // stored for it.
  tw.move(o.get(), {1, 0, 0}, 1).onComplete([&] { calls.push_back("killed"); }).kill();
  run(0.1f, 1);
  tw.move(o.get(), {2, 0, 0}, 0);  // takes the killed one's slot, with no callback
  tw.move(o.get(), {3, 0, 0}, 0.5f).onComplete([&] { calls.push_back("later"); });
  run(0.1f, 8);
  EXPECT_EQ(calls, (std::vector<std::string>{"later"}));
}

TEST_F(TweenTest, ScaleAndScaleX) {
  auto o = make(), p = make("p");
  p->setLocalScale({2, 3, 4});
  tw.scale(o.get(), {0.5f, 2, 1}, 1);
  tw.scaleX(p.get(), 7, 1);
  run(0.3f, 5);
  EXPECT_EQ(o->localScale(), (Vec3{0.5f, 2, 1}));
  // Only x is written: y and z keep the parts of a scale that was uneven to begin with.
  EXPECT_EQ(p->localScale(), (Vec3{7, 3, 4}));
}

TEST_F(TweenTest, PunchShakesAroundTheStartAndEndsExactlyOnIt) {
  struct Case {
    float elasticity;
    bool swingsBack;
  };
  for (Case c : {Case{0.f, false}, Case{1.f, true}, Case{0.3f, true}}) {
    SCOPED_TRACE(c.elasticity);
    Tweens local;
    auto o = make();
    // Not a scale of 1, so a punch that swung about 1 instead of the object's own scale would be
    // caught.
    const Vec3 start{1.3f, 0.7f, 1};
    o->setLocalScale(start);
    bool completed = false;
    local.punchScale(o.get(), {0.5f, 0.5f, 0}, 0.9f, 6, c.elasticity).onComplete([&] {
      completed = true;
    });
    float hi = start.x, lo = start.x;
    // The bound only keeps a punch that never completes from hanging the test: 200 frames are
    // about 1.67 s, and the punch lasts 0.9 s.
    for (int i = 0; i < 200 && !completed; ++i) {
      local.update(1 / 120.f);
      hi = std::max(hi, o->localScale().x);
      lo = std::min(lo, o->localScale().x);
      // The punch has no z part, so z must not move at all.
      EXPECT_EQ(o->localScale().z, 1.f);
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(o->localScale(), start);
    EXPECT_GT(hi, start.x + 0.3f);
    if (c.swingsBack) {
      // The backswing grows with elasticity, and so does the limit: 0.05 for 1 and 0.015 for 0.3.
      // With elasticity 0 the scale never drops below its start.
      EXPECT_LT(lo, start.x - 0.05f * c.elasticity);
    } else {
      EXPECT_GE(lo, start.x);
    }
  }
}

TEST_F(TweenTest, JumpArcsAboveTheLineAndLandsExactly) {
  for (bool snap : {false, true}) {
    SCOPED_TRACE(snap);
    Tweens local;
    auto o = make();
    const Vec3 from{1, 2, 0}, end{7.3f, -2.6f, 0.5f};
    o->setPosition(from);
    local.jump(o.get(), end, 2.f, 3, 1.5f, snap).ease(Ease::Linear);
    local.update(0);
    float highest = -1e9f;
    // 30 frames of 0.05 s make up the 1.5 s; the last one is left for the landing check after the
    // loop.
    for (int frame = 1; frame < 30; ++frame) {
      local.update(0.05f);
      Vec3 p = o->position();
      float u = frame * 0.05f / 1.5f;
      // The height of the straight line between the two ends at this moment; the hops are measured
      // from it.
      float line = from.y + (end.y - from.y) * u;
      if (snap) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
      } else {
        EXPECT_GE(p.y, line - 1e-4f) << frame;
        EXPECT_NEAR(p.x, from.x + (end.x - from.x) * u, 1e-4f);
        // Three hops in 30 frames take ten each, so the tops fall on frames 5, 15 and 25.
        if (frame == 5 || frame == 15 || frame == 25) {  // the top of each hop
          EXPECT_NEAR(p.y - line, 2.f, 1e-3f) << frame;
        }
      }
      highest = std::max(highest, p.y);
    }
    // The first top is at 2 - 4.6 / 6 + 2, about 3.23. Snapping rounds that to 3, which just meets
    // the limit.
    EXPECT_GE(highest, from.y + 1.f);
    local.update(0.05f);
    // Snapping applies on the way only: the landing is the exact end, fractions included.
    EXPECT_EQ(o->position(), end);
  }
}

TEST_F(TweenTest, RotateTakesTheShortWayOnEachAxis) {
  struct Case {
    Vec3 from, to;
    Vec3 half;  // euler() half way, linear
  };
  const Case cases[] = {
      {{0, 0, 350}, {0, 0, 10}, {0, 0, 0}},
      {{0, 0, 10}, {0, 0, 350}, {0, 0, 0}},
      {{0, 0, 170}, {0, 0, -170}, {0, 0, 180}},
      {{0, 0, 0}, {0, 0, 90}, {0, 0, 45}},
      {{0, 340, 0}, {0, 20, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.z << " -> " << c.to.z << " y " << c.from.y);
    Tweens local;
    auto o = make();
    o->setEuler(c.from);
    local.rotate(o.get(), c.to, 1).ease(Ease::Linear);
    local.update(0);
    local.update(0.5f);
    Vec3 e = o->euler();
    // Compared as a difference of angles, because 359.999 and 0 are the same direction but far
    // apart as numbers.
    EXPECT_NEAR(deltaDegrees(e.y, c.half.y), 0, 1e-3f);
    EXPECT_NEAR(deltaDegrees(e.z, c.half.z), 0, 1e-3f);
    local.update(0.6f);
    e = o->euler();
    EXPECT_EQ(e.z, normalizeDegrees(c.to.z));
    EXPECT_EQ(e.y, normalizeDegrees(c.to.y));
  }
}

TEST_F(TweenTest, RotateByZAddsTheAngleInBothSpaces) {
  for (Space s : {Space::Local, Space::World}) {
    SCOPED_TRACE(int(s));
    Tweens local;
    auto o = make();
    o->setEuler({0, 0, 30});
    // Two full turns, which must not be shortened as rotate does: a quarter of 720 is 180, so z
    // reads 30 + 180 = 210.
    local.rotateBy(o.get(), {0, 0, 720}, 1, s).ease(Ease::Linear);
    local.update(0);
    local.update(0.25f);
    EXPECT_NEAR(o->euler().z, 210, 1e-3f);
    local.update(0.25f);
    EXPECT_NEAR(o->euler().z, 30, 1e-3f);  // a full turn later
    local.update(0.6f);
    EXPECT_EQ(o->euler().z, 30.f);
  }
}

TEST_F(TweenTest, RotateByTurnsAboutOwnOrWorldAxes) {
  auto axis = [](GameObject& o, Vec3 v) { return o.worldRotation().rotate(v); };
  struct Case {
    Vec3 startEuler, by;
    Space space;
    Vec3 probe, want;  // a local direction and where it should point
  };
  const Case cases[] = {
      // Mirrored sprite: its own z axis points away from the camera.
      {{0, 180, 0}, {0, 0, 90}, Space::Local, {1, 0, 0}, {0, 1, 0}},
      {{0, 180, 0}, {0, 0, 90}, Space::World, {1, 0, 0}, {0, -1, 0}},
      {{0, 0, 90}, {90, 0, 0}, Space::World, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 90}, {90, 0, 0}, Space::Local, {0, 1, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "space " << int(c.space) << " by " << c.by.x << "," << c.by.z);
    Tweens local;
    auto o = make();
    o->setEuler(c.startEuler);
    local.rotateBy(o.get(), c.by, 0.5f, c.space);
    for (int i = 0; i < 4; ++i) local.update(0.2f);
    // In local space the added turn acts on the probe before the start rotation, in world space
    // after it. For the mirrored sprite, {1, 0, 0} becomes {0, 1, 0} in the first case and {0, -1,
    // 0} in the second.
    Vec3 got = axis(*o, c.probe);
    EXPECT_NEAR(got.x, c.want.x, 1e-4f);
    EXPECT_NEAR(got.y, c.want.y, 1e-4f);
    EXPECT_NEAR(got.z, c.want.z, 1e-4f);
  }
}

TEST_F(TweenTest, FadeTakesTheSpriteAlphaFromWhereItIs) {
  Engine engine("", "");  // owns the object, so its destroy frees the sprite with it
  GameObject* o = engine.create("o");
  auto* sr = o->addComponent<SpriteRenderer>();
  sr->setColor({1, 0.5f, 0.25f, 0.8f});
  tw.fade(o, 0, 1).ease(Ease::Linear);
  tw.update(0);
  tw.update(0.5f);
  // Half way from 0.8 to 0 is 0.4; a fade that assumed a full alpha of 1 would give 0.5.
  EXPECT_FLOAT_EQ(sr->color().a, 0.4f);
  tw.update(0.6f);
  EXPECT_EQ(sr->color(), (Color{1, 0.5f, 0.25f, 0}));
}

TEST_F(TweenTest, InitCountsAndKeepsRunningTweens) {
  auto o = make();
  EXPECT_FALSE(tw.initialised());
  // Started before init, so a tween needs no init to be queued, and a later init must not drop it.
  tw.move(o.get(), {1, 0, 0}, 1);
  tw.init();
  tw.init();
  EXPECT_TRUE(tw.initialised());
  EXPECT_EQ(tw.initCount(), 2);
  EXPECT_EQ(tw.running(), 1u);
}

TEST_F(TweenTest, ClearFromACallbackStopsEverything) {
  auto a = make("a"), b = make("b");
  Tween behind = tw.move(b.get(), {5, 0, 0}, 1);
  tw.move(a.get(), {1, 0, 0}, 0).onComplete([&] { tw.clear(); });
  // Next in the same sweep, it would run at once if clear took effect only after the update.
  tw.move(b.get(), {9, 0, 0}, 0).onComplete([&] { ADD_FAILURE(); });
  tw.update(0.1f);
  EXPECT_EQ(tw.running(), 0u);
  EXPECT_FALSE(behind.alive());
  EXPECT_EQ(tw.countFor(b.get()), 0u);
  // The scheduler has to stay usable after a clear made from inside its own update.
  tw.move(a.get(), {2, 0, 0}, 0);
  tw.update(0.1f);
  EXPECT_EQ(a->position().x, 2.f);
}

// Callbacks live inline or on the heap by size; either way what they capture
// is released once, when they have run or their tween is gone.
TEST_F(TweenTest, CallbacksReleaseWhatTheyCaptureOnceWhetherSmallOrLarge) {
  auto o = make();
  auto token = std::make_shared<int>(0);
  struct Large {
    std::shared_ptr<int> token;
    char padding[96];
    void operator()() const { ++*token; }
  };
  auto small = [token] { ++*token; };
  // Makes sure the two callables really take the two storage paths; if the inline size changed,
  // the test would otherwise stop covering one of them.
  static_assert(sizeof(small) <= Callback::kInlineSize && sizeof(Large) > Callback::kInlineSize);
  tw.move(o.get(), {1, 0, 0}, 0.1f).onStart(small).onComplete(Large{token, {}});
  Tween killed = tw.move(o.get(), {2, 0, 0}, 1).onComplete(Large{token, {}}).onStart(small);
  tw.move(o.get(), {3, 0, 0}, 0).onComplete(std::function<void()>());  // empty: nothing to call
  EXPECT_EQ(token.use_count(), 6);  // here, in `small` and in four callbacks
  killed.kill();
  run(0.1f, 3);
  // Just the start and the completion of the first tween: the killed one calls neither of its
  // callbacks.
  EXPECT_EQ(*token, 2);
  EXPECT_EQ(token.use_count(), 2);
}

// --- the second library --------------------------------------------------------

TEST_F(TweenTest, SecondLibraryEaseTypes) {
  struct Case {
    const char* what;
    ArgValue ease;
    Ease want;
  };
  const Case cases[] = {
      {"21 is linear", 21.f, Ease::Linear},
      {"23 is in-bounce", 23.f, Ease::InBounce},
      {"by name", std::string("easeInOutSine"), Ease::InOutSine},
      {"spring", std::string("spring"), Ease::OutBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tweens local;
    auto o = make();
    rotateTo(local, o.get(), {{"z", 90.f}, {"time", 2.f}, {"easetype", c.ease}});
    local.update(0);
    local.update(0.6f);
    // 0.6 s of 2 s is a progress of 0.3, so the linear case stands at 27 degrees.
    EXPECT_NEAR(wrapDegrees(o->euler().z), 90 * applyEase(c.want, 0.3f), 1e-3f);
    local.update(1.5f);
    EXPECT_EQ(o->euler().z, 90.f);
    EXPECT_EQ(local.running(), 0u);
  }
}

TEST_F(TweenTest, SecondLibraryRotateToPingPongSwingsForEver) {
  auto o = make();
  o->setEuler({0, 180, 10});
  // No loop count is given: the loop type alone makes it run without end.
  Tween t = rotateTo(
      tw, o.get(),
      {{"z", 60.f}, {"time", 1.f}, {"looptype", std::string("pingpong")}, {"easetype", 21.f}});
  tw.update(0);
  tw.update(1.f);
  EXPECT_NEAR(o->euler().z, 60, 1e-3f);
  EXPECT_EQ(o->euler().y, 180.f);  // only z turns
  tw.update(0.5f);
  // Half way back from 60 to 10, at 1.5 s.
  EXPECT_NEAR(o->euler().z, 35, 1e-3f);
  run(0.5f, 198);  // 100.5 s in: on the way out
  EXPECT_NEAR(o->euler().z, 35, 1e-2f);
  run(0.5f, 1);
  EXPECT_NEAR(o->euler().z, 60, 1e-2f);
  run(0.5f, 2);
  // 102 s in, an even number of plays, so it is back at its start angle.
  EXPECT_NEAR(o->euler().z, 10, 1e-2f);
  EXPECT_TRUE(t.alive());
}

TEST_F(TweenTest, SecondLibraryRotateByAddsWithDelayAndLoops) {
  auto o = make(), p = make("p");
  o->setEuler({0, 0, 30});
  rotateBy(tw, o.get(),
           {{"z", 90.f}, {"time", 1.f}, {"delay", 0.5f}, {"easetype", std::string("linear")}});
  rotateBy(tw, p.get(),
           {{"z", 40.f}, {"time", 1.f}, {"looptype", std::string("loop")}, {"easetype", 21.f}});
  tw.update(0);
  tw.update(0.5f);
  EXPECT_EQ(o->euler().z, 30.f);  // the delay has just run out
  tw.update(0.5f);
  // 0.5 s after the delay ran out, half of the 90 degrees has been added: 30 + 45 = 75.
  EXPECT_NEAR(o->euler().z, 75, 1e-3f);
  tw.update(0.75f);
  EXPECT_EQ(o->euler().z, 120.f);
  // This loop starts again from the start angle instead of adding up: 0.75 * 40 = 30, where an
  // adding one would read 70.
  EXPECT_NEAR(p->euler().z, 30, 1e-3f);  // 1.75 s: second play, three quarters in
  EXPECT_EQ(tw.countFor(p.get()), 1u);
}

}  // namespace
}  // namespace platform
