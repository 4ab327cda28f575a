#include "lines/candy/script_freezing.h"

#include "frame/scene_flow.h"

namespace lines::candy {

void ScriptFreezing::describe(platform::TypeBuilder<ScriptFreezing>& t) { t.op("next", &ScriptFreezing::next); }

void ScriptFreezing::start() { frame::sceneStart(6); }

void ScriptFreezing::update() { frame::checkBack(6); }

void ScriptFreezing::next() { frame::loadNext(6); }

SUGARPLUM_COMPONENT(ScriptFreezing)

}  // namespace lines::candy
