#pragma once
// Everything a scene builder or a game component needs from the UI layer.
#include "engine/input/Keyboard.h"
#include "engine/physics/TriggerArea.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
