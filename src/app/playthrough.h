#pragma once
// Playthrough scripts: plain-text scripts that play the game on the headless
// engine and check what it did. One command per line, `#` starts a comment,
// names with spaces and texts go in double quotes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "platform/read_file.h"

namespace app {

// The words of a command matched against its row of the command table:
// each placeholder of the row's usage ("TARGET", "SECONDS", "left|right")
// by its name, with numbers read and a TARGET resolved to a name or a point.
struct Arg {
  std::string text;
  double number = 0;                    // when the placeholder is a number
  std::optional<platform::Vec3> point;  // a TARGET given as X Y
};
struct Args {
  std::map<std::string, Arg> values;
  bool has(const std::string& key) const { return values.count(key) > 0; }
  const Arg& at(const std::string& key) const { return values.at(key); }
  const std::string& text(const std::string& key) const { return at(key).text; }
  float number(const std::string& key, float fallback) const { return has(key) ? float(at(key).number) : fallback; }
  int integer(const std::string& key, int fallback) const { return has(key) ? int(at(key).number) : fallback; }
};

struct CommandDef;  // a row of the command table

struct Command {
  int line = 0;
  std::vector<std::string> words;  // first word is the command
  const CommandDef* def = nullptr;
  Args args;
};

struct Script {
  std::string file;
  std::vector<Command> commands;
  long long frames = 0;  // the game time its commands ask for, at 60 frames a second
};

// What a script may be: it is read whole into memory and played to its end,
// so a runaway file or a typo's thousand `frames 36000` lines is refused.
constexpr size_t kMaxScriptBytes = platform::kMaxScriptFileBytes;
constexpr size_t kMaxLineBytes = 4096;
constexpr long long kMaxScriptFrames = 60 * 60 * 60;  // an hour of game time

// Parses a script; on a malformed line returns false and sets
// `error` to "FILE:LINE: what is wrong". A leading UTF-8 byte-order mark is
// skipped; a NUL byte, an oversize script or line, or more game time than
// kMaxScriptFrames is refused.
bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error);
// Reads the script file and parses it; a file that cannot be read (not a
// regular file, too large) is "FILE:0: why".
bool readScript(const std::string& file, Script& out, std::string& error);

// Script text as a message shows it: its first 80 characters, then "…",
// with control characters and bytes that are not UTF-8 written as \xHH,
// so that a terminal is never sent an escape sequence from a script.
std::string excerpt(std::string_view text);

enum class RunResult { Passed = 0, Failed = 1, Malformed = 2 };

// Writes the current frame as a PNG (where a renderer is built in).
using ScreenshotFn = std::function<bool(platform::Engine&, const std::string& path, std::string& error)>;

// Runs one parsed script on a fresh engine; prints failures to stderr.
RunResult runScript(const Script& s, const Options& base, const ScreenshotFn& screenshot);

// How a script's process ended: "exit status N", or the signal that killed
// it ("killed by signal 11 (Segmentation fault)"), so that a crash is not
// taken for a failed expectation.
std::string describeExit(int waitStatus);

// Runs `play` in a process of its own and returns its wait status, none
// when no process could be started. The process ends with a normal exit,
// not _exit, so that its atexit handlers run: the sanitizer build's leak
// check among them.
std::optional<int> runInChild(const std::function<int()>& play);

// Runs each file in its own process, as a new start of the app would.
int runPlaythroughs(const std::vector<std::string>& files, const Options& base, const ScreenshotFn& screenshot);

}  // namespace app
