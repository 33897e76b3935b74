/*
 * Draws a chosen part of the world into its own picture by recording the renderables a second time
 * and replaying them on the off-screen target. It shares the frame's collection and order, but not
 * its letterbox bars or camera background.
 */
#include "engine/render/Picture.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Renderable.h"
#include "engine/render/Viewport.h"

namespace eng {

std::optional<RgbaImage> drawWorldPicture(Engine& engine,
                                          const std::function<bool(const Renderable&)>& include,
                                          Rect area, int width, int height, Color background) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      area.w <= 0 || area.h <= 0) {
    Log::error("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels cannot be drawn");
    return std::nullopt;
  }
  OffscreenTarget* target = OffscreenTarget::current();
  if (!target) {
    Log::error("the picture cannot be drawn: there is no renderer");
    return std::nullopt;
  }
  DrawList list;
  {
    // The view stands only while recording: renderables such as sprites ask Viewport for their
    // place as they render, and the block ends before the list is replayed.
    Viewport::PictureView view(area, width, height);
    list.reset(width, height, target->measurer());
    Rect all{0, 0, float(width), float(height)};
    if (background.a > 0) list.fillRect(all, background);
    std::vector<Renderable*> renderables;
    FrameRenderer::collect(engine, renderables);
    // Everything is clipped to the picture here, even a renderable that clips itself to the canvas
    // on screen.
    list.pushClip(all);
    for (Renderable* r : renderables)
      if (include(*r)) r->render(list);
    list.popClip();
  }
  std::optional<RgbaImage> img = target->draw(list);
  // Over an opaque background the picture is opaque; blending may round its alpha to 254.
  if (img && background.a >= 1.0f)
    for (size_t i = 3; i < img->rgba.size(); i += 4) img->rgba[i] = 255;
  return img;
}

}  // namespace eng
