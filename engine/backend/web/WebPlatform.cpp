#include "engine/backend/web/WebPlatform.h"

#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/Keyboard.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileChooser.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/render/Picture.h"

namespace fs = std::filesystem;

// clang-format off
EM_JS(void, lumi_js_sync_storage, (const char* written), { LumiWeb.syncStorage(UTF8ToString(written)); });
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
EM_JS(void, lumi_js_choose_file, (int id, const char* accept, double limit), {
  LumiWeb.chooseFile(id, UTF8ToString(accept), limit);
});
EM_JS(void, lumi_js_copy, (int id, const char* text), { LumiWeb.copyText(id, UTF8ToString(text)); });
EM_JS(void, lumi_js_paste, (int id), { LumiWeb.pasteText(id); });
EM_JS(void, lumi_js_share_link, (int id, const char* url, const char* title), {
  LumiWeb.shareLink(id, UTF8ToString(url), UTF8ToString(title));
});
EM_JS(void, lumi_js_page_links, (), { LumiWeb.pageLinks(); });
EM_JS(void, lumi_js_start_text, (float x, float y, float w, float h), { LumiWeb.startText(x, y, w, h); });
EM_JS(void, lumi_js_stop_text, (), { LumiWeb.stopText(); });
EM_JS(void, lumi_js_running, (int running), {
  LumiWeb.running = !!running;
  if (running) LumiWeb.mark('loopStarted');
});
EM_JS(void, lumi_js_mark, (const char* name), { LumiWeb.mark(UTF8ToString(name)); });
EM_JS(void, lumi_js_when_graphics, (), {
  LumiWeb.whenGraphics(function() { Module['_lumi_web_graphics_ready'](); });
});
EM_JS(void, lumi_js_stopped, (int failed), { LumiWeb.stopped(!!failed); });
EM_JS(void, lumi_js_scene_drawn, (const char* name), { LumiWeb.sceneDrawn(UTF8ToString(name)); });
EM_JS(void, lumi_js_sleep, (double seconds), { LumiWeb.sleep(seconds); });
EM_JS(void, lumi_js_wake, (), { LumiWeb.wake(); });
EM_JS(void, lumi_js_frame_ran, (int drawn), { LumiWeb.frameRan(!!drawn); });
EM_JS(char*, lumi_js_languages, (), {
  var list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
  return stringToNewUTF8(list.join(":"));
});
EM_JS(void, lumi_js_page_language, (const char* code, const char* title), {
  var c = UTF8ToString(code);
  document.documentElement.lang = c;
  document.title = UTF8ToString(title);
  if (Module.onLanguage) Module.onLanguage(c);
});
// clang-format on

