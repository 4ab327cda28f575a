/*
 * Turns scene JSON into a SceneDef, or stops at the first fault with an error that names the file,
 * the entry and the field. Parser works in two passes: scene() reads the objects and templates,
 * recursing through children and laying library pieces under the objects that use them, then the
 * checks run over the finished definition, when its names are known. r_.entry follows the object
 * being read or checked, so it must be set before a check can fail. The load functions at the end
 * run a Parser inside guardedLoad(), whose text comes back through error, with a null result.
 */
#include "platform/scene_data.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "platform/data_reader.h"
#include "platform/read_file.h"
#include "platform/registry.h"
#include "platform/tween.h"

namespace platform {

using nlohmann::json;

namespace {

// What a scene's values may sensibly be. Far beyond any scene: a value
// outside is a typo or garbage, and would reach the drawing and timing
// maths as infinities or hang a loop.
constexpr float kMaxCoord = 10000;     // world units, positions and offsets
constexpr float kMaxScale = 1000;      // either sign: a negative scale mirrors
constexpr float kMaxDegrees = 36000;
constexpr int kMaxOrder = 100000;      // sorting orders, cut-out orders
constexpr float kMaxSeconds = 3600;    // clip lengths and key times
constexpr float kMinSeconds = 0.001f;  // a shorter clip would divide by almost nothing
constexpr float kMaxFps = 240;
// Children nested deeper than this are refused: the shipped scenes nest four.
constexpr int kMaxChildDepth = 16;

// Fields whose values are advertising ids and signatures: an error about
// them says what is wrong, never the value.
struct SecretField {
  const char* type;
  const char* field;
};
constexpr SecretField kSecretFields[] = {
    {"AdsHandler", "BrevixAppIdAndroid"}, {"AdsHandler", "BrevixSignIdAndroid"}, {"AdsHandler", "PlimsyAndroid"}};

bool isSecret(const std::string& type, const std::string& field) {
  for (auto& s : kSecretFields)
    if (type == s.type && field == s.field) return true;
  return false;
}

// Reads one file and is then dropped: the object count, the depth and the sprite scope are not
// reset for a second one. A fault leaves by exception from wherever it is found, so no method
// returns a half-read result.
class Parser {
 public:
  Parser(std::string file, const CheckContext& ctx) : r_(std::move(file)), ctx_(ctx) {}

  std::shared_ptr<SceneDef> scene(const json& j) {
    auto def = std::make_shared<SceneDef>();
    def->file = r_.file();
    r_.entry.clear();
    expectKeys(j, {"name", "sprites", "objects", "templates"}, "");
    if (j.contains("name")) def->name = str(j["name"], "name");
    if (j.contains("sprites")) scope_ = def->spriteScope = str(j["sprites"], "sprites");
    if (!j.contains("objects") || !j["objects"].is_array()) fail("objects", "expected an array of objects");
    for (auto& o : j["objects"]) def->objects.push_back(object(o));
    if (j.contains("templates")) {
      if (!j["templates"].is_array()) fail("templates", "expected an array of objects");
      for (auto& o : j["templates"]) {
        ObjectDef t = object(o);
        std::string n = t.name;
        if (def->templates.count(n)) fail("name", "a second template named \"" + n + "\"");
        def->templates.emplace(n, std::move(t));
      }
    }
    // The checks wait until the templates are read, since a call or a field may name something
    // further down the file. Unique names come first: the later checks look objects up by name and
    // report them by name.
    checkNames(*def);
    checkDropTargets(*def);
    checkNeeds(*def);
    checkReferences(*def);
    return def;
  }

 private:
  [[noreturn]] void fail(const std::string& field, const std::string& what) const { r_.fail(field, what); }
  void expectKeys(const json& j, std::initializer_list<const char*> allowed, const std::string& prefix) const {
    r_.expectKeys(j, allowed, prefix);
  }
  std::string str(const json& j, const std::string& field) const { return r_.text(j, field); }
  float num(const json& j, const std::string& field, float limit = FLT_MAX) const {
    return r_.number(j, field, -limit, limit);
  }
  int integer(const json& j, const std::string& field) const { return r_.integer(j, field); }
  bool boolean(const json& j, const std::string& field) const { return r_.boolean(j, field); }
  // Each coordinate from -limit to limit.
  Vec3 vec3(const json& j, const std::string& field, float limit, float z = 0) const {
    Vec3 v = r_.vec3(j, field, z);
    for (size_t i = 0; i < j.size(); ++i) num(j[i], field, limit);
    return v;
  }
  Vec2 vec2(const json& j, const std::string& field, float min, float max) const {
    Vec2 v = r_.vec2(j, field, min);
    for (auto& c : j) r_.number(c, field, min, max);
    return v;
  }
  Color color(const json& j, const std::string& field) const { return r_.color(j, field); }

