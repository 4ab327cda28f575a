#include "platform/kv_store.h"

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
    if (v.is_number_unsigned()) {
      fits = v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    } else if (v.is_number_integer()) {
      auto n = v.get<std::int64_t>();
      fits = n >= INT_MIN && n <= INT_MAX;
    }
    if (!fits) return "value of \"" + it.key() + "\" is not an integer";
    out[it.key()] = int(v.get<std::int64_t>());
  }
  return {};
}

}  // namespace

KvStore::KvStore(std::unique_ptr<StoreFile> file, Log* log) : file_(std::move(file)), log_(log) {
  if (!file_) return;
  name_ = file_->path();
  std::string text, problem;
  switch (file_->read(text, problem)) {
    case StoreFile::Read::Missing: return;
    case StoreFile::Read::Failed: problem = "cannot be read (" + problem + ")"; break;
    case StoreFile::Read::Ok: {
      std::map<std::string, int> loaded;
      problem = parseStore(text, loaded);
      if (problem.empty()) {
        values_ = std::move(loaded);
        return;
      }
    }
  }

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

int KvStore::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool KvStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

bool KvStore::setInt(const std::string& key, int value) {
  values_[key] = value;
  return writeThrough();
}

bool KvStore::writeThrough() {
  if (!file_) return true;
  auto fail = [&](const std::string& why) {
    if (log_) log_->error("cannot save store " + name_ + ": " + why);
    return false;
  };
  if (!writable_) return fail("the unreadable file there was not moved aside");

  std::string data, error;
  try {
    data = nlohmann::json(values_).dump(2) + "\n";
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }
  return file_->write(data, error) || fail(error);
}

}  // namespace platform
