/*
 * Photographs the served sweet in a final scene and shows the stored photos in a book laid over
 * the menu. The camera waits for the presentation to settle, hides bites and hint hands, draws the
 * region into a framed card and adds it to the engine's album. The book loads those photos as
 * named sprites in a paged strip and handles its own taps: update() matches press and release, and
 * tapped() acts on the part's name. Removing photos passes the parents' gate first, then the book
 * is cleared and filled again from the album.
 */
#include "frame/album.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "components/friend.h"
#include "components/hints.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/parents_gate.h"
#include "platform/ads.h"
#include "platform/draw.h"
#include "platform/photo_album.h"

namespace frame {

using platform::GameObject;
using platform::PictureLevel;
using platform::Vec2;
using platform::Vec3;

namespace {

// Where each final scene presents its sweet (a square around the sweet and
// its plate), and when the presentation has settled.
struct Shot {
  int scene;
  Vec2 centre;
  float half;
  float settle;  // seconds after serving
};
// Scene 7, for example, covers x from -2.3 to 2.4 and y from -2.8 to 1.9, taken 1.3 seconds after
// serving.
constexpr Shot kShots[] = {
    {7, {0.05f, -0.45f}, 2.35f, 1.3f},
    {11, {-0.05f, -0.47f}, 2.2f, 2.1f},
    {16, {0.05f, -0.3f}, 2.1f, 1.8f},
};
// The fallback for a scene without an entry of its own.
constexpr Shot kAnywhere{-1, {0, -0.4f}, 2.3f, 1.5f};

const Shot& shotOf(int scene) {
  for (const Shot& s : kShots)
    if (s.scene == scene) return s;
  return kAnywhere;
}

// The card around the picture: cream, with the outline plum edge.
constexpr int kBorder = 12;
constexpr float kCardRadius = 26, kPictureRadius = 14, kEdge = 3;
constexpr unsigned char kCream[3] = {255, 243, 220}, kPlum[3] = {91, 52, 69};

// How much of pixel (x, y) lies inside the rounded square [lo, hi]^2.
float inside(float x, float y, float lo, float hi, float radius) {
  // The nearest point of the square shrunk by the radius gives a signed distance to the rounded
  // edge, negative inside. Coverage then falls from 1 to 0 across one pixel. With lo 0, hi 100 and
  // radius 10, the point (100, 50) has cx 90 and d 0, so it counts as half covered.
  float cx = std::clamp(x, lo + radius, hi - radius), cy = std::clamp(y, lo + radius, hi - radius);
  float d = std::hypot(x - cx, y - cy) - radius;
  return std::clamp(0.5f - d, 0.f, 1.f);
}

long long nowMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PictureLevel photographRegion(platform::Engine& e, Vec2 from, Vec2 to) {
  // The scene is drawn at the size of the opening inside the border, so its pixels map one to one
  // onto the card.
  const int side = platform::kPhotoSide, inner = side - 2 * kBorder;
  PictureLevel scene = platform::drawRegion(e, from, to, inner, inner);
  PictureLevel card{side, side, std::vector<unsigned char>(size_t(side) * side * 4)};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Coverage is measured at the pixel's centre, hence the half.
      float px = x + 0.5f, py = y + 0.5f;
      float shape = inside(px, py, 0, float(side), kCardRadius);
      float cream = inside(px, py, kEdge, side - kEdge, kCardRadius - kEdge);
      float picture = inside(px, py, kBorder, float(side - kBorder), kPictureRadius);
      unsigned char* out = &card.pixels[(size_t(y) * side + x) * 4];
      for (int c = 0; c < 3; ++c) {
        // Layers from the outside in: plum, cream over it, then the picture. Each blend uses its
        // own coverage, which smooths all three edges.
        float v = kPlum[c] * (1 - cream) + kCream[c] * cream;
        if (picture > 0) {
          // Shifts card coordinates to scene coordinates; the clamp keeps the index inside the
          // scene's pixels.
          int sx = std::clamp(x - kBorder, 0, inner - 1), sy = std::clamp(y - kBorder, 0, inner - 1);
          v = v * (1 - picture) + scene.pixels[(size_t(sy) * inner + sx) * 4 + c] * picture;
        }
        out[c] = (unsigned char)std::lround(v);
      }
      // Only alpha carries the card's outer shape; the colours are not multiplied by it.
      out[3] = (unsigned char)std::lround(shape * 255);
    }
  return card;
}

std::string today() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  // Fills our own struct rather than the library's shared one. The day is the device's local day.
  localtime_r(&t, &local);
  char day[40];
  std::snprintf(day, sizeof day, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return day;
}

// Returns 0 for Sunday to 6 for Saturday. The text must have the layout today() writes, since
// month and day are read at fixed offsets 5 and 8. A month out of range gives 0 as well.
int weekday(const std::string& day) {
  int y = std::atoi(day.c_str()), m = std::atoi(day.c_str() + 5), d = std::atoi(day.c_str() + 8);
  static constexpr int kMonth[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 1 || m > 12) return 0;
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year.
  if (m < 3) y -= 1;
  // For y 4, m 3, d 1 the sum is 4 + 1 - 0 + 0 + 2 + 1 = 8, and 8 % 7 = 1, a Monday. The second
  // modulo keeps a negative sum in range.
  return ((y + y / 4 - y / 100 + y / 400 + kMonth[m - 1] + d) % 7 + 7) % 7;
}

// --- the camera -------------------------------------------------------------------

void AlbumCamera::update() {
  age_ += game::engine().deltaTime();
  if (!taken_ && age_ >= shotOf(game::engine().sceneIndex()).settle) snap();
}

void AlbumCamera::snap() {
  if (taken_) return;
  // Set before the work, so one camera makes one attempt even if the album does not take the
  // photo.
  taken_ = true;
  auto& e = game::engine();
  const Shot& s = shotOf(e.sceneIndex());
  // A child quicker than the presentation has bitten already: the photo is
  // of the whole sweet all the same.
  std::vector<GameObject*> bites;
  // Only marks that are active now are remembered, so one that was already hidden stays hidden
  // afterwards.
  if (GameObject* marks = game::find("Container"))
    for (auto& m : marks->children())
      if (m->activeSelf()) bites.push_back(m.get()), m->setActive(false);
  // Nor is a hint showing the way in it.
  std::vector<GameObject*> hands = components::handsShowing();
  for (GameObject* h : hands) h->setActive(false);
  PictureLevel photo =
      photographRegion(e, {s.centre.x - s.half, s.centre.y - s.half}, {s.centre.x + s.half, s.centre.y + s.half});
  // Everything comes back within the same call, so play goes on with the bites and hands as they
  // were.
  for (GameObject* m : bites) m->setActive(true);
  for (GameObject* h : hands) h->setActive(true);
  if (e.album().add(photo, today(), nowMillis())) game::logInfo("Photo taken");
}

SUGARPLUM_COMPONENT(AlbumCamera, "AlbumCamera")

// --- the book ---------------------------------------------------------------------

namespace {

constexpr const char* kBook = "Album";
// Above the scene and the house banner, below the parents' gate and an ad card.
constexpr int kOrder = platform::house::kCardOrder - 100;
// 0.6 more than a photo's side, which is the gap between neighbours.
constexpr float kStep = 4.2f;       // between photos in the strip
constexpr float kPhotoSize = 3.6f;  // a photo's side, in the strip
constexpr float kPhotoY = 0.6f;
constexpr float kLargeScale = 1.45f;
constexpr float kTapSlack = 0.3f;   // a finger that moves further swipes
constexpr float kButtonSlack = 0.1f;
constexpr int kSparkles = 6;
// The friend: between the bins under the strip, or beside an empty book's
// Play, pointing at it; over the page, under a photo shown large.
constexpr Vec3 kFriendByPhotos{0, -3.05f, 0}, kFriendByPlay{-1.6f, -0.45f, 0};
constexpr float kFriendScale = 0.9f;
constexpr int kFriendOrder = kOrder + 10;

// Two names for each photo: the sprite the strip draws, and the image key that sprite refers to in
// madePictures.
std::string photoSprite(long long id) { return "album-photo-" + std::to_string(id); }
std::string photoImage(long long id) { return "album:" + std::to_string(id); }

// Pages as the scenes' strips do; a tap (a press let go where it went down)
// is the book's, not a swipe.
class AlbumPager : public components::SwipePager {
 public:
  // The strip moves left to page forward: three photos give a range from 0 down to -8.4. The max
  // keeps the range at 0 for an empty book.
  explicit AlbumPager(int photos) : SwipePager({kStep, 0, -kStep * float(std::max(0, photos - 1))}) {}
  const char* typeName() const override { return "AlbumPager"; }
  void update() override {
    auto& in = game::engine().input;
    if (in.pointerDown()) downAt_ = in.pointerPosition();
    // The slack is in world units and the pointer in pixels; at 100 pixels per unit a tap may
    // wander just under 30 pixels.
    float pixels = game::engine().camera.pixelsPerUnit() * kTapSlack;
    if (in.pointerUp() && (in.pointerPosition() - downAt_).length() < pixels) return;
    followSwipes();
  }

