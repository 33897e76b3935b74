// The web build in a real headless Chromium, driven with real mouse and keyboard events on a
// page served from 127.0.0.1: the menu draws, Play reaches the dressing room, an item put on
// changes the picture and undo and redo take it off and on again, an outside page opens in a
// new tab, Korean typed through an input method shows in a balloon, the closet leaves as a downloaded closet file and comes back
// through the page's file input, the finished look's pictures (the clean picture of the look
// among them) arrive as downloads, the save file, the closet slots and the sound switch survive
// a reload, remote settings fetched over http can require an update, and a look link shared
// from the finished look (the desktop game's code for the same look) opens that look in a
// fresh profile after a confirmation, with undo giving back the look before it.
// The save file it writes must hold the same text as the desktop game's.
// Usage: node web_test.js SITE_DIR OUT_DIR NATIVE_BINARY   (screenshots and timings go to OUT_DIR)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const crypto = require('crypto');
const { execFileSync } = require('child_process');
const { launch } = require('./launch.js');
const { serve } = require('../../tools/web/serve.js');

const [site, out, native] = process.argv.slice(2);
if (!site || !out || !native) {
  console.error('usage: node web_test.js SITE_DIR OUT_DIR NATIVE_BINARY');
  process.exit(2);
}
fs.rmSync(out, { recursive: true, force: true });  // screenshots of this run only
fs.mkdirSync(out, { recursive: true });

// --- PNG pixels (8-bit RGB or RGBA, not interlaced: what Chromium writes) -------------
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unexpected PNG form');
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + data[9]);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(width * height * 3);
  const alpha = channels === 4 ? Buffer.alloc(width * height) : null;
  let prev = Buffer.alloc(stride), row = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      row.copy(px, (y * width + x) * 3, x * channels, x * channels + 3);
      if (alpha) alpha[y * width + x] = row[x * channels + 3];
    }
    [prev, row] = [row, prev];
  }
  return { width, height, px, alpha };
}

// Share of pixels inside rect (page pixels) that differ between two shots.
function changedShare(a, b, rect) {
  const x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y));
  const x1 = Math.min(a.width, Math.ceil(rect.x + rect.w)), y1 = Math.min(a.height, Math.ceil(rect.y + rect.h));
  let changed = 0, all = 0;
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const i = (y * a.width + x) * 3;
      const d = Math.abs(a.px[i] - b.px[i]) + Math.abs(a.px[i + 1] - b.px[i + 1]) + Math.abs(a.px[i + 2] - b.px[i + 2]);
      if (d > 30) changed++;
      all++;
    }
  }
  return all ? changed / all : 0;
}

function distinctColours(img) {
  const seen = new Set();
  for (let i = 0; i < img.px.length; i += 3 * 37) seen.add((img.px[i] << 16) | (img.px[i + 1] << 8) | img.px[i + 2]);
  return seen.size;
}

