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

async function answer(root, req, res) {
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
  const accepts = String(req.headers['accept-encoding'] || '');
  const headers = {
    'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
    'Vary': 'Accept-Encoding',
    // The service worker keeps the copy for offline play; the server
    // always answers with the newest build.
    'Cache-Control': 'no-cache',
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
}

export function serveSite(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (req, res) => {
    // A request may hold anything: whatever fails in answering it fails
    // that request, never the server.
    try {
      await answer(root, req, res);
    } catch (e) {
      if (res.headersSent) return res.destroy();
      res.writeHead(e instanceof BadRequest ? 400 : 500).end();
    }
  });
  return new Promise((ok) => server.listen(port, '127.0.0.1', () => ok(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] || 'build-web/site';
  const server = await serveSite(dir, Number(process.argv[3] || 8080));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
