#include "engine/backend/sdl/SdlRenderer2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <thread>

#include "engine/backend/sdl/Png.h"
#ifdef LUMI_LZ4_PAGES
#include "engine/backend/lzpage/LzPage.h"
#endif
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/LateArt.h"
#include "engine/render/Picture.h"
#include "engine/render/TextLayout.h"

namespace eng {
namespace {

constexpr size_t kMaxCachedTextures = 2048;
constexpr uint64_t kTextureKeepFrames = 300;
// Atlas pages decoded side by side into buffers of their own before they are uploaded.
constexpr size_t kPagesBufferedAtOnce = 2;

// Pages decoded before a renderer was made (decodeNextPageAhead), until one takes them up.
struct PageDecodedAhead {
  std::filesystem::path path;
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;  // RGBA, w * 4 bytes a row
};
std::map<int, PageDecodedAhead> g_decodedAhead;
std::vector<int> g_triedAhead;  // pages decoded ahead, or found not to be decodable yet

// The nine pieces of a sliced sprite, row by row from the top left: where each comes from in
// the page and where it goes in the window.
struct Slices {
  Rect src[9], dst[9];
};

Slices sliceSprite(const Sprite& sprite, const Rect& dst, float borderScale) {
  const Rect& r = sprite.rect;
  float l = sprite.border[0], t = sprite.border[1], rt = sprite.border[2], b = sprite.border[3];
  float dl = l * borderScale, dt = t * borderScale, dr = rt * borderScale, db = b * borderScale;
  // Borders wider than the target shrink together so that they still meet.
  float w = std::abs(dst.w), h = std::abs(dst.h);
  if (dl + dr > w && dl + dr > 0) {
    float k = w / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > h && dt + db > 0) {
    float k = h / (dt + db);
    dt *= k;
    db *= k;
  }
  float sx[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
  float sy[4] = {r.y, r.y + t, r.y + r.h - b, r.y + r.h};
  float dx[4] = {dst.x, dst.x + dl, dst.x + w - dr, dst.x + w};
  float dy[4] = {dst.y, dst.y + dt, dst.y + h - db, dst.y + h};
  // The slices meet on whole pixels: each edge is rounded once and shared by the slices on
  // both sides of it, so no rounding of one slice can open a seam against the next.
  for (float* e : {dx, dy})
    for (int k = 0; k < 4; ++k) e[k] = std::round(e[k]);
  Slices out;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      out.src[j * 3 + i] = {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]};
      out.dst[j * 3 + i] = {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
    }
  return out;
}

// The whole source pixels copy() takes for a source rectangle.
SDL_Rect sourcePixels(const Rect& src) {
  return {int(std::lround(src.x)), int(std::lround(src.y)), std::max(1, int(std::lround(src.w))),
          std::max(1, int(std::lround(src.h)))};
}

}  // namespace

SdlRenderer2D::SdlRenderer2D(SDL_Renderer* renderer, std::filesystem::path fontRegular,
                             std::filesystem::path fontBold)
    : renderer_(renderer), fontFile_{std::move(fontRegular), std::move(fontBold)} {
  if (!TTF_WasInit() && TTF_Init() != 0)
    Log::error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  readFonts();
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  // Which of SDL's renderers draws decides how the atlas pages are loaded (and what a
  // report of a drawing fault needs to say first).
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name)
    Log::info(std::string("drawing with SDL's ") + Log::printable(info.name) + " renderer");
  scaledPictures_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  takePagesDecodedAhead();
}

bool SdlRenderer2D::decodeNextPageAhead() {
  const Atlas& atlas = Atlas::instance();
  for (size_t i = 0; i < atlas.pages().size(); ++i) {
    const int page = int(i);
    if (atlas.onDemand(page) ||
        std::find(g_triedAhead.begin(), g_triedAhead.end(), page) != g_triedAhead.end())
      continue;
    g_triedAhead.push_back(page);
    PageDecodedAhead ahead;
    ahead.path = atlas.dir() / atlas.pages()[i];
#ifdef LUMI_LZ4_PAGES
    if (!atlas.lz4Page(page).empty()) continue;  // its LZ4 form is read as fast as a buffer
#endif
    std::error_code ec;
    if (!std::filesystem::exists(ahead.path, ec)) continue;  // still on its way
    // A page that cannot be read is left to the renderer, which says why.
    std::string error;
    if (!png::readSize(ahead.path, ahead.w, ahead.h, &error)) continue;
    ahead.pixels.resize(size_t(ahead.w) * size_t(ahead.h) * 4);
    if (!png::readInto(ahead.path, png::Order::RGBA, ahead.pixels.data(), ahead.w * 4, ahead.w,
                       ahead.h, &error))
      continue;
    g_decodedAhead[page] = std::move(ahead);
    return true;
  }
  return false;
}

void SdlRenderer2D::takePagesDecodedAhead() {
  g_triedAhead.clear();
  if (g_decodedAhead.empty()) return;
  trackPages();
  std::vector<int> pages;
  for (const auto& [page, ahead] : g_decodedAhead)
    if (size_t(page) < pageState_.size() && pageState_[size_t(page)] == PageState::Unmade)
      pages.push_back(page);
  if (!pages.empty()) loadPageTextures(pages);
  g_decodedAhead.clear();  // any not taken (another byte order) are decoded again when due
}

SdlRenderer2D::~SdlRenderer2D() {
  releaseOwnPictures();
  releasePages();
  for (auto& [k, t] : runTextures_) SDL_DestroyTexture(t.texture);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (TTF_WasInit()) TTF_Quit();
}

void SdlRenderer2D::readFonts() {
  // A font still on its way is the part of it the first screens need (a browser sends that
  // first); it is opened again when the whole font has come (takeArrivals). Mapped, not read:
  // FreeType reads only the tables and glyphs it needs out of the fonts' megabytes, and every
  // size opened shares the one mapping.
  std::string error;
  fontSynthBold_ = false;
  fontFiles_[0].reset();
  fontFiles_[1].reset();
  if (auto file = files::MappedFile::open(fontFile_[0], &error))
    fontFiles_[0] = std::move(*file);
  else
    Log::error("the font could not be read: " + error);
  if (auto file = files::MappedFile::open(fontFile_[1], &error))
    fontFiles_[1] = std::move(*file);
  else
    fontSynthBold_ = true;  // the regular font, made bold
}

