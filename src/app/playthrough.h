#pragma once
// Playthrough scripts: plain-text scripts that play the game on the headless
// engine and check what it did. One command per line, `#` starts a comment,
// names with spaces and texts go in double quotes.
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"

namespace app {

struct Command {
  int line = 0;
  std::vector<std::string> words;  // first word is the command
};

struct Script {
  std::string file;
  std::vector<Command> commands;
};

// Parses a script; on a malformed line returns false and sets
// `error` to "FILE:LINE: what is wrong".
bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error);

enum class RunResult { Passed = 0, Failed = 1, Malformed = 2 };

// Writes the current frame as a PNG (where a renderer is built in).
using ScreenshotFn = std::function<bool(platform::Engine&, const std::string& path, std::string& error)>;

// Runs one parsed script on a fresh engine; prints failures to stderr.
RunResult runScript(const Script& s, const Options& base, const ScreenshotFn& screenshot);

// Runs each file in its own process, as a new start of the app would.
int runPlaythroughs(const std::vector<std::string>& files, const Options& base, const ScreenshotFn& screenshot);

}  // namespace app
