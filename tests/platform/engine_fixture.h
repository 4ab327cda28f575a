#pragma once
// An engine over a throw-away asset folder with a few sprites, sounds and
// scenes written by the test itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine.h"

namespace platform::testing {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("sugarplum-engine-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    write("sprites.json", R"({"sprites": {
      "box": {"image": "art/box.png", "size": [1, 1]},
      "wide": {"image": "art/wide.png", "size": [2, 1], "pivot": [0.5, 0]},
      "f1": {"image": "art/f1.png", "size": [1, 1]},
      "f2": {"image": "art/f2.png", "size": [1, 1]}}})");
    write("sounds.json", R"({"sounds": {"pop": {"file": "sounds/pop.wav", "length": 0.5, "loop": false}}})");
    write("particles.json", R"({"presets": {"sparkle": {"sprite": "box", "burst": 5}}})");
    scenes_[0] = R"({"objects": [{"name": "Root"}]})";
  }
  void TearDown() override {
    engine_.reset();
    std::filesystem::remove_all(dir_);
  }

  void write(const std::string& rel, const std::string& text) {
    std::ofstream(dir_ / rel) << text;
  }
  void scene(int index, const std::string& json) { scenes_[index] = json; }

  // Writes the catalogue and scenes and starts an engine on them. A scene
  // starts as it loads: what it should find then is set up in `beforeLoad`.
  Engine& start(int first = 0, const std::function<void(Engine&)>& beforeLoad = {}) {
    std::string cat = R"({"scenes": [)";
    bool comma = false;
    for (auto& [i, text] : scenes_) {
      std::string file = "s" + std::to_string(i) + ".json";
      write("scenes/" + file, text);
      cat += (comma ? "," : "") + std::string(R"({"index": )") + std::to_string(i) + R"(, "file": ")" + file + "\"}";
      comma = true;
    }
    write("scenes/catalogue.json", cat + "]}");
    engine_ = std::make_unique<Engine>(dir_.string(), dir_.string());
    std::string err = engine_->loadCatalogues();
    EXPECT_EQ(err, "");
    if (beforeLoad) beforeLoad(*engine_);
    err = engine_->loadScene(first);
    EXPECT_EQ(err, "");
    return *engine_;
  }

  // Puts the finger at a world point, pressed or not, and runs one frame.
  void pointer(bool down, Vec3 world) {
    engine_->input.setPointer(down, engine_->camera.worldToScreen(world));
    engine_->frame();
  }
  // Runs the frames of `s` seconds at the fixed step.
  void seconds(float s) {
    for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) engine_->frame();
  }

  std::filesystem::path dir_;
  std::map<int, std::string> scenes_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace platform::testing
