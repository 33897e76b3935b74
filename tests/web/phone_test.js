// The web build as a phone player meets it: a 390 x 844 screen at three device pixels per CSS
// pixel, touch only, and Chromium's own rule that sound starts only after the player's first
// tap. The loading screen shows its progress; the game fills the portrait screen; sound runs
// after the first tap; the page stops drawing while nothing moves and a touch brings it back;
// Back closes the closet, then the game asks before leaving; a slot is kept however soon the
// page is reloaded after saving it; the text bar stays above a shrunken visual viewport, and
// the text field is focused inside the tap; a sideways phone is asked to turn; leaving from the
// exit board goes back to the page before.
// Usage: node phone_test.js SITE_DIR OUT_DIR   (screenshots go to OUT_DIR)
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('./launch.js');
const { serve } = require('../../tools/web/serve.js');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node phone_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const board = '//closetBd/Frame/';
// A Korean phone: the checks below read the game's Korean words.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, locale: 'ko-KR' };

// Playwright's own evaluations count as the player's activation (and so would let sound start);
// until the first tap the page is asked through the protocol without one.
async function quiet(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', { expression, returnByValue: true, userGesture: false });
  if (r.exceptionDetails) throw new Error(r.exceptionDetails.text + ' in ' + expression);
  return r.result.value;
}
async function quietWait(cdp, expression, timeout = 60000) {
  for (const end = Date.now() + timeout; Date.now() < end; await sleep(100))
    if (await quiet(cdp, expression)) return;
  throw new Error('timed out waiting for ' + expression);
}
async function waitScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.lumiWeb && Module.lumiWeb.scene === n, name, { timeout });
  await sleep(300);
}
async function locate(page, objectPath) {
  const r = await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath);
  if (r.error) throw new Error(r.error);
  return r;
}
const shown = async (page, objectPath) => !(await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath)).error;

// A finger's tap: down, a moment, up, as the phone's touch screen sends it.
async function touch(cdp, x, y, holdMs = 70) {
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
  await sleep(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}
async function tap(page, cdp, objectPath) {
  const r = await locate(page, objectPath);
  await touch(cdp, r.x, r.y);
  await sleep(200);
  return r;
}
// What the figure wears: every part of "Girl2" with its sprites and colours.
async function lookOf(page) {
  const d = await page.evaluate(() => Module.lumiWeb.dump());
  const find = (n) => n.name === 'Girl2' ? n : (n.children || []).map(find).find(Boolean);
  const girl = d.objects.map(find).find(Boolean);
  return JSON.stringify(girl && (girl.children || []).map((c) => [c.name, c.activeInHierarchy, c.components]));
}
async function shot(page, name) {
  await page.screenshot({ path: path.join(out, name + '.png') });
}
// A screenshot through the protocol: Playwright's own counts as an activation too.
async function quietShot(cdp, name) {
  const { data } = await cdp.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(out, name + '.png'), Buffer.from(data, 'base64'));
}
// The next two animation frames have run (a frame the game asked for runs in the first).
const frames = (page) => page.evaluate(() => new Promise((r) =>
  requestAnimationFrame(() => requestAnimationFrame(() => r(Module.lumiWeb.frames.ran)))));

// The protocol's id of a Playwright browser context, read off a page of its own.
async function contextId(context) {
  const probe = await context.newPage();
  const { targetInfo } = await (await context.newCDPSession(probe)).send('Target.getTargetInfo');
  await probe.close();
  return targetInfo.browserContextId;
}

