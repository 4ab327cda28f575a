/*
 * Declares a component that overrides the engine's start and update callbacks and adds next as a
 * separate step.
 */
#pragma once
#include "platform/engine.h"

namespace lines::candy {

// Scene 6, candy: freezing.
class ScriptFreezing : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptFreezing)
  static void describe(platform::TypeBuilder<ScriptFreezing>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::candy
