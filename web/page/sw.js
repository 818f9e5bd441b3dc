// Keeps a copy of the game's files so that, after the first visit, it starts
// with no network at all. The build writes its digest of the files into
// VERSION: a new build is a new service worker, which fetches the new files
// into a cache of its own and, once it takes over, deletes the old one.
const VERSION = '@CRATESTACK_VERSION@';
const CACHE = 'cratestack-' + VERSION;
const FILES = ['./', 'index.html', 'cratestack.js', 'cratestack.wasm', 'cratestack.data',
               'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may still hold the files of the build before.
  const fresh = FILES.map((f) => new Request(f, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('cratestack-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cached copy first (it is the one that matches this build); the network
// only for what is not cached. The page's ?args= do not change which file it is.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((cached) => cached || fetch(event.request)));
});
