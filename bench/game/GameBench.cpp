// The game scene at the canvas's full 1080 x 1920: its start-up in a warm process (build plus
// the dressing room's start), frames while the player dresses the figure, and a tap on an item
// beside a bare SDL replay of the same draw calls, and a clean picture of the look.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "bench/game/BenchApp.h"
#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/render/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Viewport.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/LookPicture.h"
#include "game/Scripts/Outfit.h"
#include "game/Scripts/System/DataController.h"
#include "game/Scripts/System/TextInput.h"
#include "game/Scripts/girl2.h"

using namespace eng;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

using bench::app;

girl2& dressingRoom(int settleFrames) {
  return bench::freshDressingRoom(settleFrames);
}

// Warm: the pages, fonts and caches of the process are already there.
void BM_GameSceneStartUp_Warm(benchmark::State& state) {
  auto& a = app();
  bench::forgetEarlierRooms();
  for (auto _ : state) {
    a.engine().loadSceneNow("GameScene");  // build and activate
    a.frames(1);                           // the start-up of every component, one drawn frame
  }
}
BENCHMARK(BM_GameSceneStartUp_Warm)->Unit(benchmark::kMillisecond);

// The start of a run's game scene with a closet of N saved slots, each with 20 stickers: the
// save file read at the record's first access (and written back), the scene built, the
// dressing room's start-up with the preview figures of the saved slots. Warm, as above.
void BM_GameSceneStartUpWithCloset_Warm(benchmark::State& state) {
  auto& a = app();
  bench::forgetEarlierRooms();
  lumi::DataController& store = lumi::DataController::Instance();
  lumi::GameData& data = store.gameData();
  data = lumi::GameData{};
  data.colorPaletteRecovery = 1;
  for (int i = 0; i < state.range(0); ++i) {
    lumi::Outfit o;
    o.hairFint = o.hairBint = o.hairSint = o.hairEint = o.dressint = o.shirtint = o.skirtint =
        i % 5;
    o.hatint = o.eyesint = o.blushint = o.outerwearint = i % 4;
    o.colors[lumi::kHair] = {-1, Color{0.25f, 0.5f, 0.75f, 1}};
    o.colors[lumi::kShirt] = {i % 43};
    o.SkirtSortingOrderint = i % 2 ? 35 : 30;
    for (int k = 0; k < 20; ++k)
      o.stickers.push_back({k % 10, {k * 0.37f - 3.1f, 2.5f - k * 0.29f, 0}});
    lumi::WriteClosetSlot(data, i, o);
    data.closetSaveDate[static_cast<size_t>(i)] = "24/05/17";
  }
  store.SaveGameData();
  for (auto _ : state) {
    store._gameData.reset();               // a new run reads the save file
    a.engine().loadSceneNow("GameScene");  // build and activate
    a.frames(1);                           // the start-up of every component, one drawn frame
  }
}
BENCHMARK(BM_GameSceneStartUpWithCloset_Warm)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

// A frame in which an item is put on: the handler runs, the figure is drawn again.
void BM_DressingFrame(benchmark::State& state) {
  girl2& g = dressingRoom(2);
  size_t k = 0;
  for (auto _ : state) {
    Toggle* t = g.allhair_F[1 + k % (g.allhair_F.size() - 1)];
    ++k;
    EventSystem::current()->SetSelectedGameObject(&t->gameObject());
    t->setIsOn(true);
    app().frames(1);
  }
}
BENCHMARK(BM_DressingFrame)->Unit(benchmark::kMillisecond);

// A frame with nothing changing on the dressing screen.
void BM_StillDressingFrame(benchmark::State& state) {
  dressingRoom(3);
  for (auto _ : state) app().frames(1);
}
BENCHMARK(BM_StillDressingFrame)->Unit(benchmark::kMillisecond);

// A line of /proc/self/status in bytes (Linux): "VmHWM:" the peak resident memory so far,
// "VmRSS:" the resident memory now.
double statusBytes(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) * 1024;
  return 0;
}
double peakResidentBytes() { return statusBytes("VmHWM:"); }

// A still frame of the dressing screen with 500 stickers spread over the picture: nothing
// changes, but the trigger contacts of all of them are stepped (a fixed step falls in most
// frames).
void BM_StillFrameWith500Stickers(benchmark::State& state) {
  auto& a = app();
  girl2* g = &dressingRoom(2);
  GameObject* grid = g->StickerGrid;
  for (int i = 0; i < 500; ++i) {
    EventSystem::current()->SetSelectedGameObject(grid->child(static_cast<size_t>(i % 10)));
    g->StickerOn();
    GameObject* s = g->stickerParent->child(g->stickerParent->childCount() - 1);
    s->transform().setPosition({-4.5f + (i % 25) * 0.375f, -3.0f + (i / 25) * 0.45f, 0});
  }
  a.frames(3);
  for (auto _ : state) a.frames(1);
  state.counters["stickers"] = static_cast<double>(g->stickerParent->childCount());
}
BENCHMARK(BM_StillFrameWith500Stickers)->Unit(benchmark::kMillisecond);

