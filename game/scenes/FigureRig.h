#pragma once
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/render/SpriteRenderer.h"

namespace lumi {

// What a figure wears: the item number of a catalogue's layer, and a layer's tint.
struct FigureLook {
  std::function<int(const std::string& catalogue)> item = [](const std::string&) { return 0; };
  std::function<eng::Color(const std::string& object)> tint = [](const std::string&) {
    return eng::Color::white();
  };
};

// Builds the figure's layer rig under obj: one child per layer of the art's layer table,
// each with a sprite renderer showing the look's item at the layer's starting order. The
// part objects are named as in the table with the trailing "2" replaced by suffix, and sit at
// partOffset (the figure origin, between the soles, relative to obj).
void buildFigure(eng::GameObject& obj, const std::string& suffix, const FigureLook& look,
                 eng::Vec3 partOffset, int orderOffset = 0);

// How a figure's parts are made: which layers it has (all by default) and the renderer each
// part gets (a plain sprite renderer by default).
struct FigureParts {
  std::function<bool(const std::string& tableName)> has = [](const std::string&) { return true; };
  std::function<eng::SpriteRenderer&(eng::GameObject& part)> renderer;
};
void buildFigure(eng::GameObject& obj, const std::string& suffix, const FigureLook& look,
                 eng::Vec3 partOffset, const FigureParts& parts);

// The name of a part object for a figure suffix ("Dress2" -> "Dress1").
std::string partName(const char* tableName, const std::string& suffix);

// The sprite of a catalogue's item; "" when the item has nothing on that layer or lies past
// the catalogue's end.
std::string catalogueSprite(const std::string& catalogue, int item);

}  // namespace lumi
