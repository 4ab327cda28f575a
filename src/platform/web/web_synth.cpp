// The page's sounds are synthesised at load time by the game's own
// synthesiser, compiled in here whole (its main renamed), which downloads
// far smaller than the WAVs and gives the same samples as the desktop build.
#define main sugarplum_synth_main
#include "tools/synth/synth.cpp"
#undef main

namespace platform::web {

int synthesiseSounds(const std::string& params, const std::string& outDir) {
  std::string prog = "synth", p = params, o = outDir;
  char* argv[] = {prog.data(), p.data(), o.data(), nullptr};
  return sugarplum_synth_main(3, argv);
}

}  // namespace platform::web
