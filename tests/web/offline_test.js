// Offline play and updates of the web build, in a real headless Chromium with its own service
// worker support, on pages served from 127.0.0.1 (a secure context):
// - the server caches as a host should: names with a content hash for a year, the page, the
//   worker and the manifest with validators that are answered 304, compressed copies with
//   Vary; every hashed name is the hash of what is served under it;
// - the manifest is read by Chromium without errors and its icons load at their sizes;
// - a first visit installs the worker, which keeps every file of the build;
// - a repeat visit transfers nothing but the validation of what is not kept for good;
// - with the server stopped, a reload starts the game and Play reaches the dressing room;
// - a new build on a server at the same address is installed by the next visit in the
//   background, fetching only the files that changed; it waits while a second page of the
//   game is open; the page that is running keeps working when the new build takes over, and
//   the visit after runs the new build, each page with the files of its own build only;
// - a worker whose build the server does not hold whole (a site half replaced) does not
//   install, and the build that runs stays.
// Usage: node offline_test.js SITE_DIR OUT_DIR GAME_DIR PAGE_DIR ICON_DIR LATE_ART_DIR
//   GAME_DIR  the game's lumidoll.js, .wasm and .data as emscripten wrote them; with PAGE_DIR,
//             ICON_DIR and LATE_ART_DIR (the art fetched after the menu) the inputs of the
//             site, from which a second build is made
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const http = require('http');
const crypto = require('crypto');
const { launchPersistent } = require('./launch.js');
const { serve, HASHED } = require('../../tools/web/serve.js');
const { buildSite, readBuild } = require('../../tools/web/site.js');

const [site, out, gameDir, pageDir, iconDir, lateDir] = process.argv.slice(2);
if (!site || !out || !gameDir || !pageDir || !iconDir || !lateDir) {
  console.error('usage: node offline_test.js SITE_DIR OUT_DIR GAME_DIR PAGE_DIR ICON_DIR LATE_ART_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });  // beside the other browser test's screenshots

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const sha256 = (b) => crypto.createHash('sha256').update(b).digest('hex');

// --- the server, as a browser would ask it ---------------------------------------------
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject);
  });
}

function decoded(res) {
  const zlib = require('zlib');
  const enc = res.headers['content-encoding'];
  return enc === 'br' ? zlib.brotliDecompressSync(res.body) : enc === 'gzip' ? zlib.gunzipSync(res.body) : res.body;
}

