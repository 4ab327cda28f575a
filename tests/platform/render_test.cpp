// The desktop backend without a display: what the software renderer draws
// (placement, turning, mirroring, tint, order, effects, missing art), the
// contact sheet, the letterbox and input mapping, sound sync, and the
// shipped art as the renderer loads it.
#include <gtest/gtest.h>

// Only builds with the window backend.
#if SUGARPLUM_HAS_WINDOW
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <SDL_mixer.h>
#include <nlohmann/json.hpp>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine_fixture.h"
#include "platform/audio_mix.h"
#include "platform/picture.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/view.h"

namespace platform::sdl {
namespace {

struct Rgb {
  int r, g, b;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};
constexpr Rgb kClear{kViewClear.r, kViewClear.g, kViewClear.b};

// Rows run from the top of the image, three bytes a pixel, so (270, 480) in a 540-wide image
// starts at byte (480 * 540 + 270) * 3 = 778410. There is no bounds check: the caller must pass a
// pixel inside the image.
Rgb at(const Image& img, int x, int y) {
  const unsigned char* p = &img.rgb[(size_t(y) * img.width + x) * 3];
  return {p[0], p[1], p[2]};
}
// Compares channel by channel, limit included. The default of 24 forgives resampling and rounding,
// yet stays far below the 255 that separates the pure test colours.
bool near(Rgb a, Rgb b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
std::string text(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A solid image, or one in four quadrants: top-left red, top-right green,
// bottom-left blue, bottom-right white. 192 px per world unit, as the art.
Image picture(int size, bool quadrants) {
  // Filling with 255 already makes the solid picture white, so only the quadrant version has
  // pixels to write.
  Image img{size, size, std::vector<unsigned char>(size_t(size) * size * 3, 255)};
  if (!quadrants) return img;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // With an odd size the middle column and row count as right and bottom; at 192 the split is
      // exact, 96 pixels each way.
      bool right = x >= size / 2, bottom = y >= size / 2;
      Rgb c = bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
      unsigned char* p = &img.rgb[(size_t(y) * size + x) * 3];
      p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b;
    }
  return img;
}

// A white disc on a clear ground, filling a square picture.
bool writeDisc(const std::string& path, int size) {
  std::vector<unsigned char> px(size_t(size) * size * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre, hence the half: at size 192 the offsets run from -95.5
      // to 95.5 and the disc is symmetric.
      float dx = x + 0.5f - size / 2.f, dy = y + 0.5f - size / 2.f;
      // Only alpha varies. The colour stays white outside the disc too, so filtering along the rim
      // cannot mix in a dark fringe.
      px[(size_t(y) * size + x) * 4 + 3] = dx * dx + dy * dy <= size * size / 4.f ? 255 : 0;
    }
  return stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4) != 0;
}

class RenderTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The folder has to exist before the pictures are written, since the file writers do not
    // create it.
    std::filesystem::create_directories(dir_ / "art");
    std::string err;
    // A fatal failure during SetUp keeps the test body from running, so no test compares pixels of
    // art that was never written.
    ASSERT_TRUE(writePng(picture(192, true), (dir_ / "art/quad.png").string(), err)) << err;
    ASSERT_TRUE(writePng(picture(64, false), (dir_ / "art/white.png").string(), err)) << err;
    ASSERT_TRUE(writeDisc((dir_ / "art/disc.png").string(), 192));
    // "ghost" names a file that is deliberately never written. "white" has 64 pixels a side and
    // "quad" 192, but both are declared one unit wide, so the size on screen has to come from the
    // catalogue.
    write("sprites.json", R"({"sprites": {
      "disc": {"image": "art/disc.png", "size": [1, 1]},
      "quad": {"image": "art/quad.png", "size": [1, 1]},
      "white": {"image": "art/white.png", "size": [1, 1]},
      "ghost": {"image": "art/ghost.png", "size": [1, 1]}}})");
    // Without speed or jitter, and with a constant size, the six particles pile up as one still
    // green square a unit wide, which gives the pixel checks a fixed answer.
    write("particles.json", R"({"presets": {"blob": {"sprite": "white", "burst": 6, "speed": 0,
      "speedJitter": 0, "size": 1, "sizeEnd": 1, "life": 5, "lifeJitter": 0, "colors": [[0, 1, 0]]}}})");
  }

  Image render() {
    OffscreenRenderer r(540, 960);
    EXPECT_EQ(r.error(), "");
    r.drawScene(*engine_);
    return r.image();
  }
  // The image pixel showing a world point.
  Rgb world(const Image& img, float x, float y) {
    Vec2 s = engine_->camera.worldToScreen({x, y, 0});
    return at(img, int(s.x), int(960 - s.y));
  }
  // What a world point should show, and what it is.
  struct PixelCase {
    const char* where;
    Vec2 at;
    Rgb expected;
  };
  template <size_t N>
  void expectPixels(const Image& img, const PixelCase (&cases)[N], const std::string& prefix = "") {
    for (auto& c : cases)
      EXPECT_TRUE(near(world(img, c.at.x, c.at.y), c.expected, 10))
          << prefix << c.where << ": " << text(world(img, c.at.x, c.at.y)) << " instead of " << text(c.expected);
  }
  int errorsMentioning(const std::string& what) {
    int n = 0;
    for (auto& l : engine_->log.lines()) n += l.level == LogLevel::Error && l.text.find(what) != std::string::npos;
    return n;
  }
};

