#pragma once
// The vocabulary of positions and colours, with two small helpers of the transitions. A
// header includes only the part it needs (Geometry.h, Color.h); this one is for the files
// that use all of it or the helpers.
#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace eng
