#include "lines/candy/drag60.h"

#include "components/freezer.h"

namespace lines::candy {

using components::Area;
using components::Box;

namespace {

// Over the mold: where a bottle sprinkles. Every bottle, "B1" too, needs
// both ranges: with x alone a bottle resting on the strip is already inside
// and would sprinkle on a mere tap.
constexpr Box kOverMold{-2.98f, 2.98f, -3.42f, 0.42f};

using R = components::DragRow<Drag60>;
constexpr R kRows[] = {
    {.name = "B#", .area = Area::fixed(kOverMold), .family = 9, .numberedStep = &Drag60::glitterDrop},
    {.name = "Mold", .area = Area::fixed(components::kFreezerBand), .step = &Drag60::intoFreezer},
};

const components::LineTable<Drag60> kTable{.rows = kRows};

}  // namespace

const components::LineTable<Drag60>& Drag60::table() { return kTable; }

void Drag60::onPointerDown() {
  slot_ = gameObject()->localPosition();
  LineDrag::onPointerDown();
}

void Drag60::onPointerUp() {
  LineDrag::onPointerUp();
  // A flick can be taken in its last frame: then it has left its slot.
  if (!removed()) gameObject()->setLocalPosition(slot_);
}

SUGARPLUM_COMPONENT(Drag60, "Drag60")

}  // namespace lines::candy
