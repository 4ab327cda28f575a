// Every data file is read to the scene loader's standard: unknown keys and
// values that do not fit are refused, and the message names the file, the
// entry and the field. Each case breaks one file of an otherwise good set.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>

#include "engine_fixture.h"
#include "platform/data_files.h"
#include "platform/data_reader.h"
#include "platform/registry.h"
#include "platform/scene_data.h"

namespace platform {
namespace {

// Works through loadWith(), which builds a good set, swaps one file and loads again with a new
// engine. The tests then compare the returned error, where an empty text means that everything
// loaded.
class DataFilesTest : public testing::EngineFixture {
 protected:
  // Loads the catalogues and then scene 1 with `file` replaced by `text`;
  // the first error, or empty. The good file is put back afterwards.
  std::string loadWith(const std::string& file, const std::string& text) {
    // Only stored in the fixture's map; start() writes it as scenes/s1.json and lists it in the
    // catalogue beside scene 0.
    scene(1, R"({"objects": [{"name": "A"}]})");
    // Gives the "use" cases something to refer to: clip W, whose last key is at 0.8 s, and object
    // Next. Written before start() so that the first engine already reads it.
    write("scenes/library.json", R"({
      "clips": [{"name": "W", "length": 0.8, "align": "end", "rotation": [[0, 0], [0.4, 5], [0.8, 0]]}],
      "objects": [{"name": "Next", "sprite": "box", "order": 20}]})");
    // Proves the unbroken set first: start() expects no error from the catalogues and scene 0, so
    // a fault in the base data fails here and is not taken for the error under test. It also
    // writes the catalogue and scene files that the next steps replace.
    start();
    // Stays empty when the file did not exist, which differs from an existing empty file. The
    // fixture writes no config.json, so the config cases take this way.
    std::optional<std::string> good;
    // The stream buffer iterators copy every character, whitespace included. The stream lives only
    // within this if, so it is closed before the file is written again.
    if (std::ifstream in(dir_ / file); in) good = std::string(std::istreambuf_iterator<char>(in), {});
    write(file, text);
    // A new engine, so that nothing read from the good files by start() can hide the broken one.
    engine_ = std::make_unique<Engine>(dir_.string(), dir_.string());
    // Catalogues come first because the scene is found through them; after an error there the
    // scene is not tried, and the first message is the one returned.
    std::string err = engine_->loadCatalogues();
    if (err.empty()) err = engine_->loadScene(1);
    // All cases of one test share a folder, and start() rewrites only the scene files and their
    // catalogue. A broken config.json left here would make the next call's start() fail, so a file
    // that was not there before is removed again.
    if (good)
      write(file, *good);
    else
      std::filesystem::remove(dir_ / file);
    return err;
  }
};

TEST_F(DataFilesTest, BadDataIsRefusedWithWhereAndWhat) {
  struct Case {
    const char* file;
    const char* text;
    const char* message;
  } cases[] = {
      // particle presets
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "burts": 5}}})",
       R"(assets/particles.json: preset "flour": field "burts": unknown field)"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "burst": -1}}})",
       R"(assets/particles.json: preset "flour": field "burst": expected an integer from 0 to 10000, got -1)"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "burst": 3.5}}})",
       R"(preset "flour": field "burst": expected an integer, got 3.5)"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "size": 1e39}}})",
       R"(preset "flour": field "size": expected a number from 0 to 100, got 1e+39)"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "life": 1e400}}})",
       R"(assets/particles.json: not readable JSON: number overflow parsing '1e400')"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "flur"}}})",
       R"(preset "flour": field "sprite": unknown sprite "flur")"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "colors": [[1, 2, 0]]}}})",
       R"(preset "flour": field "colors": expected a number from 0 to 1, got 2)"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "area": [1]}}})",
       R"(preset "flour": field "area": expected [x, y], got [1])"},
      {"particles.json", R"({"presets": {"a": {"sprite": "box"}, "a": {"sprite": "box"}}})",
       R"(assets/particles.json: the key "a" is given twice in one object)"},
      {"particles.json", R"({"presets": {"flour": {"sprite": "box"}})",
       R"(assets/particles.json: not valid JSON)"},
      // the scene catalogue
      {"scenes/catalogue.json", R"({"scenes": [{"index": 0, "file": "s0.json", "titel": "menu"}]})",
       R"(assets/scenes/catalogue.json: scene 0: field "titel": unknown field)"},
      {"scenes/catalogue.json", R"({"scenes": [{"index": 0, "file": "s0.json"}, {"index": 0, "file": "s1.json"}]})",
       R"(assets/scenes/catalogue.json: scene 0: field "index": a second scene with this index)"},
      {"scenes/catalogue.json", R"({"scenes": [{"index": 1e10, "file": "s0.json"}]})",
       R"(assets/scenes/catalogue.json: scenes[0]: field "index": expected an integer, got 10000000000.0)"},
      {"scenes/catalogue.json", R"({"scenes": [{"index": 10000000000, "file": "s0.json"}]})",
       R"(scenes[0]: field "index": expected an integer of 0 or more, got 10000000000)"},
      {"scenes/catalogue.json", R"({"scenes": [{"index": 0, "file": "s9.json"}]})",
       R"(scene 0: field "file": no file "s9.json" beside the catalogue)"},
      // config
      {"config.json", R"({"appId": "a.b", "privacyURL": "https://x"})",
       R"(assets/config.json: field "privacyURL": unknown field)"},
      {"config.json", R"({"appId": 7})", R"(assets/config.json: field "appId": expected a text, got 7)"},
      {"config.json", R"({"storeBase": "apps.example.com"})",
       R"(assets/config.json: field "storeBase": expected an address starting with https://)"},
      // the generated sprite catalogue
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1, 1], "pivto": [0, 0]}}})",
       R"(sprites.json: sprite "box": field "pivto": unknown field)"},
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1, 1]}}, "frames": {}})",
       R"(sprites.json: field "frames": unknown field)"},
      {"sprites.json",
       R"({"sprites": {"box": {"image": "art/a.png", "size": [1, 1]}, "box": {"image": "art/b.png", "size": [1, 1]}}})",
       R"(sprites.json: the key "box" is given twice in one object)"},
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [-1, 1]}}})",
       R"(sprites.json: sprite "box": field "size": expected a number from 0.01 to 100, got -1)"},
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1, 0]}}})",
       R"(sprite "box": field "size": expected a number from 0.01 to 100, got 0)"},
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1e39, 1]}}})",
       R"(sprite "box": field "size": expected a number from 0.01 to 100, got 1e+39)"},
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1]}}})",
       R"(sprite "box": field "size": expected [x, y], got [1])"},
      {"sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": [1, 1], "pivot": [0.5, 2]}}})",
       R"(sprite "box": field "pivot": expected a number from 0 to 1, got 2)"},
      {"sprites.json", R"({"sprites": {"box": {"size": [1, 1]}}})", R"(sprite "box": field "image": missing)"},
      {"sprites.json", R"({"sprites": {"box": {"image": 7, "size": [1, 1]}}})",
       R"(sprite "box": field "image": expected a text, got 7)"},
      // the generated sound lengths
      {"sounds.json", R"({"sounds": {"pop": {"file": "a.wav", "length": -1}}})",
       R"(sounds.json: sound "pop": field "length": expected a number from 0 to 3600, got -1)"},
      // scenes: numbers that do not fit, names given twice
      {"scenes/s1.json", R"({"objects": [{"name": "A", "order": 3.5}]})",
       R"(assets/scenes/s1.json: object "A": field "order": expected an integer, got 3.5)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "position": [1e39, 0]}]})",
       R"(object "A": field "position": expected a number that fits a float, got 1e+39)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "position": [1e400, 0]}]})",
       R"(assets/scenes/s1.json: not readable JSON: number overflow parsing '1e400')"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "audio": {"sound": "pop", "volume": 2}}]})",
       R"(object "A": field "audio.volume": expected a number from 0 to 1, got 2)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "components": [{"type": "Clicker", "speed": 1e39}]}]})",
       R"(object "A": field "Clicker.speed": expected a number that fits a float)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "A"}]}]})",
       R"(assets/scenes/s1.json: object "A": field "name": a second object of this name)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A"}], "templates": [{"name": "T", "children": [{"name": "T"}]}]})",
       R"(object "T": field "name": a second object of this name)"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "animator": {"clips": [{"name": "c", "sequence": {"prefix": "f", "from": 1, "to": 100000}}]}}]})",
       R"(field "animator.clips[c].sequence.to": expected an integer from 1 to 1000)"},
      // the scene library, and scenes that use it
      {"scenes/library.json", R"({"objects": [{"name": "Next", "sprit": "box"}]})",
       R"(assets/scenes/library.json: object "Next": field "sprit": unknown field)"},
      {"scenes/library.json", R"({"objects": [{"name": "Next"}, {"name": "Next"}]})",
       R"(assets/scenes/library.json: object "Next": field "name": a second object of this name in the library)"},
      {"scenes/library.json", R"({"objects": [{"name": "Big", "children": [{"use": "Next"}]}]})",
       R"(assets/scenes/library.json: object "Next": field "use": a piece of the library cannot use another)"},
      {"scenes/library.json", R"({"clips": [{"name": "W", "rotation": [[0, 0]]}]})",
       R"(assets/scenes/library.json: clip "W": field "length": missing)"},
      {"scenes/library.json", R"({"clips": [{"name": "W", "length": 1, "align": "middle", "rotation": [[0, 0]]}]})",
       R"(assets/scenes/library.json: clip "W": field "align": expected "start" or "end", got "middle")"},
      {"scenes/library.json", R"({"clips": [{"name": "W", "length": 1, "rotation": [[0, "up"]]}]})",
       R"(assets/scenes/library.json: clip "W": field "rotation": expected [x, y] or [x, y, z], got "up")"},
      {"scenes/s1.json", R"({"objects": [{"use": "Nxt"}]})",
       R"(assets/scenes/s1.json: object "Nxt": field "use": no object named "Nxt" in assets/scenes/library.json)"},
      {"scenes/s1.json", R"({"objects": [{"use": "Next", "name": "B", "positon": [0, 0]}]})",
       R"(assets/scenes/s1.json: object "B": field "positon": unknown field)"},
      {"scenes/s1.json", R"({"objects": [{"use": "Next", "sprite": "nope"}]})",
       R"(assets/scenes/s1.json: object "Next": field "sprite": unknown sprite "nope")"},
      {"scenes/s1.json", R"({"objects": [{"use": "Next", "children": {"name": "Kid"}}]})",
       R"(object "Next": field "children": expected an array)"},
      {"scenes/s1.json", R"({"objects": [{"use": "Next"}, {"name": "Next"}]})",
       R"(object "Next": field "name": a second object of this name)"},
      {"scenes/s1.json", R"({"objects": [{"name": "Next", "sprite": "box", "order": 20, "position": [1, 0]}]})",
       R"(assets/scenes/s1.json: object "Next": repeats the library's "Next" field for field; take it with {"use": "Next"} and give only what differs)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "children": [{"name": "Next", "order": 20, "sprite": "box"}]}]})",
       R"(object "Next": repeats the library's "Next" field for field)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "keyframes": {"clips": [{"use": "Wig"}]}}]})",
       R"(object "A": field "keyframes.clips.use": no clip named "Wig" in assets/scenes/library.json)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "keyframes": {"clips": [{"use": "W", "lenght": 2}]}}]})",
       R"(object "A": field "keyframes.clips.lenght": unknown field)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "keyframes": {"clips": [{"use": "W", "length": 0.5}]}}]})",
       R"(object "A": field "keyframes.clips[W].length": shorter than the keys of "W" (0.8 s))"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "keyframes": {"clips": [{"name": "k", "length": 2, "position": [[0, [0, 0]], [2.5, [1, 0]]]}]}}]})",
       R"(object "A": field "keyframes.clips[k].position": a key at 2.5 s, beyond the clip's length of 2 s)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "keyframes": {"clips": [{"name": "k", "rotation": [[0, 0], [1.5, 9]]}]}}]})",
       R"(object "A": field "keyframes.clips[k].rotation": a key at 1.5 s, beyond the clip's length of 1 s)"},
      // values outside what a field can sensibly be
      {"particles.json", R"({"presets": {"flour": {"sprite": "box", "rate": 1e30}}})",
       R"(preset "flour": field "rate": expected a number from 0 to 1000, got 1e+30)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "collider": {"size": [-1, 1]}}]})",
       R"(object "A": field "collider.size": expected a number of 0 or more, got -1)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "position": [0, 20000]}]})",
       R"(object "A": field "position": expected a number from -10000 to 10000, got 20000)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "order": 2147483647}]})",
       R"(object "A": field "order": expected an integer from -100000 to 100000, got 2147483647)"},
      {"scenes/s1.json", R"({"objects": [{"name": "A", "sprite": "box", "order": -2147483648}]})",
       R"(object "A": field "order": expected an integer from -100000 to 100000, got -2147483648)"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "animator": {"clips": [{"name": "c", "frames": ["box"], "fps": 1e30}]}}]})",
       R"(object "A": field "animator.clips[c].fps": expected a number from 0.01 to 240, got 1e+30)"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "keyframes": {"clips": [{"name": "k", "length": 1e-30, "scale": [[0, 1]]}]}}]})",
       R"(object "A": field "keyframes.clips[k].length": expected a number from 0.001 to 3600, got 1e-30)"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "keyframes": {"clips": [{"use": "W", "length": 1e30}]}}]})",
       R"(object "A": field "keyframes.clips[W].length": expected a number from 0.001 to 3600)"},
      // frame sequences: bounded, from before to
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "animator": {"clips": [{"name": "c", "sequence": {"prefix": "f", "from": -2147483648, "to": 3}}]}}]})",
       R"(field "animator.clips[c].sequence.from": expected an integer from 0 to 1048576, got -2147483648)"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "animator": {"clips": [{"name": "c", "sequence": {"prefix": "f", "from": 2, "to": 1}}]}}]})",
       R"(field "animator.clips[c].sequence.to": expected an integer from 2 to 1001, got 1)"},
      {"scenes/s1.json",
       R"({"objects": [{"name": "A", "animator": {"clips": [{"name": "c", "sequence": {"prefix": "f", "from": 1, "to": 2147483647}}]}}]})",
       R"(field "animator.clips[c].sequence.to": expected an integer from 1 to 1000)"},
      // a drop target inside an object would make a drop its own ancestor
      {"scenes/s1.json", R"({"objects": [{"name": "A"}, {"name": "Milk", "children": [{"name": "Tabletop"}]}]})",
       R"(assets/scenes/s1.json: object "Tabletop": objects are dropped onto it, so it must be at the top of the scene, not inside "Milk")"},
      // links go out over https only
      {"config.json", R"({"privacyUrl": "http://example.com/privacy"})",
       R"(assets/config.json: field "privacyUrl": expected an address starting with https://)"},
      {"config.json", R"({"storeBase": "file:///etc/passwd"})",
       R"(assets/config.json: field "storeBase": expected an address starting with https://)"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.text);
    std::string err = loadWith(c.file, c.text);
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

