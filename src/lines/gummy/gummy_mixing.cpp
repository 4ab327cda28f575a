#include "lines/gummy/gummy_mixing.h"

#include "frame/scene_flow.h"

namespace lines::gummy {

void GummyMixing::describe(platform::TypeBuilder<GummyMixing>& t) { t.op("next", &GummyMixing::next); }

void GummyMixing::start() { frame::sceneStart(12); }

void GummyMixing::update() { frame::checkBack(12); }

void GummyMixing::next() { frame::loadNext(12); }

SUGARPLUM_COMPONENT(GummyMixing)

}  // namespace lines::gummy
