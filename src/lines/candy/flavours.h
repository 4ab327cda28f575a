#pragma once
// The six candy flavours of scene 2, in the order the drag code tests them.
// Each row is all a flavour differs by: its bottle, its flag and number,
// its sprites, its pour effect and its mixing clip.
#include "frame/game_manager.h"

namespace lines::candy {

struct Flavour {
  const char* bottle;
  bool frame::GameManager::*flag;
  int number;             // Flavorsss
  const char* emptied;    // the bottle's sprite once poured
  const char* layer;      // the sprite of "Flavor", the flavour poured on the syrup
  const char* effect;     // particles and sound of the pour
  const char* clip;       // the second mixing on "PlateA"
  const char* label;      // logged with the number on the second stirring
};

extern const Flavour kFlavours[6];

// The row of a bottle's name, or null.
const Flavour* flavourOf(const std::string& bottle);
// The row of a flavour number (Flavorsss), or null.
const Flavour* flavourNumbered(int number);

}  // namespace lines::candy
