#pragma once
// Decoding sprite images. The art is rasterised at twice the window's pixel
// density, and the contact sheet shows it at a quarter; each picture gets
// box-filtered half-size levels so any of those sizes samples cleanly, on the
// software renderer too (it filters only unrotated quads).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PictureLevel {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // four bytes, straight alpha, rows top to bottom
};

enum class ByteOrder { Rgba, Bgra };

// The widest and tallest picture decoded: the largest art (the kitchen
// background) is 1114 x 1959 pixels; a bigger picture is refused from its
// header, before it is decoded.
constexpr int kMaxPictureSide = 4096;

// A picture the page has drawn already comes as its pixels rather than as a
// PNG to decode again: "RGBA", the width and the height as 32-bit
// little-endian words, then the rows top to bottom in straight alpha.
inline constexpr std::string_view kRawPictureMagic{"RGBA"};
constexpr size_t kRawPictureHeader = 12;

// Hands the levels of the picture at `path` (a PNG, or a picture as its
// pixels, above) to `take`, the file as drawn first and then each half
// size, one at a time. `take` returns false to stop. False (and `error`
// set, with the file's name) when the file is missing, unreadable or over
// kMaxPictureSide.
//
// The build writes each picture's levels, edges bled, beside it
// (levelsPath), so drawing only copies them; a picture without them, or
// with levels older than itself (art put in by hand, the page's own), is
// decoded and its levels are made here, to the same bytes.
bool decodePicture(const std::string& path, ByteOrder order, std::string& error,
                   const std::function<bool(const PictureLevel&)>& take);

// Always from the PNG: a level is gone once the next is made, so a picture
// never costs more than its largest level and a quarter while it is made.
bool makePictureLevels(const std::string& path, ByteOrder order, std::string& error,
                       const std::function<bool(const PictureLevel&)>& take);

// Where the build keeps the levels of the picture at `png`.
std::string levelsPath(const std::string& png);
// Writes the levels of `png` (straight RGBA) to levelsPath(png), through a
// temporary file so a reader never sees half of it. False with `error` set.
bool writePictureLevels(const std::string& png, std::string& error);
// The levels file's bytes for a picture of w x h: what a texture of it
// costs, all levels counted (a guide for memory budgets).
size_t pictureBytes(int width, int height);

// A PNG in memory, four bytes a pixel; false (and `error`) when it is not
// a picture or larger than kMaxPictureSide, read from its header first.
bool decodePng(const std::string& bytes, PictureLevel& out, std::string& error);
// The picture as a PNG; empty when it cannot be made.
std::string encodePng(const PictureLevel& picture);

// Level (of `levels`) for a quad that shows `texels` of level 0 across
// `pixels` of output.
int pictureLevel(int levels, float texels, float pixels);

}  // namespace platform
