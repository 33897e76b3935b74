/*
 * Runs an engine, its platform and its presentation layer without a window, over a temporary
 * folder of its own, and lets a test step them frame by frame. The pointer methods only queue an
 * event, so nothing reacts until frames() runs, while click(), key() and type() run the frames
 * they need. Points come in as canvas units and are converted to window units before they are
 * queued.
 */
#include "tests/support/HeadlessApp.h"

#include <cstdlib>
#include <ostream>
#include <stdexcept>

#include "engine/backend/sdl/Presentation.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Viewport.h"

namespace eng::test {
namespace {

// mkdtemp replaces the six X's in place and creates the folder, so after the call pattern holds
// the real path.
std::filesystem::path makeTempDir(const char* prefix) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  return pattern;
}

// The co_return makes this a coroutine. It takes build by value so that its frame owns a copy and
// does not depend on the caller's; an empty build leaves the scene as it is.
SceneBuild buildPlain(std::function<void(Scene&)> build, Scene& scene) {
  if (build) build(scene);
  co_return;
}

Vec2 toWindow(Vec2 canvas) {
  return Viewport::canvasToWindow(canvas);
}

}  // namespace

HeadlessApp::HeadlessApp(HeadlessOptions options, std::function<double()> realClock)
    : dataDir_(makeTempDir("lumidoll-test-")) {
  // Comes before prefsFile() is asked for, so that the preferences belong to this folder.
  Application::configurePaths(dataDir_);
  EngineOptions eo;
  eo.headless = true;
  eo.useFixedDelta = true;
  eo.realClock = std::move(realClock);
  engine_ = std::make_unique<Engine>(eo);
  Prefs::instance().open(Application::prefsFile());
  WindowOptions wo;
  wo.headless = true;
  wo.width = options.width;
  wo.height = options.height;
  wo.title = "Lumidoll test";
  platform_ = std::make_unique<SdlPlatform>(*engine_, wo);
  PresentationOptions po;
  po.assetDir = options.assetDir;
  presentation_ = std::make_unique<Presentation>(*engine_, *platform_, po);
  loadScene("Test", nullptr);
}

HeadlessApp::~HeadlessApp() {
  // Reverse order of construction: the presentation was given references to the platform and the
  // engine, and the platform one to the engine. The folder goes last, and the error code keeps a
  // failed removal from throwing out of the destructor.
  presentation_.reset();
  platform_.reset();
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

GameObject& HeadlessApp::create(const std::string& name) {
  return scene().createRoot(name);
}

void HeadlessApp::loadScene(const std::string& name, std::function<void(Scene&)> build) {
  engine_->registerScene(name, [build](Scene& s) { return buildPlain(build, s); });
  engine_->loadSceneNow(name);
}

CapturedImage HeadlessApp::capture() {
  auto img = ScreenCapture::readFrame();
  return img ? std::move(*img) : CapturedImage{};
}

FrameStats HeadlessApp::frameStats() const {
  SdlFrame* f = SdlFrame::current();
  return f ? f->stats() : FrameStats{};
}

void HeadlessApp::pointerDown(Vec2 canvas) {
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerDown, toWindow(canvas)));
}
void HeadlessApp::pointerMove(Vec2 canvas) {
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerMove, toWindow(canvas)));
}
void HeadlessApp::pointerUp(Vec2 canvas) {
  Input::queue(InputEvent::pointerEvent(InputEvent::Kind::PointerUp, toWindow(canvas)));
}

void HeadlessApp::click(Vec2 canvas) {
  // Move and press share one frame; the release needs a later one, so the button is seen held in
  // between.
  pointerMove(canvas);
  pointerDown(canvas);
  frames(1);
  pointerUp(canvas);
  frames(1);
}

void HeadlessApp::key(KeyCode k) {
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyDown, k));
  frames(1);
  Input::queue(InputEvent::keyEvent(InputEvent::Kind::KeyUp, k));
  frames(1);
}

void HeadlessApp::type(const std::string& text) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = text;
  Input::queue(std::move(e));
  frames(1);
}

Rgb pixelAt(const CapturedImage& image, int x, int y) {
  // No byte is -1, so a point outside the image never equals a real colour.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return {-1, -1, -1};
  const uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

}  // namespace eng::test
