// Answers to a finger that only the picture shows: a touch nothing takes
// going to the picture under it, and the lift, glide and jiggle drawn over
// objects that stay where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "platform/engine.h"

namespace platform {
namespace {

std::map<std::string, int> g_touched;

class Picture : public PictureReply {
 public:
  SUGARPLUM_TYPE()
  void touched() override { ++g_touched[gameObject()->name()]; }
};
SUGARPLUM_COMPONENT(Picture, "TestPicture")

class TouchAnswersTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_touched.clear();
  }
  GameObject* obj(const std::string& n) { return engine_->findAny(n); }
  double now() const { return engine_->time(); }
  // Where each drawing of `name` is drawn, in draw order: its corners and tint.
  std::vector<Drawable> drawn(const std::string& name) {
    std::vector<Drawable> all, out;
    engine_->drawList(all);
    for (const Drawable& d : all)
      if (d.object->name() == name) out.push_back(d);
    return out;
  }
};

void expectCorners(const Drawable& d, Vec3 bottomLeft, Vec3 topRight, float tol = 1e-4f) {
  EXPECT_NEAR(d.corners[0].x, bottomLeft.x, tol);
  EXPECT_NEAR(d.corners[0].y, bottomLeft.y, tol);
  EXPECT_NEAR(d.corners[2].x, topRight.x, tol);
  EXPECT_NEAR(d.corners[2].y, topRight.y, tol);
}

// --- a touch nothing takes -------------------------------------------------------

TEST_F(TouchAnswersTest, ATouchNothingTakesGoesToThePictureUnderTheFinger) {
  // The picture P (order 1, no collider of its own that is on) under the
  // finger, and another object there.
  struct Case {
    const char* what;
    const char* other;  // an object at the finger, or empty
    const char* picture = R"("flipX": false)";
    int touched = 1;
  } cases[] = {
      {"nothing else", ""},
      {"a bare collider above", R"({"name": "X", "sprite": "box", "order": 5, "collider": true})"},
      {"a bare background", R"({"name": "X", "sprite": "box", "scale": 8, "order": -10, "collider": true})"},
      {"its own collider off: an item not awake yet", "", R"("collider": {"enabled": false})"},
      {"a button above", R"({"name": "X", "sprite": "box", "order": 5, "button": {}})", R"("flipX": false)", 0},
      {"an item to drag below it", R"({"name": "X", "sprite": "box", "order": 0, "collider": true,
          "components": [{"type": "Probe"}]})", R"("flipX": false)", 0},
      {"a bite input on the background", R"({"name": "X", "sprite": "box", "scale": 8, "order": -10,
          "collider": true, "components": [{"type": "Probe"}]})", R"("flipX": false)", 0},
      {"hidden", "", R"("scale": 0)", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string other = *c.other ? std::string(c.other) + "," : "";
    scene(0, R"({"objects": [)" + other + R"({"name": "P", "sprite": "box", "order": 1, )" + c.picture +
                 R"(, "components": [{"type": "TestPicture"}]}]})");
    start();
    g_touched.clear();
    pointer(true, {0.1f, 0.1f, 0});
    EXPECT_EQ(g_touched["P"], c.touched);
    pointer(true, {0.3f, 0.1f, 0});
    pointer(false, {0.3f, 0.1f, 0});
    EXPECT_EQ(g_touched["P"], c.touched) << "answered again while held or let go";
  }
}

TEST_F(TouchAnswersTest, OnlyTheTopmostPictureAnswers) {
  scene(0, R"({"objects": [
    {"name": "Low", "sprite": "box", "order": 1, "components": [{"type": "TestPicture"}]},
    {"name": "High", "sprite": "box", "order": 2, "components": [{"type": "TestPicture"}]}]})");
  start();
  pointer(true, {0, 0, 0});
  pointer(false, {0, 0, 0});
  EXPECT_EQ(g_touched, (std::map<std::string, int>{{"High", 1}}));
}

// --- drawn answers -----------------------------------------------------------------

class DrawnAnswersTest : public TouchAnswersTest {
 protected:
  void SetUp() override {
    TouchAnswersTest::SetUp();
    // A 1 x 1 item at (1, 1) with a half-size label on it, and an object apart.
    scene(0, R"({"objects": [
      {"name": "Item", "sprite": "box", "position": [1, 1, 0], "order": 2, "collider": true, "children": [
        {"name": "Label", "sprite": "box", "scale": 0.5, "order": 3}]},
      {"name": "Cup", "sprite": "box", "position": [1, 1.2, 0], "order": 4},
      {"name": "Apart", "sprite": "box", "position": [-2, -2, 0], "order": 5}]})");
    start();
  }
  void frames(float seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) engine_->frame();
  }
  DrawEffects& fx() { return engine_->drawEffects; }
};