void SdlRenderer2D::dropTextCaches() {
  for (auto& [k, t] : runTextures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  runTextures_.clear();
  textureBytes_ = 0;
  layouts_.clear();
  layoutBytes_ = 0;
}

void SdlRenderer2D::releasePages() {
  dropScaledPictures();
  opaque_.clear();
  for (SDL_Texture* t : pages_)
    if (t) SDL_DestroyTexture(t);
  pages_.clear();
  pageState_.clear();
  pageUsed_.clear();
  pageBytes_.clear();
  pageWanted_.clear();
  onDemandBytes_ = 0;
  trackedPages_ = 0;  // every page is unmade again: those still to come are noted afresh
}

void SdlRenderer2D::releaseIdlePages() {
  // The least recently drawn on-demand pages go while they hold more than the budget; a page
  // drawn in the last few frames stays. A page let go is made again when it is next drawn.
  const Atlas& atlas = Atlas::instance();
  while (onDemandBytes_ > onDemandBudget_) {
    int oldest = -1;
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pageState_[i] == PageState::Made && atlas.onDemand(int(i)) && pageUsed_[i] + kOnDemandKeepFrames < frame_ &&
          (oldest < 0 || pageUsed_[i] < pageUsed_[size_t(oldest)]))
        oldest = int(i);
    if (oldest < 0) return;
    SDL_DestroyTexture(pages_[size_t(oldest)]);
    pages_[size_t(oldest)] = nullptr;
    pageState_[size_t(oldest)] = PageState::Unmade;
    pageWanted_[size_t(oldest)] = false;
    onDemandBytes_ -= pageBytes_[size_t(oldest)];
  }
}

void SdlRenderer2D::trackPages() {
  const auto& files = Atlas::instance().pages();
  if (pages_.size() < files.size()) {
    pages_.resize(files.size(), nullptr);
    pageState_.resize(files.size(), PageState::Unmade);
  }
  pageUsed_.resize(pages_.size(), 0);
  pageBytes_.resize(pages_.size(), 0);
  pageWanted_.resize(pages_.size(), false);
  // A page once seen to be there never goes back on its way: the pages are looked up again
  // only when the list of files to come or the pages change (files on request stay on their
  // way for good, hundreds of them).
  const LateArt* late = LateArt::find();
  if (!late) return;
  if (late == trackedLate_ && late->listVersion() == trackedVersion_ &&
      files.size() == trackedPages_)
    return;
  trackedLate_ = late;
  trackedVersion_ = late->listVersion();
  trackedPages_ = files.size();
  for (size_t i = 0; i < files.size(); ++i)
    if (pageState_[i] == PageState::Unmade && late->pending(files[i]))
      pageState_[i] = PageState::Late;
}

bool SdlRenderer2D::takeArrivals() {
  const LateArt* late = LateArt::find();
  if (!late || late->arrivals() == arrivalsSeen_) return false;
  arrivalsSeen_ = late->arrivals();
  bool changed = false;
  const Atlas& atlas = Atlas::instance();
  const auto& files = atlas.pages();
  for (size_t i = 0; i < pageState_.size() && i < files.size(); ++i)
    if (pageState_[i] == PageState::Late && !late->pending(files[i])) {
      pageState_[i] = PageState::Unmade;
      // An on-demand page changes the screen only when a frame drew a stand-in for it lately;
      // else it is made when it is next drawn.
      if (!atlas.onDemand(int(i)) ||
          (pageWanted_[i] && pageUsed_[i] + kOnDemandKeepFrames >= frame_))
        changed = true;
    }
  bool fontCame = false;
  for (int i = 0; i < 2; ++i)
    if (!fontTaken_[i] && late->cameLate(fontFile_[i].filename().string())) {
      fontTaken_[i] = true;
      fontCame = true;
    }
  if (fontCame) {
    // Every text is laid out and drawn again with the whole font: no glyph the part lacked
    // stays missing in a cached text.
    dropTextCaches();
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    readFonts();
    ++artGeneration_;
    changed = true;
  }
  return changed;
}

void SdlRenderer2D::beginFrame() {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  clips_.clear();
  clipEmpty_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  ++frame_;
  trimCaches();
  releaseIdlePages();
}

SDL_Texture* SdlRenderer2D::pageTexture(int page) {
  if (page < 0) return nullptr;
  if (size_t(page) >= pageState_.size()) {
    trackPages();
    if (size_t(page) >= pageState_.size()) {
      pages_.resize(page + 1, nullptr);
      pageState_.resize(page + 1, PageState::Failed);
      trackPages();
      Log::error("the atlas has no page " + std::to_string(page));
      return nullptr;
    }
  }
  pageUsed_[size_t(page)] = frame_;
  switch (pageState_[size_t(page)]) {
    case PageState::Made:
      return pages_[size_t(page)];
    case PageState::Failed:
      return nullptr;
    case PageState::Late:
      missedArt_ = true;
      return nullptr;
    case PageState::Unmade:
      break;
  }
  trackPages();  // it may be one still on its way
  if (pageState_[size_t(page)] != PageState::Unmade || !loadWhileDrawing_) {
    missedArt_ = missedArt_ || pageState_[size_t(page)] != PageState::Failed;
    if (pageState_[size_t(page)] == PageState::Unmade) pageWanted_[size_t(page)] = true;
    return pages_[size_t(page)];
  }
  loadPageTextures({page});
  return pages_[size_t(page)];
}

SDL_Texture* SdlRenderer2D::twinPageTexture(int page) {
  if (page >= 0 &&
      (size_t(page) >= pageState_.size() || pageState_[size_t(page)] == PageState::Unmade))
    trackPages();
  if (page < 0 || size_t(page) >= pageState_.size())
    return pageTexture(page);  // says what is wrong
  const PageState state = pageState_[size_t(page)];
  const bool later = state == PageState::Late || (state == PageState::Unmade && !loadWhileDrawing_);
  if (!later) return pageTexture(page);
  // The sprite itself stands in, enlarged: nothing is missing from the screen. The page is
  // made by the next loadNextPage once it is there; one still to come on request is asked
  // for, and the screen waits for it.
  pageUsed_[size_t(page)] = frame_;
  pageWanted_[size_t(page)] = true;
  if (state == PageState::Late)
    if (LateArt* late = LateArt::find()) late->request(Atlas::instance().pages()[size_t(page)]);
  return nullptr;
}

