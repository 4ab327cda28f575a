// Bad scene data is refused with a message that names the file, the object
// and the field, and the running scene stays.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/scene_data.h"

namespace platform {
namespace {

// A component with one field of each kind the cases need (a number, a list of object references, a
// list of template references) and one op. The strings given in describe are the keys the scene
// JSON must use.
class Clicker : public Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(TypeBuilder<Clicker>& t) {
    t.field("speed", &Clicker::speed);
    t.field("icons", &Clicker::icons);
    t.field("items", &Clicker::items);
    // A button's onClick names an op. "stop" is refused in a case below because only "go" is
    // registered here.
    t.op("go", &Clicker::go);
  }
  void go() {}
  float speed = 0;
  std::vector<ObjectRef> icons;
  std::vector<TemplateRef> items;
};
SUGARPLUM_COMPONENT(Clicker, "Clicker")

class SceneDataTest : public testing::EngineFixture {};

TEST_F(SceneDataTest, ErrorsNameFileObjectAndField) {
  struct Case {
    const char* objects;
    // A fragment, not the whole text: the file prefix is checked apart, and some cases leave out
    // the object part.
    const char* message;
  } cases[] = {
      {R"({"name": "A", "positon": [0, 0]})", R"(object "A": field "positon": unknown field)"},
      {R"({"name": "A", "position": "left"})", R"(object "A": field "position": expected [x, y])"},
      {R"({"name": "A", "sprite": "boxx"})", R"(object "A": field "sprite": unknown sprite "boxx")"},
      {R"({"name": "A", "components": [{"type": "Drager"}]})", R"(unknown component type "Drager")"},
      {R"({"name": "A", "components": [{"type": "Clicker", "sped": 1}]})", R"(field "Clicker.sped": unknown field)"},
      {R"({"name": "A", "components": [{"type": "Clicker", "speed": "fast"}]})",
       R"(object "A": field "Clicker.speed": expected a number)"},
      {R"({"name": "A", "components": [{"type": "Clicker", "icons": ["Lock"]}]})",
       R"(field "Clicker.icons": no object named "Lock")"},
      {R"({"name": "A", "components": [{"type": "Clicker", "items": [null, "T9"]}]})",
       R"(field "Clicker.items": no template named "T9")"},
      {R"({"name": "A", "sprite": "box", "button": {"onClick": {"target": "Nobody", "op": "go"}}})",
       R"(object "A": field "button.onClick.target": no object named "Nobody")"},
      {R"({"name": "A", "sprite": "box", "components": [{"type": "Clicker"}], "button": {"onClick": {"op": "stop"}}})",
       R"(field "button.onClick.op": no component of "A" offers "stop")"},
      {R"({"name": "A", "audio": {"sound": "boom"}})", R"(field "audio.sound": unknown sound "boom")"},
      {R"({"name": "A", "particles": {"preset": "fog"}})", R"(unknown particle preset "fog")"},
      {R"({"name": "A", "children": [{"name": "B", "sprite": "nope"}]})", R"(object "B": field "sprite")"},
      {R"({"name": "A", "animator": {"default": "x", "clips": [{"name": "c", "frames": ["box"]}]}})",
       R"(field "animator.default": no clip named "x")"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.objects);
    // A case holds just the one object, so the list around it is added here.
    scene(1, std::string(R"({"objects": [)") + c.objects + "]}");
    Engine& e = start();
    // A refusal comes back as the returned string; an empty one means success, as the good scenes
    // below rely on.
    std::string err = e.loadScene(1);
    EXPECT_NE(err.find("assets/scenes/s1.json: "), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    // Refused: the menu scene is still the one running.
    EXPECT_EQ(e.sceneIndex(), 0);
    // The index alone could stay 0 after the old objects were torn down, so one of them is looked
    // up as well.
    EXPECT_NE(e.find("Root"), nullptr);
  }
}

TEST_F(SceneDataTest, NotJsonIsRefused) {
  scene(1, "{ not json");
  Engine& e = start();
  std::string err = e.loadScene(1);
  EXPECT_NE(err.find("assets/scenes/s1.json: not valid JSON"), std::string::npos) << err;
  EXPECT_EQ(e.sceneIndex(), 0);
}

TEST_F(SceneDataTest, GoodDataBuildsEverything) {
  scene(1, R"({"objects": [
     {"name": "Lock", "active": false},
     {"name": "A", "tag": "Tray", "sprite": "box", "order": 3, "color": [1, 1, 1, 0.5],
      "position": [1, 2, 3], "rotation": 45, "scale": 2,
      "components": [{"type": "Clicker", "speed": 2.5, "icons": ["Lock"], "items": [null, "T1"]}],
      "button": {"onClick": {"op": "go"}}, "audio": {"sound": "pop", "loop": true},
      "children": [{"name": "Kid", "position": [1, 0, 0]}]}],
   "templates": [{"name": "T1", "sprite": "box"}]})");
  Engine& e = start();
  ASSERT_EQ(e.loadScene(1), "");
  GameObject* a = e.find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Tray");
  EXPECT_EQ(a->get<SpriteRenderer>()->order(), 3);
  EXPECT_FLOAT_EQ(a->get<SpriteRenderer>()->color().a, 0.5f);
  auto* c = a->get<Clicker>();
  EXPECT_FLOAT_EQ(c->speed, 2.5f);
  ASSERT_EQ(c->icons.size(), 1u);
  // Lock starts inactive, and a reference must reach it all the same.
  EXPECT_EQ(c->icons[0].get(), e.findAny("Lock"));
  ASSERT_EQ(c->items.size(), 2u);
  // A null entry keeps its place in the list, so T1 stays at index 1.
  EXPECT_EQ(c->items[0], nullptr);
  GameObject* copy = e.instantiate(*c->items[1], {0.5f, 0.5f, 0}, a);
  EXPECT_EQ(copy->parent(), a);
  // The position given to instantiate is a world one, though the copy hangs under A. Taken as
  // local to A (at x 1, turned 45, scaled by 2) it would end at x = 1 + 2 * (0.5 * 0.7071 - 0.5 *
  // 0.7071) = 1.
  EXPECT_NEAR(copy->position().x, 0.5f, 1e-4);
  EXPECT_NEAR(e.find("Kid")->position().x, 1 + 2 * 0.70710678f, 1e-4);  // scaled and turned parent
  EXPECT_TRUE(a->get<AudioSource>()->loop);
}

