// The figure's denser pages in the browser, fetched on request, on a phone-sized touch screen
// (390 x 844 at three device pixels per CSS pixel), with a profile on disk so that the
// service worker installs:
// - the server sends them under their content's names, to be kept for good;
// - none of them is fetched on the menu, nor with the rest of the art after it;
// - the dressing room fetches the pages of the layers the figure wears, each once, and
//   nothing else; meanwhile it draws the figure from its lighter pictures with no note that
//   pictures are loading; once they came (the page asleep meanwhile) it draws the figure from
//   them without any input: its pixels change;
// - a page fetched for no layer on the screen does not wake the sleeping page;
// - the service worker keeps what was fetched: a repeat visit's dressing room takes it from
//   there, the server answering nothing but validation;
// - offline, the kept pages are drawn, and a layer put on whose page was never fetched is
//   drawn from its lighter picture, with no error and no failed load.
// Usage: node dense_test.js SITE_DIR OUT_DIR   (screenshots go to OUT_DIR)
'use strict';
const fs = require('fs');
const os = require('os');
const http = require('http');
const crypto = require('crypto');
const path = require('path');
const { launchPersistent } = require('./launch.js');
const { serve } = require('../../tools/web/serve.js');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node dense_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Every response of the server: the request's path, its status and its bytes on the wire.
function recordResponses(server) {
  const responses = [];
  server.on('request', (req, res) => {
    const sock = req.socket, r = { url: req.url, status: 0, bytes: 0 }, from = sock.bytesWritten;
    responses.push(r);
    const done = () => {
      r.status = res.statusCode;
      r.bytes = sock.bytesWritten - from;
    };
    res.on('finish', done);
    res.on('close', done);
  });
  return responses;
}

async function waitScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.lumiWeb && Module.lumiWeb.scene === n, name, { timeout });
  await sleep(300);
}
async function tap(page, objectPath) {
  const r = await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath);
  if (r.error) throw new Error(r.error);
  await page.touchscreen.tap(r.x, r.y);
  await sleep(200);
}
const badgeShown = (page) => page.evaluate(() => {
  const b = document.getElementById('lumidoll-art-loading');
  return !!b && !b.hidden && getComputedStyle(b).display !== 'none';
});
// The files on request the page knows of: name, address, state.
const requested = (page) => page.evaluate(() => Module.lumiWeb.lateArt.files.filter((f) => f.onRequest)
  .map((f) => ({ name: f.name, url: '/' + Module.lumiWeb.lateArt.url(f), state: f.state, bytes: f.bytes })));
const askedDone = (page, timeout = 30000) => page.waitForFunction(() => {
  const asked = Module.lumiWeb.lateArt.files.filter((f) => f.onRequest && f.state !== 'idle');
  return asked.length > 0 && asked.every((f) => f.state === 'done');
}, null, { timeout });
// The twin pages of the layers the figure shows: its sprites (active, not transparent) that
// have a denser twin in the manifest, and the pages those twins lie on.
const wornPages = (page) => page.evaluate(() => {
  const manifest = JSON.parse(FS.readFile('/assets/manifest.json', { encoding: 'utf8' }));
  const pages = new Set();
  const walk = (o) => {
    if (!o.activeInHierarchy) return;
    for (const c of o.components) {
      if (c.type !== 'SpriteRenderer' || !c.sprite || !(c.color[3] > 0)) continue;
      const twin = manifest.sprites[c.sprite + '@2x'];
      if (twin) pages.add(manifest.pages[twin.page]);
    }
    o.children.forEach(walk);
  };
  Module.lumiWeb.dump().objects.forEach(walk);
  return [...pages].sort();
});
// The figure on screen (its face and dress), as PNG bytes.
const figureShot = (page, name) => page.screenshot({ path: path.join(out, name + '.png'),
                                                     clip: { x: 100, y: 140, width: 190, height: 300 } });
const asleep = (page, timeout = 10000) => page.waitForFunction(() => Module.lumiWeb.sleeping, null, { timeout });

