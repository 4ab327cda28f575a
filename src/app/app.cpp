/*
 * Turns Options into an engine that is ready for loadScene, and formats the sprite catalogue as
 * text. The first makeEngine reads the catalogues from disk and moves them into the second, which
 * puts them, the seeds, the scene checks and the optional store into a new Engine. No scene is
 * loaded here, so the caller still has to do that. A failure comes back as null with `error`
 * filled in.
 */
#include "app/app.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "frame/scene_flow.h"

namespace app {

Options defaultOptions() {
  Options o;
  o.dataDir = SUGARPLUM_SOURCE_ASSETS;
  o.generatedDir = SUGARPLUM_BUILD_ASSETS;
  return o;
}

std::unique_ptr<platform::Engine> makeEngine(const Options& o, std::string& error) {
  platform::Catalogues catalogues;
  error = platform::readCatalogues(o.dataDir, o.generatedDir, catalogues);
  return error.empty() ? makeEngine(o, std::move(catalogues), error) : nullptr;
}

std::unique_ptr<platform::Engine> makeEngine(const Options& o, platform::Catalogues catalogues, std::string& error) {
  auto e = std::make_unique<platform::Engine>(o.dataDir, o.generatedDir);
  e->log.setEcho(o.echoLog);
  e->headless = o.headless;
  e->seed(o.seed);
  // Gives the particles a start value of their own: seed 0 gives 1, seed 1 gives 2654435762.
  e->particleRng() = o.seed * 2654435761u + 1;
  e->sceneCheck = frame::checkSceneController;
  e->useCatalogues(std::move(catalogues));
  error = frame::checkSceneList(e->scenes());
  if (!error.empty()) return nullptr;
  if (o.storeDir) {
    std::filesystem::path file = std::filesystem::path(*o.storeDir) / "prefs.json";
    e->setStore(std::make_unique<platform::KvStore>(file.string(), &e->log));
    e->setAlbum(std::make_unique<platform::PhotoAlbum>(*o.storeDir, &e->log));
  }
  if (auto it = e->config.find("appId"); it != e->config.end()) e->system.setAppId(it->second);
  e->system.setOpenUrls(!o.headless);
  return e;
}

std::string listSprites(const platform::SpriteCatalogue& sprites, const std::string& scope) {
  const std::string prefix = scope.empty() ? "" : scope + ".";
  std::map<std::string, const platform::SpriteInfo*> names;  // as a scene writes them
  for (auto& [name, info] : sprites.all())
    if (prefix.empty() || name.rfind(prefix, 0) != 0) names.emplace(name, &info);
  // Runs second and assigns where the first loop emplaced, so a scoped sprite replaces the global
  // one: with scope S, "S.cup" takes over the line "cup".
  for (auto& [name, info] : sprites.all())
    if (!prefix.empty() && name.rfind(prefix, 0) == 0) names[name.substr(prefix.size())] = &info;
  std::string out;
  for (auto& [name, info] : names) {
    char size[48];
    std::snprintf(size, sizeof size, "  %g x %g", info->size.x, info->size.y);
    out += name + size + (info->name != name ? "  (" + info->name + ")" : "") + "\n";
  }
  return out;
}

}  // namespace app
