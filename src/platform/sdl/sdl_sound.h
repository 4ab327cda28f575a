#pragma once
// Sound on SDL_mixer: WAV files on a fixed set of mixer channels.
#include "platform/sound_backend.h"

namespace platform {
class Log;
}

namespace platform::sdl {

class SdlSound final : public SoundBackend {
 public:
  static constexpr int kChannels = 32;
  // Opens the audio device; without one the game carries on silently (one
  // warning in `log`).
  explicit SdlSound(Log& log);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  bool available() const override { return open_; }
  int channels() const override { return kChannels; }
  BackendSound* openSound(const std::string& bytes, std::string& error) override;
  void closeSound(BackendSound* s) override;
  int play(BackendSound* s, bool loop, float volume) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, float volume) override;
  bool playing(int channel) const override;

 private:
  bool open_ = false;
};

}  // namespace platform::sdl
