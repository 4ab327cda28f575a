/*
 * Runs the main menu: two sweets jump in, the music starts if it is silent, an interstitial is
 * asked for, and taps then arrive through the operations registered in describe(). Both outside
 * links pass the parents' gate first, and its callback opens the address. The switches keep no
 * state here: a tap flips the stored setting, and the sprites are then set again from it.
 */
#include "lines/menu/scene00_menu.h"

#include "components/hints.h"
#include "frame/advertising.h"
#include "frame/album.h"
#include "frame/background_music.h"
#include "frame/game.h"
#include "frame/parents_gate.h"
#include "frame/sound_settings.h"
#include "platform/system.h"

namespace lines::menu {

using frame::SoundSetting;
using frame::soundOn;

namespace {

constexpr float kMenuVolume = 0.5f;
constexpr components::HintStep kIdleSteps[] = {{.gesture = components::Gesture::Pulse, .object = "Play"}};

// A sweet hops in from off screen: one jump of power 1 in 1 s, linear.
void jumpIn(const char* name, game::Vec3 to, float delay) {
  if (game::GameObject* o = game::find(name))
    game::tweens().jump(o, to, 1, 1, 1, false).delay(delay).ease(game::Ease::Linear);
}

// An empty address is dropped here, so a link whose config value is empty does nothing when
// tapped.
void open(const std::string& url) {
  if (!url.empty()) game::engine().system.openUrl(url);
}

}  // namespace

void MenuScene::describe(platform::TypeBuilder<MenuScene>& t) {
  describeController(t);
  // The last argument names the gated operation registered just below, so the two names have to
  // change together.
  t.opLeavingGame("P", &MenuScene::openPrivacyPage, "gateP");
  t.opLeavingGame("M", &MenuScene::openMakersGames, "gateM");
  t.op("gateP", &MenuScene::askToOpenPrivacyPage);
  t.op("gateM", &MenuScene::askToOpenMakersGames);
  t.op("MusicGummy", &MenuScene::playClick);
  t.op("MusicSwitch", &MenuScene::switchMusic);
  t.op("SoundSwitch", &MenuScene::switchEffects);
  t.op("album", &MenuScene::openAlbum);
}

void MenuScene::begin() {
  jumpIn("Candies", {1.624f, -0.49f, 1}, 0.5f);
  jumpIn("Donut", {-1.421f, -0.63f, 1}, 1);
  if (auto* m = frame::music()) {
    m->volume = kMenuVolume;
    // The volume is set either way, since the recipe choice lowers it to 0.3. Music already
    // playing is left alone, so coming back here does not restart it.
    if (!m->isPlaying()) m->play();
  }
  frame::Advertising::instance().showInterstitial();
  components::idleHints(kIdleSteps);
  showSwitches();
}

void MenuScene::openPrivacyPage() { open(game::config("privacyUrl")); }

void MenuScene::openMakersGames() {
  std::string name = game::config("developerName");
  // Stops before an address with an empty id is built; open() would not catch that one, because it
  // is not empty.
  if (name.empty()) return;
  open(platform::buildUrl(game::config("storeBase"), "/store/apps/developer", {{"id", name}, {"hl", "en"}}));
}

void MenuScene::askToOpenPrivacyPage() {
  frame::askParents([this] { openPrivacyPage(); });
}

void MenuScene::askToOpenMakersGames() {
  frame::askParents([this] { openMakersGames(); });
}

void MenuScene::openAlbum() { frame::openAlbum(); }

void MenuScene::playClick() { game::playAudio("Dip"); }

void MenuScene::switchMusic() {
  frame::setSoundOn(SoundSetting::Music, !soundOn(SoundSetting::Music));
  showSwitches();
}

void MenuScene::switchEffects() {
  frame::setSoundOn(SoundSetting::Effects, !soundOn(SoundSetting::Effects));
  showSwitches();
}

void MenuScene::showSwitches() {
  game::setSprite("MusicSwitch", soundOn(SoundSetting::Music) ? "btn-music-on" : "btn-music-off");
  game::setSprite("SoundSwitch", soundOn(SoundSetting::Effects) ? "btn-sound-on" : "btn-sound-off");
}

SUGARPLUM_COMPONENT(MenuScene, "Script0")

}  // namespace lines::menu
