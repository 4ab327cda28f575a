/*
 * Opens a window for the game and drives the engine in it until the player closes it or the game
 * quits. Opening builds a chain in which the drawing backend needs the renderer and the scene walk
 * needs the backend, with sound beside them; teardown runs that chain backwards. Each turn of the
 * loop passes waiting events to the engine's input feed in the game's own coordinates, advances
 * the engine by the time measured since the last turn, and draws if a step ran or the dirty flag
 * is set. The flag and the last clock reading are shared between the event handlers and the loop.
 * Before any window exists, the display probe settles which video driver SDL will use.
 */
#include "platform/sdl/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace platform::sdl {

namespace {

constexpr SDL_Color kLetterbox{46, 36, 52, 255};

bool isBackKey(SDL_Scancode s) { return s == SDL_SCANCODE_ESCAPE || s == SDL_SCANCODE_AC_BACK; }

// The default size, shrunk (keeping the aspect) when the desktop is smaller.
void fitToDesktop(int& w, int& h) {
  // The height gives up 40 before the 5% margin is taken. With 540x960 wanted and 1366x728 usable,
  // the height decides: 688 * 0.95 / 960 is about 0.681, which gives 367x653.
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
  float s = std::min({1.f, usable.w * 0.95f / float(w), (usable.h - 40) * 0.95f / float(h)});
  // A scale this small, or a negative one from a usable height under 40, leaves the size as it
  // was.
  if (s <= 0.2f) return;
  w = int(w * s);
  h = int(h * s);
}

bool hasEnv(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Opens and closes one video driver; the one that worked stays chosen for
// the window. One at a time, so a driver with nothing to talk to prints
// nothing.
bool tryDriver(const char* name) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  bool opened = driver && std::strcmp(driver, name) == 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return opened;
}

}  // namespace

bool displayAvailable() {
  // A driver forced through the environment is the only one tried, and any name but these two,
  // such as "dummy", counts as no display.
  if (hasEnv("SDL_VIDEODRIVER")) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    bool real = std::strcmp(forced, "x11") == 0 || std::strcmp(forced, "wayland") == 0;
    return real && tryDriver(forced);
  }
  if (hasEnv("DISPLAY") && tryDriver("x11")) return true;
  if (hasEnv("WAYLAND_DISPLAY") && hasEnv("XDG_RUNTIME_DIR") && tryDriver("wayland")) return true;
  // Otherwise the name of the last driver that failed would stay as the hint for later video
  // start-ups.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return false;
}

int runWindow(Engine& engine, const WindowOptions& options) {
  DesktopWindow w;
  std::string error;
  if (!w.open(engine, options, error)) {
    std::cerr << "sugarplum: " << error << "\n";
    return 1;
  }
  return w.run();
}

// Also runs after an open that failed halfway, so each step copes with what was never made. The
// mix goes before the sound device it was built on, and the backend before the renderer that its
// layers were made with.
DesktopWindow::~DesktopWindow() {
  audio_.reset();
  sound_.reset();
  scene_.reset();  // its textures belong to the renderer
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// On failure `error` is set and whatever was already made is left to the destructor. The engine is
// kept by pointer and must outlive the window.
bool DesktopWindow::open(Engine& engine, const WindowOptions& options, std::string& error) {
  engine_ = &engine;
  // One pointer: SDL must not make mouse events out of touches or the other
  // way round, or a tap would arrive twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "Sugarplum");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return error = std::string("cannot open the display: ") + SDL_GetError(), false;
  videoUp_ = true;
  int w = options.width, h = options.height;
  fitToDesktop(w, h);
  window_ = SDL_CreateWindow("Sugarplum", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return error = std::string("cannot open a window: ") + SDL_GetError(), false;
  SDL_SetWindowMinimumSize(window_, 180, 320);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return error = std::string("cannot draw in the window: ") + SDL_GetError(), false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0)
    engine.log.info(std::string("Window drawn with the ") + info.name + " renderer");
  backend_ = std::make_unique<SdlDraw>(renderer_);
  scene_ = std::make_unique<SceneDraw>(*backend_);
  if (options.sound) {
    sound_ = std::make_unique<SdlSound>(engine.log);
    audio_ = std::make_unique<AudioMix>(engine, *sound_);
  }
  // The clock starts last, so the time spent opening is not played as game time.
  last_ = SDL_GetPerformanceCounter();
  return true;
}

// Uses the same fit as present(), so a pointer position matches the picture even after a resize.
Vec2 DesktopWindow::outputToLogical(float x, float y) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return outputToView(fitView(w, h, engine_->camera.screenSize), engine_->camera.screenSize, {x, y});
}

