// Keeps the game's files so it starts without a network once it has loaded. The cache is named after
// the build (tools/build-web.sh fills it in): a new build installs beside the old one and replaces it
// when it takes over.
const CACHE = 'haulroad-@BUILD@';
const FILES = ['./', 'index.html', 'haulroad.js', 'haulroad.wasm', 'haulroad.data',
               'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('haulroad-') && k !== CACHE)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files come from the cache (they change only with a new build, and a new build
// has a new cache); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    const hit = await cache.match(request, { ignoreSearch: true }) ||
                (request.mode === 'navigate' ? await cache.match('./') : undefined);
    if (hit) return hit;
    const response = await fetch(request);
    // The sounds and the level's files are fetched after the game starts; kept once fetched, so the
    // game plays offline too.
    const where = new URL(request.url).pathname;
    if (response.ok && ['/sounds/', '/ambience/', '/models/', '/ui/'].some((d) => where.includes(d)))
      cache.put(request, response.clone());
    return response;
  }));
});