  // Reads a call without resolving it. A missing target stays empty, which checkCall() takes as
  // the object that carries the call, and a missing arg stays unset, so that it can be told from a
  // 0.
  OpCall call(const json& j, const std::string& field) {
    expectKeys(j, {"target", "op", "arg"}, field);
    OpCall c;
    if (j.contains("target")) c.target = str(j["target"], field + ".target");
    if (!j.contains("op")) fail(field + ".op", "missing");
    c.op = str(j["op"], field + ".op");
    if (j.contains("arg")) c.arg = integer(j["arg"], field + ".arg");
    return c;
  }

  // Reads one object and, through itself, its children. A use is first replaced by the merged
  // JSON, so everything below reads a plain object, and the merged result goes through the same
  // readers as one written out by hand.
  ObjectDef object(const json& given) {
    if (!given.is_object()) fail("", "expected an object, got " + brief(given));
    // Children change the entry, so the outer one is kept and put back at the end; a fault found
    // after a child then names the right object.
    std::string outer = r_.entry;
    json used;
    if (given.contains("use")) used = useObject(given);
    const json& j = given.contains("use") ? used : given;
    // Counted as they are read: a file of millions is refused at the first
    // one too many.
    if (++objects_ > kMaxSceneObjects)
      throw DataError(r_.file() + ": holds more objects than a scene may (templates and children count), at most " +
                      std::to_string(kMaxSceneObjects));
    if (!j.contains("name") || !j["name"].is_string()) fail("name", "missing or not a text");
    ObjectDef d;
    d.name = j["name"].get<std::string>();
    r_.entry = "object \"" + d.name + "\"";
    // Top objects are at depth 0, so 16 levels of children pass and the 17th is refused before its
    // own children are read.
    if (depth_ > kMaxChildDepth)
      fail("children", "objects nested deeper than " + std::to_string(kMaxChildDepth) + " levels");
    expectKeys(j, {"name", "tag", "position", "rotation", "scale", "active", "unique", "sprite", "order",
                   "color", "flipX", "cutsFrom", "onlyOver", "collider", "button", "animator", "keyframes", "audio",
                   "particles", "components", "children", "note"},
               "");
    if (!given.contains("use")) refuseHandCopy(j);
    if (j.contains("tag")) d.tag = str(j["tag"], "tag");
    if (j.contains("position")) d.position = vec3(j["position"], "position", kMaxCoord);
    if (j.contains("rotation")) {
      const json& r = j["rotation"];
      // A lone number is a turn about z: 90 becomes {0, 0, 90}.
      d.rotation = r.is_number() ? Vec3{0, 0, num(r, "rotation", kMaxDegrees)} : vec3(r, "rotation", kMaxDegrees);
    }
    if (j.contains("scale")) {
      const json& s = j["scale"];
      // A lone number scales all three axes: 2 becomes {2, 2, 2}. The array form does not use k.
      float k = s.is_number() ? num(s, "scale", kMaxScale) : 1;
      d.scale = s.is_number() ? Vec3{k, k, k} : vec3(s, "scale", kMaxScale, 1);
    }
    if (j.contains("active")) d.active = boolean(j["active"], "active");
    if (j.contains("unique")) d.unique = boolean(j["unique"], "unique");
    if (j.contains("sprite")) d.sprite = str(j["sprite"], "sprite");
    if (j.contains("order")) d.order = r_.integer(j["order"], "order", -kMaxOrder, kMaxOrder);
    if (j.contains("color")) d.color = color(j["color"], "color");
    if (j.contains("flipX")) d.flipX = boolean(j["flipX"], "flipX");
    if (j.contains("cutsFrom")) d.cutsFrom = r_.integer(j["cutsFrom"], "cutsFrom", -kMaxOrder, kMaxOrder);
    if (j.contains("onlyOver")) d.onlyOver = r_.integer(j["onlyOver"], "onlyOver", -kMaxOrder, kMaxOrder);
    if (j.contains("collider")) d.collider = collider(j["collider"]);
    if (j.contains("button")) d.button = button(j["button"]);
    if (j.contains("animator")) animator(j["animator"], d);
    if (j.contains("keyframes")) keyframes(j["keyframes"], d);
    if (j.contains("audio")) d.audio = audio(j["audio"]);
    if (j.contains("particles")) d.particles = particles(j["particles"]);
    if (j.contains("components")) {
      if (!j["components"].is_array()) fail("components", "expected an array");
      for (auto& c : j["components"]) d.components.push_back(component(c));
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail("children", "expected an array of objects");
      // Goes up for the children and down after them, so siblings share a depth. A throw in
      // between skips the way down, which does not matter as parsing ends with it.
      ++depth_;
      for (auto& c : j["children"]) d.children.push_back(object(c));
      --depth_;
    }
    r_.entry = outer;
    return d;
  }

  // A bare true or false is a collider with default size and offset. Even false yields a
  // definition, so a button on the object passes the second pass, with the collider switched off.
  ColliderDef collider(const json& j) {
    ColliderDef c;
    if (j.is_boolean()) {
      c.enabled = j.get<bool>();
      return c;
    }
    expectKeys(j, {"size", "offset", "enabled"}, "collider");
    if (j.contains("size")) c.size = vec2(j["size"], "collider.size", 0, kMaxCoord);
    if (j.contains("offset")) c.offset = vec2(j["offset"], "collider.offset", -kMaxCoord, kMaxCoord);
    if (j.contains("enabled")) c.enabled = boolean(j["enabled"], "collider.enabled");
    return c;
  }

