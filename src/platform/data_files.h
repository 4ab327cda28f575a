#pragma once
// The data files beside the scenes: the scene catalogue, particle presets,
// the sound lengths of the generated sounds and config.json. Each loader
// refuses unknown keys and values that do not fit, and returns an error text
// "FILE: ENTRY: field "FIELD": what is wrong", or empty.
#include <map>
#include <string>
#include <vector>

#include "platform/media.h"
#include "platform/sprite.h"

namespace platform {

struct SceneEntry;

// {"scenes": [{"index": 0, "file": "scene00.json", "title": "..."}]}; every
// index once, every file present in `scenesDir`.
std::string loadSceneCatalogue(const std::string& path, const std::string& displayName,
                               const std::string& scenesDir, std::vector<SceneEntry>& out);

// {"presets": {NAME: {"sprite": ..., "burst": ..., ...}}}; sprites must be in
// `sprites`.
std::string loadParticlePresets(const std::string& path, const std::string& displayName,
                                const SpriteCatalogue& sprites, std::map<std::string, ParticlePreset>& out);

// The synthesiser's {"sounds": {NAME: {"file": ..., "length": ..., "loop": ...}}}.
std::string loadSoundLengths(const std::string& path, std::map<std::string, float>& out);

// config.json: a few named texts (see the README); a missing file is no error.
std::string loadConfig(const std::string& path, const std::string& displayName,
                       std::map<std::string, std::string>& out);

}  // namespace platform