TEST_F(DrawnAnswersTest, ALiftedItemIsDrawnLargerOverASoftShadowAndSettlesBack) {
  fx().lift(*obj("Item"), now());
  frames(DrawEffects::kLiftTime);
  float k = 1 + DrawEffects::kLiftGrow;
  // Item and label grow about the item's position; nothing else changes.
  std::vector<Drawable> item = drawn("Item");
  ASSERT_EQ(item.size(), size_t(1 + DrawEffects::kShadowLayers));
  expectCorners(item.back(), {1 - 0.5f * k, 1 - 0.5f * k, 0}, {1 + 0.5f * k, 1 + 0.5f * k, 0});
  expectCorners(drawn("Label")[0], {1 - 0.25f * k, 1 - 0.25f * k, 0}, {1 + 0.25f * k, 1 + 0.25f * k, 0});
  expectCorners(drawn("Apart")[0], {-2.5f, -2.5f, 0}, {-1.5f, -1.5f, 0});
  // The shadow: dark, faint, down and to the right, drawn just under the item.
  std::vector<Drawable> all;
  engine_->drawList(all);
  auto at = std::find_if(all.begin(), all.end(), [](const Drawable& d) { return d.object->name() == "Item"; });
  for (int j = 0; j < DrawEffects::kShadowLayers; ++j, ++at) {
    EXPECT_EQ(at->color.r, 0);
    EXPECT_GT(at->color.a, 0);
    EXPECT_LT(at->color.a, DrawEffects::kShadowAlpha);
    EXPECT_GT(at->corners[0].x, item.back().corners[0].x);
    EXPECT_LT(at->corners[0].y, item.back().corners[0].y);
  }
  EXPECT_EQ(at->color.r, 1) << "the item itself comes right after its shadow";
  // Only the picture: the object, its box and what a finger hits stay.
  EXPECT_NEAR(obj("Item")->position().x, 1, 1e-6f);
  EXPECT_NEAR(obj("Item")->get<SpriteRenderer>()->bounds().max.x, 1.5f, 1e-6f);
  EXPECT_EQ(engine_->hitTest(engine_->camera.worldToScreen({1.53f, 1, 0})), nullptr);

  fx().settle(*obj("Item"), now());
  EXPECT_GT(fx().liftOf(*obj("Item"), now()), 0.99f) << "it settles, it does not drop";
  frames(DrawEffects::kSettleTime);
  EXPECT_EQ(fx().liftOf(*obj("Item"), now()), 0);
  ASSERT_EQ(drawn("Item").size(), 1u);
  expectCorners(drawn("Item")[0], {0.5f, 0.5f, 0}, {1.5f, 1.5f, 0});
}

TEST_F(DrawnAnswersTest, AnItemPutBackHomeIsDrawnGlidingFromWhereItWasLetGo) {
  fx().glideHome(*obj("Item"), {3, -1, 0}, now());
  expectCorners(drawn("Item")[0], {2.5f, -1.5f, 0}, {3.5f, -0.5f, 0});
  expectCorners(drawn("Label")[0], {2.75f, -1.25f, 0}, {3.25f, -0.75f, 0});
  frames(DrawEffects::kGlideTime / 2);
  EXPECT_LT(drawn("Item")[0].corners[0].x, 2.4f);
  frames(DrawEffects::kGlideTime / 2);
  expectCorners(drawn("Item")[0], {0.5f, 0.5f, 0}, {1.5f, 1.5f, 0});
}

TEST_F(DrawnAnswersTest, ATouchedPictureJigglesOnItsBaseWithWhatLiesOnIt) {
  GameObject* cup = obj("Cup");
  fx().jiggle(*obj("Item"), now(), std::span<GameObject* const>(&cup, 1));
  EXPECT_TRUE(fx().jiggling(*obj("Item"), now()));
  // At the touch it squashes: wider and lower, standing on its base (y 0.5).
  float w = DrawEffects::kJiggle;
  expectCorners(drawn("Item")[0], {1 - 0.5f * (1 + w), 0.5f, 0}, {1 + 0.5f * (1 + w), 0.5f + (1 - w), 0});
  // Its label and the cup on it go along about the same base; the rest stays.
  expectCorners(drawn("Label")[0], {1 - 0.25f * (1 + w), 0.5f + 0.25f * (1 - w), 0},
                {1 + 0.25f * (1 + w), 0.5f + 0.75f * (1 - w), 0});
  expectCorners(drawn("Cup")[0], {1 - 0.5f * (1 + w), 0.5f + 0.2f * (1 - w), 0},
                {1 + 0.5f * (1 + w), 0.5f + 1.2f * (1 - w), 0});
  expectCorners(drawn("Apart")[0], {-2.5f, -2.5f, 0}, {-1.5f, -1.5f, 0});
  frames(DrawEffects::kJigglePeriod / 2);
  EXPECT_GT(drawn("Item")[0].corners[2].y, 1.5f) << "then stretches up";
  frames(DrawEffects::kJiggleTime);
  EXPECT_FALSE(fx().jiggling(*obj("Item"), now()));
  expectCorners(drawn("Item")[0], {0.5f, 0.5f, 0}, {1.5f, 1.5f, 0});
  expectCorners(drawn("Cup")[0], {0.5f, 0.7f, 0}, {1.5f, 1.7f, 0});
}

}  // namespace
}  // namespace platform