void SdlRenderer2D::loadPages() {
  trackPages();
  std::vector<int> todo;
  const Atlas& atlas = Atlas::instance();
  for (size_t i = 0; i < pageState_.size(); ++i)
    if (pageState_[i] == PageState::Unmade && !atlas.onDemand(int(i))) todo.push_back(int(i));
  if (!todo.empty()) loadPageTextures(todo);
}

void SdlRenderer2D::loadPages(const std::vector<int>& pages) {
  trackPages();
  std::vector<int> todo;
  for (int p : pages)
    if (p >= 0 && size_t(p) < pageState_.size() && pageState_[size_t(p)] == PageState::Unmade) todo.push_back(p);
  if (!todo.empty()) loadPageTextures(todo);
}

bool SdlRenderer2D::loadNextPage() {
  // Every page but the on-demand ones, then the on-demand pages drawn from meanwhile.
  trackPages();
  const Atlas& atlas = Atlas::instance();
  int next = -1, wanted = -1;
  size_t left = 0;  // pages not on demand still to make
  for (size_t i = 0; i < pageState_.size(); ++i) {
    if (pageState_[i] != PageState::Unmade) continue;
    if (!atlas.onDemand(int(i))) {
      if (next < 0) next = int(i);
      ++left;
    } else if (pageWanted_[i] && pageUsed_[i] + kOnDemandKeepFrames >= frame_ && wanted < 0) {
      // (one no frame has drawn from lately is left until it is drawn again)
      wanted = int(i);
    }
  }
  if (next < 0) next = wanted;
  if (next < 0) return true;
  loadPageTextures({next});
  return left <= 1;
}

namespace {

// Which pieces of a sliced sprite repeat along x or y (see Sprite::pieceRepeats).
uint32_t pieceRepeats(const Sprite& sp, const uint8_t* pixels, int pitch, int w, int h) {
  Slices s = sliceSprite(sp, sp.rect, 1);
  uint32_t bits = 0;
  for (int k = 0; k < 9; ++k) {
    SDL_Rect r = sourcePixels(s.src[k]);
    if (r.x < 0 || r.y < 0 || r.x + r.w > w || r.y + r.h > h) continue;
    auto at = [&](int x, int y) {
      uint32_t v;
      std::memcpy(&v, pixels + size_t(y) * pitch + size_t(x) * 4, 4);
      return v;
    };
    bool rows = true, cols = true;
    for (int y = r.y; y < r.y + r.h && (rows || cols); ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        if (rows && at(x, y) != at(r.x, y)) rows = false;
        if (cols && at(x, y) != at(x, r.y)) cols = false;
        if (!rows && !cols) break;
      }
    if (rows) bits |= 1u << (2 * k);
    if (cols) bits |= 1u << (2 * k + 1);
  }
  return bits;
}

// Marks the small sprites of a page whose pixels are all opaque white, and works out which
// pieces of its sliced sprites repeat.
void findSolidSprites(int page, const uint8_t* pixels, int pitch, int w, int h) {
  Atlas& atlas = Atlas::instance();
  for (const auto& [name, sp] : atlas.sprites()) {
    if (sp.page != page) continue;
    if (sp.border[0] > 0 || sp.border[1] > 0 || sp.border[2] > 0 || sp.border[3] > 0) {
      uint32_t bits = pieceRepeats(sp, pixels, pitch, w, h);
      if (bits != sp.pieceRepeats) atlas.setPieceRepeats(name, bits);
    }
    int x0 = int(sp.rect.x), y0 = int(sp.rect.y), sw = int(sp.rect.w), sh = int(sp.rect.h);
    if (sw <= 0 || sh <= 0 || sw * sh > 64 * 64 || x0 < 0 || y0 < 0 || x0 + sw > w || y0 + sh > h)
      continue;
    bool white = true;
    for (int y = y0; y < y0 + sh && white; ++y) {
      const uint8_t* row = pixels + size_t(y) * pitch + size_t(x0) * 4;
      for (int k = 0; k < sw * 4; ++k)
        if (row[k] != 255) {
          white = false;
          break;
        }
    }
    if (white != sp.solidWhite) atlas.setSolidWhite(name, white);
  }
}

}  // namespace

