#pragma once
// The key-value store's file on a desktop: read whole (only a regular file,
// without blocking, up to kMaxStoreBytes), replaced atomically (temporary
// file, fsync, rename, fsync of the folder), and a bad one moved to the first
// free `path.corrupt-N`.
#include <string>

#include "platform/kv_store.h"

namespace platform::posix {

class DiskStoreFile final : public StoreFile {
 public:
  explicit DiskStoreFile(std::string path) : path_(std::move(path)) {}
  const std::string& path() const override { return path_; }
  Read read(std::string& text, std::string& error) override;
  bool keepAside(std::string& aside, std::string& error) override;
  bool write(const std::string& text, std::string& error) override;
  int removeLeftovers() override;

 private:
  std::string path_;
};

// $XDG_DATA_HOME/sugarplum, else $HOME/.local/share/sugarplum (else the
// account's home). Not created here.
std::string defaultDataDirectory();

}  // namespace platform::posix
