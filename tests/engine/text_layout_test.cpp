// Text layout without any font library: every byte is 10 px wide, bold ones 12 px.
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"

using namespace eng;

namespace {

// Gives the layout a measuring function with a fixed width per byte, so that line breaks, run
// positions and total sizes can be worked out by hand and compared exactly.
float width(const std::string& s, bool bold) {
  return float(s.size()) * (bold ? 12 : 10);
}

// Joins the runs of each line, so that breaks can be compared without regard to styling.
std::vector<std::string> lineTexts(const text::Layout& lay) {
  std::vector<std::string> out;
  for (const text::Line& line : lay.lines) {
    std::string t;
    for (const text::Run& r : line.runs) t += r.text;
    out.push_back(t);
  }
  return out;
}

TEST(TextLayout, WrapsAtWordsDropsSpacesAtBreaksAndSplitsWordsWiderThanTheLine) {
  struct Case {
    const char* text;
    // Width limit in pixels; 0 means no limit. At 75, "one two" takes 70 and fits, while adding "
    // three" would make 130.
    int wrap;
    std::vector<std::string> lines;
  } cases[] = {
      {"one two three", 0, {"one two three"}}, {"one two three", 75, {"one two", "three"}},
      {"one   two", 40, {"one", "two"}},       {"a\nb", 0, {"a", "b"}},
      {"abcdefgh", 30, {"abc", "def", "gh"}},  // wider than the line: broken between letters
      {"가나다라", 60, {"가나", "다라"}},      // Korean may break between any two syllables
  };
  for (const Case& c : cases) {
    // A Korean syllable is three bytes in UTF-8, so 30 px here, and a limit of 60 holds two.
    text::Layout lay = text::layOut(c.text, true, false, c.wrap, 20, width);
    EXPECT_EQ(lineTexts(lay), c.lines) << c.text << " at " << c.wrap;
    EXPECT_FLOAT_EQ(lay.height, 20.0f * c.lines.size()) << c.text;
  }
}

TEST(TextLayout, RichTagsBecomeStyledRunsAndUnknownTagsStayText) {
  text::Layout lay =
      text::layOut("a<b>b</b><color=#FF000080>c</color><i>d", true, false, 0, 20, width);
  ASSERT_EQ(lay.lines.size(), 1u);
  const auto& runs = lay.lines[0].runs;
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_FLOAT_EQ(runs[1].x, 10);
  EXPECT_TRUE(runs[2].hasColor);
  EXPECT_EQ(runs[2].color, Color::fromBytes(255, 0, 0, 128));
  // The plain "a" takes 10 and the bold "b" 12, so the third run starts at 22.
  EXPECT_FLOAT_EQ(runs[2].x, 22);
  EXPECT_EQ(runs[3].text, "<i>d");
  // The last 40 are the four bytes of "<i>d", whose tag is measured as text.
  EXPECT_FLOAT_EQ(lay.width, 10 + 12 + 10 + 40);

  text::Layout plain = text::layOut("<b>x</b>", false, false, 0, 20, width);
  EXPECT_EQ(lineTexts(plain), std::vector<std::string>{"<b>x</b>"});
}

}  // namespace
