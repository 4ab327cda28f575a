#pragma once
// What the game asks of the device beyond its own scene: network
// reachability, opening links, the app's identity, quitting.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Log;

// Percent-encodes a query value (RFC 3986 unreserved characters stay).
std::string percentEncode(const std::string& value);
// True for an https address without control characters: the only
// links the game opens (store page, more games, privacy policy).
bool isHttpsUrl(const std::string& url);
// base + path + "?" + k1=v1&k2=v2, every value percent-encoded.
std::string buildUrl(const std::string& base, const std::string& path,
                     const std::vector<std::pair<std::string, std::string>>& query);

// What the device does for System; a backend supplies it (posix/ on the
// desktop: the network interfaces and xdg-open; a browser tab on the web).
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual bool networkUp() = 0;
  virtual void openUrl(const std::string& url) = 0;
};

// The device this build runs on (platform/posix).
std::unique_ptr<DeviceBackend> makeDeviceBackend();

class System {
 public:
  System() : device_(makeDeviceBackend()) {}
  void setDevice(std::unique_ptr<DeviceBackend> d) { device_ = std::move(d); }

  // Reachability: an override (set by a setting, a playthrough or a test)
  // wins over the device's own check.
  bool internetReachable() const { return online_ ? *online_ : device_ && device_->networkUp(); }
  void setReachabilityOverride(std::optional<bool> online) { online_ = online; }

  // Opens a URL with the device (the desktop's browser). When opening is
  // switched off (headless) it is only recorded. Anything but an https
  // address is refused with a log line.
  void openUrl(const std::string& url);
  void setLog(Log* log) { log_ = log; }
  void setOpenUrls(bool really) { reallyOpen_ = really; }
  const std::vector<std::string>& openedUrls() const { return opened_; }

  const std::string& appId() const { return appId_; }
  void setAppId(std::string id) { appId_ = std::move(id); }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The app opened again after a quit (the monkey plays on past the menu's Back).
  void reopen() { quitRequested_ = false; }

 private:
  std::unique_ptr<DeviceBackend> device_;
  Log* log_ = nullptr;
  std::optional<bool> online_;
  bool reallyOpen_ = false;
  std::vector<std::string> opened_;
  std::string appId_;
  bool quitRequested_ = false;
};

}  // namespace platform
