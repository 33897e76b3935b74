// lumi_contact: contact sheets of the generated art, read back from the
// manifest and atlas pages the way the game reads them.
//
//   lumi_contact ASSET_DIR OUTPUT_DIR
//
// Writes one sheet per catalogue (every entry with its item number, figure
// layers shown on a faint figure), outfits.png (six composed outfits using the
// figure layer table and the special draw orders), orders.png (every item with a
// special draw order over an outfit), interface.png and
// distinctness.txt (the most alike items of every catalogue, also printed).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lumidoll/art/figure_layout.h"
#include "lumidoll/art/likeness.h"
#include "lumidoll/art/list_cell.h"

namespace fs = std::filesystem;
using lumi::art::Tint;
using nlohmann::json;

// Channels run from 0 to 1 and are not premultiplied; Atlas::draw multiplies the alpha into the
// colour itself.
struct Colour {
  double r, g, b, a;
};
// Takes the usual 0 to 255 channels, so an alpha of 204 becomes 0.8.
static Colour c255(int r, int g, int b, int a = 255) { return {r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }

// The manifest in memory. A sprite's "page" is an index into pages, so pages must keep the
// manifest's order. A catalogue is a list of sprite names in which the position is the item number
// and an empty name stands for an item that draws nothing.
struct Atlas {
  std::vector<cairo_surface_t*> pages;
  json sprites, catalogues;

  // Ask this before reading sprites[name]: on a const json object, operator[] needs the key to be
  // there and does not add it.
  bool has(const std::string& n) const { return !n.empty() && sprites.contains(n); }
  // An unknown catalogue gives an empty list, so callers can loop over it or compare an index with
  // its size without a test of their own.
  std::vector<std::string> entries(const std::string& catalogue) const {
    if (!catalogues.contains(catalogue)) return {};
    return catalogues[catalogue].get<std::vector<std::string>>();
  }

  // Draws sprite `name` with its pivot at (x, y), scaled, multiplied by `tint`.
  void draw(cairo_t* cr, const std::string& name, double x, double y, double scale,
            Colour tint = {1, 1, 1, 1}) const {
    // Empty and unknown names draw nothing, so drawOutfit can hand over catalogue entries as they
    // are.
    if (!has(name)) return;
    const json& s = sprites[name];
    int w = s["w"], h = s["h"];
    // The tint is worked into a copy, because the page is shared by other sprites and by later
    // draws. The copy is exactly w by h, which also cuts off the sprite's neighbours on the page.
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* t = cairo_create(tmp);
    // Shifts the page so that the sprite's corner lands on the copy's origin: for a sprite at
    // (300, 40) the page is placed at (-300, -40).
    cairo_set_source_surface(t, pages[s["page"].get<int>()], -s["x"].get<double>(),
                             -s["y"].get<double>());
    cairo_paint(t);
    cairo_destroy(t);
    // Cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // without them it may work from stale contents.
    cairo_surface_flush(tmp);
    unsigned char* d = cairo_image_surface_get_data(tmp);
    int stride = cairo_image_surface_get_stride(tmp);
    for (int yy = 0; yy < h; ++yy) {
      // The stride is in bytes and may be more than w * 4, so each row is found from the byte
      // pointer and only then read as pixels.
      uint32_t* row = reinterpret_cast<uint32_t*>(d + yy * stride);
      for (int xx = 0; xx < w; ++xx) {
        uint32_t p = row[xx];
        // ARGB32 holds premultiplied colour, so the tint's alpha scales the colour channels as
        // well as the alpha. Opaque white under the tint {1, 0.5, 0, 0.5} becomes alpha 128, red
        // 128, green 64, blue 0. Tint channels must stay within 0 to 1, or a result above 255
        // would spill into the next channel's bits.
        double a = (p >> 24) * tint.a, r = ((p >> 16) & 255) * tint.r * tint.a,
               g = ((p >> 8) & 255) * tint.g * tint.a, b = (p & 255) * tint.b * tint.a;
        row[xx] = (uint32_t(a + 0.5) << 24) | (uint32_t(r + 0.5) << 16) |
                  (uint32_t(g + 0.5) << 8) | uint32_t(b + 0.5);
      }
    }
    cairo_surface_mark_dirty(tmp);
    cairo_save(cr);
    // These act on the sprite from the last to the first: the pivot goes to the origin, the sprite
    // is scaled about it, then it is moved to (x, y). With pivot (50, 80), scale 0.5 and target
    // (200, 300) the sprite's corner lands at (175, 260).
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -s["pivot"][0].get<double>(), -s["pivot"][1].get<double>());
    cairo_set_source_surface(cr, tmp, 0, 0);
    // The filter belongs to the source pattern, and setting a source surface makes a new one, so
    // it has to be set after that call.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tmp);
  }
};

