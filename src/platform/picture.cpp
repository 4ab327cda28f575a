#include "platform/picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
  const size_t stride = size_t(w) * 4;
  auto average = [&](int x, int y) {
    int sum[3] = {0, 0, 0}, n = 0;
    for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
      for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
        const unsigned char* q = px + ny * stride + size_t(nx) * 4;
        if (q[3] == 0) continue;
        for (int c = 0; c < 3; ++c) sum[c] += q[c];
        ++n;
      }
    unsigned char* p = px + y * stride + size_t(x) * 4;
    for (int c = 0; c < 3; ++c) p[c] = (unsigned char)(sum[c] / n);
  };
  // Most transparent pixels lie far from any visible one: a run of them
  // slides a window of three columns along, each column asked once, and
  // only a pixel with something visible in its window is averaged.
  for (int y = 0; y < h; ++y) {
    const unsigned char* above = px + size_t(std::max(0, y - 1)) * stride + 3;
    const unsigned char* row = px + size_t(y) * stride + 3;
    const unsigned char* below = px + size_t(std::min(h - 1, y + 1)) * stride + 3;
    auto visible = [&](int x) { return x >= 0 && x < w && (above[x * 4] | row[x * 4] | below[x * 4]) != 0; };
    for (int x = 0; x < w;) {
      if (row[x * 4] != 0) {
        ++x;
        continue;
      }
      bool left = visible(x - 1), mid = visible(x);
      for (; x < w && row[x * 4] == 0; ++x) {
        bool right = visible(x + 1);
        if (left || mid || right) average(x, y);
        left = mid, mid = right;
      }
    }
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

// Whether another level follows one of w x h, `made` levels in.
bool halvesAgain(int made, int w, int h) { return made < kMaxLevels && w > kSmallest && h > kSmallest; }

constexpr char kLevelsMagic[8] = {'S', 'P', 'L', 'E', 'V', 'E', 'L', '1'};
constexpr size_t kMaxLevelsFileBytes = size_t(96) << 20;  // a 4096 x 4096 picture and its levels

uint32_t readU32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}

void swapRedBlue(unsigned char* px, size_t bytes) {
  for (size_t i = 0; i < bytes; i += 4) std::swap(px[i], px[i + 2]);
}

// The build's levels, when there are any newer than the picture: Missing
// when the caller should make them from the PNG instead.
enum class Prebuilt { Used, Missing, Broken };

Prebuilt readPrebuilt(const std::string& path, ByteOrder order, std::string& error,
                      const std::function<bool(const PictureLevel&)>& take) {
  namespace fs = std::filesystem;
  std::string levels = levelsPath(path), why;
  // The picture itself must be one the game would read: what stands in
  // for it is refused from the PNG, by name.
  if (checkFile(path, why) != FileRead::Ok) return Prebuilt::Missing;
  std::error_code ec1, ec2;
  auto built = fs::last_write_time(levels, ec1), drawn = fs::last_write_time(path, ec2);
  if (ec1 || ec2 || built < drawn) return Prebuilt::Missing;
  FileReader file;
  if (file.open(levels, kMaxLevelsFileBytes, why) != FileRead::Ok) return Prebuilt::Missing;
  // A levels file that is not whole is only a lost shortcut: the PNG serves.
  auto broken = [] { return Prebuilt::Missing; };
  // Past the first level some are handed over already.
  auto cutShort = [&](size_t i) {
    return i == 0 ? Prebuilt::Missing : (error = levels + ": could not be read whole", Prebuilt::Broken);
  };
  unsigned char head[sizeof kLevelsMagic + 12];
  if (!file.read(head, sizeof head) || !std::equal(kLevelsMagic, kLevelsMagic + sizeof kLevelsMagic, head))
    return broken();
  // The sizes follow from the first level's, so a file cut short or padded
  // is refused before anything of it is handed over.
  uint32_t count = readU32(head + 8);
  int w = int(readU32(head + 12)), h = int(readU32(head + 16));
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) return broken();
  std::vector<std::pair<int, int>> sizes;
  size_t end = sizeof kLevelsMagic + 4;
  for (int made = 1, lw = w, lh = h;; ++made) {
    sizes.push_back({lw, lh});
    end += 8 + size_t(lw) * size_t(lh) * 4;
    if (!halvesAgain(made, lw, lh)) break;
    lw = std::max(1, lw / 2), lh = std::max(1, lh / 2);
  }
  if (count != sizes.size() || end != file.size()) return broken();
  PictureLevel level;
  for (size_t i = 0; i < sizes.size(); ++i) {
    unsigned char size[8];
    if (i > 0 && !file.read(size, sizeof size)) return cutShort(i);
    const unsigned char* sz = i > 0 ? size : head + 12;
    if (int(readU32(sz)) != sizes[i].first || int(readU32(sz + 4)) != sizes[i].second)
      return cutShort(i);
    level.width = sizes[i].first, level.height = sizes[i].second;
    level.pixels.resize(size_t(level.width) * size_t(level.height) * 4);
    if (!file.read(level.pixels.data(), level.pixels.size()))
      return cutShort(i);
    if (order == ByteOrder::Bgra) swapRedBlue(level.pixels.data(), level.pixels.size());
    if (!take(level)) break;
  }
  return Prebuilt::Used;
}

}  // namespace

