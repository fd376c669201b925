// Keeps the game's files for play without a network. The cache is named by the build: a new
// build brings a new worker (this file's text changes with it), which fetches the new files while
// the old ones keep serving, takes over once it has them all, and deletes the old caches.
// - The page itself comes from the network when there is one, so a new build is seen at once,
//   and from the cache offline.
// - The page asks for its script with its build's version (ledgeline.js?v=...): the cache
//   answers only its own build's; any other version goes to the network.
const BUILD = '@LEDGELINE_BUILD@';
const FILES = @LEDGELINE_FILES@;
const CACHE = 'ledgeline-' + BUILD;
const PAGE = 'ledgeline.html';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((name) => new Request(name, {cache: 'reload'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('ledgeline-') && name !== CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

function fileOf(url) {
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || PAGE;
  return FILES.includes(name) ? name : null;
}

function fromCache(name) {
  return caches.open(CACHE).then((cache) => cache.match(name));
}

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const url = new URL(event.request.url);
  const name = fileOf(url);
  if (!name) return;
  if (name === PAGE) {
    event.respondWith(fetch(event.request)
      .then((response) => response.ok ? response : fromCache(name).then((kept) => kept || response))
      .catch(() => fromCache(name).then((kept) => kept || Response.error())));
    return;
  }
  const version = url.searchParams.get('v');
  if (version && version !== BUILD) return;
  event.respondWith(fromCache(name).then((kept) => kept || fetch(event.request)));
});
