#pragma once
// The headless engine: the loaded scene and the objects kept across loads,
// the frame loop, pointer and key input, the camera and the services that
// components reach through their object (GameObject::engine()).
//
// Its jobs, one file each:
//   engine.cpp        the services, the catalogues, named operations
//   scene_load.cpp    reading a scene file and building its objects
//   scene_tree.cpp    the objects: create, find, keep across loads, destroy,
//                     re-parent, and the lists of components by type
//   frame_phases.cpp  a backend's time as fixed steps, the phases of a frame,
//                     focus
//   draw_list.cpp     what a frame shows, in draw order
// The types they share with backends and tools have headers of their own:
// input.h, camera.h, drawable.h, scene_entry.h, ad_script.h.
//
// One frame, always in this order (Engine::frame):
//   1. input        the backend's pointer and keys become this frame's state
//   2. pointer      down / drag (every frame while held) / up handlers of the
//                   object under the finger, topmost drawn first; a touch
//                   that nothing there answers goes to the picture under it
//   3. start        start() of components that have not started yet
//   4. update       update() of every enabled component
//   5. tweens       value animations advance
//   6. animators    sprite frame animators advance (clip-completed handlers)
//   7. keyframes    keyframe animations advance (clip events)
//   8. audio, particles  sound sources keep time, particle systems simulate
//   9. end of frame destroys take effect, then a requested scene load
//  10. render       left to the backend, which reads the draw list
// A scene starts as it is loaded (phase 3 and the destroys of phase 9 run
// for it there), so the first picture of a scene shows it started; the
// tweens its start makes take their first, zero-time step in phase 5 of
// the next frame, as any others.
// Within a phase components go in scene order (depth-first, the loaded
// scene before the objects kept across loads). Phase 4 calls the components
// that had started on active objects when it began, phases 6 to 8 those of
// them still on active objects at their turn; components added later wait
// for the next frame. A steady frame allocates nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/ad_script.h"
#include "platform/camera.h"
#include "platform/draw_effects.h"
#include "platform/drawable.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/input_feed.h"
#include "platform/kv_store.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/registry.h"
#include "platform/scene_entry.h"
#include "platform/sprite.h"
#include "platform/photo_album.h"
#include "platform/system.h"
#include "platform/tween.h"

namespace platform {

struct SceneDef;
struct SceneLibrary;
struct Catalogues;
class AdServices;

class Engine {
 public:
  // dataDir: scene data, catalogues and config (the source assets folder);
  // generatedDir: rasterised art and synthesised sounds (the build).
  Engine(std::string dataDir, std::string generatedDir);
  ~Engine();
  Engine(const Engine&) = delete;
  // The engine last made (the game's scripts reach it so); components of
  // the platform reach theirs through their object.
  static Engine& current();

  // --- services -------------------------------------------------------------
  Log log;
  System system;
  Tweens tweens;
  SpriteCatalogue sprites;
  Input input;
  InputFeed inputFeed;  // what backends hand in; applied at the start of a frame
  Camera camera;
  DrawEffects drawEffects;  // lifts, glides and jiggles, drawn by drawList()
  KvStore& store() { return *store_; }
  void setStore(std::unique_ptr<KvStore> s) { store_ = std::move(s); }
  // The photos of what the child made (in memory until given a folder).
  PhotoAlbum& album() { return *album_; }
  void setAlbum(std::unique_ptr<PhotoAlbum> a) { album_ = std::move(a); }
  // Pictures made while the game runs (the album's photos), by the image
  // name their sprites give; drawn as the art is.
  std::map<std::string, std::shared_ptr<const PictureLevel>> madePictures;
  AdServices* ads() const { return ads_; }
  void setAds(AdServices* a) { ads_ = a; }
  AdScript adScript;
  SoundLevels soundLevels;
  bool headless = true;
  std::map<std::string, ParticlePreset> particlePresets;
  std::map<std::string, float> soundLengths;  // seconds, by sound name
  std::map<std::string, std::string> soundFiles;  // relative to generatedDir(), by sound name
  std::map<std::string, std::string> config;  // config.json values
  const std::string& dataDir() const { return dataDir_; }
  const std::string& generatedDir() const { return generatedDir_; }
  // Deterministic random numbers (seeded per run).
  void seed(unsigned s) { rng_ = s ? s : 1; }
  float random01();
  float randomRange(float lo, float hi) { return lo + (hi - lo) * random01(); }
  unsigned& particleRng() { return particleRng_; }
  // Plays `sound` on the engine's own object `object`, kept across loads and
  // made the first time: for the answers every scene gives alike (a
  // button's pop, an item picked up).
  void playOwnSound(const char* object, const char* sound);

