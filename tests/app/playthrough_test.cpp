// A malformed playthrough script is refused whole, before anything runs, with
// the file, the line and what the line should have been.
#include <gtest/gtest.h>

#include "app/playthrough.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "app/monkey.h"

namespace app {
namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  while (n-- > 0) out += s;
  return out;
}

TEST(PlaythroughParse, MalformedLinesAreRefusedWithFileAndLine) {
  using namespace std::string_literals;
  struct Case {
    std::string line;  // the script's second line, after `start 8`
    std::string message;
  } cases[] = {
      {"jump", R"(t.play:2: unknown command "jump")"},
      {"wait", "t.play:2: expected wait SECONDS, got \"wait\""},
      {"wait 1 2", "expected wait SECONDS"},
      {"wait soon", "expected wait SECONDS"},
      {"wait 1e400", "expected wait SECONDS"},
      {"frames 2.5", "expected frames N"},
      {"frames -1", "expected frames N"},
      {"move 1", "expected move X Y [SECONDS]"},
      {"move 1 up", "expected move X Y [SECONDS]"},
      {"drag Milk 0", "expected drag TARGET X Y [SECONDS]"},
      {"drag Milk zero 1", "expected drag TARGET X Y [SECONDS]"},
      {"drag 1 Milk 0 0", "expected drag TARGET X Y [SECONDS]"},  // a point needs two numbers
      {"drag 0 1 2", "expected drag TARGET X Y [SECONDS]"},
      {"drag Milk 0 1 2 3", "expected drag TARGET X Y [SECONDS]"},
      {"rub Spoon 1 0", "expected rub TARGET DX DY SECONDS"},
      {"tap", "expected tap TARGET"},
      {"release now", "expected release"},
      {"swipe up", "expected swipe left|right"},
      {"video maybe", "expected video ready|unready"},
      {"reward granted", "expected reward finished|skipped|failed"},
      {"back soon", "expected back [SECONDS]"},
      {"call Script1 next one", "expected call NAME OP [INT]"},
      {"call Script1 next 99999999999", "expected call NAME OP [INT]"},
      {"call Script1 nosuchop", R"(t.play:2: no component type registers the op "nosuchop")"},
      {"expect", R"(unknown expect ""; known: scene)"},
      {"expect colour Milk red", R"(unknown expect "colour"; known: scene, exists)"},
      {"expect scene eight", "expected expect scene INDEX"},
      {"expect position Milk 1", "expected expect position NAME X|_ Y|_ [Z|_] [TOL]"},
      {"expect position Milk 1 two", "expected expect position NAME X|_ Y|_ [Z|_] [TOL]"},
      {"expect scale Milk 1 1", "expected expect scale NAME X|_ Y|_ Z|_ [TOL]"},
      {"expect rotation Milk _", "expected expect rotation NAME Z [TOL]"},
      {"expect state Nothing true", "expected expect state FIELD VALUE"},
      {"expect state Anim 1", "Anim is true or false, got 1"},
      {"expect state Selectmenuthings yes", "Selectmenuthings is an integer, got yes"},
      {"expect log loud Grinder", "expected expect log [info|warning|error] TEXT"},
      {"expect quit now", "expected expect quit"},
      {"start 9", "t.play:2: the app is already started"},
      {"prefs Key 2", "t.play:2: prefs must come before start"},
      {"tap \"Milk", "t.play:2: unterminated quote"},
      // numbers beyond what a script can mean
      {"wait 1e7", "t.play:2: expected wait SECONDS"},
      {"wait nan", "t.play:2: expected wait SECONDS"},
      {"wait -1", "t.play:2: expected wait SECONDS"},
      {"back inf", "t.play:2: expected back [SECONDS]"},
      {"frames 1e9", "t.play:2: expected frames N"},
      {"frames 999999999", "t.play:2: expected frames N"},
      {"expect scene 99999999999999999999", "t.play:2: expected expect scene INDEX"},
      {"expect alpha Milk 2", "t.play:2: expected expect alpha NAME ALPHA [TOL]"},
      {"drag Milk 1e30 0", "t.play:2: expected drag TARGET X Y [SECONDS]"},
      {"drag 1e30 0 1 1", "t.play:2: expected drag TARGET X Y [SECONDS]"},
      // text a strtod or a C string would stop reading at
      {"wait 1\0junk"s, "t.play:2: a NUL byte"},
      {"tap Milk\0"s, "t.play:2: a NUL byte"},
      // what a message quotes of a line is short and cannot drive a terminal
      {"jump\x1b]0;owned\x07\x1b[2J", R"(t.play:2: unknown command "jump\x1b]0;owned\x07\x1b[2J")"},
      {"swipe \xff\xc2\x9b \"\x7f\t.\"", R"(got "swipe \xff\xc2\x9b \x7f\x09.")"},  // not UTF-8, a C1 control, DEL, tab
      {"swipe crème", R"(got "swipe crème")"},
      {"swipe " + repeat("é", 200), "got \"swipe " + repeat("é", 74) + "…\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    Script s;
    std::string err;
    EXPECT_FALSE(parseScript("t.play", "start 8\n" + c.line + "\nwait 1\n", s, err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Lines before `start` are refused the same way, with their line numbers.
TEST(PlaythroughParse, SetupNumbersThatDoNotFitAreRefused) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"start 99999999999999999999\n", "t.play:1: expected start [INDEX]"},
      {"start -1\n", "t.play:1: expected start [INDEX]"},
      {"prefs K 99999999999\nstart\n", "t.play:1: expected prefs KEY INT"},
      {"# nothing but a comment\n", "t.play:0: no commands"},
      {"", "t.play:0: no commands"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script s;
    std::string err;
    EXPECT_FALSE(parseScript("t.play", c.script, s, err));
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// A script is read whole and played to its end, so its size, its lines and
// the game time it asks for are bounded, each up to its limit inclusive.
TEST(PlaythroughParse, SizeLinesAndGameTimeAreBounded) {
  const std::string start = "start 8\n";
  auto padded = [&](size_t bytes) {
    std::string s = start;
    while (s.size() < bytes) s += std::string(std::min<size_t>(bytes - s.size(), 100) - 1, '#') + "\n";
    return s;
  };
  auto comment = [&](size_t bytes) { return start + "#" + std::string(bytes - 1, ' ') + "\n"; };
  const std::string hour = start + repeat("frames 36000\n", 6);  // kMaxScriptFrames exactly
  struct Case {
    std::string script;
    std::string message;  // empty: parses
  } cases[] = {
      {padded(kMaxScriptBytes), ""},
      {padded(kMaxScriptBytes + 1), "t.play:0: a script of 1048577 bytes; at most 1048576 (1 MiB)"},
      {comment(kMaxLineBytes), ""},
      {comment(kMaxLineBytes + 1), "t.play:2: a line of 4097 bytes; at most 4096"},
      {hour, ""},
      {hour + "frames 1\n", "t.play:8: the script plays more than an hour of game time (216000 frames at 60 a second)"},
      {start + repeat("wait 600\n", 6) + "tap 0 0\n", "t.play:8: the script plays more than an hour"},
      {start + repeat("drag 0 0 1 1 600\n", 6), "t.play:7: the script plays more than an hour"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.message.empty() ? "parses" : c.message);
    Script s;
    std::string err;
    EXPECT_EQ(parseScript("t.play", c.script, s, err), c.message.empty()) << err;
    EXPECT_EQ(err.substr(0, c.message.size()), c.message);
  }
}

// A script saved with Windows line endings reads as the same script.
TEST(PlaythroughParse, CrlfLineEndingsAreAccepted) {
  Script s;
  std::string err;
  // A carriage return left on the line would become part of its last word, turning the index into
  // "8\r". The third line checks the same after a closing quote.
  ASSERT_TRUE(parseScript("t.play", "start 8\r\nexpect scene 8\r\nexpect log \"Grinder\"\r\n", s, err)) << err;
  // Stops the test here if the count is wrong, because the lines below index into commands.
  ASSERT_EQ(s.commands.size(), 3u);
  // The fallback of -1 differs from the expected 8, so a missing argument cannot pass.
  EXPECT_EQ(s.commands[1].args.integer("INDEX", -1), 8);
  EXPECT_EQ(s.commands[2].args.text("TEXT"), "Grinder");
}

// A script whose process dies says how, unlike a failed expectation.
TEST(PlaythroughRun, ExitsAreToldApartFromSignals) {
  // Each row ends a real child process, so describeExit is given a status made by the system and
  // not one put together by hand.
  struct Case {
    int exitCode;  // -1: killed by `signal`
    int signal;
    const char* says;
  } cases[] = {
      {1, 0, "exit status 1"},
      {-1, SIGKILL, "killed by signal 9 (Killed)"},
      {-1, SIGTERM, "killed by signal 15 (Terminated)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.says);
    pid_t pid = fork();
    if (pid == 0) {
      // _exit skips the exit handlers and stream flushing that the child inherited from the test
      // process, which would otherwise run twice.
      if (c.exitCode >= 0) _exit(c.exitCode);
      // Restores the default action in case the signal was inherited as ignored. SIGKILL cannot be
      // changed, so for that row the call fails and the kill works regardless.
      signal(c.signal, SIG_DFL);
      raise(c.signal);
      // Reached only if the signal did not end the child; the parent then sees a normal exit where
      // the row expects a signal.
      _exit(0);
    }
    int status = 0;
    // Reaps the child, and stops the test if that fails, as status would then mean nothing.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(describeExit(status), c.says);
  }
}

int exitMarks = -1;  // the write end of a pipe that each normal exit marks
void markExit() {
  if (write(exitMarks, "x", 1) < 0) std::abort();
}

// Each script and each monkey scene plays in a process that ends with a
// normal exit, so that the leak check of the sanitizer build, run at exit,
// covers what it played; nor does a child that throws run on in its
// caller's code.
TEST(PlaythroughRun, ChildrenEndWithANormalExit) {
  namespace fs = std::filesystem;
  fs::path script = fs::temp_directory_path() / ("sugarplum-exit-" + std::to_string(getpid()) + ".play");
  std::ofstream(script) << "start 8\nwait 0.1\n";
  struct Case {
    const char* what;
    std::function<int()> run;
    int code;
  } cases[] = {
      {"a script", [&] { return runPlaythroughs({script.string()}, defaultOptions(), nullptr); }, 0},
      {"a monkey scene", [] { return runMonkey(1, 8, 20, defaultOptions()); }, 0},
      {"a throw", [] { return WEXITSTATUS(*runInChild([]() -> int { throw std::runtime_error("boom"); })); }, 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      // The caller registers the mark and leaves with _exit: only the
      // children it starts may make it.
      close(fds[0]);
      exitMarks = fds[1];
      std::atexit(markExit);
      int code = 99;
      try {
        code = c.run();
      } catch (...) {
      }
      _exit(code);
    }
    close(fds[1]);
    std::string marks;
    char b;
    while (read(fds[0], &b, 1) == 1) marks += b;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(describeExit(status), "exit status " + std::to_string(c.code));
    EXPECT_EQ(marks, "x");
  }
  fs::remove(script);
}

// Where no process can be started nothing was played, and that is no pass.
TEST(PlaythroughRun, WhatCouldNotStartFails) {
  namespace fs = std::filesystem;
  fs::path script = fs::temp_directory_path() / ("sugarplum-nofork-" + std::to_string(getpid()) + ".play");
  std::ofstream(script) << "start 8\nwait 0.1\n";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // Not one process more for this user; root is not held to the limit,
    // so the helper becomes nobody first.
    rlimit none{0, 0};
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(77);
    testing::internal::CaptureStdout();
    int play = runPlaythroughs({script.string()}, defaultOptions(), nullptr);
    int monkey = runMonkey(1, 8, 20, defaultOptions());
    std::string said = testing::internal::GetCapturedStdout();
    bool told = said.find("FAIL " + script.string() + ": not run") != std::string::npos &&
                said.find("FAIL monkey seed 1 scene 8, 20 frames (not run)") != std::string::npos;
    _exit(play == 1 && monkey == 1 && told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  fs::remove(script);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot limit the processes of a user here";
  EXPECT_EQ(describeExit(status), "exit status 0");
}

// A folder or an empty file given as a script is an error, not a pass.
TEST(PlaythroughRun, FoldersAndEmptyFilesAreRefused) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("sugarplum-play-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Opening the stream for writing creates the file, and closing it at once leaves it empty.
  std::ofstream(dir / "empty.play").close();
  for (const fs::path& f : {dir, dir / "empty.play"}) {
    SCOPED_TRACE(f.string());
    testing::internal::CaptureStderr();
    int code = runPlaythroughs({f.string()}, defaultOptions(), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find(f.string() + ":0: "), std::string::npos) << err;
  }
  // The checks in the loop are EXPECTs, which carry on after a failure, so the folder is still
  // removed.
  fs::remove_all(dir);
}

// A picture is named by a plain file name; anything that could reach
// outside the screenshot folder, or write another kind of file, is refused
// before the script runs.
TEST(PlaythroughParse, ScreenshotsTakePlainPngNames) {
  for (const char* name : {"end.png", "scene10-tray_2.png"}) {
    SCOPED_TRACE(name);
    Script s;
    std::string err;
    EXPECT_TRUE(parseScript("t.play", std::string("start 8\nscreenshot ") + name + "\n", s, err)) << err;
  }
  const std::string tooLong = std::string(97, 'a') + ".png";
  for (const std::string& name : {std::string("docs/screenshots/menu.png"), std::string("../menu.png"),
                                  std::string("/tmp/menu.png"), std::string("\"a b.png\""), std::string("a\\b.png"),
                                  std::string(".png"), std::string(".hidden.png"), std::string("a..png"),
                                  std::string("notes.txt"), std::string("menu.PNG"), std::string("menu"), tooLong}) {
    SCOPED_TRACE(name);
    Script s;
    std::string err;
    EXPECT_FALSE(parseScript("t.play", "start 8\nscreenshot " + name + "\n", s, err));
    EXPECT_NE(err.find("t.play:2: expected a plain file name"), std::string::npos) << err;
  }
}

// Runs a script on the shipped game; returns what it printed to stderr.
std::string runAndTell(const std::string& text, RunResult want, const ScreenshotFn& shot = nullptr,
                       const Options& o = defaultOptions()) {
  Script s;
  std::string err;
  EXPECT_TRUE(parseScript("t.play", text, s, err)) << err;
  testing::internal::CaptureStderr();
  RunResult got = runScript(s, o, shot);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(int(got), int(want)) << said;
  return said;
}

// A finger reaches only what shows: an object waiting beside the screen
// (the gummy spoon before the flavour is in) or a point past its edge
// cannot be touched, and an object cut off at an edge is not on screen.
TEST(PlaythroughRun, WhatIsOffScreenCannotBeTouched) {
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"tap Spoon", "t.play:3: Spoon is off screen"},
      {"press Spoon", "t.play:3: Spoon is off screen"},
      {"rub Spoon -0.8 0.2 1", "t.play:3: Spoon is off screen"},
      {"flick Spoon 0 0", "t.play:3: Spoon is off screen"},
      {"drag Spoon 0 0", "t.play:3: Spoon is off screen"},
      {"drag 3.5 0 0 0", "t.play:3: 3.5 0 is off screen"},
      {"tap 0 -5.5", "t.play:3: 0 -5.5 is off screen"},
      {"expect onscreen Spoon", "t.play:3: expected \"Spoon\" wholly on screen, got it"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string said = runAndTell(std::string("start 12\nwait 0.5\n") + c.line + "\n", RunResult::Failed);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
  }
}

// What a failure quotes of the script is as short and as harmless as what
// the parser quotes.
TEST(PlaythroughRun, FailuresQuoteScriptTextEscaped) {
  struct Case {
    std::string line;
    std::string says;
  } cases[] = {
      {"tap \"\x1b[31mMilk\"", R"(t.play:2: expected object "\x1b[31mMilk" to exist, got none)"},
      {"expect sprite Bg \x1b[0m", R"(t.play:2: expected sprite \x1b[0m, got )"},
      {"expect log " + repeat("a", 300), "t.play:2: expected log \"" + repeat("a", 80) + "…\", got"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string said = runAndTell("start 8\n" + c.line + "\n", RunResult::Failed);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    EXPECT_LT(said.size(), 200u) << said;
  }
}

// The game time counted before a script runs is the time it plays, so that
// the bound on it holds: one row per command that plays frames.
TEST(PlaythroughRun, GameTimeIsCountedAsItIsPlayed) {
  for (const char* line : {"wait 0.5", "frames 7", "tap 0 0", "press 0 0\nmove 1 1\nrelease", "move 1 1 0",
                           "drag 0 0 1 1", "drag 0 0 1 1 0.3", "flick 0 0 1 1", "rub 0 0 0.5 0 0.4", "swipe left",
                           "back", "back 0.2", "call Script1 next"}) {
    SCOPED_TRACE(line);
    Script s;
    std::string err;
    ASSERT_TRUE(parseScript("t.play", std::string("start 8\n") + line + "\n", s, err)) << err;
    long long played = 0;
    Options o = defaultOptions();
    o.frameCheck = [&](platform::Engine&) { return ++played, std::string(); };
    EXPECT_EQ(int(runScript(s, o, nullptr)), int(RunResult::Passed));
    EXPECT_GT(s.frames, 0);
    EXPECT_EQ(played, s.frames);
  }
}

// A stand-in renderer: an empty file where the picture would be.
bool emptyPicture(platform::Engine&, const std::string& path, std::string&) {
  return bool(std::ofstream(path));
}

// Pictures go into the folder the variable names, or the demo's; without
// either, into one temporary folder for the whole run, said once: never
// into the working folder, which may be the sources.
TEST(PlaythroughRun, ScreenshotsGoOnlyIntoTheScreenshotFolder) {
  namespace fs = std::filesystem;
  fs::path work = fs::temp_directory_path() / ("sugarplum-shots-test-" + std::to_string(getpid()));
  fs::create_directories(work);
  const char* was = std::getenv("SUGARPLUM_SCREENSHOT_DIR");
  std::string saved = was ? was : "";

  setenv("SUGARPLUM_SCREENSHOT_DIR", (work / "chosen").c_str(), 1);
  runAndTell("start 0\nscreenshot menu.png\n", RunResult::Passed, emptyPicture);
  EXPECT_TRUE(fs::exists(work / "chosen" / "menu.png"));
  Options demo = defaultOptions();
  demo.stepShots = (work / "demo").string();
  runAndTell("start 0\nscreenshot menu.png\n", RunResult::Passed, emptyPicture, demo);
  EXPECT_TRUE(fs::exists(work / "demo" / "menu.png"));

  unsetenv("SUGARPLUM_SCREENSHOT_DIR");
  std::ofstream(work / "a.play") << "start 0\nscreenshot a.png\n";
  std::ofstream(work / "b.play") << "start 0\nscreenshot b.png\n";
  fs::path cwd = fs::current_path();
  fs::current_path(work);
  testing::internal::CaptureStderr();
  int code = runPlaythroughs({"a.play", "b.play"}, defaultOptions(), emptyPicture);
  std::string said = testing::internal::GetCapturedStderr();
  fs::current_path(cwd);
  EXPECT_EQ(code, 0) << said;
  EXPECT_FALSE(fs::exists(work / "a.png"));
  const std::string intro = "screenshots go to ";
  size_t at = said.find(intro);
  ASSERT_NE(at, std::string::npos) << said;
  EXPECT_EQ(said.find(intro, at + 1), std::string::npos) << "said more than once: " << said;
  std::istringstream rest(said.substr(at + intro.size()));
  std::string folder;
  rest >> folder;
  EXPECT_EQ(fs::path(folder).parent_path(), fs::temp_directory_path());
  EXPECT_TRUE(fs::exists(fs::path(folder) / "a.png"));
  EXPECT_TRUE(fs::exists(fs::path(folder) / "b.png"));

  if (was) setenv("SUGARPLUM_SCREENSHOT_DIR", saved.c_str(), 1);
  fs::remove_all(work);
  if (!folder.empty()) fs::remove_all(folder);
}

TEST(PlaythroughParse, OrderOfSetupAndActions) {
  struct Case {
    const char* script;
    const char* message;  // empty: parses
  } cases[] = {
      {"prefs Key 2\noffline\nvideo unready\nstart\nonline\ntap Milk\n", ""},
      {"tap Milk\n", "t.play:1: tap before start"},
      {"expect scene 0\n", "t.play:1: expect before start"},
      // One key the store cannot write would stop every later save.
      {"prefs \xff 2\nstart\n", "t.play:1: KEY is not UTF-8 text"},
      // A byte-order mark, as some editors begin a UTF-8 file, is not a command.
      {"\xEF\xBB\xBFstart 8\nexpect scene 8\n", ""},
      {"start 8\n\xEF\xBB\xBF" "expect scene 8\n", "t.play:2: unknown command \"\xEF\xBB\xBF" "expect\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script s;
    std::string err;
    EXPECT_EQ(parseScript("t.play", c.script, s, err), *c.message == 0);
    EXPECT_EQ(err, c.message);
  }
}

// Arguments are looked up by the placeholder names of the command's usage text, such as TARGET or
// SECONDS, and optional ones may be absent.
TEST(PlaythroughParse, ArgumentsAreReadByTheirPlaceholders) {
  Script s;
  std::string err;
  ASSERT_TRUE(parseScript("t.play",
                          "start 8   # the dough\n"
                          "drag 0.5 -1 2 3\n"
                          "drag \"Main Camera\" 2 3 0.25\n"
                          "expect position Milk _ 1.5\n"
                          "expect log info\n"
                          "expect log warning \"Spoon NO\"\n",
                          s, err))
      << err;
  ASSERT_EQ(s.commands.size(), 6u);
  EXPECT_EQ(s.commands[0].args.integer("INDEX", -1), 8);
  const Args& point = s.commands[1].args;
  // The point is dereferenced on the next line, so the test must stop here if it is missing. The
  // words "0.5 -1" both go to TARGET, which makes 2 the X and leaves nothing for SECONDS.
  ASSERT_TRUE(point.at("TARGET").point);
  EXPECT_FLOAT_EQ(point.at("TARGET").point->y, -1);
  EXPECT_FLOAT_EQ(point.number("X", 0), 2);
  EXPECT_FALSE(point.has("SECONDS"));
  const Args& named = s.commands[2].args;
  // Quotes keep the two words together as one name, and a name leaves point unset.
  EXPECT_EQ(named.text("TARGET"), "Main Camera");
  EXPECT_FALSE(named.at("TARGET").point);
  // The fallback of 0.5 differs from the script's 0.25, so a value that was not read would show.
  EXPECT_FLOAT_EQ(named.number("SECONDS", 0.5f), 0.25f);
  // The underscore is kept as text, so a coordinate left open can be told from a number.
  EXPECT_EQ(s.commands[3].args.text("X"), "_");
  EXPECT_FALSE(s.commands[3].args.has("Z"));
  // One word after "log" is the text, not a level.
  EXPECT_EQ(s.commands[4].args.text("TEXT"), "info");
  // The optional level has no name of its own, so its key is the full list of choices.
  EXPECT_FALSE(s.commands[4].args.has("info|warning|error"));
  EXPECT_EQ(s.commands[5].args.text("info|warning|error"), "warning");
  EXPECT_EQ(s.commands[5].args.text("TEXT"), "Spoon NO");
}

}  // namespace
}  // namespace app
