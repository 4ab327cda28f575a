// The process tools/kill-test.sh kills: it opens the store and the album in
// DIR and then stores unlocks for ever, printing "stored KEY VALUE" once each
// is saved, with a photo for the album every few unlocks ("photo ID" once it
// is kept). With --open it only opens both (which clears what a kill left)
// and exits. Each key's value only grows, so a later save never hides a lost
// one; photo ids only grow too.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "frame/unlocks.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/photo_album.h"

int main(int argc, char** argv) {
  if (argc < 2) return std::fputs("usage: store_writer DIR [--open | SEED]\n", stderr), 2;
  std::string mode = argc > 2 ? argv[2] : "1";
  platform::Log log;
  platform::KvStore store(std::string(argv[1]) + "/prefs.json", &log);
  platform::PhotoAlbum album(argv[1], &log);
  for (auto& l : log.lines())
    if (l.level == platform::LogLevel::Error) return std::fprintf(stderr, "%s\n", l.text.c_str()), 1;
  if (mode == "--open") return 0;
  std::mt19937 rng(unsigned(std::strtoul(mode.c_str(), nullptr, 10)));
  auto keys = frame::unlockTable();
  const int side = platform::kPhotoSide;
  platform::PictureLevel photo{side, side, std::vector<unsigned char>(size_t(side) * side * 4)};
  long long taken = album.photos().empty() ? 0 : album.photos().back().id;
  for (long n = 0;; ++n) {
    if (n % 3 == 2) {
      // Noise, so that each photo is a file of a realistic size to cut short.
      for (auto& b : photo.pixels) b = (unsigned char)rng();
      long long id = album.add(photo, "2026-12-31", taken + 1);
      if (!id || album.photos().empty() || album.photos().back().id != id) return 1;
      taken = id;
      std::printf("photo %lld\n", id);
      std::fflush(stdout);
    }
    const char* key = keys[rng() % keys.size()].key;
    int value = store.getInt(key) + 1;
    if (!store.setInt(key, value)) return 1;
    std::printf("stored %s %d\n", key, value);
    std::fflush(stdout);
  }
}
