// Keeps the build for offline visits: everything is cached at install, served cache-first, and
// a new build (a new cache name) replaces the old one.
const CACHE = "recess-@BUILD@";
const FILES = ["./", "index.html", "shell.js", "shell.css", "manifest.webmanifest", "recess.js",
               "recess.wasm", "recess.data", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("recess-") && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then((c) =>
    c.match(request, {ignoreSearch: true}).then((hit) => hit || fetch(request))));
});
