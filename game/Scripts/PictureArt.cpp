/*
 * Swaps the atlas sprites that a large picture would enlarge for denser drawings, and swaps them
 * back when the returned Denser ends. A call to denser collects the visible renderers, works out
 * the density each one needs, drops kept drawings this picture does not use, draws the missing
 * ones on several threads where possible, and then redirects the renderers. The drawings belong to
 * kept_, so a Denser must end before the next call, which may erase sprites its renderers still
 * point to.
 */
#include "game/Scripts/PictureArt.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/FigureArt.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace {

// The plugin's densest drawing (LUMI_FIGURE_ART_MAX_PPU); a sprite shown larger is drawn at
// this and enlarged the rest of the way.
constexpr float kMaxPpu = 400;

// An inactive object ends the descent, so its children are left out too. Disabled, spriteless and
// fully transparent renderers are skipped because a drawing for them would not show.
void collect(GameObject& obj, std::vector<SpriteRenderer*>& out) {
  if (!obj.activeInHierarchy()) return;
  for (auto& c : obj.components())
    if (auto* r = dynamic_cast<SpriteRenderer*>(c.get());
        r && r->isActiveAndEnabled() && r->sprite && r->color.a > 0)
      out.push_back(r);
  for (auto& ch : obj.children()) collect(*ch, out);
}

}  // namespace

PictureArt& PictureArt::instance() {
  return Engine::current().services().get<PictureArt>();
}

// Writes through the stored renderer pointers, so the renderers must outlive this object.
PictureArt::Denser::~Denser() {
  for (auto& [r, sprite] : swapped_) r->sprite = sprite;
}

size_t PictureArt::keptBytes() const {
  size_t bytes = 0;
  for (auto& [k, d] : kept_) bytes += d->image.rgba.size();
  return bytes;
}

PictureArt::Denser PictureArt::denser(const std::vector<GameObject*>& roots, float ppu) {
  Denser out;
  std::vector<SpriteRenderer*> renderers;
  for (GameObject* root : roots)
    if (root) collect(*root, renderers);
  // Each sprite the picture enlarges, at the density it is shown; an all-white sprite is
  // drawn as a fill at any size, and one drawn at run time already is what it is.
  std::vector<std::pair<SpriteRenderer*, Key>> wanted;
  for (SpriteRenderer* r : renderers) {
    const Sprite& s = *r->sprite;
    if (s.solidWhite || s.pixels || s.ppu <= 0) continue;
    Vec3 scale = r->transform().lossyScale();
    // The larger axis of the object's scale decides. At 200 pixels per unit, a 100 ppu sprite at
    // scale 1 needs 200 and is drawn again; at scale 0.5 it needs 100 and stays as it is.
    float need = std::min(kMaxPpu, ppu * std::max(std::abs(scale.x), std::abs(scale.y)));
    float has = s.denser ? std::max(s.ppu, s.denser->ppu) : s.ppu;
    // The small margin keeps rounding in the scale from requesting a drawing no denser than the
    // sprite at hand.
    if (need <= has * 1.001f) continue;
    // Rounded up to a whole number, so the drawing is never coarser than needed and nearly equal
    // densities share one key.
    wanted.push_back({r, {s.name, int(std::ceil(need))}});
  }
  // Each key is listed once, so a sprite shown by several renderers at the same density is drawn a
  // single time.
  std::vector<Key> missing;
  for (auto& [r, key] : wanted)
    if (!kept_.count(key) && std::find(missing.begin(), missing.end(), key) == missing.end())
      missing.push_back(key);
  // The layers of the look last drawn stay for the next picture; the others go.
  for (auto it = kept_.begin(); it != kept_.end();)
    if (std::none_of(wanted.begin(), wanted.end(), [&](auto& w) { return w.second == it->first; }))
      it = kept_.erase(it);
    else
      ++it;
  // The clearing above has already run, so a picture that enlarges nothing also empties the cache.
  if (wanted.empty()) return out;

  FigureArt& art = FigureArt::instance();
  if (!missing.empty() && art.available()) {
    // Drawn side by side: each layer is a drawing of its own.
    const auto start = std::chrono::steady_clock::now();
    // Both vectors get their full size before the threads start. Each thread writes only the
    // elements whose index it took from the atomic counter, so no lock is needed.
    std::vector<std::optional<FigureArt::Layer>> layers(missing.size());
    std::vector<std::string> why(missing.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
      for (size_t i; (i = next++) < missing.size();)
        layers[i] = art.draw(missing[i].first, float(missing[i].second), &why[i]);
    };
#ifdef __EMSCRIPTEN__  // no threads (nor a plugin) in the browser
    work();
#else
    // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread works as
    // well, so the pool holds one fewer: with 3 drawings on 8 cores, threads is 3 and the pool has
    // 2.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    threads = std::min<unsigned>(threads, unsigned(missing.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
#endif
    size_t drawn = 0, bytes = 0;
    int densest = 0;
    for (size_t i = 0; i < layers.size(); ++i)
      if (layers[i]) {
        ++drawn, bytes += layers[i]->image.rgba.size();
        densest = std::max(densest, missing[i].second);
      }
    char note[160];
    std::snprintf(
        note, sizeof note,
        "drew %zu sprites for the large picture at up to %d pixels per unit (%.1f MB) "
        "in %.0f ms",
        drawn, densest, bytes / 1048576.0,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    if (drawn) Log::info(note);
    for (size_t i = 0; i < missing.size(); ++i) {
      if (!layers[i]) {
        // Remembered by name alone, so a sprite that fails at several densities is reported once.
        if (!reported_[missing[i].first]) {
          reported_[missing[i].first] = true;
          Log::error("the sprite '" + Log::printable(missing[i].first) +
                     "' is enlarged from the atlas in the large picture: " + why[i]);
        }
        continue;
      }
      auto d = std::make_unique<Drawn>();
      d->image = std::move(layers[i]->image);
      const Sprite* atlas = nullptr;
      // The drawing carries no tone of its own here, so it is copied from the atlas sprite of a
      // renderer that wants this key.
      for (auto& [r, key] : wanted)
        if (key == missing[i]) atlas = r->sprite;
      d->sprite.name = missing[i].first;
      d->sprite.page = -1;
      d->sprite.rect = {0, 0, float(d->image.width), float(d->image.height)};
      d->sprite.pivot = layers[i]->pivot;
      d->sprite.ppu = layers[i]->ppu;
      if (atlas) {
        d->sprite.tone = atlas->tone;
        d->sprite.hasTone = atlas->hasTone;
      }
      // Points into the same heap object. Moving the unique_ptr into the map does not move that
      // object, so the pointer stays valid.
      d->sprite.pixels = &d->image;
      kept_[missing[i]] = std::move(d);
    }
  }
  // A key without a drawing leaves its renderer on the atlas sprite. For the others the old sprite
  // is stored before it is replaced, since the destructor restores from that list.
  for (auto& [r, key] : wanted)
    if (auto it = kept_.find(key); it != kept_.end()) {
      out.swapped_.push_back({r, r->sprite});
      r->sprite = &it->second->sprite;
    }
  return out;
}
