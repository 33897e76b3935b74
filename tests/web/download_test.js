// What a visit downloads, and what the page does while the rest of the art is on its way: a
// first visit's menu plays after at most 4 MB as the server sends them (Brotli), the rest of
// the art is fetched only once the menu plays, each file once; the loading scene on the way to
// the dressing room waits for it with its bar moving; a dressing room reached before its
// pictures (a character button goes there at once) says that they are loading and shows them
// when they come; Korean typed before the full fonts came looks, once they are there, exactly
// as in a page that had them from the start.
// Usage: node download_test.js SITE_DIR OUT_DIR   (screenshots go to OUT_DIR)
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('./launch.js');
const { serve } = require('../../tools/web/serve.js');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node download_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

// The late files' addresses on the site (tools/web/site.js names them by their content).
const kLateFont = /\/font(_bold)?\.[0-9a-f]{12}\.ttf$/;
const kLatePage = /\/atlas\d+\.[0-9a-f]{12}\.png$/;
const kBudget = 4e6;  // bytes on the wire before the menu plays, headers included
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const window540 = { viewport: { width: 540, height: 960 } };

// Every response of the server: the request's path, when it came (wall-clock ms), its bytes on
// the wire (what its connection wrote while answering it) and its encoding.
function recordResponses(server) {
  const responses = [];
  server.on('request', (req, res) => {
    const sock = req.socket, r = { url: req.url, at: Date.now(), bytes: 0, encoding: '' }, from = sock.bytesWritten;
    responses.push(r);
    const writeHead = res.writeHead;
    res.writeHead = function (status, headers) {
      r.encoding = (headers && headers['Content-Encoding']) || '';
      return writeHead.apply(this, arguments);
    };
    const done = () => { r.bytes = sock.bytesWritten - from; };
    res.on('finish', done);
    res.on('close', done);
  });
  return responses;
}

async function locate(page, objectPath) {
  const r = await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath);
  if (r.error) throw new Error(r.error);
  return r;
}
async function tap(page, objectPath) {
  const r = await locate(page, objectPath);
  await page.mouse.move(r.x, r.y);
  await page.mouse.down();
  await sleep(60);
  await page.mouse.up();
  await sleep(150);
  return r;
}
async function waitScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.lumiWeb && Module.lumiWeb.scene === n, name, { timeout });
  await sleep(300);
}
const lateDone = (page, timeout = 60000) =>
  page.waitForFunction(() => Module.lumiWeb.lateArt.done, null, { timeout });
const pagesDone = (page) => page.waitForFunction(() => Module.lumiWeb.lateArt.files.length &&
  Module.lumiWeb.lateArt.files.filter((f) => /^atlas/.test(f.name)).every((f) => f.state === 'done'), null, { timeout: 60000 });
// A few animation frames, so that what came is taken up and drawn.
const frames = (page, n = 6) => page.evaluate((k) => new Promise((r) => {
  const step = () => (k-- > 0 ? requestAnimationFrame(step) : r());
  step();
}), n);
// Holds the requests whose address matches until released.
async function hold(page, pattern) {
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route(pattern, async (route) => { await held; await route.continue().catch(() => {}); });
  return release;
}
const badge = (page) => page.evaluate(() => {
  const b = document.getElementById('lumidoll-art-loading');
  return { shown: !!b && !b.hidden && getComputedStyle(b).display !== 'none', text: b ? b.textContent : '' };
});
// The balloon tab of the dressing panel, with the tab bar dragged until the tab shows whole.
async function openBalloons(page) {
  const bar = 'Canvas/GirlList2/menuBar', tab = bar + '/menuList/menu20';
  for (let i = 0; i < 10; i++) {
    const b = await locate(page, bar), t = await locate(page, tab);
    if (t.x - t.w / 2 >= b.x - b.w / 2 && t.x + t.w / 2 <= b.x + b.w / 2) break;
    await page.mouse.move(b.x + b.w * 0.3, b.y);
    await page.mouse.down();
    for (let k = 1; k <= 12; k++) {
      await page.mouse.move(b.x + b.w * (0.3 - 0.5 * k / 12), b.y);
      await sleep(16);
    }
    await page.mouse.up();
    await sleep(700);
  }
  await tap(page, tab);
  await sleep(400);
}
// Korean with syllables none of the game's own texts has (so none of the first fonts' parts).
const kTyped = '뷁똠쀍 꿻';
async function typeInABalloon(page, context) {
  await openBalloons(page);
  await tap(page, 'Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid/item1');
  await tap(page, '//Balloon2/#0');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'lumidoll-text', null,
                             { timeout: 5000 });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Input.insertText', { text: kTyped });
  await sleep(100);
  await page.keyboard.press('Enter');
  await sleep(400);
}
async function balloonShot(page, name) {
  const r = await locate(page, '//Balloon2/#0');
  const clip = { x: r.x - r.w / 2, y: r.y - r.h / 2, width: r.w, height: r.h };
  return page.screenshot({ clip, path: path.join(out, name + '.png') });
}