// Positive z turns anticlockwise: after a quarter turn the green top-right quadrant is seen at the
// top left. The sixty-degree case expects the same colours, because the sample at 135 degrees
// looks up the picture at 75 degrees, still inside green.
TEST_F(RenderTest, SpritesLandWhereTheWorldPutsThemTurnedAndMirrored) {
  struct Case {
    const char* name;
    Vec3 position, rotation;
    float scale;
    // The colours as seen on screen after the turn or mirroring, not the quadrants of the source
    // picture.
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"upright", {0, 0, 0}, {0, 0, 0}, 1, kRed, kGreen, kBlue, kWhite},
      {"mirrored", {-1.5f, 2, 0}, {0, 180, 0}, 1, kGreen, kRed, kWhite, kBlue},
      {"quarter turn", {1.5f, 2, 0}, {0, 0, 90}, 1, kGreen, kWhite, kRed, kBlue},
      {"sixty degrees", {-1.5f, -2, 0}, {0, 0, 60}, 1, kGreen, kWhite, kRed, kBlue},
      {"half turn", {1.5f, -2, 0}, {0, 0, 180}, 1, kWhite, kBlue, kGreen, kRed},
      {"small, off centre", {1.2f, 3.8f, 0}, {0, 0, 0}, 0.5f, kRed, kGreen, kBlue, kWhite},
  };
  // The scene is generated from the same table the checks read, so positions and scales cannot
  // drift apart. The comma goes before every object but the first.
  std::string objects;
  for (auto& c : cases)
    objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + c.name + R"(", "sprite": "quad", )" +
               "\"position\": [" + std::to_string(c.position.x) + "," + std::to_string(c.position.y) + ", 0], " +
               "\"rotation\": [" + std::to_string(c.rotation.x) + "," + std::to_string(c.rotation.y) + "," +
               std::to_string(c.rotation.z) + "], \"scale\": " + std::to_string(c.scale) + "}";
  scene(0, R"({"objects": [)" + objects + "]}");
  start();
  Image img = render();
  for (auto& c : cases) {
    // A quarter of the side, the centre of a quadrant: 0.25 at full scale and 0.125 for the
    // half-size sprite. Samples there stay clear of the colour borders.
    float d = 0.25f * c.scale, x = c.position.x, y = c.position.y;
    const std::pair<Rgb, Rgb> quadrants[] = {{world(img, x - d, y + d), c.topLeft},
                                            {world(img, x + d, y + d), c.topRight},
                                            {world(img, x - d, y - d), c.bottomLeft},
                                            {world(img, x + d, y - d), c.bottomRight}};
    const char* where[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(near(quadrants[i].first, quadrants[i].second))
          << c.name << ", " << where[i] << ": " << text(quadrants[i].first) << " instead of " << text(quadrants[i].second);
    // 0.6 is outside the turned sprites too: along x a unit square turned by 60 degrees reaches
    // 0.5 / sin 60 = 0.577. A smaller factor would hit that sprite and fail.
    EXPECT_TRUE(near(world(img, x + 0.6f * c.scale, y), kClear)) << c.name << " is bigger than its sprite";
  }
}

TEST_F(RenderTest, SpriteShearedByItsParentKeepsItsCorners) {
  // Turned 45 degrees under a parent stretched along x: a rhombus, which no
  // rectangle copy can draw. Each quadrant's centre lands on an axis.
  scene(0, R"({"objects": [{"name": "Stretch", "scale": [2, 1, 1], "children": [
    {"name": "Q", "sprite": "quad", "rotation": 45}]}]})");
  start();
  Image img = render();
  // A quadrant's centre is 0.25 * sqrt(2) = 0.3536 from the middle. The 45-degree turn puts it on
  // an axis, and the parent's stretch doubles it along x to 0.707 but leaves y alone.
  const float d = 0.3536f * 2;
  EXPECT_TRUE(near(world(img, -d, 0), kRed)) << text(world(img, -d, 0));
  EXPECT_TRUE(near(world(img, 0, 0.35f), kGreen)) << text(world(img, 0, 0.35f));
  EXPECT_TRUE(near(world(img, 0, -0.35f), kBlue)) << text(world(img, 0, -0.35f));
  EXPECT_TRUE(near(world(img, d, 0), kWhite)) << text(world(img, d, 0));
  // This point is inside the rhombus's bounding box but outside the rhombus: undoing the stretch
  // gives (0.35, 0.5), whose sum 0.85 exceeds the 0.707 of the edge. It catches a renderer that
  // fills the whole box.
  EXPECT_TRUE(near(world(img, 0.7f, 0.5f), kClear)) << text(world(img, 0.7f, 0.5f));
}

// "Over" is listed before "Under", so drawing in file order would fail as well. The white picture
// makes the tint the final colour.
TEST_F(RenderTest, SortingOrderTintAndAlphaBlend) {
  // Blue at half alpha drawn over red must give purple; the other way round
  // (order ignored) gives red.
  scene(0, R"({"objects": [
    {"name": "Over", "sprite": "white", "order": 2, "color": [0, 0, 1, 0.5]},
    {"name": "Under", "sprite": "white", "order": 1, "color": [1, 0, 0, 1]},
    {"name": "Faded", "sprite": "white", "position": [1.5, 0, 0], "color": [1, 1, 1, 0.5]}]})");
  start();
  Image img = render();
  // Half of blue plus half of the red below gives 128 in both channels. The tolerance is tight, so
  // a clearly wrong blend factor shows up.
  EXPECT_TRUE(near(world(img, 0, 0), {128, 0, 128}, 8)) << text(world(img, 0, 0));
  // Over empty ground the sprite blends with the clear colour, so the expected value is the
  // average of white and that colour.
  Rgb faded{(255 + kClear.r) / 2, (255 + kClear.g) / 2, (255 + kClear.b) / 2};
  EXPECT_TRUE(near(world(img, 1.5f, 0), faded, 8)) << text(world(img, 1.5f, 0));
}

