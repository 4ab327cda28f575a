/*
 * Keeps each message in memory, echoing it to stderr first if asked, and trims the oldest lines
 * once a limit is set.
 */
#include "platform/log.h"

#include <cstdio>

namespace platform {

const char* levelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string_view msg) {
  if (echo_ || (echoErrors_ && level == LogLevel::Error)) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(msg.size()), msg.data());
  lines_.push_back({level, std::string(msg)});
  if (limit_ && lines_.size() > limit_) {
    size_t cut = lines_.size() - limit_;
    lines_.erase(lines_.begin(), lines_.begin() + long(cut));
    // Limit 100 with 101 lines gives cut 1: the line at index 5 moves to 4 while dropped_ grows by
    // 1.
    dropped_ += cut;
  }
}

}  // namespace platform
