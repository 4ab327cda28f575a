/*
 * Keeps a bounded set of square pictures as PNG files, with one JSON list naming them. Opening a
 * folder clears leftovers and loads the list. add stores a PNG and, once that is saved, calls
 * writeIndex, which remove and removeAll use directly. writeIndex has apply edit the list as it
 * stands in storage, and only after a successful save updates photos_ and has forget delete what
 * dropped out. With an empty folder_ the same edit runs on photos_, and the PNG bytes stay in
 * inMemory_.
 */
#include "platform/photo_album.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace platform {

namespace {

constexpr const char* kIndex = "album.json";

// Checks the shape only: ten characters, dashes at 4 and 7, digits elsewhere. The size is tested
// first so the indexing stays in range.
bool validDay(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  return true;
}

}  // namespace

bool PhotoAlbum::parseIndex(const std::string& text, std::vector<AlbumPhoto>& out, std::string& error) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return error = "not valid JSON", false;
  if (!j.is_object() || !j.contains("photos") || !j["photos"].is_array()) return error = "no list of photos", false;
  out.clear();
  for (const auto& p : j["photos"]) {
    if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer() || !p.contains("day") ||
        !p["day"].is_string())
      return error = "a photo without an id and a day", false;
    AlbumPhoto photo{p["id"].get<long long>(), p["day"].get<std::string>()};
    if (photo.id <= 0 || !validDay(photo.day)) return error = "a photo with a bad id or day", false;
    out.push_back(std::move(photo));
  }
  // Sorting puts equal ids side by side, which unique needs, and leaves the newest photo at the
  // back, where the constructor takes last_ from.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.id < b.id; });
  out.erase(std::unique(out.begin(), out.end(), [](auto& a, auto& b) { return a.id == b.id; }), out.end());
  return true;
}

std::string PhotoAlbum::indexText(const std::vector<AlbumPhoto>& photos) {
  // Made an array explicitly so that an empty album is written as [] and not null, which
  // parseIndex would refuse.
  nlohmann::json list = nlohmann::json::array();
  for (const AlbumPhoto& p : photos) list.push_back({{"id", p.id}, {"day", p.day}});
  return nlohmann::json{{"photos", list}}.dump(2) + "\n";
}

PhotoAlbum::PhotoAlbum(const std::string& folder, Log* log, Opener open)
    : log_(log), open_(open ? std::move(open) : Opener(openStoreFile)), folder_(folder) {
  index_ = open_((std::filesystem::path(folder) / kIndex).string());
  if (!index_) return;
  index_->removeLeftovers();
  // A photo whose write was cut short left its temporary beside it.
  namespace fs = std::filesystem;
  std::error_code ec;
  // Ids are gathered first, so no cleanup runs while the folder is being walked, and several
  // temporaries of one photo lead to one cleanup.
  std::set<long long> cut;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    size_t tmp = name.find(".png.tmp");
    if (name.rfind("photo-", 0) != 0 || tmp == std::string::npos) continue;
    try {
      // For photo-1700.png.tmp, tmp is 10 and the four characters from 6 give 1700. stoll throws
      // when there is no number or it is too large, and that name is passed over.
      cut.insert(std::stoll(name.substr(6, tmp - 6)));
    } catch (...) {
    }
  }
  for (long long id : cut)
    if (auto f = photoFile(id)) f->removeLeftovers();

  std::string text, problem;
  switch (index_->read(text, problem)) {
    case StoreFile::Read::Missing: return;
    case StoreFile::Read::Failed:
      // What the index holds is unknown, so no later change may replace it.
      writable_ = false;
      note("album " + index_->path() + " cannot be read (" + problem + "); left it there and keeping no photos");
      return;
    case StoreFile::Read::Unusable: break;
    case StoreFile::Read::Ok:
      if (parseIndex(text, photos_, problem)) {
        if (!photos_.empty()) last_ = photos_.back().id;
        return;
      }
      // parseIndex can fail partway: with a bad third entry, the first two would still be in
      // photos_.
      photos_.clear();
  }
  std::string aside, why;
  if (index_->keepAside(aside, why)) {
    note("album " + index_->path() + " is " + problem + "; kept it aside as " + aside + " and started afresh");
  } else {
    writable_ = false;
    note("album " + index_->path() + " is " + problem + " and could not be set aside (" + why +
         "); left it there and keeping no photos");
  }
}

PhotoAlbum::~PhotoAlbum() = default;

void PhotoAlbum::note(const std::string& line) {
  if (log_) log_->error(line);
}

std::unique_ptr<StoreFile> PhotoAlbum::photoFile(long long id) const {
  return open_((std::filesystem::path(folder_) / photoName(id)).string());
}

