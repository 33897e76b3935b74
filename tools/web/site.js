// Assembles the web build's static site: every file is named by its content
// (lumidoll.<hash>.js, icon-192.<hash>.png ...), so that a server may let browsers keep it for
// good, and the page's own files refer to those names. Three files keep their names, because
// browsers look for them there: the page (index.html), the service worker (sw.js, into which
// the list of the build's files and their hashes is written) and the web app manifest.
//
// Usage: node site.js OUT_DIR --page PAGE_DIR --files FILE_OR_DIR...
//   PAGE_DIR  the page's sources (app/web): index.html, sw.js, the manifest, scripts; a quoted
//             name of a site file in their text ("lumidoll.js", 'icon-192.png') becomes its
//             hashed name
//   --files   files taken as they are (the game's .js, .wasm, .data; the icons); a folder's
//             subfolder on-request/ holds files the page fetches only when it needs them (the
//             figure's denser pages): named by their content like the rest, they are not among
//             the files the worker installs, but in a list of their own, kept once fetched
// OUT_DIR holds the site alone afterwards: files of earlier builds are removed, a file whose
// content is unchanged is left untouched (its compressed copies stay valid).
'use strict';
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');
const { types } = require('./serve.js');

const PAGE = 'index.html';
const WORKER = 'sw.js';
const KEPT_NAMES = new Set([PAGE, WORKER, 'manifest.webmanifest']);
const TEXT = new Set(['.html', '.js', '.css', '.json', '.webmanifest', '.svg']);
// Where sw.js receives the build's list.
const WORKER_SLOT = "null; /* the build's files, written by tools/web/site.js */";
const HASH_LENGTH = 12;
// The subfolder of a --files folder whose files come on request (tools/web/split_art.py).
const ON_REQUEST = 'on-request';

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');

