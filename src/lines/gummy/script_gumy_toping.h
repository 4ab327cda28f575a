#pragma once
#include "platform/engine.h"

namespace lines::gummy {

// Scene 16, gummy: sugar coating, serving and eating.
class ScriptGumyToping : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptGumyToping)
  static void describe(platform::TypeBuilder<ScriptGumyToping>& t);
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

}  // namespace lines::gummy
