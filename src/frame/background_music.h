#pragma once
#include "platform/engine.h"

namespace frame {

// Marks the background-music object "BGS": it lives from the menu until the
// app ends. The menus find it by name and only change its volume.
class BackgroundMusic : public platform::Component {
 public:
  SUGARPLUM_TYPE()
  void start() override;
};

// The music's audio source, or null when there is no music object (a scene
// started on its own).
platform::AudioSource* music();

}  // namespace frame
