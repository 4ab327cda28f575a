#pragma once
// The key-value store's file on a desktop: read whole (only a regular file,
// without blocking, up to kMaxStoreBytes), replaced atomically (temporary
// file, fsync, rename, fsync of the folder), and a bad one moved to the first
// free `path.corrupt-N`. Writers in other processes (a second window on the
// same data folder) take turns by a lock on the folder.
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
  bool remove(std::string& error) override;
  bool lockWriters(std::string& error) override;
  void unlockWriters() override;
  ~DiskStoreFile() override { unlockWriters(); }

  // How long a writer waits for another to finish before its write fails
  // (and is tried again later): a write takes milliseconds.
  static constexpr int kLockWaitMillis = 200;

 private:
  std::string directory() const;
  std::string path_;
  int lock_ = -1;  // the folder, held
};

// $XDG_DATA_HOME/sugarplum, else $HOME/.local/share/sugarplum (else the
// account's home). Not created here.
std::string defaultDataDirectory();

}  // namespace platform::posix
