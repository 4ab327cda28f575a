#include "app/playthrough.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "frame/game_manager.h"
#include "platform/scene_data.h"

namespace app {

using platform::Engine;
using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

namespace {

// Commands, their argument counts (min, max) and whether they run frames.
struct CommandShape {
  int min, max;
  bool action;  // needs a started app
};
const std::map<std::string, CommandShape>& commandShapes() {
  static const std::map<std::string, CommandShape> m = {
      {"start", {0, 1, false}},   {"prefs", {2, 2, false}},   {"online", {0, 0, false}},
      {"offline", {0, 0, false}}, {"video", {1, 1, false}},   {"reward", {1, 1, false}},
      {"wait", {1, 1, true}},     {"frames", {1, 1, true}},   {"tap", {1, 2, true}},
      {"press", {1, 2, true}},    {"move", {2, 3, true}},     {"release", {0, 0, true}},
      {"drag", {3, 5, true}},     {"rub", {4, 6, true}},      {"swipe", {1, 1, true}},
      {"back", {0, 1, true}},     {"call", {2, 3, true}},     {"expect", {1, 8, true}},
      {"screenshot", {1, 1, true}},
  };
  return m;
}

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end && *end == 0;
}
bool isInt(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtol(s.c_str(), &end, 10);
  return end && *end == 0;
}
float num(const std::string& s) { return std::strtof(s.c_str(), nullptr); }

// Splits a line into words; "quoted words" keep their spaces.
bool split(const std::string& line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return error = "unterminated quote", false;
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

}  // namespace

bool parseScript(const std::string& file, const std::string& text, Script& out, std::string& error) {
  out.file = file;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  bool started = false;
  auto fail = [&](const std::string& what) {
    error = file + ":" + std::to_string(n) + ": " + what;
    return false;
  };
  while (std::getline(in, line)) {
    ++n;
    Command c{n, {}};
    std::string err;
    if (!split(line, c.words, err)) return fail(err);
    if (c.words.empty()) continue;
    auto it = commandShapes().find(c.words[0]);
    if (it == commandShapes().end()) return fail("unknown command \"" + c.words[0] + "\"");
    int argc = int(c.words.size()) - 1;
    if (argc < it->second.min || argc > it->second.max) return fail("wrong number of arguments for " + c.words[0]);
    const std::string& w = c.words[0];
    if (w == "start") {
      if (started) return fail("the app is already started");
      if (argc == 1 && !isInt(c.words[1])) return fail("start takes a scene index");
      started = true;
    } else if (w == "prefs") {
      if (started) return fail("prefs must come before start");
      if (!isInt(c.words[2])) return fail("prefs takes KEY INT");
    } else if (it->second.action && !started) {
      return fail(w + " before start");
    }
    if ((w == "wait" || w == "frames") && !isNumber(c.words[1])) return fail(w + " takes a number");
    if (w == "video" && c.words[1] != "ready" && c.words[1] != "unready") return fail("video ready | unready");
    if (w == "reward" && c.words[1] != "finished" && c.words[1] != "skipped" && c.words[1] != "failed")
      return fail("reward finished | skipped | failed");
    if (w == "swipe" && c.words[1] != "left" && c.words[1] != "right") return fail("swipe left | right");
    if (w == "move" && (!isNumber(c.words[1]) || !isNumber(c.words[2]) || (argc == 3 && !isNumber(c.words[3]))))
      return fail("move X Y [SECONDS]");
    if (w == "back" && argc == 1 && !isNumber(c.words[1])) return fail("back [SECONDS]");
    if (w == "call" && argc == 3 && !isInt(c.words[3])) return fail("call NAME OP [INT]");
    if (w == "expect") {
      static const std::map<std::string, std::pair<int, int>> kinds = {
          {"scene", {1, 1}},   {"exists", {1, 1}},   {"missing", {1, 1}},  {"active", {1, 1}},
          {"inactive", {1, 1}}, {"state", {2, 2}},   {"prefs", {2, 2}},    {"position", {3, 5}},
          {"scale", {4, 5}},   {"rotation", {2, 3}}, {"sprite", {2, 2}},   {"order", {2, 2}},
          {"alpha", {2, 3}},   {"enabled", {1, 1}},  {"disabled", {1, 1}}, {"log", {1, 2}},
          {"nolog", {1, 1}},   {"url", {1, 1}},      {"quit", {0, 0}},
          {"volume", {2, 3}},  {"playing", {1, 1}},
      };
      auto k = kinds.find(c.words[1]);
      if (k == kinds.end()) return fail("unknown expectation \"" + c.words[1] + "\"");
      int a = argc - 1;
      if (a < k->second.first || a > k->second.second) return fail("wrong number of arguments for expect " + c.words[1]);
      if (c.words[1] == "log" && a == 2 && c.words[2] != "info" && c.words[2] != "warning" && c.words[2] != "error")
        return fail("expect log [info|warning|error] TEXT");
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

namespace {

struct Failure {
  std::string text;
};

class Runner {
 public:
  Runner(const Script& s, const Options& base, const ScreenshotFn& shot) : s_(s), opts_(base), shot_(shot) {}

  RunResult run() {
    try {
      for (auto& c : s_.commands) {
        line_ = c.line;
        exec(c);
        if (!opts_.stepShots.empty() && engine_ && shot_ && commandShapes().at(c.words[0]).action && c.words[0] != "expect")
          stepShot(c);
      }
    } catch (const Failure& f) {
      std::cerr << s_.file << ":" << line_ << ": " << f.text << "\n";
      return malformed_ ? RunResult::Malformed : RunResult::Failed;
    }
    return RunResult::Passed;
  }

 private:
  [[noreturn]] void fail(const std::string& text) { throw Failure{text}; }
  [[noreturn]] void bad(const std::string& text) {
    malformed_ = true;
    throw Failure{text};
  }

  void stepShot(const Command& c) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(opts_.stepShots) / fs::path(s_.file).stem();
    fs::create_directories(dir);
    char name[64];
    std::snprintf(name, sizeof name, "%04d-%s.png", c.line, c.words[0].c_str());
    std::string err;
    shot_(*engine_, (dir / name).string(), err);
  }

  Engine& e() {
    if (!engine_) bad("the app is not started");
    return *engine_;
  }

  void frames(int n) {
    for (int i = 0; i < n && !e().system.quitRequested(); ++i) e().frame();
  }
  static int framesFor(float seconds) { return std::max(0, int(std::lround(seconds * 60.0))); }

  void pointer(bool down, Vec3 world) {
    pos_ = world;
    e().input.setPointer(down, e().camera.worldToScreen(world));
  }

  // A TARGET: NAME, or X Y as two words starting at `i`.
  Vec3 target(const std::vector<std::string>& w, size_t& i) {
    if (i + 1 < w.size() && isNumber(w[i]) && isNumber(w[i + 1])) {
      Vec3 p{num(w[i]), num(w[i + 1]), 0};
      i += 2;
      return p;
    }
    GameObject* o = e().findAny(w[i]);
    if (!o) fail("expected object \"" + w[i] + "\" to exist, got none");
    ++i;
    if (auto* r = o->get<platform::SpriteRenderer>(); r && !r->sprite().empty()) {
      Vec3 c = r->bounds().center();
      return {c.x, c.y, 0};
    }
    Vec3 p = o->position();
    return {p.x, p.y, 0};
  }

  void start(int scene) {
    std::string err;
    engine_ = makeEngine(opts_, err);
    if (!engine_) bad(err);
    for (auto& [k, v] : prefs_) engine_->store().setInt(k, v);
    applySettings();
    err = engine_->loadScene(scene);
    if (!err.empty()) fail("expected scene " + std::to_string(scene) + " to load, got: " + err);
    logMark_ = 0;
  }

  void applySettings() {
    if (!engine_) return;
    engine_->system.setReachabilityOverride(online_);
    engine_->adScript = ads_;
  }

  void exec(const Command& c) {
    const auto& w = c.words;
    const std::string& cmd = w[0];
    size_t argc = w.size() - 1;
    if (cmd == "start") return start(argc ? std::atoi(w[1].c_str()) : 0);
    if (cmd == "prefs") return void(prefs_.emplace_back(w[1], std::atoi(w[2].c_str())));
    if (cmd == "online" || cmd == "offline") return online_ = cmd == "online", applySettings();
    if (cmd == "video") return ads_.videoReady = w[1] == "ready", applySettings();
    if (cmd == "reward") {
      ads_.reward = w[1] == "finished"  ? platform::ShowResult::Finished
                    : w[1] == "skipped" ? platform::ShowResult::Skipped
                                        : platform::ShowResult::Failed;
      return applySettings();
    }
    if (cmd == "wait") return frames(framesFor(num(w[1])));
    if (cmd == "frames") return frames(std::atoi(w[1].c_str()));
    if (cmd == "tap" || cmd == "press") {
      size_t i = 1;
      Vec3 p = target(w, i);
      pointer(true, p);
      frames(1);
      if (cmd == "tap") pointer(false, p), frames(1);
      return;
    }
    if (cmd == "move") return move({num(w[1]), num(w[2]), 0}, argc == 3 ? num(w[3]) : 0.5f);
    if (cmd == "release") return pointer(false, pos_), frames(1);
    if (cmd == "drag") {
      size_t i = 1;
      Vec3 p = target(w, i);
      if (w.size() - i < 2 || w.size() - i > 3 || !isNumber(w[i]) || !isNumber(w[i + 1]))
        bad("drag TARGET X Y [SECONDS]");
      float secs = w.size() - i == 3 ? num(w[i + 2]) : 0.5f;
      pointer(true, p);
      frames(1);
      move({num(w[i]), num(w[i + 1]), 0}, secs);
      pointer(false, pos_);
      frames(1);
      return;
    }
    if (cmd == "rub") return rub(w);
    if (cmd == "swipe") {
      auto& cam = e().camera;
      Vec3 centre = cam.screenToWorld({cam.screenSize.x / 2, cam.screenSize.y / 2, 0});
      float dx = 0.3f * cam.worldWidth() * (w[1] == "left" ? -1 : 1);
      pointer(true, centre);
      frames(1);
      move({centre.x + dx, centre.y, 0}, 0.2f);
      pointer(false, pos_);
      frames(1);
      return;
    }
    if (cmd == "back") {
      int n = argc ? std::max(1, framesFor(num(w[1]))) : 1;
      e().input.setKey(platform::kKeyBack, true);
      frames(n);
      e().input.setKey(platform::kKeyBack, false);
      frames(1);
      return;
    }
    if (cmd == "call") return call(w);
    if (cmd == "screenshot") {
      std::string err;
      // The demo keeps every picture in its own folder, wherever it runs from.
      // A test run sends pictures to its own folder rather than over the
      // ones kept in docs/.
      std::string path = w[1];
      const char* redirect = std::getenv("SUGARPLUM_SCREENSHOT_DIR");
      std::string dir = !opts_.stepShots.empty() ? opts_.stepShots : redirect ? redirect : "";
      if (!dir.empty()) {
        std::filesystem::create_directories(dir);
        path = (std::filesystem::path(dir) / std::filesystem::path(w[1]).filename()).string();
      }
      if (!shot_) fail("expected a renderer for screenshots, got a build without one");
      if (!shot_(e(), path, err)) fail("expected a screenshot in " + path + ", got: " + err);
      return;
    }
    if (cmd == "expect") return expect(w);
    bad("unknown command " + cmd);
  }

  void move(Vec3 to, float seconds) {
    Vec3 from = pos_;
    int n = std::max(1, framesFor(seconds));
    for (int i = 1; i <= n; ++i) {
      pointer(true, platform::lerp(from, to, float(i) / float(n)));
      frames(1);
    }
  }

  void rub(const std::vector<std::string>& w) {
    size_t i = 1;
    Vec3 p = target(w, i);
    if (w.size() - i != 3 || !isNumber(w[i]) || !isNumber(w[i + 1]) || !isNumber(w[i + 2]))
      bad("rub TARGET DX DY SECONDS");
    Vec3 d{num(w[i]), num(w[i + 1]), 0};
    float seconds = num(w[i + 2]);
    pointer(true, p);
    frames(1);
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
    pointer(false, pos_);
    frames(1);
  }

  void call(const std::vector<std::string>& w) {
    std::optional<int> arg;
    if (w.size() == 4) arg = std::atoi(w[3].c_str());
    std::string name = w[1], op = w[2];
    bool ok = false;
    e().callInPointerPhase([&] {
      if (GameObject* o = e().findAny(name))
        ok = e().invoke(o, op, arg);
      else
        ok = e().invokeOnType(name, op, arg);
    });
    frames(1);
    if (!ok) fail("expected \"" + name + "\" to offer " + op + ", got none");
  }

  GameObject* object(const std::string& name) {
    GameObject* o = e().findAny(name);
    if (!o) fail("expected object \"" + name + "\" to exist, got none");
    return o;
  }

  static std::string fmt(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4g", double(v));
    return b;
  }

  void near(const std::string& what, float got, const std::string& want, float tol, bool angle = false) {
    if (want == "_") return;
    if (!isNumber(want)) bad("expected a number or _, got " + want);
    float diff = angle ? std::fabs(platform::deltaDegrees(got, num(want))) : std::fabs(got - num(want));
    if (diff > tol) fail("expected " + what + " " + want + ", got " + fmt(got));
  }

  void expect(const std::vector<std::string>& w) {
    const std::string& k = w[1];
    auto tolAt = [&](size_t i, float def) { return i < w.size() ? num(w[i]) : def; };
    if (k == "scene") {
      int got = e().sceneIndex();
      if (got != std::atoi(w[2].c_str())) fail("expected scene " + w[2] + ", got " + std::to_string(got));
    } else if (k == "exists") {
      object(w[2]);
    } else if (k == "missing") {
      if (e().findAny(w[2])) fail("expected \"" + w[2] + "\" to be missing, got it");
    } else if (k == "active" || k == "inactive") {
      bool got = object(w[2])->activeInHierarchy();
      if (got != (k == "active")) fail("expected \"" + w[2] + "\" " + k + ", got " + (got ? "active" : "inactive"));
    } else if (k == "state") {
      auto* f = frame::GameManager::field(w[2]);
      if (!f) bad("unknown state field " + w[2]);
      auto& g = frame::GameManager::Instance();
      std::string got = std::visit(
          [&](auto m) -> std::string {
            if constexpr (std::is_same_v<decltype(m), bool frame::GameManager::*>)
              return g.*m ? "true" : "false";
            else
              return std::to_string(g.*m);
          },
          f->member);
      if (got != w[3]) fail("expected " + w[2] + " " + w[3] + ", got " + got);
    } else if (k == "prefs") {
      int got = e().store().getInt(w[2]);
      if (got != std::atoi(w[3].c_str())) fail("expected prefs " + w[2] + " " + w[3] + ", got " + std::to_string(got));
    } else if (k == "position") {
      Vec3 p = object(w[2])->position();
      float tol = tolAt(6, 0.01f);
      near(w[2] + " x", p.x, w[3], tol);
      near(w[2] + " y", p.y, w[4], tol);
      if (w.size() > 5) near(w[2] + " z", p.z, w[5], tol);
    } else if (k == "scale") {
      Vec3 s = object(w[2])->localScale();
      float tol = tolAt(6, 0.01f);
      near(w[2] + " scale x", s.x, w[3], tol);
      near(w[2] + " scale y", s.y, w[4], tol);
      near(w[2] + " scale z", s.z, w[5], tol);
    } else if (k == "rotation") {
      near(w[2] + " rotation", object(w[2])->euler().z, w[3], tolAt(4, 0.01f), true);
    } else if (k == "sprite" || k == "order" || k == "alpha") {
      auto* r = object(w[2])->get<platform::SpriteRenderer>();
      if (!r) fail("expected \"" + w[2] + "\" to have a sprite, got none");
      if (k == "sprite" && r->sprite() != w[3]) fail("expected sprite " + w[3] + ", got " + r->sprite());
      if (k == "order" && r->order() != std::atoi(w[3].c_str()))
        fail("expected order " + w[3] + ", got " + std::to_string(r->order()));
      if (k == "alpha") near(w[2] + " alpha", r->color().a, w[3], tolAt(4, 0.01f));
    } else if (k == "enabled" || k == "disabled") {
      auto* b = object(w[2])->get<platform::Button>();
      if (!b) fail("expected \"" + w[2] + "\" to have a button, got none");
      if (b->interactable != (k == "enabled"))
        fail("expected \"" + w[2] + "\" " + k + ", got " + (b->interactable ? "enabled" : "disabled"));
    } else if (k == "log" || k == "nolog") {
      expectLog(w);
    } else if (k == "url") {
      auto& urls = e().system.openedUrls();
      if (urls.empty()) fail("expected a URL containing " + w[2] + ", got none");
      if (urls.back().find(w[2]) == std::string::npos) fail("expected a URL containing " + w[2] + ", got another one");
    } else if (k == "volume" || k == "playing") {
      auto* a = object(w[2])->get<platform::AudioSource>();
      if (!a) fail("expected \"" + w[2] + "\" to have an audio source, got none");
      if (k == "volume") near(w[2] + " volume", a->volume, w[3], tolAt(4, 0.01f));
      if (k == "playing" && !a->isPlaying()) fail("expected \"" + w[2] + "\" playing, got it silent");
    } else if (k == "quit") {
      if (!e().system.quitRequested()) fail("expected the app to quit, got it running");
    }
  }

  void expectLog(const std::vector<std::string>& w) {
    auto& log = e().log;
    const auto& lines = log.lines();
    size_t from = logMark_ > log.dropped() ? logMark_ - log.dropped() : 0;
    std::optional<platform::LogLevel> level;
    std::string text = w.back();
    if (w[1] == "log" && w.size() == 4)
      level = w[2] == "info" ? platform::LogLevel::Info
              : w[2] == "warning" ? platform::LogLevel::Warning : platform::LogLevel::Error;
    for (size_t i = from; i < lines.size(); ++i) {
      if (lines[i].text != text || (level && lines[i].level != *level)) continue;
      if (w[1] == "nolog") fail("expected no log \"" + text + "\", got it");
      logMark_ = log.dropped() + i + 1;
      return;
    }
    if (w[1] == "log") {
      std::string last = lines.empty() ? "nothing" : "\"" + lines.back().text + "\" last";
      fail("expected log \"" + text + "\", got " + last);
    }
  }

  const Script& s_;
  Options opts_;
  const ScreenshotFn& shot_;
  std::unique_ptr<Engine> engine_;
  std::vector<std::pair<std::string, int>> prefs_;
  std::optional<bool> online_ = true;
  platform::AdScript ads_;
  Vec3 pos_{};
  size_t logMark_ = 0;
  int line_ = 0;
  bool malformed_ = false;
};

}  // namespace

RunResult runScript(const Script& s, const Options& base, const ScreenshotFn& screenshot) {
  return Runner(s, base, screenshot).run();
}

int runPlaythroughs(const std::vector<std::string>& files, const Options& base, const ScreenshotFn& screenshot) {
  int worst = 0;
  for (auto& f : files) {
    std::ifstream in(f);
    if (!in) {
      std::cerr << f << ":0: cannot be read\n";
      worst = 2;
      continue;
    }
    std::stringstream text;
    text << in.rdbuf();
    Script s;
    std::string err;
    if (!parseScript(f, text.str(), s, err)) {
      std::cerr << err << "\n";
      worst = 2;
      continue;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) _exit(int(runScript(s, base, screenshot)));
    int status = 0;
    waitpid(pid, &status, 0);
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    if (code == 0) std::cout << "ok   " << f << "\n";
    else std::cout << "FAIL " << f << "\n";
    if (code == 2 || (code == 1 && worst == 0)) worst = code;
  }
  return worst;
}

}  // namespace app
