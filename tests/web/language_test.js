// The interface's language in the browser: a page whose browser asks for English starts in
// English (the page's lang and title too), one that asks for Korean in Korean; the language
// choice on the menu board switches every visible label in the frame that handles the press,
// and a reload comes back in the chosen language.
// Usage: node language_test.js SITE_DIR OUT_DIR   (screenshots go to OUT_DIR)
'use strict';
const fs = require('fs');
const path = require('path');
const { launch } = require('./launch.js');
const { serve } = require('../../tools/web/serve.js');

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node language_test.js SITE_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(out, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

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
}

// The shown texts of the scene: [object name, text].
async function shownTexts(page) {
  const dump = await page.evaluate(() => Module.lumiWeb.dump());
  const texts = [];
  const walk = (o) => {
    if (!o.activeInHierarchy) return;
    for (const c of o.components) if (c.type === 'Text' && c.text && c.color[3] > 0) texts.push([o.name, c.text]);
    o.children.forEach(walk);
  };
  dump.objects.forEach(walk);
  return texts;
}
const hangul = /[\uac00-\ud7a3\u1100-\u11ff\u3130-\u318f]/;
const languageNames = new Set(['한국어', 'English']);
function leftOver(texts, lang) {
  return texts.filter(([, t]) => !languageNames.has(t) && (lang === 'en' ? hangul.test(t) : /[A-Za-z]{2,}/.test(t)));
}
const pageLanguage = (page) => page.evaluate(() => [document.documentElement.lang, document.title]);

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    // 1. The browser's own language.
    for (const [locale, lang] of [['en-US', 'en'], ['ko-KR', 'ko'], ['fr-FR', 'ko']]) {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 }, locale });
      const page = await context.newPage();
      await page.goto(url);
      await waitScene(page, 'MenuScene');
      const [docLang, title] = await pageLanguage(page);
      const turn = await page.evaluate(() => document.getElementById('turnText').textContent);
      check(lang === 'en' ? !hangul.test(turn) : hangul.test(turn), `the page's own words follow: "${turn}"`);
      check(docLang === lang, `a ${locale} browser starts in ${lang} (page lang "${docLang}")`);
      check(lang === 'en' ? !hangul.test(title) : hangul.test(title), `the page title follows: "${title}"`);
      const left = leftOver(await shownTexts(page), lang);
      check(left.length === 0, `the ${locale} menu is wholly in ${lang}: ${JSON.stringify(left)}`);
      await page.screenshot({ path: path.join(out, `language-menu-${locale}.png`) });
      await context.close();
    }

    // 2. The choice on the menu board, then a reload.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, locale: 'ko-KR' });
    const page = await context.newPage();
    await page.goto(url);
    await waitScene(page, 'MenuScene');
    await tap(page, 'Canvas/PlayBtn');
    await waitScene(page, 'GameScene');
    await tap(page, '//menuBtn');
    await page.waitForFunction(() => !Module.lumiWeb.locate('//menuBd').error, null, { timeout: 10000 });
    const before = await shownTexts(page);
    check(leftOver(before, 'ko').length === 0 && before.some(([, t]) => t === '메뉴'), 'the menu board shows in Korean');
    // The press and the frame that handles it: the next look at the scene is all English.
    await tap(page, '//LanguageBtn_en');
    await page.waitForFunction(() => document.documentElement.lang === 'en', null, { timeout: 10000 });
    const after = await shownTexts(page);
    const left = leftOver(after, 'en');
    check(left.length === 0 && after.some(([, t]) => t === 'Menu'), `one press on English switches every label: ${JSON.stringify(left)}`);
    check(after.length === before.length, `the same labels show, in the other language (${before.length} → ${after.length})`);
    await page.screenshot({ path: path.join(out, 'language-board-en.png') });
    await page.waitForTimeout(1500);  // the preferences reach IndexedDB
    await page.reload({ waitUntil: 'domcontentloaded' });
    // The page's own words follow the choice before the game runs.
    const early = await page.evaluate(() => [document.documentElement.lang, document.getElementById('turnText').textContent]);
    check(early[0] === 'en' && !hangul.test(early[1]), `the page starts in the chosen language: ${JSON.stringify(early)}`);
    await waitScene(page, 'MenuScene');
    const [docLang] = await pageLanguage(page);
    const reloaded = leftOver(await shownTexts(page), 'en');
    check(docLang === 'en' && reloaded.length === 0, `after a reload the game is still in English: ${JSON.stringify(reloaded)}`);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? `${failures} language check(s) failed` : 'language: all checks passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
