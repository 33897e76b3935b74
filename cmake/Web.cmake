# The browser build (emcmake cmake, driven by tools/build-web). The libraries come from the
# prefix tools/build-web fills from Debian's sources; they are passed by path, because a
# -lSDL2_mixer style flag would switch on emscripten's downloading ports. The art is the
# native build's (LUMI_WEB_ASSETS), split by cmake/WebArt.cmake; the web app's icons are the native
# build's too (LUMI_WEB_ICONS).
set(LUMI_WEB_PREFIX "" CACHE PATH "Prefix holding the libraries built for the web")
set(LUMI_WEB_ASSETS "" CACHE PATH "The native build's asset folder (build/assets)")
set(LUMI_WEB_ICONS "" CACHE PATH "The native build's web app icons (build/icons/web)")
if(NOT LUMI_WEB_ICONS OR NOT EXISTS "${LUMI_WEB_ICONS}/icon-192.png")
  message(FATAL_ERROR "LUMI_WEB_ICONS must name the web app icons the native build draws (build/icons/web)")
endif()
if(NOT LUMI_WEB_PREFIX OR NOT EXISTS "${LUMI_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "LUMI_WEB_PREFIX must name the library prefix built by tools/build-web")
endif()
set(LUMI_TESTS OFF CACHE BOOL "" FORCE)
set(LUMI_BENCH OFF CACHE BOOL "" FORCE)
set(LUMI_FUZZ OFF CACHE BOOL "" FORCE)

# The browser's libc++ has coroutines only in their experimental form, which clang needs
# tail calls for; exceptions are off unless asked for at compile and at link time.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions -mtail-call)
# SDL's 2D renderer draws with WebGL 1 itself, no extension: emscripten's layer would otherwise
# turn on every extension the browser offers when the context is taken, each first ask a wait
# for the GPU process (some 50 ms of the start on a phone-sized page).
add_link_options(-sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)

set(_p "${LUMI_WEB_PREFIX}")
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include/SDL2;${_p}/include"
  INTERFACE_LINK_LIBRARIES
    "${_p}/lib/libSDL2_image.a;${_p}/lib/libSDL2_ttf.a;${_p}/lib/libSDL2_mixer.a;${_p}/lib/libSDL2.a;${_p}/lib/libfreetype.a;${_p}/lib/libpng16.a;${_p}/lib/libz.a")
# The game's own PNG coder (pictures, the clean picture of the look) links libpng directly.
add_library(PkgConfig::PNG INTERFACE IMPORTED)
set_target_properties(PkgConfig::PNG PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include" INTERFACE_LINK_LIBRARIES "${_p}/lib/libpng16.a;${_p}/lib/libz.a")
add_library(OpenSSL::Crypto INTERFACE IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_p}/include" INTERFACE_LINK_LIBRARIES "${_p}/lib/libcrypto.a")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_p}/include")
# No curl in the browser (fetches go through the browser), and no threads.
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
