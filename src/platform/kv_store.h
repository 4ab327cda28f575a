#pragma once
// Integer key-value store kept in one file in the user's data directory (a
// browser's storage on the web). Every store is written through at once and
// atomically, so an unlock survives a crash right after it.
//
// Other writers may share the file: a second window on the same data
// folder, a second tab of the page. Each write reads the file again and
// lays only this store's own changes over it, so nobody's keys are lost;
// for a key changed in both, the last writer's value stands. The game only
// ever stores 2 under an unlock key, so an unlock never goes back.
#include <cstddef>
#include <functional>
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
  // Removes the file for good (a photo a grown-up took out); false with
  // `error` when it was there and stays.
  virtual bool remove(std::string& error) { return false; }

  // Makes the store's next text from its text now (null: there is none
  // yet); false with `error` when it must not be written.
  using Merge = std::function<bool(const std::string* now, std::string& next, std::string& error)>;
  using Done = std::function<void(bool saved, const std::string& error)>;
  // Reads the store as it is, has `merge` make the new text and writes it,
  // with no other writer of the store in between. `done` hears once how it
  // went: before this returns, or later from a backend whose storage
  // answers later (the page's). By default: read and write, both within
  // lockWriters.
  virtual void update(const Merge& merge, const Done& done);
  // Holds off the store's writers in other processes until unlockWriters;
  // false (and `error`) when one does not make way soon.
  virtual bool lockWriters(std::string& error) { return true; }
  virtual void unlockWriters() {}
  // Calls `fn` once, `seconds` from now, where the backend has a clock of
  // its own (the page), and says so; elsewhere a failed write is tried
  // again by the next change and when the game pauses or closes.
  virtual bool callLater(double seconds, std::function<void()> fn) { return false; }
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
  // Stores and writes through before returning (or, where the storage
  // answers later, sets the write off). Returns false (and logs) when the
  // write failed; the value is kept in memory and written again by the next
  // setInt or flush, or after a pause that doubles with each failure where
  // the backend keeps time. A key that is not valid or longer than
  // kMaxKeyBytes, or a change that would make the store's text larger than
  // kMaxStoreBytes (which the next start could not read back), is refused
  // (false, logged, nothing changes).
  bool setInt(const std::string& key, int value);
  // Writes what a failed write left unsaved (the game pausing or closing);
  // true when nothing is left unsaved or its write is on its way.
  bool flush();
  // A change is not known to be saved: its write failed or is on its way.
  bool unsaved() const { return !pending_.empty(); }
  // As this store last read or wrote them: its own changes and those of
  // other writers it met in the file.
  const std::map<std::string, int>& all() const { return values_; }
  const std::string& file() const { return name_; }

  // The longest pause before a failed write is tried again.
  static constexpr double kMaxRetrySeconds = 32;

 private:
  bool save();
  bool merge(const std::string* now, std::string& next, std::string& error);
  void finished(long update, bool saved, const std::string& error);
  std::map<std::string, int> values_;
  // Changed here and not known to be saved, and what the write on its way
  // carries of them.
  std::map<std::string, int> pending_, writing_;
  std::unique_ptr<StoreFile> file_;
  std::string name_;
  Log* log_ = nullptr;
  // False when the file there was not read or could not be moved aside:
  // writing would destroy it.
  bool writable_ = true;
  long started_ = 0, done_ = 0;  // updates set off and heard back from
  bool lastSaved_ = true;
  int failures_ = 0;  // in a row
  bool retrying_ = false;
};

}  // namespace platform