// --- the save file: Base64 of AES-256-CBC under the build's key and the IV in the prefs ---
function saveKey() {
  const header = fs.readFileSync(path.join(site, '..', 'generated', 'lumidoll', 'settings.h'), 'utf8');
  return header.match(/kSaveKey\s*=\s*"([^"]*)"/)[1];
}
function saveText(base64, iv) {
  const d = crypto.createDecipheriv('aes-256-cbc', Buffer.from(saveKey(), 'latin1'), Buffer.from(iv, 'latin1'));
  return Buffer.concat([d.update(Buffer.from(base64.trim(), 'base64')), d.final()]).toString('utf8');
}
// The desktop game's save text after a script of the dressing room.
function nativeSaveText(lines) {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'lumidoll-webtest-'));
  try {
    fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
    execFileSync(native, ['--headless', '--scene', 'GameScene', '--data-dir', path.join(dir, 'data'),
                          '--script', path.join(dir, 'script.txt')], { stdio: 'ignore', timeout: 60000 });
    const files = path.join(dir, 'data');
    const name = fs.readdirSync(files).find((f) => f.endsWith('qvoxgamedata1.json'));
    const iv = JSON.parse(fs.readFileSync(path.join(files, 'prefs.json'), 'utf8')).IVstr;
    return saveText(fs.readFileSync(path.join(files, name), 'utf8'), iv);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The code the desktop game's capture row gives after a script of the dressing room.
function nativeLookCode(lines) {
  const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'lumidoll-webtest-'));
  try {
    fs.writeFileSync(path.join(dir, 'script.txt'), lines.join('\n') + '\n');
    execFileSync(native, ['--headless', '--scene', 'GameScene', '--data-dir', path.join(dir, 'data'),
                          '--log', path.join(dir, 'log.txt'), '--script', path.join(dir, 'script.txt')],
                 { stdio: 'ignore', timeout: 60000 });
    const m = fs.readFileSync(path.join(dir, 'log.txt'), 'utf8').match(/would copy \S*#look=([A-Za-z0-9_-]+)/);
    return m ? m[1] : '';
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const tabs = 'Canvas/GirlList2/menuBar';
const dressItem = 'Canvas/GirlList2/itemList/panel11/dressList/DressGrid/item3';
const stickerItem = 'Canvas/GirlList2/itemList/panel19/stickerList/StickerGrid/item3';
const board = '//closetBd/Frame/';

// --- the game through the page --------------------------------------------------------
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

async function shot(page, name) {
  const file = path.join(out, name + '.png');
  await page.screenshot({ path: file });
  return decodePng(fs.readFileSync(file));
}

async function waitScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.Module && Module.lumiWeb && Module.lumiWeb.scene === n, name, { timeout });
  await page.waitForTimeout(300);  // the scene's first frames settle
}

async function locate(page, objectPath) {
  const r = await page.evaluate((p) => Module.lumiWeb.locate(p), objectPath);
  if (r.error) throw new Error(r.error);
  return r;
}

// A real press and release of the mouse on a game object, as a player would tap it.
async function tap(page, objectPath) {
  const r = await locate(page, objectPath);
  await page.mouse.move(r.x, r.y);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
  await page.waitForTimeout(150);
  return r;
}

// A category tab, as a player reaches it: the sideways tab bar is dragged until the whole tab
// shows, and then the tab is tapped.
async function tapTab(page, n) {
  const tab = `${tabs}/menuList/menu${n}`;
  const bar = await locate(page, tabs);
  const left = bar.x - bar.w / 2, right = bar.x + bar.w / 2;
  for (let i = 0; i < 8; i++) {
    const t = await locate(page, tab);
    if (t.x - t.w / 2 >= left && t.x + t.w / 2 <= right) return tap(page, tab);
    const dx = Math.max(-bar.w * 0.6, Math.min(bar.w * 0.6, bar.x - t.x));
    await page.mouse.move(bar.x - dx / 2, bar.y);
    await page.mouse.down();
    // Slowing down towards the end, as a finger that means to stop there.
    for (let k = 1; k <= 16; k++) {
      const f = 1 - (1 - k / 16) ** 2;
      await page.mouse.move(bar.x - dx / 2 + dx * f, bar.y);
      await page.waitForTimeout(16);
    }
    await page.mouse.up();
    // Whatever glide is left ends before the next look.
    for (let last = null, still = 0; still < 2;) {
      await page.waitForTimeout(100);
      const now = (await locate(page, tab)).x;
      still = last !== null && Math.abs(now - last) < 0.5 ? still + 1 : 0;
      last = now;
    }
  }
  throw new Error(`the tab bar does not bring ${tab} into view`);
}

// The toast's text while it shows, else ''.
async function toast(page) {
  const msg = findAll(await dump(page), (n) => n.name === 'toastMsg' && n.activeInHierarchy)[0];
  const texts = msg ? findAll(msg, () => true).flatMap((n) => (n.components || []).map((c) => c.text)) : [];
  return texts.find((t) => typeof t === 'string') || '';
}

function findAll(node, pred, acc = []) {
  if (pred(node)) acc.push(node);
  for (const c of node.children || []) findAll(c, pred, acc);
  return acc;
}

// The scene tree as the game's dump command writes it, with its root objects as children.
async function dump(page) {
  const d = await page.evaluate(() => Module.lumiWeb.dump());
  return { name: d.scene, children: d.objects };
}

