// A small static server for the web build, bound to 127.0.0.1 only. Used by tools/serve-web
// and by the browser tests. Serves files under one folder; never anything outside it.
// It caches as a production host should (README, "In a web browser"): a file whose name
// carries its content hash (lumidoll.<hash>.js) is kept by browsers for a year and never asked
// for again; the page, the service worker and the manifest are asked for on every visit, with
// their validators (ETag, Last-Modified), and answered 304 while unchanged.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ttf': 'font/ttf',
  '.wav': 'audio/wav',
};

// The names tools/web/site.js gives: name.<12 hex digits>.ext.
const HASHED = /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/;
const IMMUTABLE = 'public, max-age=31536000, immutable';

// True when the request's validators match the file as it is (RFC 9110: If-None-Match decides
// when it is there; If-Modified-Since only without it).
function notModified(req, etag, mtime) {
  const inm = req.headers['if-none-match'];
  if (inm !== undefined) {
    return inm.trim() === '*' ||
      inm.split(',').some((t) => t.trim().replace(/^W\//, '') === etag.replace(/^W\//, ''));
  }
  const ims = Date.parse(req.headers['if-modified-since'] || '');
  return !Number.isNaN(ims) && Math.floor(mtime / 1000) * 1000 <= ims;
}

// root: folder to serve; port 0 picks a free one. options.log, when given, is called after each
// answer with { method, path, status, bytes } (bytes: of the body sent). Resolves to the
// listening server, whose stop() also ends the connections browsers keep open.
function serve(root, port = 0, options = {}) {
  const base = fs.realpathSync(root);
  const tags = new Map();  // file -> { key: its mtime and size, etag }
  const tagOf = (file, body) => {
    const st = fs.statSync(file), key = `${st.mtimeMs}:${st.size}`;
    let t = tags.get(file);
    if (!t || t.key !== key) {
      t = { key, etag: '"' + crypto.createHash('sha256').update(body).digest('base64url').slice(0, 22) + '"' };
      tags.set(file, t);
    }
    return t.etag;
  };
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end('bad address');
      return;
    }
    if (options.log) {
      res.on('finish', () => options.log({ method: req.method, path: rel, status: res.statusCode,
                                           bytes: res.lumiBodyBytes || 0 }));
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end('outside the site');
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
      if (!stat.isFile()) throw new Error('not a file');
    } catch (e) {
      res.writeHead(404).end('not found');
      return;
    }
    // The compressed copy tools/web/compress.js made, when the browser takes it and it is
    // as new as the file, as a static host would serve it; else the file itself.
    const accepts = req.headers['accept-encoding'] || '';
    let send = file, encoding = null;
    for (const [ext, name] of [['br', 'br'], ['gz', 'gzip']]) {
      if (!new RegExp('\\b' + name + '\\b').test(accepts)) continue;
      try {
        if (fs.statSync(`${file}.${ext}`).mtimeMs >= stat.mtimeMs) {
          send = `${file}.${ext}`;
          encoding = name;
          break;
        }
      } catch (e) { /* no such copy */ }
    }
    fs.readFile(send, (err, body) => {
      if (err) {
        res.writeHead(404).end('not found');
        return;
      }
      // One tag per representation: the compressed copy is other bytes than the file.
      const etag = tagOf(send, body);
      const headers = {
        'Cache-Control': HASHED.test(file) ? IMMUTABLE : 'no-cache',
        'ETag': etag,
        'Last-Modified': new Date(stat.mtimeMs).toUTCString(),
        'Vary': 'Accept-Encoding',
      };
      if (notModified(req, etag, stat.mtimeMs)) {
        res.writeHead(304, headers).end();
        return;
      }
      headers['Content-Type'] = types[path.extname(file)] || 'application/octet-stream';
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      if (req.method === 'HEAD') {
        res.end();
      } else {
        res.lumiBodyBytes = body.length;
        res.end(body);
      }
    });
  });
  const open = new Set();
  server.on('connection', (socket) => {
    open.add(socket);
    socket.on('close', () => open.delete(socket));
  });
  server.stop = () => new Promise((resolve) => {
    server.close(() => resolve());
    for (const socket of open) socket.destroy();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve, types, HASHED };

if (require.main === module) {
  const root = process.argv[2];
  const port = Number(process.argv[3] || 8018);
  serve(root, port).then((s) => {
    console.log(`Lumidoll is served at http://127.0.0.1:${s.address().port}/ (Ctrl+C stops)`);
  }, (e) => {
    console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}