// Nesting beyond what any scene needs is refused as it is read, and no
// message repeats a value longer than a line, however long or deep it is.
TEST_F(DataFilesTest, DeepOrHugeDataIsRefusedInAFewWords) {
  auto nested = [](int depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  std::string longList = "[";
  for (int i = 0; i < 100000; ++i) longList += "12345,";
  longList += "0]";
  struct Case {
    std::string objects;
    const char* message;
  } cases[] = {
      {nested(5000, R"({"name": "A", "children": [)", R"({"name": "B"})", "]}"),
       "assets/scenes/s1.json: arrays and objects nested deeper than 64 levels"},
      {R"({"name": "A", "components": [{"type": "Clicker", "speed": )" + nested(100000, "[", "1", "]") + "}]}",
       "assets/scenes/s1.json: arrays and objects nested deeper than 64 levels"},
      {nested(20, R"({"name": "A", "children": [)", R"({"name": "B"})", "]}"),
       R"(object "A": field "children": objects nested deeper than 16 levels)"},
      {R"({"name": "A", "position": )" + longList + "}", R"(object "A": field "position": expected [x, y] or [x, y, z], got [12345,12345,)"},
      {R"({"name": "A", "components": [{"type": "Clicker", "speed": )" + longList + "}]}",
       R"(object "A": field "Clicker.speed": expected a number, got [12345,)"},
      {R"({"name": "A", "keyframes": {"clips": [{"name": "k", "scale": [)" + nested(40, "[", "1", "]") + "]}]}}",
       R"(object "A": field "keyframes.clips[k].scale": expected [time, value], got [[[[[[[[[...]]]]]]]]])"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.objects.substr(0, 80));
    std::string err = loadWith("scenes/s1.json", R"({"objects": [)" + c.objects + "]}");
    EXPECT_NE(err.find(c.message), std::string::npos) << err.substr(0, 400);
    EXPECT_LT(err.size(), 300u) << err.substr(0, 400);
  }
  // The sprite catalogue is read as carefully: 2 MB nested a million deep.
  std::string err = loadWith("sprites.json", R"({"sprites": {"box": {"image": "art/box.png", "size": )" +
                                                 nested(1000000, "[", "1", "]") + "}}}");
  EXPECT_NE(err.find("sprites.json: arrays and objects nested deeper than 64 levels"), std::string::npos) << err;
}

// Advertising ids are secrets: an id that does not fit its field, or a
// syntax error in or next to one, is refused without the value in the
// message.
TEST_F(DataFilesTest, AdIdErrorsDoNotRepeatTheValue) {
  struct Case {
    const char* value;    // what follows the field's name
    const char* message;  // for every field; FIELD stands for its name
  } cases[] = {
      {R"(["ca-app-pub-3940256099942544", 7])", R"(field "AdsHandler.FIELD": expected a text)"},
      {R"("ca-app-pub-3940256099942544\q")", "not valid JSON: parse error at line 1, column "},
      {R"("ca-app-pub-3940256099942544)", "invalid string: missing closing quote"},
      {"\"ca-app-pub-3940256099942544\n\"", "invalid string: control character U+000A"},
      {"3940256099942544e", "invalid number"},
      {R"("ca-app-pub-3940256099942544",})", "expected string literal"},
  };
  for (const char* field : {"BrevixAppIdAndroid", "BrevixSignIdAndroid", "PlimsyAndroid"})
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(field) + ": " + c.value);
      std::string err = loadWith("scenes/s1.json", std::string(R"({"objects": [{"name": "A", "components": [{"type": "AdsHandler", ")") +
                                                       field + "\": " + c.value + "}]}]}");
      std::string message = c.message;
      if (size_t at = message.find("FIELD"); at != std::string::npos) message.replace(at, 5, field);
      EXPECT_NE(err.find(message), std::string::npos) << err;
      EXPECT_EQ(err.find("3940256099942544"), std::string::npos) << err;
    }
}

