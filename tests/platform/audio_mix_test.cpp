// The core's sound mirror against a backend of a few channels that only
// keeps their state: what plays, pauses and stops, with and without focus,
// and when channels run out.
#include "platform/audio_mix.h"

#include <gtest/gtest.h>

#include <vector>

#include "bad_files.h"
#include "engine_fixture.h"
#include "platform/read_file.h"

namespace platform {
namespace {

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
  int play(BackendSound*, bool) override {
    for (size_t i = 0; i < ch.size(); ++i)
      if (!ch[i].playing) return ch[i] = {true, false, 1}, int(i);
    return -1;
  }
  void stop(int c) override { ch[size_t(c)] = {}; }
  void pause(int c) override { ch[size_t(c)].paused = true; }
  void resume(int c) override { ch[size_t(c)].paused = false; }
  void setVolume(int c, float v) override { ch[size_t(c)].volume = v; }
  bool playing(int c) const override { return ch[size_t(c)].playing; }
};

class AudioMixTest : public testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    write("sounds.json", R"({"sounds": {"pop": {"file": "pop.wav", "length": 9, "loop": false}}})");
    write("pop.wav", "RIFF pop");
    scene(0, R"({"objects": [{"name": "A", "audio": {"sound": "pop"}}, {"name": "B", "audio": {"sound": "pop"}},
      {"name": "C", "audio": {"sound": "pop"}}]})");
    start();
  }
  AudioSource& source(const char* name) { return *engine_->find(name)->get<AudioSource>(); }
  Channels backend;
};

TEST_F(AudioMixTest, ChannelsFollowTheSourcesAndFocusResumesOnlyWhatTheGameLeftPlaying) {
  {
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
    EXPECT_EQ(backend.bytes, "RIFF pop");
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

}  // namespace
}  // namespace platform
