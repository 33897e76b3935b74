// List icons: the picture of every wearable item in its dressing-room cell. A figure
// sprite scaled into a cell is a sliver (a fringe is wide and flat, a pair of shoes sits
// far apart, a mouth is a few pixels), so each item is drawn again for the list from the
// same vector art, framed to fill the cell:
//  * face pieces (eyes, eyebrows, mouths, blush, glasses, earrings) on a faint head, in one
//    frame for the whole catalogue, so that the pieces keep their sizes against each other;
//  * hair and hats on a head silhouette: a fringe, side locks and hats over it, back hair
//    around it (the silhouette in front, as worn), extra hair over or behind it as worn;
//  * clothes on a faint body where the piece alone is too flat or too narrow for the cell;
//  * a pair (shoes, socks) as one piece when the pair would be a strip;
//  * bags as the bag with its strap cut short (a cross-body strap would make a ladle).
// Catalogue "Icon_<name>" holds the icon of item k of catalogue <name> ("" where the item
// draws nothing). The game tints an icon as it tints the item, the context included.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "body.h"
#include "lumidoll/art/figure_layout.h"
#include "lumidoll/art/list_cell.h"
#include "registry.h"

namespace artgen {
namespace {

namespace art = lumi::art;
using Art = std::function<void(cairo_t*)>;

// Pixels on the icon box's longer side: about the box's size on a 1080-wide screen.
constexpr double kIconHeight = 200;
constexpr double kBoxAspect = (art::kListCellWidth - 2 * art::kListIconInset) /
                              (art::kListCellHeight - 2 * art::kListIconInset);
// The frame's width over height is kept within these, so the fitted icon fills its cell.
constexpr double kMinAspect = 0.68, kMaxAspect = 1.08;
constexpr double kProbePpu = 40;  // the coarse drawing that finds where a piece lies
constexpr double kFaint = 0.38;   // alpha of a faint head or body
constexpr RGB kSilhouette = hex(0xd9d2d0);
constexpr double kSilhouetteAlpha = 0.55;

struct Bounds {
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;  // world units
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
  void add(const Bounds& b) {
    if (b.empty()) return;
    x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1),
    y1 = std::max(y1, b.y1);
  }
};

// Where fn draws (alpha above 8), at kProbePpu, within x >= xMin and y >= yMin.
struct Probe {
  std::vector<uint8_t> mask;
  int w = 0, h = 0;
  explicit Probe(const Art& fn) {
    w = int(std::ceil((kFigRight - kFigLeft) * kProbePpu));
    h = int(std::ceil((kFigBottom - kFigTop) * kProbePpu));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_scale(cr, kProbePpu, kProbePpu);
    cairo_translate(cr, -kFigLeft, -kFigTop);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fn(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    mask.resize(size_t(w) * h);
    const unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(d + y * stride);
      for (int x = 0; x < w; ++x) mask[size_t(y) * w + x] = (row[x] >> 24) > 8;
    }
    cairo_surface_destroy(s);
  }
  bool at(int x, int y) const { return mask[size_t(y) * w + x]; }
  Bounds bounds(double xMin = kFigLeft, double yMin = kFigTop) const {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    int cMin = std::max(0, int(std::floor((xMin - kFigLeft) * kProbePpu)));
    int rMin = std::max(0, int(std::floor((yMin - kFigTop) * kProbePpu)));
    for (int y = rMin; y < h; ++y)
      for (int x = cMin; x < w; ++x)
        if (at(x, y))
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    const double m = 1 / kProbePpu;
    return {kFigLeft + x0 / kProbePpu - m, kFigTop + y0 / kProbePpu - m,
            kFigLeft + (x1 + 1) / kProbePpu + m, kFigTop + (y1 + 1) / kProbePpu + m};
  }
  // True when the drawing is a mirrored pair: two halves apart that cover the same places.
  bool mirroredPair() const {
    int pivot = int(std::lround(-kFigLeft * kProbePpu));
    int both = 0, either = 0;
    for (int y = 0; y < h; ++y)
      for (int x = pivot; x < w; ++x) {
        int xm = 2 * pivot - 1 - x;
        if (xm < 0) continue;
        bool a = at(x, y), b = at(xm, y);
        both += a && b, either += a || b;
      }
    for (int y = 0; y < h; ++y)
      for (int x = pivot - 2; x <= pivot + 1; ++x)
        if (at(x, y)) return false;  // one piece across the middle (a mouth, a scarf)
    return either > 0 && both >= 0.75 * either;
  }
};

// Where a frame grows taller: about its centre, or towards the body under a piece worn
// on the head, or above a bag (the arm that holds it).
enum class Grow { Centre, Down, Up };

// The frame grown until its aspect lies within [lo, hi].
Bounds toAspect(Bounds b, double lo, double hi, Grow dir = Grow::Centre) {
  double a = b.w() / b.h();
  // Long hair is cut a little at its ends rather than shown as a strip.
  if (a < lo && dir == Grow::Down) {
    b.y1 -= std::min(0.25 * b.h(), b.h() - b.w() / lo);
    a = b.w() / b.h();
  }
  if (a < lo) {
    double grow = (lo * b.h() - b.w()) / 2;
    b.x0 -= grow, b.x1 += grow;
  } else if (a > hi) {
    double grow = b.w() / hi - b.h();
    if (dir == Grow::Centre)
      b.y0 -= grow / 2, b.y1 += grow / 2;
    else if (dir == Grow::Down)
      b.y1 += grow;
    else
      b.y0 -= grow;
  }
  return b;
}

// What surrounds the piece in its icon.
enum class Context {
  None,
  FaintHead,    // the head in its own colours, faint, clipped to the frame
  HeadUnder,    // a head silhouette under the piece
  HeadInFront,  // a head silhouette in front of the piece, which shows around it
  FaintBody,    // the body and head, faint, when the piece alone would not fill the frame
};

// How a category frames its items.
struct Style {
  const char* catalogue;
  Context context;
  bool shared = false;     // one frame for the catalogue: the union of every item's
  Bounds base{};           // ... and this box around the place the pieces sit
  bool oneOfPair = false;  // a mirrored pair shows its right-hand piece, if that fits better
  double lowest = 0;       // > 0: only the lowest this many units of the drawing
  const std::array<int, 9>* behind = nullptr;  // items worn behind the head (HeadUnder styles)
  int behindCount = 0;
};

void drawHead(cairo_t* cr, const Art& head, Context c) {
  cairo_push_group(cr);
  head(cr);
  cairo_pattern_t* p = cairo_pop_group(cr);
  if (c == Context::FaintHead || c == Context::FaintBody) {
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, kFaint);
  } else {
    setColor(cr, kSilhouette, kSilhouetteAlpha);
    cairo_mask(cr, p);
  }
  cairo_pattern_destroy(p);
}

