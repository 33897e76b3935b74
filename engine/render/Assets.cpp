#include "engine/render/Assets.h"

namespace eng {
namespace {
std::filesystem::path& stored() {
  static std::filesystem::path dir;
  return dir;
}
}  // namespace

const std::filesystem::path& Assets::dir() {
  return stored();
}
void Assets::setDir(std::filesystem::path dir) {
  stored() = std::move(dir);
}

}  // namespace eng
