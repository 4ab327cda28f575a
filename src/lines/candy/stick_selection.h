/*
 * Declares a component that overrides the engine's start and update callbacks, with next as its
 * own step.
 */
#pragma once
#include "platform/engine.h"

namespace lines::candy {

// Scene 5, candy: stick choice.
class StickSelection : public platform::Component {
 public:
  SUGARPLUM_TYPE(StickSelection)
  static void describe(platform::TypeBuilder<StickSelection>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::candy