// Three nested squares, reaching 1, 0.5 and 0.15 units from the middle. Samples at 0.8, 0.3 and 0
// therefore each see a different layer: red sprite, green effect, blue sprite.
TEST_F(RenderTest, EffectsDrawAboveTheirSortingOrderAndBelowHigherOnes) {
  scene(0, R"({"objects": [
    {"name": "Under", "sprite": "white", "scale": 2, "order": 0, "color": [1, 0, 0, 1]},
    {"name": "Sparks", "particles": {"preset": "blob", "playOnStart": true}},
    {"name": "Over", "sprite": "white", "scale": 0.3, "order": 60, "color": [0, 0, 1, 1]}]})");
  start();
  // The engine has to run before the picture is taken, so that the effect marked playOnStart can
  // emit its burst.
  engine_->frame();
  engine_->frame();
  Image img = render();
  EXPECT_TRUE(near(world(img, 0, 0), kBlue)) << text(world(img, 0, 0));
  EXPECT_TRUE(near(world(img, 0.3f, 0), kGreen)) << text(world(img, 0.3f, 0));
  EXPECT_TRUE(near(world(img, 0.8f, 0), kRed)) << text(world(img, 0.8f, 0));
}

TEST_F(RenderTest, CutOutsShowWhatLiesBelowTheirOrderAndSpareWhatComesAfter) {
  // A sweet (order 5) on a table (order 0) with bites cutting from order 5:
  // two overlapping, one at half strength; a button (order 7) over a bite.
  scene(0, R"({"objects": [
    {"name": "Table", "sprite": "white", "scale": 6, "order": 0, "color": [0, 0, 1, 1]},
    {"name": "Sweet", "sprite": "white", "scale": 3, "order": 5, "color": [1, 0, 0, 1]},
    {"name": "Container", "children": [
      {"name": "Bite", "sprite": "disc", "position": [1, 0, 0], "order": 6, "cutsFrom": 5},
      {"name": "Bite2", "sprite": "disc", "position": [1, 0.6, 0], "order": 6, "cutsFrom": 5},
      {"name": "Nibble", "sprite": "disc", "position": [-1, 0, 0], "order": 6, "cutsFrom": 5,
       "color": [1, 1, 1, 0.5]}]},
    {"name": "Button", "sprite": "white", "scale": 0.3, "position": [1, 0, 0], "order": 7, "color": [0, 1, 0, 1]}]})");
  start();
  const PixelCase cases[] = {
      {"inside the bite", {1, -0.3f}, kBlue},
      {"inside the second bite only", {1, 0.95f}, kBlue},
      {"where the bites overlap", {1, 0.3f}, kBlue},
      {"the button over the bite", {1, 0}, kGreen},
      {"the sweet away from the bites", {0, -1}, kRed},
      {"the bite picture's clear corner", {1.42f, -0.42f}, kRed},
      {"the half-strength bite", {-1, 0}, {128, 0, 127}},
      {"the table beyond the sweet", {2.5f, 2.5f}, kBlue},
  };
  OffscreenRenderer r(540, 960);
  for (int pass = 0; pass < 2; ++pass) {  // the second frame reuses the layers
    r.drawScene(*engine_);
    expectPixels(r.image(), cases, "pass " + std::to_string(pass) + ", ");
  }
  // Without its bites the sweet is whole again.
  engine_->find("Container")->setActive(false);
  r.drawScene(*engine_);
  EXPECT_TRUE(near(world(r.image(), 1, -0.3f), kRed)) << text(world(r.image(), 1, -0.3f));
}

TEST_F(RenderTest, ABitesEdgeShowsOnlyOnWhatTheBiteLeft) {
  // A bite over the sweet's right edge, its wider edge painted on after it:
  // green on the red sweet, nothing in the hole or in the air beside it.
  scene(0, R"({"objects": [
    {"name": "Table", "sprite": "white", "scale": 6, "order": 0, "color": [0, 0, 1, 1]},
    {"name": "Sweet", "sprite": "white", "scale": 3, "order": 5, "color": [1, 0, 0, 1]},
    {"name": "Bite", "sprite": "disc", "position": [1.5, 0, 0], "order": 6, "cutsFrom": 5, "children": [
      {"name": "Edge", "sprite": "disc", "scale": 1.4, "order": 6, "onlyOver": 5, "color": [0, 1, 0, 1]}]},
    {"name": "Button", "sprite": "white", "scale": 0.2, "position": [1.5, 0.3, 0], "order": 7, "color": [1, 1, 1, 1]}]})");
  start();
  const PixelCase cases[] = {
      {"the edge on the sweet", {0.9f, 0}, kGreen},
      {"the hole", {1.5f, -0.2f}, kBlue},
      {"the air beside the sweet, under the edge", {2.1f, 0}, kBlue},
      {"the sweet beyond the edge", {0, 0}, kRed},
      {"what comes after, over the hole", {1.5f, 0.3f}, kWhite},
  };
  expectPixels(render(), cases);
}

TEST_F(RenderTest, MissingImageDrawsNothingAndIsLoggedOnce) {
  scene(0, R"({"objects": [
    {"name": "Lost", "sprite": "ghost", "order": 5},
    {"name": "Found", "sprite": "white", "position": [1.5, 0, 0]}]})");
  start();
  OffscreenRenderer r(540, 960);
  // Two draws with the same renderer: logging the missing file per frame would give a count of 2.
  r.drawScene(*engine_);
  r.drawScene(*engine_);
  Image img = r.image();
  EXPECT_EQ(errorsMentioning("\"ghost\""), 1);
  EXPECT_TRUE(near(world(img, 0, 0), kClear));
  // The missing picture must not stop the rest of the scene from being drawn.
  EXPECT_TRUE(near(world(img, 1.5f, 0), kWhite));
}