// A frame of the dressing screen with N speech balloons placed in a crowd over the picture:
// each carries a text and a trigger area, so both the text drawing and the contacts between
// many touching areas are in it.
void BM_FrameWithBalloons(benchmark::State& state) {
  auto& a = app();
  girl2* g = &dressingRoom(2);
  GameObject* grid =
      ScriptRunner::resolve("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid", nullptr);
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; grid && i < count; ++i) {
    EventSystem::current()->SetSelectedGameObject(
        grid->child(static_cast<size_t>(i) % grid->childCount()));
    g->BalloonOn();
    GameObject* b = g->BalloonParent->child(g->BalloonParent->childCount() - 1);
    b->transform().setPosition({-4.0f + (i % 10) * 0.8f, -3.0f + (i / 10) * 0.3f, 0});
  }
  a.frames(3);
  // Moving: one balloon is carried a little every frame (as a drag does), so the frame is
  // drawn and the contacts of a moved area are worked out again; still: nothing changes.
  const bool moving = state.range(1) != 0;
  GameObject* carried =
      g->BalloonParent && g->BalloonParent->childCount() ? g->BalloonParent->child(0) : nullptr;
  int step = 0;
  for (auto _ : state) {
    if (moving && carried)
      carried->transform().setPosition({-4.0f + 0.01f * static_cast<float>(step++ % 400), 0, 0});
    a.frames(1);
  }
  state.counters["balloons"] =
      g->BalloonParent ? static_cast<double>(g->BalloonParent->childCount()) : 0;
}
BENCHMARK(BM_FrameWithBalloons)
    ->ArgsProduct({{1, 50, 100, 200}, {0, 1}})
    ->ArgNames({"balloons", "moving"})
    ->Unit(benchmark::kMillisecond);

