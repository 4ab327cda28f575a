// The scene loader with its catalogue, shared library (pieces and clips) and
// particle presets, on any bytes. An input is a selector byte, a scene index
// byte, then the text of one data file; the other files stay as shipped. The
// engine reads its catalogues, loads the scene and runs a few frames: bad
// data is refused with a message, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/app.h"
#include "frame/scene_flow.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"scenes/catalogue.json", "scenes/library.json", "particles.json"};

struct Sandbox {
  fs::path dir;
  std::string shipped;  // the text of the file an input last replaced
  fs::path replaced;

  Sandbox() {
    char tmpl[] = "/tmp/sugarplum-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    fs::path shipped = app::defaultOptions().dataDir;
    fs::copy(shipped / "scenes", dir / "scenes");
    for (const char* f : {"particles.json", "config.json"}) fs::copy(shipped / f, dir / f);
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static void write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
  }
  void put(const fs::path& p, const std::string& text) {
    restore();
    replaced = p, shipped = read(p);
    write(p, text);
  }
  void restore() {
    if (!replaced.empty()) write(replaced, shipped);
    replaced.clear();
  }
};

Sandbox& sandbox() {
  static Sandbox s;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Sandbox& box = sandbox();
  int scene = frame::sceneTable()[data[1] % frame::sceneTable().size()].index;
  std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  char name[32];
  std::snprintf(name, sizeof name, "scenes/scene%02d.json", scene);
  unsigned pick = data[0] % 4;
  box.put(box.dir / (pick == 3 ? name : kFiles[pick]), text);

  app::Options o = app::defaultOptions();
  o.dataDir = box.dir.string();
  std::string error;
  auto engine = app::makeEngine(o, error);
  if (!engine || !engine->loadScene(scene).empty()) return 0;
  for (int i = 0; i < 3; ++i) engine->frame();
  return 0;
}
