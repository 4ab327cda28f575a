/*
 * Declares the frying scene's component, which overrides the engine's start and update and adds
 * next.
 */
#pragma once
#include "platform/engine.h"

namespace lines::donut {

// Scene 10, donut: frying.
class Script4 : public platform::Component {
 public:
  SUGARPLUM_TYPE(Script4)
  static void describe(platform::TypeBuilder<Script4>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::donut
