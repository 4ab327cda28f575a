#pragma once
// Sound on Web Audio: each sound an AudioBuffer, made by the page's sound
// worker (web/sound-worker.js) off the main thread, or from a 16-bit WAV;
// channels are gain nodes. The context starts suspended, as browsers want,
// and is resumed by the first touch or key.
#include <string>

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
  // Starts the sound worker on the synthesiser's parameter file. When it
  // cannot start or fails, the console says so once and nothing more comes.
  // Either way the page hears (Module.sugarplumSoundFiles) once the worker's
  // files are in or will not be asked for: its offline copy waits for them.
  void makeSounds(const std::string& paramsFile);
  // The next sound the worker has made, with its name and loudest sample
  // (0 to 1), made into a buffer; null while none waits. One a frame keeps
  // every frame short.
  BackendSound* takeMade(std::string& name, float& peak);

 private:
  static constexpr int kChannels = 16;
  bool available_ = false;
};

}  // namespace platform::web
