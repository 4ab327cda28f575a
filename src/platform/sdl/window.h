#pragma once
// The desktop window: a portrait view letterboxed into a resizable window,
// mouse and touch handed to the engine's input feed, Escape and Back as the
// Back key, sound, and a pause while the window is away. The engine turns
// the window's frame times into its fixed steps.
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/audio_mix.h"
#include "platform/draw.h"
#include "platform/sdl/sdl_draw.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {

class DesktopWindow {
 public:
  DesktopWindow() = default;
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  bool open(Engine& engine, const WindowOptions& options, std::string& error);
  // Draws the engine's current frame and shows it.
  void present();
  // Runs until the game quits or the window is closed; the exit code.
  int run();

 private:
  void handle(const SDL_Event& e);
  void handleMouse(const SDL_Event& e);
  void handleFinger(const SDL_Event& e);
  void handleWindow(const SDL_WindowEvent& e);
  void setFocus(bool on);
  Vec2 outputToLogical(float x, float y) const;  // output pixels
  Vec2 windowToLogical(int x, int y) const;      // window points

  Engine* engine_ = nullptr;
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDraw> backend_;
  std::unique_ptr<SceneDraw> scene_;
  std::unique_ptr<SdlSound> sound_;
  std::unique_ptr<AudioMix> audio_;
  bool running_ = true, dirty_ = true, cursorShown_ = true;
  Uint64 last_ = 0;
};

}  // namespace platform::sdl
