#pragma once
// Heap allocations made by the whole benchmark program so far (the global
// operator new is replaced in alloc_count.cpp, the only file that may).
#include <benchmark/benchmark.h>

long allocationCount();

// Times `startBatch` (which starts `batch` things) on a warm pool, `reset`
// untimed after each round, and reports the allocations per start.
template <class Start, class Reset>
void timeStartsOnWarmPool(benchmark::State& state, long batch, Start startBatch, Reset reset) {
  startBatch();  // grows the pool
  reset();
  long allocs = 0, starts = 0;
  for (auto _ : state) {
    long before = allocationCount();
    startBatch();
    allocs += allocationCount() - before;
    starts += batch;
    state.PauseTiming();
    reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(starts);
  state.counters["allocs_per_start"] = double(allocs) / double(starts);
}
