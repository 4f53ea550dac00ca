// Keeps the game's files so that a second visit plays without a network. build-web writes the
// build's own stamp into the cache's name: a new build replaces the old files as a whole.
const cacheName = 'runshot-__BUILD__';
const files = ['./', 'index.html', 'index.js', 'index.wasm', 'index.data', 'Icon.png',
               'manifest.webmanifest'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('runshot-') && n !== cacheName)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's own files come from the cache (whatever the query string: ?level=2 is the same
// page); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