  Button button(const json& j) {
    expectKeys(j, {"onClick", "pressDown", "interactable"}, "button");
    Button b;
    if (j.contains("onClick")) b.onClick = call(j["onClick"], "button.onClick");
    if (j.contains("pressDown")) b.pressDown = call(j["pressDown"], "button.pressDown");
    if (j.contains("interactable")) b.interactable = boolean(j["interactable"], "button.interactable");
    return b;
  }

  static constexpr int kMaxFrames = 1000;  // a sequence longer than this is a typo

  static std::string seconds(float t) {
    std::ostringstream o;
    o << t << " s";
    return o.str();
  }

  // Fills the clips and the default name of d. An empty list of clips is accepted as long as no
  // default is named; a clip without frames is not.
  void animator(const json& j, ObjectDef& d) {
    expectKeys(j, {"default", "clips"}, "animator");
    d.hasAnimator = true;
    if (j.contains("default")) d.animatorDefault = str(j["default"], "animator.default");
    if (!j.contains("clips") || !j["clips"].is_array()) fail("animator.clips", "expected an array of clips");
    for (auto& c : j["clips"]) {
      std::string f = "animator.clips";
      expectKeys(c, {"name", "frames", "sequence", "fps", "loop"}, f);
      AnimClip clip;
      if (!c.contains("name")) fail(f + ".name", "missing");
      clip.name = str(c["name"], f + ".name");
      f += "[" + clip.name + "]";
      if (c.contains("frames")) {
        if (!c["frames"].is_array()) fail(f + ".frames", "expected an array of sprite names");
        for (auto& s : c["frames"]) clip.frames.push_back(str(s, f + ".frames"));
      }
      // A sequence is added after any frames listed by hand, so a clip may give both: frames a and
      // b with a sequence dough-1 to dough-3 make five.
      if (c.contains("sequence")) {
        // {"prefix": "dough-", "from": 1, "to": 24} stands for dough-1 ... dough-24.
        const json& s = c["sequence"];
        expectKeys(s, {"prefix", "from", "to", "suffix"}, f + ".sequence");
        std::string prefix = s.contains("prefix") ? str(s["prefix"], f + ".sequence.prefix") : "";
        std::string suffix = s.contains("suffix") ? str(s["suffix"], f + ".sequence.suffix") : "";
        int from = r_.integer(s.value("from", json()), f + ".sequence.from", 0, 1 << 20);
        // The range starts at from, so a sequence cannot run backwards, and ends 999 above it:
        // from 1 allows up to 1000, which is kMaxFrames names.
        int to = r_.integer(s.value("to", json()), f + ".sequence.to", from, from + kMaxFrames - 1);
        for (int i = from; i <= to; ++i) clip.frames.push_back(prefix + std::to_string(i) + suffix);
      }
      if (clip.frames.empty()) fail(f + ".frames", "a clip needs at least one frame");
      if (c.contains("fps")) clip.fps = r_.number(c["fps"], f + ".fps", 0.01f, kMaxFps);
      if (c.contains("loop")) clip.loop = boolean(c["loop"], f + ".loop");
      d.animatorClips.push_back(std::move(clip));
    }
    if (d.animatorDefault) {
      bool found = false;
      for (auto& c : d.animatorClips) found = found || c.name == *d.animatorDefault;
      if (!found) fail("animator.default", "no clip named \"" + *d.animatorDefault + "\"");
    }
  }

  std::vector<Key> keys(const json& j, const std::string& field) {
    // [[time, [x, y, z]], ...]; rotation keys may give z alone.
    if (!j.is_array() || j.empty()) fail(field, "expected [[time, value], ...]");
    std::vector<Key> out;
    for (auto& k : j) {
      if (!k.is_array() || k.size() != 2) fail(field, "expected [time, value], got " + brief(k));
      Key key{r_.number(k[0], field, 0, kMaxSeconds), {}};
      key.value = k[1].is_number() ? Vec3{0, 0, num(k[1], field, kMaxDegrees)} : vec3(k[1], field, kMaxCoord);
      // Equal times pass, a step back does not: 0, 1, 1, 2 is accepted, 0, 2, 1 is refused.
      // keyClip() relies on this order when it takes the last key as the latest.
      if (!out.empty() && key.time < out.back().time) fail(field, "key times must not go back");
      out.push_back(key);
    }
    return out;
  }

