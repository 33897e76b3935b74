#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng {

struct RgbaImage;

// One picture in an atlas page.
struct Sprite {
  std::string name;
  int page = 0;
  Rect rect;            // pixels in the page, x, y top-left
  Vec2 pivot;           // pixels from the rect's top-left corner
  float ppu = 100;      // pixels per world unit
  float border[4] = {0, 0, 0, 0};  // nine-slice borders l, t, r, b in pixels
  Color tone = Color::white();     // the sprite's own colour (mean of its pixels), when known
  bool hasTone = false;
  // Every pixel opaque white (found when its page is decoded): an opaque tint of it paints
  // exactly the tint's colour, so it is drawn as a fill, however far it is stretched.
  bool solidWhite = false;
  // Nine-slice pieces (row by row, top-left first) whose pixels repeat along x (bit 2k: each
  // row one colour) or along y (bit 2k+1: each column one colour): stretching such a piece
  // that way gives the same pixels however it is cut. Found when the page is decoded.
  uint32_t pieceRepeats = 0;
  // The same picture drawn at a higher density ("<name>@2x" in the manifest), on a page of
  // its own loaded when it is drawn that large; null when there is none.
  const Sprite* denser = nullptr;
  // A picture drawn while the game runs rather than one on an atlas page (page is then -1,
  // rect its whole size): the renderer makes a texture of it while it is drawn.
  const RgbaImage* pixels = nullptr;
  Vec2 worldSize() const { return {rect.w / ppu, rect.h / ppu}; }
};

// The sprite to draw `sprite` from into `dst` (window pixels, negative for a mirrored
// extent): its denser twin where `dst` shows more pixels per unit than the sprite has,
// else the sprite itself. `twinDst` is where the twin goes for the same picture: the
// two are trimmed apart, so their pivots, not their rectangles, line up.
const Sprite& spriteForSize(const Sprite& sprite, const Rect& dst, Rect* twinDst);

// The atlas pages and the manifest, loaded once for an engine. The pages' textures are made
// by the renderer; the atlas only knows the layout.
class Atlas {
 public:
  static Atlas& instance();
  // Reads manifest.json in dir. False (with an error line) when it cannot.
  bool load(const std::filesystem::path& dir);
  bool loaded() const { return loaded_; }
  const std::filesystem::path& dir() const { return dir_; }
  const std::vector<std::string>& pages() const { return pages_; }
  // The same page as raw RGBA in LZ4 (the manifest's "lz4Pages"), which decodes much faster
  // than its PNG: the desktop reads it when it is there. Empty when the manifest names none.
  const std::string& lz4Page(int page) const;
  // A page the game loads when it first draws from it, rather than at the start, and may let
  // go again (the manifest's "onDemandPages": list icons, needed while their list is open).
  bool onDemand(int page) const { return page >= 0 && size_t(page) < onDemand_.size() && onDemand_[size_t(page)]; }
  // Null, with an error line naming it (once per name), when there is no such sprite.
  const Sprite* find(const std::string& name) const;
  bool has(const std::string& name) const { return sprites_.count(name) != 0; }
  // A catalogue's ordered sprite names; empty when there is none.
  const std::vector<std::string>& catalogue(const std::string& name) const;
  const std::map<std::string, Sprite>& sprites() const { return sprites_; }
  // Set by the renderer once it has seen the sprite's pixels.
  void setSolidWhite(const std::string& name, bool solid);
  void setPieceRepeats(const std::string& name, uint32_t bits);

 private:
  std::filesystem::path dir_;
  bool loaded_ = false;
  std::vector<std::string> pages_;
  std::vector<std::string> lz4Pages_;  // one for each page; empty names for none
  std::vector<bool> onDemand_;
  std::map<std::string, Sprite> sprites_;
  std::map<std::string, std::vector<std::string>> catalogues_;
  mutable std::map<std::string, bool> reportedMissing_;
};

}  // namespace eng
