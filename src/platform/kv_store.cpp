#include "platform/kv_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/log.h"

namespace platform {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Reads the whole file. Returns 0 on success, else the errno that stopped it.
int readAll(const std::string& path, std::string& out) {
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return errno;
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      return err;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  ::close(fd);
  return 0;
}

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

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

// Moves `path` to the first free `path.corrupt-N`. RENAME_NOREPLACE makes the
// "free" check and the move one step, so an earlier copy can never be lost.
bool moveAside(const std::string& path, std::string& aside, int& err) {
  for (int n = 1; n < 100000; ++n) {
    aside = path + ".corrupt-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
      return true;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) {
      err = errno;
      return false;
    }
    // The filesystem cannot do it in one step; check, then move.
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) return true;
    err = errno;
    return false;
  }
  err = EEXIST;
  return false;
}

bool fsyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

KvStore::KvStore(std::string file, Log* log) : file_(std::move(file)), log_(log) {
  std::string text;
  int err = readAll(file_, text);
  // ENOTDIR: a parent is not a directory, so there is no file either.
  if (err == ENOENT || err == ENOTDIR) return;
  std::string problem;
  if (err != 0) {
    problem = "cannot be read (" + errnoText(err) + ")";
  } else {
    std::map<std::string, int> loaded;
    problem = parseStore(text, loaded);
    if (problem.empty()) {
      values_ = std::move(loaded);
      return;
    }
  }

  std::string aside;
  int moveErr = 0;
  if (moveAside(file_, aside, moveErr)) {
    if (log_)
      log_->error("store " + file_ + " " + problem + "; moved it to " + aside +
                  " and started empty");
    return;
  }
  // Writing now would destroy the only copy, so stay in memory.
  writable_ = false;
  if (log_)
    log_->error("store " + file_ + " " + problem + " and could not be moved aside (" +
                errnoText(moveErr) + "); keeping changes in memory only");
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
  if (file_.empty()) return true;
  auto fail = [&](const std::string& why) {
    if (log_) log_->error("cannot save store " + file_ + ": " + why);
    return false;
  };
  if (!writable_) return fail("the unreadable file there was not moved aside");

  std::string data;
  try {
    data = nlohmann::json(values_).dump(2) + "\n";
  } catch (const nlohmann::json::exception& e) {
    return fail(e.what());
  }

  namespace fs = std::filesystem;
  fs::path parent = fs::path(file_).parent_path();
  std::string dir = parent.empty() ? std::string(".") : parent.string();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("cannot create " + dir + " (" + ec.message() + ")");

  std::string tmp = file_ + ".tmp-XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return fail("cannot create a temporary file (" + errnoText(errno) + ")");
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail(errnoText(err));
  }
  // Without this the rename itself may not survive a power cut.
  if (!fsyncDirectory(dir)) return fail("cannot sync " + dir + " (" + errnoText(errno) + ")");
  return true;
}

std::string KvStore::defaultDirectory() {
  // Relative XDG paths are to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/sugarplum";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/sugarplum";
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0])
    return std::string(pw->pw_dir) + "/.local/share/sugarplum";
  return {};
}

}  // namespace platform
