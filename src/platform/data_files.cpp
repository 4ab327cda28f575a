/*
 * Reads the JSON files an engine needs before its first scene and checks every field on the way
 * in. Sprites, presets and sounds share one table shape and go through loadTable(), while the
 * scene list and the config have loaders of their own. Each loader fills local values and hands
 * them over only when the whole file has passed, so a bad file leaves the caller's data as it was.
 * readCatalogues() runs them in order and stops at the first error. The checks rely on
 * DataReader::fail not returning: the lines after them use the value without testing it again.
 */
#include "platform/data_files.h"

#include <filesystem>
#include <set>

#include "platform/data_reader.h"
#include "platform/read_file.h"
#include "platform/scene_data.h"
#include "platform/scene_entry.h"
#include "platform/system.h"

namespace platform {

using nlohmann::json;

namespace {

// Walks the keys of `j`, which must be an object; `fn` reads each value and
// returns false for a key it does not know.
template <typename Fn>
void eachField(const DataReader& r, const json& j, const std::string& field, Fn fn) {
  // With an empty `field` an error names the bare key, as in "rate"; otherwise the key follows its
  // parent, as in "sprites.NAME".
  if (!j.is_object()) r.fail(field, "expected an object, got " + brief(j));
  for (auto& [k, v] : j.items())
    if (!fn(k, v)) r.fail(field.empty() ? k : field + "." + k, "unknown field");
}

// [x, y], each from `min` to `max`.
Vec2 pair(const DataReader& r, const json& j, const std::string& field, float min, float max) {
  // The size is checked before j[0] and j[1] are read. Both numbers share one range and are
  // reported under the same field name.
  if (!j.is_array() || j.size() != 2) r.fail(field, "expected [x, y], got " + brief(j));
  return {r.number(j[0], field, min, max), r.number(j[1], field, min, max)};
}

// The plain numbers of a preset, with the least and the most each may be:
// beyond them a preset would spawn without end or fly out of any view.
struct PresetNumber {
  const char* key;
  // A pointer to member lets one loop in preset() fill any of these floats, so a new plain number
  // needs just a row in the table.
  float ParticlePreset::*member;
  float min, max;
};
// Both the key and its range are taken from here: a "rate" of 2000 is refused because the most is
// 1000. The least "life" is 0.01 rather than 0, so no preset can ask for particles that last no
// time.
constexpr PresetNumber kPresetNumbers[] = {
    {"rate", &ParticlePreset::rate, 0, 1000},
    {"duration", &ParticlePreset::duration, 0, 3600},
    {"life", &ParticlePreset::life, 0.01f, 60},
    {"lifeJitter", &ParticlePreset::lifeJitter, 0, 60},
    {"speed", &ParticlePreset::speed, -1000, 1000},
    {"speedJitter", &ParticlePreset::speedJitter, 0, 1000},
    {"angle", &ParticlePreset::angle, -36000, 36000},
    {"spread", &ParticlePreset::spread, 0, 36000},
    {"gravity", &ParticlePreset::gravity, -1000, 1000},
    {"size", &ParticlePreset::size, 0, 100},
    {"sizeEnd", &ParticlePreset::sizeEnd, 0, 100},
};

// Keys the file leaves out keep the defaults of ParticlePreset, apart from the sprite, whose
// default is set here.
ParticlePreset preset(const DataReader& r, const std::string& name, const json& j, const SpriteCatalogue& sprites) {
  ParticlePreset p;
  p.name = name;
  p.sprite = "fx-dot";
  eachField(r, j, "", [&](const std::string& k, const json& v) {
    for (auto& n : kPresetNumbers)
      if (k == n.key) {
        p.*n.member = r.number(v, k, n.min, n.max);
        return true;
      }
    if (k == "sprite") p.sprite = r.text(v, k);
    else if (k == "burst") p.burst = r.integer(v, k, 0, 10000);
    else if (k == "loop") p.loop = r.boolean(v, k);
    else if (k == "area") p.area = pair(r, v, k, 0, 10000);
    else if (k == "colors") {
      if (!v.is_array() || v.empty()) r.fail(k, "expected an array of colours, got " + brief(v));
      // Colours from the file replace the default ones instead of joining them.
      p.colors.clear();
      for (auto& c : v) p.colors.push_back(r.color(c, k));
    } else
      return false;
    return true;
  });
  // Checked after all keys are read, so the default sprite has to be in the catalogue too when a
  // preset names none.
  if (!sprites.has(p.sprite)) r.fail("sprite", "unknown sprite \"" + p.sprite + "\"");
  return p;
}

// A file that is one table {"ROOT": {NAME: {...}}}; `entry(reader, name,
// value)` reads each row, with the reader's entry set to `WORD "NAME"`.
template <typename Fn>
std::string loadTable(const std::string& path, const std::string& displayName, const char* root, const char* word,
                      Fn entry) {
  return guardedLoad(displayName, [&] {
    DataReader r(displayName);
    json j = readJsonFile(path, displayName);
    // The root is the one key allowed at the top, so a misspelt root is reported as an unknown key
    // rather than as a missing table.
    r.expectKeys(j, {root}, "");
    if (!j.contains(root)) r.fail(root, "missing");
    eachField(r, j[root], root, [&](const std::string& name, const json& v) {
      // Set before the row is read, so that whatever fails inside `entry` is reported under this
      // row's name. Row names are free: the callback returns true for each of them.
      r.entry = std::string(word) + " \"" + name + "\"";
      entry(r, name, v);
      return true;
    });
  });
}

// The keys of config.json; a URL must say its scheme.
struct ConfigKey {
  const char* key;
  bool url;
};
constexpr ConfigKey kConfigKeys[] = {
    {"appId", false}, {"storeBase", true}, {"privacyUrl", true}, {"developerName", false}};

}  // namespace

std::string loadSceneCatalogue(const std::string& path, const std::string& displayName,
                               const std::string& scenesDir, std::vector<SceneEntry>& out) {
  return guardedLoad(displayName, [&] {
    DataReader r(displayName);
    json j = readJsonFile(path, displayName);
    r.expectKeys(j, {"scenes"}, "");
    if (!j.contains("scenes") || !j["scenes"].is_array()) r.fail("scenes", "expected an array of scenes");
    std::vector<SceneEntry> scenes;
    std::set<int> seen;
    for (size_t i = 0; i < j["scenes"].size(); ++i) {
      const json& s = j["scenes"][i];
      // Until its index is known a scene can only be named by its place in the array; from then on
      // errors name it by index.
      r.entry = "scenes[" + std::to_string(i) + "]";
      // An element that is not an object is reported as a missing index too, since there is
      // nothing to look the index up in.
      if (!s.is_object() || !s.contains("index")) r.fail("index", "missing");
      SceneEntry e{r.integer(s["index"], "index", 0), "", ""};
      r.entry = "scene " + std::to_string(e.index);
      r.expectKeys(s, {"index", "file", "title"}, "");
      // insert() gives false in `second` when the index is already in the set: two scenes with
      // index 3 fail at the later one.
      if (!seen.insert(e.index).second) r.fail("index", "a second scene with this index");
      if (!s.contains("file")) r.fail("file", "missing");
      e.file = r.text(s["file"], "file");
      std::string why;
      FileRead found = checkFile((std::filesystem::path(scenesDir) / e.file).string(), why);
      // A file that is not there gets a message of its own; other failures pass on the reason from
      // checkFile.
      if (found == FileRead::Missing) r.fail("file", "no file \"" + e.file + "\" beside the catalogue");
      if (found != FileRead::Ok) r.fail("file", "\"" + e.file + "\" beside the catalogue: " + why);
      if (s.contains("title")) e.title = r.text(s["title"], "title");
      scenes.push_back(std::move(e));
    }
    out = std::move(scenes);
  });
}

std::string loadSpriteCatalogue(const std::string& path, SpriteCatalogue& out) {
  std::vector<SpriteInfo> sprites;
  std::string err = loadTable(path, path, "sprites", "sprite", [&](DataReader& r, auto& name, auto& v) {
    r.expectKeys(v, {"image", "size", "pivot"}, "");
    SpriteInfo s;
    s.name = name;
    if (!v.contains("image")) r.fail("image", "missing");
    s.image = r.text(v["image"], "image");
    if (s.image.empty()) r.fail("image", "must not be empty");
    if (!v.contains("size")) r.fail("size", "missing");
    // The art runs from 0.1 to 10.2 units across (the view is about 6):
    // room both ways, but not for no size or one no view could show.
    s.size = pair(r, v["size"], "size", 0.01f, 100);
    // The pivot is a share of the sprite's size, 0 to 1 on each axis; without one SpriteInfo's
    // default stands.
    if (v.contains("pivot")) s.pivot = pair(r, v["pivot"], "pivot", 0, 1);
    sprites.push_back(std::move(s));
  });
  // The sprites were gathered aside because `out` is added to, not replaced: adding them row by
  // row would leave half a table behind after an error.
  if (err.empty())
    for (auto& s : sprites) out.add(std::move(s));
  return err;
}

std::string loadParticlePresets(const std::string& path, const std::string& displayName,
                                const SpriteCatalogue& sprites, std::map<std::string, ParticlePreset>& out) {
  std::map<std::string, ParticlePreset> presets;
  std::string err = loadTable(path, displayName, "presets", "preset", [&](DataReader& r, auto& name, auto& v) {
    // Names are keys of one JSON object and so arrive once each; emplace has no earlier preset to
    // collide with.
    presets.emplace(name, preset(r, name, v, sprites));
  });
  if (err.empty()) out = std::move(presets);
  return err;
}

std::string loadSoundCatalogue(const std::string& path, std::map<std::string, float>& lengths,
                               std::map<std::string, std::string>& files) {
  std::map<std::string, float> readLengths;
  std::map<std::string, std::string> readFiles;
  std::string err = loadTable(path, path, "sounds", "sound", [&](DataReader& r, auto& name, auto& v) {
    r.expectKeys(v, {"file", "length", "loop"}, "");
    if (!v.contains("length")) r.fail("length", "missing");
    readLengths[name] = r.number(v["length"], "length", 0, 3600);
    // A sound may have a length and no file; it then appears in `lengths` but not in `files`.
    if (v.contains("file")) readFiles[name] = r.text(v["file"], "file");
    // Only checked to be a boolean; the value itself is not kept.
    if (v.contains("loop")) r.boolean(v["loop"], "loop");
  });
  if (err.empty()) lengths = std::move(readLengths), files = std::move(readFiles);
  return err;
}

std::string loadConfig(const std::string& path, const std::string& displayName,
                       std::map<std::string, std::string>& out) {
  // Only a missing file passes quietly, with `out` left as it was. One that is there but cannot be
  // read goes on to the guarded load below and is reported.
  if (std::string why; checkFile(path, why) == FileRead::Missing) return {};
  return guardedLoad(displayName, [&] {
    DataReader r(displayName);
    std::map<std::string, std::string> values;
    eachField(r, readJsonFile(path, displayName), "", [&](const std::string& k, const json& v) {
      for (auto& c : kConfigKeys) {
        if (k != c.key) continue;
        std::string s = r.text(v, k);
        // A key with nothing to say has to be left out, so whoever finds a key in the map also
        // finds a text that is not empty.
        if (s.empty()) r.fail(k, "must not be empty");
        if (c.url && !isHttpsUrl(s))
          r.fail(k, "expected an address starting with https://, got \"" + s + "\"");
        values[k] = s;
        return true;
      }
      // No row of kConfigKeys matched, which eachField() turns into an "unknown field" error.
      return false;
    });
    out = std::move(values);
  });
}

std::string readCatalogues(const std::string& dataDir, const std::string& generatedDir, Catalogues& out) {
  Catalogues c;
  // Sprites come first because the presets below are checked against c.sprites; loaded later,
  // every preset would fail on its sprite.
  std::string err = loadSpriteCatalogue(generatedDir + "/sprites.json", c.sprites);
  if (err.empty())
    err = loadSceneCatalogue(dataDir + "/scenes/catalogue.json", "assets/scenes/catalogue.json", dataDir + "/scenes",
                             c.scenes);
  if (err.empty())
    err = loadParticlePresets(dataDir + "/particles.json", "assets/particles.json", c.sprites, c.particlePresets);
  if (err.empty()) err = loadSoundCatalogue(generatedDir + "/sounds.json", c.soundLengths, c.soundFiles);
  if (err.empty()) err = loadConfig(dataDir + "/config.json", "assets/config.json", c.config);
  // The library is the return value here, so the error comes back through `err` instead.
  if (err.empty()) c.library = loadSceneLibrary(dataDir + "/scenes/library.json", "assets/scenes/library.json", err);
  // `out` changes only when all the files were good, so a caller never sees new sprites beside old
  // scenes.
  if (err.empty()) out = std::move(c);
  return err;
}

}  // namespace platform
