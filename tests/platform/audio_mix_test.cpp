// The core's sound mirror against a backend of a few channels that only
// keeps their state: what plays, pauses and stops, with and without focus,
// and when channels run out; and against one that adds its channels up as
// the real ones do, with the game's own sounds: nothing clips.
#include "platform/audio_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "bad_files.h"
#include "engine_fixture.h"
#include "platform/read_file.h"
#include "platform/wav.h"

namespace platform {
namespace {

// A mono 16-bit WAV file of these samples.
std::string wavFile(const std::vector<int16_t>& pcm, int rate = 44100) {
  std::string out;
  auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  out += "RIFF", u32(uint32_t(36 + pcm.size() * 2)), out += "WAVEfmt ", u32(16), u16(1), u16(1);
  u32(uint32_t(rate)), u32(uint32_t(rate * 2)), u16(2), u16(16), out += "data", u32(uint32_t(pcm.size() * 2));
  out.append(reinterpret_cast<const char*>(pcm.data()), pcm.size() * 2);
  return out;
}

struct Channels final : SoundBackend {
  struct Channel {
    bool playing = false, paused = false;
    float volume = 1;
  };
  std::vector<Channel> ch = std::vector<Channel>(2);
  int opened = 0;
  std::string bytes;  // of the last sound opened
  bool available() const override { return true; }
  int channels() const override { return int(ch.size()); }
  BackendSound* openSound(const std::string& b, std::string&) override {
    ++opened;
    bytes = b;
    return reinterpret_cast<BackendSound*>(this);
  }
  void closeSound(BackendSound*) override { --opened; }
  int play(BackendSound*, bool, float volume) override {
    for (size_t i = 0; i < ch.size(); ++i)
      if (!ch[i].playing) return ch[i] = {true, false, volume}, int(i);
    return -1;
  }
  void stop(int c) override { ch[size_t(c)] = {}; }
  void pause(int c) override { ch[size_t(c)].paused = true; }
  void resume(int c) override { ch[size_t(c)].paused = false; }
  void setVolume(int c, float v) override { ch[size_t(c)].volume = v; }
  bool playing(int c) const override { return ch[size_t(c)].playing; }
};

// Quiet enough that three at once need no turning down.
const std::string kQuietPop = wavFile({0, 3000, -3000, 0});

class AudioMixTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    write("sounds.json", R"({"sounds": {"pop": {"file": "pop.wav", "length": 9, "loop": false}}})");
    write("pop.wav", kQuietPop);
    scene(0, R"({"objects": [{"name": "A", "audio": {"sound": "pop"}}, {"name": "B", "audio": {"sound": "pop"}},
      {"name": "C", "audio": {"sound": "pop"}}]})");
    start();
  }
  AudioSource& source(const char* name) { return *engine_->find(name)->get<AudioSource>(); }
  Channels backend;
};

TEST_F(AudioMixTest, ChannelsFollowTheSourcesAndFocusResumesOnlyWhatTheGameLeftPlaying) {
  {
    // The inner block ends the mix before the last checks, which look at what its destruction
    // leaves in the backend.
    AudioMix mix(*engine_, backend);
    auto step = [&] { engine_->frame(), mix.sync(); };
    source("A").play(), source("B").play();
    source("B").volume = 0.25f;
    step();
    int a = mix.channelOf(source("A")), b = mix.channelOf(source("B"));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_FLOAT_EQ(backend.ch[size_t(b)].volume, 0.25f);
    source("C").play();
    step();
    EXPECT_EQ(mix.channelOf(source("C")), -1) << "every channel was busy";

    source("A").pause();
    step();
    EXPECT_TRUE(backend.ch[size_t(a)].paused);
    // No step() follows, so suspend() itself has to reach the channels.
    mix.suspend(true);
    EXPECT_TRUE(backend.ch[size_t(b)].paused);
    mix.suspend(false);
    EXPECT_FALSE(backend.ch[size_t(b)].paused);
    EXPECT_TRUE(backend.ch[size_t(a)].paused) << "coming back resumed a sound the game had paused";

    engine_->find("B")->setActive(false);
    step();
    EXPECT_FALSE(backend.ch[size_t(b)].playing) << "an inactive source kept playing";
    source("A").play();  // played again: a fresh start
    step();
    EXPECT_FALSE(backend.ch[size_t(mix.channelOf(source("A")))].paused);
  }
  EXPECT_EQ(backend.opened, 0) << "sounds left open";
  for (auto& c : backend.ch) EXPECT_FALSE(c.playing) << "a channel left playing";
}

