#pragma once
// A WAV file as the game's synthesiser writes it: plain 16-bit PCM. Read by
// the web backend to make its buffers, and by the sound mirror to know how
// loud each sound can get.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Wav {
  int channels = 0, rate = 0;
  std::vector<int16_t> samples;  // interleaved
};

// False (and `error`) when `bytes` are not such a file.
bool readWav(const std::string& bytes, Wav& w, std::string& error);
// The loudest sample, as a share of full scale (0 to 1).
float peakOf(const Wav& w);

}  // namespace platform
