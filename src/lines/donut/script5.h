#pragma once
#include "platform/engine.h"

namespace lines::donut {

// Scene 11, donut: decorating, serving and eating.
class Script5 : public platform::Component {
 public:
  SUGARPLUM_TYPE(Script5)
  static void describe(platform::TypeBuilder<Script5>& t);
  void start() override;
  void update() override;
  // Serving: the end screen comes in.
  void next();
  void home();
  void reply();
  void back();
  void rate();
  void Re();
};

}  // namespace lines::donut
