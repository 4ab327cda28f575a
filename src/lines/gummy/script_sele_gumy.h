#pragma once
#include "platform/engine.h"

namespace lines::gummy {

// Scene 13, gummy: mold choice.
class ScriptSeleGumy : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptSeleGumy)
  static void describe(platform::TypeBuilder<ScriptSeleGumy>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::gummy
