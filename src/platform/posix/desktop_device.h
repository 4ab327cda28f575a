#pragma once
// The desktop as System's device: reachability from the network interfaces,
// links opened with xdg-open (one argument, no shell, nothing left to reap).
#include "platform/system.h"

namespace platform::posix {

// True when a network interface other than loopback is up and has an address.
bool deviceHasNetwork();

class DesktopDevice final : public DeviceBackend {
 public:
  bool networkUp() override { return deviceHasNetwork(); }
  void openUrl(const std::string& url) override;
};

}  // namespace platform::posix
