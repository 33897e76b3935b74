// The browser side of the game's platform pieces, bundled into lumidoll.js (--pre-js):
// lasting storage in IndexedDB, downloads and the Web Share API, and the hidden text field
// that lets input methods (Korean among them) type into the game.
var LumiWeb = {
  dataDir: '/data',

  // --- storage: IDBFS at the data folder, loaded before main() and saved after writes ----
  storage: { loaded: false, running: false, again: false, syncs: 0, failures: 0, seq: 0, journalled: 0,
             journalFailures: 0, replayed: 0 },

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
      LumiWeb.journalReplay();
      LumiWeb.storage.loaded = true;
      LumiWeb.mark('storageLoaded');
      removeRunDependency('lumidoll-storage');
    });
  },

  // Copies the data folder to IndexedDB; a write during a copy asks for one more copy. The
  // file written (when named) is first put in the journal, so that it is kept even when the
  // page goes before the copy ends.
  syncStorage: function (written) {
    var st = LumiWeb.storage;
    if (written) LumiWeb.journalWrite(written);
    if (st.running) { st.again = true; return; }
    st.running = true;
    var upTo = st.seq;
    FS.syncfs(false, function (err) {
      st.running = false;
      if (err) {
        st.failures++;
        console.error('lumidoll: the data could not be stored in the browser: ' + err);
      } else {
        st.syncs++;
        LumiWeb.journalForget(upTo);
      }
      if (st.again) { st.again = false; LumiWeb.syncStorage(); }
    });
  },

  // --- the journal: every write of the data folder, kept in localStorage at once ---------
  // IndexedDB takes some milliseconds to commit a copy, and a page that is reloaded, closed
  // or discarded in those milliseconds would lose it; localStorage keeps a write as soon as
  // it is made. The next start puts journalled files back over the database's older copies;
  // an entry is forgotten once a copy that began after it has committed.
  journalPrefix: 'lumidoll-journal:',
  journalWrite: function (path) {
    var st = LumiWeb.storage;
    st.seq = (st.seq || 0) + 1;
    try {
      var bytes = FS.readFile(path), parts = [];
      for (var i = 0; i < bytes.length; i += 0x8000)
        parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
      localStorage.setItem(LumiWeb.journalPrefix + path, JSON.stringify({ seq: st.seq, data: btoa(parts.join('')) }));
      st.journalled++;
    } catch (e) {
      // Full or refused: the database copy is then the only one.
      st.journalFailures++;
      try { localStorage.removeItem(LumiWeb.journalPrefix + path); } catch (e2) {}
    }
  },
  journalEntries: function () {
    var out = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key && key.indexOf(LumiWeb.journalPrefix) === 0) out.push(key);
      }
    } catch (e) {}
    return out;
  },
  journalForget: function (upTo) {
    LumiWeb.journalEntries().forEach(function (key) {
      try {
        var e = JSON.parse(localStorage.getItem(key));
        if (!e || !(e.seq <= upTo)) return;
        localStorage.removeItem(key);
      } catch (err) { localStorage.removeItem(key); }
    });
  },
  // At start, after the database's copy is loaded: journalled writes go back in their place.
  journalReplay: function () {
    var replayed = 0, st = LumiWeb.storage;
    LumiWeb.journalEntries().forEach(function (key) {
      var path = key.substring(LumiWeb.journalPrefix.length);
      try {
        var e = JSON.parse(localStorage.getItem(key));
        if (path.indexOf(LumiWeb.dataDir + '/') !== 0 || path.indexOf('/../') >= 0 || !e || typeof e.data !== 'string')
          throw new Error('not a journal entry');
        var bin = atob(e.data), bytes = new Uint8Array(bin.length);
        for (var i = 0; i < bin.length; i++) bytes[i] = bin.charCodeAt(i);
        var dir = path.substring(0, path.lastIndexOf('/'));
        try { FS.mkdirTree(dir); } catch (err) {}
        FS.writeFile(path, bytes);
        st.seq = Math.max(st.seq || 0, e.seq || 0);
        replayed++;
      } catch (err) {
        console.error('lumidoll: a journalled write could not be put back: ' + err);
        localStorage.removeItem(key);
      }
    });
    st.replayed = replayed;
    if (replayed) LumiWeb.syncStorage();
  },

  // True when every write so far has reached IndexedDB.
  storageIdle: function () { return !LumiWeb.storage.running && !LumiWeb.storage.again; },

  // --- scenes: when each was first drawn, in ms since the page started (for timing) ---
  scene: '',
  sceneTimes: {},
  sceneDrawn: function (name) {
    LumiWeb.scene = name;
    if (!(name in LumiWeb.sceneTimes)) LumiWeb.sceneTimes[name] = performance.now();
    if (Module['onSceneDrawn']) Module['onSceneDrawn'](name);
    // The first screen plays: the rest of the art comes now, in the background.
    if (LumiWeb.lateArt) LumiWeb.lateArt.start();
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

  // --- the clipboard, and a link handed to the share sheet ---------------------------------
  // Each request answers the game once, by its id, when the browser has answered.
  clipboardAnswer: function (id, status, text) {
    LumiWeb.passString(function (p) { Module['_lumi_web_clipboard_answer'](id, status, p); },
                       String(text || '').slice(0, 16384));
  },
  // A page not served over https (or an older browser) has no clipboard API: the page's own
  // copy command then, from the tap that asked.
  copyByCommand: function (text) {
    var ta = document.createElement('textarea'), ok = false;
    ta.value = text;
    ta.style.cssText = 'position:fixed;opacity:0;left:0;top:0';
    document.body.appendChild(ta);
    ta.select();
    try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
    ta.remove();
    return ok;
  },
  copied: [],
  writeClipboard: function (text, done) {
    LumiWeb.copied.push(text);
    var fallback = function () { done(LumiWeb.copyByCommand(text)); };
    if (!navigator.clipboard || !navigator.clipboard.writeText) { fallback(); return; }
    navigator.clipboard.writeText(text).then(function () { done(true); }, fallback);
  },
  copyText: function (id, text) {
    LumiWeb.writeClipboard(text, function (ok) { LumiWeb.clipboardAnswer(id, ok ? 1 : 0, ''); });
  },
  pasteText: function (id) {
    if (!navigator.clipboard || !navigator.clipboard.readText) { LumiWeb.clipboardAnswer(id, 0, ''); return; }
    navigator.clipboard.readText().then(function (t) { LumiWeb.clipboardAnswer(id, 1, t); },
                                        function () { LumiWeb.clipboardAnswer(id, 0, ''); });
  },
  // Web Share where the browser has it; else the link is copied. Answers 0 shared, 1 copied,
  // 2 dismissed, 3 failed.
  sharedLinks: [],
  shareLink: function (id, url, title) {
    LumiWeb.sharedLinks.push(url);
    var copy = function () {
      LumiWeb.writeClipboard(url, function (ok) { LumiWeb.clipboardAnswer(id, ok ? 1 : 3, ''); });
    };
    var data = { title: title, url: url };
    if (!navigator.share || (navigator.canShare && !navigator.canShare(data))) { copy(); return; }
    navigator.share(data).then(function () { LumiWeb.clipboardAnswer(id, 0, ''); }, function (err) {
      if (err && err.name === 'AbortError') LumiWeb.clipboardAnswer(id, 2, '');
      else copy();
    });
  },

  // --- look links: the page's address, and a look in its fragment ("#look=CODE") ---------
  pageLinks: function () {
    LumiWeb.passString(Module['_lumi_web_page_address'], location.origin + location.pathname);
    LumiWeb.lookFromAddress();
  },
  // Taken once: the fragment leaves the address, so that a reload does not offer it again.
  lookFromAddress: function () {
    if ((location.hash || '').indexOf('look=') < 0) return;
    var link = location.href.slice(0, 16384);
    try { history.replaceState(history.state, '', location.pathname + location.search); } catch (e) {}
    LumiWeb.passString(Module['_lumi_web_look_link'], link);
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

// --- the canvas: the whole page, at the screen's density within a budget ---------------
// At most 1080 pixels across the short side (the density the art is drawn for, a 1080-wide
// phone) and 2.9 million in all: more pixels would not be sharper, only slower to draw.
LumiWeb.maxShortSide = 1080;
LumiWeb.maxPixels = 2.9e6;
LumiWeb.pixelRatio = function () {
  var dpr = window.devicePixelRatio || 1;
  var c = Module['canvas'], r = c ? c.getBoundingClientRect() : null;
  var w = r && r.width ? r.width : window.innerWidth, h = r && r.height ? r.height : window.innerHeight;
  if (!(w > 0 && h > 0)) return dpr;
  return Math.min(dpr, LumiWeb.maxShortSide / Math.min(w, h), Math.sqrt(LumiWeb.maxPixels / (w * h)));
};

// --- sound: started by the player's first tap ---------------------------------------------
// Browsers let sound start only from a user's activation, and a touch counts as one only
// when it ends; so every activation tries again until the sound runs.
LumiWeb.audio = { ran: false, restForSleep: false };
LumiWeb.audioContext = function () {
  var sdl = Module['SDL2'], c = sdl && sdl.audioContext;
  if (c && !c.lumiWatched) {
    // Whoever starts it (the browser itself may, once the page has been touched), it rests
    // while the game sleeps.
    c.lumiWatched = true;
    c.addEventListener('statechange', function () {
      if (c.state !== 'running') return;
      LumiWeb.audio.ran = true;
      if (LumiWeb.sleeping) {
        LumiWeb.audio.restForSleep = true;
        c.suspend();
      }
    });
  }
  return c;
};
LumiWeb.resumeAudio = function () {
  var c = LumiWeb.audioContext();
  if (!c || c.state === 'running' || c.state === 'closed') return;
  c.resume().catch(function () {});  // once it runs, the watch above takes over
};

// --- sleeping while nothing changes ---------------------------------------------------------
// The game stops the browser's frames after a still second (lumi_web_wake brings them back);
// the sound device rests with them, so an idle page costs no battery.
LumiWeb.sleeping = false;
LumiWeb.sleepTimer = 0;
LumiWeb.frames = { ran: 0, drawn: 0, sleeps: 0 };
LumiWeb.frameRan = function (drawn) {
  LumiWeb.frames.ran++;
  if (drawn) LumiWeb.frames.drawn++;
};
LumiWeb.sleep = function (seconds) {
  LumiWeb.sleeping = true;
  LumiWeb.frames.sleeps++;
  // By what the page asked for last, not by the state now: a resume asked for a moment ago
  // may not have been carried out yet, and the context carries out its calls in order.
  var c = LumiWeb.audioContext();
  if (c && c.state !== 'closed' && (LumiWeb.audio.ran || c.state === 'running')) {
    LumiWeb.audio.restForSleep = true;
    c.suspend();
  }
  clearTimeout(LumiWeb.sleepTimer);
  if (seconds >= 0) LumiWeb.sleepTimer = setTimeout(LumiWeb.wake, Math.max(0, seconds * 1000));
};
LumiWeb.wake = function () {
  if (!LumiWeb.sleeping) return;
  LumiWeb.sleeping = false;
  clearTimeout(LumiWeb.sleepTimer);
  var c = LumiWeb.audioContext();
  if (c && LumiWeb.audio.restForSleep) {
    LumiWeb.audio.restForSleep = false;
    c.resume();
  }
  if (LumiWeb.running) Module['_lumi_web_wake']();
};
// Anything the player does wakes the game (its own listeners have queued the event by then
// or do so in this same turn); an activation also starts the sound and arms Back.
['pointerdown', 'pointermove', 'pointerup', 'touchstart', 'touchmove', 'touchend', 'mousedown',
 'mousemove', 'mouseup', 'wheel', 'keydown', 'keyup', 'input', 'compositionupdate', 'compositionend',
 'resize', 'focus'].forEach(function (type) {
  window.addEventListener(type, function () { LumiWeb.wake(); }, { capture: true, passive: true });
});
['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
  window.addEventListener(type, function () {
    LumiWeb.resumeAudio();
    LumiWeb.armHistory();
  }, { capture: true, passive: true });
});
// The lift of a tap runs its frame at once, inside this handler (after the game's own
// listener queued it): a tap that opens the text entry then focuses the text field while
// the tap is still being handled, which is when phone browsers show their keyboard.
['touchend', 'mouseup'].forEach(function (type) {
  window.addEventListener(type, function () {
    if (LumiWeb.running) Module['_lumi_web_step']();
  }, { passive: true });
});

// --- Back: the phone's Back gesture runs the game's own Back rule ----------------------------
// The page keeps one entry of its own on top of the history: Back comes back to the page as
// a popstate, which the game takes as its Back key (boards close first; on the menu the exit
// board asks), and the entry is put back. Browsers skip entries added before the player has
// touched the page, so it is added at the first activation.
LumiWeb.history = { armed: false, leaving: false, backs: 0 };
LumiWeb.armHistory = function () {
  var h = LumiWeb.history;
  if (h.armed || h.leaving || !LumiWeb.running) return;
  h.armed = true;
  if (!(history.state && history.state.lumidoll)) history.replaceState({ lumidoll: 'base' }, '');
  if (history.state.lumidoll !== 'game') history.pushState({ lumidoll: 'game' }, '');
};
LumiWeb.back = function () {
  LumiWeb.history.backs++;
  Module['_lumi_web_key'](2, 1);
  LumiWeb.wake();
  // The release a frame later, as a key's.
  requestAnimationFrame(function () {
    requestAnimationFrame(function () { Module['_lumi_web_key'](2, 0); LumiWeb.wake(); });
  });
};
window.addEventListener('popstate', function (e) {
  var h = LumiWeb.history;
  if (h.leaving || !LumiWeb.running || !h.armed) return;
  if (e.state && e.state.lumidoll === 'game') return;  // forward again onto the game's entry
  history.pushState({ lumidoll: 'game' }, '');
  LumiWeb.back();
});
// The player chose to leave on the exit board: back to the page before the game when there
// is one, else the page says goodbye with a way to play again (never a dead page).
LumiWeb.leave = function () {
  var h = LumiWeb.history;
  h.leaving = true;
  var ours = history.state && history.state.lumidoll === 'game' ? 2 : 1;
  if (history.length > ours) history.go(-ours);
  setTimeout(function () { if (Module['onGameLeft']) Module['onGameLeft'](); }, 500);
};

// A look link pasted into the address bar of the page that is already open.
window.addEventListener('hashchange', function () { if (LumiWeb.running) LumiWeb.lookFromAddress(); });

// --- the on-screen keyboard ---------------------------------------------------------------
// A phone's keyboard covers the bottom of the page without resizing it (the visual viewport
// shrinks): the game moves its text bar above the covered part.
LumiWeb.keyboardCover = function () {
  var vv = window.visualViewport, c = Module['canvas'];
  if (!vv || !c || !LumiWeb.running) return;
  var r = c.getBoundingClientRect();
  var covered = Math.max(0, r.bottom - (vv.offsetTop + vv.height));
  var perCss = r.height ? c.height / r.height : 1;
  if (covered === LumiWeb.covered) return;
  LumiWeb.covered = covered;
  Module['_lumi_web_keyboard_cover'](covered * perCss);
};
LumiWeb.covered = 0;
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', LumiWeb.keyboardCover);
  window.visualViewport.addEventListener('scroll', LumiWeb.keyboardCover);
}

