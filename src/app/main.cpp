// sugarplum: the game's executable. Plays in a window, or headless for
// playthrough scripts, screenshots and the demo.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/monkey.h"
#include "app/playthrough.h"
#include "platform/posix/disk_store.h"
#include "platform/read_file.h"
#if SUGARPLUM_HAS_WINDOW
#include "platform/sdl/sdl_backend.h"
#endif

namespace {

// Only printed, not read by parse: an option that is added or changed there has to be changed here
// by hand, and so do the defaults and limits quoted below.
const char* kHelp = R"(sugarplum - a cooking game for small children

Usage:
  sugarplum [--scene N] [--data-dir DIR] [--assets DIR]   play in a window
  sugarplum --headless --play FILE...            run playthrough scripts
  sugarplum --headless --screenshot FILE --scene N [--after SECONDS]
  sugarplum --headless --contact-sheet FILE [--after SECONDS]
  sugarplum --headless --monkey SEED [--scene N] [--frames K]
  sugarplum --list-sprites [SCENE]               the sprite names scene data may use
  sugarplum --demo [DIR]                         play the shipped playthroughs headless,
                                                 writing screenshots into DIR

Options:
  --headless          no window and no sound; a fixed step of 1/60 s
  --play FILE...      run each script in a fresh app; exit 0 when all pass,
                      1 when an expectation failed, 2 on a malformed script
  --assets DIR        read the game's data from DIR instead of the built
                      assets: a folder laid out as assets/ (scenes/,
                      particles.json, config.json); when it also holds the
                      generated sprites.json, art and sounds they are used,
                      otherwise the build's own
  --data-dir DIR      where the saved unlocks live (headless default: none,
                      a fresh store in memory; window default: the user's
                      data directory)
  --seed N            seed of the random draws (default 1)
  --monkey SEED       random taps, drags, rubs, swipes and Back presses on
                      scene N (default: each scene in turn) for K frames
                      (default 2000, at most 200000: under an hour of game
                      time), checking the engine after every frame;
                      a failure prints the script that replays it
  --invariants        check the engine after every frame of --play scripts,
                      as the monkey does (a quit opens the first scene again)
  --list-sprites [SCENE]
                      print every sprite name of the catalogue with its size
                      (world units at scale 1); with SCENE, the names as that
                      scene writes them, those its sprite scope serves
                      followed by the full name they stand for
  --scene N           start in scene N (default 0)
  --after SECONDS     run the game that long before a screenshot (default 2)
  --online, --offline override the device's network reachability
  --log               print the debug log to stderr
  --help              this text
)";

// What parse found on the command line; main picks the mode from it. The optional fields tell "not
// given" from a real value: `scene` is 0 by default, while an empty `monkeyScene` makes the monkey
// visit each scene in turn.
struct Args {
  bool headless = false, help = false, demo = false, listSprites = false;
  std::vector<std::string> play;
  std::string screenshot, contactSheet, demoDir;
  int scene = 0;
  float after = 2;
  app::Options opts = app::defaultOptions();
  std::optional<bool> online;
  bool dataDirGiven = false;
  std::optional<unsigned> monkey;
  std::optional<int> monkeyScene;
  int monkeyFrames = 2000;
  std::optional<int> spritesOf;  // --list-sprites SCENE
};

// Whole-word numbers only: atoi and strtof would take "12abc", wrap
// 99999999999 and turn 1e30 into a frame count beyond any int.
bool readInt(const std::string& s, long long min, long long max, long long& out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would refuse
  // a good number.
  errno = 0;
  out = std::strtoll(s.c_str(), &end, 10);
  // An empty string also leaves `end` at the terminating zero, hence the separate test for it. For
  // "12abc" `end` stops at the "a" and the word is refused. The long long holds all of 0 to
  // 4294967295, so callers narrow it only after this range check.
  return !s.empty() && *end == 0 && errno == 0 && out >= min && out <= max;
}
// strtod also reads "inf" and "nan", which isfinite turns away. The limit of 600 seconds keeps a
// later count at 60 frames a second to 36000. `out` is written even when the answer is false, so
// it may be used only after true.
bool readSeconds(const std::string& s, float& out) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  out = float(v);
  return !s.empty() && *end == 0 && errno == 0 && std::isfinite(v) && v >= 0 && v <= 600;
}
// Returns false so that parse can report a bad value and give up in one statement.
bool refuse(const std::string& option, const std::string& value, const char* expected) {
  std::cerr << "sugarplum: " << option << " expects " << expected << ", got \"" << value << "\"\n";
  return false;
}

