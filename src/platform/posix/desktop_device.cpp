#include "platform/posix/desktop_device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace posix {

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

void DesktopDevice::openUrl(const std::string& url) {
  // xdg-open hands any scheme to whatever claims it (files, scripts); only
  // https goes out, which also keeps a leading '-' from being an option.
  if (!isHttpsUrl(url)) return;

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

}  // namespace posix

std::unique_ptr<DeviceBackend> makeDeviceBackend() { return std::make_unique<posix::DesktopDevice>(); }

}  // namespace platform