async function newPhone(browser) {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  return { context, page, cdp, log };
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  // Chromium's real rule for sound: it starts only after the player has touched the page.
  const browser = await launch({ args: ['--autoplay-policy=document-user-activation-required'] });
  const { context, page, cdp, log } = await newPhone(browser);
  try {
    // 1. The loading screen, held at the art's download, shows its progress.
    let release;
    const held = new Promise((r) => { release = r; });
    await page.route(/lumidoll[^/]*\.data$/, async (route) => { await held; await route.continue().catch(() => {}); });
    await page.goto('about:blank');
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    await quietWait(cdp, "/\\d+%/.test(document.getElementById('status').textContent)", 20000);
    await sleep(400);
    await quietShot(cdp, 'p1-loading');
    const loading = await quiet(cdp, "({ shown: !document.getElementById('loading').hidden, " +
                                     "text: document.getElementById('status').textContent })");
    check(loading.shown && /불러오는 중… \d+%/.test(loading.text), 'the loading screen shows its progress: ' + loading.text);
    release();
    await quietWait(cdp, "window.Module && Module.lumiWeb && Module.lumiWeb.scene === 'MenuScene'");
    await sleep(300);
    await quietShot(cdp, 'p2-menu-portrait');
    const view = await quiet(cdp, `(() => {
      const c = Module.canvas, r = c.getBoundingClientRect(), s = getComputedStyle(document.body);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      c.dispatchEvent(menu);
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, title: document.title,
               loadingHidden: document.getElementById('loading').hidden, noMenu: menu.defaultPrevented,
               guards: [s.userSelect, s.overscrollBehaviorY, s.touchAction].join(' '),
               audio: Module.lumiWeb.audioContext() ? Module.lumiWeb.audioContext().state : 'none',
               active: navigator.userActivation.hasBeenActive };
    })()`);
    check(view.cssW === 390 && view.cssH === 844, `the game fills the portrait screen (${view.cssW} x ${view.cssH} CSS px)`);
    check(view.w === 1080 && Math.abs(view.h - Math.round(1080 * 844 / 390)) <= 1,
          `at the screen's density within the budget of 1080 px across (${view.w} x ${view.h})`);
    check(view.loadingHidden, 'the loading screen has gone once the menu is drawn');
    check(view.title === '루미돌 Lumidoll', 'the title keeps the game\'s Korean name: ' + view.title);
    check(view.guards === 'none none none' && view.noMenu,
          'no text selection, pull-to-refresh, zoom or long-press menu: ' + view.guards + (view.noMenu ? '' : ', a menu'));

    // 2. Sound: refused before the first tap (nothing has activated the page), running after it.
    check(!view.active && view.audio === 'suspended', `no sound before the player has touched the page (${view.audio}, activated: ${view.active})`);
    await touch(cdp, 30, 120);  // the menu's background, away from every button
    await quietWait(cdp, 'Module.lumiWeb.audio.ran', 5000).catch(() => {});
    check(await quiet(cdp, 'Module.lumiWeb.audio.ran'), 'the sound runs after the first tap');

    // 3. Still: no frames and no sound processing; a touch brings the frames back at once.
    await sleep(2000);
    const still = await page.evaluate(() => {
      const f = Module.lumiWeb.frames.ran;
      return new Promise((r) => setTimeout(() => r({ frames: Module.lumiWeb.frames.ran - f, sleeping: Module.lumiWeb.sleeping,
        audio: Module.lumiWeb.audioContext().state }), 2000));
    });
    // A timer the menu has set may wake it once; a page that draws on runs 120 frames here.
    check(still.frames <= 2 && still.sleeping, `a still menu runs no frames (${still.frames} in 2 s)`);
    check(still.audio === 'suspended', 'and its sound device rests: ' + still.audio);
    const asleep = await page.evaluate(() => Module.lumiWeb.frames.ran);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 30, y: 120 }] });
    const woken = await frames(page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    check(woken > asleep, 'a touch brings the frames back in the next animation frame');

    // 4. The dressing room; Back closes the closet, then the exit board asks.
    await tap(page, cdp, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    await shot(page, 'p3-dressing-room');
    await tap(page, cdp, '//closetBtn');
    check(await shown(page, board + 'CloseBtn'), 'the closet opens');
    const here = page.url();
    await page.evaluate(() => history.back());
    await sleep(500);
    check(page.url() === here && !(await shown(page, board + 'CloseBtn')), 'Back closes the closet and stays in the game');
    await page.evaluate(() => history.back());
    await sleep(500);
    await shot(page, 'p4-back-exit-board');
    check(page.url() === here && await shown(page, '//exitBd/Frame/ExitGameBtn'), 'a second Back shows the exit board');
    await tap(page, cdp, '//exitBd/Frame/CancelBtn');
    check(!(await shown(page, '//exitBd/Frame/ExitGameBtn')), 'and the player can stay');

    // 5. A slot saved is kept however soon the page goes: reloads 0, 5, 10 and 20 ms after it.
    const delays = [0, 5, 10, 20];
    for (let i = 0; i < delays.length; i++) {
      if (!(await shown(page, board + 'CloseBtn'))) await tap(page, cdp, '//closetBtn');
      const r = await locate(page, `${board}ClosetaddP0/slotSaveBtnObj${i}`);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: r.x, y: r.y }] });
      await sleep(70);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      if (delays[i]) await sleep(delays[i]);
      await page.reload();
      await waitScene(page, 'MenuScene');
      await tap(page, cdp, 'Canvas/PlayBtn');
      await waitScene(page, 'GameScene');
      await tap(page, cdp, '//closetBtn');
      const kept = [];
      for (let k = 0; k <= i; k++) kept.push(await shown(page, `${board}ClosetSlotP0/slotObj${k}`));
      check(kept.every(Boolean), `a reload ${delays[i]} ms after saving slot ${i + 1} keeps it (${kept})`);
    }
    await shot(page, 'p5-closet-after-reloads');
    await tap(page, cdp, board + 'CloseBtn');

    // 5b. The look being dressed comes back after a reload, and after leaving by Back and
    // coming forward again (a discarded tab comes at the end, in a context of its own).
    const cases = [
      ['a reload', async () => { await page.reload(); }],
      ['leaving by Back and coming back', async () => {
        await page.evaluate(() => history.go(-2));
        await page.waitForURL('about:blank', { timeout: 10000 });
        await page.goForward();
      }],
    ];
    for (const [how, leave] of cases) {
      await tap(page, cdp, '//randomBtn');
      await sleep(1500);  // kept at most a second after the change
      const dressed = await lookOf(page);
      await leave();
      await waitScene(page, 'MenuScene');
      await tap(page, cdp, 'Canvas/PlayBtn');
      await waitScene(page, 'GameScene');
      check(await lookOf(page) === dressed, `the look being dressed comes back after ${how}`);
    }

    // 6. Typing: the text field is focused inside the tap, and the text bar stays above the
    // part of the screen the keyboard covers.
    await page.evaluate(() => {
      window.focusedInTap = [];
      window.addEventListener('touchend', () => window.focusedInTap.push(document.activeElement && document.activeElement.id));
    });
    const balloonTab = 'Canvas/GirlList2/menuBar/menuList/menu20';
    for (let i = 0; i < 10 && !(await page.evaluate((t) => {
      const r = Module.lumiWeb.locate(t), b = Module.lumiWeb.locate('Canvas/GirlList2/menuBar');
      return !r.error && r.x - r.w / 2 >= b.x - b.w / 2 && r.x + r.w / 2 <= b.x + b.w / 2;
    }, balloonTab)); i++) {
      const bar = await locate(page, 'Canvas/GirlList2/menuBar');
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: bar.x + bar.w * 0.3, y: bar.y }] });
      for (let k = 1; k <= 12; k++) {
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: bar.x + bar.w * (0.3 - 0.5 * k / 12), y: bar.y }] });
        await sleep(16);
      }
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      // Whatever glide is left ends first: a tap on a gliding list only stops it.
      for (let last = null, still = 0; still < 2;) {
        await sleep(100);
        const now = (await locate(page, balloonTab)).x;
        still = last !== null && Math.abs(now - last) < 0.5 ? still + 1 : 0;
        last = now;
      }
    }
    const balloonItem = 'Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid/item1';
    for (let i = 0; i < 3 && !(await shown(page, balloonItem)); i++) {
      await tap(page, cdp, balloonTab);
      await sleep(400);
    }
    await shot(page, 'p6a-balloon-tab');
    await tap(page, cdp, 'Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid/item1');
    await page.evaluate(() => { window.focusedInTap = []; });
    await tap(page, cdp, '//Balloon2/#0');
    const inTap = await page.evaluate(() => window.focusedInTap);
    check(inTap.includes('lumidoll-text'), 'the text field is focused inside the tap that opens it: ' + JSON.stringify(inTap));
    const barBefore = await page.evaluate(() => Module.lumiWeb.textBar());
    const covered = await page.evaluate(async () => {
      const vv = window.visualViewport, h = vv.height * 0.55;
      Object.defineProperty(vv, 'height', { configurable: true, get: () => h });
      vv.dispatchEvent(new Event('resize'));
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return { bar: Module.lumiWeb.textBar(), visibleBottom: vv.offsetTop + vv.height };
    });
    await sleep(200);
    await shot(page, 'p6-keyboard-open');
    check(barBefore.open && covered.bar.open && covered.bar.y >= 0 &&
          covered.bar.y + covered.bar.h <= covered.visibleBottom + 1,
          `the text bar (${Math.round(covered.bar.y)}..${Math.round(covered.bar.y + covered.bar.h)}) lies above the keyboard (${Math.round(covered.visibleBottom)})`);
    await page.keyboard.press('Enter');
    await page.evaluate(() => {
      delete window.visualViewport.height;
      window.visualViewport.dispatchEvent(new Event('resize'));
    });

    // 7. Sideways the phone is asked to turn; upright again, the game is back.
    await page.setViewportSize({ width: 844, height: 390 });
    await sleep(500);
    await shot(page, 'p7-landscape');
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none'),
          'a sideways phone is asked to turn upright');
    await page.setViewportSize({ width: 390, height: 844 });
    await sleep(500);
    check(await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display === 'none'),
          'upright the game shows again');

    // 8. Leaving from the exit board goes back to the page before the game.
    await page.evaluate(() => history.back());
    await sleep(300);
    await page.evaluate(() => history.back());
    await sleep(500);
    await tap(page, cdp, '//exitBd/Frame/ExitGameBtn');
    await page.waitForURL('about:blank', { timeout: 10000 }).catch(() => {});
    check(page.url() === 'about:blank', 'leaving from the exit board goes back to the page before: ' + page.url());
  } catch (e) {
    check(false, 'the run went through: ' + e.message);
    await page.screenshot({ path: path.join(out, 'p-failure.png') }).catch(() => {});
  } finally {
    fs.writeFileSync(path.join(out, 'phone-console.log'), log.join('\n') + '\n');
  }

  // 9. A discarded tab (its process killed: no handler runs) brings the look back too.
  const gone = await newPhone(browser);
  try {
    await gone.page.goto(url);
    await waitScene(gone.page, 'MenuScene');
    await tap(gone.page, gone.cdp, 'Canvas/PlayBtn');
    await waitScene(gone.page, 'GameScene');
    await tap(gone.page, gone.cdp, '//randomBtn');
    await sleep(1500);  // kept at most a second after the change
    const beforeDiscard = await lookOf(gone.page);
    await shot(gone.page, 'p9-look-before-discard');
    // The renderer dies with the call, which so never answers.
    gone.cdp.send('Page.crash').catch(() => {});
    await gone.page.waitForEvent('crash', { timeout: 10000 });
    const revived = await gone.context.newPage();
    const rcdp = await gone.context.newCDPSession(revived);
    await revived.goto(url);
    await waitScene(revived, 'MenuScene');
    await tap(revived, rcdp, 'Canvas/PlayBtn');
    await waitScene(revived, 'GameScene');
    await shot(revived, 'p9-look-after-discard');
    check(await lookOf(revived) === beforeDiscard, 'the look being dressed comes back after the tab is discarded');
  } catch (e) {
    check(false, 'the discard run went through: ' + e.message);
  }
  await gone.context.close();

  // 10. Opened straight in a tab of its own, leaving says goodbye instead of a dead page.
  // A tab made at the game's address has no page before it (Playwright's own pages start at
  // about:blank, which would count as one).
  const freshContext = await browser.newContext(phone);
  const fresh = { context: freshContext };
  try {
    const target = await browser.newBrowserCDPSession();
    const browserContextId = await contextId(freshContext);
    const opened = freshContext.waitForEvent('page');
    await target.send('Target.createTarget', { url, browserContextId });
    fresh.page = await opened;
    fresh.cdp = await freshContext.newCDPSession(fresh.page);
    await waitScene(fresh.page, 'MenuScene');
    await touch(fresh.cdp, 30, 120);
    await sleep(300);
    // The game's rule: Back twice within a second asks.
    await fresh.page.evaluate(() => history.back());
    await sleep(300);
    await fresh.page.evaluate(() => history.back());
    await sleep(500);
    await tap(fresh.page, fresh.cdp, '//exitBd/Frame/ExitGameBtn');
    await fresh.page.waitForFunction(() => document.getElementById('end') && !document.getElementById('end').hidden,
                                     null, { timeout: 10000 }).catch(() => {});
    await shot(fresh.page, 'p8-goodbye');
    check(await fresh.page.evaluate(() => !!document.getElementById('end') && !document.getElementById('end').hidden &&
      getComputedStyle(document.getElementById('again')).display !== 'none'), 'with no page before, the game says goodbye and offers to play again: ' + fresh.page.url());
  } catch (e) {
    check(false, 'the goodbye run went through: ' + e.message);
  }
  await browser.close();
  server.close();
  if (failures) {
    console.error(`phone test: ${failures} check(s) failed; see ${out}`);
    process.exit(1);
  }
  console.log('phone test: all checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
