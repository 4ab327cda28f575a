// Tween sweep and start cost at a scale far beyond any scene, so that the
// animation phase never shows up in a frame budget.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "alloc_count.h"
#include "platform/game_object.h"
#include "platform/tween.h"

namespace {

using platform::GameObject;
using platform::Tweens;

constexpr int kCount = 64000;

std::vector<std::shared_ptr<GameObject>> makeObjects() {
  std::vector<std::shared_ptr<GameObject>> v;
  v.reserve(kCount);
  for (int i = 0; i < kCount; ++i) v.push_back(std::make_shared<GameObject>("o"));
  return v;
}

// state.range(0): 0 a full move, 1 along x only, 2 along y only; each
// should cost about the same.
void BM_UpdateRunningMoves(benchmark::State& state) {
  auto objects = makeObjects();
  Tweens tw;
  for (int i = 0; i < kCount; ++i) {
    GameObject* o = objects[size_t(i)].get();
    float x = float(i % 97), y = float(i % 13);
    // None ends.
    if (state.range(0) == 0) tw.move(o, {x, y, 0}, 1e9f);
    if (state.range(0) == 1) tw.moveX(o, x, 1e9f);
    if (state.range(0) == 2) tw.moveY(o, y, 1e9f);
  }
  tw.update(1 / 60.f);  // the start frame
  for (auto _ : state) {
    tw.update(1 / 60.f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateRunningMoves)->ArgName("axis")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// Starting the same moves into a fresh manager, as a scene's first frame
// does: nothing of the pool is warm.
void BM_StartMovesCold(benchmark::State& state) {
  auto objects = makeObjects();
  for (auto _ : state) {
    state.PauseTiming();
    auto tw = std::make_unique<Tweens>();
    state.ResumeTiming();
    for (int i = 0; i < kCount; ++i) tw->move(objects[size_t(i)].get(), {1, 2, 0}, 0.5f).delay(0.1f);
    state.PauseTiming();
    tw.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_StartMovesCold)->Unit(benchmark::kMicrosecond);

void BM_StartMovesOnWarmPool(benchmark::State& state) {
  auto objects = makeObjects();
  Tweens tw;
  auto startAll = [&] {
    for (int i = 0; i < kCount; ++i) tw.move(objects[size_t(i)].get(), {1, 2, 0}, 0.5f).delay(0.1f);
  };
  timeStartsOnWarmPool(state, kCount, startAll, [&] { tw.clear(); });
}
BENCHMARK(BM_StartMovesOnWarmPool)->Unit(benchmark::kMicrosecond);

}  // namespace