// (x, y) is the left end of the text's baseline, not its top corner, so the letters stand above y.
static void label(cairo_t* cr, double x, double y, const std::string& text, double size,
                  Colour c = {0.35, 0.25, 0.3, 1}) {
  cairo_select_font_face(cr, "NanumSquareRound", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// Sample colours used on the sheets for each tint kind.
static Colour sampleTint(Tint t) {
  switch (t) {
    case Tint::Hair: return c255(209, 167, 155);
    case Tint::HairGlare: return c255(251, 245, 239, 204);
    case Tint::HairAcc: return c255(246, 236, 228);
    case Tint::Eyebrows: return c255(209, 167, 155, 190);
    case Tint::Shirt: return c255(255, 191, 198);
    case Tint::Skirt: return c255(169, 192, 240);
    case Tint::Outer: return c255(182, 116, 107);
    case Tint::Eyes: return c255(111, 206, 220);
    case Tint::ShoeEx: return c255(255, 145, 139);
    case Tint::Background: return c255(244, 242, 236);
    // White multiplies every channel by 1, so a kind with no sample colour keeps the colours of
    // the art.
    default: return {1, 1, 1, 1};
  }
}

// Gives the first layer fed by the catalogue, or nullptr when the figure table does not use it.
// Layers with a fixed sprite have a null catalogue, which must be tested before it is compared as
// text.
static const lumi::art::FigureLayer* layerOf(const std::string& catalogue) {
  for (const auto& l : lumi::art::kFigureLayers)
    if (l.catalogue && catalogue == l.catalogue) return &l;
  return nullptr;
}

// Chooses the close framing in catalogueSheet. A figure catalogue that is not listed, such as
// Hair_S or Hair_B, is framed on the whole body.
static bool headCatalogue(const std::string& c) {
  static const char* head[] = {"Hair_F", "Hair_F_Acc", "Hairglare", "Hair_S_Acc", "Eyes",
                               "EyesColor", "EyesHighLight", "Mouth", "Blush", "Eyebrows",
                               "Glasses", "Ears", "Hat"};
  for (auto h : head)
    if (c == h) return true;
  return false;
}

// Lays the entries out in a grid of 200 pixel cells, eight to a row. Each cell takes one of four
// ways: a figure layer over the faint figure, another sprite fitted to the cell, a red mark for a
// name with no sprite, or a grey note for an empty name.
static void catalogueSheet(const Atlas& atlas, const std::string& name, const fs::path& out) {
  const auto entries = atlas.entries(name);
  const int cols = 8, cell = 200;
  // Rounds up, so 17 entries take 3 rows. The 50 pixels added to the height are the title strip,
  // which is why cells start at y = 50.
  int n = int(entries.size()), rows = (n + cols - 1) / cols;
  int W = cols * cell, H = rows * cell + 50;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0.97, 0.95);
  cairo_paint(cr);
  label(cr, 12, 34, name + "  (" + std::to_string(n) + ")", 26);
  const auto* layer = layerOf(name);
  // The named catalogue is put on the figure even if no layer uses it, so layer may be null below
  // while figure is true.
  bool figure = layer != nullptr || name == "Event_Christmas_Sprite";
  for (int i = 0; i < n; ++i) {
    double cx = (i % cols) * cell, cy = 50 + (i / cols) * cell;
    cairo_set_source_rgb(cr, 0.93, 0.9, 0.92);
    cairo_rectangle(cr, cx + 3, cy + 3, cell - 6, cell - 6);
    cairo_fill(cr);
    std::string e = entries[i];
    // The figure scale is worked out from kFigurePpu and would give a sprite of another resolution
    // the wrong size, so sprites of 99 pixels per unit or more are fitted to the cell instead.
    if (figure && atlas.has(e) && atlas.sprites[e]["ppu"].get<double>() < 99) {
      // Figure layers: on a faint figure, framed on the head or the whole body.
      bool head = headCatalogue(name);
      // World units that fill the 190 usable pixels of a cell: about 27.1 pixels per unit for the
      // head and 16.4 for the whole body.
      double unitsTall = head ? 7.0 : 11.6;
      double k = (cell - 10) / unitsTall;  // canvas pixels per world unit
      // Dividing by the art's pixels per unit turns k into a factor for sprite pixels, which is
      // what draw expects.
      double scale = k / lumi::art::kFigurePpu;
      double ox = cx + cell / 2.0;
      // Height of the shared pivot. For the head, the point 11.8 units above the pivot sits 5
      // pixels below the cell's top, which puts the pivot about 325 pixels down, outside the 200
      // pixel cell. For the body it is about 187 pixels down.
      double oy = head ? cy + 5 + 11.8 * k : cy + cell - 8 - 0.3 * k;
      cairo_save(cr);
      // The clip is needed because the head framing leaves most of the figure outside the cell,
      // where it would paint over the neighbours. cairo_restore lifts it again before the number
      // is written.
      cairo_rectangle(cr, cx + 3, cy + 3, cell - 6, cell - 6);
      cairo_clip(cr);
      atlas.draw(cr, lumi::art::kSpriteBody, ox, oy, scale, {1, 1, 1, 0.35});
      atlas.draw(cr, lumi::art::kSpriteHead, ox, oy, scale, {1, 1, 1, 0.35});
      atlas.draw(cr, e, ox, oy, scale, layer ? sampleTint(layer->tint) : Colour{1, 1, 1, 1});
      cairo_restore(cr);
    } else if (atlas.has(e)) {
      const json& sp = atlas.sprites[e];
      double w = sp["w"], h = sp["h"];
      // Shrinks but does not enlarge: a longest side of 340 pixels gives 170 / 340 = 0.5, while
      // one of 85 pixels keeps its size.
      double scale = std::min(1.0, (cell - 30) / std::max(w, h));
      Colour tint = name == "Patterns" ? c255(255, 191, 198) : Colour{1, 1, 1, 1};
      if (name == "Patterns") {
        // The colour comes from this card behind the pattern; the pattern itself is drawn untinted
        // on top.
        cairo_set_source_rgb(cr, 1, 0.75, 0.78);
        cairo_rectangle(cr, cx + 15, cy + 15, cell - 30, cell - 30);
        cairo_fill(cr);
        tint = {1, 1, 1, 1};
      }
      // draw places the pivot, so the distance from the sprite's middle to its pivot is taken off
      // to centre the picture. For a sprite 100 wide with its pivot at 20, at scale 1, the pivot
      // goes 30 pixels left of the cell's centre and the left edge 50.
      atlas.draw(cr, e, cx + cell / 2.0 - (w / 2 - sp["pivot"][0].get<double>()) * scale,
                 cy + cell / 2.0 - (h / 2 - sp["pivot"][1].get<double>()) * scale, scale, tint);
    } else if (!e.empty()) {
      // The catalogue names a sprite that the manifest does not have. An empty name is a different
      // case: an item meant to draw nothing.
      label(cr, cx + 10, cy + 100, "MISSING", 22, {1, 0, 0, 1});
    } else {
      label(cr, cx + 70, cy + 110, "(none)", 18, {0.6, 0.55, 0.6, 1});
    }
    // Written last so that no art covers it. The number counts from 0, like the item numbers in
    // Outfit and in the reports.
    label(cr, cx + 8, cy + 24, std::to_string(i), 20);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, (out / ("cat_" + name + ".png")).c_str());
  cairo_surface_destroy(s);
}

// One outfit: item per catalogue, colours per tint, the skirt over or under.
struct Outfit {
  // Keyed by the first catalogue of a category. A category left out counts as item 0, which is not
  // the same as no layer: entry 0 is drawn if it names a sprite.
  std::map<std::string, int> items;
  // A tint kind left out here falls back to sampleTint.
  std::map<Tint, Colour> colours;
  bool skirtOver = false;
  // Index into the Patterns catalogue; outfitSheet draws no pattern for 0.
  int pattern = 0;
  std::string title;
};

// Draws the outfit in two steps: each figure layer is first resolved to a sprite, an order and a
// tint, then the list is sorted and painted from back to front. All layers share the point (ox,
// oy), so they line up only through their pivots.
static void drawOutfit(const Atlas& atlas, cairo_t* cr, const Outfit& o, double ox, double oy,
                       double scale) {
  struct Drawn {
    int order;
    int index;
    std::string sprite;
    Colour tint;
  };
  std::vector<Drawn> list;
  int idx = 0;
  auto item = [&](const char* cat) {
    auto it = o.items.find(cat);
    return it == o.items.end() ? 0 : it->second;
  };
  for (const auto& l : lumi::art::kFigureLayers) {
    ++idx;
    std::string sprite;
    std::string obj = l.object;
    if (!l.catalogue) {
      // Fixed layers that depend on the clothes: Dressbody2 is left out when a dress other than
      // item 0 is worn, and Shirtbody2 when the shirt is item 0.
      if (obj == "Dressbody2" && item("Dresses") != 0) continue;
      if (obj == "Shirtbody2" && item("Shirt") == 0) continue;
      sprite = l.sprite;
    } else {
      int k = item(l.catalogue);
      std::string first = l.catalogue;
      // The category's item index drives all its catalogues.
      for (const auto& c : lumi::art::kCatalogues)
        if (first == c.name) first = c.first;
      // Only the number stored under the category's first catalogue counts; one stored under
      // another catalogue of the same category has no effect.
      k = item(first.c_str());
      const auto cat = atlas.entries(l.catalogue);
      // A category's catalogues may differ in length. One that does not reach item k adds no
      // layer, and the test also keeps the index below in range.
      if (k >= int(cat.size())) continue;
      sprite = cat[k];
    }
    int order = l.order;
    // From here the table's order is only the default: the item worn can move hair, face
    // decorations and hats to another depth. The helpers take the item number, not the sprite.
    if (obj == "HairBack2" || obj == "HairBackAcc2") order = lumi::art::hairBackOrderFor(item("Hair_B"));
    if (obj == "HairExtra2" || obj == "HairExtraAcc2")
      order = lumi::art::hairExtraOrderFor(item("Hair_Ex"));
    if (obj == "Blush2") order = lumi::art::blushOrderFor(item("Blush"));
    if (obj == "Hat2")
      order = lumi::art::contains(lumi::art::kHatBehindItems, item("Hat")) ? lumi::art::kHatBehindOrder
                                                                           : lumi::art::kHatOrder;
    // Both skirt layers move together, from 30 and 31 to 35 and 36, so the extra piece stays just
    // above its skirt either way.
    if (obj == "Skirt2") order = o.skirtOver ? 35 : 30;
    if (obj == "Skirtextra2") order = o.skirtOver ? 36 : 31;
    Colour tint{1, 1, 1, 1};
    // The outfit's own colour comes first, then the sample for the kind. A layer of kind None with
    // no entry in the outfit stays white, which leaves its art unchanged.
    auto ct = o.colours.find(l.tint);
    if (ct != o.colours.end()) tint = ct->second;
    else if (l.tint != Tint::None) tint = sampleTint(l.tint);
    list.push_back({order, idx, sprite, tint});
  }
  // Lower orders are painted first and end up behind. Layers of equal order keep their place in
  // the table, so overlapping pieces stack the same way on each run.
  std::stable_sort(list.begin(), list.end(), [](const Drawn& a, const Drawn& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  for (const auto& d : list) atlas.draw(cr, d.sprite, ox, oy, scale, d.tint);
}

// Draws eight outfits in four columns and two rows. The vector's size, the loop's limit and the
// sheet's size are each written out, so one more outfit means changing all three.
static void outfitSheet(const Atlas& atlas, const fs::path& out) {
  std::vector<Outfit> outfits(8);
  outfits[0] = {{}, {}, false, 0, "defaults"};
  // The braces fill Outfit by position: items, colours, skirtOver, pattern, title. Reordering its
  // fields would break these lists. Here true puts the skirt at order 35, and 2 picks the third
  // entry of Patterns.
  outfits[1] = {{{"Hair_F", 5}, {"Hair_S", 3}, {"Hair_B", 22}, {"Hair_Ex", 0}, {"Shirt", 2},
                 {"Skirt", 3}, {"Shoes", 4}, {"Socks", 3}, {"Eyes", 2}, {"Mouth", 2},
                 {"Blush", 3}, {"Necks", 2}, {"Hat", 3}},
                {{Tint::Hair, c255(130, 152, 215)}, {Tint::Shirt, c255(255, 224, 184)},
                 {Tint::Skirt, c255(87, 190, 188)}},
                true, 2, "back hair 22 in front, skirt over top"};
  outfits[2] = {{{"Hair_F", 9}, {"Hair_S", 8}, {"Hair_B", 6}, {"Hair_Ex", 19}, {"Dresses", 4},
                 {"Shoes", 7}, {"Eyes", 5}, {"Mouth", 4}, {"Blush", 24}, {"Purses", 3},
                 {"Glasses", 2}, {"Ears", 2}},
                {{Tint::Hair, c255(255, 203, 131)}},
                false, 4, "extra hair 19 behind, blush 24 over all"};
  outfits[3] = {{{"Hair_F", 14}, {"Hair_S", 12}, {"Hair_B", 12}, {"Hair_Ex", 7}, {"Shirt", 6},
                 {"Skirt", 8}, {"OuterWear", 4}, {"Shoes", 10}, {"Socks", 6}, {"Eyes", 9},
                 {"Mouth", 7}, {"Hat", 24}, {"Eyebrows", 3}},
                {{Tint::Hair, c255(50, 26, 26)}, {Tint::Shirt, c255(249, 244, 238)},
                 {Tint::Skirt, c255(139, 35, 61)}, {Tint::Outer, c255(47, 60, 105)}},
                false, 6, "hat 24 behind head, skirt under top"};
  outfits[4] = {{{"Hair_F", 20}, {"Hair_S", 18}, {"Hair_B", 29}, {"Hair_Ex", 25}, {"Dresses", 8},
                 {"Shoes", 12}, {"Eyes", 14}, {"Mouth", 10}, {"Blush", 25}, {"Hat", 10},
                 {"Necks", 7}, {"OuterWear", 9}},
                {{Tint::Hair, c255(179, 125, 193)}, {Tint::Eyes, c255(255, 119, 158)},
                 {Tint::Outer, c255(255, 215, 213)}},
                false, 8, "back hair 29, blush 25, dress"};
  outfits[5] = {{{"Hair_F", 27}, {"Hair_S", 25}, {"Hair_B", 33}, {"Hair_Ex", 40}, {"Shirt", 15},
                 {"Skirt", 16}, {"Shoes", 14}, {"Socks", 10}, {"Eyes", 18}, {"Mouth", 13},
                 {"Blush", 10}, {"Hat", 25}, {"Glasses", 7}, {"Purses", 8}},
                {{Tint::Hair, c255(107, 229, 207)}, {Tint::Shirt, c255(47, 60, 105)},
                 {Tint::Skirt, c255(255, 191, 198)}},
                true, 10, "extra hair 40 behind, hat 25 behind, skirt over"};
  // The game's model look (its boots over socks), and a cowlick and a shine under a hat.
  outfits[6] = {{{"Hair_F", 4}, {"Hair_S", 3}, {"Hair_B", 7}, {"Dresses", 5}, {"Shoes", 3}, {"Eyes", 2},
                 {"Mouth", 3}, {"Blush", 2}, {"Hat", 6}, {"Necks", 2}, {"Socks", 2}, {"Eyebrows", 1}},
                {{Tint::Hair, c255(250, 214, 140)}, {Tint::HairGlare, c255(255, 246, 220)},
                 {Tint::Eyes, c255(120, 200, 160)}, {Tint::ShoeEx, c255(255, 170, 190)}},
                false, 0, "model look"};
  outfits[7] = {{{"Hair_F", 3}, {"Hair_S", 1}, {"Hair_B", 2}, {"Shirt", 4}, {"Skirt", 2}, {"Shoes", 2},
                 {"Hat", 1}},
                {{Tint::Hair, c255(90, 60, 50)}, {Tint::HairGlare, c255(255, 203, 131)}},
                false, 0, "cowlick and shine under a beret"};
  const double scale = 1.0;
  const double fw = 560, fh = 700;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(fw * 4), int(fh * 2));
  cairo_t* cr = cairo_create(s);
  for (int i = 0; i < 8; ++i) {
    double x = (i % 4) * fw, y = (i / 4) * fh;
    const Outfit& o = outfits[i];
    cairo_save(cr);
    // Holds the background, blown up 60 times, and the pattern tiles that run over the edges
    // within this outfit's cell.
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_clip(cr);
    Colour bg = o.colours.count(Tint::Background) ? o.colours.at(Tint::Background)
                                                  : c255(244, 242, 236);
    atlas.draw(cr, lumi::art::kSpriteBackground, x + fw / 2, y + fh / 2, 60, bg);
    const auto pats = atlas.entries("Patterns");
    if (o.pattern > 0 && o.pattern < int(pats.size()) && atlas.has(pats[o.pattern])) {
      // The 0.5 here is the scale the tiles are drawn at below. Both must change together, or the
      // spacing no longer matches the size of the tiles.
      double tile = lumi::art::kPatternTileUnits * 100 * 0.5;
      // Starts half a tile in, because draw places the pivot, and goes on past the far edges so
      // that the cut tiles there are drawn too.
      for (double ty = y + tile / 2; ty < y + fh + tile; ty += tile)
        for (double tx = x + tile / 2; tx < x + fw + tile; tx += tile)
          atlas.draw(cr, pats[o.pattern], tx, ty, 0.5);
    }
    drawOutfit(atlas, cr, o, x + fw / 2, y + fh - 60, scale);
    label(cr, x + 12, y + 28, std::to_string(i) + ": " + o.title, 20);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, (out / "outfits.png").c_str());
  cairo_surface_destroy(s);
}

// Every item with a special draw order, worn over a full outfit: back hair in
// front of the shoulders, extra hair behind the body, face decorations over all
// and hats behind the head, each with a long and a short style around it, so
// that a piece that composes wrongly with the other hair shows.
static void orderSheet(const Atlas& atlas, const fs::path& out) {
  struct Case {
    std::string cat;
    int item;
  };
  std::vector<Case> cases;
  // The cases come from the art's own tables, so an item added to one of them gets a cell here
  // with no change to this function.
  for (int k : lumi::art::kHairBackFrontItems) cases.push_back({"Hair_B", k});
  for (int k : lumi::art::kHairExtraBehindItems) cases.push_back({"Hair_Ex", k});
  for (int k : lumi::art::kBlushOverAllItems) cases.push_back({"Blush", k});
  for (int k : lumi::art::kHatBehindItems) cases.push_back({"Hat", k});
  const int cols = 9;
  const double fw = 300, fh = 380, scale = 0.5;
  // Rounds up: ten cases need two rows of nine.
  int rows = (int(cases.size()) + cols - 1) / cols;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(fw * cols), int(fh * rows));
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.96, 0.95, 0.93);
  cairo_paint(cr);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    double x = (i % cols) * fw, y = (i / cols) * fh;
    Outfit o;
    // Alternate the hair around the piece: long side locks and fringe, then short ones.
    bool alt = i % 2;
    o.items = {{"Hair_F", alt ? 6 : 2}, {"Hair_S", alt ? 9 : 0},  {"Hair_B", alt ? 1 : 3},
               {"Shirt", 2},            {"Skirt", 3},            {"Shoes", 1},
               {"Socks", 2},            {"OuterWear", alt ? 1 : 0}, {"Ears", 2}, {"Glasses", alt ? 1 : 0}};
    // Must follow the base outfit, since it replaces the item of the same category: a back hair
    // case overwrites the 1 or 3 set above, while a Blush, Hat or Hair_Ex case adds a key that was
    // not there.
    o.items[c.cat] = c.item;
    // Dark teal and mint with the shine colours the palette gives them.
    o.colours = {{Tint::Hair, alt ? c255(50, 85, 95) : c255(107, 229, 207)},
                 {Tint::HairGlare, alt ? c255(255, 203, 131) : c255(255, 250, 191)}};
    cairo_save(cr);
    cairo_rectangle(cr, x, y, fw, fh);
    cairo_clip(cr);
    drawOutfit(atlas, cr, o, x + fw / 2, y + fh - 20, scale);
    label(cr, x + 8, y + 20, c.cat + " " + std::to_string(c.item), 16);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, (out / "orders.png").c_str());
  cairo_surface_destroy(s);
}