  // One keyframe clip; `at` is where it sits ("keyframes.clips"), empty in
  // the library, where the clip is the entry itself.
  KeyClip keyClip(const json& c, const std::string& at) {
    expectKeys(c, {"name", "length", "loop", "position", "rotation", "scale", "events"}, at);
    KeyClip clip;
    clip.name = str(c.value("name", json()), at.empty() ? "name" : at + ".name");
    // With at set, errors read keyframes.clips[Wiggle].length; in the library, plain length, as
    // the entry already names the clip.
    const std::string f = at.empty() ? "" : at + "[" + clip.name + "].";
    if (c.contains("length")) clip.length = r_.number(c["length"], f + "length", kMinSeconds, kMaxSeconds);
    if (c.contains("loop")) clip.loop = boolean(c["loop"], f + "loop");
    if (c.contains("position")) clip.position = keys(c["position"], f + "position");
    if (c.contains("rotation")) clip.rotation = keys(c["rotation"], f + "rotation");
    if (c.contains("scale")) clip.scale = keys(c["scale"], f + "scale");
    // A key after the end would never be reached: the clip wraps or stops first.
    for (auto [ch, times] :
         {std::pair{"position", &clip.position}, {"rotation", &clip.rotation}, {"scale", &clip.scale}})
      if (!times->empty() && times->back().time > clip.length)
        fail(f + ch, "a key at " + seconds(times->back().time) + ", beyond the clip's length of " +
                         seconds(clip.length));
    if (c.contains("events")) {
      if (!c["events"].is_array()) fail(f + "events", "expected an array");
      for (auto& e : c["events"]) {
        expectKeys(e, {"time", "call", "target", "arg"}, f + "events");
        ClipEvent ev;
        // Read without a limit so that a time off either end gets the message about the clip. Both
        // ends count as inside: in a clip of 2 s, events at 0 and at 2 pass.
        ev.time = num(e.value("time", json()), f + "events.time");
        if (ev.time < 0 || ev.time > clip.length) fail(f + "events.time", "outside the clip");
        ev.call.op = str(e.value("call", json()), f + "events.call");
        if (e.contains("target")) ev.call.target = str(e["target"], f + "events.target");
        if (e.contains("arg")) ev.call.arg = integer(e["arg"], f + "events.arg");
        clip.events.push_back(ev);
      }
    }
    return clip;
  }

  void keyframes(const json& j, ObjectDef& d) {
    expectKeys(j, {"enabled", "clip", "clips"}, "keyframes");
    KeyframeAnimation k;
    if (j.contains("enabled")) d.keyframesEnabled = boolean(j["enabled"], "keyframes.enabled");
    if (!j.contains("clips") || !j["clips"].is_array()) fail("keyframes.clips", "expected an array of clips");
    // A use is expanded to plain JSON before keyClip() sees it, so a lengthened or renamed clip is
    // checked in its final form.
    for (auto& c : j["clips"])
      k.clips.push_back(keyClip(c.is_object() && c.contains("use") ? useClip(c) : c, "keyframes.clips"));
    if (k.clips.empty()) fail("keyframes.clips", "at least one clip");
    k.clip = j.contains("clip") ? str(j["clip"], "keyframes.clip") : k.clips.front().name;
    bool found = false;
    for (auto& c : k.clips) found = found || c.name == k.clip;
    if (!found) fail("keyframes.clip", "no clip named \"" + k.clip + "\"");
    d.keyframes = std::move(k);
  }

  AudioSource audio(const json& j) {
    expectKeys(j, {"sound", "loop", "volume", "playOnStart"}, "audio");
    AudioSource a;
    if (!j.contains("sound")) fail("audio.sound", "missing");
    a.sound = str(j["sound"], "audio.sound");
    // A context without a list of sounds lets any name pass; the same holds for particle presets
    // and sprites.
    if (ctx_.sounds && !ctx_.sounds->count(a.sound)) fail("audio.sound", "unknown sound \"" + a.sound + "\"");
    if (j.contains("loop")) a.loop = boolean(j["loop"], "audio.loop");
    if (j.contains("volume")) a.volume = r_.number(j["volume"], "audio.volume", 0, 1);
    if (j.contains("playOnStart")) a.playOnStart = boolean(j["playOnStart"], "audio.playOnStart");
    return a;
  }

  ParticleSystem particles(const json& j) {
    expectKeys(j, {"preset", "playOnStart"}, "particles");
    ParticleSystem p;
    if (!j.contains("preset")) fail("particles.preset", "missing");
    p.preset = str(j["preset"], "particles.preset");
    if (ctx_.particles && !ctx_.particles->count(p.preset))
      fail("particles.preset", "unknown particle preset \"" + p.preset + "\"");
    if (j.contains("playOnStart")) p.playOnStart = boolean(j["playOnStart"], "particles.playOnStart");
    return p;
  }

  // Checks that the type and its field names are registered, and keeps the values as raw JSON.
  // They are judged in checkFields(), because they may name objects or templates not read yet.
  // checkNeeds() and checkFields() rely on the type being known and look it up without testing for
  // null.
  ComponentDef component(const json& j) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
      fail("components", "each component needs a \"type\"");
    ComponentDef c;
    c.type = j["type"].get<std::string>();
    const TypeInfo* t = Registry::global().find(c.type);
    if (!t) fail("components", "unknown component type \"" + c.type + "\"");
    for (auto& [k, v] : j.items()) {
      if (k == "type") continue;
      if (k == "enabled") {
        c.enabled = boolean(v, c.type + ".enabled");
        continue;
      }
      if (!t->field(k)) fail(c.type + "." + k, "unknown field of " + c.type);
      c.fields[k] = v;
    }
    return c;
  }

