#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

FileRead systemError(int err, std::string& error) {
  error = std::strerror(err);
  return err == ENOENT || err == ENOTDIR ? FileRead::Missing : FileRead::Failed;
}

std::string tooLarge(size_t size, size_t limit) {
  return "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(limit) + ")";
}

}  // namespace

FileRead readFile(const std::string& path, size_t limit, std::string& out, std::string& error) {
  // O_NONBLOCK lets a FIFO open at once (it is refused below), O_NOCTTY
  // keeps a terminal from becoming ours.
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return systemError(errno, error);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st;
  if (::fstat(fd, &st) != 0) return systemError(errno, error);
  if (!S_ISREG(st.st_mode)) return error = "not a regular file", FileRead::Unusable;
  if (size_t(st.st_size) > limit) return error = tooLarge(size_t(st.st_size), limit), FileRead::Unusable;
  out.clear();
  out.reserve(size_t(st.st_size));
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
