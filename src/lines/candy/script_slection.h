#pragma once
#include "platform/engine.h"

namespace lines::candy {

// Scene 3, candy: mold choice and pouring.
class ScriptSlection : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptSlection)
  static void describe(platform::TypeBuilder<ScriptSlection>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::candy