namespace eng::web {
namespace {

// Scratch folders in memory, never in the lasting storage: a file written whole into the
// downloads folder is handed to the browser as a download (and removed), and a file the
// player picks in the browser's file input is copied into the chosen folder for the game
// to read.
constexpr const char* kDownloadDir = "/tmp/downloads";
constexpr const char* kChosenDir = "/tmp/chosen";

bool isUnder(const fs::path& file, const char* dir) {
  std::string p = file.lexically_normal().string(), root = std::string(dir) + "/";
  return p.compare(0, root.size(), root) == 0;
}

std::string mimeOf(const fs::path& p) {
  std::string ext = p.extension().string();
  if (ext == ".png") return "image/png";
  if (ext == ".json") return "application/json";
  return "application/octet-stream";
}

void downloadBytes(const std::string& bytes, const std::string& name, const std::string& mime) {
  lumi_js_download(reinterpret_cast<const unsigned char*>(bytes.data()),
                   static_cast<int>(bytes.size()), name.c_str(), mime.c_str());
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

  // A download too. The names handed over in this visit get the same counter as in an
  // album folder, so two pictures of one second stay two files in the downloads.
  std::string addPicture(const RgbaImage& image, const std::string& album, const std::string& stem,
                         std::string* error) override {
    auto fail = [&](const std::string& why) {
      Log::error("the picture was not saved: " + why);
      if (error) *error = why;
      return std::string();
    };
    if (!isPlainName(album) || !isPlainName(stem + ".png"))
      return fail("the album or file name is not plain");
    std::vector<uint8_t> png = encodePngRgba(image);
    if (png.empty()) return fail("the picture could not be encoded");
    std::string name = stem + ".png";
    for (int n = 2; handed_.count(name); ++n) name = stem + "-" + std::to_string(n) + ".png";
    handed_.insert(name);
    downloadBytes(std::string(png.begin(), png.end()), name, "image/png");
    return name;
  }

 private:
  static constexpr const char* kGranted = "Granted";
  std::set<std::string> handed_;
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
    std::string mime =
        request.files.front().mimeType.empty() ? mimeOf(file) : request.files.front().mimeType;
    lumi_js_share(reinterpret_cast<const unsigned char*>(bytes->data()),
                  static_cast<int>(bytes->size()), file.filename().c_str(), mime.c_str(),
                  request.title.c_str(), request.text.c_str());
  }
};

// The browser's clipboard and Web Share: the page answers later, through
// lumi_web_clipboard_answer, with the id of the request.
class PageClipboard : public Clipboard {
 public:
  std::shared_future<bool> copy(const std::string& text) override {
    int id = next_++;
    std::shared_future<bool> answer = copies_[id].get_future().share();
    lumi_js_copy(id, text.c_str());
    return answer;
  }
  std::shared_future<std::optional<std::string>> paste() override {
    int id = next_++;
    std::shared_future<std::optional<std::string>> answer = pastes_[id].get_future().share();
    lumi_js_paste(id);
    return answer;
  }
  std::shared_future<Shared> shareLink(const std::string& url, const std::string& title) override {
    int id = next_++;
    std::shared_future<Shared> answer = shares_[id].get_future().share();
    lumi_js_share_link(id, url.c_str(), title.c_str());
    return answer;
  }

  // status: a copy 1 done, 0 not; a paste 1 with text, 0 none; a share 0 shared, 1 copied,
  // 2 dismissed, 3 failed. An id answered twice, or never asked, is ignored.
  void answer(int id, int status, const char* text) {
    if (auto c = copies_.find(id); c != copies_.end()) {
      c->second.set_value(status == 1);
      copies_.erase(c);
    } else if (auto p = pastes_.find(id); p != pastes_.end()) {
      std::optional<std::string> t;
      if (status == 1 && text) t = std::string(text);
      p->second.set_value(std::move(t));
      pastes_.erase(p);
    } else if (auto s = shares_.find(id); s != shares_.end()) {
      static constexpr Shared kShared[] = {Shared::Shared, Shared::Copied, Shared::Dismissed,
                                           Shared::Failed};
      s->second.set_value(status >= 0 && status <= 3 ? kShared[status] : Shared::Failed);
      shares_.erase(s);
    }
  }

