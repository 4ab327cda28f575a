// sugarplum_levels ART_DIR: the art step's second half. Beside each
// rasterised picture it writes the picture's smaller copies with their
// edges bled (platform/picture.h), so the game only copies them when it
// draws. A picture whose levels are newer than itself is skipped, and
// levels whose picture is gone are removed.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sugarplum_levels ART_DIR\n";
    return 2;
  }
  std::error_code ec;
  std::vector<fs::path> pictures, stale;
  for (auto it = fs::directory_iterator(argv[1], ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() == ".png")
      pictures.push_back(p);
    else if (p.extension() == ".levels" && !fs::exists(fs::path(p).replace_extension(".png")))
      stale.push_back(p);
  }
  if (ec) return std::cerr << "sugarplum_levels: " << argv[1] << ": " << ec.message() << "\n", 1;
  for (auto& p : stale) fs::remove(p, ec);
  int made = 0, failed = 0;
  for (auto& p : pictures) {
    std::string levels = platform::levelsPath(p.string());
    std::error_code e1, e2;
    auto built = fs::last_write_time(levels, e1), drawn = fs::last_write_time(p, e2);
    if (!e1 && !e2 && built >= drawn) continue;
    std::string error;
    if (platform::writePictureLevels(p.string(), error))
      ++made;
    else
      std::cerr << "sugarplum_levels: " << error << "\n", ++failed;
  }
  std::cout << "art: levels of " << made << " pictures made, " << pictures.size() - size_t(made + failed)
            << " up to date\n";
  return failed ? 1 : 0;
}
