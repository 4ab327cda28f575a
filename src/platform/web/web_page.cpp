#include "platform/web/web_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/audio_mix.h"
#include "platform/draw.h"
#include "platform/sprite.h"
#include "platform/web/gl_draw.h"
#include "platform/web/web_sound.h"

namespace {

using platform::Engine;
using platform::Vec2;

constexpr const char* kCanvas = "#canvas";
constexpr platform::Tint kLetterbox{46, 36, 52, 255};
// Each scene's backdrop: on a phone taller or wider than the game it fills
// the bars too.
constexpr const char* kBackground = "Bg";

struct Page {
  std::unique_ptr<Engine> engine;
  platform::web::PageOptions options;
  std::unique_ptr<platform::web::GlDraw> draw;
  std::unique_ptr<platform::SceneDraw> scene;
  std::unique_ptr<platform::web::WebSound> sound;
  std::unique_ptr<platform::AudioMix> audio;
  int w = 1, h = 1;         // canvas pixels
  double cssW = 1, cssH = 1;
  double last = 0;          // ms, when the game last caught up with the clock
  bool visible = true, stopped = false, soundStarted = false, waiting = false;
  long drawn = 0;
  int firstScene = 0;
};
Page page;

// The test page and the browser test read these.
// After the first frame the page reads the rest of the art.
EM_JS(void, reportFrame, (int scene, int drawn, int steps), {
  var s = Module.sugarplum || (Module.sugarplum = {});
  if (!s.firstFrameAt) {
    s.firstFrameAt = performance.now();
    if (Module.sugarplumFirstFrame) Module.sugarplumFirstFrame();
    if (typeof SugarplumArt !== "undefined") SugarplumArt.readRest();
  }
  s.scene = scene; s.drawn = drawn; s.steps = steps;
});
EM_JS(void, reportStore, (const char* json, int unsaved), {
  var s = Module.sugarplum || (Module.sugarplum = {});
  s.prefs = JSON.parse(UTF8ToString(json));
  s.unsaved = !!unsaved;
});
EM_JS(void, reportAlbum, (int photos, int shown), {
  Module.sugarplum.album = {photos: photos, shown: shown};
});
EM_JS(void, reportWhere, (int found, double x, double y, int active, double scale, int onscreen, const char* sprite), {
  Module.sugarplum.where = found ? {x: x, y: y, active: !!active, scale: scale, onscreen: !!onscreen,
                                    sprite: UTF8ToString(sprite)} : null;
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

EM_JS(int, artReady, (int scene), {
  return typeof SugarplumArt === "undefined" || SugarplumArt.ready(scene) ? 1 : 0;
});
// The page's splash over the game while a scene waits for its pictures.
EM_JS(void, showWaiting, (int on, int scene), { if (Module.sugarplumWaiting) Module.sugarplumWaiting(!!on, scene); });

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
void reportPoint(bool found, platform::Vec3 world, bool active, float scale, bool onscreen,
                 const std::string& sprite = "") {
  Engine& e = *page.engine;
  platform::ViewRect v = platform::fitView(page.w, page.h, e.camera.screenSize);
  Vec2 px = platform::viewToRect(v, e.camera.screenSize, e.camera.worldToScreen(world));
  double toCss = page.cssW / std::max(1, page.w);
  reportWhere(found, (px.x + v.x) * toCss, (px.y + v.y) * toCss, active, scale, onscreen, sprite.c_str());
}

// Touch and mouse go to the feed as they come; it makes them one pointer.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* ev, void*) {
  platform::InputFeed& feed = page.engine->inputFeed;
  for (int i = 0; i < ev->numTouches; ++i) {
    const EmscriptenTouchPoint& t = ev->touches[i];
    if (!t.isChanged) continue;
    Vec2 at = toLogical(t.clientX, t.clientY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
      feed.touchDown(t.identifier, at);
    else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
      feed.touchMove(t.identifier, at);
    else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
      feed.touchUp(t.identifier, at);
    else
      feed.touchCancel(t.identifier);  // the system took it over: abandoned
  }
  // No scrolling, zooming or mouse events made from touches. A cancel
  // cannot be held back, and the browser complains at every attempt.
  return type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? EM_FALSE : EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* ev, void*) {
  Vec2 at = toLogical(ev->clientX, ev->clientY);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    page.engine->inputFeed.mouseMove(at);
    return EM_TRUE;
  }
  if (ev->button != 0) return EM_FALSE;
  page.engine->inputFeed.mouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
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
  // The engine lets go of a held press, drops input while away and keeps
  // none of the time not yet stepped.
  page.engine->setFocused(on);
  if (page.audio) page.audio->suspend(!on);
  if (page.sound) page.sound->silence(!on);
  page.last = emscripten_get_now();  // the time away is not played
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* ev, void*) {
  setVisible(!ev->hidden);
  return EM_FALSE;
}

void runSteps() {
  double now = emscripten_get_now();
  int steps = page.engine->advance((now - page.last) / 1000.0);
  page.last = now;
  if (steps > 0 && page.audio) page.audio->sync();
}

std::string storeText() {
  std::string s = "{";
  for (auto& [k, v] : page.engine->store().all()) s += (s.size() > 1 ? ",\"" : "\"") + k + "\":" + std::to_string(v);
  return s + "}";
}

// Browsers keep audio suspended until the first touch in any case. The
// sounds come from the worker; until one has come, what plays it is silent.
void startSound() {
  page.soundStarted = true;
  page.sound = std::make_unique<platform::web::WebSound>();
  if (page.sound->available()) {
    page.audio = std::make_unique<platform::AudioMix>(*page.engine, *page.sound);
    page.audio->takeSoundsAsMade();
    if (!page.visible) page.audio->suspend(true), page.sound->silence(true);
  }
  page.sound->makeSounds(page.options.soundParams);
}

// One made sound a frame at most: a buffer to fill, however many came.
void takeMadeSound() {
  if (!page.audio) return;
  std::string name;
  float peak = 1;
  if (platform::BackendSound* s = page.sound->takeMade(name, peak)) page.audio->soundMade(name, s, peak);
}

void tick() {
  if (page.stopped) return;
  if (page.drawn > 0 && !page.soundStarted) startSound();
  takeMadeSound();
  // Another scene waits for the page to have read its art (the first
  // scene's comes first, then the others' in their order), on the splash
  // rather than a frozen half-drawn frame, and its time does not run until
  // it shows.
  auto waitsForArt = [] {
    int scene = page.engine->sceneIndex();
    return scene != page.firstScene && !artReady(scene);
  };
  if (page.visible && !waitsForArt()) runSteps();
  if (page.engine->system.quitRequested()) {
    page.stopped = true;
    emscripten_cancel_main_loop();
    leavePage();
    return;
  }
  bool waiting = waitsForArt();
  if (waiting || page.waiting) showWaiting(waiting, page.engine->sceneIndex());  // the bar follows the reading
  // Touches on the splash are not kept for the scene behind it.
  if (waiting != page.waiting) page.engine->inputFeed.setPaused(waiting || !page.visible);
  page.waiting = waiting;
  if (waiting) {
    page.last = emscripten_get_now();
    return;
  }
  fitCanvas();
  page.draw->setOutput(page.w, page.h);
  platform::ViewRect view = platform::fitView(page.w, page.h, page.engine->camera.screenSize);
  page.scene->drawAround(*page.engine, view, {page.w, page.h, kBackground, kLetterbox});
  reportFrame(page.engine->sceneIndex(), int(++page.drawn), int(page.engine->frameCount()));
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
  // WebGL 2 has all the game draws with; turning on every extension the
  // browser offers costs a slow phone a tenth of a second at the start.
  a.enableExtensionsByDefault = EM_FALSE;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &a);
  if (ctx <= 0) return false;
  emscripten_webgl_make_context_current(ctx);
  return true;
}

}  // namespace

