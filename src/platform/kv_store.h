#pragma once
// Integer key-value store kept in one file in the user's data directory (a
// browser's storage on the web). Every store is written through at once and
// atomically, so an unlock survives a crash right after it.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Log;

// Far above any real store (a few dozen keys); anything bigger is not ours,
// and reading it would cost memory and rewriting it time on every unlock.
constexpr size_t kMaxStoreBytes = size_t(1) << 20;
// The longest key a change may bring: the game's keys are a few words long.
constexpr size_t kMaxKeyBytes = 256;

// Where a store's text lives; a backend supplies it (posix/ on the desktop).
class StoreFile {
 public:
  enum class Read { Ok, Missing, Unusable, Failed };
  virtual ~StoreFile() = default;
  // Names it in messages.
  virtual const std::string& path() const = 0;
  // Missing: there is no store yet. Unusable: something that cannot be a
  // store is there (not a plain file, over kMaxStoreBytes). Failed: the store
  // could not be read this time. `error` says why for the last two.
  virtual Read read(std::string& text, std::string& error) = 0;
  // Moves an unusable store out of the way, never over an earlier one kept
  // aside; `aside` names where it went.
  virtual bool keepAside(std::string& aside, std::string& error) = 0;
  // Replaces the store with `text` in one step; done when it returns true.
  virtual bool write(const std::string& text, std::string& error) = 0;
  // Removes what writes cut short (a kill, a power cut) left next to the
  // store; returns how many.
  virtual int removeLeftovers() { return 0; }
};

// The desktop's file at `path` (platform/posix).
std::unique_ptr<StoreFile> openStoreFile(const std::string& path);

class KvStore {
 public:
  // In memory only (headless runs without --data-dir).
  KvStore() = default;
  // Backed by `file`; loads it if it exists. Content that does not parse
  // (or is unusable) is put aside (never overwritten), an error naming both
  // places goes to `log`, and the store starts empty. A store that cannot be
  // read stays where it is, untouched, and changes are kept in memory only.
  KvStore(std::unique_ptr<StoreFile> file, Log* log);
  KvStore(const std::string& file, Log* log) : KvStore(openStoreFile(file), log) {}
  // Makes a last attempt at what is not saved yet.
  ~KvStore();
  KvStore(const KvStore&) = delete;
  KvStore& operator=(const KvStore&) = delete;

  // Keys are UTF-8 text: the file is JSON, and one key it cannot hold would
  // stop every later save.
  static bool validKey(const std::string& key);

  int getInt(const std::string& key, int fallback = 0) const;
  bool hasKey(const std::string& key) const;
  // Stores and writes the whole store through before returning.
  // Returns false (and logs) when the write failed; the value is kept in
  // memory and written again by the next setInt or flush. A key that is not
  // valid or longer than kMaxKeyBytes, or a change that would make the store's text larger than
  // kMaxStoreBytes (which the next start could not read back), is refused
  // (false, logged, nothing changes).
  bool setInt(const std::string& key, int value);
  // Writes what a failed write left unsaved (the game pausing or closing);
  // true when nothing is left unsaved.
  bool flush();
  bool unsaved() const { return unsaved_; }
  const std::map<std::string, int>& all() const { return values_; }
  const std::string& file() const { return name_; }

 private:
  bool writeThrough(const std::string& data);
  // The store's text as it is written.
  std::string text() const;
  std::map<std::string, int> values_;
  std::unique_ptr<StoreFile> file_;
  std::string name_;
  Log* log_ = nullptr;
  // False when the file there was not read or could not be moved aside:
  // writing would destroy it.
  bool writable_ = true;
  bool unsaved_ = false;
};

}  // namespace platform
