#pragma once
#include <vector>

#include "components/drag_frame.h"

namespace components {

// A picture that answers a touch: it squashes and stretches on its base and
// giggles. Only a touch that nothing else takes reaches it (see
// platform::PictureReply), so it never takes one a scene needs: an item to
// drag, a button, a bite of the served sweet. Its children jiggle with it;
// of the objects named in `along`, those that lie on it when it is touched
// (a spoon left in the pot, donuts in the pan) go along too.
class TouchReply : public platform::PictureReply {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<TouchReply>& t);
  static constexpr OwnSound kGiggle{"GiggleSound", "giggle"};
  std::vector<platform::ObjectRef> along;

  void touched() override;
};

}  // namespace components
