/*
 * Reads files under guards against odd file kinds and oversize. openGuarded() does the opening for
 * both readFile(), which takes the whole file and closes it, and FileReader, which keeps the
 * descriptor between reads and closes it on reopening or destruction. checkFile() looks at the
 * path's kind without opening it. System errors go through systemError(), which tells a missing
 * file from one that failed.
 */
#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Takes errno as an argument, so callers must pass it on before another call can change it.
FileRead systemError(int err, std::string& error) {
  error = std::strerror(err);
  return err == ENOENT || err == ENOTDIR ? FileRead::Missing : FileRead::Failed;
}

std::string tooLarge(size_t size, size_t limit) {
  return "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")";
}

// Opens `path` for reading if it is a regular file within `limit`.
FileRead openGuarded(const std::string& path, size_t limit, int& fd, size_t& size, std::string& error) {
  // O_NONBLOCK lets a FIFO open at once (it is refused below), O_NOCTTY
  // keeps a terminal from becoming ours.
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return systemError(errno, error);
  struct stat st;
  FileRead r = FileRead::Ok;
  if (::fstat(fd, &st) != 0)
    r = systemError(errno, error);
  else if (!S_ISREG(st.st_mode))
    error = "not a regular file", r = FileRead::Unusable;
  else if (size_t(st.st_size) > limit)
    error = tooLarge(size_t(st.st_size), limit), r = FileRead::Unusable;
  if (r != FileRead::Ok) {
    ::close(fd);
    // FileReader hands in its own fd_, so a closed number left here would be closed a second time
    // by its destructor.
    fd = -1;
  } else {
    size = size_t(st.st_size);
  }
  return r;
}

}  // namespace

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

FileRead FileReader::open(const std::string& path, size_t limit, std::string& error) {
  if (fd_ >= 0) ::close(fd_), fd_ = -1;
  return openGuarded(path, limit, fd_, size_, error);
}

bool FileReader::read(void* out, size_t n) {
  auto* p = static_cast<char*>(out);
  while (n > 0 && fd_ >= 0) {
    ssize_t got = ::read(fd_, p, n);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file: with 10 bytes left and 16 asked for, the first 10 are already
    // in out when this fails.
    if (got <= 0) return false;
    p += got, n -= size_t(got);
  }
  return n == 0;
}

FileRead readFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
  int fd = -1;
  size_t size = 0;
  if (FileRead r = openGuarded(path, limit, fd, size, error); r != FileRead::Ok) return r;
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  out.clear();
  // size has passed the limit check, so the reservation cannot exceed limit.
  out.reserve(size);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemError(errno, error);
    if (n == 0) return FileRead::Ok;
    // It may grow while being read.
    if (out.size() + size_t(n) > limit) return error = tooLarge(out.size() + size_t(n), limit), FileRead::Unusable;
    out.append(buf, size_t(n));
  }
}

FileRead checkFile(const std::string& path, std::string& error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return systemError(errno, error);
  if (!S_ISREG(st.st_mode)) return error = "not a regular file", FileRead::Unusable;
  return FileRead::Ok;
}

}  // namespace platform