// The icon of one item: its art (and its context) drawn with frame b filling the picture.
// With withBody, the body (and head) stand under everything, to fill a frame grown around a
// narrow or flat piece: a silhouette under hair, faint in its own colours under clothes.
Drawn drawIcon(const Art& piece, const Art& head, const Art& body, Context context, const Bounds& b,
               bool clipRightHalf, bool withBody) {
  double ppu = kIconHeight / std::max(b.h(), b.w() / kBoxAspect);
  int pw = int(std::ceil(b.w() * ppu)), ph = int(std::ceil(b.h() * ppu));
  Drawn d;
  d.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw + 4, ph + 4));
  cairo_t* cr = cairo_create(d.surface.get());
  cairo_translate(cr, 2, 2);
  cairo_rectangle(cr, 0, 0, pw, ph);
  cairo_clip(cr);
  cairo_scale(cr, ppu, ppu);
  cairo_translate(cr, -b.x0, -b.y0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_save(cr);
  if (clipRightHalf) {
    cairo_rectangle(cr, 0, kFigTop, kFigRight, kFigBottom - kFigTop);
    cairo_clip(cr);
  }
  // Hair worn behind the head is behind the body too: there the body stands in front.
  const bool bodyInFront = withBody && context == Context::HeadInFront;
  const Art front = bodyInFront ? Art([&](cairo_t* c) { body(c), head(c); }) : head;
  if ((withBody && !bodyInFront) || context == Context::FaintBody) {
    bool silhouette = context == Context::HeadUnder || context == Context::HeadInFront;
    drawHead(
        cr, [&](cairo_t* c) { body(c), head(c); }, silhouette ? context : Context::FaintBody);
  } else if (context == Context::FaintHead || context == Context::HeadUnder) {
    drawHead(cr, head, context);
  }
  if (context == Context::HeadInFront) {
    // The piece with the head's (and body's) shape taken out of it, the silhouette in the hole.
    cairo_push_group(cr);
    piece(cr);
    cairo_push_group(cr);
    front(cr);
    cairo_pattern_t* h = cairo_pop_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    cairo_mask(cr, h);
    cairo_pattern_destroy(h);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    drawHead(cr, front, context);
  } else {
    piece(cr);
  }
  cairo_restore(cr);
  cairo_destroy(cr);
  cairo_surface_flush(d.surface.get());
  d.pivotX = (pw + 4) / 2.0;
  d.pivotY = (ph + 4) / 2.0;
  d.ppu = ppu;
  return d;
}

