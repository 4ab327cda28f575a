// Eating: bites only on what is still to be seen of the sweet, what is left
// of it measured, the last scraps eaten at once, the buttons growing after
// the first bite, and every bite taken back at once.
#include "components/eating.h"

#include <gtest/gtest.h>

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "../platform/engine_fixture.h"
#include "frame/scene_flow.h"

namespace components {
namespace {

// A white disc filling a clear square picture, as the art is drawn: 192
// pixels to the unit.
void writeDisc(const std::string& path) {
  constexpr int kSize = 192;
  std::vector<unsigned char> px(size_t(kSize) * kSize * 4, 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float dx = float(x) + 0.5f - kSize / 2.f, dy = float(y) + 0.5f - kSize / 2.f;
      px[(size_t(y) * kSize + x) * 4 + 3] = dx * dx + dy * dy <= kSize * kSize / 4.f ? 255 : 0;
    }
  ASSERT_TRUE(stbi_write_png(path.c_str(), kSize, kSize, 4, px.data(), kSize * 4));
}

// A round sweet of radius 2 with a topping on it, a cherry on its right rim
// held by a narrow neck, a sprinkle on its own beside it, a gum drop down
// to the left with sugar on it that reaches past its edge, and a stick below
// the bites' orders; each bite is a disc of radius 0.5.
class EatingTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(dir_ / "art");
    writeDisc((dir_ / "art/disc.png").string());
    write("sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1, 1]},
      "disc": {"image": "art/disc.png", "size": [1, 1]}}})");
    scene(0, R"({"objects": [
      {"name": "Bg", "sprite": "box", "scale": 10, "order": -10, "collider": true,
       "components": [{"type": "EatScript"}, {"type": "EatRect"}]},
      {"name": "Stick", "sprite": "disc", "position": [0, -2.6, 0], "order": 0},
      {"name": "Sweet", "sprite": "disc", "scale": 4, "order": 1},
      {"name": "Topping", "sprite": "disc", "position": [1.5, 0, 0], "scale": 0.5, "order": 3},
      {"name": "Cherry", "sprite": "disc", "position": [2.25, 0, 0], "scale": 0.6, "order": 2},
      {"name": "Sprinkle", "sprite": "disc", "position": [-2.6, 2.6, 0], "scale": 0.2, "order": 2},
      {"name": "Gum", "sprite": "disc", "position": [-2.4, -2.2, 0], "scale": 0.6, "order": 2, "children": [
        {"name": "Sugar", "sprite": "disc", "position": [0.6, 0.6, 0], "scale": 0.4, "order": 3}]},
      {"name": "DepthMask", "sprite": "disc", "active": false, "order": 5, "cutsFrom": 1},
      {"name": "Container"},
      {"name": "EatSound", "audio": {"sound": "pop"}},
      {"name": "ReEat", "sprite": "box", "scale": 0}, {"name": "Back", "sprite": "box", "scale": 0}
    ]})");
    start();
    engine_->frame();
  }
  size_t bites() { return engine_->find("Container")->children().size(); }
  int crunches() { return engine_->find("EatSound")->get<platform::AudioSource>()->playCount(); }
  BiteInput& input() { return *engine_->find("Bg")->get<BiteInput>(); }
  BiteMarks& marks() { return *input().marks; }
  void tap(float x, float y) {
    pointer(true, {x, y, 0});
    pointer(false, {x, y, 0});
  }
};

TEST_F(EatingTest, OnlyATapOnWhatIsLeftOfTheSweetBites) {
  std::vector<bool> told;  // lastBiteOnSweet as `bitten` fires
  input().bitten.subscribe(DragEvent::make([&] { told.push_back(input().lastBiteOnSweet); }));
  struct Case {
    float x, y;
    bool bites;
    const char* what;
  } cases[] = {
      {0, 0, true, "the middle"},
      {0, 1.9f, true, "just inside the rim"},
      {1.6f, 1.6f, false, "a corner of its box, beside the round sweet"},
      {-2.3f, 0, false, "the air beside it"},
      {0, -2.6f, false, "the stick, which bites do not take"},
      {0.1f, 0.1f, false, "the hole of the first bite"},
      {1.5f, 0, true, "the topping on it"},
  };
  size_t expected = 0;
  for (auto& c : cases) {
    int before = crunches();
    tap(c.x, c.y);
    expected += c.bites;
    EXPECT_EQ(bites(), expected) << c.what;
    EXPECT_EQ(crunches() - before, c.bites ? 1 : 0) << c.what;
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), c.bites) << c.what;
  }
  EXPECT_EQ(told.size(), std::size(cases)) << "every tap is told, bite or not";
  EXPECT_FLOAT_EQ(marks().askedX, 1.5f) << "the last bite asked for is remembered";
  platform::GameObject* bite = engine_->find("Container")->child(0);
  EXPECT_TRUE(bite->activeSelf()) << "the copy of a hidden template shows";
}

