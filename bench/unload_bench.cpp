// What unloading a scene costs for its number of root objects: linear, so
// the time per object stays flat from a thousand roots to a hundred thousand.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace {

void BM_UnloadRoots(benchmark::State& state) {
  if (!std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json")) {
    state.SkipWithError("no generated assets; build the sugarplum_assets target first");
    return;
  }
  platform::Engine e(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  e.loadCatalogues();
  const int roots = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    e.loadScene(0);
    for (int i = 0; i < roots; ++i) e.create("Crumb" + std::to_string(i));
    state.ResumeTiming();
    e.loadScene(0);  // unloads the crumbs with the scene
  }
  state.counters["per_root"] =
      benchmark::Counter(double(roots) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(BM_UnloadRoots)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

}  // namespace