  // --- pieces of the library ---------------------------------------------------

  const SceneLibrary& library(const std::string& field, const std::string& piece) const {
    // Pieces that cannot use pieces keep an expansion to one step, so no cycle can arise.
    if (inLibrary_) fail(field, "a piece of the library cannot use another (\"" + piece + "\")");
    if (!ctx_.library) fail(field, "no scene library to take \"" + piece + "\" from");
    return *ctx_.library;
  }

  // A use is the piece with the use's keys laid over it: objects merge key by
  // key (null removes a key), "children" come after the piece's own, and a
  // component of a type the piece has overrides that one's fields.
  json useObject(const json& use) {
    // The entry is set before the library lookup can fail; a use without a name of its own is
    // reported under the piece's name, which it will also carry.
    bool named = use.contains("name") && use["name"].is_string();
    if (named) r_.entry = "object \"" + use["name"].get<std::string>() + "\"";
    std::string piece = str(use["use"], "use");
    if (!named) r_.entry = "object \"" + piece + "\"";
    const SceneLibrary& lib = library("use", piece);
    auto it = lib.objects.find(piece);
    if (it == lib.objects.end()) fail("use", "no object named \"" + piece + "\" in " + lib.file);
    json out = it->second;
    for (auto& [k, v] : use.items()) {
      if (k == "use") continue;
      if (k == "children" || k == "components") {
        if (!v.is_array()) fail(k, "expected an array");
        for (auto& item : v) {
          if (k == "children")
            out[k].push_back(item);
          else
            overrideComponent(out[k], item);
        }
      } else {
        // Patched one key at a time: {"audio": {"volume": 0.5}} keeps the piece's sound, while an
        // array such as position is replaced whole.
        out.merge_patch(json{{k, v}});
      }
    }
    return out;
  }

  // An object that gives every field of the library's piece of its name, as
  // the piece gives it, is a hand copy: it would stay behind when the piece
  // changes. One that differs in a field is the scene's own object.
  void refuseHandCopy(const json& j) const {
    if (inLibrary_ || !ctx_.library) return;
    const std::string name = j["name"].get<std::string>();
    auto it = ctx_.library->objects.find(name);
    if (it == ctx_.library->objects.end()) return;
    // Walks the piece's keys, not the object's: a changed or absent key lets the object pass,
    // while an extra one does not. With a piece of name and sprite, an object repeating both and
    // adding order is still refused, as a use could give order alone.
    for (auto& [k, v] : it->second.items())
      if (k != "note" && (!j.contains(k) || j[k] != v)) return;
    fail("", "repeats the library's \"" + name + "\" field for field; take it with {\"use\": \"" + name +
                 "\"} and give only what differs");
  }

  // Patches the first component of the same type, so fields not given keep the piece's values;
  // otherwise c is appended. An item that is not an object or has no type is appended too, and
  // refused when component() reads it.
  static void overrideComponent(json& list, const json& c) {
    for (auto& mine : list)
      if (c.is_object() && c.contains("type") && mine["type"] == c["type"]) return mine.merge_patch(c);
    list.push_back(c);
  }

  // {"use": "Wiggle", "length": 2.4}: the library's clip, renamed, looped or
  // lengthened. A clip aligned at the end keeps its keys' distance from the
  // end and holds its first key until they begin.
  json useClip(const json& use) {
    const std::string f = "keyframes.clips";
    expectKeys(use, {"use", "name", "length", "loop"}, f);
    std::string piece = str(use["use"], f + ".use");
    const SceneLibrary& lib = library(f + ".use", piece);
    auto it = lib.clips.find(piece);
    if (it == lib.clips.end()) fail(f + ".use", "no clip named \"" + piece + "\" in " + lib.file);
    json c = it->second;
    bool atEnd = c.value("align", "start") == "end";
    c.erase("align");
    if (use.contains("name")) c["name"] = str(use["name"], f + ".name");
    if (use.contains("loop")) c["loop"] = boolean(use["loop"], f + ".loop");
    if (!use.contains("length")) return c;
    const std::string field = f + "[" + c["name"].get<std::string>() + "].length";
    double length = r_.number(use["length"], field, kMinSeconds, kMaxSeconds), own = c["length"].get<double>();
    // The shortest length allowed. For a clip of 3 s whose last key is at 1.5, that is 1.5 when
    // aligned at the start, but 3 when aligned at the end, where keys move later and not earlier.
    double least = atEnd ? own : lastKeyTime(c);
    if (length < least) fail(field, "shorter than the keys of \"" + piece + "\" (" + json(least).dump() + " s)");
    if (atEnd && length > own) shiftKeys(c, length - own);
    c["length"] = use["length"];
    return c;
  }

  static constexpr const char* kChannels[] = {"position", "rotation", "scale"};

  // Events are not counted: one left beyond the end of a shortened clip is refused by keyClip()
  // afterwards. A clip without keys gives 0, so the range check alone bounds its length.
  static double lastKeyTime(const json& clip) {
    double last = 0;
    for (const char* ch : kChannels)
      if (clip.contains(ch))
        for (auto& k : clip[ch]) last = std::max(last, k[0].get<double>());
    return last;
  }