// 2,000 letters typed into a balloon one at a time, one frame each, with the letter limit
// lifted so that the keyboard bar and the text cache see the whole text: the counter is how
// far the process's peak memory rose above what the game had needed before.
void BM_TypingTwoThousandLettersPeakMemory(benchmark::State& state) {
  auto& a = app();
  for (auto _ : state) {
    girl2* g = &dressingRoom(2);
    GameObject* list = ScriptRunner::resolve("Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid", nullptr);
    EventSystem::current()->SetSelectedGameObject(list ? list->child(0) : nullptr);
    g->BalloonOn();
    a.frames(1);
    GameObject* balloon = g->BalloonParent->child(0);
    EventSystem::current()->SetSelectedGameObject(balloon);
    GameObject::Find("TextInput")->getComponent<TextInput>()->BallonClick();
    auto kb = TouchScreenKeyboard::visibleKeyboard();
    kb->characterLimit = 0;
    a.frames(2);
    double before = peakResidentBytes(), residentBefore = statusBytes("VmRSS:");
    const char* letters[] = {"가", "나", "다", "W", "m", " ", "루", "미"};
    for (int i = 0; i < 2000; ++i) {
      InputEvent e;
      e.kind = InputEvent::Kind::Text;
      e.text = letters[i % 8];
      Input::queue(std::move(e));
      a.frames(1);
    }
    state.counters["game_peak_MB"] = before / (1 << 20);
    state.counters["peak_rise_MB"] = (peakResidentBytes() - before) / (1 << 20);
    state.counters["resident_rise_MB"] = (statusBytes("VmRSS:") - residentBefore) / (1 << 20);
    state.counters["letters"] = TouchScreenKeyboard::letterCount(kb->text);
    kb->close();
  }
}
BENCHMARK(BM_TypingTwoThousandLettersPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- a tap on an item beside a bare replay ----

// Draws a recorded frame with plain SDL calls, as a hand-written loop would: every sprite a
// stretched, tinted copy, every nine-slice nine copies, every text one texture made up front,
// the whole frame every time. It draws into a texture of its own so that the game's screen
// stays as the game left it.
class BareReplay final : public Renderer2D {
 public:
  explicit BareReplay(SDL_Renderer* r) : r_(r) {
    preparer_.owner = this;
    for (auto& page : Atlas::instance().pages())
      pages_.push_back(IMG_LoadTexture(r_, (Atlas::instance().dir() / page).c_str()));
    for (SDL_Texture* t : pages_) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    target_ =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
  }
  ~BareReplay() override {
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
    for (auto& [k, t] : texts_) SDL_DestroyTexture(t.tex);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    SDL_DestroyTexture(target_);
  }
  // Texts are rendered here, outside the timed part.
  void prepare(const DrawList& list) { list.replay(preparer_); }
  void frame(const DrawList& list) {
    SDL_SetRenderTarget(r_, target_);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    list.replay(*this);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderTarget(r_, nullptr);
  }
  // Only where the frame differs from the one the target shows, as a bare renderer that
  // knows what changed would draw it: each area cleared, then what paints in it, clipped.
  void frame(const DrawList& list, const std::vector<Rect>& areas) {
    SDL_SetRenderTarget(r_, target_);
    for (const Rect& area : areas) {
      fillRect(area, Color::black());
      list.replayArea(*this, area);
    }
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderTarget(r_, nullptr);
  }

  int width() const override { return kWidth; }
  int height() const override { return kHeight; }
  void drawSprite(const Sprite& s, const Rect& dst, Color tint, const Rect* src) override {
    Rect sr = s.rect;
    if (src)
      sr = {s.rect.x + src->x * s.rect.w, s.rect.y + src->y * s.rect.h, src->w * s.rect.w,
            src->h * s.rect.h};
    copy(pages_[s.page], sr, dst, tint);
  }
  void drawSpriteSliced(const Sprite& s, const Rect& dst, Color tint, float k) override {
    const Rect& r = s.rect;
    float l = s.border[0], t = s.border[1], rt = s.border[2], b = s.border[3];
    float sx[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
    float sy[4] = {r.y, r.y + t, r.y + r.h - b, r.y + r.h};
    float dx[4] = {dst.x, dst.x + l * k, dst.x + dst.w - rt * k, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + t * k, dst.y + dst.h - b * k, dst.y + dst.h};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        copy(pages_[s.page], {sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]},
             {dx[i], dy[j], dx[i + 1] - dx[i], dy[j + 1] - dy[j]}, tint);
  }
  void fillRect(const Rect& d, Color c) override {
    SDL_SetRenderDrawBlendMode(r_, c.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b),
                           Color::toByte(c.a));
    SDL_FRect f{d.x, d.y, d.w, d.h};
    SDL_RenderFillRectF(r_, &f);
  }
  void drawText(const TextParams& p) override {
    auto it = texts_.find(key(p));
    if (it == texts_.end() || !it->second.tex) return;
    const TextTexture& t = it->second;
    int h = int(p.align) % 3, v = int(p.align) / 3;
    copy(t.tex, {0, 0, float(t.w), float(t.h)},
         {p.box.x + (p.box.w - t.w) * h * 0.5f, p.box.y + (p.box.h - t.h) * v * 0.5f, float(t.w),
          float(t.h)},
         p.color);
  }
  Vec2 measureText(const TextParams&, float) override { return {}; }
  void pushClip(const Rect& rect) override {
    Rect c = rect;  // inside the clip already in force
    if (!clips_.empty()) {
      const Rect& p = clips_.back();
      float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
      float x1 = std::min(c.x + c.w, p.x + p.w), y1 = std::min(c.y + c.h, p.y + p.h);
      c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
    applyClip();
  }
  void popClip() override {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
  }

 private:
  struct TextTexture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  // Makes the text textures a list needs.
  struct Preparer final : Renderer2D {
    BareReplay* owner = nullptr;
    int width() const override { return kWidth; }
    int height() const override { return kHeight; }
    void drawSprite(const Sprite&, const Rect&, Color, const Rect*) override {}
    void drawSpriteSliced(const Sprite&, const Rect&, Color, float) override {}
    void fillRect(const Rect&, Color) override {}
    void drawText(const TextParams& p) override { owner->makeText(p); }
    Vec2 measureText(const TextParams&, float) override { return {}; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
  };

  static std::string key(const TextParams& p) {
    return std::to_string(int(p.fontSize)) + (p.bold ? "b" : "r") + std::string(p.text);
  }
  void makeText(const TextParams& p) {
    std::string k = key(p);
    if (texts_.count(k)) return;
    TextTexture t;
    int size = std::max(1, int(p.fontSize));
    TTF_Font*& f = fonts_[size];
    if (!f) f = TTF_OpenFont(Assets::path("font.ttf").c_str(), size);
    if (f && !p.text.empty()) {
      std::string s(p.text);
      if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), {255, 255, 255, 255})) {
        t.tex = SDL_CreateTextureFromSurface(r_, surf);
        t.w = surf->w;
        t.h = surf->h;
        SDL_FreeSurface(surf);
      }
    }
    texts_[k] = t;
  }
  void copy(SDL_Texture* tex, const Rect& s, const Rect& d, Color c) {
    if (!tex) return;
    SDL_SetTextureColorMod(tex, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b));
    SDL_SetTextureAlphaMod(tex, Color::toByte(c.a));
    SDL_Rect sr{int(s.x), int(s.y), std::max(1, int(s.w)), std::max(1, int(s.h))};
    SDL_FRect dr{std::min(d.x, d.x + d.w), std::min(d.y, d.y + d.h), std::abs(d.w), std::abs(d.h)};
    int flip = (d.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (d.h < 0 ? SDL_FLIP_VERTICAL : 0);
    if (flip)
      SDL_RenderCopyExF(r_, tex, &sr, &dr, 0, nullptr, SDL_RendererFlip(flip));
    else
      SDL_RenderCopyF(r_, tex, &sr, &dr);
  }
  void applyClip() {
    if (clips_.empty()) {
      SDL_RenderSetClipRect(r_, nullptr);
      return;
    }
    const Rect& c = clips_.back();
    SDL_Rect r{int(c.x), int(c.y), std::max(1, int(c.w)), std::max(1, int(c.h))};
    SDL_RenderSetClipRect(r_, &r);
  }

  SDL_Renderer* r_;
  SDL_Texture* target_ = nullptr;
  std::vector<SDL_Texture*> pages_;
  std::vector<Rect> clips_;
  std::map<std::string, TextTexture> texts_;
  std::map<int, TTF_Font*> fonts_;
  Preparer preparer_;
};

