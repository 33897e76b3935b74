#pragma once
// The floor beside the game's own frames: the same draw calls replayed with plain SDL.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/core/Engine.h"
#include "engine/render/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"

namespace bench {

using eng::Assets;
using eng::Atlas;
using eng::Color;
using eng::DrawList;
using eng::Rect;
using eng::Renderer2D;
using eng::Sprite;
using eng::TextParams;
using eng::Vec2;

// Draws a recorded frame with plain SDL calls, as a hand-written loop would: every sprite a
// stretched, tinted copy, every nine-slice nine copies, every text one texture made up front,
// the whole frame, or only the areas where it differs from the frame before. It draws into a
// texture of its own so that the game's screen stays as the game left it.
class BareReplay final : public Renderer2D {
 public:
  explicit BareReplay(SDL_Renderer* r) : r_(r) {
    SDL_GetRendererOutputSize(r_, &width_, &height_);
    preparer_.owner = this;
    for (auto& page : Atlas::instance().pages())
      pages_.push_back(IMG_LoadTexture(r_, (Atlas::instance().dir() / page).c_str()));
    for (SDL_Texture* t : pages_) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    target_ =
        SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width_, height_);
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

  int width() const override { return width_; }
  int height() const override { return height_; }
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
    int width() const override { return owner->width_; }
    int height() const override { return owner->height_; }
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
  int width_ = 0, height_ = 0;
  SDL_Texture* target_ = nullptr;
  std::vector<SDL_Texture*> pages_;
  std::vector<Rect> clips_;
  std::map<std::string, TextTexture> texts_;
  std::map<int, TTF_Font*> fonts_;
  Preparer preparer_;
};

// The frames the game has just drawn, each replayed by a BareReplay only where it differs
// from the one before, as the game's own frame redraws it (the areas are worked out before
// the replay's clock starts): what a bare loop that knows what it changed would draw.
class BareFloor {
 public:
  explicit BareFloor(eng::Engine& engine, SDL_Renderer* r) : engine_(engine), replay_(r) {
    record(shown_);
    replay_.prepare(shown_);
    replay_.frame(shown_);
  }
  // The bare replay of the frame on the game's screen now, in milliseconds.
  double frame() {
    record(list_);
    replay_.prepare(list_);
    std::vector<Rect> areas = list_.changedAreas(shown_);
    list_.growAreas(areas);
    const bool whole = areas.size() == 1 && areas[0].w >= float(replay_.width()) &&
                       areas[0].h >= float(replay_.height());
    auto t0 = std::chrono::steady_clock::now();
    if (whole)
      replay_.frame(list_);
    else
      replay_.frame(list_, areas);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    shown_.swap(list_);
    return ms;
  }

 private:
  void record(DrawList& list) {
    eng::FrameRenderer::record(engine_, list, replay_.width(), replay_.height(),
                               &eng::SdlFrame::current()->renderer2D());
  }
  eng::Engine& engine_;
  BareReplay replay_;
  DrawList list_, shown_;  // this frame, and the one the bare target shows
};

}  // namespace bench
