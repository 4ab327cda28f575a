// What one headless frame of a settled scene costs, in time and in heap
// allocations, and what a tween with a component callback costs to start.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "alloc_count.h"
#include "platform/engine.h"

namespace {

using platform::Engine;

constexpr int kSettleFrames = 120;  // two seconds: entrances done, idle animations running

bool haveAssets(benchmark::State& state) {
  if (std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json")) return true;
  state.SkipWithError("no generated assets; build the sugarplum_assets target first");
  return false;
}

std::unique_ptr<Engine> settledScene(int index) {
  auto e = std::make_unique<Engine>(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  e->seed(1);
  e->loadCatalogues();
  e->loadScene(index);
  for (int i = 0; i < kSettleFrames; ++i) e->frame();
  return e;
}

// Scene 0 is the menu, 1 the recipe choice, 7 the candy toppings (whose
// hints and placer find objects by name every frame), 8 the dough mixing
// (the most objects).
void BM_HeadlessFrame(benchmark::State& state) {
  if (!haveAssets(state)) return;
  auto e = settledScene(int(state.range(0)));
  long allocs = 0;
  for (auto _ : state) {
    long before = allocationCount();
    e->frame();
    allocs += allocationCount() - before;
  }
  state.counters["allocs_per_frame"] = double(allocs) / double(state.iterations());
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Arg(7)->Arg(8)->Unit(benchmark::kMicrosecond);

// Engine::find for every name in the settled scene, and for one nobody has.
void BM_FindByName(benchmark::State& state) {
  if (!haveAssets(state)) return;
  auto e = settledScene(int(state.range(0)));
  std::vector<std::string> names;
  e->forEachObject([&](platform::GameObject& o) { names.push_back(o.name()); }, true);
  names.push_back("NoSuchObject");
  for (auto _ : state)
    for (auto& n : names) benchmark::DoNotOptimize(e->find(n));
  state.SetItemsProcessed(state.iterations() * int64_t(names.size()));
  state.counters["objects"] = double(names.size() - 1);
}
BENCHMARK(BM_FindByName)->Arg(7)->Arg(8)->Unit(benchmark::kMicrosecond);

class Receiver : public platform::Component {
 public:
  const char* typeName() const override { return "Receiver"; }
  void done() { ++calls; }
  int calls = 0;
};

// A drop step's usual animation: a tween whose completion calls back into
// the component that started it.
void BM_StartTweenWithBoundCallback(benchmark::State& state) {
  Engine e(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  platform::GameObject* o = e.create("o");
  auto* r = o->addComponent<Receiver>();
  constexpr int kBatch = 1000;
  auto startAll = [&] {
    for (int i = 0; i < kBatch; ++i) e.tweens.move(o, {1, 2, 0}, 0.5f).onComplete(r->bind(&Receiver::done));
  };
  timeStartsOnWarmPool(state, kBatch, startAll, [&] { e.tweens.clear(); });
}
BENCHMARK(BM_StartTweenWithBoundCallback)->Unit(benchmark::kMicrosecond);

}  // namespace
