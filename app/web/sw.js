// The game's service worker: keeps one build's files (the page, the game, its art, the icons
// and the manifest) in the browser's Cache Storage so that a later visit starts without the
// network. tools/web/site.js writes the build's list into the copy on the site; a new list
// makes a new worker, which the browser finds when it checks this file.
//
// - install: every file of the build is checked against its SHA-256 and put in this build's
//   cache; a file another build already holds with the same content is copied from there
//   instead of downloaded again. The worker then waits while pages of the old build are open.
// - activate: when the last page of the old build has gone, or the page that is open has
//   fully started and asks for it, the old caches are deleted.
// - fetch: the page and the build's files come from this build's cache, everything else (the
//   remote settings, outside pages) from the network as if there were no worker.
// - files on request (build.onRequest: the figure's denser pages, hundreds, most never drawn)
//   are not installed: each is kept once the page has fetched it, checked against its SHA-256,
//   and comes from the cache from then on; a new build takes over those an older one kept. One
//   not kept and not to be had (offline) is answered 204, no content: the page draws without it
//   and no load fails. A page this worker does not control yet (the first visit) names what it
//   fetched on its own in a message ('keep'), and the worker keeps those from the HTTP cache.
'use strict';

const build = null; /* the build's files, written by tools/web/site.js */

const cachePrefix = 'lumidoll-';
const cacheName = cachePrefix + build.id;
// The content hash rides along with a cached answer, for the next build to recognise it.
const hashHeader = 'X-Lumidoll-SHA256';
const scope = new URL(self.registration.scope);
const urlOf = (name) => new URL(name, scope).href;
const pageUrl = urlOf('./');
// Where a file is asked for and kept: the page at the scope's root, the others by name.
const keyOf = (file) => (file.name === build.page ? pageUrl : urlOf(file.name));
const keys = new Set(build.files.map(keyOf));
const onRequest = new Map((build.onRequest || []).map((f) => [urlOf(f.name), f]));

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// The answer kept for a file: its bytes with only the headers the page needs. (A compressed
// answer's length and encoding no longer describe the bytes once the browser has decoded them.)
function keptAnswer(bytes, file) {
  return new Response(bytes, { status: 200, headers: { 'Content-Type': file.type, [hashHeader]: file.sha256 } });
}

// The file's bytes: from another build's cache when one holds the same content, else from the
// server. The names of the unchanging files carry their hash, so the browser's HTTP cache may
// answer; the page, the manifest and this worker are asked of the server again.
async function fetchFile(file) {
  const url = keyOf(file);
  for (const name of await caches.keys()) {
    if (!name.startsWith(cachePrefix) || name === cacheName) continue;
    const old = await (await caches.open(name)).match(url);
    if (old && old.headers.get(hashHeader) === file.sha256) return old.arrayBuffer();
  }
  const answer = await fetch(url, { cache: file.immutable ? 'default' : 'no-cache' });
  if (!answer.ok) throw new Error(`${file.name}: the server answered ${answer.status}`);
  const bytes = await answer.arrayBuffer();
  const got = hex(await crypto.subtle.digest('SHA-256', bytes));
  // Another build's file (the site was changed while this one was being fetched): this build
  // is not installed, and the browser tries again at its next check.
  if (got !== file.sha256) throw new Error(`${file.name}: the server sent other content than this build's`);
  return bytes;
}

// The files on request that other builds kept, with the same content: kept for this one too.
async function takeOverRequested(cache) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(cachePrefix) || name === cacheName) continue;
    const old = await caches.open(name);
    for (const request of await old.keys()) {
      const file = onRequest.get(request.url);
      if (!file) continue;
      const answer = await old.match(request);
      if (answer && answer.headers.get(hashHeader) === file.sha256) await cache.put(request.url, answer);
    }
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all(build.files.map(async (file) => {
      const url = keyOf(file);
      const kept = await cache.match(url);
      if (kept && kept.headers.get(hashHeader) === file.sha256) return;  // an earlier try got it
      await cache.put(url, keptAnswer(await fetchFile(file), file));
    }));
    await takeOverRequested(cache);
  })());
});

// A file on request from the server, kept when it is this build's; null when it cannot be had
// (offline, or the server sends something else).
async function fetchRequested(url, file) {
  let bytes;
  try {
    const answer = await fetch(url);
    if (!answer.ok) return null;
    bytes = await answer.arrayBuffer();
  } catch (e) {
    return null;
  }
  if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== file.sha256) return null;
  const kept = keptAnswer(bytes, file);
  await (await caches.open(cacheName)).put(url, kept.clone());
  return kept;
}

async function answerRequested(url, file) {
  const kept = await (await caches.open(cacheName)).match(url);
  if (kept) return kept;
  return (await fetchRequested(url, file)) || new Response(null, { status: 204, headers: { 'Cache-Control': 'no-store' } });
}

// A page of the build before this one has fully started (nothing more to load) and asks this
// worker to take over now rather than when that page closes. Only when it is the only page
// open: another one may still be loading the old build's files.
self.addEventListener('message', (event) => {
  // Files on request the page fetched before this worker controlled it: they are in the
  // browser's HTTP cache, kept for good, and are copied from there.
  if (event.data && event.data.type === 'keep' && Array.isArray(event.data.files)) {
    event.waitUntil((async () => {
      const cache = await caches.open(cacheName);
      for (const name of event.data.files) {
        const url = typeof name === 'string' ? new URL(name, scope).href : '';
        const file = onRequest.get(url);
        if (file && !(await cache.match(url))) await fetchRequested(url, file);
      }
    })());
    return;
  }
  if (!event.data || event.data.type !== 'take-over') return;
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then((pages) => {
    if (pages.length <= 1) return self.skipWaiting();
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((n) => n.startsWith(cachePrefix) && n !== cacheName).map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  let key = null;
  if (request.mode === 'navigate') {
    // The page at the scope's root, under either of its addresses, whatever the query.
    if (url.pathname === scope.pathname || url.pathname === scope.pathname + 'index.html') key = pageUrl;
  } else {
    url.search = '';
    url.hash = '';
    if (keys.has(url.href)) key = url.href;
    const file = onRequest.get(url.href);
    if (file) {
      event.respondWith(answerRequested(url.href, file));
      return;
    }
  }
  if (!key) return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(key))
    .then((kept) => kept || fetch(request)));  // the cache was cleared under the worker
});