void SdlRenderer2D::loadPageTextures(const std::vector<int>& pages) {
  const Atlas& atlas = Atlas::instance();
  // The decoder writes the byte order of a texture format the renderer keeps as it is, so
  // nothing converts the pixels afterwards. The software renderer's streaming textures are
  // plain pixel memory that the decoder fills in place; other renderers get the pixels
  // uploaded from a buffer that is freed at once.
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Uint32 format = SDL_PIXELFORMAT_ABGR8888;
  png::Order order = png::Order::RGBA;
  bool found = false;
  for (Uint32 i = 0; i < info.num_texture_formats && !found; ++i)
    if (info.texture_formats[i] == SDL_PIXELFORMAT_ABGR8888) found = true;
  for (Uint32 i = 0; i < info.num_texture_formats && !found; ++i)
    if (info.texture_formats[i] == SDL_PIXELFORMAT_ARGB8888) {
      format = SDL_PIXELFORMAT_ARGB8888;
      order = png::Order::BGRA;
      found = true;
    }
  const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const bool inPlace = !alwaysBuffered_ && software;

  struct Job {
    int page = 0;
    std::filesystem::path path;
    SDL_Texture* texture = nullptr;
    uint8_t* pixels = nullptr;
    bool buffered = false;  // decoded into a buffer and uploaded, not into the texture itself
    bool lz4 = false;       // the page's LZ4 form rather than its PNG
    std::filesystem::path png;   // the page's PNG, read when its LZ4 form cannot be
    std::string lz4Error;        // why the LZ4 form was not read, when its PNG was
    std::vector<uint8_t> ahead;  // its pixels decoded before the renderer was made
    int pitch = 0, w = 0, h = 0;
    bool ok = false;
    std::string error;
  };
  std::vector<Job> jobs(pages.size());
  for (size_t k = 0; k < pages.size(); ++k) {
    Job& j = jobs[k];
    j.page = pages[k];
    j.path = atlas.dir() / atlas.pages()[size_t(j.page)];
#ifdef LUMI_LZ4_PAGES
    if (const std::string& fast = atlas.lz4Page(j.page); !fast.empty()) {
      std::error_code ec;
      if (std::filesystem::exists(atlas.dir() / fast, ec)) {
        // An installed copy ships the LZ4 pages alone: the manifest names them as its pages.
        if (j.path.filename() != fast && std::filesystem::exists(j.path, ec)) j.png = j.path;
        j.path = atlas.dir() / fast;
        j.lz4 = true;
      }
    }
#endif
    if (!found) {
      j.error = "the renderer has no 32-bit texture format";
      continue;
    }
    // A page decoded before the renderer was made, in the byte order wanted, is taken as it is.
    auto ahead = g_decodedAhead.find(j.page);
    if (ahead != g_decodedAhead.end() &&
        (order != png::Order::RGBA || j.lz4 || ahead->second.path != j.path)) {
      g_decodedAhead.erase(ahead);
      ahead = g_decodedAhead.end();
    }
    if (ahead != g_decodedAhead.end()) {
      j.w = ahead->second.w;
      j.h = ahead->second.h;
    } else {
#ifdef LUMI_LZ4_PAGES
      if (j.lz4 && !lzpage::readSize(j.path, j.w, j.h, &j.error) && !j.png.empty()) {
        j.lz4Error = j.error;
        j.path = j.png;
        j.lz4 = false;
      }
      if (j.lz4 ? !lzpage::readSize(j.path, j.w, j.h, &j.error)
                : !png::readSize(j.path, j.w, j.h, &j.error))
        continue;
#else
      if (!png::readSize(j.path, j.w, j.h, &j.error)) continue;
#endif
    }
    // Streaming on the software renderer, whose scaled pictures are made from the page's
    // pixels in place.
    j.texture = SDL_CreateTexture(renderer_, format,
                                  software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                  j.w, j.h);
    if (!j.texture) {
      j.error = std::string("the texture could not be made: ") + SDL_GetError();
      continue;
    }
    if (ahead != g_decodedAhead.end()) {
      j.ahead = std::move(ahead->second.pixels);
      g_decodedAhead.erase(ahead);
      j.pixels = j.ahead.data();
      j.pitch = j.w * 4;
      j.buffered = true;
      j.ok = true;
      continue;
    }
    void* locked = nullptr;
    if (inPlace && SDL_LockTexture(j.texture, nullptr, &locked, &j.pitch) == 0)
      j.pixels = static_cast<uint8_t*>(locked);
    // else the page is decoded into a buffer and uploaded, when its turn comes
  }
  auto decode = [order](Job& j) {
    if (!j.pixels || !j.ahead.empty()) return;
#ifdef LUMI_LZ4_PAGES
    if (j.lz4) {
      j.ok = lzpage::readInto(j.path, order == png::Order::BGRA, j.pixels, j.pitch, j.w, j.h,
                              &j.error);
      if (j.ok || j.png.empty()) return;
      // A damaged LZ4 page is read from its PNG, which holds the same pixels.
      j.lz4Error = j.error;
      j.path = j.png;
      j.lz4 = false;
    }
#endif
    j.ok = png::readInto(j.path, order, j.pixels, j.pitch, j.w, j.h, &j.error);
  };
  auto decodeSideBySide = [&decode](Job* first, size_t count) {
#ifdef __EMSCRIPTEN__  // the browser build has no threads: the pages are decoded in turn
    for (size_t k = 0; k < count; ++k) decode(first[k]);
#else
    std::vector<std::thread> workers;
    for (size_t k = 1; k < count; ++k) workers.emplace_back(decode, std::ref(first[k]));
    if (count > 0) decode(first[0]);
    for (auto& t : workers) t.join();
#endif
  };
  auto finishPage = [this](Job& j) {
    if (!j.lz4Error.empty())
      Log::error("the atlas page " + j.path.filename().string() +
                 " is read from its PNG: its LZ4 form cannot be used: " + j.lz4Error);
    if (j.ok) findSolidSprites(j.page, j.pixels, j.pitch, j.w, j.h);
    if (j.texture && !j.buffered) SDL_UnlockTexture(j.texture);
    if (j.ok && j.buffered && SDL_UpdateTexture(j.texture, nullptr, j.pixels, j.pitch) != 0) {
      j.ok = false;
      j.error = std::string("the texture could not be filled: ") + SDL_GetError();
    }
    if (!j.ok) {
      if (j.texture) SDL_DestroyTexture(j.texture);
      pageState_[size_t(j.page)] = PageState::Failed;
      Log::error("the atlas page " + j.path.string() + " could not be loaded: " + j.error);
      return;
    }
    SDL_SetTextureBlendMode(j.texture, SDL_BLENDMODE_BLEND);
    pages_[size_t(j.page)] = j.texture;
    pageState_[size_t(j.page)] = PageState::Made;
    pageBytes_[size_t(j.page)] = size_t(j.w) * size_t(j.h) * 4;
    if (Atlas::instance().onDemand(j.page)) onDemandBytes_ += pageBytes_[size_t(j.page)];
    ++artGeneration_;
  };
  // A page decoded into a buffer holds a whole page of memory until it is uploaded: only a
  // few are decoded side by side, so that the start-up peak stays near what the textures
  // themselves take, and the same few buffers serve every round (each a block of its own
  // that is given back whole at the end). Pages decoded straight into their textures need
  // no such limit.
  const size_t batch = inPlace ? std::max<size_t>(1, jobs.size()) : kPagesBufferedAtOnce;
  std::vector<std::vector<uint8_t>> buffers(batch);
  for (size_t first = 0; first < jobs.size(); first += batch) {
    const size_t count = std::min(batch, jobs.size() - first);
    for (size_t k = 0; k < count; ++k) {
      Job& j = jobs[first + k];
      if (!j.texture || j.pixels) continue;
      buffers[k].resize(size_t(j.w) * j.h * 4);
      j.pixels = buffers[k].data();
      j.pitch = j.w * 4;
      j.buffered = true;
    }
    decodeSideBySide(&jobs[first], count);
    for (size_t k = first; k < first + count; ++k) finishPage(jobs[k]);
  }
}

