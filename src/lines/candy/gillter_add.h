/*
 * Declares a component that hooks into start and update and offers next as a further step.
 */
#pragma once
#include "platform/engine.h"

namespace lines::candy {

// Scene 4, candy: glitter.
class GillterADD : public platform::Component {
 public:
  SUGARPLUM_TYPE(GillterADD)
  static void describe(platform::TypeBuilder<GillterADD>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::candy