extern "C" {
// A press and its release: the feed lets one through a frame, so the game
// sees the key held for a frame.
EMSCRIPTEN_KEEPALIVE void sugarplum_back() {
  if (!page.engine) return;
  page.engine->inputFeed.key(platform::kKeyBack, true);
  page.engine->inputFeed.key(platform::kKeyBack, false);
}
// For the browser test, into Module.sugarplum.where: where a finger meets
// the object on the page (the centre of its sprite's part on the screen, as
// a playthrough's tap aims), else its position with onscreen false; and the
// sprite it shows (what a grown-up reads on the parents' gate).
EMSCRIPTEN_KEEPALIVE void sugarplum_where(const char* name) {
  platform::GameObject* o = page.engine ? page.engine->findAny(name) : nullptr;
  if (!o) return reportWhere(0, 0, 0, 0, 0, 0, "");
  std::optional<platform::Vec3> at = platform::fingerPoint(page.engine->camera, *o);
  platform::Vec3 p = at ? *at : o->position();
  auto* look = o->get<platform::SpriteRenderer>();
  reportPoint(true, {p.x, p.y, 0}, o->activeInHierarchy(), o->localScale().x, at.has_value(),
              look ? look->sprite() : "");
}
EMSCRIPTEN_KEEPALIVE void sugarplum_point(float x, float y) {
  if (page.engine) reportPoint(true, {x, y, 0}, true, 1, page.engine->camera.visible().contains(x, y));
}
EMSCRIPTEN_KEEPALIVE void sugarplum_visible(int on) { setVisible(on != 0); }
// For the browser test's replays: the game steps up to `frames` and holds
// there, so a replay plays the frames the desktop's runner plays however
// fast the machine is, and what a touch aims at stands still until it lands.
EMSCRIPTEN_KEEPALIVE void sugarplum_hold_at(double frames) {
  if (page.engine) page.engine->holdAt(long(frames));
}
// The saved unlocks as JSON, into Module.sugarplum.prefs, and whether a
// change is not known to be saved yet (.unsaved).
EMSCRIPTEN_KEEPALIVE void sugarplum_stored() {
  if (page.engine) reportStore(storeText().c_str(), page.engine->store().unsaved());
}
// The album's photos, and how many of them read back as pictures, into
// Module.sugarplum.album.
EMSCRIPTEN_KEEPALIVE void sugarplum_album() {
  if (!page.engine) return;
  int shown = 0;
  for (const platform::AlbumPhoto& p : page.engine->album().photos()) shown += page.engine->album().picture(p.id) ? 1 : 0;
  reportAlbum(int(page.engine->album().photos().size()), shown);
}
}

namespace platform::web {

bool runPage(std::unique_ptr<Engine> engine, PageOptions options) {
  if (!openCanvas()) {
    emscripten_log(EM_LOG_ERROR, "sugarplum: this browser has no WebGL 2");
    return false;
  }
  page.engine = std::move(engine);
  page.options = std::move(options);
  page.firstScene = page.engine->sceneIndex();
  page.draw = std::make_unique<GlDraw>();
  page.scene = std::make_unique<SceneDraw>(*page.draw);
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
  return true;
}

}  // namespace platform::web