// Places all sprites first and draws them afterwards, because the height of the surface is known
// only once the last shelf is filled.
static void interfaceSheet(const Atlas& atlas, const fs::path& out) {
  std::vector<std::string> names;
  for (auto it = atlas.sprites.begin(); it != atlas.sprites.end(); ++it)
    if (it.key().rfind("ui_", 0) == 0) names.push_back(it.key());
  const int W = 2000;
  // Shelf layout at half size for the big ones.
  double x = 10, y = 10, rowH = 0;
  struct P {
    std::string n;
    double x, y, s;
  };
  std::vector<P> ps;
  for (const auto& n : names) {
    const json& sp = atlas.sprites[n];
    double w = sp["w"], h = sp["h"];
    // The longest side is held to 500 pixels, so 1000 by 400 becomes 500 by 200, and smaller
    // sprites keep their size. This also means that one sprite always fits on an empty shelf.
    double s = std::min(1.0, 500.0 / std::max(w, h));
    // Starts a new shelf when the sprite and a 10 pixel margin would pass the right edge: at x =
    // 1600 a width of 400 reaches 2010 and wraps. The step down is the tallest sprite of the shelf
    // plus 30, which leaves room for the names underneath.
    if (x + w * s + 10 > W) x = 10, y += rowH + 30, rowH = 0;
    ps.push_back({n, x, y, s});
    x += w * s + 14;
    rowH = std::max(rowH, h * s);
  }
  // The last shelf has not been added to y yet, so its height is added here, with room for its
  // names.
  int H = int(y + rowH + 40);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.8, 0.86, 0.9);
  cairo_paint(cr);
  for (const auto& p : ps) {
    const json& sp = atlas.sprites[p.n];
    // The layout keeps top left corners and draw wants the pivot, so the scaled pivot is added
    // back.
    atlas.draw(cr, p.n, p.x + sp["pivot"][0].get<double>() * p.s,
               p.y + sp["pivot"][1].get<double>() * p.s, p.s);
    label(cr, p.x, p.y + sp["h"].get<double>() * p.s + 14, p.n.substr(3), 12);
  }
  cairo_destroy(cr);
  cairo_surface_write_to_png(s, (out / "interface.png").c_str());
  cairo_surface_destroy(s);
}


