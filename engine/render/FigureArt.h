#pragma once
// The figure art plugin (lumidoll/art/figure_art_plugin.h): the art generator's drawing code,
// loaded while the game runs to draw a figure layer, sticker, balloon or pattern tile at a
// density the atlas does not have. It is loaded on first use only (the game starts without
// it and without cairo), from one fixed place: lib/games/lumidoll beside the folder of the
// running binary (/usr/games/lumidoll finds /usr/lib/games/lumidoll/), never from the data folder
// or the environment. The desktop only: the browser build has no plugin.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/Picture.h"

namespace eng {

class FigureArt {
 public:
  // The plugin in its fixed place.
  FigureArt();
  // The plugin in the given file, for tests (a missing file is a missing plugin).
  explicit FigureArt(std::filesystem::path plugin);
  ~FigureArt();
  FigureArt(const FigureArt&) = delete;
  FigureArt& operator=(const FigureArt&) = delete;

  // The current engine's (made on first use).
  static FigureArt& instance();
  // Where the plugin of the binary at `executable` lies.
  static std::filesystem::path placeFor(const std::filesystem::path& executable);

  struct Layer {
    RgbaImage image;  // straight alpha, cut to what is drawn plus one transparent pixel
    Vec2 pivot;       // pixels from the top-left corner, y down, as an atlas sprite's
    float ppu = 0;
  };
  // Loads the plugin when it is not loaded yet; false when it cannot be (the first time,
  // with an error line saying where it looked and why; it is not tried again).
  bool available();
  // The sprite `name` drawn at `ppu` pixels per world unit. Nullopt, with the reason in
  // *why, when the plugin is not there, knows no such sprite or cannot draw it. Safe to call
  // from several threads at once once available() is true.
  std::optional<Layer> draw(const std::string& name, float ppu, std::string* why) const;
  const std::filesystem::path& path() const { return path_; }

 private:
  struct Api;
  std::filesystem::path path_;
  [[maybe_unused]] void* handle_ = nullptr;  // unused in the browser, which has no plugin
  Api* api_ = nullptr;
  bool tried_ = false;
  std::string failure_;
};

}  // namespace eng
