#pragma once
// Position text: a placed sticker's world x and y as a small JSON object, as the closet
// keeps it per saved sticker, for example {"x":1.5,"y":-2.25}.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

// The x and y of a position, the record the position text holds (z is not kept).
struct Vector3Data {
  float x = 0;
  float y = 0;

  Vector3Data() = default;
  explicit Vector3Data(eng::Vec3 position) : x(position.x), y(position.y) {}
  eng::Vec3 toVector3() const { return {x, y, 0}; }
};

class JsonUtilityHelper {
 public:
  // {"x":X,"y":Y} with no spaces; each number is the shortest decimal that reads back as
  // the same single-precision value ("1.5", "-0", "1e+20").
  static std::string Vector3ToJson(eng::Vec3 position);

  // The position (x, y, 0) of a position text. The text comes back from the save file, so
  // it is read strictly: one JSON object with the member "x" and then the member "y", each
  // a JSON number that a single-precision float can hold, with nothing else in it or after
  // it but JSON white space. Anything else gives no position.
  static std::optional<eng::Vec3> JsonToVector3(std::string_view json);
};
