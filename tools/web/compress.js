// Writes Brotli (.br) and gzip (.gz) copies of the web build's files beside them, as a static
// host serves them, and prints the download sizes. Copies newer than their file are kept.
// Pictures are compressed already and go as they are.
// Usage: node compress.js SITE_DIR [LATE_ART_DIR]  (the second, to tell apart what a first
// visit downloads before the menu plays)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = process.argv[2];
const files = fs.readdirSync(site).filter((n) => !/\.(br|gz|png)$/.test(n) &&
                                                fs.statSync(path.join(site, n)).isFile()).sort();
// The art fetched after the menu (cmake/WebArt.cmake's art-late folder): on the site under
// names that carry their hash.
const late = new Set(process.argv[3] ? fs.readdirSync(process.argv[3]) : []);
const isLate = (n) => late.has(n.replace(/\.[0-9a-f]{12}\./, '.'));
// Of those, the pages fetched only when a frame draws them (its on-request folder).
const requested = path.join(process.argv[3] || '', 'on-request');
const onRequest = new Set(process.argv[3] && fs.existsSync(requested) ? fs.readdirSync(requested) : []);
const isOnRequest = (n) => onRequest.has(n.replace(/\.[0-9a-f]{12}\./, '.'));
const width = Math.max(15, ...files.map((n) => n.length));
const mb = (n) => (n / 1e6).toFixed(2).padStart(6) + ' MB';
let total = { raw: 0, gz: 0, br: 0 }, first = { raw: 0, gz: 0, br: 0 };
console.log(`${'file'.padEnd(width)}   size        gzip      brotli`);
for (const name of files) {
  const file = path.join(site, name);
  const body = fs.readFileSync(file);
  const made = fs.statSync(file).mtimeMs;
  const sizes = { raw: body.length };
  for (const [ext, pack] of [
    ['gz', (b) => zlib.gzipSync(b, { level: 9 })],
    // Quality 9 is within a few per cent of the best at a fraction of its time.
    ['br', (b) => zlib.brotliCompressSync(b, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9,
                                                            [zlib.constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
  ]) {
    const out = `${file}.${ext}`;
    if (!fs.existsSync(out) || fs.statSync(out).mtimeMs < made) fs.writeFileSync(out, pack(body));
    sizes[ext] = fs.statSync(out).size;
  }
  for (const k in total) total[k] += sizes[k];
  if (!isLate(name)) for (const k in first) first[k] += sizes[k];
  console.log(`${name.padEnd(width)} ${mb(sizes.raw)}  ${mb(sizes.gz)}  ${mb(sizes.br)}`);
}
// Pictures: the web app's icons, and the atlas pages that come after the menu.
const pictures = { first: 0, late: 0, onRequest: 0 };
for (const n of fs.readdirSync(site).filter((n) => n.endsWith('.png')))
  pictures[isOnRequest(n) ? 'onRequest' : isLate(n) ? 'late' : 'first'] += fs.statSync(path.join(site, n)).size;
for (const k in total) total[k] += pictures.first + pictures.late + pictures.onRequest;
for (const k in first) first[k] += pictures.first;
const row = (what, n) => console.log(`${what.padEnd(width)} ${mb(n)}  ${mb(n)}  ${mb(n)}`);
row('icons (PNG)', pictures.first);
row('late art (PNG)', pictures.late);
row('on request (PNG)', pictures.onRequest);
console.log(`${'before the menu'.padEnd(width)} ${mb(first.raw)}  ${mb(first.gz)}  ${mb(first.br)}`);
console.log(`${'all'.padEnd(width)} ${mb(total.raw)}  ${mb(total.gz)}  ${mb(total.br)}`);