// Distinctness (see lumidoll/art/likeness.h for the measure).
static lumi::art::SpriteView viewOf(const Atlas& atlas, const std::string& name) {
  // The name must be in the atlas. The view points into the page's own memory with the sprite's
  // offset beside it, so it is good only while the page surface lives.
  const json& s = atlas.sprites[name];
  cairo_surface_t* page = atlas.pages[s["page"].get<int>()];
  cairo_surface_flush(page);
  return {cairo_image_surface_get_data(page), cairo_image_surface_get_stride(page), s["x"], s["y"],
          s["w"], s["h"], s["pivot"][0].get<double>(), s["pivot"][1].get<double>()};
}

// The picture the dressing room's list shows for item k of a category: its list icon, else
// the first of the category's sprites that draws something; "" when it draws nothing.
static std::string listPicture(const Atlas& atlas, const std::string& first, int k) {
  // Candidates in order of preference. An index past a list's end, an empty name and a name with
  // no sprite all pass on to the next one.
  std::vector<std::string> cats{"Icon_" + first};
  for (const auto& o : lumi::art::kCatalogues)
    if (first == o.first) cats.push_back(o.name);
  for (const auto& c : cats) {
    auto e = atlas.entries(c);
    if (k < int(e.size()) && atlas.has(e[size_t(k)])) return e[size_t(k)];
  }
  return "";
}

