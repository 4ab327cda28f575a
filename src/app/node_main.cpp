// sugarplum_node: the web build's core under Node, running playthrough
// scripts headless. Each script gets a fresh app in this one process, since
// there is no fork to give it a process of its own.
//   node --no-experimental-fetch sugarplum_node.js [--data-dir DIR] FILE...
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/playthrough.h"

int main(int argc, char** argv) {
  app::Options opts = app::defaultOptions();
  opts.noPixels = true;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string s = argv[i];
    if (s == "--data-dir" && i + 1 < argc) opts.storeDir = argv[++i];
    else if (s == "--log") opts.echoLog = true;
    else if (s == "--play") continue;
    else if (s.rfind("--", 0) == 0) return std::cerr << "unknown option " << s << "\n", 2;
    else files.push_back(s);
  }
  if (files.empty()) return std::cerr << "usage: sugarplum_node [--data-dir DIR] FILE...\n", 2;
  int worst = 0;
  for (auto& f : files) {
    app::Script s;
    std::string err;
    if (!app::readScript(f, s, err)) {
      std::cerr << err << "\n";
      worst = 2;
      continue;
    }
    int code = int(app::runScript(s, opts, nullptr));
    std::cout << (code == 0 ? "ok   " : "FAIL ") << f << std::endl;
    if (code == 2 || (code == 1 && worst == 0)) worst = code;
  }
  return worst;
}
