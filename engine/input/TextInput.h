#pragma once
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/core/Services.h"

namespace eng {

// The system's text entry while the text-entry keyboard is open: it brings up the input
// method (so that Korean composition works) and is told where the text is shown. The backend
// installs its own into the engine's services; typed text comes back as input events.
class TextInput {
 public:
  virtual ~TextInput() = default;
  // where: the text bar in window pixels.
  virtual void start(const Rect& where) = 0;
  virtual void stop() = 0;
};

// Without a backend there is no system text entry.
class NoTextInput : public TextInput {
 public:
  void start(const Rect&) override {}
  void stop() override {}
};
template <>
struct ServiceDefault<TextInput> {
  static std::unique_ptr<TextInput> make() { return std::make_unique<NoTextInput>(); }
};

}  // namespace eng
