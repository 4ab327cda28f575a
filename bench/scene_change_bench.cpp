// The longest frame of each scene change: the frame that loads scene N from
// the one before it in its recipe (or the one Back leads to), and the
// frames that follow while its pictures come in, each with the core's draw
// walk and its texture work on a stand-in backend (an upload is a copy, a
// quad costs nothing) or, with `software`, the desktop's software renderer
// drawing the whole view. The reported time is that longest frame;
// `playing_ms` is the longest frame of the scene before, while it read
// ahead.
//
// Two ways: `cold` is how the game drew before the build made the levels
// and the scenes were read ahead (each picture decoded, its levels made at
// its first draw, one scene's art held: budget 0 and pictures without
// their levels); `ready` is the game as it draws now.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/scene_flow.h"
#include "platform/draw.h"
#include "platform/engine.h"
#if SUGARPLUM_HAS_WINDOW
#include "platform/sdl/offscreen.h"
#endif

namespace {

namespace fs = std::filesystem;
using platform::Engine;
using Clock = std::chrono::steady_clock;

constexpr int kPlayFrames = 180;  // the scene before, long enough to read the next one ahead
constexpr int kAfterFrames = 30;  // what follows the change

class CopyBackend : public platform::DrawBackend {
 public:
  ~CopyBackend() override {
    for (auto* t : live_) delete t;
  }
  platform::ByteOrder pixelOrder() const override { return platform::ByteOrder::Rgba; }
  platform::TextureRef makeTexture(int w, int h, const unsigned char* px, std::string&) override {
    auto* t = new std::vector<unsigned char>(px, px + size_t(w) * size_t(h) * 4);
    live_.push_back(t);
    return reinterpret_cast<platform::TextureRef>(t);
  }
  void freeTexture(platform::TextureRef t) override {
    auto* v = reinterpret_cast<std::vector<unsigned char>*>(t);
    live_.erase(std::find(live_.begin(), live_.end(), v));
    delete v;
  }
  void beginView(const platform::ViewRect&, platform::Tint) override {}
  void drawQuad(platform::TextureRef, const platform::Vec2[4], platform::Tint) override {}
  void endView() override {}
  void pushLayer() override {}
  void eraseLayers(int, platform::TextureRef, const platform::Vec2[4], platform::Tint) override {}
  void paintLayers(int, platform::TextureRef, const platform::Vec2[4], platform::Tint) override {}
  void flattenLayers() override {}
  void present() override {}

 private:
  std::vector<std::vector<unsigned char>*> live_;
};

// The build's assets with the pictures only, as the game had them before
// the levels were made: links, so nothing is copied.
const std::string& picturesOnly() {
  static const std::string dir = [] {
    fs::path out = fs::temp_directory_path() / "sugarplum-bench-pictures-only";
    fs::remove_all(out);
    fs::create_directories(out / "art");
    fs::path built = SUGARPLUM_BUILD_ASSETS;
    for (auto& entry : fs::directory_iterator(built)) {
      if (entry.path().filename() == "art") continue;
      fs::create_symlink(entry.path(), out / entry.path().filename());
    }
    for (auto& entry : fs::directory_iterator(built / "art"))
      if (entry.path().extension() == ".png") fs::create_symlink(entry.path(), out / "art" / entry.path().filename());
    return out.string();
  }();
  return dir;
}

double millisecondsOf(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void BM_SceneChange(benchmark::State& state) {
  if (!fs::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json")) {
    state.SkipWithError("no generated assets; build the sugarplum_assets target first");
    return;
  }
  const int scene = int(state.range(0));
  const bool ready = state.range(1) != 0, software = state.range(2) != 0;
  const frame::SceneRow* row = frame::row(scene);
  const int from = row && row->backTo && *row->backTo >= 0 ? *row->backTo : scene - 1;
  double worstPlaying = 0;
  size_t heldBytes = 0;
  for (auto _ : state) {
    Engine e(SUGARPLUM_SOURCE_ASSETS, ready ? SUGARPLUM_BUILD_ASSETS : picturesOnly());
    e.seed(1);
    e.loadCatalogues();
    CopyBackend backend;
    platform::SceneDraw copies(backend);
    std::function<void()> draw = [&] { copies.draw(e, {0, 0, 540, 960, 1}); };
    std::function<size_t()> held = [&] { return copies.heldBytes(); };
    if (!ready) copies.setBudget(0);
#if SUGARPLUM_HAS_WINDOW
    platform::sdl::OffscreenRenderer window(540, 960);
    if (software) {
      if (!ready) window.setTextureBudget(0);
      draw = [&] { window.drawScene(e); };
      held = [] { return size_t(0); };
    }
#else
    if (software) {
      state.SkipWithError("a build without the desktop renderer");
      return;
    }
#endif
    // The longest of `frames` frames, leaving out the first `skip`.
    auto longest = [&](int frames, int skip) {
      double most = 0;
      for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        e.frame();
        draw();
        if (i >= skip) most = std::max(most, millisecondsOf(t0));
      }
      return most;
    };
    e.loadScene(from);
    double playing = longest(kPlayFrames, 1);  // the first is the scene before's own change
    e.requestLoad(scene);
    double worst = longest(kAfterFrames, 0);
    if (e.sceneIndex() != scene) {
      state.SkipWithError("the scene did not load");
      return;
    }
    worstPlaying = std::max(worstPlaying, playing);
    heldBytes = held();
    state.SetIterationTime(worst / 1000);
  }
  state.counters["from"] = from;
  state.counters["playing_ms"] = worstPlaying;
  if (!software) state.counters["held_MiB"] = double(heldBytes) / (1 << 20);
}

void sceneChanges(benchmark::internal::Benchmark* b) {
  b->ArgNames({"scene", "ready", "software"});
  for (int software : {0, 1})
    for (int ready : {0, 1})
      for (int scene = 1; scene <= 16; ++scene) b->Args({scene, ready, software});
}
BENCHMARK(BM_SceneChange)->Apply(sceneChanges)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
