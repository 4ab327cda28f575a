#pragma once
// "My sweets": a photo of each finished sweet, taken as it is presented and
// before it is bitten, kept in the device's album
// (platform/photo_album.h), and the book the menu opens to look at them.
//
// The book's parts are named for scripts: "AlbumPhotoN" is the N-th photo,
// newest first, with its day's sticker "AlbumStickerN"; "AlbumLarge" the
// photo shown large; "AlbumBack" closes the book; "AlbumBin" and
// "AlbumBinAll" take out the photo in front or all of them, for grown-ups,
// behind the parents' gate; "AlbumPlay" and "AlbumHand" are the empty
// book's way to Play.
#include <string>

#include "platform/engine.h"

namespace frame {

// Added to the final scene's background at serving: once the presentation
// has settled it takes the photo, of the sweet as it was before the first
// bite (bites taken meanwhile are left out of it).
class AlbumCamera : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<AlbumCamera>& t) {}
  void update() override;

 private:
  void snap();
  float age_ = 0;
  bool taken_ = false;
};

// The photo as drawn: the scene's square from `from` to `to` on a card of
// platform::kPhotoSide pixels a side.
platform::PictureLevel photographRegion(platform::Engine& e, platform::Vec2 from, platform::Vec2 to);

// Today as "YYYY-MM-DD", local time.
std::string today();
// 0 (Sunday) to 6, of a "YYYY-MM-DD".
int weekday(const std::string& day);

// Opens the book over the menu.
void openAlbum();
// The book is open: the scene's Back check leaves the key to it.
bool albumOpen();

}  // namespace frame