// Fill of the list cells per category (see lumidoll/art/list_cell.h): the least, the mean
// and the icons under the least a cell needs.
static std::string listFillReport(const Atlas& atlas) {
  char line[256];
  std::snprintf(line, sizeof line,
                "\nList icon fill per category: bounding box of the visible pixels as the list cell\n"
                "shows the icon, over the cell's area. Icons under %.2f are listed as slivers.\n\n",
                lumi::art::kListMinFill);
  std::string text = line;
  std::vector<std::string> cats(lumi::art::kListIconCatalogues.begin(), lumi::art::kListIconCatalogues.end());
  for (const char* c : {"Sticker", "Balloons", "Patterns"}) cats.push_back(c);
  for (const auto& c : cats) {
    int n = int(atlas.entries(c).size()), shown = 0;
    // Starts above any share of a cell, so the first icon shown always becomes the least. The
    // comparison below is strict, so on a tie the lower item number is reported.
    double least = 2, sum = 0;
    int worst = -1;
    std::string slivers;
    for (int k = 0; k < n; ++k) {
      std::string pic = listPicture(atlas, c, k);
      // Items that draw nothing count neither as shown nor in the mean.
      if (pic.empty()) continue;
      lumi::art::SpriteView v = viewOf(atlas, pic);
      // The measure wants the sprite's first pixel, while data is the start of the page: y rows of
      // stride bytes plus x pixels of 4 bytes. With a stride of 4096, the sprite at (10, 2) starts
      // at byte 8232.
      double f = lumi::art::listCellFill(v.data + size_t(v.y) * size_t(v.stride) + size_t(v.x) * 4, v.stride,
                                         v.w, v.h);
      ++shown, sum += f;
      if (f < least) least = f, worst = k;
      if (f < lumi::art::kListMinFill) {
        std::snprintf(line, sizeof line, " %d %.2f;", k, f);
        slivers += line;
      }
    }
    // A category with nothing to show gets no line, which also keeps the mean from dividing by
    // zero.
    if (!shown) continue;
    std::snprintf(line, sizeof line, "%-24s %3d shown  fill least %.2f (item %d), mean %.2f\n", c.c_str(), shown,
                  least, worst, sum / shown);
    text += line;
    if (!slivers.empty()) text += "    slivers:" + slivers + "\n";
  }
  return text;
}

