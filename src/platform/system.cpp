/*
 * Builds query URLs and guards the opening of links. An address must pass the https check before
 * it is recorded, and it reaches the device only when real opening is switched on and a device is
 * set.
 */
#include "platform/system.h"

#include <cctype>

#include "platform/log.h"

namespace platform {

std::string percentEncode(const std::string& value) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Unsigned, so bytes from 0x80 up give a valid index into hex. Encoding goes byte by byte: a
  // space becomes %20, a two-byte UTF-8 letter two escapes.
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
  // A base that already carries a query is continued with '&'.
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

bool isHttpsUrl(const std::string& url) {
  static const std::string scheme = "https://";
  // The scheme alone, with nothing after it, is refused too.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

void System::openUrl(const std::string& url) {
  if (!isHttpsUrl(url)) {
    // The address itself may be anything; the log says only what was wrong.
    if (log_) log_->error("A link was not opened: only https addresses are");
    return;
  }
  opened_.push_back(url);
  if (reallyOpen_ && device_) device_->openUrl(url);
}

}  // namespace platform