// The game saves when the page is hidden; a hidden page gets no animation frames, so this
// cannot wait for the next one.
LumiWeb.running = false;
LumiWeb.pageRuntimeReady = Module['onRuntimeInitialized'];
Module['onRuntimeInitialized'] = function () {
  LumiWeb.mark('runtimeReady');
  if (LumiWeb.pageRuntimeReady) LumiWeb.pageRuntimeReady();
};
LumiWeb.visibility = function (hidden) {
  if (LumiWeb.running) Module['_lumi_web_visibility'](hidden ? 1 : 0);
};
document.addEventListener('visibilitychange', function () {
  LumiWeb.visibility(document.hidden);
  if (!document.hidden) LumiWeb.wake();
});
window.addEventListener('pagehide', function () { LumiWeb.visibility(true); });
window.addEventListener('pageshow', function () { LumiWeb.visibility(document.hidden); });
// The game has quit (or stopped after an error): a quit leaves, an error is said.
LumiWeb.stopped = function (failed) {
  if (!failed) LumiWeb.leave();
  if (Module['onGameStopped']) Module['onGameStopped'](failed);
};

Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(LumiWeb.mountStorage);
// The canvas's WebGL context, made before the game's window asks for it and in a task of its
// own: SDL's renderer then gets this one back from the canvas and only compiles its shaders.
// The attributes are exactly those SDL's EGL path asks for (WebGL 1, as OpenGL ES 2; no alpha,
// depth or stencil buffer, no multisampling). It is made at one pixel: the window sizes the
// canvas to one pixel and then to its own size, and a context made at its full size would have
// its drawing buffer made three times over.
LumiWeb.contextAttributes = { alpha: false, depth: false, stencil: false, antialias: false };
LumiWeb.context = null;
LumiWeb.makeContext = function () {
  var c = Module['canvas'];
  if (!c || LumiWeb.context) return;
  c.width = 1;
  c.height = 1;
  try { LumiWeb.context = c.getContext('webgl', LumiWeb.contextAttributes); } catch (e) { LumiWeb.context = null; }
  LumiWeb.mark('contextMade');
};
// For the tests: whether the game draws with the context made here, and the attributes its
// renderer asked for beside those the context has.
LumiWeb.contextCheck = function () {
  var pick = function (a) {
    return a ? { alpha: !!a.alpha, depth: !!a.depth, stencil: !!a.stencil, antialias: !!a.antialias } : null;
  };
  return {
    reused: !!LumiWeb.context && typeof GLctx !== 'undefined' && GLctx === LumiWeb.context,
    webgl1: !!LumiWeb.context && !(typeof WebGL2RenderingContext !== 'undefined' &&
                                   LumiWeb.context instanceof WebGL2RenderingContext),
    asked: typeof EGL !== 'undefined' ? pick(EGL.contextAttributes) : null,
    made: LumiWeb.context ? pick(LumiWeb.context.getContextAttributes()) : null,
  };
};

