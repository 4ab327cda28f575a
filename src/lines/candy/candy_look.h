#pragma once
// The candy as the player made it, for the scenes that show it again
// (glitter, stick, freezing): the sprite names built from the game state.
// A choice never made in this run (a scene started on its own, as the
// playthroughs and the --scene option do) reads 0; it shows as choice 1,
// so that no scene asks for a sprite that does not exist.
#include <string>

namespace lines::candy {

// The choice `value` out of 1..count, or 1 when it is outside.
int chosenOr1(int value, int count);

int moldChoice();     // selectmold, 1 to 3
int flavourChoice();  // Flavorsss, 1 to 6
int glitterChoice();  // AddGlitter, 1 to 9
int stickChoice();    // selctstick, 1 to 9

std::string moldSprite();     // "module-" + mold
std::string syrupSprite();    // "Shape" + mold + "Color" + flavour
// Glitter n as it lies on the syrup of the mold chosen, inside its outline:
// "glitter-" + n + "-heart", "-star" or "-bear".
std::string glitterSprite(int n);
std::string glitterSprite();  // the glitter chosen
std::string stickSprite();    // "stick-in-mould-" + stick
std::string frostSprite();    // "candy-frost-" + mold: the sheen of the frozen candy

}  // namespace lines::candy
