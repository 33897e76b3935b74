/*
 * Breaks a text with simple formatting tags into lines of positioned runs. parseRich() cuts the
 * source into pieces of one style, tokenize() cuts those into words, spaces and newlines, and
 * layOut() fills lines greedily and joins neighbouring tokens of equal style into runs. Tokens
 * point back to their piece by index, so the pieces must outlive them unchanged. Widths come from
 * the caller's measure function, which is told whether the text is bold.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

namespace eng::text {
namespace {

struct Style {
  bool bold = false;
  bool hasColor = false;
  Color color;
};
struct Piece {
  std::string text;
  Style style;
};

// Six digits leave alpha at 255, eight set it: FF8000 gives 255, 128, 0, 255. The output is
// written only on success.
bool parseHexColor(std::string_view hex, Color& out) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    int b = 0;
    for (int k = 0; k < 2; ++k) {
      char c = hex[i * 2 + k];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      b = b * 16 + d;
    }
    v[i] = b;
  }
  out = Color::fromBytes(v[0], v[1], v[2], v[3]);
  return true;
}

// Splits text at the supported tags: <b>, </b>, <color=#RRGGBB[AA]>, </color>. Anything
// else that looks like a tag stays text.
std::vector<Piece> parseRich(std::string_view s, bool rich, bool bold) {
  std::vector<Piece> out;
  int boldDepth = 0;
  std::vector<Color> colors;
  std::string cur;
  auto style = [&] {
    Style st;
    // Bold asked for by the caller stays on whatever the tags say; </b> only undoes a <b>.
    st.bold = bold || boldDepth > 0;
    if (!colors.empty()) {
      st.hasColor = true;
      st.color = colors.back();
    }
    return st;
  };
  // Stamps the collected text with the style in force now, so it has to run before a tag changes
  // the depth or the colour stack.
  auto flush = [&] {
    if (!cur.empty()) out.push_back({std::move(cur), style()});
    cur.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    if (rich && s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = s.substr(i + 1, close - i - 1);
        Color c;
        bool known = true;
        if (tag == "b") {
          flush();
          ++boldDepth;
        } else if (tag == "/b") {
          flush();
          if (boldDepth > 0) --boldDepth;
        } else if (tag.starts_with("color=#") && parseHexColor(tag.substr(7), c)) {
          flush();
          colors.push_back(c);
        } else if (tag == "/color") {
          flush();
          // Colours nest: closing one returns to the colour around it, and a closing tag with
          // nothing open is dropped.
          if (!colors.empty()) colors.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    // An unknown or unclosed tag lands here too: its '<' is copied as text and scanning goes on
    // with the next character.
    cur.push_back(s[i++]);
  }
  flush();
  return out;
}

// ---- breaking ----
uint32_t decodeUtf8(std::string_view s, size_t& i) {
  unsigned char c = s[i];
  // The lead byte gives the length and the first bits. ED 95 9C: ED >> 4 is 14, so three bytes;
  // 0D, then 355, then D55C.
  int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
  size_t start = i++;
  for (int k = 1; k < n && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3f);
  // A sequence cut off by the end of the text becomes U+FFFD. The index moves on by at least one
  // byte in every case, so loops over it end.
  if (i - start != size_t(n)) cp = 0xfffd;
  return cp;
}

// Hangul syllables and jamo, CJK ideographs, kana and full-width forms may break anywhere.
bool breaksAnywhere(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0x2e80 && cp <= 0x9fff) ||
         (cp >= 0xac00 && cp <= 0xd7af) || (cp >= 0xf900 && cp <= 0xfaff) ||
         (cp >= 0xff00 && cp <= 0xffef);
}

enum class TokenKind { Word, Space, Newline };
struct Token {
  std::string text;
  TokenKind kind;
  // Index of the piece it came from, not a style as such: two pieces that look alike still differ
  // here.
  int style;
  bool glued;  // continues the previous token's word: no break before it
};

// A word may span pieces: "a<b>b</b> c" gives "a", a glued "b", a space and "c", so no line breaks
// between a and b merely because the style changes.
std::vector<Token> tokenize(const std::vector<Piece>& pieces) {
  std::vector<Token> out;
  bool inWord = false;  // the last character was part of a breakable-only-at-edges word
  for (size_t p = 0; p < pieces.size(); ++p) {
    std::string_view s = pieces[p].text;
    int style = static_cast<int>(p);
    size_t i = 0;
    while (i < s.size()) {
      size_t start = i;
      uint32_t cp = decodeUtf8(s, i);
      std::string_view ch = s.substr(start, i - start);
      if (cp == '\n') {
        out.push_back({"", TokenKind::Newline, style, false});
        inWord = false;
      } else if (cp == ' ' || cp == '\t' || cp == 0x3000) {
        if (!out.empty() && out.back().kind == TokenKind::Space && out.back().style == style)
          out.back().text += ch;
        else
          out.push_back({std::string(ch), TokenKind::Space, style, false});
        inWord = false;
      } else if (breaksAnywhere(cp)) {
        out.push_back({std::string(ch), TokenKind::Word, style, false});
        inWord = false;
      } else {
        // inWord implies that the last token is a word, so out.back() exists here.
        if (inWord && out.back().style == style)
          out.back().text += ch;
        else
          out.push_back({std::string(ch), TokenKind::Word, style, inWord});
        inWord = true;
      }
    }
  }
  return out;
}

}  // namespace

Layout layOut(std::string_view source, bool rich, bool bold, int wrap, float lineHeight,
              const Measure& measureRun) {
  Layout lay;
  std::vector<Piece> pieces = parseRich(source, rich, bold);
  std::vector<Token> tokens = tokenize(pieces);
  lay.lineHeight = lineHeight;
  auto measure = [&](const Token& t) { return measureRun(t.text, pieces[t.style].style.bold); };

  // A word wider than the whole line breaks between its letters, so that wrapped text never
  // runs out of its box sideways.
  if (wrap > 0) {
    std::vector<Token> split;
    split.reserve(tokens.size());
    for (Token& t : tokens) {
      if (t.kind != TokenKind::Word || t.text.size() < 2 || measure(t) <= wrap) {
        split.push_back(std::move(t));
        continue;
      }
      bool glued = t.glued;
      for (size_t i = 0; i < t.text.size();) {
        size_t start = i;
        decodeUtf8(t.text, i);
        split.push_back({t.text.substr(start, i - start), TokenKind::Word, t.style, glued});
        // Only the first letter keeps the word's tie to the token before it; a break may come
        // before each of the others.
        glued = false;
      }
    }
    tokens = std::move(split);
  }

  // Greedy filling: a break may come before any token that does not continue a word.
  struct Placed {
    size_t token;
    float x;
  };
  // One width per line, kept in step with lines. A width ends at the last word placed, while x
  // also runs on over spaces.
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> widths(1, 0);
  float x = 0;
  for (size_t i = 0; i < tokens.size();) {
    const Token& t = tokens[i];
    if (t.kind == TokenKind::Newline) {
      lines.emplace_back();
      widths.push_back(0);
      x = 0;
      ++i;
      continue;
    }
    if (t.kind == TokenKind::Space) {
      float w = measure(t);
      lines.back().push_back({i, x});
      // The line's width is left alone, so a space counts only once a word follows it.
      x += w;
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < tokens.size() && tokens[end].glued) ++end;
    // A word and its glued continuations are measured and placed as one unit.
    std::vector<float> ws;
    float unit = 0;
    for (size_t k = i; k < end; ++k) unit += ws.emplace_back(measure(tokens[k]));
    // The rest of the group is taken up in the next rounds, where a break may fall before each
    // piece.
    if (wrap > 0 && unit > wrap && end > i + 1) {  // a word that cannot fit: its pieces go alone
      end = i + 1;
      unit = ws.front();
      ws.resize(1);
    }
    // With letters 12 wide, spaces 10 and wrap 100, "aaaa bbbb" reaches x 58 after the space; 58 +
    // 48 is 106, so bbbb starts a new line and the first keeps width 48. A line without a word yet
    // is not broken, which would leave it blank.
    if (wrap > 0 && x + unit > wrap && widths.back() > 0) {
      // Spaces at the end of the broken line do not count, and do not start the next one.
      while (!lines.back().empty() && tokens[lines.back().back().token].kind == TokenKind::Space)
        lines.back().pop_back();
      lines.emplace_back();
      widths.push_back(0);
      x = 0;
    }
    for (size_t k = i; k < end; ++k) {
      lines.back().push_back({k, x});
      x += ws[k - i];
    }
    widths.back() = x;
    i = end;
  }

  for (size_t li = 0; li < lines.size(); ++li) {
    Line line;
    line.width = widths[li];
    for (const Placed& pl : lines[li]) {
      const Token& t = tokens[pl.token];
      // A trailing space sits at or beyond the width set by the last word. A line of spaces alone
      // has width 0 and so gets no runs, but still counts in the height.
      if (pl.x >= line.width && t.kind == TokenKind::Space) continue;  // trailing spaces
      const Style& st = pieces[t.style].style;
      if (!line.runs.empty()) {
        Run& last = line.runs.back();
        // Syllables and words split for breaking join up again here; the run keeps the x of its
        // first token.
        if (last.bold == st.bold && last.hasColor == st.hasColor &&
            (!st.hasColor || last.color == st.color)) {
          last.text += t.text;
          continue;
        }
      }
      line.runs.push_back({t.text, st.bold, st.hasColor, st.color, pl.x});
    }
    lay.width = std::max(lay.width, line.width);
    lay.lines.push_back(std::move(line));
  }
  // There is at least one line, so an empty text is one line high, and a newline at the end adds
  // an empty line.
  lay.height = lay.lines.size() * lay.lineHeight;
  return lay;
}

}  // namespace eng::text