// Reads the options from left to right; a later one overrides an earlier one of the same kind,
// except that --play collects its files. Nothing is run from here: even --help only sets a flag,
// so a bad option after it still makes the parse fail and main return 2.
bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    // Takes the next word as the option's value. It moves the loop's own `i`, so the value is not
    // read again as an option; it returns false when the command line ends first.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (s == "--help" || s == "-h") a.help = true;
    else if (s == "--headless") a.headless = true;
    else if (s == "--log") a.opts.echoLog = true;
    else if (s == "--online") a.online = true;
    else if (s == "--offline") a.online = false;
    else if (s == "--play") {
      while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) a.play.push_back(argv[++i]);
      if (a.play.empty()) return false;
    } else if (s == "--data-dir") {
      if (!value(v)) return false;
      a.opts.storeDir = v;
      // Tells main not to replace this folder with the user's data directory when a window is
      // opened.
      a.dataDirGiven = true;
    } else if (s == "--assets") {
      if (!value(v)) return false;
      std::string why;
      // Tested before the folder is accepted, so that a wrong path is reported with its reason
      // here rather than later while the engine is being built.
      if (platform::checkFile(v + "/scenes/catalogue.json", why) != platform::FileRead::Ok) {
        std::cerr << "sugarplum: --assets expects a folder laid out as assets/, but " << v
                  << "/scenes/catalogue.json: " << why << "\n";
        return false;
      }
      a.opts.dataDir = v;
      // Whatever stands there is its sprite catalogue: one that cannot be
      // read is reported, not passed over for the build's.
      if (platform::checkFile(v + "/sprites.json", why) != platform::FileRead::Missing) a.opts.generatedDir = v;
    } else if (s == "--seed") {
      long long n;
      if (!value(v)) return false;
      if (!readInt(v, 0, UINT_MAX, n)) return refuse(s, v, "a whole number from 0 to 4294967295");
      a.opts.seed = unsigned(n);
    } else if (s == "--scene") {
      long long n;
      if (!value(v)) return false;
      if (!readInt(v, 0, 1000, n)) return refuse(s, v, "a scene number");
      a.scene = int(n);
      // Stored twice because the monkey has to know whether a scene was asked for: "--scene 0"
      // plays only scene 0, no --scene plays them all.
      a.monkeyScene = a.scene;
    } else if (s == "--monkey") {
      long long n;
      if (!value(v)) return false;
      if (!readInt(v, 0, UINT_MAX, n)) return refuse(s, v, "a whole number from 0 to 4294967295");
      a.monkey = unsigned(n);
    } else if (s == "--frames") {
      long long n;
      if (!value(v)) return false;
      if (!readInt(v, 1, app::kMaxMonkeyFrames, n))
        return refuse(s, v, ("a frame count from 1 to " + std::to_string(app::kMaxMonkeyFrames)).c_str());
      a.monkeyFrames = int(n);
    } else if (s == "--list-sprites") {
      a.listSprites = true;
      // The scene is optional, so the next word is taken only when it does not begin with a dash:
      // "--list-sprites --log" lists the whole catalogue and leaves --log to the loop.
      if (i + 1 < argc && argv[i + 1][0] != '-') {
        long long n;
        // `i` has already moved to the value here, so argv[i] in the message is the refused word.
        if (!readInt(argv[++i], 0, 1000, n)) return refuse(s, argv[i], "a scene number");
        a.spritesOf = int(n);
      }
    } else if (s == "--invariants") {
      // Both are needed for a monkey script to replay as it ran: runMonkey sets the same pair, and
      // without reopening, a Back that quits the game would end the play early.
      a.opts.frameCheck = app::checkInvariants;
      a.opts.reopenOnQuit = true;
    } else if (s == "--after") {
      if (!value(v)) return false;
      if (!readSeconds(v, a.after)) return refuse(s, v, "seconds from 0 to 600");
    } else if (s == "--screenshot") {
      if (!value(a.screenshot)) return false;
    } else if (s == "--contact-sheet") {
      if (!value(a.contactSheet)) return false;
    } else if (s == "--demo") {
      a.demo = true;
      if (i + 1 < argc && argv[i + 1][0] != '-') a.demoDir = argv[++i];
    } else {
      std::cerr << "unknown option " << s << " (see --help)\n";
      return false;
    }
  }
  return true;
}

// The function that playthroughs call to write a picture. Without a window backend it is empty,
// and the runner then fails a script's `screenshot` step, unless noPixels is set, and takes no
// step pictures.
app::ScreenshotFn screenshotFn() {
#if SUGARPLUM_HAS_WINDOW
  return [](platform::Engine& e, const std::string& path, std::string& err) {
    return platform::sdl::renderToPng(e, path, err);
  };
#else
  return nullptr;
#endif
}

// Builds the engine and loads `scene`. Errors are printed here, so a caller that gets null only
// has to return its exit code.
std::unique_ptr<platform::Engine> startEngine(const Args& a, int scene) {
  std::string err;
  auto e = app::makeEngine(a.opts, err);
  if (!e) {
    std::cerr << "sugarplum: " << err << "\n";
    return nullptr;
  }
  // Set before loadScene, so that the scene already starts with the chosen network state. Without
  // --online or --offline the engine's own setting is left alone.
  if (a.online) e->system.setReachabilityOverride(a.online);
  err = e->loadScene(scene);
  if (!err.empty()) {
    std::cerr << "sugarplum: " << err << "\n";
    return nullptr;
  }
  return e;
}

