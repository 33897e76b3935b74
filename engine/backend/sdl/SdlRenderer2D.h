#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class LateArt;
struct RgbaImage;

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
  // Pages still on their way (LateArt) are left for when they arrive.
  void loadPages();
  // Makes the texture of one atlas page not made yet; true when every page there is made (a
  // page that cannot be loaded counts as done: it has said why; one still on its way does
  // not count).
  bool loadNextPage();
  // Makes the textures of the listed pages not made yet (on-demand pages a frame is about to
  // draw from), decoding them side by side.
  void loadPages(const std::vector<int>& pages);
  // Pixel bytes held by the on-demand atlas pages now made, and the bound on them: beyond it
  // the least recently drawn go, to be made again when next drawn, but never one drawn in the
  // last kOnDemandKeepFrames drawn frames (pages a frame keeps drawing stay, whatever they
  // hold). Every other page is made before the first drawing and stays.
  size_t onDemandPageBytes() const { return onDemandBytes_; }
  static constexpr size_t kOnDemandPageBytes = size_t{12} << 20;
  static constexpr uint64_t kOnDemandKeepFrames = 8;
  void limitOnDemandPages(size_t bytes) { onDemandBudget_ = bytes; }
  // Off: a page not made yet is not made while drawing (it is left to loadNextPage, one a
  // frame) and its sprites are not drawn meanwhile. On by default.
  void setLoadPagesWhileDrawing(bool on) { loadWhileDrawing_ = on; }
  // Takes up the art that has arrived since the last look (LateArt): pages that came are
  // made from now on, fonts that came replace the ones in use (every cached text goes).
  // True when anything changed.
  bool takeArrivals();
  // Changes whenever a page is made or the fonts are replaced: what is on screen is stale.
  uint64_t artGeneration() const { return artGeneration_; }
  // Sprites were left out since the last call because their page has not arrived (or has
  // not been made yet); clears the note.
  bool takeMissedArt() { return std::exchange(missedArt_, false); }
  // Pages decoded before any renderer is made (a browser decodes them while its graphics
  // start, one a task): decodes the next page the first drawing will wait for (one not on
  // demand whose file is here) into a buffer of RGBA bytes; false when there is none left.
  // The next renderer made uploads these instead of decoding them again (a renderer that keeps
  // another byte order decodes its own).
  static bool decodeNextPageAhead();
  // Pages are decoded straight into their textures on the software renderer, whose textures
  // are plain memory, and into buffers uploaded afterwards on every other renderer; true
  // takes the buffered way on the software renderer too (for tests, which draw in software).
  void decodePagesIntoBuffers(bool always) { alwaysBuffered_ = always; }

  // Lets go of the textures made for sprites drawn at run time (Sprite::pixels), and of the
  // scaled pictures made from them: their pixels may go once they are no longer drawn.
  void releaseOwnPictures();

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
  bool scaledCopiesCutSafe() const override { return scaledPictures_; }
  Rect opaqueArea(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) override;

  // Stretched and mirrored copies of sprites (and stretched nine-slice pieces) drawn from
  // pictures made at the size they are drawn, kept while they are drawn: on by default on the
  // software renderer, which redraws only what changed and stretches slowly; other renderers
  // stretch as they copy.
  void useScaledPictures(bool on);
  size_t cachedScaledPictures() const { return scaled_.size(); }
  size_t cachedScaledBytes() const { return scaledBytes_; }
  // Beyond it the least recently drawn pictures go (never one drawn in the current frame).
  static constexpr size_t kMaxScaledBytes = size_t{96} << 20;
  // After a frame drawn whole: the pictures it did not draw are of nothing on screen (the
  // last screen's figure at its size, say) and go, rather than waiting out their time.
  void dropScaledPicturesNotDrawn();

  bool hasFont() const { return !fontBytes(false).empty(); }
  size_t cachedTextures() const { return runTextures_.size(); }
  // Pixel bytes held by the cached text textures, and the cache's bound on them: beyond it
  // the least recently drawn ones go (never one drawn in the current frame).
  size_t cachedTextureBytes() const { return textureBytes_; }
  static constexpr size_t kMaxTextureBytes = size_t{8} << 20;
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

  // A picture's key: the page, the part of it, the size drawn and the mirroring.
  struct ScaledKey {
    SDL_Texture* page = nullptr;
    int x = 0, y = 0, sw = 0, sh = 0, w = 0, h = 0, flip = 0;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledPicture {
    SDL_Texture* texture = nullptr;
    uint64_t lastUsed = 0;
    size_t bytes = 0;
  };

  SDL_Texture* scaledPicture(const ScaledKey& key);
  void dropScaledPictures();
  // An atlas page's texture: not made yet, made, failed (it has said why), or on its way.
  enum class PageState : uint8_t { Unmade, Made, Failed, Late };
  SDL_Texture* pageTexture(int page);
  // The page of a denser twin, or null while it cannot be had (still to come, or not to be
  // made while drawing), which leaves the sprite itself drawn: no art missing then.
  SDL_Texture* twinPageTexture(int page);
  // The texture of a sprite drawn at run time, made on first use.
  SDL_Texture* ownTexture(const Sprite& sprite);
  // Sizes the page tables to the atlas; a page still on its way is marked so.
  void trackPages();
  void loadPageTextures(const std::vector<int>& pages);
  void takePagesDecodedAhead();
  void readFonts();
  void dropTextCaches();
  void copy(SDL_Texture* tex, const Rect& src, const Rect& dst, Color tint);
  // A copy out of an atlas page: stretched or mirrored, from its scaled picture when they
  // are kept.
  void copyFromPage(SDL_Texture* page, const Rect& src, const Rect& dst, Color tint);
  void applyClip();
  TTF_Font* font(bool bold, int size);
  const Layout& layout(const TextParams& p, float wrapWidth);
  RunTexture* runTexture(const Run& run, int size);
  void trimCaches();
  void releaseIdlePages();

  SDL_Renderer* renderer_;
  int width_ = 0, height_ = 0;
  std::vector<SDL_Texture*> pages_;
  std::vector<PageState> pageState_;
  std::vector<uint64_t> pageUsed_;  // the frame that last drew from each page
  std::vector<size_t> pageBytes_;
  std::vector<bool> pageWanted_;  // an on-demand page drawn from while pages are not made then
  size_t onDemandBytes_ = 0;
  size_t onDemandBudget_ = kOnDemandPageBytes;
  bool alwaysBuffered_ = false;
  bool scaledPictures_ = false;
  std::unordered_map<ScaledKey, ScaledPicture, ScaledKeyHash> scaled_;
  std::unordered_map<const RgbaImage*, SDL_Texture*> own_;
  // Per sprite, a rectangle of its page whose pixels are all opaque (found on first use).
  struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  std::unordered_map<const Sprite*, PixelRect> opaque_;
  size_t scaledBytes_ = 0;
  bool loadWhileDrawing_ = true;
  bool missedArt_ = false;
  uint64_t artGeneration_ = 0;
  uint64_t arrivalsSeen_ = 0;
  // What trackPages last looked up: the list of files to come (its service and version) and
  // how many pages there were.
  const LateArt* trackedLate_ = nullptr;
  uint64_t trackedVersion_ = 0;
  size_t trackedPages_ = 0;
  std::vector<Rect> clips_;
  bool clipEmpty_ = false;

  std::string_view fontBytes(bool bold) const {
    const auto& file = fontFiles_[bold ? 1 : 0];
    return file ? file->bytes() : std::string_view();
  }
  std::filesystem::path fontFile_[2];  // regular, bold
  // Regular and bold, mapped for as long as any size of them is open.
  std::optional<files::MappedFile> fontFiles_[2];
  bool fontTaken_[2] = {false, false};  // the whole font that came late has been read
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
