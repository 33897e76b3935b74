#include "atlas.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "lumidoll/art/figure_layout.h"

#include "engine/backend/lzpage/LzPage.h"

namespace artgen {

void trimTransparent(Drawn& d) {
  cairo_surface_t* s = d.surface.get();
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) {  // nothing drawn: keep a 1 x 1 transparent pixel
    x0 = x1 = y0 = y1 = 0;
  }
  if (x0 == 0 || y0 == 0 || x1 == w - 1 || y1 == h - 1)
    throw std::runtime_error("drawing touches the edge of its canvas");
  x0 -= kPadding, y0 -= kPadding, x1 += kPadding, y1 += kPadding;
  int nw = x1 - x0 + 1, nh = y1 - y0 + 1;
  Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, nw, nh));
  cairo_surface_flush(out.get());
  unsigned char* od = cairo_image_surface_get_data(out.get());
  int ostride = cairo_image_surface_get_stride(out.get());
  for (int y = 0; y < nh; ++y)
    std::memcpy(od + y * ostride, data + (y + y0) * stride + x0 * 4, nw * 4);
  cairo_surface_mark_dirty(out.get());
  d.surface = std::move(out);
  d.pivotX -= x0;
  d.pivotY -= y0;
}

static int widthOf(const Placed& p) { return cairo_image_surface_get_width(p.drawn.surface.get()); }
static int heightOf(const Placed& p) {
  return cairo_image_surface_get_height(p.drawn.surface.get());
}

namespace {

// Shelf packing of one group of sprites onto pages of their own, numbered from the pages
// already used. Every open shelf of the group's pages can take a sprite that fits into its
// remaining width and height, which fills the short ends of shelves.
void packGroup(std::vector<Placed*> order, std::vector<int>& pageUsed, std::vector<int>& pageWidth) {
  std::stable_sort(order.begin(), order.end(), [](const Placed* a, const Placed* b) {
    if (heightOf(*a) != heightOf(*b)) return heightOf(*a) > heightOf(*b);
    return a->name < b->name;
  });
  struct Shelf {
    int page, y, h, x;
  };
  const int firstPage = int(pageUsed.size());
  std::vector<Shelf> shelves;
  for (Placed* p : order) {
    int w = widthOf(*p), h = heightOf(*p);
    if (w > kPageSize || h > kPageSize) throw std::runtime_error("sprite larger than a page: " + p->name);
    Shelf* best = nullptr;
    for (auto& s : shelves)
      if (s.x + w <= kPageSize && h <= s.h && (!best || s.h < best->h)) best = &s;
    if (!best) {
      int page = -1;
      for (int i = firstPage; i < int(pageUsed.size()); ++i)
        if (pageUsed[i] + h <= kPageSize) {
          page = i;
          break;
        }
      if (page < 0) {
        page = int(pageUsed.size());
        pageUsed.push_back(0);
        pageWidth.push_back(0);
      }
      shelves.push_back({page, pageUsed[page], h, 0});
      pageUsed[page] += h + kGap;
      best = &shelves.back();
    }
    p->page = best->page;
    p->x = best->x;
    p->y = best->y;
    pageWidth[size_t(best->page)] = std::max(pageWidth[size_t(best->page)], best->x + w);
    best->x += w + kGap;
  }
}

}  // namespace

