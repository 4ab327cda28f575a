#pragma once
// Decoded sprite images. The art is rasterised at twice the window's pixel
// density, and the contact sheet shows it at a quarter; each picture keeps
// box-filtered half-size levels so any of those sizes samples cleanly, on the
// software renderer too (it filters only unrotated quads).
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

struct PictureLevel {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // straight alpha, rows top to bottom
};

struct Picture {
  std::vector<PictureLevel> levels;  // [0] is the file as drawn
};

// Decodes a PNG and builds its levels. Null (and `error` set) when the file
// is missing or unreadable.
std::shared_ptr<const Picture> decodePicture(const std::string& path, std::string& error);

// Level (of `levels`) for a quad that shows `texels` of level 0 across
// `pixels` of output.
int pictureLevel(int levels, float texels, float pixels);

// Offscreen renders come one after another (every step of a playthrough,
// every tile of a contact sheet), so decoded pictures are kept for the
// process; the window uploads once and passes keep = false.
std::shared_ptr<const Picture> cachedPicture(const std::string& path, std::string& error, bool keep = true);
void clearPictureCache();

}  // namespace platform::sdl
