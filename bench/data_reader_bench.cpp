// What reading and checking a scene file costs for its number of templates:
// linear, so the time per template stays flat as they grow tenfold.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/data_reader.h"
#include "platform/scene_data.h"

namespace {

std::string sceneOfTemplates(int n) {
  std::string text = R"({"objects": [{"name": "Main Camera"}], "templates": [)";
  for (int i = 0; i < n; ++i) {
    if (i) text += ',';
    text += R"({"name": "T)" + std::to_string(i) + R"(", "position": [1, 2, 0], "children": [{"name": "Kid"}]})";
  }
  return text + "]}";
}

void perTemplate(benchmark::State& state) {
  state.counters["per_template"] = benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The JSON reader alone, far beyond what a scene may hold.
void BM_ReadTemplates(benchmark::State& state) {
  const std::string text = sceneOfTemplates(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::parseJson(text, "bench.json"));
  perTemplate(state);
}
BENCHMARK(BM_ReadTemplates)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

// Read and checked, up to the most objects a scene may hold (each template
// here is two).
void BM_CheckTemplates(benchmark::State& state) {
  const std::string text = sceneOfTemplates(int(state.range(0)));
  platform::CheckContext none;
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(platform::parseScene(platform::parseJson(text, "bench.json"), "bench.json", none, error));
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  perTemplate(state);
}
BENCHMARK(BM_CheckTemplates)
    ->Arg(1000)
    ->Arg(platform::kMaxSceneObjects / 2 - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
