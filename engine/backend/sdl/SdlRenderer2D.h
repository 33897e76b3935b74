#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

// Renderer2D on an SDL_Renderer: one texture per atlas page (loaded on first use), tints by
// texture colour and alpha modulation, text with SDL_ttf. Laid-out texts and the textures
// of their runs are cached by text, size and style, so a text that stays the same is not
// rasterised again; the colour is applied when drawing.
class SdlRenderer2D final : public Renderer2D {
 public:
  SdlRenderer2D(SDL_Renderer* renderer, std::filesystem::path fontRegular,
                std::filesystem::path fontBold);
  ~SdlRenderer2D() override;
  SdlRenderer2D(const SdlRenderer2D&) = delete;
  SdlRenderer2D& operator=(const SdlRenderer2D&) = delete;

  // Once per drawn frame: the output size, a fresh clip stack, cache housekeeping.
  void beginFrame();
  // Drops the page textures (after the atlas was reloaded).
  void releasePages();
  // Makes the textures of every atlas page not made yet, decoding the pages side by side.
  void loadPages();
  // Makes the textures of the listed pages not made yet (on-demand pages a frame is about to
  // draw from), decoding them side by side.
  void loadPages(const std::vector<int>& pages);
  // Makes the texture of one atlas page not made yet; true when every page is made (a page
  // that cannot be loaded counts as done: it has said why).
  bool loadNextPage();
  // Pages are decoded straight into their textures on the software renderer, whose textures
  // are plain memory, and into buffers uploaded afterwards on every other renderer; true
  // takes the buffered way on the software renderer too (for tests, which draw in software).
  void decodePagesIntoBuffers(bool always) { alwaysBuffered_ = always; }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void drawSprite(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) override;
  void drawSpriteSliced(const Sprite& sprite, const Rect& dst, Color tint,
                        float borderScale) override;
  void fillRect(const Rect& dst, Color color) override;
  void drawText(const TextParams& params) override;
  Vec2 measureText(const TextParams& params, float maxWidth) override;
  std::optional<Rect> textBounds(const TextParams& params) override;
  void slicePieces(const Sprite& sprite, const Rect& dst, float borderScale,
                   std::vector<SlicePiece>& out) override;
  void pushClip(const Rect& rect) override;
  void popClip() override;

  bool hasFont() const { return !fontBytes(false).empty(); }
  size_t cachedTextures() const { return runTextures_.size(); }
  // Pixel bytes held by the cached text textures, and the cache's bound on them: beyond it
  // the least recently drawn ones go (never one drawn in the current frame).
  size_t cachedTextureBytes() const { return textureBytes_; }
  static constexpr size_t kMaxTextureBytes = size_t{8} << 20;
  // Pixel bytes held by the on-demand atlas pages now made, and the bound on them: beyond it
  // the least recently drawn go, to be made again when next drawn, but never one drawn in the
  // last kOnDemandKeepFrames drawn frames (pages a frame keeps drawing stay, whatever they
  // hold). Every other page is made before the first drawing and stays.
  size_t onDemandPageBytes() const { return onDemandBytes_; }
  static constexpr size_t kOnDemandPageBytes = size_t{12} << 20;
  static constexpr uint64_t kOnDemandKeepFrames = 120;
  void limitOnDemandPages(size_t bytes) { onDemandBudget_ = bytes; }
  // Bytes the cached layouts hold, roughly; beyond the bound they are dropped.
  static constexpr size_t kMaxLayoutBytes = size_t{4} << 20;

 private:
  using Run = text::Run;
  using Line = text::Line;
  using Layout = text::Layout;
  struct RunTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    size_t bytes = 0;
  };

  SDL_Texture* pageTexture(int page);
  void loadPageTextures(const std::vector<int>& pages);
  void copy(SDL_Texture* tex, const Rect& src, const Rect& dst, Color tint);
  void applyClip();
  TTF_Font* font(bool bold, int size);
  const Layout& layout(const TextParams& p, float wrapWidth);
  RunTexture* runTexture(const Run& run, int size);
  void trimCaches();
  void growPages(size_t count);
  void releaseIdlePages();

  SDL_Renderer* renderer_;
  int width_ = 0, height_ = 0;
  std::vector<SDL_Texture*> pages_;
  std::vector<bool> pageFailed_;
  std::vector<uint64_t> pageUsed_;  // the frame that last drew from each page
  std::vector<size_t> pageBytes_;
  size_t onDemandBytes_ = 0;
  size_t onDemandBudget_ = kOnDemandPageBytes;
  bool alwaysBuffered_ = false;
  std::vector<Rect> clips_;
  bool clipEmpty_ = false;

  std::string_view fontBytes(bool bold) const {
    const auto& file = fontFiles_[bold ? 1 : 0];
    return file ? file->bytes() : std::string_view();
  }
  // Regular and bold, mapped for as long as any size of them is open.
  std::optional<files::MappedFile> fontFiles_[2];
  bool fontSynthBold_ = false;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::unordered_map<std::string, Layout> layouts_;
  std::unordered_map<std::string, RunTexture> runTextures_;
  size_t textureBytes_ = 0;
  size_t layoutBytes_ = 0;
  std::string key_;  // reused to build cache keys without allocating
  uint64_t frame_ = 0;
};

}  // namespace eng
