#pragma once
#include "platform/engine.h"

namespace lines::donut {

// Scene 8, donut: dough mixing.
class Script1 : public platform::Component {
 public:
  SUGARPLUM_TYPE(Script1)
  static void describe(platform::TypeBuilder<Script1>& t);
  void start() override;
  void update() override;
  // Sends the shelf "A" out to the left; the scene data may call it.
  void movement();
  void next();
};

}  // namespace lines::donut