  static void shiftKeys(json& clip, double by) {
    // Rounded to the microsecond, so that 2.2 + 0.15 is the 2.35 a person
    // would have written, to the last bit.
    auto later = [by](const json& t) { return std::round((t.get<double>() + by) * 1e6) / 1e6; };
    for (const char* ch : kChannels) {
      if (!clip.contains(ch)) continue;
      json& keys = clip[ch];
      for (auto& k : keys) k[0] = later(k[0]);
      // Holds the first value from the start: keys at 0 and 1 moved by 0.5 become 0, 0.5 and 1.5,
      // the first two alike. keys[0] exists because keys() refused an empty channel when the
      // library was read.
      keys.insert(keys.begin(), json::array({0, keys[0][1]}));
    }
    // Events move with the keys, so they stay at the same point of the motion.
    if (clip.contains("events"))
      for (auto& e : clip["events"]) e["time"] = later(e["time"]);
  }

 public:
  // Checks the library's pieces as they stand; the scenes that use them are
  // checked in full once the uses are laid over.
  void readLibrary(const json& j, SceneLibrary& lib) {
    inLibrary_ = true;
    expectKeys(j, {"objects", "clips"}, "");
    for (const char* part : {"objects", "clips"})
      if (j.contains(part) && !j[part].is_array()) fail(part, "expected an array");
    for (auto& o : j.value("objects", json::array())) {
      // The object is read in full for its checks, but just the name is taken: what is stored is
      // the raw JSON, which useObject() needs for laying keys over.
      std::string name = object(o).name;
      r_.entry = "object \"" + name + "\"";
      if (!lib.objects.emplace(name, o).second) fail("name", "a second object of this name in the library");
    }
    for (auto& c : j.value("clips", json::array())) {
      bool named = c.is_object() && c.contains("name") && c["name"].is_string();
      r_.entry = named ? "clip \"" + c["name"].get<std::string>() + "\"" : "";
      // align is taken out for keyClip(), which does not know it, while the clip stored below
      // keeps it for useClip().
      json plain = c;
      if (c.is_object()) plain.erase("align");
      KeyClip clip = keyClip(plain, "");
      if (!c.contains("length")) fail("length", "missing: a shared clip says its length");
      if (c.contains("align") && c["align"] != "start" && c["align"] != "end")
        fail("align", "expected \"start\" or \"end\", got " + brief(c["align"]));
      if (!lib.clips.emplace(clip.name, c).second) fail("name", "a second clip of this name in the library");
    }
    r_.entry.clear();
  }

 private:
  // --- second pass: names that must be unique, names that point elsewhere ----

  // Objects are found by name, so a second object of a name would never be
  // found. The scene's objects share one namespace; each template has its own.
  void checkNames(const SceneDef& def) {
    // Shared by the scene's objects and emptied for each template, so a template may repeat a name
    // of the scene or of another template, but not one of its own.
    std::set<std::string> seen;
    std::function<void(const ObjectDef&)> walk = [&](const ObjectDef& o) {
      if (!seen.insert(o.name).second) {
        r_.entry = "object \"" + o.name + "\"";
        fail("name", "a second object of this name");
      }
      for (auto& c : o.children) walk(c);
    };
    for (auto& o : def.objects) walk(o);
    for (auto& [_, t] : def.templates) {
      seen.clear();
      walk(t);
    }
    r_.entry.clear();
  }

  // Drops move objects under a drop target; inside one of them it would
  // become its own ancestor, so a drop target sits at the top of the scene.
  void checkDropTargets(const SceneDef& def) {
    // Tests the children of an object and not the object itself, so a target at the top of the
    // scene or at the root of a template passes.
    std::function<void(const ObjectDef&)> walk = [&](const ObjectDef& o) {
      for (auto& c : o.children) {
        for (auto& target : ctx_.dropTargets)
          if (c.name == target) {
            r_.entry = "object \"" + c.name + "\"";
            fail("", "objects are dropped onto it, so it must be at the top of the scene, not inside \"" + o.name +
                         "\"");
          }
        walk(c);
      }
    };
    for (auto& o : def.objects) walk(o);
    for (auto& [_, t] : def.templates) walk(t);
    r_.entry.clear();
  }

  // What a call or a field can name: the scene's objects and those kept
  // from earlier scenes.
  std::set<std::string> objectNames(const SceneDef& def) const {
    // Templates are left out: a field that refers to an object cannot name one that exists in a
    // template alone.
    std::set<std::string> names(ctx_.externalObjects.begin(), ctx_.externalObjects.end());
    std::function<void(const ObjectDef&)> collect = [&](const ObjectDef& o) {
      names.insert(o.name);
      for (auto& c : o.children) collect(c);
    };
    for (auto& o : def.objects) collect(o);
    return names;
  }

