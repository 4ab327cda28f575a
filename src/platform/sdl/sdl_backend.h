#pragma once
// The desktop backend: a window with mouse and touch, drawing and sound on
// SDL2; and headless rendering to PNG with SDL's software renderer.
#include <string>

#include "platform/engine.h"

namespace platform::sdl {

// True when a video display can be opened (X11 or Wayland); quick and quiet
// when there is none. The driver that worked is the one the window uses.
bool displayAvailable();

struct WindowOptions {
  int width = 540, height = 960;
  bool sound = true;
};

// Runs the game in a window until it quits or the window is closed.
// The engine must have a scene loaded. Returns the process exit code.
int runWindow(Engine& engine, const WindowOptions& options);

// Renders the current frame of the engine offscreen and writes a PNG. Works
// without any display.
bool renderToPng(Engine& engine, const std::string& path, std::string& error, int width = 540,
                 int height = 960);

// One PNG grid of every scene of the catalogue, each after `after` seconds,
// with the scene index under each tile. Deterministic: the same build and
// data give the same bytes. A scene that does not load leaves its tile
// empty; the sheet is still written and the call returns false.
bool contactSheet(Engine& engine, const std::string& path, float after, std::string& error);

}  // namespace platform::sdl
