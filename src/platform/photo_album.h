#pragma once
// The album of photos the game keeps on the device beside the unlocks: an
// index (album.json) and one PNG a photo (photo-ID.png), in the store's
// folder and through the store's files (platform/kv_store.h), so each is
// read and replaced as the store is: only a regular file within a size,
// written to a temporary and renamed (a kill leaves the old album or the
// new one), the page's writes in the browser's storage. An index that does
// not parse is set aside, never deleted; one that cannot be read is left
// alone and nothing is written over it. A photo that cannot be kept (no
// room) or read back (missing, truncated, not a picture, the wrong size) is
// skipped with a log line.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/kv_store.h"
#include "platform/picture.h"

namespace platform {

class Log;

struct AlbumPhoto {
  long long id = 0;  // when it was taken, in milliseconds: ids only grow
  std::string day;   // "YYYY-MM-DD"
  friend bool operator==(const AlbumPhoto&, const AlbumPhoto&) = default;
};

// The photos kept, oldest leaving first.
constexpr size_t kAlbumPhotos = 24;
// A photo is a square picture this many pixels a side.
constexpr int kPhotoSide = 256;

class PhotoAlbum {
 public:
  // In memory only (headless runs without --data-dir).
  explicit PhotoAlbum(Log* log = nullptr) : log_(log) {}
  // Opens the store's file at a path (openStoreFile; a test's stand-in).
  using Opener = std::function<std::unique_ptr<StoreFile>(const std::string& path)>;
  // In `folder`: reads the index, removes what killed writes left.
  PhotoAlbum(const std::string& folder, Log* log, Opener open = {});
  ~PhotoAlbum();
  PhotoAlbum(const PhotoAlbum&) = delete;
  PhotoAlbum& operator=(const PhotoAlbum&) = delete;

  // Oldest first, as far as this album knows: its own and, after each of
  // its writes, those of other windows or tabs.
  const std::vector<AlbumPhoto>& photos() const { return photos_; }
  // Keeps a kPhotoSide square picture as the newest photo; the oldest go
  // beyond kAlbumPhotos. Returns its id, or 0 when it was not kept (logged);
  // where the storage answers later, a write refused then is logged then
  // and the photo leaves the album again.
  long long add(const PictureLevel& picture, const std::string& day, long long takenMillis);
  void remove(long long id);
  void removeAll();
  // The photo's picture, or null when it cannot be shown (logged once).
  std::shared_ptr<const PictureLevel> picture(long long id);

  static std::string photoName(long long id) { return "photo-" + std::to_string(id) + ".png"; }
  // What an index's text holds; false with `error` when it is not an index.
  static bool parseIndex(const std::string& text, std::vector<AlbumPhoto>& out, std::string& error);
  static std::string indexText(const std::vector<AlbumPhoto>& photos);

 private:
  struct Change {
    std::vector<AlbumPhoto> added;
    std::set<long long> removed;
    bool all = false;
  };
  // Writes the index with `change` laid over what it holds now; the photos
  // it drops are removed after.
  void writeIndex(const Change& change);
  void apply(const Change& change, std::vector<AlbumPhoto>& photos, std::vector<long long>& dropped) const;
  void forget(long long id);
  std::unique_ptr<StoreFile> photoFile(long long id) const;
  void note(const std::string& line);

  Log* log_ = nullptr;
  Opener open_;
  std::string folder_;  // empty: in memory
  std::unique_ptr<StoreFile> index_;
  bool writable_ = true;  // false when the index there was not read
  std::vector<AlbumPhoto> photos_;
  long long last_ = 0;
  std::map<long long, std::string> inMemory_;  // PNG bytes, without a folder
  std::map<long long, std::shared_ptr<const PictureLevel>> shown_;
  std::set<long long> skipped_;  // logged as unreadable
  // Files whose writes the storage has not answered yet (the page's).
  std::vector<std::unique_ptr<StoreFile>> writing_;
};

}  // namespace platform
