// Engine benchmarks: finding objects by name, and whole frames of a busy scene at the canvas's
// full 1080 x 1920 resolution (headless, software renderer) beside a bare SDL loop that draws
// the same textures at the same places with SDL_RenderCopy.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <random>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/render/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"

namespace {

using namespace eng;

constexpr int kSprites = 2000;
constexpr int kUiImages = 250;
constexpr int kUiTexts = 250;

test::HeadlessApp& app() {
  static auto* a = new test::HeadlessApp({.width = 1080, .height = 1920, .assetDir = {}});
  return *a;
}

// ---- find by name ----
void BM_FindByName_5000Objects(benchmark::State& state) {
  app().loadScene("Find", [](Scene& s) {
    // 50 groups of 100: the last object is found after visiting all the others.
    for (int g = 0; g < 50; ++g) {
      auto& group = s.createRoot("Group" + std::to_string(g));
      for (int i = 0; i < 99; ++i) group.addChild("Item" + std::to_string(g * 100 + i));
    }
  });
  for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("Item4998"));
}
BENCHMARK(BM_FindByName_5000Objects);

// ---- the busy frame ----
struct BusyScene {
  std::vector<const Sprite*> worldSprites;  // small props scattered over the canvas
  std::vector<GameObject*> movers;
};

std::vector<const Sprite*> pickSprites(const char* prefix) {
  std::vector<const Sprite*> out;
  for (auto& [name, s] : Atlas::instance().sprites())
    if (name.rfind(prefix, 0) == 0 && s.rect.w > 8 && s.rect.h > 8) out.push_back(&s);
  return out;
}

BusyScene buildBusy(Scene& s) {
  BusyScene b;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-5, 5), y(-9, 9), c(0.5f, 1);
  auto props = pickSprites("Sticker");
  if (props.empty()) props = pickSprites("");
  auto& world = s.createRoot("World");
  for (int i = 0; i < kSprites; ++i) {
    const Sprite* sp = props[i % props.size()];
    auto& o = world.addChild("Prop" + std::to_string(i));
    o.transform().localPosition = {x(rng), y(rng), 0};
    // About 64 window pixels across, like an icon or a sticker on the board.
    float scale = 0.64f / std::max(sp->worldSize().x, sp->worldSize().y);
    o.transform().localScale = {scale, scale, 1};
    auto& sr = o.addComponent<SpriteRenderer>();
    sr.sprite = sp;
    sr.color = {c(rng), c(rng), c(rng), 1};
    sr.sortingOrder = i % 7;
    b.movers.push_back(&o);
  }
  auto& canvasObj = s.createRoot("Canvas");
  Canvas::makeScreen(canvasObj);
  auto icons = pickSprites("ui_btn");
  if (icons.empty()) icons = props;
  for (int i = 0; i < kUiImages + kUiTexts; ++i) {
    int col = i % 10, row = i / 10;
    auto& o = canvasObj.addChild("Ui" + std::to_string(i));
    auto& rt = o.addComponent<RectTransform>();
    rt.place({0, 1}, {54.0f + col * 108, -20.0f - row * 38}, {100, 34});
    if (i % 2 == 0) {
      o.addComponent<Image>().setSprite(icons[i % icons.size()]);
    } else {
      auto& t = o.addComponent<Text>();
      t.setText("항목 " + std::to_string(i));
      t.fontSize = 24;
      t.alignment = TextAnchor::MiddleCenter;
    }
  }
  return b;
}

BusyScene& busy() {
  static BusyScene scene;
  static bool built = false;
  if (!built) {
    app().loadScene("Busy", [](Scene& s) { scene = buildBusy(s); });
    app().frames(3);
    built = true;
  }
  return scene;
}

// One frame in which something moved, so that all of it is drawn.
void engineFrame(BusyScene& b, int i) {
  GameObject* o = b.movers[i % b.movers.size()];
  o->transform().localPosition.x += (i & 1) ? 0.01f : -0.01f;
  app().frames(1);
}

// The bare loop: the same textures at the same places, straight SDL_RenderCopy calls.
struct BareLoop {
  SDL_Renderer* r = nullptr;
  std::vector<SDL_Texture*> pages;
  struct Copy {
    SDL_Texture* tex;
    SDL_Rect src;
    SDL_FRect dst;
    SDL_Color tint;
  };
  std::vector<Copy> copies;

  explicit BareLoop(SDL_Renderer* renderer) : r(renderer) {
    for (auto& page : Atlas::instance().pages())
      pages.push_back(IMG_LoadTexture(r, (Atlas::instance().dir() / page).c_str()));
    collectCopies();
  }
  ~BareLoop() {
    for (auto* t : pages) SDL_DestroyTexture(t);
    for (auto* t : textTextures) SDL_DestroyTexture(t);
  }
  void frame() {
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    for (const Copy& c : copies) {
      SDL_SetTextureColorMod(c.tex, c.tint.r, c.tint.g, c.tint.b);
      SDL_SetTextureAlphaMod(c.tex, c.tint.a);
      SDL_RenderCopyF(r, c.tex, &c.src, &c.dst);
    }
    SDL_RenderPresent(r);
  }

  std::vector<SDL_Texture*> textTextures;
  void collectCopies();
};

