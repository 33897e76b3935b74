// Pictures of the web build's start on a phone (390 x 844, three device pixels per CSS pixel,
// touch) in headless Chromium, to look at: the page's loading cover while the program comes,
// the game's loading scene waiting for the full fonts, the menu, a dressing-room tab whose
// pictures are still on their way, and the same tab once they have all come.
// Usage: node phone_shots.js SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('../../tests/web/launch.js');
const { serve } = require('../../tools/web/serve.js');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node phone_shots.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kLateFont = /\/font(_bold)?\.[0-9a-f]{12}\.ttf$/;
const kLatePage = /\/atlas\d+\.[0-9a-f]{12}\.png$/;

async function hold(page, pattern) {
  let release;
  const held = new Promise((r) => { release = r; });
  await page.route(pattern, async (route) => { await held; await route.continue().catch(() => {}); });
  return release;
}
const waitScene = (page, name) => page.waitForFunction(
  (n) => window.Module && Module.lumiWeb && Module.lumiWeb.scene === n, name, { timeout: 60000 });
async function tap(page, objectPath) {
  const r = await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath);
  if (r.error) throw new Error(r.error);
  await page.touchscreen.tap(r.x, r.y);
  await sleep(200);
}
// The dressing panel's tab bar dragged until the balloon tab shows whole, then that tab.
async function openBalloons(page) {
  const bar = 'Canvas/GirlList2/menuBar', tab = bar + '/menuList/menu20';
  const at = (p) => page.evaluate((q) => Module.lumiWeb.locate(q), p);
  for (let i = 0; i < 10; i++) {
    const b = await at(bar), t = await at(tab);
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

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  const shot = (page, name) => page.screenshot({ path: path.join(out, name + '.png') });
  try {
    // The page's cover while the program is on its way, then the game's loading scene waiting
    // for the full fonts.
    {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      const program = await hold(page, /\/lumidoll\.[0-9a-f]{12}\.wasm$/);
      const fonts = await hold(page, kLateFont);
      await page.goto(url);
      await sleep(1500);
      await shot(page, 'phone-1-cover');
      program();
      await waitScene(page, 'MenuScene');
      await page.waitForFunction(() => Module.lumiWeb.lateArt.files.filter((f) => /^atlas/.test(f.name))
        .every((f) => f.state === 'done'), null, { timeout: 60000 });
      await sleep(800);
      await shot(page, 'phone-2-menu');
      await tap(page, 'Canvas/PlayBtn');
      await waitScene(page, 'LoadScene');
      await sleep(1500);
      await shot(page, 'phone-3-loading-scene');
      fonts();
      await context.close();
    }
    // A tab whose pictures are still on their way, and the same once they came.
    {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      const pages = await hold(page, kLatePage);
      await page.goto(url);
      await waitScene(page, 'MenuScene');
      await sleep(500);
      await tap(page, 'Canvas/GirlBtn2');
      await waitScene(page, 'GameScene');
      await sleep(500);
      await openBalloons(page);
      await shot(page, 'phone-4-tab-loading');
      pages();
      await page.waitForFunction(() => Module.lumiWeb.lateArt.done, null, { timeout: 60000 });
      await sleep(1000);
      await shot(page, 'phone-5-tab-came');
      await tap(page, 'Canvas/GirlList2/menuBar/menuList/menu0').catch(() => {});
      await sleep(600);
      await shot(page, 'phone-6-dressing-room');
      await context.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`phone_shots: pictures in ${out}`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
