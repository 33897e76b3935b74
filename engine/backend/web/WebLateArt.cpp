// The art a browser fetches after the start (late_art.js): the first package names the files
// still to come (late.json, written by tools/web/split_art.py), those fetched only on request
// among them, and the page reports what it has received and which files it has written into
// the art folder; the game asks it for the files on request as its frames draw them.
#include <emscripten.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/backend/sdl/SdlFrame.h"
#include "engine/backend/web/WebPlatform.h"
#include "engine/core/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Log.h"
#include "engine/render/LateArt.h"

// clang-format off
EM_JS(void, lumi_js_art_missing, (int missing), { LumiWeb.lateArt.missing(!!missing); });
EM_JS(void, lumi_js_art_request, (const char* name), { LumiWeb.lateArt.request(UTF8ToString(name)); });
// clang-format on

extern "C" void lumi_web_wake();

namespace eng::web {
namespace {
bool g_missingShown = false;
}

void installLateArt(Engine& engine) {
  const std::filesystem::path list = std::filesystem::path(kAssetDir) / "late.json";
  std::error_code ec;
  if (!std::filesystem::exists(list, ec)) return;  // all of it came with the program
  std::string error;
  auto text = files::read(list, &error);
  auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_array()) {
    Log::error("the list of the art still to come is unreadable: " +
               (text ? "not valid JSON" : error));
    return;
  }
  auto late = std::make_unique<LateArt>();
  for (const auto& f : doc["files"]) {
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) continue;
    const std::string name = f["name"].get<std::string>();
    // Only plain names: a file of the art folder itself, never a path out of it.
    if (!isPlainName(name)) {
      Log::error("the list of the art still to come names \"" + Log::printable(name) + "\"");
      continue;
    }
    const auto onRequest = f.find("onRequest");
    late->expect(name, f.value("bytes", uint64_t{0}),
                 onRequest != f.end() && onRequest->is_boolean() && onRequest->get<bool>());
  }
  // The figure's denser pages: fetched when a frame first draws one.
  late->setFetcher([](const std::string& file) { lumi_js_art_request(file.c_str()); });
  engine.services().set<LateArt>(std::move(late));
}

void reportMissingArt() {
  SdlFrame* frame = SdlFrame::current();
  bool missing = frame && frame->missingArt();
  if (missing == g_missingShown) return;
  g_missingShown = missing;
  lumi_js_art_missing(missing);
}

}  // namespace eng::web

// Called by late_art.js.
extern "C" {
// Bytes of the late files received so far, all together.
EMSCRIPTEN_KEEPALIVE void lumi_web_art_received(double bytes) {
  if (!eng::Engine::hasCurrent() || !(bytes >= 0)) return;
  if (eng::LateArt* late = eng::LateArt::find()) late->setReceived(uint64_t(bytes));
}
// The file has been written into the art folder.
EMSCRIPTEN_KEEPALIVE void lumi_web_art_arrived(const char* name) {
  if (!eng::Engine::hasCurrent() || !name) return;
  // A frame only for what the screen waits for: a denser page no frame shows a stand-in
  // for any more is taken up when it is next drawn.
  eng::LateArt* late = eng::LateArt::find();
  if (!late || late->arrived(name)) lumi_web_wake();
}
}
