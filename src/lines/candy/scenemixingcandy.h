#pragma once
#include "platform/engine.h"

namespace lines::candy {

// Scene 2, candy: syrup mixing on the stove.
class Scenemixingcandy : public platform::Component {
 public:
  SUGARPLUM_TYPE(Scenemixingcandy)
  static void describe(platform::TypeBuilder<Scenemixingcandy>& t);
  void start() override;
  void update() override;
  void next();
};

}  // namespace lines::candy
