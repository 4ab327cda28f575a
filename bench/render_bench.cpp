// What a frame costs to draw with the software renderer (the headless
// screenshots and the window's fallback), and how long the game takes from
// nothing to its first picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/sdl/offscreen.h"
#include "platform/sdl/window.h"

namespace {

using platform::Engine;
using platform::sdl::OffscreenRenderer;

constexpr int kSettleFrames = 120;  // two seconds: entrances done, effects running

bool haveAssets(benchmark::State& state) {
  if (std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json")) return true;
  state.SkipWithError("no generated assets; build the sugarplum_assets target first");
  return false;
}

std::unique_ptr<Engine> makeEngine() {
  auto e = std::make_unique<Engine>(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  e->seed(1);
  e->loadCatalogues();
  return e;
}

// Sprites plus particles on screen once the scene has settled.
size_t busyness(Engine& e) {
  std::vector<platform::Drawable> sprites;
  std::vector<platform::ParticleDraw> effects;
  e.drawList(sprites, &effects);
  size_t n = sprites.size();
  for (auto& p : effects) n += p.system->particles().size();
  return n;
}

void BM_RenderBusiestScene(benchmark::State& state) {
  if (!haveAssets(state)) return;
  auto e = makeEngine();
  int busiest = 0;
  size_t most = 0;
  for (auto& s : e->scenes()) {
    if (!e->loadScene(s.index).empty()) continue;
    for (int i = 0; i < kSettleFrames; ++i) e->frame();
    if (size_t n = busyness(*e); n > most) most = n, busiest = s.index;
  }
  e->loadScene(busiest);
  for (int i = 0; i < kSettleFrames; ++i) e->frame();
  OffscreenRenderer r(540, 960);
  r.drawScene(*e);  // textures loaded
  for (auto _ : state) {
    r.drawScene(*e);
    benchmark::ClobberMemory();
  }
  state.counters["scene"] = busiest;
  state.counters["drawn"] = double(busyness(*e));
}
BENCHMARK(BM_RenderBusiestScene)->Unit(benchmark::kMillisecond);

// The menu with bites out of everything from order 1 up (the eating view's
// cut-outs) on the software renderer, where each bite is a pass over the
// layer's pixels; state.range(0) bites.
void BM_RenderWithBites(benchmark::State& state) {
  if (!haveAssets(state)) return;
  auto e = makeEngine();
  e->loadScene(0);
  for (int i = 0; i < kSettleFrames; ++i) e->frame();
  for (int i = 0; i < state.range(0); ++i) {
    platform::GameObject* bite = e->create("Bite" + std::to_string(i));
    bite->setPosition({-2 + 0.5f * float(i % 9), -3 + 0.7f * float(i / 9), 0});
    bite->setLocalScale({4, 4, 1});
    auto* r = bite->addComponent<platform::SpriteRenderer>();
    r->setSprite("fx-dot");
    r->setOrder(10);
    r->cutsFrom = 1;
  }
  e->frame();
  OffscreenRenderer r(540, 960);
  r.drawScene(*e);
  for (auto _ : state) {
    r.drawScene(*e);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderWithBites)->Arg(0)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// Engine, catalogues, the menu scene, one frame and its picture, with no
// image decoded yet.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  if (!haveAssets(state)) return;
  for (auto _ : state) {
    auto e = makeEngine();
    e->loadScene(0);
    e->frame();
    OffscreenRenderer r(540, 960);
    r.drawScene(*e);
    benchmark::DoNotOptimize(r.image());
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with a real window, its renderer and the first present.
void BM_ColdStartToFirstWindowFrame(benchmark::State& state) {
  if (!haveAssets(state)) return;
  if (!platform::sdl::displayAvailable()) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    auto e = makeEngine();
    e->loadScene(0);
    e->frame();
    platform::sdl::DesktopWindow w;
    std::string err;
    if (!w.open(*e, {540, 960, false}, err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    w.present();
  }
}
BENCHMARK(BM_ColdStartToFirstWindowFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