  // --- scenes ---------------------------------------------------------------
  // Reads the scene catalogue, sprite catalogue, particle presets, sounds,
  // config and the scene library (readCatalogues) and takes them. Returns an
  // error text or empty.
  std::string loadCatalogues();
  // Takes catalogues already read, in place of loadCatalogues.
  void useCatalogues(Catalogues c);
  const std::vector<SceneEntry>& scenes() const { return catalogue_; }
  // Loads a scene at once (start-up, tests) and starts it. Checks the scene
  // file first: on an error the current scene stays, the error is logged
  // and returned.
  std::string loadScene(int index);
  // Loads at the end of this frame (after destroys), as buttons and Back do.
  void requestLoad(int index) { pendingLoad_ = index; }
  int sceneIndex() const { return scene_; }
  // Where the running scene may lead next, told by the scene flow as a
  // scene starts (a load forgets it): the drawing reads their pictures
  // ahead, a little each frame.
  void setUpcomingScenes(std::vector<int> scenes) { upcoming_ = std::move(scenes); }
  const std::vector<int>& upcomingScenes() const { return upcoming_; }
  // The image paths (under generatedDir()) of what scene `index` names, its
  // templates and hidden objects too, read from its file without making
  // anything of it. Empty when the scene cannot be read.
  std::vector<std::string> scenePictures(int index);
  // The game's own check of a scene file, after the data checks and before
  // anything of it is made; an error refuses the scene like bad data does.
  std::function<std::string(int index, const SceneDef& def)> sceneCheck;

  // --- objects --------------------------------------------------------------
  // Active objects of the loaded scene and of those kept across loads, by
  // exact name; the first in scene order (depth-first) when several share
  // it. Null when none. An index of names kept as objects are made,
  // renamed and destroyed answers it, so a lookup costs about the same in
  // any scene.
  GameObject* find(const std::string& name) const;
  GameObject* findWithTag(const std::string& tag) const;
  std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
  // Also inactive objects (tools and tests).
  GameObject* findAny(const std::string& name) const;
  // fn(GameObject&) for every object, depth-first in scene order; inactive
  // ones (and their children) only when asked.
  template <class F>
  void forEachObject(F&& fn, bool includeInactive = false) const {
    walk(roots_, includeInactive, fn);
    walk(kept_, includeInactive, fn);
  }

  // --- engine components by type --------------------------------------------
  // all<T>(): the live (not removed) components of one engine type, T one of
  // SpriteRenderer, BoxCollider, Button, SpriteAnimator, KeyframeAnimation,
  // AudioSource, ParticleSystem, in scene order, on objects that are not
  // destroyed, also inactive objects and disabled components. Kept as
  // components are attached and removed and objects destroyed or moved, so
  // reading it costs no walk and no cast. The vector is refreshed by the
  // next call after such a change: do not change the scene while walking it.
  //   for (const AudioSource* a : engine.all<AudioSource>()) ...
  template <class T>
  const std::vector<T*>& all() const {
    refreshTyped();
    return std::get<std::vector<T*>>(typed_);
  }
  // fn(T&) for each of all<T>() that is enabled and whose object is active
  // in the hierarchy (what the frame drives and draws).
  //   engine.each<ParticleSystem>([](ParticleSystem& p) { ... });
  template <class T, class F>
  void each(F&& fn) const {
    const std::vector<T*>& list = all<T>();
    for (size_t i = 0; i < list.size(); ++i)
      if (T* c = list[i]; c->enabled() && c->gameObject()->activeInHierarchy()) fn(*c);
  }

