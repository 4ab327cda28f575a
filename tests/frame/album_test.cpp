// The album's camera: one photo a serving, once the presentation has
// settled, of the sweet as it was before any bite.
#include "frame/album.h"

#include <gtest/gtest.h>

#include "../platform/engine_fixture.h"

namespace frame {
namespace {

class AlbumCameraTest : public platform::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    std::filesystem::create_directories(dir_ / "art");
    write("art/dot.png", platform::encodePng({1, 1, {255, 255, 255, 255}}));
    write("sprites.json", R"({"sprites": {"dot": {"image": "art/dot.png", "size": [1, 1]}}})");
    write("particles.json", R"({"presets": {}})");
    // A red sweet in the middle of the photo, already bitten there.
    scene(0, R"({"objects": [
      {"name": "Bg"},
      {"name": "Sweet", "sprite": "dot", "position": [0, -0.4, 0], "scale": [3, 3, 1], "color": [1, 0, 0, 1],
       "order": 1},
      {"name": "Container", "children": [
        {"name": "Mark", "sprite": "dot", "position": [0, -0.4, 0], "order": 2, "cutsFrom": 1}]}]})");
  }
  // The colour at the middle of the photo.
  std::array<int, 3> middle(long long id) {
    auto p = engine_->album().picture(id);
    if (!p) return {-1, -1, -1};
    const unsigned char* px = &p->pixels[(size_t(p->height / 2) * p->width + p->width / 2) * 4];
    return {px[0], px[1], px[2]};
  }
};

TEST_F(AlbumCameraTest, OnePhotoOnceSettledOfTheSweetBeforeItsBites) {
  start();
  engine_->addComponent(engine_->find("Bg"), "AlbumCamera");
  seconds(1);
  EXPECT_TRUE(engine_->album().photos().empty()) << "the presentation has not settled";
  seconds(1);
  ASSERT_EQ(engine_->album().photos().size(), 1u);
  EXPECT_EQ(middle(engine_->album().photos()[0].id), (std::array<int, 3>{255, 0, 0}));
  EXPECT_TRUE(engine_->find("Mark")) << "the bite is back once the photo is taken";
  seconds(5);
  EXPECT_EQ(engine_->album().photos().size(), 1u);
}

}  // namespace
}  // namespace frame
