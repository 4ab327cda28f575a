#include "app/app.h"

#include <filesystem>

#include "frame/scene_flow.h"

namespace app {

Options defaultOptions() {
  Options o;
  o.dataDir = SUGARPLUM_SOURCE_ASSETS;
  o.generatedDir = SUGARPLUM_BUILD_ASSETS;
  return o;
}

std::unique_ptr<platform::Engine> makeEngine(const Options& o, std::string& error) {
  auto e = std::make_unique<platform::Engine>(o.dataDir, o.generatedDir);
  e->log.setEcho(o.echoLog);
  e->headless = o.headless;
  e->seed(o.seed);
  e->particleRng() = o.seed * 2654435761u + 1;
  e->sceneCheck = frame::checkSceneController;
  error = e->loadCatalogues();
  if (error.empty()) error = frame::checkSceneList(e->scenes());
  if (!error.empty()) return nullptr;
  if (o.storeDir) {
    std::filesystem::path file = std::filesystem::path(*o.storeDir) / "prefs.json";
    e->setStore(std::make_unique<platform::KvStore>(file.string(), &e->log));
  }
  if (auto it = e->config.find("appId"); it != e->config.end()) e->system.setAppId(it->second);
  e->system.setOpenUrls(!o.headless);
  return e;
}

}  // namespace app