async function main() {
  const server = await serve(site);
  const responses = recordResponses(server);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const fresh = async (options) => {
    // A Korean browser: the checks below read the page's and the game's Korean words.
    const context = await browser.newContext({ locale: 'ko-KR', ...options });
    const page = await context.newPage();
    return { context, page };
  };

  // 1. A first visit: what comes before the menu plays, and the rest after it.
  try {
    const { context, page } = await fresh(phone);
    const since = Date.now();
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    const menuAt = await page.evaluate(() => performance.timeOrigin + Module.lumiWeb.sceneTimes.MenuScene);
    await lateDone(page);
    const mine = responses.filter((r) => r.at >= since);
    const before = mine.filter((r) => r.at <= menuAt), after = mine.filter((r) => r.at > menuAt);
    const bytes = before.reduce((n, r) => n + r.bytes, 0);
    check(bytes <= kBudget, `the menu plays after ${(bytes / 1e6).toFixed(2)} MB on a first visit (at most ${kBudget / 1e6} MB)`);
    const packed = before.filter((r) => /\.(js|wasm|data)$/.test(r.url));
    check(packed.length >= 3 && packed.every((r) => r.encoding === 'br'),
          'the program and the first art come Brotli-compressed: ' + packed.map((r) => `${r.url} ${r.encoding || 'plain'}`).join(', '));
    // The late files as the page asks for them (under the names their content gives them on the
    // site); counted until the last came, after which the service worker reads the build.
    const late = await page.evaluate(() => Module.lumiWeb.lateArt.files.map((f) => ({ name: f.name, url: Module.lumiWeb.lateArt.url(f) })));
    const doneAt = await page.evaluate(() => performance.timeOrigin + Module.lumiWeb.lateArt.marks.done);
    const isLate = (r) => late.some((f) => r.url === '/' + f.url);
    check(late.every((f) => /\.[0-9a-f]{12}\.[a-z]+$/.test(f.url)), 'the rest of the art is asked for under hashed names: ' + late.map((f) => f.url).join(', '));
    check(!before.some(isLate), 'none of the rest of the art is asked for before the menu plays');
    const fetched = after.filter((r) => r.at <= doneAt && isLate(r)).map((r) => r.url);
    check(late.length >= 3 && late.every((f) => fetched.filter((u) => u === '/' + f.url).length === 1) && fetched.length === late.length,
          `the rest (${late.map((f) => f.name).join(', ')}) comes after the menu, each file once`);
    check(await page.evaluate(() => Module.lumiWeb.lateArt.failures === 0), 'with no failed fetch');
    await context.close();
  } catch (e) {
    check(false, 'the first visit went through: ' + e.message);
  }

  // 2. The loading scene waits for the rest, its bar moving with what has come.
  try {
    const { context, page } = await fresh(window540);
    const release = await hold(page, kLateFont);
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await pagesDone(page);
    await page.waitForFunction(() => !Module.lumiWeb.locate('Canvas/PlayBtn').error, null, { timeout: 10000 });
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'LoadScene');
    await sleep(2500);
    const fill = await page.evaluate(() => {
      const find = (n) => (n.name === 'progressBar' ? n : (n.children || []).map(find).find(Boolean));
      const bar = Module.lumiWeb.dump().objects.map(find).find(Boolean);
      return bar.components.find((c) => c.type === 'Image').fillAmount;
    });
    await page.screenshot({ path: path.join(out, 'd1-loading-waits.png') });
    const scene = await page.evaluate(() => Module.lumiWeb.scene);
    check(scene === 'LoadScene' && fill > 0.2 && fill < 0.9,
          `the loading scene waits for the fonts with its bar part way (${scene}, ${fill.toFixed(2)})`);
    release();
    await waitScene(page, 'GameScene', 30000);
    check(true, 'and goes on to the dressing room once they came');
    await context.close();
  } catch (e) {
    check(false, 'the loading scene run went through: ' + e.message);
  }

  // 3. A dressing room reached before its pictures says that they are loading.
  try {
    const { context, page } = await fresh(window540);
    const release = await hold(page, kLatePage);
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await frames(page);
    check(!(await badge(page)).shown, 'the menu has every picture it shows');
    await tap(page, 'Canvas/GirlBtn2');  // straight to the dressing room, no loading scene
    await waitScene(page, 'GameScene');
    await openBalloons(page);
    const waiting = await badge(page);
    const early = await page.screenshot({ path: path.join(out, 'd2-pictures-loading.png') });
    check(waiting.shown && /그림을 불러오는 중… \d+%/.test(waiting.text), 'a list opened before its pictures arrive says so: ' + waiting.text);
    release();
    await pagesDone(page);
    await frames(page, 10);
    await sleep(300);
    const came = await badge(page);
    const later = await page.screenshot({ path: path.join(out, 'd3-pictures-came.png') });
    check(!came.shown && !early.equals(later), 'and shows them when they came, the note gone');
    await context.close();
  } catch (e) {
    check(false, 'the dressing room run went through: ' + e.message);
  }

  // 4. Korean typed before the full fonts came, once they are there, against a page that had
  // them from the start.
  try {
    const { context, page } = await fresh(window540);
    const release = await hold(page, kLateFont);
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await pagesDone(page);
    await tap(page, 'Canvas/GirlBtn2');
    await waitScene(page, 'GameScene');
    await typeInABalloon(page, context);
    const early = await balloonShot(page, 'd4-typed-before-fonts');
    release();
    await lateDone(page);
    await frames(page);
    await sleep(300);
    const late = await balloonShot(page, 'd5-typed-fonts-came');
    await context.close();

    const whole = await fresh(window540);
    await whole.page.goto(url);
    await waitScene(whole.page, 'MenuScene');
    await lateDone(whole.page);
    await tap(whole.page, 'Canvas/GirlBtn2');
    await waitScene(whole.page, 'GameScene');
    await typeInABalloon(whole.page, whole.context);
    const reference = await balloonShot(whole.page, 'd6-typed-whole-fonts');
    await whole.context.close();
    check(!early.equals(reference), 'before the full fonts the typed syllables are not drawn as they will be');
    check(late.equals(reference), 'once they came, the typed Korean looks as with the full fonts from the start');
  } catch (e) {
    check(false, 'the typing run went through: ' + e.message);
  }

  await browser.close();
  server.close();
  if (failures) {
    console.error(`download test: ${failures} check(s) failed; see ${out}`);
    process.exit(1);
  }
  console.log('download test: all checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
