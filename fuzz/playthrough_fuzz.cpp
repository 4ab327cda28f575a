// The playthrough-script parser on any bytes: a script parses or is refused
// with a FILE:LINE message.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/playthrough.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::Script script;
  std::string error;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!app::parseScript("fuzz.play", text, script, error) && error.rfind("fuzz.play:", 0) != 0) std::abort();
  return 0;
}