// A few hundred bytes may claim 23000 x 23000 pixels (gigabytes once
// decoded): the header is read first, and the picture refused with its name.
TEST_F(RenderTest, APictureLargerThanAnyArtIsRefusedFromItsHeader) {
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  // Grey, 8 bits; stb does not check the CRCs, so they are left at zero.
  std::string ihdr = be32(13) + "IHDR" + be32(23000) + be32(23000) + std::string("\x08\x00\x00\x00\x00", 5);
  std::string idat = be32(4) + "IDAT" + "\x78\x9c\x03\x00";
  write("art/ghost.png", "\x89PNG\r\n\x1a\n" + ihdr + be32(0) + idat + be32(0) + be32(0) + "IEND" + be32(0));
  scene(0, R"({"objects": [{"name": "Lost", "sprite": "ghost"}]})");
  start();
  OffscreenRenderer r(540, 960);
  r.drawScene(*engine_);
  EXPECT_EQ(errorsMentioning((dir_ / "art/ghost.png").string() + ": 23000 x 23000 pixels, more than the 4096 a side"), 1);
}

// An empty data chunk before the picture's data is allowed; the reader
// copies nothing for it and goes on.
TEST_F(RenderTest, APictureWithAnEmptyFirstDataChunkIsDrawn) {
  auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
  // One white grey pixel; the CRCs are left at zero, as above.
  std::string ihdr = be32(13) + "IHDR" + be32(1) + be32(1) + std::string("\x08\x00\x00\x00\x00", 5);
  std::string data("\x78\x9c\x63\xf8\x0f\x00\x01\x01\x01\x00", 10);
  std::string chunks = be32(0) + "IDAT" + be32(0) + be32(uint32_t(data.size())) + "IDAT" + data + be32(0);
  write("art/ghost.png", "\x89PNG\r\n\x1a\n" + ihdr + be32(0) + chunks + be32(0) + "IEND" + be32(0));
  scene(0, R"({"objects": [{"name": "Pixel", "sprite": "ghost"}]})");
  start();
  OffscreenRenderer r(540, 960);
  r.drawScene(*engine_);
  EXPECT_EQ(errorsMentioning("ghost"), 0);
  EXPECT_TRUE(near(world(r.image(), 0, 0), kWhite)) << text(world(r.image(), 0, 0));
}

// The page hands its drawn art over as pixels: read as they are, and a file
// whose header disagrees with its length (or asks for too much) is refused
// with its name, like a broken PNG.
TEST_F(RenderTest, ArtAsPixelsIsReadAsItIsAndRefusedWhenItsSizeLies) {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto pixels = [&](uint32_t w, uint32_t h, size_t bytes) {
    std::string px;
    for (size_t i = 0; i < bytes / 4; ++i) px += std::string("\x00\x00\xff\xff", 4);  // blue
    return "RGBA" + le32(w) + le32(h) + px;
  };
  struct Case {
    const char* name;
    std::string file;
    const char* error;  // empty: drawn
  } cases[] = {
      {"whole", pixels(64, 64, 64 * 64 * 4), ""},
      {"a row short", pixels(64, 64, 64 * 63 * 4), "do not match its size"},
      {"a row long", pixels(64, 64, 64 * 65 * 4), "do not match its size"},
      {"no pixels", pixels(0, 0, 0), "do not match its size"},
      {"larger than any art", pixels(5000, 2, 5000 * 2 * 4), "5000 x 2 pixels, more than the 4096 a side"},
      {"sizes that overflow", pixels(0x40000001u, 0x40000001u, 16), "1073741825 x 1073741825 pixels"},
      {"header cut short", "RGBA" + le32(64), "cut short"},
  };
  for (auto& c : cases) {
    write("art/ghost.png", c.file);
    scene(0, R"({"objects": [{"name": "Lost", "sprite": "ghost", "scale": 2}]})");
    start();
    OffscreenRenderer r(540, 960);
    r.drawScene(*engine_);
    if (!*c.error) {
      EXPECT_EQ(r.missingImages(), "") << c.name;
      EXPECT_TRUE(near(world(r.image(), 0.2f, 0.2f), kBlue)) << c.name << ": " << text(world(r.image(), 0.2f, 0.2f));
    } else {
      EXPECT_EQ(errorsMentioning((dir_ / "art/ghost.png").string() + ": "), 1) << c.name;
      EXPECT_EQ(errorsMentioning(c.error), 1) << c.name;
    }
  }
}