// Every sprite, image and text where the engine draws it, with the same tint; the texts are
// rendered once up front, as a hand-written loop would.
void BareLoop::collectCopies() {
  BareLoop& loop = *this;
  auto u8 = [](float v) { return Uint8(Color::toByte(v)); };
  for (GameObject* o : busy().movers) {
    auto* sr = o->getComponent<SpriteRenderer>();
    Rect d = sr->windowRect();
    const Rect& s = sr->sprite->rect;
    loop.copies.push_back({loop.pages[sr->sprite->page],
                           {int(s.x), int(s.y), int(s.w), int(s.h)},
                           {d.x, d.y, d.w, d.h},
                           {u8(sr->color.r), u8(sr->color.g), u8(sr->color.b), 255}});
  }
  TTF_Font* font = TTF_OpenFont(Assets::path("font.ttf").c_str(), 24);
  for (auto* img : GameObject::Find("Canvas")->getComponentsInChildren<Graphic>()) {
    Rect d = img->rectTransform()->windowRect();
    if (auto* image = dynamic_cast<Image*>(img)) {
      const Rect& s = image->sprite()->rect;
      loop.copies.push_back({loop.pages[image->sprite()->page],
                             {int(s.x), int(s.y), int(s.w), int(s.h)},
                             {d.x, d.y, d.w, d.h},
                             {255, 255, 255, 255}});
    } else if (auto* text = dynamic_cast<Text*>(img); text && font) {
      SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text->text().c_str(), {255, 255, 255, 255});
      SDL_Texture* tex = SDL_CreateTextureFromSurface(loop.r, surf);
      loop.textTextures.push_back(tex);
      loop.copies.push_back(
          {tex,
           {0, 0, surf->w, surf->h},
           {d.x + (d.w - surf->w) / 2, d.y + (d.h - surf->h) / 2, float(surf->w), float(surf->h)},
           {0, 0, 0, 255}});
      SDL_FreeSurface(surf);
    }
  }
  if (font) TTF_CloseFont(font);
}

BareLoop& bare() {
  static BareLoop* loop = new BareLoop(app().platform().renderer());
  return *loop;
}

void BM_Frame_2000Sprites_500Ui(benchmark::State& state) {
  BusyScene& b = busy();
  int i = 0;
  for (auto _ : state) engineFrame(b, i++);
}
BENCHMARK(BM_Frame_2000Sprites_500Ui)->Unit(benchmark::kMillisecond);

void BM_BareSdl_SameTextures(benchmark::State& state) {
  busy();
  BareLoop& loop = bare();
  for (auto _ : state) loop.frame();
}
BENCHMARK(BM_BareSdl_SameTextures)->Unit(benchmark::kMillisecond);

// Both, interleaved in one run so that they see the same machine state; reports the ratio.
void BM_EngineOverBareRatio(benchmark::State& state) {
  BusyScene& b = busy();
  BareLoop& loop = bare();
  using clock = std::chrono::steady_clock;
  double engineTime = 0, bareTime = 0;
  int i = 0;
  for (auto _ : state) {
    auto t0 = clock::now();
    engineFrame(b, i++);
    auto t1 = clock::now();
    loop.frame();
    auto t2 = clock::now();
    engineTime += std::chrono::duration<double>(t1 - t0).count();
    bareTime += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["engine_ms"] = engineTime * 1000 / std::max(1, i);
  state.counters["bare_ms"] = bareTime * 1000 / std::max(1, i);
  state.counters["ratio"] = bareTime > 0 ? engineTime / bareTime : 0;
}
BENCHMARK(BM_EngineOverBareRatio)->Unit(benchmark::kMillisecond);

// A frame in which nothing changed: recorded and compared, not drawn.
void BM_IdleFrame_2000Sprites_500Ui(benchmark::State& state) {
  busy();
  app().frames(2);
  for (auto _ : state) app().frames(1);
}
BENCHMARK(BM_IdleFrame_2000Sprites_500Ui)->Unit(benchmark::kMillisecond);

// Reading the screen and encoding it as PNG, as the game's capture does.
void BM_CaptureAndEncodePng(benchmark::State& state) {
  busy();
  for (auto _ : state) {
    auto img = ScreenCapture::readFrame();
    benchmark::DoNotOptimize(ScreenCapture::encodePng(*img));
  }
}
BENCHMARK(BM_CaptureAndEncodePng)->Unit(benchmark::kMillisecond);

// The floor of a capture: the pixels read straight from the renderer and written by libpng at
// level 1 with one fixed filter, with nothing around it.
std::vector<uint8_t> bareCapture() {
  SDL_Renderer* r = app().platform().renderer();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  std::vector<uint8_t> rgb(size_t(w) * h * 3), out;
  SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3);
  png_structp p = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(p);
  png_set_write_fn(
      p, &out,
      [](png_structp pp, png_bytep d, png_size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(pp));
        o->insert(o->end(), d, d + n);
      },
      nullptr);
  png_set_compression_level(p, 1);
  png_set_filter(p, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(p, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(p, info);
  for (int y = 0; y < h; ++y) png_write_row(p, rgb.data() + size_t(y) * w * 3);
  png_write_end(p, nullptr);
  png_destroy_write_struct(&p, &info);
  return out;
}

// A capture right after a frame that changed something, as the game's capture does it (the
// frame just drawn, read and written as PNG), beside the bare floor in the same run.
void BM_CaptureOverBareLibpng(benchmark::State& state) {
  BusyScene& b = busy();
  using clock = std::chrono::steady_clock;
  double game = 0, floor = 0;
  size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engineFrame(b, i++);
    state.ResumeTiming();
    auto t0 = clock::now();
    auto img = ScreenCapture::readFrame();
    bytes = ScreenCapture::encodePng(*img).size();
    auto t1 = clock::now();
    benchmark::DoNotOptimize(bareCapture());
    auto t2 = clock::now();
    game += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t2 - t1).count();
  }
  state.counters["game_ms"] = game * 1000 / std::max(1, i);
  state.counters["bare_ms"] = floor * 1000 / std::max(1, i);
  state.counters["ratio"] = floor > 0 ? game / floor : 0;
  state.counters["png_bytes"] = double(bytes);
}
BENCHMARK(BM_CaptureOverBareLibpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