 private:
  int next_ = 1;
  std::map<int, std::promise<bool>> copies_;
  std::map<int, std::promise<std::optional<std::string>>> pastes_;
  std::map<int, std::promise<Shared>> shares_;
};
PageClipboard* g_clipboard = nullptr;

// Saving: the game writes into the downloads folder and the write becomes a download, so the
// browser asks where it goes (or puts it with the other downloads). Opening: a file input,
// whose chosen file arrives later through lumi_web_file_*; one dialog is open at a time.
struct PendingChoice {
  int id = 0;
  std::shared_ptr<std::promise<FileChoice>> promise;
};
PendingChoice g_choice;
int g_nextChoice = 1;

std::shared_future<FileChoice> answered(FileChoice c) {
  std::promise<FileChoice> p;
  p.set_value(std::move(c));
  return p.get_future().share();
}

bool choiceOpen(int id) {
  return g_choice.promise && g_choice.id == id;
}

void settleChoice(int id, FileChoice c) {
  if (!g_choice.promise || g_choice.id != id) return;  // a dialog answered after a newer one
  auto promise = std::move(g_choice.promise);
  g_choice = {};
  promise->set_value(std::move(c));
}

// "*.json *.txt" -> ".json,.txt" for the file input's accept attribute.
std::string acceptOf(const std::string& pattern) {
  std::string out;
  size_t start = 0;
  while (start < pattern.size()) {
    size_t end = pattern.find(' ', start);
    if (end == std::string::npos) end = pattern.size();
    std::string one = pattern.substr(start, end - start);
    if (one.size() > 2 && one.compare(0, 2, "*.") == 0 && one.find(',') == std::string::npos)
      out += (out.empty() ? "" : ",") + one.substr(1);
    start = end + 1;
  }
  return out;
}

class BrowserFileChooser : public FileChooser {
 public:
  std::shared_future<FileChoice> ask(const FileRequest& request) override {
    if (request.purpose == FileRequest::Purpose::Save) {
      FileChoice c;
      std::error_code ec;
      fs::create_directories(kDownloadDir, ec);
      c.outcome = FileChoice::Outcome::Chosen;
      c.path = fs::path(kDownloadDir) /
               (isPlainName(request.suggestedName) ? request.suggestedName : "lumidoll-file");
      return answered(std::move(c));
    }
    FileChoice closed;
    closed.outcome = FileChoice::Outcome::Cancelled;
    settleChoice(g_choice.id, closed);
    g_choice = {g_nextChoice++, std::make_shared<std::promise<FileChoice>>()};
    std::shared_future<FileChoice> answer = g_choice.promise->get_future().share();
    double limit = request.maxBytes ? double(request.maxBytes) + 1 : -1;
    lumi_js_choose_file(g_choice.id, acceptOf(request.pattern).c_str(), limit);
    return answer;
  }
};

// Hands a file of the downloads folder to the browser and removes it.
void handOver(const fs::path& file) {
  std::string error;
  auto bytes = files::read(file, &error);
  if (!bytes) {
    Log::error("the file could not be handed to the browser: " + error);
    return;
  }
  downloadBytes(*bytes, file.filename().string(), mimeOf(file));
  std::error_code ec;
  fs::remove(file, ec);
}

struct MainLoop {
  Engine* engine;
  std::function<void(bool)> finished;
  std::string sceneShown;  // the scene of the last frame drawn, as told to the page
  bool inFrame = false;    // a frame is running (the page may ask for one from an event)
  bool sleeping = false;   // the browser's frames are paused until input or work is due
};
MainLoop g_loop;

// After a second without a visible change (and no sound playing) the page stops asking the
// browser for frames and lets the sound device rest, as the desktop loop blocks: a phone's
// battery pays for every frame. Input, a wake-up from the engine, or the moment the next
// routine or scheduled call is due brings the frames back.
constexpr long long kIdleFramesBeforeSleeping = 60;

void sleepIfIdle(Engine& engine) {
  SdlFrame* frame = SdlFrame::current();
  if (!frame || frame->idleFrames() < kIdleFramesBeforeSleeping || engine.quitDone()) return;
  if (Mix_Playing(-1) > 0) return;
  double work = engine.secondsUntilWork();
  if (work <= 1.0 / 30) return;
  g_loop.sleeping = true;
  emscripten_pause_main_loop();
  engine.noteIdleSleep();
  lumi_js_sleep(std::isinf(work) ? -1.0 : work);
}

void frameCallback() {
  Engine& engine = *g_loop.engine;
  if (g_loop.inFrame) return;
  g_loop.inFrame = true;
  bool failed = false;
  try {
    // A scene change applies at the end of a frame, so the scene active now is the one this
    // frame draws; the page learns when each scene is first on screen.
    std::string scene = SceneManager::activeSceneName();
    engine.frame();
    g_loop.inFrame = false;
    SdlFrame* frame = SdlFrame::current();
    bool drawn = frame && frame->lastFrameDrawn();
    lumi_js_frame_ran(drawn);
    reportMissingArt();
    // Told when the scene is really on screen (the first frames may still be loading art).
    if (drawn && scene != g_loop.sceneShown) {
      g_loop.sceneShown = scene;
      lumi_js_scene_drawn(scene.c_str());
    }
    if (!engine.quitDone()) {
      sleepIfIdle(engine);
      return;
    }
  } catch (const std::exception& e) {
    // As on the desktop: say what it was, and keep what the player made before stopping.
    Log::error(std::string("the game stopped after an internal error: ") + e.what());
    try {
      engine.notifyPause(true);
    } catch (...) {
    }
    failed = true;
  }
  g_loop.inFrame = false;
  emscripten_cancel_main_loop();
  lumi_js_running(0);
  if (g_loop.finished) g_loop.finished(failed);
  lumi_js_stopped(failed);
}

// SDL's browser backend sends no composition events: a hidden text field takes the typing.
class PageTextInput final : public TextInput {
 public:
  void start(const Rect& where) override { startTextInput(where); }
  void stop() override { stopTextInput(); }
};

}  // namespace

