#pragma once
#include "platform/engine.h"

namespace lines::candy {

// Scene 7, candy: toppings, serving and eating.
class ScriptTopping : public platform::Component {
 public:
  SUGARPLUM_TYPE(ScriptTopping)
  static void describe(platform::TypeBuilder<ScriptTopping>& t);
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

}  // namespace lines::candy