// A negative scale mirrors, and a drop target at the top of the scene is
// where it belongs: both load.
TEST_F(DataFilesTest, MirroredObjectsAndRootDropTargetsLoad) {
  // The reverse of a case refused above: there Tabletop sits inside Milk, here Milk sits inside
  // Tabletop at the root. The scale is given once as a single number and once as a list, so both
  // forms are tried with a negative value.
  EXPECT_EQ(loadWith("scenes/s1.json", R"({"objects": [{"name": "Tabletop", "children": [{"name": "Milk"}]},
      {"name": "A", "scale": -1}, {"name": "B", "scale": [-1, 1, 1]}]})"),
            "");
}

// A value on a bound is inside it, as written: 0.001 is the least length,
// though the float it becomes lies a little below the bound's; a key may
// sit on a clip's end.
TEST_F(DataFilesTest, ValuesOnTheirBoundsLoad) {
  for (const char* clip : {R"({"name": "k", "length": 0.001, "scale": [[0, 1], [0.001, 2]]})",
                           R"({"name": "k", "length": 0.7, "rotation": [[0, 0], [0.7, 5]]})",
                           R"({"name": "k", "length": 3600, "position": [[3600, [10000, -10000]]]})"}) {
    SCOPED_TRACE(clip);
    EXPECT_EQ(loadWith("scenes/s1.json", std::string(R"({"objects": [{"name": "A", "keyframes": {"clips": [)") +
                                             clip + "]}}]}"),
              "");
  }
}

