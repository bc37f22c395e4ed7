// Keeps the game's files so that the page installs on a home screen and plays offline after the
// first visit. The cache is named after the build (scripts/build-web writes its hash over the
// placeholder below), so a new build on the server installs beside the old one, takes over once
// it has every file, and the old cache goes.
const BUILD = '__RIDGELINE_BUILD__';
const CACHE = `ridgeline-${BUILD}`;
const FILES = ['./', 'index.html', 'native-standin.js', 'ridgeline.js', 'ridgeline.wasm', 'ridgeline.data',
               'recast-navigation.wasm.js', 'recast-navigation.wasm.wasm',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  // Fresh from the server, not from the browser's HTTP cache: this build's files and no other's.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('ridgeline-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The game's files come from the cache (the page's query string does not matter: ?level=3 is
// the same page); anything else goes to the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