function meanColour(img, rect) {
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = Math.floor(rect.y); y < rect.y + rect.h; y++) {
    for (let x = Math.floor(rect.x); x < rect.x + rect.w; x++) {
      const i = (y * img.width + x) * 3;
      for (let k = 0; k < 3; k++) sum[k] += img.px[i + k];
      n++;
    }
  }
  return sum.map((v) => v / n);
}

async function settledStorage(page) {
  await page.waitForFunction(() => Module.lumiWeb.storageIdle() && Module.lumiWeb.storage.syncs > 0, null,
                             { timeout: 20000 });
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch({ args: ['--autoplay-policy=no-user-gesture-required'] });
  // A Korean browser: the checks below read the game's Korean words.
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, locale: 'ko-KR' });
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  const timings = {};

  try {
    // 1. The menu draws.
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    timings.menuMs = await page.evaluate(() => Module.lumiWeb.sceneTimes.MenuScene);
    // When each download was complete, to tell the transfer from the start-up.
    Object.assign(timings, await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
      .filter((e) => /lumidoll\.([0-9a-f]{12}\.)?(js|wasm|data)$/.test(e.name))
      .map((e) => [e.name.replace(/.*\//, '').replace(/\.[0-9a-f]{12}\./, '.') + 'LoadedMs', Math.round(e.responseEnd)]))));
    Object.assign(timings, await page.evaluate(() => Object.fromEntries(Object.entries(Module.lumiWeb.marks)
      .map(([k, v]) => [k + 'Ms', Math.round(v)]))));
    const menu = await shot(page, '1-menu');
    const play = await locate(page, 'Canvas/PlayBtn');
    const [r, g] = meanColour(menu, { x: play.x - play.w / 4, y: play.y - play.h / 4, w: play.w / 2, h: play.h / 2 });
    check(distinctColours(menu) > 50, 'the menu is drawn (many colours on screen)');
    check(r > 180 && r > g + 30, `the Play button is pink where the game says it is (mean red ${r | 0}, green ${g | 0})`);
    // The canvas's context is made before the window, in a task of its own: the game's renderer
    // must take that one up, and it must have the attributes the renderer asks for (another
    // WebGL version would leave the game without a renderer on the canvas, other attributes a
    // context it did not ask for).
    const gl = await page.evaluate(() => Module.lumiWeb.contextCheck());
    check(gl.reused && gl.webgl1 && gl.asked && JSON.stringify(gl.made) === JSON.stringify(gl.asked),
          'the game draws with the WebGL context made ahead, as its renderer asks for one: ' + JSON.stringify(gl));
    check(log.some((l) => l.includes("drawing with SDL's opengles2 renderer")), "the game draws with SDL's OpenGL ES renderer");

    // 2. An outside page opens in a new tab, and the game stays. (No network here: the
    // outside pages are answered by the test.)
    await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.fulfill({ contentType: 'text/html', body: 'outside page' }));
    const [tab] = await Promise.all([context.waitForEvent('page', { timeout: 10000 }), tap(page, 'Canvas/StoreBtn')]);
    await tab.waitForLoadState();
    check(/^https?:\/\//.test(tab.url()) && !tab.url().startsWith(url), 'the store page opens in a new tab: ' + tab.url());
    await tab.close();

    // 3. The sound switch goes off (a preference that must survive the reload).
    const soundBefore = findAll(await dump(page), (n) => n.name === 'soundBtn')[0];
    await tap(page, 'Canvas/soundBtn');
    const soundAfter = findAll(await dump(page), (n) => n.name === 'soundBtn')[0];
    check(JSON.stringify(soundBefore.components) !== JSON.stringify(soundAfter.components), 'the sound switch turns');
    await shot(page, '2-sound-off');

    // 4. Play reaches the dressing room.
    const clickedAt = await page.evaluate(() => performance.now());
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    timings.dressingMs = await page.evaluate(() => Module.lumiWeb.sceneTimes.GameScene);
    timings.playToDressingMs = timings.dressingMs - clickedAt;
    const room = await shot(page, '3-dressing-room');
    check(distinctColours(room) > 50, 'the dressing room is drawn');
    check(log.some((l) => l.includes('데이터가 없습니다. 새로운 파일 생성')), 'the first visit makes a new save file');
    check(log.some((l) => l.includes('Fetch completed successfully!')), 'the remote settings are read');

    // 5. An item put on changes the picture: a dress from the dress list.
    await tapTab(page, 11);
    const beforeDress = await shot(page, '4-dress-list');
    await tap(page, dressItem);
    await page.waitForTimeout(200);
    const dressed = await shot(page, '5-dress-on');
    const figure = { x: 0, y: 0, w: dressed.width, h: dressed.height * 0.55 };
    check(changedShare(beforeDress, dressed, figure) > 0.01, 'the dress changes the figure');
    // Undo takes it off again (the button), redo puts it back (the keyboard's chord).
    const middle = { x: dressed.width * 0.25, y: 0, w: dressed.width * 0.5, h: dressed.height * 0.55 };
    await tap(page, 'Canvas/GirlList2/undoBtn');
    await page.waitForTimeout(200);
    const undone = await shot(page, '5b-undone');
    check(changedShare(beforeDress, undone, middle) < 0.002 && changedShare(dressed, undone, middle) > 0.01,
          'the undo button takes the dress off');
    await page.keyboard.press('Control+Shift+Z');
    await page.waitForTimeout(300);
    const redone = await shot(page, '5c-redone');
    check(changedShare(dressed, redone, middle) < 0.002, 'ctrl+shift+z puts it back on');

    // 6. Korean through an input method: a balloon, then composed syllables.
    await tapTab(page, 20);
    await tap(page, 'Canvas/GirlList2/itemList/panel20/balloonList/BalloonGrid/item1');
    const beforeText = await shot(page, '6-balloon');
    const textsOf = (tree) => findAll(tree, () => true).flatMap((n) => (n.components || []).map((c) => c.text))
      .filter((t) => typeof t === 'string');
    const textsBefore = new Set(textsOf(await dump(page)));
    await tap(page, '//Balloon2/#0');
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'lumidoll-text', null,
                               { timeout: 5000 });
    const cdp = await context.newCDPSession(page);
    for (const [steps, done] of [[['ㅎ', '하', '한'], '한'], [['ㄱ', '그', '글'], '글']]) {
      for (const s of steps) {
        await cdp.send('Input.imeSetComposition', { text: s, selectionStart: s.length, selectionEnd: s.length });
        await page.waitForTimeout(50);
      }
      await cdp.send('Input.insertText', { text: done });
      await page.waitForTimeout(50);
    }
    await page.keyboard.press('Enter');
    await page.waitForTimeout(300);
    const typed = await shot(page, '7-korean-typed');
    // The balloon's text goes on from what it showed, with each syllable once.
    const grown = textsOf(await dump(page)).filter((t) => t.endsWith('한글') && textsBefore.has(t.slice(0, -2)));
    check(grown.length === 1, 'the balloon text ends in the composed "한글": ' + JSON.stringify(grown));
    check(changedShare(beforeText, typed, { x: 0, y: 0, w: typed.width, h: typed.height }) > 0.0005,
          'the typed text shows on screen');

    // 7. The outfit with a sticker goes into the first closet slot.
    const stickers = (tree) => findAll(tree, (n) => n.name === 'Sticker' && n.activeInHierarchy).length;
    await tapTab(page, 19);
    await tap(page, stickerItem);
    await tap(page, '//closetBtn');
    await tap(page, board + 'ClosetaddP0/slotSaveBtnObj0');
    await page.waitForTimeout(200);
    await shot(page, '7b-closet-saved');
    const savedTree = await dump(page);
    const dressSaved = JSON.stringify(findAll(savedTree, (n) => n.name === 'Dress2')[0].components);
    const stickersSaved = stickers(savedTree);
    check(stickersSaved >= 1, 'a sticker is on the picture');

    // 7b. The closet leaves as a download of its closet file.
    const [exported] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }),
                                          tap(page, board + 'closetExportBtn')]);
    const closetFile = path.join(out, 'download-' + exported.suggestedFilename());
    await exported.saveAs(closetFile);
    await page.waitForTimeout(200);
    await shot(page, '7c-closet-exported');
    check(exported.suggestedFilename() === 'lumidoll-closet.json', 'the closet file is downloaded: ' +
          exported.suggestedFilename());
    check((await toast(page)) === '1벌을 내보냈어요', 'the game says one look went out: ' + JSON.stringify(await toast(page)));
    let closet = null;
    try { closet = JSON.parse(fs.readFileSync(closetFile, 'utf8')); } catch (e) { closet = null; }
    check(closet && closet.format === 'lumidoll-closet' && closet.looks.length === 1 &&
          closet.looks[0].items.dressint !== '' && closet.looks[0].stickers.length === stickersSaved,
          'the closet file holds the saved look with its dress and sticker');

    // 7c. Importing goes through the page's file input. A closed dialog changes nothing and
    // leaves the button working; a file too large is refused without being read whole; the
    // exported file comes back into the next empty slot.
    const importing = async (files) => {
      const [chooser] = await Promise.all([page.waitForEvent('filechooser', { timeout: 10000 }),
                                           tap(page, board + 'closetImportBtn')]);
      if (files) await chooser.setFiles(files);
      else await page.evaluate(() => document.getElementById('lumidoll-file').dispatchEvent(new Event('cancel')));
      await page.waitForTimeout(400);
      return toast(page);
    };
    await page.waitForTimeout(3500);  // the export's message has gone
    check((await importing(null)) === '', 'closing the file dialog imports nothing and says nothing');
    const tooLarge = await importing({ name: 'big.json', mimeType: 'application/json',
                                       buffer: Buffer.alloc(4 * 1024 * 1024 + 5000, 0x20) });
    check(tooLarge.includes('너무 커요'), 'a file over the size limit is refused: ' + JSON.stringify(tooLarge));
    const handed = await page.evaluate(() => Module.lumiWeb.list('/tmp/chosen')
      .filter((f) => f !== '.' && f !== '..').map((f) => [f, FS.stat('/tmp/chosen/' + f).size]));
    check(JSON.stringify(handed) === JSON.stringify([['big.json', 4 * 1024 * 1024 + 1]]),
          'and the browser hands the game no more of it than the limit and one byte: ' + JSON.stringify(handed));
    await page.waitForTimeout(3500);
    const imported = await importing(closetFile);
    await shot(page, '7d-closet-imported');
    check(imported === '1벌을 가져왔어요', 'the exported file is imported: ' + JSON.stringify(imported));
    check(!(await page.evaluate((b) => Module.lumiWeb.locate(b + 'ClosetSlotP0/slotObj1'), board)).error,
          'the imported look takes the second slot');
    await tap(page, board + 'CloseBtn');

    // 8. The finished look: its picture and the share picture reach the player as downloads
    // (this Chromium has no share sheet of its own).
    const downloads = [];
    page.on('download', (d) => downloads.push(d));
    await tap(page, 'Canvas/doneBtn2');
    await page.waitForFunction(() => !Module.lumiWeb.locate('Canvas/moreBtn').error, null, { timeout: 15000 });
    await page.waitForTimeout(300);
    await shot(page, '8-finished-look');
    await tap(page, 'Canvas/moreBtn');
    await page.waitForTimeout(1200);  // the share picture is taken while the choices are open
    await shot(page, '9-capture-choices');
    await tap(page, 'Canvas/moreBtn/captureChoices/captureBtn');
    await page.waitForTimeout(1500);
    await tap(page, 'Canvas/moreBtn');
    await page.waitForTimeout(1200);
    await tap(page, 'Canvas/moreBtn/captureChoices/shareBtn');
    await page.waitForTimeout(1500);
    // "그림 저장": the look alone, here without its background, as a picture with alpha.
    await tap(page, 'Canvas/moreBtn');
    await page.waitForTimeout(1200);
    await tap(page, 'Canvas/moreBtn/captureChoices/pictureBtn');
    await page.waitForTimeout(300);
    const pictureBoard = await dump(page);
    const caption = findAll(pictureBoard, (n) => n.name === 'pictureBackgroundBtn')[0];
    const captionText = findAll(caption, () => true).flatMap((n) => (n.components || []).map((c) => c.text))
      .find((t) => typeof t === 'string');
    if (captionText !== '배경: 투명') await tap(page, 'Canvas/pictureBd/Frame/pictureBackgroundBtn');
    await shot(page, '9b-picture-board');
    const [clean] = await Promise.all([page.waitForEvent('download', { timeout: 10000 }),
                                       tap(page, 'Canvas/pictureBd/Frame/pictureSaveBtn')]);
    await page.waitForTimeout(300);
    await shot(page, '9c-picture-saved');
    check(/^Lumidoll_\d{8}_\d{6}\.png$/.test(clean.suggestedFilename()),
          'the clean picture of the look is downloaded: ' + clean.suggestedFilename());
    check((await toast(page)) === '저장했어요', 'the game says the picture is saved');
    const cleanFile = path.join(out, 'download-clean-' + clean.suggestedFilename());
    await clean.saveAs(cleanFile);
    const cleanPicture = decodePng(fs.readFileSync(cleanFile));
    const transparent = cleanPicture.alpha ? cleanPicture.alpha.filter((a) => a === 0).length : 0;
    const opaque = cleanPicture.alpha ? cleanPicture.alpha.filter((a) => a === 255).length : 0;
    const all = cleanPicture.width * cleanPicture.height;
    check(cleanPicture.alpha && transparent > all * 0.2 && opaque > all * 0.1,
          `it is the figure on a transparent ground (${cleanPicture.width}x${cleanPicture.height}, ` +
          `${Math.round((100 * transparent) / all)}% clear, ${Math.round((100 * opaque) / all)}% solid)`);
    const names = downloads.filter((d) => d !== clean).map((d) => d.suggestedFilename());
    check(names.some((n) => /^Lumidoll_\d{14}\.png$/.test(n) || /^Screenshot_.*\.png$/.test(n)),
          'the picture of the finished look is downloaded: ' + JSON.stringify(names));
    check(names.includes('lumidoll_shareimg.png'), 'the share picture is downloaded');
    for (const d of downloads.filter((x) => x !== clean)) {
      const picture = decodePng(fs.readFileSync(await d.path()));
      check(picture.width === 540 && picture.height === 960 && distinctColours(picture) > 50,
            `${d.suggestedFilename()} is a picture of the game (${picture.width}x${picture.height})`);
      await d.saveAs(path.join(out, 'download-' + d.suggestedFilename()));
    }

    // 8b. "링크 공유": this Chromium has no share sheet, so the link is copied, with a toast
    // that says so. Its code is the desktop game's for the same dress and sticker (the
    // balloon is no part of a look code).
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url.replace(/\/$/, '') });
    await tap(page, 'Canvas/moreBtn');
    await page.waitForTimeout(300);
    await tap(page, 'Canvas/moreBtn/captureChoices/lookLinkBtn');
    const copiedSaid = await toast(page);  // before it goes
    await page.waitForTimeout(200);
    await shot(page, '9d-look-link-copied');
    const copiedLink = await page.evaluate(() => navigator.clipboard.readText());
    check(copiedSaid.startsWith('코디 링크를 복사했어요'), 'the game says the link is copied: ' +
          JSON.stringify(copiedSaid));
    check(copiedLink.startsWith(url + '#look='), 'the link starts with the page\'s own address: ' + copiedLink);
    const webCode = copiedLink.slice(copiedLink.indexOf('#look=') + 6);
    const desktopCode = nativeLookCode([
      'frames 2', `click ${tabs}/menuList/menu11`, 'click ' + dressItem, `click ${tabs}/menuList/menu19`,
      'click ' + stickerItem, 'click Canvas/doneBtn2', 'wait 2.5', 'click Canvas/moreBtn', 'frames 1',
      'click Canvas/moreBtn/captureChoices/lookLinkBtn', 'frames 2', 'quit']);
    check(webCode !== '' && webCode === desktopCode,
          `the look's code is the desktop game's (${webCode.length} characters): ${webCode} / ${desktopCode}`);
    // Where the browser has Web Share, the link goes to it.
    await page.evaluate(() => { navigator.share = (d) => { window.lumiShared = d; return Promise.resolve(); }; });
    await page.waitForTimeout(2600);  // the last message has gone
    await tap(page, 'Canvas/moreBtn');
    await page.waitForTimeout(300);
    await tap(page, 'Canvas/moreBtn/captureChoices/lookLinkBtn');
    await page.waitForTimeout(400);
    const shared = await page.evaluate(() => window.lumiShared && window.lumiShared.url);
    check(shared === copiedLink && (await toast(page)) === '코디 링크를 보냈어요',
          'with Web Share the link is shared: ' + shared);

    // 9. The player leaves the tab: the game saves, and the browser's storage gets it.
    await page.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await page.waitForTimeout(300);
    await settledStorage(page);
    check(log.some((l) => l.includes('저장완료')), 'leaving the tab saves the record');
    // The record as the desktop game writes it after the same dress, sticker and closet slot.
    const web = await page.evaluate(() => {
      const name = Module.lumiWeb.list('/data').find((f) => f.endsWith('qvoxgamedata1.json'));
      return { save: Module.lumiWeb.readText('/data/' + name), prefs: Module.lumiWeb.readText('/data/prefs.json') };
    });
    const webText = saveText(web.save, JSON.parse(web.prefs).IVstr);
    const nativeText = nativeSaveText([
      'frames 2', `click ${tabs}/menuList/menu11`, 'click ' + dressItem,
      `click ${tabs}/menuList/menu19`, 'click ' + stickerItem, 'click //closetBtn',
      'click ' + board + 'ClosetaddP0/slotSaveBtnObj0',
      // Without a file dialog the desktop game exports to and imports from one fixed file.
      'click ' + board + 'closetExportBtn', 'frames 3', 'click ' + board + 'closetImportBtn', 'frames 3',
      'pause', 'quit']);
    if (webText !== nativeText) {
      fs.writeFileSync(path.join(out, 'save-web.json'), webText);
      fs.writeFileSync(path.join(out, 'save-native.json'), nativeText);
    }
    check(webText === nativeText, `the save file holds the desktop game's text (${webText.length} characters)`);

    // 10. After a reload the save file, the closet slot and the sound switch are still there.
    log.length = 0;
    await page.reload();
    await waitScene(page, 'MenuScene');
    const soundReloaded = findAll(await dump(page), (n) => n.name === 'soundBtn')[0];
    check(JSON.stringify(soundReloaded && soundReloaded.components) === JSON.stringify(soundAfter && soundAfter.components),
          'the sound switch is as the player left it');
    await shot(page, '10-menu-after-reload');
    check(!(await page.evaluate(() => Module.lumiWeb.locate('Canvas/newLookBtn').error)),
          'the menu offers to start over while a look is kept');
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    await shot(page, '11-dressing-room-after-reload');
    const keptTree = await dump(page);
    check(JSON.stringify(findAll(keptTree, (n) => n.name === 'Dress2')[0].components) === dressSaved &&
            stickers(keptTree) === stickersSaved,
          'after the reload the dressing room starts in the look dressed before it, sticker and all');
    check(log.some((l) => l.includes('세이브 파일이 존재함')) && log.some((l) => l.includes('불러오기 성공!')),
          'the save file from before the reload is found and read');
    await tap(page, '//closetBtn');
    await page.waitForTimeout(200);
    await shot(page, '12-closet-after-reload');
    const slot = await page.evaluate((b) => Module.lumiWeb.locate(b + 'ClosetSlotP0/slotObj0'), board);
    check(!slot.error, 'the closet shows the slot saved before the reload');
    check(!(await page.evaluate((b) => Module.lumiWeb.locate(b + 'ClosetSlotP0/slotObj1'), board)).error,
          'and the imported one');
    await tap(page, board + 'ClosetSlotP0/slotObj0/slotLoadBtn');
    await tap(page, '//slotLoadBd/Frame/OkBtn');
    await page.waitForTimeout(300);
    await shot(page, '13-slot-loaded');
    const loadedTree = await dump(page);
    check(JSON.stringify(findAll(loadedTree, (n) => n.name === 'Dress2')[0].components) === dressSaved,
          'loading the slot puts the saved dress back on');
    check(stickers(loadedTree) === stickersSaved, `and brings back the sticker (${stickers(loadedTree)} of ${stickersSaved})`);

    // 11. Remote settings over http with the browser's fetch: a required update keeps Play
    // hidden. A fresh profile, so that no cached settings are in the way.
    const fresh = await browser.newContext({ viewport: { width: 540, height: 960 }, locale: 'ko-KR' });
    const settingsUrl = url + 'test-settings/required.json';
    await fresh.route(settingsUrl, (route) => route.fulfill({
      contentType: 'application/json', body: '{"min_version": "99.0.0", "latest_version": "99.0.0"}' }));
    await fresh.addInitScript((u) => { window.lumidollArguments = ['--remote-settings', u]; }, settingsUrl);
    const page2 = await fresh.newPage();
    const log2 = [];
    page2.on('console', (m) => log2.push(m.text()));
    await page2.goto(url);
    await waitScene(page2, 'MenuScene');
    await page2.waitForTimeout(1500);
    await shot(page2, '14-update-required');
    check(log2.some((l) => l.includes('최소버전99.0.0')), 'the settings fetched over http are read');
    const playShown = await page2.evaluate(() => !Module.lumiWeb.locate('Canvas/PlayBtn').error);
    check(!playShown, 'a required update keeps Play hidden');
    fs.writeFileSync(path.join(out, 'console-update.log'), log2.join('\n') + '\n');
    await fresh.close();

    // 12. The copied link in a fresh profile: the game starts in the dressing room and asks
    // first; then the look is on, and undo gives back the room's own look. The address
    // forgets the look, so a reload does not ask again.
    const friend = await browser.newContext({ viewport: { width: 540, height: 960 }, locale: 'ko-KR' });
    await friend.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url.replace(/\/$/, '') });
    const page3 = await friend.newPage();
    const log3 = [];
    page3.on('console', (m) => log3.push(m.text()));
    await page3.goto(copiedLink);
    await waitScene(page3, 'GameScene');
    await page3.waitForFunction(() => !Module.lumiWeb.locate('//lookConfirmBd/Frame/lookConfirmBtn').error, null,
                                { timeout: 10000 });
    await shot(page3, '15-look-link-confirm');
    const own = await dump(page3);
    const ownDress = JSON.stringify(findAll(own, (n) => n.name === 'Dress2')[0].components);
    check(!page3.url().includes('#look='), 'the address no longer holds the look: ' + page3.url());
    await tap(page3, '//lookConfirmBd/Frame/lookConfirmBtn');
    // The toast first: it goes after a while, and a loaded machine takes its time below.
    const wornSaid = await toast(page3);
    await page3.waitForTimeout(300);
    await shot(page3, '16-look-link-worn');
    const worn = await dump(page3);
    check(JSON.stringify(findAll(worn, (n) => n.name === 'Dress2')[0].components) === dressSaved &&
          stickers(worn) === stickersSaved, 'the friend\'s dress and sticker are on');
    check(wornSaid.startsWith('친구의 코디를 입었어요'), 'the game says so: ' + JSON.stringify(wornSaid));
    await page3.waitForTimeout(2600);
    await tap(page3, 'Canvas/GirlList2/undoBtn');
    await page3.waitForTimeout(300);
    const undoneLook = await dump(page3);
    check(JSON.stringify(findAll(undoneLook, (n) => n.name === 'Dress2')[0].components) === ownDress &&
          stickers(undoneLook) === 0, 'undo gives back the look before it');
    // "코디 코드 붙여넣기": the code alone from the clipboard, offered again.
    await page3.evaluate((c) => navigator.clipboard.writeText(c), webCode);
    await tap(page3, '//closetBtn');
    await tap(page3, board + 'lookCodePasteBtn');
    await page3.waitForTimeout(400);
    check(!(await page3.evaluate(() => Module.lumiWeb.locate('//lookConfirmBd/Frame/lookConfirmBtn'))).error,
          'a pasted code is offered on the confirmation board');
    await tap(page3, '//lookConfirmBd/Frame/lookConfirmBtn');
    await page3.waitForTimeout(300);
    check(JSON.stringify(findAll(await dump(page3), (n) => n.name === 'Dress2')[0].components) === dressSaved,
          'and worn');
    fs.writeFileSync(path.join(out, 'console-look-link.log'), log3.join('\n') + '\n');
    await friend.close();
  } catch (e) {
    check(false, 'the run went through: ' + e.message);
    await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
  } finally {
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
    fs.writeFileSync(path.join(out, 'timings.json'), JSON.stringify(timings, null, 2) + '\n');
    console.log('timings (ms since page start): ' + JSON.stringify(timings));
    await browser.close();
    server.close();
  }
  if (failures) {
    console.error(`web test: ${failures} check(s) failed; see ${out}`);
    process.exit(1);
  }
  console.log('web test: all checks passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
