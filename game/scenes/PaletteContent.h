#pragma once
#include "engine/core/GameObject.h"

class girl2;
class Control;

namespace lumi {

// The dressing room's colour content on the screen canvas: "colorlist" with the six palette
// lists of swatches (named by palette index; the eye list starts with "99") with the button
// that opens the free picker of their target, the colour buttons that open them, the free
// colour picker (a ColorSlider beside g on its object) with its boards "colorSliderObj<k>",
// each holding its target's colour box, and the OK buttons of the two colour-reset boards.
// Fills the matching fields of g and of the picker.
void buildPaletteContent(eng::GameObject& canvas, girl2& g, Control& c);

// The figure's starting colours: the colours that the default colour indexes select. Sets
// the layers of g's renderer fields only, no index.
void applyStartingColors(girl2& g);

}  // namespace lumi
