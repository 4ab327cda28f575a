// Sections: [words] splitting, numbers, and the excerpts of script text that
// messages quote; [shapes] usages such as "drag TARGET X Y [SECONDS]" and
// matching words against them; [runner] the actions on a headless engine;
// [table] every command, one row each; [parse and run] the entry points.
#include "app/playthrough.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "frame/game_manager.h"
#include "platform/picture.h"
#include "platform/read_file.h"
#include "platform/registry.h"

namespace app {

using platform::Bounds;
using platform::Engine;
using platform::GameObject;
using platform::Vec3;

// --- [words] ---------------------------------------------------------------------

namespace {

// Turns playthrough scripts into checked commands and plays them on a headless engine. Each table
// row holds a usage string that serves as both help text and grammar. parseScript splits a line,
// finds its row, matches the words into Args and checks the order around `start`, so a badly
// written script is refused before anything runs. Runner then executes the commands in order,
// sharing one engine, finger position and log mark between them, and a thrown Failure ends the run
// at the current line. runPlaythroughs gives each parsed script its own child process and folds
// the exit codes into one result.
bool readNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod only sets errno when something goes wrong, so an old value must be cleared first or a
  // good number would be refused.
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  // The end pointer must have reached the end of the word, so "3x" is no number. The bound of
  // 3.4e38 keeps the value within float range, as callers narrow it later.
  return *end == 0 && errno == 0 && std::isfinite(out) && std::fabs(out) <= 3.4e38;
}
// Accepts decimal whole numbers in int range; "12.5" stops at the point and is refused. The value
// travels in a double, which holds every int exactly. `out` is written even when the result is
// false, so callers must look at the result first.
bool readInt(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  out = double(v);
  return *end == 0 && errno == 0 && v >= INT_MIN && v <= INT_MAX;
}

// The length of the well-formed UTF-8 sequence at `i` of a printable
// character, or 0: a stray byte, an overlong form, a surrogate, or one of the
// C1 controls that some terminals take as the start of an escape.
size_t printableUtf8(std::string_view s, size_t i) {
  unsigned char c = s[i];
  size_t more = c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 0;
  if (more == 0 || s.size() - i <= more) return 0;
  unsigned cp = c & (0x3F >> more);
  for (size_t k = 1; k <= more; ++k) {
    unsigned char b = s[i + k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  static constexpr unsigned kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp <= 0x9F) return 0;
  return more + 1;
}

// Splits a line into words; "quoted words" keep their spaces.
bool split(const std::string& line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    // A # opens a comment only where a word would begin; in a#b it is an ordinary character of the
    // word.
    if (line[i] == '#') break;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return error = "unterminated quote", false;
      // The quotes are dropped here, so later steps cannot tell a quoted word from a bare one.
      // There is no escape for a quote inside quotes, and "" yields an empty word.
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t end = line.find_first_of(" \t", i);
    if (end == std::string::npos) end = line.size();
    out.push_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// --- [shapes] --------------------------------------------------------------------

// What a placeholder of a usage takes. Capitals name placeholders; anything
// else is a word to be given as it is. Numbers have a range: a script that
// waits a day or runs a billion frames is a typo, not a test.
enum class Kind { Word, Number, Integer, Count, Target, StateField };
struct Placeholder {
  const char* name;
  Kind kind;
  // The range binds Number, Integer and Count; a Target uses only `max`, as the limit on the size
  // of both coordinates. Word and StateField ignore it.
  double min = -1e6, max = 1e6;
};
constexpr double kMaxSeconds = 600;              // ten minutes of play
constexpr double kMaxFrames = kMaxSeconds * 60;  // the same, in frames
constexpr Placeholder kPlaceholders[] = {
    {"NAME", Kind::Word},
    {"OP", Kind::Word},
    {"KEY", Kind::Word},
    {"TEXT", Kind::Word},
    {"SPRITE", Kind::Word},
    {"VALUE", Kind::Word},
    {"X", Kind::Number},
    {"Y", Kind::Number},
    {"Z", Kind::Number},
    {"DX", Kind::Number},
    {"DY", Kind::Number},
    {"SECONDS", Kind::Number, 0, kMaxSeconds},
    {"TOL", Kind::Number, 0},
    {"ALPHA", Kind::Number, 0, 1},
    {"VOLUME", Kind::Number, 0, 1},
    {"INT", Kind::Integer, INT_MIN, INT_MAX},
    {"N", Kind::Count, 0, kMaxFrames},
    {"INDEX", Kind::Count, 0, 1000},
    {"TARGET", Kind::Target},
    {"FIELD", Kind::StateField},
};

bool isPlaceholder(const std::string& w) { return !w.empty() && std::isupper(static_cast<unsigned char>(w[0])); }

// The returned reference points into the constant table, so it stays valid. An unknown name throws
// while the command table is being built, because the CommandDef constructor looks up each
// placeholder it meets.
const Placeholder& placeholder(const std::string& name) {
  for (auto& p : kPlaceholders)
    if (name == p.name) return p;
  throw std::logic_error("playthrough command table: unknown placeholder " + name);
}
Kind kindOf(const std::string& name) { return placeholder(name).kind; }

}  // namespace

std::string excerpt(std::string_view s) {
  constexpr size_t kShown = 80;
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < s.size(); ++shown) {
    if (shown == kShown) return out + "…";
    unsigned char c = s[i];
    if (c >= 0x20 && c < 0x7F) {
      out += char(c), ++i;
    } else if (size_t n = printableUtf8(s, i)) {
      out.append(s.substr(i, n)), i += n;
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex, ++i;
    }
  }
  return out;
}

// One argument of a usage: "X", "[SECONDS]", "left|right" or "X|_".
struct Token {
  bool optional = false;
  // The choices are tried from left to right, and the first one that lets the rest of the line
  // match wins.
  std::vector<std::string> alternatives;
  std::string key;  // the placeholder's name, else the whole token
};

enum class When {
  BeforeStart,  // only before `start`
  Start,        // `start` itself, once
  Anytime,      // settings of the headless services
  Action,       // needs the running app; the demo takes a picture after it
  Check,        // needs the running app
};

class Runner;

struct CommandDef {
  using Run = std::function<void(Runner&, const Args&)>;
  // Further checks at parse time; returns what is wrong, or empty.
  using Check = std::function<std::string(const Args&)>;
  // The frames of game time the command plays (none when not given).
  using Plays = std::function<long long(const Args&)>;
  CommandDef(std::string usage, When when, Run run, Check check = nullptr, Plays plays = nullptr);

