/*
 * Turns the art's layer table into child objects with sprites, tints and draw orders. Both
 * buildFigure overloads end in one loop; the first only supplies a renderer maker. The look picks
 * item numbers, which catalogueSprite turns into sprite names.
 */
#include "game/scenes/FigureRig.h"

#include <lumidoll/art/figure_layout.h>

#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"

using namespace eng;

namespace lumi {

std::string partName(const char* tableName, const std::string& suffix) {
  std::string n = tableName;
  if (!n.empty() && n.back() == '2') n.pop_back();
  return n + suffix;
}

std::string catalogueSprite(const std::string& catalogue, int item) {
  const auto& list = Atlas::instance().catalogue(catalogue);
  if (item < 0 || item >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(item)];
}

void buildFigure(GameObject& obj, const std::string& suffix, const FigureLook& look, Vec3 partOffset,
                 int orderOffset) {
  buildFigure(obj, suffix, look, partOffset,
              FigureParts{.renderer = [orderOffset](GameObject& part) -> SpriteRenderer& {
                auto& sr = part.addComponent<SpriteRenderer>();
                sr.sortingOrder = orderOffset;
                return sr;
              }});
}

void buildFigure(GameObject& obj, const std::string& suffix, const FigureLook& look, Vec3 partOffset,
                 const FigureParts& parts) {
  for (const auto& layer : art::kFigureLayers) {
    if (!parts.has(layer.object)) continue;
    GameObject& part = obj.addChild(partName(layer.object, suffix));
    part.transform().localPosition = partOffset;
    SpriteRenderer& sr = parts.renderer ? parts.renderer(part) : part.addComponent<SpriteRenderer>();
    // Added, not assigned, so an offset set by the renderer maker survives: offset 100 and layer
    // order 5 give 105.
    sr.sortingOrder += layer.order;
    std::string sprite = layer.catalogue ? catalogueSprite(layer.catalogue, look.item(layer.catalogue))
                                         : std::string(layer.sprite);
    // An item out of range yields an empty name, and the part is still created.
    if (!sprite.empty()) sr.setSprite(sprite);
    // The tint is looked up by table name, so "Skirt2" is asked for even when the part is
    // "Skirt1".
    if (art::tinted(layer)) sr.color = look.tint(layer.object);
    part.SetActive(layer.shown);
  }
}

}  // namespace lumi
