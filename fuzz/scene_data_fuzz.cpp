// Every file the game reads to play a scene, on any bytes: the scene
// catalogue, the library of shared pieces and clips, the particle presets, a
// scene file, the sprite and sound catalogues, config.json, a picture and a
// sound. An input is a selector byte, a scene index byte, then the bytes of
// one file; the others stay as shipped. The engine starts on them, loads the
// scene, runs a few frames, draws each and mirrors its sounds onto stand-in
// backends: bad data is refused with a message, never a crash.
//
// The shipped catalogues are read once; each input starts its engine on a
// copy, with the file it replaced read again (and the presets again when the
// sprites change, since they are checked against them). Every sprite is
// drawn with one picture and every sound is one file, so a run decodes one
// small picture (or the input's), not the art of a whole scene.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/app.h"
#include "frame/scene_flow.h"
#include "platform/audio_mix.h"
#include "platform/data_files.h"
#include "platform/draw.h"
#include "platform/scene_data.h"

namespace fs = std::filesystem;
using namespace platform;

// The stand-ins' own: a texture knows its size and a sound its bytes, so a
// texture drawn after it was freed shows under the address sanitizer.
struct platform::BackendTexture {
  int width, height;
};
struct platform::BackendSound {
  size_t bytes;
};

namespace {

// What the selector byte picks, and where that file is in the sandbox
// (the scene file's name comes from the scene index byte).
enum Pick { kCatalogue, kLibrary, kParticles, kScene, kSprites, kSounds, kConfig, kArt, kWav, kPicks };
const char* const kFiles[kPicks] = {"scenes/catalogue.json", "scenes/library.json", "particles.json", "",
                                    "gen/sprites.json",      "gen/sounds.json",     "config.json",
                                    "gen/art/picture.png",   "gen/sounds/sound.wav"};
// The one picture and the one sound file, beside the generated catalogues.
const char* const kPictureFile = "art/picture.png";
const char* const kSoundFile = "sounds/sound.wav";
// Small shipped ones stand in for them unless an input gives its own.
const char* const kShippedPicture = "art/fx-dot.png";
const char* const kShippedSound = "sounds/click.wav";

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeAll(const fs::path& p, const char* data, size_t size) {
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
}

// Every sprite drawn with the one picture, every sound in the one file.
void onePicture(SpriteCatalogue& sprites) {
  SpriteCatalogue one;
  for (auto [name, info] : sprites.all()) {
    info.image = kPictureFile;
    one.add(std::move(info));
  }
  sprites = std::move(one);
}
void oneSound(std::map<std::string, std::string>& files) {
  for (auto& [name, file] : files) file = kSoundFile;
}

// A copy of the shipped data (dir) and generated files (dir/gen) that
// inputs write into; each input's file is put back when it is done.
struct Sandbox {
  fs::path dir;
  Catalogues shipped;