TEST_F(EatingTest, WhatIsLeftIsMeasuredOnTheSweetsOwnPixels) {
  EXPECT_FLOAT_EQ(marks().left(), 1);
  tap(0, 0);
  // A bite of radius 0.5 out of a sweet of radius 2: a sixteenth of it.
  EXPECT_NEAR(marks().left(), 1 - 1 / 16.f, 0.01f);
  tap(1.5f, 0);
  EXPECT_NEAR(marks().left(), 1 - 2 / 16.f, 0.01f) << "the topping lies on the sweet: it adds nothing of its own";
  tap(-1.9f, 0);
  float rim = marks().left();
  EXPECT_GT(rim, 1 - 3 / 16.f) << "a bite over the rim takes only what it covers of the sweet";
  EXPECT_LT(rim, 1 - 2 / 16.f - 0.01f);
}

TEST_F(EatingTest, AScrapABiteCutsOffGoesWithItAndAPieceOfItsOwnStays) {
  const SweetCover& before = marks().measure();
  ASSERT_TRUE(before.showsAt(2.45f, 0));
  float whole = marks().left();
  // Through the neck: what is left of the cherry hangs on nothing.
  tap(1.7f, 0);
  const SweetCover& after = marks().measure();
  EXPECT_FALSE(after.showsAt(2.45f, 0)) << "the cherry's far side goes with the bite";
  EXPECT_FALSE(after.showsAt(2.3f, 0.2f));
  EXPECT_TRUE(after.showsAt(1.5f, 0.8f)) << "the sweet beside the bite stays";
  EXPECT_TRUE(after.showsAt(-2.6f, 2.6f)) << "the sprinkle was never part of a bitten piece";
  EXPECT_GT(marks().left(), whole - 0.1f);
  EXPECT_EQ(crunches(), 1) << "one bite, one crunch";
}

TEST_F(EatingTest, WhatSitsOnAnEatenPieceGoesWithItUntilRe) {
  auto sugar = [&] { return engine_->find("Sugar")->get<platform::SpriteRenderer>()->color().a; };
  tap(-2.4f, -2.2f);  // the whole gum drop, and the sugar over it
  EXPECT_FALSE(marks().measure().showsAt(-2.4f, -2.2f));
  EXPECT_EQ(sugar(), 0) << "the sugar past the gum's edge is not left in the air";
  EXPECT_FALSE(marks().measure().showsAt(-1.98f, -1.78f));
  EXPECT_TRUE(marks().measure().showsAt(-2.6f, 2.6f)) << "the sprinkle sits on nothing that was eaten";
  frame::takeBitesBack(*frame::row(16));
  engine_->frame();
  engine_->frame();
  EXPECT_EQ(sugar(), 1) << "made whole again, sugar and all";
  EXPECT_TRUE(marks().measure().showsAt(-1.98f, -1.78f));
}

TEST_F(EatingTest, TheLastScrapsGoAtOnceAndReTakesEveryBiteBack) {
  int gone = 0;
  marks().allGone.subscribe(DragEvent::make([&] { ++gone; }));
  // Bites on a grid half a bite apart eat it all up, and more taps follow.
  for (float y = -2; y <= 2.01f; y += 0.5f)
    for (float x = -2; x <= 2.01f; x += 0.5f) {
      float before = marks().left();
      tap(x, y);
      EXPECT_LE(marks().left(), before);
      if (gone == 0) EXPECT_GE(marks().left(), BiteMarks::kAllGone) << x << ", " << y;
    }
  EXPECT_EQ(gone, 1) << "told once";
  EXPECT_EQ(marks().left(), 0) << "the last scraps go with the sweet";
  int crunched = crunches();
  size_t marked = bites();
  tap(0, 0);
  tap(1.9f, 0);
  EXPECT_EQ(crunches(), crunched) << "nothing is left to bite";
  EXPECT_EQ(bites(), marked);

  frame::takeBitesBack(*frame::row(16));
  engine_->frame();
  engine_->frame();
  EXPECT_EQ(bites(), 0u);
  EXPECT_FLOAT_EQ(marks().left(), 1) << "made whole again";
  tap(0, 0);
  EXPECT_EQ(bites(), 1u) << "after Re new bites land again";
  for (float y = -2; y <= 2.01f; y += 0.5f)
    for (float x = -2; x <= 2.01f; x += 0.5f) tap(x, y);
  EXPECT_EQ(gone, 2) << "eaten up again, told again";
}

TEST_F(EatingTest, TheFirstBiteSoonGrowsTheButtons) {
  tap(0, 5);
  seconds(3.1f);
  EXPECT_EQ(engine_->find("ReEat")->localScale().x, 0) << "a bite off the sweet grows nothing";
  tap(1, 1);
  tap(-1, 1);
  seconds(0.4f);
  EXPECT_EQ(engine_->find("ReEat")->localScale().x, 0);
  seconds(1.2f);
  EXPECT_NEAR(engine_->find("ReEat")->localScale().x, 0.7f, 1e-4f);
  EXPECT_NEAR(engine_->find("Back")->localScale().x, 0.8f, 1e-4f);
  EXPECT_EQ(crunches(), 2);
}

}  // namespace
}  // namespace components
