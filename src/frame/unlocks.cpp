#include "frame/unlocks.h"

#include <algorithm>

#include "frame/advertising.h"
#include "frame/game.h"
#include "platform/ads.h"

namespace frame {

namespace {

constexpr int kUnlocked = 2;
// handleShowResult takes the result as an int in this order.
static_assert(int(platform::ShowResult::Failed) == 0 && int(platform::ShowResult::Skipped) == 1 &&
              int(platform::ShowResult::Finished) == 2);

using C = Chooser;

constexpr Unlock kTable[] = {
    {"Icon1", C::Recipe, 2, 0, 1, false, "menu-donut"},
    {"Icon2", C::Recipe, 3, 1, 1, false, "menu-gummy"},
    {"IconMold1", C::CandyMold, 1, 0, 3, false, "module-1"},
    {"IconMold2", C::CandyMold, 2, 1, 3, false, "module-2"},
    {"MoldIcon1", C::GummyMold, 2, 0, 13, false, "mould-2"},
    {"MoldIcon2", C::GummyMold, 4, 1, 13, false, "mould-4"},
    {"IconGlitter1", C::DonutGlitter, 1, 0, 11, false, "glitter-bottle-1"},
    {"IconGlitter2", C::DonutGlitter, 4, 1, 11, false, "glitter-bottle-4"},
    {"IconGlitter3", C::DonutGlitter, 7, 2, 11, false, "glitter-bottle-7"},
    {"IconGlitter4", C::DonutGlitter, 9, 3, 11, false, "glitter-bottle-9"},
    {"SotiaICon1", C::Stick, 2, 0, 5, true, "stick-2"},
    {"SotiaICon2", C::Stick, 5, 1, 5, false, "stick-5"},
    {"SotiaICon3", C::Stick, 8, 2, 5, true, "stick-8"},
    {"CandyCandy1", C::DonutCandy, 1, 0, 11, false, "candy-1"},
    {"CandyCandy2", C::DonutCandy, 4, 1, 11, false, "candy-4"},
    {"CandyCandy3", C::DonutCandy, 7, 2, 11, false, "candy-7"},
    {"CandyCandy4", C::DonutCandy, 10, 3, 11, false, "candy-10"},
    {"IcingIcon1", C::Icing, 1, 0, 11, true, "icing-blob-1"},
    {"IcingIcon2", C::Icing, 4, 1, 11, false, "icing-blob-4"},
    {"IcingIcon3", C::Icing, 7, 2, 11, true, "icing-blob-7"},
    {"IconTOFi1", C::Toffee, 1, 0, 7, true, "toffee-1"},
    {"IconTOFi2", C::Toffee, 4, 1, 7, false, "toffee-4"},
    {"IconTOFi3", C::Toffee, 7, 2, 7, true, "toffee-7"},
    {"IconTOFi4", C::Toffee, 10, 3, 7, false, "toffee-10"},
    {"IconTOFi5", C::Toffee, 12, 4, 7, true, "toffee-12"},
    {"IconSprinkle1", C::Sprinkle, 1, 0, 7, false, "sprinkle-1"},
    {"IconSprinkle2", C::Sprinkle, 4, 1, 7, false, "sprinkle-4"},
    {"IconSprinkle3", C::Sprinkle, 7, 2, 7, false, "sprinkle-7"},
    {"IconSprinkle4", C::Sprinkle, 9, 3, 7, false, "sprinkle-9"},
    // The apple bottle opens like every other lock; the child then pours it.
    {"FlavorCandy1", C::AppleFlavour, 1, 0, 2, false, "apple"},
};

// The unlock a choose is offering (for the video card's picture), and the
// one a finished video has just opened (its lock pops off).
const Unlock* offered = nullptr;
// Points into kTable, which lets refreshIcons recognise the entry by its address.
const Unlock* celebrated = nullptr;

constexpr float kPopGrow = 1.4f;

// The lock leaves with a pop, sparkles and a sound: a copy of it grows and
// shrinks away while the icon itself is hidden at once.
void popLock(const platform::GameObject& icon) {
  // The copy takes its sprite and order from the icon's renderer; without one there is nothing to
  // show, and the lock just disappears.
  auto* look = icon.get<platform::SpriteRenderer>();
  if (!look) return;
  auto& e = game::engine();
  platform::GameObject* pop = e.create("LockPop");
  pop->setPosition(icon.position());
  platform::Vec3 s = icon.lossyScale();
  pop->setLocalScale(s);
  auto* r = pop->addComponent<platform::SpriteRenderer>();
  r->setSprite(look->sprite());
  // One step above the icon's own order, so that the copy draws over what shares that order.
  r->setOrder(look->order() + 1);
  game::tweens().scale(pop, s * kPopGrow, 0.15f).ease(game::Ease::OutQuad);
  // The delay equals the length of the growth, so the shrink starts as that ends and the copy is
  // gone after 0.4 s.
  game::tweens().scale(pop, {0, 0, 0}, 0.25f).delay(0.15f).ease(game::Ease::InBack);
  auto* p = pop->addComponent<platform::ParticleSystem>();
  p->preset = "sparkle";
  p->play();
  auto* a = pop->addComponent<platform::AudioSource>();
  a->sound = "unlock";
  a->play();
  // Destroyed well after the 0.4 s of scaling, because the sparkles and the sound belong to this
  // object and would be cut off with it.
  e.destroy(pop, 1.5f);
}

void storeUnlock(const Unlock& u) {
  if (u.logsKey) game::logInfo(u.key);
  // The unlock holds for this session either way; the store writes it again
  // at the next change and when the game pauses or closes.
  if (!game::engine().store().setInt(u.key, kUnlocked))
    game::logWarning(std::string("unlock ") + u.key + " is not saved yet; saving it again later");
}

platform::GameObject* iconOf(const Unlock* u, const std::vector<platform::ObjectRef>& icons) {
  if (!u || u->icon < 0 || size_t(u->icon) >= icons.size()) return nullptr;
  platform::GameObject* icon = icons[size_t(u->icon)].get();
  return icon && icon->activeInHierarchy() ? icon : nullptr;
}

// The offline cue: the cloud pops up, waits and goes; the lock swings
// either way and settles where it was.
// The cloud is a little wider than its lock, never smaller than a small
// finger's tip, and sits on the lock's top.
constexpr float kCueWidthPerLock = 1.4f;
constexpr float kCueLeastWidth = 0.9f;
constexpr float kCueRise = 0.3f;  // of the cloud's height: its centre above the lock's top
constexpr float kCueSeconds = 1.1f;
constexpr int kCueOrderOverFinger = 100;
constexpr struct {
  float angle, at, seconds;
} kShake[] = {{14, 0, 0.06f}, {-14, 0.06f, 0.12f}, {8, 0.18f, 0.1f}, {-4, 0.28f, 0.08f}, {0, 0.36f, 0.06f}};

void shake(platform::GameObject& icon) {
  // A shake still under way ends where it began: a second tap lets it be.
  if (game::tweens().countFor(&icon) > 0) return;
  float z = icon.euler().z;
  for (auto& swing : kShake)
    game::tweens().rotateZ(&icon, z + swing.angle, swing.seconds).delay(swing.at).ease(game::Ease::InOutSine);
}

}  // namespace

std::span<const Unlock> unlockTable() { return kTable; }

// Null means no key guards the choice. Recipe 1 has no row and is free, while recipe 2 finds
// "Icon1".
const Unlock* lockOf(Chooser c, int choice) {
  for (const Unlock& u : kTable)
    if (u.chooser == c && u.choice == choice) return &u;
  return nullptr;
}

bool isUnlocked(const std::string& key) { return game::storedInt(key) == kUnlocked; }

bool isOpen(Chooser c, int choice) {
  const Unlock* u = lockOf(c, choice);
  return !u || isUnlocked(u->key);
}

void refreshIcons(Chooser c, const std::vector<platform::ObjectRef>& icons) {
  for (const Unlock& u : kTable) {
    // A list shorter than the table is allowed: entries whose icon index falls outside it are
    // skipped.
    if (u.chooser != c || u.icon < 0 || size_t(u.icon) >= icons.size()) continue;
    platform::GameObject* icon = icons[size_t(u.icon)].get();
    if (!icon || !isUnlocked(u.key)) continue;
    // Must come before the icon is hidden, as activeInHierarchy would be false afterwards. Other
    // unlocked icons, such as those opened in an earlier run, vanish without a pop.
    if (&u == celebrated && icon->activeInHierarchy()) popLock(*icon);
    icon->setActive(false);
  }
}

ChooseOutcome choose(Chooser c, int choice, const std::vector<platform::ObjectRef>& icons,
                     const std::function<void()>& confirm, const std::function<void()>& startUnlock) {
  if (isOpen(c, choice)) {
    if (confirm) confirm();
    return ChooseOutcome::Confirmed;
  }
  if (game::online()) {
    offered = lockOf(c, choice);
    if (startUnlock) startUnlock();
    offered = nullptr;
    return ChooseOutcome::Unlocking;
  }
  game::logInfo("Error No Internet Connection");
  showOfflineCue(iconOf(lockOf(c, choice), icons));
  return ChooseOutcome::Offline;
}

void showOfflineCue(platform::GameObject* icon) {
  auto& e = game::engine();
  // Another tap starts the cue over.
  if (platform::GameObject* old = e.find(kOfflineCue)) {
    old->setActive(false);
    e.destroy(old);
  }
  platform::GameObject* cue = e.create(kOfflineCue);
  auto* r = cue->addComponent<platform::SpriteRenderer>();
  r->setSprite("offline-cloud");
  platform::Vec3 at = e.camera.screenToWorld({e.input.pointerPosition().x, e.input.pointerPosition().y, 0});
  r->setOrder(kCueOrderOverFinger);
  const platform::SpriteInfo* info = e.sprites.find("offline-cloud");
  platform::Vec3 size = info ? platform::Vec3{info->size.x, info->size.y, 0} : platform::Vec3{1, 1, 0};
  float scale = kCueLeastWidth / size.x;
  if (auto* look = icon ? icon->get<platform::SpriteRenderer>() : nullptr) {
    platform::Bounds b = look->bounds();
    scale = std::max(scale, b.size().x * kCueWidthPerLock / size.x);
    at = {b.center().x, b.max.y + kCueRise * size.y * scale, 0};
    r->setOrder(look->order() + 1);
    shake(*icon);
  }
  // The whole cloud on the screen, even over a lock at its edge.
  if (info) {
    platform::Vec3 half = size * (scale / 2);
    const platform::Camera& cam = e.camera;
    at.x = std::clamp(at.x, cam.center.x - cam.worldWidth() / 2 + half.x, cam.center.x + cam.worldWidth() / 2 - half.x);
    at.y = std::clamp(at.y, cam.center.y - cam.worldHeight / 2 + half.y, cam.center.y + cam.worldHeight / 2 - half.y);
  }
  cue->setPosition({at.x, at.y, 0});
  cue->setLocalScale({0, 0, 0});
  game::tweens().scale(cue, {scale, scale, 1}, 0.18f).ease(game::Ease::OutBack);
  game::tweens().scale(cue, {0, 0, 0}, 0.2f).delay(kCueSeconds).ease(game::Ease::InBack);
  auto* a = cue->addComponent<platform::AudioSource>();
  a->sound = "locked";
  a->play();
  e.destroy(cue, kCueSeconds + 0.3f);
}

void showRewardedVideo(std::function<void(int)> onResult) {
  auto& ads = adServices(game::engine());
  platform::setHouseVideoPicture(game::engine(), offered && offered->picture ? offered->picture : "");
  ads
      .video()
      .show(kRewardedPlacement, [onResult = std::move(onResult)](platform::ShowResult r) {
        // The callback owns onResult by move, so it can still be called after showRewardedVideo
        // has returned.
        if (onResult) onResult(int(r));
      });
}

bool handleShowResult(int result, Chooser c, int pending, const std::function<void()>& refresh) {
  switch (result) {
    case int(platform::ShowResult::Failed): game::logError("Video failed to show"); return false;
    case int(platform::ShowResult::Skipped):
      game::logWarning("Video was skipped - Do NOT reward the player");
      return false;
    case int(platform::ShowResult::Finished): break;
    default: return false;
  }
  game::logInfo("Video completed - Offer a reward to the player");
  celebrated = lockOf(c, pending);
  if (celebrated) storeUnlock(*celebrated);
  if (refresh) refresh();
  celebrated = nullptr;
  return true;
}

}  // namespace frame
