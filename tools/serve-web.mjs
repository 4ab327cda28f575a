#!/usr/bin/env node
// Serves the built site on 127.0.0.1 the way a good static host does: the
// precompressed .br or .gz copy when the browser takes it, the right types
// (WebAssembly compiles while it downloads only as application/wasm).
//   node tools/serve-web.mjs [DIR] [PORT]      (PORT 0: any free one)
// Prints the address on its first line. Also imported by the browser test.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.svg': 'image/svg+xml',
};

async function isFile(path) {
  try { return (await stat(path)).isFile(); } catch { return false; }
}

class BadRequest extends Error {}

async function answer(root, req, res, host) {
  let url, name;
  try {
    url = new URL(req.url, 'http://localhost');  // throws on "//[" or "http://a:99999/"
    name = decodeURIComponent(url.pathname);     // throws on a malformed %-escape
  } catch {
    throw new BadRequest();
  }
  // Only what lies inside the site: not a sibling folder whose name starts
  // with the site's.
  let path = normalize(join(root, name));
  if (path !== root && !path.startsWith(root + sep)) return res.writeHead(403).end();
  if (url.pathname.endsWith('/')) path = join(path, 'index.html');
  if (!(await isFile(path))) return res.writeHead(404).end('not found');
  const refused = await host.refuse?.(path);
  if (refused) return res.writeHead(refused).end();
  const accepts = String(req.headers['accept-encoding'] || '');
  const headers = {
    'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
    'Vary': 'Accept-Encoding',
    // The service worker keeps the copy for offline play; the server
    // always answers with the newest build.
    'Cache-Control': host.cacheControl || 'no-cache',
    ...host.headers?.(path),
  };
  let file = path;
  for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepts.includes(enc) && (await isFile(path + ext))) {
      file = path + ext;
      headers['Content-Encoding'] = enc;
      break;
    }
  }
  const body = await readFile(file);
  headers['Content-Length'] = body.length;
  res.writeHead(200, headers);
  res.end(req.method === 'HEAD' ? undefined : body);
  host.sent?.(path, body.length);
}

// A client holding connections open without asking, or asking a byte at a
// time, must not keep the others out. Connections are capped well below the
// usual limit of 1024 open files, and at the cap the oldest one with nothing
// being answered makes way. A request must arrive within `timeout` ms, and a
// connection may sit three times that with no byte moving: a phone on a slow
// link needs far less.
// The browser tests play other hosts through `host`: `cacheControl` in place
// of no-cache, `refuse(path)` a status to answer instead of the file (or a
// promise of one: the answer waits for it; 0 answers with the file),
// `headers(path)` more headers, `sent(path, bytes)` told of each file sent;
// `dir` may be a function, for a host whose site is updated.
export function serveSite(dir, port = 0, {timeout = 10000, maxConnections = 256, host = {}} = {}) {
  const fixed = typeof dir === 'function' ? null : resolve(dir);
  const rootOf = () => fixed || resolve(dir());
  const open = new Set(), busy = new Set();
  const server = createServer({
    // An address with a long query still reaches the page, which refuses
    // what it cannot use.
    maxHeaderSize: 128 * 1024,
    headersTimeout: timeout,
    requestTimeout: timeout,
    keepAliveTimeout: Math.min(5000, timeout),
    connectionsCheckingInterval: Math.min(1000, timeout / 2),
  }, async (req, res) => {
    busy.add(req.socket);
    res.on('close', () => busy.delete(req.socket));
    // A request may hold anything: whatever fails in answering it fails
    // that request, never the server.
    try {
      await answer(rootOf(), req, res, host);
    } catch (e) {
      if (res.headersSent) return res.destroy();
      res.writeHead(e instanceof BadRequest ? 400 : 500).end();
    }
  });
  server.setTimeout(3 * timeout);  // stalled, mid-answer too
  server.on('connection', (socket) => {
    if (open.size >= maxConnections) {
      const idle = [...open].find((s) => !busy.has(s));
      if (!idle) return socket.destroy();
      open.delete(idle);
      idle.destroy();
    }
    open.add(socket);
    socket.on('close', () => open.delete(socket));
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => ok(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build-web/site';
  const server = await serveSite(dir, Number(process.argv[3] || 8080));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
