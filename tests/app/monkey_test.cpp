// The monkey's verdict: a run that played nothing checked nothing.
#include <gtest/gtest.h>

#include "app/monkey.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace app {
namespace {

TEST(Monkey, PlayingNoFrameIsNoPass) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("sugarplum-monkey-" + std::to_string(getpid()));
  fs::path shipped = defaultOptions().dataDir;
  fs::create_directories(dir);
  fs::copy(shipped / "scenes", dir / "scenes");
  for (const char* f : {"particles.json", "config.json"}) fs::copy(shipped / f, dir / f);
  std::ofstream(dir / "scenes" / "catalogue.json") << R"({"scenes": []})";
  Options noScenes = defaultOptions();
  noScenes.dataDir = dir.string();
  struct Case {
    const char* what;
    Options options;
    std::optional<int> scene;
    int frames;
    const char* says;
  } cases[] = {
      // Refused before the monkey plays, since the scene table lists scenes the catalogue does not.
      {"an empty catalogue", noScenes, std::nullopt, 50, "has no file in the catalogue"},
      {"no frames", defaultOptions(), 8, 0, "the monkey played no frame: it was given none to play"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    int code = runMonkey(1, c.scene, c.frames, c.options);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace app