async function main() {
  let server = await serve(site);
  const responses = recordResponses(server);
  const port = server.address().port;
  const url = `http://127.0.0.1:${port}/`;
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'lumidoll-dense-'));
  const context = await launchPersistent(path.join(tmp, 'profile'), { locale: 'ko-KR', ...phone });
  const page = context.pages()[0] || await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  let worn = [];
  try {
    // 1. The menu, and the rest of the art after it: no page on request among what comes.
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await page.waitForFunction(() => Module.lumiWeb.lateArt.done, null, { timeout: 60000 });
    const all = await requested(page);
    const onRequestUrls = new Set(all.map((f) => f.url));
    check(all.length >= 100 && all.every((f) => f.state === 'idle'),
          `the ${all.length} denser pages wait on request while the menu plays and the rest of the art comes`);
    check(!responses.some((r) => onRequestUrls.has(r.url)), 'none of them is asked of the server before the dressing room');
    const one = all[Math.floor(all.length / 2)];
    const got = await new Promise((resolve, reject) => http.get(url + one.url.slice(1), (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', reject));
    const hash = crypto.createHash('sha256').update(got.body).digest('hex');
    check(one.url.includes('.' + hash.slice(0, 12) + '.') && got.body.length === one.bytes &&
          got.headers['cache-control'] === 'public, max-age=31536000, immutable',
          `the server sends them under their content's names, kept for good: ${one.url} ${got.headers['cache-control']}`);
    responses.length = 0;

    // 2. The dressing room: the worn layers' pages are asked for; held, the figure is drawn
    // from its lighter pictures with no note that pictures are loading.
    let release;
    const held = new Promise((r) => { release = r; });
    const isDense = (u) => onRequestUrls.has(new URL(u).pathname);
    const holdDense = async (route) => {
      await held;
      await route.continue().catch(() => {});
    };
    await page.route(isDense, holdDense);
    await tap(page, 'Canvas/GirlBtn2');
    await waitScene(page, 'GameScene');
    await page.waitForFunction(() => Module.lumiWeb.lateArt.files.some((f) => f.onRequest && f.state === 'fetching'),
                               null, { timeout: 10000 });
    await asleep(page);
    const light = await figureShot(page, 'dense-1-lighter-pictures');
    check(!(await badgeShown(page)), 'while the denser pages are on their way the figure shows, with no loading note');
    const drawnBefore = await page.evaluate(() => Module.lumiWeb.frames.drawn);
    release();
    await page.unroute(isDense, holdDense);  // (routes make the browser bypass the service worker)
    await askedDone(page);
    await sleep(1500);
    const dense = await figureShot(page, 'dense-2-denser-pages');
    const drawnAfter = await page.evaluate(() => Module.lumiWeb.frames.drawn);
    check(drawnAfter > drawnBefore && !light.equals(dense),
          `once they came the sleeping page draws the figure from them, untouched (${drawnAfter - drawnBefore} frames drawn)`);
    worn = await wornPages(page);
    const asked = (await requested(page)).filter((f) => f.state !== 'idle');
    const fetched = responses.filter((r) => onRequestUrls.has(r.url));
    check(worn.length >= 8 && JSON.stringify(asked.map((f) => f.name).sort()) === JSON.stringify(worn),
          `the pages asked for are those of the ${worn.length} layers worn: ${asked.map((f) => f.name).join(' ')}`);
    check(fetched.length === asked.length && asked.every((f) => fetched.filter((r) => r.url === f.url).length === 1),
          'each fetched from the server once');
    const bytes = fetched.reduce((n, r) => n + r.bytes, 0);
    console.log(`     a first dressing room fetches ${asked.length} denser pages, ${bytes} bytes on the wire ` +
                `(${asked.reduce((n, f) => n + f.bytes, 0)} of files)`);
    check(!(await badgeShown(page)) && (await page.evaluate(() => Module.lumiWeb.lateArt.requestFailures === 0)),
          'with no failed fetch and no loading note');

    // 3. A page that arrives for no layer on the screen leaves the sleeping page asleep.
    await asleep(page);
    const ran = await page.evaluate(() => Module.lumiWeb.frames.ran);
    const other = all.find((f) => !worn.includes(f.name)).name;
    await page.evaluate((n) => Module.lumiWeb.lateArt.request(n), other);
    await page.waitForFunction((n) => Module.lumiWeb.lateArt.byName[n].state === 'done', other, { timeout: 10000 });
    await sleep(500);
    check(await page.evaluate((r) => Module.lumiWeb.sleeping && Module.lumiWeb.frames.ran === r, ran),
          `a page that came for no layer on the screen (${other}) did not wake it`);

    // 4. The service worker (registered once the rest of the art came) keeps what the page
    // fetched before it controlled the page.
    const kept = () => page.evaluate(async (names) => {
      const urls = names.map((n) => new URL(Module.lumiWeb.lateArt.url(Module.lumiWeb.lateArt.byName[n]), location.href).href);
      for (const c of await caches.keys()) {
        const cache = await caches.open(c);
        const there = await Promise.all(urls.map((u) => cache.match(u)));
        if (there.every(Boolean)) return true;
      }
      return false;
    }, worn);
    for (let end = Date.now() + 30000; !(await kept()) && Date.now() < end;) await sleep(300);
    check(await kept(), 'the service worker keeps the pages the dressing room fetched');

    // 5. A repeat visit's dressing room: the pages come from the worker; the server is asked
    // for validation only.
    await sleep(500);
    responses.length = 0;
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await tap(page, 'Canvas/GirlBtn2');
    await waitScene(page, 'GameScene');
    await askedDone(page);
    await sleep(1000);
    const again = await figureShot(page, 'dense-3-repeat-visit');
    check(responses.every((r) => r.status === 304) && !responses.some((r) => onRequestUrls.has(r.url)),
          'a repeat visit to the dressing room transfers nothing but validation: ' +
          JSON.stringify(responses.map((r) => `${r.status} ${r.url}`)));
    check(again.equals(dense), 'and draws the figure from its denser pages as before');

    // 6. Offline: the kept pages are drawn; bangs put on whose denser page never came are
    // drawn from their lighter picture, and nothing fails.
    await server.stop();
    server = null;
    log.length = 0;
    await page.reload();
    await waitScene(page, 'MenuScene');
    await tap(page, 'Canvas/GirlBtn2');
    await waitScene(page, 'GameScene');
    await askedDone(page);
    await sleep(1000);
    const offline = await figureShot(page, 'dense-4-offline');
    check(offline.equals(dense), 'offline, the figure is drawn from the kept denser pages');
    const before = await wornPages(page);
    await tap(page, 'Canvas/GirlList2/itemList/panel0/hair_F_List/HairFGrid/3');
    await sleep(500);
    const now = await wornPages(page);
    const fresh = now.filter((n) => !before.includes(n));
    await page.waitForFunction(() => Module.lumiWeb.lateArt.requestFailures > 0, null, { timeout: 15000 });
    await sleep(500);
    const bangs = await figureShot(page, 'dense-5-offline-new-bangs');
    const states = await page.evaluate((names) => names.map((n) => Module.lumiWeb.lateArt.byName[n].state), fresh);
    check(fresh.length >= 1 && states.every((s) => s !== 'done') && !bangs.equals(offline),
          `bangs put on offline (${fresh.join(' ')}, not fetched before) are drawn from their lighter picture`);
    const bad = log.filter((l) => /^error: lumidoll|Failed to load|NetworkError|page error/.test(l));
    check(bad.length === 0 && !(await badgeShown(page)), 'with no error, no failed load and no loading note: ' +
          JSON.stringify(bad));
  } catch (e) {
    check(false, 'the run went through: ' + e.message);
    await page.screenshot({ path: path.join(out, 'dense-failure.png') }).catch(() => {});
  } finally {
    fs.writeFileSync(path.join(out, 'dense-console.log'), log.join('\n') + '\n');
    await context.close();
    if (server) await server.stop();
    fs.rmSync(tmp, { recursive: true, force: true });
  }
  if (failures) {
    console.error(`dense test: ${failures} check(s) failed; see ${out}`);
    process.exit(1);
  }
  console.log('dense test: all checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
