// sugarplum_web: the game in a browser page (platform/web/web_page.h), its
// unlocks kept in /data (the browser's storage, mounted by the page before
// this starts) and its sounds made from their parameters by the page's sound
// worker.
//
// The page may pass --scene N (start there) and --after SECONDS (run that
// long, then hold still: what a screenshot of the same moment compares).
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "app/app.h"
#include "platform/web/web_page.h"

namespace {

// From the page's address, so anything may come. A value the game cannot
// use is refused with a message, as on the desktop, but the page plays on:
// from the menu, or without the hold.
void refuse(const std::string& option, const std::string& value, const char* expected, const char* instead) {
  emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "sugarplum: %s expects %s, got \"%s\"; %s", option.c_str(), expected,
                 value.c_str(), instead);
}

}  // namespace

int main(int argc, char** argv) {
  int scene = 0;
  long holdAfter = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    char* end = nullptr;
    if (k == "--scene") {
      long n = std::strtol(v.c_str(), &end, 10);
      if (!v.empty() && *end == 0 && n >= 0 && n <= 1000) scene = int(n);
      else refuse(k, v, "a scene number", "starting in the menu");
    }
    if (k == "--after") {
      double t = std::strtod(v.c_str(), &end);
      if (!v.empty() && *end == 0 && t >= 0 && t <= 600) holdAfter = long(t * 60 + 0.5);
      else refuse(k, v, "seconds from 0 to 600", "the game runs on");
    }
  }
  app::Options o = app::defaultOptions();
  o.dataDir = "/assets";
  o.generatedDir = "/gen";
  o.storeDir = "/data";
  o.headless = false;
  std::string err;
  auto engine = app::makeEngine(o, err);
  if (engine && scene != 0 && !(err = engine->loadScene(scene)).empty()) {
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "sugarplum: %s; starting in the menu", err.c_str());
    scene = 0;
  }
  if (engine && scene == 0) err = engine->loadScene(0);
  if (!engine || !err.empty()) {
    emscripten_log(EM_LOG_ERROR, "sugarplum: %s", err.c_str());
    return 1;
  }
  if (holdAfter >= 0) engine->holdAt(holdAfter);
  engine->log.setEchoErrors(true);
  return platform::web::runPage(std::move(engine), {o.dataDir + "/sounds/sounds.json"}) ? 0 : 1;
}
