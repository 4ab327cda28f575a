#pragma once
// The browser backend's page: the game on a canvas filling the screen in
// portrait, touch and mouse handed to the engine's input feed, the phone's
// Back through the page's history, a pause while the page is hidden, and
// what the page and its tests read of the game (Module.sugarplum).
#include <memory>
#include <string>

#include "platform/engine.h"

namespace platform::web {

struct PageOptions {
  // The synthesiser's parameter file, handed to the page's sound worker
  // once the first frame is up (the catalogue of the sounds' lengths ships
  // with the data, so the game's timing needs no wait for them).
  std::string soundParams;
};

// Plays the engine, its first scene loaded, on the page's canvas from the
// browser's next frame on, for as long as the page lives. False, with the
// reason logged, when the page cannot draw.
bool runPage(std::unique_ptr<Engine> engine, PageOptions options);

}  // namespace platform::web
