#pragma once
// The names the gummy scenes build from the player's choices: mold m
// (Gummymold) and colour n (GummyFlavor), in decimal without leading zeros.
#include <string>

#include "frame/game_manager.h"

namespace lines::gummy {

inline int moldNumber() { return frame::GameManager::Instance().Gummymold; }
inline int colourNumber() { return frame::GameManager::Instance().GummyFlavor; }

// A scene of the line started on its own (--scene N, the contact sheet) has
// no choices yet; it then shows the first mold and the first flavour.
inline void ensureChoices() {
  frame::GameManager& g = frame::GameManager::Instance();
  if (g.Gummymold == 0) g.Gummymold = 1;
  if (g.GummyFlavor == 0) g.GummyFlavor = 1;
}

// "Shape" m "Color" n: one gummy of the chosen shape and colour.
inline std::string gummySprite() {
  return "Shape" + std::to_string(moldNumber()) + "Color" + std::to_string(colourNumber());
}
// "mould-" m: the empty mold.
inline std::string moldSprite() { return "mould-" + std::to_string(moldNumber()); }
// "Flavor" n: the mixed liquid of colour n.
inline std::string liquidSprite() { return "Flavor" + std::to_string(colourNumber()); }

// Scene 15's mold object of mold m (1 to 4), or null outside that range.
inline const char* freezerMold(int m) {
  constexpr const char* kMolds[] = {"Mold500", "Mold500B", "Mold500C", "Mold500D"};
  return m >= 1 && m <= 4 ? kMolds[m - 1] : nullptr;
}

// Gummy k (1 to 4) as it was poured, "Liq" k, and its finished copy, "Liq" kk:
// set in the freezer, sugared on the tray.
inline std::string pouredGummy(int k) { return "Liq" + std::to_string(k); }
inline std::string finishedGummy(int k) { return "Liq" + std::to_string(k) + std::to_string(k); }

// The chosen mold takes the one set of gummies of its scene under itself,
// keeping their places, which the scene data gives in the mold's own space.
void gatherGummies(const std::string& mold, std::string (*name)(int));

}  // namespace lines::gummy
