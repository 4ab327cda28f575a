#pragma once
// What the game asks of the device beyond its own scene: network
// reachability, opening links, the app's identity, quitting.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Log;

// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string percentEncode(const std::string& value);
// base + path + "?" + k1=v1&k2=v2, every value percent-encoded.
std::string buildUrl(const std::string& base, const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& query);

// True when a network interface other than loopback is up and has an address.
bool deviceHasNetwork();

class System {
 public:
  // Reachability: an override (set by a setting, a playthrough or a test)
  // wins over the real interface check.
  bool internetReachable() const;
  void setReachabilityOverride(std::optional<bool> online) { online_ = online; }

  // Opens a URL in the desktop's browser (xdg-open, one argument, no shell).
  // When opening is switched off (headless) it is only recorded.
  void openUrl(const std::string& url);
  void setOpenUrls(bool really) { reallyOpen_ = really; }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  const std::string& appId() const { return appId_; }
  void setAppId(std::string id) { appId_ = std::move(id); }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::optional<bool> online_;
  bool reallyOpen_ = false;
  std::vector<std::string> opened_;
  std::string appId_;
  bool quitRequested_ = false;
};

}  // namespace platform