 private:
  Vec2 downAt_{};
};

GameObject* addPart(GameObject* parent, const std::string& name, const std::string& sprite, int order, Vec3 at,
                    Vec3 scale = {1, 1, 1}) {
  return game::engine().createSprite(name, parent, sprite, order, at, scale);
}

class AlbumBook : public platform::Component {
 public:
  const char* typeName() const override { return "AlbumBook"; }
  void start() override { fill(); }
  void update() override;
  void onDestroy() override {
    // The made pictures belong to the engine and would outlive the book, so they are dropped here.
    forgetPictures();
    putFriendAway();
  }

 private:
  GameObject* part(const std::string& name) const { return game::find(name); }
  bool over(const std::string& name, Vec3 w, float slack) const;
  std::string partAt(Vec3 w) const;
  void fill();
  void clear();
  void forgetPictures();
  int current() const;
  void showLarge();
  void closeLarge();
  void tapped(const std::string& name);
  void close();
  void addFriend(Vec3 at);
  void putFriendAway();
  components::Friend* plumFriend() const;

  std::vector<long long> shown_;  // newest first, as the strip shows them
  // Null while the book has no photos, and between clear() and the next fill().
  AlbumPager* pager_ = nullptr;
  // The part the finger went down on; empty when it missed them all.
  std::string pressed_;
  Vec3 pressedAt_{};
  bool closed_ = false;
};

// A part that is missing or has no picture counts as not hit, so callers may ask for parts this
// page lacks.
bool AlbumBook::over(const std::string& name, Vec3 w, float slack) const {
  GameObject* o = part(name);
  auto* r = o ? o->get<platform::SpriteRenderer>() : nullptr;
  if (!r) return false;
  platform::Bounds b = r->bounds();
  return b.min.x - slack <= w.x && w.x <= b.max.x + slack && b.min.y - slack <= w.y && w.y <= b.max.y + slack;
}

// What a finger at `w` is on: a button, the photo in front, the large one.
std::string AlbumBook::partAt(Vec3 w) const {
  // A large photo takes the touch wherever it lands, so a tap anywhere closes it.
  if (part("AlbumLarge")) return "AlbumLarge";
  for (const char* b : {"AlbumBack", "AlbumBin", "AlbumBinAll", "AlbumPlay"})
    if (over(b, w, kButtonSlack)) return b;
  if (!shown_.empty()) {
    // Part names count from 1, current() from 0. Only the photo in front can be tapped, not its
    // neighbours.
    std::string photo = "AlbumPhoto" + std::to_string(current() + 1);
    if (over(photo, w, 0)) return photo;
  }
  return {};
}

int AlbumBook::current() const {
  if (!pager_ || shown_.empty()) return 0;
  // The strip's target gives the page: -8.3 / -4.2 rounds to index 2. Using the target rather than
  // the moving position names the page the strip is heading for.
  return std::clamp(int(std::lround(-pager_->targetX / kStep)), 0, int(shown_.size()) - 1);
}

void AlbumBook::forgetPictures() {
  auto& e = game::engine();
  for (long long id : shown_) e.madePictures.erase(photoImage(id));
}

void AlbumBook::clear() {
  auto& e = game::engine();
  for (auto& child : gameObject()->children()) {
    // Switched off as well as destroyed, since fill() creates parts with the same names straight
    // afterwards.
    child->setActive(false);
    e.destroy(child.get());
  }
  // Must come before shown_ is emptied, because the ids in it are the keys to erase.
  forgetPictures();
  shown_.clear();
  pager_ = nullptr;
}

// The shade that keeps the menu's buttons from the finger, the page, the
// strip of photos with their stickers, Back and the grown-ups' bins; or,
// with no photo to show, Play and a hand pointing at it.
void AlbumBook::fill() {
  auto& e = game::engine();
  GameObject* book = gameObject();
  GameObject* shade = addPart(book, "AlbumShade", "ad-shade", kOrder,
                              {}, {e.camera.worldWidth() + 0.5f, e.camera.worldHeight + 0.5f, 1});
  shade->addComponent<platform::BoxCollider>();
  addPart(book, "AlbumPage", "album-page", kOrder + 1, {0, 0.2f, 0});
  std::vector<platform::AlbumPhoto> photos = e.album().photos();
  // Walks the album backwards to put the newest photo first.
  for (auto it = photos.rbegin(); it != photos.rend(); ++it) {
    auto picture = e.album().picture(it->id);
    if (!picture) continue;  // skipped, and logged, by the album
    // The picture is stored under its key before the sprite that names that key is added.
    e.madePictures[photoImage(it->id)] = picture;
    e.sprites.add({photoSprite(it->id), photoImage(it->id), {kPhotoSize, kPhotoSize}});
    shown_.push_back(it->id);
  }
  GameObject* strip = e.create("AlbumStrip", book);
  strip->setLocalPosition({0, kPhotoY, 0});
  for (size_t i = 0; i < shown_.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* photo = addPart(strip, "AlbumPhoto" + n, photoSprite(shown_[i]), kOrder + 3, {kStep * float(i), 0, 0});
    // Looked up by id, not by index: a skipped picture shifts the two lists. With three photos and
    // the middle one unreadable, shown_[1] is photos[0].
    const auto& day = std::find_if(photos.begin(), photos.end(), [&](auto& p) { return p.id == shown_[i]; })->day;
    addPart(photo, "AlbumSticker" + n, "album-day-" + std::to_string(weekday(day) + 1), kOrder + 4,
            {kPhotoSize / 2 - 0.35f, kPhotoSize / 2 - 0.3f, 0});
  }
  if (!shown_.empty()) {
    pager_ = strip->addComponent<AlbumPager>(int(shown_.size()));
    // The button is left non-interactable because update() does the hit test itself and uses the
    // component only to answer the press and let go.
    addPart(book, "AlbumBin", "album-bin", kOrder + 3, {1.75f, -3.35f, 0})->addComponent<platform::Button>()
        ->interactable = false;
    addPart(book, "AlbumBinAll", "album-bin-all", kOrder + 3, {-1.75f, -3.35f, 0})
        ->addComponent<platform::Button>()
        ->interactable = false;
  } else {
    addPart(book, "AlbumPlay", "menu-btn-start", kOrder + 3, {0, -0.2f, 0}, {0.8f, 0.8f, 1})
        ->addComponent<platform::Button>()
        ->interactable = false;
    GameObject* hand = addPart(book, "AlbumHand", "hand", kOrder + 5, {0.4f, -0.5f, 0});
    game::tweens().move(hand, {0.6f, -0.7f, 0}, 0.5f).loops(-1, platform::LoopType::PingPong);
  }
  addFriend(shown_.empty() ? kFriendByPlay : kFriendByPhotos);
  // Play exists only in an empty book, so the friend points only then.
  if (GameObject* play = part("AlbumPlay"))
    if (components::Friend* f = plumFriend()) {
      f->lookAt = play->position();
      f->point(play->position());
    }
  addPart(book, "AlbumBack", "btn-back", kOrder + 3, {-1.95f, 3.95f, 0})->addComponent<platform::Button>()
      ->interactable = false;
}

// The menu keeps the friend out of sight for the book: shown, it stands on
// the page, over it.
void AlbumBook::addFriend(Vec3 at) {
  // The friend is hidden at this point, so it is looked up with findAny; later lookups find it
  // shown. An object of that name without the Friend component is left alone.
  GameObject* plum = game::engine().findAny("Friend");
  if (!plum || !plum->get<components::Friend>()) return;
  plum->setActive(true);
  plum->setPosition(gameObject()->position() + at);
  plum->setLocalScale({kFriendScale, kFriendScale, kFriendScale});
  std::vector<GameObject*> todo{plum};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    // Lifts every drawn piece by the same amount to keep their layering. A piece of order 5 goes
    // to kOrder + 15, and the test leaves it there when fill() runs again after a removal.
    if (auto* r = o->get<platform::SpriteRenderer>(); r && r->order() < kOrder)
      r->setOrder(kFriendOrder + r->order());
    for (auto& c : o->children()) todo.push_back(c.get());
  }
}

components::Friend* AlbumBook::plumFriend() const {
  GameObject* plum = game::find("Friend");
  return plum ? plum->get<components::Friend>() : nullptr;
}

void AlbumBook::putFriendAway() {
  if (GameObject* plum = game::find("Friend"); plum && plum->get<components::Friend>()) plum->setActive(false);
}

void AlbumBook::showLarge() {
  if (shown_.empty()) return;
  auto& e = game::engine();
  // The pager rests so that swipes do not move the strip behind the large photo.
  if (pager_) pager_->setEnabled(false);
  GameObject* large = addPart(gameObject(), "AlbumLarge", photoSprite(shown_[size_t(current())]), kOrder + 20,
                              {0, kPhotoY, 0}, {0.6f, 0.6f, 1});
  game::tweens().scale(large, {kLargeScale, kLargeScale, 1}, 0.35f).ease(game::Ease::OutBack);
  // Half the enlarged side plus a margin: 3.6 * 1.45 / 2 + 0.1 = 2.71, the radius of the sparkle
  // ring.
  float reach = kPhotoSize * kLargeScale / 2 + 0.1f;
  for (int i = 0; i < kSparkles; ++i) {
    // Sixths of a full turn in radians, with a small offset so that none sits exactly on the axis.
    float a = 6.2832f * float(i) / kSparkles + 0.4f;
    // The sparkles are children of the photo and grow with it, so the radius is divided by the
    // final scale: 1.87 here becomes 2.71 on the page.
    GameObject* s = addPart(large, "AlbumSparkle", "fx-spark", kOrder + 21,
                            {std::cos(a) * reach / kLargeScale, std::sin(a) * reach / kLargeScale, 0},
                            {0.2f, 0.2f, 1});
    game::tweens().scale(s, {0.45f, 0.45f, 1}, 0.4f).delay(0.1f * float(i)).loops(-1, platform::LoopType::PingPong);
  }
  if (components::Friend* f = plumFriend()) f->cheer();
  game::playAudio("Dip");
  e.log.info("Album photo large");
}

void AlbumBook::closeLarge() {
  if (GameObject* large = part("AlbumLarge")) {
    large->setActive(false);
    game::engine().destroy(large);
  }
  // Pairs with showLarge(); without it the strip would no longer answer swipes.
  if (pager_) pager_->setEnabled(true);
}

void AlbumBook::close() {
  // Raised first, so update() does nothing more should it still run before the object is gone.
  closed_ = true;
  putFriendAway();
  game::engine().destroy(gameObject());
  gameObject()->setActive(false);
  game::playAudio("Dip");
}

void AlbumBook::tapped(const std::string& name) {
  auto& e = game::engine();
  if (name == "AlbumLarge") return closeLarge();
  if (name == "AlbumBack") return close();
  if (name == "AlbumPlay") {
    // The book goes away before the menu's camera is told to move on.
    close();
    if (GameObject* cam = game::find("Main Camera")) e.invoke(cam, "next");
    return;
  }
  if (name == "AlbumBin" || name == "AlbumBinAll") {
    bool all = name == "AlbumBinAll";
    // The photo is fixed before the gate opens, so the grown-up's answer applies to the one that
    // was in front at the tap.
    long long id = shown_.empty() ? 0 : shown_[size_t(current())];
    askParents([this, all, id] {
      auto& album = game::engine().album();
      if (all)
        album.removeAll();
      else
        album.remove(id);
      game::logInfo(all ? "Album emptied" : "Album photo removed");
      // The page is rebuilt from the album. After the last photo is removed, this turns it into
      // the empty book with Play.
      clear();
      fill();
    });
    return;
  }
  // A prefix test, because the name ends in the photo's number; showLarge() takes the photo from
  // current() instead.
  if (name.rfind("AlbumPhoto", 0) == 0) showLarge();
}

void AlbumBook::update() {
  // The gate and an ad card lie over the book, so their touches must not reach it.
  if (closed_ || parentsGateUp() || platform::houseCardUp(game::engine())) return;
  auto& e = game::engine();
  auto& in = e.input;
  // Back steps out one level at a time: first the large photo, then the book.
  if (in.keyPressed(platform::kKeyBack)) return part("AlbumLarge") ? closeLarge() : close();
  auto finger = [&] { return e.camera.screenToWorld({in.pointerPosition().x, in.pointerPosition().y, 0}); };
  auto button = [&](const std::string& n) {
    GameObject* o = n.empty() ? nullptr : part(n);
    return o ? o->get<platform::Button>() : nullptr;
  };
  if (in.pointerDown()) {
    pressedAt_ = finger();
    pressed_ = partAt(pressedAt_);
    if (auto* b = button(pressed_)) b->answerPress();
  }
  if (!in.pointerUp()) return;
  // Taken and cleared together, so one press leads to one tap at most.
  std::string pressed = std::exchange(pressed_, {});
  // Comes before the tests below, so a button is let go even when the press was cancelled or
  // became a swipe.
  if (auto* b = button(pressed)) b->letGo();
  Vec3 w = finger();
  if (in.pointerCancelled() || pressed.empty() || std::hypot(w.x - pressedAt_.x, w.y - pressedAt_.y) > kTapSlack)
    return;
  // The finger must still be on the part it pressed; sliding off before release does nothing.
  if (partAt(w) == pressed) tapped(pressed);
}

}  // namespace

void openAlbum() {
  auto& e = game::engine();
  // One book at a time, and none under the parents' gate.
  if (albumOpen() || parentsGateUp()) return;
  GameObject* book = e.create(kBook);
  // Placed at the camera's centre, since the parts are laid out around the middle of the view.
  book->setPosition({e.camera.center.x, e.camera.center.y, 0});
  book->addComponent<AlbumBook>();
  game::playAudio("Dip");
  e.log.info("Album opened");
}

bool albumOpen() { return game::find(kBook) != nullptr; }

}  // namespace frame
