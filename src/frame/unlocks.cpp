#include "frame/unlocks.h"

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
constexpr UnlockRoute kVideo = UnlockRoute::RewardedVideo;
constexpr UnlockRoute kAd = UnlockRoute::Interstitial;

constexpr Unlock kTable[] = {
    {"Icon1", C::Recipe, 2, 0, kVideo, 1, false, "menu-donut"},
    {"Icon2", C::Recipe, 3, 1, kVideo, 1, false, "menu-gummy"},
    {"IconMold1", C::CandyMold, 1, 0, kVideo, 3, false, "module-1"},
    {"IconMold2", C::CandyMold, 2, 1, kVideo, 3, false, "module-2"},
    {"MoldIcon1", C::GummyMold, 2, 0, kVideo, 13, false, "mould-2"},
    {"MoldIcon2", C::GummyMold, 4, 1, kVideo, 13, false, "mould-4"},
    {"IconGlitter1", C::DonutGlitter, 1, 0, kAd, 11, false, nullptr},
    {"IconGlitter2", C::DonutGlitter, 4, 1, kAd, 11, false, nullptr},
    {"IconGlitter3", C::DonutGlitter, 7, 2, kAd, 11, false, nullptr},
    {"IconGlitter4", C::DonutGlitter, 9, 3, kAd, 11, false, nullptr},
    {"SotiaICon1", C::Stick, 2, 0, kAd, 5, true, nullptr},
    {"SotiaICon2", C::Stick, 5, 1, kAd, 5, false, nullptr},
    {"SotiaICon3", C::Stick, 8, 2, kAd, 5, true, nullptr},
    {"CandyCandy1", C::DonutCandy, 1, 0, kAd, 11, false, nullptr},
    {"CandyCandy2", C::DonutCandy, 4, 1, kAd, 11, false, nullptr},
    {"CandyCandy3", C::DonutCandy, 7, 2, kAd, 11, false, nullptr},
    {"CandyCandy4", C::DonutCandy, 10, 3, kAd, 11, false, nullptr},
    {"IcingIcon1", C::Icing, 1, 0, kAd, 11, true, nullptr},
    {"IcingIcon2", C::Icing, 4, 1, kAd, 11, false, nullptr},
    {"IcingIcon3", C::Icing, 7, 2, kAd, 11, true, nullptr},
    {"IconTOFi1", C::Toffee, 1, 0, kAd, 7, true, nullptr},
    {"IconTOFi2", C::Toffee, 4, 1, kAd, 7, false, nullptr},
    {"IconTOFi3", C::Toffee, 7, 2, kAd, 7, true, nullptr},
    {"IconTOFi4", C::Toffee, 10, 3, kAd, 7, false, nullptr},
    {"IconTOFi5", C::Toffee, 12, 4, kAd, 7, true, nullptr},
    {"IconSprinkle1", C::Sprinkle, 1, 0, kAd, 7, false, nullptr},
    {"IconSprinkle2", C::Sprinkle, 4, 1, kAd, 7, false, nullptr},
    {"IconSprinkle3", C::Sprinkle, 7, 2, kAd, 7, false, nullptr},
    {"IconSprinkle4", C::Sprinkle, 9, 3, kAd, 7, false, nullptr},
    // The apple bottle is offered like the molds: a rewarded video opens it.
    {"FlavorCandy1", C::AppleFlavour, 1, 0, kVideo, 2, false, "apple"},
};

// The unlock a choose is offering (for the video card's picture), and the
// one a finished video has just opened (its lock pops off).
const Unlock* offered = nullptr;
const Unlock* celebrated = nullptr;

constexpr float kPopGrow = 1.4f;

// The lock leaves with a pop, sparkles and a sound: a copy of it grows and
// shrinks away while the icon itself is hidden at once.
void popLock(const platform::GameObject& icon) {
  auto* look = icon.get<platform::SpriteRenderer>();
  if (!look) return;
  auto& e = game::engine();
  platform::GameObject* pop = e.create("LockPop");
  pop->setPosition(icon.position());
  platform::Vec3 s = icon.lossyScale();
  pop->setLocalScale(s);
  auto* r = pop->addComponent<platform::SpriteRenderer>();
  r->setSprite(look->sprite());
  r->setOrder(look->order() + 1);
  game::tweens().scale(pop, s * kPopGrow, 0.15f).ease(game::Ease::OutQuad);
  game::tweens().scale(pop, {0, 0, 0}, 0.25f).delay(0.15f).ease(game::Ease::InBack);
  auto* p = pop->addComponent<platform::ParticleSystem>();
  p->preset = "sparkle";
  p->play();
  auto* a = pop->addComponent<platform::AudioSource>();
  a->sound = "unlock";
  a->play();
  e.destroy(pop, 1.5f);
}

void storeUnlock(const Unlock& u) {
  if (u.logsKey) game::logInfo(u.key);
  // The unlock holds for this session either way; the store writes it again
  // at the next change and when the game pauses or closes.
  if (!game::engine().store().setInt(u.key, kUnlocked))
    game::logWarning(std::string("unlock ") + u.key + " is not saved yet; saving it again later");
}

}  // namespace

std::span<const Unlock> unlockTable() { return kTable; }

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
    if (u.chooser != c || u.icon < 0 || size_t(u.icon) >= icons.size()) continue;
    platform::GameObject* icon = icons[size_t(u.icon)].get();
    if (!icon || !isUnlocked(u.key)) continue;
    if (&u == celebrated && icon->activeInHierarchy()) popLock(*icon);
    icon->setActive(false);
  }
}

ChooseOutcome choose(Chooser c, int choice, const std::function<void()>& confirm,
                     const std::function<void()>& startUnlock) {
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
  return ChooseOutcome::Offline;
}

void showRewardedVideo(std::function<void(int)> onResult) {
  auto& ads = adServices(game::engine());
  platform::setHouseVideoPicture(game::engine(), offered && offered->picture ? offered->picture : "");
  ads
      .video()
      .show(kRewardedPlacement, [onResult = std::move(onResult)](platform::ShowResult r) {
        if (onResult) onResult(int(r));
      });
}

void handleShowResult(int result, Chooser c, int pending, const std::function<void()>& refresh) {
  switch (result) {
    case int(platform::ShowResult::Failed): game::logError("Video failed to show"); return;
    case int(platform::ShowResult::Skipped): game::logWarning("Video was skipped - Do NOT reward the player"); return;
    case int(platform::ShowResult::Finished): break;
    default: return;
  }
  game::logInfo("Video completed - Offer a reward to the player");
  celebrated = lockOf(c, pending);
  if (celebrated) storeUnlock(*celebrated);
  if (refresh) refresh();
  celebrated = nullptr;
}

void unlockByInterstitial(Chooser c, int pending, const std::function<void()>& refresh) {
  Advertising::instance().showInterstitial();
  if (const Unlock* u = lockOf(c, pending)) storeUnlock(*u);
  if (refresh) refresh();
}

}  // namespace frame
