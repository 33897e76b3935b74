// lumidoll: options, the platform backend, the scene registry and the frame loop.
#include <lumidoll/settings.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Options.h"
#include "engine/backend/sdl/SdlPlatform.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/sdl/SdlRenderer2D.h"
#include "engine/backend/web/WebPlatform.h"
#endif
#include "engine/backend/sdl/Presentation.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileChooser.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Messaging.h"
#include "engine/platform/Net.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/RemoteConfig.h"
#include "engine/render/Assets.h"
#include "engine/render/Atlas.h"
#include "engine/sample/SampleScene.h"
#include "engine/script/ScriptRunner.h"
#include "game/Scripts/LookLink.h"
#include "game/Scripts/System/GameRandom.h"
#include "game/scenes/Scenes.h"
#include "lumidoll/art/figure_layout.h"

#ifdef __EMSCRIPTEN__
namespace {
// In a browser the game goes on in the browser's frames once main() is left, and leaving
// unwinds main's stack with its destructors: what the game lives on is kept for the page's
// life instead (keep<T>(...) below; on the desktop, plain locals).
template <typename T, typename... A>
T& keep(std::type_identity<T>, A&&... a) {
  return *new T(std::forward<A>(a)...);
}
}  // namespace
#endif

int main(int argc, char** argv) {
  std::string error;
  auto opts = lumi::parseOptions(argc, argv, &error);
  if (!opts) {
    std::cerr << "lumidoll: " << error << "\n" << lumi::usage();
    return 2;
  }
  if (opts->help) {
    std::cout << lumi::usage();
    return 0;
  }
  if (opts->version) {
    std::cout << "lumidoll " << lumi::settings::kVersion << "\n";
    return 0;
  }
  for (auto [name, url] : {std::pair{"--remote-settings", &opts->remoteSettings},
                           std::pair{"--messaging", &opts->messaging}}) {
    std::string why;
    if (*url && !eng::net::addressAllowed(**url, &why)) {
      std::cerr << "lumidoll: " << name << " " << **url << ": " << why << "\n";
      return 2;
    }
  }
  if (opts->remoteSettings) eng::setRemoteSettingsAddress(*opts->remoteSettings);
  if (opts->messaging) eng::setMessagingAddress(*opts->messaging);
  if (opts->logFile && !eng::Log::setFile(*opts->logFile)) {
    std::cerr << "lumidoll: cannot write the log file " << *opts->logFile << "\n";
    return 2;
  }

#ifdef __EMSCRIPTEN__
  // The browser keeps the data folder in its storage and the art in the packed file.
  if (!opts->dataDir) opts->dataDir = eng::web::kDataDir;
#endif
  eng::Application::configurePaths(
      opts->dataDir ? std::optional<std::filesystem::path>(*opts->dataDir) : std::nullopt);

  // Without its art the game cannot show anything: say where it looked and stop.
  eng::Assets::Search artSearch = eng::Assets::defaultSearch();
#ifdef __EMSCRIPTEN__
  artSearch = {.buildDir = eng::web::kAssetDir};  // packed into lumidoll.data
#endif
  auto art = eng::Assets::locate(artSearch);
  if (!art.dir) {
    eng::Log::error(eng::Assets::notFoundMessage(art));
    return 1;
  }

#ifndef __EMSCRIPTEN__  // a browser tab gets no signals (and has no threads to carry them)
  eng::Engine::installSignalHandlers();
#endif

  eng::EngineOptions eo;
  eo.headless = opts->headless;
  eo.useFixedDelta = opts->headless;
#ifdef __EMSCRIPTEN__
  eng::Engine& engine = keep(std::type_identity<eng::Engine>{}, eo);
#else
  eng::Engine engine(eo);
#endif
  eng::Prefs::instance().open(eng::Application::prefsFile());
  lumi::GameRandom::fixSeed(opts->seed);

#ifdef __EMSCRIPTEN__
  auto& platform = keep(std::type_identity<std::unique_ptr<eng::SdlPlatform>>{});
#else
  std::unique_ptr<eng::SdlPlatform> platform;
#endif
  // The interface's language: the player's choice kept in the preferences, else the system's
  // (the browser's), else Korean.
  eng::Language& language = engine.services().get<eng::Language>();
  language.loadDir(*art.dir / "locale");
#ifdef __EMSCRIPTEN__
  const std::vector<std::string> systemLocales = eng::web::browserLanguages();
#else
  const std::vector<std::string> systemLocales =
      eng::systemLocales([](const char* n) { return std::getenv(n); });
#endif
  language.set(
      language.choose(eng::Prefs::instance().getString(eng::Language::kPrefsKey), systemLocales));

#ifdef __EMSCRIPTEN__
  // The window's title becomes the page's (and the tab's): the game's Korean name with it.
  // The page's title and lang follow the language.
  auto pageTitle = [] { return eng::tr("루미돌 {0}", lumi::settings::kProductName).str(); };
  const std::string title = pageTitle();
  eng::web::setPageLanguage(language.code(), title);
  static eng::Connection pageLanguage = language.changed().connect(
      [pageTitle](const std::string& code) { eng::web::setPageLanguage(code, pageTitle()); });
#else
  const std::string title = lumi::settings::kProductName;
#endif
#ifdef __EMSCRIPTEN__
  eng::Assets::setDir(*art.dir);
  // A page's icons are its own (the web app manifest's): a window icon would be decoded for
  // nothing.
  const std::filesystem::path windowIcon;
#else
  const std::filesystem::path windowIcon = *art.dir / lumi::art::kWindowIconFile;
#endif
  auto makeWindow = [e = &engine, p = &platform, opts, title, windowIcon]() -> bool {
    try {
      *p = std::make_unique<eng::SdlPlatform>(
          *e, eng::WindowOptions{opts->headless, opts->width, opts->height, title, windowIcon});
    } catch (const std::exception& err) {
      std::cerr << "lumidoll: " << err.what() << "\n";
      return false;
    }
#ifdef __EMSCRIPTEN__
    eng::web::mark("windowMade");
#endif
    return true;
  };
  // The rest of the start (the platform's services, the presentation, the scenes and the
  // first scene), then the frames. A browser runs it as a task of its own: making the window
  // and the rest in one would freeze the page for longer than it should ever freeze.
  auto rest = [e = &engine, p = &platform, opts, art]() -> int {
    eng::Engine& engine = *e;
    std::unique_ptr<eng::SdlPlatform>& platform = *p;
#ifdef __EMSCRIPTEN__
    eng::web::installServices(engine);
#endif
    if (opts->headless)
      engine.services().set<eng::FileChooser>(
          eng::makeNoFileChooser("a headless run shows no file dialog"));
#ifdef __EMSCRIPTEN__
    [[maybe_unused]] eng::Presentation& presentation =
        keep(std::type_identity<eng::Presentation>{}, engine, *platform,
             eng::PresentationOptions{.assetDir = *art.dir});
#else
    eng::Presentation presentation(engine, *platform, {.assetDir = *art.dir});
#endif
#ifdef __EMSCRIPTEN__
    eng::web::installNetServices();
    eng::web::mark("presentationMade");
#endif

    lumi::registerScenes();
    eng::registerSampleScene();
    // A look to offer: read now, against the art just loaded, so that a code that cannot be
    // worn stops the start with the reason rather than a message nobody asked for.
    if (opts->look) {
      lumi::LookCodeRead read = lumi::ReadLookText(*opts->look, lumi::LookCataloguesFromAtlas());
      if (!read.ok) {
        std::cerr << "lumidoll: --look: " << read.error << "\n";
        return 2;
      }
      eng::linkInbox().hand(*opts->look);
    }
    // With a look handed over (by --look, or in a browser by the page's address) the game
    // starts in the dressing room, which offers it.
    std::string first = opts->scene                 ? *opts->scene
                        : !eng::linkInbox().empty() ? std::string("LoadScene")
                                                    : lumi::firstScene();
    if (!engine.hasScene(first)) {
      std::cerr << "lumidoll: there is no scene '" << first << "'\n";
      return 2;
    }

#ifdef __EMSCRIPTEN__
    eng::ScriptRunner& script = keep(std::type_identity<eng::ScriptRunner>{});
#else
    eng::ScriptRunner script;
#endif
    if (opts->script) {
      std::string why;
      if (!script.load(*opts->script, &why)) {
        std::cerr << "lumidoll: cannot read the script: " << why << "\n";
        return 2;
      }
      script.setSettleBackgroundWork(opts->headless);
    }

    try {
      engine.loadSceneNow(first);
#ifdef __EMSCRIPTEN__
      eng::web::mark("firstSceneLoaded");
#endif
      if (opts->script) engine.startEngineRoutine(script.run(opts->headless));
#ifdef __EMSCRIPTEN__
      // The browser drives the frames; this call does not come back.
      eng::web::runMainLoop(engine, [](bool) { eng::Prefs::instance().save(); });
#else
      engine.run();
#endif
    } catch (const std::exception& e) {
      // A fault in the game's own code: say what it was, and keep what the player made (the
      // pause notice saves the record) before leaving.
      eng::Log::error(std::string("the game stopped after an internal error: ") + e.what());
      try {
        engine.notifyPause(true);
      } catch (...) {
      }
      eng::Prefs::instance().save();
      return 1;
    }
    eng::Prefs::instance().save();
    if (script.failed())
      std::cerr << "lumidoll: the script stopped at line " << script.currentLine() << "\n";
    return script.exitCode();
  };
#ifdef __EMSCRIPTEN__
  // While the browser's graphics are still starting (the window waits for them below), each
  // in a task of its own so that the page stays responsive: the art's list is read, then the
  // pages the first screen is drawn from are decoded, one a task, until there are none left
  // or the window is there. The presentation finds the list read and uploads the pages.
  struct DecodeAhead {
    const std::unique_ptr<eng::SdlPlatform>* platform;
    void operator()() const {
      if (*platform || !eng::SdlRenderer2D::decodeNextPageAhead()) {
        eng::web::mark("pagesDecodedAhead");
        return;
      }
      eng::web::runSoon(*this);
    }
  };
  eng::web::runSoon([dir = *art.dir, p = &platform] {
    if (*p) return;  // the window came first, and its presentation has read the list
    eng::Atlas::instance().load(dir);
    eng::web::mark("atlasRead");
    eng::web::runSoon(DecodeAhead{p});
  });
  eng::web::whenGraphicsReady([makeWindow, rest] {
    if (makeWindow()) eng::web::runSoon([rest] { rest(); });
  });
  return 0;
#else
  if (!makeWindow()) return 1;
  return rest();
#endif
}