  std::string usage;  // "drag TARGET X Y [SECONDS]"; the shape and the help text
  When when;
  Run run;
  Check check;
  Plays plays;
  // From the usage: the leading words that name the command, then the rest.
  std::vector<std::string> name;
  std::vector<Token> tokens;
};

CommandDef::CommandDef(std::string u, When w, Run r, Check c, Plays p)
    : usage(std::move(u)), when(w), run(std::move(r)), check(std::move(c)), plays(std::move(p)) {
  std::istringstream in(usage);
  std::string word;
  while (in >> word) {
    Token t;
    if (word.front() == '[' && word.back() == ']') t.optional = true, word = word.substr(1, word.size() - 2);
    if (tokens.empty() && !t.optional && !isPlaceholder(word) && word.find('|') == std::string::npos) {
      name.push_back(word);
      continue;
    }
    for (size_t start = 0;;) {
      size_t bar = word.find('|', start);
      t.alternatives.push_back(word.substr(start, bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    t.key = word;
    for (auto& a : t.alternatives)
      if (isPlaceholder(a)) kindOf(t.key = a);
    tokens.push_back(std::move(t));
  }
}

namespace {

// How many words one alternative takes from `w` at `i` (0: it does not fit).
size_t take(const std::string& alt, const std::vector<std::string>& w, size_t i, Arg& out) {
  // Running out of words is not an error at this point: it means "does not fit", which lets match
  // try leaving an optional token out.
  if (i >= w.size()) return 0;
  out = Arg();
  out.text = w[i];
  if (!isPlaceholder(alt)) return w[i] == alt ? 1 : 0;
  const Placeholder& p = placeholder(alt);
  auto inRange = [&] { return out.number >= p.min && out.number <= p.max ? 1 : 0; };
  switch (p.kind) {
    case Kind::Word: return 1;
    case Kind::Number: return readNumber(w[i], out.number) ? inRange() : 0;
    case Kind::Integer:
    case Kind::Count: return readInt(w[i], out.number) ? inRange() : 0;
    // Proves that the field exists, so the later lookups of the same name in stateValueFits and in
    // `expect state` use the pointer without a check.
    case Kind::StateField: return frame::GameManager::field(w[i]) ? 1 : 0;
    case Kind::Target: {
      // A number starts a point X Y; anything else is an object's name.
      double x, y;
      // An object whose name reads as a number cannot be a target, even in quotes. "tap 3 4" takes
      // two words as a point, "tap Door" takes one, and "tap 3 Door" does not fit.
      if (!readNumber(w[i], x)) return 1;
      if (i + 1 >= w.size() || !readNumber(w[i + 1], y)) return 0;
      if (std::fabs(x) > p.max || std::fabs(y) > p.max) return 0;
      out.point = Vec3{float(x), float(y), 0};
      return 2;
    }
  }
  return 0;
}

// Matches words[i...] against tokens[t...]; optional tokens are tried given,
// then left out.
bool match(const std::vector<Token>& tokens, size_t t, const std::vector<std::string>& w, size_t i, Args& out) {
  // Words left over after the last token are a mismatch, so a surplus argument is reported instead
  // of being ignored.
  if (t == tokens.size()) return i == w.size();
  const Token& tok = tokens[t];
  for (auto& alt : tok.alternatives) {
    Arg a;
    if (size_t n = take(alt, w, i, a)) {
      // Optional tokens fill from the left. In "expect position Ball 1 2 0.1" the 0.1 becomes Z,
      // not TOL; to give only a tolerance, write "expect position Ball 1 2 _ 0.1".
      out.values[tok.key] = a;
      if (match(tokens, t + 1, w, i + n, out)) return true;
      // Undoes the guess when the rest does not match. In "expect log info" the word first fits
      // the optional level, but then TEXT has nothing left, so the level is erased and "info"
      // becomes TEXT. Without the erase, has() would still report a level.
      out.values.erase(tok.key);
    }
  }
  return tok.optional && match(tokens, t + 1, w, i, out);
}

}  // namespace

// --- [pictures] ------------------------------------------------------------------

namespace {

// Where `screenshot NAME` writes: the demo's folder, else
// SUGARPLUM_SCREENSHOT_DIR, else a temporary folder made on first use and
// named on stderr once. Never the working folder: a run from the
// repository's root would write into the sources.
std::string screenshotFolder(const Options& o, std::string& error) {
  namespace fs = std::filesystem;
  static std::string temporary;
  std::string dir = o.stepShots;
  if (const char* v = std::getenv("SUGARPLUM_SCREENSHOT_DIR"); dir.empty() && v) dir = v;
  std::error_code ec;
  if (dir.empty() && temporary.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "sugarplum-shots-XXXXXX").string();
    if (ec) return error = "no temporary folder: " + ec.message(), "";
    if (!mkdtemp(pattern.data())) return error = "no temporary folder: " + std::string(std::strerror(errno)), "";
    temporary = pattern;
    std::cerr << "screenshots go to " << temporary << " (SUGARPLUM_SCREENSHOT_DIR chooses the folder)\n";
  }
  if (dir.empty()) return temporary;
  fs::create_directories(dir, ec);
  if (ec) return error = dir + ": " + ec.message(), "";
  return dir;
}

}  // namespace

// --- [runner] --------------------------------------------------------------------

struct Failure {
  std::string text;
};

class Runner {
 public:
  Runner(const Script& s, const Options& base, const ScreenshotFn& shot) : s_(s), opts_(base), shot_(shot) {}

  RunResult run() {
    try {
      for (auto& c : s_.commands) {
        // Set before the command runs, so that a Failure thrown from any depth is reported with
        // the right script line.
        line_ = c.line;
        c.def->run(*this, c.args);
        // The picture is taken after the command has finished, so it shows the result of the
        // action. Checks and settings get none.
        if (!opts_.stepShots.empty() && engine_ && shot_ && c.def->when == When::Action) stepShot(c);
      }
    } catch (const Failure& f) {
      std::cerr << s_.file << ":" << line_ << ": " << f.text << "\n";
      return malformed_ ? RunResult::Malformed : RunResult::Failed;
    }
    return RunResult::Passed;
  }

  // --- what the commands do ---------------------------------------------------

  [[noreturn]] void fail(const std::string& text) { throw Failure{text}; }
  // Raises the flag before throwing, because the catch in `run` chooses between Malformed and
  // Failed by that flag alone.
  [[noreturn]] void bad(const std::string& text) {
    malformed_ = true;
    throw Failure{text};
  }

  Engine& e() {
    if (!engine_) bad("the app is not started");
    return *engine_;
  }

  // Builds the engine, then fills the store and applies the settings before the scene loads, so
  // that code run by the load already finds them. The log mark goes back to 0, which lets `expect
  // log` find lines written during the load.
  void start(int scene) {
    std::string err;
    engine_ = makeEngine(opts_, err);
    if (!engine_) bad(err);
    for (auto& [k, v] : prefs) engine_->store().setInt(k, v);
    applySettings();
    err = engine_->loadScene(scene);
    if (!err.empty()) fail("expected scene " + std::to_string(scene) + " to load, got: " + err);
    logMark_ = 0;
    firstScene_ = scene;
  }

  void applySettings() {
    // The settings commands may come before `start`, when there is no engine yet. They are then
    // only remembered in the members, and `start` calls this again to apply them.
    if (!engine_) return;
    engine_->system.setReachabilityOverride(online);
    engine_->adScript = ads;
  }

  void frames(int n) {
    for (int i = 0; i < n && !e().system.quitRequested(); ++i) {
      e().frame();
      if (opts_.reopenOnQuit && e().system.quitRequested()) {
        e().system.reopen();
        if (std::string err = e().loadScene(firstScene_); !err.empty())
          fail("expected scene " + std::to_string(firstScene_) + " to load again, got: " + err);
      }
      if (opts_.frameCheck)
        if (std::string broken = opts_.frameCheck(e()); !broken.empty()) fail("engine check failed: " + broken);
    }
  }
  static int framesFor(float seconds) { return std::max(0, int(std::lround(seconds * 60.0))); }
  // A move, a drag's move and a held Back last at least a frame.
  static int heldFrames(float seconds) { return std::max(1, framesFor(seconds)); }
  static constexpr float kSwipeSeconds = 0.2f;

  // Input goes through the engine's input queue, as a backend's does.
  void pointer(bool down, Vec3 world) {
    // Remembers where the finger is, as `release` lifts it there and `move` starts from there.
    // This only queues the input; the caller must run a frame for the engine to act on it.
    pos_ = world;
    e().inputFeed.pointer(down, e().camera.worldToScreen(world));
  }
  void release() {
    pointer(false, pos_);
    frames(1);
  }

  // A TARGET: the point given, or where a finger meets the named object (the
  // centre of the part of its sprite on the screen). A finger cannot reach
  // past the glass's edge, so neither can a script.
  Vec3 target(const Arg& a) {
    if (a.point) {
      if (!e().camera.visible().contains(a.point->x, a.point->y))
        fail(fmt(a.point->x) + " " + fmt(a.point->y) + " is off screen");
      return *a.point;
    }
    std::optional<Vec3> at = platform::fingerPoint(e().camera, *object(a.text));
    if (!at) fail(excerpt(a.text) + " is off screen");
    return *at;
  }

  // Resting wholly on the view: all that the object draws shows, none of it
  // cut off at an edge.
  void expectOnScreen(const std::string& name) {
    GameObject* o = object(name);
    std::optional<Bounds> drawn = drawing(*o);
    Bounds b = drawn ? *drawn : platform::drawnBounds(*o), v = e().camera.visible();
    constexpr float kSlack = 0.001f;  // float error, not a visible sliver
    float cut[] = {v.min.x - b.min.x, b.max.x - v.max.x, b.max.y - v.max.y, v.min.y - b.min.y};
    const char* edge[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i)
      if (cut[i] > kSlack)
        fail("expected \"" + excerpt(name) + "\" wholly on screen, got it " + fmt(cut[i]) + " past the " + edge[i] +
             " edge");
  }
  // The box of the sprites an object and its children show: a bottle is its
  // label, body and top. None when nothing shows.
  static std::optional<Bounds> drawing(const GameObject& o) {
    std::optional<Bounds> box;
    if (auto* r = o.get<platform::SpriteRenderer>(); r && r->enabled() && !r->sprite().empty() && r->color().a > 0) {
      Bounds b = r->bounds();
      if (b.size().x > 0 && b.size().y > 0) box = b;
    }
    for (auto& c : o.children()) {
      if (!c->activeSelf()) continue;
      if (std::optional<Bounds> b = drawing(*c)) {
        if (!box) box = *b;
        box->min = {std::min(box->min.x, b->min.x), std::min(box->min.y, b->min.y), 0};
        box->max = {std::max(box->max.x, b->max.x), std::max(box->max.y, b->max.y), 0};
      }
    }
    return box;
  }

  void press(Vec3 at) {
    pointer(true, at);
    frames(1);
  }

  void move(Vec3 to, float seconds) {
    Vec3 from = pos_;
    int n = heldFrames(seconds);
    for (int i = 1; i <= n; ++i) {
      pointer(true, platform::lerp(from, to, float(i) / float(n)));
      frames(1);
    }
  }

  // Back and forth between `p` and `p + d`, a quarter second a stroke.
  void rub(Vec3 p, Vec3 d, float seconds) {
    press(p);
    // A stroke is 15 frames. For 0.6 seconds the total is 36: 15 out, 15 back and 6 out again, so
    // the finger lifts at 6/15 = 0.4 of `d`. With 0 seconds it only presses and releases.
    int total = framesFor(seconds), stroke = framesFor(0.25f), done = 0;
    bool out = true;
    while (done < total) {
      Vec3 from = out ? p : p + d, to = out ? p + d : p;
      for (int k = 1; k <= stroke && done < total; ++k, ++done) {
        pointer(true, platform::lerp(from, to, float(k) / float(stroke)));
        frames(1);
      }
      out = !out;
    }
    release();
  }

  void swipe(bool left) {
    auto& cam = e().camera;
    Vec3 centre = cam.screenToWorld({cam.screenSize.x / 2, cam.screenSize.y / 2, 0});
    press(centre);
    move({centre.x + 0.3f * cam.worldWidth() * (left ? -1 : 1), centre.y, 0}, kSwipeSeconds);
    release();
  }

  void back(float seconds) {
    e().inputFeed.key(platform::kKeyBack, true);
    frames(heldFrames(seconds));
    e().inputFeed.key(platform::kKeyBack, false);
    frames(1);
  }

  void call(const std::string& name, const std::string& op, std::optional<int> arg) {
    bool ok = false;
    e().callInPointerPhase([&] {
      if (GameObject* o = e().findAny(name))
        ok = e().invoke(o, op, arg);
      else
        ok = e().invokeOnType(name, op, arg);
    });
    frames(1);
    if (!ok) fail("expected \"" + excerpt(name) + "\" to offer " + excerpt(op) + ", got none");
  }

  void screenshot(const std::string& name) {
    if (opts_.noPixels) return;
    if (!shot_) fail("expected a renderer for screenshots, got a build without one");
    std::string err, dir = screenshotFolder(opts_, err);
    if (dir.empty()) fail("expected a folder for screenshots, got: " + err);
    std::string path = (std::filesystem::path(dir) / name).string();
    if (!shot_(e(), path, err)) fail("expected a screenshot in " + path + ", got: " + err);
  }

  // Nothing of the sweet is drawn any more: the frame is the same as with
  // every sprite the bites cut (from the bite's `cutsFrom` order up to below
  // its own) hidden. Checked on the pixels, as a child would see it.
  void expectEaten() {
    if (opts_.noPixels) return;
    if (!shot_) fail("expected a renderer to look at the sweet, got a build without one");
    GameObject* mask = e().findAny("DepthMask");
    auto* bite = mask ? mask->get<platform::SpriteRenderer>() : nullptr;
    if (!bite || !bite->cutsFrom) fail("expected a bite \"DepthMask\" that cuts, got none");
    int from = *bite->cutsFrom, to = bite->order();
    std::error_code ec;
    auto dir = std::filesystem::temp_directory_path(ec) / ("sugarplum-eaten-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    std::string err, shown = (dir / "shown.png").string(), without = (dir / "without.png").string();
    bool ok = shot_(e(), shown, err);
    std::vector<std::pair<platform::SpriteRenderer*, float>> hidden;
    e().forEachObject([&](GameObject& o) {
      auto* r = o.get<platform::SpriteRenderer>();
      if (r && !r->cutsFrom && r->order() >= from && r->order() < to && r->color().a > 0)
        hidden.push_back({r, r->color().a}), r->setAlpha(0);
    });
    ok = ok && shot_(e(), without, err);
    for (auto& [r, a] : hidden) r->setAlpha(a);
    std::vector<unsigned char> pictures[2];
    for (int i = 0; ok && i < 2; ++i)
      ok = platform::decodePicture(i ? without : shown, platform::ByteOrder::Rgba, err, [&](const platform::PictureLevel& l) {
        pictures[i] = l.pixels;
        return false;
      });
    std::filesystem::remove_all(dir, ec);
    if (!ok) fail("expected two pictures of the frame, got: " + err);
    size_t differ = 0;
    for (size_t p = 0; p + 3 < pictures[0].size() && p + 3 < pictures[1].size(); p += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(pictures[0][p + c]) - int(pictures[1][p + c])) > 24) {
          ++differ;
          break;
        }
    if (differ) fail("expected nothing of the sweet drawn, got " + std::to_string(differ) + " pixels of it");
  }

  // --- what the expectations look at ------------------------------------------

  GameObject* object(const std::string& name) {
    GameObject* o = e().findAny(name);
    if (!o) fail("expected object \"" + excerpt(name) + "\" to exist, got none");
    return o;
  }
  template <typename C>
  C* component(const std::string& name, const char* what) {
    auto* c = object(name)->get<C>();
    if (!c) fail("expected \"" + excerpt(name) + "\" to have " + what + ", got none");
    return c;
  }

  static std::string fmt(float v) {
    char b[32];
    // Four significant digits, for messages only: 0.123456 prints as 0.1235, while the comparison
    // uses the full value.
    std::snprintf(b, sizeof b, "%.4g", double(v));
    return b;
  }

  // `want` is a number, or `_` for "not checked".
  void near(const std::string& what, float got, const Arg& want, float tol, bool angle = false) {
    if (want.text == "_") return;
    float w = float(want.number);
    float diff = angle ? std::fabs(platform::deltaDegrees(got, w)) : std::fabs(got - w);
    if (diff > tol) fail("expected " + what + " " + excerpt(want.text) + ", got " + fmt(got));
  }
  void nearVec(const std::string& what, Vec3 got, const Args& a) {
    float tol = a.number("TOL", 0.01f);
    near(what + " x", got.x, a.at("X"), tol);
    near(what + " y", got.y, a.at("Y"), tol);
    if (a.has("Z")) near(what + " z", got.z, a.at("Z"), tol);
  }
  void same(const std::string& what, const std::string& got, const std::string& want) {
    if (got != want) fail("expected " + what + " " + excerpt(want) + ", got " + excerpt(got));
  }
  void flag(const std::string& name, bool got, bool want, const char* yes, const char* no) {
    if (got != want) fail("expected \"" + excerpt(name) + "\" " + (want ? yes : no) + ", got " + (got ? yes : no));
  }

  // Reads the field from the shared GameManager and writes it as a script would: bools as true or
  // false, the words stateValueFits accepts, and numbers as plain decimals.
  static std::string stateText(const frame::GameManager::Field& f) {
    auto& g = frame::GameManager::Instance();
    return std::visit(
        [&](auto m) -> std::string {
          if constexpr (std::is_same_v<decltype(m), bool frame::GameManager::*>)
            return g.*m ? "true" : "false";
          else
            return std::to_string(g.*m);
        },
        f.member);
  }

  // The next log line with `text` (and `level`) after the last one found.
  bool findLog(const std::string& text, std::optional<platform::LogLevel> level) {
    auto& log = e().log;
    const auto& lines = log.lines();
    for (size_t i = logMark_ > log.dropped() ? logMark_ - log.dropped() : 0; i < lines.size(); ++i) {
      if (lines[i].text != text || (level && lines[i].level != *level)) continue;
      logMark_ = log.dropped() + i + 1;
      return true;
    }
    return false;
  }
  void expectLog(const std::string& text, std::optional<platform::LogLevel> level) {
    if (findLog(text, level)) return;
    const auto& lines = e().log.lines();
    fail("expected log \"" + excerpt(text) + "\", got " +
         (lines.empty() ? "nothing" : "\"" + excerpt(lines.back().text) + "\" last"));
  }
  void expectNoLog(const std::string& text) {
    if (findLog(text, std::nullopt)) fail("expected no log \"" + excerpt(text) + "\", got it");
  }

  // Collected until `start` writes them to the store in script order, so a KEY given twice is set
  // twice, with the later value last.
  std::vector<std::pair<std::string, int>> prefs;
  // Begins as true, so a script that names neither `online` nor `offline` still sets the override.
  std::optional<bool> online = true;
  platform::AdScript ads;

 private:
  void stepShot(const Command& c) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(opts_.stepShots) / fs::path(s_.file).stem();
    std::error_code ec;
    fs::create_directories(dir, ec);
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%s.png", c.line, c.words[0].c_str());
    std::string err;
    shot_(*engine_, (dir / name).string(), err);
  }

  // The script and the screenshot function are held by reference and must outlive the Runner; the
  // options are a copy.
  const Script& s_;
  Options opts_;
  const ScreenshotFn& shot_;
  // Null until `start` has run; commands reach it through e(), which turns a missing engine into a
  // malformed script.
  std::unique_ptr<Engine> engine_;
  Vec3 pos_{};
  size_t logMark_ = 0;
  int firstScene_ = 0;
  int line_ = 0;
  bool malformed_ = false;
};

// --- [table] ---------------------------------------------------------------------

namespace {

using A = const Args&;

std::optional<platform::LogLevel> logLevel(A a) {
  // The key is the whole token, as it has no placeholder. No level given means that a line of any
  // level will do.
  if (!a.has("info|warning|error")) return std::nullopt;
  const std::string& l = a.text("info|warning|error");
  return l == "info" ? platform::LogLevel::Info : l == "warning" ? platform::LogLevel::Warning : platform::LogLevel::Error;
}

// A picture is named, not placed: a plain file name, so that no script
// writes outside the screenshot folder or over a file of another kind.
std::string plainPngName(A a) {
  const std::string& n = a.text("NAME");
  bool plain = n.size() > 4 && n.size() <= 100 && std::isalnum(static_cast<unsigned char>(n[0])) &&
               n.compare(n.size() - 4, 4, ".png") == 0 && n.find("..") == std::string::npos;
  for (char c : n) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.');
  if (plain) return {};
  return "expected a plain file name of letters, digits, - _ and . ending in .png, got \"" + excerpt(n) + "\"";
}

// A state value must be of its field's type.
std::string stateValueFits(A a) {
  auto* f = frame::GameManager::field(a.text("FIELD"));
  bool isBool = std::holds_alternative<bool frame::GameManager::*>(f->member);
  double v;
  const std::string& w = a.text("VALUE");
  if (isBool ? (w == "true" || w == "false") : readInt(w, v)) return {};
  return a.text("FIELD") + (isBool ? " is true or false" : " is an integer") + ", got " + excerpt(w);
}

// A call names an op some component type registers: what no type offers,
// no scene could call either.
std::string opRegistered(A a) {
  const platform::Registry& types = platform::Registry::global();
  for (const std::string& type : types.names())
    if (types.find(type)->op(a.text("OP"))) return {};
  return "no component type registers the op \"" + excerpt(a.text("OP")) + "\"";
}

std::vector<CommandDef> table() {
  std::vector<CommandDef> rows = {
      // setting up
      {"start [INDEX]", When::Start, [](Runner& r, A a) { r.start(a.integer("INDEX", 0)); }},
      {"prefs KEY INT", When::BeforeStart, [](Runner& r, A a) { r.prefs.emplace_back(a.text("KEY"), a.integer("INT", 0)); },
       [](A a) { return platform::KvStore::validKey(a.text("KEY")) ? std::string() : "KEY is not UTF-8 text"; }},
      {"online", When::Anytime, [](Runner& r, A) { r.online = true, r.applySettings(); }},
      {"offline", When::Anytime, [](Runner& r, A) { r.online = false, r.applySettings(); }},
      // The last of these says how the ads answer: a ready video shows its
      // card (and interstitials theirs) as in a window; none is ready; or a
      // video answers at once with a result, showing nothing.
      {"video ready|unready", When::Anytime,
       [](Runner& r, A a) {
         r.ads.videoReady = r.ads.cards = a.text("ready|unready") == "ready";
         r.applySettings();
       }},
      {"reward finished|skipped|failed", When::Anytime,
       [](Runner& r, A a) {
         const std::string& w = a.text("finished|skipped|failed");
         r.ads.reward = w == "finished"  ? platform::ShowResult::Finished
                        : w == "skipped" ? platform::ShowResult::Skipped
                                         : platform::ShowResult::Failed;
         r.ads.cards = false;
         r.applySettings();
       }},
      // playing
      // Each row that plays game time says how much (a press and a release
      // are a frame each), so that a script's total is known before it runs.
      {"wait SECONDS", When::Action, [](Runner& r, A a) { r.frames(Runner::framesFor(a.number("SECONDS", 0))); },
       nullptr, [](A a) { return Runner::framesFor(a.number("SECONDS", 0)); }},
      {"frames N", When::Action, [](Runner& r, A a) { r.frames(a.integer("N", 0)); }, nullptr,
       [](A a) { return a.integer("N", 0); }},
      {"tap TARGET", When::Action, [](Runner& r, A a) { r.press(r.target(a.at("TARGET"))), r.release(); }, nullptr,
       [](A) { return 2; }},
      {"press TARGET", When::Action, [](Runner& r, A a) { r.press(r.target(a.at("TARGET"))); }, nullptr,
       [](A) { return 1; }},
      {"move X Y [SECONDS]", When::Action,
       [](Runner& r, A a) { r.move({a.number("X", 0), a.number("Y", 0), 0}, a.number("SECONDS", 0.5f)); }, nullptr,
       [](A a) { return Runner::heldFrames(a.number("SECONDS", 0.5f)); }},
      {"release", When::Action, [](Runner& r, A) { r.release(); }, nullptr, [](A) { return 1; }},
      // The system taking the touch over (a phone's edge swipe): the press
      // is abandoned, not released. With TARGET, the finger's last move
      // reached there in the same frame.
      {"cancel [TARGET]", When::Action,
       [](Runner& r, A a) {
         if (a.has("TARGET")) r.pointer(true, r.target(a.at("TARGET")));
         r.e().inputFeed.cancelPointer();
         r.frames(1);
       },
       nullptr, [](A) { return 1; }},
      {"drag TARGET X Y [SECONDS]", When::Action,
       [](Runner& r, A a) {
         r.press(r.target(a.at("TARGET")));
         r.move({a.number("X", 0), a.number("Y", 0), 0}, a.number("SECONDS", 0.5f));
         r.release();
       },
       nullptr, [](A a) { return 1 + Runner::heldFrames(a.number("SECONDS", 0.5f)) + 1; }},
      // A fast flick: the finger lifts in the same frame as its one move.
      {"flick TARGET X Y", When::Action,
       [](Runner& r, A a) {
         r.press(r.target(a.at("TARGET")));
         r.pointer(false, {a.number("X", 0), a.number("Y", 0), 0});
         r.frames(1);
       },
       nullptr, [](A) { return 2; }},
      {"rub TARGET DX DY SECONDS", When::Action,
       [](Runner& r, A a) {
         r.rub(r.target(a.at("TARGET")), {a.number("DX", 0), a.number("DY", 0), 0}, a.number("SECONDS", 0));
       },
       nullptr, [](A a) { return 1 + Runner::framesFor(a.number("SECONDS", 0)) + 1; }},
      {"swipe left|right", When::Action, [](Runner& r, A a) { r.swipe(a.text("left|right") == "left"); }, nullptr,
       [](A) { return 1 + Runner::heldFrames(Runner::kSwipeSeconds) + 1; }},
      {"back [SECONDS]", When::Action, [](Runner& r, A a) { r.back(a.number("SECONDS", 0)); }, nullptr,
       [](A a) { return Runner::heldFrames(a.number("SECONDS", 0)) + 1; }},
      {"call NAME OP [INT]", When::Action,
       [](Runner& r, A a) {
         r.call(a.text("NAME"), a.text("OP"), a.has("INT") ? std::optional<int>(a.integer("INT", 0)) : std::nullopt);
       },
       opRegistered, [](A) { return 1; }},
      {"screenshot NAME", When::Action, [](Runner& r, A a) { r.screenshot(a.text("NAME")); }, plainPngName},
      // The window or app going away and coming back: the game pauses.
      {"focus lost|back", When::Action, [](Runner& r, A a) { r.e().setFocused(a.text("lost|back") == "back"); }},
      // checking
      {"expect scene INDEX", When::Check,
       [](Runner& r, A a) { r.same("scene", std::to_string(r.e().sceneIndex()), std::to_string(a.integer("INDEX", 0))); }},
      {"expect exists NAME", When::Check, [](Runner& r, A a) { r.object(a.text("NAME")); }},
      {"expect missing NAME", When::Check,
       [](Runner& r, A a) {
         if (r.e().findAny(a.text("NAME")))
           r.fail("expected \"" + excerpt(a.text("NAME")) + "\" to be missing, got it");
       }},
      {"expect active NAME", When::Check,
       [](Runner& r, A a) {
         r.flag(a.text("NAME"), r.object(a.text("NAME"))->activeInHierarchy(), true, "active", "inactive");
       }},
      {"expect inactive NAME", When::Check,
       [](Runner& r, A a) {
         r.flag(a.text("NAME"), r.object(a.text("NAME"))->activeInHierarchy(), false, "active", "inactive");
       }},
      {"expect state FIELD VALUE", When::Check,
       [](Runner& r, A a) {
         r.same(a.text("FIELD"), Runner::stateText(*frame::GameManager::field(a.text("FIELD"))), a.text("VALUE"));
       },
       stateValueFits},
      {"expect album N", When::Check,
       [](Runner& r, A a) {
         r.same("album", std::to_string(r.e().album().photos().size()), std::to_string(a.integer("N", 0)));
       }},
      {"expect prefs KEY INT", When::Check,
       [](Runner& r, A a) {
         r.same("prefs " + excerpt(a.text("KEY")), std::to_string(r.e().store().getInt(a.text("KEY"))),
                std::to_string(a.integer("INT", 0)));
       }},
      {"expect position NAME X|_ Y|_ [Z|_] [TOL]", When::Check,
       [](Runner& r, A a) { r.nearVec(excerpt(a.text("NAME")), r.object(a.text("NAME"))->position(), a); }},
      {"expect scale NAME X|_ Y|_ Z|_ [TOL]", When::Check,
       [](Runner& r, A a) {
         r.nearVec(excerpt(a.text("NAME")) + " scale", r.object(a.text("NAME"))->localScale(), a);
       }},
      {"expect rotation NAME Z [TOL]", When::Check,
       [](Runner& r, A a) {
         r.near(excerpt(a.text("NAME")) + " rotation", r.object(a.text("NAME"))->euler().z, a.at("Z"),
                a.number("TOL", 0.01f), true);
       }},
      {"expect sprite NAME SPRITE", When::Check,
       [](Runner& r, A a) {
         r.same("sprite", r.component<platform::SpriteRenderer>(a.text("NAME"), "a sprite")->sprite(), a.text("SPRITE"));
       }},
      {"expect order NAME INT", When::Check,
       [](Runner& r, A a) {
         auto* s = r.component<platform::SpriteRenderer>(a.text("NAME"), "a sprite");
         r.same("order", std::to_string(s->order()), std::to_string(a.integer("INT", 0)));
       }},
      {"expect alpha NAME ALPHA [TOL]", When::Check,
       [](Runner& r, A a) {
         auto* s = r.component<platform::SpriteRenderer>(a.text("NAME"), "a sprite");
         r.near(excerpt(a.text("NAME")) + " alpha", s->color().a, a.at("ALPHA"), a.number("TOL", 0.01f));
       }},
      {"expect volume NAME VOLUME [TOL]", When::Check,
       [](Runner& r, A a) {
         auto* s = r.component<platform::AudioSource>(a.text("NAME"), "an audio source");
         r.near(excerpt(a.text("NAME")) + " volume", s->heardVolume(), a.at("VOLUME"), a.number("TOL", 0.01f));
       }},
      {"expect onscreen NAME", When::Check, [](Runner& r, A a) { r.expectOnScreen(a.text("NAME")); }},
      {"expect eaten", When::Check, [](Runner& r, A) { r.expectEaten(); }},
      {"expect silent NAME", When::Check,
       [](Runner& r, A a) {
         auto* s = r.component<platform::AudioSource>(a.text("NAME"), "an audio source");
         if (s->isPlaying()) r.fail("expected \"" + excerpt(a.text("NAME")) + "\" silent, got it playing");
       }},
      {"expect playing NAME", When::Check,
       [](Runner& r, A a) {
         auto* s = r.component<platform::AudioSource>(a.text("NAME"), "an audio source");
         if (!s->isPlaying()) r.fail("expected \"" + excerpt(a.text("NAME")) + "\" playing, got it silent");
       }},
      {"expect enabled NAME", When::Check,
       [](Runner& r, A a) {
         bool on = r.component<platform::Button>(a.text("NAME"), "a button")->interactable;
         r.flag(a.text("NAME"), on, true, "enabled", "disabled");
       }},
      {"expect disabled NAME", When::Check,
       [](Runner& r, A a) {
         bool on = r.component<platform::Button>(a.text("NAME"), "a button")->interactable;
         r.flag(a.text("NAME"), on, false, "enabled", "disabled");
       }},
      // The drawing of a pressed button is squashed (wider and lower).
      {"expect squashed NAME", When::Check,
       [](Runner& r, A a) {
         platform::Vec2 k = r.component<platform::Button>(a.text("NAME"), "a button")->squash(r.e().time());
         if (!(k.x > 1 && k.y < 1)) r.fail("expected \"" + excerpt(a.text("NAME")) + "\" squashed, got it at rest");
       }},
      // Drawn lifted (held, or not yet settled) and jiggling: answers only the
      // drawing shows.
      {"expect lifted NAME", When::Check,
       [](Runner& r, A a) {
         if (!(r.e().drawEffects.liftOf(*r.object(a.text("NAME")), r.e().time()) > 0))
           r.fail("expected \"" + excerpt(a.text("NAME")) + "\" drawn lifted, got it resting");
       }},
      {"expect jiggling NAME", When::Check,
       [](Runner& r, A a) {
         if (!r.e().drawEffects.jiggling(*r.object(a.text("NAME")), r.e().time()))
           r.fail("expected \"" + excerpt(a.text("NAME")) + "\" jiggling, got it still");
       }},
      {"expect log [info|warning|error] TEXT", When::Check,
       [](Runner& r, A a) { r.expectLog(a.text("TEXT"), logLevel(a)); }},
      {"expect nolog TEXT", When::Check, [](Runner& r, A a) { r.expectNoLog(a.text("TEXT")); }},
      {"expect url TEXT", When::Check,
       [](Runner& r, A a) {
         auto& urls = r.e().system.openedUrls();
         if (urls.empty()) r.fail("expected a URL containing " + excerpt(a.text("TEXT")) + ", got none");
         if (urls.back().find(a.text("TEXT")) == std::string::npos)
           r.fail("expected a URL containing " + excerpt(a.text("TEXT")) + ", got another one");
       }},
      {"expect quit", When::Check,
       [](Runner& r, A) {
         if (!r.e().system.quitRequested()) r.fail("expected the app to quit, got it running");
       }},
  };
  return rows;
}

const std::vector<CommandDef>& commands() {
  // Built once, on first use, and never changed. Each parsed Command keeps a pointer to its row,
  // so the rows must stay where they are.
  static const std::vector<CommandDef> rows = table();
  return rows;
}

// The row named by the first words of a line; `error` says why there is none.
const CommandDef* findRow(const std::vector<std::string>& w, std::string& error) {
  std::string others;
  for (auto& row : commands()) {
    if (row.name[0] != w[0]) continue;
    if (row.name.size() == 1) return &row;
    if (w.size() > 1 && w[1] == row.name[1]) return &row;
    others += (others.empty() ? "" : ", ") + row.name[1];
  }
  if (others.empty()) error = "unknown command \"" + excerpt(w[0]) + "\"";
  else error = "unknown " + w[0] + " \"" + excerpt(w.size() > 1 ? w[1] : "") + "\"; known: " + others;
  return nullptr;
}

}  // namespace

// --- [parse and run] -------------------------------------------------------------

bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
  out.file = file;
  int n = 0;
  bool started = false;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(n) + ": " + what;
    return false;
  };
  // Sized before it is split, so that a huge file costs no more than itself.
  if (text.size() > kMaxScriptBytes)
    return fail("a script of " + std::to_string(text.size()) + " bytes; at most " + std::to_string(kMaxScriptBytes) +
                " (1 MiB)");
  std::string_view rest = text;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";  // written by editors that mark UTF-8
  if (rest.substr(0, kByteOrderMark.size()) == kByteOrderMark) rest.remove_prefix(kByteOrderMark.size());
  while (!rest.empty()) {
    ++n;
    size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    rest.remove_prefix(eol == std::string_view::npos ? rest.size() : eol + 1);
    if (line.size() > kMaxLineBytes)
      return fail("a line of " + std::to_string(line.size()) + " bytes; at most " + std::to_string(kMaxLineBytes));
    // Would end a word early where the text is handed on as a C string.
    if (line.find('\0') != std::string_view::npos) return fail("a NUL byte: a script is text");
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on Windows
    Command c;
    c.line = n;
    std::string err;
    if (!split(std::string(line), c.words, err)) return fail(err);
    if (c.words.empty()) continue;
    c.def = findRow(c.words, err);
    if (!c.def) return fail(err);
    std::string got;
    for (auto& w : c.words) got += (got.empty() ? "" : " ") + w;
    if (!match(c.def->tokens, 0, c.words, c.def->name.size(), c.args))
      return fail("expected " + c.def->usage + ", got \"" + excerpt(got) + "\"");
    if (c.def->check)
      if (std::string why = c.def->check(c.args); !why.empty()) return fail(why);
    switch (c.def->when) {
      case When::Start:
        if (started) return fail("the app is already started");
        started = true;
        break;
      case When::BeforeStart:
        if (started) return fail(c.words[0] + " must come before start");
        break;
      case When::Action:
      case When::Check:
        if (!started) return fail(c.words[0] + " before start");
        break;
      case When::Anytime: break;
    }
    if (c.def->plays) out.frames += c.def->plays(c.args);
    if (out.frames > kMaxScriptFrames)
      return fail("the script plays more than an hour of game time (" + std::to_string(kMaxScriptFrames) +
                  " frames at 60 a second)");
    out.commands.push_back(std::move(c));
  }
  if (out.commands.empty()) {
    n = 0;
    return fail("no commands: an empty script would pass without checking anything");
  }
  return true;
}