void SdlRenderer2D::copy(SDL_Texture* tex, const Rect& src, const Rect& dst, Color tint) {
  if (clipEmpty_ || src.w <= 0 || src.h <= 0 || dst.w == 0 || dst.h == 0) return;
  SDL_SetTextureColorMod(tex, Color::toByte(tint.r), Color::toByte(tint.g), Color::toByte(tint.b));
  SDL_SetTextureAlphaMod(tex, Color::toByte(tint.a));
  SDL_Rect s{int(std::lround(src.x)), int(std::lround(src.y)), std::max(1, int(std::lround(src.w))),
             std::max(1, int(std::lround(src.h)))};
  int flip = SDL_FLIP_NONE;
  SDL_FRect d{dst.x, dst.y, dst.w, dst.h};
  if (d.w < 0) {
    d.x += d.w;
    d.w = -d.w;
    flip |= SDL_FLIP_HORIZONTAL;
  }
  if (d.h < 0) {
    d.y += d.h;
    d.h = -d.h;
    flip |= SDL_FLIP_VERTICAL;
  }
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, tex, &s, &d);
  else
    SDL_RenderCopyExF(renderer_, tex, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer2D::drawSprite(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) {
  if (tint.a <= 0) return;
  if (sprite.solidWhite && Color::toByte(tint.a) == 255 && dst.w > 0 && dst.h > 0 &&
      (!src || (src->w > 0 && src->h > 0))) {
    fillRect(dst, {tint.r, tint.g, tint.b, 1});  // the same pixels, without the stretching
    return;
  }
  if (sprite.pixels) {
    SDL_Texture* tex = ownTexture(sprite);
    if (!tex) return;
    Rect s = sprite.rect;
    if (src)
      s = {sprite.rect.x + src->x * sprite.rect.w, sprite.rect.y + src->y * sprite.rect.h,
           src->w * sprite.rect.w, src->h * sprite.rect.h};
    // Drawn for the size it is shown at: an extent within rounding of its own is its own, so
    // that it is copied pixel for pixel, not stretched by a pixel where the float falls short.
    auto own = [](float extent, float size) {
      return std::abs(std::abs(extent) - size) < 0.01f ? std::copysign(size, extent) : extent;
    };
    copyFromPage(tex, s, {dst.x, dst.y, own(dst.w, s.w), own(dst.h, s.h)}, tint);
    return;
  }
  if (!src && sprite.denser) {
    // An enlarged figure layer from its denser twin, when its page can be had; else (its
    // page still on its way, or failed) from the sprite itself, enlarged.
    Rect at;
    const Sprite& twin = spriteForSize(sprite, dst, &at);
    if (&twin != &sprite)
      if (SDL_Texture* tex = twinPageTexture(twin.page)) {
        copyFromPage(tex, twin.rect, at, tint);
        return;
      }
  }
  SDL_Texture* tex = pageTexture(sprite.page);
  if (!tex) return;
  Rect s = sprite.rect;
  if (src) {
    // Fractions of the sprite, y measured from its top like the window.
    s = {sprite.rect.x + src->x * sprite.rect.w, sprite.rect.y + src->y * sprite.rect.h,
         src->w * sprite.rect.w, src->h * sprite.rect.h};
  }
  copyFromPage(tex, s, dst, tint);
}

void SdlRenderer2D::copyFromPage(SDL_Texture* tex, const Rect& s, const Rect& dst, Color tint) {
  if (scaledPictures_ && s.w > 0 && s.h > 0) {
    // The size SDL's software renderer gives the copy: its width and height cut to whole
    // pixels. A copy of another size than its source's, or mirrored, is drawn from a
    // picture already at that size: the same pixels as SDL's own stretching (which makes
    // such a picture for every copy), and a clip that cuts it leaves the rest as it was.
    SDL_Rect from = sourcePixels(s);
    int flip = (dst.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (dst.h < 0 ? SDL_FLIP_VERTICAL : 0);
    ScaledKey key{tex, from.x, from.y, from.w, from.h, int(std::abs(dst.w)), int(std::abs(dst.h)),
                  flip};
    if (key.w != from.w || key.h != from.h || flip) {
      if (key.w <= 0 || key.h <= 0 || clipEmpty_) return;  // SDL draws nothing either
      if (SDL_Texture* picture = scaledPicture(key)) {
        Rect at{dst.w < 0 ? dst.x + dst.w : dst.x, dst.h < 0 ? dst.y + dst.h : dst.y, float(key.w),
                float(key.h)};
        copy(picture, {0, 0, float(key.w), float(key.h)}, at, tint);
        return;
      }
    }
  }
  copy(tex, s, dst, tint);
}

size_t SdlRenderer2D::ScaledKeyHash::operator()(const ScaledKey& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.page);
  for (int v : {k.x, k.y, k.sw, k.sh, k.w, k.h, k.flip}) {
    h ^= uint32_t(v);
    h *= 1099511628211ull;
    h ^= h >> 29;
  }
  return size_t(h);
}

SDL_Texture* SdlRenderer2D::scaledPicture(const ScaledKey& key) {
  auto it = scaled_.find(key);
  if (it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  Uint32 format = 0;
  int pw = 0, ph = 0;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  if (SDL_QueryTexture(key.page, &format, nullptr, &pw, &ph) != 0 ||
      SDL_GetTextureScaleMode(key.page, &mode) != 0)
    return nullptr;
  // A part reaching past the page is left to SDL, which cuts it to the page first.
  if (key.x < 0 || key.y < 0 || key.x + key.sw > pw || key.y + key.sh > ph) return nullptr;
  void* pagePixels = nullptr;
  int pagePitch = 0;
  if (SDL_LockTexture(key.page, nullptr, &pagePixels, &pagePitch) != 0) {
    Log::error(std::string("a stretched sprite is drawn as it is: its page cannot be read (") +
               SDL_GetError() + ")");
    scaledPictures_ = false;
    return nullptr;
  }
  ScaledPicture pic;
  pic.texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, key.w, key.h);
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = pic.texture && SDL_LockTexture(pic.texture, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(pagePixels, pw, ph, 32, pagePitch, format);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(pixels, key.w, key.h, 32, pitch, format);
    SDL_Rect part{key.x, key.y, key.sw, key.sh};
    // As SDL stretches a copy for its blend: the whole part onto the whole size.
    ok = from && to &&
         (mode == SDL_ScaleModeNearest ? SDL_SoftStretch(from, &part, to, nullptr)
                                       : SDL_SoftStretchLinear(from, &part, to, nullptr)) == 0;
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    auto* bytes = static_cast<uint8_t*>(pixels);
    if (ok && (key.flip & SDL_FLIP_HORIZONTAL))
      for (int y = 0; y < key.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bytes + size_t(y) * pitch);
        std::reverse(row, row + key.w);
      }
    if (ok && (key.flip & SDL_FLIP_VERTICAL))
      for (int y = 0; y < key.h / 2; ++y)
        std::swap_ranges(bytes + size_t(y) * pitch, bytes + size_t(y) * pitch + size_t(key.w) * 4,
                         bytes + size_t(key.h - 1 - y) * pitch);
    SDL_UnlockTexture(pic.texture);
  }
  SDL_UnlockTexture(key.page);
  if (!ok) {
    Log::error(
        std::string("a stretched sprite is drawn as it is: its picture could not be made (") +
        SDL_GetError() + ")");
    if (pic.texture) SDL_DestroyTexture(pic.texture);
    scaledPictures_ = false;
    return nullptr;
  }
  SDL_SetTextureBlendMode(pic.texture, SDL_BLENDMODE_BLEND);
  pic.bytes = size_t(key.w) * size_t(key.h) * 4;
  pic.lastUsed = frame_;
  scaledBytes_ += pic.bytes;
  scaled_.emplace(key, pic);
  return pic.texture;
}