Vec2 DesktopWindow::windowToLogical(int x, int y) const {
  // With a window 540 points wide and an output of 1080 pixels, x = 270 becomes 540. The floor of
  // 1 below keeps a zero window size from dividing.
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // On a high-density display the output has more pixels than the window has points.
  return outputToLogical(x * float(ow) / float(std::max(1, ww)), y * float(oh) / float(std::max(1, wh)));
}

// Mouse and touch go to the feed as they come; it makes them one pointer.
void DesktopWindow::handleMouse(const SDL_Event& e) {
  InputFeed& feed = engine_->inputFeed;
  if (e.type == SDL_MOUSEMOTION) {
    if (e.motion.which != SDL_TOUCH_MOUSEID) feed.mouseMove(windowToLogical(e.motion.x, e.motion.y));
    return;
  }
  if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
  feed.mouseButton(e.type == SDL_MOUSEBUTTONDOWN, windowToLogical(e.button.x, e.button.y));
}

void DesktopWindow::handleFinger(const SDL_Event& e) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // SDL gives finger positions as fractions of the window from 0 to 1, so they scale straight to
  // output pixels.
  Vec2 at = outputToLogical(e.tfinger.x * float(w), e.tfinger.y * float(h));
  InputFeed& feed = engine_->inputFeed;
  if (e.type == SDL_FINGERDOWN)
    feed.touchDown(e.tfinger.fingerId, at);
  else if (e.type == SDL_FINGERMOTION)
    feed.touchMove(e.tfinger.fingerId, at);
  else
    feed.touchUp(e.tfinger.fingerId, at);
}

void DesktopWindow::handleWindow(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: running_ = false; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: setFocus(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: setFocus(true); break;
    default: dirty_ = true; break;  // exposed, resized, ...
  }
}

void DesktopWindow::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: running_ = false; break;
    case SDL_WINDOWEVENT: handleWindow(e.window); break;
    case SDL_APP_WILLENTERBACKGROUND: setFocus(false); break;
    case SDL_APP_DIDENTERFOREGROUND: setFocus(true); break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handleMouse(e); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleFinger(e); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (isBackKey(e.key.keysym.scancode)) engine_->inputFeed.key(kKeyBack, e.type == SDL_KEYDOWN);
      break;
    default: break;
  }
}

void DesktopWindow::setFocus(bool on) {
  // Window and app events can both report the same change; only the first one acts.
  if (on == engine_->focused()) return;
  // The engine lets go of a held press, drops input while away and keeps
  // none of the time not yet stepped.
  engine_->setFocused(on);
  if (audio_) audio_->suspend(!on);
  last_ = SDL_GetPerformanceCounter();  // the time away is not played
  // Gets one more frame drawn before the loop goes to sleep.
  dirty_ = true;
}

void DesktopWindow::present() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  // The scene fills only the fitted view, so the bars around it are cleared anew for each frame.
  SDL_SetRenderDrawColor(renderer_, kLetterbox.r, kLetterbox.g, kLetterbox.b, kLetterbox.a);
  SDL_RenderClear(renderer_);
  scene_->draw(*engine_, fitView(w, h, engine_->camera.screenSize));
  backend_->present();
  dirty_ = false;
}

int DesktopWindow::run() {
  const double frequency = double(SDL_GetPerformanceFrequency());
  while (running_) {
    SDL_Event e;
    // Paused: sleep until something happens.
    if (!engine_->focused() && !dirty_ && SDL_WaitEvent(&e)) handle(e);
    while (SDL_PollEvent(&e)) handle(e);
    if (!running_) break;
    // Read after the events: setFocus() may have just moved last_, and an earlier reading would
    // make the unsigned difference wrap to a huge time.
    Uint64 now = SDL_GetPerformanceCounter();
    int steps = engine_->advance(double(now - last_) / frequency);
    last_ = now;
    if (engine_->system.quitRequested()) break;
    if (steps > 0) {
      if (audio_) audio_->sync();
      if (bool shown = engine_->input.cursorVisible(); shown != cursorShown_) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = shown;
      }
    }
    // Without the short sleep, turns in which no step is due would keep a processor core busy.
    if (steps > 0 || dirty_)
      present();
    else
      SDL_Delay(1);
  }
  return 0;
}

}  // namespace platform::sdl
