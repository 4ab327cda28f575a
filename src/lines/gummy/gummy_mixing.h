#pragma once
#include "platform/engine.h"

namespace lines::gummy {

// Scene 12, gummy: mixing on the stove.
class GummyMixing : public platform::Component {
 public:
  SUGARPLUM_TYPE(GummyMixing)
  static void describe(platform::TypeBuilder<GummyMixing>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::gummy
