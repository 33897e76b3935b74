#pragma once
// The sprites of a large clean picture drawn again at the picture's density, rather than
// enlarged from the atlas: the atlas holds the figure's layers at 50 and 100 pixels per
// unit and the stickers, balloons and pattern tiles at 100, while a picture at twice the
// canvas's resolution shows 200. The figure art plugin draws them (engine/render/FigureArt.h)
// when the picture is made; the layers of the look last drawn are kept for the next one.
// A sprite the plugin cannot draw (no plugin, a name it does not know) is drawn from the
// atlas as before, with a line in the log.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Atlas.h"
#include "engine/render/Picture.h"

namespace eng {
class SpriteRenderer;
}

class PictureArt {
 public:
  // The current engine's.
  static PictureArt& instance();

  // While it lives, the shown sprites under `roots` that a picture of `ppu` pixels per world
  // unit would enlarge are replaced by drawings at that density (times their objects'
  // scale); its end puts the atlas sprites back.
  class Denser {
   public:
    Denser() = default;
    Denser(Denser&& other) noexcept : swapped_(std::move(other.swapped_)) {
      other.swapped_.clear();
    }
    Denser& operator=(Denser&&) = delete;
    ~Denser();
    // How many sprites are drawn from the plugin's drawings.
    size_t replaced() const { return swapped_.size(); }

   private:
    friend class PictureArt;
    std::vector<std::pair<eng::SpriteRenderer*, const eng::Sprite*>> swapped_;
  };
  Denser denser(const std::vector<eng::GameObject*>& roots, float ppu);

  // The drawings kept, and their pixel bytes.
  size_t keptLayers() const { return kept_.size(); }
  size_t keptBytes() const;

 private:
  struct Drawn {
    eng::RgbaImage image;
    eng::Sprite sprite;
  };
  using Key = std::pair<std::string, int>;  // sprite name, pixels per unit
  std::map<Key, std::unique_ptr<Drawn>> kept_;
  std::map<std::string, bool> reported_;  // sprites the plugin could not draw, said once
};