  // A component whose code finds an object by name does nothing without it,
  // and the scene could not be played to its end.
  void checkNeeds(const SceneDef& def) {
    const std::set<std::string> names = objectNames(def);
    std::function<void(const ObjectDef&)> check = [&](const ObjectDef& o) {
      // The lookup below cannot give null, as component() refused unknown types. The names include
      // inactive objects and those kept from earlier scenes; components inside templates are not
      // asked.
      for (auto& c : o.components)
        for (auto& need : Registry::global().find(c.type)->needs)
          if (!names.count(need)) {
            r_.entry = "object \"" + o.name + "\"";
            fail("", "component \"" + c.type + "\" needs object \"" + need + "\", none in the scene");
          }
      for (auto& c : o.children) check(c);
    };
    for (auto& o : def.objects) check(o);
    r_.entry.clear();
  }

  void checkReferences(const SceneDef& def) {
    // Two views of the names: fields are checked against this set, calls against byName, which
    // also holds the templates and leads to the definition whose components are asked.
    const std::set<std::string> names = objectNames(def);
    // Objects of the scene that can be named by a call: first of that name.
    std::map<std::string, const ObjectDef*> byName;
    std::function<void(const ObjectDef&)> index = [&](const ObjectDef& o) {
      // emplace keeps the first entry of a name, and the scene is indexed before the templates, so
      // the scene's object wins. The pointers stay valid because def is not changed during the
      // checks.
      byName.emplace(o.name, &o);
      for (auto& c : o.children) index(c);
    };
    for (auto& o : def.objects) index(o);
    for (auto& [_, t] : def.templates) index(t);

    std::function<void(const ObjectDef&)> check = [&](const ObjectDef& o) {
      r_.entry = "object \"" + o.name + "\"";
      if (o.sprite) sprite(*o.sprite, "sprite");
      for (auto& c : o.animatorClips)
        for (auto& f : c.frames) sprite(f, "animator.clips[" + c.name + "].frames");
      if (o.button) {
        checkCall(o.button->onClick, o, byName, "button.onClick");
        checkCall(o.button->pressDown, o, byName, "button.pressDown");
        if (!o.collider && !o.sprite) fail("button", "a button needs a sprite or a collider to be pressed");
      }
      if (o.keyframes)
        for (auto& c : o.keyframes->clips)
          for (auto& e : c.events) checkCall(e.call, o, byName, "keyframes.clips[" + c.name + "].events");
      for (auto& c : o.components) checkFields(c, def, names);
      for (auto& c : o.children) check(c);
    };
    for (auto& o : def.objects) check(o);
    for (auto& [_, t] : def.templates) check(t);
    r_.entry.clear();
  }

  void sprite(const std::string& name, const std::string& field) {
    if (ctx_.sprites && !ctx_.sprites->find(name, scope_)) fail(field, "unknown sprite \"" + name + "\"");
  }

  void checkCall(const OpCall& c, const ObjectDef& self, const std::map<std::string, const ObjectDef*>& byName,
                 const std::string& field) {
    if (c.op.empty()) return;
    const ObjectDef* target = &self;
    if (!c.target.empty()) {
      auto it = byName.find(c.target);
      if (it == byName.end()) {
        bool external = false;
        for (auto& e : ctx_.externalObjects) external = external || e == c.target;
        if (external) return;  // kept objects are checked when called
        fail(field + ".target", "no object named \"" + c.target + "\"");
      }
      target = it->second;
    }
    // The first component that offers the op decides: its argument and gate rules are applied and
    // the search ends. An int op called without arg passes, and is run with 0 by the registry.
    for (auto& comp : target->components) {
      const TypeInfo* t = Registry::global().find(comp.type);
      if (const OpInfo* op = t ? t->op(c.op) : nullptr) {
        if (c.arg && !op->takesInt) fail(field + ".arg", comp.type + "." + c.op + " takes no argument");
        if (!op->gate.empty())
          fail(field + ".op",
               "\"" + c.op + "\" leaves the game; bind \"" + op->gate + "\", which asks a grown-up first");
        return;
      }
    }
    fail(field + ".op", "no component of \"" + target->name + "\" offers \"" + c.op + "\"");
  }

