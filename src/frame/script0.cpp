/*
 * Runs the main menu: at the start two sweets hop in, the music drops to menu volume and the
 * switches take their pictures from the stored settings. The buttons reach their methods by the
 * names bound in describe. Gate methods hand the page opening to askParents as a callback, while
 * the switches store the flipped setting and then redraw.
 */
#include "frame/script0.h"

#include "components/hints.h"
#include "frame/ads_handler.h"
#include "frame/bgs.h"
#include "frame/game.h"
#include "frame/parents_gate.h"
#include "frame/sound_settings.h"
#include "platform/system.h"

namespace frame {

namespace {

constexpr float kMenuVolume = 0.5f;
constexpr components::HintStep kIdleSteps[] = {{.gesture = components::Gesture::Pulse, .object = "Play"}};

// A sweet hops in from off screen: one jump of power 1 in 1 s, linear.
void jumpIn(const char* name, game::Vec3 to, float delay) {
  if (game::GameObject* o = game::find(name))
    game::tweens().jump(o, to, 1, 1, 1, false).delay(delay).ease(game::Ease::Linear);
}

// An empty address opens nothing, so a blank config value leaves the button without effect.
void open(const std::string& url) {
  if (!url.empty()) game::engine().system.openUrl(url);
}

}  // namespace

void Script0::describe(platform::TypeBuilder<Script0>& t) {
  describeController(t);
  t.opLeavingGame("P", &Script0::P, "gateP");
  t.opLeavingGame("M", &Script0::M, "gateM");
  t.op("gateP", &Script0::gateP);
  t.op("gateM", &Script0::gateM);
  t.op("MusicGummy", &Script0::MusicGummy);
  t.op("MusicSwitch", &Script0::MusicSwitch);
  t.op("SoundSwitch", &Script0::SoundSwitch);
}

void Script0::begin() {
  jumpIn("Candies", {1.624f, -0.49f, 1}, 0.5f);
  // Starts at 1 s and lands at 2 s, half a second behind the candies.
  jumpIn("Donut", {-1.421f, -0.63f, 1}, 1);
  if (auto* m = music()) {
    m->volume = kMenuVolume;
    // Music already playing runs on with only its volume changed.
    if (!m->isPlaying()) m->play();
  }
  AdsHandler::Instance().ShowBrevix();
  components::idleHints(kIdleSteps);
  showSwitches();
}

void Script0::P() { open(game::config("privacyUrl")); }

void Script0::M() {
  std::string name = game::config("developerName");
  // Stops here because the address built below contains a path even without a name, so the check
  // in open would not catch it.
  if (name.empty()) return;
  open(platform::buildUrl(game::config("storeBase"), "/store/apps/developer", {{"id", name}, {"hl", "en"}}));
}

void Script0::gateP() {
  askParents([this] { P(); });
}

void Script0::gateM() {
  askParents([this] { M(); });
}

void Script0::MusicGummy() { game::playAudio("Dip"); }

void Script0::MusicSwitch() {
  setSoundOn(SoundSetting::Music, !soundOn(SoundSetting::Music));
  showSwitches();
}

void Script0::SoundSwitch() {
  setSoundOn(SoundSetting::Effects, !soundOn(SoundSetting::Effects));
  showSwitches();
}

void Script0::showSwitches() {
  game::setSprite("MusicSwitch", soundOn(SoundSetting::Music) ? "btn-music-on" : "btn-music-off");
  game::setSprite("SoundSwitch", soundOn(SoundSetting::Effects) ? "btn-sound-on" : "btn-sound-off");
}

SUGARPLUM_COMPONENT(Script0, "Script0")

}  // namespace frame
