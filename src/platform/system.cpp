#include "platform/system.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::string percentEncode(const std::string& value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                      (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0xF];
    }
  }
  return out;
}

std::string buildUrl(const std::string& base, const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& query) {
  std::string url = base + path;
  char sep = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [key, value] : query) {
    url += sep;
    // Keys are encoded too so a stray '&' or '=' cannot split a pair.
    url += percentEncode(key);
    url += '=';
    url += percentEncode(value);
    sep = '&';
  }
  return url;
}

bool deviceHasNetwork() {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    int family = a->ifa_addr->sa_family;
    unsigned flags = a->ifa_flags;
    found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
            (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  ::freeifaddrs(list);
  return found;
}

bool System::internetReachable() const { return online_ ? *online_ : deviceHasNetwork(); }

void System::openUrl(const std::string& url) {
  opened_.push_back(url);
  if (!reallyOpen_) return;
  // A leading '-' would be taken as an option by xdg-open.
  if (url.empty() || url[0] == '-') return;

  // Everything the children need is prepared here: after fork only
  // async-signal-safe calls are allowed.
  std::string arg = url;
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};

  pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    // The middle process exits at once, so the browser launcher is adopted by
    // init and never lingers as our zombie.
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild != 0) ::_exit(0);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    int devnull = ::open("/dev/null", O_RDWR);
    if (devnull >= 0) {
      ::dup2(devnull, STDIN_FILENO);
      ::dup2(devnull, STDOUT_FILENO);
      if (devnull > STDERR_FILENO) ::close(devnull);
    }
    ::execvp(prog, argv);
    ::_exit(127);
  }
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace platform