long long PhotoAlbum::add(const PictureLevel& picture, const std::string& day, long long takenMillis) {
  if (!writable_) return note("Photo not kept: the album could not be read"), 0;
  if (picture.width != kPhotoSide || picture.height != kPhotoSide || !validDay(day))
    return note("Photo not kept: not a photo"), 0;
  std::string png = encodePng(picture);
  if (png.empty()) return note("Photo not kept: it could not be made into a PNG"), 0;
  // Ids stay positive and increasing even if the clock goes back: with last_ at 5000, a photo
  // taken at 4000 gets 5001. last_ moves on before the write is answered, so a second add
  // meanwhile gets another id.
  long long id = std::max(takenMillis, last_ + 1);
  last_ = id;
  AlbumPhoto photo{id, day};
  if (folder_.empty()) {
    inMemory_[id] = std::move(png);
    writeIndex({{photo}, {}, false});
    return id;
  }
  std::unique_ptr<StoreFile> file = photoFile(id);
  if (!file) return note("Photo not kept: no storage"), 0;
  StoreFile* f = file.get();
  // The callbacks may run after add has returned, so the album owns the file object. f stays valid
  // when the vector grows, since only the unique_ptr moves.
  writing_.push_back(std::move(file));
  // The photo first, then the index that names it: a kill between the two
  // leaves the old album.
  f->update(
      [png = std::move(png)](const std::string*, std::string& next, std::string&) {
        next = png;
        return true;
      },
      [this, photo](bool saved, const std::string& error) {
        if (!saved) return note("Photo not kept: " + error);
        writeIndex({{photo}, {}, false});
      });
  return id;
}

void PhotoAlbum::remove(long long id) { writeIndex({{}, {id}}); }

void PhotoAlbum::removeAll() { writeIndex({{}, {}, true}); }

void PhotoAlbum::apply(const Change& change, std::vector<AlbumPhoto>& photos, std::vector<long long>& dropped) const {
  for (const AlbumPhoto& p : change.added)
    if (std::none_of(photos.begin(), photos.end(), [&](auto& q) { return q.id == p.id; })) photos.push_back(p);
  std::sort(photos.begin(), photos.end(), [](auto& a, auto& b) { return a.id < b.id; });
  auto gone = [&](const AlbumPhoto& p) { return change.all || change.removed.count(p.id) > 0; };
  for (const AlbumPhoto& p : photos)
    if (gone(p)) dropped.push_back(p.id);
  photos.erase(std::remove_if(photos.begin(), photos.end(), gone), photos.end());
  // The list is sorted, so the front is the oldest: 24 photos and one new make 25, and one id is
  // dropped.
  while (photos.size() > kAlbumPhotos) {
    dropped.push_back(photos.front().id);
    photos.erase(photos.begin());
  }
}

void PhotoAlbum::forget(long long id) {
  inMemory_.erase(id);
  shown_.erase(id);
  if (folder_.empty()) return;
  std::string error;
  if (auto f = photoFile(id); f && !f->remove(error) && !error.empty())
    note("album photo " + photoName(id) + " not removed: " + error);
}

void PhotoAlbum::writeIndex(const Change& change) {
  if (!writable_) return;
  if (folder_.empty()) {
    std::vector<long long> dropped;
    apply(change, photos_, dropped);
    for (long long id : dropped) forget(id);
    return;
  }
  // Shared by both callbacks: the first fills in the new list and the dropped ids, the second
  // takes them over only if the save succeeded. change is captured by copy because the callers
  // pass a temporary.
  auto result = std::make_shared<std::pair<std::vector<AlbumPhoto>, std::vector<long long>>>();
  index_->update(
      [this, change, result](const std::string* now, std::string& next, std::string& error) {
        result->first.clear();
        result->second.clear();
        // Another window's photos stay; an index spoilt meanwhile is not ours to replace.
        if (now && !parseIndex(*now, result->first, error))
          return error = "what is there now is " + error + "; left it there", false;
        apply(change, result->first, result->second);
        next = indexText(result->first);
        return true;
      },
      [this, change, result](bool saved, const std::string& error) {
        if (!saved) {
          note("album not saved: " + error);
          // The PNG was stored before the index, so it is taken away again; photos_ has not been
          // touched.
          for (const AlbumPhoto& p : change.added) forget(p.id);
          return;
        }
        photos_ = result->first;
        // Files go only after the saved index stops naming them: a kill in between leaves an
        // unnamed file, not an entry without its picture.
        for (long long id : result->second) forget(id);
      });
}

std::shared_ptr<const PictureLevel> PhotoAlbum::picture(long long id) {
  if (auto it = shown_.find(id); it != shown_.end()) return it->second;
  if (skipped_.count(id)) return nullptr;
  auto skip = [&](const std::string& why) -> std::shared_ptr<const PictureLevel> {
    // Remembered for the life of this album, so the photo is neither read nor logged again.
    skipped_.insert(id);
    if (log_) log_->warning("Album photo skipped: " + photoName(id) + ": " + why);
    return nullptr;
  };
  std::string bytes, error;
  if (folder_.empty()) {
    auto it = inMemory_.find(id);
    if (it == inMemory_.end()) return skip("missing");
    bytes = it->second;
  } else {
    auto f = photoFile(id);
    if (!f) return skip("no storage");
    switch (f->read(bytes, error)) {
      case StoreFile::Read::Ok: break;
      case StoreFile::Read::Missing: return skip("missing");
      default: return skip(error);
    }
  }
  auto p = std::make_shared<PictureLevel>();
  if (!decodePng(bytes, *p, error)) return skip(error);
  // decodePng allows sides up to 4096, so a 300 x 300 PNG gets this far and is refused here.
  if (p->width != kPhotoSide || p->height != kPhotoSide)
    return skip(std::to_string(p->width) + " x " + std::to_string(p->height) + " pixels, not " +
                std::to_string(kPhotoSide) + " x " + std::to_string(kPhotoSide));
  return shown_[id] = p;
}

}  // namespace platform
