#pragma once
#include "platform/engine.h"

namespace components {

// Swings a decorative object back and forth about z for as long as it lives.
class Wobble : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  static void describe(platform::TypeBuilder<Wobble>& t);
  float amplitude = 0;       // degrees either way
  float swingSeconds = 0.5f;  // one way

  void start() override;
};

}  // namespace components
