#pragma once
#include "platform/engine.h"

namespace lines::gummy {

// Scene 15, gummy: freezing.
class ScriptGummyFreezerrrr : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptGummyFreezerrrr)
  static void describe(platform::TypeBuilder<ScriptGummyFreezerrrr>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::gummy