void installServices(Engine& engine) {
  installLateArt(engine);
  engine.services().set<TextInput>(std::make_unique<PageTextInput>());
  engine.services().set<UrlOpener>(std::make_unique<TabUrlOpener>());
  engine.services().set<Gallery>(std::make_unique<DownloadGallery>());
  engine.services().set<ShareSheet>(std::make_unique<WebShareSheet>());
  engine.services().set<FileChooser>(std::make_unique<BrowserFileChooser>());
  auto clipboard = std::make_unique<PageClipboard>();
  g_clipboard = clipboard.get();
  engine.services().set<Clipboard>(std::move(clipboard));
  // The page's own address, and a look link it was opened with (lumi_web_page_address,
  // lumi_web_look_link).
  lumi_js_page_links();
  std::error_code ec;
  fs::create_directories("/tmp/pictures/Screenshots", ec);
  // Only what lies in the data folder lasts; the scratch folders stay in memory.
  files::setWriteListener([](const fs::path& written) {
    if (isUnder(written, kDataDir))
      lumi_js_sync_storage(written.lexically_normal().c_str());
    else if (isUnder(written, kDownloadDir))
      handOver(written);
  });
}

void runMainLoop(Engine& engine, std::function<void(bool failed)> finished) {
  g_loop = MainLoop{&engine, std::move(finished), {}};
  // Work handed to the main thread (a fetch that ended, say) wakes a sleeping page.
  Engine::setMainLoopWaker([] { lumi_js_wake(); });
  lumi_js_running(1);
  // 0: the browser's animation frames pace the loop, so nothing waits inside a frame.
  emscripten_set_main_loop(frameCallback, 0, 1);
}

void mark(const char* name) {
  lumi_js_mark(name);
}

namespace {
std::function<void()> g_afterGraphics;  // whenGraphicsReady's, until the page says so
}  // namespace

void whenGraphicsReady(std::function<void()> fn) {
  g_afterGraphics = std::move(fn);
  lumi_js_when_graphics();
}

void runSoon(std::function<void()> fn) {
  emscripten_async_call(
      [](void* arg) {
        std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(arg));
        (*f)();
      },
      new std::function<void()>(std::move(fn)), 0);
}

void startTextInput(const Rect& where) {
  lumi_js_start_text(where.x, where.y, where.w, where.h);
}
void stopTextInput() {
  lumi_js_stop_text();
}

std::vector<std::string> browserLanguages() {
  char* joined = lumi_js_languages();
  std::vector<std::string> out;
  std::string all = joined ? joined : "";
  free(joined);
  for (size_t at = 0; at <= all.size();) {
    size_t colon = std::min(all.find(':', at), all.size());
    if (colon > at) out.push_back(all.substr(at, colon - at));
    at = colon + 1;
  }
  return out;
}

void setPageLanguage(const std::string& code, const std::string& title) {
  lumi_js_page_language(code.c_str(), title.c_str());
}

}  // namespace eng::web

