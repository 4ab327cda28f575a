// Keeps this build of the game for offline play: everything it loads is
// cached on install, and answered from the cache first. A new build has a
// new cache name, and the old one goes when it takes over. Other caches of
// the origin (another game on the same host) are not ours to remove.
'use strict';
const PREFIX = 'sugarplum-';
const CACHE = PREFIX + '@VERSION@';
const FILES = [@FILES@].filter((f) => f !== 'sw.js');

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith(PREFIX) && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (e) => {
  if (e.request.method !== 'GET') return;
  const url = new URL(e.request.url);
  if (url.origin !== location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) =>
    c.match(e.request, {ignoreSearch: true}).then((hit) => hit || fetch(e.request))));
});
