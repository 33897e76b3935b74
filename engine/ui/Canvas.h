#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Renderable.h"

namespace eng {

class RectTransform;
class Graphic;

// The root of a UI tree: lays its elements out and draws them in hierarchy order (an object
// before its children, children in child order), leaving out hidden objects, within the
// clipping of scroll views and masks.
//
// A screen canvas covers the whole 1080 x 1920 canvas: makeScreen() gives its object the
// full-canvas rectangle and the scale that makes one canvas unit a hundredth of a world unit.
// A world canvas (renderMode WorldSpace) is placed and sized by its own RectTransform, so a
// label can sit on a world object.
class Canvas : public Renderable {
  ENG_COMPONENT(Canvas)
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };
  RenderMode renderMode = RenderMode::ScreenSpace;
  int sortingOrder = 1000;

  // Adds a RectTransform (when missing) and a Canvas to obj, set up as a screen canvas.
  static Canvas& makeScreen(GameObject& obj, int sortingOrder = 1000);

  int renderOrder() const override { return sortingOrder; }
  void render(Renderer2D& r) override;
  // A screen canvas clips its graphics to the canvas, all but those that bleed.
  bool clipsToCanvasItself() const override { return renderMode == RenderMode::ScreenSpace; }
  void OnEnable() override;
  void OnDisable() override;

  // Grid layouts place their children, then every element's Transform follows its rectangle.
  void layout();
  // Every shown canvas, in the order they are drawn.
  static std::vector<Canvas*> shownCanvases();
  static void layoutAll();

  // Visits the shown graphics in drawing order with their window rectangles and the clip
  // rectangle in force (window pixels); clipLeavesCanvas: that clip comes from a mask that
  // carries on past the canvas, so what it holds may draw in the bars.
  using GraphicVisitor = std::function<void(Graphic&, const Rect& windowRect, const Rect& clip, float pixelsPerUnit,
                                            bool clipLeavesCanvas)>;
  void visitGraphics(const GraphicVisitor& fn) const;

 private:
  void layoutNode(GameObject& obj);
};

// Clips the drawing and the pointer hits of everything below its object to its rectangle.
class RectMask2D : public Component {
  ENG_COMPONENT(RectMask2D)
 public:
  // Edges (Image::kBleed* bits) that, where they lie on the canvas's edge, carry on to the
  // window's edge: on a window of another shape the masked content goes on showing (and taking
  // presses) in the bar beside that edge instead of being cut at the canvas.
  unsigned bleed = 0;
};

// Hierarchy order of two objects (depth-first, an object before its children): true when a
// comes before b. Objects of the active scene come before those that survive scene loads.
bool hierarchyBefore(const GameObject& a, const GameObject& b);

}  // namespace eng
