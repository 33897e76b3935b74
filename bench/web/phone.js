// The web build on a phone-sized screen (390 x 844, three device pixels per CSS pixel, touch)
// in headless Chromium, served from 127.0.0.1 with the compressed copies as a host serves them:
//   - bytes the server sent for what the page asked for before the menu played, on a first
//     visit (fresh profile) and on a repeat visit (the same profile, the page opened again);
//     what it fetches once the menu plays (the rest of the art) is not counted;
//   - the first menu frame, ms after navigation, with the start's steps before it;
//   - the longest main-thread task of the start, and the longest after the downloads ended;
//   - beside them the floor: a bare page that only makes a WebGL context and draws one frame;
//   - CPU of the whole browser (every process of it) over a still stretch on the menu and in
//     the dressing room, as a share of one core.
// Usage: node phone.js SITE_DIR [IDLE_SECONDS]   (bench/web/phone_bench.sh runs it)
'use strict';
const fs = require('fs');
const path = require('path');
const { launchPersistent } = require('../../tests/web/launch.js');
const { serve } = require('../../tools/web/serve.js');

const site = process.argv[2];
const idleSeconds = Number(process.argv[3] || 30);
if (!site) {
  console.error('usage: node phone.js SITE_DIR [IDLE_SECONDS]');
  process.exit(2);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// CPU ticks of a process and all of its descendants.
function treeTicks(root) {
  const kids = new Map();
  const stat = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const s = fs.readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = s.slice(s.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(f[1]);
      stat.set(Number(d), Number(f[11]) + Number(f[12]));
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(d));
    } catch (e) { /* gone */ }
  }
  let sum = 0;
  for (const todo = [root]; todo.length;) {
    const p = todo.pop();
    sum += stat.get(p) || 0;
    for (const k of kids.get(p) || []) todo.push(k);
  }
  return sum;
}
const hz = 100;  // Linux's USER_HZ

// Every response the server sends: when its request came (wall-clock ms) and its bytes on
// the wire, headers included (what its connection wrote while answering it).
function countBytes(server) {
  server.lumiResponses = [];
  server.on('request', (req, res) => {
    const sock = req.socket, r = { url: req.url, at: Date.now(), bytes: 0 }, from = sock.bytesWritten;
    server.lumiResponses.push(r);
    const done = () => { r.bytes = sock.bytesWritten - from; };
    res.on('finish', done);
    res.on('close', done);
  });
}
// Bytes of the responses to requests that came before the moment (wall-clock ms): what the
// page asked for before its menu played, whatever else it fetched once it did.
function bytesAskedBefore(server, since, moment) {
  return server.lumiResponses.filter((r) => r.at >= since && r.at <= moment).reduce((n, r) => n + r.bytes, 0);
}

async function visit(page, server, url, reload) {
  const since = Date.now();
  if (reload) await page.reload(); else await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.lumiWeb && Module.lumiWeb.sceneTimes.MenuScene,
                             null, { timeout: 60000, polling: 10 });
  await sleep(500);  // the responses asked for before the menu have been written whole
  const menuAt = await page.evaluate(() => performance.timeOrigin + Module.lumiWeb.sceneTimes.MenuScene);
  const bytes = bytesAskedBefore(server, since, menuAt);
  const t = await page.evaluate(() => {
    const downloads = performance.getEntriesByType('resource').filter((e) => /lumidoll[^/]*\.(js|wasm|data)$/.test(e.name));
    const downloaded = Math.max(0, ...downloads.map((e) => e.responseEnd));
    const tasks = (window.lumiLongTasks || []);
    return {
      marks: Module.lumiWeb.marks || {},
      menu: Module.lumiWeb.sceneTimes.MenuScene,
      downloaded,
      longest: Math.max(0, ...tasks.map((e) => e.duration)),
      longestAfter: Math.max(0, ...tasks.filter((e) => e.startTime >= downloaded).map((e) => e.duration)),
    };
  });
  return { bytes, menuAt, ...t };
}

async function idleCpu(page, seconds) {
  await sleep(3000);  // settled: a still second, and the page asleep
  // The browser's processes are this process's descendants; this one sleeps meanwhile.
  const own = () => { const f = fs.readFileSync('/proc/self/stat', 'utf8'); const g = f.slice(f.lastIndexOf(')') + 2).split(' '); return Number(g[11]) + Number(g[12]); };
  const t0 = treeTicks(process.pid) - own(), w0 = Date.now();
  await sleep(seconds * 1000);
  return (treeTicks(process.pid) - own() - t0) / hz / ((Date.now() - w0) / 1000);
}

