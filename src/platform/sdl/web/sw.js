// Keeps one build of the game so it starts without a network, and never mixes two builds. Every build has an
// id (a hash of its files) that names its cache and the game's files; this worker answers from its own
// build's cache only. A new build's worker (this file changes with the id) fills its own cache in the
// background and waits; the page lets it take over at the next start, or at once when the player taps the
// notice. Files are fetched past the browser's HTTP cache ("no-cache"): a server that sends file dates and
// no Cache-Control would otherwise let the browser answer with an old build by heuristic.
const BUILD = "@BUILD@";
const CACHE = "decant-" + BUILD;
const FILES = @FILES@;

async function fetchFresh(url) {
  let response = await fetch(url, {cache: "no-cache"});
  // The page names its build: a server that wrongly answered "not modified" with the old one is asked again,
  // past every cache, before this build is given up.
  if (response.ok && url === "index.html" && !(await response.clone().text()).includes(BUILD))
    response = await fetch(url, {cache: "reload"});
  if (!response.ok) throw new Error(url + ": " + response.status);
  if (url === "index.html" && !(await response.clone().text()).includes(BUILD))
    throw new Error("index.html is not that of build " + BUILD);
  return response;
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // All or nothing: a worker whose cache lacks a file never becomes active.
    const responses = await Promise.all(FILES.map(fetchFresh));
    await Promise.all(responses.map((response, i) => cache.put(FILES[i], response)));
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("decant-") && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page itself, under whatever query, is this build's.
    const page = request.mode === "navigate" && /\/(index\.html)?$/.test(url.pathname);
    const kept = await cache.match(page ? "index.html" : request, {ignoreSearch: page});
    if (kept) return kept;
    return fetch(request.mode === "navigate" ? request : new Request(request, {cache: "no-cache"}));
  })());
});
