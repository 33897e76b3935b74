// The browser side of the game's platform pieces, bundled into lumidoll.js (--pre-js):
// lasting storage in IndexedDB, downloads and the Web Share API, and the hidden text field
// that lets input methods (Korean among them) type into the game.
var LumiWeb = {
  dataDir: '/data',

  // --- storage: IDBFS at the data folder, loaded before main() and saved after writes ----
  storage: { loaded: false, running: false, again: false, syncs: 0, failures: 0 },

  // Start-up milestones in ms since the page started: storage asked for and loaded, the
  // game's first frame loop (after the art and fonts are loaded).
  marks: {},
  mark: function (name) { LumiWeb.marks[name] = performance.now(); },

  mountStorage: function () {
    LumiWeb.mark('storageAsked');
    FS.mkdir(LumiWeb.dataDir);
    FS.mount(IDBFS, {}, LumiWeb.dataDir);
    addRunDependency('lumidoll-storage');
    FS.syncfs(true, function (err) {
      if (err) console.error('lumidoll: the saved data could not be loaded from the browser: ' + err);
      LumiWeb.storage.loaded = true;
      LumiWeb.mark('storageLoaded');
      removeRunDependency('lumidoll-storage');
    });
  },

  // Copies the data folder to IndexedDB; a write during a copy asks for one more copy.
  syncStorage: function () {
    var st = LumiWeb.storage;
    if (st.running) { st.again = true; return; }
    st.running = true;
    FS.syncfs(false, function (err) {
      st.running = false;
      if (err) {
        st.failures++;
        console.error('lumidoll: the data could not be stored in the browser: ' + err);
      } else {
        st.syncs++;
      }
      if (st.again) { st.again = false; LumiWeb.syncStorage(); }
    });
  },

  // True when every write so far has reached IndexedDB.
  storageIdle: function () { return !LumiWeb.storage.running && !LumiWeb.storage.again; },

  // --- scenes: when each was first drawn, in ms since the page started (for timing) ---
  scene: '',
  sceneTimes: {},
  sceneDrawn: function (name) {
    LumiWeb.scene = name;
    if (!(name in LumiWeb.sceneTimes)) LumiWeb.sceneTimes[name] = performance.now();
  },

  // --- pictures and sharing ------------------------------------------------------------
  download: function (bytes, fileName, mime) {
    var url = URL.createObjectURL(new Blob([bytes], { type: mime || 'application/octet-stream' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = fileName;
    a.style.display = 'none';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    LumiWeb.downloads.push(fileName);
  },
  downloads: [],

  // The Web Share API where the browser has it and accepts files; a download otherwise.
  share: function (bytes, fileName, mime, title, text) {
    var file = null;
    try { file = new File([bytes], fileName, { type: mime }); } catch (e) { file = null; }
    var data = { title: title, text: text };
    if (file) data.files = [file];
    if (file && navigator.canShare && navigator.share && navigator.canShare(data)) {
      navigator.share(data).catch(function (err) {
        // Dismissed by the player is an answer; anything else falls back to the file.
        if (!err || err.name !== 'AbortError') LumiWeb.download(bytes, fileName, mime);
      });
      return 'share';
    }
    LumiWeb.download(bytes, fileName, mime);
    return 'download';
  },

  // --- choosing a file to open -------------------------------------------------------------
  // A hidden file input, opened from the frame right after the player's tap (browsers open
  // a file dialog only shortly after one). The chosen file goes to the game as bytes, at
  // most `limit` of them (-1: all); closing the dialog answers as cancelled.
  fileInput: null,
  chooseFile: function (id, accept, limit) {
    if (LumiWeb.fileInput) LumiWeb.fileInput.remove();
    var input = document.createElement('input');
    input.type = 'file';
    input.id = 'lumidoll-file';
    if (accept) input.accept = accept;
    input.style.display = 'none';
    document.body.appendChild(input);
    LumiWeb.fileInput = input;
    var done = false;
    var finish = function () {
      done = true;
      window.removeEventListener('blur', onBlur);
      window.removeEventListener('focus', onFocus);
      input.remove();
      if (LumiWeb.fileInput === input) LumiWeb.fileInput = null;
    };
    var cancel = function () {
      if (done) return;
      finish();
      Module['_lumi_web_file_cancelled'](id);
    };
    var fail = function (why) {
      LumiWeb.passString(function (p) { Module['_lumi_web_file_failed'](id, p); }, String(why));
    };
    // Browsers without the input's cancel event: the page gets its focus back when a real
    // dialog closes, and a chosen file is reported within moments of that.
    var sawBlur = false;
    var onBlur = function () { sawBlur = true; };
    var onFocus = function () { if (sawBlur) setTimeout(cancel, 3000); };
    window.addEventListener('blur', onBlur);
    window.addEventListener('focus', onFocus);
    input.addEventListener('cancel', cancel);
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (done) return;
      if (!file) { cancel(); return; }
      finish();
      var part = limit >= 0 && file.size > limit ? file.slice(0, limit) : file;
      part.arrayBuffer().then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        var p = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, p);
        LumiWeb.passString(function (name) { Module['_lumi_web_file_chosen'](id, p, bytes.length, name); },
                           file.name || '');
        _free(p);
      }, function (err) { fail('the browser could not read the file: ' + err); });
    });
    if (navigator.userActivation && !navigator.userActivation.isActive) {
      finish();
      fail('the browser opens a file dialog only right after a tap');
      return;
    }
    input.click();
  },

  // --- text entry ----------------------------------------------------------------------
  field: null,
  composing: false,

  passString: function (fn, s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    fn(p);
    _free(p);
  },

  // The committed text leaves the field at once, so the field never holds more than the
  // syllable being composed.
  commit: function () {
    var el = LumiWeb.field;
    if (!el || LumiWeb.composing || !el.value) return;
    var v = el.value;
    el.value = '';
    LumiWeb.passString(Module['_lumi_web_text'], v);
  },

  makeField: function () {
    var el = document.createElement('input');
    el.type = 'text';
    el.id = 'lumidoll-text';
    el.setAttribute('autocomplete', 'off');
    el.setAttribute('autocorrect', 'off');
    el.setAttribute('autocapitalize', 'off');
    el.setAttribute('spellcheck', 'false');
    el.setAttribute('aria-label', 'text');
    // Invisible but focusable; 16px keeps phones from zooming in on focus.
    el.style.cssText = 'position:fixed;opacity:0;border:0;padding:0;margin:0;font-size:16px;' +
      'color:transparent;background:transparent;caret-color:transparent;outline:none;z-index:-1';
    var keys = { Backspace: 0, Enter: 1, Escape: 2 };
    el.addEventListener('keydown', function (e) {
      e.stopPropagation();  // the game's own keyboard handling must not see these keys twice
      if (LumiWeb.composing || e.isComposing) return;
      if (e.key in keys) {
        if (e.key !== 'Backspace' || !el.value) Module['_lumi_web_key'](keys[e.key], 1);
        if (e.key !== 'Backspace') e.preventDefault();
      }
    });
    el.addEventListener('keyup', function (e) {
      e.stopPropagation();
      if (e.key in keys) Module['_lumi_web_key'](keys[e.key], 0);
    });
    el.addEventListener('keypress', function (e) { e.stopPropagation(); });
    el.addEventListener('compositionstart', function () { LumiWeb.composing = true; });
    el.addEventListener('compositionupdate', function (e) {
      LumiWeb.passString(Module['_lumi_web_composition'], e.data || '');
    });
    el.addEventListener('compositionend', function () {
      LumiWeb.composing = false;
      LumiWeb.passString(Module['_lumi_web_composition'], '');
      LumiWeb.commit();
    });
    el.addEventListener('input', function (e) {
      if (!e.isComposing) LumiWeb.commit();
    });
    el.addEventListener('blur', function () {
      // A tap on the game keeps the field focused while it is open.
      if (LumiWeb.field === el && el.dataset.open === '1') setTimeout(function () { el.focus(); }, 0);
    });
    document.body.appendChild(el);
    return el;
  },

  // x, y, w, h: the text bar in canvas pixels.
  startText: function (x, y, w, h) {
    var el = LumiWeb.field || (LumiWeb.field = LumiWeb.makeField());
    var canvas = Module['canvas'];
    var r = canvas.getBoundingClientRect();
    var sx = canvas.width ? r.width / canvas.width : 1, sy = canvas.height ? r.height / canvas.height : 1;
    el.style.left = (r.left + x * sx) + 'px';
    el.style.top = (r.top + y * sy) + 'px';
    el.style.width = Math.max(1, w * sx) + 'px';
    el.style.height = Math.max(1, h * sy) + 'px';
    el.value = '';
    el.dataset.open = '1';
    LumiWeb.composing = false;
    el.focus({ preventScroll: true });
  },

  stopText: function () {
    var el = LumiWeb.field;
    if (!el) return;
    el.dataset.open = '0';
    el.value = '';
    LumiWeb.composing = false;
    el.blur();
    if (Module['canvas']) Module['canvas'].focus();
  },
};