// However they are spread over the scene, its children and its templates,
// a scene holds at most kMaxSceneObjects objects.
TEST_F(DataFilesTest, AScenesObjectsAreBounded) {
  auto objects = [](const char* prefix, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += (i ? R"(,{"name": ")" : R"({"name": ")") + (prefix + std::to_string(i)) + "\"}";
    return s;
  };
  const size_t most = kMaxSceneObjects;
  const struct {
    std::string scene;
    bool loads;
  } cases[] = {
      {R"({"objects": [)" + objects("O", most) + "]}", true},
      {R"({"objects": [)" + objects("O", most + 1) + "]}", false},
      {R"({"objects": [{"name": "A", "children": [)" + objects("C", most / 2) + R"(]}], "templates": [)" +
           objects("T", most / 2) + "]}",
       false},
  };
  for (auto& c : cases) {
    std::string err = loadWith("scenes/s1.json", c.scene);
    EXPECT_EQ(err, c.loads ? "" : "assets/scenes/s1.json: holds more objects than a scene may "
                                  "(templates and children count), at most 20000");
  }
}

// An object may share a piece's name and be the scene's own: only one that
// gives every field of the piece as the piece does is a hand copy.
TEST_F(DataFilesTest, AnObjectNamedLikeAPieceMayDiffer) {
  EXPECT_EQ(loadWith("scenes/s1.json", R"({"objects": [{"name": "Next", "sprite": "wide", "order": 20}]})"), "");
}

// A template is a namespace of its own: its objects may share names with the
// scene's, as every copy of it does once placed.
TEST_F(DataFilesTest, TemplatesMayRepeatSceneNames) {
  // "Kid" stands once in the scene and once in each template, three times in all. Within a single
  // template a repeated name is still an error, as the case with T inside T shows.
  EXPECT_EQ(loadWith("scenes/s1.json", R"({"objects": [{"name": "A"}, {"name": "Kid"}],
      "templates": [{"name": "T1", "children": [{"name": "Kid"}]}, {"name": "T2", "children": [{"name": "Kid"}]}]})"),
            "");
}