  GameObject* create(const std::string& name, GameObject* parent = nullptr);
  // An object that only shows a sprite, placed under `parent`: the pieces
  // of the screens the code builds (house ads, the parents' gate, the album).
  GameObject* createSprite(const std::string& name, GameObject* parent, const std::string& sprite, int order,
                           Vec3 local, Vec3 scale = {1, 1, 1});
  // A copy made from a definition (a template of the scene file) or of a
  // live object (from its definition), at a world position under a parent.
  GameObject* instantiate(const ObjectDef& def, Vec3 position, GameObject* parent);
  GameObject* instantiate(const GameObject& original, Vec3 position, GameObject* parent);
  // Takes effect at the end of the frame (or after `delay` seconds).
  void destroy(GameObject* o, float delay = 0);
  void keepAcrossLoads(GameObject* o);
  // Adds a component by type name, as scene data would (fields at defaults).
  Component* addComponent(GameObject* o, const std::string& type);

  // --- named operations -----------------------------------------------------
  // Calls `op` on the first live component of `target` that declares it.
  // Returns false (and logs an error) when none does.
  bool invoke(GameObject* target, const std::string& op, std::optional<int> arg = {});
  bool invoke(const OpCall& call, GameObject* self);
  // Calls `op` on the first live component whose type is `type`.
  bool invokeOnType(const std::string& type, const std::string& op, std::optional<int> arg = {});

  // --- the frame ------------------------------------------------------------
  static constexpr float kFixedStep = 1.f / 60.f;
  static constexpr int kMaxStepsPerAdvance = 4;
  // The step as real time is counted: in double, since the float step is a
  // little longer than a 60 Hz display's frame and would hold every step
  // back by one frame; a tenth of a millisecond of slack absorbs a clock's
  // rounding of its frame times.
  static constexpr double kStepSeconds = 1.0 / 60.0;
  static constexpr double kStepSlack = 1e-4;
  // A backend's frame: the seconds of real time since its last one become
  // fixed steps, and what is left over waits for the next call. At most
  // kMaxStepsPerAdvance steps run in one call; the backlog of a stall is
  // dropped rather than played fast. No step runs while unfocused (and the
  // time away is not kept), once a quit was asked, or past holdAt().
  // Returns the number of steps run.
  int advance(double seconds);
  // advance() runs no step once frameCount() has reached `frames`: the game
  // holds still (a page's still frame, the moment a screenshot shows).
  void holdAt(long frames) { holdAt_ = frames; }
  // One fixed step: the phases above, in order.
  void frame(float dt = kFixedStep);
  long frameCount() const { return frames_; }
  // Unfocused (the window or app is away): frames do nothing, pointer and
  // keys are dropped, and a press held when focus went gets its release in
  // the first frame back, so a dragged object goes home.
  // While unfocused the view shows the paused sign, the object kPausedObject.
  void setFocused(bool focused);
  bool focused() const { return focused_; }
  static constexpr const char* kPausedObject = "Paused";
  static constexpr const char* kPausedVeil = "pause-veil";
  static constexpr const char* kPausedBadge = "pause-badge";
  static constexpr int kPausedOrder = 3000;  // above the ad cards
  double time() const { return time_; }
  float deltaTime() const { return dt_; }
  // The topmost object with a collider or button under a screen point.
  GameObject* hitTest(Vec2 screen) const;
  // The world box a finger on `o` is tested against: its collider's when
  // it has one that is on, else a button's drawn sprite; none when nothing
  // on it takes touches.
  static std::optional<Bounds> touchBox(const GameObject& o);
  // The topmost picture that answers a touch at a screen point
  // (PictureReply), or null.
  PictureReply* pictureAt(Vec2 screen) const;
  GameObject* pressedObject() const { return pressed_.get(); }
  // Runs fn in the pointer phase of the next frame, as a button press would
  // (automation's `call`).
  void callInPointerPhase(std::function<void()> fn) { injected_.push_back(std::move(fn)); }

  // Sprites in draw order: sorting order, then depth (far first), then
  // scene order. Inactive objects and zero-size sprites are left out.
  void drawList(std::vector<Drawable>& out, std::vector<ParticleDraw>* particles = nullptr) const;