// Called by the hidden text field.
extern "C" {
EMSCRIPTEN_KEEPALIVE void lumi_web_graphics_ready() {
  std::function<void()> then = std::move(eng::web::g_afterGraphics);
  eng::web::g_afterGraphics = nullptr;
  if (then) then();
}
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
// The file input's answer: the chosen file's bytes (at most the asked limit and one more)
// under its own name, copied into the chosen folder for the game to read.
EMSCRIPTEN_KEEPALIVE void lumi_web_file_chosen(int id, const char* bytes, int size,
                                               const char* name) {
  namespace fs = std::filesystem;
  if (!eng::web::choiceOpen(id)) return;  // a dialog answered after a newer one opened
  eng::FileChoice c;
  // The player's own file name where it can be one here (it shows in the log).
  std::string plain =
      name && std::strlen(name) <= 200 && eng::isPlainName(name) ? name : "chosen-file";
  fs::path file = fs::path(eng::web::kChosenDir) / plain;
  std::error_code ec;
  fs::remove_all(eng::web::kChosenDir, ec);  // only the latest choice is kept
  fs::create_directories(eng::web::kChosenDir, ec);
  std::string error;
  if (size < 0 || !eng::files::writeWhole(file, std::string_view(bytes, size_t(size)), &error)) {
    eng::Log::error("the chosen file could not be taken: " + error);
    c.outcome = eng::FileChoice::Outcome::Unavailable;
    c.error = error;
  } else {
    c.outcome = eng::FileChoice::Outcome::Chosen;
    c.path = file;
  }
  eng::web::settleChoice(id, std::move(c));
}
EMSCRIPTEN_KEEPALIVE void lumi_web_file_cancelled(int id) {
  eng::FileChoice c;
  c.outcome = eng::FileChoice::Outcome::Cancelled;
  eng::web::settleChoice(id, std::move(c));
}
EMSCRIPTEN_KEEPALIVE void lumi_web_file_failed(int id, const char* why) {
  eng::FileChoice c;
  c.outcome = eng::FileChoice::Outcome::Unavailable;
  c.error = why ? why : "the file could not be read";
  eng::Log::error("the chosen file could not be read: " + c.error);
  eng::web::settleChoice(id, std::move(c));
}
EMSCRIPTEN_KEEPALIVE void lumi_web_wake();
EMSCRIPTEN_KEEPALIVE void lumi_web_clipboard_answer(int id, int status, const char* text) {
  if (eng::web::g_clipboard) eng::web::g_clipboard->answer(id, status, text);
  lumi_web_wake();
}
// The address of the page (its origin and path), which the game's links start with.
EMSCRIPTEN_KEEPALIVE void lumi_web_page_address(const char* address) {
  if (eng::Engine::hasCurrent() && address) eng::linkInbox().ownAddress = address;
}
// The page was opened with a look link, or its address was changed to one.
EMSCRIPTEN_KEEPALIVE void lumi_web_look_link(const char* link) {
  if (eng::Engine::hasCurrent() && link) eng::linkInbox().hand(link);
  lumi_web_wake();
}
// How many canvas pixels at the bottom the phone's on-screen keyboard covers (the page
// follows the visual viewport): the text bar moves above it.
EMSCRIPTEN_KEEPALIVE void lumi_web_keyboard_cover(double pixels) {
  if (!eng::Engine::hasCurrent()) return;
  eng::TouchScreenKeyboard::setCoveredHeight(float(pixels));
  lumi_web_wake();
}
// The page's frames come back after a sleep (input, a timer, work for the main thread).
EMSCRIPTEN_KEEPALIVE void lumi_web_wake() {
  if (!eng::web::g_loop.sleeping) return;
  eng::web::g_loop.sleeping = false;
  emscripten_resume_main_loop();
}
// One frame at once, inside the page's own event handler: a tap that opens the text entry
// focuses the page's text field while the tap is still being handled, which is when phone
// browsers agree to show their keyboard.
EMSCRIPTEN_KEEPALIVE void lumi_web_step() {
  if (!eng::web::g_loop.engine || eng::web::g_loop.inFrame) return;
  lumi_web_wake();
  eng::web::frameCallback();
}
EMSCRIPTEN_KEEPALIVE void lumi_web_key(int key, int down) {
  static constexpr eng::KeyCode kKeys[] = {eng::KeyCode::Backspace, eng::KeyCode::Return,
                                           eng::KeyCode::Escape};
  if (key < 0 || key > 2) return;
  eng::Input::queue(eng::InputEvent::keyEvent(
      down ? eng::InputEvent::Kind::KeyDown : eng::InputEvent::Kind::KeyUp, kKeys[key]));
}
}
