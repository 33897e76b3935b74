#pragma once

namespace eng {

// Registers "EngineSample": a scene that uses every widget of the engine (tinted world
// sprites in sorting order that can be dragged onto a drop area, Korean text, a button,
// a toggle group, a slider with a fill bar, a scrolled list and the text-entry keyboard),
// for tests and for looking at. It knows nothing of the game.
void registerSampleScene();

}  // namespace eng
