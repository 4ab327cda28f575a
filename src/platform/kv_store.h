#pragma once
// Integer key-value store kept in one file in the user's data directory.
// Every store is written through at once and atomically, so an unlock
// survives a crash right after it.
#include <map>
#include <optional>
#include <string>

namespace platform {

class Log;

class KvStore {
 public:
  // In memory only (headless runs without --data-dir).
  KvStore() = default;
  // Backed by `file`; loads it if it exists. A file that cannot be read or
  // parsed is renamed aside (never overwritten), an error naming both paths
  // goes to `log`, and the store starts empty.
  KvStore(std::string file, Log* log);

  int getInt(const std::string& key, int fallback = 0) const;
  bool hasKey(const std::string& key) const;
  // Stores and writes the whole store through to disk before returning.
  // Returns false (and logs) when the write failed; the value is kept in memory.
  bool setInt(const std::string& key, int value);
  const std::map<std::string, int>& all() const { return values_; }
  const std::string& file() const { return file_; }

  // The default data directory: $XDG_DATA_HOME/sugarplum, else
  // $HOME/.local/share/sugarplum. Not created here.
  static std::string defaultDirectory();

 private:
  bool writeThrough();
  std::map<std::string, int> values_;
  std::string file_;
  Log* log_ = nullptr;
  // False when a bad file could not be moved aside: writing would destroy it.
  bool writable_ = true;
};

}  // namespace platform