// Switched off, music and effects keep playing at volume 0, so switching
// back on carries on where the sound is rather than starting it again.
TEST_F(AudioMixTest, SoundLevelsScaleMusicAndEffectsApart) {
  AudioMix mix(*engine_, backend);
  auto step = [&] { engine_->frame(), mix.sync(); };
  source("A").music = true;
  source("A").volume = 0.5f;
  source("A").play(), source("B").play();
  step();
  int a = mix.channelOf(source("A")), b = mix.channelOf(source("B"));
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // The first level scales music and the second effects: A gets 0.5 * 0 = 0 and B 1 * 1 = 1. With
  // {1, 0} they become 0.5 and 0.
  engine_->soundLevels = {0, 1};
  step();
  EXPECT_FLOAT_EQ(backend.ch[size_t(a)].volume, 0);
  EXPECT_FLOAT_EQ(backend.ch[size_t(b)].volume, 1);
  engine_->soundLevels = {1, 0};
  step();
  EXPECT_FLOAT_EQ(backend.ch[size_t(a)].volume, 0.5f);
  EXPECT_FLOAT_EQ(backend.ch[size_t(b)].volume, 0);
  EXPECT_TRUE(backend.ch[size_t(b)].playing);
  EXPECT_EQ(mix.channelOf(source("A")), a) << "the music started over";
}

// The core reads each sound file for the backend, through the one file
// opener: what is no sound file is named in a warning and stays silent, and
// nothing waits on a FIFO or reads a device without end.
TEST_F(AudioMixTest, ASoundFileThatCannotBeReadIsNamedAndStaysSilent) {
  {
    AudioMix mix(*engine_, backend);
    source("A").play();
    engine_->frame(), mix.sync();
    EXPECT_GE(mix.channelOf(source("A")), 0);
    EXPECT_EQ(backend.bytes, kQuietPop);
  }
  const std::filesystem::path file = dir_ / "pop.wav";
  for (auto& bad : testing::badFiles()) {
    SCOPED_TRACE(bad.kind);
    std::filesystem::remove_all(file);
    bad.make(file, kMaxSoundFileBytes);
    engine_->log.clear();
    AudioMix mix(*engine_, backend);  // a fresh mix reads its sounds anew
    source("B").play();
    engine_->frame(), mix.sync();
    EXPECT_EQ(mix.channelOf(source("B")), -1);
    std::string expected = "Sound \"pop\" cannot be read: " + file.string() + ": " + bad.says;
    bool said = false;
    for (auto& l : engine_->log.lines()) said = said || l.text.find(expected) != std::string::npos;
    EXPECT_TRUE(said) << expected;
  }
}

// The page's sounds come from its worker while the game runs: until one has
// come, what plays it is silent and nothing is read from the generated
// folder; a loop still playing when its sound comes starts then (the menu's
// music), a one-shot asked for earlier stays silent rather than sounding
// late; and the limiter knows each one by the peak handed over with it.
TEST_F(AudioMixTest, SoundsMadeWhileTheGameRunsAreHeardOnceTheyCome) {
  std::filesystem::remove(dir_ / "pop.wav");
  {
    AudioMix mix(*engine_, backend);
    mix.takeSoundsAsMade();
    auto step = [&] { engine_->frame(), mix.sync(); };
    source("A").loop = true;
    source("A").play(), source("B").play();
    step(), step();
    EXPECT_EQ(mix.channelOf(source("A")), -1);
    EXPECT_EQ(mix.channelOf(source("B")), -1);
    std::string error;
    mix.soundMade("pop", backend.openSound(kQuietPop, error), 0.7f);
    step();
    EXPECT_GE(mix.channelOf(source("A")), 0) << "the loop did not start when its sound came";
    EXPECT_EQ(mix.channelOf(source("B")), -1) << "a one-shot asked for before its sound came sounded late";
    source("C").play();
    step();
    EXPECT_GE(mix.channelOf(source("C")), 0);
    EXPECT_NEAR(mix.gain(), AudioMix::kCeiling / 1.4f, 1e-4f) << "the limiter did not take the peak handed over";
    for (auto& l : engine_->log.lines()) EXPECT_EQ(l.text.find("Sound \"pop\""), std::string::npos) << l.text;
  }
  EXPECT_EQ(backend.opened, 0) << "a made sound left open";
}

// The core's reader takes what the game's WAVs are and refuses the rest by
// name; a data chunk of no samples (or half of one) is a silent sound.
TEST(WavTest, ReadsPcmSoundsAndRefusesWhatIsNot) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t samples;     // when read
    const char* error;  // empty: read
  } cases[] = {
      {"a short pop", wavFile({1, -2, 3}), 3, ""},
      {"no samples", wavFile({}), 0, ""},
      {"half a sample", wavFile({}).replace(40, 4, std::string("\x01\x00\x00\x00", 4)) + "x", 0, ""},
      {"cut short", wavFile({1, 2, 3}).substr(0, 46), 0, "cut short"},
      {"not a WAV", "RIFF\0\0\0\0AVI LIST", 0, "not a WAV file"},
  };
  for (auto& c : cases) {
    Wav w;
    std::string error;
    bool read = readWav(c.bytes, w, error);
    EXPECT_EQ(read, !*c.error) << c.name << ": " << error;
    if (read) EXPECT_EQ(w.samples.size(), c.samples) << c.name;
    else EXPECT_EQ(error, c.error) << c.name;
  }
}

