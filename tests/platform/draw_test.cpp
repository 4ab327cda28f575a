// The core's scene walk against a backend that only writes down what it is
// asked: which quads, in which order, and how cut-outs use layers.
#include "platform/draw.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace platform {
namespace {

// One white pixel.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\x1f\x15\xc4\x89\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\xf8\x0f\x04\x00\x09\xfb\x03\xfd\xfb\x5e"
    "\x6b\x2b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    68);

// Sprites are told apart by their tint's red channel: 'A' + red - 1.
struct Recorder final : DrawBackend {
  std::vector<std::string> calls;
  int textures = 0, made = 0;
  ByteOrder pixelOrder() const override { return ByteOrder::Rgba; }
  TextureRef makeTexture(int, int, const unsigned char*, std::string&) override {
    ++textures, ++made;
    return reinterpret_cast<TextureRef>(this);
  }
  void freeTexture(TextureRef) override { --textures; }
  void beginView(const ViewRect&, Tint) override { calls.push_back("view"); }
  void drawQuad(TextureRef, const Vec2[4], Tint t) override { calls.push_back(std::string(1, char('A' + t.r - 1))); }
  void endView() override { calls.push_back("end"); }
  void pushLayer() override { calls.push_back("layer"); }
  void eraseLayers(int count, TextureRef, const Vec2[4], Tint t) override {
    calls.push_back("cut " + std::string(1, char('A' + t.r - 1)) + " x" + std::to_string(count));
  }
  void paintLayers(int count, TextureRef, const Vec2[4], Tint t) override {
    calls.push_back("paint " + std::string(1, char('A' + t.r - 1)) + " x" + std::to_string(count));
  }
  void flattenLayers() override { calls.push_back("flatten"); }
  void present() override {}
};

class DrawTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(dir_ / "art");
    write("art/dot.png", kPng);
    write("sprites.json", R"({"sprites": {"dot": {"image": "art/dot.png", "size": [1, 1]}}})");
    write("particles.json", R"({"presets": {}})");
  }
  // A sprite named by `letter`, of sorting order `order`, cutting from `from`
  // when given (or painting onto it, with `how` "onlyOver").
  static std::string sprite(char letter, int order, std::optional<int> from = {}, const char* how = "cutsFrom") {
    return std::string(R"({"name": ")") + letter + R"(", "sprite": "dot", "order": )" + std::to_string(order) +
           R"(, "color": [)" + std::to_string((letter - 'A' + 1) / 255.0) + ", 1, 1, 1]" +
           (from ? std::string(", \"") + how + "\": " + std::to_string(*from) : "") + "}";
  }
  std::vector<std::string> draw(const std::vector<std::string>& objects) {
    std::string list;
    for (auto& o : objects) list += (list.empty() ? "" : ",") + o;
    scene(0, R"({"objects": [)" + list + "]}");
    start();
    Recorder r;
    {
      SceneDraw d(r);
      d.draw(*engine_, {0, 0, 540, 960, 1});
    }
    EXPECT_EQ(r.textures, 0) << "textures left behind";
    return r.calls;
  }
  using Calls = std::vector<std::string>;
};

TEST_F(DrawTest, WithoutCutOutsNoLayerIsMade) {
  EXPECT_EQ(draw({sprite('B', 2), sprite('A', 1), sprite('C', 3)}), (Calls{"view", "A", "B", "C", "end"}));
}

TEST_F(DrawTest, EachCutOutErasesTheLayersFromItsOrderUpAndSparesWhatFollows) {
  // B (5) is cut by X; C and D (8, 9) by Y; everything from A (0) on by Z;
  // E comes after the last cut-out and is drawn straight onto the view.
  Calls calls = draw({sprite('A', 0), sprite('B', 5), sprite('X', 6, 5), sprite('C', 8), sprite('D', 9),
                      sprite('Y', 10, 8), sprite('Z', 11, 0), sprite('E', 12)});
  EXPECT_EQ(calls, (Calls{"view", "layer", "A", "layer", "B", "cut X x1", "layer", "C", "D", "cut Y x1", "cut Z x3",
                          "flatten", "E", "end"}));
}

TEST_F(DrawTest, CutOutsWithNothingUnderThemDrawNothing) {
  // W cuts from an order nothing before it has; a cut-out is never drawn itself.
  EXPECT_EQ(draw({sprite('A', 0), sprite('W', 3, 5), sprite('B', 6)}), (Calls{"view", "A", "B", "end"}));
  // Nor does a sprite painted only over such an order.
  EXPECT_EQ(draw({sprite('A', 0), sprite('P', 3, 5, "onlyOver"), sprite('B', 6)}), (Calls{"view", "A", "B", "end"}));
}

