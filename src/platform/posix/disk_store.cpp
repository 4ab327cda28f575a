#include "platform/posix/disk_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace platform {

std::unique_ptr<StoreFile> openStoreFile(const std::string& path) {
  if (path.empty()) return nullptr;
  return std::make_unique<posix::DiskStoreFile>(path);
}

namespace posix {

namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Reads the store if it is a plain file of at most kMaxStoreBytes. Never
// blocks: O_NONBLOCK lets a FIFO open at once, and only a regular file is read.
StoreFile::Read readStore(const std::string& path, std::string& out, std::string& error) {
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  // ENOTDIR: a parent is not a directory, so there is no file either.
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return StoreFile::Read::Missing;
  if (fd < 0) return error = errnoText(errno), StoreFile::Read::Failed;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return error = errnoText(errno), StoreFile::Read::Failed;
  if (!S_ISREG(st.st_mode)) return error = "is not a regular file", StoreFile::Read::Unusable;
  std::string tooLarge = "is larger than " + std::to_string(kMaxStoreBytes) + " bytes";
  if (size_t(st.st_size) > kMaxStoreBytes) return error = tooLarge, StoreFile::Read::Unusable;
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return error = errnoText(errno), StoreFile::Read::Failed;
    if (n == 0) return StoreFile::Read::Ok;
    // It may grow while being read.
    if (out.size() + size_t(n) > kMaxStoreBytes) return error = tooLarge, StoreFile::Read::Unusable;
    out.append(buf, size_t(n));
  }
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

bool fsyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

StoreFile::Read DiskStoreFile::read(std::string& text, std::string& error) {
  return readStore(path_, text, error);
}

// write() names its temporary files path.tmp-XXXXXX. Only while no other
// process writes: its temporary file is no leftover.
int DiskStoreFile::removeLeftovers() {
  namespace fs = std::filesystem;
  std::string busy;
  if (!std::filesystem::is_directory(directory()) || !lockWriters(busy)) return 0;
  struct Unlock {
    DiskStoreFile* f;
    ~Unlock() { f->unlockWriters(); }
  } unlock{this};
  fs::path p(path_);
  std::string prefix = p.filename().string() + ".tmp-";
  std::error_code ec;
  int removed = 0;
  for (auto it = fs::directory_iterator(p.parent_path().empty() ? fs::path(".") : p.parent_path(), ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code kind;
    if (it->symlink_status(kind).type() == fs::file_type::regular && ::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// RENAME_NOREPLACE makes the "free" check and the move one step, so an
// earlier copy can never be lost.
bool DiskStoreFile::keepAside(std::string& aside, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    aside = path_ + ".corrupt-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return error = errnoText(errno), false;
    // The filesystem cannot do it in one step; check, then move.
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path_.c_str(), aside.c_str()) == 0) return true;
    return error = errnoText(errno), false;
  }
  return error = errnoText(EEXIST), false;
}

bool DiskStoreFile::remove(std::string& error) {
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) return error = errnoText(errno), false;
  fsyncDirectory(directory());
  return true;
}

std::string DiskStoreFile::directory() const {
  std::filesystem::path parent = std::filesystem::path(path_).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// On the folder, not the file: each write replaces the file by another.
bool DiskStoreFile::lockWriters(std::string& error) {
  std::string dir = directory();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return error = "cannot create " + dir + " (" + ec.message() + ")", false;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return error = "cannot open " + dir + " (" + errnoText(errno) + ")", false;
  for (int waited = 0;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return lock_ = fd, true;
    if (errno == EINTR) continue;
    // A file system without locks: write as before.
    if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return ::close(fd), true;
    if (errno != EWOULDBLOCK || waited >= kLockWaitMillis) break;
    ::usleep(2000);
    waited += 2;
  }
  int err = errno;
  ::close(fd);
  if (err == EWOULDBLOCK) return error = "another window kept " + dir + " busy", false;
  return error = "cannot lock " + dir + " (" + errnoText(err) + ")", false;
}

void DiskStoreFile::unlockWriters() {
  if (lock_ >= 0) ::close(lock_);
  lock_ = -1;
}

bool DiskStoreFile::write(const std::string& data, std::string& error) {
  namespace fs = std::filesystem;
  std::string dir = directory();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return error = "cannot create " + dir + " (" + ec.message() + ")", false;

  std::string tmp = path_ + ".tmp-XXXXXX";
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return error = "cannot create a temporary file (" + errnoText(errno) + ")", false;
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return error = errnoText(err), false;
  }
  // Without this the rename itself may not survive a power cut.
  if (!fsyncDirectory(dir)) return error = "cannot sync " + dir + " (" + errnoText(errno) + ")", false;
  return true;
}

std::string defaultDataDirectory() {
  // Relative XDG paths are to be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/sugarplum";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/sugarplum";
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0])
    return std::string(pw->pw_dir) + "/.local/share/sugarplum";
  return {};
}

}  // namespace posix
}  // namespace platform
