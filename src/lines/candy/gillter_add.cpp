#include "lines/candy/gillter_add.h"

#include "frame/scene_flow.h"

namespace lines::candy {

void GillterADD::describe(platform::TypeBuilder<GillterADD>& t) { t.op("next", &GillterADD::next); }

void GillterADD::start() { frame::sceneStart(4); }

void GillterADD::update() { frame::checkBack(4); }

void GillterADD::next() { frame::loadNext(4); }

SUGARPLUM_COMPONENT(GillterADD)

}  // namespace lines::candy
