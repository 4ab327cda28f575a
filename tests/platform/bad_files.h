#pragma once
// What may stand where the game expects a file, each with the words the
// file opener answers it with.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

struct BadFile {
  const char* kind;
  // Puts the thing at the path; `limit` is the size the file's reader allows.
  std::function<void(const std::filesystem::path&, size_t limit)> make;
  const char* says;
};

inline std::vector<BadFile> badFiles() {
  namespace fs = std::filesystem;
  return {
      {"symlink loop", [](const fs::path& p, size_t) { fs::create_symlink(p.filename(), p); },
       "Too many levels of symbolic links"},
      {"FIFO", [](const fs::path& p, size_t) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
      {"directory", [](const fs::path& p, size_t) { fs::create_directory(p); }, "not a regular file"},
      {"device", [](const fs::path& p, size_t) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      // Sparse: as large as it says without filling the disk.
      {"oversized",
       [](const fs::path& p, size_t limit) {
         std::ofstream(p).close();
         fs::resize_file(p, limit + 1);
       },
       "too large ("},
  };
}

}  // namespace platform::testing