// A screen taller or wider than the game's: the background's picture, grown
// about the view's centre, fills the bars, and the view itself is drawn as
// on a screen of its own shape. Without a background the bars keep their
// colour.
TEST_F(RenderTest, TheBackgroundFillsTheBarsOfATallOrWideScreen) {
  constexpr SDL_Color kBars{46, 36, 52, 255};
  const Rgb bars{kBars.r, kBars.g, kBars.b};
  struct Case {
    const char* name;
    int w, h;
    bool background;
    Rgb nearTopLeft, nearBottomRight;
  } cases[] = {
      {"tall phone", 540, 1170, true, kRed, kWhite},
      {"wide window", 1000, 960, true, kRed, kWhite},
      {"tall phone, no background", 540, 1170, false, bars, bars},
  };
  for (auto& c : cases) {
    // The quadrants picture, a little larger than the view, under a white disc.
    std::string bg = c.background ? R"({"name": "Bg", "sprite": "quad", "scale": 12, "order": -5},)" : "";
    scene(0, R"({"objects": [)" + bg + R"({"name": "Dot", "sprite": "disc"}]})");
    start();
    OffscreenRenderer r(c.w, c.h);
    r.drawSceneAround(*engine_, "Bg", kBars);
    Image img = r.image();
    EXPECT_TRUE(near(at(img, 2, 2), c.nearTopLeft)) << c.name << ": " << text(at(img, 2, 2));
    EXPECT_TRUE(near(at(img, c.w - 3, c.h - 3), c.nearBottomRight)) << c.name << ": " << text(at(img, c.w - 3, c.h - 3));
    // The view's middle shows the disc, where a screen of the game's shape has it.
    EXPECT_TRUE(near(at(img, c.w / 2, c.h / 2), kWhite)) << c.name;
  }
}

TEST_F(RenderTest, ArtComesBackAfterAnotherSceneHadItReleased) {
  // One renderer across scene loads, as the window and the contact sheet use
  // it: each scene's textures replace the last one's.
  scene(0, R"({"objects": [{"name": "Q", "sprite": "quad"}]})");
  scene(1, R"({"objects": [{"name": "W", "sprite": "white", "color": [0, 0, 1, 1]}]})");
  start();
  OffscreenRenderer r(540, 960);
  // Covers leaving a scene, returning to it, and loading the same scene twice in a row. The sample
  // point is in the quad's red quadrant and also inside the blue square, so one position tells the
  // scenes apart.
  const std::pair<int, Rgb> visits[] = {{0, kRed}, {1, kBlue}, {0, kRed}, {0, kRed}, {1, kBlue}};
  for (auto& [index, colour] : visits) {
    ASSERT_EQ(engine_->loadScene(index), "");
    engine_->frame();
    r.drawScene(*engine_);
    Image img = r.image();
    EXPECT_TRUE(near(world(img, -0.25f, 0.25f), colour)) << "scene " << index << ": " << text(world(img, -0.25f, 0.25f));
  }
}

TEST_F(RenderTest, ContactSheetIsTheSameBytesEveryRun) {
  // Uses an effect and a turned sprite, so that particle state and resampling both have to repeat
  // exactly.
  const char* lively = R"({"objects": [{"name": "Sparks", "position": [0, 1, 0],
    "particles": {"preset": "blob", "playOnStart": true}}, {"name": "Q", "sprite": "quad", "rotation": 30}]})";
  scene(0, lively);
  scene(3, lively);
  // start() runs again for each sheet, so neither run inherits the particles or time of the other.
  // Both write to the same path, so the bytes must be read before the next round overwrites them.
  std::string bytes[2];
  for (auto& b : bytes) {
    start();
    std::string path = (dir_ / "sheet.png").string(), err;
    ASSERT_TRUE(contactSheet(*engine_, path, 0.5f, err)) << err;
    std::ifstream in(path, std::ios::binary);
    b.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Guards the comparison below: two empty or truncated files would be equal as well.
  EXPECT_GT(bytes[0].size(), 1000u);
  // Compared inside EXPECT_TRUE so that a failure does not print two whole PNG files.
  EXPECT_TRUE(bytes[0] == bytes[1]);
}

TEST_F(RenderTest, ASceneReadAheadDrawsTheSamePixelsAsOneReadWhenItCame) {
  // Small and turned, so the smaller levels and the bled edges show; in
  // colour, so that the byte order shows.
  scene(0, R"({"objects": [{"name": "W", "sprite": "white"}]})");
  scene(1, R"({"objects": [{"name": "D", "sprite": "disc", "scale": [0.3, 0.3, 1], "rotation": [0, 0, 20]},
    {"name": "E", "sprite": "disc", "position": [1, 1, 0], "scale": [1.4, 1.4, 1], "color": [1, 0.5, 0.5, 1]},
    {"name": "Q", "sprite": "quad", "position": [-1, -2, 0], "scale": [0.6, 0.6, 1]}]})");
  start();
  engine_->setUpcomingScenes({1});
  OffscreenRenderer ahead(540, 960);
  for (int i = 0; i < 4; ++i) {
    engine_->frame();
    ahead.drawScene(*engine_);
  }
  ASSERT_EQ(engine_->loadScene(1), "");
  engine_->frame();
  ahead.drawScene(*engine_);
  OffscreenRenderer cold(540, 960);
  cold.drawScene(*engine_);
  EXPECT_TRUE(ahead.image().rgb == cold.image().rgb);
  EXPECT_TRUE(near(world(cold.image(), 0, 0), kWhite)) << "the scene drew nothing";
}

