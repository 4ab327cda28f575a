#pragma once
// The one way the game reads a file: data, art, sounds and scripts alike.
// Only a regular file is read, it is opened without blocking (a FIFO or a
// device put where a file belongs must not stall the game), and never more
// than a limit for its kind, however much it grows while being read.
// Nothing here throws.
#include <cstddef>
#include <string>

namespace platform {

// Each far above the largest shipped file of its kind, and each well below
// what would hurt to hold in memory.
constexpr size_t kMaxDataFileBytes = size_t(4) << 20;      // JSON: the largest scene is 40 KB
constexpr size_t kMaxPictureFileBytes = size_t(16) << 20;  // PNG: the largest is 190 KB; as pixels, 8.7 MB
constexpr size_t kMaxSoundFileBytes = size_t(32) << 20;    // WAV: the music is 2.8 MB
constexpr size_t kMaxScriptFileBytes = size_t(1) << 20;    // a playthrough: a few KB

enum class FileRead {
  Ok,
  Missing,   // nothing there (or a folder on the way is not one)
  Unusable,  // something that is not a regular file, or one over the limit
  Failed,    // a regular file the system would not read this time
};

// Reads the whole file at `path` into `out`. Unless Ok, `error` says what is
// wrong without naming the file, for the caller to put after its name:
// "not a regular file", "too large (N bytes, at most M)", or the system's
// reason ("No such file or directory", "Too many levels of symbolic links").
FileRead readFile(const std::string& path, size_t limit, std::string& out, std::string& error);

// The same guards for a file read in parts (a picture's levels, each
// straight into its own buffer): open() answers as readFile would, read()
// fills exactly `n` bytes or fails.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  FileRead open(const std::string& path, size_t limit, std::string& error);
  size_t size() const { return size_; }
  bool read(void* out, size_t n);

 private:
  int fd_ = -1;
  size_t size_ = 0;
};

// What readFile would answer about the kind of thing at `path` (not its
// size), without opening it.
FileRead checkFile(const std::string& path, std::string& error);

}  // namespace platform
