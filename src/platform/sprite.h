#pragma once
// The sprite toolkit: a catalogue of sprites by name, sprite renderers,
// frame animators, colliders and buttons.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_object.h"

namespace platform {

struct SpriteInfo {
  std::string name;
  std::string image;  // PNG path relative to the asset directory
  Vec2 size{1, 1};    // world units at scale 1
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
};

// Sprite names are one namespace, but two recipes fill the same named
// contract ("Shape1Color2" is a candy in one line and a gummy in the other):
// a scene may name a scope, and while it runs a name is looked up as
// "scope.name" first, then as itself.
class SpriteCatalogue {
 public:
  SpriteCatalogue() = default;
  // A copy looks names up in its own sprites, under the same scope (the
  // scope's index points into the sprites it was made from). A move keeps
  // the sprites where they are.
  SpriteCatalogue(const SpriteCatalogue& other) : sprites_(other.sprites_) { setScope(other.scope_); }
  SpriteCatalogue& operator=(const SpriteCatalogue& other);
  SpriteCatalogue(SpriteCatalogue&&) = default;
  SpriteCatalogue& operator=(SpriteCatalogue&&) = default;
  void add(SpriteInfo s) { sprites_[s.name] = std::move(s); }
  const SpriteInfo* find(const std::string& name) const;
  const SpriteInfo* find(const std::string& name, const std::string& scope) const;
  bool has(const std::string& name) const { return find(name) != nullptr; }
  void setScope(const std::string& scope);
  const std::string& scope() const { return scope_; }
  const std::map<std::string, SpriteInfo>& all() const { return sprites_; }

 private:
  std::map<std::string, SpriteInfo> sprites_;
  std::string scope_;
  std::map<std::string, const SpriteInfo*, std::less<>> scoped_;  // by the name without the scope
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(Color, Color) = default;
};

class SpriteRenderer final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::SpriteRenderer;
  SpriteRenderer() : Component(kKind) {}
  const char* typeName() const override { return "SpriteRenderer"; }
  const std::string& sprite() const { return sprite_; }
  // An unknown name logs an error naming it and keeps the old sprite.
  void setSprite(const std::string& name);
  int order() const { return order_; }
  void setOrder(int o) { order_ = o; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  void setAlpha(float a) { color_.a = a; }
  bool flipX = false;
  // A cut-out (a bite out of a sweet): not drawn itself, its shape takes
  // away what was drawn before it from this sorting order up, so the
  // background shows through.
  std::optional<int> cutsFrom;
  // Drawn only over what was drawn before it from this sorting order up,
  // leaving it as see-through as it was: the edge of a bite shows on the
  // sweet, never in the air beside it or in a hole.
  std::optional<int> onlyOver;
  // Either: it draws into the layers of cut-outs, not onto the view.
  std::optional<int> layeredFrom() const { return cutsFrom ? cutsFrom : onlyOver; }
  // World-space box of the drawn sprite (size, pivot, world scale, rotation).
  // Empty (min == max == position) when there is no sprite.
  Bounds bounds() const;
  // The four world-space corners, bottom-left, bottom-right, top-right, top-left.
  void corners(Vec3 out[4]) const;

 private:
  std::string sprite_;
  int order_ = 0;
  Color color_;
};

// Receives pointer events. Without an explicit size it takes the sprite's box.
class BoxCollider final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::BoxCollider;
  BoxCollider() : Component(kKind) {}
  const char* typeName() const override { return "BoxCollider"; }
  std::optional<Vec2> size;  // local units
  Vec2 offset{};
  Bounds bounds() const;
};

struct AnimClip {
  std::string name;
  std::vector<std::string> frames;
  float fps = 12;
  bool loop = false;
  float length() const { return fps > 0 ? frames.size() / fps : 0; }
};

// Frame animator: plays clips of sprite names on the object's renderer.
class SpriteAnimator final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::SpriteAnimator;
  SpriteAnimator() : Component(kKind) {}
  using CompletedHandler = std::function<void(SpriteAnimator&, const AnimClip&)>;
  const char* typeName() const override { return "SpriteAnimator"; }

  void addClip(AnimClip c);
  void setDefaultClip(std::string name) { default_ = std::move(name); }
  const std::string& defaultClip() const { return default_; }
  const AnimClip* clip(const std::string& name) const;

  void play();  // the default clip from its start
  void play(const std::string& clip);
  void pause() { playing_ = false; }
  void resume();
  bool isPlaying() const { return playing_; }
  const std::string& current() const { return current_; }
  float time() const { return time_; }
  int frame() const { return frame_; }
  // The one completion handler; setting it replaces the old one.
  void setCompleted(CompletedHandler h) { completed_ = std::move(h); }

  // Engine: advance by dt, flip frames, call the handler when a once clip ends.
  void advance(float dt);

 private:
  void showFrame();
  std::vector<AnimClip> clips_;
  std::string default_;
  std::string current_;
  float time_ = 0;
  int frame_ = -1;
  bool playing_ = false;
  CompletedHandler completed_;
};

// A named operation call, resolved by the engine: the first component of
// `target` (an object name; empty = the button's own object) that declares
// `op`. An int argument is passed when `arg` is set.
struct OpCall {
  std::string target;
  std::string op;
  std::optional<int> arg;
};

class Button final : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Button;
  // A finger that travels farther than this (world units) between down and
  // up is swiping, not tapping: a strip of cards is swiped across its cards.
  static constexpr float kTapSlop = 0.25f;
  // The sound every press makes, on an object the engine keeps.
  static constexpr const char* kPopSound = "pop";
  static constexpr const char* kPopObject = "ButtonPop";

  Button() : Component(kKind) {}
  const char* typeName() const override { return "Button"; }
  bool interactable = true;
  OpCall onClick;    // down and up on the object, without a swipe between
  OpCall pressDown;  // on finger down; the op name can be swapped by code
  void setPressDownOp(std::string op) { pressDown.op = std::move(op); }

  // Every button answers a press alike, in the frame of the press: what it
  // draws squashes (and springs back once let go) and a pop plays. Also for
  // things that take their presses themselves (an ad card's close).
  void answerPress();
  void letGo();
  // The press goes on without counting: it springs back, and its release
  // is no tap.
  void cancel() {
    armed_ = false;
    letGo();
  }
  // The squash of the drawing at engine time `now`: x and y factors about
  // the object's position, {1, 1} at rest.
  Vec2 squash(double now) const;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
  void onPointerCancel() override { cancel(); }

 private:
  bool swiped() const;
  bool armed_ = false;
  bool held_ = false;
  double releasedAt_ = -1e9;
  Vec2 pressedAt_{};  // screen pixels
};

// A picture that answers a touch nothing else answers: when the finger goes
// down where no button and no behaviour takes it (on nothing, or on a bare
// collider), the topmost such picture under it is touched() in the frame of
// the touch. Where it is touched is its collider's box, on or off (an item
// not awake yet still answers as a picture), or else its sprite's. The
// game's reply derives from it.
class PictureReply : public Component {
 public:
  virtual void touched() = 0;
  // Empty (zero size) when there is nothing to touch.
  Bounds box() const;
};

}  // namespace platform
