// Decorations thrown onto the shipped sweets, over the build's own art: a
// thousand placements from many seeds, each read where its hop ends. On the
// sweet means on the body's own pixels (never its hole or beside it), with
// the bulk of the decoration on it too, and off every button; the copies of
// one sweet keep apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/app.h"
#include "frame/game_manager.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/sprite.h"
#include "platform/sprite_shape.h"

namespace app {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::Vec3;

struct Sweet {
  const char* name;
  int scene;
  int mold;                  // the candy's mold (scene 7), 0 elsewhere
  const char* body;          // the object whose picture is the sweet
  const char* op;            // the panel's choose operation, on "Placer"
  std::vector<int> items;    // open items of that panel
  float footprint;           // how far round the point the sweet must go on
};

const Sweet kSweets[] = {
    {"heart candy, toffees", 7, 1, "Liq", "ToppinSelect", {2, 3, 5, 6, 8, 9, 11}, 0.15f},
    {"star candy, sprinkles", 7, 2, "Liq", "SprinkleToping", {2, 3, 5, 6, 8}, 0.15f},
    {"bear candy, toffees", 7, 3, "Liq", "ToppinSelect", {2, 3, 5, 6, 8, 9, 11}, 0.15f},
    {"donut, candies", 11, 0, "Donut50", "CandiesSelect", {2, 3, 5, 6, 8, 9, 11, 12}, 0.12f},
};

constexpr int kPerSweet = 8;      // copies on one sweet
constexpr int kPlacements = 1000;  // over all the sweets and seeds
constexpr float kApart = 0.3f;     // the least gap between two copies' centres

// Where the copies of one sweet landed, for one seed.
std::vector<Vec3> decorate(Engine& e, const Sweet& s, unsigned seed, std::string& err) {
  frame::GameManager::Instance() = frame::GameManager();
  frame::GameManager::Instance().selectmold = s.mold;
  e.seed(seed);
  err = e.loadScene(s.scene);
  if (!err.empty()) return {};
  e.frame();
  GameObject* placer = e.find("Placer");
  for (int i = 0; i < kPerSweet; ++i) {
    const int item = s.items[size_t(i) % s.items.size()];
    e.callInPointerPhase([&e, placer, &s, item] { e.invoke(placer, s.op, item); });
    e.frame();
  }
  for (int i = 0; i < 70; ++i) e.frame();  // the hops end after a second
  std::vector<Vec3> at;
  if (GameObject* parent = e.find("ToppingParent"))
    for (auto& c : parent->children()) at.push_back(c->position());
  return at;
}

std::string offTheSweet(Engine& e, const Sweet& s, Vec3 p) {
  const auto* body = e.find(s.body)->get<platform::SpriteRenderer>();
  auto& shapes = platform::spriteShapes();
  for (int i = 0; i <= 8; ++i) {
    const float a = float(i) * 0.785398f;
    Vec3 q = i == 0 ? p : Vec3{p.x + s.footprint * std::cos(a), p.y + s.footprint * std::sin(a), 0};
    if (shapes.alphaAt(*body, q).value_or(0) < 0.5f) return "off the sweet";
  }
  std::string on;
  e.forEachObject([&](GameObject& o) {
    if (!o.get<platform::Button>() || !o.activeInHierarchy()) return;
    if (auto box = Engine::touchBox(o); box && box->min.x <= p.x && p.x <= box->max.x && box->min.y <= p.y &&
                                        p.y <= box->max.y)
      on = "on the button " + o.name();
  });
  return on;
}

TEST(Landing, NoneOfAThousandPlacementsLandsOffTheSweet) {
  std::string err;
  auto engine = makeEngine(defaultOptions(), err);
  ASSERT_TRUE(engine) << err;
  int placed = 0, off = 0, close = 0;
  for (unsigned seed = 1; placed < kPlacements; ++seed) {
    const Sweet& s = kSweets[seed % std::size(kSweets)];
    std::vector<Vec3> at = decorate(*engine, s, seed, err);
    ASSERT_EQ(err, "") << s.name;
    ASSERT_EQ(at.size(), size_t(kPerSweet)) << s.name << ", seed " << seed;
    for (size_t i = 0; i < at.size(); ++i) {
      ++placed;
      if (std::string why = offTheSweet(*engine, s, at[i]); !why.empty() && ++off <= 10)
        ADD_FAILURE() << s.name << ", seed " << seed << ", copy " << i + 1 << " at " << at[i].x << ", " << at[i].y
                      << ": " << why;
      for (size_t j = 0; j < i; ++j)
        if (std::hypot(at[i].x - at[j].x, at[i].y - at[j].y) < kApart && ++close <= 10)
          ADD_FAILURE() << s.name << ", seed " << seed << ": copies " << j + 1 << " and " << i + 1 << " pile up";
    }
  }
  EXPECT_EQ(off, 0) << "of " << placed;
  EXPECT_EQ(close, 0) << "of " << placed;
}

// The glitter layer lies on the sweet: wherever it shows a grain, the
// sweet's body is under it (on the candy's syrup, never on the mold's rim
// or beside it; on the donut, never in its hole).
TEST(Landing, TheGlitterLayerLiesOnTheSweet) {
  struct Layer {
    int scene, mold;
    const char* body;
    std::vector<int> glitters;
  };
  const Layer layers[] = {
      {7, 1, "Liq", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {7, 2, "Liq", {1, 6}},
      {7, 3, "Liq", {1, 6}},
      {11, 0, "Donut50", {2, 3, 5, 6, 8}},
  };
  std::string err;
  auto engine = makeEngine(defaultOptions(), err);
  ASSERT_TRUE(engine) << err;
  Engine& e = *engine;
  auto& shapes = platform::spriteShapes();
  for (const Layer& l : layers)
    for (int n : l.glitters) {
      auto& g = frame::GameManager::Instance() = frame::GameManager();
      g.selectmold = l.mold;
      g.AddGlitter = n;
      ASSERT_EQ(e.loadScene(l.scene), "");
      e.frame();
      if (l.scene == 11) {
        e.callInPointerPhase([&e, n] { e.invoke(e.find("Main Camera"), "GlitterSS", n); });
        e.frame();
      }
      const auto* glitter = e.find("Gli")->get<platform::SpriteRenderer>();
      const auto* body = e.find(l.body)->get<platform::SpriteRenderer>();
      const platform::Bounds box = glitter->bounds();
      int grains = 0, off = 0;
      for (int i = 0; i < 80; ++i)
        for (int j = 0; j < 80; ++j) {
          Vec3 p{box.min.x + (box.max.x - box.min.x) * (float(i) + 0.5f) / 80,
                 box.min.y + (box.max.y - box.min.y) * (float(j) + 0.5f) / 80, 0};
          if (shapes.alphaAt(*glitter, p).value_or(0) < 0.5f) continue;
          ++grains;
          if (shapes.alphaAt(*body, p).value_or(0) < 0.5f) ++off;
        }
      EXPECT_GT(grains, 100) << "scene " << l.scene << ", " << glitter->sprite();
      EXPECT_EQ(off, 0) << "scene " << l.scene << ", " << glitter->sprite() << ": of " << grains << " grains";
    }
}

// The glitter a shaker or bottle pours: while it falls over the sweet it is
// in the air, and once under the sweet's top it lies on the sweet, never in
// a hole, beside the sweet or on the table under it.
TEST(Landing, PouredGlitterStaysOnTheSweet) {
  struct Pour {
    int scene;
    const char* body;
    float settle;  // seconds until the shakers are in place
  };
  const Pour pours[] = {{4, "Liq", 2.3f}, {11, "Donut50", 0.5f}};
  std::string err;
  auto engine = makeEngine(defaultOptions(), err);
  ASSERT_TRUE(engine) << err;
  Engine& e = *engine;
  for (const Pour& pour : pours) {
    frame::GameManager::Instance() = frame::GameManager();
    ASSERT_EQ(e.loadScene(pour.scene), "");
    for (int i = 0, n = int(pour.settle * 60); i < n; ++i) e.frame();
    std::vector<platform::ParticleSystem*> grains;
    for (int n = 1; n <= 9; ++n)
      if (GameObject* o = e.find("P" + std::to_string(n))) {
        grains.push_back(o->get<platform::ParticleSystem>());
        grains.back()->play();
      }
    ASSERT_EQ(grains.size(), 9u) << "scene " << pour.scene;
    const auto* body = e.find(pour.body)->get<platform::SpriteRenderer>();
    int seen = 0, spilt = 0;
    for (int frame = 0; frame < 150; ++frame) {
      e.frame();
      const float top = body->bounds().max.y;
      for (const auto* g : grains)
        for (const platform::Particle& q : g->particles()) {
          ++seen;
          if (q.pos.y <= top && platform::spriteShapes().alphaAt(*body, q.pos).value_or(0) < 0.5f && ++spilt <= 5)
            ADD_FAILURE() << "scene " << pour.scene << ": a grain at " << q.pos.x << ", " << q.pos.y;
        }
    }
    EXPECT_GT(seen, 1000) << "scene " << pour.scene;
    EXPECT_EQ(spilt, 0) << "scene " << pour.scene << ", of " << seen;
  }
}

}  // namespace
}  // namespace app