bool readScript(const std::string& file, Script& out, std::string& error) {
  std::string text;
  if (platform::readFile(file, platform::kMaxScriptFileBytes, text, error) != platform::FileRead::Ok)
    return error = file + ":0: " + error, false;
  return parseScript(file, text, out, error);
}

RunResult runScript(const Script& s, const Options& base, const ScreenshotFn& screenshot) {
  return Runner(s, base, screenshot).run();
}

std::string describeExit(int status) {
  // Takes the raw status from waitpid, not an exit code. The signal number can only be read once
  // WIFSIGNALED holds, and strsignal may return null, in which case the number stands alone.
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (!WIFSIGNALED(status)) return "stopped";
  int sig = WTERMSIG(status);
  const char* name = strsignal(sig);
  return "killed by signal " + std::to_string(sig) + (name ? std::string(" (") + name + ")" : "");
}

std::optional<int> runInChild(const std::function<int()>& play) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) return std::cerr << "cannot start a process: " << std::strerror(errno) << "\n", std::nullopt;
  if (pid == 0) {
    // Whatever happens, the child never returns into its caller's loop,
    // which would go on to run the parent's remaining work a second time.
    int code = 1;
    try {
      code = play();
    } catch (const std::exception& e) {
      std::cerr << "stopped by an exception: " << e.what() << "\n";
    } catch (...) {
      std::cerr << "stopped by an exception\n";
    }
    std::exit(code);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

namespace {
bool hasScreenshot(const Script& s) {
  for (auto& c : s.commands)
    if (c.def->name[0] == "screenshot") return true;
  return false;
}
}  // namespace

int runPlaythroughs(const std::vector<std::string>& files, const Options& base, const ScreenshotFn& screenshot) {
  int worst = 0;
  for (auto& f : files) {
    Script s;
    std::string err;
    if (!readScript(f, s, err)) {
      std::cerr << err << "\n";
      worst = 2;
      continue;
    }
    // Made here, once for all the scripts, not in each script's own process.
    if (screenshot && !base.noPixels && hasScreenshot(s)) screenshotFolder(base, err);
    std::optional<int> status = runInChild([&] { return int(runScript(s, base, screenshot)); });
    bool exited = status && WIFEXITED(*status);
    int code = exited ? WEXITSTATUS(*status) : 1;
    if (code == 0) std::cout << "ok   " << f << "\n";
    else if (exited) std::cout << "FAIL " << f << "\n";
    else std::cout << "FAIL " << f << ": " << (status ? describeExit(*status) : "not run") << "\n";
    if (code == 2 || (code == 1 && worst == 0)) worst = code;
  }
  return worst;
}

}  // namespace app