  // Checks the values component() kept as JSON, in three ways: secret fields for being a text,
  // references and lists against the known names, plain values by trying them out. f is not null
  // because component() refused unknown fields.
  void checkFields(const ComponentDef& c, const SceneDef& def, const std::set<std::string>& names) {
    const TypeInfo* t = Registry::global().find(c.type);
    for (auto& [k, v] : c.fields.items()) {
      const FieldInfo* f = t->field(k);
      std::string field = c.type + "." + k;
      if (isSecret(c.type, k)) {
        if (!v.is_string()) fail(field, std::string("expected ") + fieldKindName(f->kind) + " (the value is not shown)");
        // Leaves before the trial run below, whose error text might quote the value.
        continue;
      }
      auto needObject = [&](const json& n) {
        if (n.is_null()) return;
        if (!n.is_string()) fail(field, std::string("expected ") + fieldKindName(f->kind) + ", got " + brief(n));
        if (!names.count(n.get<std::string>())) fail(field, "no object named \"" + n.get<std::string>() + "\"");
      };
      switch (f->kind) {
        case FieldKind::Object: needObject(v); break;
        case FieldKind::ObjectList:
          if (!v.is_array()) fail(field, "expected an array of object names");
          for (auto& n : v) needObject(n);
          break;
        case FieldKind::TemplateList:
          if (!v.is_array()) fail(field, "expected an array of template names");
          for (auto& n : v) {
            if (n.is_null()) continue;
            if (!n.is_string() || !def.templates.count(n.get<std::string>()))
              fail(field, "no template named " + brief(n));
          }
          break;
        // Bool, Int, Float, String and Vec3 end up here. The value goes through the type's real
        // setter on a component made for this one field and then thrown away, so data the setter
        // would refuse is caught now, under this object's name. The context resolves nothing,
        // which these kinds do not need.
        default: {
          // Numbers must fit the field: the setter would narrow them.
          if (f->kind == FieldKind::Int) r_.integer(v, field);
          if (f->kind == FieldKind::Float) r_.number(v, field);
          if (f->kind == FieldKind::Vec3) r_.vec3(v, field);
          // Plain values: try them on a scratch instance of the type.
          auto scratch = t->create();
          LoadContext none{[](const std::string&) { return std::shared_ptr<GameObject>(); },
                           [](const std::string&) -> TemplateRef { return nullptr; }};
          try {
            f->set(*scratch, v, none);
          } catch (const std::exception& e) {
            std::string what = e.what();
            fail(field, what.size() > 200 ? what.substr(0, 197) + "..." : what);
          }
        }
      }
    }
  }

  DataReader r_;
  const CheckContext& ctx_;
  std::string scope_;  // the scene's sprite scope
  // Set once by readLibrary() and not cleared, so a Parser that has read a library cannot expand
  // uses.
  bool inLibrary_ = false;
  int depth_ = 0;  // of the object being read, in children
  size_t objects_ = 0;
};

}  // namespace

// Searches depth first, a parent before its children, and the scene before the templates. A
// template is found by its own name, not through its children. The result points into this
// SceneDef and lasts as long as it does, provided objects and templates are not changed.
const ObjectDef* SceneDef::findObject(const std::string& n) const {
  std::function<const ObjectDef*(const ObjectDef&)> walk = [&](const ObjectDef& o) -> const ObjectDef* {
    if (o.name == n) return &o;
    for (auto& c : o.children)
      if (auto* f = walk(c)) return f;
    return nullptr;
  };
  for (auto& o : objects)
    if (auto* f = walk(o)) return f;
  auto it = templates.find(n);
  return it == templates.end() ? nullptr : &it->second;
}

// Takes ctx as it is: without a library in it, an object that uses a piece is refused.
// loadSceneFile() is the one that goes looking for a library.
std::shared_ptr<SceneDef> parseScene(const json& j, const std::string& file, const CheckContext& ctx,
                                     std::string& error) {
  std::shared_ptr<SceneDef> def;
  error = guardedLoad(file, [&] { def = Parser(file, ctx).scene(j); });
  return error.empty() ? def : nullptr;
}

// Uses the library given in ctx, or else the library.json in the folder of the scene: for
// scenes/kitchen.json, that is scenes/library.json. A scene whose folder has none still loads if
// it uses no piece.
std::shared_ptr<SceneDef> loadSceneFile(const std::string& path, const std::string& displayName,
                                        const CheckContext& ctx, std::string& error) {
  std::shared_ptr<SceneDef> def;
  error = guardedLoad(displayName, [&] {
    CheckContext here = ctx;
    // Declared outside the if so that the library lives until the scene is parsed; here.library is
    // a plain pointer to it.
    std::shared_ptr<const SceneLibrary> lib;
    if (!here.library) {
      namespace fs = std::filesystem;
      std::string libError;
      lib = loadSceneLibrary((fs::path(path).parent_path() / "library.json").string(),
                             (fs::path(displayName).parent_path() / "library.json").string(), libError);
      if (!lib) throw DataError(libError);
      here.library = lib.get();
    }
    def = Parser(displayName, here).scene(readJsonFile(path, displayName));
  });
  return error.empty() ? def : nullptr;
}

// Gives an empty library, not null, when there is no file, and null with error set when there is
// one that cannot be read or is wrong.
std::shared_ptr<const SceneLibrary> loadSceneLibrary(const std::string& path, const std::string& displayName,
                                                     std::string& error) {
  auto lib = std::make_shared<SceneLibrary>();
  lib->file = displayName;
  // Just a missing file counts as no library; anything else in its place goes on to
  // readJsonFile(). The library's file name is set already, for the message about a piece it does
  // not hold.
  if (std::string why; checkFile(path, why) == FileRead::Missing) return lib;
  // Without lists of sounds or presets their names are not checked here; a scene that uses a piece
  // checks them with its own context.
  CheckContext none;
  error = guardedLoad(displayName, [&] { Parser(displayName, none).readLibrary(readJsonFile(path, displayName), *lib); });
  return error.empty() ? lib : nullptr;
}

}  // namespace platform