Rect SdlRenderer2D::opaqueArea(const Sprite& sprite, const Rect& dst, Color tint, const Rect* src) {
  if (Color::toByte(tint.a) != 255 || dst.w == 0 || dst.h == 0) return {};
  if (src && (src->w <= 0 || src->h <= 0)) return {};
  auto it = opaque_.find(&sprite);
  if (it == opaque_.end()) {
    // Grown from the sprite's middle a row or column at a time while it stays opaque.
    PixelRect found;
    SDL_Texture* page = pageTexture(sprite.page);
    if (!page) return {};  // not made yet (or failed): nothing is known, nor kept
    Uint32 format = 0;
    int pw = 0, ph = 0;
    void* pixels = nullptr;
    int pitch = 0;
    const int rx = int(sprite.rect.x), ry = int(sprite.rect.y);
    const int rw = int(sprite.rect.w), rh = int(sprite.rect.h);
    if (page && SDL_QueryTexture(page, &format, nullptr, &pw, &ph) == 0 &&
        SDL_BITSPERPIXEL(format) == 32 && SDL_ISPIXELFORMAT_ALPHA(format) && rx >= 0 && ry >= 0 &&
        rw > 0 && rh > 0 && rx + rw <= pw && ry + rh <= ph &&
        SDL_LockTexture(page, nullptr, &pixels, &pitch) == 0) {
      SDL_PixelFormat* pf = SDL_AllocFormat(format);
      const Uint32 amask = pf ? pf->Amask : 0;
      SDL_FreeFormat(pf);
      auto opaque = [&](int x, int y) {
        Uint32 v;
        std::memcpy(&v, static_cast<uint8_t*>(pixels) + size_t(y) * pitch + size_t(x) * 4, 4);
        return amask && (v & amask) == amask;
      };
      int x0 = rx + rw / 2, y0 = ry + rh / 2, x1 = x0, y1 = y0;  // inclusive
      if (opaque(x0, y0)) {
        auto column = [&](int x) {
          for (int y = y0; y <= y1; ++y)
            if (!opaque(x, y)) return false;
          return true;
        };
        auto row = [&](int y) {
          for (int x = x0; x <= x1; ++x)
            if (!opaque(x, y)) return false;
          return true;
        };
        for (bool grown = true; grown;) {
          grown = false;
          if (x0 > rx && column(x0 - 1)) --x0, grown = true;
          if (x1 + 1 < rx + rw && column(x1 + 1)) ++x1, grown = true;
          if (y0 > ry && row(y0 - 1)) --y0, grown = true;
          if (y1 + 1 < ry + rh && row(y1 + 1)) ++y1, grown = true;
        }
        found = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
      }
      SDL_UnlockTexture(page);
    }
    it = opaque_.emplace(&sprite, found).first;
  }
  const PixelRect& o = it->second;
  if (o.w <= 0 || o.h <= 0) return {};
  // The part of the page drawn, and the opaque part of it, mapped onto the window rectangle.
  Rect s = sprite.rect;
  if (src)
    s = {sprite.rect.x + src->x * sprite.rect.w, sprite.rect.y + src->y * sprite.rect.h,
         src->w * sprite.rect.w, src->h * sprite.rect.h};
  float ox0 = std::max(float(o.x), s.x), ox1 = std::min(float(o.x + o.w), s.x + s.w);
  float oy0 = std::max(float(o.y), s.y), oy1 = std::min(float(o.y + o.h), s.y + s.h);
  if (ox1 <= ox0 || oy1 <= oy0) return {};
  float kx = dst.w / s.w, ky = dst.h / s.h;  // negative when mirrored
  float ax = dst.x + (ox0 - s.x) * kx, bx = dst.x + (ox1 - s.x) * kx;
  float ay = dst.y + (oy0 - s.y) * ky, by = dst.y + (oy1 - s.y) * ky;
  // Two pixels in from every side: stretching blends the edge with its neighbours, and the
  // copy's corner is cut to whole pixels.
  float x0 = std::ceil(std::min(ax, bx)) + 2, x1 = std::floor(std::max(ax, bx)) - 2;
  float y0 = std::ceil(std::min(ay, by)) + 2, y1 = std::floor(std::max(ay, by)) - 2;
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer2D::useScaledPictures(bool on) {
  if (!on) dropScaledPictures();
  scaledPictures_ = on;
}

void SdlRenderer2D::dropScaledPictures() {
  for (auto& [key, pic] : scaled_) SDL_DestroyTexture(pic.texture);
  scaled_.clear();
  scaledBytes_ = 0;
}

SDL_Texture* SdlRenderer2D::ownTexture(const Sprite& sprite) {
  const RgbaImage* img = sprite.pixels;
  if (auto it = own_.find(img); it != own_.end()) return it->second;
  SDL_Texture* tex = nullptr;
  if (!img->empty() && img->rgba.size() == size_t(img->width) * size_t(img->height) * 4) {
    // RGBA bytes in memory order; streaming on the software renderer, whose scaled pictures
    // (mirrored layers) read the texture's pixels, as they do an atlas page's.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                            software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                            img->width, img->height);
    if (tex && SDL_UpdateTexture(tex, nullptr, img->rgba.data(), img->width * 4) != 0) {
      SDL_DestroyTexture(tex);
      tex = nullptr;
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  if (!tex)
    Log::error("the drawn sprite '" + sprite.name +
               "' could not be made a texture: " + SDL_GetError());
  own_[img] = tex;  // a failure is not tried again while it is drawn
  return tex;
}

void SdlRenderer2D::releaseOwnPictures() {
  if (own_.empty()) return;
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    bool fromOwn = false;
    for (auto& [img, tex] : own_) fromOwn = fromOwn || (tex && tex == it->first.page);
    if (fromOwn) {
      scaledBytes_ -= it->second.bytes;
      SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [img, tex] : own_)
    if (tex) SDL_DestroyTexture(tex);
  own_.clear();
}

void SdlRenderer2D::drawSpriteSliced(const Sprite& sprite, const Rect& dst, Color tint,
                                     float borderScale) {
  if (tint.a <= 0) return;
  SDL_Texture* tex = pageTexture(sprite.page);
  if (!tex) return;
  Slices s = sliceSprite(sprite, dst, borderScale);
  for (int k = 0; k < 9; ++k) copyFromPage(tex, s.src[k], s.dst[k], tint);
}

void SdlRenderer2D::slicePieces(const Sprite& sprite, const Rect& dst, float borderScale,
                                std::vector<SlicePiece>& out) {
  Slices s = sliceSprite(sprite, dst, borderScale);
  out.resize(9);
  for (int k = 0; k < 9; ++k) {
    SDL_Rect src = sourcePixels(s.src[k]);
    // The software renderer cuts a destination to whole pixels by truncation.
    bool stretchedX = int(s.dst[k].w) != src.w, stretchedY = int(s.dst[k].h) != src.h;
    bool repeatsX = sprite.pieceRepeats & (1u << (2 * k));
    bool repeatsY = sprite.pieceRepeats & (1u << (2 * k + 1));
    out[size_t(k)] = {s.dst[k],
                      scaledPictures_ || ((!stretchedX || repeatsX) && (!stretchedY || repeatsY))};
  }
}

void SdlRenderer2D::fillRect(const Rect& dst, Color color) {
  if (clipEmpty_ || color.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // Opaque fills need no blending, which the software renderer does much faster.
  SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, Color::toByte(color.r), Color::toByte(color.g),
                         Color::toByte(color.b), Color::toByte(color.a));
  SDL_FRect r{dst.x, dst.y, dst.w, dst.h};
  SDL_RenderFillRectF(renderer_, &r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer2D::pushClip(const Rect& rect) {
  Rect c = rect;
  if (!clips_.empty()) {
    const Rect& p = clips_.back();
    float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
    float x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
    c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clips_.push_back(c);
  applyClip();
}

void SdlRenderer2D::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer2D::applyClip() {
  if (clips_.empty()) {
    clipEmpty_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = clips_.back();
  int x0 = int(std::lround(c.x)), y0 = int(std::lround(c.y));
  int x1 = int(std::lround(c.x + c.w)), y1 = int(std::lround(c.y + c.h));
  // SDL treats an empty clip rectangle as no clipping at all; nothing may be drawn instead.
  clipEmpty_ = x1 <= x0 || y1 <= y0;
  if (clipEmpty_) return;
  SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &r);
}

// ---- text ----
TTF_Font* SdlRenderer2D::font(bool bold, int size) {
  auto key = std::make_pair(bold, size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  std::string_view data = fontBytes(bold && !fontSynthBold_);
  TTF_Font* f = nullptr;
  if (!data.empty()) {
    f = TTF_OpenFontRW(SDL_RWFromConstMem(data.data(), int(data.size())), 1, size);
    if (!f) Log::error(std::string("the font could not be opened: ") + TTF_GetError());
    if (f && bold && fontSynthBold_) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
  }
  fonts_[key] = f;
  return f;
}

const SdlRenderer2D::Layout& SdlRenderer2D::layout(const TextParams& p, float wrapWidth) {
  int size = std::max(1, int(std::lround(p.fontSize)));
  int wrap = wrapWidth > 0 ? int(std::lround(wrapWidth)) : 0;
  key_.clear();
  key_ += std::to_string(size);
  key_ += p.bold ? "b" : "r";
  key_ += p.richText ? "R" : "P";
  key_ += std::to_string(wrap);
  key_ += '|';
  key_ += std::to_string(std::lround(p.lineSpacing * 1000));
  key_ += '|';
  key_ += p.text;
  auto it = layouts_.find(key_);
  if (it != layouts_.end()) return it->second;

  TTF_Font* regular = font(false, size);
  float lineHeight = regular ? TTF_FontLineSkip(regular) * p.lineSpacing : size * p.lineSpacing;
  Layout lay = text::layOut(p.text, p.richText, p.bold, wrap, lineHeight,
                            [&](const std::string& run, bool bold) {
                              TTF_Font* f = font(bold, size);
                              int w = 0, h = 0;
                              if (f && !run.empty()) TTF_SizeUTF8(f, run.c_str(), &w, &h);
                              return float(w);
                            });
  lay.fontSize = size;
  lay.height = lay.lines.size() * lay.lineHeight;
  layoutBytes_ += key_.size() + sizeof(Layout) + 64;
  for (const Line& line : lay.lines) {
    layoutBytes_ += sizeof(Line);
    for (const Run& run : line.runs) layoutBytes_ += sizeof(Run) + run.text.size();
  }
  return layouts_.emplace(key_, std::move(lay)).first->second;
}

SdlRenderer2D::RunTexture* SdlRenderer2D::runTexture(const Run& run, int size) {
  key_.clear();
  key_ += std::to_string(size);
  key_ += run.bold ? "b|" : "r|";
  key_ += run.text;
  auto it = runTextures_.find(key_);
  if (it == runTextures_.end()) {
    RunTexture rt;
    if (TTF_Font* f = font(run.bold, size)) {
      // Rendered white; the colour comes from texture modulation when drawing.
      if (SDL_Surface* s =
              TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255})) {
        rt.texture = SDL_CreateTextureFromSurface(renderer_, s);
        rt.w = s->w;
        rt.h = s->h;
        rt.bytes = size_t(s->w) * size_t(s->h) * 4;
        SDL_FreeSurface(s);
        if (rt.texture) SDL_SetTextureBlendMode(rt.texture, SDL_BLENDMODE_BLEND);
      }
    }
    textureBytes_ += rt.bytes;
    it = runTextures_.emplace(key_, rt).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture ? &it->second : nullptr;
}

void SdlRenderer2D::drawText(const TextParams& p) {
  if (clipEmpty_ || p.color.a <= 0 || p.text.empty() || !hasFont()) return;
  float wrapWidth = p.wrap ? p.box.w : 0;
  const Layout& lay = layout(p, wrapWidth);
  int h = static_cast<int>(p.align) % 3, v = static_cast<int>(p.align) / 3;
  float y = p.box.y + (p.box.h - lay.height) * (v * 0.5f);
  for (const Line& line : lay.lines) {
    float x = p.box.x + (p.box.w - line.width) * (h * 0.5f);
    for (const Run& run : line.runs) {
      RunTexture* rt = runTexture(run, lay.fontSize);
      if (!rt) continue;
      Color c = run.hasColor ? Color{run.color.r, run.color.g, run.color.b, run.color.a * p.color.a}
                             : p.color;
      copy(rt->texture, {0, 0, float(rt->w), float(rt->h)},
           {std::round(x + run.x), std::round(y), float(rt->w), float(rt->h)}, c);
    }
    y += lay.lineHeight;
  }
}

std::optional<Rect> SdlRenderer2D::textBounds(const TextParams& p) {
  if (p.color.a <= 0 || p.text.empty() || !hasFont()) return Rect{};
  // The same placement as drawText, run by run.
  float wrapWidth = p.wrap ? p.box.w : 0;
  const Layout& lay = layout(p, wrapWidth);
  int h = static_cast<int>(p.align) % 3, v = static_cast<int>(p.align) / 3;
  float y = p.box.y + (p.box.h - lay.height) * (v * 0.5f);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Line& line : lay.lines) {
    float x = p.box.x + (p.box.w - line.width) * (h * 0.5f);
    for (const Run& run : line.runs) {
      RunTexture* rt = runTexture(run, lay.fontSize);
      if (!rt) continue;
      float rx = std::round(x + run.x), ry = std::round(y);
      if (!any) {
        x0 = rx, y0 = ry, x1 = rx + rt->w, y1 = ry + rt->h;
        any = true;
      }
      x0 = std::min(x0, rx);
      y0 = std::min(y0, ry);
      x1 = std::max(x1, rx + rt->w);
      y1 = std::max(y1, ry + rt->h);
    }
    y += lay.lineHeight;
  }
  return any ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

Vec2 SdlRenderer2D::measureText(const TextParams& p, float maxWidth) {
  if (p.text.empty() || !hasFont()) return {};
  const Layout& lay = layout(p, maxWidth);
  return {lay.width, lay.height};
}

void SdlRenderer2D::dropScaledPicturesNotDrawn() {
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->second.lastUsed == frame_) {
      ++it;
      continue;
    }
    SDL_DestroyTexture(it->second.texture);
    scaledBytes_ -= it->second.bytes;
    it = scaled_.erase(it);
  }
}

void SdlRenderer2D::trimCaches() {
  // Scaled pictures not drawn for a while go; beyond the bound, the least recently drawn.
  if (!scaled_.empty() && (frame_ % 60 == 0 || scaledBytes_ > kMaxScaledBytes)) {
    std::vector<std::pair<uint64_t, ScaledKey>> old;
    for (auto& [key, pic] : scaled_)
      if (pic.lastUsed < frame_) old.push_back({pic.lastUsed, key});
    std::sort(old.begin(), old.end(), [](auto& a, auto& b) { return a.first < b.first; });
    const size_t target = scaledBytes_ > kMaxScaledBytes ? kMaxScaledBytes / 2 : scaledBytes_;
    for (auto& [used, key] : old) {
      if (frame_ - used < kTextureKeepFrames && scaledBytes_ <= target) break;
      auto it = scaled_.find(key);
      SDL_DestroyTexture(it->second.texture);
      scaledBytes_ -= it->second.bytes;
      scaled_.erase(it);
    }
  }
  auto drop = [&](RunTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    textureBytes_ -= t.bytes;
  };
  if (runTextures_.size() > kMaxCachedTextures) {
    for (auto it = runTextures_.begin(); it != runTextures_.end();) {
      if (frame_ - it->second.lastUsed < kTextureKeepFrames) {
        ++it;
        continue;
      }
      drop(it->second);
      it = runTextures_.erase(it);
    }
  }
  // A text that changes every frame (typing) makes a new texture each time: the cache is
  // bounded by the bytes it holds, the least recently drawn going first.
  if (textureBytes_ > kMaxTextureBytes) {
    std::vector<std::pair<uint64_t, const std::string*>> old;
    for (auto& [key, t] : runTextures_)
      if (t.lastUsed < frame_) old.push_back({t.lastUsed, &key});
    std::sort(old.begin(), old.end());
    size_t target = kMaxTextureBytes / 2;  // room for a while before the next trim
    std::vector<std::string> gone;
    for (auto& [used, key] : old) {
      if (textureBytes_ <= target) break;
      auto it = runTextures_.find(*key);
      drop(it->second);
      gone.push_back(*key);
    }
    for (const std::string& key : gone) runTextures_.erase(key);
  }
  // Layouts are small, but their keys hold the whole text.
  if (layouts_.size() > 4 * kMaxCachedTextures || layoutBytes_ > kMaxLayoutBytes) {
    layouts_.clear();
    layoutBytes_ = 0;
  }
}

}  // namespace eng
