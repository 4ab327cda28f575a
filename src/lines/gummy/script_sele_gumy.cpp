// Scene 13, gummy: mold choice. Four molds on a swipe strip; molds 2 and 4
// unlock through a rewarded video.
#include <memory>
#include <vector>

#include "components/drag_frame.h"
#include "components/swipe_pager.h"
#include "frame/game.h"
#include "frame/game_manager.h"
#include "frame/scene_controller.h"
#include "frame/unlocks.h"

namespace lines::gummy {

using frame::Chooser;
using game::find;
using game::tweens;

class ScriptSeleGumy : public frame::SceneController<ScriptSeleGumy> {
 public:
  SUGARPLUM_TYPE(ScriptSeleGumy)
  static void describe(platform::TypeBuilder<ScriptSeleGumy>& t) {
    describeController(t);
    t.field("iconss", &ScriptSeleGumy::iconss);
    t.op("Aeneable", &ScriptSeleGumy::Aeneable);
    t.op("RemoveIcons", &ScriptSeleGumy::RemoveIcons);
    t.op("MoldSelect", &ScriptSeleGumy::MoldSelect);
    t.op("PartPlay", &ScriptSeleGumy::PartPlay);
    t.op("ShowRewardedVideo", &ScriptSeleGumy::ShowRewardedVideo);
    t.op("HandleShowResult", &ScriptSeleGumy::HandleShowResult);
  }

  std::vector<platform::ObjectRef> iconss;  // lock icons over molds 2 and 4

  // The strip slides left to show its further molds and comes back.
  void begin() {
    platform::GameObject* strip = find("A");
    tweens().moveX(strip, -3.3f, 1).delay(0.2f);
    tweens().moveX(strip, 0, 1).delay(1.5f).onComplete(bind(&ScriptSeleGumy::Aeneable));
    RemoveIcons();
  }

  void Aeneable() {
    if (platform::GameObject* strip = find("A"))
      if (auto* pager = strip->get<components::SwipinggummyA>()) pager->setEnabled(true);
    for (int m = 1; m <= 4; ++m) game::setButtonEnabled("Mold" + std::to_string(m), true);
    game::playAudio("StripSound");
    components::showHand("hand", 0.7f);
  }

  void RemoveIcons() { frame::refreshIcons(Chooser::GummyMold, iconss); }

  void MoldSelect(int Select) {
    // Once a mold is chosen the others are gone with the strip; a second
    // tap on the chosen one changes nothing.
    if (chosen_) return;
    frame::GameManager::Instance().Gummymold = Select;
    frame::choose(
        Chooser::GummyMold, Select, [this, Select] { select(Select); },
        [this, Select] {
          videoFor_ = Select;
          ShowRewardedVideo();
        });
  }

  void PartPlay() { game::playEffect("par3"); }

  void ShowRewardedVideo() {
    auto self = std::static_pointer_cast<ScriptSeleGumy>(shared_from_this());
    frame::showRewardedVideo([self](int result) { self->HandleShowResult(result); });
  }

  // The video unlocks the mold it was started for, whatever was tapped
  // while it played; the player then taps the mold to choose it.
  void HandleShowResult(int result) {
    frame::handleShowResult(result, Chooser::GummyMold, videoFor_, [this] { RemoveIcons(); });
  }

 private:
  void select(int m) {
    chosen_ = true;
    const std::string name = "Mold" + std::to_string(m);
    platform::GameObject* mold = find(name);
    if (!mold) return;
    mold->setParent(find("Tabletop"));
    game::setButtonEnabled(name, false);
    game::destroy("A");
    game::destroy("Hint");
    game::playAudio("Pick");
    tweens().jump(mold, {0, -1.7f, 1}, 1, 1, 0.5f, false).delay(0.2f);
    tweens()
        .scale(mold, {1, 1, 1}, 1)
        .delay(0.2f)
        .ease(game::Ease::InElastic)
        .onComplete(bind(&ScriptSeleGumy::PartPlay));
    tweens().scale(find("Btn"), {0.8f, 0.8f, 0}, 1).delay(1.5f);
  }

  bool chosen_ = false;
  int videoFor_ = 0;
};

SUGARPLUM_COMPONENT(ScriptSeleGumy)

}  // namespace lines::gummy
