// A scene's sprite scope: one recipe's "Shape1Color2" is not another's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine_fixture.h"

namespace platform {
namespace {

class SpriteScopeTest : public testing::EngineFixture {};

TEST_F(SpriteScopeTest, AScopedSceneSeesItsOwnSpriteFirstAndTheSharedOnesToo) {
  write("sprites.json", R"({"sprites": {
    "fill": {"image": "a.png", "size": [1, 1]}, "gummy.fill": {"image": "b.png", "size": [2, 2]},
    "box": {"image": "c.png", "size": [1, 1]}}})");
  scene(0, R"({"objects": [{"name": "Liq", "sprite": "fill"}]})");
  // With the scope "gummy" the name "fill" means "gummy.fill". There is no "gummy.box", so "box"
  // must fall back to the shared sprite or this scene would not load.
  scene(1, R"({"sprites": "gummy", "objects": [{"name": "Liq", "sprite": "fill"}, {"name": "Box", "sprite": "box"}]})");
  scene(2, R"({"sprites": "gummy", "objects": [{"name": "Liq", "sprite": "nothing"}]})");
  start();
  // The two "fill" sprites are 1 and 2 wide, so the width tells which was taken. The object is
  // looked up on each call because a load replaces it.
  auto width = [&] { return engine_->find("Liq")->get<SpriteRenderer>()->bounds().size().x; };
  EXPECT_FLOAT_EQ(width(), 1);
  ASSERT_EQ(engine_->loadScene(1), "");
  EXPECT_FLOAT_EQ(width(), 2);
  EXPECT_EQ(engine_->find("Liq")->get<SpriteRenderer>()->sprite(), "fill") << "the name stays as the game gave it";
  ASSERT_EQ(engine_->loadScene(0), "");
  EXPECT_FLOAT_EQ(width(), 1) << "the scope ends with its scene";
  // The message gives the name as written in the scene, without the scope in front.
  EXPECT_NE(engine_->loadScene(2).find("unknown sprite \"nothing\""), std::string::npos);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A copy of a catalogue under a scope finds the scope's sprites among its
// own, and keeps finding them once the catalogue it came from is gone.
TEST(SpriteCatalogueCopyTest, ACopyFindsTheScopedSpritesInItself) {
  for (bool assigned : {false, true}) {
    SCOPED_TRACE(assigned ? "assigned" : "constructed");
    auto original = std::make_unique<SpriteCatalogue>();
    original->add({"gummy.fill", "b.png", {2, 2}});
    original->add({"box", "c.png", {1, 1}});
    original->setScope("gummy");
    std::optional<SpriteCatalogue> copy;
    if (assigned) copy.emplace() = *original;
    else copy.emplace(*original);
    original.reset();
    EXPECT_EQ(copy->scope(), "gummy");
    EXPECT_EQ(copy->find("fill"), &copy->all().at("gummy.fill"));
    EXPECT_FLOAT_EQ(copy->find("fill")->size.x, 2);
  }
}

}  // namespace
}  // namespace platform
