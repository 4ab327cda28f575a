// What a picture costs to become a texture's levels when nothing was made
// ahead (the page's art arrives as pixels): the reading, the bled edges and
// the halving, for the largest pictures of the game, which have broad
// transparent margins (table) or none (the kitchen).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/picture.h"

namespace {

// The picture as the page hands it over: "RGBA", its size, its rows.
std::string rawCopy(const std::string& name) {
  std::string png = std::string(SUGARPLUM_BUILD_ASSETS) + "/art/" + name + ".png", err;
  platform::PictureLevel first;
  platform::makePictureLevels(png, platform::ByteOrder::Rgba, err, [&](const platform::PictureLevel& l) {
    first = l;
    return false;
  });
  if (first.pixels.empty()) return "";
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  std::string path = (std::filesystem::temp_directory_path() / ("sugarplum-bench-" + name + ".png")).string();
  std::ofstream(path, std::ios::binary) << "RGBA" << le32(uint32_t(first.width)) << le32(uint32_t(first.height))
                                        << std::string(first.pixels.begin(), first.pixels.end());
  return path;
}

void BM_LevelsFromPixels(benchmark::State& state, const char* name) {
  std::string path = rawCopy(name);
  if (path.empty()) return state.SkipWithError("no generated art; build the sugarplum_assets target first");
  size_t bytes = 0;
  for (auto _ : state) {
    std::string err;
    bool ok = platform::makePictureLevels(path, platform::ByteOrder::Rgba, err, [&](const platform::PictureLevel& l) {
      bytes += l.pixels.size();
      return true;
    });
    if (!ok) return state.SkipWithError(err.c_str());
  }
  state.SetBytesProcessed(int64_t(bytes));
  std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(BM_LevelsFromPixels, kitchen, "bg-kitchen")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelsFromPixels, table, "table")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LevelsFromPixels, roll, "dough-roll-3")->Unit(benchmark::kMillisecond);

}  // namespace
