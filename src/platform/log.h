#pragma once
// The debug log. Messages are part of the game's behaviour (tests and
// playthrough scripts read them), so they are kept in memory as well as
// printed when asked to.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };
const char* levelName(LogLevel l);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void info(std::string_view msg) { write(LogLevel::Info, msg); }
  void warning(std::string_view msg) { write(LogLevel::Warning, msg); }
  void error(std::string_view msg) { write(LogLevel::Error, msg); }
  void write(LogLevel level, std::string_view msg);

  const std::vector<LogLine>& lines() const { return lines_; }
  // Print every line to stderr as it is written.
  void setEcho(bool on) { echo_ = on; }
  // Print errors to stderr even when echo is off (a window build, so that a
  // refused scene says why).
  void setEchoErrors(bool on) { echoErrors_ = on; }
  // Keep at most this many lines (oldest dropped); 0 = no limit.
  void setLimit(size_t n) { limit_ = n; }
  // Lines dropped from the front so far, so that indices into lines() stay
  // comparable over a long run.
  size_t dropped() const { return dropped_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  bool echo_ = false;
  bool echoErrors_ = false;
  size_t limit_ = 0;
  size_t dropped_ = 0;
};

}  // namespace platform