// Catalogues read once start any number of engines, and their scenes take
// the pieces of the library read with them, not of the file as it is now.
TEST_F(DataFilesTest, CataloguesReadOnceStartEngines) {
  write("scenes/library.json", R"({"objects": [{"name": "Next", "sprite": "box", "order": 20}]})");
  scene(1, R"({"objects": [{"use": "Next"}]})");
  start();
  Catalogues read;
  ASSERT_EQ(readCatalogues(dir_.string(), dir_.string(), read), "");
  write("scenes/library.json", "{");
  for (int i = 0; i < 2; ++i) {
    Engine e(dir_.string(), dir_.string());
    e.useCatalogues(read);
    ASSERT_EQ(e.loadScene(1), "");
    EXPECT_NE(e.find("Next"), nullptr);
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// The shipped data passes every check: catalogues, presets, config and each
// scene of the catalogue.
TEST(ShippedDataTest, EveryFileAndSceneLoads) {
  if (!std::filesystem::exists(std::string(SUGARPLUM_BUILD_ASSETS) + "/sprites.json"))
    GTEST_SKIP() << "no generated art in " << SUGARPLUM_BUILD_ASSETS;
  Engine e(SUGARPLUM_SOURCE_ASSETS, SUGARPLUM_BUILD_ASSETS);
  ASSERT_EQ(e.loadCatalogues(), "");
  EXPECT_FALSE(e.scenes().empty());
  for (auto& s : e.scenes()) EXPECT_EQ(e.loadScene(s.index), "") << s.file;
}

// The shipped scene files as they stand, checked against the shipped
// library (sprites and sounds are not looked up).
class ShippedScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    library_ = loadSceneLibrary(kScenes + "library.json", "assets/scenes/library.json", error);
    ASSERT_TRUE(library_) << error;
    ctx_.library = library_.get();
  }
  // The file's text, and the error of checking `text` as that file.
  static nlohmann::json text(const std::string& file) { return readJsonFile(kScenes + file, file); }
  std::string check(const nlohmann::json& text, const std::string& file) {
    std::string error;
    parseScene(text, "assets/scenes/" + file, ctx_, error);
    return error;
  }
  // The object of that name among `objects` and their children, as the file
  // writes it (a piece's name is its own unless the use gives one).
  static nlohmann::json* named(nlohmann::json& objects, const std::string& name) {
    for (auto& o : objects) {
      if (o.value("name", o.value("use", "")) == name) return &o;
      if (o.contains("children"))
        if (auto* found = named(o["children"], name)) return found;
    }
    return nullptr;
  }

  static inline const std::string kScenes = std::string(SUGARPLUM_SOURCE_ASSETS) + "/scenes/";
  std::shared_ptr<const SceneLibrary> library_;
  CheckContext ctx_;
};

