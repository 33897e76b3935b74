// Writes Brotli (.br) and gzip (.gz) copies of the web build's files beside them, as a static
// host serves them, and prints the download sizes. Copies newer than their file are kept.
// Pictures are compressed already and go as they are.
// Usage: node compress.js SITE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = process.argv[2];
const files = fs.readdirSync(site).filter((n) => !/\.(br|gz|png)$/.test(n) &&
                                                fs.statSync(path.join(site, n)).isFile()).sort();
const width = Math.max(14, ...files.map((n) => n.length));
const mb = (n) => (n / 1e6).toFixed(2).padStart(6) + ' MB';
let total = { raw: 0, gz: 0, br: 0 };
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
  console.log(`${name.padEnd(width)} ${mb(sizes.raw)}  ${mb(sizes.gz)}  ${mb(sizes.br)}`);
}
const pictures = fs.readdirSync(site).filter((n) => n.endsWith('.png'))
  .reduce((sum, n) => sum + fs.statSync(path.join(site, n)).size, 0);
for (const k in total) total[k] += pictures;
console.log(`${'icons (PNG)'.padEnd(width)} ${mb(pictures)}  ${mb(pictures)}  ${mb(pictures)}`);
console.log(`${'all'.padEnd(width)} ${mb(total.raw)}  ${mb(total.gz)}  ${mb(total.br)}`);
