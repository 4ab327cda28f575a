// The album on disk: photos kept and read back as the store keeps its file,
// bad photo files skipped, the index's rules, the limit, and writes refused
// for want of room.
#include "platform/photo_album.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Checks PhotoAlbum from outside, through the files in its folder, the lines in its log and what
// it hands back. The fixture gives a test its own temporary folder and an empty log. Opening
// another album on the same folder stands for a new session, which can know only what is on disk.
// Helpers make a one-shade photo, plant or read raw bytes, and pull out log texts or ids to
// compare. Tests that loop over cases clear the folder and start a new log each time, so a count
// of log lines belongs to one case. FullFile replaces the real file access where writes must fail
// on command.
PictureLevel photo(unsigned char shade, int side = kPhotoSide) {
  PictureLevel p{side, side, std::vector<unsigned char>(size_t(side) * side * 4, shade)};
  // Every fourth byte, from index 3, becomes 255, so a pixel of photo(200) is 200, 200, 200, 255.
  for (size_t i = 3; i < p.pixels.size(); i += 4) p.pixels[i] = 255;
  return p;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void writeRaw(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string, with no error.
std::string readRaw(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> lines(const Log& log, LogLevel level) {
  std::vector<std::string> out;
  for (const auto& l : log.lines())
    if (l.level == level) out.push_back(l.text);
  return out;
}

std::vector<long long> ids(const PhotoAlbum& a) {
  std::vector<long long> out;
  for (const AlbumPhoto& p : a.photos()) out.push_back(p.id);
  return out;
}

class PhotoAlbumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/sugarplum-album-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path index() const { return dir_ / "album.json"; }

  fs::path dir_;
  Log log_;
};

TEST_F(PhotoAlbumTest, PhotosComeBackInANewSessionAsTheyWereTaken) {
  {
    // The inner scope ends this album before the next one opens, so the second can only get the
    // photos from the files.
    PhotoAlbum a(dir_.string(), &log_);
    EXPECT_EQ(a.add(photo(10), "2026-12-30", 1000), 1000);
    // A clock set back still gives the newer photo the larger id.
    EXPECT_EQ(a.add(photo(200), "2026-12-31", 900), 1001);
  }
  PhotoAlbum b(dir_.string(), &log_);
  ASSERT_EQ(b.photos(), (std::vector<AlbumPhoto>{{1000, "2026-12-30"}, {1001, "2026-12-31"}}));
  auto p = b.picture(1001);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->width, kPhotoSide);
  // The shade tells the two photos apart: 200 belongs to id 1001, 10 to id 1000.
  EXPECT_EQ(p->pixels[0], 200);
  // Both albums wrote to this log, so it covers the saving as well as the reading back.
  EXPECT_TRUE(lines(log_, LogLevel::Error).empty());
  EXPECT_TRUE(lines(log_, LogLevel::Warning).empty());
}

TEST_F(PhotoAlbumTest, AtMostTwentyFourAndTheOldestLeavesWithItsFile) {
  PhotoAlbum a(dir_.string(), &log_);
  // Two more than the limit are added, so ids 1 and 2 must leave and 3 becomes the oldest, at the
  // front.
  for (long long t = 1; t <= long(kAlbumPhotos) + 2; ++t) a.add(photo(1), "2026-12-31", t);
  ASSERT_EQ(a.photos().size(), kAlbumPhotos);
  EXPECT_EQ(a.photos().front().id, 3);
  EXPECT_FALSE(fs::exists(dir_ / PhotoAlbum::photoName(1)));
  EXPECT_FALSE(fs::exists(dir_ / PhotoAlbum::photoName(2)));
  EXPECT_TRUE(fs::exists(dir_ / PhotoAlbum::photoName(3)));
  // In memory alike.
  PhotoAlbum m(&log_);
  for (long long t = 1; t <= long(kAlbumPhotos) + 1; ++t) m.add(photo(1), "2026-12-31", t);
  EXPECT_EQ(m.photos().size(), kAlbumPhotos);
  EXPECT_FALSE(m.picture(1));
  EXPECT_TRUE(m.picture(2));
}

TEST_F(PhotoAlbumTest, RemovingOneOrAllTakesTheirFilesToo) {
  PhotoAlbum a(dir_.string(), &log_);
  for (long long t : {10, 20, 30}) a.add(photo(1), "2026-12-31", t);
  a.remove(20);
  EXPECT_EQ(ids(a), (std::vector<long long>{10, 30}));
  EXPECT_FALSE(fs::exists(dir_ / PhotoAlbum::photoName(20)));
  a.removeAll();
  EXPECT_TRUE(a.photos().empty());
  // A newly opened album must also be empty, which shows that the removal reached the index on
  // disk.
  EXPECT_EQ(PhotoAlbum(dir_.string(), &log_).photos().size(), 0u);
  for (auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "album.json");
}

TEST_F(PhotoAlbumTest, TwoWindowsOnOneFolderKeepEachOthersPhotos) {
  // Both are open before either adds, so b must take in photo 100 from disk when it adds its own;
  // writing just its own list would lose it.
  PhotoAlbum a(dir_.string(), &log_), b(dir_.string(), &log_);
  a.add(photo(1), "2026-12-31", 100);
  b.add(photo(2), "2026-12-31", 200);
  EXPECT_EQ(ids(b), (std::vector<long long>{100, 200}));
  EXPECT_EQ(ids(PhotoAlbum(dir_.string(), &log_)), (std::vector<long long>{100, 200}));
}

// A photo file that cannot be shown is skipped, once logged, and the others
// still are shown.
TEST_F(PhotoAlbumTest, ABadPhotoFileIsSkippedWithALogLine) {
  std::string good = encodePng(photo(7));
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* said;
  } cases[] = {
      {"missing", [](const fs::path& p) { fs::remove(p); }, "missing"},
      {"truncated", [&](const fs::path& p) { writeRaw(p, good.substr(0, good.size() / 2)); }, ""},
      {"not a picture", [](const fs::path& p) { writeRaw(p, "{\"photos\": []}"); }, ""},
      {"the wrong size", [](const fs::path& p) { writeRaw(p, encodePng(photo(7, 64))); }, "64 x 64 pixels"},
      {"a folder", [](const fs::path& p) { fs::remove(p), fs::create_directory(p); }, "not a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    Log log;
    {
      // Closed before the file is spoiled, so the album opened below has no picture left in memory
      // to show instead.
      PhotoAlbum a(dir_.string(), &log);
      a.add(photo(1), "2026-12-30", 1);
      a.add(photo(2), "2026-12-31", 2);
    }
    c.spoil(dir_ / PhotoAlbum::photoName(1));
    PhotoAlbum a(dir_.string(), &log);
    EXPECT_EQ(a.photos().size(), 2u) << "the index is not changed by what it cannot show";
    EXPECT_FALSE(a.picture(1));
    // Asked for a second time on purpose: the single warning expected below shows that a repeat is
    // not logged again.
    EXPECT_FALSE(a.picture(1));
    EXPECT_TRUE(a.picture(2));
    auto warned = lines(log, LogLevel::Warning);
    ASSERT_EQ(warned.size(), 1u);
    // rfind with position 0 matches only at the start, so this checks the prefix.
    EXPECT_EQ(warned[0].rfind("Album photo skipped: photo-1.png: ", 0), 0u) << warned[0];
    EXPECT_NE(warned[0].find(c.said), std::string::npos) << warned[0];
  }
}

TEST_F(PhotoAlbumTest, AnIndexThatDoesNotParseIsSetAsideAndKept) {
  // The first text is cut off; the others are valid JSON of the wrong shape: a list at the top, a
  // photo with no day, and a day that is no date.
  for (const char* text : {"{\"photos\": [", "[1, 2]", "{\"photos\": [{\"id\": 5}]}",
                           "{\"photos\": [{\"id\": 5, \"day\": \"yesterday\"}]}"}) {
    SCOPED_TRACE(text);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    writeRaw(index(), text);
    Log log;
    PhotoAlbum a(dir_.string(), &log);
    EXPECT_TRUE(a.photos().empty());
    // The copy set aside must hold the same bytes, so nothing of the old index is lost.
    EXPECT_EQ(readRaw(index().string() + ".corrupt-1"), text);
    ASSERT_EQ(lines(log, LogLevel::Error).size(), 1u);
    EXPECT_NE(lines(log, LogLevel::Error)[0].find("kept it aside"), std::string::npos);
    EXPECT_TRUE(a.add(photo(1), "2026-12-31", 1)) << "a fresh album starts";
  }
  // One over the store's size, found at start, likewise.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  writeRaw(index(), std::string(kMaxStoreBytes + 1, ' '));
  PhotoAlbum a(dir_.string(), &log_);
  EXPECT_TRUE(fs::exists(index().string() + ".corrupt-1"));
}

TEST_F(PhotoAlbumTest, AnIndexThatCannotBeReadStaysAndNothingIsWrittenOverIt) {
  // The target is relative to the link's own folder, so the link names itself.
  fs::create_symlink("album.json", index());  // a loop: reading it fails
  PhotoAlbum a(dir_.string(), &log_);
  // An id of 0 means the photo was not taken in.
  EXPECT_EQ(a.add(photo(1), "2026-12-31", 1), 0);
  // symlink_status looks at the link itself; following it would run into the loop.
  EXPECT_EQ(fs::symlink_status(index()).type(), fs::file_type::symlink);
  EXPECT_FALSE(fs::exists(dir_ / PhotoAlbum::photoName(1)));
  EXPECT_FALSE(fs::exists(index().string() + ".corrupt-1"));
}

TEST_F(PhotoAlbumTest, OpeningRemovesWhatAKilledPhotoWriteLeft) {
  fs::create_directories(dir_);
  writeRaw(dir_ / "photo-5.png.tmp-a1B2c3", "half a picture");
  writeRaw(dir_ / "other.png.tmp-a1B2c3", "not ours");
  // Opening alone does the sweep, and only for names that begin like a photo's; the other leftover
  // stays.
  PhotoAlbum a(dir_.string(), &log_);
  EXPECT_FALSE(fs::exists(dir_ / "photo-5.png.tmp-a1B2c3"));
  EXPECT_TRUE(fs::exists(dir_ / "other.png.tmp-a1B2c3"));
}

// Stands in for a full disk or a storage quota: while `refusing`, every
// write of a file whose name has `full` in it fails.
class FullFile final : public StoreFile {
 public:
  // The flag is held by reference, so a test can flip it after the file object is made, and it
  // must outlive the object. The name is matched at its start: "photo-2.png" matches "photo-".
  // path_ is declared before full_ and so is already set when full_ reads it.
  FullFile(std::string path, const bool& refusing, const char* full)
      : path_(std::move(path)), refusing_(refusing), full_(fs::path(path_).filename().string().find(full) == 0) {}
  const std::string& path() const override { return path_; }
  Read read(std::string& text, std::string& error) override {
    if (!fs::exists(path_)) return Read::Missing;
    text = readRaw(path_);
    return Read::Ok;
  }
  bool keepAside(std::string&, std::string& error) override { return error = "no", false; }
  bool write(const std::string& text, std::string& error) override {
    // Fails before touching the file, so earlier content stays as it was.
    if (refusing_ && full_) return error = "No space left on device", false;
    writeRaw(path_, text);
    return true;
  }
  // Works even while writes are refused, so an album can still take back a photo file.
  bool remove(std::string&) override { return fs::remove(path_), true; }

 private:
  std::string path_;
  const bool& refusing_;
  bool full_;
};

TEST_F(PhotoAlbumTest, NoRoomSkipsThePhotoWithALogLineAndTheAlbumGoesOn) {
  // First the photo's own file is refused, then the index; both must end with the same album and
  // folder.
  for (const char* full : {"photo-", "album.json"}) {
    SCOPED_TRACE(full);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Declared before the album, whose files refer to it, so it is destroyed after them.
    bool refusing = false;
    Log log;
    PhotoAlbum a(dir_.string(), &log, [&](const std::string& p) {
      return std::make_unique<FullFile>(p, refusing, full);
    });
    a.add(photo(1), "2026-12-31", 1);
    refusing = true;
    a.add(photo(2), "2026-12-31", 2);
    EXPECT_EQ(ids(a), std::vector<long long>{1});
    auto errors = lines(log, LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("No space left on device"), std::string::npos) << errors[0];
    EXPECT_FALSE(fs::exists(dir_ / PhotoAlbum::photoName(2))) << "no photo the index does not name";
    refusing = false;
    // The same album object must recover once there is room; photo 2 is not kept for later, so the
    // ids are 1 and 3.
    EXPECT_TRUE(a.add(photo(3), "2026-12-31", 3));
    EXPECT_EQ(ids(a), (std::vector<long long>{1, 3}));
  }
}

}  // namespace
}  // namespace platform
