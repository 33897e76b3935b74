#pragma once
// A tiny atlas written at test time, so that pixel tests know exactly what each sprite holds.
//
//   eng::test::TestAtlas atlas;                          // a fresh temporary folder
//   atlas.add("red", 4, 4, [](int, int) { return eng::Color{1, 0, 0, 1}; });
//   HeadlessApp app({.assetDir = atlas.write()});         // manifest.json + atlas0.png
//
// Sprites are laid out side by side on one page; the build's fonts and sounds (or those of
// $LUMIDOLL_ASSETS) are linked into the folder, so texts still draw.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace eng::test {

class TestAtlas {
 public:
  TestAtlas();
  ~TestAtlas();
  TestAtlas(const TestAtlas&) = delete;
  TestAtlas& operator=(const TestAtlas&) = delete;

  // pivot: pixels from the sprite's top-left corner (default: its centre).
  // pixel(x, y): the colour at x, y from the top-left.
  TestAtlas& add(const std::string& name, int w, int h, std::function<Color(int, int)> pixel,
                 float ppu = 100, Vec2 pivot = {-1, -1}, const float* border = nullptr);
  TestAtlas& addSolid(const std::string& name, int w, int h, Color c, float ppu = 100) {
    return add(
        name, w, h, [c](int, int) { return c; }, ppu);
  }
  // Writes the page and the manifest; returns the folder.
  std::filesystem::path write();
  const std::filesystem::path& dir() const { return dir_; }

 private:
  struct Entry {
    std::string name;
    int w, h;
    std::function<Color(int, int)> pixel;
    float ppu;
    Vec2 pivot;
    float border[4];
  };
  std::filesystem::path dir_;
  std::vector<Entry> entries_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace eng::test