TEST_F(DrawTest, AnEdgeIsPaintedOntoTheLayersItsBiteCut) {
  // X cuts B and C from order 1; P, after it, paints onto the same layers;
  // Q paints from C's order only.
  Calls calls = draw({sprite('A', 0), sprite('B', 1), sprite('C', 2), sprite('X', 3, 1), sprite('P', 3, 1, "onlyOver"),
                      sprite('Q', 3, 2, "onlyOver"), sprite('D', 4)});
  EXPECT_EQ(calls, (Calls{"view", "A", "layer", "B", "layer", "C", "cut X x2", "paint P x2", "paint Q x1", "flatten",
                          "D", "end"}));
}

// Scenes over the fixture's sprites, each picture one pixel: a texture of
// four bytes.
class TextureFollowTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(dir_ / "art");
    for (const char* name : {"box", "wide", "f1", "f2"}) write(std::string("art/") + name + ".png", kPng);
  }
  std::string path(const std::string& sprite) { return dir_.string() + "/art/" + sprite + ".png"; }
  void drawFrame(SceneDraw& d) {
    engine_->frame();
    d.draw(*engine_, {0, 0, 540, 960, 1});
  }
  static constexpr size_t kPicture = 4;
};

TEST_F(TextureFollowTest, TheNextScenesPicturesAreReadOneAFrameSoItsChangeUploadsNothing) {
  // What the next scene names anywhere: a child, an animator's clip, a
  // particle preset's sprite, a template.
  scene(1, R"({"objects": [{"name": "P", "children": [{"name": "C", "sprite": "wide"}]},
    {"name": "A", "sprite": "f1", "animator": {"clips": [{"name": "c", "frames": ["f1", "f2"], "fps": 10}]}},
    {"name": "S", "particles": {"preset": "sparkle"}}],
    "templates": [{"name": "T", "sprite": "box"}]})");
  start();
  engine_->setUpcomingScenes({1});
  Recorder r;
  {
    SceneDraw d(r);
    for (int want : {1, 2, 3, 4, 4, 4}) {
      drawFrame(d);
      EXPECT_EQ(r.made, want) << "a picture a frame";
    }
    for (const char* s : {"box", "wide", "f1", "f2"}) EXPECT_TRUE(d.holds(path(s))) << s;
    ASSERT_EQ(engine_->loadScene(1), "");
    EXPECT_TRUE(engine_->upcomingScenes().empty()) << "a load forgets where the last scene led";
    drawFrame(d);
    EXPECT_EQ(r.made, 4) << "the scene change made textures";
  }
  EXPECT_EQ(r.textures, 0) << "textures left behind";
}

TEST_F(TextureFollowTest, WithoutABudgetNothingIsReadAheadAndEachSceneLetsTheLastOnesArtGo) {
  scene(0, R"({"objects": [{"name": "B", "sprite": "box"}]})");
  scene(1, R"({"objects": [{"name": "W", "sprite": "wide"}]})");
  start();
  engine_->setUpcomingScenes({1});
  Recorder r;
  SceneDraw d(r);
  d.setBudget(0);
  for (int i = 0; i < 3; ++i) drawFrame(d);
  EXPECT_EQ(r.made, 1);
  ASSERT_EQ(engine_->loadScene(1), "");
  drawFrame(d);
  EXPECT_EQ(r.made, 2);
  EXPECT_FALSE(d.holds(path("box")));
  EXPECT_EQ(r.textures, 1);
}

TEST_F(TextureFollowTest, ArtStaysWithinTheBudgetAndWhatWasUsedLongestAgoGoesFirst) {
  scene(0, R"({"objects": [{"name": "B", "sprite": "box"}]})");
  scene(1, R"({"objects": [{"name": "W", "sprite": "wide"}]})");
  scene(2, R"({"objects": [{"name": "F", "sprite": "f1"}, {"name": "G", "sprite": "f2"}]})");
  start();
  Recorder r;
  SceneDraw d(r);
  d.setBudget(2 * kPicture);
  // Each visit: the scene, then the textures it made and what is held.
  struct Visit {
    int scene, made;
    std::vector<std::string> held, gone;
  };
  const Visit visits[] = {
      {0, 1, {"box"}, {}},
      {1, 1, {"box", "wide"}, {}},
      {0, 0, {"box", "wide"}, {}},  // a revisit finds its art
      // Two of its own over the budget: all else goes, its own stays.
      {2, 2, {"f1", "f2"}, {"box", "wide"}},
      {1, 1, {"wide", "f2"}, {"box", "f1"}},  // f1 was drawn before f2
  };
  for (auto& v : visits) {
    int before = r.made;
    ASSERT_EQ(engine_->loadScene(v.scene), "");
    drawFrame(d);
    EXPECT_EQ(r.made - before, v.made) << "scene " << v.scene;
    for (auto& s : v.held) EXPECT_TRUE(d.holds(path(s))) << "scene " << v.scene << ": " << s;
    for (auto& s : v.gone) EXPECT_FALSE(d.holds(path(s))) << "scene " << v.scene << ": " << s;
  }
}