bool denseTwin(const std::string& sprite) {
  const std::string suffix = lumi::art::kDenseSuffix;
  return sprite.size() > suffix.size() &&
         sprite.compare(sprite.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool onDemand(const std::string& sprite) {
  return sprite.rfind("icon_", 0) == 0 || denseTwin(sprite);
}

Pages pack(std::vector<Placed>& sprites, const std::set<std::string>& first) {
  // The on-demand sprites are packed in groups, each on pages of its own cut to what it
  // fills: a list's icons ("icon_Hair_F_03": Hair_F), so that an open list needs only its
  // own, and each dense figure layer alone, so that only the layers worn are loaded.
  std::vector<Placed*> ahead, rest;
  std::map<std::string, std::vector<Placed*>> later;
  for (auto& s : sprites) {
    if (onDemand(s.name) && !first.count(s.name))
      later[denseTwin(s.name) ? s.name : s.name.substr(5, s.name.find_last_of('_') - 5)].push_back(&s);
    else
      (first.count(s.name) ? ahead : rest).push_back(&s);
  }
  std::vector<int> pageUsed, pageWidth;  // height and width used on each page
  packGroup(ahead, pageUsed, pageWidth);
  Pages pages;
  pages.startPages = int(pageUsed.size());
  packGroup(rest, pageUsed, pageWidth);
  const int onDemandFrom = int(pageUsed.size());
  for (auto& [group, members] : later) packGroup(members, pageUsed, pageWidth);
  for (int i = onDemandFrom; i < int(pageUsed.size()); ++i) pages.onDemand.push_back(i);
  for (size_t i = 0; i < pageUsed.size(); ++i) {
    int h = std::min(kPageSize, (pageUsed[i] + 3) / 4 * 4);
    int w = int(i) < onDemandFrom ? kPageSize : std::min(kPageSize, (pageWidth[i] + 3) / 4 * 4);
    pages.sizes.push_back({w, h});
  }
  return pages;
}

// Copies each sprite's outermost pixels one pixel out into the gap around it, so that a
// sprite drawn scaled with linear filtering blends its edge with itself rather than with the
// empty page (a full-bleed background would otherwise get a faint frame).
static void extrudeEdges(cairo_surface_t* page, const std::vector<Placed>& sprites, int pageIndex) {
  cairo_surface_flush(page);
  unsigned char* data = cairo_image_surface_get_data(page);
  const int stride = cairo_image_surface_get_stride(page);
  const int pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
  auto px = [&](int x, int y) -> uint32_t& { return reinterpret_cast<uint32_t*>(data + y * stride)[x]; };
  static_assert(kGap >= 2, "each side of a gap takes one pixel");
  for (const Placed& s : sprites) {
    if (s.page != pageIndex) continue;
    const int x0 = s.x, y0 = s.y, x1 = s.x + widthOf(s) - 1, y1 = s.y + heightOf(s) - 1;
    for (int y = y0; y <= y1; ++y) {
      if (x0 > 0) px(x0 - 1, y) = px(x0, y);
      if (x1 + 1 < pw) px(x1 + 1, y) = px(x1, y);
    }
    for (int x = std::max(0, x0 - 1); x <= std::min(pw - 1, x1 + 1); ++x) {
      if (y0 > 0) px(x, y0 - 1) = px(x, y0);
      if (y1 + 1 < ph) px(x, y1 + 1) = px(x, y1);
    }
  }
  cairo_surface_mark_dirty(page);
}

// An interface sprite's own colour: the mean of its pixels weighted by their opacity, as
// 0-255 values (the game darkens it for a pressed button).
static std::array<int, 3> toneOf(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  double sum[3] = {0, 0, 0}, alpha = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];  // premultiplied
      sum[0] += (p >> 16) & 255, sum[1] += (p >> 8) & 255, sum[2] += p & 255, alpha += p >> 24;
    }
  if (alpha <= 0) return {255, 255, 255};
  std::array<int, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = std::clamp(int(std::lround(255.0 * sum[i] / alpha)), 0, 255);
  return out;
}

// A page's pixels as RGBA bytes with straight alpha, unpremultiplied exactly as cairo's PNG
// writer does it, so that both forms of a page hold the same pixels.
static std::vector<uint8_t> straightRgba(cairo_surface_t* page) {
  cairo_surface_flush(page);
  const unsigned char* data = cairo_image_surface_get_data(page);
  const int stride = cairo_image_surface_get_stride(page);
  const int w = cairo_image_surface_get_width(page), h = cairo_image_surface_get_height(page);
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
      const uint32_t a = p >> 24;
      uint8_t* o = &out[(size_t(y) * w + x) * 4];
      if (a == 0) continue;  // all zero, as in the PNG
      auto un = [a](uint32_t c) { return uint8_t((c * 255 + a / 2) / a); };
      o[0] = un((p >> 16) & 255), o[1] = un((p >> 8) & 255), o[2] = un(p & 255), o[3] = uint8_t(a);
    }
  return out;
}

// Writes a page's LZ4 form (see engine/backend/lzpage/LzPage.h).
static void writeLz4Page(const std::filesystem::path& file, const std::vector<uint8_t>& rgba, int w,
                         int h) {
  std::string error;
  std::vector<uint8_t> bytes = eng::lzpage::encode(rgba.data(), w, h, &error);
  if (bytes.empty())
    throw std::runtime_error("cannot write " + file.filename().string() + ": " + error);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.filename().string());
}

