#pragma once
#include "platform/engine.h"

namespace lines::gummy {

// Scene 14, gummy: filling the molds.
class ScriptAddGummy : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptAddGummy)
  static void describe(platform::TypeBuilder<ScriptAddGummy>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::gummy