int listSprites(const Args& a) {
  std::string err;
  auto e = a.spritesOf ? startEngine(a, *a.spritesOf) : app::makeEngine(a.opts, err);
  // startEngine has printed its own error and leaves `err` empty; only the plain makeEngine path
  // fills it. The test keeps a failure from being reported twice or with an empty message.
  if (!e) return err.empty() ? 1 : (std::cerr << "sugarplum: " << err << "\n", 1);
  std::fputs(app::listSprites(e->sprites, e->sprites.scope()).c_str(), stdout);
  return 0;
}

int headlessShot(const Args& a) {
#if SUGARPLUM_HAS_WINDOW
  auto e = startEngine(a, a.scene);
  if (!e) return 1;
  // A picture that cannot be read fails the shot; the log says why.
  e->log.setEchoErrors(true);
  std::string err;
  // The contact sheet wins when both pictures were asked for; the screenshot is then not written.
  if (!a.contactSheet.empty()) {
    if (!platform::sdl::contactSheet(*e, a.contactSheet, a.after, err)) return std::cerr << err << "\n", 1;
    return 0;
  }
  // Adding a half rounds to the nearest frame: 2 seconds give 120 frames, 0.01 seconds give 1, and
  // 0 takes the picture without playing a frame.
  for (int i = 0, n = int(a.after * 60 + 0.5f); i < n; ++i) e->frame();
  if (!platform::sdl::renderToPng(*e, a.screenshot, err)) return std::cerr << err << "\n", 1;
  return 0;
#else
  std::cerr << "sugarplum: this build has no renderer\n";
  return 1;
#endif
}

// Plays the shipped playthroughs and keeps pictures of them, so that any
// machine shows the game working.
int demo(Args a) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  // The folder given wins, then the system's temporary folder, then /tmp when the system names
  // none.
  std::string dir = a.demoDir.empty() ? ((ec ? fs::path("/tmp") : tmp) / "sugarplum-demo").string() : a.demoDir;
  // The test is on `ec`, not on the result, because create_directories also returns false when the
  // folder is already there.
  if (fs::create_directories(dir, ec); ec)
    return std::cerr << "sugarplum: cannot make " << dir << ": " << ec.message() << "\n", 1;
  std::cout << "Running the demo headless; pictures go to " << dir << "\n";
  std::vector<std::string> scripts;
  // Found beside the default assets folder, not the one from --assets: a data folder "X/assets"
  // leads to "X/tests/playthroughs".
  fs::path shipped = fs::path(app::defaultOptions().dataDir).parent_path() / "tests" / "playthroughs";
  for (auto it = fs::directory_iterator(shipped, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".play") scripts.push_back(it->path().string());
  // Directory iteration has no fixed order; sorting makes each run play the scripts in the same
  // one.
  std::sort(scripts.begin(), scripts.end());
  a.opts.stepShots = (fs::path(dir) / "steps").string();
  int code = app::runPlaythroughs(scripts, a.opts, screenshotFn());
#if SUGARPLUM_HAS_WINDOW
  a.contactSheet = (fs::path(dir) / "contact-sheet.png").string();
  // Only adds a picture: the demo's exit code stays that of the playthroughs even when the sheet
  // fails.
  if (headlessShot(a) == 0) std::cout << "Contact sheet: " << a.contactSheet << "\n";
#endif
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  // The order of the tests below decides which mode runs when several are given: listing sprites
  // comes before scripts, scripts before the monkey, then pictures, then the demo.
  if (!parse(argc, argv, a)) return 2;
  if (a.help) return std::fputs(kHelp, stdout), 0;
  if (a.listSprites) return listSprites(a);
  if (!a.play.empty()) return app::runPlaythroughs(a.play, a.opts, screenshotFn());
  if (a.monkey) return app::runMonkey(*a.monkey, a.monkeyScene, a.monkeyFrames, a.opts);
  if (!a.screenshot.empty() || !a.contactSheet.empty()) return headlessShot(a);
  if (a.demo) return demo(a);
  // Reached only when no headless job was named, so there is nothing to run without a window.
  if (a.headless) {
    std::cerr << "sugarplum: --headless needs --play, --screenshot or --contact-sheet\n";
    return 2;
  }
#if SUGARPLUM_HAS_WINDOW
  if (!platform::sdl::displayAvailable()) {
    std::cout << "sugarplum: no display was found; running the demo headless instead.\n";
    return demo(a);
  }
  // Has to change before startEngine, since makeEngine copies it into the engine and lets URLs
  // open only when it is false.
  a.opts.headless = false;
  // Only window play falls back to the user's saved data; the headless modes above have returned
  // by now, so they do not touch it unless --data-dir says so.
  if (!a.dataDirGiven) a.opts.storeDir = platform::posix::defaultDataDirectory();
  auto e = startEngine(a, a.scene);
  if (!e) return 1;
  e->log.setEchoErrors(true);
  return platform::sdl::runWindow(*e, {});
#else
  std::cout << "sugarplum: built without a window; running the demo headless instead.\n";
  return demo(a);
#endif
}
