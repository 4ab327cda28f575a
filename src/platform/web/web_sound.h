#pragma once
// Sound on Web Audio: each sound is a 16-bit WAV from the file system, made
// into an AudioBuffer once; channels are gain nodes. The context starts
// suspended, as browsers want, and is resumed by the first touch or key.
#include "platform/sound_backend.h"

namespace platform::web {

class WebSound : public SoundBackend {
 public:
  WebSound();
  bool available() const override { return available_; }
  int channels() const override { return kChannels; }
  BackendSound* openSound(const std::string& bytes, std::string& error) override;
  void closeSound(BackendSound* s) override;
  int play(BackendSound* s, bool loop, float volume) override;
  void stop(int channel) override;
  void pause(int channel) override;
  void resume(int channel) override;
  void setVolume(int channel, float volume) override;
  bool playing(int channel) const override;
  // Page hidden: the whole context stops, and starts again on return.
  void silence(bool on);

 private:
  static constexpr int kChannels = 16;
  bool available_ = false;
};

}  // namespace platform::web
