#!/usr/bin/env node
// Writes the site's service worker from its template: the build's content
// list (every file the page may load, with the SHA-256 of its bytes) and a
// version named after that list, so that a new build has a cache of its own.
//   node tools/web-worker.mjs web/sw.js build-web/site
// Also imported by the browser tests, which make builds of their own.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

// The precompressed copies are the host's business, and the worker is not
// a file it keeps.
const kept = (name) => name !== 'sw.js' && !/\.(br|gz)$/.test(name);

export function contentList(site) {
  const files = {};
  for (const name of readdirSync(site).sort()) {
    if (!kept(name) || !statSync(join(site, name)).isFile()) continue;
    const hash = createHash('sha256').update(readFileSync(join(site, name))).digest('hex');
    // The page is asked for as the folder, as a visitor's address has it.
    files[name === 'index.html' ? './' : name] = hash;
  }
  return files;
}

export function writeWorker(template, site) {
  const files = contentList(site);
  const version = createHash('sha256').update(JSON.stringify(files)).digest('hex').slice(0, 16);
  const text = readFileSync(template, 'utf8')
    .replace('@VERSION@', version)
    .replace('@FILES@', JSON.stringify(files, null, 1));
  writeFileSync(join(site, 'sw.js'), text);
  return version;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [template, site] = process.argv.slice(2);
  if (!template || !site) {
    console.error('usage: web-worker.mjs TEMPLATE SITE');
    process.exit(2);
  }
  console.log(`service worker for build ${writeWorker(template, site)}`);
}