// Every object a scene's code finds by name and cannot go on without is
// asked for: each shipped scene, with one of them renamed, is refused with
// a message that names the component and the object.
TEST_F(ShippedScenes, AnObjectTheCodeCannotGoOnWithoutIsNeverMissing) {
  std::vector<SceneEntry> scenes;
  ASSERT_EQ(loadSceneCatalogue(kScenes + "catalogue.json", "catalogue.json", kScenes, scenes), "");
  size_t needs = 0;
  for (auto& s : scenes) {
    const nlohmann::json good = text(s.file);
    std::string error;
    auto def = parseScene(good, s.file, ctx_, error);
    ASSERT_TRUE(def) << error;
    std::function<void(const ObjectDef&)> each = [&](const ObjectDef& o) {
      for (auto& c : o.components)
        for (auto& need : Registry::global().find(c.type)->needs) {
          SCOPED_TRACE(s.file + ": " + need);
          nlohmann::json renamed = good;
          nlohmann::json* target = named(renamed["objects"], need);
          ASSERT_NE(target, nullptr);
          (*target)["name"] = need + "Gone";
          EXPECT_EQ(check(renamed, s.file), "assets/scenes/" + s.file + ": object \"" + o.name + "\": component \"" +
                                                c.type + "\" needs object \"" + need + "\", none in the scene");
          ++needs;
        }
      for (auto& child : o.children) each(child);
    };
    for (auto& o : def->objects) each(o);
  }
  EXPECT_NE(needs, 0u);
}

