/*
 * Draws the finished look into an image of its own and saves it to the gallery album. Awake loads
 * the player's options and the setters store them again. SavePicture drives the rest: DrawLook
 * asks lookArea for the rectangle to show, renders the objects that part() lets through, and the
 * result goes to the gallery under a time-stamped name. Background and decoration options have to
 * be honoured in the bounds, the filter and the denser redraw alike.
 */
#include "game/Scripts/LookPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Viewport.h"
#include "game/Scripts/PictureArt.h"
#include "game/Scripts/Screenshot.h"
#include "game/Scripts/Toast.h"

using namespace eng;

namespace {

// Grows `box` by every shown sprite under obj.
void addBounds(const GameObject& obj, bool& any, float& x0, float& y0, float& x1, float& y1) {
  // An inactive object ends the walk here, so its children are skipped along with it.
  if (!obj.activeInHierarchy()) return;
  for (auto& c : obj.components()) {
    auto* r = dynamic_cast<const SpriteRenderer*>(c.get());
    if (!r || !r->isActiveAndEnabled() || !r->sprite || r->color.a <= 0) continue;
    Rect b = r->worldBounds();
    if (b.w <= 0 || b.h <= 0) continue;
    // The first box replaces the zeros; merging with them would stretch the bounds to the world
    // origin.
    if (!any) {
      x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
      any = true;
    } else {
      x0 = std::min(x0, b.x), y0 = std::min(y0, b.y);
      x1 = std::max(x1, b.x + b.w), y1 = std::max(y1, b.y + b.h);
    }
  }
  for (auto& ch : obj.children()) addBounds(*ch, any, x0, y0, x1, y1);
}

}  // namespace

void LookPicture::Awake() {
  Prefs& p = Prefs::instance();
  withBackground = p.getInt(kPrefBackground, 1) != 0;
  withDecorations = p.getInt(kPrefDecorations, 1) != 0;
  // A stored value other than 2 falls back to 1, the same rule SetScale applies.
  scale = p.getInt(kPrefScale, 1) == 2 ? 2 : 1;
}

void LookPicture::remember() const {
  Prefs& p = Prefs::instance();
  p.setInt(kPrefBackground, withBackground ? 1 : 0);
  p.setInt(kPrefDecorations, withDecorations ? 1 : 0);
  p.setInt(kPrefScale, scale);
  p.save();
}

void LookPicture::SetBackground(bool on) {
  withBackground = on;
  remember();
}
void LookPicture::SetDecorations(bool on) {
  withDecorations = on;
  remember();
}
void LookPicture::SetScale(int s) {
  scale = s == 2 ? 2 : 1;
  remember();
}

Rect LookPicture::lookArea() const {
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The background is left out of the bounds: it fills the picture but does not size it.
  if (figure) addBounds(*figure, any, x0, y0, x1, y1);
  if (withDecorations) {
    if (stickers) addBounds(*stickers, any, x0, y0, x1, y1);
    if (balloons) addBounds(*balloons, any, x0, y0, x1, y1);
  }
  if (!any) return {};
  // The picture shows what the canvas shows, no further: on the canvas's 1x pixel grid
  // (whole canvas units), so that a 1x picture lines up pixel for pixel with the canvas.
  const float u = Viewport::kUnitsPerWorld;
  // World 0 lies at canvas (540, 960). Rounding goes outward so no part of the margin is cut. If a
  // world unit were 100 canvas units, x from -1.234 to 1.234 would become 386.6 to 693.4 with the
  // margin, hence 386 to 694, a width of 308.
  float cx0 = std::clamp(std::floor((x0 - kMargin) * u + 540.0f), 0.0f, Viewport::kCanvasWidth);
  float cx1 = std::clamp(std::ceil((x1 + kMargin) * u + 540.0f), 0.0f, Viewport::kCanvasWidth);
  float cy0 = std::clamp(std::floor((y0 - kMargin) * u + 960.0f), 0.0f, Viewport::kCanvasHeight);
  float cy1 = std::clamp(std::ceil((y1 + kMargin) * u + 960.0f), 0.0f, Viewport::kCanvasHeight);
  // A look wholly off one side has both edges clamped to the same value, which leaves no area.
  if (cx1 <= cx0 || cy1 <= cy0) return {};
  return {cx0, cy0, cx1 - cx0, cy1 - cy0};
}

bool LookPicture::part(const GameObject& obj) const {
  // Membership is decided by the topmost ancestor, so nested layers need no listing. A root
  // pointer left null matches nothing.
  const GameObject* root = &obj;
  while (root->parent()) root = root->parent();
  if (root == figure) return true;
  if (withBackground && (root == background || root == patterns)) return true;
  if (withDecorations && (root == stickers || root == balloons)) return true;
  return false;
}

std::optional<RgbaImage> LookPicture::DrawLook() const {
  Rect area = lookArea();
  if (area.w <= 0 || area.h <= 0) {
    Log::error("there is no look to draw");
    return std::nullopt;
  }
  // 1x is the canvas's own resolution: one pixel per canvas unit.
  int w = int(area.w) * scale, h = int(area.h) * scale;
  Color bg = withBackground ? Camera::main().backgroundColor : Color{0, 0, 0, 0};
#ifndef __EMSCRIPTEN__
  // Larger than the canvas, the look is drawn again at the picture's density rather than
  // enlarged from the atlas (the browser has no plugin to draw with: it enlarges).
  std::optional<PictureArt::Denser> denser;
  if (scale > 1) {
    // These roots follow the same options as part(), so what is prepared matches what gets drawn.
    std::vector<GameObject*> roots{figure};
    if (withBackground) roots.insert(roots.end(), {background, patterns});
    if (withDecorations) roots.insert(roots.end(), {stickers, balloons});
    // Kept in the variable outside this block so that it lives until the drawing below returns.
    denser.emplace(PictureArt::instance().denser(roots, float(scale) * Viewport::kUnitsPerWorld));
  }
#endif
  return drawWorldPicture(
      Engine::current(), [this](const Renderable& r) { return part(r.gameObject()); }, area, w, h,
      bg);
}

std::string LookPicture::fileStem(const std::tm& t) {
  char stamp[40];
  // tm counts years from 1900 and months from 0, so tm_year 100 with tm_mon 0 prints as "200001".
  // Zero padding makes the names sort in time order.
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return std::string("Lumidoll_") + stamp;
}

std::string LookPicture::SavePicture() {
  std::optional<RgbaImage> picture = DrawLook();
  if (!picture) {
    Toast::Say(eng::tr("그림을 그리지 못해 저장하지 못했어요"));
    return {};
  }
  std::string error;
  std::string name = gallery().addPicture(*picture, albumName, fileStem(Screenshot::localNow()), &error);
  if (name.empty()) {
    Toast::Say(eng::tr("그림을 저장하지 못했어요 ({0})", error));
    return {};
  }
  Log::info("picture saved: " + name);
  Toast::Say(eng::tr("저장했어요"));
  return name;
}