// The floor: a page that only makes a phone-sized WebGL context and draws one frame
// (floor/index.html), in a fresh profile of its own, as the first visit is: its first frame
// and its longest task, what no WebGL page on this browser does faster.
async function floor() {
  const server = await serve(path.join(__dirname, 'floor'));
  const profile = fs.mkdtempSync('/tmp/lumi-phone-floor-');
  const context = await launchPersistent(profile, phone);
  try {
    await context.addInitScript(watchLongTasks);
    const page = context.pages()[0] || await context.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => window.floor && (window.floor.frame || window.floor.error), null, { timeout: 60000 });
    await sleep(500);
    return await page.evaluate(() => ({ ...window.floor,
      longest: Math.max(0, ...(window.lumiLongTasks || []).map((e) => e.duration)) }));
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// Every long task of the page, from its first moment (an init script).
function watchLongTasks() {
  window.lumiLongTasks = [];
  try {
    new PerformanceObserver((l) => { for (const e of l.getEntries()) window.lumiLongTasks.push(e); })
      .observe({ type: 'longtask', buffered: true });
  } catch (e) { /* no long-task timing */ }
}

async function main() {
  const bare = await floor();
  const server = await serve(site);
  countBytes(server);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // A profile on disk, as a phone's browser has: its HTTP cache holds the large files (an
  // in-memory profile's does not, and its service worker would fetch them a second time).
  const profile = fs.mkdtempSync('/tmp/lumi-phone-bench-');
  const context = await launchPersistent(profile, phone);
  try {
    await context.addInitScript(watchLongTasks);
    const page = context.pages()[0] || await context.newPage();
    const first = await visit(page, server, url, false);
    // The rest of the art, fetched once the menu plays: when it was all in, and the longest
    // task from the menu until a second after that (the pages being made, the fonts replaced).
    await page.waitForFunction(() => !Module.lumiWeb.lateArt || Module.lumiWeb.lateArt.done, null, { timeout: 120000 });
    await sleep(1000);
    const rest = await page.evaluate(() => {
      const la = Module.lumiWeb.lateArt, menu = Module.lumiWeb.sceneTimes.MenuScene;
      return { done: la && la.marks.done, longest: Math.max(0, ...(window.lumiLongTasks || [])
        .filter((e) => e.startTime >= menu).map((e) => e.duration)) };
    });
    // The late files under the names the page asks for them (their content's, on the site).
    const lateUrls = new Set(await page.evaluate(() => (Module.lumiWeb.lateArt ? Module.lumiWeb.lateArt.files : [])
      .map((f) => '/' + Module.lumiWeb.lateArt.url(f))));
    rest.bytes = server.lumiResponses.filter((r) => r.at > first.menuAt && lateUrls.has(r.url))
      .reduce((n, r) => n + r.bytes, 0);
    await sleep(1000);  // what comes after the menu settles
    const again = await visit(page, server, url, true);
    const kb = (b) => (b / 1024).toFixed(0) + ' KiB';
    console.log('phone (390 x 844 at 3x), one fresh profile on disk:');
    console.log(`  first visit: ${kb(first.bytes)} before the menu plays, first menu frame ${first.menu.toFixed(0)} ms`);
    // The start's steps (lumidoll_web.js and the game mark them), ms after navigation.
    const steps = Object.entries(first.marks).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`);
    if (steps.length) console.log(`               start: ${steps.join(', ')}`);
    console.log(`               downloads done at ${first.downloaded.toFixed(0)} ms; longest task ${first.longest.toFixed(0)} ms, ` +
                `longest after the downloads ${first.longestAfter.toFixed(0)} ms`);
    if (bare.error) console.log(`  bare WebGL page: ${bare.error}`);
    else {
      console.log(`  bare WebGL page (the floor), fresh profile: first frame ${bare.frame.toFixed(0)} ms ` +
                  `(context at ${bare.context.toFixed(0)} ms), longest task ${bare.longest.toFixed(0)} ms`);
    }
    if (rest.done) {
      console.log(`               the rest of the art (${kb(rest.bytes)}) in at ${rest.done.toFixed(0)} ms; ` +
                  `longest task from the menu until a second after ${rest.longest.toFixed(0)} ms`);
    }
    console.log(`  repeat visit: ${kb(again.bytes)} before the menu plays, first menu frame ${again.menu.toFixed(0)} ms, ` +
                `longest task ${again.longest.toFixed(0)} ms`);
    const menuCpu = await idleCpu(page, idleSeconds);
    await page.evaluate(() => { const r = Module.lumiWeb.locate('Canvas/PlayBtn'); return r; }).then(async (r) => {
      await page.touchscreen.tap(r.x, r.y);
    });
    await page.waitForFunction(() => Module.lumiWeb.scene === 'GameScene', null, { timeout: 30000 });
    const roomCpu = await idleCpu(page, idleSeconds);
    console.log(`  still for ${idleSeconds} s, CPU of the whole browser: menu ${(100 * menuCpu).toFixed(1)} % of a core, ` +
                `dressing room ${(100 * roomCpu).toFixed(1)} %`);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