// The middle of an object's rectangle in canvas units (origin bottom-left).
Vec2 canvasPoint(GameObject& o) {
  Rect w = o.getComponent<RectTransform>()->windowRect();
  return Viewport::windowToCanvas({w.x + w.w / 2, w.y + w.h / 2});
}

// The player taps dress after dress in the open dress list: the press shows on the item, the
// release puts the dress on. Each tap's two frames are timed in the game and, from the same
// draw lists, in the bare replay, which redraws only where the frame changed (the areas the
// game's own frame redraws, worked out before its clock starts), as a bare loop that knows
// what it changed would.
void BM_DressingTapOverBareReplay(benchmark::State& state) {
  auto& a = app();
  girl2& g = dressingRoom(2);
  a.click(canvasPoint(*GameObject::Find("menu11")));
  a.frames(2);
  std::vector<Vec2> items;
  for (Toggle* t : g.alldresses) items.push_back(canvasPoint(t->gameObject()));
  items.resize(std::min<size_t>(items.size(), 5));  // the first row: all on screen
  static BareReplay* bare = new BareReplay(a.platform().renderer());
  SdlRenderer2D* measurer = &SdlFrame::current()->renderer2D();
  DrawList list, shown;  // this frame, and the one the bare target shows
  FrameRenderer::record(a.engine(), shown, kWidth, kHeight, measurer);
  bare->prepare(shown);
  bare->frame(shown);
  using clock = std::chrono::steady_clock;
  double game = 0, floor = 0;
  size_t k = 0;
  auto timedFrame = [&](auto input) {
    auto t0 = clock::now();
    input();
    a.frames(1);
    auto t1 = clock::now();
    FrameRenderer::record(a.engine(), list, kWidth, kHeight, measurer);
    bare->prepare(list);
    std::vector<Rect> areas = list.changedAreas(shown);
    list.growAreas(areas);
    const bool whole = areas.size() == 1 && areas[0].w >= kWidth && areas[0].h >= kHeight;
    auto t2 = clock::now();
    if (whole)
      bare->frame(list);
    else
      bare->frame(list, areas);
    auto t3 = clock::now();
    shown.swap(list);
    game += std::chrono::duration<double>(t1 - t0).count();
    floor += std::chrono::duration<double>(t3 - t2).count();
  };
  for (auto _ : state) {
    Vec2 p = items[k++ % items.size()];
    timedFrame([&] { a.pointerDown(p); });
    timedFrame([&] { a.pointerUp(p); });
  }
  double n = std::max<double>(1, double(k));
  state.counters["game_ms"] = game * 1000 / n;
  state.counters["bare_ms"] = floor * 1000 / n;
  state.counters["ratio"] = floor > 0 ? game / floor : 0;
}
BENCHMARK(BM_DressingTapOverBareReplay)->Unit(benchmark::kMillisecond);

// A clean picture of the look drawn off-screen, with the background, at 1x and 2x; and its
// PNG encoding.
void BM_LookPicture(benchmark::State& state) {
  dressingRoom(3);
  auto* picture = GameObject::Find("LookPicture")->getComponent<LookPicture>();
  picture->scale = int(state.range(0));
  picture->withBackground = true;
  for (auto _ : state) benchmark::DoNotOptimize(picture->DrawLook());
}
BENCHMARK(BM_LookPicture)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_LookPictureEncode(benchmark::State& state) {
  dressingRoom(3);
  auto* picture = GameObject::Find("LookPicture")->getComponent<LookPicture>();
  picture->scale = int(state.range(0));
  picture->withBackground = false;
  std::optional<RgbaImage> img = picture->DrawLook();
  for (auto _ : state) benchmark::DoNotOptimize(encodePngRgba(*img));
}
BENCHMARK(BM_LookPictureEncode)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