  Sandbox() {
    char tmpl[] = "/tmp/sugarplum-fuzz-XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    dir = tmpl;
    app::Options o = app::defaultOptions();
    fs::copy(fs::path(o.dataDir) / "scenes", dir / "scenes");
    for (const char* f : {"particles.json", "config.json"}) fs::copy(fs::path(o.dataDir) / f, dir / f);
    fs::path gen = dir / "gen", built = o.generatedDir;
    fs::create_directories(gen / "art");
    fs::create_directories(gen / "sounds");
    for (const char* f : {"sprites.json", "sounds.json"}) fs::copy(built / f, gen / f);
    fs::copy(built / kShippedPicture, gen / kPictureFile);
    fs::copy(built / kShippedSound, gen / kSoundFile);
    if (std::string err = readCatalogues(dir.string(), gen.string(), shipped); !err.empty()) {
      std::fprintf(stderr, "the shipped data does not load: %s\n", err.c_str());
      std::abort();
    }
    onePicture(shipped.sprites);
    oneSound(shipped.soundFiles);
  }
  ~Sandbox() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Sandbox& sandbox() {
  static Sandbox s;
  return s;
}

// Writes an input's bytes over one file of the sandbox and puts the shipped
// bytes back when it goes.
class Replaced {
 public:
  Replaced(fs::path path, const uint8_t* data, size_t size) : path_(std::move(path)), shipped_(readAll(path_)) {
    writeAll(path_, reinterpret_cast<const char*>(data), size);
  }
  ~Replaced() { writeAll(path_, shipped_.data(), shipped_.size()); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  std::string shipped_;
};

// Reads the replaced file into `c` with the loader the game reads it with.
std::string reread(Pick pick, const Sandbox& box, const fs::path& path, Catalogues& c) {
  const std::string file = path.string(), scenes = (box.dir / "scenes").string();
  const std::string particles = (box.dir / kFiles[kParticles]).string();
  std::string err;
  switch (pick) {
    case kCatalogue:
      return loadSceneCatalogue(file, file, scenes, c.scenes);
    case kLibrary:
      c.library = loadSceneLibrary(file, file, err);
      return err;
    case kParticles:
      return loadParticlePresets(file, file, c.sprites, c.particlePresets);
    case kSprites:
      c.sprites = SpriteCatalogue();
      err = loadSpriteCatalogue(file, c.sprites);
      return err.empty() ? loadParticlePresets(particles, particles, c.sprites, c.particlePresets) : err;
    case kSounds:
      return loadSoundCatalogue(file, c.soundLengths, c.soundFiles);
    case kConfig:
      return loadConfig(file, file, c.config);
    default:  // read by the engine as it plays
      return {};
  }
}

// A screen that reads every pixel it is given and checks each quad's
// texture is one it made and has not freed.
struct StandInDraw final : DrawBackend {
  unsigned sum = 0;
  ByteOrder pixelOrder() const override { return ByteOrder::Rgba; }
  TextureRef makeTexture(int w, int h, const unsigned char* pixels, std::string&) override {
    for (size_t i = 0, n = size_t(w) * size_t(h) * 4; i < n; ++i) sum += pixels[i];
    return new BackendTexture{w, h};
  }
  void freeTexture(TextureRef t) override { delete t; }
  void beginView(const ViewRect&, Tint) override {}
  void drawQuad(TextureRef t, const Vec2 corners[4], Tint) override { use(t, corners); }
  void endView() override {}
  void pushLayer() override {}
  void eraseLayers(int, TextureRef t, const Vec2 corners[4], Tint) override { use(t, corners); }
  void paintLayers(int, TextureRef t, const Vec2 corners[4], Tint) override { use(t, corners); }
  void flattenLayers() override {}
  void present() override {}
  void use(TextureRef t, const Vec2 corners[4]) {
    sum += unsigned(t->width + t->height);
    for (int i = 0; i < 4; ++i) sum += unsigned(corners[i].x > 0) + unsigned(corners[i].y > 0);
  }
};

// A device of a few channels that reads every byte of a sound and takes
// what begins as a WAV does; it checks each channel it is asked about is
// one of its own.
struct StandInSound final : SoundBackend {
  static constexpr int kChannels = 4;
  bool busy[kChannels] = {};
  unsigned sum = 0;
  bool available() const override { return true; }
  int channels() const override { return kChannels; }
  BackendSound* openSound(const std::string& bytes, std::string& error) override {
    for (char b : bytes) sum += (unsigned char)b;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 4, "WAVE"))
      return error = "not a WAV file", nullptr;
    return new BackendSound{bytes.size()};
  }
  void closeSound(BackendSound* s) override { delete s; }
  int play(BackendSound* s, bool, float) override {
    sum += unsigned(s->bytes);
    for (int c = 0; c < kChannels; ++c)
      if (!busy[c]) return busy[c] = true, c;
    return -1;
  }
  void stop(int c) override { busy[channel(c)] = false; }
  void pause(int c) override { channel(c); }
  void resume(int c) override { channel(c); }
  void setVolume(int c, float) override { channel(c); }
  bool playing(int c) const override { return busy[channel(c)]; }
  static int channel(int c) {
    if (c < 0 || c >= kChannels) std::abort();
    return c;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Sandbox& box = sandbox();
  int scene = frame::sceneTable()[data[1] % frame::sceneTable().size()].index;
  Pick pick = Pick(data[0] % kPicks);
  char sceneFile[32];
  std::snprintf(sceneFile, sizeof sceneFile, "scenes/scene%02d.json", scene);
  Replaced input(box.dir / (pick == kScene ? sceneFile : kFiles[pick]), data + 2, size - 2);

  Catalogues c = box.shipped;
  if (!reread(pick, box, input.path(), c).empty()) return 0;
  if (pick == kSprites) onePicture(c.sprites);
  if (pick == kSounds) oneSound(c.soundFiles);
  app::Options o = app::defaultOptions();
  o.dataDir = box.dir.string();
  o.generatedDir = (box.dir / "gen").string();
  std::string error;
  auto engine = app::makeEngine(o, std::move(c), error);
  if (!engine || !engine->loadScene(scene).empty()) return 0;
  StandInDraw screen;
  StandInSound speaker;
  SceneDraw draw(screen);
  AudioMix mix(*engine, speaker);
  ViewRect view = fitView(540, 960, engine->camera.screenSize);
  for (int i = 0; i < 3; ++i) {
    engine->frame();
    mix.sync();
    draw.draw(*engine, view);
  }
  return 0;
}