TEST_F(TextureFollowTest, ReadingAheadMakesRoomFromOlderArtButNotFromWhatItReadForTheSameScene) {
  scene(0, R"({"objects": [{"name": "B", "sprite": "box"}]})");
  scene(1, R"({"objects": [{"name": "W", "sprite": "wide"}]})");
  scene(2, R"({"objects": [{"name": "F", "sprite": "f1"}, {"name": "G", "sprite": "f2"}]})");
  struct Case {
    size_t pictures;  // the budget
    std::vector<std::string> held, gone;
    int madeByTheChange;
  };
  const Case cases[] = {
      {3, {"wide", "f1", "f2"}, {"box"}, 0},  // the older box makes room
      {2, {"wide", "f1"}, {"box", "f2"}, 1},  // f2 would push out f1: it waits for its scene
  };
  for (auto& c : cases) {
    start();
    Recorder r;
    SceneDraw d(r);
    d.setBudget(c.pictures * kPicture);
    drawFrame(d);
    ASSERT_EQ(engine_->loadScene(1), "");
    engine_->setUpcomingScenes({2});
    for (int i = 0; i < 4; ++i) drawFrame(d);
    for (auto& s : c.held) EXPECT_TRUE(d.holds(path(s))) << c.pictures << ": " << s;
    for (auto& s : c.gone) EXPECT_FALSE(d.holds(path(s))) << c.pictures << ": " << s;
    int before = r.made;
    ASSERT_EQ(engine_->loadScene(2), "");
    drawFrame(d);
    EXPECT_EQ(r.made - before, c.madeByTheChange) << c.pictures;
  }
}


// A region of the scene drawn into pixels by the core itself, the way the
// album's photos are taken on every backend.
class RegionTest : public DrawTest {
 protected:
  // The colour at pixel (x, y) of the square from world (0, 0) to (2, 2),
  // drawn 20 pixels a side.
  std::array<int, 4> at(int x, int y) {
    PictureLevel p = drawRegion(*engine_, {0, 0}, {2, 2}, 20, 20);
    EXPECT_EQ(p.width, 20);
    const unsigned char* px = &p.pixels[(size_t(y) * 20 + x) * 4];
    return {px[0], px[1], px[2], px[3]};
  }
  static constexpr std::array<int, 4> kClear{kViewClear.r, kViewClear.g, kViewClear.b, 255};
  static constexpr std::array<int, 4> kRed{255, 0, 0, 255};
};

TEST_F(RegionTest, TheRegionFillsThePictureWithWhatLiesThereAndCutOutsCut) {
  struct Case {
    const char* what;
    const char* objects;
    std::array<int, 4> bottomLeft, topRight;  // pixels (5, 15) and (15, 5)
  } cases[] = {
      {"a red square in the bottom-left unit",
       R"({"name": "A", "sprite": "dot", "position": [0.5, 0.5, 0], "color": [1, 0, 0, 1]})", kRed, kClear},
      {"moved to the top-right",
       R"({"name": "A", "sprite": "dot", "position": [1.5, 1.5, 0], "color": [1, 0, 0, 1]})", kClear, kRed},
      {"half see-through over the clear colour",
       R"({"name": "A", "sprite": "dot", "position": [0.5, 0.5, 0], "color": [1, 0, 0, 0.5]})",
       {253, 118, 111, 255}, kClear},
      {"cut away by a cut-out",
       R"({"name": "A", "sprite": "dot", "position": [0.5, 0.5, 0], "color": [1, 0, 0, 1], "order": 1},
          {"name": "C", "sprite": "dot", "position": [0.5, 0.5, 0], "order": 2, "cutsFrom": 1})",
       kClear, kClear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene(0, std::string(R"({"objects": [)") + c.objects + "]}");
    start();
    auto near = [](std::array<int, 4> got, std::array<int, 4> want) {
      for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[size_t(i)], want[size_t(i)], 2) << "channel " << i;
    };
    near(at(5, 15), c.bottomLeft);
    near(at(15, 5), c.topRight);
  }
}

TEST_F(RegionTest, APictureMadeWhileTheGameRunsIsDrawnLikeArt) {
  scene(0, R"({"objects": [{"name": "A", "sprite": "dot", "position": [0.5, 0.5, 0]}]})");
  start();
  auto green = std::make_shared<PictureLevel>(PictureLevel{2, 2, {}});
  for (int i = 0; i < 4; ++i) green->pixels.insert(green->pixels.end(), {0, 200, 0, 255});
  engine_->madePictures["made:1"] = green;
  engine_->sprites.add({"photo", "made:1", {1, 1}});
  engine_->find("A")->get<SpriteRenderer>()->setSprite("photo");
  EXPECT_EQ(at(5, 15), (std::array<int, 4>{0, 200, 0, 255}));
  EXPECT_EQ(at(15, 5), kClear);
}

}  // namespace
}  // namespace platform