// The game saves when the page is hidden; a hidden page gets no animation frames, so this
// cannot wait for the next one.
LumiWeb.running = false;
Module['onRuntimeInitialized'] = function () { LumiWeb.mark('runtimeReady'); };
LumiWeb.visibility = function (hidden) {
  if (LumiWeb.running) Module['_lumi_web_visibility'](hidden ? 1 : 0);
};
document.addEventListener('visibilitychange', function () { LumiWeb.visibility(document.hidden); });
window.addEventListener('pagehide', function () { LumiWeb.visibility(true); });
window.addEventListener('pageshow', function () { LumiWeb.visibility(document.hidden); });
// The game has quit (or stopped after an error): the page says so.
LumiWeb.stopped = function (failed) {
  if (Module['onGameStopped']) Module['onGameStopped'](failed);
};

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(LumiWeb.mountStorage);
Module['lumiWeb'] = LumiWeb;

// Test and console helpers: the centre of a game object in page coordinates, and the scene.
LumiWeb.locate = function (path) {
  var p = LumiWeb.passReturning(Module['_lumi_web_locate'], path);
  var r = JSON.parse(p);
  if (r.error) return r;
  var canvas = Module['canvas'], b = canvas.getBoundingClientRect();
  var sx = b.width / canvas.width, sy = b.height / canvas.height;
  return { x: b.left + (r.x + r.w / 2) * sx, y: b.top + (r.y + r.h / 2) * sy, w: r.w * sx, h: r.h * sy };
};
LumiWeb.dump = function () { return JSON.parse(UTF8ToString(Module['_lumi_web_dump']())); };
LumiWeb.passReturning = function (fn, s) {
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  var out = UTF8ToString(fn(p));
  _free(p);
  return out;
};
// A text file of the game's folders (the save file, the preferences), for tests and support.
LumiWeb.readText = function (path) { return FS.readFile(path, { encoding: 'utf8' }); };
LumiWeb.list = function (dir) { return FS.readdir(dir); };
