/*
 * Reads the art manifest into pages, sprites and named lists, then answers lookups by name. load
 * also links a sprite to its denser twin, and spriteForSize later chooses between the two by the
 * size drawn. Pointers and references handed out point into the atlas's own containers, so they
 * must not be kept across another load, which clears and refills them.
 */
#include "engine/render/Atlas.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace eng {

Atlas& Atlas::instance() {
  return Engine::current().services().get<Atlas>();
}

bool Atlas::load(const std::filesystem::path& dir) {
  std::string error;
  auto text = files::read(dir / "manifest.json", &error);
  if (!text) {
    Log::error("the art manifest could not be read: " + error);
    return false;
  }
  auto doc = nlohmann::json::parse(*text, nullptr, false);
  if (!doc.is_object()) {
    Log::error("the art manifest is not valid JSON");
    return false;
  }
  // at() and get() throw on an absent key or a wrong type; the catch below turns that into a
  // logged false.
  try {
    pages_ = doc.at("pages").get<std::vector<std::string>>();
    onDemand_.assign(pages_.size(), false);
    // One slot per page, like onDemand_, so that a page number indexes all three lists.
    lz4Pages_.assign(pages_.size(), std::string());
    if (doc.contains("lz4Pages")) {
      auto lz4 = doc["lz4Pages"].get<std::vector<std::string>>();
      if (lz4.size() == pages_.size())
        lz4Pages_ = std::move(lz4);
      else
        Log::error("the art manifest's LZ4 pages do not match its pages: the PNG pages are read");
    }
    if (doc.contains("onDemandPages"))
      for (const auto& p : doc["onDemandPages"]) {
        int i = p.get<int>();
        if (i >= 0 && size_t(i) < pages_.size()) onDemand_[size_t(i)] = true;
      }
    sprites_.clear();
    for (auto& [name, s] : doc.at("sprites").items()) {
      Sprite sp;
      sp.name = name;
      sp.page = s.at("page").get<int>();
      sp.rect = {s.at("x").get<float>(), s.at("y").get<float>(), s.at("w").get<float>(), s.at("h").get<float>()};
      auto pv = s.at("pivot");
      sp.pivot = {pv.at(0).get<float>(), pv.at(1).get<float>()};
      sp.ppu = s.value("ppu", 100.0f);
      if (s.contains("border"))
        for (int i = 0; i < 4; ++i) sp.border[i] = s["border"].at(i).get<float>();
      if (s.contains("tone") && s["tone"].size() == 3) {
        sp.tone = Color::fromBytes(s["tone"][0].get<int>(), s["tone"][1].get<int>(), s["tone"][2].get<int>());
        sp.hasTone = true;
      }
      sprites_.emplace(name, std::move(sp));
    }
    // "X@2x" is the denser twin of X.
    for (auto& [name, sp] : sprites_) {
      // Done after every sprite is stored, so the order of the two names in the manifest does not
      // matter. "star@2x" looks for "star"; a name that starts with "@" has no base.
      size_t at = name.rfind('@');
      if (at == std::string::npos || at == 0) continue;
      auto base = sprites_.find(name.substr(0, at));
      if (base != sprites_.end() && sp.ppu > base->second.ppu) base->second.denser = &sp;
    }
    catalogues_.clear();
    if (doc.contains("catalogues"))
      for (auto& [name, list] : doc["catalogues"].items())
        catalogues_[name] = list.get<std::vector<std::string>>();
  } catch (const std::exception& e) {
    Log::error(std::string("the art manifest is malformed: ") + e.what());
    return false;
  }
  // Reached only when the whole manifest was read. Forgetting the reported names lets a sprite
  // missing from the new art be logged again.
  dir_ = dir;
  loaded_ = true;
  reportedMissing_.clear();
  return true;
}

// twinDst is written only when the twin is returned; otherwise the caller draws the sprite at dst.
const Sprite& spriteForSize(const Sprite& sprite, const Rect& dst, Rect* twinDst) {
  const Sprite* twin = sprite.denser;
  if (!twin || sprite.rect.w <= 0 || sprite.rect.h <= 0 || twin->ppu <= 0) return sprite;
  // Window pixels per sprite pixel; the twin is used only where the sprite is enlarged.
  const float sx = dst.w / sprite.rect.w, sy = dst.h / sprite.rect.h;
  // The small tolerance absorbs rounding at natural size, and abs lets a mirrored (negative) size
  // count as well.
  if (std::abs(sx) <= 1.001f && std::abs(sy) <= 1.001f) return sprite;
  // Both pivots land on the same window point, even if the images are trimmed differently. With
  // ppu 100 and 200, k is 0.5; pivots at x 10 and 22 with sx 3 put the twin's left edge at dst.x +
  // (10 - 11) * 3, three pixels left of dst.
  const float k = sprite.ppu / twin->ppu;  // sprite pixels per twin pixel
  if (twinDst)
    *twinDst = {dst.x + (sprite.pivot.x - twin->pivot.x * k) * sx,
                dst.y + (sprite.pivot.y - twin->pivot.y * k) * sy, twin->rect.w * k * sx,
                twin->rect.h * k * sy};
  return *twin;
}

const Sprite* Atlas::find(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return &it->second;
  // operator[] adds an unknown name as false, so each missing name is logged once, not on every
  // lookup.
  if (!reportedMissing_[name]) {
    reportedMissing_[name] = true;
    Log::error("missing sprite '" + name + "'");
  }
  return nullptr;
}

// The mark lives in the loaded sprite, so it must be set again after each load. Unknown names are
// ignored without a log line.
void Atlas::setSolidWhite(const std::string& name, bool solid) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) it->second.solidWhite = solid;
}

void Atlas::setPieceRepeats(const std::string& name, uint32_t bits) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) it->second.pieceRepeats = bits;
}

const std::string& Atlas::lz4Page(int page) const {
  static const std::string none;
  return page >= 0 && size_t(page) < lz4Pages_.size() ? lz4Pages_[size_t(page)] : none;
}

// An unknown name gives a shared empty list, so the returned reference is valid either way.
const std::vector<std::string>& Atlas::catalogue(const std::string& name) const {
  static const std::vector<std::string> empty;
  auto it = catalogues_.find(name);
  return it == catalogues_.end() ? empty : it->second;
}

}  // namespace eng
