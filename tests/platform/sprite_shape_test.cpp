// A sprite's shape read from its own pixels: where on the world a picture is
// opaque, the way it is drawn (rows from the top, turned and scaled with its
// object), and nothing for a picture that cannot be read.
#include <gtest/gtest.h>

// The test writes its picture with the window backend's PNG writer.
#if SUGARPLUM_HAS_WINDOW

#include <stb/stb_image_write.h>

#include <vector>

#include "engine_fixture.h"
#include "platform/sprite.h"
#include "platform/sprite_shape.h"

namespace platform {
namespace {

class SpriteShapeTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(dir_ / "art");
    // 4 x 2 pixels, opaque only in its top-left quarter.
    writeCorner("art/corner.png");
    write("art/broken.png", "not a picture");
    write("particles.json", R"({"presets": {}})");
    write("sprites.json", R"({"sprites": {"corner": {"image": "art/corner.png", "size": [2, 1]},
      "broken": {"image": "art/broken.png", "size": [1, 1]}}})");
    scene(0, R"({"objects": [
      {"name": "Flat", "sprite": "corner", "position": [1, 1, 0]},
      {"name": "Turned", "sprite": "corner", "position": [-3, 0, 0], "rotation": 90, "scale": 2},
      {"name": "Broken", "sprite": "broken"}]})");
    start();
  }
  void writeCorner(const char* file) {
    std::vector<unsigned char> px(4 * 2 * 4, 200);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) px[size_t(y * 4 + x) * 4 + 3] = y == 0 && x < 2 ? 255 : 0;
    ASSERT_TRUE(stbi_write_png((dir_ / file).c_str(), 4, 2, 4, px.data(), 16));
  }
  std::optional<float> alpha(const char* object, Vec3 p) {
    return spriteShapes().alphaAt(*engine_->find(object)->get<SpriteRenderer>(), p);
  }
};

TEST_F(SpriteShapeTest, OpaqueWhereThePictureIsDrawnOpaque) {
  struct Case {
    const char* object;
    Vec3 at;
    float alpha;
  };
  const Case cases[] = {
      {"Flat", {0.5f, 1.25f, 0}, 1},   // the top-left quarter
      {"Flat", {0.5f, 0.75f, 0}, 0},   // below it: rows run from the top
      {"Flat", {1.5f, 1.25f, 0}, 0},   // beside it
      {"Flat", {3.0f, 1.0f, 0}, 0},    // off the sprite
      // Turned a quarter left and doubled: its top-left quarter lies left
      // of the centre and below it.
      {"Turned", {-3.5f, -1.0f, 0}, 1},
      {"Turned", {-2.5f, -1.0f, 0}, 0},
      {"Turned", {-3.5f, 1.0f, 0}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(alpha(c.object, c.at), c.alpha) << c.object << " " << c.at.x << ", " << c.at.y;
}

// A page draws its art into files while the game runs: a picture not there
// yet is looked for again a moment later, not given up for good.
TEST_F(SpriteShapeTest, APictureThatCannotBeReadHasNoShapeUntilItCanBe) {
  EXPECT_EQ(alpha("Broken", {0, 0, 0}), std::nullopt);
  EXPECT_EQ(spriteShapes().mask(*engine_->find("Broken")->get<SpriteRenderer>()), nullptr);
  writeCorner("art/broken.png");
  EXPECT_EQ(alpha("Broken", {-0.25f, 0.25f, 0}), std::nullopt) << "tried again at once";
  seconds(1.1f);
  EXPECT_EQ(alpha("Broken", {-0.25f, 0.25f, 0}), 1.f);
}

}  // namespace
}  // namespace platform

#endif  // SUGARPLUM_HAS_WINDOW