bool contains(const Style& s, int k) {
  for (int i = 0; i < s.behindCount; ++i)
    if ((*s.behind)[size_t(i)] == k) return true;
  return false;
}

void addIcons(Registry& r, const Style& style) {
  const Art* head = r.figureArt(art::kSpriteHead);
  const Art* body = r.figureArt(art::kSpriteBody);
  const std::vector<std::string> names = r.catalogue(style.catalogue);
  // Dresses wear their extra piece in the same colours: the icon shows both.
  std::vector<std::string> extras;
  if (std::string(style.catalogue) == "Dresses") extras = r.catalogue("DressEx");
  struct Item {
    Art art;
    Bounds bounds;
    bool half = false;
  };
  std::vector<Item> items(names.size());
  Bounds shared = style.base;
  for (size_t k = 0; k < names.size(); ++k) {
    const Art* fn = names[k].empty() ? nullptr : r.figureArt(names[k]);
    if (!fn) continue;
    Art a = *fn;
    if (k < extras.size())
      if (const Art* ex = extras[k].empty() ? nullptr : r.figureArt(extras[k]))
        a = [main = *fn, extra = *ex](cairo_t* cr) { main(cr), extra(cr); };
    Probe p(a);
    Item& it = items[k];
    it.art = a;
    it.bounds = p.bounds();
    if (style.lowest > 0) it.bounds = p.bounds(kFigLeft, it.bounds.y1 - style.lowest);
    if (style.oneOfPair && p.mirroredPair()) {
      Bounds right = p.bounds(0.0);
      // One piece where the pair is a strip across the cell, both where they fit.
      auto off = [](const Bounds& b) {
        double a = b.w() / b.h();
        return std::abs(std::log(a / kBoxAspect));
      };
      if (off(right) < off(it.bounds)) it.bounds = right, it.half = true;
    }
    if (style.shared) shared.add(style.oneOfPair ? p.bounds(0.0) : it.bounds);
  }
  const Context context = style.context;
  const Bounds headBounds = Probe(*head).bounds();
  auto& icons = r.catalogue(std::string("Icon_") + style.catalogue);
  for (size_t k = 0; k < names.size(); ++k) {
    if (!items[k].art) {
      icons.push_back("");
      continue;
    }
    std::string icon = "icon_" + names[k];
    icons.push_back(icon);
    Context c = context;
    if (c == Context::HeadUnder && contains(style, int(k))) c = Context::HeadInFront;
    Bounds frame = items[k].bounds;
    bool withBody = false;
    if (style.shared) {
      frame = toAspect(shared, kBoxAspect, kBoxAspect);
    } else {
      if (c == Context::HeadUnder || c == Context::HeadInFront) {
        frame.add(headBounds);
      }
      const double m = 0.06 * std::max(frame.w(), frame.h());
      frame.x0 -= m, frame.y0 -= m, frame.x1 += m, frame.y1 += m;
      Grow dir = style.lowest > 0                                       ? Grow::Up
                 : c == Context::HeadUnder || c == Context::HeadInFront ? Grow::Down
                                                                        : Grow::Centre;
      Bounds fitted = toAspect(frame, kMinAspect, kMaxAspect, dir);
      // A piece too flat or narrow for the cell stands on the body, which fills the frame
      // grown around it.
      withBody = fitted.w() > frame.w() * 1.05 || fitted.h() > frame.h() * 1.05;
      frame = fitted;
    }
    r.add({icon, [piece = items[k].art, head = *head, body = *body, c, frame, half = items[k].half,
                  withBody] { return drawIcon(piece, head, body, c, frame, half, withBody); }});
  }
}

}  // namespace