// The page's worker makes the visit's first graphics context (index.html): the game makes its
// own once that one is there, so that it never freezes the page while the graphics start, and
// does the start's other work meanwhile. The canvas's context is made in one task, then() runs
// in the next.
LumiWeb.whenGraphics = function (then) {
  var gpu = window.lumidollGpu, done = false;
  var go = function () {
    if (done) return;
    done = true;
    LumiWeb.mark('graphicsReady');
    LumiWeb.makeContext();
    setTimeout(then, 0);
  };
  if (!gpu || gpu.ready) { setTimeout(go, 0); return; }
  gpu.waiters.push(go);
  // A worker that never answers: the game makes its own after all. (Made on the page's thread
  // while the browser's graphics are still starting, it would freeze the page for as long.)
  setTimeout(go, 5000);
};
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
// The text bar while a keyboard is open, in page coordinates ({open: false} otherwise).
LumiWeb.textBar = function () {
  var r = JSON.parse(UTF8ToString(Module['_lumi_web_text_bar']()));
  if (!r.open) return r;
  var canvas = Module['canvas'], b = canvas.getBoundingClientRect();
  var sx = b.width / canvas.width, sy = b.height / canvas.height;
  return { open: true, x: b.left + r.x * sx, y: b.top + r.y * sy, w: r.w * sx, h: r.h * sy };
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
