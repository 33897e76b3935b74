#include "engine/backend/web/WebPlatform.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Log.h"
#include "engine/platform/ShareSheet.h"

namespace fs = std::filesystem;

// clang-format off
EM_JS(void, lumi_js_sync_storage, (), { LumiWeb.syncStorage(); });
EM_JS(void, lumi_js_open_tab, (const char* url), {
  var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  if (w) w.opener = null;
});
EM_JS(void, lumi_js_download, (const unsigned char* bytes, int size, const char* name, const char* mime), {
  LumiWeb.download(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name), UTF8ToString(mime));
});
EM_JS(void, lumi_js_share, (const unsigned char* bytes, int size, const char* name, const char* mime,
                            const char* title, const char* text), {
  LumiWeb.share(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name), UTF8ToString(mime),
                UTF8ToString(title), UTF8ToString(text));
});
EM_JS(void, lumi_js_start_text, (float x, float y, float w, float h), { LumiWeb.startText(x, y, w, h); });
EM_JS(void, lumi_js_stop_text, (), { LumiWeb.stopText(); });
EM_JS(void, lumi_js_running, (int running), {
  LumiWeb.running = !!running;
  if (running) LumiWeb.mark('loopStarted');
});
EM_JS(void, lumi_js_stopped, (int failed), { LumiWeb.stopped(!!failed); });
EM_JS(void, lumi_js_scene_drawn, (const char* name), { LumiWeb.sceneDrawn(UTF8ToString(name)); });
// clang-format on

namespace eng::web {
namespace {

std::string mimeOf(const fs::path& p) {
  std::string ext = p.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

void downloadBytes(const std::string& bytes, const std::string& name, const std::string& mime) {
  lumi_js_download(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                   name.c_str(), mime.c_str());
}

// Outside pages open in a new tab; the game's page stays where it is.
class TabUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override {
    lumi_js_open_tab(url.c_str());
    return true;
  }
};

// A browser has no gallery: every picture becomes a download under its own file name. The
// camera roll is a scratch folder in memory; a picture written there is handed over when it
// is announced, and removed.
class DownloadGallery : public Gallery {
 public:
  fs::path cameraRollFolder() override { return "/tmp/pictures/Screenshots"; }

  void announceFile(const fs::path& file) override {
    std::string error;
    auto bytes = files::read(file, &error);
    if (!bytes) {
      Log::error("the picture could not be handed to the browser: " + error);
      return;
    }
    downloadBytes(*bytes, file.filename().string(), mimeOf(file));
    std::error_code ec;
    fs::remove(file, ec);
  }

  std::string saveImage(const CapturedImage& image, const std::string& album,
                        const std::string& fileName) override {
    if (!isPlainName(album) || !isPlainName(fileName)) {
      Log::error("the picture was not saved: \"" + album + "/" + fileName +
                 "\" is not a plain album and file name");
      return kGranted;
    }
    std::vector<uint8_t> png = ScreenCapture::encodePng(image);
    if (png.empty()) return kGranted;  // the encoder has said why
    downloadBytes(std::string(png.begin(), png.end()), fileName, "image/png");
    return kGranted;
  }

  fs::path albumDirectory(const std::string& album) override {
    if (!isPlainName(album)) return {};
    return fs::path("/tmp/pictures") / album;
  }