function hashedName(name, hash) {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${hash.slice(0, HASH_LENGTH)}${ext}`;
}

const escapeRe = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// A quoted (or url(...)) reference to `name`, optionally as ./name, with a query or fragment.
const referenceTo = (name) => new RegExp(`(["'(](?:\\./)?)${escapeRe(name)}(?=[?#"')])`, 'g');

function filesOf(p) {
  const st = fs.statSync(p);
  if (!st.isDirectory()) return [p];
  return fs.readdirSync(p).sort().map((n) => path.join(p, n)).filter((f) => fs.statSync(f).isFile());
}

// sources: name -> { bytes, rewrite, onRequest } (rewrite: the page's text files). Returns
// { files: name -> { name (on the site), bytes } , build } where build is the worker's list:
// the files it installs, and those it keeps once the page has fetched them (onRequest).
function assemble(sources, workerSource) {
  const out = new Map();
  const visiting = new Set();
  const resolve = (name) => {
    if (out.has(name)) return out.get(name);
    if (visiting.has(name)) throw new Error(`${name} refers to itself through other files`);
    visiting.add(name);
    const src = sources.get(name);
    let bytes = src.bytes;
    if (src.rewrite) {
      let text = bytes.toString('utf8');
      for (const other of sources.keys()) {
        if (other === name || KEPT_NAMES.has(other) || sources.get(other).onRequest) continue;
        const re = referenceTo(other);
        if (!re.test(text)) continue;
        const target = resolve(other).name;
        text = text.replace(re, (m, before) => before + target);
      }
      bytes = Buffer.from(text, 'utf8');
    }
    const hash = sha256(bytes);
    const entry = { name: KEPT_NAMES.has(name) ? name : hashedName(name, hash), bytes, sha256: hash,
                    type: types[path.extname(name)] || 'application/octet-stream', immutable: !KEPT_NAMES.has(name),
                    onRequest: !!src.onRequest };
    visiting.delete(name);
    out.set(name, entry);
    return entry;
  };
  for (const name of [...sources.keys()].sort()) resolve(name);

  const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
  const list = [...out.values()].filter((f) => !f.onRequest)
    .map((f) => ({ name: f.name, sha256: f.sha256, type: f.type, immutable: f.immutable })).sort(byName);
  const onRequest = [...out.values()].filter((f) => f.onRequest)
    .map((f) => ({ name: f.name, sha256: f.sha256, type: f.type })).sort(byName);
  const build = { id: sha256(JSON.stringify([list, onRequest]) + workerSource).slice(0, HASH_LENGTH), page: PAGE,
                  files: list, onRequest };
  if (!workerSource.includes(WORKER_SLOT)) throw new Error(`${WORKER} has no place for the build's list`);
  const worker = workerSource.replace(WORKER_SLOT, JSON.stringify(build, null, 1) + ';');
  return { files: [...out.values()], worker: Buffer.from(worker, 'utf8'), build };
}

// Reads the inputs, assembles the site and writes it into outDir. Returns the worker's list.
function buildSite(outDir, pageDir, fileInputs) {
  const sources = new Map();
  const add = (file, rewrite, onRequest = false) => {
    const name = path.basename(file);
    if (sources.has(name)) throw new Error(`two inputs are named ${name}`);
    sources.set(name, { bytes: fs.readFileSync(file), rewrite, onRequest });
  };
  let workerSource = null;
  for (const file of filesOf(pageDir)) {
    if (path.basename(file) === WORKER) workerSource = fs.readFileSync(file, 'utf8');
    else add(file, TEXT.has(path.extname(file)));
  }
  for (const input of fileInputs) {
    for (const file of filesOf(input)) add(file, false);
    const later = path.join(input, ON_REQUEST);
    if (fs.statSync(input).isDirectory() && fs.existsSync(later)) for (const file of filesOf(later)) add(file, false, true);
  }
  if (!sources.has(PAGE)) throw new Error(`${pageDir} has no ${PAGE}`);
  if (workerSource === null) throw new Error(`${pageDir} has no ${WORKER}`);

  const site = assemble(sources, workerSource);
  fs.mkdirSync(outDir, { recursive: true });
  const wanted = new Map(site.files.map((f) => [f.name, f.bytes]));
  wanted.set(WORKER, site.worker);
  for (const [name, bytes] of wanted) {
    const file = path.join(outDir, name);
    let same = false;
    try { same = fs.readFileSync(file).equals(bytes); } catch (e) { same = false; }
    if (!same) fs.writeFileSync(file, bytes);
  }
  // Whatever else is there is of an earlier build, with the compressed copies of such files.
  for (const name of fs.readdirSync(outDir)) {
    const base = name.replace(/\.(br|gz)$/, '');
    if (!wanted.has(base) && fs.statSync(path.join(outDir, name)).isFile()) fs.unlinkSync(path.join(outDir, name));
  }
  return site.build;
}

// The list written into a site's worker.
function readBuild(siteDir) {
  const text = fs.readFileSync(path.join(siteDir, WORKER), 'utf8');
  const m = text.match(/^const build = (\{[\s\S]*?\n\});$/m);
  if (!m) throw new Error(`${siteDir}/${WORKER} holds no build list`);
  return JSON.parse(m[1]);
}

module.exports = { buildSite, readBuild, hashedName };

if (require.main === module) {
  const args = process.argv.slice(2);
  const outDir = args[0];
  const pageAt = args.indexOf('--page'), filesAt = args.indexOf('--files');
  if (!outDir || pageAt !== 1 || !args[2] || filesAt !== 3) {
    console.error('usage: node site.js OUT_DIR --page PAGE_DIR --files FILE_OR_DIR...');
    process.exit(2);
  }
  try {
    const build = buildSite(outDir, args[2], args.slice(4));
    console.log(`site: build ${build.id}, ${build.files.length} files, ${build.onRequest.length} more on request ` +
                `and ${WORKER} in ${outDir}`);
  } catch (e) {
    console.error(`site: ${e.message}`);
    process.exit(1);
  }
}