// Adds its channels up sample by sample, as SDL's mixer and Web Audio do,
// into one output whose loudest sample it keeps.
struct Mixer final : SoundBackend {
  struct Channel {
    const Wav* clip = nullptr;
    size_t at = 0;
    bool loop = false, paused = false;
    float volume = 1;
  };
  std::vector<Channel> ch = std::vector<Channel>(32);
  std::deque<Wav> clips;
  float peak = 0;
  bool available() const override { return true; }
  int channels() const override { return int(ch.size()); }
  BackendSound* openSound(const std::string& bytes, std::string& error) override {
    Wav w;
    if (!readWav(bytes, w, error)) return nullptr;
    clips.push_back(std::move(w));
    return reinterpret_cast<BackendSound*>(&clips.back());
  }
  void closeSound(BackendSound*) override {}
  int play(BackendSound* s, bool loop, float volume) override {
    for (size_t i = 0; i < ch.size(); ++i)
      if (!ch[i].clip) return ch[i] = {reinterpret_cast<const Wav*>(s), 0, loop, false, volume}, int(i);
    return -1;
  }
  void stop(int c) override { ch[size_t(c)] = {}; }
  void pause(int c) override { ch[size_t(c)].paused = true; }
  void resume(int c) override { ch[size_t(c)].paused = false; }
  void setVolume(int c, float v) override { ch[size_t(c)].volume = v; }
  bool playing(int c) const override { return ch[size_t(c)].clip != nullptr; }
  // One frame of the game's output at 44.1 kHz.
  void render() {
    for (int i = 0; i < 735; ++i) {
      float sum = 0;
      for (Channel& c : ch) {
        if (!c.clip || c.paused) continue;
        sum += c.volume * float(c.clip->samples[c.at]) / 32768.f;
        if (++c.at < c.clip->samples.size()) continue;
        if (c.loop)
          c.at = 0;
        else
          c = {};
      }
      peak = std::max(peak, std::fabs(sum));
    }
  }
};

bool shippedSounds() { return std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sounds.json"); }

// The game's own sounds, every one of which peaks at 0.708 of full scale.
class ShippedSoundsTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    if (!shippedSounds()) GTEST_SKIP() << "no synthesised sounds in " << SUGARPLUM_BUILD_ASSETS;
    std::filesystem::path built = SUGARPLUM_BUILD_ASSETS;
    std::filesystem::copy(built / "sounds", dir_ / "sounds");
    std::filesystem::copy_file(built / "sounds.json", dir_ / "sounds.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::string objects;
    for (auto& f : std::filesystem::directory_iterator(dir_ / "sounds")) {
      std::string name = f.path().stem().string();
      objects += (objects.empty() ? "" : ",") + std::string(R"({"name": ")") + name + R"(", "audio": {"sound": ")" +
                 name + R"("}})";
      names.push_back(name);
    }
    scene(0, R"({"objects": [)" + objects + "]}");
    start();
  }
  AudioSource& source(const std::string& name) { return *engine_->find(name)->get<AudioSource>(); }
  std::vector<std::string> names;
};

// However many start in the same frame, the sum stays under full scale; a
// sound alone is not turned down at all; and once a tap's sounds are over,
// the music is back where it was within half a second.
TEST_F(ShippedSoundsTest, TheLoudestSoundsTogetherDoNotClip) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, float>> sounds;  // and their volumes
  };
  std::vector<Case> cases = {
      {"a button tap over the music", {{"music", 0.5f}, {"pop", 1}, {"click", 1}}},
      {"one sound alone", {{"whoosh", 1}}},
      {"every sound at once", {}},
  };
  for (auto& n : names) cases.back().sounds.push_back({n, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mixer out;
    AudioMix mix(*engine_, out);
    for (auto& [name, volume] : c.sounds) {
      source(name).volume = volume;
      source(name).loop = name == "music";
      source(name).play();
    }
    for (int frame = 0; frame < 90; ++frame) engine_->frame(), mix.sync(), out.render();
    EXPECT_LE(out.peak, 1.f);
    if (c.sounds.size() == 1) EXPECT_NEAR(out.peak, 0.708f, 0.001f) << "a sound alone was turned down";
    if (c.sounds.front().first == "music") {
      EXPECT_FLOAT_EQ(mix.gain(), 1.f) << "the music stayed turned down";
      EXPECT_FLOAT_EQ(out.ch[size_t(mix.channelOf(source("music")))].volume, 0.5f);
    }
    for (auto& n : names) source(n).stop();
    engine_->frame(), mix.sync();
  }
}

}  // namespace
}  // namespace platform
