#include "lines/candy/script_slection.h"

#include "frame/scene_flow.h"

namespace lines::candy {

void ScriptSlection::describe(platform::TypeBuilder<ScriptSlection>& t) { t.op("next", &ScriptSlection::next); }

void ScriptSlection::start() { frame::sceneStart(3); }

void ScriptSlection::update() { frame::checkBack(3); }

void ScriptSlection::next() { frame::loadNext(3); }

SUGARPLUM_COMPONENT(ScriptSlection)

}  // namespace lines::candy
