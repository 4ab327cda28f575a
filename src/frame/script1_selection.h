#pragma once
#include <vector>

#include "platform/engine.h"

namespace frame {

// Scene 1, the recipe choice.
class Script1Selection : public platform::Component {
 public:
  SUGARPLUM_TYPE(Script1Selection)
  static void describe(platform::TypeBuilder<Script1Selection>& t);
  void start() override;
  void update() override;
  void next();

  std::vector<platform::ObjectRef> Menus;  // lock icons: donut card, gummy card
};

}  // namespace frame
