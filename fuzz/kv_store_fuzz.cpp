// The key-value store's file reader on any bytes: it loads or sets the text
// aside, and whatever it loads is written back and read again unchanged.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/kv_store.h"
#include "platform/log.h"

namespace {

struct BytesFile : platform::StoreFile {
  std::string name = "fuzz", text;
  bool present = true;
  const std::string& path() const override { return name; }
  Read read(std::string& out, std::string&) override {
    out = text;
    return present ? Read::Ok : Read::Missing;
  }
  bool keepAside(std::string& aside, std::string&) override {
    aside = "fuzz-aside", present = false;
    return true;
  }
  bool write(const std::string& t, std::string&) override {
    text = t, present = true;
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto owned = std::make_unique<BytesFile>();
  BytesFile& file = *owned;
  file.text.assign(reinterpret_cast<const char*>(data), size);
  platform::Log log;
  platform::KvStore store(std::move(owned), &log);
  auto loaded = store.all();
  if (!store.setInt("Icon1", 2)) std::abort();
  loaded["Icon1"] = 2;
  platform::KvStore again(std::make_unique<BytesFile>(file), &log);
  if (again.all() != loaded) std::abort();
  return 0;
}
