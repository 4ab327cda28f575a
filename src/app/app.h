#pragma once
// Building a running game: the engine with its catalogues, the key-value
// store, the configuration and the first scene.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/data_files.h"
#include "platform/engine.h"

namespace app {

struct Options {
  std::string dataDir;       // scene data, catalogues, config
  std::string generatedDir;  // rasterised art, synthesised sounds
  std::optional<std::string> storeDir;  // where the key-value file lives; none = in memory
  unsigned seed = 1;
  bool headless = true;
  bool echoLog = false;
  // When set, playthroughs write a screenshot after every step into
  // stepShots/<script name>/, and their `screenshot` pictures into stepShots
  // itself (the demo does this).
  std::string stepShots;
  // A core without pixels (the web build under Node): a script's screenshot
  // steps pass and write nothing; the desktop runs of the same scripts keep
  // the pictures.
  bool noPixels = false;
  // When set, checked after every frame of a playthrough: a text fails the
  // script with it (the monkey's invariants).
  std::function<std::string(platform::Engine&)> frameCheck;
  // When set, a quit (Back in the menu) opens the game again at the script's
  // first scene and the script plays on: the monkey's soak does not end there.
  bool reopenOnQuit = false;
};

// Where the assets are: the source tree's assets/ and the build tree's
// generated assets of the build this binary comes from (fixed when it is
// compiled; the game is run from its build, never installed).
Options defaultOptions();

// Creates the engine and loads the catalogues; returns null and sets `error`
// when the game data cannot be read, or when the scene catalogue and the
// scene table disagree.
std::unique_ptr<platform::Engine> makeEngine(const Options& o, std::string& error);
// The same with catalogues already read (o's folders are still where the
// scenes, art and sounds are read from).
std::unique_ptr<platform::Engine> makeEngine(const Options& o, platform::Catalogues catalogues, std::string& error);

// The sprite names scene data may write, one a line with the sprite's size
// in world units at scale 1, sorted: every sprite of the catalogue, or, for
// the scene of the engine's sprite scope, each name as that scene writes
// it. A name the scope serves reads "NAME  W x H  (SCOPE.NAME)", and the
// scope's own full names are not repeated.
std::string listSprites(const platform::SpriteCatalogue& sprites, const std::string& scope);

}  // namespace app
