#pragma once
// Integer key-value store kept in one file in the user's data directory (a
// browser's storage on the web). Every store is written through at once and
// atomically, so an unlock survives a crash right after it.
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Log;

// Where a store's text lives; a backend supplies it (posix/ on the desktop).
class StoreFile {
 public:
  enum class Read { Ok, Missing, Failed };
  virtual ~StoreFile() = default;
  // Names it in messages.
  virtual const std::string& path() const = 0;
  // Missing: there is no store yet. Failed: `error` says why.
  virtual Read read(std::string& text, std::string& error) = 0;
  // Moves an unusable store out of the way, never over an earlier one kept
  // aside; `aside` names where it went.
  virtual bool keepAside(std::string& aside, std::string& error) = 0;
  // Replaces the store with `text` in one step; done when it returns true.
  virtual bool write(const std::string& text, std::string& error) = 0;
};

// The desktop's file at `path` (platform/posix).
std::unique_ptr<StoreFile> openStoreFile(const std::string& path);

class KvStore {
 public:
  // In memory only (headless runs without --data-dir).
  KvStore() = default;
  // Backed by `file`; loads it if it exists. A file that cannot be read or
  // parsed is put aside (never overwritten), an error naming both places
  // goes to `log`, and the store starts empty.
  KvStore(std::unique_ptr<StoreFile> file, Log* log);
  KvStore(const std::string& file, Log* log) : KvStore(openStoreFile(file), log) {}

  int getInt(const std::string& key, int fallback = 0) const;
  bool hasKey(const std::string& key) const;
  // Stores and writes the whole store through before returning.
  // Returns false (and logs) when the write failed; the value is kept in memory.
  bool setInt(const std::string& key, int value);
  const std::map<std::string, int>& all() const { return values_; }
  const std::string& file() const { return name_; }

 private:
  bool writeThrough();
  std::map<std::string, int> values_;
  std::unique_ptr<StoreFile> file_;
  std::string name_;
  Log* log_ = nullptr;
  // False when a bad file could not be moved aside: writing would destroy it.
  bool writable_ = true;
};

}  // namespace platform
