// Keeps a copy of the game's files so that, after the first visit, it starts
// with no network at all. The build writes a digest of the files' contents
// into VERSION, so a rebuild that changes nothing keeps its version and its
// players download nothing new. A new build is a new service worker, which
// fills a cache of its own and, once it takes over, deletes the old one; the
// game already running goes on with the files it has, and the next start
// uses the new ones.
const VERSION = '@CRATESTACK_VERSION@';
const CACHE = 'cratestack-' + VERSION;
const FILES = ['./', 'index.html', 'cratestack.js', 'cratestack.wasm', 'cratestack.data',
               'cratestack-late.js', 'cratestack-late.data', 'cratestack-music.js', 'cratestack-music.data',
               'manifest.webmanifest', 'icon.svg', 'icon-192.png', 'icon-512.png',
               'icon-maskable-512.png', 'apple-touch-icon.png'];

// On a first visit the page has already put the big files it downloaded into
// this cache (the worker is registered after the game's first frame); only
// what is missing is fetched, and then asked of the browser's HTTP cache
// first ('no-cache' revalidates: an unchanged file costs a few bytes).
function fill(cache) {
  return Promise.all(FILES.map((file) => cache.match(file).then((kept) => {
    if (kept) return null;
    return fetch(new Request(file, { cache: 'no-cache' })).then((response) => {
      if (!response.ok) throw new Error(file + ': HTTP ' + response.status);
      return cache.put(file, response);
    });
  })));
}

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then(fill).then(() => self.skipWaiting()));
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
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((cached) => cached || fetch(event.request)));
});
