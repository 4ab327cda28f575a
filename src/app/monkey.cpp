/*
 * Writes random input as a playthrough script, plays it with a check after every frame, and
 * reports how it went. For each scene runMonkey gets a text from monkeyScript, parses it with the
 * ordinary script parser and runs it in a child process with checkInvariants as the frame check.
 * Because the input exists as text before it is played, a failing run can be printed and replayed
 * unchanged. The random choices lean towards the colliders and buttons found by loading the scene
 * once beforehand.
 */
#include "app/monkey.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <random>
#include <sstream>
#include <vector>

#include "app/playthrough.h"
#include "frame/scene_flow.h"
#include "platform/scene_data.h"
#include "platform/sprite.h"

namespace app {

using platform::GameObject;
using platform::kMaxSceneObjects;

namespace {

// Thrown inside checkInvariants to leave the object walk at the first fault; it is caught there
// and does not reach the caller.
struct Broken {
  std::string what;
};

}  // namespace

std::string checkInvariants(platform::Engine& e) {
  const frame::SceneRow* row = frame::row(e.sceneIndex());
  const char* controller = row ? row->controller : nullptr;
  // A scene without a table row, or whose row names no controller, needs none, so this test starts
  // out passed.
  bool hasController = controller == nullptr;
  size_t objects = 0, tweened = 0;
  try {
    e.forEachObject(
        [&](GameObject& o) {
          // Checked before the walk goes below it: a cycle would recurse for ever.
          size_t depth = 0;
          for (const GameObject* p = o.parent(); p; p = p->parent())
            if (p == &o || ++depth > kMaxSceneObjects)
              throw Broken{"object \"" + o.name() + "\" is its own ancestor"};
          if (++objects > kMaxSceneObjects) throw Broken{"more than " + std::to_string(kMaxSceneObjects) + " objects"};
          if (!hasController && o.getNamed(controller)) hasController = true;
          tweened += e.tweens.countFor(&o);
        },
        true);
  } catch (const Broken& b) {
    return b.what;
  }
  if (!hasController) return "scene " + std::to_string(e.sceneIndex()) + " has no " + controller;
  // The walk added up the tweens of each object it met. A larger running total means some tween's
  // target was not among them: 5 running against 4 counted reports 1.
  if (tweened != e.tweens.running())
    return std::to_string(e.tweens.running() - tweened) + " tween(s) target a destroyed object";
  return {};
}

namespace {

// Where a finger is likely to matter: the centres of what can be pressed in
// the scene as it starts, and anywhere in view.
std::vector<platform::Vec3> hotSpots(int scene, const Options& base) {
  // Uses an engine of its own, so looking does not disturb the one that plays. When the engine or
  // the scene fails to load the list is empty, and monkeyScript then draws all its points from the
  // whole area.
  std::vector<platform::Vec3> spots;
  std::string err;
  auto e = makeEngine(base, err);
  if (!e || !e->loadScene(scene).empty()) return spots;
  e->frame();
  e->forEachObject([&](GameObject& o) {
    if (!o.get<platform::BoxCollider>() && !o.get<platform::Button>()) return;
    platform::Vec3 p = o.position();
    spots.push_back({p.x, p.y, 0});
  });
  return spots;
}

}  // namespace

std::string monkeyScript(unsigned seed, int scene, int frames, const Options& base) {
  // Mixing the scene in gives each scene its own sequence for one seed: seed 1 on scene 2 starts
  // from 7921. Every choice below draws from this one generator, so adding, removing or reordering
  // a draw changes the scripts of existing seeds.
  std::mt19937 rng(seed * 7919u + unsigned(scene));
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto chance = [&](int percent) { return int(rng() % 100) < percent; };
  std::vector<platform::Vec3> spots = hotSpots(scene, base);
  // A finger stays on the glass: what waits beside the screen is pressed at
  // the edge nearest to it.
  const platform::Bounds view = platform::Camera().visible();
  // The runner fails a step whose target point is outside the view, so without this an object
  // waiting off screen would fail the script rather than test the game.
  auto onGlass = [&](float x, float y) {
    return platform::Vec3{std::clamp(x, view.min.x, view.max.x), std::clamp(y, view.min.y, view.max.y), 0};
  };
  auto point = [&] {
    if (!spots.empty() && chance(60)) {
      platform::Vec3 s = spots[rng() % spots.size()];
      return onGlass(s.x + uniform(-0.3f, 0.3f), s.y + uniform(-0.3f, 0.3f));
    }
    return platform::Vec3{uniform(-2.8f, 2.8f), uniform(-5, 5), 0};
  };
  // Takes seconds but returns frames, at least one: 0.1 gives 6 and 1.2 gives 72.
  auto seconds = [&](float lo, float hi) { return std::max(1, int(uniform(lo, hi) * 60 + 0.5f)); };
  auto fmt = [](float v) {
    char b[16];
    // Two decimals keep the frame count of a duration: 7 frames are 0.1167 seconds, written
    // "0.12", and the runner rounds 7.2 back to 7.
    std::snprintf(b, sizeof b, "%.2f", double(v));
    return std::string(b);
  };

  std::ostringstream s;
  s << "# monkey seed " << seed << ", scene " << scene << ", " << frames << " frames\n";
  s << "start " << scene << "\n";
  // Mostly the steps a child would try, sometimes Back (one scene a press).
  for (int done = 0; done < frames;) {
    platform::Vec3 a = point(), b = point();
    int n = seconds(0.1f, 1.2f);
    // Out of ten: three taps, three drags, and one each of rub, swipe, a wait that is sometimes
    // Back, and a press moved and released as separate steps. `done` adds the frames a step plays,
    // such as one for the press, `n` for the move and one for the release.
    switch (rng() % 10) {
      case 0: case 1: case 2:
        s << "tap " << fmt(a.x) << " " << fmt(a.y) << "\n", done += 2;
        break;
      case 3: case 4: case 5:
        s << "drag " << fmt(a.x) << " " << fmt(a.y) << " " << fmt(b.x) << " " << fmt(b.y) << " " << fmt(n / 60.f) << "\n";
        done += n + 2;
        break;
      case 6:
        s << "rub " << fmt(a.x) << " " << fmt(a.y) << " " << fmt(uniform(-1, 1)) << " " << fmt(uniform(-1, 1)) << " "
          << fmt(n / 60.f) << "\n";
        done += n + 2;
        break;
      case 7:
        s << "swipe " << (chance(50) ? "left" : "right") << "\n", done += 15;
        break;
      case 8:
        if (chance(25)) s << "back\n", done += 2;
        else s << "frames " << n << "\n", done += n;
        break;
      default:
        s << "press " << fmt(a.x) << " " << fmt(a.y) << "\nmove " << fmt(b.x) << " " << fmt(b.y) << " "
          << fmt(n / 60.f) << "\nrelease\n";
        done += n + 2;
    }
  }
  return s.str();
}

int runMonkey(unsigned seed, std::optional<int> scene, int frames, const Options& base) {
  std::vector<int> scenes;
  if (scene) {
    scenes.push_back(*scene);
  } else {
    std::string err;
    auto e = makeEngine(base, err);
    if (!e) return std::cerr << "sugarplum: " << err << "\n", 1;
    for (auto& entry : e->scenes()) scenes.push_back(entry.index);
  }
  // A monkey that played nothing has checked nothing: that is no pass.
  if (scenes.empty()) return std::cerr << "sugarplum: the monkey played no frame: the catalogue lists no scenes\n", 1;
  if (frames < 1) return std::cerr << "sugarplum: the monkey played no frame: it was given none to play\n", 1;
  Options opts = base;
  opts.frameCheck = checkInvariants;
  opts.reopenOnQuit = true;
  int worst = 0;
  for (int n : scenes) {
    std::string text = monkeyScript(seed, n, frames, base);
    std::string file = "monkey-" + std::to_string(seed) + "-scene" + std::to_string(n) + ".play";
    Script s;
    std::string err;
    if (!parseScript(file, text, s, err)) return std::cerr << err << "\n", 1;
    // A crash ends only the child, so the remaining scenes still get their turn and the signal can
    // be reported.
    std::optional<int> status = runInChild([&] { return int(runScript(s, opts, nullptr)); });
    // Only a normal exit with 0 counts as passed; a child that was killed or could not be started
    // is a failure too.
    bool ok = status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    std::cout << (ok ? "ok   " : "FAIL ") << "monkey seed " << seed << " scene " << n << ", " << frames << " frames";
    if (!status) std::cout << " (not run)";
    else if (WIFSIGNALED(*status)) std::cout << " (" << describeExit(*status) << ")";
    std::cout << "\n";
    if (ok) continue;
    worst = 1;
    std::cout << "# replay: save as " << file << ", run sugarplum --headless --invariants --play " << file << "\n"
              << text << std::flush;
  }
  return worst;
}

}  // namespace app
