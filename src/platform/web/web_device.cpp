// The device on the web: reachability from the browser, links in a new tab.
// Under Node (the playthrough runs) there is no browser: offline, nothing
// opened.
#include <emscripten.h>

#include "platform/system.h"

namespace platform {

namespace {

EM_JS(int, browserOnline, (), {
  return (typeof navigator !== 'undefined' && navigator.onLine) ? 1 : 0;
});

EM_JS(void, openInNewTab, (const char* url), {
  if (typeof window === 'undefined') return;
  window.open(UTF8ToString(url), '_blank', 'noopener');
});

class WebDevice : public DeviceBackend {
 public:
  bool networkUp() override { return browserOnline() != 0; }
  void openUrl(const std::string& url) override {
    // Only web links; anything else has no business leaving the game.
    if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0) openInNewTab(url.c_str());
  }
};

}  // namespace

std::unique_ptr<DeviceBackend> makeDeviceBackend() { return std::make_unique<WebDevice>(); }

}  // namespace platform
