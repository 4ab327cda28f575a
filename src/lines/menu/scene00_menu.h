#pragma once
#include "frame/scene_controller.h"

namespace lines::menu {

// Scene 0, the main menu: the sweets hop in, Play breathes, the music and
// sound switches, and the two links that leave the game behind the parents'
// gate.
class MenuScene : public frame::SceneController<MenuScene> {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<MenuScene>& t);
  void begin();

  void openPrivacyPage();
  void openMakersGames();      // the maker's other games in the store
  void askToOpenPrivacyPage();  // the buttons' bindings: the gate first
  void askToOpenMakersGames();
  void openAlbum();  // the book of photos of the sweets made
  void playClick();
  void switchMusic();
  void switchEffects();

 private:
  void showSwitches();
};

}  // namespace lines::menu
