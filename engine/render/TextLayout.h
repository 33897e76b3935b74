#pragma once
// Text layout without a font library: the rich-text subset parsed into styled runs, broken
// into lines at word (or, for Korean, syllable) boundaries. A backend measures the runs with
// its fonts and draws the result.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace eng::text {

// A stretch of one line in one style.
struct Run {
  std::string text;
  bool bold = false;
  bool hasColor = false;
  Color color;
  float x = 0;  // from the line's left edge
};
struct Line {
  std::vector<Run> runs;
  float width = 0;
};
struct Layout {
  std::vector<Line> lines;
  float lineHeight = 0;
  float width = 0, height = 0;
  int fontSize = 0;  // left for the backend, which knows the size it measured with
};

// The width of a text in one style (window pixels).
using Measure = std::function<float(const std::string& text, bool bold)>;

// Lays out text (rich: <b>..</b> and <color=#RRGGBB[AA]>..</color>; any other tag stays
// text), bold throughout when bold is set, wrapped at wrap pixels (0: only at newlines). A
// word wider than the whole line breaks between its letters; spaces at a break are dropped.
Layout layOut(std::string_view source, bool rich, bool bold, int wrap, float lineHeight,
              const Measure& measureRun);

}  // namespace eng::text
