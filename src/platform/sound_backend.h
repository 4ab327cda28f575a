#pragma once
// What a backend offers for sound: sounds made from a file's bytes and
// played on a fixed set of channels. The core's AudioMix is the only caller.
#include <string>

namespace platform {

struct BackendSound;  // the backend's own, behind a pointer

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  // False when there is no device: nothing is heard and nothing else is called.
  virtual bool available() const = 0;
  virtual int channels() const = 0;
  // Null (and `error` set) when `bytes` (a WAV file's) are no sound it plays.
  virtual BackendSound* openSound(const std::string& bytes, std::string& error) = 0;
  virtual void closeSound(BackendSound* s) = 0;
  // Starts on a free channel at `volume` (0 to 1), heard so from its first
  // sample, and returns the channel; -1 when every channel is busy.
  virtual int play(BackendSound* s, bool loop, float volume) = 0;
  virtual void stop(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void setVolume(int channel, float volume) = 0;  // 0 to 1
  virtual bool playing(int channel) const = 0;           // paused ones too
};

}  // namespace platform
