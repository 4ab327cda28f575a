#include "lines/gummy/script_sele_gumy.h"

#include "frame/scene_flow.h"

namespace lines::gummy {

void ScriptSeleGumy::describe(platform::TypeBuilder<ScriptSeleGumy>& t) { t.op("next", &ScriptSeleGumy::next); }

void ScriptSeleGumy::start() { frame::sceneStart(13); }

void ScriptSeleGumy::update() { frame::checkBack(13); }

void ScriptSeleGumy::next() { frame::loadNext(13); }

SUGARPLUM_COMPONENT(ScriptSeleGumy)

}  // namespace lines::gummy
