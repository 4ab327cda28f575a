// The game in a browser page: a canvas filling the screen in portrait,
// touch and mouse as the one pointer, the phone's Back through the page's
// history, a pause while the page is hidden, and unlocks kept in /data (the
// browser's storage, mounted by the page before this starts).
//
// The page may pass --scene N (start there) and --after SECONDS (run that
// long, then hold still: what a screenshot of the same moment compares).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/app.h"
#include "platform/audio_mix.h"
#include "platform/draw.h"
#include "platform/sprite.h"
#include "platform/web/gl_draw.h"
#include "platform/web/web_sound.h"

namespace platform::web {
int synthesiseSounds(const std::string& params, const std::string& outDir);
}

namespace {

using platform::Engine;
using platform::Vec2;

constexpr const char* kCanvas = "#canvas";
constexpr platform::Tint kLetterbox{46, 36, 52, 255};
constexpr int kMaxStepsPerLoop = 4;

struct Page {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<platform::web::GlDraw> draw;
  std::unique_ptr<platform::SceneDraw> scene;
  std::unique_ptr<platform::web::WebSound> sound;
  std::unique_ptr<platform::AudioMix> audio;
  int w = 1, h = 1;         // canvas pixels
  double cssW = 1, cssH = 1;
  double last = 0, carry = 0;
  bool visible = true, stopped = false, soundsMade = false, backHeld = false;
  long holdAfter = -1, steps = 0, drawn = 0;
  int firstScene = 0;
  enum class Holder { None, Mouse, Finger } holder = Holder::None;
  long finger = 0;
};
Page page;

// The test page and the browser test read these.
// After the first frame the page reads the rest of the art.
EM_JS(void, reportFrame, (int scene, int drawn, int steps), {
  var s = Module.sugarplum || (Module.sugarplum = {});
  if (!s.firstFrameAt) {
    s.firstFrameAt = performance.now();
    if (typeof SugarplumArt !== "undefined") SugarplumArt.readRest();
  }
  s.scene = scene; s.drawn = drawn; s.steps = steps;
});
EM_JS(void, reportStore, (const char* json), { (Module.sugarplum || (Module.sugarplum = {})).prefs = JSON.parse(UTF8ToString(json)); });
EM_JS(void, reportWhere, (int found, double x, double y, int active, double scale, int onscreen), {
  Module.sugarplum.where = found ? {x: x, y: y, active: !!active, scale: scale, onscreen: !!onscreen} : null;
});

// Back: one history entry of our own; leaving it is the Back key.
EM_JS(void, watchHistory, (), {
  history.pushState({sugarplum: 1}, "");
  window.addEventListener('popstate', function() {
    Module._sugarplum_back();
    history.pushState({sugarplum: 1}, "");
  });
});

// Leaving: back past our own history entry. Opened with nothing before it
// (a home-screen start), the page stays: the game then starts afresh.
EM_JS(void, leavePage, (), {
  history.go(-2);
  setTimeout(function() { location.reload(); }, 1000);
});

EM_JS(int, artReady, (), { return typeof SugarplumArt === "undefined" || SugarplumArt.complete() ? 1 : 0; });

void fitCanvas() {
  emscripten_get_element_css_size(kCanvas, &page.cssW, &page.cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  int w = std::max(1, int(page.cssW * ratio + 0.5)), h = std::max(1, int(page.cssH * ratio + 0.5));
  if (w != page.w || h != page.h) {
    emscripten_set_canvas_element_size(kCanvas, w, h);
    page.w = w, page.h = h;
  }
}

// The canvas fills the page from its top-left corner, so page coordinates
// are canvas coordinates.
Vec2 toLogical(double cssX, double cssY) {
  Engine& e = *page.engine;
  Vec2 out{float(cssX * page.w / std::max(1.0, page.cssW)), float(cssY * page.h / std::max(1.0, page.cssH))};
  return platform::outputToView(platform::fitView(page.w, page.h, e.camera.screenSize), e.camera.screenSize, out);
}

// A world point in CSS pixels of the page.
void reportPoint(bool found, platform::Vec3 world, bool active, float scale, bool onscreen) {
  Engine& e = *page.engine;
  platform::ViewRect v = platform::fitView(page.w, page.h, e.camera.screenSize);
  Vec2 px = platform::viewToRect(v, e.camera.screenSize, e.camera.worldToScreen(world));
  double toCss = page.cssW / std::max(1, page.w);
  reportWhere(found, (px.x + v.x) * toCss, (px.y + v.y) * toCss, active, scale, onscreen);
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* ev, void*) {
  for (int i = 0; i < ev->numTouches; ++i) {
    const EmscriptenTouchPoint& t = ev->touches[i];
    if (!t.isChanged) continue;
    Vec2 at = toLogical(t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (page.holder != Page::Holder::None) continue;  // a second finger
      page.holder = Page::Holder::Finger;
      page.finger = t.identifier;
      page.engine->inputFeed.pointer(true, at);
      continue;
    }
    if (page.holder != Page::Holder::Finger || t.identifier != page.finger) continue;
    bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    if (up) page.holder = Page::Holder::None;
    page.engine->inputFeed.pointer(!up, at);
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made from touches
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* ev, void*) {
  if (page.holder == Page::Holder::Finger) return EM_TRUE;
  Vec2 at = toLogical(ev->clientX, ev->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    page.engine->inputFeed.pointer(page.holder == Page::Holder::Mouse, at);
    return EM_TRUE;
  }
  if (ev->button != 0) return EM_FALSE;
  bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  if (down == (page.holder == Page::Holder::Mouse)) return EM_TRUE;
  page.holder = down ? Page::Holder::Mouse : Page::Holder::None;
  page.engine->inputFeed.pointer(down, at);
  return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* ev, void*) {
  if (std::string(ev->key) != "Escape" || ev->repeat) return EM_FALSE;
  page.engine->inputFeed.key(platform::kKeyBack, type == EMSCRIPTEN_EVENT_KEYDOWN);
  return EM_TRUE;
}

void setVisible(bool on) {
  if (on == page.visible) return;
  page.visible = on;
  page.engine->setFocused(on);
  page.holder = Page::Holder::None;
  if (page.audio) page.audio->suspend(!on);
  if (page.sound) page.sound->silence(!on);
  page.last = emscripten_get_now();  // the time away is not played
  page.carry = 0;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* ev, void*) {
  setVisible(!ev->hidden);
  return EM_FALSE;
}

void runSteps() {
  double now = emscripten_get_now();
  page.carry += (now - page.last) / 1000.0;
  page.last = now;
  int n = 0;
  for (; page.carry >= Engine::kFixedStep && n < kMaxStepsPerLoop; ++n) {
    if (page.holdAfter >= 0 && page.steps >= page.holdAfter) break;
    page.engine->frame();
    ++page.steps;
    if (page.backHeld) page.engine->inputFeed.key(platform::kKeyBack, false), page.backHeld = false;
    page.carry -= Engine::kFixedStep;
  }
  if (n == kMaxStepsPerLoop) page.carry = std::min(page.carry, double(Engine::kFixedStep));
  if (n > 0 && page.audio) page.audio->sync();
}

std::string storeText() {
  std::string s = "{";
  for (auto& [k, v] : page.engine->store().all()) s += (s.size() > 1 ? ",\"" : "\"") + k + "\":" + std::to_string(v);
  return s + "}";
}

// The sounds are synthesised after the first frame is up (the catalogue of
// their lengths ships with the data, so the game's timing needs no wait).
// Browsers keep audio suspended until the first touch in any case.
void makeSounds() {
  page.soundsMade = true;
  if (platform::web::synthesiseSounds("/assets/sounds/sounds.json", "/gen") != 0) {
    emscripten_log(EM_LOG_ERROR, "sugarplum: the sounds could not be made");
    return;
  }
  page.sound = std::make_unique<platform::web::WebSound>();
  if (page.sound->available()) page.audio = std::make_unique<platform::AudioMix>(*page.engine, *page.sound);
  if (page.audio && !page.visible) page.audio->suspend(true);
  if (!page.visible) page.sound->silence(true);
  page.last = emscripten_get_now();  // the time it took is not played
}

void tick() {
  if (page.stopped) return;
  if (page.drawn > 0 && !page.soundsMade) makeSounds();
  if (page.visible) runSteps();
  if (page.engine->system.quitRequested()) {
    page.stopped = true;
    emscripten_cancel_main_loop();
    leavePage();
    return;
  }
  // Another scene waits for the page to have read all the art (the first
  // scene's comes first).
  if (page.engine->sceneIndex() != page.firstScene && !artReady()) return;
  fitCanvas();
  page.draw->setOutput(page.w, page.h);
  page.draw->clearOutput(kLetterbox);
  page.scene->draw(*page.engine, platform::fitView(page.w, page.h, page.engine->camera.screenSize));
  reportFrame(page.engine->sceneIndex(), int(++page.drawn), int(page.steps));
}

// From the page's address, so anything may come. A value the game cannot
// use is refused with a message, as on the desktop, but the page plays on:
// from the menu, or without the hold.
void refuse(const std::string& option, const std::string& value, const char* expected, const char* instead) {
  emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "sugarplum: %s expects %s, got \"%s\"; %s", option.c_str(), expected,
                 value.c_str(), instead);
}

bool openCanvas() {
  EmscriptenWebGLContextAttributes a;
  emscripten_webgl_init_context_attributes(&a);
  a.majorVersion = 2;
  a.alpha = EM_FALSE;
  a.depth = EM_FALSE;
  a.stencil = EM_FALSE;
  a.antialias = EM_FALSE;
  a.preserveDrawingBuffer = EM_TRUE;  // so a screenshot reads what was shown
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
  if (ctx <= 0) return false;
  emscripten_webgl_make_context_current(ctx);
  return true;
}

}  // namespace

extern "C" {
// The key is let go after the next frame, so the game sees it held.
EMSCRIPTEN_KEEPALIVE void sugarplum_back() {
  if (!page.engine) return;
  page.engine->inputFeed.key(platform::kKeyBack, true);
  page.backHeld = true;
}
// For the browser test, into Module.sugarplum.where: where a finger meets
// the object on the page (the centre of its sprite's part on the screen, as
// a playthrough's tap aims), else its position with onscreen false.
EMSCRIPTEN_KEEPALIVE void sugarplum_where(const char* name) {
  platform::GameObject* o = page.engine ? page.engine->findAny(name) : nullptr;
  if (!o) return reportWhere(0, 0, 0, 0, 0, 0);
  std::optional<platform::Vec3> at = platform::fingerPoint(page.engine->camera, *o);
  platform::Vec3 p = at ? *at : o->position();
  reportPoint(true, {p.x, p.y, 0}, o->activeInHierarchy(), o->localScale().x, at.has_value());
}
EMSCRIPTEN_KEEPALIVE void sugarplum_point(float x, float y) {
  if (page.engine) reportPoint(true, {x, y, 0}, true, 1, page.engine->camera.visible().contains(x, y));
}
EMSCRIPTEN_KEEPALIVE void sugarplum_visible(int on) { setVisible(on != 0); }
// The saved unlocks as JSON, into Module.sugarplum.prefs.
EMSCRIPTEN_KEEPALIVE void sugarplum_stored() {
  if (page.engine) reportStore(storeText().c_str());
}
}

int main(int argc, char** argv) {
  int scene = 0;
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
      if (!v.empty() && *end == 0 && t >= 0 && t <= 600) page.holdAfter = long(t * 60 + 0.5);
      else refuse(k, v, "seconds from 0 to 600", "the game runs on");
    }
  }
  app::Options o = app::defaultOptions();
  o.dataDir = "/assets";
  o.generatedDir = "/gen";
  o.storeDir = "/data";
  o.headless = false;
  std::string err;
  page.engine = app::makeEngine(o, err);
  if (page.engine && scene != 0 && !(err = page.engine->loadScene(scene)).empty()) {
    emscripten_log(EM_LOG_CONSOLE | EM_LOG_WARN, "sugarplum: %s; starting in the menu", err.c_str());
    scene = 0;
  }
  if (page.engine && scene == 0) err = page.engine->loadScene(0);
  if (!page.engine || !err.empty()) {
    emscripten_log(EM_LOG_ERROR, "sugarplum: %s", err.c_str());
    return 1;
  }
  page.firstScene = scene;
  page.engine->log.setEchoErrors(true);
  if (!openCanvas()) {
    emscripten_log(EM_LOG_ERROR, "sugarplum: this browser has no WebGL 2");
    return 1;
  }
  page.draw = std::make_unique<platform::web::GlDraw>();
  page.scene = std::make_unique<platform::SceneDraw>(*page.draw);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, onTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
  watchHistory();
  page.last = emscripten_get_now();
  emscripten_set_main_loop(tick, 0, false);
  return 0;
}
