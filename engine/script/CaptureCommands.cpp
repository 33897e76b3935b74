// The capture command: the frame just drawn, read back through the engine's capture
// interface and written as a PNG file.
#include "engine/render/ScreenCapture.h"
#include "engine/script/Commands.h"
#include "engine/script/ScriptRunner.h"

namespace eng {
namespace {

// screenshot FILE.png: the frame drawn at the end of this frame, as a PNG file.
Routine screenshotCommand(ScriptRunner& runner, const std::string& args) {
  std::string file = args;
  if (file.empty()) {
    runner.fail("screenshot needs a file name");
    co_return;
  }
  co_await EndOfFrame{};
  auto image = ScreenCapture::readFrame();
  if (!image) {
    runner.fail("the screen could not be read for " + file);
    co_return;
  }
  std::string error;
  if (!ScreenCapture::savePng(*image, file, &error)) runner.fail("screenshot failed: " + error);
}

}  // namespace

void registerCaptureCommands() {
  ScriptRunner::registerCommand("screenshot", screenshotCommand);
}

}  // namespace eng