void addListIcons(Registry& r) {
  using namespace body;
  static constexpr std::array<int, 9> kExtraBehind = art::kHairExtraBehindItems;
  static constexpr std::array<int, 9> kHatBehind{art::kHatBehindItems[0], art::kHatBehindItems[1]};
  const Style styles[] = {
      {.catalogue = "Hair_F", .context = Context::HeadUnder},
      {.catalogue = "Hair_S", .context = Context::HeadUnder},
      {.catalogue = "Hair_B", .context = Context::HeadInFront},
      {.catalogue = "Hair_Ex",
       .context = Context::HeadUnder,
       .behind = &kExtraBehind,
       .behindCount = int(kExtraBehind.size())},
      {.catalogue = "Eyebrows",
       .context = Context::FaintHead,
       .shared = true,
       .base = {0.1, kBrowY - 0.3, 2.05, kBrowY + 0.3},
       .oneOfPair = true},
      {.catalogue = "Eyes",
       .context = Context::FaintHead,
       .shared = true,
       .base = {-1.2, kEyeY - 0.4, 1.2, kEyeY + 0.4}},
      {.catalogue = "Mouth",
       .context = Context::FaintHead,
       .shared = true,
       .base = {-0.4, kMouthY - 0.3, 0.4, kMouthY + 0.3}},
      {.catalogue = "Blush",
       .context = Context::FaintHead,
       .shared = true,
       .base = {-1.4, kCheekY - 0.4, 1.4, kCheekY + 0.4}},
      {.catalogue = "Glasses",
       .context = Context::FaintHead,
       .shared = true,
       .base = {-1.3, kEyeY - 0.4, 1.3, kEyeY + 0.4}},
      {.catalogue = "Ears",
       .context = Context::FaintHead,
       .shared = true,
       .base = {1.4, kEyeY - 0.3, 2.1, kEyeY + 0.5},
       .oneOfPair = true},
      {.catalogue = "Hat",
       .context = Context::HeadUnder,
       .behind = &kHatBehind,
       .behindCount = int(art::kHatBehindItems.size())},
      {.catalogue = "Shirt", .context = Context::None},
      {.catalogue = "Skirt", .context = Context::None},
      {.catalogue = "OuterWear", .context = Context::None},
      {.catalogue = "Dresses", .context = Context::None},
      {.catalogue = "Socks", .context = Context::None, .oneOfPair = true},
      {.catalogue = "Shoes", .context = Context::None, .oneOfPair = true},
      {.catalogue = "Necks",
       .context = Context::FaintBody,
       .shared = true,
       .base = {-0.7, kNeckBaseY - 0.3, 0.7, kNeckBaseY + 0.4}},
      {.catalogue = "Purses", .context = Context::None, .lowest = 1.35},
  };
  for (const Style& s : styles) addIcons(r, s);
}

}  // namespace artgen
