// Places a small finger can hit, read off the shipped game as it plays:
// every scene left alone for a while from its start, then the three
// recipes played from the menu to the last bite, for what comes only
// after a step (Next, the end screen) and under the banner ad the menu
// starts. Sizes are world units: the view is 10 high, which a 6-inch
// phone in portrait shows 133 mm tall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/playthrough.h"
#include "frame/advertising.h"

namespace app {
namespace {

using platform::Bounds;
using platform::Engine;
using platform::GameObject;

constexpr float kFingertip = 1.05f;     // 14 mm each way
constexpr float kOverTheBanner = 0.6f;  // 8 mm

// The buttons that stand at the foot of the view: Next and the end
// screen's, found by what they call.
bool standsOverTheBanner(const GameObject& o) {
  auto* b = o.get<platform::Button>();
  if (!b) return false;
  const std::string& op = b->onClick.op;
  return op == "next" || op == "Re" || op == "back";
}

bool sameSize(const Bounds& a, const Bounds& b) {
  return std::fabs(a.size().x - b.size().x) < 1e-6f && std::fabs(a.size().y - b.size().y) < 1e-6f;
}

bool overlaps(const Bounds& a, const Bounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

struct Seen {
  float width, height;  // the smallest touch box it showed
};
using Key = std::pair<int, std::string>;  // scene, object

// What the plays showed. A touch box counts at rest: the same size as a
// frame before (not growing in, breathing or wiggling), and at least
// partly on the screen, where a finger reaches it. A foot button's drawing
// counts in every frame it shows, breathing too.
struct Survey {
  std::map<Key, Seen> targets;
  std::map<Key, float> overTheBanner;  // the least height of a foot button's drawing over the banner
  std::set<int> scenes;
  std::string failed;

  void look(Engine& e) {
    std::map<const GameObject*, Bounds> now;
    const Bounds view = e.camera.visible();
    GameObject* banner = e.find(frame::houseArt().banner);
    auto* bannerArt = banner ? banner->get<platform::SpriteRenderer>() : nullptr;
    e.forEachObject([&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      std::optional<Bounds> touch = Engine::touchBox(o);
      if (!touch || touch->size().x <= 0 || touch->size().y <= 0) return;
      now[&o] = *touch;
      Key key{e.sceneIndex(), o.name()};
      auto* art = o.get<platform::SpriteRenderer>();
      if (bannerArt && art && standsOverTheBanner(o)) {
        float over = art->bounds().min.y - bannerArt->bounds().max.y;
        auto [gap, first] = overTheBanner.try_emplace(key, over);
        if (!first) gap->second = std::min(gap->second, over);
      }
      auto before = last_.find(&o);
      if (before == last_.end() || !sameSize(before->second, *touch) || !overlaps(*touch, view)) return;
      scenes.insert(key.first);
      auto [seen, fresh] = targets.try_emplace(key, Seen{touch->size().x, touch->size().y});
      if (!fresh)
        seen->second = {std::min(seen->second.width, touch->size().x), std::min(seen->second.height, touch->size().y)};
    });
    last_ = std::move(now);
  }

  void play(const Script& s) {
    Options o = defaultOptions();
    o.noPixels = true;
    o.frameCheck = [this](Engine& e) { return look(e), std::string(); };
    last_.clear();
    if (runScript(s, o, nullptr) != RunResult::Passed) failed += s.file + " ";
  }

 private:
  std::map<const GameObject*, Bounds> last_;
};

const Survey& survey() {
  static const Survey shown = [] {
    Survey s;
    std::string err;
    auto engine = makeEngine(defaultOptions(), err);
    for (auto& scene : engine->scenes()) {
      Script idle;
      if (parseScript("idle.play", "start " + std::to_string(scene.index) + "\nwait 12\n", idle, err)) s.play(idle);
    }
    for (const char* name : {"recipe-candy.play", "recipe-donut.play", "recipe-gummy.play"}) {
      Script recipe;
      std::string file = std::string(SUGARPLUM_SOURCE_ASSETS) + "/../tests/playthroughs/" + name;
      if (readScript(file, recipe, err)) s.play(recipe);
      else s.failed += err + " ";
    }
    return s;
  }();
  return shown;
}

TEST(TouchTargets, EveryScenePlaysAndShowsItsTargets) {
  const Survey& s = survey();
  EXPECT_EQ(s.failed, "");
  std::string err;
  auto engine = makeEngine(defaultOptions(), err);
  ASSERT_TRUE(engine) << err;
  for (auto& scene : engine->scenes()) EXPECT_TRUE(s.scenes.count(scene.index)) << "scene " << scene.index;
}

// A touch box at least a fingertip wide and high: a child who aims at a
// thing and lands a little off still gets it.
TEST(TouchTargets, EachIsAtLeastAFingertip) {
  for (auto& [key, seen] : survey().targets)
    EXPECT_TRUE(seen.width >= kFingertip && seen.height >= kFingertip)
        << "scene " << key.first << ": " << key.second << " " << seen.width << " x " << seen.height;
}

// Next and the end screen's buttons at the foot of the view stand clear
// of the banner, so that a tap meant for them does not land on the ad.
TEST(TouchTargets, FootButtonsStandClearOfTheBanner) {
  const Survey& s = survey();
  std::set<int> seen;
  for (auto& [key, over] : s.overTheBanner) {
    seen.insert(key.first);
    EXPECT_GE(over, kOverTheBanner) << "scene " << key.first << ": " << key.second;
  }
  // Every scene after the menu has Next or the end screen, and the recipes
  // reach each one with the banner up.
  for (int scene : s.scenes) {
    if (scene > 0) EXPECT_TRUE(seen.count(scene)) << "scene " << scene << " showed no Next";
  }
}

}  // namespace
}  // namespace app