  // A component was removed: its object drops it at the end of the frame.
  void noteComponentRemoved() { componentsRemoved_ = true; }
  // Components were attached, removed or moved in the scene: the typed lists
  // are rebuilt before they are next read, and new ones may start.
  void noteComponentsChanged() { typedStale_ = true, startsPending_ = true; }
  // Something may have become startable (an object activated, a component
  // enabled).
  void noteStartsPending() { startsPending_ = true; }

 private:
  friend class GameObject;  // re-parenting moves objects between root lists
  template <class F>
  static void walk(const std::vector<std::shared_ptr<GameObject>>& list, bool includeInactive, F& fn) {
    for (auto& o : list) {
      if (o->destroyed()) continue;
      if (!includeInactive && !o->activeSelf()) continue;
      fn(*o);
      walk(o->children(), includeInactive, fn);
    }
  }
  void refreshTyped() const;
  // The name index: the living objects made here, by name.
  void renamed(GameObject* o, const std::string& old);
  void unindex(GameObject* o, const std::string& name);
  GameObject* lookUp(const std::string& name, bool includeInactive) const;
  // Whether a comes before b in scene order; both are in the scene.
  bool comesFirst(const GameObject* a, const GameObject* b) const;
  // Whether the object's top ancestor is one of the scene's roots (not one
  // on its way out in an unload).
  bool inScene(const GameObject* o) const;
  void showPaused(bool on);
  void squashPressed(const GameObject& o, Vec3 corners[4]) const;
  void advanceEngineComponents(float dt, long loads);
  void runPointer();
  void startComponents();
  void endOfFrame();
  // Destroys that are due take effect, removed components leave.
  void applyDestroys();
  void destroyNow(GameObject* o);
  void destroyTree(GameObject* o, GameObject* dyingParent);
  void unloadScene();
  std::string instantiateScene(const SceneDef& def);
  std::shared_ptr<SceneDef> readScene(int index, std::string& error);

  std::string dataDir_, generatedDir_;
  std::unique_ptr<KvStore> store_;
  std::unique_ptr<PhotoAlbum> album_;
  AdServices* ads_ = nullptr;
  std::vector<SceneEntry> catalogue_;
  // Read with the catalogues; when none was, each scene reads the library
  // beside its file.
  std::shared_ptr<const SceneLibrary> library_;
  std::map<int, std::shared_ptr<SceneDef>> sceneDefs_;
  std::vector<int> upcoming_;
  std::vector<std::shared_ptr<GameObject>> roots_;   // loaded scene
  std::vector<std::shared_ptr<GameObject>> kept_;    // across loads
  std::unordered_map<std::string, std::vector<GameObject*>> byName_;
  std::vector<std::weak_ptr<GameObject>> toDestroy_;
  struct Delayed {
    std::weak_ptr<GameObject> object;
    double at;
  };
  std::vector<Delayed> delayed_;
  std::shared_ptr<GameObject> pressed_;
  std::optional<int> pendingLoad_;
  bool componentsRemoved_ = false;  // some object has a removed component to drop
  bool startsPending_ = true;       // some component may be waiting to start
  std::vector<std::function<void()>> injected_, injectedRunning_;
  // Typed lists of the engine components (see all<T>()) and the game's own
  // components, all in scene order; rebuilt when stale, but not while the
  // frame walks them (frozen_).
  mutable std::tuple<std::vector<SpriteRenderer*>, std::vector<BoxCollider*>, std::vector<Button*>,
                     std::vector<SpriteAnimator*>, std::vector<KeyframeAnimation*>, std::vector<AudioSource*>,
                     std::vector<ParticleSystem*>>
      typed_;
  mutable std::vector<Component*> behaviours_;
  mutable bool typedStale_ = true;
  bool frozen_ = false;
  long loads_ = 0;  // scene unloads so far; a load inside a phase ends the phase
  // Scratch of one frame, kept for its capacity.
  std::vector<std::shared_ptr<Component>> updating_, starting_, handlers_;
  int scene_ = -1;
  bool focused_ = true;
  long frames_ = 0;
  double carry_ = 0;  // real time not yet stepped
  std::optional<long> holdAt_;
  double time_ = 0;
  float dt_ = kFixedStep;
  long nextSerial_ = 0;
  unsigned rng_ = 12345;
  unsigned particleRng_ = 777;
};

}  // namespace platform
