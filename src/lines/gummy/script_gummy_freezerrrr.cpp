#include "lines/gummy/script_gummy_freezerrrr.h"

#include "frame/scene_flow.h"

namespace lines::gummy {

void ScriptGummyFreezerrrr::describe(platform::TypeBuilder<ScriptGummyFreezerrrr>& t) { t.op("next", &ScriptGummyFreezerrrr::next); }

void ScriptGummyFreezerrrr::start() { frame::sceneStart(15); }

void ScriptGummyFreezerrrr::update() { frame::checkBack(15); }

void ScriptGummyFreezerrrr::next() { frame::loadNext(15); }

SUGARPLUM_COMPONENT(ScriptGummyFreezerrrr)

}  // namespace lines::gummy
