#pragma once
// The data files beside the scenes: the scene catalogue, particle presets,
// the generated sprite and sound catalogues and config.json. Each loader
// refuses unknown keys and values that do not fit, and returns an error text
// "FILE: ENTRY: field "FIELD": what is wrong", or empty.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/scene_entry.h"
#include "platform/sprite.h"

namespace platform {

struct SceneLibrary;

// {"scenes": [{"index": 0, "file": "scene00.json", "title": "..."}]}; every
// index once, every file present in `scenesDir`.
std::string loadSceneCatalogue(const std::string& path, const std::string& displayName,
                               const std::string& scenesDir, std::vector<SceneEntry>& out);

// The generated {"sprites": {NAME: {"image": ..., "size": [w, h], "pivot":
// [x, y]}}}, added to `out`.
std::string loadSpriteCatalogue(const std::string& path, SpriteCatalogue& out);

// {"presets": {NAME: {"sprite": ..., "burst": ..., ...}}}; sprites must be in
// `sprites`.
std::string loadParticlePresets(const std::string& path, const std::string& displayName,
                                const SpriteCatalogue& sprites, std::map<std::string, ParticlePreset>& out);

// The synthesiser's {"sounds": {NAME: {"file": ..., "length": ..., "loop": ...}}}:
// each sound's length, and its file (beside the catalogue) when it has one.
std::string loadSoundCatalogue(const std::string& path, std::map<std::string, float>& lengths,
                               std::map<std::string, std::string>& files);

// config.json: a few named texts (see the README); a missing file is no error.
std::string loadConfig(const std::string& path, const std::string& displayName,
                       std::map<std::string, std::string>& out);

// Everything an engine reads before its first scene. Read once, it may
// start any number of engines, each with a copy of its own.
struct Catalogues {
  SpriteCatalogue sprites;
  std::vector<SceneEntry> scenes;
  std::map<std::string, ParticlePreset> particlePresets;
  std::map<std::string, float> soundLengths;
  std::map<std::string, std::string> soundFiles;
  std::map<std::string, std::string> config;
  std::shared_ptr<const SceneLibrary> library;  // the pieces every scene may use
};

// Reads the catalogues of dataDir (scene data, presets, config) and
// generatedDir (sprites, sounds), sprites first since the presets and the
// scenes name them; the first error, or empty.
std::string readCatalogues(const std::string& dataDir, const std::string& generatedDir, Catalogues& out);

}  // namespace platform
