// JavaScript library entries of the browser build (--js-library): they replace the
// library's own where the game needs another behaviour.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's pixels as its page size times this ratio: the screen's density,
  // within the game's pixel budget (LumiWeb.pixelRatio in lumidoll_web.js).
  emscripten_get_device_pixel_ratio: function () {
    return LumiWeb.pixelRatio();
  },
});
