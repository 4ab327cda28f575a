#pragma once
// What every scene controller shares, written once: its row of the scene
// table (found by the controller's type name), the start-up every scene
// makes, the per-frame Back check and `next`. A controller is then only what
// its scene does of its own:
//
//   class RollingScene : public frame::SceneController<RollingScene> {
//    public:
//     SUGARPLUM_TYPE()
//     static void describe(platform::TypeBuilder<RollingScene>& t) {
//       describeController(t);              // "next"
//       t.op("Cutting", &RollingScene::cut);  // the cutter's button
//     }
//     void cut();
//   };
//   SUGARPLUM_COMPONENT(RollingScene, "Script3")   // in the .cpp
//
// A controller with its own start-up defines `begin()`, which runs after the
// shared start; one with its own `next` hides `next()` and registers it.
#include "frame/parents_gate.h"
#include "frame/scene_flow.h"
#include "platform/engine.h"

namespace frame {

template <class Self>
class SceneController : public platform::Component {
 public:
  void start() override {
    sceneStart(row());
    static_cast<Self*>(this)->begin();
  }
  void update() override { checkBack(row()); }
  void next() { loadNext(row()); }

  // End-screen buttons of the final scenes.
  void goHome() { frame::goHome(); }
  void playAgain() { frame::playAgain(); }
  void backToRecipes() { frame::backToRecipes(); }
  void openStorePage() { frame::openStorePage(); }
  void askToOpenStorePage() { askParents([] { frame::openStorePage(); }); }  // the Rate button's binding
  void takeBitesBack() { frame::takeBitesBack(row()); }

  const SceneRow& row() {
    if (!row_) row_ = &rowFor(typeName());
    return *row_;
  }

  // The scene's own start-up, after the shared one.
  void begin() {}

 protected:
  static void describeController(platform::TypeBuilder<Self>& t) { t.op("next", &Self::next); }
  // A final scene: its own `next` (serving) and the end-screen buttons.
  static void describeFinalScene(platform::TypeBuilder<Self>& t) {
    t.op("next", &Self::next);
    t.op("home", &Self::goHome);
    t.op("reply", &Self::playAgain);
    t.op("back", &Self::backToRecipes);
    t.opLeavingGame("rate", &Self::openStorePage, "gateRate");
    t.op("gateRate", &Self::askToOpenStorePage);
    t.op("Re", &Self::takeBitesBack);
  }

 private:
  const SceneRow* row_ = nullptr;
};

}  // namespace frame
