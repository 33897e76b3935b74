// Writes Brotli (.br) and gzip (.gz) copies of the web build's files beside them, as a static
// host serves them, and prints the download sizes. Copies newer than their file are kept.
// Usage: node compress.js SITE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = process.argv[2];
const files = ['index.html', 'lumidoll.js', 'lumidoll.wasm', 'lumidoll.data'];
// The art fetched after the menu (cmake/WebArt.cmake).
const late = path.join(site, 'art');
if (fs.existsSync(late))
  for (const name of fs.readdirSync(late).sort()) if (!/\.(br|gz)$/.test(name)) files.push('art/' + name);
const mb = (n) => (n / 1e6).toFixed(2).padStart(6) + ' MB';
let total = { raw: 0, gz: 0, br: 0 }, first = { raw: 0, gz: 0, br: 0 };
console.log('file                size        gzip      brotli');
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
  if (!name.startsWith('art/')) for (const k in first) first[k] += sizes[k];
  console.log(`${name.padEnd(18)} ${mb(sizes.raw)}  ${mb(sizes.gz)}  ${mb(sizes.br)}`);
}
console.log(`${'before the menu'.padEnd(18)} ${mb(first.raw)}  ${mb(first.gz)}  ${mb(first.br)}`);
console.log(`${'all'.padEnd(18)} ${mb(total.raw)}  ${mb(total.gz)}  ${mb(total.br)}`);