std::string levelsPath(const std::string& png) {
  std::string base = png;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
  return base + ".levels";
}

size_t pictureBytes(int width, int height) {
  size_t bytes = 0;
  for (int made = 1;; ++made) {
    bytes += size_t(width) * size_t(height) * 4;
    if (!halvesAgain(made, width, height)) return bytes;
    width = std::max(1, width / 2), height = std::max(1, height / 2);
  }
}

bool makePictureLevels(const std::string& path, ByteOrder order, std::string& error,
                       const std::function<bool(const PictureLevel&)>& take) {
  // Read straight to where the pixels stay: a page's picture is large and
  // already pixels, and each copy of it costs a frame on a slow phone.
  FileReader reader;
  if (reader.open(path, kMaxPictureFileBytes, error) != FileRead::Ok) return error = path + ": " + error, false;
  std::string file(std::min(reader.size(), kRawPictureHeader), '\0');
  auto cutShort = [&] { return error = path + ": could not be read whole", false; };
  if (!reader.read(file.data(), file.size())) return cutShort();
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
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(file[at + size_t(i)]);
      return v;
    };
    if (file.size() < kRawPictureHeader) return error = path + ": a picture's pixels cut short", false;
    uint32_t rw = word(4), rh = word(8);
    if (rw > uint32_t(kMaxPictureSide) || rh > uint32_t(kMaxPictureSide)) return tooLarge(rw, rh);
    w = int(rw), h = int(rh);
    if (w == 0 || h == 0 || reader.size() != kRawPictureHeader + size_t(w) * size_t(h) * 4)
      return error = path + ": a picture's pixels do not match its size", false;
    level.width = w, level.height = h;
    level.pixels.resize(size_t(w) * size_t(h) * 4);
    if (!reader.read(level.pixels.data(), level.pixels.size())) return cutShort();
  } else {
    size_t head = file.size();
    file.resize(reader.size());
    if (!reader.read(file.data() + head, file.size() - head)) return cutShort();
    auto bytes = reinterpret_cast<const stbi_uc*>(file.data());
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
  if (order == ByteOrder::Bgra) swapRedBlue(level.pixels.data(), level.pixels.size());
  bleedEdges(level);
  for (int made = 1;; ++made) {
    if (!take(level)) break;
    if (!halvesAgain(made, level.width, level.height)) break;
    PictureLevel next = halve(level);
    bleedEdges(next);
    level = std::move(next);
  }
  return true;
}

bool decodePicture(const std::string& path, ByteOrder order, std::string& error,
                   const std::function<bool(const PictureLevel&)>& take) {
  switch (readPrebuilt(path, order, error, take)) {
    case Prebuilt::Used: return true;
    case Prebuilt::Broken: return false;
    case Prebuilt::Missing: break;
  }
  return makePictureLevels(path, order, error, take);
}

bool writePictureLevels(const std::string& png, std::string& error) {
  std::string out(kLevelsMagic, sizeof kLevelsMagic);
  putU32(out, 0);
  uint32_t count = 0;
  bool made = makePictureLevels(png, ByteOrder::Rgba, error, [&](const PictureLevel& l) {
    putU32(out, uint32_t(l.width));
    putU32(out, uint32_t(l.height));
    out.append(reinterpret_cast<const char*>(l.pixels.data()), l.pixels.size());
    ++count;
    return true;
  });
  if (!made) return false;
  for (int i = 0; i < 4; ++i) out[sizeof kLevelsMagic + size_t(i)] = char((count >> (8 * i)) & 0xff);
  std::string target = levelsPath(png), tmp = target + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(out.data(), std::streamsize(out.size()));
    if (!f.flush()) return error = tmp + ": cannot be written", false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, target, ec);
  if (ec) return error = target + ": " + ec.message(), false;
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
