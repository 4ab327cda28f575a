// The process tools/kill-test.sh kills: it opens the store in DIR and then
// stores unlocks for ever, printing "stored KEY VALUE" once each is saved.
// With --open it only opens the store (which clears what a kill left) and
// exits. Each key's value only grows, so a later save never hides a lost one.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "frame/unlocks.h"
#include "platform/kv_store.h"
#include "platform/log.h"

int main(int argc, char** argv) {
  if (argc < 2) return std::fputs("usage: store_writer DIR [--open | SEED]\n", stderr), 2;
  std::string mode = argc > 2 ? argv[2] : "1";
  platform::Log log;
  platform::KvStore store(std::string(argv[1]) + "/prefs.json", &log);
  for (auto& l : log.lines())
    if (l.level == platform::LogLevel::Error) return std::fprintf(stderr, "%s\n", l.text.c_str()), 1;
  if (mode == "--open") return 0;
  std::mt19937 rng(unsigned(std::strtoul(mode.c_str(), nullptr, 10)));
  auto keys = frame::unlockTable();
  for (;;) {
    const char* key = keys[rng() % keys.size()].key;
    int value = store.getInt(key) + 1;
    if (!store.setInt(key, value)) return 1;
    std::printf("stored %s %d\n", key, value);
    std::fflush(stdout);
  }
}
