#pragma once
// Scene files: one JSON file per scene, parsed and checked before anything of
// the scene is created. Every error names the file, the object and the field.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/media.h"
#include "platform/sprite.h"

namespace platform {

// The most objects a scene may hold, its templates and all children
// counted: a file beyond it is refused, and a running scene that grows
// beyond it is broken.
constexpr size_t kMaxSceneObjects = 20000;

struct ComponentDef {
  std::string type;
  bool enabled = true;
  nlohmann::json fields = nlohmann::json::object();
};

struct ColliderDef {
  std::optional<Vec2> size;
  Vec2 offset{};
  bool enabled = true;
};

struct ObjectDef {
  std::string name;
  std::string tag = "Untagged";
  Vec3 position{}, rotation{}, scale{1, 1, 1};  // local (world for roots)
  bool active = true;
  // Kept across loads and never duplicated: when an object of this name is
  // already kept, loading the scene again skips this one.
  bool unique = false;
  std::optional<std::string> sprite;
  int order = 0;
  Color color;
  bool flipX = false;
  std::optional<int> cutsFrom;
  std::optional<int> onlyOver;
  std::optional<ColliderDef> collider;
  std::optional<Button> button;  // settings only (interactable, calls)
  std::optional<std::string> animatorDefault;
  std::vector<AnimClip> animatorClips;
  bool hasAnimator = false;
  std::optional<KeyframeAnimation> keyframes;  // settings only
  bool keyframesEnabled = true;
  std::optional<AudioSource> audio;            // settings only
  std::optional<ParticleSystem> particles;     // settings only
  std::vector<ComponentDef> components;
  std::vector<ObjectDef> children;
};

struct SceneDef {
  std::string file;
  std::string name;
  std::string spriteScope;  // see SpriteCatalogue
  std::vector<ObjectDef> objects;
  std::map<std::string, ObjectDef> templates;
  // Walks objects and templates depth-first.
  const ObjectDef* findObject(const std::string& name) const;
};

// Pieces that scene files share (assets/scenes/library.json): objects and
// keyframe clips, kept as checked JSON. A scene takes one with
// {"use": "Next", ...} and gives only what differs.
struct SceneLibrary {
  std::string file;
  std::map<std::string, nlohmann::json> objects, clips;
};

// Reads and checks a library; a missing file is an empty library. On failure
// returns null and sets `error`.
std::shared_ptr<const SceneLibrary> loadSceneLibrary(const std::string& path, const std::string& displayName,
                                                     std::string& error);

// What the checker needs to know of the world outside the file.
struct CheckContext {
  const SpriteCatalogue* sprites = nullptr;
  const std::map<std::string, ParticlePreset>* particles = nullptr;
  const std::map<std::string, float>* sounds = nullptr;
  // Names of objects that live outside the file (kept across loads).
  std::vector<std::string> externalObjects;
  // Objects that drops move others under by name: each must be a root.
  std::vector<std::string> dropTargets = {"Tabletop"};
  // The pieces a scene may use; when null, loadSceneFile reads the
  // library.json beside the scene file.
  const SceneLibrary* library = nullptr;
};

// Parses and checks; on failure returns null and sets `error` to
// "FILE: object \"NAME\": field \"FIELD\": what is wrong".
std::shared_ptr<SceneDef> parseScene(const nlohmann::json& j, const std::string& file,
                                     const CheckContext& ctx, std::string& error);
std::shared_ptr<SceneDef> loadSceneFile(const std::string& path, const std::string& displayName,
                                        const CheckContext& ctx, std::string& error);

}  // namespace platform
