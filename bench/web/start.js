// Start of the web build in headless Chromium: from the page's start to the first frame of the
// menu and, in another fresh page, of the dressing room (--scene GameScene), each in a fresh
// profile (nothing cached, empty storage), served from 127.0.0.1 with the compressed copies.
// Prints the medians of the page's milestones (ms since the page started).
// Usage: node start.js SITE_DIR [ROUNDS]   (bench/web/start_bench.sh runs it)
'use strict';
const { launch } = require('../../tests/web/launch.js');
const { serve } = require('../../tools/web/serve.js');

const site = process.argv[2];
const rounds = Number(process.argv[3] || 7);
if (!site) {
  console.error('usage: node start.js SITE_DIR [ROUNDS]');
  process.exit(2);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];

async function once(browser, url, scene) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
  if (scene !== 'MenuScene') await context.addInitScript((s) => { window.lumidollArguments = ['--scene', s]; }, scene);
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction((s) => window.Module && Module.lumiWeb && s in Module.lumiWeb.sceneTimes, scene,
                             { timeout: 60000, polling: 10 });
  const t = await page.evaluate((s) => {
    const r = Object.fromEntries(Object.entries(Module.lumiWeb.marks));
    r.firstFrame = Module.lumiWeb.sceneTimes[s];
    for (const e of performance.getEntriesByType('resource'))
      if (/lumidoll\.([0-9a-f]{12}\.)?(js|wasm|data)$/.test(e.name))
        r[e.name.replace(/.*\//, '').replace(/\.[0-9a-f]{12}\./, '.') + ' loaded'] = e.responseEnd;
    return r;
  }, scene);
  await context.close();
  return t;
}

async function main() {
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launch();
  try {
    for (const scene of ['MenuScene', 'GameScene']) {
      const runs = [];
      await once(browser, url, scene);  // the browser's own first start is not the game's
      for (let i = 0; i < rounds; i++) runs.push(await once(browser, url, scene));
      const keys = Object.keys(runs[0]).sort((a, b) => median(runs.map((r) => r[a])) - median(runs.map((r) => r[b])));
      console.log(`${scene}, median of ${rounds} fresh pages (ms since the page started):`);
      for (const k of keys) console.log(`  ${k.padEnd(22)} ${median(runs.map((r) => r[k])).toFixed(0).padStart(6)}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
