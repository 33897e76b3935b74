#pragma once
#include <functional>

#include "engine/render/Renderable.h"
#include "engine/render/Renderer2D.h"

namespace eng::test {

// A renderable that draws whatever the test asks for.
class DrawFn : public Renderable {
  ENG_COMPONENT(DrawFn)
 public:
  DrawFn() = default;
  DrawFn(std::function<void(Renderer2D&)> f, int order = 0) : fn(std::move(f)), order(order) {}
  std::function<void(Renderer2D&)> fn;
  int order = 0;
  int renderOrder() const override { return order; }
  void render(Renderer2D& r) override {
    if (fn) fn(r);
  }
};

}  // namespace eng::test
