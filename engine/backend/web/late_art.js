// The art that comes after the start, bundled into lumidoll.js after lumidoll_web.js
// (--pre-js). lumidoll.data holds what the first screens need (tools/web/split_art.py); once
// the menu plays, the files its late.json names (the other atlas pages, then the full fonts)
// are fetched from the site in that order, two at a time, under the names their content gives
// them there (tools/web/site.js), and written into the art folder, where the game takes each
// one up (lumi_web_art_arrived). A fetch that fails is tried again after a pause that grows,
// and at once when the browser is back online. While the screen lacks pictures still on their
// way, a badge says that they are loading. Once all have come the page hears of it (the event
// lumidoll-art-complete; install.js registers the service worker then).
// The files marked onRequest (the figure's denser pages) are not among them: each is fetched
// when the game asks for it (request: a frame draws the layer it holds, from its lighter
// sprite meanwhile), a few at a time and before the others. One that cannot be had (offline,
// and not kept by the service worker: sw.js answers 204 then) is no error: the game goes on
// drawing the lighter sprite, and it is tried again later.
LumiWeb.lateArt = {
  dir: '/assets/',
  list: '/assets/late.json',
  parallel: 2,
  parallelOnRequest: 3,
  // { name, bytes, sha256, got, onRequest, state: 'idle' (on request, not asked for) | 'waiting' |
  // 'fetching' | 'done', tries, retryAt }, in the order they are fetched.
  files: [],
  byName: {},
  asked: [],  // the files on request asked for and not yet come, in the order asked
  early: [],  // names asked for before start()
  requestFailures: 0,
  unkept: [],  // files on request fetched around the service worker, for it to keep
  keeping: false,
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
               onRequest: f.onRequest === true, state: f.onRequest === true ? 'idle' : 'waiting', tries: 0, retryAt: 0 };
    });
    la.files.forEach(function (f) { la.byName[f.name] = f; });
    la.early.splice(0).forEach(la.request);
    la.marks.started = performance.now();
    window.addEventListener('online', function () {
      la.files.forEach(function (f) { f.retryAt = 0; });
      la.pump();
    });
    la.pump();
  },

  // Of the files fetched after the menu (those on request aside).
  total: function () {
    return LumiWeb.lateArt.files.reduce(function (n, f) { return n + (f.onRequest ? 0 : f.bytes); }, 0);
  },
  received: function () {
    return LumiWeb.lateArt.files.reduce(function (n, f) {
      return n + (f.onRequest ? 0 : f.state === 'done' ? f.bytes : Math.min(f.got, f.bytes));
    }, 0);
  },

  // The game draws the layer of this file (one on request) and asks for it.
  request: function (name) {
    var la = LumiWeb.lateArt;
    if (!la.started) {
      la.early.push(name);  // asked for before the list was read: taken up when it is
      return;
    }
    var f = Object.prototype.hasOwnProperty.call(la.byName, name) ? la.byName[name] : null;
    if (!f || !f.onRequest || f.state !== 'idle') return;
    f.state = 'waiting';
    la.asked.push(f);
    la.pump();
  },
  progress: function () {
    var la = LumiWeb.lateArt, total = la.total();
    return la.done ? 1 : total > 0 ? Math.min(0.999, la.received() / total) : 0;
  },

  // Starts the next files in order, as many as may run at once; a file that failed waits
  // for its time to try again.
  // Those on request that were asked for go first, in the order asked, a few at a time.
  pump: function () {
    var la = LumiWeb.lateArt, now = performance.now(), soonest = Infinity;
    la.asked = la.asked.filter(function (f) { return f.state !== 'done'; });
    var run = function (list, parallel) {
      var running = 0;
      list.forEach(function (f) { if (f.state === 'fetching') running++; });
      for (var i = 0; i < list.length && running < parallel; i++) {
        var f = list[i];
        if (f.state !== 'waiting') continue;
        if (f.retryAt > now) {
          soonest = Math.min(soonest, f.retryAt);
          continue;
        }
        running++;
        la.fetch(f);
      }
    };
    run(la.asked, la.parallelOnRequest);
    run(la.files.filter(function (f) { return !f.onRequest; }), la.parallel);
    clearTimeout(la.retryTimer);
    if (soonest < Infinity) la.retryTimer = setTimeout(la.pump, soonest - now);
    if (!la.done && la.files.every(function (f) { return f.onRequest || f.state === 'done'; })) la.finish();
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
    var kept = false;
    var fail = function (why) {
      file.tries++;
      file.got = 0;
      file.state = 'waiting';
      file.retryAt = performance.now() + Math.min(30000, 1000 * Math.pow(2, Math.min(file.tries - 1, 5)));
      if (file.onRequest) {
        // Its lighter sprite is drawn meanwhile: a note, once, rather than an error.
        if (!la.requestFailures++) console.log('lumidoll: a finer picture of the figure is not at hand (' + why + '); ' +
                                               'the figure is drawn from its lighter pictures until it is');
      } else {
        la.failures++;
        console.error('lumidoll: the art file ' + file.name + ' could not be fetched (' + why + '); trying again');
        la.report();
      }
      la.pump();
    };
    fetch(la.url(file), { credentials: 'same-origin' }).then(function (res) {
      if (!res.ok) throw new Error('status ' + res.status);
      if (res.status === 204) throw new Error('not kept for offline play');
      kept = !!res.headers.get('X-Lumidoll-SHA256');  // the service worker's answer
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
          if (!file.onRequest) la.report();
          return step();
        });
      };
      return step();
    }).then(function (bytes) {
      if (file.bytes && bytes.length !== file.bytes) throw new Error(bytes.length + ' bytes of ' + file.bytes);
      FS.writeFile(la.dir + file.name, bytes);
      file.state = 'done';
      la.marks[file.name] = performance.now();
      if (file.onRequest && !kept) la.keep(file);
      else if (!file.onRequest) la.report();
      LumiWeb.passString(Module['_lumi_web_art_arrived'], file.name);
      la.pump();
    }).catch(function (e) { fail(e && e.message ? e.message : String(e)); });
  },

  // A file on request fetched around the service worker (it did not control the page yet):
  // the worker keeps it from the browser's HTTP cache once it is there.
  keep: function (file) {
    var la = LumiWeb.lateArt;
    if (typeof navigator === 'undefined' || !navigator.serviceWorker) return;
    la.unkept.push(la.url(file));
    if (la.keeping) return;
    la.keeping = true;
    navigator.serviceWorker.ready.then(function (registration) {
      la.keeping = false;
      var files = la.unkept.splice(0);
      if (registration.active && files.length) registration.active.postMessage({ type: 'keep', files: files });
    }).catch(function () { la.keeping = false; });
  },

  // The game says whether its screen lacks pictures still on their way.
  missingNow: false,
  missing: function (missing) {
    LumiWeb.lateArt.missingNow = missing;
    LumiWeb.lateArt.showBadge();
  },
  // The note while the screen lacks pictures: a card in the middle of a veil of the page's
  // colour, as the page's own loading cover looks, that lets every touch through to the game
  // (what is there may be used meanwhile).
  showBadge: function () {
    var la = LumiWeb.lateArt, want = la.missingNow && !la.done;
    if (want && !la.badge) {
      var b = document.createElement('div');
      b.id = 'lumidoll-art-loading';
      b.setAttribute('role', 'status');
      b.setAttribute('aria-live', 'polite');
      b.style.cssText = 'position:fixed;inset:0;z-index:4;pointer-events:none;display:flex;align-items:center;' +
        'justify-content:center;background:rgba(253,232,241,.72)';
      var card = document.createElement('div');
      card.style.cssText = 'display:flex;flex-direction:column;align-items:center;gap:12px;padding:22px 30px;' +
        'border-radius:24px;background:rgba(255,255,255,.94);box-shadow:0 4px 18px rgba(226,104,156,.3);' +
        'color:#b4497d;font:600 16px "NanumGothic","Noto Sans CJK KR",sans-serif;white-space:nowrap';
      // The loading cover's heart (index.html), smaller.
      var heart = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
      heart.setAttribute('viewBox', '0 0 72 66');
      heart.setAttribute('aria-hidden', 'true');
      heart.setAttribute('width', '44');
      heart.setAttribute('height', '40');
      var path = document.createElementNS('http://www.w3.org/2000/svg', 'path');
      path.setAttribute('fill', '#f27fb2');
      path.setAttribute('stroke', '#fff');
      path.setAttribute('stroke-width', '3');
      path.setAttribute('d', 'M36 62 C12 44 3 32 3 19 C3 9 11 2 20 2 C27 2 32 6 36 12 C40 6 45 2 52 2 C61 2 69 9 69 19 ' +
                        'C69 32 60 44 36 62 Z');
      heart.appendChild(path);
      var text = document.createElement('div');
      var bar = document.createElement('div');
      bar.style.cssText = 'width:180px;height:8px;border-radius:4px;background:#fbd3e4;overflow:hidden';
      var fill = document.createElement('div');
      fill.style.cssText = 'height:100%;width:0;border-radius:4px;background:#f06aa6;transition:width .2s';
      bar.appendChild(fill);
      card.appendChild(heart);
      card.appendChild(text);
      card.appendChild(bar);
      b.appendChild(card);
      document.body.appendChild(b);
      la.badge = b;
      la.badgeText = text;
      la.badgeFill = fill;
    }
    if (!la.badge) return;
    la.badge.hidden = !want;
    la.badge.style.display = want ? 'flex' : 'none';
    if (!want) return;
    var percent = Math.floor(100 * la.progress());
    la.badgeText.textContent = (window.lumidollSay ? window.lumidollSay('pictures') : '그림을 불러오는 중… ') + percent + '%';
    la.badgeFill.style.width = percent + '%';
  },
};
