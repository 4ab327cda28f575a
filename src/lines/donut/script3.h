#pragma once
#include "platform/engine.h"

namespace lines::donut {

// Scene 9, donut: rolling and cutting.
class Script3 : public platform::Component {
 public:
  SUGARPLUM_TYPE(Script3)
  static void describe(platform::TypeBuilder<Script3>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::donut