async function checkServer(url, build) {
  const br = { 'Accept-Encoding': 'gzip, deflate, br' };
  // The files kept for good: each under the hash of its content, in every encoding.
  let named = 0, kept = 0;
  for (const f of build.files.filter((x) => x.immutable)) {
    const res = await get(url + f.name, br);
    const body = decoded(res);
    if (sha256(body) === f.sha256 && f.name.includes('.' + f.sha256.slice(0, 12) + '.')) named++;
    if (res.headers['cache-control'] === 'public, max-age=31536000, immutable') kept++;
  }
  const immutable = build.files.filter((x) => x.immutable).length;
  check(immutable >= 8 && named === immutable, `every one of the ${immutable} hashed files is named by its content`);
  check(kept === immutable, 'and is sent to be kept a year, unchanging (Cache-Control immutable)');
  const kinds = build.files.map((f) => f.name.replace(/\.[0-9a-f]{12}\./, '.'));
  check(['lumidoll.js', 'lumidoll.wasm', 'lumidoll.data', 'install.js', 'icon-192.png', 'icon-512.png',
         'icon-maskable-512.png', 'index.html', 'manifest.webmanifest', 'font.ttf', 'font_bold.ttf'].every((k) => kinds.includes(k)),
        'the build has the game, the art after the menu, the page, its script, the manifest and the icons: ' + kinds.join(' '));

  // The files asked for on every visit: validators, and 304 while they hold.
  for (const name of ['', 'sw.js', 'manifest.webmanifest']) {
    const what = name || 'the page';
    const first = await get(url + name, br);
    const h = first.headers;
    check(first.status === 200 && h['cache-control'] === 'no-cache' && /^"[^"]+"$/.test(h.etag || '') &&
          !Number.isNaN(Date.parse(h['last-modified'] || '')),
          `${what}: no-cache with an ETag and Last-Modified (${h['cache-control']}, ${h.etag}, ${h['last-modified']})`);
    const cases = [
      [{ 'If-None-Match': h.etag }, 304, 'If-None-Match'],
      [{ 'If-Modified-Since': h['last-modified'] }, 304, 'If-Modified-Since'],
      [{ 'If-None-Match': '"some-other-build"', 'If-Modified-Since': h['last-modified'] }, 200,
       'a changed ETag, whatever the date'],
      [{ 'If-Modified-Since': new Date(Date.parse(h['last-modified']) - 1000).toUTCString() }, 200, 'an older date'],
    ];
    for (const [headers, status, how] of cases) {
      const res = await get(url + name, Object.assign({}, br, headers));
      check(res.status === status && (status !== 304 || (res.body.length === 0 && res.headers.etag === h.etag)),
            `${what} with ${how}: ${res.status}, ${res.body.length} bytes`);
    }
  }
  const manifest = await get(url + 'manifest.webmanifest');
  check(manifest.headers['content-type'] === 'application/manifest+json', 'the manifest is sent as a manifest');

  // Compressed copies go to browsers that take them, with a tag of their own.
  const wasm = build.files.find((f) => /^lumidoll\..*\.wasm$/.test(f.name)).name;
  const plain = await get(url + wasm, { 'Accept-Encoding': 'identity' });
  for (const [accept, enc] of [['gzip, deflate, br', 'br'], ['gzip', 'gzip'], ['identity', undefined]]) {
    const res = await get(url + wasm, { 'Accept-Encoding': accept });
    check(res.headers['content-encoding'] === enc && /Accept-Encoding/i.test(res.headers.vary || '') &&
          (enc === undefined || res.headers.etag !== plain.headers.etag) && sha256(decoded(res)) === sha256(plain.body),
          `the wasm for "${accept}": ${enc || 'as it is'}, ${res.body.length} bytes, Vary: ${res.headers.vary}`);
  }
}

// --- the game through the page --------------------------------------------------------
async function waitScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.lumiWeb && Module.lumiWeb.scene === n, name, { timeout });
  await page.waitForTimeout(300);
}

async function tap(page, objectPath) {
  const r = await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath);
  if (r.error) throw new Error(r.error);
  await page.mouse.move(r.x, r.y);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  await page.waitForTimeout(150);
}

// Waits for fn (run in the page, may return a promise) to give a true value.
async function until(page, fn, arg, what, timeout = 60000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await page.evaluate(fn, arg).catch(() => null);
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting: ' + what);
    await sleep(200);
  }
}

// The caches of the page's origin: name -> addresses kept.
const cachesOf = (page) => page.evaluate(async () => {
  const all = {};
  for (const name of await caches.keys()) all[name] = (await (await caches.open(name)).keys()).map((r) => r.url);
  return all;
});