long long writeAtlas(const std::filesystem::path& dir, std::vector<Placed>& sprites,
                     const Pages& pages,
                     const std::map<std::string, std::vector<std::string>>& catalogues,
                     unsigned threads) {
  long long bytes = 0;
  nlohmann::ordered_json m;
  m["pages"] = nlohmann::ordered_json::array();
  // The same pages as raw RGBA in LZ4, which the desktop game decodes several times faster;
  // the browser build takes the PNG pages, which are smaller.
  m["lz4Pages"] = nlohmann::ordered_json::array();
  // The first screens draw from these pages alone (the web build sends them first).
  m["startPages"] = pages.startPages;
  m["onDemandPages"] = pages.onDemand;
  // The pages are drawn and compressed side by side: PNG writing is most of the time.
  const size_t count = pages.sizes.size();
  std::vector<std::string> errors(count);
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i; (i = next++) < count;) {
      auto [pw, ph] = pages.sizes[i];
      Surface page(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph));
      cairo_t* cr = cairo_create(page.get());
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      for (auto& s : sprites)
        if (s.page == int(i)) {
          cairo_set_source_surface(cr, s.drawn.surface.get(), s.x, s.y);
          cairo_rectangle(cr, s.x, s.y, widthOf(s), heightOf(s));
          cairo_fill(cr);
        }
      cairo_destroy(cr);
      extrudeEdges(page.get(), sprites, int(i));
      std::string file = "atlas" + std::to_string(i) + ".png";
      if (cairo_surface_write_to_png(page.get(), (dir / file).c_str()) != CAIRO_STATUS_SUCCESS) {
        errors[i] = "cannot write " + file;
        continue;
      }
      try {
        writeLz4Page(dir / ("atlas" + std::to_string(i) + eng::lzpage::kSuffix),
                     straightRgba(page.get()), pw, ph);
      } catch (const std::exception& e) {
        errors[i] = e.what();
      }
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  for (size_t i = 0; i < count; ++i) {
    if (!errors[i].empty()) throw std::runtime_error(errors[i]);
    m["pages"].push_back("atlas" + std::to_string(i) + ".png");
    m["lz4Pages"].push_back("atlas" + std::to_string(i) + eng::lzpage::kSuffix);
    bytes += 4LL * pages.sizes[i].first * pages.sizes[i].second;
  }
  // Pages left from an earlier run with more of them would be installed and packed as well.
  for (size_t i = pages.sizes.size();; ++i) {
    std::filesystem::path stale = dir / ("atlas" + std::to_string(i) + ".png");
    std::filesystem::path staleLz4 = dir / ("atlas" + std::to_string(i) + eng::lzpage::kSuffix);
    if (!std::filesystem::exists(stale) && !std::filesystem::exists(staleLz4)) break;
    std::filesystem::remove(stale);
    std::filesystem::remove(staleLz4);
  }
  std::vector<const Placed*> byName;
  for (auto& s : sprites) byName.push_back(&s);
  std::sort(byName.begin(), byName.end(),
            [](const Placed* a, const Placed* b) { return a->name < b->name; });
  auto& js = m["sprites"] = nlohmann::ordered_json::object();
  for (const Placed* s : byName) {
    nlohmann::ordered_json e;
    e["page"] = s->page;
    e["x"] = s->x;
    e["y"] = s->y;
    e["w"] = widthOf(*s);
    e["h"] = heightOf(*s);
    e["pivot"] = {s->drawn.pivotX, s->drawn.pivotY};
    e["ppu"] = s->drawn.ppu;
    const auto& b = s->drawn.border;
    if (b[0] || b[1] || b[2] || b[3]) e["border"] = {b[0], b[1], b[2], b[3]};
    if (s->name.rfind("ui_", 0) == 0) e["tone"] = toneOf(s->drawn.surface.get());
    js[s->name] = e;
  }
  auto& jc = m["catalogues"] = nlohmann::ordered_json::object();
  for (const auto& [name, entries] : catalogues) jc[name] = entries;
  std::ofstream out(dir / "manifest.json", std::ios::binary);
  out << m.dump(1) << "\n";
  if (!out) throw std::runtime_error("cannot write manifest.json");
  return bytes;
}

}  // namespace artgen
