#pragma once
#include "engine/core/Geometry.h"

namespace eng {

// How the portrait canvas and the world map onto the window.
//
// The canvas has a reference size of 1080 x 1920 units (origin bottom-left, y up); it is
// scaled uniformly to fit the window, centred, with letterbox bars. The world camera is
// orthographic and shows exactly the canvas area: 19.2 world units tall, centred on (0, 0),
// so canvas point (x, y) is world point ((x - 540) / 100, (y - 960) / 100). World positions
// of UI elements are in world units like everything else. Window pixels have their origin
// at the top-left, y down. The window size and the view are the current engine's.
class Viewport {
 public:
  static constexpr float kCanvasWidth = 1080.0f;
  static constexpr float kCanvasHeight = 1920.0f;
  static constexpr float kUnitsPerWorld = 100.0f;  // canvas units per world unit

  static void setWindowSize(int width, int height);
  static int windowWidth() { return s().w; }
  static int windowHeight() { return s().h; }
  // Window pixels per canvas unit.
  static float scale() { return s().scale; }
  // The canvas area in window pixels (x, y top-left).
  static Rect canvasRectInWindow() { return s().canvas; }

  static Vec2 canvasToWindow(Vec2 c);
  static Vec2 windowToCanvas(Vec2 w);
  static Vec2 canvasToWorld(Vec2 c) {
    return {(c.x - kCanvasWidth / 2) / kUnitsPerWorld, (c.y - kCanvasHeight / 2) / kUnitsPerWorld};
  }
  static Vec2 worldToCanvas(Vec2 w) {
    return {w.x * kUnitsPerWorld + kCanvasWidth / 2, w.y * kUnitsPerWorld + kCanvasHeight / 2};
  }
  static Vec2 worldToWindow(Vec2 w) { return canvasToWindow(worldToCanvas(w)); }
  static Vec2 windowToWorld(Vec2 p) { return canvasToWorld(windowToCanvas(p)); }

  // While it lives, the "window" is a picture of width x height pixels that shows the canvas
  // rectangle `area` (canvas units, x, y bottom-left; it may reach past the canvas) and
  // nothing else, so that renderables draw into an
  // off-screen picture exactly as they draw on screen, at any resolution. The window's own
  // view comes back when it ends.
  class PictureView {
   public:
    PictureView(Rect area, int width, int height);
    ~PictureView();
    PictureView(const PictureView&) = delete;
    PictureView& operator=(const PictureView&) = delete;

   private:
    struct Saved {
      int w, h;
      float scale;
      Rect canvas;
    } saved_;
  };

 private:
  struct State {
    int w = 540, h = 960;
    float scale = 0.5f;
    Rect canvas{0, 0, 540, 960};
  };
  static State& s();
};

}  // namespace eng
