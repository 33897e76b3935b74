#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

class girl2;
class Control;

namespace lumi {

// Undo, redo and the dice of the dressing room: the buttons undoBtn, redoBtn and randomBtn on
// the dressing panel (they leave with it for the finished look), a padlock badge on every
// category tab, and the components that drive them (OutfitHistory, OutfitDice) on the root
// "OutfitTools", with KeptLook, which keeps the look being dressed for the next start. Built
// after the dressing room, its palettes and the closet.
void buildOutfitTools(eng::Scene& scene, eng::GameObject& panel, girl2& g, Control& c);

}  // namespace lumi
