// sugarplum_synth: the build's sound renderer.
//
//   sugarplum_synth PARAMS.json OUT_DIR [--verbose]
//
// renders every sound of PARAMS.json into OUT_DIR (see synth/synth.h); a
// sound that cannot ship stops the build with a message naming it.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "synth/synth.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool verbose = std::erase(args, "--verbose") > 0;
  if (args.size() != 2) {
    std::cerr << "usage: sugarplum_synth PARAMS.json OUT_DIR [--verbose]\n";
    return 2;
  }
  try {
    synth::renderSounds(args[0], args[1], verbose);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "sugarplum_synth: " << e.what() << "\n";
    return 1;
  }
}
