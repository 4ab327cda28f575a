#pragma once
#include <array>
#include <vector>

#include "components/drag_frame.h"
#include "frame/game_manager.h"

namespace lines::donut {

// The drag script of every draggable object of the donut scenes (8 to 11).
// It tells the objects apart by name (and the tray by its tag) and runs the
// branch of that name. Callbacks run on the Drag of the object that was
// dragged, also after a drop step has removed it.
class Drag : public platform::Component {
 public:
  SUGARPLUM_TYPE(Drag)
  static void describe(platform::TypeBuilder<Drag>& t);

  using Row = components::DragRow<Drag>;
  static const std::array<Row, 22>& rows();
  // The 1-based orders of the rows that would run for `o` as it is now.
  static std::vector<int> rowsHolding(const platform::GameObject& o);

  components::DragFrame drag;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;

  // --- scene 8: dough mixing --------------------------------------------------
  void Dhoodh();
  void bake();
  void ATA();
  void sugarchen();
  void Namak();
  void butteer();
  void SoundButter();
  void Taskparticles();
  void eggie();
  void eggie1();
  void eggtask();
  void animation2Com(platform::SpriteAnimator&, const platform::AnimClip&);
  // The tray drop step and its end.
  void pla();

  // --- rolling (scene 9) --------------------------------------------------------
  void animation3Com(platform::SpriteAnimator&, const platform::AnimClip&);

  // --- the steps the dispatch rows run -------------------------------------------------
  void roll();
  void stir();
  void pour();
  void trayDrop();
  void placeCutter();
  void intoOil();
  void ontoTray();
  void scoop1();
  void scoop2();
  void scoop3();
  void scoop4();
  void scoop(int donut);
  void pourGlitter();

 private:
  void crack(bool ::frame::GameManager::*flag, const char* egg, const char* contents);
  void bowlCheer();
};

}  // namespace lines::donut
