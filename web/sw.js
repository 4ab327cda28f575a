// Keeps this build of the game for offline play, and answers from it
// first. A visitor has one build or the other, never a mix: each file is
// checked against the build's content list before it is kept, a new build
// waits until no page of the old one is open, and its cache (named after
// its content list) replaces the old one only then. Other caches of the
// origin (another game on the same host) are not ours to remove.
'use strict';
const PREFIX = 'sugarplum-';
const CACHE = PREFIX + '@VERSION@';
// Every file the page may load, with the SHA-256 of its bytes.
const FILES = @FILES@;

async function sha256(response) {
  const bytes = await response.arrayBuffer();
  return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', bytes)),
                    (b) => b.toString(16).padStart(2, '0')).join('');
}

// The browser's own cache first: on a first visit it holds what the page
// fetched a moment ago, and the game is not downloaded twice. On an update
// it may hold the old build's file (a host that lets files be cached for an
// hour): then the file is fetched past that cache. A file that is still not
// this build's (the host halfway through an upload) fails the install, and
// the old build stays whole.
async function fetchChecked(path, hash) {
  for (const cache of ['force-cache', 'reload']) {
    let response;
    try {
      response = await fetch(path, {cache});
    } catch (e) {
      if (cache === 'reload') throw e;
      continue;
    }
    if (response.ok && (await sha256(response.clone())) === hash) return response;
  }
  throw new Error(`sugarplum: ${path} is not the file of this build`);
}

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => Promise.all(Object.entries(FILES).map(async ([path, hash]) => {
    // Kept by an earlier try at this same build: checked then.
    if (await c.match(path)) return;
    await c.put(path, await fetchChecked(path, hash));
  }))));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== location.origin) return;
  // The page is kept as the folder; an address that names it is the same page.
  const page = new URL('index.html', location).pathname === url.pathname;
  e.respondWith(caches.open(CACHE).then((c) =>
    c.match(page ? './' : e.request, {ignoreSearch: true}).then((hit) => hit || fetch(e.request))));
});
