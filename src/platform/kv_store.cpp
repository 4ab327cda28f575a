#include "platform/kv_store.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace platform {

namespace {

// Empty string when the text is a valid store, else what is wrong with it.
std::string parseStore(const std::string& text, std::map<std::string, int>& out) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) return "not valid JSON";
  if (!j.is_object()) return "not a JSON object";
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& v = it.value();
    bool fits = false;
    // The parser stores non-negative integers as unsigned, so both kinds are range-checked before
    // narrowing to int: 2147483648 is refused here, while 1.0 is a float and matches neither
    // branch.
    if (v.is_number_unsigned()) {
      fits = v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    } else if (v.is_number_integer()) {
      auto n = v.get<std::int64_t>();
      fits = n >= INT_MIN && n <= INT_MAX;
    }
    // Earlier entries are already in out at this point, so the caller must discard it on failure.
    if (!fits) return "value of \"" + it.key() + "\" is not an integer";
    out[it.key()] = int(v.get<std::int64_t>());
  }
  return {};
}

// Every key is checked UTF-8 (the reader's or setInt's); replacing what is
// not keeps a destructor's flush from throwing all the same.
std::string textOf(const std::map<std::string, int>& values) {
  return nlohmann::json(values).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

void StoreFile::update(const Merge& merge, const Done& done) {
  std::string error;
  if (!lockWriters(error)) return done(false, error);
  std::string text, next;
  bool saved = false;
  switch (read(text, error)) {
    case Read::Ok: saved = merge(&text, next, error) && write(next, error); break;
    case Read::Missing: saved = merge(nullptr, next, error) && write(next, error); break;
    // Only a start sets a store aside, never a write that finds it so.
    case Read::Unusable: error = "what is there now " + error + "; left it there"; break;
    case Read::Failed: error = "it cannot be read now (" + error + ")"; break;
  }
  unlockWriters();
  done(saved, error);
}

KvStore::KvStore(std::unique_ptr<StoreFile> file, Log* log) : file_(std::move(file)), log_(log) {
  if (!file_) return;
  name_ = file_->path();
  if (int n = file_->removeLeftovers(); n > 0 && log_)
    log_->info("store " + name_ + ": removed " + std::to_string(n) + " unfinished save(s)");
  std::string text, problem;
  switch (file_->read(text, problem)) {
    case StoreFile::Read::Missing: return;
    case StoreFile::Read::Failed:
      // The unlocks may all be in there: never replace it, try again next start.
      writable_ = false;
      if (log_)
        log_->error("store " + name_ + " cannot be read (" + problem +
                    "); left it there and keeping changes in memory only");
      return;
    case StoreFile::Read::Unusable: break;
    case StoreFile::Read::Ok: {
      std::map<std::string, int> loaded;
      // The size is tested first, so an oversized text is not parsed at all.
      problem = text.size() > kMaxStoreBytes ? "is larger than " + std::to_string(kMaxStoreBytes) + " bytes"
                                             : parseStore(text, loaded);
      if (problem.empty()) {
        values_ = std::move(loaded);
        return;
      }
    }
  }

  // Reached for an Unusable read and for text that failed the checks above; values_ is still empty
  // in both cases.
  std::string aside, why;
  if (file_->keepAside(aside, why)) {
    if (log_) log_->error("store " + name_ + " " + problem + "; moved it to " + aside + " and started empty");
    return;
  }
  // Writing now would destroy the only copy, so stay in memory.
  writable_ = false;
  if (log_)
    log_->error("store " + name_ + " " + problem + " and could not be moved aside (" + why +
                "); keeping changes in memory only");
}

KvStore::~KvStore() { flush(); }

// Strict UTF-8, as the JSON writer wants it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
bool KvStore::validKey(const std::string& key) {
  const auto* p = reinterpret_cast<const unsigned char*>(key.data());
  const auto* end = p + key.size();
  while (p < end) {
    unsigned c = *p++;
    if (c < 0x80) continue;
    int more;
    unsigned cp, min;
    // The lead byte gives the number of continuation bytes, and min is the smallest code point
    // that needs this length: C0 80 decodes to 0, below 0x80, and is refused as overlong.
    if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07, min = 0x10000;
    else return false;
    // Keeps a sequence cut off at the end of the key from being read past its last byte.
    if (end - p < more) return false;
    for (int i = 0; i < more; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
      cp = cp << 6 | (*p & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  }
  return true;
}

int KvStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool KvStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool KvStore::setInt(const std::string& key, int value) {
  auto refuse = [&](const std::string& why) {
    if (log_) log_->error("store " + name_ + ": refused " + why);
    return false;
  };
  if (!validKey(key)) return refuse("a key that is not UTF-8 text");
  if (key.size() > kMaxKeyBytes)
    return refuse("a key of " + std::to_string(key.size()) + " bytes, at most " + std::to_string(kMaxKeyBytes));
  auto [it, added] = values_.try_emplace(key, value);
  const int before = it->second;
  it->second = value;
  // Checked before anything is written: the next start refuses a larger
  // file, and every unlock in it would be lost to the game.
  if (textOf(values_).size() > kMaxStoreBytes) {
    if (added)
      values_.erase(it);
    else
      it->second = before;
    return refuse("a change that would make it larger than " + std::to_string(kMaxStoreBytes) + " bytes");
  }
  pending_[key] = value;
  return save();
}

bool KvStore::flush() { return pending_.empty() || save(); }

bool KvStore::save() {
  if (!file_) {
    pending_.clear();  // memory is all there is
    return true;
  }
  if (!writable_) {
    if (log_) log_->error("cannot save store " + name_ + ": the unreadable file there was not moved aside");
    return false;
  }
  // The write on its way takes this change along, or the one after it does.
  if (started_ != done_) return true;
  const long update = ++started_;
  file_->update([this](const std::string* now, std::string& next, std::string& error) { return merge(now, next, error); },
                [this, update](bool saved, const std::string& error) { finished(update, saved, error); });
  return done_ != update || lastSaved_;
}

// What is there now, with this store's own changes laid over it.
bool KvStore::merge(const std::string* now, std::string& next, std::string& error) {
  std::map<std::string, int> merged;
  if (now) {
    std::string problem = now->size() > kMaxStoreBytes
                              ? "is larger than " + std::to_string(kMaxStoreBytes) + " bytes"
                              : parseStore(*now, merged);
    if (!problem.empty()) return error = "what is there now is no store (" + problem + "); left it there", false;
  }
  for (auto& [k, v] : pending_) merged[k] = v;
  next = textOf(merged);
  if (next.size() > kMaxStoreBytes)
    return error = "with the keys written there since, it would be larger than " + std::to_string(kMaxStoreBytes) +
                   " bytes",
           false;
  values_ = std::move(merged);
  writing_ = pending_;
  return true;
}

void KvStore::finished(long update, bool saved, const std::string& error) {
  done_ = update;
  lastSaved_ = saved;
  if (saved) {
    for (auto& [k, v] : writing_)
      if (auto it = pending_.find(k); it != pending_.end() && it->second == v) pending_.erase(it);
    writing_.clear();
    failures_ = 0;
    if (!pending_.empty()) save();  // changed while its write was on its way
    return;
  }
  writing_.clear();
  if (log_) log_->error("cannot save store " + name_ + ": " + error);
  const double pause = std::min(kMaxRetrySeconds, double(1 << std::min(failures_, 5)));
  ++failures_;
  if (!retrying_) retrying_ = file_->callLater(pause, [this] {
    retrying_ = false;
    flush();
  });
}

}  // namespace platform
