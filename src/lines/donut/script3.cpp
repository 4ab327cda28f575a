#include "lines/donut/script3.h"

#include "frame/scene_flow.h"

namespace lines::donut {

void Script3::describe(platform::TypeBuilder<Script3>& t) { t.op("next", &Script3::next); }

void Script3::start() { frame::sceneStart(9); }

void Script3::update() { frame::checkBack(9); }

void Script3::next() { frame::loadNext(9); }

SUGARPLUM_COMPONENT(Script3)

}  // namespace lines::donut
