// A small static server for the web build, bound to 127.0.0.1 only. Used by tools/serve-web
// and by the browser test. Serves files under one folder; never anything outside it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

// root: folder to serve; port 0 picks a free one. Resolves to the listening server.
function serve(root, port = 0) {
  const base = fs.realpathSync(root);
  const server = http.createServer((req, res) => {
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      res.writeHead(400).end('bad address');
      return;
    }
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end('outside the site');
      return;
    }
    // The compressed copy tools/web/compress.js made, when the browser takes it and it is
    // as new as the file, as a static host would serve it; else the file itself.
    const accepts = req.headers['accept-encoding'] || '';
    let send = file, encoding = null;
    for (const [ext, name] of [['br', 'br'], ['gz', 'gzip']]) {
      if (!new RegExp('\\b' + name + '\\b').test(accepts)) continue;
      try {
        if (fs.statSync(`${file}.${ext}`).mtimeMs >= fs.statSync(file).mtimeMs) {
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
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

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
