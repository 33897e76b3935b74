// The art that comes after the start, bundled into lumidoll.js after lumidoll_web.js
// (--pre-js). lumidoll.data holds what the first screens need (tools/web/split_art.py); once
// the menu plays, the files its late.json names (the other atlas pages, then the full fonts)
// are fetched from the site in that order, two at a time, under the names their content gives
// them there (tools/web/site.js), and written into the art folder, where the game takes each
// one up (lumi_web_art_arrived). A fetch that fails is tried again after a pause that grows,
// and at once when the browser is back online. While the screen lacks pictures still on their
// way, a badge says that they are loading. Once all have come the page hears of it (the event
// lumidoll-art-complete; install.js registers the service worker then).
LumiWeb.lateArt = {
  dir: '/assets/',
  list: '/assets/late.json',
  parallel: 2,
  // { name, bytes, sha256, got, state: 'waiting' | 'fetching' | 'done', tries, retryAt }, in the order
  // they are fetched.
  files: [],
  started: false,
  done: false,
  failures: 0,
  retryTimer: 0,
  badge: null,
  marks: {},  // ms since the page started: when the fetch began, each file came, the last one came

  // Where a file of the art folder is served: beside the game, named as tools/web/site.js
  // names it (name.<the first 12 hex digits of its SHA-256>.ext); a list without hashes
  // names the files as they are.
  url: function (file) {
    var name = file.name;
    if (file.sha256) {
      var dot = name.lastIndexOf('.');
      if (dot < 0) dot = name.length;
      name = name.slice(0, dot) + '.' + file.sha256.slice(0, 12) + name.slice(dot);
    }
    return Module['locateFile'] ? Module['locateFile'](name, '') : name;
  },

  // Everything has come (or nothing was to come): the page is told, once.
  finish: function () {
    var la = LumiWeb.lateArt;
    la.done = true;
    la.marks.done = performance.now();
    la.showBadge();
    if (typeof window !== 'undefined' && window.dispatchEvent) window.dispatchEvent(new Event('lumidoll-art-complete'));
  },

  start: function () {
    var la = LumiWeb.lateArt;
    if (la.started) return;
    la.started = true;
    var list;
    try {
      list = JSON.parse(FS.readFile(la.list, { encoding: 'utf8' })).files;
    } catch (e) {
      la.finish();  // no list: everything came with the program
      return;
    }
    la.files = list.map(function (f) {
      return { name: f.name, bytes: f.bytes || 0, sha256: typeof f.sha256 === 'string' ? f.sha256 : '', got: 0,
               state: 'waiting', tries: 0, retryAt: 0 };
    });
    la.marks.started = performance.now();
    window.addEventListener('online', function () {
      la.files.forEach(function (f) { f.retryAt = 0; });
      la.pump();
    });
    la.pump();
  },

  total: function () {
    return LumiWeb.lateArt.files.reduce(function (n, f) { return n + f.bytes; }, 0);
  },
  received: function () {
    return LumiWeb.lateArt.files.reduce(function (n, f) {
      return n + (f.state === 'done' ? f.bytes : Math.min(f.got, f.bytes));
    }, 0);
  },
  progress: function () {
    var la = LumiWeb.lateArt, total = la.total();
    return la.done ? 1 : total > 0 ? Math.min(0.999, la.received() / total) : 0;
  },

  // Starts the next files in order, as many as may run at once; a file that failed waits
  // for its time to try again.
  pump: function () {
    var la = LumiWeb.lateArt, now = performance.now(), running = 0, soonest = Infinity;
    la.files.forEach(function (f) { if (f.state === 'fetching') running++; });
    for (var i = 0; i < la.files.length && running < la.parallel; i++) {
      var f = la.files[i];
      if (f.state !== 'waiting') continue;
      if (f.retryAt > now) {
        soonest = Math.min(soonest, f.retryAt);
        continue;
      }
      running++;
      la.fetch(f);
    }
    clearTimeout(la.retryTimer);
    if (soonest < Infinity) la.retryTimer = setTimeout(la.pump, soonest - now);
    if (!la.done && la.files.every(function (f) { return f.state === 'done'; })) la.finish();
  },

  // Told the game: the bytes received so far (for the loading scene's bar); and the badge.
  report: function () {
    var la = LumiWeb.lateArt;
    if (Module['_lumi_web_art_received']) Module['_lumi_web_art_received'](la.received());
    la.showBadge();
  },

  fetch: function (file) {
    var la = LumiWeb.lateArt;
    file.state = 'fetching';
    file.got = 0;
    var fail = function (why) {
      la.failures++;
      file.tries++;
      file.got = 0;
      file.state = 'waiting';
      file.retryAt = performance.now() + Math.min(30000, 1000 * Math.pow(2, Math.min(file.tries - 1, 5)));
      console.error('lumidoll: the art file ' + file.name + ' could not be fetched (' + why + '); trying again');
      la.report();
      la.pump();
    };
    fetch(la.url(file), { credentials: 'same-origin' }).then(function (res) {
      if (!res.ok) throw new Error('status ' + res.status);
      if (!res.body || !res.body.getReader) return res.arrayBuffer().then(function (b) { return new Uint8Array(b); });
      // Read as it comes, for the bar; the pieces are joined once it is all there.
      var reader = res.body.getReader(), parts = [], length = 0;
      var step = function () {
        return reader.read().then(function (r) {
          if (r.done) {
            var all = new Uint8Array(length), at = 0;
            parts.forEach(function (p) { all.set(p, at); at += p.length; });
            return all;
          }
          parts.push(r.value);
          length += r.value.length;
          file.got = length;
          la.report();
          return step();
        });
      };
      return step();
    }).then(function (bytes) {
      if (file.bytes && bytes.length !== file.bytes) throw new Error(bytes.length + ' bytes of ' + file.bytes);
      FS.writeFile(la.dir + file.name, bytes);
      file.state = 'done';
      la.marks[file.name] = performance.now();
      la.report();
      LumiWeb.passString(Module['_lumi_web_art_arrived'], file.name);
      la.pump();
    }).catch(function (e) { fail(e && e.message ? e.message : String(e)); });
  },

  // The game says whether its screen lacks pictures still on their way.
  missingNow: false,
  missing: function (missing) {
    LumiWeb.lateArt.missingNow = missing;
    LumiWeb.lateArt.showBadge();
  },
  showBadge: function () {
    var la = LumiWeb.lateArt, want = la.missingNow && !la.done;
    if (want && !la.badge) {
      var b = document.createElement('div');
      b.id = 'lumidoll-art-loading';
      b.setAttribute('role', 'status');
      b.setAttribute('aria-live', 'polite');
      b.style.cssText = 'position:fixed;left:50%;top:calc(env(safe-area-inset-top, 0px) + 12px);' +
        'transform:translateX(-50%);z-index:4;pointer-events:none;padding:7px 16px;border-radius:18px;' +
        'background:rgba(255,255,255,.92);color:#b4497d;font:600 15px "NanumGothic","Noto Sans CJK KR",sans-serif;' +
        'box-shadow:0 2px 8px rgba(226,104,156,.35);white-space:nowrap';
      document.body.appendChild(b);
      la.badge = b;
    }
    if (!la.badge) return;
    la.badge.hidden = !want;
    if (want) la.badge.textContent = '그림을 불러오는 중… ' + Math.floor(100 * la.progress()) + '%';
  },
};
