/*
 * Reads a RIFF/WAVE byte string by walking its chunks: a fmt chunk sets the channels and rate, and
 * the first data chunk after it becomes the samples and ends the walk. The peak is then found by
 * scanning those samples.
 */
#include "platform/wav.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace platform {

namespace {

// The top byte is widened before its shift, as a value of 128 or more would reach an int's sign
// bit.
uint32_t le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

bool readWav(const std::string& bytes, Wav& w, std::string& error) {
  std::span<const unsigned char> b(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
    return error = "not a WAV file", false;
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = le32(&b[at + 4]);
    const unsigned char* body = b.data() + at + 8;
    // Compared so that no sum can wrap (size_t is 32 bits on the web).
    if (size > b.size() - at - 8) return error = "cut short", false;
    if (!std::memcmp(&b[at], "fmt ", 4) && size >= 16) {
      if (le16(body) != 1 || le16(body + 14) != 16) return error = "not 16-bit PCM", false;
      w.channels = le16(body + 2);
      w.rate = int(le32(body + 4));
      format = w.channels > 0;
    } else if (!std::memcmp(&b[at], "data", 4) && format) {
      // An odd last byte is dropped: 7 bytes give 3 samples.
      w.samples.resize(size / 2);
      // An empty data chunk is a sound of no samples, and nothing to copy.
      if (!w.samples.empty()) std::memcpy(w.samples.data(), body, w.samples.size() * 2);
      return true;
    }
    // Chunks are padded to an even length, so one of 5 bytes moves on by 8 + 5 + 1 = 14.
    at += 8 + size + (size & 1);
  }
  return error = "no sound data", false;
}

float peakOf(const Wav& w) {
  int peak = 0;
  // Widened to int first, because -32768 has no positive counterpart in 16 bits; it yields a peak
  // of exactly 1.
  for (int16_t s : w.samples) peak = std::max(peak, s < 0 ? -int(s) : int(s));
  return float(peak) / 32768.f;
}

}  // namespace platform
