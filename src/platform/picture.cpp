#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <stb_image.h>
#include <stb_image_write.h>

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
  // The size from the header, before a small file can ask for gigabytes.
  if (!stbi_info_from_memory(bytes, int(file.size()), &w, &h, &n)) return failed();
  if (w > kMaxPictureSide || h > kMaxPictureSide)
    return error = path + ": " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                   std::to_string(kMaxPictureSide) + " a side any art may have",
           false;
  unsigned char* data = stbi_load_from_memory(bytes, int(file.size()), &w, &h, &n, 4);
  if (!data) return failed();
  PictureLevel level{w, h, std::vector<unsigned char>(data, data + size_t(w) * h * 4)};
  stbi_image_free(data);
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

bool decodePng(const std::string& file, PictureLevel& out, std::string& error) {
  auto bytes = reinterpret_cast<const stbi_uc*>(file.data());
  int w = 0, h = 0, n = 0;
  auto failed = [&] { return error = stbi_failure_reason() ? stbi_failure_reason() : "not a picture", false; };
  if (file.size() > size_t(INT32_MAX) || !stbi_info_from_memory(bytes, int(file.size()), &w, &h, &n)) return failed();
  if (w > kMaxPictureSide || h > kMaxPictureSide)
    return error = std::to_string(w) + " x " + std::to_string(h) + " pixels, too large", false;
  unsigned char* data = stbi_load_from_memory(bytes, int(file.size()), &w, &h, &n, 4);
  if (!data) return failed();
  out = PictureLevel{w, h, std::vector<unsigned char>(data, data + size_t(w) * h * 4)};
  stbi_image_free(data);
  return true;
}

std::string encodePng(const PictureLevel& p) {
  if (p.width <= 0 || p.height <= 0 || p.pixels.size() != size_t(p.width) * p.height * 4) return {};
  std::string out;
  auto append = [](void* to, void* data, int size) { static_cast<std::string*>(to)->append((const char*)data, size_t(size)); };
  if (!stbi_write_png_to_func(append, &out, p.width, p.height, 4, p.pixels.data(), p.width * 4)) return {};
  return out;
}

int pictureLevel(int levels, float texels, float pixels) {
  if (pixels <= 0 || texels <= 0) return 0;
  // A little slack so that an exact halving lands on the half-size level.
  int level = int(std::floor(std::log2(texels / pixels) + 0.05f));
  return std::clamp(level, 0, std::max(0, levels - 1));
}

}  // namespace platform
