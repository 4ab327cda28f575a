#include "lines/candy/scenemixingcandy.h"

#include "frame/scene_flow.h"

namespace lines::candy {

void Scenemixingcandy::describe(platform::TypeBuilder<Scenemixingcandy>& t) { t.op("next", &Scenemixingcandy::next); }

void Scenemixingcandy::start() { frame::sceneStart(2); }

void Scenemixingcandy::update() { frame::checkBack(2); }

void Scenemixingcandy::next() { frame::loadNext(2); }

SUGARPLUM_COMPONENT(Scenemixingcandy)

}  // namespace lines::candy
