#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace eng {
class Engine;
}

namespace eng::web {

// The data folder, kept in the browser's IndexedDB: lumidoll_web.js mounts it and loads it
// before main() runs, and every whole-file write copies it back.
inline constexpr const char* kDataDir = "/data";
// Where the art is packed (lumidoll.data).
inline constexpr const char* kAssetDir = "/assets";

// Installs the browser's platform services: pictures and the share picture as downloads
// (Web Share where the browser offers it), files to save as downloads and files to open
// through the browser's file input, outside pages in a new tab, and the storage sync.
void installServices(Engine& engine);

// The art still to come (the first package's late.json), fetched by the page once the menu
// plays (late_art.js); without the list every file came with the program.
void installLateArt(Engine& engine);
// Tells the page, when it changes, whether the screen lacks pictures still on their way.
void reportMissingArt();

// The remote settings through the browser's fetch and a messaging client that says a page
// receives no push messages. Needs the art folder (the bundled settings file lies there).
void installNetServices();

// Runs the engine's frames from the browser's animation frames until the game quits, then
// calls finished (with true after an internal error). Never returns to the caller: main's
// locals stay alive for the whole game.
void runMainLoop(Engine& engine, std::function<void(bool failed)> finished);

// Runs fn, in a task of its own, once the page's first graphics context is made (the page
// starts one while the game downloads), or after 5 s without it: the game's own is then made
// without freezing the page while the browser's graphics start.
void whenGraphicsReady(std::function<void()> fn);

// Runs fn as a task of the browser's own, after the one running now.
void runSoon(std::function<void()> fn);

// A named moment of the start, in ms since the page began (LumiWeb.marks; the phone
// benchmark reports them).
void mark(const char* name);

// The hidden HTML text field that takes the typing (input methods included) while the
// text-entry keyboard is open. where: the text bar in window pixels.
void startTextInput(const Rect& where);
void stopTextInput();

// The browser's languages, best first (navigator.languages).
std::vector<std::string> browserLanguages();
// The page's lang attribute and title.
void setPageLanguage(const std::string& code, const std::string& title);

}  // namespace eng::web