// What leaves the game (the privacy page, the maker's page, the store page)
// is bound to the op that asks a grown-up first, and so is the library's
// Rate button: a button or a clip bound straight to it is refused.
TEST_F(ShippedScenes, WhatLeavesTheGameGoesThroughTheParentsGate) {
  const struct {
    const char* file;
    const char* object;
    const char* op;
    const char* gate;
  } cases[] = {
      {"scene00.json", "P", "P", "gateP"},           {"scene00.json", "M", "M", "gateM"},
      {"scene07.json", "Rate", "rate", "gateRate"},  {"scene11.json", "Rate", "rate", "gateRate"},
      {"scene16.json", "Rate", "rate", "gateRate"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.op);
    const std::string file = "assets/scenes/" + std::string(c.file);
    const std::string refused = "\"" + std::string(c.op) + "\" leaves the game; bind \"" + c.gate +
                                "\", which asks a grown-up first";
    nlohmann::json scene = text(c.file);
    nlohmann::json& o = *named(scene["objects"], c.object);
    // A use that gives no button of its own is bound as its piece is.
    const nlohmann::json& bound = o.contains("use") && !o.contains("button") ? library_->objects.at(o["use"]) : o;
    ASSERT_EQ(bound["button"]["onClick"]["op"], c.gate);
    nlohmann::json straight = scene;
    (*named(straight["objects"], c.object))["button"]["onClick"]["op"] = c.op;
    EXPECT_EQ(check(straight, c.file),
              file + ": object \"" + c.object + "\": field \"button.onClick.op\": " + refused);
    nlohmann::json clip = scene;
    (*named(clip["objects"], c.object))["keyframes"] = {
        {"clips", {{{"name", "k"}, {"events", {{{"time", 0}, {"call", c.op}, {"target", "Main Camera"}}}}}}}};
    EXPECT_EQ(check(clip, c.file),
              file + ": object \"" + c.object + "\": field \"keyframes.clips[k].events.op\": " + refused);
    if (std::string(c.object) != "Rate") continue;
    // The library's piece in the scene's own button's place.
    nlohmann::json piece = {{"use", "Rate"}};
    for (const char* k : {"position", "scale", "order"})
      if (o.contains(k)) piece[k] = o[k];
    o = piece;
    EXPECT_EQ(check(scene, c.file), "");
  }
}

}  // namespace
}  // namespace platform
