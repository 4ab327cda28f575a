// Tween sweep and start cost at a scale far beyond any scene, so that the
// animation phase never shows up in a frame budget.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/game_object.h"
#include "platform/tween.h"

// Counts every heap allocation of the process, to show that starting a tween
// on a warm pool allocates nothing. (Only one file of the benchmark program
// may replace these.)
namespace {
std::atomic<long> gAllocs{0};
}

// GCC takes the replacements' own malloc/free pairing for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
#pragma GCC diagnostic pop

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

void BM_UpdateRunningMoves(benchmark::State& state) {
  auto objects = makeObjects();
  Tweens tw;
  for (int i = 0; i < kCount; ++i)
    tw.move(objects[size_t(i)].get(), {float(i % 97), float(i % 13), 0}, 1e9f);  // never ends
  tw.update(1 / 60.f);  // the start frame
  for (auto _ : state) {
    tw.update(1 / 60.f);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_UpdateRunningMoves)->Unit(benchmark::kMicrosecond);

void BM_StartMovesOnWarmPool(benchmark::State& state) {
  auto objects = makeObjects();
  Tweens tw;
  auto startAll = [&] {
    for (int i = 0; i < kCount; ++i) tw.move(objects[size_t(i)].get(), {1, 2, 0}, 0.5f).delay(0.1f);
  };
  startAll();  // grows the pool
  tw.clear();
  long allocs = 0, starts = 0;
  for (auto _ : state) {
    long before = gAllocs.load(std::memory_order_relaxed);
    startAll();
    allocs += gAllocs.load(std::memory_order_relaxed) - before;
    starts += kCount;
    state.PauseTiming();
    tw.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(starts);
  state.counters["allocs_per_start"] = double(allocs) / double(starts);
}
BENCHMARK(BM_StartMovesOnWarmPool)->Unit(benchmark::kMicrosecond);

}  // namespace
