#include "lines/donut/script4.h"

#include "frame/scene_flow.h"

namespace lines::donut {

void Script4::describe(platform::TypeBuilder<Script4>& t) { t.op("next", &Script4::next); }

void Script4::start() { frame::sceneStart(10); }

void Script4::update() { frame::checkBack(10); }

void Script4::next() { frame::loadNext(10); }

SUGARPLUM_COMPONENT(Script4)

}  // namespace lines::donut
