#include "frame/unlocks.h"

#include "frame/ads_handler.h"
#include "frame/game.h"
#include "platform/ads.h"

namespace frame {

namespace {

constexpr int kUnlocked = 2;
// HandleShowResult takes the result as an int in this order.
static_assert(int(platform::ShowResult::Failed) == 0 && int(platform::ShowResult::Skipped) == 1 &&
              int(platform::ShowResult::Finished) == 2);

using C = Chooser;
constexpr UnlockRoute kVideo = UnlockRoute::RewardedVideo;
constexpr UnlockRoute kAd = UnlockRoute::Interstitial;

constexpr Unlock kTable[] = {
    {"Icon1", C::Recipe, 2, 0, kVideo, 1, false},
    {"Icon2", C::Recipe, 3, 1, kVideo, 1, false},
    {"IconMold1", C::CandyMold, 1, 0, kVideo, 3, false},
    {"IconMold2", C::CandyMold, 2, 1, kVideo, 3, false},
    {"MoldIcon1", C::GummyMold, 2, 0, kVideo, 13, false},
    {"MoldIcon2", C::GummyMold, 4, 1, kVideo, 13, false},
    {"IconGlitter1", C::DonutGlitter, 1, 0, kAd, 11, false},
    {"IconGlitter2", C::DonutGlitter, 4, 1, kAd, 11, false},
    {"IconGlitter3", C::DonutGlitter, 7, 2, kAd, 11, false},
    {"IconGlitter4", C::DonutGlitter, 9, 3, kAd, 11, false},
    {"SotiaICon1", C::Stick, 2, 0, kAd, 5, true},
    {"SotiaICon2", C::Stick, 5, 1, kAd, 5, false},
    {"SotiaICon3", C::Stick, 8, 2, kAd, 5, true},
    {"CandyCandy1", C::DonutCandy, 1, 0, kAd, 11, false},
    {"CandyCandy2", C::DonutCandy, 4, 1, kAd, 11, false},
    {"CandyCandy3", C::DonutCandy, 7, 2, kAd, 11, false},
    {"CandyCandy4", C::DonutCandy, 10, 3, kAd, 11, false},
    {"IcingIcon1", C::Icing, 1, 0, kAd, 11, true},
    {"IcingIcon2", C::Icing, 4, 1, kAd, 11, false},
    {"IcingIcon3", C::Icing, 7, 2, kAd, 11, true},
    {"IconTOFi1", C::Toffee, 1, 0, kAd, 7, true},
    {"IconTOFi2", C::Toffee, 4, 1, kAd, 7, false},
    {"IconTOFi3", C::Toffee, 7, 2, kAd, 7, true},
    {"IconTOFi4", C::Toffee, 10, 3, kAd, 7, false},
    {"IconTOFi5", C::Toffee, 12, 4, kAd, 7, true},
    {"IconSprinkle1", C::Sprinkle, 1, 0, kAd, 7, false},
    {"IconSprinkle2", C::Sprinkle, 4, 1, kAd, 7, false},
    {"IconSprinkle3", C::Sprinkle, 7, 2, kAd, 7, false},
    {"IconSprinkle4", C::Sprinkle, 9, 3, kAd, 7, false},
    // The apple bottle is offered like the molds: a rewarded video opens it.
    {"FlavorCandy1", C::AppleFlavour, 1, 0, kVideo, 2, false},
};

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
    if (platform::GameObject* icon = icons[size_t(u.icon)].get(); icon && isUnlocked(u.key)) icon->setActive(false);
  }
}

ChooseOutcome choose(Chooser c, int choice, const std::function<void()>& confirm,
                     const std::function<void()>& startUnlock) {
  if (isOpen(c, choice)) {
    if (confirm) confirm();
    return ChooseOutcome::Confirmed;
  }
  if (game::online()) {
    if (startUnlock) startUnlock();
    return ChooseOutcome::Unlocking;
  }
  game::logInfo("Error No Internet Connection");
  return ChooseOutcome::Offline;
}

void showRewardedVideo(std::function<void(int)> onResult) {
  adServices(game::engine())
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
  if (const Unlock* u = lockOf(c, pending)) storeUnlock(*u);
  if (refresh) refresh();
}

void unlockByInterstitial(Chooser c, int pending, const std::function<void()>& refresh) {
  AdsHandler::Instance().ShowBrevix();
  if (const Unlock* u = lockOf(c, pending)) storeUnlock(*u);
  if (refresh) refresh();
}

}  // namespace frame