// The game's and page's files this page loaded (names as on the site).
const loadedFiles = (page) => page.evaluate(() => performance.getEntriesByType('resource')
  .map((e) => new URL(e.name)).filter((u) => u.origin === location.origin)
  .map((u) => u.pathname.replace(/^.*\//, '')).filter((n) => n && n !== 'sw.js'));

// The worker is active with the given build's cache complete, and no other cache is left.
async function workerHolds(page, url, build) {
  const want = build.files.map((f) => (f.name === build.page ? url : url + f.name)).sort();
  return until(page, async (arg) => {
    const r = await navigator.serviceWorker.getRegistration();
    if (!r || !r.active || r.active.state !== 'activated' || r.waiting || r.installing) return null;
    const names = await caches.keys();
    if (names.length !== 1 || names[0] !== arg.name) return null;
    const kept = (await (await caches.open(arg.name)).keys()).map((q) => q.url).sort();
    return JSON.stringify(kept) === JSON.stringify(arg.want);
  }, { name: 'lumidoll-' + build.id, want }, `the worker of build ${build.id} with its files`);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(out, name + '.png') });
}

// Another build: the same inputs with more bytes at the end of the game's script.
function anotherBuild(dir, more) {
  const game = path.join(dir, 'game');
  fs.mkdirSync(game, { recursive: true });
  const files = ['lumidoll.js', 'lumidoll.wasm', 'lumidoll.data'].map((n) => {
    fs.copyFileSync(path.join(gameDir, n), path.join(game, n));
    return path.join(game, n);
  });
  fs.appendFileSync(files[0], more);
  return buildSite(path.join(dir, 'www'), pageDir, files.concat([iconDir, lateDir]));
}

async function main() {
  const build1 = readBuild(site);
  const requests = [];
  const logTo = (list) => ({ log: (r) => list.push(r) });
  let server = await serve(site, 0, logTo(requests));
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'lumidoll-offline-'));
  // A profile on disk, as a player's browser has (an incognito one may install nothing).
  const context = await launchPersistent(path.join(tmp, 'profile'), { viewport: { width: 540, height: 960 } });
  const page = context.pages()[0] || await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const report = {};
  const bytesOf = (list) => list.reduce((n, r) => n + r.bytes, 0);

  try {
    await checkServer(url, build1);
    await sleep(200);  // the server's log of the last answer
    requests.length = 0;

    // 1. First visit: the game starts, and then the worker installs and keeps the build.
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await workerHolds(page, url, build1);
    check(true, `a first visit installs the worker, which keeps the ${build1.files.length} files of the build`);
    report.firstVisit = { bytes: bytesOf(requests), requests: requests.map((r) => `${r.status} ${r.path} ${r.bytes}`) };
    const twice = requests.filter((r, i) => r.status === 200 && requests.findIndex((q) => q.path === r.path) !== i);
    report.firstVisit.askedTwice = twice.map((r) => r.path);
    // The worker is registered after the game's start, so it takes what the page loaded from
    // the browser's HTTP cache.
    check(twice.length === 0 && build1.files.every((f) => requests.some((r) => r.path === '/' + f.name ||
                                                                            (f.name === build1.page && r.path === '/index.html'))),
          `the first visit downloads each file once (${bytesOf(requests)} bytes): twice ${JSON.stringify(report.firstVisit.askedTwice)}`);
    await shot(page, 'offline-1-first-visit');

    // 2. The manifest, as Chromium reads it, and its icons.
    const cdp = await context.newCDPSession(page);
    const app = await cdp.send('Page.getAppManifest');
    let manifest = null;
    try { manifest = JSON.parse(app.data); } catch (e) { manifest = null; }
    check(manifest && app.errors.length === 0 && app.url === url + 'manifest.webmanifest',
          `the page's manifest is read without errors (${app.url}, ${JSON.stringify(app.errors)})`);
    const expected = { name: '루미돌', short_name: '루미돌', start_url: './', scope: './', display: 'standalone',
                       orientation: 'portrait', lang: 'ko' };
    check(manifest && Object.keys(expected).every((k) => manifest[k] === expected[k]),
          'it names the game 루미돌 and opens it standalone, portrait, at ./');
    const themeMeta = await page.evaluate(() => document.querySelector('meta[name=theme-color]').content);
    const pageColour = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    const rgb = (h) => `rgb(${parseInt(h.slice(1, 3), 16)}, ${parseInt(h.slice(3, 5), 16)}, ${parseInt(h.slice(5, 7), 16)})`;
    check(manifest && manifest.theme_color === themeMeta && rgb(manifest.background_color) === pageColour,
          `its colours are the page's (theme ${manifest && manifest.theme_color}, background ${manifest && manifest.background_color})`);
    const icons = (manifest && manifest.icons) || [];
    const sizes = await page.evaluate(async (list) => Promise.all(list.map((i) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve(`${img.naturalWidth}x${img.naturalHeight}`);
      img.onerror = () => resolve('not loaded');
      img.src = new URL(i.src, new URL('manifest.webmanifest', location.href)).href;
    }))), icons);
    check(icons.length >= 3 && icons.every((i, k) => sizes[k] === i.sizes),
          'its icons load at their sizes: ' + icons.map((i, k) => `${i.src} ${i.purpose} ${sizes[k]}`).join(', '));
    check(['192x192', '512x512'].every((s) => icons.some((i) => i.sizes === s && i.purpose === 'any')) &&
          icons.some((i) => i.purpose === 'maskable'), 'there are 192 and 512 px icons and a maskable one');
    const installable = await cdp.send('Page.getInstallabilityErrors');
    check(installable.installabilityErrors.length === 0,
          'Chromium finds the game installable: ' + JSON.stringify(installable.installabilityErrors));

    // 3. A repeat visit: everything comes from the worker; the server is only asked whether
    // the worker has changed.
    requests.length = 0;
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await sleep(2000);  // the browser's check of the worker after a navigation
    const fromNetwork = await page.evaluate(() => performance.getEntriesByType('navigation')
      .concat(performance.getEntriesByType('resource')).filter((e) => e.transferSize > 0).map((e) => e.name));
    report.repeatVisit = { bytes: bytesOf(requests), requests: requests.map((r) => `${r.status} ${r.path} ${r.bytes}`) };
    check(bytesOf(requests) === 0 && requests.every((r) => r.status === 304),
          `a repeat visit transfers no file, only validation: ${JSON.stringify(report.repeatVisit.requests)}`);
    check(fromNetwork.length === 0, 'the page counts nothing taken from the network: ' + JSON.stringify(fromNetwork));

    // 4. The server stopped: a reload plays.
    await server.stop();
    server = null;
    log.length = 0;
    await page.reload();
    await waitScene(page, 'MenuScene');
    await shot(page, 'offline-2-menu-offline');
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    // The art that comes after the menu comes from the worker too: every picture and the fonts.
    await until(page, () => Module.lumiWeb.lateArt.done, null, 'the art after the menu, offline');
    await sleep(300);
    await shot(page, 'offline-3-dressing-room-offline');
    check(await page.evaluate(() => Module.lumiWeb.lateArt.failures === 0 && Module.lumiWeb.lateArt.files.length >= 3),
          'with the server stopped a reload starts the game, and Play reaches the dressing room with all its art');
    const failed = log.filter((l) => /Failed to load|NetworkError|page error/.test(l));
    check(failed.length === 0, 'nothing failed to load offline: ' + JSON.stringify(failed));

    // 5. A new build at the same address. The next visit still runs the build it has, while
    // the new one installs beside it; while a second page of the game is open (it might still
    // be loading the old build's files) the new build waits. The browser's HTTP cache is
    // emptied first, as a phone may do: what did not change must come from the old build's
    // cache, not from the server.
    const build2 = anotherBuild(path.join(tmp, 'second'), '\n');
    const changed = build2.files.filter((f) => !build1.files.some((g) => g.name === f.name && g.sha256 === f.sha256));
    check(build2.id !== build1.id && changed.length === 2, 'the second build differs in the game\'s script and the ' +
          'page that names it: ' + changed.map((f) => f.name).join(' '));
    const other = await context.newPage();
    await other.goto(url);
    await waitScene(other, 'MenuScene');
    await cdp.send('Network.clearBrowserCache');
    const requests2 = [];
    server = await serve(path.join(tmp, 'second', 'www'), port, logTo(requests2));
    await page.reload();
    await waitScene(page, 'MenuScene');
    const scriptOf = (p) => p.evaluate(() => document.querySelector('script[src^="lumidoll."]').getAttribute('src'));
    const js1 = build1.files.find((f) => /^lumidoll\..*\.js$/.test(f.name)).name;
    const js2 = build2.files.find((f) => /^lumidoll\..*\.js$/.test(f.name)).name;
    check((await scriptOf(page)) === js1, 'the visit that finds the new build runs the build it has: ' + js1);
    const waiting = async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return !!(r && r.waiting && r.waiting.state === 'installed' && (await caches.keys()).length === 2);
    };
    await until(page, waiting, null, 'the new build installed beside the old one');
    await sleep(1500);
    check(await page.evaluate(waiting), 'with two pages of the game open the new build waits, the old one\'s cache kept');

    // The other page closes; the next visit still starts the old build, and once it has
    // started the new build takes over. That page keeps working.
    await other.close();
    await page.reload();
    await waitScene(page, 'MenuScene');
    check((await scriptOf(page)) === js1, 'the visit after the other page closed starts the build it has: ' + js1);
    await workerHolds(page, url, build2);
    check(true, 'then the new build takes over, and the old build\'s cache is gone');
    const asked = requests2.filter((r) => r.status === 200).map((r) => r.path.replace(/^\//, ''));
    report.update = { bytes: bytesOf(requests2), requests: requests2.map((r) => `${r.status} ${r.path} ${r.bytes}`) };
    check(asked.includes(js2) && !asked.some((p) => /\.(wasm|data|png)$/.test(p)),
          'the update downloads what changed and takes the rest from the old build: ' + JSON.stringify(asked));
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    await tap(page, '//closetBtn');
    await until(page, () => !Module.lumiWeb.locate('//closetBd/Frame/CloseBtn').error, null, 'the closet');
    await shot(page, 'offline-4-old-build-keeps-working');
    check(true, 'the page of the old build keeps working after the new one took over (the closet opens)');
    const old = await loadedFiles(page);
    check(old.every((n) => build1.files.some((f) => f.name === n)) && old.includes(js1),
          'that page has the files of its own build only: ' + old.join(' '));

    // 6. The next visit runs the new build, with its own files.
    await page.reload();
    await waitScene(page, 'MenuScene');
    check((await scriptOf(page)) === js2, 'the next visit runs the new build: ' + js2);
    const now = await loadedFiles(page);
    check(now.every((n) => build2.files.some((f) => f.name === n)) && !now.includes(js1),
          'with the files of the new build only: ' + now.join(' '));
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    await shot(page, 'offline-5-new-build');
    check(true, 'and it plays to the dressing room');
    check(Object.keys(await cachesOf(page)).join() === 'lumidoll-' + build2.id, 'one cache is left, the new build\'s');

    // 7. A site caught half replaced: the worker of a third build, the page still of the
    // second. The third build's worker finds a file that is not its build's and does not
    // install; the second build stays, whole.
    const build3 = anotherBuild(path.join(tmp, 'third'), '\n\n');
    fs.copyFileSync(path.join(tmp, 'second', 'www', 'index.html'), path.join(tmp, 'third', 'www', 'index.html'));
    await server.stop();
    const requests3 = [];
    server = await serve(path.join(tmp, 'third', 'www'), port, logTo(requests3));
    await page.reload();
    await waitScene(page, 'MenuScene');
    // The third build's worker asks for the page among its files.
    const end = Date.now() + 30000;
    while (!requests3.some((r) => r.path === '/index.html' && r.status === 200) && Date.now() < end) await sleep(200);
    await until(page, async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && !r.installing && !r.waiting;
    }, null, 'the third build\'s worker to give up');
    // What it fetched stays in a cache of its own, for its next try; the second build's is whole.
    const kept = await cachesOf(page);
    const whole = build2.files.map((f) => (f.name === build2.page ? url : url + f.name)).sort();
    check(requests3.some((r) => r.path === '/sw.js' && r.status === 200) &&
          JSON.stringify((kept['lumidoll-' + build2.id] || []).sort()) === JSON.stringify(whole),
          `a worker that gets another build's page (build ${build3.id}) does not install: ` +
          JSON.stringify(Object.keys(kept)));
    await page.reload();
    await waitScene(page, 'MenuScene');
    check((await scriptOf(page)) === js2, `and the next visit runs build ${build2.id} still`);
  } catch (e) {
    check(false, 'the run went through: ' + e.message);
    await page.screenshot({ path: path.join(out, 'offline-failure.png') }).catch(() => {});
  } finally {
    fs.writeFileSync(path.join(out, 'offline-console.log'), log.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'offline-transfers.json'), JSON.stringify(report, null, 2) + '\n');
    console.log(`transfers (bytes of bodies sent): first visit ${report.firstVisit && report.firstVisit.bytes}, ` +
                `repeat visit ${report.repeatVisit && report.repeatVisit.bytes}, update ${report.update && report.update.bytes}`);
    await context.close();
    if (server) await server.stop();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  if (failures) {
    console.error(`offline test: ${failures} check(s) failed; see ${out}`);
    process.exit(1);
  }
  console.log('offline test: all checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
