#pragma once
#include "components/drag_frame.h"

namespace components {

// The plain drag of placed decorations: follows the finger inside a fixed
// square and stays where it is let go.
class PlainDrag : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  // The square a decoration cannot leave (it must stay on the sweet).
  static constexpr Box kBounds{-1.8f, 1.8f, -1.8f, 1.8f};

  DragFrame drag;

  void onPointerDown() override;
  void onPointerDrag() override;
  void onPointerUp() override;
};

}  // namespace components