// Which levels a picture is drawn from: the build's beside it when they are
// whole and newer than the picture, else the PNG's own. The build's are
// made from the quadrants and the PNG then holds the disc.
TEST_F(RenderTest, TheBuildsLevelsServeOnlyWhenWholeAndNewerThanThePicture) {
  namespace fs = std::filesystem;
  const std::string png = (dir_ / "art/quad.png").string(), levels = levelsPath(png);
  struct Level {
    int w, h;
    std::vector<unsigned char> px;
    bool operator==(const Level&) const = default;
  };
  auto collect = [](auto&& decode) {
    std::vector<Level> out;
    std::string err;
    EXPECT_TRUE(decode(err, [&](const PictureLevel& l) {
      out.push_back({l.width, l.height, l.pixels});
      return true;
    })) << err;
    return out;
  };
  auto fromPng = [&](ByteOrder order) {
    return collect([&](std::string& err, auto take) { return makePictureLevels(png, order, err, take); });
  };
  auto drawn = [&](ByteOrder order) {
    return collect([&](std::string& err, auto take) { return decodePicture(png, order, err, take); });
  };
  std::string err;
  const std::vector<Level> quadrants[] = {fromPng(ByteOrder::Rgba), fromPng(ByteOrder::Bgra)};
  ASSERT_GT(quadrants[0].size(), 3u);
  ASSERT_TRUE(writePictureLevels(png, err)) << err;
  std::string whole;
  {
    std::ifstream in(levels, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_TRUE(writeDisc(png, 192));
  const std::vector<Level> disc[] = {fromPng(ByteOrder::Rgba), fromPng(ByteOrder::Bgra)};
  struct Case {
    const char* what;
    std::string file;
    bool newer;
    bool built;  // drawn from the build's levels
  };
  const Case cases[] = {
      {"whole and newer", whole, true, true},
      {"older than the picture", whole, false, false},
      {"cut short", whole.substr(0, whole.size() - 1), true, false},
      {"padded", whole + "x", true, false},
      {"with its level count wrong", whole.substr(0, 8) + "\x02" + whole.substr(9), true, false},
      {"not levels at all", std::string(whole.size(), 'x'), true, false},
  };
  for (auto& c : cases) {
    std::ofstream(levels, std::ios::binary | std::ios::trunc) << c.file;
    fs::last_write_time(levels, fs::last_write_time(png) + std::chrono::seconds(c.newer ? 5 : -5));
    for (int o = 0; o < 2; ++o)
      EXPECT_TRUE(drawn(o ? ByteOrder::Bgra : ByteOrder::Rgba) == (c.built ? quadrants : disc)[o])
          << c.what << (o ? ", BGRA" : ", RGBA");
  }
}

// The smaller of the two ratios sets the scale and the rest becomes bars. For 700x600 that is 600
// / 960 = 0.625, so the width is 337.5, rounded to 338, and the left bar is (700 - 338) / 2 = 181.
TEST(ViewTest, LetterboxKeepsThePortraitViewAndMapsBack) {
  const Vec2 logical{540, 960};
  struct Case {
    int outW, outH;
    ViewRect expected;
  } cases[] = {
      {540, 960, {0, 0, 540, 960, 1}},      {1080, 1920, {0, 0, 1080, 1920, 2}},
      {1000, 960, {230, 0, 540, 960, 1}},   {540, 1200, {0, 120, 540, 960, 1}},
      {700, 600, {181, 0, 338, 600, 0.625f}},
  };
  for (auto& c : cases) {
    ViewRect v = fitView(c.outW, c.outH, logical);
    EXPECT_EQ(v.x, c.expected.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(v.y, c.expected.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(v.w, c.expected.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(v.h, c.expected.h) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(v.scale, c.expected.scale);
    // The view's bottom-left corner is the engine's screen origin.
    Vec2 origin = outputToView(v, logical, {float(v.x), float(v.y + v.h)});
    // The view's top-right corner. Output y grows downwards, so its top edge maps to the largest
    // engine y, 960.
    Vec2 far = outputToView(v, logical, {v.x + v.w - 0.f, float(v.y)});
    EXPECT_NEAR(origin.x, 0, 1) << c.outW << "x" << c.outH;
    EXPECT_NEAR(origin.y, 0, 1) << c.outW << "x" << c.outH;
    // The slack covers the rounding of the view to whole pixels: 338 / 0.625 is 540.8, not 540.
    EXPECT_NEAR(far.x, 540, 1.5f) << c.outW << "x" << c.outH;
    EXPECT_NEAR(far.y, 960, 1.5f) << c.outW << "x" << c.outH;
  }
}

// --- sound ---------------------------------------------------------------------

Uint64 tickOrigin = 0;
// From here on the replaced SDL_GetTicks counts from 0 again. The zero lasts only for the current
// millisecond, so call this directly before the step under test.
void restartTicks() { tickOrigin = SDL_GetTicks64(); }

}  // namespace
}  // namespace platform::sdl

// Stands in for SDL's own in this program (the mixer's calls land here), so
// a test can start the count again; otherwise SDL's count.
extern "C" Uint32 SDL_GetTicks(void) { return Uint32(SDL_GetTicks64() - platform::sdl::tickOrigin); }

namespace platform::sdl {
namespace {

// Writes a mono 16-bit PCM WAV by hand: a 44-byte header, then 44100 bytes of samples. The folder
// must exist already.
void writeTone(const std::filesystem::path& file) {
  const int rate = 22050, samples = rate;  // one second
  std::vector<int16_t> pcm(samples);
  // A sine of about 351 Hz (22050 * 0.1 / 2 pi), with a peak of 8000, well within the 16-bit
  // range.
  for (int i = 0; i < samples; ++i) pcm[size_t(i)] = int16_t(8000 * std::sin(i * 0.1));
  // The numbers go out in the machine's own byte order, which matches WAV on little-endian
  // machines.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus 44100 of
  // samples is 44136. Then come the format block's length, 16, the code 1 for plain PCM, and one
  // channel.
  o.write("RIFF", 4), u32(o, 36 + samples * 2), o.write("WAVEfmt ", 8), u32(o, 16), u16(o, 1), u16(o, 1);
  // Sample rate, bytes per second (22050 * 2), bytes per sample frame, bits per sample, and the
  // length of the data that follows.
  u32(o, rate), u32(o, rate * 2), u16(o, 2), u16(o, 16), o.write("data", 4), u32(o, samples * 2);
  o.write(reinterpret_cast<const char*>(pcm.data()), samples * 2);
}

// Adds one looping tone and a "Speaker" that does not play by itself, so a test decides when the
// sound starts. The engine is already running when the test body begins.
class AudioTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Must be set before an SdlSound opens the audio device; the dummy driver lets the tests run
    // on a machine without sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::create_directories(dir_ / "sounds");
    writeTone(dir_ / "sounds/tone.wav");
    write("sounds.json", R"({"sounds": {"tone": {"file": "sounds/tone.wav", "length": 1, "loop": true}}})");
    scene(0, R"({"objects": [{"name": "Speaker", "audio": {"sound": "tone", "loop": true}}]})");
    start();
  }
};

TEST_F(AudioTest, AudioSourcesDriveMixerChannels) {
  SdlSound sound(engine_->log);
  if (!sound.available()) GTEST_SKIP() << "no audio, not even the dummy driver";
  AudioMix audio(*engine_, sound);
  auto* src = engine_->find("Speaker")->get<AudioSource>();
  // The order matters: the engine advances first, then sync() passes the sources' new state on to
  // the mixer. Without the sync the mixer would still show the previous state.
  auto step = [&] { engine_->frame(), audio.sync(); };

  step();
  // -1 means the source holds no channel, as is the case until it is played.
  EXPECT_EQ(audio.channelOf(*src), -1);
  src->play();
  src->volume = 0.5f;
  step();
  int ch = audio.channelOf(*src);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(Mix_Playing(ch));
  // A volume of -1 only asks for the current value. The source's 0.5 maps to half the mixer's
  // maximum, 64 of 128.
  EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);

  src->pause();
  step();
  EXPECT_TRUE(Mix_Paused(ch));
  // Losing and regaining focus must leave alone what the game itself paused, so the two reasons
  // for a pause have to be kept apart.
  audio.suspend(true), audio.suspend(false);
  EXPECT_TRUE(Mix_Paused(ch)) << "coming back to the window resumed a sound the game had paused";
  src->resume();
  step();
  EXPECT_FALSE(Mix_Paused(ch));
  // No step follows here: suspending must act on the mixer immediately, not at the next sync.
  audio.suspend(true);
  EXPECT_TRUE(Mix_Paused(ch));
  audio.suspend(false);
  EXPECT_FALSE(Mix_Paused(ch));

  src->stop();
  step();
  EXPECT_FALSE(Mix_Playing(ch));
  src->play();
  step();
  // Asked again, because the replayed sound need not get its former channel.
  ch = audio.channelOf(*src);
  ASSERT_GE(ch, 0);
  // src must not be used after this. The check relies on the channel number saved above, since the
  // source can no longer be asked for it.
  engine_->destroy(engine_->find("Speaker"));
  step();
  EXPECT_FALSE(Mix_Playing(ch)) << "a destroyed source kept playing";
}

// SDL_mixer stores the tick of a pause in the channel and takes 0 for "not paused", so a pause
// made at tick 0 would be lost unless the sound code deals with it.
TEST_F(AudioTest, APauseAtTickZeroTakes) {
  // The mixer reads the tick count through SDL_GetTicks below, so the count
  // can start again at 0 right before a pause, as it does in the first
  // millisecond of the audio and whenever it wraps.
  SdlSound sound(engine_->log);
  if (!sound.available()) GTEST_SKIP() << "no audio, not even the dummy driver";
  AudioMix audio(*engine_, sound);
  auto* src = engine_->find("Speaker")->get<AudioSource>();
  src->play();
  engine_->frame(), audio.sync();
  int ch = audio.channelOf(*src);
  ASSERT_GE(ch, 0);
  src->pause();
  engine_->frame();
  // Placed after the frame and directly before sync(), which is what pauses the channel; a frame
  // in between could let the count move past 0.
  restartTicks();
  audio.sync();
  EXPECT_TRUE(Mix_Paused(ch)) << "a pause at tick 0 did not take";
  restartTicks();
  audio.suspend(true);
  // The game lifts its own pause while focus is still lost. The channel must now stay paused for
  // the focus loss alone, which shows that this second reason was kept.
  src->resume();
  engine_->frame(), audio.sync();
  EXPECT_TRUE(Mix_Paused(ch)) << "losing focus at tick 0 did not pause";
}

// --- the shipped game ------------------------------------------------------------

bool generatedAssets() { return std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json"); }

// A smoke test on the real assets: it checks that the picture is varied and that no art is
// missing, not how the menu looks. The fixed seed and frame count make runs comparable.
TEST(ShippedArtTest, SceneZeroRendersWithAllItsArt) {
  if (!generatedAssets()) GTEST_SKIP() << "no generated art in " << SUGARPLUM_BUILD_ASSETS;
  Engine e(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  e.seed(1);
  ASSERT_EQ(e.loadCatalogues(), "");
  ASSERT_EQ(e.loadScene(0), "");
  for (int i = 0; i < 120; ++i) e.frame();
  OffscreenRenderer r(540, 960);
  r.drawScene(e);
  Image img = r.image();
  std::map<int, int> colours;
  // Packs a pixel into one integer as the map key: (255, 128, 0) becomes 0xFF8000. The map then
  // holds the number of pixels of each colour.
  for (size_t i = 0; i < img.rgb.size(); i += 3) ++colours[img.rgb[i] << 16 | img.rgb[i + 1] << 8 | img.rgb[i + 2]];
  int commonest = 0;
  for (auto& [_, n] : colours) commonest = std::max(commonest, n);
  EXPECT_GT(colours.size(), 200u) << "the menu looks blank";
  // The limit is 80 percent of the 518400 pixels, that is 414720.
  EXPECT_LT(commonest, img.width * img.height * 8 / 10) << "one colour covers most of the menu";
  // Read after drawing, because a missing picture is reported when the renderer needs it and not
  // just while the catalogues load.
  for (auto& l : e.log.lines())
    EXPECT_FALSE(l.text.find("Missing image") != std::string::npos || l.text.find("Unknown sprite") != std::string::npos)
        << l.text;
}

TEST(ShippedArtTest, EverySpriteHasItsOwnImageAtTheArtDensity) {
  if (!generatedAssets()) GTEST_SKIP() << "no generated art in " << SUGARPLUM_BUILD_ASSETS;
  // The art is rasterised at twice the window's 96 px per unit, so it stays
  // sharp on a high-density screen; another size means a stretched sprite.
  constexpr float kArtPixelsPerUnit = 192;
  const std::string dir = SUGARPLUM_BUILD_ASSETS;
  std::ifstream in(dir + "/sprites.json");
  // Read by hand as well: a name given twice would silently keep one entry.
  std::multiset<std::string> names;
  nlohmann::json j = nlohmann::json::parse(in, [&](int depth, nlohmann::json::parse_event_t ev, nlohmann::json& k) {
    if (depth == 2 && ev == nlohmann::json::parse_event_t::key) names.insert(k.get<std::string>());
    return true;
  });
  std::map<std::string, std::string> imageOwner;
  for (auto& [name, v] : j.at("sprites").items()) {
    EXPECT_EQ(names.count(name), 1u) << "sprite \"" << name << "\" is listed twice";
    std::string image = v.at("image").get<std::string>();
    auto [it, fresh] = imageOwner.emplace(image, name);
    EXPECT_TRUE(fresh) << "\"" << name << "\" and \"" << it->second << "\" share " << image;
    int w = 0, h = 0, n = 0;
    if (!stbi_info((dir + "/" + image).c_str(), &w, &h, &n)) {
      ADD_FAILURE() << "sprite \"" << name << "\": " << image << " is missing or not a PNG";
      continue;
    }
    EXPECT_LE(std::max(w, h), kMaxPictureSide) << "sprite \"" << name << "\": " << image << " would be refused";
    float sw = v.at("size").at(0).get<float>() * kArtPixelsPerUnit, sh = v.at("size").at(1).get<float>() * kArtPixelsPerUnit;
    EXPECT_NEAR(w, sw, 1.5f) << "sprite \"" << name << "\" width";
    EXPECT_NEAR(h, sh, 1.5f) << "sprite \"" << name << "\" height";
  }
}

// A picture's first level has its transparent pixels coloured by a plain
// walk over each one's neighbours, whatever the picture's shape or how its
// visible pixels lie; a PNG of the same pixels gives the same level.
TEST_F(RenderTest, EdgesBleedAsAWalkOverEachPixelsNeighboursWould) {
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  // The walk the level must match: each transparent pixel takes the mean
  // colour of its visible neighbours, which stay as they were.
  auto walk = [](std::vector<unsigned char> px, int w, int h) {
    const std::vector<unsigned char> src = px;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (src[(size_t(y) * w + x) * 4 + 3]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int ny = y - 1; ny <= y + 1; ++ny)
          for (int nx = x - 1; nx <= x + 1; ++nx) {
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !src[(size_t(ny) * w + nx) * 4 + 3]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += src[(size_t(ny) * w + nx) * 4 + c];
            ++n;
          }
        for (int c = 0; n && c < 3; ++c) px[(size_t(y) * w + x) * 4 + c] = (unsigned char)(sum[c] / n);
      }
    return px;
  };
  struct Case {
    const char* what;
    int w, h;
    int visibleIn;  // a pixel is visible with a chance of 1 in this (0: none, 1: all)
  } cases[] = {
      {"one pixel", 1, 1, 2},        {"a row", 9, 1, 3},          {"a column", 1, 9, 3},
      {"sparse", 61, 37, 9},         {"dense", 40, 40, 2},        {"all transparent", 16, 16, 0},
      {"all visible", 16, 16, 1},    {"one in a corner", 33, 17, -1},
  };
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
  for (const Case& c : cases) {
    std::vector<unsigned char> px(size_t(c.w) * c.h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      for (int k = 0; k < 3; ++k) px[i + k] = (unsigned char)next();
      bool visible = c.visibleIn == 1 || (c.visibleIn > 1 && next() % uint32_t(c.visibleIn) == 0) ||
                     (c.visibleIn < 0 && i == px.size() - 4);
      px[i + 3] = visible ? (unsigned char)(1 + next() % 255) : 0;
    }
    const std::vector<unsigned char> want = walk(px, c.w, c.h);
    const std::string raw = (dir_ / "art/raw.png").string(), png = (dir_ / "art/png.png").string();
    write("art/raw.png", "RGBA" + le32(uint32_t(c.w)) + le32(uint32_t(c.h)) + std::string(px.begin(), px.end()));
    ASSERT_TRUE(stbi_write_png(png.c_str(), c.w, c.h, 4, px.data(), c.w * 4)) << c.what;
    for (const std::string& path : {raw, png}) {
      std::vector<unsigned char> first;
      std::string err;
      ASSERT_TRUE(makePictureLevels(path, ByteOrder::Rgba, err, [&](const PictureLevel& l) {
        first = l.pixels;
        return false;
      })) << c.what << ": " << err;
      EXPECT_EQ(first, want) << c.what << " from " << path;
    }
  }
}

}  // namespace
}  // namespace platform::sdl
#endif  // SUGARPLUM_HAS_WINDOW
