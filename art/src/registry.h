// The list of every sprite the generator draws, and the catalogues that name
// them. Modules add jobs; main runs them (in parallel) and packs the results.
#pragma once

#include <cairo.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

// Figure canvas, in world units around the figure origin (x right, y down,
// so the head is at negative y). Big enough for the widest and longest styles.
inline constexpr double kFigLeft = -5.6, kFigRight = 5.6, kFigTop = -12.2, kFigBottom = 1.2;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A drawn sprite before packing. Pivot is in pixels of `surface`.
struct Drawn {
  Surface surface;
  double pivotX = 0, pivotY = 0;
  double ppu = 100;
  std::array<int, 4> border{0, 0, 0, 0};
  bool trim = true;
};

struct Job {
  std::string name;
  std::function<Drawn()> draw;
};

class Registry {
 public:
  // A figure layer: draw in world units with the figure origin at (0, 0).
  void figure(const std::string& name, std::function<void(cairo_t*)> fn);
  // A free item (sticker, balloon): world units, pivot at (0, 0), ppu 100,
  // canvas half-size `half` units.
  void item(const std::string& name, double half, std::function<void(cairo_t*)> fn);
  // An interface sprite of w x h pixels, drawn in pixels; pivot at its centre.
  // With a 9-slice border it is not trimmed, so the borders stay exact.
  void ui(const std::string& name, int w, int h, std::function<void(cairo_t*)> fn,
          std::array<int, 4> border = {0, 0, 0, 0}, bool trim = false);
  void add(Job job) { jobs_.push_back(std::move(job)); }

  std::vector<std::string>& catalogue(const std::string& name) { return catalogues_[name]; }

  const std::vector<Job>& jobs() const { return jobs_; }
  // The drawing of a figure layer in world units, to draw it again at another scale
  // (the application icon, the list icons); nullptr for a name that is no figure layer.
  const std::function<void(cairo_t*)>* figureArt(const std::string& name) const;
  // A figure layer, a free item or an interface sprite drawn again at `ppu` pixels per unit
  // (an interface sprite at ppu / 100 times its pixels), with its pivot where the atlas has
  // it, not trimmed; nullopt for a name not registered with figure(), item() or ui().
  std::optional<Drawn> drawAt(const std::string& name, double ppu) const;
  const std::map<std::string, std::vector<std::string>>& catalogues() const { return catalogues_; }

 private:
  std::vector<Job> jobs_;
  std::map<std::string, std::function<void(cairo_t*)>> figureArt_;
  std::map<std::string, std::function<Drawn(double ppu)>> redraw_;
  std::map<std::string, std::vector<std::string>> catalogues_;
};

// Sprite name of item k of a catalogue: "Hair_F_03".
std::string itemName(const std::string& catalogue, int k);

// Registration by theme.
void addFigureBody(Registry& r);
void addFace(Registry& r);
void addHair(Registry& r);
void addClothes(Registry& r);
void addAccessories(Registry& r);
void addDecorations(Registry& r);  // stickers, balloons, patterns, background
void addChristmas(Registry& r);
void addInterface(Registry& r);
// Sharp list icons for the small face pieces (after the figure layers are registered;
// list_icons.cpp).
void addListIcons(Registry& r);

}  // namespace artgen

namespace artgen {
// Pieces shared between modules.
void hairAccessory(cairo_t* cr, int kind, double x, double y, double s, double rot);
// A ribbon bow in its own ink at (x, y), scaled.
void hairAccessoryBow(cairo_t* cr, double x, double y, double s, const struct Ink& ink);
void drawEventShoe(cairo_t* cr);
void drawEventDress(cairo_t* cr, int variant);
void drawEventDressExtra(cairo_t* cr, int variant);
}  // namespace artgen