// For each category, builds one shape per item out of all its catalogues and compares every pair
// of shapes. The closest pair and the near-copies are reported, followed by the list fill report.
static void distinctnessReport(const Atlas& atlas, const fs::path& out) {
  char line[256];
  // This heading fills most of the 256 byte buffer, and snprintf cuts off what does not fit, so a
  // longer text needs a larger buffer.
  std::snprintf(line, sizeof line,
                "Most alike items per category: overlap over union of coverage (weight 2) and of\n"
                "line work (weight 1), all the category's catalogues together, aligned at the\n"
                "pivots (1.00 = the same drawing). Pairs at or above %.2f are listed as near-copies.\n\n",
                lumi::art::kNearCopy);
  std::string text = line;
  for (const auto& c : lumi::art::kCatalogues) {
    // One pass per category: its other catalogues are skipped here and gathered below. One side is
    // made a std::string so that the text is compared and not the pointers.
    if (std::string(c.name) != c.first) continue;
    std::vector<std::vector<std::string>> cats;
    for (const auto& o : lumi::art::kCatalogues)
      if (std::string(o.first) == c.name) cats.push_back(atlas.entries(o.name));
    // The frame must have seen every sprite of the category before the first shape is built,
    // because all the shapes are laid out in it and compared with each other.
    lumi::art::LikenessFrame frame;
    for (const auto& cat : cats)
      for (const auto& e : cat)
        if (atlas.has(e)) frame.add(viewOf(atlas, e));
    std::vector<int> items;
    std::vector<lumi::art::ItemShape> shapes;
    // The first catalogue gathered sets the number of items; the others are only read as far as
    // they reach. There is at least one, since c matches itself above.
    for (int i = 0; i < int(cats[0].size()); ++i) {
      lumi::art::ItemShape sh;
      bool any = false;
      for (const auto& cat : cats)
        if (i < int(cat.size()) && atlas.has(cat[i]))
          lumi::art::addToShape(viewOf(atlas, cat[i]), frame, sh), any = true;
      // The two lists grow together, so shapes[a] belongs to item items[a]. They are needed apart
      // because undrawn items leave gaps: items 0, 2 and 5 become shapes 0, 1 and 2.
      if (any) items.push_back(i), shapes.push_back(std::move(sh));
    }
    // Below any likeness, so even a pair with nothing in common is taken as the first best. With
    // fewer than two shapes ba stays -1, and the line below leaves out the pair.
    double best = -1;
    int ba = -1, bb = -1;
    std::string near;
    for (size_t a = 0; a < shapes.size(); ++a)
      for (size_t b = a + 1; b < shapes.size(); ++b) {
        double l = lumi::art::likeness(shapes[a], shapes[b]);
        if (l > best) best = l, ba = items[a], bb = items[b];
        if (l >= lumi::art::kNearCopy) {
          std::snprintf(line, sizeof line, " %d/%d %.2f;", items[a], items[b], l);
          near += line;
        }
      }
    if (ba < 0)
      std::snprintf(line, sizeof line, "%-24s %3zu drawn\n", c.name, shapes.size());
    else
      std::snprintf(line, sizeof line, "%-24s %3zu drawn  most alike %d/%d %.2f\n", c.name,
                    shapes.size(), ba, bb, best);
    text += line;
    if (!near.empty()) text += "    near-copies:" + near + "\n";
  }
  text += listFillReport(atlas);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the same text is printed.
  std::ofstream(out / "distinctness.txt") << text;
  std::fputs(text.c_str(), stdout);
}

// Loads every page and the manifest before it draws, then writes the sheets one after another. The
// sheets only read the atlas, so their order does not matter. Wrong arguments end with 2, and a
// page that cannot be read ends with 1 before any sheet is written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ASSET_DIR OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  fs::path in = argv[1], out = argv[2];
  fs::create_directories(out);
  Atlas atlas;
  json m = json::parse(std::ifstream(in / lumi::art::kManifestFile));
  for (const auto& p : m["pages"]) {
    cairo_surface_t* s = cairo_image_surface_create_from_png((in / p.get<std::string>()).c_str());
    // Cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot read %s\n", p.get<std::string>().c_str());
      return 1;
    }
    atlas.pages.push_back(s);
  }
  atlas.sprites = m["sprites"];
  atlas.catalogues = m["catalogues"];
  std::vector<std::string> only;
  for (auto it = atlas.catalogues.begin(); it != atlas.catalogues.end(); ++it)
    catalogueSheet(atlas, it.key(), out);
  outfitSheet(atlas, out);
  orderSheet(atlas, out);
  interfaceSheet(atlas, out);
  distinctnessReport(atlas, out);
  std::printf("contact sheets in %s\n", out.c_str());
  return 0;
}
