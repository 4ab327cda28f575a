// A malformed playthrough script is refused whole, before anything runs, with
// the file, the line and what the line should have been.
#include <gtest/gtest.h>

#include "app/playthrough.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {
namespace {

TEST(PlaythroughParse, MalformedLinesAreRefusedWithFileAndLine) {
  struct Case {
    const char* line;  // the script's second line, after `start 8`
    const char* message;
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
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    Script s;
    std::string err;
    EXPECT_FALSE(parseScript("t.play", std::string("start 8\n") + c.line + "\nwait 1\n", s, err));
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

// A script saved with Windows line endings reads as the same script.
TEST(PlaythroughParse, CrlfLineEndingsAreAccepted) {
  Script s;
  std::string err;
  ASSERT_TRUE(parseScript("t.play", "start 8\r\nexpect scene 8\r\nexpect log \"Grinder\"\r\n", s, err)) << err;
  ASSERT_EQ(s.commands.size(), 3u);
  EXPECT_EQ(s.commands[1].args.integer("INDEX", -1), 8);
  EXPECT_EQ(s.commands[2].args.text("TEXT"), "Grinder");
}

// A script whose process dies says how, unlike a failed expectation.
TEST(PlaythroughRun, ExitsAreToldApartFromSignals) {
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
      if (c.exitCode >= 0) _exit(c.exitCode);
      signal(c.signal, SIG_DFL);
      raise(c.signal);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_EQ(describeExit(status), c.says);
  }
}

// A folder or an empty file given as a script is an error, not a pass.
TEST(PlaythroughRun, FoldersAndEmptyFilesAreRefused) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("sugarplum-play-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "empty.play").close();
  for (const fs::path& f : {dir, dir / "empty.play"}) {
    SCOPED_TRACE(f.string());
    testing::internal::CaptureStderr();
    int code = runPlaythroughs({f.string()}, defaultOptions(), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.find(f.string() + ":0: "), std::string::npos) << err;
  }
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
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    Script s;
    std::string err;
    EXPECT_EQ(parseScript("t.play", c.script, s, err), *c.message == 0);
    EXPECT_EQ(err, c.message);
  }
}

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
  ASSERT_TRUE(point.at("TARGET").point);
  EXPECT_FLOAT_EQ(point.at("TARGET").point->y, -1);
  EXPECT_FLOAT_EQ(point.number("X", 0), 2);
  EXPECT_FALSE(point.has("SECONDS"));
  const Args& named = s.commands[2].args;
  EXPECT_EQ(named.text("TARGET"), "Main Camera");
  EXPECT_FALSE(named.at("TARGET").point);
  EXPECT_FLOAT_EQ(named.number("SECONDS", 0.5f), 0.25f);
  EXPECT_EQ(s.commands[3].args.text("X"), "_");
  EXPECT_FALSE(s.commands[3].args.has("Z"));
  // One word after "log" is the text, not a level.
  EXPECT_EQ(s.commands[4].args.text("TEXT"), "info");
  EXPECT_FALSE(s.commands[4].args.has("info|warning|error"));
  EXPECT_EQ(s.commands[5].args.text("info|warning|error"), "warning");
  EXPECT_EQ(s.commands[5].args.text("TEXT"), "Spoon NO");
}

}  // namespace
}  // namespace app
