#include "lines/candy/stick_selection.h"

#include "frame/scene_flow.h"

namespace lines::candy {

void StickSelection::describe(platform::TypeBuilder<StickSelection>& t) { t.op("next", &StickSelection::next); }

void StickSelection::start() { frame::sceneStart(5); }

void StickSelection::update() { frame::checkBack(5); }

void StickSelection::next() { frame::loadNext(5); }

SUGARPLUM_COMPONENT(StickSelection)

}  // namespace lines::candy
