// The key-value store's file on the web: a plain file in Emscripten's file
// system. In the page /data is IndexedDB-backed (web/boot.js mounts it); every
// write is then pushed to the browser's storage at once, so a tab closed
// right after an unlock keeps it. Under Node the file is a real one.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/kv_store.h"

namespace platform {

namespace {

EM_JS(void, pushToBrowserStorage, (), {
  if (typeof IDBFS === 'undefined' || !Module.sugarplumStorage) return;
  FS.syncfs(false, function(err) {
    if (Module.sugarplumStored) Module.sugarplumStored(!err);
  });
});

class WebStoreFile : public StoreFile {
 public:
  explicit WebStoreFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const override { return path_; }

  Read read(std::string& text, std::string& error) override {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status st = fs::status(path_, ec);
    if (!fs::exists(st)) return Read::Missing;
    if (!fs::is_regular_file(st)) return error = "not a plain file", Read::Unusable;
    if (fs::file_size(path_, ec) > kMaxStoreBytes) return error = "too large to be a store", Read::Unusable;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return error = "cannot open", Read::Failed;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return Read::Ok;
  }

  // One thread and no other writer: checking for a free name and then
  // moving is safe here.
  bool keepAside(std::string& aside, std::string& error) override {
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
      aside = path_ + ".corrupt-" + std::to_string(n);
      if (std::filesystem::exists(aside, ec)) continue;
      std::filesystem::rename(path_, aside, ec);
      if (ec) return error = ec.message(), false;
      pushToBrowserStorage();
      return true;
    }
    return error = "no free name", false;
  }

  // A write cut short (the tab closed mid-way) leaves only the temporary.
  int removeLeftovers() override {
    std::error_code ec;
    if (!std::filesystem::remove(path_ + ".tmp", ec)) return 0;
    pushToBrowserStorage();
    return 1;
  }

  bool write(const std::string& text, std::string& error) override {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (ec) return error = "cannot create " + parent.string() + " (" + ec.message() + ")", false;
    std::string tmp = path_ + ".tmp";
    {
      std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
      out << text;
      out.flush();
      if (!out) return error = "cannot write " + tmp, false;
    }
    fs::rename(tmp, path_, ec);
    if (ec) return fs::remove(tmp, ec), error = ec.message(), false;
    pushToBrowserStorage();
    return true;
  }

 private:
  std::string path_;
};

}  // namespace

std::unique_ptr<StoreFile> openStoreFile(const std::string& path) {
  if (path.empty()) return nullptr;
  return std::make_unique<WebStoreFile>(path);
}

}  // namespace platform