// A use is the library's piece with the scene's keys laid over it; a clip
// aligned at the end keeps its keys' distance from the end.
TEST_F(SceneDataTest, UsesLayTheSceneOverTheLibrary) {
  write("scenes/library.json", R"({
    "clips": [{"name": "W", "length": 0.8, "align": "end", "rotation": [[0, 0], [0.4, 5], [0.8, 0]]}],
    "objects": [{"name": "Next", "sprite": "box", "position": [1, 2], "order": 20,
                 "button": {"onClick": {"op": "go"}}, "components": [{"type": "Clicker", "speed": 1}],
                 "children": [{"name": "Shine"}]}]})");
  scene(1, R"({"objects": [
     {"use": "Next", "name": "ButtonN", "position": [3, 4], "button": {"interactable": false},
      "components": [{"type": "Clicker", "speed": 2}], "children": [{"name": "Kid"}],
      "keyframes": {"clips": [{"use": "W", "length": 2}, {"use": "W", "name": "Short", "loop": false}]}}],
   "templates": [{"use": "Next", "name": "T", "sprite": null, "collider": true}]})");
  Engine& e = start();
  ASSERT_EQ(e.loadScene(1), "");
  GameObject* b = e.find("ButtonN");
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->position().x, 3);
  EXPECT_EQ(b->get<SpriteRenderer>()->order(), 20);
  EXPECT_FALSE(b->get<Button>()->interactable);
  // The button merges key by key: interactable comes from the scene, while onClick, which the
  // scene does not give, stays as the library has it.
  EXPECT_EQ(b->get<Button>()->onClick.op, "go");
  int clickers = 0;
  for (auto& c : b->components()) clickers += dynamic_cast<Clicker*>(c.get()) != nullptr;
  // The scene's Clicker has to merge into the library's one by type. They are counted because
  // get<Clicker>() could not show that a second had been added.
  EXPECT_EQ(clickers, 1);
  EXPECT_FLOAT_EQ(b->get<Clicker>()->speed, 2);
  ASSERT_EQ(b->children().size(), 2u);
  // Children add up instead of merging here: the library's come first, then the scene's.
  EXPECT_EQ(b->children()[0]->name(), "Shine");
  EXPECT_EQ(b->children()[1]->name(), "Kid");

  auto& clips = b->get<KeyframeAnimation>()->clips;
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_FLOAT_EQ(clips[0].length, 2);
  std::vector<std::pair<float, float>> keys;
  for (auto& k : clips[0].rotation) keys.push_back({k.time, k.value.z});
  // The length grows from 0.8 to 2, so the keys move by 1.2: 0 to 1.2, 0.4 to 1.6 and 0.8 to 2.
  // One more key with value 0 is expected at time 0, ahead of the shifted ones.
  EXPECT_EQ(keys, (std::vector<std::pair<float, float>>{{0, 0}, {1.2f, 0}, {1.6f, 5}, {2, 0}}));
  EXPECT_EQ(clips[1].name, "Short");
  EXPECT_FLOAT_EQ(clips[1].length, 0.8f);
  // This use gives no length and keeps 0.8, so nothing shifts and no key is added.
  EXPECT_EQ(clips[1].rotation.size(), 3u);
  EXPECT_FALSE(clips[1].loop);

  // A template may use a piece too; null takes a key of the piece away.
  CheckContext ctx;
  ctx.sprites = &e.sprites;
  std::string err;
  // Read without the engine, so that the template's definition itself can be examined. A null
  // result means refusal, with the reason in err.
  auto def = loadSceneFile((dir_ / "scenes/s1.json").string(), "s1.json", ctx, err);
  ASSERT_NE(def, nullptr) << err;
  const ObjectDef* t = def->findObject("T");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->sprite);
  EXPECT_TRUE(t->collider);
}

}  // namespace
}  // namespace platform
