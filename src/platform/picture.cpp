#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <stb_image.h>

#include "platform/read_file.h"

namespace platform {

namespace {

constexpr int kMaxLevels = 5;
constexpr int kSmallest = 4;

// Transparent pixels take the colour of their visible neighbours, so that
// filtering at an edge blends towards the edge colour and not towards black.
// Pixels written here stay transparent, so they are never read as a source.
void bleedEdges(PictureLevel& l) {
  const int w = l.width, h = l.height;
  unsigned char* px = l.pixels.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = px + size_t(y * w + x) * 4;
      if (p[3] != 0) continue;
      int sum[3] = {0, 0, 0}, n = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const unsigned char* q = px + size_t(ny * w + nx) * 4;
          if (q[3] == 0) continue;
          for (int c = 0; c < 3; ++c) sum[c] += q[c];
          ++n;
        }
      if (n)
        for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(sum[c] / n);
    }
}

// Half size, averaging 2x2 blocks weighted by alpha (odd edges reuse the
// last row or column).
PictureLevel halve(const PictureLevel& s) {
  PictureLevel d;
  d.width = std::max(1, s.width / 2);
  d.height = std::max(1, s.height / 2);
  d.pixels.resize(size_t(d.width) * d.height * 4);
  for (int y = 0; y < d.height; ++y) {
    const unsigned char* rows[2] = {&s.pixels[size_t(std::min(s.height - 1, 2 * y)) * s.width * 4],
                                    &s.pixels[size_t(std::min(s.height - 1, 2 * y + 1)) * s.width * 4]};
    for (int x = 0; x < d.width; ++x) {
      int x0 = std::min(s.width - 1, 2 * x) * 4, x1 = std::min(s.width - 1, 2 * x + 1) * 4;
      const unsigned char* q[4] = {rows[0] + x0, rows[0] + x1, rows[1] + x0, rows[1] + x1};
      unsigned char* p = &d.pixels[(size_t(y) * d.width + x) * 4];
      int a = q[0][3] + q[1][3] + q[2][3] + q[3][3];
      for (int i = 0; i < 3; ++i) {
        if (a == 4 * 255)  // opaque, the common case
          p[i] = (unsigned char)((q[0][i] + q[1][i] + q[2][i] + q[3][i] + 2) / 4);
        else
          p[i] = (unsigned char)(a ? (q[0][i] * q[0][3] + q[1][i] * q[1][3] + q[2][i] * q[2][3] + q[3][i] * q[3][3] +
                                      a / 2) / a
                                   : 0);
      }
      p[3] = (unsigned char)((a + 2) / 4);
    }
  }
  return d;
}

}  // namespace

bool decodePicture(const std::string& path, ByteOrder order, std::string& error,
                   const std::function<bool(const PictureLevel&)>& take) {
  std::string file;
  if (readFile(path, kMaxPictureFileBytes, file, error) != FileRead::Ok) return error = path + ": " + error, false;
  auto bytes = reinterpret_cast<const stbi_uc*>(file.data());
  int w = 0, h = 0, n = 0;
  auto failed = [&] {
    return error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "not a picture"), false;
  };
  auto tooLarge = [&](long long w, long long h) {
    return error = path + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                   std::to_string(kMaxPictureSide) + " a side any art may have",
           false;
  };
  PictureLevel level;
  if (file.compare(0, kRawPictureMagic.size(), kRawPictureMagic) == 0) {
    // The page's art: already pixels, so nothing to decode.
    auto word = [&](size_t at) {
      uint32_t v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | bytes[at + size_t(i)];
      return v;
    };
    if (file.size() < kRawPictureHeader) return error = path + ": a picture's pixels cut short", false;
    uint32_t rw = word(4), rh = word(8);
    if (rw > uint32_t(kMaxPictureSide) || rh > uint32_t(kMaxPictureSide)) return tooLarge(rw, rh);
    w = int(rw), h = int(rh);
    if (w == 0 || h == 0 || file.size() != kRawPictureHeader + size_t(w) * size_t(h) * 4)
      return error = path + ": a picture's pixels do not match its size", false;
    level = PictureLevel{w, h, std::vector<unsigned char>(bytes + kRawPictureHeader, bytes + file.size())};
  } else {
    // The size from the header, before a small file can ask for gigabytes.
    if (!stbi_info_from_memory(bytes, int(file.size()), &w, &h, &n)) return failed();
    if (w > kMaxPictureSide || h > kMaxPictureSide) return tooLarge(w, h);
    unsigned char* data = stbi_load_from_memory(bytes, int(file.size()), &w, &h, &n, 4);
    if (!data) return failed();
    level = PictureLevel{w, h, std::vector<unsigned char>(data, data + size_t(w) * h * 4)};
    stbi_image_free(data);
  }
  // Edge bleeding and halving treat the three colour bytes alike, so the
  // swap can come first and every level is in the asked order.
  if (order == ByteOrder::Bgra)
    for (size_t i = 0; i < level.pixels.size(); i += 4) std::swap(level.pixels[i], level.pixels[i + 2]);
  bleedEdges(level);
  for (int made = 1;; ++made) {
    if (!take(level)) break;
    if (made == kMaxLevels || level.width <= kSmallest || level.height <= kSmallest) break;
    PictureLevel next = halve(level);
    bleedEdges(next);
    level = std::move(next);
  }
  return true;
}

int pictureLevel(int levels, float texels, float pixels) {
  if (pixels <= 0 || texels <= 0) return 0;
  // A little slack so that an exact halving lands on the half-size level.
  int level = int(std::floor(std::log2(texels / pixels) + 0.05f));
  return std::clamp(level, 0, std::max(0, levels - 1));
}

}  // namespace platform
