/*
 * Loads an optional shared library that draws figures at a requested density and copies its
 * results into plain images. available() makes the single loading attempt and keeps either the
 * function table or the reason for failure. draw() uses that table and never loads anything
 * itself, so available() has to come first. In an Emscripten build the attempt fails at once, with
 * a reason of its own.
 */
#include "engine/render/FigureArt.h"

#include <lumidoll/art/figure_art_plugin.h>

#include <cstring>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace eng {

struct FigureArt::Api {
  int (*abi)(void) = nullptr;
  int (*draw)(const char*, float, lumi_figure_art_layer*) = nullptr;
  void (*release)(lumi_figure_art_layer*) = nullptr;
};

// Goes up two levels from the file: /opt/x/bin/game gives /opt/x/lib/games/lumidoll/ followed by
// the plugin's file name.
std::filesystem::path FigureArt::placeFor(const std::filesystem::path& executable) {
  return executable.parent_path().parent_path() / "lib" / "games" / "lumidoll" /
         LUMI_FIGURE_ART_FILE;
}

FigureArt::FigureArt() {
  std::error_code ec;
  // Linux names the running binary here, with every symbolic link resolved.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // On failure path_ stays empty, which available() later reports as its reason.
  if (!ec) path_ = placeFor(exe);
}

FigureArt::FigureArt(std::filesystem::path plugin) : path_(std::move(plugin)) {}

// The plugin stays loaded once it is: cairo and fontconfig under it keep caches and
// per-thread data for the life of the process, and unloading them beneath those is unsafe.
FigureArt::~FigureArt() {
  delete api_;
}

FigureArt& FigureArt::instance() {
  return Engine::current().services().get<FigureArt>();
}

bool FigureArt::available() {
  if (tried_) return api_ != nullptr;
  tried_ = true;
#ifdef __EMSCRIPTEN__
  failure_ = "the browser has no figure art plugin";
#else
  if (path_.empty()) {
    failure_ = "the game's own file is not known";
  } else if (void* h = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // Filled in locally and copied to api_ only after the checks below, so a non-null api_ means
    // all three functions were found and the version fits.
    Api api;
    api.abi = reinterpret_cast<int (*)(void)>(dlsym(h, "lumi_figure_art_abi"));
    api.draw = reinterpret_cast<int (*)(const char*, float, lumi_figure_art_layer*)>(
        dlsym(h, "lumi_figure_art_draw"));
    api.release =
        reinterpret_cast<void (*)(lumi_figure_art_layer*)>(dlsym(h, "lumi_figure_art_free"));
    if (!api.abi || !api.draw || !api.release) {
      failure_ = "it lacks the drawing functions";
      dlclose(h);
    } else if (int abi = api.abi(); abi != LUMI_FIGURE_ART_ABI) {
      failure_ = "it is of another version (" + std::to_string(abi) + ", the game needs " +
                 std::to_string(LUMI_FIGURE_ART_ABI) + ")";
      dlclose(h);
    } else {
      handle_ = h;
      api_ = new Api(api);
      Log::info("the figure art plugin is loaded from " + Log::printable(path_.string()));
      return true;
    }
  } else {
    // dlerror() forgets its message once read, so it is called a single time and the result kept.
    const char* e = dlerror();
    failure_ = e ? Log::printable(e) : "it cannot be loaded";
  }
#endif
  Log::error("the figure art plugin " + Log::printable(path_.string()) + " is not there to use: " +
             failure_ + "; large pictures draw the figure from the atlas instead");
  return false;
}

std::optional<FigureArt::Layer> FigureArt::draw(const std::string& name, float ppu,
                                                std::string* why) const {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  if (!api_)
    return fail(tried_ ? "the plugin is not there: " + failure_ : "the plugin is not loaded");
  lumi_figure_art_layer out;
  // Fields the plugin leaves unset then read as null or zero and fail the size check below.
  std::memset(&out, 0, sizeof out);
  switch (api_->draw(name.c_str(), ppu, &out)) {
    case LUMI_FIGURE_ART_DRAWN:
      break;
    case LUMI_FIGURE_ART_UNKNOWN:
      return fail("the plugin has no drawing of it");
    case LUMI_FIGURE_ART_BAD_DENSITY:
      return fail("the plugin does not draw at " + std::to_string(ppu) + " pixels per unit");
    default:
      return fail("the plugin could not draw it");
  }
  Layer layer;
  // The pixels are copied before release() hands them back to the plugin, four bytes each: 1000 by
  // 500 gives 2,000,000. Widening before multiplying keeps large sizes from overflowing int.
  if (out.rgba && out.width > 0 && out.height > 0) {
    layer.image.width = out.width;
    layer.image.height = out.height;
    layer.image.rgba.assign(out.rgba, out.rgba + size_t(out.width) * size_t(out.height) * 4);
    layer.pivot = {out.pivot_x, out.pivot_y};
    layer.ppu = out.ppu;
  }
  api_->release(&out);
  if (layer.image.empty()) return fail("the plugin drew nothing");
  return layer;
}

}  // namespace eng
