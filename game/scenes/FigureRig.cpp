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
  for (const auto& layer : art::kFigureLayers) {
    GameObject& part = obj.addChild(partName(layer.object, suffix));
    part.transform().localPosition = partOffset;
    auto& sr = part.addComponent<SpriteRenderer>();
    sr.sortingOrder = layer.order + orderOffset;
    std::string sprite = layer.catalogue ? catalogueSprite(layer.catalogue, look.item(layer.catalogue))
                                         : std::string(layer.sprite);
    if (!sprite.empty()) sr.setSprite(sprite);
    if (art::tinted(layer)) sr.color = look.tint(layer.object);
    part.SetActive(layer.shown);
  }
}

}  // namespace lumi