 private:
  static constexpr const char* kGranted = "Granted";
};

// The Web Share API with the first attached file where the browser has it, else a download
// of that file.
class WebShareSheet : public ShareSheet {
 public:
  void open(const ShareRequest& request) override {
    if (request.files.empty()) {
      Log::error("there is no file to share");
      return;
    }
    const fs::path& file = request.files.front().path;
    std::string error;
    auto bytes = files::read(file, &error);
    if (!bytes) {
      Log::error("the file to share does not exist: " + file.string());
      return;
    }
    std::string mime = request.files.front().mimeType.empty() ? mimeOf(file) : request.files.front().mimeType;
    lumi_js_share(reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<int>(bytes->size()),
                  file.filename().c_str(), mime.c_str(), request.title.c_str(), request.text.c_str());
  }
};

struct MainLoop {
  Engine* engine;
  std::function<void(bool)> finished;
  std::string sceneShown;  // the scene of the last frame drawn, as told to the page
};
MainLoop g_loop;

void frameCallback() {
  Engine& engine = *g_loop.engine;
  bool failed = false;
  try {
    // A scene change applies at the end of a frame, so the scene active now is the one this
    // frame draws; the page learns when each scene is first on screen.
    std::string scene = SceneManager::activeSceneName();
    engine.frame();
    if (scene != g_loop.sceneShown) {
      g_loop.sceneShown = scene;
      lumi_js_scene_drawn(scene.c_str());
    }
    if (!engine.quitDone()) return;
  } catch (const std::exception& e) {
    // As on the desktop: say what it was, and keep what the player made before stopping.
    Log::error(std::string("the game stopped after an internal error: ") + e.what());
    try {
      engine.notifyPause(true);
    } catch (...) {
    }
    failed = true;
  }
  emscripten_cancel_main_loop();
  lumi_js_running(0);
  if (g_loop.finished) g_loop.finished(failed);
  lumi_js_stopped(failed);
}

}  // namespace

void installServices() {
  Application::setUrlOpener(std::make_unique<TabUrlOpener>());
  setGallery(std::make_unique<DownloadGallery>());
  setShareSheet(std::make_unique<WebShareSheet>());
  std::error_code ec;
  fs::create_directories("/tmp/pictures/Screenshots", ec);
  // Only what lies in the data folder lasts; the scratch folders stay in memory.
  files::setWriteListener([](const fs::path& written) {
    std::string p = written.lexically_normal().string();
    std::string root = std::string(kDataDir) + "/";
    if (p.compare(0, root.size(), root) == 0) lumi_js_sync_storage();
  });
}

void runMainLoop(Engine& engine, std::function<void(bool failed)> finished) {
  g_loop = MainLoop{&engine, std::move(finished), {}};
  lumi_js_running(1);
  // 0: the browser's animation frames pace the loop, so nothing waits inside a frame.
  emscripten_set_main_loop(frameCallback, 0, 1);
}

void startTextInput(const Rect& where) { lumi_js_start_text(where.x, where.y, where.w, where.h); }
void stopTextInput() { lumi_js_stop_text(); }

}  // namespace eng::web

// Called by the hidden text field.
extern "C" {
EMSCRIPTEN_KEEPALIVE void lumi_web_text(const char* text) {
  eng::InputEvent ev;
  ev.kind = eng::InputEvent::Kind::Text;
  ev.text = text;
  eng::Input::queue(std::move(ev));
}
EMSCRIPTEN_KEEPALIVE void lumi_web_composition(const char* text) {
  eng::InputEvent ev;
  ev.kind = eng::InputEvent::Kind::Composition;
  ev.text = text;
  eng::Input::queue(std::move(ev));
}
// The page was hidden (another tab, the app switcher, closing) or shown again: the game saves
// at once, as a phone app does when it goes to the background.
EMSCRIPTEN_KEEPALIVE void lumi_web_visibility(int hidden) {
  eng::SdlPlatform* platform = eng::SdlPlatform::current();
  if (!platform) return;
  try {
    platform->setPaused(hidden != 0);
  } catch (const std::exception& e) {
    eng::Log::error(std::string("the game stopped after an internal error: ") + e.what());
  }
}
EMSCRIPTEN_KEEPALIVE void lumi_web_key(int key, int down) {
  static constexpr eng::KeyCode kKeys[] = {eng::KeyCode::Backspace, eng::KeyCode::Return, eng::KeyCode::Escape};
  if (key < 0 || key > 2) return;
  eng::Input::queue(eng::InputEvent::keyEvent(down ? eng::InputEvent::Kind::KeyDown : eng::InputEvent::Kind::KeyUp,
                                              kKeys[key]));
}
}
