#include "lines/gummy/script_add_gummy.h"

#include "frame/scene_flow.h"

namespace lines::gummy {

void ScriptAddGummy::describe(platform::TypeBuilder<ScriptAddGummy>& t) { t.op("next", &ScriptAddGummy::next); }

void ScriptAddGummy::start() { frame::sceneStart(14); }

void ScriptAddGummy::update() { frame::checkBack(14); }

void ScriptAddGummy::next() { frame::loadNext(14); }

SUGARPLUM_COMPONENT(ScriptAddGummy)

}  // namespace lines::gummy
